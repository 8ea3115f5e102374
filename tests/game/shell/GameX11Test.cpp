// The game in a real X window, played with xdotool: the main menu opens, a
// profile is made by typing a name, "play" enters Level1 at its start scene,
// the bell rings and a click on the toolbox opens its miniscene, Alt+F4 ends
// the program, and started again the game goes on in the saved scene with
// the crow gone; in German the menu speaks German, and its quit button ends
// the program. The test aims by the
// program's log (where the menu's widgets and the scene's objects lie, in
// virtual-screen units) and keeps PNG dumps of the window beside itself
// (game-x11-*.png). Runs where an X display is set (tools/test.sh starts
// one) and xdotool and xwd are installed; skipped elsewhere.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/app/ProgramFixtures.h"
#include "tools/texgen/TextureWriters.h"

namespace game::test
{
namespace
{

using namespace std::chrono_literals;
using mw::test::ReadFileBytes;
using mw::test::RunAndWait;
using mw::test::Screenshot;

// Four numbers after a key in a log line: a widget's or an object's box.
struct SBox
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    float CentreX() const { return float(x) + float(w) / 2.0f; }
    float CentreY() const { return float(y) + float(h) / 2.0f; }
};

// One run of the game program in an X window; the per-user folders (and so
// the profiles and the saved game) are the test's and outlive the run.
class CGameRun
{
public:
    // language: the player's language ("" for the machine's).
    explicit CGameRun(const mw::test::CProgramFolders& folders, const std::string& language = "")
        : m_Folders(folders)
    {
        // Each run begins a log of its own; the previous one must not answer for it.
        std::filesystem::remove(m_Folders.DataFolder() / "log.mwlog");
        const std::string locale = language.empty() ? "" : "export LC_ALL=" + language + "; ";
        m_Pid = mw::test::Spawn(locale + m_Folders.Command("x11") + " >> '" + Output() + "' 2>&1");
        if (m_Pid <= 0)
            return;
        // The newest window of that title: an earlier run's has gone.
        const mw::test::Finished search =
            RunAndWait("timeout 20 xdotool search --sync --onlyvisible --name '^Elderwyn' | tail -n 1");
        m_Window = std::strtoul(search.output.c_str(), nullptr, 10);
        if (m_Window == 0)
            return;
        const auto geometry = mw::test::ReadShellValues(
            RunAndWait("xdotool getwindowgeometry --shell " + std::to_string(m_Window)).output);
        m_Width = geometry.count("WIDTH") ? geometry.at("WIDTH") : 0;
        m_Height = geometry.count("HEIGHT") ? geometry.at("HEIGHT") : 0;
        Do("windowfocus --sync %w");
    }

    ~CGameRun()
    {
        if (m_Pid > 0)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }

    bool Started() const { return m_Pid > 0 && m_Window != 0 && m_Width > 0 && m_Height > 0; }
    std::string Output() const { return (m_Folders.Dir().Path() / "program.txt").string(); }

    std::string Log() const { return m_Folders.Log(); }

