/*
 * Shows a picture in a scene: its surface comes by name from the texture manager, and an animation
 * time selects the frame to show. Update moves that time on, and CurrentFrame turns it into the
 * frame number that DrawSelf and HitTest both use. Drawing maps the surface out to the scene,
 * while hit testing goes the other way, from a scene point back to one surface pixel.
 */
#include "qe/ImageObject.h"

#include <cmath>

#include "core/ClockGroup.h"
#include "core/Matrix3.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/TexturesAlpha.h"
#include "qe/Quest.h"
#include "qe/QuestImage.h"
#include "qe/Scene.h"

namespace qe
{

CImageObject::CImageObject(CScene* scene, const uint8_t* record) : CPlacedObject(scene, record)
{
    if (!record)
        return;
    const uint8_t* body = ObjectBody(record);
    ReadPlacement(body, field::kImageCentre, field::kImageSize, field::kImageAngle, field::kImageColor);
    m_Surface = mw::graphics::CTextureManager::GetInstance().GetSurface(ReadName(body + field::kImageId));
    m_FlipFlags = uint16_t((ReadU32(body + field::kImageFlipH) != 0 ? kFlipHorizontal : 0) |
                           (ReadU32(body + field::kImageFlipV) != 0 ? kFlipVertical : 0));
}

std::unique_ptr<CSceneObject> CImageObject::Clone() const
{
    // The copy constructor is private, so std::make_unique could not call it. The copy points to
    // the same surface.
    return std::unique_ptr<CSceneObject>(new CImageObject(*this));
}

int32_t CImageObject::GetDuration() const
{
    if (!m_Surface || !m_Surface->GetInfo() || m_Speed == 0.0f)
        return 0;
    // A length of 1000 at speed 2 gives 500; speed 0 was turned away above because it cannot
    // divide.
    return int32_t(float(m_Surface->GetInfo()->GetTotalLength()) / m_Speed);
}

int CImageObject::CurrentFrame() const
{
    return m_Surface && m_Surface->GetFrameCount() >= 2 ? m_Surface->GetFrameAtTime(m_AnimationTime) : -1;
}

void CImageObject::Update()
{
    if (!m_Surface || m_Surface->GetFrameCount() <= 1 || m_Paused)
        return;
    const CQuest* quest = m_Scene ? m_Scene->GetQuest() : nullptr;
    if (quest && quest->GetClockGroup())
        m_AnimationTime += int32_t(float(quest->GetClockGroup()->GetDelta()) * m_Speed);
}

bool CImageObject::HitTest(int x, int y)
{
    if (!m_Surface)
        return false;
    mw::core::CPointF local = ToLocalPoint(float(x), float(y), m_Centre, m_Angle, m_Size);
    const int width = m_Surface->GetWidth();
    const int height = m_Surface->GetHeight();
    const int objectWidth = int(m_Size.x);
    const int objectHeight = int(m_Size.y);
    // Scales object units to surface pixels: x 150 in an object 200 wide becomes 75 on a surface
    // 100 wide. Sizes that truncate to 0 are left out, which avoids dividing by zero.
    if ((width != objectWidth || height != objectHeight) && objectWidth != 0 && objectHeight != 0)
        local = {local.x * float(width) / m_Size.x, local.y * float(height) / m_Size.y};
    // Written as a negated range test so that NaN coordinates miss too.
    if (!(local.x >= 0.0f && local.x < float(width) && local.y >= 0.0f && local.y < float(height)))
        return false;
    if (m_FlipFlags & kFlipHorizontal)
        local.x = float(width) - local.x;
    if (m_FlipFlags & kFlipVertical)
        local.y = float(height) - local.y;
    return IsSurfacePixelVisible(m_Surface, int(local.x), int(local.y), CurrentFrame());
}

void CImageObject::DrawSelf(mw::graphics::CRenderer& renderer)
{
    if (!m_Surface)
        return;
    const int frame = CurrentFrame();
    if (m_FlipFlags == 0 && std::fabs(m_Angle) < kMinAngle)
    {
        // The corner is the centre minus half the size: centre (100, 50) with size (40, 20) starts
        // at (80, 40).
        mw::graphics::DrawSurfaceFrame(renderer, m_Surface,
                                       {m_Centre.x - m_Size.x / 2.0f, m_Centre.y - m_Size.y / 2.0f, m_Size.x, m_Size.y},
                                       frame, m_Color);
        return;
    }
    renderer.PushTransform();
    // Mirroring and rotation work about the origin, so the rectangle below is centred on it and
    // the translation comes last.
    renderer.MultiplyTransform(mw::core::MakeScaleMatrix((m_FlipFlags & kFlipHorizontal) ? -1.0f : 1.0f,
                                                         (m_FlipFlags & kFlipVertical) ? -1.0f : 1.0f) *
                               mw::core::MakeRotationMatrix(m_Angle) *
                               mw::core::MakeTranslationMatrix(m_Centre.x, m_Centre.y));
    mw::graphics::DrawSurfaceFrame(renderer, m_Surface, {-m_Size.x / 2.0f, -m_Size.y / 2.0f, m_Size.x, m_Size.y},
                                   frame, m_Color);
    renderer.PopTransform();
}

bool IsSurfacePixelVisible(mw::graphics::CSurface* surface, int x, int y, int frame)
{
    const mw::gui::CTexturesAlpha& masks = mw::gui::CTexturesAlpha::GetInstance();
    // The mask test takes no frame number, so the frame matters only on the path below.
    if (masks.IsLoaded())
        return masks.HitTest(surface, x, y);
    const uint32_t* pixel = surface->GetPixel(x, y, frame);
    // Reads the pixels back only while the texture has no copy, then asks once more.
    if (!pixel && surface->GetTexture() && !surface->GetTexture()->GetPixelCopy())
    {
        surface->CreatePixelBuffer();
        surface->ReadPixels();
        pixel = surface->GetPixel(x, y, frame);
    }
    return pixel && *pixel > 0x00FFFFFFu;
}

} // namespace qe
