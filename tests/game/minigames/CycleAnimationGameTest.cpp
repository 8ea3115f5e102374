// The cycle animation: the mill model in Level2's loft turned by clicks
// through all its steps and back to the first; a step cut short when the
// scene is left, its sound fading; the steps a group's children make; a
// group of one step; the clicks it refuses; only a skip by name ends it; the
// step shown kept by the quest's saved state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/CycleAnimationGame.h"
#include "qe/ClipObject.h"
#include "tests/game/minigames/MillBlocksWindow.h"

namespace game::test
{
namespace
{

// The middle of the mill model's click area.
constexpr float kModelX = 330.0f;
constexpr float kModelY = 615.0f;

std::string Id(const char* kind, int step)
{
    return kind + std::to_string(step);
}

bool IsPlaying(qe::CSceneObject* object)
{
    return object && object->GetKind() == qe::KindClip && static_cast<qe::CClipObject*>(object)->IsPlaying();
}

using MillModelTest = MillBlocksWindowTest;

TEST_F(MillModelTest, ClicksTurnTheSailsThroughEveryStepAndBackToTheFirst)
{
    ASSERT_EQ(Top(), "s_mill_loft");
    CCycleAnimationGame* model = MinigameOf<CCycleAnimationGame>("BMillModel");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetStepCount(), 4);
    EXPECT_TRUE(Shown("mill_model", "final1"));
    // A toy, not a puzzle: no minigame mode, no hint, nothing for the hint button.
    EXPECT_FALSE(Window().GetHud().IsInMinigameMode());
    EXPECT_EQ(model->GetHintObject(mw::core::CFixedString88("")), nullptr);
    EXPECT_FALSE(Window().GetMinigamesManager().HasMinigameOnScene(TopScene()));

    // Step i shown; a click starts step i + 1 (after the fourth the first).
    const int32_t texts[] = {1357, 1354, 1355, 1356};
    for (int click = 0; click < 4; ++click)
    {
        const int from = click + 1;
        const int to = from % 4 + 1;
        SCOPED_TRACE("step " + std::to_string(from) + " to " + std::to_string(to));
        ASSERT_TRUE(ClickScene(kModelX, kModelY));
        EXPECT_TRUE(model->IsStepRunning());
        EXPECT_EQ(model->GetCurrentStep(), to - 1);
        EXPECT_TRUE(Shown("mill_model", Id("clip", to).c_str()));
        EXPECT_TRUE(IsPlaying(Child("mill_model", Id("clip", to).c_str())));
        EXPECT_FALSE(Shown("mill_model", Id("final", from).c_str()));
        EXPECT_FALSE(Shown("mill_model", Id("clip", from).c_str()));
        ASSERT_FALSE(model->GetOwnedSounds().empty());
        EXPECT_TRUE(Audio().IsPlaying(model->GetOwnedSounds().back()));
        // While the sails turn the model takes no click.
        Step(20);
        const int32_t clock = model->GetStepClock();
        EXPECT_FALSE(model->OnMouseClick(TopView().SceneToScreen(kModelX, kModelY)));
        EXPECT_EQ(model->GetStepClock(), clock);
        Run(1000);
        EXPECT_FALSE(model->IsStepRunning());
        EXPECT_TRUE(Shown("mill_model", Id("final", to).c_str()));
        EXPECT_FALSE(Shown("mill_model", Id("clip", to).c_str()));
        EXPECT_EQ(Said(), Text(texts[to - 1]));
    }
    EXPECT_TRUE(Shown("mill_model", "final1"));
    EXPECT_EQ(Log().find("cycle animation mill_model step 1 ended") != std::string::npos, true);
}

TEST_F(MillModelTest, LeavingTheLoftMidStepEndsTheStepAtOnceAndFadesItsSound)
{
    CCycleAnimationGame* model = MinigameOf<CCycleAnimationGame>("BMillModel");
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(ClickScene(kModelX, kModelY));
    Step(100);
    ASSERT_TRUE(model->IsStepRunning());
    ASSERT_FALSE(model->GetOwnedSounds().empty());
    const int sound = model->GetOwnedSounds().back();

    model->Detach();
    EXPECT_FALSE(model->IsStepRunning());
    EXPECT_TRUE(Shown("mill_model", "final2"));
    EXPECT_FALSE(Shown("mill_model", "clip2"));
    EXPECT_EQ(Said(), Text(1354));
    // It fades over 300 ms: still heard after a frame, gone after the fade.
    AudioFrames(20);
    EXPECT_TRUE(Audio().IsPlaying(sound));
    EXPECT_LT(Audio().GetSoundVolume(sound), 100.0f);
    AudioFrames(400);
    EXPECT_FALSE(Audio().IsPlaying(sound));
    EXPECT_TRUE(model->GetOwnedSounds().empty());
    model->Attach(TopView());

    // Through the trapdoor the same happens by the game's own leaving.
    ASSERT_TRUE(ClickScene(kModelX, kModelY));
    Step(100);
    ASSERT_TRUE(Open("s_mill_cellar"));
    EXPECT_FALSE(model->IsStepRunning());
    qe::CGroupObject* group =
        Window().GetLevelQuest()->FindScene(mw::core::CFixedString88("s_mill_loft"))->GetGroupObject(
            mw::core::CFixedString88("mill_model"));
    EXPECT_FALSE(group->FindChild(mw::core::CFixedString88("final3"))->HasStateFlag(qe::StateHidden));
    EXPECT_TRUE(group->FindChild(mw::core::CFixedString88("clip3"))->HasStateFlag(qe::StateHidden));
}

TEST_F(MillModelTest, OnlyASkipByNameEndsItAndTheShownStepStays)
{
    ASSERT_NE(MinigameOf<CCycleAnimationGame>("BMillModel"), nullptr);
    ASSERT_TRUE(ClickScene(kModelX, kModelY));
    Run(1000);
    const int32_t progress = Window().GetHud().GetMap().GetProgress();
    // Never available: the skip button's skip passes it by.
    Window().GetMinigamesManager().SkipActiveMinigame();
    Frame();
    EXPECT_NE(MinigameOf<CCycleAnimationGame>("BMillModel"), nullptr);

    // A skip by name, twice in one frame, ends it once.
    Window().GetMinigamesManager().SkipByName(mw::core::CFixedString88("mill_model"));
    Window().GetMinigamesManager().SkipByName(mw::core::CFixedString88("mill_model"));
    ExpectCompletedOnce("BMillModel", progress);
    EXPECT_TRUE(Shown("mill_model", "final2"));
}

TEST_F(MillModelTest, ARestoredGameShowsTheStepItWasSavedAtAndTurnsOnFromThere)
{
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(ClickScene(kModelX, kModelY));
        Run(1000);
    }
    ASSERT_TRUE(Shown("mill_model", "final3"));
    // The block itself keeps nothing: the objects' own flags are its state.
    qe::CStateWriter writer;
    writer.Allocate(64);
    MinigameOf<CCycleAnimationGame>("BMillModel")->SaveState(writer);
    EXPECT_EQ(writer.GetLength(), 0u);
    RunScripts();
    ASSERT_TRUE(Window().Serialize());

