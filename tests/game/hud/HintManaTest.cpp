// Hint mana on a small level: two main scenes, one with two miniscenes.
// Where mana respawns, what a click takes and when the charge reaches the
// button, which countdowns run, how miniscene mana follows what can be
// reached, the enable and disable names, the saved section and its budget,
// and settings with missing or broken values.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Settings.h"
#include "game/hud/HintButton.h"
#include "game/hud/HintManaHog.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"
#include "tests/game/hud/HintFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/DemoResources.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;
using game::CHintManaHog;
using game::CHintManaScene;
using mw::core::CFixedString88;
using mw::core::CPointF;

// A mana place: a group with a clip and a 50 x 50 area at (x, y).
QuestObjectDesc Mana(const std::string& id, float x, float y)
{
    // Clip and area cover the same square, so what is seen is also what is hit: Mana("mana_a",
    // 100, 100) reaches from 100 to 150 both ways and a click at {120, 120} lands in it. The
    // clip's id is the same in every group because ClipOf finds it by that id.
    QuestObjectDesc clip = ClipObjectDesc("clip", id + "_clip", "mana_clip", x, y, 50, 50);
    QuestObjectDesc area = AreaDesc("area", id + "_area", {{x, y}, {x + 50, y}, {x + 50, y + 50}, {x, y + 50}});
    return GroupDesc(id, id + "_group", {clip, area});
}

// The easy and hard times differ, so a countdown of 60000 or 120000 tells which of the two was
// used.
const char* kSettings = R"(<settings clip_id="" particles_id="" speed_pixels_per_second="700"
    hint_mana_regeneration_time_easy="60000" hint_mana_regeneration_time_hard="120000"
    hint_mana_recharge_amount="15000"/>)";

// The level id has to be that of the quest, or no group is loaded. The hall's group has index 0
// and the cellar's index 1; the place called "missing" has no object in the cellar.
const char* kLevel = R"(<level id="Q">
  <scene_group>
    <main_scene scene_id="hall"><place group_object_id="mana_a" flight_clip_id="mana_fly"/>
      <place group_object_id="mana_b" flight_clip_id=""/></main_scene>
    <miniscene scene_id="box"><place group_object_id="mana_d" flight_clip_id="mana_fly"/></miniscene>
    <miniscene scene_id="jar"><place group_object_id="mana_e" flight_clip_id="mana_fly"/></miniscene>
  </scene_group>
  <scene_group>
    <main_scene scene_id="cellar"><place group_object_id="mana_c" flight_clip_id="mana_fly"/>
      <place group_object_id="missing" flight_clip_id="mana_fly"/></main_scene>
  </scene_group>
</level>)";

class HintMana : public testing::Test
{
protected:
    void SetUp() override
    {
        mw::core::SetMessageBoxesSuppressed(true);
        // The hall's two places lie in opposite corners on purpose: the charge test needs one long
        // flight to the button and one short one.
        QuestSceneDesc hall = SceneOf("hall", {Mana("mana_a", 100, 100), Mana("mana_b", 1700, 900)});
        QuestSceneDesc cellar = SceneOf("cellar", {Mana("mana_c", 500, 500)});
        QuestSceneDesc box = SizedScene("box", 1000, 700, {0, 0, 1000, 700}, qe::SceneFlagMiniscene);
        box.Objects = {Mana("mana_d", 200, 200)};
        QuestSceneDesc jar = SizedScene("jar", 1000, 700, {0, 0, 1000, 700}, qe::SceneFlagMiniscene);
        jar.Objects = {Mana("mana_e", 300, 300)};
        m_Quest = BuildQuest(m_Database, {hall, cellar, box, jar});
        ASSERT_TRUE(m_Quest);
        // Button, hog and view share one screen of 1920 x 1080, the first two at scale 1, so the
        // coordinates of the places serve directly as mouse points.
        m_Button.Resize(1920, 1080, 1.0f);
        m_Hog.SetHintButton(&m_Button);
        m_Hog.SetHost(&m_Host);
        m_Hog.Resize(1920, 1080, 1.0f);
        m_View.SetViewSize(1920, 1080);
        Load(std::string(kSettings) + kLevel);
    }

