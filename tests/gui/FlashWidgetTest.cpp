// The Flash widget: the movie's rectangle of the player's texture stretched
// over the widget, the player polled by the widget's update, and the kind
// made by the factory showing nothing until a movie is loaded.

#include "gui/FlashWidget.h"

#include <gtest/gtest.h>

#include "gui/BaseWindow.h"
#include "gui/FrameworkWidgets.h"
#include "platform/flash/FlashControl.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/WidgetFrame.h"
#include "tools/swfgen/SwfWriter.h"

namespace mw::test
{
namespace
{

using misc::CCountedRef;
using namespace mw::tools::swf;

// The time the movie player sees, in milliseconds. It moves when a test adds to it, so playback
// never depends on how fast the machine draws.
uint32_t g_Now = 0;
uint32_t TestClock()
{
    return g_Now;
}

class FlashWidget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_Screen.Ready())
            GTEST_SKIP() << "no device";
        // Installed before any movie is loaded, so that playback is timed by g_Now from its start.
        // TearDown takes it out again.
        mw::platform::flash::SetMovieClock(TestClock);
        m_Root->SetSize(640, 360);
        // A 320 x 180 movie: blue, with a red box from (100, 50) to (140, 90);
        // two frames at 10 per second.
        CSwfWriter movie(320, 180, 10);
        movie.SetBackground(0, 0, 255);
        // Fill styles count from 1 in a shape, and 0 means no fill, so the last argument of
        // Rectangle below picks this red.
        CShapeBuilder box({SolidFill({255, 0, 0, 255})});
        box.Rectangle(100, 50, 40, 40, 1);
        movie.DefineShape(1, box);
        // Placed once: the display list carries over from frame to frame, so both frames show the
        // same box.
        movie.PlaceObject2(1, 1, nullptr, nullptr, false);
        movie.ShowFrame();
        movie.ShowFrame();
        const std::vector<uint8_t> bytes = movie.Finish(true);
        m_Dir.Write("movies/intro.swf", std::string(bytes.begin(), bytes.end()));
        // Entered once the file is written, so that the tests can name the movie by a relative
        // path. As m_Here is declared after m_Dir, it is destroyed first.
        m_Here = std::make_unique<CWorkingDir>(m_Dir.Path());
    }
    void TearDown() override { mw::platform::flash::SetMovieClock(nullptr); }

    std::vector<uint32_t> Draw() { return DrawWidgetFrame(m_Screen, *m_Root); }

    CRendererWindow m_Screen{640, 360, 640, 360};
    CCountedRef<gui::CBaseWindow> m_Root = Make<gui::CBaseWindow>(Name("root"));
    CTempDir m_Dir;
    std::unique_ptr<CWorkingDir> m_Here;
};

TEST_F(FlashWidget, AMovieOfHalfTheWidgetsSizeIsDrawnScaledByTwo)
{
    // The widget starts at the movie's own size. Enlarging it below leaves the movie's rectangle
    // at 320 x 180, so the picture is stretched by 640 / 320 = 2 both ways.
    CCountedRef<gui::CFlashWidget> widget(
        new gui::CFlashWidget(u"movies/intro.swf", 320, 180, "", Name("movie"), 1, 0));
    EXPECT_EQ(widget->GetWidth(), 320);
    EXPECT_EQ(widget->GetHeight(), 180);
    widget->SetSize(640, 360);
    m_Root->AddChild(widget);
    const std::vector<uint32_t> p = Draw();
    struct Probe
    {
        unsigned x, y;
        uint32_t rgb;
    };
    // The box covers (200, 100) to (280, 180) on the screen.
    const Probe probes[] = {
        {203, 103, 0xFF0000}, {277, 177, 0xFF0000}, {240, 140, 0xFF0000}, {196, 140, 0x0000FF},
        {284, 140, 0x0000FF}, {240, 96, 0x0000FF},  {240, 184, 0x0000FF}, {2, 2, 0x0000FF},
        {637, 357, 0x0000FF},
    };
    // The probes near an edge keep 3 or 4 pixels away from it, such as 203 inside and 196 outside
    // the left edge at 200, so that blending along the scaled edge does not count.
    for (const Probe& probe : probes)
        EXPECT_TRUE(RgbNear(m_Screen.At(p, probe.x, probe.y), probe.rgb, 16))
            << probe.x << "," << probe.y << " is " << std::hex << m_Screen.At(p, probe.x, probe.y);
}

TEST_F(FlashWidget, UpdateStopsAMovieThatEndedAndLoadMovieSizesTheWidget)
{
    gui::CWidgetFactory factory;
    gui::RegisterFlashWidget(factory);
    CCountedRef<gui::CWidget> made(factory.Create(Name("flash_widget")));
    auto* widget = dynamic_cast<gui::CFlashWidget*>(made.Get());
    ASSERT_NE(widget, nullptr);
    m_Root->AddChild(made);
    // Without a movie the player has no surface, and both Update and drawing must cope with that.
    EXPECT_EQ(widget->GetPlayer().GetSurface(false), nullptr);
    widget->Update();
    const std::vector<uint32_t> empty = Draw();
    EXPECT_EQ(m_Screen.At(empty, 240, 140), 0x000000u) << "nothing shown before a movie is loaded";

    widget->LoadMovie(u"movies/intro.swf", 320, 180, "");
    EXPECT_EQ(widget->GetWidth(), 320);
    EXPECT_EQ(widget->GetHeight(), 180);
    EXPECT_EQ(widget->GetPlayer().GetState(), graphics::CFlash::kPlaying);
    // Two frames at 10 per second last 200 ms. At 100 the second frame is still due its time; at
    // 200 the movie is over, and the next Update notices it.
    g_Now += 100;
    widget->Update();
    EXPECT_EQ(widget->GetPlayer().GetState(), graphics::CFlash::kPlaying);
    g_Now += 100;
    widget->Update();
    EXPECT_EQ(widget->GetPlayer().GetState(), graphics::CFlash::kStopped) << "ended by itself";
    // Unscaled, the box covers (100, 50) to (140, 90), so (120, 70) is its middle. A stopped
    // player must keep its surface for this to be red.
    const std::vector<uint32_t> p = Draw();
    EXPECT_TRUE(RgbNear(m_Screen.At(p, 120, 70), 0xFF0000, 16)) << "the rewound movie still shows at 1:1";
}

} // namespace
} // namespace mw::test
