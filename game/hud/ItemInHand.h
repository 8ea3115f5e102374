#pragma once

#include <functional>

#include "core/FixedString.h"
#include "core/Point.h"
#include "platform/win32/Input.h"

namespace mw::graphics
{
class CRenderer;
class CSurface;
} // namespace mw::graphics

namespace mw::misc::anim
{
class CClip;
}

namespace qe
{
class CSceneObject;
}

namespace game
{

class CInventory;

// The inventory item that the player carries on the pointer until it is
// used on the scene, put back or dropped: a scene object of the level (not
// owned) and its picture, the object's clip or image, drawn inside a ring
// below and right of the system cursor. Taking another item replaces it.
class CItemInHand
{
public:
    // The pointer in client pixels; false when it cannot be read.
    using PointerSource = std::function<bool(POINT& client)>;

    CItemInHand();
    virtual ~CItemInHand() = default;

    // Keeps the inventory (not owned) and looks up the ring's surface.
    void Init(CInventory* inventory);
    void Resize(int32_t width, int32_t height, float scale);

    // Holds an item by its path ("scene/object") alone, without a picture.
    virtual void Take(const mw::core::CFixedString& name)
    {
        Forget();
        m_ItemName.AssignN(static_cast<const char*>(name.RawChars()), name.Length());
    }
    // Holds the object with its own picture.
    void Take(qe::CSceneObject& object) { TakeWithPicture(object, object); }
    // Holds the object drawn by the picture source: a group's "__inv" child,
    // an image's surface or a clip object's clip. A group without "__inv" is
    // reported, and a source of another kind is refused; both leave the hand
    // as it was. True when the object is held.
    bool TakeWithPicture(qe::CSceneObject& object, qe::CSceneObject& pictureSource);
    // Puts the held item back; nothing when none is held.
    virtual void Drop() { Forget(); }
    // The held item's path; empty when nothing is held.
    virtual const mw::core::CFixedString88& GetItemName() const { return m_ItemName; }
    bool IsHolding() const { return !m_ItemName.IsEmpty(); }
    bool IsEmpty() const { return !IsHolding(); }

    // Advances a held clip.
    void Update();
    void Render(mw::graphics::CRenderer& renderer);

    // Null when nothing, or only a name, is held.
    qe::CSceneObject* GetObject() const { return m_Object; }
    mw::misc::anim::CClip* GetClip() const { return m_Clip; }
    mw::graphics::CSurface* GetSurface() const { return m_Surface; }
    CInventory* GetInventory() const { return m_Inventory; }
    // Where Render reads the pointer; the default asks the platform layer
    // for the cursor in the GUI window's client area.
    void SetPointerSource(PointerSource source) { m_ReadPointer = std::move(source); }
    // The picture's centre in design units for the pointer at that client
    // pixel, clamped into the renderer's viewport.
    mw::core::CPointF GetHandPoint(const mw::graphics::CRenderer& renderer, POINT client) const;

protected:
    void Forget();

    // The held object's path; what the scene is told the click was made with.
    mw::core::CFixedString88 m_ItemName;

private:
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_ScreenScale = 1.0f;
    // Not owned; null when the hand is empty. At most one of clip and surface is set.
    qe::CSceneObject* m_Object = nullptr;
    mw::misc::anim::CClip* m_Clip = nullptr;
    mw::graphics::CSurface* m_Surface = nullptr;
    // "gui_cursors_pointer_item_ring"; null until Init finds it.
    mw::graphics::CSurface* m_Ring = nullptr;
    CInventory* m_Inventory = nullptr;
    PointerSource m_ReadPointer;
};

} // namespace game
