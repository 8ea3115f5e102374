#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/FixedString.h"
#include "game/shell/GameWindow.h"
#include "gui/BaseWindow.h"

namespace mw::gui
{
class CLabelWidget;
class CWidget;
} // namespace mw::gui

namespace game
{

class CBranch;

// One ambience sound of the main menu, from "properties/main_menu_sounds.xml".
struct SMenuSound
{
    // The sound type.
    mw::core::CFixedString88 id;
    // Milliseconds until the next play; starts at the entry's start_delay.
    int32_t countdown = 0;
    // The next delay is drawn between these, in milliseconds.
    int32_t minDelay = 0;
    int32_t maxDelay = 0;
    // 0 to 1.
    float volume = 0.0f;
    // Both delays 0: the sound loops from the menu's start.
    bool looping = false;
};

// The root window whenever no game runs. It plays the menu music and a
// randomised ambience, shows the logo splash in the first menu of the
// process, greets the current player and offers play, the bonus chapter,
// options, the player list, extras, the strategy guide and quit. "play" makes
// sure a profile and a difficulty exist, then replaces the menu with a game
// window. It tells of profiles dropped at start-up as damaged, one dialog
// each, and plays the unlock animation once the bonus chapter is earned.
// Laid out on the 1920 x 1080 design screen by the window "main_menu_window"
// of the GUI data, scaled to the screen and shifted to keep its middle on
// narrower screens; children the data lacks are left out. When it opens it
// logs its widgets' boxes ("layout main_menu_window <widget> x y w h").
class CMainMenuWindow : public mw::gui::CBaseWindow
{
public:
    static constexpr const char* kWindowId = "main_menu_window";
    static constexpr const char* kLevelsPath = "properties/game_struct.xml";
    static constexpr const char* kBonusLevelsPath = "properties/game_struct_ce.xml";
    static constexpr const char* kSoundsPath = "properties/main_menu_sounds.xml";
    // After this long the unlock animation shows the bonus buttons.
    static constexpr int32_t kUnlockMs = 3000;

    CMainMenuWindow();
    ~CMainMenuWindow() override;

    // Places the menu for the current screen: scale H / 1080, every child
    // but the splash shifted by -(1920 - W / s) / 2 design units.
    void Layout();
    // Starts a game, or first asks for the missing profile or difficulty.
    void Play();
    // False stops the ambience and pauses the music (the extras' music
    // player plays); true resumes the music.
    void SetSoundsEnabled(bool enabled);
    // The current player's name in the welcome label, centred on the screen.
    void UpdateWelcome();
    // Shows the bonus chapter's look (when the data has it).
    void UpdateBonusLook();
    // Takes the profile's bonus flags and starts the unlock animation once.
    void UpdateUnlockState();
    void StartUnlockAnimation();
    // The dialog that a saved game could not be restored.
    void OpenNoticeDialog();
    // The guide's chapters and page from the current profile's save header.
    void ReadGuideState();

    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase) override;
    bool OnMouseMove(mw::gui::CPoint point, uint32_t modifiers, int phase) override;
    bool OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    void Update() override;
    void OnOpen() override;

    const std::vector<SLevelEntry>& GetLevels() const { return m_Levels; }
    const std::vector<SLevelEntry>& GetBonusLevels() const { return m_BonusLevels; }
    const std::vector<SMenuSound>& GetMenuSounds() const { return m_MenuSounds; }
    int GetMusicHandle() const { return m_Music; }
    CBranch* GetSplash() const { return m_Splash; }
    bool IsPlayPending() const { return m_PlayPending; }
    bool IsOptionsPending() const { return m_OptionsPending; }
    bool IsDifficultyPending() const { return m_DifficultyPending; }
    bool IsBonusUnlocked() const { return m_BonusUnlocked; }
    int32_t GetUnlockTimer() const { return m_UnlockTimer; }
    int32_t GetGuideChapters() const { return m_GuideChapters; }
    int32_t GetGuidePage() const { return m_GuidePage; }
    // The design-unit shift of the last Layout.
    int32_t GetShift() const { return m_Shift; }

    // Whether a menu of this process has shown the splash already (tests
    // start over with false).
    static bool WasSplashShown();
    static void SetSplashShown(bool shown);

    // The "level" children (`id`, `scene`) of the first `GameStruct`
    // element, in document order; empty when the file is missing.
    static std::vector<SLevelEntry> ReadLevels(const char* path);
    // The children of the first `MenuSounds` element; empty when missing.
    static std::vector<SMenuSound> ReadMenuSounds(const char* path);
    // The next countdown of a timed entry: min_delay + r mod (max - min);
    // min_delay when the range is empty or reversed.
    static int32_t NextDelay(const SMenuSound& sound, int32_t random);

private:
    mw::gui::CWidget* Child(const char* id) const;
    // Adds or clears flags of the child, when the data has it.
    void SetChildFlags(const char* id, uint32_t add, uint32_t clear) const;
    // The opener of every modal child: laid out, then opened.
    void OpenChild(mw::gui::CBaseWindow* window);
    void OpenProfileNameWindow();
    void OpenOptionsWindow();
    void OpenDamagedNotice();
    void PlayAmbience(int32_t ms);
    void StopAmbience();
    // The developer key N: a throw-away easy profile, then play.
    void PlayDisposable();
    static void OnNoticeAccepted(class CGenericDialog* dialog, mw::gui::CBaseWindow* context);
    static void OnQuitAccepted(class CGenericDialog* dialog, mw::gui::CBaseWindow* context);

    // Children; null when the data lacks them.
    mw::gui::CLabelWidget* m_WelcomeLabel = nullptr;
    mw::gui::CWidget* m_ChangePlayerButton = nullptr;
    // The handle of the music "main_menu"; 0 when it could not start.
    int m_Music = 0;
    // A child while it runs; the children hold it.
    CBranch* m_Splash = nullptr;
    // The source size and scale of the last Layout.
    int32_t m_Width = 1920;
    int32_t m_Height = 1080;
    float m_Scale = 1.0f;
    int32_t m_Shift = 0;
    // Names of damaged profiles still to be told of.
    std::vector<mw::core::CFixedStringW<16>> m_DamagedNames;
    bool m_NoticePending = false;
    std::u16string m_NoticeName;
    std::vector<SLevelEntry> m_Levels;
    // The demo has no bonus chapter: this list stays empty.
    std::vector<SLevelEntry> m_BonusLevels;
    std::vector<SMenuSound> m_MenuSounds;
    bool m_SoundsEnabled = true;
    bool m_PlayPending = false;
    bool m_OptionsPending = false;
    bool m_DifficultyPending = false;
    bool m_BonusChosen = false;
    bool m_BonusUnlocked = false;
    bool m_UnlockPending = false;
    // Milliseconds into the unlock animation; -1 idle.
    int32_t m_UnlockTimer = -1;
    int32_t m_GuideChapters = 1;
    int32_t m_GuidePage = 0;
};

} // namespace game
