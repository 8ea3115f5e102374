#pragma once

#include <cstdint>

#include "game/hud/HudPiece.h"

namespace game
{

// A small window that floats in over the HUD with two counters.
class CFloatWindow : public CHudPiece
{
public:
    // Floats in for a while.
    virtual void Popup() {}
    void SetCounts(int32_t first, int32_t second)
    {
        m_First = first;
        m_Second = second;
    }
    int32_t GetFirstCount() const { return m_First; }
    int32_t GetSecondCount() const { return m_Second; }

private:
    int32_t m_First = 0;
    int32_t m_Second = 0;
};

} // namespace game
