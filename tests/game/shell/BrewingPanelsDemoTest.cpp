// The brewing room's panels on the demo's data in a real game window: the
// recipe book finds its hint clip; the potions shelf opens the stand, whose
// flasks belong to the cork station, and is disabled over it; the bellows
// and the cork station are registered with their unique ids.

#include <gtest/gtest.h>

#include <string>

#include "game/brewing/ProgressMinigame.h"
#include "game/brewing/ProgressMinigameCork.h"
#include "game/brewing/ProgressNotepad.h"
#include "game/brewing/ProgressWindow.h"
#include "game/shell/CustomBlockRouting.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

TEST_F(GameWindowTest, TheBrewingRoomsBookShelfAndStationsComeFromTheDemoData)
{
    // The blocks the program registers at its start.
    RegisterCustomBlocks();
    CGameWindow& window = NewWindow();
    window.Start();
    window.EnterProgressLevel();
    Run(100);
    ASSERT_EQ(Top(), "ms_witches_house_fireplace");
    CProgressMinigamesManager& manager = window.GetProgressSystem().GetMinigamesManager();
    ASSERT_NE(manager.GetNotepad(), nullptr);
    EXPECT_NE(manager.GetNotepad()->GetHintClip(), nullptr);

    std::string ids;
    for (const auto& station : manager.GetMinigames())
        ids += std::string(station->GetUniqueId().c_str()) + " ";
    EXPECT_NE(ids.find("blow "), std::string::npos) << ids;
    EXPECT_NE(ids.find("cork "), std::string::npos) << ids;
    const CProgressMinigameCork* cork = nullptr;
    for (const auto& station : manager.GetMinigames())
        if (auto* found = dynamic_cast<const CProgressMinigameCork*>(station.get()))
            cork = found;
    ASSERT_NE(cork, nullptr);
    EXPECT_EQ(cork->GetFlasks().size(), 2u);

    // The shelf at the bottom left opens the stand and is disabled over it.
    CPotionsButton& shelf = window.GetProgressSystem().GetWindow().GetPotionsButton();
    EXPECT_EQ(shelf.GetState(), CPotionsButton::Normal);
    ASSERT_TRUE(window.OnClick({383.0f, 957.0f}));
    Run(100);
    EXPECT_EQ(Top(), CPotionsButton::kStandSceneId);
    EXPECT_EQ(shelf.GetState(), CPotionsButton::Disabled);
    window.GetSceneViewManager().CloseMinisceneByName(mw::core::CFixedString88(CPotionsButton::kStandSceneId));
    Run(100);
    EXPECT_EQ(Top(), "ms_witches_house_fireplace");
    EXPECT_EQ(shelf.GetState(), CPotionsButton::Normal);

}

} // namespace
} // namespace game::test
