// The framework's showcase in a real X window, driven by xdotool like a
// player: the pointer rests on a button until its tool tip shows, clicks
// press buttons and toggle the check box, typing fills the name field, the
// wheel turns the scroll bar and scrolls the list, clicks choose a line of
// the list and of the choice field's drop-down list, and the media button
// switches to the media window, whose videos and movie play; the quit
// button ends the program. The showcase logs each GUI event its windows receive and
// where their widgets lie; the test reads that log and looks at dumps of
// the window, which it also keeps as PNG files beside the test for a look.
// Runs where an X display is set (tools/test.sh starts one) and xdotool and
// xwd are installed; skipped elsewhere.

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/app/ProgramFixtures.h"
#include "tools/texgen/TextureWriters.h"

namespace mw::test
{
namespace
{

constexpr float kVirtualWidth = 1920.0f;
constexpr float kVirtualHeight = 1080.0f;

// A widget's box in virtual-screen units, from the program's layout lines.
struct Box
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class DemoGuiX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") ||
            std::system("command -v xdotool >/dev/null 2>&1 && command -v xwd >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs an X display, xdotool and xwd";
        ASSERT_TRUE(std::filesystem::exists(kShowcase)) << kShowcase;
        m_Pid = Spawn(m_Folders.Command("x11") + " > program.txt 2>&1");
        ASSERT_GT(m_Pid, 0);

        const Finished search = RunAndWait("timeout 20 xdotool search --sync --onlyvisible --name '^Elderwyn' | head -n 1");
        m_Window = std::strtoul(search.output.c_str(), nullptr, 10);
        ASSERT_NE(m_Window, 0ul) << search.output << m_Folders.Log();
        ASSERT_TRUE(WaitForLog("layout demo_menu play_button")) << m_Folders.Log();
        std::map<std::string, int> geometry =
            ReadShellValues(RunAndWait("xdotool getwindowgeometry --shell " + std::to_string(m_Window)).output);
        m_ClientWidth = geometry["WIDTH"];
        m_ClientHeight = geometry["HEIGHT"];
        ASSERT_GT(m_ClientWidth, 0);
        Xdotool("windowfocus --sync %w");
    }

    void TearDown() override
    {
        if (m_Pid <= 0)
            return;
        if (m_Window != 0)
            RunAndWait("xdotool windowfocus --sync " + std::to_string(m_Window) + " key alt+F4");
        int status = 0;
        for (int i = 0; i < 100 && waitpid(m_Pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (waitpid(m_Pid, &status, WNOHANG) == 0)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, &status, 0);
            ADD_FAILURE() << "the program did not end on Alt+F4";
        }
        else
        {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << status << "\n" << ReadFileBytes(m_Folders.Dir().Path() / "program.txt");
        }
    }

