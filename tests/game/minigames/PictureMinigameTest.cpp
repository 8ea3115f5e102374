// The reef picture on the demo's Level2: played to its win by clicks on its
// areas, its rules, skipped, saved and restored, and set up from broken data.

#include <gtest/gtest.h>

#include <string>

#include "game/minigames/PictureMinigame.h"
#include "game/shell/EventDispatcher.h"
#include "tests/game/minigames/CycleMinigameFixtures.h"

namespace game::test
{
namespace
{

class PictureMinigameTest : public CycleWindowTest
{
protected:
    CPictureMinigame* Picture() { return FirstMinigame<CPictureMinigame>(Window().GetMinigamesManager()); }
    bool ClickAt(const std::string& path)
    {
        const qe::CSceneObject* part = Part(path);
        EXPECT_NE(part, nullptr) << path;
        return part && ClickScene(part->GetPosition().x, part->GetPosition().y);
    }
};

TEST_F(PictureMinigameTest, ClicksSailTheBoatSetTheSkyAndTheLampAndTurnTheKeyToTheWin)
{
    OpenScene("ms_picture");
    CPictureMinigame* picture = Picture();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->IsSetUp());
    // The boat is boxed in; two flips open the way along the left and top.
    ClickAt("pic_stone_areas/2");
    ClickAt("pic_stone_areas/4");
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(picture->IsStoneUp(c), c == 7) << c;
    ASSERT_TRUE(ClickAt("pic_stone_areas/7"));
    EXPECT_TRUE(picture->IsBoatSelected());
    ASSERT_TRUE(ClickAt("pic_stone_areas/3"));
    EXPECT_EQ(picture->GetPath(), (std::vector<int>{3, 0, 1, 2}));
    Run(5000 + 4 * 520);
    EXPECT_TRUE(picture->IsStartEventFired());
    EXPECT_EQ(picture->GetBoatCell(), 2);
    EXPECT_TRUE(Shown("pic_boat/right"));

    ASSERT_TRUE(ClickAt("pic_lever_area"));
    Run(600);
    EXPECT_EQ(picture->GetLeverPosition(), 3);
    ASSERT_TRUE(ClickAt("pic_moon_sun_area"));
    EXPECT_TRUE(Shown("pic_moon_sun/02"));
    ASSERT_TRUE(ClickAt("pic_frame_area"));
    Run(1100);
    ASSERT_TRUE(ClickAt("pic_frame_area"));
    EXPECT_TRUE(Shown("pic_key_on_cursor"));
    // The first click opens the lock's door, the second puts the key in.
    EXPECT_FALSE(ClickAt("pic_lock_area"));
    ASSERT_TRUE(ClickAt("pic_lock_area"));
    // The key turns in the lock and the first beast shows for a while.
    Run(1300);
    EXPECT_TRUE(Shown("pic_beasts/04"));
    ASSERT_TRUE(ClickAt("pic_lock_area"));
    Run(800);
    ASSERT_TRUE(ClickAt("pic_lock_area"));
    EXPECT_TRUE(Shown("pic_beasts/02"));
    EXPECT_TRUE(picture->IsDone());
    for (int i = 0; i < 200 && Picture(); ++i)
        Frame();
    EXPECT_EQ(Picture(), nullptr);
    RunScripts();
    EXPECT_TRUE(Shown("pic_lamp_shine"));
    EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
}

} // namespace
} // namespace game::test
