/*
 * Runs the main menu: its music and ambient sounds, the splash, the dialogs, the bonus chapter's
 * unlock and the start of a game. Presses arrive in OnEvent, which opens modal children or calls
 * Play. A step that must wait for a window or an answer is kept as a pending flag, and Update
 * carries it out later. Layout scales the design to the screen height and shifts the children
 * sideways, and the welcome label depends on both values.
 */
#include "game/menus/MainMenuWindow.h"

#include <cstring>

#include "anim/Clip.h"
#include "anim/ClipObject.h"
#include "app/Application.h"
#include "core/Log.h"
#include "core/MappedFile.h"
#include "core/Matrix3.h"
#include "core/Random15.h"
#include "core/ResourceFileSystem.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "core/TextHelpers.h"
#include "core/TimeManager.h"
#include "game/menus/Branch.h"
#include "game/menus/ChooseDifficultyWnd.h"
#include "game/menus/EditProfileWindow.h"
#include "game/menus/ExtrasWindow.h"
#include "game/menus/GenericDialog.h"
#include "game/menus/OptionsWindow.h"
#include "game/menus/ProfilesWindow.h"
#include "game/menus/StrategyGuideWindow.h"
#include "game/menus/WindowPlacement.h"
#include "game/shell/AttributeReaders.h"
#include "game/shell/DeveloperOverlay.h"
#include "game/shell/ProfileManager.h"
#include "graphics/Renderer.h"
#include "gui/ClipWidget.h"
#include "gui/CursorManager.h"
#include "gui/GUIManager.h"
#include "gui/LabelWidget.h"
#include "gui/WindowTemplates.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
// Sounds fade out over this many milliseconds when a game starts.
constexpr float kFadeOutMs = 500.0f;
constexpr float kDesignHeight = 1080.0f;
// The two flags are set and cleared together for widgets that should neither show nor react.
constexpr uint32_t kHiddenAndDisabled = mw::gui::kFlagHidden | mw::gui::kFlagDisabled;

// String-table ids of the menu's dialogs.
constexpr int32_t kQuitTitle = 73;
constexpr int32_t kQuitMessage = 74;
constexpr int32_t kBonusLockedTitle = 1139;
constexpr int32_t kBonusLockedMessage = 1189;
constexpr int32_t kDamagedTitle = 1402;
constexpr int32_t kDamagedNamedMessage = 1403;
constexpr int32_t kDamagedMessage = 1404;
constexpr int32_t kNoticeTitle = 1881;
constexpr int32_t kNoticeMessage = 1882;

// Belongs to the process and not to the window, so a menu created again after a game does not
// repeat the splash.
bool g_SplashShown = false;

mw::sound::CAudioManager& Audio()
{
    return mw::misc::anim::GetClipAudioManager();
}

// Uses the clock that drives the clips, so the menu's timers keep step with its animations.
int32_t FrameMs()
{
    return mw::misc::anim::GetClipTimeManager().GetLastDelta();
}

// The format must contain exactly one %s, even when the text is empty.
void LogLine(const char* format, const char* text)
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print(kChannel, 1, format, text);
    log.Flush();
}

// The result belongs to the caller's document, which therefore has to outlive it. Null covers a
// missing file, a failed load and a missing element alike.
const mw::core::CSettingsGroup* FindInDocument(mw::core::CSettings& document, const char* path, const char* element)
{
    // A missing file gives an empty list (a game without a bonus chapter
    // ships none); one that cannot be read is reported by the loader.
    if (!mw::core::CResourceFileSystem::GetInstance().FileExists(path) || !document.LoadXml(path))
        return nullptr;
    return document.FindChild(mw::core::CFixedString88(element), true);
}

// Assembles the value lowest byte first, so 2C 01 00 00 reads as 300. Each byte is widened to
// unsigned before its shift, which keeps a set top bit from overflowing a signed int.
int32_t ReadLittleInt(const uint8_t* data)
{
    return int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24);
}

} // namespace

