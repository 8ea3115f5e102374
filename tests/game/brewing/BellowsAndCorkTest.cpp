// The bellows and the cork station on a small brewing scene, driven by the
// real brewing minigames manager: a click on the bellows while the recipe
// can be brewed plays the working clip, lights the fire and reports the
// step once; the fire burning makes them ignore clicks. At the cork step
// the recipe's flask lights up; a wrong flask or a click while inactive
// only says so; the right flask fades, its win clip plays (ending 100 ms
// early) and the step is reported; the autoplay's web shows for 1500 ms
// first. Flasks of the other game are hidden.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/brewing/ProgressMinigameBlow.h"
#include "game/brewing/ProgressMinigameCork.h"
#include "game/hud/SelfScalingSceneClip.h"
#include "game/hud/SelfScalingSceneImage.h"
#include "qe/ImageObject.h"
#include "game/hud/TextLine.h"
#include "game/shell/EventDispatcher.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "core/Settings.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/game/brewing/BrewingFixtures.h"
#include "tests/game/hud/HudSounds.h"

namespace
{

using namespace game::test;
using mw::core::CFixedString88;
using mw::test::DeclareSurfaces;

mw::test::CHudSoundFolder& Sounds()
{
    static mw::test::CHudSoundFolder s_Sounds({"progress_blow_bellows", "bottle_click"});
    return s_Sounds;
}

// The texts the stations show.
class CLine : public game::CTextLine
{
public:
    void SetText(int32_t id) override { shown.push_back(id); }
    std::vector<int32_t> shown;
};

std::string Area(const char* id, const char* guid, int x0, int y0, int x1, int y1)
{
    auto p = [](int x, int y) { return "<point offset=\"" + std::to_string(x) + " " + std::to_string(y) + "\"/>"; };
    return std::string("<area id=\"") + id + "\" guid=\"" + guid + "\">" + p(x0, y0) + p(x1, y0) + p(x1, y1) +
           p(x0, y1) + "</area>";
}

std::string Image(const char* id, const char* guid, int x, int y, int w, int h, bool hidden = false)
{
    return std::string("<image id=\"") + id + "\" guid=\"" + guid + "\"" + (hidden ? " object_flags=\"2\"" : "") +
           " image_id=\"pix\" color=\"#255 255 255 255\" offset=\"" + std::to_string(x) + " " + std::to_string(y) + "\" size=\"" +
           std::to_string(w) + " " + std::to_string(h) + "\"/>";
}

std::string Clip(const char* id, const char* guid, const char* clip, bool hidden = true)
{
    return std::string("<clip id=\"") + id + "\" guid=\"" + guid + "\"" + (hidden ? " object_flags=\"2\"" : "") +
           " clip_id=\"" + clip + "\" color=\"#255 255 255 255\" offset=\"100 100\" size=\"50 50\"/>";
}

// A flask group: its looks and its web, about (x, 500), 100 wide. Pictures
// are hit by their pixels, which are read only once drawn, so an area last
// in the group gives the flask its shape here.
std::string Flask(const char* id, const char* guid, int x)
{
    const std::string g(guid);
    return std::string("<group id=\"") + id + "\" guid=\"" + guid + "\">" +
           Clip("web_clip", (g + "w").c_str(), "pr_web") + Image("enabled", (g + "e").c_str(), x, 500, 100, 160, true) +
           Image("disabled", (g + "d").c_str(), x, 500, 100, 160) +
           Area("shape", (g + "a").c_str(), x - 50, 420, x + 50, 580) + "</group>";
}

std::string Arg(const char* key, const char* value)
{
    return std::string("<argument key=\"") + key + "\" value=\"" + value + "\"/>";
}

std::string StationsXml()
{
    const std::string room =
        Area("bellows_area", "ZbArea", 1100, 700, 1300, 900) + Clip("bellows_working", "ZbWork", "pr_bellows_working") +
        Image("bellows", "ZbRest", 1200, 800, 160, 130) + Clip("fire", "ZbFire", "pr_fire") +
        "<group id=\"copper_anim\" guid=\"ZCopper\">" + Clip("potion_of_light", "ZCopLight", "pr_fire", false) +
        "</group>";
    const std::string stand = Flask("flask_light", "ZsFL", 700) + Flask("flask_rust", "ZsFR", 1000) +
                              Flask("flask_light_ce", "ZsFC", 1300);
    const auto block = [](const char* guid, const char* type, const std::string& args) {
        return std::string("<minigame_block guid=\"") + guid + "\" minigame=\"" + type + "\"><arguments>" + args +
               "</arguments></minigame_block>";
    };
    const auto scene = [](const char* guid, const std::string& objects, const std::string& scripts) {
        return std::string("<scene_content guid=\"") + guid + "\"><objects>" + objects + "</objects><scripts>" +
               scripts + "</scripts></scene_content>";
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<quest_data><Structure><quest id=\"Progress\">"
                      "<scene id=\"s_room\" guid=\"SRoom\" flags=\"1\" size=\"1920 1080\"/>"
                      "<scene id=\"ms_witches_house_fireplace\" guid=\"MFire\" flags=\"2\" size=\"1920 1080\"/>"
                      "<scene id=\"ms_stand\" guid=\"MStand\" flags=\"2\" size=\"1920 1080\"/>"
                      "<scene id=\"ms_witches_house_fireplace_book_of_potion\" guid=\"MBook\" flags=\"2\" "
                      "size=\"1920 1080\"/>"
                      "</quest></Structure>";
    xml += scene("SRoom", "", "");
    xml += scene("MFire", room,
                 block("BBlow", "progress_minigame_blow",
                       Arg("minigame_unique_id", "blow") + Arg("click_area", "bellows_area") +
                           Arg("clip_working", "bellows_working") + Arg("clip_fire", "fire") +
                           Arg("tool_on_main_scene", "bellows")));
    xml += scene("MStand", stand,
                 block("BCork", "progress_minigame_cork",
                       Arg("minigame_unique_id", "cork") + Arg("potion_on_scene_1", "flask_light") +
                           Arg("potion_on_scene_2", "flask_rust") + Arg("potion_on_scene_ce", "flask_light_ce")));
    xml += scene("MBook", "", "<minigame_block guid=\"BBook\" minigame=\"progress_notepad\"><arguments/></minigame_block>");
    return xml + "</quest_data>";
}

// The real bellows, cork station and book in the world of the manager's tests.
struct CStationWorld
{
    CStationWorld()
    {
        // Opaque pictures, so that the flasks' looks can be hit.
        static const bool s_Pictures = Sounds().ready && DeclareSurfaces(Sounds().dir.Path(), {{"pix", 100, 160, 0xFFFFFFFF}});
        ready = s_Pictures;
        auto& factory = qe::CMinigameFactory::GetInstance();
        factory.Register("progress_minigame_blow", &MakeBlock<game::CProgressMinigameBlow>);
        factory.Register("progress_minigame_cork", &MakeBlock<game::CProgressMinigameCork>);
        factory.Register("progress_notepad", &MakeBlock<game::CProgressNotepad>);
    }
    bool ready = false;
};

class BellowsAndCork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stations.ready);
        ASSERT_TRUE(recipes.LoadXmlFromMemory(kRecipes, std::string(kRecipes).size()));
        const mw::core::CSettingsGroup& level = recipes.GetFirstChild().GetFirstChild();
        world.Manager().Init(&world.Brewing, &world.Views(), &line);
        // Blocks registered before this Init got no text line: give it to every station.
        for (const auto& station : world.Manager().GetMinigames())
            station->SetOwner(world.Brewing.GetIngredientBar(), &line);
        world.Brewing.recipes.selected = &recipe;
        world.Manager().LoadLevel({&level}, level);
        ASSERT_NE(Blow(), nullptr);
        ASSERT_NE(Cork(), nullptr);
    }
    game::CProgressMinigameBlow* Blow()
    {
        for (const auto& m : world.Manager().GetMinigames())
            if (auto* blow = dynamic_cast<game::CProgressMinigameBlow*>(m.get()))
                return blow;
        return nullptr;
    }
    game::CProgressMinigameCork* Cork()
    {
        for (const auto& m : world.Manager().GetMinigames())
            if (auto* cork = dynamic_cast<game::CProgressMinigameCork*>(m.get()))
                return cork;
        return nullptr;
    }
    qe::CSceneObject& Child(const char* flask, const char* child)
    {
        auto* group = world.Scene("ms_stand").GetGroupObject(CFixedString88(flask));
        return *group->FindChild(CFixedString88(child));
    }
    // Frames of the manager until the predicate holds; false after the limit.
    template <typename Predicate>
    bool RunUntil(Predicate done, int frames = 400)
    {
        for (int i = 0; i < frames && !done(); ++i)
            world.Manager().Update(20);
        return done();
    }
    int Completions(const char* method)
    {
        const std::string entry = std::string("recipe.MarkStepDone(") + method + " )";
        const auto log = Logged("recipe.MarkStepDone");
        return int(std::count(log.begin(), log.end(), entry));
    }

    static constexpr const char* kRecipes = R"(<?xml version="1.0"?>
