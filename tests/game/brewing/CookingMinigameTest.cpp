// The cooking stations on a small Progress quest with a real brewing
// minigames manager and the demo's arrows and clips: a step begun with its
// ingredient, traced through its gestures (within and beyond the error
// radius) and its automatic actions, played out over the brewing room and
// reported; the texts of a station used wrongly; the cauldron that begins
// by itself and hands ingredients to the crucible; the saved record with
// its states and indexes checked; and a skipped step that stays done.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Settings.h"
#include "game/brewing/CookingMinigameKinds.h"
#include "game/hud/ItemInHand.h"
#include "game/hud/TextLine.h"
#include "game/shell/EventDispatcher.h"
#include "gui/CursorManager.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "tests/game/brewing/BrewingFixtures.h"
#include "tests/game/brewing/DemoScreen.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/qe/DemoResources.h"

namespace
{

using namespace game::test;
using mw::core::CFixedString88;
using mw::core::CPointF;

// The description line's texts, in order.
class CRecordingLine : public game::CTextLine
{
public:
    void SetText(int32_t id) override { shown.push_back(id); }
    std::vector<int32_t> shown;
};

std::string Area(const char* id, const char* guid, int x0, int y0, int x1, int y1)
{
    const auto p = [](int x, int y) { return "<point offset=\"" + std::to_string(x) + " " + std::to_string(y) + "\"/>"; };
    return std::string("<area id=\"") + id + "\" guid=\"" + guid + "\">" + p(x0, y0) + p(x1, y0) + p(x1, y1) +
           p(x0, y1) + "</area>";
}
std::string Image(const char* id, const char* guid, bool hidden = false)
{
    return std::string("<image id=\"") + id + "\" guid=\"" + guid + "\"" + (hidden ? " object_flags=\"2\"" : "") +
           " color=\"#255 255 255 255\" offset=\"50 50\" size=\"10 10\"/>";
}
std::string Station(const char* guid, const char* kind, const char* id, const std::string& args)
{
    return std::string("<minigame_block guid=\"") + guid + "\" minigame=\"progress_minigame_" + kind +
           "\"><arguments><argument key=\"minigame_unique_id\" value=\"" + id + "\"/>" + args +
           "</arguments></minigame_block>";
}
std::string Arg(const char* key, const char* value)
{
    return std::string("<argument key=\"") + key + "\" value=\"" + value + "\"/>";
}
std::string Content(const char* guid, const std::string& objects, const std::string& scripts)
{
    return std::string("<scene_content guid=\"") + guid + "\"><objects>" + objects + "</objects><scripts>" + scripts +
           "</scripts></scene_content>";
}

// The brewing room (the crucible, the cauldron's liquids, the mortar on the
// table, the ingredient shown while crushing), and the close-ups of the
// mortar, the alembic and the cauldron, each with a click area in the
// middle of the screen.
std::string CookingXml()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<quest_data><Structure><quest id=\"Progress\">"
                      "<scene id=\"s_room\" guid=\"SRoom\" flags=\"1\" size=\"1920 1080\"/>"
                      "<scene id=\"ms_witches_house_fireplace\" guid=\"MFire\" flags=\"2\" size=\"1920 1080\"/>"
                      "<scene id=\"ms_crush\" guid=\"MCrush\" flags=\"2\" size=\"1920 1080\"/>"
                      "<scene id=\"ms_distill\" guid=\"MDistill\" flags=\"2\" size=\"1920 1080\"/>"
                      "<scene id=\"ms_stir\" guid=\"MStir\" flags=\"2\" size=\"1920 1080\"/>"
                      "<scene id=\"ms_witches_house_fireplace_book_of_potion\" guid=\"MBook\" flags=\"2\" "
                      "size=\"1920 1080\"/>"
                      "</quest></Structure>";
    xml += Content("SRoom", "", "");
    xml += Content("MFire",
                   Area("melt_area", "FMelt", 650, 730, 785, 860) + Image("mortar", "FMortar") +
                       Image("herb_shown", "FHerb", true) +
                       "<group id=\"copper_anim\" guid=\"FCopper\"><clip id=\"light\" guid=\"FLight\" "
                       "object_flags=\"2\" clip_id=\"progress_cauldron_light\" color=\"#255 255 255 255\" "
                       "offset=\"960 640\" size=\"300 90\" animation_flags=\"1\"/></group>",
                   Station("BMelt", "melt", "melt", Arg("area_use_ingredient", "melt_area")));
    xml += Content("MCrush", Image("pestle", "CPestle") + Area("area", "CArea", 700, 400, 1220, 800),
                   Station("BCrush", "crush", "crush",
                           Arg("area_use_ingredient", "area") + Arg("tool_on_main_scene", "mortar") +
                               Arg("tool_on_miniscene", "pestle") + Arg("say_on_empty_cursor_sre_id", "2192")));
    xml += Content("MDistill", Area("area", "DArea", 700, 400, 1220, 800),
                   Station("BDistill", "distill", "distill", Arg("area_use_ingredient", "area")));
    xml += Content("MStir", Area("area", "SArea", 700, 400, 1220, 800),
                   Station("BStir", "stir", "stir", Arg("area_use_ingredient", "area")));
    xml += Content("MBook", "", "<minigame_block guid=\"BBook\" minigame=\"progress_notepad\"><arguments/></minigame_block>");
    return xml + "</quest_data>";
}

