/*
 * Draws the item carried on the pointer: a ring with the item's picture, a clip or a surface,
 * centred in it. TakeWithPicture picks the picture and records the object with its path, and
 * Forget clears them together. On each call Render reads the pointer through m_ReadPointer, and
 * GetHandPoint turns it into units that the scale transform brings back to pixels. Nothing is
 * drawn until Init has found the ring, and Resize has to supply the scale.
 */
#include "game/hud/ItemInHand.h"

#include <algorithm>

#include "anim/Clip.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "game/hud/DrawingHelpers.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextureManager.h"
#include "gui/GUIManager.h"
#include "platform/win32/Window.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"

namespace game
{
namespace
{

// The picture sits this far below and right of the cursor, in pixels
// before the scale is applied: trunc(35 x scale + 40).
constexpr float kPointerOffsetPerScale = 35.0f;
constexpr float kPointerOffset = 40.0f;
// The picture's width as a share of the ring's.
constexpr float kPictureInRing = 0.7f;

bool ReadSystemPointer(POINT& client)
{
    const mw::gui::CGUIManager* gui = mw::gui::GetGUIManager();
    // GetCursorPos answers in desktop coordinates, so the window handle is needed to convert them.
    // The order of the tests keeps a null gui from being dereferenced, and a false result makes
    // Render draw nothing.
    return GetCursorPos(&client) && gui && gui->GetWindow() && ScreenToClient(gui->GetWindow(), &client);
}

} // namespace

CItemInHand::CItemInHand() : m_ReadPointer(ReadSystemPointer)
{
}

void CItemInHand::Init(CInventory* inventory)
{
    m_Inventory = inventory;
    m_Ring = mw::graphics::CTextureManager::GetInstance().GetSurface("gui_cursors_pointer_item_ring");
}

void CItemInHand::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_ScreenScale = scale;
}

bool CItemInHand::TakeWithPicture(qe::CSceneObject& object, qe::CSceneObject& pictureSource)
{
    qe::CSceneObject* source = &pictureSource;
    if (source->GetKind() == qe::KindGroup)
    {
        source = FindInventoryChild(*source);
        // A group without the child is refused before Forget runs, so the item held until now
        // stays.
        if (!source)
        {
            mw::core::ShowMessageFormat("Error", "Group '%s' doesn't contain __inv child.",
                                        static_cast<const char*>(pictureSource.GetId().RawChars()));
            return false;
        }
    }
    if (source->GetKind() == qe::KindImage)
    {
        // Forgetting first leaves either the clip or the surface set, not both.
        Forget();
        m_Surface = static_cast<qe::CImageObject*>(source)->GetSurface();
    }
    else if (source->GetKind() == qe::KindClip)
    {
        Forget();
        // Keeps just the address, so the clip object has to outlive the hold.
        m_Clip = &static_cast<qe::CClipObject*>(source)->GetClip();
    }
    else
        return false;
    m_Object = &object;
    m_ItemName = object.GetPath();
    return true;
}

void CItemInHand::Forget()
{
    m_Object = nullptr;
    m_Clip = nullptr;
    m_Surface = nullptr;
    m_ItemName = mw::core::CFixedString88();
}

void CItemInHand::Update()
{
    if (m_Clip)
        m_Clip->Update();
}

mw::core::CPointF CItemInHand::GetHandPoint(const mw::graphics::CRenderer& renderer, POINT client) const
{
    const mw::graphics::RectF viewport = renderer.GetViewportRect();
    const mw::graphics::Vector2& k = renderer.GetAspectK();
    // At scale 0.5 this is 57.5, cut to 57 whole pixels.
    const float offset = float(int32_t(kPointerOffsetPerScale * m_ScreenScale + kPointerOffset));
    // The clamp comes before the offset: with a viewport from 100 to 900 and the pointer at 950, x
    // is 900 - 100 + 57 = 857.
    const float x = std::clamp(float(client.x), viewport.X, viewport.X + viewport.Width) - viewport.X + offset;
    const float y = std::clamp(float(client.y), viewport.Y, viewport.Y + viewport.Height) - viewport.Y + offset;
    const float dx = m_ScreenScale * k.X, dy = m_ScreenScale * k.Y;
    if (dx == 0.0f || dy == 0.0f)
        return {};
    return {float(int32_t(x / dx)), float(int32_t(y / dy))};
}

void CItemInHand::Render(mw::graphics::CRenderer& renderer)
{
    if ((!m_Clip && !m_Surface) || !m_Ring)
        return;
    POINT client{};
    if (!m_ReadPointer || !m_ReadPointer(client))
        return;
    const mw::core::CPointF hand = GetHandPoint(renderer, client);
    const float ringW = float(m_Ring->GetWidth()), ringH = float(m_Ring->GetHeight());
    renderer.PushTransform();
    // GetHandPoint divided by m_ScreenScale, so this brings the hand point back to its place on
    // the screen.
    renderer.MultiplyTransform(mw::core::MakeScaleMatrix(m_ScreenScale, m_ScreenScale));
    mw::graphics::DrawSurfaceAt(renderer, m_Ring, hand.x - ringW / 2.0f, hand.y - ringH / 2.0f, 0,
                                mw::graphics::kColorWhite);
    // A width of zero would divide by zero below; then just the ring is drawn.
    if (m_Clip && m_Clip->GetSize().Width > 0.0f)
    {
        // With a ring 200 wide and a clip 100 wide, f is 1.4 and the clip comes out 140 wide. The
        // one factor serves both axes, which keeps the proportions.
        const float f = ringW / m_Clip->GetSize().Width * kPictureInRing;
        const mw::core::CPointF at = m_Clip->GetPosition();
        renderer.PushTransform();
        // The clip's own position goes to the origin before scaling; otherwise f would scale that
        // offset too and push the clip off the ring.
        renderer.MultiplyTransform(mw::core::MakeTranslationMatrix(-at.x, -at.y) * mw::core::MakeScaleMatrix(f, f) *
                                   mw::core::MakeTranslationMatrix(hand.x, hand.y));
        m_Clip->Render(renderer);
        renderer.PopTransform();
    }
    else if (m_Surface && m_Surface->GetWidth() > 0)
    {
        const float imageW = float(m_Surface->GetWidth()), imageH = float(m_Surface->GetHeight());
        const float f = ringW / imageW * kPictureInRing;
        renderer.PushTransform();
        // Scaling around the hand point leaves it fixed, so the frame below is laid out at its
        // unscaled size.
        renderer.MultiplyTransform(mw::core::MakeScaleMatrixAround(f, f, hand.x, hand.y));
        mw::graphics::DrawSurfaceFrame(renderer, m_Surface,
                                       {hand.x - imageW / 2.0f, hand.y - imageH / 2.0f, imageW, imageH}, 0,
                                       mw::graphics::kColorWhite);
        renderer.PopTransform();
    }
    renderer.PopTransform();
}

} // namespace game
