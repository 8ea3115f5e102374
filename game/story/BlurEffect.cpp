/*
 * Shows a blurred or darkened still of a scene view, at a strength the caller passes with each
 * call. Render has UpdateTargets bind a new view or supply missing render targets, then hands over
 * to RenderBlurred or RenderDimmed, depending on whether the shader loaded and the half-size
 * target exists. Both paths share m_Captured: the view is drawn into the full target only while it
 * is false, and later frames reuse that picture. RenderMiniscene sets m_Margin before it calls
 * Render, because the target size, the shift during capture and the place on the screen all derive
 * from it.
 */
#include "game/story/BlurEffect.h"

#include <algorithm>
#include <string_view>

#include "core/Matrix3.h"
#include "game/shell/MinisceneView.h"
#include "graphics/Renderer.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "qe/SceneView.h"

namespace game
{

namespace
{

constexpr int kOpaqueBlend = 1;
// The darkening of the fallback at full strength: 255 - 176 = 79.
constexpr int kDimRange = 176;
// Units cut from each side of a full-screen miniscene on a 1080-line screen.
constexpr float kFullScreenMargin = 240.0f;
constexpr float kDesignWidth = 1920.0f;
constexpr float kDesignHeight = 1080.0f;

// The explicit cast is for braced CColor values, where C++ rejects an implicit narrowing of a
// computed int. Nothing is clamped, so callers pass values within 0 to 255.
int16_t Channel(int value)
{
    return int16_t(value);
}

// Undoes the renderer's mapping to window pixels, so that a draw lands in a
// render target at its virtual units less dx: a shift by the letterbox
// offset (and dx), then the inverse scale.
mw::core::CMatrix3 InverseAspect(const mw::graphics::CRenderer& renderer, float dx)
{
    const mw::graphics::Vector2& k = renderer.GetAspectK();
    const mw::graphics::Vector2& offset = renderer.GetAspectOffset();
    return mw::core::MakeTranslationMatrix(-offset.X - dx, -offset.Y) *
           mw::core::MakeScaleMatrix(1.0f / k.X, 1.0f / k.Y);
}

} // namespace

CBlurEffect::CBlurEffect()
{
    // m_View is still null at this point, so loading makes no targets; the first Render does.
    m_ShaderUsable = LoadShader(mw::core::CFixedString88(kShaderPath));
}

CBlurEffect::~CBlurEffect()
{
    // Members are destroyed only after this body, so both surfaces let go of their textures here,
    // before the manager is asked to drop the unused ones.
    m_FullTarget = mw::graphics::CSurface();
    m_HalfTarget = mw::graphics::CSurface();
    mw::graphics::CTextureManager::GetInstance().ReleaseUnusedTextures();
}

bool CBlurEffect::LoadShader(const mw::core::CFixedString& path)
{
    // The path may be our own.
    const mw::core::CFixedString88 copy(
        std::string_view(static_cast<const char*>(path.RawChars()), path.Length()));
    m_ShaderPath = copy;
    m_ShaderUsable = m_Shader.LoadShader(m_ShaderPath.c_str(), "PixelShader", "ps_2_0");
    // After a spell without the shader there is no half-size target yet; UpdateTargets then builds
    // both and asks for a new capture. A failed load leaves the targets alone, and Render falls
    // back to the dimmed picture. The last view must still exist, as it is read here.
    if (m_ShaderUsable && m_View)
        UpdateTargets(*m_View);
    return m_ShaderUsable;
}

// A surface counts only when it has a texture and that texture has its Direct3D object, since the
// capture steps use both without checking.
bool CBlurEffect::IsUsable(const mw::graphics::CSurface& target)
{
    return target.GetTexture() && target.GetTexture()->PeekD3DTexture();
}

float CBlurEffect::GetMarginOffset(const mw::graphics::CRenderer& renderer) const
{
    if (m_Margin == 0)
        return 0.0f;
    int width = 0, height = 0;
    renderer.GetSourceSize(width, height);
    const float s = float(height) / kDesignHeight;
    if (s <= 0.0f)
        return float(m_Margin);
    // Half the width by which the screen falls short of 16:9 comes off the margin. With a margin
    // of 240 a 1920x1080 source gives 240, while 1440x1080 gives 240 - (1920 - 1440) / 2 = 0.
    return float(m_Margin) - (kDesignWidth - float(width) / s) * 0.5f * s;
}

void CBlurEffect::UpdateTargets(qe::CSceneView& view)
{
    // A missing half-size target is a defect only while the shader works; the dimmed path never
    // reads it.
    const bool inOrder = IsUsable(m_FullTarget) && (IsUsable(m_HalfTarget) || !m_ShaderUsable);
    // Signed 64-bit arithmetic lets a view narrower than its two margins come out negative, which
    // the size check below catches; unsigned arithmetic would wrap to a huge width.
    const int64_t width = int64_t(view.GetViewWidth()) - 2 * int64_t(m_Margin);
    const int64_t height = view.GetViewHeight();
    const bool rebuild = !inOrder || m_FullTarget.GetWidth() != width || m_FullTarget.GetHeight() != height;
    // The stored picture belongs to another view or is gone with its target, so the next positive
    // strength has to capture again.
    if (&view != m_View || !inOrder)
        m_Captured = false;
    m_View = &view;
    if (!rebuild)
        return;
    mw::graphics::CTextureManager& textures = mw::graphics::CTextureManager::GetInstance();
    // Both are emptied first, so a view without a valid size ends up with no usable target and
    // Render draws it plainly.
    m_FullTarget = mw::graphics::CSurface();
    m_HalfTarget = mw::graphics::CSurface();
    // A view narrower than its margins (or not laid out yet) has no picture.
    if (width > 0 && height > 0)
    {
        m_FullTarget = mw::graphics::CSurface(textures.CreateRenderTarget(unsigned(width), unsigned(height)));
        // Below 2 units the integer halving would give a side of 0. Odd sizes round down: 1441
        // becomes 720.
        if (m_ShaderUsable && width >= 2 && height >= 2)
            m_HalfTarget =
                mw::graphics::CSurface(textures.CreateRenderTarget(unsigned(width / 2), unsigned(height / 2)));
    }
    textures.ReleaseUnusedTextures();
}

void CBlurEffect::Render(mw::graphics::CRenderer& renderer, qe::CSceneView& view, int strength)
{
    if (&view == m_View)
    {
        if (!IsUsable(m_FullTarget))
            UpdateTargets(view);
        else if (!IsUsable(m_HalfTarget))
        {
            // The full target is enough for dimming, so UpdateTargets is not run on each frame for
            // a half-size target that it would not create.
            if (!m_ShaderUsable)
            {
                RenderDimmed(renderer, strength);
                return;
            }
            UpdateTargets(view);
        }
    }
    else
        UpdateTargets(view);
    // Without a picture to draw into the view can only be drawn as it is.
    if (!IsUsable(m_FullTarget))
    {
        view.Draw(renderer);
        return;
    }
    // The shader may work while the half-size target is still missing, as with a view one unit
    // wide, so both are checked.
    if (m_ShaderUsable && IsUsable(m_HalfTarget))
        RenderBlurred(renderer, strength);
    else
        RenderDimmed(renderer, strength);
}

void CBlurEffect::RenderMiniscene(mw::graphics::CRenderer& renderer, qe::CSceneView& view, int strength)
{
    m_Margin = 0;
    if (const auto* miniscene = dynamic_cast<const CMinisceneView*>(&view))
    {
        const int32_t kind = miniscene->GetLayoutKind();
        if (kind == 1 || kind == 2)
        {
            int width = 0, height = 0;
            renderer.GetSourceSize(width, height);
            // Scales with the height and drops the fraction: 1080 gives 240, 768 gives 170. The
            // lower bound of 0 keeps a negative value out of the unsigned conversion.
            m_Margin = uint32_t(std::max(0.0f, float(height) / kDesignHeight * kFullScreenMargin));
        }
    }
    Render(renderer, view, strength);
}

void CBlurEffect::RenderViewToTarget(mw::graphics::CRenderer& renderer)
{
    renderer.SetRenderTarget(m_FullTarget.GetTexture()->GetD3DTexture());
    renderer.PushTransform();
    // Shifting by the same offset at which the picture is later drawn keeps the still in line with
    // the live view; what lies left of it falls outside the target.
    renderer.MultiplyTransform(InverseAspect(renderer, GetMarginOffset(renderer)));
    m_View->Draw(renderer);
    renderer.PopTransform();
    renderer.SetRenderTarget(nullptr);
}

void CBlurEffect::Downsample(mw::graphics::CRenderer& renderer)
{
    renderer.SetRenderTarget(m_HalfTarget.GetTexture()->GetD3DTexture());
    renderer.PushState();
    renderer.SetPixelShader(&m_Shader);
    // The ratio is taken from the real sizes rather than fixed at one half, so an odd width such
    // as 1441 is still fitted whole into 720.
    renderer.MultiplyTransform(
        mw::core::MakeScaleMatrix(float(m_HalfTarget.GetWidth()) / float(m_FullTarget.GetWidth()),
                                  float(m_HalfTarget.GetHeight()) / float(m_FullTarget.GetHeight())) *
        InverseAspect(renderer, 0.0f));
    renderer.SetBlendMode(kOpaqueBlend);
    mw::graphics::DrawSurfaceAt(renderer, &m_FullTarget, 0.0f, 0.0f, -1, mw::graphics::CColor{255, 255, 255, 255});
    renderer.PopState();
    renderer.SetRenderTarget(nullptr);
}

void CBlurEffect::RenderBlurred(mw::graphics::CRenderer& renderer, int strength)
{
    // The live view shows through at partial strength. At 255 the picture is drawn with full
    // alpha, so drawing the view first is left out.
    if (strength != 255)
        m_View->Draw(renderer);
    // The sharp view is already on the screen; dropping the capture makes the next blur start from
    // a fresh still.
    if (strength == 0)
    {
        m_Captured = false;
        return;
    }
    if (strength < 0)
        return;
    if (!m_Captured)
    {
        RenderViewToTarget(renderer);
        Downsample(renderer);
        m_Captured = true;
    }
    const mw::graphics::RectF destination{GetMarginOffset(renderer), 0.0f, float(m_FullTarget.GetWidth()),
                                          float(m_FullTarget.GetHeight())};
    // The blur comes partly from this stretch: the half-size picture is enlarged to the full
    // target's size, with the strength as its alpha.
    mw::graphics::DrawSurfaceFrame(renderer, &m_HalfTarget, destination, -1,
                                   mw::graphics::CColor{255, 255, 255, Channel(strength)});
}

// Unlike the blurred path, this draws the live view only at strength 0; at a positive strength the
// darkened still stands alone.
void CBlurEffect::RenderDimmed(mw::graphics::CRenderer& renderer, int strength)
{
    if (strength == 0)
    {
        m_View->Draw(renderer);
        m_Captured = false;
        return;
    }
    if (strength < 0)
        return;
    if (!m_Captured)
    {
        m_Captured = true;
        RenderViewToTarget(renderer);
    }
    renderer.PushBlendMode();
    renderer.SetBlendMode(kOpaqueBlend);
    // Strength 0 would give 255 and 255 gives 79; 128 gives 255 - 22528 / 255 = 255 - 88 = 167.
    // Multiplying before dividing keeps the integer steps fine.
    const int c = 255 - strength * kDimRange / 255;
    // At the picture's own place: a miniscene's picture starts after its margin.
    mw::graphics::DrawSurfaceAt(renderer, &m_FullTarget, GetMarginOffset(renderer), 0.0f, -1,
                                mw::graphics::CColor{Channel(c), Channel(c), Channel(c), 255});
    renderer.PopBlendMode();
}

} // namespace game