    // The body holds the settings and the level as neighbours at the top. The flight reads its
    // part of the settings first, then the hog takes the rest from the same document. Tests call
    // this again to get back to a freshly loaded state, with no mana shown and the countdowns at
    // 0.
    void Load(const std::string& body)
    {
        const std::string xml = "<?xml version=\"1.0\"?>" + body;
        mw::core::CSettings document;
        ASSERT_TRUE(document.LoadXmlFromMemory(xml.data(), xml.size()));
        if (const mw::core::CSettingsGroup* settings = document.FindChild(CFixedString88("settings")))
            m_Hog.GetFlight().ReadSettings(*settings);
        m_Hog.LoadDataForLevel(document, m_Quest.get(), &S("hall"));
    }
    qe::CScene& S(const char* id) { return *m_Quest->FindScene(CFixedString88(id)); }
    // Walks from the scene to the group to the clip that Mana puts in each group. Both names must
    // exist in the level, as the result is a reference to the clip that was found.
    qe::CClipObject& ClipOf(const char* scene, const char* group)
    {
        qe::CClipObject* clip = nullptr;
        qe::CGroupObject* object = nullptr;
        EXPECT_TRUE(S(scene).TryGetGroupObject(CFixedString88(group), object));
        EXPECT_TRUE(object && object->TryGetClipObject(CFixedString88("clip"), clip));
        return *clip;
    }
    // Reads the flag on the quest's own clip, so a test sees what the player would see and not
    // just the index the hog keeps.
    bool Shown(const char* scene, const char* group) { return !ClipOf(scene, group).HasStateFlag(qe::StateHidden); }
    // The scene goes into the view first, because the hog is handed only the view and learns from
    // it what was opened.
    void Open(const char* scene)
    {
        m_View.SetScene(&S(scene));
        m_Hog.OnSceneOpened(m_View);
    }
    CHintManaScene& Hall() { return m_Hog.GetGroup(0).GetMainScene(); }

    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
    game::CHintButton m_Button;
    CFakeHintHost m_Host;
    // Declared after the quest, the button and the host it is given pointers to, so it is
    // destroyed before them.
    CHintManaHog m_Hog;
    qe::CSceneView m_View;
};

TEST_F(HintMana, LoadsTheLevelsGroupsAndDropsPlacesThatAreNotThere)
{
    ASSERT_EQ(m_Hog.GetGroupCount(), 2u);
    EXPECT_EQ(m_Hog.GetCurrentGroupIndex(), 0u);
    EXPECT_EQ(Hall().GetPlaceCount(), 2u);
    EXPECT_EQ(m_Hog.GetGroup(0).GetMiniscenes().GetEntries().size(), 2u);
    EXPECT_EQ(m_Hog.GetGroup(1).GetMainScene().GetPlaceCount(), 1u) << "the missing group is dropped";
    // An index equal to the number of places stands for "none", which is 2 in the hall. That is
    // why other tests check for an index below 2 when they want some mana to be showing.
    EXPECT_EQ(Hall().GetCurrentIndex(), 2u) << "none shown after loading";
    EXPECT_EQ(m_Hog.GetRechargeAmount(), 15000);
    EXPECT_EQ(m_Hog.GetFlight().GetSpeed(), 700.0f);
}

TEST_F(HintMana, OnePlaceRespawnsInPlaceAndTwoAlternate)
{
    // The cellar is left with one usable place, so each respawn has to choose index 0 again.
    CHintManaScene& cellar = m_Hog.GetGroup(1).GetMainScene();
    for (int i = 0; i < 5; ++i)
    {
        cellar.Respawn();
        EXPECT_EQ(cellar.GetCurrentIndex(), 0u);
    }
    // Starts at 2, "none", so the first respawn may pick either place. From then on "not the last
    // one" leaves a single choice, and the two places take turns.
    uint32_t last = Hall().GetCurrentIndex();
    for (int i = 0; i < 10; ++i)
    {
        Hall().Respawn();
        EXPECT_NE(Hall().GetCurrentIndex(), last);
        last = Hall().GetCurrentIndex();
        EXPECT_TRUE(Shown("hall", last == 0 ? "mana_a" : "mana_b"));
    }
}

