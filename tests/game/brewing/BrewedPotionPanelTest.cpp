// The brewed-potion panel: shown while brewing is closed it enters the
// Progress level first; it is modal; OK puts the potion into the inventory
// without a flight, completes the recipe and closes the miniscenes on the
// second frame after, swallowing clicks until then; a path that names
// nothing still completes the recipe.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DeclarationRegistry.h"
#include "core/StringTable.h"
#include "game/brewing/BrewedPotionPanel.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/Inventory.h"
#include "game/hud/ItemInHand.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "tests/anim/SurfaceFixtures.h"
#include "graphics/FontManager.h"
#include "tests/game/hud/HudSounds.h"
#include "tests/graphics/FontFixtures.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using namespace mw::test;
using game::CBrewedPotionPanel;
using mw::core::CFixedString88;

// The panel's background (600 x 500) and button strip, the potion picture.
struct CPanelData
{
    CPanelData()
    {
        ready = sounds.ready && DeclareSurfaces(sounds.dir.Path(), {{"windows_window_game_mode", 600, 500},
                                                                    {"windows_button_left", 400, 60},
                                                                    {"windows_button_left_back", 90, 50},
                                                                    {"potion_picture", 64, 96},
                                                                    {"face", 256, 256}});
        // The three fonts (every character 10 wide, lines 20 high) and the texts.
        sounds.dir.Write("fonts/measuring.xml", WriteFontXml(MeasuringFont()));
        std::string fonts = "<?xml version=\"1.0\"?>\n<fonts>";
        for (const char* font : {"font24_title", "font24_window_text_black", "font24_window_button_all"})
            fonts += std::string("<font id=\"") + font + "\" image=\"face\" file=\"fonts/measuring.xml\"/>";
        fonts += "</fonts>\n";
        registry.LoadXml(fonts.data(), fonts.size(), nullptr);
        mw::core::CFontManager::GetInstance().LoadGroup(registry, nullptr);
        const std::string strings = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings><s id='55'>OK</s>"
                                    "<s id='758'>Brewed</s><s id='421'>A potion</s><s id='2215'>Rust</s></strings>\n";
        ready = ready && mw::core::CStringTable::GetInstance().BuildFromXml(strings.data(), strings.size()) &&
                mw::core::CFontManager::GetInstance().FindFont("font24_title") != nullptr;
    }
    CHudSoundFolder sounds{{"add_to_inventory", "button_press", "button_over"}};
    // The fonts' declarations, kept while the fonts are in use.
    mw::core::CDeclarationRegistry registry;
    bool ready = false;
};

CPanelData& Data()
{
    static CPanelData s_Data;
    return s_Data;
}

class CBrewing : public game::CProgressSystem
{
public:
    qe::CSceneObject* FindLevelObject(const mw::core::CFixedString& path) const override
    {
        return quest ? quest->FindObjectByPath(path) : nullptr;
    }
    void EnterProgressLevel() override
    {
        ++enters;
        Open();
    }
    void OnPotionBrewed() override { ++brewed; }
    void CloseAllMiniscenes() override { ++closes; }

    qe::CQuest* quest = nullptr;
    int enters = 0;
    int brewed = 0;
    int closes = 0;
};

class BrewedPotionPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data().ready);
        QuestObjectDesc picture = ImageDesc("__inv", "pi", "potion_picture", 100, 100, 64, 96);
        picture.Hint = "$2215";
        QuestSceneDesc scene = SceneOf("Level2_hall", {GroupDesc("potion", "pg", {picture})});
        quest = BuildQuest(database, {scene}, "Level2");
        ASSERT_NE(quest, nullptr);
        brewing.quest = quest.get();
        inventory.Init(&hand, nullptr);
        panel.Init(&brewing, &inventory);
        panel.Resize(1920, 1080, 1.0f);
    }
    // A point on the OK button, which sits 175 below the design centre.
    static constexpr mw::core::CPointF kOnOk{960.0f, 715.0f};

    qe::CQuestDatabase database;
    std::unique_ptr<qe::CQuest> quest;
    CBrewing brewing;
    game::CItemInHand hand;
    game::CInventory inventory;
    CBrewedPotionPanel panel;
};

TEST_F(BrewedPotionPanel, ShownWhileBrewingIsClosedItEntersTheProgressLevelFirst)
{
    panel.Show(CFixedString88("Level2_hall/potion"));
    EXPECT_EQ(brewing.enters, 1);
    EXPECT_TRUE(panel.IsVisible());
    ASSERT_NE(panel.GetPotion(), nullptr);
    EXPECT_NE(panel.GetPicture().GetSurface(), nullptr);
    EXPECT_EQ(panel.GetPotionName(), u"Rust");
    // Open already: no second entry.
    panel.Show(CFixedString88("Level2_hall/potion"));
    EXPECT_EQ(brewing.enters, 1);
}

TEST_F(BrewedPotionPanel, OkAddsThePotionWithoutAFlightAndClosesTheMiniscenesOnTheSecondFrame)
{
    panel.Show(CFixedString88("Level2_hall/potion"));
    ASSERT_TRUE(panel.GetOkButton().HitTest(int32_t(kOnOk.x), int32_t(kOnOk.y)));
    qe::CSceneObject* potion = panel.GetPotion();

    // Modal: a click beside the button is taken and changes nothing.
    EXPECT_TRUE(panel.OnMouseClick({100.0f, 100.0f}));
    EXPECT_TRUE(panel.OnMouseMove({100.0f, 100.0f}));
    EXPECT_TRUE(panel.IsVisible());
    EXPECT_EQ(brewing.brewed, 0);

    EXPECT_TRUE(panel.OnMouseClick(kOnOk));
    EXPECT_FALSE(panel.IsVisible());
    EXPECT_EQ(brewing.brewed, 1);
    ASSERT_TRUE(inventory.Contains(potion));
    ASSERT_EQ(inventory.GetCell(0).object, potion);
    // Shown at once: no flight brings it.
    EXPECT_EQ(inventory.GetCell(0).hidden, 0);

    EXPECT_TRUE(panel.OnMouseClick(kOnOk));
    panel.Update(16);
    EXPECT_EQ(brewing.closes, 0);
    EXPECT_TRUE(panel.OnMouseClick({100.0f, 100.0f}));
    panel.Update(16);
    EXPECT_EQ(brewing.closes, 1);
    EXPECT_FALSE(panel.OnMouseClick(kOnOk));
    EXPECT_FALSE(panel.OnMouseMove(kOnOk));
    panel.Update(16);
    EXPECT_EQ(brewing.closes, 1);
    EXPECT_EQ(brewing.brewed, 1);
}

TEST_F(BrewedPotionPanel, APathThatNamesNothingStillCompletesTheRecipe)
{
    panel.Show(CFixedString88("Level2_hall/nothing"));
    EXPECT_EQ(panel.GetPotion(), nullptr);
    EXPECT_TRUE(panel.GetPotionName().empty());
    EXPECT_TRUE(panel.OnMouseClick(kOnOk));
    EXPECT_EQ(brewing.brewed, 1);
    EXPECT_EQ(inventory.GetItemCount(), 0);
}

} // namespace