    NewWindow({"Level2"}).Start();
    Frame();
    ASSERT_EQ(Top(), "s_mill_loft");
    EXPECT_TRUE(Shown("mill_model", "final3"));
    EXPECT_FALSE(Shown("mill_model", "final1"));
    ASSERT_TRUE(ClickScene(kModelX, kModelY));
    Run(1000);
    EXPECT_TRUE(Shown("mill_model", "final4"));
    EXPECT_FALSE(Shown("mill_model", "final3"));
}

// Toys of the tests' own in a scene "s_toys" of Level2.
std::string Area(const char* id, int x0, int y0, int x1, int y1)
{
    const std::string guid = std::string("A") + id + std::to_string(x0 + y0);
    return "<area id=\"" + std::string(id) + "\" guid=\"" + guid + "\"><point offset=\"" + std::to_string(x0) + " " +
           std::to_string(y0) + "\"/><point offset=\"" + std::to_string(x1) + " " + std::to_string(y0) +
           "\"/><point offset=\"" + std::to_string(x1) + " " + std::to_string(y1) + "\"/><point offset=\"" +
           std::to_string(x0) + " " + std::to_string(y1) + "\"/></area>";
}
std::string Clip(const char* id, const std::string& guid, bool hidden, int x, int y)
{
    return "<clip id=\"" + std::string(id) + "\" guid=\"" + guid + "\"" + (hidden ? " object_flags=\"2\"" : "") +
           " clip_id=\"l2_mill_sails_turn1\" color=\"#255 255 255 255\" offset=\"" + std::to_string(x) + " " +
           std::to_string(y) + "\" size=\"200 200\" animation_flags=\"0\"/>";
}
std::string Final(const char* id, const std::string& guid, bool hidden, int x, int y)
{
    return "<image id=\"" + std::string(id) + "\" guid=\"" + guid + "\"" + (hidden ? " object_flags=\"2\"" : "") +
           " image_id=\"l2_mill_sails\" color=\"#255 255 255 255\" offset=\"" + std::to_string(x) + " " +
           std::to_string(y) + "\" size=\"200 200\"/>";
}
std::string Group(const char* id, const std::string& children)
{
    return std::string("<group id=\"") + id + "\" guid=\"G" + id + "\">" + children + "</group>";
}
std::string ToyBlock(const char* guid, const char* name, const std::string& arguments)
{
    return std::string("<minigame_block guid=\"") + guid + "\" minigame=\"cycle_animation\"><arguments>" +
           "<arg key=\"name\" value=\"" + name + "\"/>" + arguments + "</arguments></minigame_block>";
}
std::string Arg(const char* key, const char* value)
{
    return std::string("<arg key=\"") + key + "\" value=\"" + value + "\"/>";
}