TEST_F(HintMana, AClickTakesTheManaUnlessTheButtonIsFull)
{
    m_Hog.RespawnAll();
    Open("hall");
    // The respawn may have picked either place, so the click point and the group name are derived
    // from the index: {120, 120} lies in the square at (100, 100), {1720, 920} in the one at
    // (1700, 900).
    const bool onA = Hall().GetCurrentIndex() == 0;
    const CPointF point = onA ? CPointF{120, 120} : CPointF{1720, 920};
    const char* group = onA ? "mana_a" : "mana_b";
    EXPECT_TRUE(m_Hog.OnMouseMove(point));
    // {5, 5} is outside both squares. This click comes before the tutorial is attached, so it
    // plays no part in the event lists checked further down.
    EXPECT_FALSE(m_Hog.OnClick({5, 5}));

    // A full button: text 778, the mana stays; the tutorial hears of the take either way.
    CEventTutorial tutorial;
    m_Button.AddCharge(100000);
    ASSERT_TRUE(m_Button.IsFull());
    EXPECT_TRUE(m_Hog.OnClick(point));
    EXPECT_EQ(m_Host.descriptions, std::vector<int32_t>{778});
    EXPECT_TRUE(Shown("hall", group));
    EXPECT_FALSE(m_Hog.GetFlight().IsFlying());

    // The tutorial's mana step takes it all the same.
    m_Host.tutorialStep = "take_hint_mana";
    // The same point can be clicked again because the refused click left the mana in place.
    EXPECT_TRUE(m_Hog.OnClick(point));
    EXPECT_FALSE(Shown("hall", group));
    // No difficulty has been set in this test, and the countdown starts from the easy time.
    EXPECT_EQ(Hall().GetCountdown(), 60000u);
    EXPECT_TRUE(m_Hog.GetFlight().IsFlying());
    // One event for the refused click and one for the take, each both offered and recorded.
    EXPECT_EQ(tutorial.offered, (std::vector<int32_t>{33, 33}));
    EXPECT_EQ(tutorial.recorded, (std::vector<int32_t>{33, 33}));
    EXPECT_FALSE(m_Hog.OnClick(point)) << "a taken mana is not hit again";
    EXPECT_FALSE(m_Hog.OnMouseMove(point));
}

