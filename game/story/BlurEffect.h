#pragma once

#include <string>

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CSceneView;
}

namespace game
{

// Draws a scene view blurred by a strength 0 (sharp) to 255. Until its
// shader is usable it draws the view as it is.
class CBlurEffect
{
public:
    virtual ~CBlurEffect() = default;

    virtual void Render(mw::graphics::CRenderer& renderer, qe::CSceneView& view, int strength);
    // The same for a miniscene view.
    virtual void RenderMiniscene(mw::graphics::CRenderer& renderer, qe::CSceneView& view, int strength);
    // Recompiles the shader from its file; true on success.
    virtual bool LoadShader();
    const std::string& GetShaderFileName() const { return m_ShaderFileName; }

private:
    std::string m_ShaderFileName = "properties/shaders/blur.txt";
};

} // namespace game