class ToysTest : public MillBlocksWindowTest
{
protected:
    void SetUp() override
    {
        MillBlocksWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string objects =
            // One step with a final picture; one without.
            Group("toy_one", Clip("clip1", "T1C1", true, 300, 300) + Final("final1", "T1F1", false, 300, 300) +
                                 Area("area1", 200, 200, 400, 400)) +
            Group("toy_bare", Clip("clip1", "T2C1", false, 700, 300) + Area("area1", 600, 200, 800, 400)) +
            // Two steps side by side, no times.
            Group("toy_two", Clip("clip1", "T3C1", true, 1100, 300) + Final("final1", "T3F1", false, 1100, 300) +
                                 Area("area1", 1000, 200, 1200, 400) + Clip("clip2", "T3C2", true, 1400, 300) +
                                 Final("final2", "T3F2", true, 1400, 300) + Area("area2", 1300, 200, 1500, 400)) +
            // Broken data.
            Group("toy_no_area", Clip("clip1", "T4C1", true, 300, 700) + Final("final1", "T4F1", false, 300, 700)) +
            Group("toy_gap", Clip("clip1", "T5C1", false, 700, 700) + Area("area1", 600, 600, 800, 800) +
                                 Clip("clip2", "T5C2", false, 700, 700) + Final("final2", "T5F2", false, 700, 700)) +
            Group("toy_dark", Clip("clip1", "T6C1", true, 1100, 700) + Final("final1", "T6F1", true, 1100, 700) +
                                  Area("area1", 1000, 600, 1200, 800)) +
            "<image id=\"bg\" guid=\"TBack\" image_id=\"l2_cellar\" color=\"#255 255 255 255\" offset=\"960 540\" "
            "size=\"1920 1080\"/>";
        const std::string scripts =
            ToyBlock("BToyOne", "toy_one", Arg("group", "toy_one") + Arg("time1", "300") + Arg("say1", "1354")) +
            ToyBlock("BToyBare", "toy_bare", Arg("group", "toy_bare")) +
            ToyBlock("BToyTwo", "toy_two",
                Arg("group", "toy_two") + Arg("say2", "1355") + Arg("say2", "1356") + Arg("sound2", "pick_ten_find") +
                    Arg("sound2", "mill_sails_turn")) +
            ToyBlock("BToyNoArea", "toy_no_area", Arg("group", "toy_no_area")) +
            ToyBlock("BToyGap", "toy_gap", Arg("group", "toy_gap")) + ToyBlock("BToyDark", "toy_dark", Arg("group", "toy_dark")) +
            ToyBlock("BToyNone", "toy_none", Arg("time1", "100")) + ToyBlock("BToyLost", "toy_lost", Arg("group", "no_such_group"));
        AddScenes("<scene id=\"s_toys\" guid=\"SToys\" flags=\"0\" size=\"1920 1080\" work_area=\"0 0 1920 1080\"/>",
                  "<scene_content guid=\"SToys\"><objects>" + objects + "</objects><scripts>" + scripts +
                      "</scripts></scene_content>");
        ASSERT_TRUE(Open("s_toys"));
    }
    CCycleAnimationGame* Toy(const char* guid) { return MinigameOf<CCycleAnimationGame>(guid); }
};