    // Whether this run's log came to hold the text, within the time.
    bool Await(const std::string& text, std::chrono::milliseconds timeout = 15s) const
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (Log().find(text) == std::string::npos)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(25ms);
        }
        return true;
    }

    // How often this run's log holds the text.
    int Count(const std::string& text) const
    {
        const std::string log = Log();
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++count;
        return count;
    }

    // Whether the text came to stand in the log more than `seen` times.
    bool AwaitMore(const std::string& text, int seen, std::chrono::milliseconds timeout = 15s) const
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (Count(text) <= seen)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(25ms);
        }
        return true;
    }

    // The box of the last log line that begins with the key; w = 0 when none.
    SBox BoxOf(const std::string& key) const
    {
        SBox box;
        const std::string log = Log();
        const size_t at = log.rfind(key + " ");
        if (at != std::string::npos)
            std::sscanf(log.c_str() + at + key.size() + 1, "%d %d %d %d", &box.x, &box.y, &box.w, &box.h);
        return box;
    }

    // xdotool with %w for the window; false when it fails.
    bool Do(std::string arguments) const
    {
        for (size_t at = arguments.find("%w"); at != std::string::npos; at = arguments.find("%w"))
            arguments.replace(at, 2, std::to_string(m_Window));
        return std::system(("xdotool " + arguments).c_str()) == 0;
    }

    // The game stretches its virtual screen over the whole window: as wide
    // as the window, and as high as it within the range of 4:3 to 16:9.
    std::pair<int, int> Pixel(float x, float y) const
    {
        const float ratio = float(m_Width) / float(m_Height);
        int sourceHeight = m_Height;
        if (4.0f / 3.0f - ratio > 0.01f)
            sourceHeight = m_Width / 4 * 3;
        else if (ratio - 16.0f / 9.0f > 0.01f)
            sourceHeight = m_Width / 16 * 9;
        return {int(x), int(y * float(m_Height) / float(sourceHeight))};
    }

    bool ClickAt(float x, float y) const
    {
        const auto [px, py] = Pixel(x, y);
        return Do("mousemove --sync --window %w " + std::to_string(px) + " " + std::to_string(py) +
                  " sleep 0.1 click 1");
    }
    bool Click(const SBox& box) const { return box.w > 0 && ClickAt(box.CentreX(), box.CentreY()); }

    // A dump of the window, kept as a PNG file beside the test.
    Screenshot Shoot(const std::string& png) const
    {
        std::this_thread::sleep_for(300ms);
        const std::filesystem::path dump = m_Folders.Dir().Path() / "window.xwd";
        Screenshot shot;
        if (std::system(("xwd -silent -id " + std::to_string(m_Window) + " > '" + dump.string() + "'").c_str()) != 0 ||
            !mw::test::ReadXwd(ReadFileBytes(dump), shot))
            return shot;
        mw::tools::Picture picture{shot.width, shot.height, {}};
        for (uint32_t rgb : shot.pixels)
            picture.Pixels.push_back(0xFF000000u | rgb);
        mw::tools::WriteFile(png, mw::tools::EncodePng(picture));
        return shot;
    }

    // The pixel at a virtual-screen point of a dump.
    uint32_t At(const Screenshot& shot, float x, float y) const
    {
        const auto [px, py] = Pixel(x, y);
        return shot.width > uint32_t(px) && shot.height > uint32_t(py) ? shot.At(uint32_t(px), uint32_t(py)) : 0;
    }

    // Alt+F4 (a close request); the exit code, or -1 when the program did not end.
    int Close()
    {
        Do("windowfocus --sync %w key alt+F4");
        return Ended();
    }

    // The exit code once the program ends by itself, or -1 when it did not.
    int Ended()
    {
        int status = 0;
        for (int i = 0; i < 200; ++i)
        {
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid)
            {
                m_Pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

private:
    const mw::test::CProgramFolders& m_Folders;
    pid_t m_Pid = 0;
    unsigned long m_Window = 0;
    int m_Width = 0;
    int m_Height = 0;
};

// How many pixels of a region (every other one) are near white, as text is.
int BrightPixels(const CGameRun& run, const Screenshot& shot, const SBox& box)
{
    int bright = 0;
    for (int y = box.y; y < box.y + box.h; y += 2)
        for (int x = box.x; x < box.x + box.w; x += 2)
            bright += (run.At(shot, float(x), float(y)) & 0xC0C0C0) == 0xC0C0C0;
    return bright;
}

// How many pixels of a region (every other one) differ between two dumps.
int ChangedPixels(const CGameRun& run, const Screenshot& a, const Screenshot& b, const SBox& box)
{
    int changed = 0;
    for (int y = box.y; y < box.y + box.h; y += 2)
        for (int x = box.x; x < box.x + box.w; x += 2)
            changed += run.At(a, float(x), float(y)) != run.At(b, float(x), float(y));
    return changed;
}

TEST(GameX11, MenuProfilePlayTheToolboxQuitAndTheGameGoesOnWhereItWas)
{
    if (!std::getenv("DISPLAY") ||
        std::system("command -v xdotool >/dev/null 2>&1 && command -v xwd >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    ASSERT_TRUE(std::filesystem::exists(mw::test::kProgram)) << mw::test::kProgram;
    mw::test::CProgramFolders folders;
    Screenshot english;
    // The player's profile id, from the log.
    std::string uid;

    {
        CGameRun run(folders);
        ASSERT_TRUE(run.Started()) << ReadFileBytes(run.Output()) << folders.Log();
        ASSERT_TRUE(run.Await("layout main_menu play_button")) << run.Log();
        const SBox play = run.BoxOf("layout main_menu play_button");
        const Screenshot menu = run.Shoot("game-x11-menu.png");
        EXPECT_GT(BrightPixels(run, menu, play), 20) << "no caption on the play button";

        // A name typed into the field and "new profile" make the player.
        ASSERT_TRUE(run.Click(run.BoxOf("layout main_menu name_edit")));
        ASSERT_TRUE(run.Do("type --delay 60 Ada"));
        ASSERT_TRUE(run.Click(run.BoxOf("layout main_menu new_profile_button")));
        ASSERT_TRUE(run.Await("profile created ")) << run.Log();
        const SBox welcome = run.BoxOf("layout main_menu welcome_label");
        const Screenshot named = run.Shoot("game-x11-profile.png");
        EXPECT_EQ(BrightPixels(run, menu, welcome), 0) << "a name is shown before there is a player";
        EXPECT_GT(BrightPixels(run, named, welcome), 20) << "the player's name is not shown";

        const std::string created = run.Log().substr(run.Log().find("profile created ") + 16, 8);
        uid = created;

        // "play": Level1 at its start scene takes the menu's place.
        ASSERT_TRUE(run.Click(play));
        ASSERT_TRUE(run.Await("level started Level1 scene s_mill_yard")) << run.Log();
        ASSERT_TRUE(run.Await("top scene s_mill_yard")) << run.Log();
        const Screenshot level = run.Shoot("game-x11-level.png");
        EXPECT_GT(ChangedPixels(run, named, level, play), play.w * play.h / 8) << "the menu is still shown";

        // The bell startles the crow off the cart; then the toolbox is a
        // passage to its miniscene, which opens over the yard.
        const SBox toolbox = run.BoxOf("scene object toolbox");
        ASSERT_GT(toolbox.w, 0) << run.Log();
        ASSERT_GT(run.Count("scene object crow"), 0) << run.Log();
        ASSERT_TRUE(run.Click(run.BoxOf("scene object bell")));
        bool opened = false;
        for (int attempt = 0; attempt < 10 && !opened; ++attempt)
        {
            std::this_thread::sleep_for(500ms);
            ASSERT_TRUE(run.Click(toolbox));
            opened = run.Await("top scene ms_toolbox", 1s);
        }
        ASSERT_TRUE(opened) << run.Log();
        const int saves = run.Count("game saved Level1 scene s_mill_yard");
        const Screenshot miniscene = run.Shoot("game-x11-toolbox.png");
        const SBox screen{0, 0, 1920, 1080};
        EXPECT_GT(ChangedPixels(run, level, miniscene, screen), 1920 * 1080 / 4 / 20) << "no miniscene shown";
        // The game saves itself with the miniscene open (the main view's scene is named).
        EXPECT_TRUE(run.AwaitMore("game saved Level1 scene s_mill_yard", saves)) << run.Log();

        EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
    }
    const std::filesystem::path saves = folders.DataFolder() / "saves";
    EXPECT_TRUE(std::filesystem::exists(saves / "settings.xml"));
    EXPECT_TRUE(std::filesystem::exists(saves / (uid + ".save")));
    EXPECT_TRUE(std::filesystem::exists(saves / (uid + ".save.crc")));

    {
        CGameRun run(folders);
        ASSERT_TRUE(run.Started()) << ReadFileBytes(run.Output());
        ASSERT_TRUE(run.Await("layout main_menu play_button")) << run.Log();
        // The player made before is chosen and named.
        const Screenshot menu = run.Shoot("game-x11-menu-again.png");
        const SBox welcome = run.BoxOf("layout main_menu welcome_label");
        EXPECT_GT(BrightPixels(run, menu, welcome), 20) << "the player's name is not shown";
        english = menu;

        // "play" goes on with the saved game, in the scene it was saved in.
        ASSERT_TRUE(run.Click(run.BoxOf("layout main_menu play_button")));
        ASSERT_TRUE(run.Await("game restored Level1 scene s_mill_yard")) << run.Log();
        EXPECT_EQ(run.Count("level started"), 0) << run.Log();
        // The bell has startled the crow for good: the yard is as it was left.
        ASSERT_TRUE(run.Await("scene object toolbox")) << run.Log();
        EXPECT_EQ(run.Count("scene object crow"), 0) << run.Log();
        run.Shoot("game-x11-restored.png");
        EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
    }

    {
        // In German the menu speaks German; its quit button ends the program.
        CGameRun run(folders, "de_DE.UTF-8");
        ASSERT_TRUE(run.Started()) << ReadFileBytes(run.Output());
        ASSERT_TRUE(run.Await("layout main_menu quit_button")) << run.Log();
        const SBox play = run.BoxOf("layout main_menu play_button");
        const Screenshot german = run.Shoot("game-x11-menu-de.png");
        EXPECT_GT(BrightPixels(run, german, play), 20) << "no caption on the play button";
        EXPECT_GT(ChangedPixels(run, english, german, play), 20) << "the play button does not say \"Spielen\"";
        ASSERT_TRUE(run.Click(run.BoxOf("layout main_menu quit_button")));
        EXPECT_EQ(run.Ended(), 0) << ReadFileBytes(run.Output());
    }
}

} // namespace
} // namespace game::test
