// The logo splash over a real device: its timeline (start delay, fade in,
// full, fade out, next logo), a run with no logo file, and clicks that skip
// the logos; it takes every mouse event while it runs.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "anim/ClipObject.h"
#include "core/TimeManager.h"
#include "game/menus/Branch.h"
#include "gui/ImageWidget.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/support/TempDir.h"

namespace game::test
{
namespace
{

// These tests drive the logo splash with a hand-moved clock, so its timing is exact. SetUp
// prepares a renderer, moves into the data folder and installs a time manager that reads the
// fixture's clock; all of this must come before a splash is constructed. Each test then advances
// time through Step and reads the remaining logos, the picture's alpha and the finished flag.
// TearDown undoes the global settings.
class Branch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Created on the first SetUp and never deleted, so the tests of this fixture share one
        // window.
        static mw::test::CRendererWindow* screen = new mw::test::CRendererWindow(640, 360, 1920, 1080);
        ASSERT_TRUE(screen->Ready());
        m_Before = std::filesystem::current_path();
        // Logo files are named by relative paths, so the working directory decides whether they
        // are found.
        std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
        m_Time = std::make_unique<mw::core::CTimeManager>([this] { return m_ClockMs; });
        m_Time->Update();
        mw::misc::anim::SetClipTimeManager(m_Time.get());
    }
    void TearDown() override
    {
        // The manager dies with the fixture, so the global pointer to it is cleared first.
        mw::misc::anim::SetClipTimeManager(nullptr);
        std::filesystem::current_path(m_Before);
    }

    // The clock moves before the manager reads it, and the splash updates last, so it sees the new
    // time.
    void Step(CBranch& splash, int ms)
    {
        m_ClockMs += ms;
        m_Time->Update();
        splash.UpdateTree();
    }
    static int Alpha(const CBranch& splash) { return splash.GetImage()->GetColor().a; }

    std::filesystem::path m_Before;
    std::unique_ptr<mw::core::CTimeManager> m_Time;
    double m_ClockMs = 1000;
};

TEST_F(Branch, EachLogoFadesInStaysAndFadesOutAfterTheStartDelay)
{
    auto splash = mw::misc::CCountedRef<CBranch>(new CBranch());
    ASSERT_EQ(splash->GetLogoCount(), 2) << "the demo's logos";
    EXPECT_EQ(splash->GetImage()->GetWidth(), 512.0f);
    EXPECT_EQ(splash->GetImage()->GetX(), (1920.0f - 512.0f) / 2.0f);
    struct Mark
    {
        int stepMs;
        int logos;
        int alpha;
    };
    // Steps of 100 ms: the delay takes 700 ms and one frame more.
    const Mark marks[] = {
        {700, 2, 0}, {100, 2, 0},     {500, 2, 127}, {500, 2, 255},  {2000, 2, 255},
        {500, 2, 127}, {400, 2, 25}, {100, 1, 0},    {1000, 1, 255}, {3000, 0, 0},
    };
    int t = 0;
    for (const Mark& mark : marks)
    {
        // Each stepMs must be a multiple of 100: 250 would run three steps, 300 ms, while t grows
        // by 250.
        for (int done = 0; done < mark.stepMs; done += 100)
            Step(*splash, 100);
        t += mark.stepMs;
        EXPECT_EQ(splash->GetLogoCount(), mark.logos) << t;
        // Halfway through a fade the exact alpha is 127.5, hence the tolerance of one.
        EXPECT_NEAR(Alpha(*splash), mark.alpha, 1) << t;
    }
    EXPECT_FALSE(splash->IsFinished());
    // The last logo went at 8800 ms, but finishing takes one more update.
    Step(*splash, 20);
    EXPECT_TRUE(splash->IsFinished());
}

TEST_F(Branch, WithoutLogoFilesItFinishesRightAfterTheStartDelay)
{
    mw::test::CTempDir empty;
    std::filesystem::current_path(empty.Path());
    auto splash = mw::misc::CCountedRef<CBranch>(new CBranch());
    EXPECT_EQ(splash->GetLogoCount(), 0);
    EXPECT_FALSE(splash->AddLogo("branch/logo1.jpg"));
    for (int t = 0; t < 700; t += 100)
        Step(*splash, 100);
    EXPECT_FALSE(splash->IsFinished());
    Step(*splash, 100);
    EXPECT_FALSE(splash->IsFinished()) << "the frame that ends the delay does nothing else";
    Step(*splash, 100);
    EXPECT_TRUE(splash->IsFinished());
}

TEST_F(Branch, AClickSkipsToTheNextLogoAndEveryMouseEventIsTaken)
{
    auto splash = mw::misc::CCountedRef<CBranch>(new CBranch());
    ASSERT_EQ(splash->GetLogoCount(), 2);
    // The delay uses 800 ms of these 2000, so the first logo has run for 1200 ms and is past its
    // fade in.
    for (int t = 0; t < 2000; t += 100)
        Step(*splash, 100);
    EXPECT_GT(Alpha(*splash), 0);
    EXPECT_TRUE(splash->OnMouseMove({10, 10}, 0, 0));
    EXPECT_TRUE(splash->OnMouseUp({10, 10}, 0, 0, 0));
    EXPECT_TRUE(splash->OnMouseDoubleClick({10, 10}, 0, 0));
    // The broadcast phase changes nothing.
    EXPECT_TRUE(splash->OnMouseDown({10, 10}, 0, 0, 1));
    EXPECT_EQ(splash->GetLogoCount(), 2);

    EXPECT_TRUE(splash->OnMouseDown({10, 10}, 0, 0, 0));
    EXPECT_EQ(splash->GetLogoCount(), 1);
    // The skipped logo's leftover time is dropped, and the next one gets its full duration.
    EXPECT_EQ(splash->GetRemaining(), CBranch::kLogoMs);
    EXPECT_EQ(Alpha(*splash), 0) << "the next logo fades in from nothing";
    EXPECT_TRUE(splash->OnMouseDown({10, 10}, 0, 0, 0));
    EXPECT_EQ(splash->GetLogoCount(), 0);
    EXPECT_FALSE(splash->IsFinished());
    // With every logo gone the next update finishes it.
    Step(*splash, 20);
    EXPECT_TRUE(splash->IsFinished());
}

} // namespace
} // namespace game::test
