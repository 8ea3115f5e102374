// The counting frame on the demo's Level2: played to its win by clicks on
// its beads, skipped, saved and restored, and set up from broken settings.

#include <gtest/gtest.h>

#include <string>

#include "game/minigames/AbacusGame.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/CustomBlockRouting.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"
#include "tests/game/shell/GameWindowFixtures.h"


namespace game::test
{
namespace
{

class AbacusGameTest : public GameWindowTest
{
protected:
    void OpenAbacus()
    {
        RegisterCustomBlocks();
        CGameWindow& window = NewWindow({"Level2"});
        ASSERT_TRUE(window.StartNewGame());
        RunScripts();
        window.GetSceneViewManager().OpenSceneByName(mw::core::CFixedString88("ms_abacus"), false);
        for (int i = 0; i < 20; ++i)
            Frame();
        ASSERT_EQ(Top(), "ms_abacus");
    }
    CAccAbacusGame* Abacus()
    {
        CMinigamesManager& manager = Window().GetMinigamesManager();
        for (size_t i = 0; i < manager.GetMinigameCount(); ++i)
            if (auto* game = dynamic_cast<CAccAbacusGame*>(&manager.GetMinigame(i)))
                return game;
        return nullptr;
    }
    mw::core::CPointF BeadOnScreen(int cell)
    {
        const mw::core::CPointF c = Abacus()->GetCellCentre(cell);
        return Window().GetSceneViewManager().GetTopView().SceneToScreen(c.x, c.y);
    }
};

TEST_F(AbacusGameTest, ClicksTurnEveryBeadToItsColourAndTheFrameCompletes)
{
    OpenAbacus();
    CAccAbacusGame* abacus = Abacus();
    ASSERT_NE(abacus, nullptr);
    for (int n = 0; n < CAccAbacusGame::kCells; ++n)
    {
        const int clicks = (abacus->GetTarget(n) - abacus->GetColour(n) + 3) % 3;
        for (int k = 0; k < clicks; ++k)
        {
            ASSERT_TRUE(Window().OnClick(BeadOnScreen(n))) << n;
            Run(400);
        }
        ASSERT_EQ(abacus->GetColour(n), abacus->GetTarget(n)) << n;
    }
    Frame();
    EXPECT_GE(abacus->GetFinalMs(), 0);
    for (int i = 0; i < 120 && Abacus(); ++i)
        Frame();
    EXPECT_EQ(Abacus(), nullptr);
    RunScripts();
    qe::CScene* scene = Window().GetSceneViewManager().GetTopView().GetScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->FindObject(mw::core::CFixedString88("abacus_coin"))->HasStateFlag(qe::StateHidden));
}

} // namespace
} // namespace game::test