void RegisterCooking(qe::CMinigameFactory& factory)
{
    factory.Register("progress_minigame_crush", &MakeBlock<game::CProgressMinigameCrush>);
    factory.Register("progress_minigame_distill", &MakeBlock<game::CProgressMinigameDistill>);
    factory.Register("progress_minigame_melt", &MakeBlock<game::CProgressMinigameMelt>);
    factory.Register("progress_minigame_stir", &MakeBlock<game::CProgressMinigameStir>);
}

// One recipe "light": crush the herb (a gesture, then an automatic action),
// distil the dew (a gesture), melt the ore (automatic), stir (a gesture).
constexpr const char* kRecipes = R"(<?xml version="1.0"?>
<recipes><level id="L"><r id="light">
  <s method="crush" ingredient="L/herb" ingr_on_scene="herb_shown" win_anim="progress_step_win">
    <a arrow_id="press" win_clip="progress_action_win"/><a arrow_id="auto" win_clip="none"/>
  </s>
  <s method="distill" ingredient="L/dew" ingr_on_scene="none" win_anim="none"><a arrow_id="pour" win_clip="none"/></s>
  <s method="melt" ingredient="L/ore" ingr_on_scene="none" win_anim="none"><a arrow_id="auto" win_clip="none"/></s>
  <s method="stir" ingredient="" ingr_on_scene="none" win_anim="none"><a arrow_id="stir" win_clip="none"/></s>
</r></level></recipes>)";

class CookingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Screen = game::test::DemoScreen();
        ASSERT_NE(m_Screen, nullptr);
        world = std::make_unique<CBrewingWorld>(CookingXml(), &RegisterCooking);
        world->Brewing.bar.Init(nullptr, nullptr, nullptr, &hand, &line);
        for (const auto& m : world->Manager().GetMinigames())
            m->SetOwner(&world->Brewing.bar, &line);
        ASSERT_TRUE(document.LoadXmlFromMemory(kRecipes, std::char_traits<char>::length(kRecipes)));
        const mw::core::CSettingsGroup& level = document.GetFirstChild().GetFirstChild();
        world->Manager().LoadLevel({&level}, level);
        world->Manager().Resize(1920, 1080, 1.0f);
        world->Brewing.recipes.selected = &recipe;
        world->Brewing.cookable = CFixedString88("light");
        world->Manager().SelectRecipe(CFixedString88("light"));
        BrewLog().clear();
    }
    void TearDown() override
    {
        world.reset();
        mw::gui::CCursorManager::GetInstance().SetCursorHidden(false);
    }

    game::CCookingMinigame& Cook(const char* id)
    {
        for (const auto& m : world->Manager().GetMinigames())
            if (m->GetUniqueId() == CFixedString88(id))
                return static_cast<game::CCookingMinigame&>(*m);
        ADD_FAILURE() << id;
        return static_cast<game::CCookingMinigame&>(*world->Manager().GetMinigames().front());
    }
    game::CCookingMethod* Current(const char* id)
    {
        game::CCookingRecipe* r = Cook(id).GetSelectedRecipe();
        return r ? r->GetCurrent() : nullptr;
    }
    game::CCookingMinigameAction* Gesture(const char* id)
    {
        game::CCookingMethod* method = Current(id);
        return method ? dynamic_cast<game::CCookingMinigameAction*>(method->GetCurrentAction()) : nullptr;
    }
    void Open(const char* scene) { world->Views().OpenScene(world->Scene(scene), false); }
    // Frames of 20 ms, drawn (pictures load when first drawn).
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            world->Manager().Update(20);
            ASSERT_TRUE(m_Screen->Renderer().BeginFrame());
            world->Manager().Render(m_Screen->Renderer());
            m_Screen->Renderer().EndFrame();
        }
    }
    // The ingredient in hand, brought to the station's click area.
    bool Bring(const char* item)
    {
        hand.Take(CFixedString88(item));
        return world->Manager().OnMouseClick({960, 600});
    }
    // Down at the arrow's start, along its path (each point `aside` units off
    // the line between two centres), up at its finish; true when taken.
    bool Trace(const char* id, float aside = 0.0f)
    {
        game::CCookingMinigameAction* action = Gesture(id);
        if (!action)
            return false;
        game::CGestureArrow& arrow = action->GetArrow();
        std::vector<CPointF> path = {arrow.GetStartOnScreen()};
        for (const game::CGestureRect& zone : arrow.GetZones()->GetZones())
            path.push_back(arrow.LocalToScreen({zone.X + zone.Width / 2, zone.Y + zone.Height / 2}));
        path.push_back(arrow.GetFinishOnScreen());
        world->Manager().OnMouseClick(path.front());
        for (size_t i = 1; i < path.size(); ++i)
        {
            const CPointF d = path[i] - path[i - 1];
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            const CPointF across{-d.y / length * aside, d.x / length * aside};
            for (int s = 1; s <= 10; ++s)
                world->Manager().OnMouseMove(path[i - 1] + d * (float(s) / 10.0f) + across);
        }
        return world->Manager().OnMouseUp(path.back());
    }

    mw::test::CRendererWindow* m_Screen = nullptr;
    std::unique_ptr<CBrewingWorld> world;
    game::CItemInHand hand;
    CRecordingLine line;
    mw::core::CSettings document;
    CFakeRecipe recipe{"light", {{"crush", false}, {"distill", false}, {"melt", false}, {"stir", false}}};
};

TEST_F(CookingTest, AStepIsBrewedThroughItsGestureAndItsAutomaticAction)
{
    Open("ms_crush");
    ASSERT_TRUE(Cook("crush").IsActive());
    ASSERT_TRUE(Bring("L/herb"));
    game::CCookingMethod* method = Current("crush");
    ASSERT_NE(method, nullptr);
    EXPECT_TRUE(method->IsInProgress());
    EXPECT_FALSE(hand.IsHolding());
    EXPECT_FALSE(method->GetIngredientObject()->HasStateFlag(qe::StateHidden));
    Frames(45);
    // Beyond the radius: the arrow keeps waiting and the cursor is back.
    EXPECT_FALSE(Trace("crush", 54.0f));
    EXPECT_FALSE(mw::gui::CCursorManager::GetInstance().IsCursorHidden());
    ASSERT_NE(Gesture("crush"), nullptr);
    EXPECT_EQ(Gesture("crush")->GetState(), game::CCookingMinigameActionBase::Waiting);
    // Within it: the win clip plays with the pestle hidden, then the automatic action.
    EXPECT_TRUE(Trace("crush", 30.0f));
    qe::CSceneObject* pestle = world->Scene("ms_crush").FindObject(CFixedString88("pestle"));
    EXPECT_TRUE(pestle->HasStateFlag(qe::StateHidden));
    Frames(60);
    EXPECT_EQ(method->GetCurrentActionIndex(), 1);
    EXPECT_FALSE(pestle->HasStateFlag(qe::StateHidden));
    // The last action ends the step: the miniscene closes for the win
    // animation over the room, the mortar hides meanwhile, then the step is reported.
    Frames(30);
    EXPECT_EQ(method->GetCurrentActionIndex(), 2);
    EXPECT_EQ(Logged("system.CloseTopMiniscene").size(), 1u);
    qe::CSceneObject* mortar = world->Scene("ms_witches_house_fireplace").FindObject(CFixedString88("mortar"));
    EXPECT_TRUE(mortar->HasStateFlag(qe::StateHidden));
    EXPECT_TRUE(Cook("crush").IsBusy());
    EXPECT_FALSE(Cook("crush").IsActive());
    Frames(60);
    EXPECT_FALSE(mortar->HasStateFlag(qe::StateHidden));
    EXPECT_TRUE(method->IsDone());
    EXPECT_EQ(Current("crush"), nullptr);
    EXPECT_EQ(Logged("recipe.MarkStepDone"), (std::vector<std::string>{"recipe.MarkStepDone(crush L/herb)"}));
    EXPECT_TRUE(Cook("distill").IsActive());
}

