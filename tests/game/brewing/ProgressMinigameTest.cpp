// How long the brewing stations wait for a clip: its longest play-once
// object, measured on the demo's own clips.

#include <gtest/gtest.h>

#include <filesystem>

#include "anim/Clip.h"
#include "game/brewing/ProgressMinigame.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/DemoResources.h"

namespace
{

TEST(ProgressMinigame, AClipLastsAsLongAsItsLongestPlayOnceObject)
{
    mw::test::CWorkingDir cwd(std::filesystem::path(MW_SOURCE_DIR) / "data");
    ASSERT_TRUE(mw::test::LoadDemoResources());
    const struct
    {
        const char* clip;
        int32_t ms;
    } cases[] = {
        // One object with keypoints up to 1000 ms, played once.
        {"guifx_minigame_button_help_click", 1000},
        {"progress_button_skip_progress", 1000},
        // A looping glow and a still picture: nothing to wait for.
        {"guifx_minigame_skip_active", 0},
        {"progress_button_skip", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.clip);
        mw::misc::anim::CClip clip;
        ASSERT_TRUE(clip.Load(mw::core::CFixedString88(c.clip), true));
        EXPECT_EQ(game::GetClipDuration(clip), c.ms);
    }
    EXPECT_EQ(game::GetClipDuration(mw::misc::anim::CClip()), 0);
}

} // namespace
