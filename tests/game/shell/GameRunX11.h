#pragma once

// The game program in a real X window, for the tests that play it with
// xdotool: a run of the program with per-user folders of its own (so that
// profiles and saved games outlive the run), aimed by what the program logs
// (where widgets, scene objects and HUD pieces lie, in virtual-screen
// units), with window dumps kept as PNG files, and pixel counts over dumps.
// A run may use an X display of its own (see CXDisplay) for a screen of
// another size.

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "tests/app/ProgramFixtures.h"
#include "tools/texgen/TextureWriters.h"

namespace game::test
{

using namespace std::chrono_literals;
using mw::test::ReadFileBytes;
using mw::test::RunAndWait;
using mw::test::Screenshot;

// Whether the tests that drive a real X window can run here.
inline bool CanDriveX11()
{
    return std::getenv("DISPLAY") &&
           std::system("command -v xdotool >/dev/null 2>&1 && command -v xwd >/dev/null 2>&1") == 0;
}

// An X server of its own (Xvfb) with one screen of the given size, for as
// long as the object lives; Prefix() is "" when none could be started, so
// that the runs fall back to the display the test was given.
class CXDisplay
{
public:
    CXDisplay(int width, int height)
    {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
            return;
        const std::filesystem::path number = m_Dir.Path() / "display";
        m_Pid = mw::test::Spawn("exec Xvfb -displayfd 3 -nolisten tcp -screen 0 " + std::to_string(width) + "x" +
                                std::to_string(height) + "x24 3>'" + number.string() + "' 2>/dev/null");
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (m_Pid > 0 && std::chrono::steady_clock::now() < deadline)
        {
            const std::string text = ReadFileBytes(number);
            if (!text.empty() && text.back() == '\n')
            {
                m_Prefix = "export DISPLAY=:" + text.substr(0, text.size() - 1) + "; ";
                return;
            }
            std::this_thread::sleep_for(25ms);
        }
    }
    ~CXDisplay()
    {
        if (m_Pid > 0)
        {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    CXDisplay(const CXDisplay&) = delete;
    CXDisplay& operator=(const CXDisplay&) = delete;

    // "export DISPLAY=:n; " before the shell commands that are to use it.
    const std::string& Prefix() const { return m_Prefix; }

private:
    mw::test::CTempDir m_Dir;
    pid_t m_Pid = 0;
    std::string m_Prefix;
};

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
    explicit CGameRun(const mw::test::CProgramFolders& folders, const std::string& language = "",
                      const std::string& display = "")
        : m_Folders(folders), m_Display(display)
    {
        // Each run begins a log of its own; the previous one must not answer for it.
        std::filesystem::remove(m_Folders.DataFolder() / "log.mwlog");
        const std::string locale = language.empty() ? "" : "export LC_ALL=" + language + "; ";
        m_Pid = mw::test::Spawn(locale + m_Display + m_Folders.Command("x11") + " >> '" + Output() + "' 2>&1");
        if (m_Pid <= 0)
            return;
        // The newest window of that title: an earlier run's has gone. A search
        // that met a window just as it went away finds nothing: it is made again.
        for (int attempt = 0; attempt < 3 && m_Window == 0; ++attempt)
        {
            const mw::test::Finished search = RunAndWait(
                m_Display + "timeout 20 xdotool search --sync --onlyvisible --name '^Elderwyn' 2>/dev/null | tail -n 1");
            m_Window = std::strtoul(search.output.c_str(), nullptr, 10);
        }
        if (m_Window == 0)
            return;
        const auto geometry = mw::test::ReadShellValues(
            RunAndWait(m_Display + "xdotool getwindowgeometry --shell " + std::to_string(m_Window)).output);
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

    // The id of the profile whose game the main menu started, once the menu
    // has logged it (that comes once the game window has started); "" when
    // it never did.
    std::string StartedGameUid() const
    {
        const std::string started = "main menu starts the game of ";
        if (!Await(started))
            return {};
        const std::string log = Log();
        return log.substr(log.find(started) + started.size(), 8);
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

    // xdotool with %w for the window; false when it fails. The tutorial's
    // question, when the log shows it open, is answered first: it takes
    // every click and key of the game window while it is open.
    bool Do(std::string arguments) const
    {
        AnswerTutorialQuestion();
        for (size_t at = arguments.find("%w"); at != std::string::npos; at = arguments.find("%w"))
            arguments.replace(at, 2, std::to_string(m_Window));
        return std::system((m_Display + "xdotool " + arguments).c_str()) == 0;
    }

    // The answer to the tutorial's question at the start of a new game:
    // "yes" or "no" (the default).
    void SetTutorialAnswer(const std::string& answer) { m_TutorialAnswer = answer; }
    // Clicks the answer, aimed by the buttons the window logs, when the
    // question is open; true when it was answered or not open.
    bool AnswerTutorialQuestion() const
    {
        if (m_Answering)
            return true;
        // A new game of Level1 asks a moment after the level has started;
        // that moment is waited for once a start.
        const int starts = Count("level started Level1 ");
        if (starts > m_StartsAwaited)
        {
            m_StartsAwaited = starts;
            if (starts > Count("tutorial mode window opened"))
                Await("tutorial mode window opened", 3s);
        }
        if (Count("tutorial mode window opened") <= Count("tutorial mode chosen"))
            return true;
        m_Answering = true;
        const int seen = Count("tutorial mode chosen");
        bool answered = false;
        for (int i = 0; i < 5 && !answered; ++i)
        {
            const SBox box = BoxOf("window button " + m_TutorialAnswer);
            answered = box.w > 0 && Click(box) && AwaitMore("tutorial mode chosen", seen, 2s);
        }
        m_Answering = false;
        return answered;
    }

    // The game stretches its virtual screen over the whole window: as wide
    // as the window, and as high as it within the range of 4:3 to 16:9.
    std::pair<int, int> Pixel(float x, float y) const
    {
        return {int(x), int(y * float(m_Height) / float(VirtualHeight()))};
    }
    int VirtualWidth() const { return m_Width; }
    int VirtualHeight() const
    {
        const float ratio = float(m_Width) / float(m_Height);
        if (4.0f / 3.0f - ratio > 0.01f)
            return m_Width / 4 * 3;
        if (ratio - 16.0f / 9.0f > 0.01f)
            return m_Width / 16 * 9;
        return m_Height;
    }

    bool ClickAt(float x, float y) const
    {
        const auto [px, py] = Pixel(x, y);
        return Do("mousemove --sync --window %w " + std::to_string(px) + " " + std::to_string(py) +
                  " sleep 0.1 click 1");
    }
    bool Click(const SBox& box) const { return box.w > 0 && ClickAt(box.CentreX(), box.CentreY()); }
    // Clicks the box of the key until the log holds the text once more (a
    // tree still running refuses clicks); false when it never came. Each
    // click aims a few pixels off the last one, also across calls, as
    // xdotool waits long for a pointer already in place. The log may come
    // late: a click that must not be made twice is tried once, with a
    // longer wait.
    bool ClickUntil(const std::string& boxKey, const std::string& text, int tries = 10,
                    std::chrono::milliseconds wait = 1500ms) const
    {
        const int seen = Count(text);
        for (int i = 0; i < tries; ++i)
        {
            // A slow click may have shown the text (and taken its target away)
            // just after the last wait gave up.
            if (Count(text) > seen)
                return true;
            const SBox box = BoxOf(boxKey);
            ++m_Aimed;
            if (box.w <= 0 || !ClickAt(box.CentreX() + float(m_Aimed % 3 - 1) * 3.0f, box.CentreY()))
                return Count(text) > seen;
            if (AwaitMore(text, seen, wait))
                return true;
        }
        return Count(text) > seen;
    }

    // A dump of the window, kept as a PNG file beside the test.
    Screenshot Shoot(const std::string& png) const
    {
        std::this_thread::sleep_for(300ms);
        const std::filesystem::path dump = m_Folders.Dir().Path() / "window.xwd";
        Screenshot shot;
        if (std::system((m_Display + "xwd -silent -id " + std::to_string(m_Window) + " > '" + dump.string() + "'")
                            .c_str()) != 0 ||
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
    // Clicks aimed by ClickUntil, for the offset of the next one.
    mutable int m_Aimed = 0;
    std::string m_TutorialAnswer = "no";
    // While the question is being answered (its own clicks go straight through).
    mutable bool m_Answering = false;
    // The level starts whose question was waited for.
    mutable int m_StartsAwaited = 0;
    // "export DISPLAY=:n; " before each command, or "" for the test's display.
    std::string m_Display;
    pid_t m_Pid = 0;
    unsigned long m_Window = 0;
    int m_Width = 0;
    int m_Height = 0;
};

// The names of the files in a folder, for a failure's message.
inline std::string FilesIn(const std::filesystem::path& folder)
{
    std::string names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names += " " + entry.path().filename().string();
    return names;
}

// How many pixels of a region (every other one) are near white, as text is.
inline int BrightPixels(const CGameRun& run, const Screenshot& shot, const SBox& box)
{
    int bright = 0;
    for (int y = box.y; y < box.y + box.h; y += 2)
        for (int x = box.x; x < box.x + box.w; x += 2)
            bright += (run.At(shot, float(x), float(y)) & 0xC0C0C0) == 0xC0C0C0;
    return bright;
}

// How many pixels of a region (every other one) differ between two dumps.
inline int ChangedPixels(const CGameRun& run, const Screenshot& a, const Screenshot& b, const SBox& box)
{
    int changed = 0;
    for (int y = box.y; y < box.y + box.h; y += 2)
        for (int x = box.x; x < box.x + box.w; x += 2)
            changed += run.At(a, float(x), float(y)) != run.At(b, float(x), float(y));
    return changed;
}

} // namespace game::test
