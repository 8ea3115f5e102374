// The main menu on the demo's data: the level and ambience lists it reads,
// the ambience's timing (a range of one value included), "play" through the
// missing profile and difficulty into a game window, the layout on wide and
// narrow screens, the splash of the first menu, the bonus chapter's unlock
// animation, the strategy guide's state from the save header, and a menu
// whose data lacks the optional children.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/ClipObject.h"
#include "app/Application.h"
#include "core/DeclarationRegistry.h"
#include "core/Random15.h"
#include "core/TextHelpers.h"
#include "core/TimeManager.h"
#include "game/menus/Branch.h"
#include "game/menus/ChooseDifficultyWnd.h"
#include "game/menus/EditProfileWindow.h"
#include "game/menus/GenericDialog.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/OptionsWindow.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/FontManager.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "gui/CursorManager.h"
#include "gui/LabelWidget.h"
#include "gui/WidgetFactory.h"
#include "sound/AudioManager.h"
#include "sound/SoundRegistry.h"
#include "tests/game/shell/GameDataFixture.h"
#include "tests/sound/LoopbackOutput.h"
#include "tests/support/LogFile.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;

// Runs the real menu on a copy of the demo's data, with sound on the loopback output and a clock
// that moves only when Frame is called. Several managers are reached through global pointers into
// this fixture, so SetUp sets them and TearDown clears them before their targets go.
class MainMenu : public mw::test::LoopbackOutput
{
protected:
    void SetUp() override
    {
        LoopbackOutput::SetUp();
        // A fatal failure in the base's SetUp ends just that function. Without this test the setup
        // would go on without a working output.
        if (HasFatalFailure())
            return;
        // The data folder comes first because the loads below use paths relative to it, such as
        // "properties/gui.xml".
        m_Data = std::make_unique<CGameDataFolder>();
        m_App = std::make_unique<mw::core::CApplication>();
        ASSERT_TRUE(m_App->m_Settings.LoadXml("properties/guitemplates.xml"));
        ASSERT_TRUE(m_App->m_Settings.LoadXml("properties/gui.xml"));
        m_App->m_GUIManager.SetRenderer(&m_App->m_Renderer);
        m_App->m_Renderer.SetSourceSize(1920, 1080);
        // The game's windows read their settings through this global pointer. It points into
        // m_App, so it has to be cleared before m_App is destroyed.
        CGameWindow::SetSettingsRoot(&m_App->m_Settings);
        mw::gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
        LoadSurfacesAndFonts();
        // The profiles are kept in the test's own saves folder, which the save tests below read
        // and write directly.
        CProfileManager::CreateInstance(mw::test::WidePath(SavesFolder()));
        m_Profiles = CProfileManager::GetInstance();
        ASSERT_NE(m_Profiles, nullptr);
        // The demo's sound types on the loopback output, on a hand-moved clock.
        mw::sound::CSoundRegistry registry;
        ASSERT_TRUE(registry.Load());
        m_Audio = std::make_unique<mw::sound::CAudioManager>(false);
        m_Audio->LoadSoundTypes(registry);
        // The time manager asks this function for the time and so reads m_ClockMs, which Frame
        // moves on. No real time enters a test.
        m_Time = std::make_unique<mw::core::CTimeManager>([this] { return m_ClockMs; });
        // Takes the starting value of the clock, so the first Frame measures only its own
        // milliseconds and not the 1000 the clock starts from.
        m_Time->Update();
        mw::misc::anim::SetClipTimeManager(m_Time.get());
        mw::misc::anim::SetClipAudioManager(m_Audio.get());
        // Menus open without a splash unless a test asks for one. The flag outlives a menu, so it
        // is set again for each test.
        CMainMenuWindow::SetSplashShown(true);
        // A fixed seed makes the random delays the same in each run.
        mw::core::SeedRandom15(7);
    }