CMainMenuWindow::CMainMenuWindow() : mw::gui::CBaseWindow(mw::core::CFixedString88(""))
{
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), kWindowId, kChannel);
    m_WelcomeLabel = dynamic_cast<mw::gui::CLabelWidget*>(Child("welcome_label"));
    m_ChangePlayerButton = Child("change_player_button");

    mw::sound::CAudioManager& audio = Audio();
    audio.StopGroup(mw::core::CFixedString88("music"), 0.0f);
    // The handle is kept because SetSoundsEnabled pauses this one sound and Play fades it out.
    m_Music = audio.Play(mw::core::CFixedString88("main_menu"));

    m_Levels = ReadLevels(kLevelsPath);
    m_BonusLevels = ReadLevels(kBonusLevelsPath);
    m_MenuSounds = ReadMenuSounds(kSoundsPath);
    // Looping sounds start here, once, since PlayAmbience passes over them. Volumes in the file
    // are fractions, so 0.35 is played as 35.
    for (const SMenuSound& sound : m_MenuSounds)
        if (sound.looping)
            audio.Play(sound.id, mw::sound::kKeepF, sound.volume * 100.0f,
                       mw::sound::kKeep, -1);

    UpdateLayout();
    Layout();

    if (!g_SplashShown)
    {
        // The cursor stays hidden until Update finds the splash gone.
        mw::gui::CCursorManager::GetInstance().SetCursorHidden(true);
        auto splash = mw::misc::CCountedRef<CBranch>(new CBranch());
        splash->SetLayer(0xFFFFFFFFu);
        m_Splash = splash.Get();
        AddChild(splash);
        g_SplashShown = true;
    }

    if (CProfileManager* profiles = CProfileManager::GetInstance(); profiles && profiles->HasDamagedProfiles())
    {
        // The first remaining profile becomes current, or none if the list is empty. Clearing the
        // flag and saving at once keeps the same damage from being reported at the next start.
        profiles->SetCurrentProfile(profiles->GetProfileCount() > 0 ? profiles->GetProfile(0) : nullptr);
        profiles->SetDamagedProfilesFlag(false);
        profiles->SaveSettings();
        m_DamagedNames = profiles->GetDamagedProfileNames();
        if (!m_DamagedNames.empty())
        {
            // The first name is taken out of the queue here. Each accepted notice then fetches the
            // next, so several damaged profiles are reported one after another.
            m_NoticeName = std::u16string(m_DamagedNames.front().view());
            m_DamagedNames.erase(m_DamagedNames.begin());
            m_NoticePending = true;
        }
    }

    CDeveloperOverlay::GetInstance().Init();
    // Sets the starting look before the profile is examined. If an unlock is pending,
    // UpdateUnlockState plays the animation from this look and does not refresh it.
    UpdateBonusLook();
    UpdateUnlockState();
}

CMainMenuWindow::~CMainMenuWindow() = default;

bool CMainMenuWindow::WasSplashShown()
{
    return g_SplashShown;
}

void CMainMenuWindow::SetSplashShown(bool shown)
{
    g_SplashShown = shown;
}

// Keeps the order of the file and skips elements with another name. Without a readable list the
// result is empty.
std::vector<SLevelEntry> CMainMenuWindow::ReadLevels(const char* path)
{
    std::vector<SLevelEntry> levels;
    mw::core::CSettings document;
    const mw::core::CSettingsGroup* list = FindInDocument(document, path, "GameStruct");
    if (!list)
        return levels;
    const mw::core::CFixedString88 level("level");
    const mw::core::CFixedString88 id("id");
    const mw::core::CFixedString88 scene("scene");
    for (const auto& child : list->GetChildren())
    {
        if (!level.Equals(child->GetName()))
            continue;
        SLevelEntry entry;
        entry.levelId = mw::core::CFixedString88(std::string_view(child->GetValue(id)));
        entry.sceneId = mw::core::CFixedString88(std::string_view(child->GetValue(scene)));
        levels.push_back(entry);
    }
    return levels;
}