    // Runs xdotool with %w standing for the window.
    void Xdotool(const std::string& arguments)
    {
        std::string command = "xdotool " + arguments;
        for (size_t at = command.find("%w"); at != std::string::npos; at = command.find("%w"))
            command.replace(at, 2, std::to_string(m_Window));
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    bool WaitForLog(const std::string& text, int count = 1)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (Occurrences(text) >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    int Occurrences(const std::string& text) const
    {
        const std::string log = m_Folders.Log();
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++count;
        return count;
    }

    // The widget's last logged box; fails the test when it was never logged.
    Box LayoutOf(const std::string& window, const std::string& widget) const
    {
        Box box;
        const std::string key = "layout " + window + " " + widget + " ";
        const std::string log = m_Folders.Log();
        const size_t at = log.rfind(key);
        EXPECT_NE(at, std::string::npos) << key;
        if (at != std::string::npos)
            std::sscanf(log.c_str() + at + key.size(), "%d %d %d %d", &box.x, &box.y, &box.width, &box.height);
        return box;
    }

    // A virtual-screen point in window pixels, as the letterboxed viewport shows it.
    std::pair<int, int> ToWindow(float x, float y) const
    {
        const float scale = std::min(float(m_ClientWidth) / kVirtualWidth, float(m_ClientHeight) / kVirtualHeight);
        const float left = (float(m_ClientWidth) - kVirtualWidth * scale) / 2.0f;
        const float top = (float(m_ClientHeight) - kVirtualHeight * scale) / 2.0f;
        return {int(left + x * scale), int(top + y * scale)};
    }

    std::string PointerAt(const Box& box) const
    {
        const auto [x, y] = ToWindow(float(box.x) + float(box.width) / 2.0f, float(box.y) + float(box.height) / 2.0f);
        return "mousemove --sync --window %w " + std::to_string(x) + " " + std::to_string(y);
    }

    // A dump of the window, also written as a PNG file beside the test when named.
    Screenshot Shoot(const std::string& pngName = {})
    {
        const std::filesystem::path dump = m_Folders.Dir().Path() / "window.xwd";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(std::system(("xwd -silent -id " + std::to_string(m_Window) + " > '" + dump.string() + "'").c_str()),
                  0);
        Screenshot shot;
        EXPECT_TRUE(ReadXwd(ReadFileBytes(dump), shot));
        if (!pngName.empty())
            SavePng(shot, pngName);
        return shot;
    }

    static void SavePng(const Screenshot& shot, const std::string& pngName)
    {
        tools::Picture picture{shot.width, shot.height, {}};
        picture.Pixels.reserve(shot.pixels.size());
        for (uint32_t pixel : shot.pixels)
            picture.Pixels.push_back(0xFF000000u | pixel);
        tools::WriteFile(pngName, tools::EncodePng(picture));
    }

    // Dumps of the window until one shows what is looked for (frames may
    // come late on a busy machine); the last one either way.
    Screenshot ShootUntil(const std::function<bool(const Screenshot&)>& seen, const std::string& pngName = {})
    {
        Screenshot shot = Shoot();
        for (int attempt = 0; attempt < 12 && !seen(shot); ++attempt)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            shot = Shoot();
        }
        if (!pngName.empty())
            SavePng(shot, pngName);
        return shot;
    }

    // The pixel at a virtual-screen point.
    uint32_t PixelAt(const Screenshot& shot, float x, float y) const
    {
        const auto [px, py] = ToWindow(x, y);
        return shot.At(uint32_t(px), uint32_t(py));
    }

    CProgramFolders m_Folders{kShowcase};
    pid_t m_Pid = 0;
    unsigned long m_Window = 0;
    int m_ClientWidth = 0;
    int m_ClientHeight = 0;
};

bool IsGold(uint32_t rgb)
{
    const uint32_t r = rgb >> 16 & 0xFF;
    const uint32_t g = rgb >> 8 & 0xFF;
    const uint32_t b = rgb & 0xFF;
    return r > 180 && g > 150 && b < 140 && r > b + 60;
}

TEST_F(DemoGuiX11, PointerKeysAndWheelDriveTheMenuAndTheMediaWindowUntilQuit)
{
    const Box menu = LayoutOf("demo_menu", "play_button");
    const Box music = LayoutOf("demo_menu", "music_check");
    const Box media = LayoutOf("demo_menu", "media_button");
    ASSERT_GT(menu.width, 0);

    // Resting on the button: it lights up and its tool tip appears below the pointer.
    Xdotool(PointerAt(menu));
    EXPECT_TRUE(WaitForLog("gui event overed from play_button"));
    const float centreX = float(menu.x) + float(menu.width) / 2.0f;
    const float centreY = float(menu.y) + float(menu.height) / 2.0f;
    auto tipShown = [&](const Screenshot& shot) {
        for (float dy = 30.0f; dy < 90.0f; dy += 2.0f)
        {
            // The tool tip's light box.
            const uint32_t pixel = PixelAt(shot, centreX, centreY + dy);
            if ((pixel >> 16 & 0xFF) > 200 && (pixel >> 8 & 0xFF) > 200 && (pixel & 0xFF) > 170)
                return true;
        }
        return false;
    };
    Xdotool("sleep 0.4");
    EXPECT_TRUE(tipShown(ShootUntil(tipShown, "demo-gui-menu.png"))) << "no tool tip below the pointer";

    Xdotool("click 1");
    EXPECT_TRUE(WaitForLog("gui event pressed from play_button")) << m_Folders.Log();

    // Moving off the button and onto the check box, then clicking it twice
    // (far enough apart not to make a double click).
    Xdotool(PointerAt(music));
    EXPECT_TRUE(WaitForLog("gui event lost_over from play_button"));
    Xdotool("click 1 sleep 0.6 click 1");
    EXPECT_TRUE(WaitForLog("gui event check_changed from music_check", 2)) << m_Folders.Log();

    // Typing into the name field once a click has given it the focus.
    Xdotool(PointerAt(LayoutOf("demo_menu", "name_edit")));
    Xdotool("click 1");
    Xdotool("type --delay 60 'Ada L'");
    EXPECT_TRUE(WaitForLog("text of name_edit: Ada L\n")) << m_Folders.Log();

    // Two notches toward the player over the scroll bar move it down by two
    // steps, and the progress bar follows: 2 of 9.
    const Box scroll = LayoutOf("demo_menu", "chapter_scroll");
    const int changes = Occurrences("gui event value_changed from chapter_scroll");
    Xdotool(PointerAt(scroll));
    Xdotool("click 5 sleep 0.2 click 5");
    EXPECT_TRUE(WaitForLog("gui event value_changed from chapter_scroll", changes + 2)) << m_Folders.Log();
    const Box progress = LayoutOf("demo_menu", "chapter_progress");
    const float barY = float(progress.y) + float(progress.height) / 2.0f;
    auto isGreen = [](uint32_t rgb) { return (rgb >> 8 & 0xFF) > 120 && (rgb >> 8 & 0xFF) > (rgb >> 16 & 0xFF) + 40; };
    auto twoNinths = [&](const Screenshot& shot) {
        return isGreen(PixelAt(shot, float(progress.x) + float(progress.width) * 0.12f, barY)) &&
               !isGreen(PixelAt(shot, float(progress.x) + float(progress.width) * 0.4f, barY));
    };
    EXPECT_TRUE(twoNinths(ShootUntil(twoNinths, "demo-gui-menu-typed.png"))) << "the progress bar does not follow";

    // A click on the list's second line chooses it; a notch over the list
    // scrolls its lines by one.
    const Box list = LayoutOf("demo_menu", "chapter_list");
    const int selections = Occurrences("gui event line_selected from chapter_list");
    Xdotool(PointerAt(list));
    Xdotool("click 1");
    EXPECT_TRUE(WaitForLog("gui event line_selected from chapter_list", selections + 1)) << m_Folders.Log();
    const Screenshot unscrolled = Shoot();
    Xdotool("click 5");
    auto listMoved = [&](const Screenshot& shot) {
        int moved = 0;
        for (int y = list.y + 4; y < list.y + list.height - 4; y += 2)
            for (int x = list.x + 4; x < list.x + list.width - 30; x += 2)
                moved += PixelAt(unscrolled, float(x), float(y)) != PixelAt(shot, float(x), float(y));
        return moved > 50;
    };
    EXPECT_TRUE(listMoved(ShootUntil(listMoved))) << "the wheel did not scroll the list";

    // A click on the choice field opens its list below it; a click on the
    // list's first line chooses it and closes the list.
    const Box combo = LayoutOf("demo_menu", "difficulty_combo");
    const int choices = Occurrences("gui event line_selected from difficulty_combo");
    Xdotool(PointerAt(combo));
    Xdotool("click 1");
    EXPECT_TRUE(WaitForLog("gui event list_showed from difficulty_combo")) << m_Folders.Log();
    const auto [lineX, lineY] = ToWindow(float(combo.x) + 40.0f, float(combo.y + combo.height) + 16.0f);
    Xdotool("mousemove --sync --window %w " + std::to_string(lineX) + " " + std::to_string(lineY));
    Shoot("demo-gui-menu-choice.png");
    Xdotool("click 1");
    EXPECT_TRUE(WaitForLog("gui event line_selected from difficulty_combo", choices + 1)) << m_Folders.Log();

    // The media button puts the media window in the menu's place.
    Xdotool(PointerAt(media));
    Xdotool("click 1");
    EXPECT_TRUE(WaitForLog("gui event pressed from media_button"));
    ASSERT_TRUE(WaitForLog("layout demo_media back_button")) << m_Folders.Log();
    Xdotool("sleep 0.15");
    const Screenshot first = Shoot("demo-gui-media.png");
    const Box back = LayoutOf("demo_media", "back_button");
    const Box theora = LayoutOf("demo_media", "theora_frame");
    const Box webm = LayoutOf("demo_media", "webm_frame");
    const Box movie = LayoutOf("demo_media", "movie_frame");

    // The window's gold rim at its left edge, beside the first video.
    bool rim = false;
    for (float x = 0.0f; x < float(theora.x) && !rim; x += 1.0f)
        rim = IsGold(PixelAt(first, x, float(theora.y) + 20.0f));
    EXPECT_TRUE(rim) << "no window rim left of the video";

    // The Theora video's colour bars: white, yellow, cyan, green, ... of 40
    // pixels each, inside the frame's 6-pixel rim.
    const float barsY = float(theora.y) + float(theora.height) * 0.85f;
    EXPECT_EQ(PixelAt(first, float(theora.x) + 6.0f + 60.0f, barsY) & 0xE0E0E0, 0xE0E000u) << "yellow bar";
    EXPECT_EQ(PixelAt(first, float(theora.x) + 6.0f + 140.0f, barsY) & 0xE0E0E0, 0x00E000u) << "green bar";

    // Each player moves on from the first dump.
    auto changed = [&](const Screenshot& later, const Box& box) {
        int differing = 0;
        for (float y = float(box.y) + 8.0f; y < float(box.y + box.height) - 8.0f; y += 4.0f)
            for (float x = float(box.x) + 8.0f; x < float(box.x + box.width) - 8.0f; x += 4.0f)
                differing += PixelAt(first, x, y) != PixelAt(later, x, y);
        return differing > 10;
    };
    const Screenshot later = ShootUntil([&](const Screenshot& shot) {
        return changed(shot, theora) && changed(shot, webm) && changed(shot, movie);
    });
    EXPECT_TRUE(changed(later, theora)) << "the Theora video stands still";
    EXPECT_TRUE(changed(later, webm)) << "the translucent video stands still";
    EXPECT_TRUE(changed(later, movie)) << "the movie stands still";

    // Back to the menu.
    Xdotool(PointerAt(back));
    Xdotool("click 1");
    EXPECT_TRUE(WaitForLog("gui event pressed from back_button"));
    EXPECT_TRUE(WaitForLog("layout demo_menu play_button", 2));

    // The quit button ends the program cleanly.
    Xdotool(PointerAt(LayoutOf("demo_menu", "quit_button")));
    Xdotool("click 1");
    EXPECT_TRUE(WaitForLog("gui event pressed from quit_button"));
    int status = 0;
    for (int i = 0; i < 100 && waitpid(m_Pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(WIFEXITED(status)) << "the program did not end on its quit button";
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFileBytes(m_Folders.Dir().Path() / "program.txt");
    EXPECT_TRUE(WaitForLog("shutdown complete"));
    m_Pid = 0;
}

} // namespace
} // namespace mw::test
