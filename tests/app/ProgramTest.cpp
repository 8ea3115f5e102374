// The built program beside its demo data: the version report, a headless
// run ended by a termination signal, and a real X window under Xvfb whose
// screenshot shows the letterboxed frame before Alt+F4 closes it.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

extern char** environ;

namespace mw::test
{
namespace
{

const std::filesystem::path kProgram = std::filesystem::path(MW_DEMO_DIR) / "elderwyn";

constexpr const char* kVersionLines = "Brivora Moonwick Elderwyn 5316\n"
                                      "Moonwick Framework Library 1.4.2:22753 (stable, branches)\n"
                                      "Moonwick Framework Quest Engine 2.1.2:19947 (stable, branches)";

// A program's standard output and error together, and its exit code.
struct Finished
{
    std::string output;
    int exitCode = -1;
};

Finished RunAndWait(const std::string& command)
{
    Finished result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.output.append(buffer, count);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Private folders for the per-user data and the instance locks.
class CProgramFolders
{
public:
    CProgramFolders()
    {
        std::filesystem::create_directories(m_Dir.Path() / "run");
        chmod((m_Dir.Path() / "run").c_str(), 0700);
    }
    std::string Environment() const
    {
        return "XDG_DATA_HOME='" + (m_Dir.Path() / "appdata").string() + "' XDG_RUNTIME_DIR='" +
               (m_Dir.Path() / "run").string() + "' ALSOFT_DRIVERS=null";
    }
    std::string Log() const { return ReadFileBytes(m_Dir.Path() / "appdata" / "Brivora" / "Elderwyn" / "log.mwlog"); }
    const CTempDir& Dir() const { return m_Dir; }

private:
    CTempDir m_Dir;
};

TEST(Program, VersionAnywhereOnTheCommandLineShowsTheVersionBox)
{
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
    for (const char* arguments : {"--version", "x--versiony", "play --version now"})
    {
        // Headless, the box is written to standard error as "caption: text".
        const Finished run = RunAndWait("SDL_VIDEODRIVER=offscreen '" + kProgram.string() + "' " + arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments;
        EXPECT_EQ(run.output, std::string("Version: ") + kVersionLines + "\n") << arguments;
    }
}

TEST(Program, HeadlessRunEndsCleanlyOnATerminationSignal)
{
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
    CProgramFolders folders;
    // Started from elsewhere: the program finds its data beside itself.
    const std::string command = "cd '" + folders.Dir().Path().string() + "' && " + folders.Environment() +
                                " SDL_VIDEODRIVER=offscreen exec '" + kProgram.string() + "'";
    pid_t pid = 0;
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ), 0);

    // Running frames once the window and the device exist.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (folders.Log().find("change screen mode complete") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string log = folders.Log();
    for (const char* line : {"[app][1]: app created", "[app][1]: app init complete...", "[app][1]: screen mode changed",
                             "[app][1]: shutdown complete...", "[app][1]: app destroyed"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_NE(log.find("m_Width=1024 m_Height=768 m_IsFullscreen=0"), std::string::npos) << log;
}

// An X window dump: its size and 0xRRGGBB pixels, rows from the top.
struct Screenshot
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(uint32_t x, uint32_t y) const { return pixels.at(size_t(y) * width + x); }
};

uint32_t BigEndian32(const std::string& bytes, size_t at)
{
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

// The channel of a pixel value under a mask, as 0..255.
uint32_t Channel(uint32_t value, uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const uint32_t bits = mask >> shift;
    return ((value & mask) >> shift) * 255u / bits;
}

// Reads a true-colour dump of 24 or 32 bits per pixel as xwd writes it;
// false for anything else.
bool ReadXwd(const std::string& bytes, Screenshot& shot)
{
    constexpr size_t kHeaderFields = 25;
    if (bytes.size() < kHeaderFields * 4)
        return false;
    auto field = [&](size_t index) { return BigEndian32(bytes, index * 4); };
    const uint32_t headerSize = field(0);
    const uint32_t width = field(4);
    const uint32_t height = field(5);
    const bool msbFirst = field(7) != 0;
    const uint32_t bitsPerPixel = field(11);
    const uint32_t bytesPerLine = field(12);
    const uint32_t masks[3] = {field(14), field(15), field(16)};
    const uint32_t colors = field(19);
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || headerSize < kHeaderFields * 4 || width == 0 ||
        colors > 65536)
        return false;
    const uint32_t pixelBytes = bitsPerPixel / 8;
    if (bytesPerLine < width * pixelBytes)
        return false;
    const uint64_t start = uint64_t(headerSize) + uint64_t(colors) * 12;
    if (start + uint64_t(bytesPerLine) * height > bytes.size())
        return false;
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const size_t at = size_t(start) + size_t(y) * bytesPerLine + size_t(x) * pixelBytes;
            uint32_t value = 0;
            for (uint32_t i = 0; i < pixelBytes; ++i)
                value |= uint32_t(uint8_t(bytes[at + i])) << (msbFirst ? 8 * (pixelBytes - 1 - i) : 8 * i);
            shot.pixels[size_t(y) * width + x] =
                (Channel(value, masks[0]) << 16) | (Channel(value, masks[1]) << 8) | Channel(value, masks[2]);
        }
    return true;
}

// "KEY=value" lines into a map.
std::map<std::string, int> ReadShellValues(const std::string& text)
{
    std::map<std::string, int> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
    }
    return values;
}

constexpr const char* kXvfbScript = R"(#!/bin/sh
# Runs in the X server: starts the program, waits for its window and a few
# frames, takes the geometry and a dump of the screen, then closes the
# window with Alt+F4 and writes the program's exit code.
cd "$OUT"
SDL_VIDEODRIVER=x11 timeout 60 "$PROGRAM" > program.txt 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Elderwyn' | head -n 1)
[ -n "$wid" ] || { kill $pid; echo "no window" > failure.txt; exit 0; }
sleep 2
xdotool getwindowgeometry --shell "$wid" > geometry.txt
xwd -root -silent > screen.xwd
xdotool windowfocus --sync "$wid"
xdotool key alt+F4
wait $pid
echo $? > exit.txt
)";