    void TearDown() override
    {
        // The menu goes first, while the time, audio and settings it works with still exist.
        m_Menu = nullptr;
        // The clip code and the game windows hold plain pointers to objects of this fixture. They
        // are cleared before those objects are destroyed, so none is left dangling for the next
        // test.
        mw::misc::anim::SetClipTimeManager(nullptr);
        mw::misc::anim::SetClipAudioManager(nullptr);
        CGameWindow::SetSettingsRoot(nullptr);
        m_Audio.reset();
        m_App.reset();
        m_Data.reset();
        LoopbackOutput::TearDown();
    }

    // Once per process, as the game does: a second load of the surface
    // declarations would leave the fonts on freed ones.
    static void LoadSurfacesAndFonts()
    {
        // Static like the flag below, so the font declarations stay alive as long as the font
        // manager that was loaded from them.
        static mw::core::CDeclarationRegistry fonts;
        static const bool loaded = [] {
            // Surfaces are loaded before the fonts, because the fonts stand on them.
            mw::core::CResourceRegistry& surfaces = mw::core::CResourceRegistry::GetInstance();
            surfaces.Load();
            mw::graphics::CTextureManager::GetInstance().LoadTextureInformation(surfaces);
            fonts.Load("properties/fonts.xml", nullptr);
            mw::core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
            return true;
        }();
        (void)loaded;
    }

    // A menu as the application makes it, opened as the root window is.
    CMainMenuWindow& OpenMenu()
    {
        // Releases the old menu before the new one is built. With the assignment below alone, the
        // new menu would be constructed while the old one was still alive. A reference from an
        // earlier OpenMenu is no longer valid after this.
        m_Menu = nullptr;
        m_Menu = mw::misc::CCountedRef<CMainMenuWindow>(new CMainMenuWindow());
        m_Menu->OnOpen();
        return *m_Menu;
    }

    // One frame of the given length through the widget tree, as the GUI manager runs it.
    void Frame(int ms = 20)
    {
        // The clock moves first and the time manager reads it, so the widgets updated last see the
        // length of this very frame.
        m_ClockMs += ms;
        m_Time->Update();
        m_Audio->Update();
        m_Menu->UpdateTree();
    }

    void Press(const char* id)
    {
        // The child is looked up by id and passed as the sender, as a real press would do, but
        // without a mouse position. A missing child ends this helper and marks the test as failed.
        mw::gui::CWidget* widget = m_Menu->FindChild(CFixedString88(id), true).Get();
        ASSERT_NE(widget, nullptr) << id;
        m_Menu->OnEvent("pressed", widget);
    }

    CProfile& MakeProfile(const char16_t* name, uint16_t difficulty)
    {
        CProfile* profile = m_Profiles->CreateProfile(mw::core::CFixedStringW<16>(name));
        EXPECT_NE(profile, nullptr);
        // The profile is made current first, because the difficulty set on the next line is stored
        // in the current profile. 0 is easy and 1 is hard. With 2 the menu still asks for a
        // difficulty.
        m_Profiles->SetCurrentProfile(profile);
        m_Profiles->SetDifficulty(difficulty);
        return *profile;
    }

    template <class T>
    T* Modal() const
    {
        // Null both when no modal window is open and when the open one is of another type, so one
        // check covers the two.
        return dynamic_cast<T*>(m_Menu->GetModalWindow().Get());
    }

    // Declared in the order they are needed, so that even without TearDown the menu would be
    // destroyed first and the data folder last.
    std::unique_ptr<CGameDataFolder> m_Data;
    std::unique_ptr<mw::core::CApplication> m_App;
    std::unique_ptr<mw::sound::CAudioManager> m_Audio;
    std::unique_ptr<mw::core::CTimeManager> m_Time;
    // The time in milliseconds that the time manager's function returns.
    double m_ClockMs = 1000;
    CProfileManager* m_Profiles = nullptr;
    mw::misc::CCountedRef<CMainMenuWindow> m_Menu;
};

