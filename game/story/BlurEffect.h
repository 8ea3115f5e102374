#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "graphics/PixelShader.h"
#include "graphics/Surface.h"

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

// Draws a scene view blurred behind what is shown over it, at a strength 0
// (sharp) to 255. The view is captured once into a render target as large as
// the view (less a margin on each side), reduced through the blur shader
// into a target of half that size, and the half-size picture is drawn
// stretched over the live view with the strength as its alpha. Without a
// usable shader the captured picture is drawn darkened instead. The picture
// is a still of the view when the blur began; a strength of 0, another view
// or rebuilt targets take a new one. Main thread only.
class CBlurEffect
{
public:
    static constexpr const char* kShaderPath = "properties/shaders/blur.txt";

    // Compiles the blur shader.
    CBlurEffect();
    virtual ~CBlurEffect();
    CBlurEffect(const CBlurEffect&) = delete;
    CBlurEffect& operator=(const CBlurEffect&) = delete;

    // Draws the view through the blur; nothing for a negative strength
    // without the shader.
    virtual void Render(mw::graphics::CRenderer& renderer, qe::CSceneView& view, int strength);
    // The same for a miniscene view: the full-screen kinds lose a margin on
    // each side (240 units on a 1080-line screen).
    virtual void RenderMiniscene(mw::graphics::CRenderer& renderer, qe::CSceneView& view, int strength);
    // Compiles the shader at the path (entry "PixelShader") and keeps whether
    // that worked; on success the targets follow the last view's size.
    virtual bool LoadShader(const mw::core::CFixedString& path);
    // The next frame with a positive strength captures the view anew.
    void ClearCaptured() { m_Captured = false; }

    const mw::core::CFixedString88& GetShaderPath() const { return m_ShaderPath; }
    bool IsShaderUsable() const { return m_ShaderUsable; }
    bool IsCaptured() const { return m_Captured; }
    uint32_t GetMargin() const { return m_Margin; }
    const mw::graphics::CSurface& GetFullTarget() const { return m_FullTarget; }
    const mw::graphics::CSurface& GetHalfTarget() const { return m_HalfTarget; }
    // The horizontal position of the captured picture on the screen.
    float GetMarginOffset(const mw::graphics::CRenderer& renderer) const;

private:
    static bool IsUsable(const mw::graphics::CSurface& target);
    void UpdateTargets(qe::CSceneView& view);
    void RenderViewToTarget(mw::graphics::CRenderer& renderer);
    void Downsample(mw::graphics::CRenderer& renderer);
    void RenderBlurred(mw::graphics::CRenderer& renderer, int strength);
    void RenderDimmed(mw::graphics::CRenderer& renderer, int strength);

    mw::graphics::CSurface m_FullTarget;
    // Made only while the shader is usable.
    mw::graphics::CSurface m_HalfTarget;
    mw::graphics::CPixelShader m_Shader;
    // The view drawn last; not owned.
    qe::CSceneView* m_View = nullptr;
    bool m_Captured = false;
    bool m_ShaderUsable = false;
    // Units cut from each side of the view.
    uint32_t m_Margin = 0;
    mw::core::CFixedString88 m_ShaderPath;
};

} // namespace game
