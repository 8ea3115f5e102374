/*
 * Tests what a single minigame takes from its block and when it may act. Start builds a fresh
 * world from block scripts, which makes the minigames, and each Frame runs the quest's scripts
 * before the minigames' update. The tests then look at the values read at Init, at the hint and
 * music that depend on the block's conditions, and at a minigame that has no block.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/shell/MemberCalls.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "tests/game/minigames/MinigameFixtures.h"

namespace game::test
{
namespace
{

class MinigameTest : public MinigamesFixture
{
};

// Missing and unreadable values fall back to defaults: description 0 and volume 1. A description
// reads its leading digits, so "42abc" gives 42. GetBlockValue has to agree with the name, so it
// too must pick the last of repeated keys.
TEST_F(MinigameTest, InitReadsTheCommonKeysTheLastOfARepeatedKeyWinning)
{
    const struct
    {
        const char* name;
        mw::test::Arguments arguments;
        int32_t description;
        const char* gameName;
        const char* music;
        float volume;
        bool hint;
    } cases[] = {
        {"none", {}, 0, "", "", 1.0f, false},
        {"all", {{"description", "617"}, {"name", "chest"}, {"music", "mg_theme"}, {"music_volume", "0.5"},
                 {"hint_object", "look1"}}, 617, "chest", "mg_theme", 0.5f, true},
        {"leading digits", {{"description", "42abc"}}, 42, "", "", 1.0f, false},
        {"no number", {{"description", "abc"}, {"music_volume", "loud"}}, 0, "", "", 1.0f, false},
        {"a volume of 0 plays at full volume", {{"music_volume", "0"}}, 0, "", "", 1.0f, false},
        {"repeated", {{"name", "first"}, {"description", "1"}, {"name", "second"}, {"description", "2"}}, 2,
         "second", "", 1.0f, false},
        {"an object the scene lacks", {{"hint_object", "nowhere"}}, 0, "", "", 1.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case builds its world anew, so the pointers of the case before are dead and the
        // minigame has to be looked up again.
        Start({{"SA", MinigameBlock("M", "test_game", c.arguments)}});
        CTestMinigame& game = *Game("M");
        EXPECT_TRUE(game.Loaded);
        EXPECT_EQ(game.GetDescription(), c.description);
        EXPECT_STREQ(game.GetName().c_str(), c.gameName);
        EXPECT_STREQ(game.GetMusic().c_str(), c.music);
        EXPECT_FLOAT_EQ(game.GetMusicVolume(), c.volume);
        qe::CSceneObject* look = World().Scene("s_a")->FindObject(mw::core::CFixedString88("look1"));
        // The item passed in makes no difference here: the answer is the object named by the
        // block, or null if the scene has none of that name.
        EXPECT_EQ(game.GetHintObject(mw::core::CFixedString88("any_item")), c.hint ? look : nullptr);
        EXPECT_STREQ(game.GetBlockValue("name"), c.gameName);
    }
}

// GetHintObject answers whatever the conditions are, while GetHintObjectIfAvailable stays null
// until the door's block is done. The pending flag of the music goes with an update in which the
// minigame is attached and available.
TEST_F(MinigameTest, TheHintAndTheMusicWaitForTheBlocksConditions)
{
    const std::string door =
        R"(<action_block guid="XDoor" object="door" active_object=""><correct_commands><mark name="door"/></correct_commands></action_block>)";
    Start({{"SA", door + MinigameBlock("M", "test_game", {{"hint_object", "look2"}, {"music", "mg_theme"}},
                                       "<condition_inputs><i guid=\"XDoor\"/></condition_inputs>") +
                      MinigameBlock("MQuiet", "test_game", {{"name", "quiet"}})},
           {"SB", MinigameBlock("MAway", "test_game", {{"music", "mg_theme"}})}});
    CTestMinigame& game = *Game("M");
    EXPECT_NE(game.GetHintObject(mw::core::CFixedString88("")), nullptr);
    EXPECT_EQ(game.GetHintObjectIfAvailable(), nullptr);
    EXPECT_FALSE(game.IsAvailable());
    Frame();
    EXPECT_TRUE(game.IsMusicPending()) << "its conditions are not met";
    EXPECT_FALSE(Game("MQuiet")->IsMusicPending()) << "no music: the flag goes on the first qualifying update";

    // Clicking the door completes XDoor, the one input that M waits for. The hint is there at
    // once, before another Frame, but the music needs one.
    ASSERT_TRUE(World().Click("s_a", "door"));
    EXPECT_EQ(game.GetHintObjectIfAvailable(), World().Scene("s_a")->FindObject(mw::core::CFixedString88("look2")));
    Frame();
    EXPECT_FALSE(game.IsMusicPending());
    // Not attached: it waits.
    Manager().Update(20);
    // MAway has no conditions to wait for, but its scene s_b is not on top, so updates pass it by.
    EXPECT_TRUE(Game("MAway")->IsMusicPending());
}

// The minigame is made by hand, without block or Init, and driven through resize, attach and
// update. The scene is started without scripts just to have a view to attach to.
TEST_F(MinigameTest, ALaidOutMinigameWithNoSettingsNeitherFailsNorWins)
{
    Start({{"SA", ""}});
    CTestMinigame game;
    game.Resize(1920, 1080, 1.0f);
    game.Attach(View());
    game.Update(20);
    // Whether the click is taken is left open; what must not happen is that it wins.
    EXPECT_FALSE(game.OnMouseClick({150, 150}) && game.IsWon());
    EXPECT_FALSE(game.IsWon());
    EXPECT_FALSE(game.IsAvailable()) << "no block";
    EXPECT_FALSE(game.IsOnFullScreenScene());
    EXPECT_EQ(game.GetHintObject(mw::core::CFixedString88("")), nullptr);
    // The manager does not know this minigame, so the test itself has to undo the attach.
    game.Detach();
}

} // namespace
} // namespace game::test
