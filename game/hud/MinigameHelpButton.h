#pragma once

#include <cstdint>

#include "core/Point.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SlidingTextPanel.h"

namespace game
{

// The running minigame's description on a panel that slides in from the
// bottom edge, with a "?" clip on its top edge. The panel stays while it is
// pinned; a click on "?" unpins it (or pins it again) once its click
// animation ends, and an unpinned panel leaves 2000 ms after the pointer
// left it. Hovering the panel while it is gone brings the description back.
class CMinigameHelpButton : public CSlidingTextPanel
{
public:
    static constexpr int32_t kClickMs = 1000;
    static constexpr int32_t kAwayMs = 2000;

    CMinigameHelpButton();

    // Slides in with the text of the string id, pinned.
    void ShowDescription(int32_t textId);
    // Slides out at once.
    void Hide();
    // Screen size in pixels and scale; the panel and the "?" clips are laid out anew.
    void Resize(int32_t width, int32_t height, float scale);
    // The panel and, while active, the "?" or click clip.
    void RenderSceneOverlay(mw::graphics::CRenderer& renderer);
    void Update(uint32_t elapsedMs);
    // Screen points; true when the event was taken.
    bool OnClick(mw::core::CPointF point);
    bool OnMouseMove(mw::core::CPointF point);
    bool OnMouseUp(mw::core::CPointF point);

    int32_t GetTextId() const { return m_TextId; }
    bool IsActive() const { return m_Active; }
    bool IsPinned() const { return m_Pinned; }
    bool IsHovered() const { return m_Hovered; }
    int32_t GetAwayTime() const { return m_AwayMs; }
    int32_t GetClickTime() const { return m_ClickMs; }
    // Where "?" is, in design units of the visible screen.
    mw::graphics::RectF GetQuestionArea() const;

private:
    // The screen point in design units of the visible screen.
    mw::core::CPointF ToDesign(mw::core::CPointF point) const;
    bool InPanel(mw::core::CPointF design) const;
    bool InQuestion(mw::core::CPointF design) const;
    // The panel takes the text of m_TextId and slides in.
    void TakeText();

    int32_t m_TextId = 0;
    bool m_Active = false;
    bool m_Pinned = true;
    bool m_Hovered = false;
    // Milliseconds since the pointer left the panel; -1 while not counting.
    int32_t m_AwayMs = 0;
    // Milliseconds left of the click animation; 0 when none.
    int32_t m_ClickMs = 0;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    CSelfScalingClip m_OnClip;
    CSelfScalingClip m_ClickClip;
};

} // namespace game