TEST_F(HintMana, TheChargeArrivesSixHundredUnitsBeforeTheEndOrAtOnceWhenCloser)
{
    for (const bool far : {true, false})
    {
        SCOPED_TRACE(far ? "far" : "near");
        // Each pass gets its own button, so the charge from the far flight cannot shorten the near
        // one by filling the button.
        game::CHintButton button;
        button.Resize(1920, 1080, 1.0f);
        button.Unlock();
        m_Hog.SetHintButton(&button);
        m_Hog.Update(0);
        // Names the place instead of respawning, since the test needs to know the length of the
        // flight: place 0 is far from the button, place 1 close to it.
        Hall().ShowPlace(far ? 0 : 1);
        Open("hall");
        const uint32_t before = button.GetCharge();
        ASSERT_TRUE(m_Hog.OnClick(far ? CPointF{120, 120} : CPointF{1720, 920}));
        int steps = 0;
        // The limit of 200 steps makes a charge that never arrives a failed check instead of an
        // endless loop.
        while (button.GetCharge() == before && steps < 200)
        {
            const float remaining = m_Hog.GetFlight().GetRemainingDistance();
            m_Hog.Update(50);
            ++steps;
            // Both branches together pin down the moment: as long as the charge is unchanged at
            // least 600 units must be left, and on the step where it changes fewer must be left. A
            // charge given too early fails the first check, one given too late the second.
            if (button.GetCharge() != before)
                EXPECT_LT(m_Hog.GetFlight().GetRemainingDistance(), 600.0f);
            else
                EXPECT_GE(m_Hog.GetFlight().GetRemainingDistance(), 600.0f) << remaining;
        }
        // A button with less than 15000 of room ends at its maximum, so the expected value is
        // capped in the same way.
        EXPECT_EQ(button.GetCharge(), std::min(before + 15000, button.GetMaxCharge()));
        EXPECT_EQ(button.GetState(), game::CHintButton::TakingMana);
        // At 700 units a second a step of 50 ms is nominally 35 units, so more than 20 steps means
        // over 700 units flown before the charge. The near mana starts within 600 units and pays
        // on its first step.
        if (far)
            EXPECT_GT(steps, 20);
        else
            EXPECT_EQ(steps, 1);
        // Lets the flight run out, again with a limit on the steps. The update after it must leave
        // the charge as it is.
        for (int i = 0; i < 200 && m_Hog.GetFlight().IsRunning(); ++i)
            m_Hog.Update(50);
        const uint32_t given = button.GetCharge();
        m_Hog.Update(50);
        EXPECT_EQ(button.GetCharge(), given) << "once per flight";
        // The hog still points at this pass's button, which is destroyed at the closing brace, so
        // the fixture's button is put back first.
        m_Hog.SetHintButton(&m_Button);
    }
}

TEST_F(HintMana, ManaComesBackOnlyWhileThePlayerIsAwayAtTheDifficultysTime)
{
    for (const int32_t difficulty : {0, 1})
    {
        SCOPED_TRACE(difficulty);
        // The difficulty is set before the level loads and holds.
        m_Hog.SetDifficulty(difficulty);
        // Loading again clears the countdown and the shown place left by the first pass.
        Load(std::string(kSettings) + kLevel);
        m_Hog.RespawnAll();
        Open("hall");
        Hall().Take();
        const uint32_t regeneration = difficulty == 1 ? 120000u : 60000u;
        EXPECT_EQ(Hall().GetCountdown(), regeneration);
        // 300 updates of 1000 make 300000, two and a half times the longer regeneration time, so
        // any counting in the current group would show.
        for (int i = 0; i < 300; ++i)
            m_Hog.Update(1000);
        EXPECT_EQ(Hall().GetCountdown(), regeneration) << "no regeneration in the current group";

        Open("cellar");
        // Opening the cellar makes its group the current one, and the hall starts to count. One
        // unit short of the full time must leave exactly 1, and the last unit brings the mana
        // back.
        m_Hog.Update(regeneration - 1);
        EXPECT_EQ(Hall().GetCountdown(), 1u);
        m_Hog.Update(1);
        EXPECT_EQ(Hall().GetCountdown(), 0u);
        // Either place will do here; what matters is that the index is no longer 2, "none".
        EXPECT_LT(Hall().GetCurrentIndex(), 2u);
        EXPECT_TRUE(Shown("hall", Hall().GetCurrentIndex() == 0 ? "mana_a" : "mana_b"));
    }
}

