#pragma once

#include "core/FixedString.h"

namespace game
{

// The inventory item that the player carries on the pointer.
class CItemInHand
{
public:
    virtual ~CItemInHand() = default;

    // Puts the held item back; nothing when none is held.
    virtual void Drop() {}
    // The held item's name; empty when nothing is held.
    virtual const mw::core::CFixedString88& GetItemName() const { return m_ItemName; }

protected:
    mw::core::CFixedString88 m_ItemName;
};

} // namespace game
