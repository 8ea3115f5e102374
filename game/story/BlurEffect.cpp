#include "game/story/BlurEffect.h"

#include "qe/SceneView.h"

namespace game
{

void CBlurEffect::Render(mw::graphics::CRenderer& renderer, qe::CSceneView& view, int)
{
    view.Draw(renderer);
}

void CBlurEffect::RenderMiniscene(mw::graphics::CRenderer& renderer, qe::CSceneView& view, int)
{
    view.Draw(renderer);
}

bool CBlurEffect::LoadShader()
{
    // No shader form exists yet: the views are drawn sharp.
    return false;
}

} // namespace game