TEST_F(CookingTest, AStationUsedWronglySaysWhyAndEmptiesTheHand)
{
    Open("ms_crush");
    // An item no step here waits for.
    EXPECT_TRUE(Bring("L/pebble"));
    EXPECT_FALSE(hand.IsHolding());
    EXPECT_EQ(Current("crush"), nullptr);
    // An empty hand: the station's own text.
    EXPECT_TRUE(world->Manager().OnMouseClick({960, 600}));
    // A second ingredient while a step runs starts nothing.
    ASSERT_TRUE(Bring("L/herb"));
    EXPECT_TRUE(Bring("L/dew"));
    EXPECT_FALSE(hand.IsHolding());
    EXPECT_EQ(Current("crush")->GetIngredient(), CFixedString88("L/herb"));
    // Not cookable any more.
    recipe.cookable = false;
    EXPECT_FALSE(Cook("crush").UseIngredient(CFixedString88("L/herb")));
    EXPECT_EQ(line.shown, (std::vector<int32_t>{780, 2192, 826, 779}));
    // A station without a description line does nothing and says so.
    recipe.cookable = true;
    Cook("distill").SetOwner(&world->Brewing.bar, nullptr);
    EXPECT_FALSE(Cook("distill").UseIngredient(CFixedString88("L/dew")));
    EXPECT_EQ(Current("distill"), nullptr);
}

TEST_F(CookingTest, TheCauldronBeginsItselfAndHandsIngredientsToTheCrucible)
{
    for (auto& [name, done] : recipe.steps)
        done = name == "crush" || name == "distill";
    world->Manager().RefreshActiveMinigame();
    ASSERT_TRUE(Cook("melt").IsActive());
    Open("ms_stir");
    // Dropped on the cauldron, the ore melts in the crucible and the close-up closes.
    ASSERT_TRUE(Bring("L/ore"));
    ASSERT_NE(Current("melt"), nullptr);
    EXPECT_TRUE(Current("melt")->IsInProgress());
    EXPECT_EQ(Logged("system.CloseTopMiniscene").size(), 1u);
    // The melt station takes no drag.
    EXPECT_FALSE(Cook("melt").OnMouseMove({960, 600}));
    recipe.steps[2].second = true;
    world->Manager().RefreshActiveMinigame();
    // Once the cauldron is the active station its step has begun without an ingredient.
    ASSERT_TRUE(Cook("stir").IsActive());
    ASSERT_NE(Current("stir"), nullptr);
    EXPECT_TRUE(Current("stir")->IsInProgress());
    EXPECT_EQ(line.shown.back(), 825);
    Frames(45);
    EXPECT_TRUE(Trace("stir"));
    Frames(40);
    EXPECT_EQ(Logged("recipe.MarkStepDone"), (std::vector<std::string>{"recipe.MarkStepDone(stir )"}));
    // The brewed liquid shows in the cauldron until the cork.
    auto* liquid = static_cast<qe::CGroupObject*>(world->Scene("ms_witches_house_fireplace")
                                                       .FindObject(CFixedString88("copper_anim")))
                       ->GetClipObject(CFixedString88("light"));
    ASSERT_NE(liquid, nullptr);
    EXPECT_FALSE(liquid->HasStateFlag(qe::StateHidden));
}

