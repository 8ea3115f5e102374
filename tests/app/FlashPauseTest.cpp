// The application pauses every movie player when it stops running and
// resumes them when it runs again, once per change however many reasons
// there are to be paused.

#include <string>
#include <vector>

#include "graphics/Flash.h"
#include "tests/app/AppFixture.h"
#include "tools/swfgen/SwfWriter.h"

namespace mw::test
{
namespace
{

using FlashPause = CAppFixture;

TEST_F(FlashPause, DeactivatingAndMinimisingPauseMoviesOnceAndReturningResumesThem)
{
    CTestApplication& app = Start();
    tools::swf::CSwfWriter movie(16, 16, 10);
    movie.ShowFrame();
    movie.ShowFrame();
    const std::vector<uint8_t> bytes = movie.Finish(true);
    m_Dir.Write("movie.swf", std::string(bytes.begin(), bytes.end()));
    graphics::CFlash player(u"movie.swf", 16, 16, "");
    ASSERT_EQ(player.GetState(), graphics::CFlash::kPlaying);

    RunPasses({Message(WM_ACTIVATEAPP, FALSE)});
    EXPECT_EQ(player.GetState(), graphics::CFlash::kPaused);
    ShowWindow(Window(), SW_MINIMIZE);
    EXPECT_EQ(player.GetPauseCount(), 1) << "paused once";
    EXPECT_EQ(player.GetVariable(u"pause_count"), u"1");

    RunPasses({Message(WM_ACTIVATEAPP, TRUE)});
    EXPECT_EQ(player.GetState(), graphics::CFlash::kPaused) << "still minimised";
    ShowWindow(Window(), SW_RESTORE);
    EXPECT_TRUE(app.IsRunning());
    EXPECT_EQ(player.GetState(), graphics::CFlash::kPlaying);
    EXPECT_EQ(player.GetPauseCount(), 0);
    EXPECT_EQ(player.GetVariable(u"pause_count"), u"0");
}

} // namespace
} // namespace mw::test
