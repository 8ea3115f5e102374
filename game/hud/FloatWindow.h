#pragma once

#include <cstdint>

#include "core/Point.h"
#include "game/hud/SelfScalingClip.h"

namespace game
{

// A small counter clip that pops up over the HUD: it slides into place
// while it fades in, shows "count / maximum" for six seconds (longer while
// the pointer rests on it) and slides away while it fades out. Positions
// are offsets from the design centre.
class CFloatWindow : public CSelfScalingClip
{
public:
    enum EDirection : int32_t
    {
        Up = 0,
        Down = 1,
        Left = 2,
        Right = 3,
    };
    // How long a shown window stays, fade-in included.
    static constexpr int32_t kDisplayMs = 6000;

    CFloatWindow();

    using CSelfScalingClip::Load;
    // Enabled from now on, count 0, invisible at the base position: the clip
    // template on a GUI placement for the current screen.
    void Load(const char* templateName, int32_t maximum, mw::core::CPointF basePosition, int32_t direction);
    // Enabled: one more in the count, the counter text renewed, 6000 ms of display.
    void Show() override;
    int32_t GetCount() const { return m_Count; }
    int32_t GetMaximum() const { return m_Maximum; }
    void SetCount(int32_t count) { m_Count = count; }

    // The base x stretched by the visible width / 1920; y stays.
    void Resize(int32_t width, int32_t height, float scale);
    // The fade (0.25 alpha per ms) and the slide that goes with it.
    void Update(uint32_t elapsedMs) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    // Whether the point (screen pixels) hits an opaque pixel of the shown
    // window; the answer is kept as the hovered flag. Disabled (and for a
    // move, without a game window): false, the flag untouched.
    bool OnClick(mw::core::CPointF point);
    bool OnMouseMove(mw::core::CPointF point);

    bool IsEnabled() const { return m_Enabled; }
    bool IsHovered() const { return m_Hovered; }
    bool IsShowing() const { return m_DisplayLeftMs != -1; }
    int32_t GetDisplayLeft() const { return m_DisplayLeftMs; }
    int32_t GetDirection() const { return m_Direction; }
    uint8_t GetAlpha();
    mw::core::CPointF GetCurrentPosition() const { return m_Current; }

private:
    // The placement at the current position, moved away by the fade.
    void Slide(uint8_t alpha);
    void SetAlpha(uint8_t alpha);
    bool HitsShownWindow(mw::core::CPointF point);

    // Where the window slides to; x follows the visible width.
    mw::core::CPointF m_Current;
    // As read from the settings file.
    mw::core::CPointF m_Base;
    // Milliseconds; -1 while not showing.
    int32_t m_DisplayLeftMs = -1;
    int32_t m_Maximum = 0;
    int32_t m_Count = 0;
    bool m_Enabled = false;
    bool m_Hovered = false;
    int32_t m_Direction = Up;
    float m_Scale = 1.0f;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
};

} // namespace game