TEST_F(MainMenu, ReadsTheLevelListOfTheGameStructureFile)
{
    struct Case
    {
        const char* name;
        // Three meanings: null removes the file, an empty string leaves the demo's file as it is,
        // and anything else is written over it.
        const char* document; // null: no file
        std::vector<std::pair<std::string, std::string>> levels;
    };
    // The order of the rows matters, since they share one file: the demo's own list is read before
    // a row overwrites it, and the row without a file comes last. A level without a scene is kept
    // with an empty one, and a level outside the GameStruct element is not counted.
    const Case cases[] = {
        {"the demo's", "", {{"Level1", "s_mill_yard"}, {"Level2", "s_mill_loft"}}},
        {"nested, other children skipped, order kept",
         "<?xml version=\"1.0\"?><root><meta><GameStruct><level id=\"B\" scene=\"s_b\"/><note id=\"X\" scene=\"s_x\"/>"
         "<level id=\"A\" scene=\"s_a\"/><level id=\"C\"/></GameStruct></meta></root>",
         {{"B", "s_b"}, {"A", "s_a"}, {"C", ""}}},
        {"no level list in it", "<?xml version=\"1.0\"?><root><level id=\"A\" scene=\"s_a\"/></root>", {}},
        {"missing", nullptr, {}},
    };
    for (const Case& c : cases)
    {
        if (!c.document)
            std::filesystem::remove(m_Data->Path() / "properties" / "game_struct.xml");
        else if (*c.document)
            m_Data->Write("properties/game_struct.xml", c.document);
        std::vector<std::pair<std::string, std::string>> levels;
        // The ids are copied into standard strings, so whole lists can be compared and printed
        // when they differ.
        for (const SLevelEntry& entry : CMainMenuWindow::ReadLevels(CMainMenuWindow::kLevelsPath))
            levels.emplace_back(entry.levelId.c_str(), entry.sceneId.c_str());
        EXPECT_EQ(levels, c.levels) << c.name;
    }
    // The demo has no bonus chapter.
    EXPECT_TRUE(OpenMenu().GetBonusLevels().empty());
}

TEST_F(MainMenu, ReadsTheAmbienceAndDrawsEachDelayWithinItsRange)
{
    // Opened before the sounds are read, so that the report about the bad delay is caught.
    mw::test::CLogFile log;
    // MenuSounds is found two levels below the root, and the names of its children play no part:
    // each one becomes a sound. The rows cover no delays, a full set, a range of one value and a
    // delay that can't be parsed.
    m_Data->Write("properties/main_menu_sounds.xml",
                  "<?xml version=\"1.0\"?><x><y><MenuSounds>"
                  "<a id=\"menu_wind\" volume=\"0.5\"/>"
                  "<b id=\"menu_owl\" start_delay=\"250\" min_delay=\"1000\" max_delay=\"3000\" volume=\"1\"/>"
                  "<c id=\"menu_owl\" min_delay=\"400\" max_delay=\"400\" volume=\"loud\"/>"
                  "<d id=\"menu_owl\" min_delay=\"9x\" max_delay=\"500\"/>"
                  "</MenuSounds></y></x>");
    const std::vector<SMenuSound> sounds = CMainMenuWindow::ReadMenuSounds(CMainMenuWindow::kSoundsPath);
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_STREQ(sounds[0].id.c_str(), "menu_wind");
    // The wind has no delay attributes, and this is what makes it a looping sound.
    EXPECT_TRUE(sounds[0].looping);
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.5f);
    EXPECT_FALSE(sounds[1].looping);
    // The start delay becomes the first countdown. The minimum and maximum apply to the delays
    // after it.
    EXPECT_EQ(sounds[1].countdown, 250);
    EXPECT_EQ(sounds[1].minDelay, 1000);
    EXPECT_EQ(sounds[1].maxDelay, 3000);
    EXPECT_FLOAT_EQ(sounds[2].volume, 0.0f) << "a volume that is no number";
    EXPECT_EQ(sounds[3].minDelay, 0) << "a delay that is no number";
    // The unreadable text itself must appear in the log, so the author of the data can find it.
    EXPECT_NE(log.Read().find("9x"), std::string::npos) << log.Read();
    // A missing file gives an empty list, not an error.
    EXPECT_TRUE(CMainMenuWindow::ReadMenuSounds("properties/none.xml").empty());

    struct Case
    {
        int32_t minDelay, maxDelay, random, delay;
    };
    // The rows fit min + random % (max - min). For 1000 to 3000 the divisor is 2000: 32767 % 2000
    // = 767 gives 1767, and 1999 gives 2999, so the maximum itself is never drawn. With min equal
    // to max the divisor would be zero, and a remainder by zero is undefined, so the minimum is
    // returned without drawing.
    const Case cases[] = {
        {1000, 3000, 0, 1000},
        {1000, 3000, 32767, 1767},
        {1000, 3000, 1999, 2999},
        // One value, and a reversed range: no remainder to draw.
        {400, 400, 12345, 400},
        {800, 300, 12345, 800},
    };
    for (const Case& c : cases)
    {
        SMenuSound sound;
        sound.minDelay = c.minDelay;
        sound.maxDelay = c.maxDelay;
        EXPECT_EQ(CMainMenuWindow::NextDelay(sound, c.random), c.delay) << c.minDelay << " " << c.maxDelay;
    }
}

