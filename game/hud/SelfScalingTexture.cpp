/*
 * Draws a texture into the rectangle that its base class keeps, with optional fading and rotation.
 * The surface comes from a name or from a scene image, and each route ends in SizeToSurface, so
 * the logical size follows the surface.
 */
#include "game/hud/SelfScalingTexture.h"

#include "core/Log.h"
#include "core/Matrix3.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextureManager.h"
#include "qe/ImageObject.h"

namespace game
{

void CSelfScalingTexture::CreateRect(int32_t kind, qe::CScene* scene)
{
    CSelfScalingRenderObject::CreateRect(kind, scene);
    SizeToSurface();
}

bool CSelfScalingTexture::Load(const mw::core::CFixedString& name)
{
    m_Surface = mw::graphics::CTextureManager::GetInstance().GetSurface(name);
    // A failed load has already replaced the old surface with null, while the placement keeps its
    // former size.
    if (!m_Surface)
    {
        mw::core::ShowMessageFormat("No file", "not exist: \"%s\"", static_cast<const char*>(name.RawChars()));
        return false;
    }
    SizeToSurface();
    return true;
}

void CSelfScalingTexture::AssignFromSceneObject(qe::CSceneObject& object)
{
    // The kind check is what makes the cast below valid; an object of another kind changes
    // nothing.
    if (object.GetKind() != qe::KindImage)
        return;
    m_Surface = static_cast<qe::CImageObject&>(object).GetSurface();
    SetPosition(object.GetPosition());
    SizeToSurface();
}

void CSelfScalingTexture::SizeToSurface()
{
    // Without a surface the size stays as it is, so CreateRect may run before Load.
    if (m_Surface)
        SetLogicalSize(float(m_Surface->GetWidth()), float(m_Surface->GetHeight()));
}

void CSelfScalingTexture::Render(mw::graphics::CRenderer& renderer)
{
    if (m_Fader.GetState() == CFader::Hidden || !m_Rect)
        return;
    const bool pushedColor = PushFadeColor(renderer);
    const CScreenPlacement& drawn = m_Rect->GetDrawn();
    const bool turned = m_Angle > 0.0001f;
    if (turned)
    {
        renderer.PushTransform();
        renderer.MultiplyTransform(mw::core::MakeRotationMatrixAround(m_Angle, drawn.centre.x, drawn.centre.y));
    }
    mw::graphics::DrawSurfaceFrame(renderer, m_Surface, {drawn.left, drawn.top, drawn.rectWidth, drawn.rectHeight}, -1,
                                   mw::graphics::kColorWhite);
    // The transform and the colour are popped only if they were pushed, which keeps the renderer's
    // stacks balanced.
    if (turned)
        renderer.PopTransform();
    if (pushedColor)
        renderer.PopColor();
}

} // namespace game
