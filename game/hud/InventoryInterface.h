#pragma once

#include <cstdint>

#include "core/Point.h"

namespace qe
{
class CSceneObject;
}

namespace game
{

// An item strip that slides up from the bottom of the screen: the HUD's
// inventory and brewing's ingredient bar. What the hint button works
// against. The base is an empty strip that neither slides nor scrolls, so a
// strip overrides what it has.
class CInventoryInterface
{
public:
    virtual ~CInventoryInterface() = default;

    // True once after an item was removed (the mark is then forgotten).
    virtual bool ConsumeRemovalMark() { return false; }
    // Used cells; they are always cells 0 to count - 1.
    virtual uint32_t GetItemCount() const { return 0; }
    // The object in the cell; null for an empty cell or an index outside the cells.
    virtual qe::CSceneObject* GetItem(int32_t index) const
    {
        (void)index;
        return nullptr;
    }
    // Starts a scroll that brings the cell into view and returns, in design
    // coordinates, the centre at which it will show.
    virtual mw::core::CPointF ScrollTo(int32_t index)
    {
        (void)index;
        return {};
    }
    // The centre of a cell in view, in visible design coordinates and
    // without the slide; (-1, -1) for a cell that is not in view.
    virtual mw::core::CPointF GetCellPosition(int32_t index) const
    {
        (void)index;
        return {-1.0f, -1.0f};
    }
    // Slides the strip down; force: even while the pointer is over it.
    virtual void Hide(bool force = false) { (void)force; }
    // Slides the strip up; keep: it stays up until Hide.
    virtual void Show(bool keep) { (void)keep; }
};

} // namespace game

// The HUD holds its inventory by value through this header.
#include "game/hud/Inventory.h"