TEST_F(HintMana, MinisceneManaFollowsWhatCanBeReached)
{
    game::CHintManaMinisceneList& list = m_Hog.GetGroup(0).GetMiniscenes();
    // The lists are arrays of scene pointers with a separate count, so the same array can also
    // stand for an empty set by passing 0.
    qe::CScene* both[] = {&S("box"), &S("jar")};
    qe::CScene* onlyJar[] = {&S("jar")};

    list.SetAvailable(both, 2);
    EXPECT_EQ(list.GetCurrentEntry(), nullptr) << "the first refresh after loading only records";
    // The same set as before, so it is the repeated refresh and not a change in what can be
    // reached that brings the mana.
    list.SetAvailable(both, 2);
    ASSERT_NE(list.GetCurrentEntry(), nullptr);
    EXPECT_TRUE(list.IsShowing());

    // The player is inside the box when it can no longer be reached: taken on leaving.
    list.SetAvailable(onlyJar, 1);
    // With the jar as the only scene within reach the respawn has one candidate, which fixes the
    // scene that the next steps open and leave.
    list.Respawn();
    ASSERT_EQ(list.GetCurrentEntry()->GetScene(), &S("jar"));
    Open("jar");
    // Nothing can be reached any more while the jar is open. The mana keeps showing and the take
    // is only noted as pending; opening the hall then carries it out and hides the clip.
    list.SetAvailable(both, 0);
    EXPECT_TRUE(list.IsTakePending());
    EXPECT_TRUE(list.IsShowing());
    Open("hall");
    EXPECT_FALSE(list.IsTakePending());
    EXPECT_FALSE(list.IsShowing());
    EXPECT_FALSE(Shown("jar", "mana_e"));
}

TEST_F(HintMana, PlacesAreNamedByGroupIdOrByScenePathAlike)
{
    Hall().ShowPlace(0);
    // The path carries its own scene, so none is passed. Disabling makes the clip unclickable and
    // hides it; enabling the same place by its plain name undoes both, as it is still the hall's
    // current place.
    EXPECT_TRUE(m_Hog.DisableObject(CFixedString88("hall/mana_a"), nullptr));
    EXPECT_TRUE(ClipOf("hall", "mana_a").HasStateFlag(qe::StateNotClickable));
    EXPECT_FALSE(Shown("hall", "mana_a"));
    EXPECT_TRUE(m_Hog.EnableObject(CFixedString88("mana_a"), &S("hall")));
    EXPECT_FALSE(ClipOf("hall", "mana_a").HasStateFlag(qe::StateNotClickable));
    EXPECT_TRUE(Shown("hall", "mana_a"));

    EXPECT_FALSE(m_Hog.EnableObject(CFixedString88("mana_a"), nullptr)) << "the plain name needs the scene";
    EXPECT_FALSE(m_Hog.EnableObject(CFixedString88("mana_a"), &S("cellar")));
    // The path is well formed and both names exist, but mana_a belongs to the hall, so a place is
    // matched only within its own scene.
    EXPECT_FALSE(m_Hog.EnableObject(CFixedString88("cellar/mana_a"), nullptr));
    // Places in miniscenes answer to both forms as well.
    EXPECT_TRUE(m_Hog.DisableObject(CFixedString88("mana_d"), &S("box")));
    EXPECT_TRUE(m_Hog.EnableObject(CFixedString88("box/mana_d"), nullptr));
}

TEST_F(HintMana, TheSavedSectionRoundTripsAndIndicesPastTheDataFailWhole)
{
    m_Hog.RespawnAll();
    Open("hall");
    Hall().Take();
    qe::CStateWriter writer;
    // The buffer is sized by the hog's own figure, so a size that is too small would show up as a
    // failed writer.
    writer.Allocate(size_t(m_Hog.GetSaveSize()));
    m_Hog.SaveState(writer);
    ASSERT_FALSE(writer.Failed());
    // Two groups: 12 + 2 x 8 and 12 bytes.
    ASSERT_EQ(writer.GetLength(), 40u);
    std::vector<uint8_t> bytes(writer.GetData(), writer.GetData() + writer.GetLength());

    // Wipes the countdown and the index, so the values checked after loading can only come from
    // the saved bytes.
    Load(std::string(kSettings) + kLevel);
    qe::CStateReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(m_Hog.LoadState(reader));
    EXPECT_EQ(Hall().GetCountdown(), 60000u);
    EXPECT_LT(Hall().GetCurrentIndex(), 2u);

    // Each row puts one index just past its range. The hall has two places and the first group two
    // miniscenes, where 2 still means "none" and 3 is too much (offsets 0 and 8). The box and the
    // cellar have one place each, so 2 is already too much (offsets 12 and 28).
    const struct
    {
        size_t offset;
        uint32_t value;
    } damaged[] = {{0, 3}, {8, 3}, {12, 2}, {28, 2}};
    for (const auto& d : damaged)
    {
        // A fresh load and a fresh copy of the bytes for each row, so just one value is wrong at a
        // time.
        Load(std::string(kSettings) + kLevel);
        std::vector<uint8_t> bad = bytes;
        std::memcpy(bad.data() + d.offset, &d.value, 4);
        qe::CStateReader badReader(bad.data(), bad.size());
        EXPECT_FALSE(m_Hog.LoadState(badReader)) << d.offset;
        // The row at offset 28 matters most: the first group's data before it is valid, yet it
        // must not be applied, so everything has to be checked before anything is changed.
        EXPECT_EQ(Hall().GetCurrentIndex(), 2u) << "nothing changed";
        EXPECT_EQ(Hall().GetCountdown(), 0u);
    }
    // 36 of the 40 bytes cut off the last four bytes of the second group.
    qe::CStateReader shortReader(bytes.data(), 36);
    EXPECT_FALSE(m_Hog.LoadState(shortReader));
}