std::vector<SMenuSound> CMainMenuWindow::ReadMenuSounds(const char* path)
{
    std::vector<SMenuSound> sounds;
    mw::core::CSettings document;
    const mw::core::CSettingsGroup* list = FindInDocument(document, path, "MenuSounds");
    if (!list)
        return sounds;
    const mw::core::CFixedString88 id("id");
    // Each child element counts as a sound, whatever its name. The start delay becomes the first
    // countdown, so it delays only the first playing.
    for (const auto& child : list->GetChildren())
    {
        SMenuSound sound;
        sound.id = mw::core::CFixedString88(std::string_view(child->GetValue(id)));
        ReadNumberOrZero(*child, "start_delay", sound.countdown, path);
        ReadNumberOrZero(*child, "min_delay", sound.minDelay, path);
        ReadNumberOrZero(*child, "max_delay", sound.maxDelay, path);
        if (!ReadFloatAttribute(*child, "volume", sound.volume))
        {
            mw::core::CLog::GetInstance().Print(kChannel, 2, "%s: the volume of \"%s\" is not a number", path,
                                                sound.id.c_str());
            // The sound stays in the list but is silent.
            sound.volume = 0.0f;
        }
        // Two zero delays mark a sound that plays without pause instead of at random intervals.
        sound.looping = sound.minDelay == 0 && sound.maxDelay == 0;
        sounds.push_back(sound);
    }
    return sounds;
}

// Folds the random number into the range from minDelay up to but not including maxDelay. With
// delays 5000 and 20000 and random 32767, the range is 15000, the remainder 2767 and the result
// 7767. The number must not be negative, or the result could fall below minDelay. The difference
// is taken in 64 bits so that extreme values cannot overflow.
int32_t CMainMenuWindow::NextDelay(const SMenuSound& sound, int32_t random)
{
    // An empty or reversed range has no delay to draw from.
    if (sound.maxDelay <= sound.minDelay)
        return sound.minDelay;
    const int64_t range = int64_t(sound.maxDelay) - sound.minDelay;
    return int32_t(sound.minDelay + int64_t(random) % range);
}

// Searches nested children too. The counted reference ends with the call, so the pointer is good
// only as long as the window's tree holds the widget.
mw::gui::CWidget* CMainMenuWindow::Child(const char* id) const
{
    return FindChild(mw::core::CFixedString88(id), true).Get();
}

void CMainMenuWindow::SetChildFlags(const char* id, uint32_t add, uint32_t clear) const
{
    // Clearing is applied last, so a bit present in both masks ends up clear. A widget missing
    // from the data is passed over.
    if (mw::gui::CWidget* child = Child(id))
        child->SetFlags((child->GetFlags() | add) & ~clear);
}

void CMainMenuWindow::Layout()
{
    int width = 0;
    int height = 0;
    GetScreenSize(width, height);
    m_Width = width;
    m_Height = height;
    // Height alone sets the scale, and the shift makes up for the width. At 1920x1080 the scale is
    // 1 and the shift 0. At 1024x768 the scaled width is 1440, so the shift is -240 and the
    // 1920-wide design loses 240 units on each side.
    m_Scale = float(height) / kDesignHeight;
    m_Shift = int32_t(-240.0f * (1.0f - (float(width) / m_Scale - 1440.0f) / 480.0f));
    // Has to follow the scale and shift, because the label's position is computed from both.
    UpdateWelcome();
    const mw::core::CMatrix3 shift = mw::core::MakeTranslationMatrix(float(m_Shift), 0.0f);
    // The splash is left out of the sideways shift; it gets only the window's scale.
    const mw::core::CFixedString88 splash("branch");
    for (const auto& child : GetChildren())
        if (!splash.Equals(child->GetId()))
            child->SetTransform(shift);
    // Opening the modal window again makes it place itself anew; a CGenericDialog, for example,
    // recentres in OnOpen.
    if (const mw::misc::CCountedRef<mw::gui::CBaseWindow> modal = GetModalWindow())
        modal->OnOpen();
    SetTransform(mw::core::MakeScaleMatrix(m_Scale, m_Scale));
    CDeveloperOverlay::GetInstance().SetSceneView(width, height, m_Scale, nullptr);
}

void CMainMenuWindow::UpdateWelcome()
{
    if (!m_WelcomeLabel)
        return;
    // Without a current profile the label is emptied. It is fitted to the new text before being
    // placed, as the position uses its width. On a 1440-unit screen with shift -240 its middle is
    // put at 720 + 240 = 960, which the shift brings back to 720.
    const CProfileManager* profiles = CProfileManager::GetInstance();
    const CProfile* current = profiles ? profiles->GetCurrentProfile() : nullptr;
    m_WelcomeLabel->SetText(current ? std::u16string(current->m_Name.view()) : std::u16string());
    m_WelcomeLabel->FitToContent(true);
    // The label moves with the shifted children: its middle is put on the
    // screen's middle after the shift.
    m_WelcomeLabel->SetPosition(
        float(m_Width) / m_Scale * 0.5f - float(m_Shift) - m_WelcomeLabel->GetWidth() * 0.5f, m_WelcomeLabel->GetY());
}