TEST_F(MainMenu, LoopingAmbiencePlaysAtOnceAndTimedSoundsPlayOnTheirCountdown)
{
    // The owl's delay is a range of one value.
    m_Data->Write("properties/main_menu_sounds.xml",
                  "<?xml version=\"1.0\"?><x><MenuSounds><a id=\"menu_wind\" volume=\"0.5\"/>"
                  "<b id=\"menu_owl\" start_delay=\"100\" min_delay=\"400\" max_delay=\"400\" volume=\"1\"/>"
                  "</MenuSounds></x>");
    CMainMenuWindow& menu = OpenMenu();
    EXPECT_TRUE(m_Audio->IsPlaying(menu.GetMusicHandle()));
    // The music and the wind, before any frame.
    EXPECT_EQ(m_Audio->GetSoundCount(), 2u);
    // Two frames take the owl's countdown from 100 to 40 and then past zero. The frame in which it
    // runs out doesn't play the sound yet: the next frame finds it run out, plays it and sets the
    // new delay of 400.
    Frame(60);
    Frame(60);
    EXPECT_EQ(m_Audio->GetSoundCount(), 2u) << "the owl waits for its start delay";
    Frame(20);
    EXPECT_EQ(m_Audio->GetSoundCount(), 3u);
    // The new delay is whole: the frame that played the owl takes nothing off it.
    EXPECT_EQ(menu.GetMenuSounds()[1].countdown, 400);

    // Switched off: the ambience stops and the music pauses; back on, the
    // timed sound plays at the next frame and the looping one stays off.
    menu.SetSoundsEnabled(false);
    Frame(20);
    // The one sound left is the music. It is paused, not stopped, so it still counts.
    EXPECT_EQ(m_Audio->GetSoundCount(), 1u);
    // Switching off sets the countdown to zero, which is why the owl plays in the first frame
    // after the sounds come back.
    EXPECT_EQ(menu.GetMenuSounds()[1].countdown, 0);
    // Longer than the owl's delay of 400, so a countdown that still ran would have played it.
    Frame(1000);
    EXPECT_EQ(m_Audio->GetSoundCount(), 1u) << "nothing plays while the sounds are off";
    menu.SetSoundsEnabled(true);
    Frame(20);
    EXPECT_EQ(m_Audio->GetSoundCount(), 2u) << "the owl again, the wind not";
    EXPECT_EQ(menu.GetMenuSounds()[1].countdown, 400);
}