TEST_F(CookingTest, TheCauldronRefusesWhatItCannotUse)
{
    Open("ms_stir");
    struct Case
    {
        std::vector<bool> done;
        const char* item;
        int32_t text;
    };
    const Case cases[] = {
        {{false, false, false, false}, nullptr, 824},
        {{true, true, true, false}, "L/ore", 780},
    };
    for (const Case& c : cases)
    {
        for (size_t i = 0; i < c.done.size(); ++i)
            recipe.steps[i].second = c.done[i];
        line.shown.clear();
        if (c.item)
            hand.Take(CFixedString88(c.item));
        EXPECT_TRUE(Cook("stir").OnMouseClick({960, 600})) << c.text;
        ASSERT_FALSE(line.shown.empty()) << c.text;
        EXPECT_EQ(line.shown.front(), c.text);
        EXPECT_FALSE(hand.IsHolding()) << c.text;
    }
}

TEST_F(CookingTest, ASavedStepIsCheckedAndRestartsItsAction)
{
    Open("ms_crush");
    ASSERT_TRUE(Bring("L/herb"));
    Frames(45);
    game::CCookingMinigame& crush = Cook("crush");
    EXPECT_EQ(crush.GetSaveSize(), 96 + 8);
    EXPECT_EQ(crush.GetMaxSaveSize(), 96 + 128);
    // The distilling station keeps nothing.
    EXPECT_EQ(Cook("distill").GetSaveSize(), 0);
    qe::CStateWriter writer;
    writer.Allocate(size_t(crush.GetMaxSaveSize()));
    crush.SaveState(writer);
    ASSERT_EQ(writer.GetLength(), size_t(crush.GetSaveSize()));
    const int32_t* saved = reinterpret_cast<const int32_t*>(writer.GetData() + 96);
    EXPECT_EQ(saved[0], 1);
    EXPECT_EQ(saved[1], 0);

    struct Case
    {
        int32_t state;
        int32_t action;
        bool loads;
    };
    const Case cases[] = {{0, 0, true},  {2, 2, true},  {1, 1, true},  {1, 2, false}, {3, 0, false},
                          {-1, 0, false}, {0, -1, false}, {0, 3, false}, {2, 99, false}};
    for (const Case& c : cases)
    {
        const int32_t record[2] = {c.state, c.action};
        qe::CStateReader reader(reinterpret_cast<const uint8_t*>(record), sizeof(record));
        EXPECT_EQ(crush.LoadState(reader), c.loads) << c.state << " " << c.action;
    }
    // Cut short: refused.
    qe::CStateReader shortRecord(reinterpret_cast<const uint8_t*>(saved), 4);
    EXPECT_FALSE(crush.LoadState(shortRecord));
    // A step saved between its actions starts that action over: the arrow of
    // a gesture fades in again, an automatic action plays.
    const int32_t between[2] = {1, 0};
    qe::CStateReader reader(reinterpret_cast<const uint8_t*>(between), sizeof(between));
    ASSERT_TRUE(crush.LoadState(reader));
    ASSERT_NE(Gesture("crush"), nullptr);
    EXPECT_EQ(Gesture("crush")->GetArrow().GetClip().GetFader().GetState(), game::CFader::FadingIn);
}

TEST_F(CookingTest, ASkippedStepIsDoneAndSavedAsDone)
{
    Open("ms_crush");
    // Nothing to skip before the ingredient.
    Cook("crush").Skip();
    EXPECT_TRUE(Logged("recipe.MarkStepDone").empty());
    ASSERT_TRUE(Bring("L/herb"));
    game::CCookingMethod* method = Current("crush");
    Frames(10);
    world->Manager().OnMouseClick(Gesture("crush")->GetArrow().GetStartOnScreen());
    EXPECT_TRUE(mw::gui::CCursorManager::GetInstance().IsCursorHidden());
    Cook("crush").Skip();
    EXPECT_FALSE(mw::gui::CCursorManager::GetInstance().IsCursorHidden());
    EXPECT_EQ(Logged("recipe.MarkStepDone"), (std::vector<std::string>{"recipe.MarkStepDone(crush L/herb)"}));
    EXPECT_TRUE(method->IsDone());
    EXPECT_TRUE(method->GetIngredientObject()->HasStateFlag(qe::StateHidden));
    qe::CStateWriter writer;
    writer.Allocate(200);
    Cook("crush").SaveState(writer);
    EXPECT_EQ(reinterpret_cast<const int32_t*>(writer.GetData() + 96)[0], 2);
}

} // namespace
