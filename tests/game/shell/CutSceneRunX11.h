#pragma once

// The demo's cut scene at the end of Level1 watched and answered in a real
// window, as a player would: the story's video skipped by its skip text,
// the choice's answer clicked once its video loops, then the answer's video
// left to play to its end. Every click is aimed by what the program logs
// ("cut scene skip ...", "cut scene choice <k> ..."). Screenshots are kept
// under the prefix when it is not empty.

#include <string>

#include "tests/game/shell/GameRunX11.h"

namespace game::test
{

// The answer's video: 3 for the first choice, 4 for the second.
inline int CutSceneAnswerVideo(int choice) { return choice == 0 ? 3 : 4; }

// Empty when the cut scene was played through; else what went wrong.
inline std::string PlayLanternCutScene(const CGameRun& run, int choice, const std::string& shots = "")
{
    if (!run.Await("cut scene video 1"))
        return "the story's video did not start";
    // Its subtitles fade in over 400 ms.
    if (!shots.empty())
        run.Shoot(shots + "-story.png");
    if (!run.ClickUntil("cut scene skip", "cut scene video 2", 5, std::chrono::milliseconds(4000)))
        return "the skip did not lead to the choice";
    if (!shots.empty())
        run.Shoot(shots + "-choice.png");
    const std::string answer = "cut scene video " + std::to_string(CutSceneAnswerVideo(choice));
    if (!run.ClickUntil("cut scene choice " + std::to_string(choice), answer, 5, std::chrono::milliseconds(4000)))
        return "the choice did not lead to its answer";
    if (!shots.empty())
        run.Shoot(shots + "-answer.png");
    if (!run.Await("cut scene ended"))
        return "the cut scene did not end";
    return {};
}

} // namespace game::test