TEST_F(MainMenu, PlayAsksForTheDifficultyFirstThenStartsTheGameWithTheLevelList)
{
    // Difficulty 2 is neither easy nor hard, so "play" can't start the game yet.
    CProfile& ada = MakeProfile(u"Ada", 2);
    CMainMenuWindow& menu = OpenMenu();
    Press("play_button");
    // The press only notes that the question is due. The window opens in the next frame, which
    // also clears the note.
    EXPECT_TRUE(menu.IsDifficultyPending());
    EXPECT_EQ(CGameWindow::GetInstance(), nullptr);
    Frame();
    auto* difficulty = Modal<CChooseDifficultyWnd>();
    ASSERT_NE(difficulty, nullptr);
    EXPECT_FALSE(menu.IsDifficultyPending());

    // The choice travels from the difficulty window to the menu, which stores it, closes the
    // window and starts the game, all within this call. The pointer to the difficulty window must
    // not be used after it.
    difficulty->OnEvent("pressed", difficulty->FindChild(CFixedString88("hard"), false).Get());
    EXPECT_EQ(ada.GetSettings().difficulty, 1);
    EXPECT_EQ(menu.GetModalWindow().Get(), nullptr);
    CGameWindow* game = CGameWindow::GetInstance();
    ASSERT_NE(game, nullptr);
    // The game window waits as the next root window and the GUI manager has not switched to it
    // yet. Until then the menu stays alive but disabled, as the last check shows.
    EXPECT_EQ(m_App->m_GUIManager.GetPendingRootWindow().Get(), game);
    ASSERT_EQ(game->GetLevels().size(), 2u);
    EXPECT_STREQ(game->GetLevels()[0].levelId.c_str(), "Level1");
    EXPECT_TRUE(menu.HasFlags(mw::gui::kFlagDisabled));
}

TEST_F(MainMenu, PlayWithAProfileThatHasADifficultyStartsAtOnce)
{
    MakeProfile(u"Ada", 0);
    MakeProfile(u"Brann", 1);
    // MakeProfile made the second profile current, so the first is chosen again. The last check
    // would fail if "play" took the newest profile instead.
    m_Profiles->SetCurrentProfile(m_Profiles->GetProfile(0));
    CMainMenuWindow& menu = OpenMenu();
    Press("play_button");
    EXPECT_NE(CGameWindow::GetInstance(), nullptr);
    EXPECT_FALSE(menu.IsDifficultyPending());
    EXPECT_EQ(m_Profiles->GetCurrentProfile(), m_Profiles->GetProfile(0)) << "the chosen player plays";
}

TEST_F(MainMenu, PlayOrOptionsWithoutAProfileAskForANameFirst)
{
    CMainMenuWindow& menu = OpenMenu();
    // Cancelled: the menu stays as it was, and "play" asks again.
    Press("play_button");
    // The menu remembers which button led to the name window, so it can go on with "play" or
    // "options" once a profile exists.
    EXPECT_TRUE(menu.IsPlayPending());
    auto* name = Modal<CEditProfileWindow>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetForm(), CEditProfileWindow::kCreate);
    // As the name window's cancel does.
    menu.OnEvent("profile_not_created", name);
    // The flag only marks the window. The menu drops it during the next frame.
    name->AddFlags(mw::gui::kFlagClosing);
    Frame();
    EXPECT_EQ(menu.GetModalWindow().Get(), nullptr);
    EXPECT_FALSE(menu.IsPlayPending());
    EXPECT_EQ(CGameWindow::GetInstance(), nullptr);
    // Cancelling must leave no profile behind.
    EXPECT_EQ(m_Profiles->GetProfileCount(), 0);

    // "options" opens the name window, and the options once a profile is made.
    Press("options_button");
    EXPECT_TRUE(menu.IsOptionsPending());
    name = Modal<CEditProfileWindow>();
    ASSERT_NE(name, nullptr);
    // As the name window's ok does.
    m_Profiles->SetCurrentProfile(m_Profiles->CreateProfile(mw::core::CFixedStringW<16>(u"Ada")));
    // The event updates the welcome label at once, before any frame runs, so the name can be
    // checked while the name window is still there.
    menu.OnEvent("profiles_modified", name);
    name->AddFlags(mw::gui::kFlagClosing);
    ASSERT_EQ(m_Profiles->GetProfileCount(), 1);
    EXPECT_EQ(m_Profiles->GetCurrentProfile(), m_Profiles->GetProfile(0));
    EXPECT_EQ(mw::core::WideToUtf8(dynamic_cast<mw::gui::CLabelWidget*>(
                                       menu.FindChild(CFixedString88("welcome_label"), true).Get())
                                       ->GetText()
                                       .GetText()),
              "Ada");
    // One frame both drops the closing name window and opens the options that were waiting for it.
    Frame();
    EXPECT_NE(Modal<COptionsWindow>(), nullptr);
    EXPECT_FALSE(menu.IsOptionsPending());
    // Clears the way for the next part, which expects a different modal window.
    menu.CloseModal();

    // "play" with the new profile asks for its difficulty, then starts.
    Press("play_button");
    Frame();
    ASSERT_NE(Modal<CChooseDifficultyWnd>(), nullptr) << "a new profile has no difficulty yet";
    // The event is sent without a sender: the menu goes by its name alone.
    menu.OnEvent("difficulty_easy", nullptr);
    EXPECT_EQ(m_Profiles->GetDifficulty(), 0);
    EXPECT_NE(CGameWindow::GetInstance(), nullptr);
}

