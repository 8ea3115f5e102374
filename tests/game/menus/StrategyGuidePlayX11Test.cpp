// The strategy guide in the real program, in a real X window, with xdotool:
// in Level1 the HUD's compass opens the guide on its contents, "next" turns
// to the first chapter's spread and a chapter link jumps to the third, and
// "close" brings the yard back. Every click is aimed by the program's log;
// PNG dumps stay beside the test (guide-*.png). Runs where an X display is
// set and xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include "tests/game/shell/GamePlayerX11.h"
#include "tests/game/shell/GameRunX11.h"
#include "tests/game/shell/GameX11Fixture.h"

namespace game::test
{
namespace
{

using StrategyGuideX11 = GameX11Test;

TEST_F(StrategyGuideX11, TheCompassOpensTheGuideWhosePagesTurnAndCloseBackToTheYard)
{
    CGameRun& run = Run();
    const CPlayer player(run);
    ASSERT_TRUE(player.PlayAsNewPlayer("Ada")) << run.Log();
    ASSERT_TRUE(run.Await("hud compass_button")) << run.Log();
    const Screenshot yard = run.Shoot("guide-yard.png");

    ASSERT_TRUE(run.ClickUntil("hud compass_button", "strategy guide page -2")) << run.Log();
    ASSERT_TRUE(run.Await("layout strategy_guide_window next_button")) << run.Log();
    const SBox contents = run.BoxOf("layout strategy_guide_window contents");
    const Screenshot shownContents = run.Shoot("guide-contents.png");
    EXPECT_GT(ChangedPixels(run, yard, shownContents, contents), contents.w * contents.h / 4 / 10)
        << "the guide is not shown";

    ASSERT_TRUE(run.ClickUntil("layout strategy_guide_window next_button", "strategy guide page 0")) << run.Log();
    const SBox page = run.BoxOf("layout strategy_guide_window left_page");
    const Screenshot firstSpread = run.Shoot("guide-first-spread.png");
    EXPECT_GT(ChangedPixels(run, shownContents, firstSpread, page), page.w * page.h / 4 / 20)
        << "the first spread looks like the contents";

    ASSERT_TRUE(run.ClickUntil("layout strategy_guide_window button_contents", "strategy guide page -2"))
        << run.Log();
    ASSERT_TRUE(run.ClickUntil("layout strategy_guide_window link_chap3", "strategy guide page ")) << run.Log();
    run.Shoot("guide-third-chapter.png");

    ASSERT_TRUE(run.Click(run.BoxOf("layout strategy_guide_window close_button")));
    // The yard's sky and hints move on, so the test is that the pages are gone.
    bool closed = false;
    for (int i = 0; i < 20 && !closed; ++i)
        closed = ChangedPixels(run, firstSpread, run.Shoot("guide-closed.png"), page) > page.w * page.h / 4 / 3;
    EXPECT_TRUE(closed) << "the guide still covers the yard";
}

} // namespace
} // namespace game::test
