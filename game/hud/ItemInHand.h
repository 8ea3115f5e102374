#pragma once

#include "core/FixedString.h"

namespace game
{

// The inventory item that the player carries on the pointer.
class CItemInHand
{
public:
    virtual ~CItemInHand() = default;

    // Takes an item (its path "scene/object") onto the pointer.
    virtual void Take(const mw::core::CFixedString& name)
    {
        m_ItemName.AssignN(static_cast<const char*>(name.RawChars()), name.Length());
    }
    // Puts the held item back; nothing when none is held.
    virtual void Drop() { m_ItemName = mw::core::CFixedString88(); }
    // The held item's name; empty when nothing is held.
    virtual const mw::core::CFixedString88& GetItemName() const { return m_ItemName; }
    bool IsHolding() const { return !m_ItemName.IsEmpty(); }

protected:
    mw::core::CFixedString88 m_ItemName;
};

} // namespace game