TEST_F(HintMana, SixtyFourGroupsOfThirtyTwoMiniscenesFillTheSectionExactly)
{
    std::string groups;
    std::string miniscenes;
    // All 32 entries name the same box and the same mana. That is enough here, because the section
    // grows with the number of entries and not with distinct scenes.
    for (int i = 0; i < 32; ++i)
        miniscenes += R"(<miniscene scene_id="box"><place group_object_id="mana_d"/></miniscene>)";
    // 65 groups are one more than the limit, so the test also covers what happens to the surplus.
    for (int i = 0; i < 65; ++i)
        groups += R"(<scene_group><main_scene scene_id="cellar"><place group_object_id="mana_c"/></main_scene>)" +
                  miniscenes + "</scene_group>";
    Load(std::string(kSettings) + "<level id=\"Q\">" + groups + "</level>");
    ASSERT_EQ(m_Hog.GetGroupCount(), 64u) << "the group past the budget is left out";
    qe::CStateWriter writer;
    writer.Allocate(size_t(m_Hog.GetSaveSize()));
    m_Hog.SaveState(writer);
    EXPECT_FALSE(writer.Failed());
    // A group takes 12 + 32 x 8 = 268 bytes, and 64 of them make 17152.
    EXPECT_EQ(writer.GetLength(), 17152u);
}

TEST_F(HintMana, BrokenSettingsAreReportedAndDefaulted)
{
    // Speed falls back to 700 and the recharge to 15000 when the value is missing, not a number or
    // 0. The easy time has no such default: missing or unreadable, it becomes 0. The first row
    // shows that a good value is kept while its missing neighbours are defaulted.
    const struct
    {
        const char* settings;
        float speed;
        uint32_t easy;
        int32_t recharge;
    } cases[] = {
        {R"(<settings hint_mana_regeneration_time_easy="5000"/>)", 700.0f, 5000, 15000},
        {R"(<settings speed_pixels_per_second="fast" hint_mana_regeneration_time_easy="ten"
             hint_mana_recharge_amount="x"/>)",
         700.0f, 0, 15000},
        {R"(<settings speed_pixels_per_second="1200.5" hint_mana_recharge_amount="9000"/>)", 1200.5f, 0, 9000},
        {R"(<settings speed_pixels_per_second="0" hint_mana_recharge_amount="0"/>)", 700.0f, 0, 15000},
    };
    for (const auto& c : cases)
    {
        // A new hog for each row, so a value read in one row cannot pass for the default in the
        // next.
        CHintManaHog hog;
        const std::string xml = std::string("<?xml version=\"1.0\"?>") + c.settings + kLevel;
        mw::core::CSettings document;
        ASSERT_TRUE(document.LoadXmlFromMemory(xml.data(), xml.size()));
        hog.GetFlight().ReadSettings(*document.FindChild(CFixedString88("settings")));
        hog.LoadDataForLevel(document, m_Quest.get(), &S("hall"));
        EXPECT_EQ(hog.GetFlight().GetSpeed(), c.speed) << c.settings;
        EXPECT_EQ(hog.GetRegenerationTimeEasy(), c.easy) << c.settings;
        EXPECT_EQ(hog.GetRechargeAmount(), c.recharge) << c.settings;
        // Bad settings do not keep the level's groups from loading.
        EXPECT_EQ(hog.GetGroupCount(), 2u);
    }

    CLogCapture log;
    // The hog still has the two groups from SetUp, so a count of 0 shows that a level that is not
    // found also drops what was loaded before.
    Load(std::string(kSettings) + R"(<level id="Other"/>)");
    EXPECT_EQ(m_Hog.GetGroupCount(), 0u);
    EXPECT_TRUE(log.Contains("Couldn't find level 'Q' in 'properties/hint_mana.xml.'"));
}

} // namespace