TEST_F(MainMenu, ScalesToTheScreenAndShiftsEveryChildButTheSplashOnNarrowScreens)
{
    MakeProfile(u"Ada", 0);
    // Lets the first menu of the loop have the splash.
    CMainMenuWindow::SetSplashShown(false);
    struct Case
    {
        int width, height, shift;
    };
    // The shift is in design units and centres the 1920 wide layout. At 1024x768 the scale is 768
    // / 1080 = 0.711, so the screen is 1024 / 0.711 = 1440 units wide and the shift is (1440 -
    // 1920) / 2 = -240. 800x600 has the same shape and the same shift. At 1280x720 the width is
    // again 1920 units, so nothing moves.
    for (const Case& c : {Case{1920, 1080, 0}, Case{1280, 720, 0}, Case{1024, 768, -240}, Case{800, 600, -240}})
    {
        // The size is set before the menu is made, because the menu takes its scale and shift from
        // it when it opens.
        m_App->m_Renderer.SetSourceSize(c.width, c.height);
        CMainMenuWindow& menu = OpenMenu();
        const float scale = float(c.height) / 1080.0f;
        EXPECT_EQ(menu.GetShift(), c.shift) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(menu.GetTransform().m00, scale);
        // The play button's middle is the screen's middle, and so is the name's.
        for (const char* id : {"play_button", "welcome_label"})
        {
            const mw::gui::CWidget* widget = menu.FindChild(CFixedString88(id), true).Get();
            ASSERT_NE(widget, nullptr);
            // A middle at 960 design units, shifted by -240 and scaled by 0.711, lands at 512,
            // half of 1024. One pixel of tolerance allows for rounding.
            const mw::core::CPointF middle = widget->LocalToScreen({widget->GetWidth() / 2.0f, 0.0f});
            EXPECT_NEAR(middle.x, float(c.width) / 2.0f, 1.0f) << id << " " << c.width << "x" << c.height;
        }
        // Only the first menu of the process has the splash, and it is not shifted.
        if (CBranch* splash = menu.GetSplash())
        {
            EXPECT_FLOAT_EQ(splash->GetTransform().m20, 0.0f);
            // The first row is the only one 1920 wide, so the width tells whether this is the
            // first menu.
            EXPECT_EQ(c.width, 1920) << "a second menu has a splash";
        }
    }
    EXPECT_TRUE(CMainMenuWindow::WasSplashShown());
}

