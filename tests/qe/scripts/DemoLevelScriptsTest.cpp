// The demo's levels played through their scripts: the demo's
// data/properties/quest.xml compiled into the world and the script image,
// a level built with its scripts, and played by clicks on its objects with
// the hand and with the items it hands out, until its last block completes
// the level: Level1, whose only custom block is the tutorial's question; Level2's loft, which keeps the ring
// lock off the player's path. The
// game's own commands (take, remove, open_scene, say, complete_level, ...)
// and the lock puzzle are stand-ins that do the least the level needs: a
// taken object is hidden and held as an item, a removed one leaves the
// inventory, opened scenes are shown.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "qe/scripts/AvailableBlocks.h"
#include "qe/scripts/MinigameBlock.h"
#include "tests/qe/scripts/ScriptedQuestTest.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;

const char kYard[] = "s_mill_yard";
const char kInterior[] = "s_mill_interior";
const char kToolbox[] = "ms_toolbox";
const char kNiche[] = "ms_lantern_niche";
const char kBedroom[] = "ms_bedroom_bed";
const char kKey[] = "s_mill_yard/key";
const char kOilCan[] = "s_mill_yard/oil_can";
const char kCrowbar[] = "ms_toolbox/crowbar";
const char kMatches[] = "s_mill_interior/matches";

class DemoLevelScripts : public CScriptedQuestTest
{
protected:
    explicit DemoLevelScripts(const char* level = "Level1")
    {
        Build(ReadFileBytes(std::filesystem::path(MW_SOURCE_DIR) / "data/properties/quest.xml"),
              {"witch_lock", "puzzle_game", "tutorial_mode_choice", "tutorial_step", "open_progress_window",
               "event_listener"}, level);
    }

    // A click on an object of the scene shown on top, as the scene offers it
    // to its scripts once the object is under the pointer.
    bool Click(const char* object, const char* item = "")
    {
        qe::CScene* top = GetStandInGame().Top();
        qe::CSceneObject* target = top ? top->FindObject(CFixedString88(object)) : nullptr;
        EXPECT_NE(target, nullptr) << object;
        return target && top->GetScripts()->OnClick(*target, CFixedString88(item));
    }
    // Clicks and plays the frames until no tree runs.
    void Use(const char* object, const char* item = "")
    {
        ASSERT_TRUE(Click(object, item)) << object << " with '" << item << "'";
        ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock)) << object;
    }
    int Hover(int x, int y, qe::CScene** scene = nullptr)
    {
        qe::CScene& top = *GetStandInGame().Top();
        top.UpdateHover(x, y, CFixedString88());
        qe::CSceneObject* object = nullptr;
        const int kind = top.GetHoverTarget(object);
        if (scene)
            *scene = top.GetHoverScene();
        return kind;
    }
    bool Flag(const char* scene, const char* object, uint16_t flag) const
    {
        return m_Quest->Object(scene, object)->HasStateFlag(flag);
    }
    const std::vector<std::string>& Said() const { return GetStandInGame().Said; }
    std::string LastSaid() const { return Said().empty() ? std::string() : Said().back(); }
    std::string TopId() const { return TextOf(GetStandInGame().Top()->GetId()); }
};