<recipes><level id="Level1"><r id="potion_of_light"><s method="blow"/>
<s method="cork" flask_id="flask_light" win_clip="pr_win_potion_of_light"/></r></level></recipes>)";

    CStationWorld stations;
    mw::core::CSettings recipes;
    CBrewingWorld world{StationsXml(), {}, false};
    CLine line;
    CFakeRecipe recipe{"potion_of_light", {{"blow", false}, {"cork", false}}};
};

TEST_F(BellowsAndCork, TheBellowsLightTheFireOnceAndThenIgnoreClicks)
{
    game::CProgressMinigameBlow& blow = *Blow();
    // Nothing to brew: the click is not taken.
    recipe.cookable = false;
    EXPECT_FALSE(blow.OnMouseClick({1200, 800}));
    recipe.cookable = true;
    EXPECT_FALSE(blow.OnMouseClick({900, 800}));

    game::CEventDispatcher::GetInstance().GetLastEvent().Reset();
    const int sounds = mw::test::Playing("progress_blow_bellows");
    ASSERT_TRUE(blow.OnMouseClick({1200, 800}));
    EXPECT_TRUE(blow.IsRunning());
    // Without a clip library the working clip has no length: it ends at the next frame.
    EXPECT_GT(blow.GetRemainingMs(), 0u);
    EXPECT_EQ(mw::test::Playing("progress_blow_bellows"), sounds + 1);
    // The fire is lit in name before it shows.
    EXPECT_TRUE(game::CEventDispatcher::GetInstance().GetLastEvent().IsValid());
    EXPECT_TRUE(blow.GetFire()->GetObject().HasStateFlag(qe::StateHidden));
    EXPECT_FALSE(blow.GetWorking()->GetObject().HasStateFlag(qe::StateHidden));
    EXPECT_FALSE(blow.IsAllDone());

    ASSERT_TRUE(RunUntil([&] { return !blow.IsRunning(); }));
    EXPECT_EQ(Completions("blow"), 1);
    EXPECT_TRUE(blow.GetWorking()->GetObject().HasStateFlag(qe::StateHidden));
    EXPECT_FALSE(blow.GetTool()->GetObject().HasStateFlag(qe::StateHidden));
    EXPECT_TRUE(blow.IsAllDone());
    blow.Update(300);
    EXPECT_FALSE(blow.GetFire()->GetObject().HasStateFlag(qe::StateHidden));

    EXPECT_FALSE(blow.OnMouseClick({1200, 800}));
    EXPECT_FALSE(blow.OnMouseMove({1200, 800}));
    EXPECT_EQ(Completions("blow"), 1);
}