TEST(Program, RealWindowShowsTheLetterboxedFrameAndClosesWithAltF4)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && "
                    "command -v xwd >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs xvfb-run, xdotool and xwd";
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
    CProgramFolders folders;
    const std::filesystem::path out = folders.Dir().Path();
    folders.Dir().Write("xvfb.sh", kXvfbScript);
    // A white desktop, so that the window's black bars stand out.
    const Finished run = RunAndWait("cd '" + out.string() + "' && " + folders.Environment() + " OUT='" + out.string() +
                                    "' PROGRAM='" + kProgram.string() +
                                    "' xvfb-run -a -s '-screen 0 1920x1080x24 -wr -nolisten tcp' sh xvfb.sh");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_FALSE(std::filesystem::exists(out / "failure.txt")) << ReadFileBytes(out / "program.txt");
    EXPECT_EQ(ReadFileBytes(out / "exit.txt"), "0\n") << ReadFileBytes(out / "program.txt");

    // Kept beside the test for a look: convert xwd:elderwyn-screen.xwd elderwyn-screen.png
    std::filesystem::copy_file(out / "screen.xwd", "elderwyn-screen.xwd",
                               std::filesystem::copy_options::overwrite_existing);
    Screenshot shot;
    ASSERT_TRUE(ReadXwd(ReadFileBytes(out / "screen.xwd"), shot));
    std::map<std::string, int> geometry = ReadShellValues(ReadFileBytes(out / "geometry.txt"));
    const int x = geometry["X"];
    const int y = geometry["Y"];
    // 1024 x 768 centred on the 1920 x 1080 screen.
    EXPECT_EQ(geometry["WIDTH"], 1024);
    EXPECT_EQ(geometry["HEIGHT"], 768);
    EXPECT_EQ(x, 448);
    EXPECT_EQ(y, 156);
    ASSERT_TRUE(x > 0 && y > 0 && x + 1024 < int(shot.width) && y + 768 < int(shot.height));

    constexpr uint32_t kWhite = 0xFFFFFF;
    constexpr uint32_t kBlack = 0x000000;
    constexpr uint32_t kBackdrop = 0x26345C;
    // The 16:9 virtual screen fills 1024 x 576 between bars of 96 rows.
    const struct
    {
        int dx;
        int dy;
        uint32_t colour;
    } probes[] = {
        {-8, 384, kWhite},    {512, 4, kBlack},    {512, 92, kBlack}, {5, 50, kBlack},  {512, 100, kBackdrop},
        {3, 384, kBackdrop},  {1020, 384, kBackdrop}, {512, 668, kBackdrop}, {512, 676, kBlack}, {1019, 763, kBlack},
        {512, 772, kWhite},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(shot.At(uint32_t(x + probe.dx), uint32_t(y + probe.dy)), probe.colour)
            << "window pixel " << probe.dx << ", " << probe.dy;
}

} // namespace
} // namespace mw::test