void CMainMenuWindow::UpdateBonusLook()
{
    // The plain background and logo always give way to the "_CE" pair. Only "unlock_ce" depends on
    // the unlock: while locked it is shown, held at its first frame, and once unlocked it is
    // hidden.
    SetChildFlags("back", kHiddenAndDisabled, 0);
    SetChildFlags("logo", kHiddenAndDisabled, 0);
    SetChildFlags("back_CE", 0, kHiddenAndDisabled);
    SetChildFlags("logo_CE", 0, kHiddenAndDisabled);
    SetChildFlags("guide_button", 0, mw::gui::kFlagHidden);
    if (!m_BonusUnlocked)
    {
        SetChildFlags("unlock_ce", 0, kHiddenAndDisabled);
        if (auto* clip = dynamic_cast<mw::gui::CClipWidget*>(Child("unlock_ce")))
        {
            clip->GetClip().Pause();
            clip->GetClip().Seek(0);
        }
    }
    else
        SetChildFlags("unlock_ce", kHiddenAndDisabled, 0);
}

void CMainMenuWindow::UpdateUnlockState()
{
    const CProfileManager* profiles = CProfileManager::GetInstance();
    CProfile* current = profiles ? profiles->GetCurrentProfile() : nullptr;
    // The bonus chapter opens when the current profile has completed the game. Without a profile
    // it counts as locked.
    m_BonusUnlocked = current && current->m_GameCompleted;
    m_UnlockPending = current && current->m_UnlockPending;
    if (!(m_BonusUnlocked && m_UnlockPending))
    {
        UpdateBonusLook();
        return;
    }
    // The pending mark is cleared and saved before the animation starts, so a profile sees it once
    // even if the program ends midway.
    current->m_UnlockPending = false;
    m_UnlockPending = false;
    CProfileManager::GetInstance()->SaveSettings();
    StartUnlockAnimation();
}

void CMainMenuWindow::StartUnlockAnimation()
{
    if (auto* clip = dynamic_cast<mw::gui::CClipWidget*>(Child("unlock_ce")))
    {
        clip->GetClip().Pause();
        clip->GetClip().Seek(0);
        clip->GetClip().Play();
    }
    // Zero starts the count in Update, which shows the buttons after kUnlockMs. This happens even
    // when the data has no "unlock_ce" clip.
    m_UnlockTimer = 0;
}

void CMainMenuWindow::OpenChild(mw::gui::CBaseWindow* window)
{
    // Expects a newly created window, whose ownership passes to the modal slot through the counted
    // reference.
    OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(window));
}

void CMainMenuWindow::OpenNoticeDialog()
{
    OpenChild(CreateGenericDialog(CGenericDialog::kOk)->SetTitle(kNoticeTitle)->SetMessage(kNoticeMessage));
}

void CMainMenuWindow::ReadGuideState()
{
    const CProfileManager* profiles = CProfileManager::GetInstance();
    const CProfile* current = profiles ? profiles->GetCurrentProfile() : nullptr;
    // Defaults for a profile whose saves give no answer: one chapter and no stored page. With no
    // profile at all the page is 0 instead.
    m_GuideChapters = 1;
    if (!current)
    {
        m_GuidePage = 0;
        return;
    }
    m_GuidePage = CGameWindow::kNoGuidePage;
    // The header's version, unlocked chapters and page come first.
    constexpr uint32_t kFieldsRead = 12;
    // The bonus save is tried first and the main save is the fallback. The first file holding at
    // least 12 bytes decides both values; a missing or shorter one passes the search on.
    for (const bool bonus : {true, false})
    {
        char16_t path[CProfileManager::kCheckPathCapacity];
        if (!profiles->GetSaveFilePath(current, path, CProfileManager::kCheckPathCapacity, bonus))
            continue;
        uint32_t size = 0;
        const uint8_t* data = mw::core::MapFile(path, size);
        if (!data)
            continue;
        const bool whole = size >= kFieldsRead;
        if (whole)
        {
            m_GuideChapters = ReadLittleInt(data + 4);
            m_GuidePage = ReadLittleInt(data + 8);
        }
        // Unmapped before either way out, so a short file does not stay mapped while the next one
        // is tried.
        mw::core::UnmapFile(data);
        if (whole)
            return;
    }
}

