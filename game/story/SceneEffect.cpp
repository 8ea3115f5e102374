#include "game/story/SceneEffect.h"

#include "qe/Scene.h"

namespace game
{

CDrawAttentionEffect::CDrawAttentionEffect(qe::CScene* scene) : CSceneEffectBase(scene)
{
    if (scene)
    {
        m_Parameters.centreX = scene->GetWidth() / 2;
        m_Parameters.centreY = scene->GetHeight() / 2;
    }
}

} // namespace game