TEST_F(DemoLevelScripts, LevelOnePlaysToItsEnd)
{
    ASSERT_TRUE(m_Quest->Valid());
    CStandInGame& game = GetStandInGame();
    game.Open(m_Quest->Quest().GetPlaceholderScene());
    ASSERT_EQ(TopId(), kYard);
    // No minigame waits in Level1, only the tutorial's question, which the
    // level plays on beside (its lessons wait for the answer); the hint
    // button is unlocked at once.
    EXPECT_EQ(game.CustomBlocks, std::vector<std::string>{"tutorial_mode_choice"});
    ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock));

    // The yard: the crow guards the cart; the boards want a tool.
    EXPECT_FALSE(Click("oil_can"));
    EXPECT_FALSE(Click("boards"));
    EXPECT_FALSE(Click("boards", kOilCan));
    EXPECT_EQ(Hover(1600, 780), 0) << "the toolbox is out of reach";
    Use("well");
    EXPECT_EQ(Said(), std::vector<std::string>{"200"});

    // The bell startles the crow; while the bell rings nothing else is taken.
    ASSERT_TRUE(Click("bell"));
    EXPECT_TRUE(m_Quest->Quest().IsScriptRunning());
    EXPECT_FALSE(Click("crow"));
    ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock));
    EXPECT_TRUE(Flag(kYard, "crow", qe::StateHidden));
    EXPECT_FALSE(Click("crow")) << "once flown, the crow is not offered";
    EXPECT_FALSE(Click("bell"));
    qe::CScene* opens = nullptr;
    EXPECT_EQ(Hover(1600, 780, &opens), 5);
    EXPECT_EQ(opens, m_Quest->Scene(kToolbox));

    Use("key");
    Use("oil_can");
    EXPECT_EQ(game.Inventory, (std::vector<std::string>{kKey, kOilCan}));
    EXPECT_TRUE(Flag(kYard, "oil_can", qe::StateHidden));
    Use("well", kOilCan);
    EXPECT_EQ(LastSaid(), "201");

    // The toolbox: the oil can does not open the lid, the key does and is
    // used up; then the crowbar is taken and the toolbox closes.
    ASSERT_TRUE(GetStandInGame().Top()->OnClick(1600, 780, CFixedString88()));
    ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock));
    ASSERT_EQ(TopId(), kToolbox);
    EXPECT_FALSE(Click("lid", kOilCan));
    EXPECT_FALSE(Click("lid"));
    Use("lid", kKey);
    EXPECT_TRUE(Flag(kToolbox, "lid", qe::StateHidden));
    EXPECT_EQ(game.Inventory, std::vector<std::string>{kOilCan});
    Use("crowbar");
    EXPECT_EQ(game.Inventory, (std::vector<std::string>{kOilCan, kCrowbar}));
    ASSERT_EQ(TopId(), kYard) << "the emptied toolbox closes by itself";

    // The crowbar pries the boards off and is used up; the door opens the mill.
    EXPECT_EQ(Hover(1160, 785), 0);
    Use("boards", kCrowbar);
    EXPECT_TRUE(Flag(kYard, "boards", qe::StateHidden));
    EXPECT_FALSE(Flag(kYard, "door_open", qe::StateHidden));
    EXPECT_EQ(game.Inventory, std::vector<std::string>{kOilCan});
    EXPECT_EQ(Hover(1160, 785, &opens), 4);
    EXPECT_EQ(opens, m_Quest->Scene(kInterior));
    ASSERT_TRUE(GetStandInGame().Top()->OnClick(1160, 785, CFixedString88()));
    ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock));
    ASSERT_EQ(TopId(), kInterior);
    EXPECT_EQ(LastSaid(), "206") << "the first look round the mill";

    // Inside: the mouse guards the matches and comes back each time it is shooed.
    Use("matches");
    EXPECT_EQ(LastSaid(), "204");
    Use("mouse");
    Use("mouse");
    Use("matches");
    EXPECT_EQ(game.Inventory, (std::vector<std::string>{kOilCan, kMatches}));
    EXPECT_FALSE(Click("mouse")) << "with the matches gone the mouse is left alone";
    Use("sacks", kMatches);
    EXPECT_EQ(LastSaid(), "210");

    // Up the stair the miller's bedroom: his letter is read once and put
    // away, his portrait looked at once; the stair leads down again.
    EXPECT_EQ(Hover(1730, 690, &opens), 4);
    EXPECT_EQ(opens, m_Quest->Scene(kBedroom));
    ASSERT_TRUE(GetStandInGame().Top()->OnClick(1730, 690, CFixedString88()));
    ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock));
    ASSERT_EQ(TopId(), kBedroom);
    EXPECT_FALSE(Click("letter", kMatches));
    Use("letter");
    EXPECT_EQ(LastSaid(), "1014");
    EXPECT_TRUE(Flag(kBedroom, "letter", qe::StateHidden));
    Use("portrait");
    EXPECT_EQ(LastSaid(), "1015");
    EXPECT_FALSE(Click("portrait")) << "the memorial is written once";
    EXPECT_EQ(Hover(390, 870, &opens), 4);
    EXPECT_EQ(opens, m_Quest->Scene(kInterior));
    ASSERT_TRUE(GetStandInGame().Top()->OnClick(390, 870, CFixedString88()));
    ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock));
    ASSERT_EQ(TopId(), kInterior);

    // The niche: oil first, then the matches light the lantern and the level ends.
    ASSERT_TRUE(GetStandInGame().Top()->OnClick(1240, 385, CFixedString88()));
    ASSERT_EQ(TopId(), kNiche);
    Use("lantern", kMatches);
    EXPECT_EQ(LastSaid(), "205") << "no oil in the lantern yet";
    Use("lantern", kOilCan);
    EXPECT_FALSE(Flag(kNiche, "oil", qe::StateHidden));
    EXPECT_EQ(game.LevelsCompleted, 0);
    Use("lantern", kMatches);
    EXPECT_FALSE(Flag(kNiche, "light", qe::StateHidden));
    EXPECT_TRUE(Flag(kNiche, "wisp", qe::StateHidden));
    EXPECT_EQ(LastSaid(), "209");
    EXPECT_EQ(game.LevelsCompleted, 1);
    EXPECT_TRUE(game.Inventory.empty());

    // Every tree has ended, and each end was a moment to save.
    EXPECT_EQ(m_Quest->Scripts().GetRunningTreeCount(), 0);
    EXPECT_GT(m_Quest->Saves(), 10);
    EXPECT_EQ(game.Opened, (std::vector<std::string>{kYard, kToolbox, kInterior, kBedroom, kInterior, kNiche}));
    EXPECT_FALSE(m_Log.Contains("is not registered")) << m_Log.Text();
}

class DemoLevelTwoScripts : public DemoLevelScripts
{
protected:
    DemoLevelTwoScripts() : DemoLevelScripts("Level2") {}
};

TEST_F(DemoLevelTwoScripts, TheLoftsChestOpensItsStarLock)
{
    ASSERT_TRUE(m_Quest->Valid());
    CStandInGame& game = GetStandInGame();
    game.Open(m_Quest->Quest().GetPlaceholderScene());
    ASSERT_EQ(TopId(), "s_mill_loft");
    ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock));
    // The chest opens its star lock.
    GetStandInGame().Top()->OnClick(1250, 870, CFixedString88());
    ASSERT_TRUE(m_Quest->RunUntilIdle(m_Clock));
    EXPECT_EQ(TopId(), "ms_star_chest");
    EXPECT_EQ(game.LevelsCompleted, 0);
}

} // namespace
