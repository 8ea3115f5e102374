#pragma once

#include <cstdint>

#include "game/hud/PanelButton.h"

namespace game
{

// The notebook scroll button on the HUD's left panel: it opens the notepad,
// and shows with its own animation that news waits there.
class CScrollButton : public CPanelButton
{
public:
    enum EState : int32_t
    {
        Normal = 0,
        Over = 1,
        Leaving = 2,
        NewsArriving = 3,
        NewsWaiting = 4,
        NewsOver = 5,
        NewsLeaving = 6,
    };

    CScrollButton();

    // "notepad_add_note" on entering and on leaving the hit area; true while inside.
    bool OnMouseMove(mw::core::CPointF point) override;
    // Opens the notepad, unless the tutorial waits for it to be opened another way.
    bool OnClick(mw::core::CPointF point) override;
    // Not taken while the notepad is open.
    bool OnMouseUp(mw::core::CPointF point) override;
    // The state's clip, then the timed changes: news arriving turns to
    // waiting after 300 ms, the leaving states end after 600 ms.
    void Update(int32_t ms) override;

    // The notepad has news (ignored while news already waits or is hovered).
    void SetNews();
    // The news has been seen: the news states drop to their plain counterparts.
    void ClearNews();
    // One of the news states.
    bool HasNews() const { return m_State >= NewsArriving; }

    uint32_t GetStateTime() const { return m_StateTimeMs; }

private:
    void SetState(int32_t state);

    // Milliseconds in the current state (counted in the timed states only).
    uint32_t m_StateTimeMs = 0;
};

} // namespace game
