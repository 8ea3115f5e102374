// The bedroom's dialogue in the real program, in a real X window, with
// xdotool: a new player's game with the developer keys on; the notes given
// (F4) and the map revealed (M), the map takes the player to the miller's
// bedroom; a click on the rocking chair starts the ghost's dialogue, whose
// lines are clicked through as they are logged; a click on the chair again offers the hero's replies, and the
// one about the lantern is answered. Every click is aimed by the program's
// log. PNG dumps of the window stay beside the test (dialogue-*.png). Runs
// where an X display is set and xdotool and xwd are installed; skipped
// elsewhere.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/game/minigames/Level2RunX11.h"
#include "tests/game/shell/GameRunX11.h"

namespace game::test
{
namespace
{

TEST(DialoguePlayX11, TheGhostIsHeardOutAndAReplyIsPicked)
{
    if (!CanDriveX11())
        GTEST_SKIP() << "needs an X display, xdotool and xwd";
    CDemoRun demo("Ada");
    ASSERT_TRUE(demo.Ready()) << demo.Failure();
    CGameRun& run = demo.Run();

    // The notepad gets its notes (F4) and the map every place (M); the
    // map's bedroom takes the player there. Keys sent while the tutorial's
    // question is still closing are lost: until the map opens they are
    // sent again.
    bool mapOpened = false;
    for (int i = 0; i < 5 && !mapOpened; ++i)
    {
        ASSERT_TRUE(run.Do("windowfocus --sync %w key F4 key m"));
        mapOpened = run.ClickUntil("hud map_button", "map opened", 3);
    }
    ASSERT_TRUE(mapOpened) << run.Log();
    ASSERT_TRUE(run.ClickUntil("map location ms_bedroom_bed", "top scene ms_bedroom_bed", 15)) << run.Log();

    // The chair starts the dialogue: the hero speaks first.
    ASSERT_TRUE(run.ClickUntil("scene object rocking_chair", "dialogue line 1 hero", 15)) << run.Log();
    // Lit up after 700 ms, the line is being said with its bubble.
    ASSERT_TRUE(run.Await("dialogue line 1 hero"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    run.Shoot("dialogue-hero.png");

    // Each click cuts the line being said; the next speaker's line is logged.
    const char* lines[] = {"dialogue line 2 character", "dialogue line 3 character", "dialogue line 4 hero",
                           "dialogue line 5 character", "dialogue finished miller_ghost"};
    for (const char* line : lines)
    {
        // A line may have come with the click before.
        bool heard = run.Count(line) > 0;
        for (int i = 0; i < 20 && !heard; ++i)
        {
            ASSERT_TRUE(run.ClickAt(960.0f + float(i % 3) * 4.0f, 300.0f));
            heard = run.Await(line, std::chrono::milliseconds(900));
        }
        ASSERT_TRUE(heard) << line << "\n" << run.Log();
        if (std::string(line) == "dialogue line 2 character")
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            run.Shoot("dialogue-ghost.png");
        }
    }

    // The chair again: the replies, "finish" last, then the one picked.
    ASSERT_TRUE(run.ClickUntil("scene object rocking_chair", "dialogue reply finish ", 15)) << run.Log();
    ASSERT_GT(run.BoxOf("dialogue reply ask_lantern").w, 0) << run.Log();
    ASSERT_GT(run.BoxOf("dialogue reply ask_pot").w, 0) << run.Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.Shoot("dialogue-replies.png");
    ASSERT_TRUE(run.ClickUntil("dialogue reply ask_lantern", "dialogue chose ask_lantern", 5)) << run.Log();
    ASSERT_TRUE(run.Await("dialogue finished miller_ghost_replies")) << run.Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    run.Shoot("dialogue-answer.png");
    EXPECT_EQ(run.Count("Error: no dialogue"), 0) << run.Log();
}

} // namespace
} // namespace game::test
