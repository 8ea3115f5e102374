// The brewing room's panels on the demo's data in a real game window: the
// recipe book holds a tab and a page for each demo recipe, its pages' picture
// pairs match the recipes' ingredients, and its close bookmark closes it;
// the potions shelf opens the stand, whose flasks belong to the cork
// station, and is disabled over it; the bellows and the cork station are
// registered with their unique ids.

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
    ASSERT_NE(manager.GetNotepad(), nullptr) << Log();
    const CProgressNotepad& book = *manager.GetNotepad();
    ASSERT_EQ(book.GetEntries().size(), 2u);
    // A picture pair per ingredient of the recipe, in the recipes' order.
    EXPECT_EQ(book.GetEntries()[0]->recipeId.view(), "potion_of_light");
    EXPECT_EQ(book.GetEntries()[0]->big.size(), 3u);
    EXPECT_EQ(book.GetEntries()[1]->recipeId.view(), "potion_of_rust");
    EXPECT_EQ(book.GetEntries()[1]->big.size(), 4u);
    EXPECT_NE(book.GetHintClip(), nullptr);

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

    // The book opens from the mantel; its close bookmark closes it, a click beside it does not.
    ASSERT_TRUE(ClickObject("to_book"));
    Run(100);
    ASSERT_EQ(Top(), CProgressNotepad::kBookSceneId);
    window.GetProgressSystem().OnMouseMove({960.0f, 140.0f});
    EXPECT_FALSE(book.IsBookmarkHovered());
    window.OnClick({960.0f, 140.0f});
    Run(100);
    ASSERT_EQ(Top(), CProgressNotepad::kBookSceneId);
    window.GetProgressSystem().OnMouseMove({1380.0f, 245.0f});
    EXPECT_TRUE(book.IsBookmarkHovered());
    ASSERT_TRUE(window.OnClick({1380.0f, 245.0f}));
    Run(100);
    EXPECT_EQ(Top(), "ms_witches_house_fireplace");
}

} // namespace
} // namespace game::test