TEST_F(ToysTest, TheStepsAreTheCompleteOnesOfTheGroupAndOnePictureShows)
{
    struct Case
    {
        const char* guid;
        const char* group;
        int32_t steps;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
        const char* logged;
    };
    const Case cases[] = {
        {"BToyOne", "toy_one", 1, {"final1"}, {"clip1"}, nullptr},
        {"BToyBare", "toy_bare", 1, {"clip1"}, {}, nullptr},
        {"BToyTwo", "toy_two", 2, {"final1"}, {"clip1", "clip2", "final2"}, nullptr},
        // A step needs an area: the walk stops at the first without.
        {"BToyNoArea", "toy_no_area", 0, {"final1"}, {"clip1"}, "toy_no_area: group toy_no_area holds no step"},
        {"BToyGap", "toy_gap", 1, {"clip1", "final2"}, {"clip2"}, nullptr},
        // Nothing was shown: the first step's picture is.
        {"BToyDark", "toy_dark", 1, {"final1"}, {"clip1"}, nullptr},
        {"BToyNone", nullptr, 0, {}, {}, "cycle animation toy_none has no \"group\""},
        {"BToyLost", nullptr, 0, {}, {}, "toy_lost: group  holds no step"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.guid);
        CCycleAnimationGame* toy = Toy(c.guid);
        ASSERT_NE(toy, nullptr);
        EXPECT_EQ(toy->GetStepCount(), c.steps);
        for (const char* child : c.shown)
            EXPECT_TRUE(Shown(c.group, child)) << child;
        for (const char* child : c.hidden)
            EXPECT_FALSE(Shown(c.group, child)) << child;
        if (c.logged)
        {
            EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        }
        // Broken toys take no click and never fail.
        if (c.steps == 0)
        {
            EXPECT_FALSE(toy->OnMouseClick({300, 700}));
            toy->Update(20);
            EXPECT_FALSE(toy->IsStepRunning());
        }
    }
}

TEST_F(ToysTest, AOneStepGroupPlaysItsOwnClipAgainAndKeepsItShown)
{
    CCycleAnimationGame* one = Toy("BToyOne");
    ASSERT_TRUE(ClickPart(std::string("toy_one/") + "area1"));
    EXPECT_EQ(one->GetCurrentStep(), 0);
    EXPECT_TRUE(Shown("toy_one", "clip1"));
    EXPECT_TRUE(IsPlaying(Child("toy_one", "clip1")));
    EXPECT_FALSE(Shown("toy_one", "final1"));
    Run(400);
    EXPECT_TRUE(Shown("toy_one", "final1"));
    EXPECT_FALSE(Shown("toy_one", "clip1"));
    EXPECT_EQ(Said(), Text(1354));

    // Without a final picture the clip stays; without a time the step ends
    // at the next update.
    CCycleAnimationGame* bare = Toy("BToyBare");
    ASSERT_TRUE(ClickPart(std::string("toy_bare/") + "area1"));
    EXPECT_TRUE(bare->IsStepRunning());
    EXPECT_TRUE(Shown("toy_bare", "clip1"));
    EXPECT_TRUE(IsPlaying(Child("toy_bare", "clip1")));
    Step(20);
    EXPECT_FALSE(bare->IsStepRunning());
    EXPECT_TRUE(Shown("toy_bare", "clip1"));
}

TEST_F(ToysTest, ClicksWithAnItemInHandOrOnAStepNotShownAreLeftToTheScene)
{
    CCycleAnimationGame* two = Toy("BToyTwo");
    // The second step's area, while the first is shown.
    EXPECT_FALSE(two->OnMouseClick(TopView().SceneToScreen(1400, 300)));
    EXPECT_FALSE(two->IsStepRunning());
    // Holding an item.
    Window().GetHud().GetItemInHand().Take(*Child("toy_one", "final1"));
    ASSERT_FALSE(Window().GetHud().GetItemInHand().IsEmpty());
    EXPECT_FALSE(two->OnMouseClick(TopView().SceneToScreen(1100, 300)));
    EXPECT_FALSE(two->IsStepRunning());
    Window().GetHud().GetItemInHand().Drop();
    // Outside its scene.
    ASSERT_TRUE(Open("s_mill_loft"));
    EXPECT_FALSE(two->OnMouseClick(TopView().SceneToScreen(1100, 300)));
    ASSERT_TRUE(Open("s_toys"));

    ASSERT_TRUE(two->OnMouseClick(TopView().SceneToScreen(1100, 300)));
    EXPECT_TRUE(Shown("toy_two", "clip2"));
    // Both sounds of the step play; both texts are shown in order.
    EXPECT_EQ(two->GetOwnedSounds().size(), 2u);
    Step(20);
    EXPECT_TRUE(Shown("toy_two", "final2"));
    EXPECT_FALSE(Shown("toy_two", "clip2"));
    EXPECT_EQ(Said(), Text(1356));
    // The second step's area now turns it back to the first.
    ASSERT_TRUE(two->OnMouseClick(TopView().SceneToScreen(1400, 300)));
    Step(20);
    EXPECT_TRUE(Shown("toy_two", "final1"));
    EXPECT_FALSE(Shown("toy_two", "final2"));
}

} // namespace
} // namespace game::test
