#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/GUIText.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingGUIRect.h"
#include "graphics/Color.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CScene;
}

namespace game
{

class CProgressMinigamesManager;

// The skip button of the brewing window. It recharges over a time that
// depends on the difficulty; ready and clicked, it lets the game brew the
// selected recipe's next step by itself (the manager's skip autoplay, at
// double speed). It hides while the recipe book's scene is open.
class CProgressSkipButton
{
public:
    enum EState : int32_t
    {
        Idle = 0,
        Recharging = 1,
        Ready = 2,
        Overed = 3,
    };
    static constexpr const char* kSettingsPath = "properties/progress_skip_button.xml";
    static constexpr const char* kBookSceneId = "ms_witches_house_fireplace_book_of_potion";

    // The looks and times of the button, as "properties/progress_skip_button.xml" gives them.
    struct CSettings
    {
        // Milliseconds.
        uint32_t rechargeEasy = 0;
        uint32_t rechargeHard = 0;
        uint32_t rechargeClipTime = 0;
        // Design-screen points and size.
        mw::core::CPointF buttonPos;
        mw::core::CPointF clickAreaPos;
        mw::core::CPointF clickAreaSize;
        mw::core::CFixedString88 fontId;
        int32_t textId = 0;
        // From buttonPos.
        mw::core::CPointF textOffset;
        mw::graphics::CColor textColorActive = mw::graphics::kColorWhite;
        mw::graphics::CColor textColorOvered = mw::graphics::kColorWhite;
        mw::graphics::CColor textColorRecharge = mw::graphics::kColorWhite;
        // Empty: no sound.
        mw::core::CFixedString88 soundOver;
        mw::core::CFixedString88 soundPress;
    };

    // The "settings" child of the document's root; absent values keep the
    // defaults, and a time or text id that is no decimal integer is logged
    // and read as 0.
    static CSettings ReadSettings(const mw::core::CSettingsGroup& root);

    CProgressSkipButton();

    // Reads the settings file and lays the clips, the area and the text out.
    bool Load();
    // Takes the settings and lays everything out (the tests give their own).
    void Apply(const CSettings& settings);
    // Not owned; set when the brewing window is wired.
    void SetManager(CProgressMinigamesManager* manager) { m_Manager = manager; }

    // 0 easy, 1 hard; other values leave the total. The elapsed fraction of a
    // recharge carries over unless the button is ready.
    void SetDifficulty(int32_t difficulty);
    // Idle, then the recharge starts when visible.
    void SetVisible(bool visible);
    // Only when visible and idle.
    void StartRecharge();
    // A full recharge to go, idle.
    void Reset();
    void Update(uint32_t elapsedMs);
    void Render(mw::graphics::CRenderer& renderer);
    void Resize(int32_t width, int32_t height, float scale);
    // Virtual-screen points; true when taken.
    bool OnMouseMove(mw::core::CPointF point);
    bool OnMouseClick(mw::core::CPointF point);
    // The recipe book's scene hides the button while it is open.
    void OnSceneOpened(qe::CScene& scene);
    void OnSceneClosed(qe::CScene& scene);

    int32_t GetState() const { return m_State; }
    uint32_t GetRemaining() const { return m_RemainingMs; }
    uint32_t GetTotal() const { return m_TotalMs; }
    bool IsVisible() const { return m_Visible; }
    bool IsHiddenByBook() const { return m_HiddenByBook; }
    bool IsHovered() const { return m_Hovered; }
    const CSettings& GetSettings() const { return m_Settings; }
    // The recharge clip's time in milliseconds, as last set.
    int32_t GetRechargeClipTime() const { return m_RechargeClipMs; }
    const mw::graphics::CColor& GetTextColor() const { return m_TextColor; }

private:
    // One frame of the recharge.
    void UpdateRecharge(uint32_t elapsedMs);
    // The text colour of the state.
    void ApplyTextColor();
    // The recharge clip from 0, then to the time of the fraction.
    void SeekRechargeClip(bool restart, double fraction);
    bool IsInside(mw::core::CPointF point) const;
    void PlaySound(const mw::core::CFixedString88& name) const;

    // Not owned.
    CProgressMinigamesManager* m_Manager = nullptr;
    CSettings m_Settings;
    // 0 idle, 1 recharge (both the recharge template), 2 the button, 3 overed.
    std::array<CSelfScalingClip, 4> m_Clips;
    CSelfScalingGUIRect m_Rect;
    int32_t m_State = Idle;
    uint32_t m_RemainingMs = 0;
    uint32_t m_TotalMs = 0;
    int32_t m_RechargeClipMs = 0;
    CGUIText m_Text;
    mw::graphics::CColor m_TextColor = mw::graphics::kColorWhite;
    bool m_Visible = false;
    bool m_HiddenByBook = false;
    bool m_Hovered = false;
};

} // namespace game