TEST_F(BellowsAndCork, AtItsStepTheFlaskLightsAndOnlyTheRightOneIsCorked)
{
    game::CProgressMinigameCork& cork = *Cork();
    world.Views().OpenScene(world.Scene("ms_stand"), false);
    // The flasks of the other game are hidden and never used.
    ASSERT_EQ(cork.GetFlasks().size(), 2u);
    EXPECT_EQ(world.Scene("ms_stand").GetGroupObject(CFixedString88("flask_light_ce"))->GetStateFlags(),
              qe::StateHidden);

    const int clicks = mw::test::Playing("bottle_click");
    EXPECT_TRUE(cork.OnMouseClick({700, 500}));
    EXPECT_EQ(line.shown, std::vector<int32_t>{418});
    EXPECT_FALSE(cork.OnMouseClick({300, 500}));

    recipe.steps[0].second = true;
    world.Manager().SelectRecipe(CFixedString88("potion_of_light"));
    ASSERT_TRUE(cork.IsActive());
    EXPECT_FALSE(Child("flask_light", "enabled").HasStateFlag(qe::StateHidden));
    EXPECT_TRUE(Child("flask_light", "disabled").HasStateFlag(qe::StateHidden));
    EXPECT_EQ(cork.GetHintObject(CFixedString88("")), &Child("flask_light", "enabled"));

    EXPECT_TRUE(cork.OnMouseClick({1000, 500}));
    EXPECT_EQ(line.shown.back(), 419);
    EXPECT_EQ(mw::test::Playing("bottle_click"), clicks + 2);

    EXPECT_TRUE(cork.OnMouseClick({700, 500}));
    EXPECT_EQ(mw::test::Playing("bottle_click"), clicks + 3);
    EXPECT_TRUE(cork.IsRunning());
    ASSERT_TRUE(RunUntil([&] { return cork.IsBusy(); }));
    // The win clip plays over any scene: the stand was closed for it.
    EXPECT_TRUE(cork.IsOnCurrentScene());
    EXPECT_EQ(Logged("system.CloseTopMiniscene").size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return !cork.IsBusy(); }));
    EXPECT_EQ(Completions("cork"), 1);
    EXPECT_TRUE(world.Scene("ms_stand").GetGroupObject(CFixedString88("flask_light"))->HasStateFlag(qe::StateHidden));
}

TEST_F(BellowsAndCork, TheAutoplayShowsTheWebFor1500MsAtRealSpeedBeforeTheFlaskFades)
{
    game::CProgressMinigameCork& cork = *Cork();
    recipe.steps[0].second = true;
    world.Manager().SelectRecipe(CFixedString88("potion_of_light"));
    world.Manager().SetTimeFactor(2);
    cork.AutoPerformAction();
    EXPECT_FALSE(Child("flask_light", "web_clip").HasStateFlag(qe::StateHidden));
    EXPECT_TRUE(Child("flask_light", "enabled").HasStateFlag(qe::StateHidden));
    int frames = 0;
    while (cork.GetWebTimer() >= 0 && frames < 200)
    {
        cork.Update(100);
        ++frames;
    }
    // 15 steps of 100 ms reach 1500; the next one ends the web and starts the fade.
    EXPECT_EQ(frames, 16);
    EXPECT_TRUE(cork.GetFlaskFader().IsFading());
    ASSERT_TRUE(RunUntil([&] { return cork.IsBusy(); }));
    ASSERT_TRUE(RunUntil([&] { return !cork.IsBusy(); }));
    EXPECT_EQ(Completions("cork"), 1);
}

} // namespace
