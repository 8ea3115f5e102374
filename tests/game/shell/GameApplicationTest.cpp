// The game's application and its program: the version box for "--version"
// anywhere on the command line, exit code 0 after the box, a normal run and
// a start-up that the framework refuses, and, in-process on the demo's data,
// start-up applying the current or else the first profile (and nothing
// without one) before the main menu opens, a screen change refitting the
// virtual screen and placing the menu again, and quit writing the profiles
// and the settings, after the save and its checksum file when a game runs.

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "game/menus/MainMenuWindow.h"
#include "gui/Widget.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "core/TextHelpers.h"
#include "qe/QuestDatabase.h"
#include "sound/AudioManager.h"
#include "tests/app/ProgramFixtures.h"
#include "tests/game/shell/GameDataFixture.h"

namespace game::test
{
namespace
{

using mw::test::CProgramFolders;
using mw::test::Finished;
using mw::test::kProgram;
using mw::test::RunAndWait;

constexpr const char* kVersionText = "Brivora Moonwick Elderwyn 5316\n"
                                     "Moonwick Framework Library 1.4.2:22753 (stable, branches)\n"
                                     "Moonwick Framework Quest Engine 2.1.2:19947 (stable, branches)";

TEST(GameProgram, VersionAnywhereOnTheCommandLineShowsTheThreeLineBoxAndEndsWithZero)
{
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
    EXPECT_EQ(std::count(kVersionText, kVersionText + std::strlen(kVersionText), '\n'), 2);
    for (const char* arguments : {"--version", "x--versiony", "play --version now", "--versions"})
    {
        // Headless, the box is written to standard error as "caption: text".
        const Finished run = RunAndWait("SDL_VIDEODRIVER=offscreen '" + kProgram.string() + "' " + arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments;
        EXPECT_EQ(run.output, std::string("Version: ") + kVersionText + "\n") << arguments;
    }
    // Split over two arguments it is not the option.
    CProgramFolders folders;
    const pid_t pid = mw::test::Spawn(folders.Command("offscreen") + " --ver sion > /dev/null 2>&1");
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(folders.WaitForLog("layout main_menu_window play_button")) << folders.Log();
    EXPECT_EQ(mw::test::Terminate(pid), 0);
}

TEST(GameProgram, ANormalRunAndAStartUpTheFrameworkRefusesBothEndWithZero)
{
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
    CProgramFolders folders;
    const pid_t first = mw::test::Spawn(folders.Command("offscreen") + " > /dev/null 2>&1");
    ASSERT_GT(first, 0);
    ASSERT_TRUE(folders.WaitForLog("layout main_menu_window play_button")) << folders.Log();

    // A second copy fails the framework's Init: no main loop, exit code 0.
    const Finished second = RunAndWait(folders.Command("offscreen"));
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("already running"), std::string::npos) << second.output;

    // A termination signal is a quit request: the settings are written and the run ends with 0.
    EXPECT_FALSE(std::filesystem::exists(folders.DataFolder() / "saves" / "settings.xml"));
    EXPECT_EQ(mw::test::Terminate(first), 0);
    EXPECT_TRUE(std::filesystem::exists(folders.DataFolder() / "saves" / "settings.xml"));
    EXPECT_NE(folders.Log().find("[app][1]: shutdown complete..."), std::string::npos) << folders.Log();
}

// The framework loads its start-up data once per process (a second load of
// the surface declarations would leave the fonts on freed ones), so each
// start-up runs in a process of its own: the test program again, running
// only this body, whose failures it reports on standard error.
void InOwnProcess(const std::function<void()>& body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::testing::TestPartResultArray results;
            {
                const ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
                body();
            }
            int failures = 0;
            for (int i = 0; i < results.size(); ++i)
            {
                const ::testing::TestPartResult& result = results.GetTestPartResult(i);
                if (!result.failed())
                    continue;
                ++failures;
                std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?",
                             result.line_number(), result.message());
            }
            std::exit(failures == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The names of the files that took their place in a folder (renamed into it
// or closed after writing), in the order the kernel reports them.
class CFolderWatch
{
public:
    explicit CFolderWatch(const std::filesystem::path& folder) : m_Fd(inotify_init1(IN_NONBLOCK))
    {
        if (m_Fd >= 0)
            inotify_add_watch(m_Fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~CFolderWatch()
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }
    CFolderWatch(const CFolderWatch&) = delete;
    CFolderWatch& operator=(const CFolderWatch&) = delete;

    std::vector<std::string> Names()
    {
        alignas(inotify_event) char buffer[16384];
        for (ssize_t count; m_Fd >= 0 && (count = read(m_Fd, buffer, sizeof(buffer))) > 0;)
            for (ssize_t at = 0; at < count;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    m_Names.emplace_back(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return m_Names;
    }

private:
    int m_Fd = -1;
    std::vector<std::string> m_Names;
};

class GameApplication : public ::testing::Test
{
protected:

    // Settings naming the profiles, with the current one's uid when given.
    static void WriteSettings(const std::vector<std::string>& uids, const std::string& current)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings screen_mode=\"0\" "
                           "aspect_ratio=\"false\"";
        if (!current.empty())
            text += " current_profile_uid=\"" + current + "\"";
        text += " >\n<Profiles >\n";
        for (const std::string& uid : uids)
            text += "<profile uid=\"" + uid + "\" />\n";
        text += "</Profiles>\n</GameSettings>\n";
        WriteSaved("settings.xml", text);
    }

    static void WriteProfile(const std::string& uid, const std::string& name, int volume)
    {
        const std::string v = std::to_string(volume);
        WriteSaved(uid + ".prf", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profile name=\"" + name + "\" uid=\"" +
                                     uid + "\" ce_uid=\"c" + uid.substr(1) + "\" sound_vol=\"" + v +
                                     "\" music_vol=\"" + std::to_string(volume + 1) + "\" voice_vol=\"" +
                                     std::to_string(volume + 2) + "\" custom_cursors=\"false\" difficulty=\"1\" />\n");
    }

    static void WriteSaved(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(SavesFolder());
        std::FILE* file = std::fopen((SavesFolder() / name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

    // The pending root becomes the root, as at the next frame.
    static void NextGuiUpdate(CGameApplication& app) { app.m_GUIManager.Update(); }

    // Ada's profile, current in the settings; the application started and
    // its main menu the root.
    static bool StartWithOnePlayer(CGameApplication& app)
    {
        WriteProfile("a0000000", "Ada", 10);
        WriteSettings({"a0000000"}, "a0000000");
        if (!app.Init())
            return false;
        NextGuiUpdate(app);
        return true;
    }

    static float Volume(const char* group)
    {
        return mw::sound::CAudioManager::GetInstance().GetGroupVolume(mw::core::CFixedString88(group));
    }
};

TEST_F(GameApplication, StartUpAppliesTheCurrentElseTheFirstProfileThenOpensTheMainMenu)
{
    struct Case
    {
        const char* name;
        bool settings;
        std::string current;
        // Name and sound volume of the profile applied; empty: none.
        std::string applied;
        float sound;
    };
    constexpr float kUntouched = 55.0f;
    const Case cases[] = {
        {"no settings file", false, "", "", kUntouched},
        {"no current profile named", true, "", "Ada", 10.0f},
        {"the second named current", true, "b0000000", "Brann", 40.0f},
    };
    for (const Case& c : cases)
        InOwnProcess([&] {
            CGameDataFolder data;
            if (c.settings)
            {
                WriteProfile("a0000000", "Ada", 10);
                WriteProfile("b0000000", "Brann", 40);
                WriteSettings({"a0000000", "b0000000"}, c.current);
            }
            for (const char* group : {"sound", "music", "voice"})
                mw::sound::CAudioManager::GetInstance().SetGroupVolume(mw::core::CFixedString88(group), kUntouched);

            CGameApplication app;
            ASSERT_TRUE(app.Init()) << c.name;
            const CProfile* current = CProfileManager::GetInstance()->GetCurrentProfile();
            EXPECT_EQ(current ? mw::core::WideToUtf8(current->m_Name.view()) : std::string(), c.applied) << c.name;
            EXPECT_EQ(Volume("sound"), c.sound) << c.name;
            EXPECT_EQ(Volume("music"), c.applied.empty() ? kUntouched : c.sound + 1.0f) << c.name;
            EXPECT_EQ(Volume("voice"), c.applied.empty() ? kUntouched : c.sound + 2.0f) << c.name;

            // The quests are loaded and the main menu is the pending root, with the demo's level list.
            EXPECT_GT(qe::CQuestDatabase::GetInstance().GetQuestCount(), 0u) << c.name;
            EXPECT_FALSE(app.GetActiveWindow()) << c.name;
            NextGuiUpdate(app);
            const auto* menu = dynamic_cast<CMainMenuWindow*>(app.GetActiveWindow().Get());
            ASSERT_NE(menu, nullptr) << c.name;
            ASSERT_EQ(menu->GetLevels().size(), 2u) << c.name;
            EXPECT_STREQ(menu->GetLevels()[0].levelId.c_str(), "Level1");
            EXPECT_STREQ(menu->GetLevels()[1].levelId.c_str(), "Level2");
            app.Shutdown();
        });
}

TEST_F(GameApplication, ScreenChangeRefitsTheVirtualScreenAndCentresTheMenu)
{
    InOwnProcess([] {
        CGameDataFolder data;
        CGameApplication app;
        ASSERT_TRUE(app.Init());
        NextGuiUpdate(app);
        const auto* menu = dynamic_cast<CMainMenuWindow*>(app.GetActiveWindow().Get());
        ASSERT_NE(menu, nullptr);
        for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1000, 400}, std::pair{640, 480}})
        {
            app.ChangeScreenMode(false, true, width, height);
            int sourceWidth = 0;
            int sourceHeight = 0;
            app.m_Renderer.GetSourceSize(sourceWidth, sourceHeight);
            // Refitted from the window (the rule itself is the profile manager's).
            EXPECT_EQ(sourceWidth, int(app.m_Renderer.GetWidth())) << width << "x" << height;
            EXPECT_LT(sourceHeight, 1080) << width << "x" << height;
            // The menu is laid out again: scaled to the screen, its buttons in the middle.
            EXPECT_FLOAT_EQ(menu->GetTransform().m00, float(sourceHeight) / 1080.0f) << width << "x" << height;
            const mw::gui::CWidget* play = menu->FindChild(mw::core::CFixedString88("play_button"), true).Get();
            ASSERT_NE(play, nullptr);
            EXPECT_NEAR(play->LocalToScreen({play->GetWidth() / 2.0f, 0.0f}).x, float(sourceWidth) / 2.0f, 1.0f)
                << width << "x" << height;
        }
        app.Shutdown();
    });
}

TEST_F(GameApplication, QuitWithoutAGameWritesTheProfilesAndTheSettings)
{
    InOwnProcess([] {
        CGameDataFolder data;
        CGameApplication app;
        ASSERT_TRUE(StartWithOnePlayer(app));
        CProfileManager::GetInstance()->SetSoundVolume(33);
        std::filesystem::remove(SavesFolder() / "settings.xml");

        app.OnQuit();
        EXPECT_NE(mw::test::ReadFileBytes(SavesFolder() / "a0000000.prf").find("sound_vol=\"33\""), std::string::npos);
        const std::string settings = mw::test::ReadFileBytes(SavesFolder() / "settings.xml");
        EXPECT_NE(settings.find("current_profile_uid=\"a0000000\""), std::string::npos) << settings;
        // The menu stays the root: only a game window is taken down.
        EXPECT_NE(dynamic_cast<CMainMenuWindow*>(app.GetActiveWindow().Get()), nullptr);
        app.Shutdown();
    });
}

TEST_F(GameApplication, QuitDuringAGameWritesTheSaveAndItsChecksumBeforeTheSettings)
{
    InOwnProcess([] {
        CGameDataFolder data;
        CGameApplication app;
        ASSERT_TRUE(StartWithOnePlayer(app));
        auto* menu = dynamic_cast<CMainMenuWindow*>(app.GetActiveWindow().Get());
        ASSERT_NE(menu, nullptr);
        menu->Play();
        NextGuiUpdate(app);
        ASSERT_NE(dynamic_cast<CGameWindow*>(app.GetActiveWindow().Get()), nullptr);

        CFolderWatch watch(SavesFolder());
        app.OnQuit();
        const std::vector<std::string> names = watch.Names();
        auto first = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
        const auto save = first("a0000000.save");
        const auto checksum = first("a0000000.save.crc");
        const auto settings = first("settings.xml");
        std::string order;
        for (const std::string& name : names)
            order += name + " ";
        ASSERT_LT(settings, std::ssize(names)) << order;
        EXPECT_LT(save, settings) << order;
        EXPECT_LT(checksum, settings) << order;
        EXPECT_LT(first("a0000000.prf"), settings) << order;
        // The game window is taken down: no pending root is left to open.
        EXPECT_FALSE(app.m_GUIManager.GetPendingRootWindow());
        app.Shutdown();
    });
}

} // namespace
} // namespace game::test