namespace
{

// The demo's hint mana file and constants against the demo's own Level1.
TEST(DemoHintMana, EveryPlaceOfLevelOneIsThereAndOneManaShowsPerScene)
{
    mw::core::SetMessageBoxesSuppressed(true);
    CWorkingDir cwd(std::filesystem::path(MW_SOURCE_DIR) / "data");
    CLogCapture log;
    ASSERT_TRUE(LoadDemoResources());
    qe::CQuestDatabase database;
    database.Load();
    ASSERT_GT(database.GetQuestCount(), 0u);
    std::unique_ptr<qe::CQuest> level = database.CreateQuest(CFixedString88("Level1"), nullptr, nullptr);
    ASSERT_TRUE(level);
    qe::CScene* yard = level->FindScene(CFixedString88("s_mill_yard"));
    ASSERT_TRUE(yard);

    // The button and the hog are built after the demo's resources are loaded, and their values are
    // read before any level is given to them.
    game::CHintButton button;
    EXPECT_EQ(button.GetRefreshTimeEasy(), 45000u);
    EXPECT_EQ(button.GetRefreshTimeHard(), 90000u);
    CHintManaHog hog;
    EXPECT_EQ(hog.GetFlight().GetClipId().view(), "hint_mana");
    EXPECT_GT(hog.GetFlight().GetSpeed(), 0.0f);
    // Only what the level load itself writes counts; messages from loading the resources lie
    // before the mark.
    log.Mark();
    hog.LoadDataForLevel(level.get(), yard);
    EXPECT_EQ(log.Since().find("CHintMana"), std::string::npos) << log.Since();
    ASSERT_EQ(hog.GetGroupCount(), 2u);
    EXPECT_EQ(hog.GetCurrentGroupIndex(), 0u);
    EXPECT_EQ(hog.GetGroup(0).GetMainScene().GetPlaceCount(), 2u);
    ASSERT_EQ(hog.GetGroup(0).GetMiniscenes().GetEntries().size(), 1u);
    EXPECT_EQ(hog.GetGroup(0).GetMiniscenes().GetEntries()[0].GetPlaceCount(), 1u);
    EXPECT_EQ(hog.GetGroup(1).GetMainScene().GetPlaceCount(), 1u);

    hog.RespawnAll();
    // The main scenes of the two groups. The yard has two places and still must show a single
    // mana.
    for (const char* id : {"s_mill_yard", "s_mill_interior"})
    {
        qe::CScene* scene = level->FindScene(CFixedString88(id));
        int shown = 0;
        for (const auto& object : scene->GetObjects())
        {
            qe::CClipObject* clip = nullptr;
            // The kind is tested first because the cast is valid only for a group. Every group
            // with a "clip" is counted, mana place or not, so another one visible in these scenes
            // would raise the count too.
            if (object->GetKind() == qe::KindGroup &&
                static_cast<qe::CGroupObject&>(*object).TryGetClipObject(CFixedString88("clip"), clip))
                shown += clip->HasStateFlag(qe::StateHidden) ? 0 : 1;
        }
        EXPECT_EQ(shown, 1) << id;
    }
}

} // namespace
