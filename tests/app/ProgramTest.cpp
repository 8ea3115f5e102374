// The game's version report; and, for any application of the framework (the
// showcase beside its data), a headless run ended by a termination signal
// and a real X window under Xvfb whose screenshot shows the letterboxed
// frame before Alt+F4 closes it.

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/app/ProgramFixtures.h"

namespace mw::test
{
namespace
{

constexpr const char* kVersionLines = "Brivora Moonwick Elderwyn 5316\n"
                                      "Moonwick Framework Library 1.4.2:22753 (stable, branches)\n"
                                      "Moonwick Framework Quest Engine 2.1.2:19947 (stable, branches)";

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
    ASSERT_TRUE(std::filesystem::exists(kShowcase)) << kShowcase;
    CProgramFolders folders(kShowcase);
    // Started from elsewhere: the program finds its data beside itself.
    const pid_t pid = Spawn(folders.Command("offscreen"));
    ASSERT_GT(pid, 0);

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
    ASSERT_TRUE(std::filesystem::exists(kShowcase)) << kShowcase;
    CProgramFolders folders(kShowcase);
    const std::filesystem::path out = folders.Dir().Path();
    folders.Dir().Write("xvfb.sh", kXvfbScript);
    // A white desktop, so that the window's black bars stand out.
    const Finished run = RunAndWait("cd '" + out.string() + "' && " + folders.Environment() + " OUT='" + out.string() +
                                    "' PROGRAM='" + kShowcase.string() +
                                    "' xvfb-run -a -s '-screen 0 1920x1080x24 -wr -nolisten tcp' sh xvfb.sh");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_FALSE(std::filesystem::exists(out / "failure.txt")) << ReadFileBytes(out / "program.txt");
    EXPECT_EQ(ReadFileBytes(out / "exit.txt"), "0\n") << ReadFileBytes(out / "program.txt");

    // Kept beside the test for a look: convert xwd:showcase-screen.xwd showcase-screen.png
    std::filesystem::copy_file(out / "screen.xwd", "showcase-screen.xwd",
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
