#pragma once

#include "game/shell/MemberCalls.h"

namespace game
{

// An item strip that slides up from the bottom of the screen: the HUD's
// inventory and brewing's ingredient bar.
class CInventoryInterface
{
public:
    virtual ~CInventoryInterface() = default;

    // Slides the strip up; keep: it stays up until Hide.
    virtual void Show(bool keep) { CMemberCalls::Record("Inventory.Show", keep ? 1 : 0); }
    virtual void Hide() {}
};

// The HUD's inventory.
class CInventory : public CInventoryInterface
{
};

} // namespace game
