// The notepad's map page: its settings and their caps, the progress slider,
// the saved state, and in a running game the visits, locks and travel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Settings.h"
#include "core/StringTable.h"
#include "game/hud/Map.h"
#include "qe/QuestDatabase.h"
#include "qe/StateBuffer.h"
#include "tests/game/hud/HudFixtures.h"
#include "tests/game/hud/HudDemoFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/QuestFixtures.h"

namespace game::test
{
namespace
{

// A place of the settings file with its member scenes.
std::string Entry(const std::string& level, const std::string& scene, int x, int y, int members = 0)
{
    std::string xml = "<loc level=\"" + level + "\" scene_id=\"" + scene + "\" string_id=\"1200\" posx=\"" +
                      std::to_string(x) + "\" posy=\"" + std::to_string(y) + "\" arrows_clip=\"\">";
    for (int m = 0; m < members; ++m)
        xml += "<m id=\"ms_" + scene + "_" + std::to_string(m) + "\"/>";
    return xml + "</loc>";
}

void Load(CMap& map, const std::string& entries)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n<map>" + entries + "</map>";
    mw::core::CSettings document;
    ASSERT_TRUE(document.LoadXmlFromMemory(xml.data(), xml.size()));
    map.LoadSettings(document);
}

TEST(MapPage, TheSettingsKeepTheChaptersPlacesUpToTheRecordsRoom)
{
    std::string entries;
    for (int i = 0; i < 70; ++i)
        entries += Entry("Level1", "s_" + std::to_string(i), 100 + i, 200, i == 3 ? 40 : 1);
    for (int i = 0; i < 3; ++i)
        entries += Entry("CE", "s_bonus" + std::to_string(i), 300, 400 + i);

    mw::test::CLogCapture log;
    CMap main;
    Load(main, entries);
    ASSERT_EQ(main.GetLocationCount(), size_t(CMap::kMaxLocations));
    EXPECT_EQ(main.GetLocation(63).sceneId.view(), "s_63");
    EXPECT_EQ(main.GetLocation(3).memberIds.size(), size_t(CMap::kMaxMembers));
    EXPECT_EQ(main.GetLocation(3).memberIds.back().view(), "ms_s_3_31");
    EXPECT_EQ(main.GetLocation(5).memberIds.size(), 1u);
    EXPECT_EQ(main.GetLocation(7).posX, 107);
    EXPECT_FALSE(main.GetLocation(7).hasArrows) << "an empty clip name is no arrows";
    EXPECT_TRUE(log.Contains("6 locations past the first 64, left out")) << log.Text();
    EXPECT_TRUE(log.Contains("location s_3 has 8 scenes past the first 32, left out")) << log.Text();
    EXPECT_TRUE(main.IsNotYet()) << "the main game waits for the bedroom";

    // The bonus chapter keeps only its own places, and shows them at once.
    CMap bonus(true);
    Load(bonus, entries);
    ASSERT_EQ(bonus.GetLocationCount(), 3u);
    EXPECT_EQ(bonus.GetLocation(2).posY, 402);
    EXPECT_FALSE(bonus.IsNotYet());
}

// The knob moves over 350 design units and shows the percentage; a maximum
// of 0 or less would divide by zero and is refused.
TEST(MapPage, ProgressStopsAtItsMaximumAndAZeroMaximumIsRefused)
{
    struct Case
    {
        const char* name;
        int32_t max;
        bool shown;
        std::vector<int32_t> adds;
        int32_t progress;
        int32_t wantMax;
        float knob;
        const char* knobText;
        const char* progressText;
    };
    const Case cases[] = {
        {"as built", 100, false, {}, 0, 100, -625.0f, "0%", ""},
        {"a part", 10, true, {4}, 4, 10, -485.0f, "40%", "Progress: 4/10"},
        {"capped at the maximum", 10, true, {7, 7}, 10, 10, -275.0f, "100%", "Progress: 10/10"},
        {"zero maximum keeps 100", 0, true, {30}, 30, 100, -520.0f, "30%", "Progress: 30/100"},
        {"negative maximum keeps 100", -5, false, {250}, 100, 100, -275.0f, "100%", ""},
        {"truncated", 3, true, {1}, 1, 3, -509.0f, "33%", "Progress: 1/3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMap map;
        map.SetProgressMax(c.max, c.shown);
        for (int32_t n : c.adds)
            map.AddProgress(n);
        EXPECT_EQ(map.GetProgress(), c.progress);
        EXPECT_EQ(map.GetProgressMax(), c.wantMax);
        EXPECT_FLOAT_EQ(map.GetKnobOffsetX(), c.knob);
        EXPECT_EQ(map.GetKnobText(), c.knobText);
        EXPECT_EQ(map.GetProgressText(), c.progressText);
    }
    CMap map;
    map.AddMorph();
    map.AddMorph();
    EXPECT_EQ(map.GetMorphText(), "2/51");
    // A lower maximum pulls the progress down with it.
    map.AddProgress(80);
    map.SetProgressMax(50, false);
    EXPECT_EQ(map.GetProgress(), 50);
    EXPECT_EQ(map.GetKnobText(), "100%");
}

TEST(MapPage, TheSavedStateIsItsDeclaredSizeAndReadsBackWhole)
{
    const std::string entries = Entry("Level1", "s_a", 100, 100) + Entry("Level1", "s_b", 500, 500) +
                                Entry("Level1", "s_c", 900, 900);
    CMap map;
    Load(map, entries);
    map.RevealAllScenes();
    map.LockScene(mw::core::CFixedString88("s_b"), 1202);
    map.AddMorph();
    map.AddProgress(42);
    qe::CStateWriter writer;
    writer.Allocate(size_t(map.GetSaveSize()));
    map.SaveState(writer);
    ASSERT_FALSE(writer.Failed());
    ASSERT_EQ(writer.GetLength(), size_t(CMap::kSaveSize));

    CMap loaded;
    Load(loaded, entries);
    qe::CStateReader reader(writer.GetData(), writer.GetLength());
    ASSERT_TRUE(loaded.LoadState(reader));
    EXPECT_EQ(reader.GetRemaining(), 0u);
    EXPECT_FALSE(loaded.IsNotYet());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(loaded.GetLocation(i).visited) << i;
    EXPECT_TRUE(loaded.GetLocation(1).locked);
    EXPECT_EQ(loaded.GetLocation(1).lockedText, 1202);
    EXPECT_FALSE(loaded.GetLocation(2).locked);
    EXPECT_EQ(loaded.GetMorphsFound(), 1);
    EXPECT_EQ(loaded.GetProgress(), 42);
    EXPECT_EQ(loaded.GetKnobText(), "42%");

    // Bytes cut short change nothing; a progress past the maximum is held to it.
    CMap cut;
    Load(cut, entries);
    qe::CStateReader shortReader(writer.GetData(), writer.GetLength() - 1);
    EXPECT_FALSE(cut.LoadState(shortReader));
    EXPECT_FALSE(cut.GetLocation(0).visited);
    EXPECT_TRUE(cut.IsNotYet());
    std::vector<uint8_t> damaged(writer.GetData(), writer.GetData() + writer.GetLength());
    damaged[size_t(CMap::kSaveSize) - 8] = 0xff;
    qe::CStateReader damagedReader(damaged.data(), damaged.size());
    ASSERT_TRUE(cut.LoadState(damagedReader));
    EXPECT_EQ(cut.GetProgress(), 100);

    // A writer without the room fails rather than writing part of it.
    qe::CStateWriter small;
    small.Allocate(size_t(CMap::kSaveSize) - 4);
    map.SaveState(small);
    EXPECT_TRUE(small.Failed());
}

// The map of the demo's level in a running game.
class MapPageTest : public CHudDemoTest
{
protected:
    void SetUp() override
    {
        CHudDemoTest::SetUp();
        if (HasFatalFailure())
            return;
        NewWindow().Start();
        Frame();
        Map().SetLevel(*Window().GetLevelQuest(), &Window().GetHud().GetInventory(), &Window());
        Map().Resize(1920, 1080, 1.0f);
    }

    CMap& Map() { return Window().GetHud().GetMap(); }
    qe::CScene& Scene(const char* id)
    {
        qe::CScene* scene = Window().GetLevelQuest()->FindScene(mw::test::HashedName(id));
        EXPECT_NE(scene, nullptr) << id;
        return *scene;
    }
    // The screen point of a location's anchor at 1920x1080.
    mw::core::CPointF Anchor(size_t index)
    {
        return {float(Map().GetLocation(index).posX), float(Map().GetLocation(index).posY)};
    }
    // The map opened as the notepad opens it, the pointer over the point.
    void OpenAt(mw::core::CPointF point)
    {
        Map().Refresh();
        Map().Open();
        Map().OnMouseMove(point);
    }
    // Sees the bedroom, which lets the main game's map show its places.
    void SeeTheBedroom()
    {
        qe::CQuestDatabase database;
        std::unique_ptr<qe::CQuest> quest =
            mw::test::BuildQuest(database, {mw::test::SceneOf("ms_bedroom_bed", {})}, "Home");
        ASSERT_NE(quest, nullptr);
        Map().MarkSceneVisited(*quest->FindScene(mw::test::HashedName("ms_bedroom_bed")));
    }
};

TEST_F(MapPageTest, NoPlaceIsVisitedBeforeTheBedroomWasSeen)
{
    // Level1's three places come first, then Level2's.
    ASSERT_GT(Map().GetLocationCount(), 3u);
    for (size_t i = 0; i < Map().GetLocationCount(); ++i)
        EXPECT_EQ(Map().GetLocation(i).level.view(), i < 3 ? "Level1" : "Level2") << i;
    EXPECT_EQ(Map().GetLocation(3).sceneId.view(), "s_mill_loft");
    EXPECT_EQ(Map().GetLocation(0).sceneId.view(), "s_mill_yard");
    EXPECT_EQ(Map().GetLocation(1).memberIds.at(0).view(), "ms_lantern_niche");
    EXPECT_EQ(Map().GetLocation(2).sceneId.view(), "ms_bedroom_bed");
    EXPECT_TRUE(Map().GetLocation(2).memberIds.empty());
    Map().MarkSceneVisited(Scene("s_mill_yard"));
    EXPECT_FALSE(Map().GetLocation(0).visited);
    EXPECT_TRUE(Map().IsNotYet());

    SeeTheBedroom();
    EXPECT_FALSE(Map().IsNotYet());
    EXPECT_FALSE(Map().GetLocation(0).visited) << "the bedroom belongs to no place of the map";
    EXPECT_FALSE(Map().GetLocation(2).visited) << "a bedroom of another quest is not the level's";
    // A member scene makes its place visited.
    Map().MarkSceneVisited(Scene("ms_lantern_niche"));
    EXPECT_TRUE(Map().GetLocation(1).visited);
    EXPECT_FALSE(Map().GetLocation(0).visited);
    Map().MarkSceneVisited(Scene("s_mill_yard"));
    EXPECT_TRUE(Map().GetLocation(0).visited);

    // The level starts in the yard, where the bell waits to be rung.
    Map().Refresh();
    EXPECT_EQ(Map().GetCurrent(), 0);
    EXPECT_TRUE(Map().GetLocation(0).hasTask);
    EXPECT_TRUE(Map().GetLocation(1).visited);
    EXPECT_FALSE(Map().GetLocation(1).newTask) << "a visited place is no new task";
}

TEST_F(MapPageTest, OnlyAVisitedPlaceIsHoveredAndOnlyWhileTheMarkersShow)
{
    SeeTheBedroom();
    Map().MarkSceneVisited(Scene("s_mill_yard"));
    OpenAt(Anchor(1));
    EXPECT_EQ(Map().GetHovered(), -1) << "the mill was not visited";
    Map().OnMouseMove({Anchor(0).x + 45.0f, Anchor(0).y});
    EXPECT_EQ(Map().GetHovered(), 0);
    Map().OnMouseMove({Anchor(0).x + 51.0f, Anchor(0).y});
    EXPECT_EQ(Map().GetHovered(), -1);

    // Unticking the box fades the markers out; then nothing is hovered.
    const mw::core::CPointF boxPoint{960.0f - 630.5f, 540.0f + 300.0f};
    Map().OnMouseMove(boxPoint);
    ASSERT_TRUE(Map().OnClick(boxPoint));
    EXPECT_TRUE(Map().IsOpen());
    EXPECT_FALSE(Map().AreMarkersShown());
    Map().Update(500);
    EXPECT_EQ(Map().GetMarkersFader().GetAlpha(), 0);
    Map().OnMouseMove(Anchor(0));
    EXPECT_EQ(Map().GetHovered(), -1);
    ASSERT_TRUE(Map().OnClick(boxPoint));
    Map().Update(500);
    Map().OnMouseMove(Anchor(0));
    EXPECT_EQ(Map().GetHovered(), 0);
}

TEST_F(MapPageTest, AClickTravelsToAVisitedPlaceUnlessItIsLocked)
{
    SeeTheBedroom();
    Map().MarkSceneVisited(Scene("s_mill_yard"));
    Map().MarkSceneVisited(Scene("s_mill_interior"));

    // The place the player is in: the map closes, nothing else happens.
    OpenAt(Anchor(0));
    ASSERT_EQ(Map().GetHovered(), 0);
    EXPECT_TRUE(Map().OnClick(Anchor(0)));
    EXPECT_FALSE(Map().IsOpen());
    EXPECT_TRUE(Map().HasTravelled());
    EXPECT_FALSE(Window().GetSceneViewManager().IsSwitchPending());
    Run(1500);
    EXPECT_EQ(Main(), "s_mill_yard");

    // A locked place shows its text and keeps the map open.
    Map().LockScene(mw::core::CFixedString88("s_mill_interior"), 1202);
    OpenAt(Anchor(1));
    ASSERT_EQ(Map().GetHovered(), 1);
    EXPECT_TRUE(Map().OnClick(Anchor(1)));
    EXPECT_TRUE(Map().IsOpen());
    EXPECT_FALSE(Map().HasTravelled());
    EXPECT_EQ(Window().GetHud().GetDescriptionLine().GetText(), mw::core::CStringTable::GetInstance().GetString(1202));
    EXPECT_FALSE(Window().GetSceneViewManager().IsSwitchPending());

    // Unlocked, the same click travels there, from under an open miniscene too.
    Map().UnlockScene(mw::core::CFixedString88("s_mill_interior"));
    EXPECT_EQ(Map().GetLocation(1).lockedText, 0);
    OpenToolbox();
    OpenAt(Anchor(1));
    EXPECT_TRUE(Map().OnClick(Anchor(1)));
    EXPECT_FALSE(Map().IsOpen());
    EXPECT_TRUE(Map().HasTravelled());
    EXPECT_EQ(Top(), "s_mill_yard") << "the miniscene closed";
    Run(1500);
    EXPECT_EQ(Main(), "s_mill_interior");
    Map().Refresh();
    EXPECT_EQ(Map().GetCurrent(), 1);

    // A click outside the sheet closes the map and goes nowhere.
    OpenAt({5.0f, 5.0f});
    EXPECT_TRUE(Map().OnClick({5.0f, 5.0f}));
    EXPECT_FALSE(Map().IsOpen());
    EXPECT_FALSE(Map().HasTravelled());
}

// The page drawn over the running game at 1080p, the mill hovered; the
// picture is kept in the build folder to be looked at.
TEST_F(MapPageTest, ThePageIsDrawnWithItsPlacesAndTheHoveredName)
{
    SeeTheBedroom();
    Map().MarkSceneVisited(Scene("s_mill_yard"));
    Map().MarkSceneVisited(Scene("s_mill_interior"));
    Map().SetProgressMax(10, false);
    Map().AddProgress(4);
    Map().AddMorph();
    OpenAt({Anchor(1).x + 10.0f, Anchor(1).y + 10.0f});
    ASSERT_EQ(Map().GetHovered(), 1);
    const std::vector<uint32_t> pixels = DrawOverGame([this](int32_t ms) { Map().Update(ms); },
                                                      [this](mw::graphics::CRenderer& r) { Map().Render(r); }, "map_page");
    ASSERT_EQ(pixels.size(), size_t(1920) * 1080);
    auto at = [&](int x, int y) { return m_Screen->At(pixels, unsigned(x), unsigned(y)); };
    auto red = [](uint32_t p) { return int(p >> 16) & 0xff; };
    auto blue = [](uint32_t p) { return int(p) & 0xff; };
    // Parchment (warm, light) inside the sheet; the game's scene outside it.
    EXPECT_GT(red(at(960, 300)), 150);
    EXPECT_GT(red(at(960, 300)), blue(at(960, 300)) + 30);
    // The hovered mill at full size reaches 150 design units from its centre;
    // the yard, scaled down, leaves the parchment bare there.
    const uint32_t mill = at(Anchor(1).x + 140, Anchor(1).y + 70);
    EXPECT_LT(red(mill), 200) << std::hex << mill;
    EXPECT_GT(red(at(int(Anchor(0).x) + 140, int(Anchor(0).y) + 70)), 170);
}

} // namespace
} // namespace game::test
