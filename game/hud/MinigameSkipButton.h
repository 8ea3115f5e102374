#pragma once

#include <array>
#include <cstdint>

#include "core/Point.h"
#include "game/hud/GUIText.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingGUIRect.h"

namespace game
{

// The skip button in the lower right corner while a minigame runs: it
// charges over 60 s (90 s on hard) and, charged, skips the running
// minigame when clicked. A click on the uncharged button is swallowed.
class CMinigameSkipButton
{
public:
    enum EState : int32_t
    {
        Charging = 0,
        Charged = 1,
    };
    static constexpr int32_t kEasyChargeMs = 60000;
    static constexpr int32_t kHardChargeMs = 90000;

    CMinigameSkipButton();

    // A full charge to go, the charging clip from its start.
    void Reset();
    // 0 easy, 1 hard (other values change nothing); the charged fraction stays.
    void SetDifficulty(int32_t difficulty);
    // Charged at once (a developer key).
    void MakeReady();
    void Resize(int32_t width, int32_t height, float scale);
    // The current state's clip, then the label.
    void Render(mw::graphics::CRenderer& renderer);
    // Charges (the charging clip shows the fraction); only called in minigame mode.
    void Update(uint32_t elapsedMs);
    // Screen points; true inside either hit area.
    bool OnClick(mw::core::CPointF point);
    bool OnMouseMove(mw::core::CPointF point);
    bool OnMouseUp(mw::core::CPointF point);

    int32_t GetState() const { return m_State; }
    int32_t GetRemaining() const { return m_RemainingMs; }
    int32_t GetChargeTime() const { return m_ChargeTimeMs; }
    bool IsHovered() const { return m_Hovered; }
    CSelfScalingClip& GetClip(int32_t state) { return m_Clips[size_t(state)]; }

private:
    bool Inside(mw::core::CPointF point) const;
    // The charging clip restarts and shows the fraction charged.
    void ShowFraction(bool restart);

    // 0 charging, 1 charged.
    std::array<CSelfScalingClip, 2> m_Clips;
    CSelfScalingGUIRect m_HitA;
    CSelfScalingGUIRect m_HitB;
    int32_t m_State = Charging;
    // Milliseconds of charge left.
    int32_t m_RemainingMs = kEasyChargeMs;
    int32_t m_ChargeTimeMs = kEasyChargeMs;
    bool m_Hovered = false;
    CGUIText m_Label;
};

} // namespace game