TEST_F(MainMenu, TheFirstMenuKeepsThePointerHiddenUntilItsSplashHasFinished)
{
    CMainMenuWindow::SetSplashShown(false);
    mw::gui::CCursorManager& cursors = mw::gui::CCursorManager::GetInstance();
    CMainMenuWindow& menu = OpenMenu();
    CBranch* splash = menu.GetSplash();
    ASSERT_NE(splash, nullptr);
    // The highest value a 32-bit layer can have.
    EXPECT_EQ(splash->GetLayer(), 0xFFFFFFFFu) << "over every other child";
    // Moves never reach the buttons below the splash.
    EXPECT_TRUE(menu.OnMouseMove({960, 530}, 0, 0));
    // The pointer is hidden by the menu's update, so a frame has to pass before it can be checked.
    Frame();
    EXPECT_TRUE(cursors.IsCursorHidden());
    // Every logo dropped by clicks (without a device none was made), the
    // next click finishes the splash.
    for (int i = 0; i < 3 && splash->GetLogoCount() > 0; ++i)
        EXPECT_TRUE(splash->OnMouseDown({960, 540}, 0, 0, 0));
    // Dropping the logos doesn't finish the splash by itself. It takes one more click with no logo
    // left.
    EXPECT_FALSE(splash->IsFinished());
    EXPECT_TRUE(splash->OnMouseDown({960, 540}, 0, 0, 0));
    EXPECT_TRUE(splash->IsFinished());
    // The finished splash is removed in the course of the updates, so the test gives it two frames
    // before it checks that the child is gone and the pointer is back.
    Frame();
    Frame();
    EXPECT_EQ(menu.GetSplash(), nullptr);
    EXPECT_EQ(menu.FindChild(CFixedString88("branch"), false).Get(), nullptr);
    EXPECT_FALSE(cursors.IsCursorHidden());
}

TEST_F(MainMenu, TheUnlockAnimationPlaysOnceAndThenShowsTheBonusButtons)
{
    CProfile& ada = MakeProfile(u"Ada", 0);
    // Both flags are set before the menu opens, since opening is what reads them and starts the
    // animation.
    ada.m_GameCompleted = true;
    ada.m_UnlockPending = true;
    CMainMenuWindow& menu = OpenMenu();
    EXPECT_TRUE(menu.IsBonusUnlocked());
    // The flag is cleared and saved when the animation starts, not when it ends, so a player who
    // quits in the middle won't see it again.
    EXPECT_FALSE(ada.m_UnlockPending);
    // The timer counts up from 0 while the animation runs, and -1 means that none is running.
    EXPECT_EQ(menu.GetUnlockTimer(), 0);
    const std::string written = mw::test::ReadFileBytes(SavesFolder() / (std::string(ada.m_Uid.text) + ".prf"));
    EXPECT_FALSE(written.empty()) << "the cleared flag is saved";
    mw::gui::CWidget* guide = menu.FindChild(CFixedString88("guide_button"), true).Get();
    ASSERT_NE(guide, nullptr);
    // Hidden by hand, so that its return can only come from the end of the animation.
    guide->AddFlags(mw::gui::kFlagHidden);
    // The animation lasts 3000 ms: at 2980 the button is still hidden, and the 20 ms of the next
    // frame complete it.
    Frame(2980);
    EXPECT_TRUE(guide->HasFlags(mw::gui::kFlagHidden));
    Frame(20);
    EXPECT_EQ(menu.GetUnlockTimer(), -1);
    EXPECT_FALSE(guide->HasFlags(mw::gui::kFlagHidden));

    // The next menu does not play it again.
    EXPECT_EQ(OpenMenu().GetUnlockTimer(), -1);
}