void CMainMenuWindow::OnOpen()
{
    UpdateWelcome();
    const CProfileManager* profiles = CProfileManager::GetInstance();
    if (profiles && profiles->GetCurrentProfile())
        CProfileManager::GetInstance()->SetCustomCursors(profiles->GetCustomCursors());
    mw::gui::LogWidgetLayout(*this, kChannel, kWindowId);
}

// Can be entered several times for one start. With no profile it asks for a name, and with
// difficulty 2 it asks for the difficulty; each answer leads back here until nothing is missing.
// The caller sets m_BonusChosen first, and the choice survives these detours.
void CMainMenuWindow::Play()
{
    StopAmbience();
    CProfileManager* profiles = CProfileManager::GetInstance();
    if (!profiles)
        return;
    if (profiles->GetProfileCount() == 0)
    {
        // Update calls Play again once the name window has closed and a profile exists. If the
        // player made none, the request is dropped.
        m_PlayPending = true;
        OpenProfileNameWindow();
        return;
    }
    if (!profiles->GetCurrentProfile())
        profiles->SetCurrentProfile(profiles->GetProfile(0));
    if (profiles->GetDifficulty() == 2)
    {
        // Update opens the chooser. Its answer comes to OnEvent, which stores 0 or 1, closes the
        // chooser and calls Play again.
        m_DifficultyPending = true;
        return;
    }
    mw::sound::CAudioManager& audio = Audio();
    audio.StopSound(m_Music, kFadeOutMs);
    audio.StopAll(kFadeOutMs);
    const auto game = mw::misc::CCountedRef<CGameWindow>(new CGameWindow(m_BonusChosen));
    // The levels must be set before Start, and the game becomes the active window before it
    // starts.
    game->SetLevels(m_BonusChosen ? m_BonusLevels : m_Levels);
    if (mw::core::CApplication* application = mw::core::GetApplication())
        application->SetActiveWindow(game);
    game->Start();
    AddFlags(mw::gui::kFlagDisabled);
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print(kChannel, 1, "main menu starts the game of %s%s", profiles->GetCurrentProfile()->m_Uid.text,
              m_BonusChosen ? " (bonus chapter)" : "");
    log.Flush();
}

void CMainMenuWindow::StopAmbience()
{
    for (const SMenuSound& sound : m_MenuSounds)
        Audio().StopSoundsOfType(sound.id, 0.0f);
}

void CMainMenuWindow::SetSoundsEnabled(bool enabled)
{
    m_SoundsEnabled = enabled;
    if (!enabled)
    {
        StopAmbience();
        // Expired countdowns make the random sounds play at the first update after sounds are
        // enabled again.
        for (SMenuSound& sound : m_MenuSounds)
            sound.countdown = 0;
    }
    Audio().PauseSound(m_Music, !enabled);
}

// A sound plays in the update after its countdown runs out. With 30 ms left and 16 ms frames the
// count goes to 14, then to -2, and the third update plays it and draws a new delay.
void CMainMenuWindow::PlayAmbience(int32_t ms)
{
    for (SMenuSound& sound : m_MenuSounds)
    {
        if (sound.looping)
            continue;
        if (sound.countdown > 0)
        {
            sound.countdown -= ms;
            continue;
        }
        sound.countdown = NextDelay(sound, mw::core::Random15());
        Audio().Play(sound.id, mw::sound::kKeepF, sound.volume * 100.0f);
    }
}

