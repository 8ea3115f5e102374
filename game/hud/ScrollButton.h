#pragma once

#include "game/hud/HudPiece.h"

namespace game
{

// The notebook scroll button on the HUD's left panel.
class CScrollButton : public CHudPiece
{
public:
    // News arrived in the notepad, and it was seen.
    virtual void SetNews() { m_News = true; }
    virtual void ClearNews() { m_News = false; }
    bool HasNews() const { return m_News; }

private:
    bool m_News = false;
};

} // namespace game
