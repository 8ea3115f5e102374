#pragma once

#include <cstdint>

#include "core/Point.h"
#include "game/shell/MemberCalls.h"

namespace qe
{
class CSceneObject;
}

namespace game
{

// An item strip that slides up from the bottom of the screen: the HUD's
// inventory and brewing's ingredient bar. The hint button works against it.
class CInventoryInterface
{
public:
    virtual ~CInventoryInterface() = default;

    // True when an item was removed since the last call (and forgets it).
    virtual bool ConsumeRemovalMark() { return false; }
    // Used cells; they are always cells 0 to count - 1.
    virtual uint32_t GetItemCount() const { return 0; }
    // The object in the cell; null for an empty cell.
    virtual qe::CSceneObject* GetItem(int32_t index) const
    {
        (void)index;
        return nullptr;
    }
    // Starts a scroll that brings the cell into view; the centre at which the
    // cell will show, in design units of the centred design area.
    virtual mw::core::CPointF ScrollTo(int32_t index)
    {
        (void)index;
        return {};
    }
    // The cell's centre in visible design units without the slide offset;
    // (-1, -1) when the cell is not in view.
    virtual mw::core::CPointF GetCellPosition(int32_t index) const
    {
        (void)index;
        return {-1.0f, -1.0f};
    }
    // Slides the strip down.
    virtual void Hide(bool force = false) { (void)force; }
    // Slides the strip up; keep: it stays up until Hide.
    virtual void Show(bool keep) { CMemberCalls::Record("Inventory.Show", keep ? 1 : 0); }
};

// The HUD's inventory.
class CInventory : public CInventoryInterface
{
};

} // namespace game
