// Level2's three toggle locks played in a game window on the demo's data:
// each reached from the loft, won by clicks at the scene points of its
// parts, its block done and its follow-up run; the lock's state through the
// game's own save file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hud/SelfScalingClip.h"
#include "game/minigames/ArchivePlateGame.h"
#include "game/minigames/BellMinigame.h"
#include "game/minigames/CaveChest.h"
#include "game/minigames/MinigameKit.h"
#include "qe/scripts/MinigameBlock.h"
#include "tests/game/minigames/DemoMinigameWindow.h"

namespace game::test
{
namespace
{

class ToggleLocksDemoTest : public DemoMinigameWindowTest
{
protected:
    bool BlockDone(const char* guid) const
    {
        auto* block = dynamic_cast<qe::scripts::CMinigameBlock*>(Block(guid));
        return block && block->IsDone();
    }
    bool Shown(const char* id) const
    {
        const qe::CSceneObject* object = Part(id);
        EXPECT_NE(object, nullptr) << id;
        return object && !object->HasStateFlag(qe::StateHidden);
    }
    // Clicks the star (0-based) at its place in the chest's scene.
    void ClickStar(const CCaveChest& chest, size_t star)
    {
        const mw::core::CPointF at = chest.GetStarClip(star).GetRect()->GetLogical().centre;
        EXPECT_TRUE(ClickScene(at.x, at.y)) << "star " << star + 1;
    }
    // The bells to pull, once each, to make every bell ring (a search over
    // the subsets of pulls, as the bells are few).
    static std::vector<size_t> BellPulls(const CBellMinigame& bells)
    {
        const size_t count = bells.GetBellCount();
        for (uint32_t set = 0; set < (1u << count); ++set)
        {
            std::vector<bool> on;
            for (size_t b = 0; b < count; ++b)
                on.push_back(bells.IsOn(b));
            std::vector<size_t> pulls;
            for (size_t b = 0; b < count; ++b)
            {
                if ((set & (1u << b)) == 0)
                    continue;
                pulls.push_back(b);
                on[b] = !on[b];
                for (int32_t link : bells.GetLinks(b))
                    on[size_t(link)] = !on[size_t(link)];
            }
            if (std::find(on.begin(), on.end(), false) == on.end())
                return pulls;
        }
        ADD_FAILURE() << "the bells cannot all ring";
        return {};
    }
};

TEST_F(ToggleLocksDemoTest, TheStarChestOpensByClicksAndEndsTheLevel)
{
    ASSERT_TRUE(Open("ms_star_chest"));
    CCaveChest* chest = MinigameOf<CCaveChest>("BStarChest");
    ASSERT_NE(chest, nullptr);
    ASSERT_EQ(chest->GetStarCount(), 8u);
    Frames(3);
    EXPECT_TRUE(Window().GetHud().IsInMinigameMode());
    // The stars that differ from the sign: lit ones to put out, dark ones to light.
    const std::vector<size_t> wrong = {1, 2, 4, 5, 7};
    for (size_t star : wrong)
    {
        ASSERT_FALSE(chest->IsWon());
        Frames(2);
        ClickStar(*chest, star);
    }
    // Won by the last click; the minigame goes once its block is done.
    EXPECT_TRUE(chest->IsWon());
    Frames(3);
    EXPECT_TRUE(BlockDone("BStarChest"));
    EXPECT_EQ(MinigameOf<CCaveChest>("BStarChest"), nullptr);
    EXPECT_TRUE(Shown("chest_glow"));
    RunScripts(8000);
    Frames(100);
    EXPECT_NE(Log().find("game ended Level2"), std::string::npos) << Log().substr(Log().size() - 6000);
}

TEST_F(ToggleLocksDemoTest, ThePlateBoxOpensByClicksAndClosesBehindItsReward)
{
    ASSERT_TRUE(Open("ms_plate_box"));
    CArchivePlateGame* plates = MinigameOf<CArchivePlateGame>("BPlateBox");
    ASSERT_NE(plates, nullptr);
    std::vector<int> onTrue;
    for (int p = 0; p < CArchivePlateGame::kPlates; ++p)
        if (plates->GetFace(p) == 1)
            onTrue.push_back(p);
    ASSERT_FALSE(onTrue.empty());
    // The break button first: nothing differs from the start, nothing turns.
    // The plates let every click go on to the scene.
    ClickPart("plate_break");
    for (int p = 0; p < CArchivePlateGame::kPlates; ++p)
        EXPECT_FALSE(plates->IsTurning(p));
    for (int p : onTrue)
    {
        const std::string id = (p < 9 ? "plate_areas/0" : "plate_areas/") + std::to_string(p + 1);
        ClickPart(id);
        EXPECT_TRUE(plates->IsTurning(p)) << id;
    }
    EXPECT_FALSE(plates->IsWon()) << "the plates are still turning";
    Frames(55);
    EXPECT_TRUE(BlockDone("BPlateBox"));
    EXPECT_TRUE(Shown("plate_glow"));
    RunScripts(8000);
    EXPECT_EQ(Top(), kLoft) << "the box closes after its reward";
}

TEST_F(ToggleLocksDemoTest, TheBellFrameRingsByClicksAndClosesBehindItsReward)
{
    ASSERT_TRUE(Open("ms_bell_frame"));
    CBellMinigame* bells = MinigameOf<CBellMinigame>("BBellFrame");
    ASSERT_NE(bells, nullptr);
    ASSERT_EQ(bells->GetBellCount(), 5u);
    // A wrong pull first, then the lever puts it right.
    ASSERT_TRUE(ClickPart("bell_area_1"));
    Frames(45);
    ASSERT_TRUE(ClickPart("bell_drop_area"));
    EXPECT_TRUE(Shown("bell_drop_button/down"));
    Frames(20);
    EXPECT_TRUE(Shown("bell_drop_button/normal"));
    const std::vector<size_t> pulls = BellPulls(*bells);
    ASSERT_FALSE(pulls.empty());
    for (size_t bell : pulls)
    {
        EXPECT_TRUE(ClickPart("bell_area_" + std::to_string(bell + 1)));
        Frames(45);
    }
    Frames(3);
    EXPECT_TRUE(BlockDone("BBellFrame"));
    EXPECT_TRUE(Shown("bell_glow"));
    RunScripts(8000);
    EXPECT_EQ(Top(), kLoft);
}

TEST_F(ToggleLocksDemoTest, TheLocksStatesComeBackFromTheGamesSave)
{
    ASSERT_TRUE(Open("ms_plate_box"));
    ClickPart("plate_areas/02");
    Frames(55);
    ASSERT_TRUE(Open("ms_bell_frame"));
    ASSERT_TRUE(ClickPart("bell_area_2"));
    Frames(45);
    ASSERT_TRUE(Open("ms_star_chest"));
    ClickStar(*MinigameOf<CCaveChest>("BStarChest"), 1);
    Frames(3);
    Window().GetSceneViewManager().CloseAllMiniscenes();
    Frames(3);
    ASSERT_EQ(Top(), kLoft);
    ASSERT_TRUE(Window().Serialize());

    NewWindow({"Level2"}).Start();
    Frame();
    EXPECT_NE(Log().find("game restored Level2"), std::string::npos);
    ASSERT_TRUE(Open("ms_plate_box"));
    CArchivePlateGame* plates = MinigameOf<CArchivePlateGame>("BPlateBox");
    ASSERT_NE(plates, nullptr);
    EXPECT_EQ(plates->GetFace(1), 0) << "the turned plate";
    EXPECT_EQ(plates->GetStartFace(1), 1) << "the layout the break button returns to";
    ASSERT_TRUE(Open("ms_bell_frame"));
    CBellMinigame* bells = MinigameOf<CBellMinigame>("BBellFrame");
    ASSERT_NE(bells, nullptr);
    EXPECT_EQ((std::vector<bool>{bells->IsOn(0), bells->IsOn(1), bells->IsOn(2), bells->IsOn(3), bells->IsOn(4)}),
              (std::vector<bool>{false, true, false, false, false}));
    EXPECT_TRUE(Shown("bell_2/02"));
    ASSERT_TRUE(Open("ms_star_chest"));
    CCaveChest* chest = MinigameOf<CCaveChest>("BStarChest");
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->IsLit(1));
}

} // namespace
} // namespace game::test
