// One instance per product: a second process of the same product ends at
// once and brings the first to the front; with an empty product any number
// run. The second process is this test program again, running only the
// disabled child test below.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/app/AppFixture.h"

namespace mw::test
{
namespace
{

using SingleInstance = CAppFixture;

// Starts a second process in the folder (its "game.xml"), with the same
// instance locks, that expects Init to give `initResult`; its exit code.
int RunSecondInstance(const std::filesystem::path& folder, bool initResult)
{
    const std::string command = "MW_INSTANCE_CHILD_DIR='" + folder.string() + "' MW_INSTANCE_CHILD_INIT=" +
                                (initResult ? "1" : "0") + " XDG_DATA_HOME='" + (folder / "child-appdata").string() +
                                "' /proc/" + std::to_string(getpid()) +
                                "/exe --gtest_also_run_disabled_tests "
                                "--gtest_filter=SingleInstanceChild.DISABLED_RunsAsSecondProcess >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstanceChild, DISABLED_RunsAsSecondProcess)
{
    const char* folder = std::getenv("MW_INSTANCE_CHILD_DIR");
    const char* expected = std::getenv("MW_INSTANCE_CHILD_INIT");
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(expected, nullptr);
    std::filesystem::current_path(folder);
    const auto start = std::chrono::steady_clock::now();
    CTestApplication app;
    app.SetSystemIntegration(std::make_unique<core::CStandaloneApplicationWindows>(false));
    EXPECT_EQ(app.Init(), std::string(expected) == "1");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(SingleInstance, SecondInstanceEndsAndBringsTheFirstToTheFront)
{
    CTestApplication& app = Start();
    ShowWindow(Window(), SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(Window()));
    ASSERT_NE(m_Platform->GetNotifyMessage(), 0u);

    EXPECT_EQ(RunSecondInstance(m_Dir.Path(), false), 0);
    // The hand-over arrives through the message queue.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (IsIconic(Window()) && std::chrono::steady_clock::now() < deadline)
        RunPasses({});
    EXPECT_FALSE(IsIconic(Window()));
    EXPECT_NE(std::find(app.messages.begin(), app.messages.end(), m_Platform->GetNotifyMessage()),
              app.messages.end());

    // Once the first has shut down, the product may start again.
    DestroyApp();
    EXPECT_EQ(RunSecondInstance(m_Dir.Path(), true), 0);
}

TEST_F(SingleInstance, EmptyProductLetsAnyNumberRun)
{
    WriteGameXml(R"(<?xml version="1.0"?><settings company="MwTests" product=""/>)");
    Start();
    EXPECT_EQ(m_Platform->GetNotifyMessage(), 0u);
    EXPECT_EQ(RunSecondInstance(m_Dir.Path(), true), 0);
    EXPECT_EQ(RunSecondInstance(m_Dir.Path(), true), 0);
}

} // namespace
} // namespace mw::test