void CMainMenuWindow::OpenDamagedNotice()
{
    m_NoticePending = false;
    const mw::core::CStringTable& strings = mw::core::CStringTable::GetInstance();
    // The named message is itself the format, so its text must hold one placeholder for the name.
    // The other message is passed as an argument, so a percent sign in it has no effect.
    char16_t text[256] = {};
    if (!m_NoticeName.empty())
        mw::core::FormatW(text, 256, strings.GetString(kDamagedNamedMessage), m_NoticeName.c_str());
    else
        mw::core::FormatW(text, 256, u"%s", strings.GetString(kDamagedMessage));
    OpenChild(CreateGenericDialog(CGenericDialog::kOk)
                  ->SetTitle(kDamagedTitle)
                  ->SetMessageText(text)
                  ->SetOnAccept(&CMainMenuWindow::OnNoticeAccepted)
                  ->SetCallbackContext(this));
}

void CMainMenuWindow::OnNoticeAccepted(CGenericDialog*, mw::gui::CBaseWindow* context)
{
    // Works on the menu passed as callback context. It only queues the next name; Update opens
    // that dialog after the accepted one has been dropped.
    auto* menu = dynamic_cast<CMainMenuWindow*>(context);
    if (!menu || menu->m_DamagedNames.empty())
        return;
    menu->m_NoticeName = std::u16string(menu->m_DamagedNames.front().view());
    menu->m_DamagedNames.erase(menu->m_DamagedNames.begin());
    menu->m_NoticePending = true;
}

// Needs neither argument, which is why the quit dialog sets no callback context.
void CMainMenuWindow::OnQuitAccepted(CGenericDialog*, mw::gui::CBaseWindow*)
{
    if (mw::core::CApplication* application = mw::core::GetApplication())
        application->Quit();
}

void CMainMenuWindow::Update()
{
    if (m_Splash && m_Splash->IsFinished())
    {
        CloseChild(m_Splash);
        m_Splash = nullptr;
        LogLine("splash closed%s", "");
    }
    mw::gui::CCursorManager& cursors = mw::gui::CCursorManager::GetInstance();
    if (!m_Splash && cursors.IsCursorHidden())
        cursors.SetCursorHidden(false);
    if (m_DifficultyPending)
    {
        m_DifficultyPending = false;
        OpenChild(new CChooseDifficultyWnd());
    }
    // The base update drops a closed modal window, so the pending requests below can go ahead in
    // the same frame.
    mw::gui::CBaseWindow::Update();
    const int32_t ms = FrameMs();
    CDeveloperOverlay::GetInstance().Update(ms);

    if (!GetModalWindow())
    {
        CProfileManager* profiles = CProfileManager::GetInstance();
        const bool anyProfile = profiles && profiles->GetProfileCount() > 0;
        if (m_OptionsPending)
        {
            // Each flag is cleared before its action, since Play may set new ones. Options go
            // first, and a pending play then waits for a later update with no modal window.
            m_OptionsPending = false;
            if (anyProfile)
                OpenOptionsWindow();
        }
        else if (m_PlayPending)
        {
            m_PlayPending = false;
            if (anyProfile)
                Play();
        }
    }
    // Waits for the splash, so that the notice does not open beneath it.
    if (!m_Splash && m_NoticePending)
        OpenDamagedNotice();
    if (m_SoundsEnabled)
        PlayAmbience(ms);
    // -1 means no unlock is running. When the time is up the three buttons are made visible and
    // usable, and the clip that covered the change is hidden.
    if (m_UnlockTimer != -1)
    {
        m_UnlockTimer += ms;
        if (m_UnlockTimer >= kUnlockMs)
        {
            m_UnlockTimer = -1;
            for (const char* id : {"ce_button", "extras_button", "guide_button"})
                SetChildFlags(id, 0, kHiddenAndDisabled);
            SetChildFlags("unlock_ce", kHiddenAndDisabled, 0);
        }
    }
}

void CMainMenuWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    CProfileManager* profiles = CProfileManager::GetInstance();
    if (name == "pressed")
    {
        const std::string id = mw::gui::WidgetName(sender);
        if (id == "change_player_button")
            OpenChild(new CProfilesWindow());
        else if (id == "play_button")
        {
            m_BonusChosen = false;
            Play();
        }
        else if (id == "options_button")
        {
            if (profiles && profiles->GetProfileCount() > 0)
                OpenOptionsWindow();
            else
            {
                // Update opens the options after the name window closes, provided a profile was
                // made.
                m_OptionsPending = true;
                OpenProfileNameWindow();
            }
        }
        else if (id == "quit_button")
            OpenChild(CreateGenericDialog(CGenericDialog::kYesNo)
                          ->SetTitle(kQuitTitle)
                          ->SetMessage(kQuitMessage)
                          ->SetOnAccept(&CMainMenuWindow::OnQuitAccepted));
        else if (id == "ce_button")
        {
            if (!m_BonusUnlocked)
                OpenChild(CreateGenericDialog(CGenericDialog::kOk)
                              ->SetTitle(kBonusLockedTitle)
                              ->SetMessage(kBonusLockedMessage));
            else
            {
                m_BonusChosen = true;
                Play();
            }
        }
        else if (id == "extras_button")
            OpenChild(new CExtrasWindow());
        else if (id == "guide_button")
        {
            ReadGuideState();
            OpenChild(new CStrategyGuideWindow(m_GuideChapters, m_GuidePage, false));
        }
        return;
    }
    // These names are sent by child windows and not by buttons. A changed current profile may also
    // bring a different unlock state, so both are refreshed.
    if (name == "current_profile_changed")
    {
        UpdateWelcome();
        UpdateUnlockState();
    }
    else if (name == "difficulty_easy" || name == "difficulty_hard")
    {
        if (profiles)
            profiles->SetDifficulty(name == "difficulty_easy" ? 0 : 1);
        CloseModal();
        Play();
    }
    else if (name == "profiles_modified")
    {
        // After a change to the list the first profile becomes current; an empty list leaves the
        // current one as it is.
        if (profiles && profiles->GetProfileCount() > 0)
            profiles->SetCurrentProfile(profiles->GetProfile(0));
        UpdateWelcome();
    }
}

void CMainMenuWindow::OpenProfileNameWindow()
{
    OpenChild(CreateEditProfileWindow());
}

void CMainMenuWindow::OpenOptionsWindow()
{
    OpenChild(new COptionsWindow(false));
}

// Deletes the existing profiles and starts at once with a new one. The difficulty is set to 0
// beforehand so that Play does not stop to ask. The main game or bonus chapter starts according to
// the last value of m_BonusChosen.
void CMainMenuWindow::PlayDisposable()
{
    CProfileManager* profiles = CProfileManager::GetInstance();
    if (!profiles)
        return;
    profiles->ClearProfiles();
    CProfile* profile = profiles->CreateProfile(mw::core::CFixedStringW<16>(u"disposable"));
    profiles->SetCurrentProfile(profile);
    profiles->SetDifficulty(0);
    UpdateWelcome();
    Play();
}

bool CMainMenuWindow::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase)
{
    if (CDeveloperOverlay::GetInstance().HandleKey(key, modifiers))
    {
        // Layout also hands the overlay its screen size and scale again after a key it handled.
        Layout();
        return true;
    }
    if (IsDeveloperMode())
    {
        if (key == 'N')
        {
            PlayDisposable();
            return true;
        }
        if (key == 'B')
        {
            // Changes the menu's own flag and not the profile, so the next UpdateUnlockState puts
            // the real state back.
            m_BonusUnlocked = true;
            StartUnlockAnimation();
            return true;
        }
    }
    return mw::gui::CBaseWindow::OnKeyDown(key, modifiers, keyData, phase);
}

bool CMainMenuWindow::OnMouseMove(mw::gui::CPoint point, uint32_t modifiers, int phase)
{
    // Moves are swallowed during the splash, so the buttons behind it do not react to the pointer.
    if (m_Splash)
        return true;
    CDeveloperOverlay::GetInstance().OnMouseMove(mw::core::CPointF{float(point.x), float(point.y)}, phase);
    return mw::gui::CBaseWindow::OnMouseMove(point, modifiers, phase);
}

bool CMainMenuWindow::OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    // The overlay sees the click but does not consume it; the menu's widgets receive it as well.
    CDeveloperOverlay::GetInstance().OnClick(mw::core::CPointF{float(point.x), float(point.y)});
    return mw::gui::CBaseWindow::OnMouseDown(point, button, modifiers, phase);
}

void CMainMenuWindow::Render(mw::graphics::CRenderer& renderer)
{
    mw::gui::CBaseWindow::Render(renderer);
    // Drawn after the window so that it lies on top of the menu and its modal child.
    CDeveloperOverlay::GetInstance().Render(renderer);
}

} // namespace game
