#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameKit.h"
#include "game/minigames/PressSequence.h"

namespace qe
{
class CAreaObject;
} // namespace qe

namespace game
{

class CSelfScalingClip;
class CSelfScalingTexture;

// The archive fountain's four buttons ("archive_fountain"): each press lights
// a button; after the fourth the fountain plays its animation on all four and
// completes when they were pressed in the order of their `seq`, and otherwise
// stays lit for a while and goes dark again. A reset button darkens all four
// at any time. Input is taken whenever the minigame is attached.
//
// Settings: "properties/minigames/archive_fountain_game.xml", root
// "Settings": `time_light`, `final_clip_time` (ms), the sounds
// `sound_on_move`, `sound_on_click`, `reset_sound_move`, `reset_sound_click`,
// `reset_button_group` (a group with the images `normal` and `on`), and
// exactly four `button` elements with `clip_normal` (texture), `clip_on` and
// `clip_animation` (clips), `art_pos_center_x`/`_y` (scene point), `seq`
// (1..4) and `area` (the area taking the button's clicks).
//
// Nothing is saved: a restored game starts with every button dark.
class CArchiveFountainGame : public CMinigame
{
public:
    static constexpr const char* kSettingsFile = "archive_fountain_game.xml";
    static constexpr size_t kButtons = 4;

    CArchiveFountainGame();
    ~CArchiveFountainGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override;
    void Attach(qe::CSceneView& view) override;
    void Detach() override { m_View = nullptr; }
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;

    size_t GetButtonCount() const { return m_Buttons.size(); }
    bool IsLit(size_t button) const { return m_Buttons[button].Lit; }
    int32_t GetSeq(size_t button) const { return m_Buttons[button].Seq; }
    size_t GetPressedCount() const { return m_Presses.GetCount(); }
    bool IsInOrder() const { return m_Presses.IsInOrder(); }
    bool IsLightTimerRunning() const { return m_LightTimer.IsRunning(); }
    bool IsFinalTimerRunning() const { return m_FinalTimer.IsRunning(); }
    int32_t GetTimeLight() const { return m_TimeLightMs; }
    int32_t GetFinalClipTime() const { return m_FinalClipMs; }
    // The unlit button a virtual-screen point presses; -1 for none.
    int32_t ButtonAt(mw::core::CPointF point) const;

protected:
    void LoadSettings() override;

private:
    struct CButton
    {
        std::unique_ptr<CSelfScalingTexture> Normal;
        std::unique_ptr<CSelfScalingClip> On;
        std::unique_ptr<CSelfScalingClip> Animation;
        // The scene's, or its placeholder; not owned.
        qe::CAreaObject* Area = nullptr;
        int32_t Seq = 0;
        bool Lit = false;
    };

    void Darken();
    bool IsOverReset(mw::core::CPointF scenePoint) const;
    void LogParts() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    std::vector<CButton> m_Buttons;
    // The buttons' `seq` values in the order they were pressed; wanted 1, 2, 3, 4.
    CPressSequence m_Presses;
    CSequenceTimer m_LightTimer;
    CSequenceTimer m_FinalTimer;
    int32_t m_TimeLightMs = 0;
    int32_t m_FinalClipMs = 0;
    mw::core::CFixedString88 m_SoundOnMove;
    mw::core::CFixedString88 m_SoundOnClick;
    mw::core::CFixedString88 m_ResetSoundMove;
    mw::core::CFixedString88 m_ResetSoundClick;
    // The reset group's children; null when absent.
    qe::CSceneObject* m_ResetNormal = nullptr;
    qe::CSceneObject* m_ResetOn = nullptr;
    CHoverLatch m_ButtonHover;
    CHoverLatch m_ResetHover;
    // The last layout, for buttons made after it.
    int32_t m_Width = 1920;
    int32_t m_Height = 1080;
    float m_Scale = 1.0f;
};

} // namespace game