TEST_F(MainMenu, TheGuideStateComesFromTheSaveHeader)
{
    struct Case
    {
        const char* name;
        std::string save; // empty: no file
        int32_t chapters, page;
    };
    // Builds a save header of zeros with two numbers in it, lowest byte first: the chapters at
    // bytes 4 to 7 and the page at bytes 8 to 11. A 3 becomes 03 00 00 00. The cast to unsigned
    // keeps the shifts well defined for negative numbers too.
    auto header = [](int32_t chapters, int32_t page) {
        std::string bytes(244, '\0');
        for (int i = 0; i < 4; ++i)
        {
            bytes[4 + i] = char((uint32_t(chapters) >> (8 * i)) & 0xFF);
            bytes[8 + i] = char((uint32_t(page) >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    // Without a readable header the guide falls back to one chapter and page -2. Ten bytes end
    // inside the page field, and they are filled with ones so that a partial read would give other
    // numbers than the fallback.
    const Case cases[] = {
        {"a save", header(3, 5), 3, 5},
        {"no save", "", 1, -2},
        {"too short to hold the fields", std::string(10, '\x01'), 1, -2},
    };
    CProfile& ada = MakeProfile(u"Ada", 0);
    CMainMenuWindow& menu = OpenMenu();
    for (const Case& c : cases)
    {
        char16_t path[CProfileManager::kCheckPathCapacity];
        // The path depends on the profile, so the manager is asked for it instead of the test
        // building it.
        ASSERT_TRUE(m_Profiles->GetSaveFilePath(&ada, path, CProfileManager::kCheckPathCapacity, false));
        const std::filesystem::path save(mw::core::WideToUtf8(path));
        // The rows share one path, so the file of the row before is removed. Otherwise "no save"
        // would read the header of the first row.
        std::filesystem::remove(save);
        // The stream is a temporary that closes at the end of its statement, so the bytes are on
        // disk before the menu reads them.
        if (!c.save.empty())
            std::ofstream(save, std::ios::binary) << c.save;
        menu.ReadGuideState();
        EXPECT_EQ(menu.GetGuideChapters(), c.chapters) << c.name;
        EXPECT_EQ(menu.GetGuidePage(), c.page) << c.name;
    }
    // Having no profile is a separate case from having no save: the page becomes 0, not -2.
    m_Profiles->SetCurrentProfile(nullptr);
    menu.ReadGuideState();
    EXPECT_EQ(menu.GetGuidePage(), 0) << "without a profile";
}

TEST_F(MainMenu, DialogsOfTheQuitAndTheLockedBonusChapter)
{
    CMainMenuWindow& menu = OpenMenu();
    Press("quit_button");
    auto* quit = Modal<CGenericDialog>();
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->GetButtons(), CGenericDialog::kYesNo);
    // "no" only closes it.
    quit->OnEvent("pressed", quit->GetButton("no_button"));
    // The press only marks the dialog as closing. This frame makes the menu drop it.
    Frame();
    EXPECT_EQ(menu.GetModalWindow().Get(), nullptr);

    // The demo has no "ce_button"; its press is answered all the same.
    menu.OnEvent("pressed", nullptr);
    EXPECT_EQ(menu.GetModalWindow().Get(), nullptr);
}

TEST_F(MainMenu, AMenuWithoutItsOptionalChildrenStillWorks)
{
    // This menu has the play button and nothing else: no welcome label, no guide button and no
    // other child that the menu's code looks for.
    m_Data->Write("properties/gui_bare.xml",
                  "<?xml version=\"1.0\"?><GUI><window id=\"main_menu_window\" width=\"1920\" height=\"1080\">"
                  "<button_widget id=\"play_button\" button_template=\"menu_button\" text=\"$20\" abs_pos=\"true\" "
                  "x=\"760\" y=\"500\" width=\"400\" height=\"60\"/></window></GUI>");
    // A settings object of its own, because the one in m_App already holds the demo's full menu.
    // The templates are loaded here too, since the button names one of them.
    mw::core::CSettings bare;
    ASSERT_TRUE(bare.LoadXml("properties/guitemplates.xml"));
    ASSERT_TRUE(bare.LoadXml("properties/gui_bare.xml"));
    // Has to come before OpenMenu, because the menu reads its children from this root when it is
    // made.
    CGameWindow::SetSettingsRoot(&bare);
    CProfile& ada = MakeProfile(u"Ada", 0);
    // With the game completed, the code for the bonus buttons runs as well, although those buttons
    // don't exist.
    ada.m_GameCompleted = true;
    CMainMenuWindow& menu = OpenMenu();
    // These calls reach for the bonus buttons and the welcome label. Each must skip a child it
    // can't find.
    menu.UpdateBonusLook();
    menu.StartUnlockAnimation();
    menu.OnEvent("current_profile_changed", nullptr);
    // The full length of the unlock animation in one frame, so its end is reached without the
    // guide button it would show.
    Frame(3000);
    EXPECT_EQ(menu.GetUnlockTimer(), -1);
    menu.Layout();
    // The profile already has a difficulty, so the press starts the game at once.
    Press("play_button");
    EXPECT_NE(CGameWindow::GetInstance(), nullptr);
}

} // namespace
} // namespace game::test
