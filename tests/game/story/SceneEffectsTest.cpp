// The scene effects in a running game window on the demo's Level1 (the yard
// on top), moved on by hand: the draw-attention phases, the lists' order,
// frozen effects of other scenes, the transforms they push, the shake's
// timeline with its fade and random draws, the templates file and the
// effects' save section.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Matrix3.h"
#include "game/story/SceneEffect.h"
#include "game/story/SceneEffectManager.h"
#include "game/story/ShakeSceneEffect.h"
#include "graphics/Renderer.h"
#include "qe/StateBuffer.h"
#include "tests/game/shell/ScriptCommandFixtures.h"

namespace game::test
{
namespace
{

// Drives the window's own scene effect manager with chosen millisecond steps, so phases, offsets
// and countdowns can be compared with exact numbers. An effect passes through two lists: AddEffect
// puts it in the pending list, the end of the next Update moves it to the active list, and the
// updates after that move it on while its scene is on top. That is why the tests call Update(0)
// after adding and before they measure. Saving reads the active list, while loading fills the
// pending one. Shakes also depend on the manager's template table, which AddShake replaces on each
// call.
class SceneEffectsTest : public ScriptCommandTest
{
protected:
    // A reference to the window's manager, so templates, effects and clears made through it stay
    // in place for the rest of the test.
    CSceneEffectManager& Effects() { return Window().GetSceneEffects(); }

    // A shake added to the manager with the parameters given.
    std::shared_ptr<CShakeSceneEffect> AddShake(const std::string& templateXml, const char* scene = "s_mill_yard")
    {
        // Loading replaces the table, so front() below is the first template of the text passed
        // in. The checks here are EXPECT because a gtest ASSERT cannot be used in a function that
        // returns a value.
        CShakeTemplates& templates = Effects().GetShakeTemplates();
        EXPECT_TRUE(templates.LoadFromMemory("<?xml version=\"1.0\"?><t>" + templateXml + "</t>"));
        auto shake = std::make_shared<CShakeSceneEffect>(&Scene(scene));
        // Added before it gets its template, so the first delay is drawn from the built-in
        // parameters. A template's initial_delay therefore has no say in the first wait of a shake
        // made here.
        Effects().AddEffect(shake);
        EXPECT_TRUE(shake->SetTemplate(templates.GetTemplates().front().id));
        return shake;
    }
};

// Uses the default parameters: 400 ms in, 1000 ms hold, 600 ms out, up to 1.6. Each row of the
// table is one update and the state expected right after it.
TEST_F(SceneEffectsTest, DrawAttentionZoomsInHoldsAndZoomsOutOnItsPhases)
{
    auto zoom = std::make_shared<CDrawAttentionEffect>(&Scene("s_mill_yard"));
    EXPECT_EQ(zoom->GetParameters().centerX, 960);
    EXPECT_EQ(zoom->GetParameters().centerY, 540);
    Effects().AddEffect(zoom);
    EXPECT_EQ(zoom->GetTimeLeft(), 400) << "the owner starts the first phase";
    // The frame that adds it does not move it.
    Effects().Update(100);
    EXPECT_EQ(zoom->GetScale(), 1.0f);
    ASSERT_EQ(Effects().GetActive().size(), 1u);

    // The first row is half of the zoom in: 1 + 0.6 * 200 / 400 = 1.3 with 200 ms left. The second
    // overshoots by 300 ms, which is not carried into the hold. In the zoom out, 300 of 600 ms
    // gives 1.6 - 0.3 = 1.3, and the last 400 ms stop at 1.0 though only 300 were left.
    struct Step
    {
        uint32_t ms;
        int32_t phase;
        float scale;
        int32_t left;
    } steps[] = {
        {200, 0, 1.3f, 200},
        // 0.75 more is clamped at 1.6; the hold starts in full.
        {500, 1, 1.6f, 1000},
        {999, 1, 1.6f, 1},
        {1, 2, 1.6f, 600},
        {300, 2, 1.3f, 300},
        {400, 3, 1.0f, 0},
    };
    for (const Step& s : steps)
    {
        Effects().Update(s.ms);
        SCOPED_TRACE(s.ms);
        EXPECT_EQ(zoom->GetPhase(), s.phase);
        EXPECT_NEAR(zoom->GetScale(), s.scale, 1e-5f);
        EXPECT_EQ(zoom->GetTimeLeft(), s.left);
    }
    EXPECT_TRUE(zoom->IsFinished());
    EXPECT_TRUE(Effects().GetActive().empty()) << "dropped by the update that found it finished";

    // A phase of no time jumps to its end instead of dividing by zero.
    auto instant = std::make_shared<CDrawAttentionEffect>(&Scene("s_mill_yard"));
    // The three zeros are the times of the zoom in, the hold and the zoom out, and 2.0 is the
    // scale to reach.
    instant->GetParameters() = {10, 20, 0, 0, 0, 2.0f};
    Effects().AddEffect(instant);
    // The first update only lets the effect join, and the second ends the zoom in at full scale.
    // One update ends at most one phase, even a phase of 0 ms, so the hold and the zoom out need
    // the two further updates below.
    Effects().Update(0);
    Effects().Update(0);
    EXPECT_EQ(instant->GetScale(), 2.0f);
    Effects().Update(0);
    Effects().Update(0);
    EXPECT_EQ(instant->GetScale(), 1.0f);
    EXPECT_TRUE(instant->IsFinished());
}

// The yard is the top scene, so its effects take the time of each update while the interior's
// effect stays in the active list untouched.
TEST_F(SceneEffectsTest, EffectsOfAnotherSceneFreezeAndTheTopScenesNestTheirTransforms)
{
    auto yard = std::make_shared<CDrawAttentionEffect>(&Scene("s_mill_yard"));
    auto inside = std::make_shared<CDrawAttentionEffect>(&Scene("s_mill_interior"));
    Effects().AddEffect(yard);
    Effects().AddEffect(inside);
    Effects().Update(0);
    Effects().Update(200);
    EXPECT_NEAR(yard->GetScale(), 1.3f, 1e-5f);
    EXPECT_EQ(inside->GetScale(), 1.0f);
    EXPECT_EQ(inside->GetTimeLeft(), 400) << "not on top: frozen";

    // Two effects of one scene: each pushes its own state, in list order.
    auto second = std::make_shared<CDrawAttentionEffect>(&Scene("s_mill_yard"));
    // A different centre for the second zoom makes the order visible: two zooms about the same
    // point would give the same result either way round.
    second->GetParameters().centerX = 0;
    second->GetParameters().centerY = 0;
    Effects().AddEffect(second);
    // Lets the second effect join without moving the yard's zoom. The 200 ms after it then bring
    // the yard to 1.6 and the newcomer to 1.3.
    Effects().Update(0);
    Effects().Update(200);
    mw::graphics::CRenderer& renderer = m_Screen->Renderer();
    ASSERT_TRUE(renderer.BeginFrame());
    const mw::core::CMatrix3 before = renderer.GetTransform();
    // True means that something was pushed and an EndRender for the same scene has to follow. The
    // toolbox scene below has no effects, gets false and so needs no EndRender.
    EXPECT_TRUE(Effects().BeginRender(renderer, &Scene("s_mill_yard"), true));
    const mw::core::CMatrix3 both = renderer.GetTransform();
    EXPECT_TRUE(Effects().EndRender(renderer, &Scene("s_mill_yard")));
    const mw::core::CMatrix3 after = renderer.GetTransform();
    EXPECT_FALSE(Effects().BeginRender(renderer, &Scene("ms_toolbox"), true));
    renderer.EndFrame();
    // Compared exactly, not within a tolerance: EndRender has to bring the earlier matrix back,
    // and rounding left over from undoing the scales would show here. Two opposite corners catch a
    // change of scale as well as of offset.
    for (mw::core::CPointF corner : {mw::core::CPointF{0.0f, 0.0f}, mw::core::CPointF{1920.0f, 1080.0f}})
    {
        EXPECT_EQ(after.Transform(corner).x, before.Transform(corner).x) << "popped back";
        EXPECT_EQ(after.Transform(corner).y, before.Transform(corner).y) << "popped back";
    }
    // The yard's zoom at 1.6 about (960, 540), then the second at 1.3 about the origin.
    const float s1 = yard->GetScale();
    const float s2 = second->GetScale();
    ASSERT_NEAR(s1, 1.6f, 1e-5f);
    ASSERT_NEAR(s2, 1.3f, 1e-5f);
    // The later effect works on the point first: (100, 100) becomes (130, 130), and the yard's
    // zoom then takes it to (960 - 830 * 1.6, 540 - 410 * 1.6) = (-368, -116). The formula has no
    // term for the matrix before, so it counts on a frame that starts with these points unmoved.
    const mw::core::CPointF p = both.Transform({100.0f, 100.0f});
    const mw::core::CPointF q{100.0f * s2, 100.0f * s2};
    EXPECT_NEAR(p.x, 960.0f + (q.x - 960.0f) * s1, 0.01f);
    EXPECT_NEAR(p.y, 540.0f + (q.y - 540.0f) * s1, 0.01f);

    // Back on top, the frozen one resumes where it stood.
    EXPECT_EQ(inside->GetTimeLeft(), 400);
    EXPECT_FALSE(inside->IsFinished());
}

// Follows one cycled shake from pending through waiting, shaking and back to waiting, with the
// zoom it adds by itself when a cycle starts.
TEST_F(SceneEffectsTest, PendingEffectsWaitAFrameAndLabelsInterruptsAndClearActOnTheActiveList)
{
    auto shake = AddShake(R"(<template id="s" cycled="true" frequency_horiz="10" frequency_vert="10"
        amplitude_horiz="5 5" amplitude_vert="5 5" main_duration="100 100" fade_time="100 100"
        initial_delay="50 50" repeat_delay="100 100"/>)");
    shake->SetLabel(mw::core::CFixedString88("quake"));
    EXPECT_FALSE(Effects().RemoveByLabel(mw::core::CFixedString88("quake"))) << "pending is not searched";
    // Even a whole second is not taken off an effect that joins in this update.
    Effects().Update(1000);
    EXPECT_EQ(shake->GetState(), CShakeSceneEffect::Waiting) << "not updated in the frame it joined";
    // Built-in initial delay 0..0 was drawn when it was added.
    EXPECT_EQ(shake->GetCountdown(), 0);
    // An interrupt leaves a waiting shake alone.
    Effects().InterruptAll();
    EXPECT_FALSE(shake->IsFinished());
    EXPECT_EQ(shake->GetState(), CShakeSceneEffect::Waiting);

    // With the countdown at 0, the first update that reaches the shake starts its cycle. The zoom
    // it adds meanwhile goes through the pending list like any other effect.
    Effects().Update(20);
    EXPECT_EQ(shake->GetState(), CShakeSceneEffect::Shaking);
    EXPECT_TRUE(Effects().GetPending().empty());
    ASSERT_EQ(Effects().GetActive().size(), 2u) << "the zoom joined at the end of the update that added it";
    const auto* zoom = dynamic_cast<CDrawAttentionEffect*>(Effects().GetActive()[1].get());
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetScale(), 1.0f) << "and was not updated in it";

    // Interrupting a shaking cycled shake sends it back to waiting; the zoom finishes.
    Effects().InterruptAll();
    EXPECT_EQ(shake->GetState(), CShakeSceneEffect::Waiting);
    // The countdown is the template's repeat_delay, drawn anew. The 50 ms of initial_delay are not
    // used for a repeat.
    EXPECT_EQ(shake->GetCountdown(), 100);
    EXPECT_FALSE(shake->IsFinished());
    EXPECT_TRUE(Effects().GetActive()[1]->IsFinished());

    EXPECT_FALSE(Effects().RemoveByLabel(mw::core::CFixedString88("other")));
    EXPECT_TRUE(Effects().RemoveByLabel(mw::core::CFixedString88("quake")));
    // The interrupted zoom was finished but still listed, and an update is what drops it. By then
    // the shake is gone through its label, so the list ends up empty.
    Effects().Update(0);
    EXPECT_TRUE(Effects().GetActive().empty());

    // One effect is moved to the active list and the other left pending, so that Clear has
    // something to empty in both.
    Effects().AddEffect(std::make_shared<CDrawAttentionEffect>(&Scene("s_mill_yard")));
    Effects().Update(0);
    Effects().AddEffect(std::make_shared<CDrawAttentionEffect>(&Scene("s_mill_yard")));
    Effects().Clear();
    EXPECT_TRUE(Effects().GetActive().empty() && Effects().GetPending().empty());

    // The factory knows two kinds by their exact names.
    EXPECT_NE(dynamic_cast<CShakeSceneEffect*>(
                  CSceneEffectManager::CreateEffect(mw::core::CFixedString88("shake_scene"), nullptr).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<CDrawAttentionEffect*>(
                  CSceneEffectManager::CreateEffect(mw::core::CFixedString88("draw_attention"), nullptr).get()),
              nullptr);
    // A capital letter is enough to miss, and an unknown name gives null. AddEffect ignores null,
    // so the result of the factory can be passed straight on.
    EXPECT_EQ(CSceneEffectManager::CreateEffect(mw::core::CFixedString88("Shake_scene"), nullptr), nullptr);
    Effects().AddEffect(nullptr);
    EXPECT_TRUE(Effects().GetPending().empty());
}

// Works on a table of its own, apart from the manager's, with one attribute for each rule of
// reading: a bad number, a negative bound, a missing second value, hexadecimal, octal and a
// reversed pair.
TEST_F(SceneEffectsTest, TheTemplatesFileIsReadAttributeByAttribute)
{
    CShakeTemplates templates;
    ASSERT_TRUE(templates.LoadFromMemory(R"(<?xml version="1.0"?><top><note id="skipped"/>
        <template id="a" cycled="true" frequency_horiz="12" frequency_vert="x7" amplitude_horiz="-1 20"
                  amplitude_vert="3" rand_addition_horiz="0x10 010" main_duration="5 4" zoom_in_time="70"/>
        <other id="b" cycled="True"/>
        <template id="c" cycled="yes"/>
        <template id="d" cycled="1"/></top>)"));
    ASSERT_EQ(templates.GetTemplates().size(), 4u) << "the first template and every element after it";
    const CShakeParams* a = templates.Find(mw::core::CFixedString88("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->oneShot);
    EXPECT_EQ(a->frequencyHoriz, 12.0f);
    EXPECT_EQ(a->frequencyVert, 0.0f) << "not a whole number: 0";
    EXPECT_EQ(a->amplitudeHoriz.GetMin(), 10) << "a negative bound keeps the built-in one";
    EXPECT_EQ(a->amplitudeHoriz.GetMax(), 20);
    // "3" reads as 3 0; a maximum below the minimum is raised to it.
    EXPECT_EQ(a->amplitudeVert.GetMin(), 3);
    EXPECT_EQ(a->amplitudeVert.GetMax(), 3);
    // "0x10" is read as hexadecimal 16 and "010" as octal 8, so a leading zero in the file changes
    // the value.
    EXPECT_EQ(a->randAdditionHoriz.GetMin(), 16);
    EXPECT_EQ(a->randAdditionHoriz.GetMax(), 16) << "16 8: raised to 16";
    EXPECT_EQ(a->mainDuration.GetMin(), 5);
    EXPECT_EQ(a->mainDuration.GetMax(), 5);
    // Absent attributes read as 0.
    EXPECT_EQ(a->fadeTime.GetMin(), 0);
    EXPECT_EQ(a->fadeTime.GetMax(), 0);
    EXPECT_EQ(a->repeatDelay.GetMax(), 0);
    EXPECT_EQ(a->zoomInTime, 70);
    EXPECT_EQ(a->zoomOutTime, 0);
    for (const char* id : {"b", "c", "d"})
    {
        const CShakeParams* p = templates.Find(mw::core::CFixedString88(id));
        ASSERT_NE(p, nullptr) << id;
        EXPECT_TRUE(p->oneShot) << id << ": only the exact \"true\" repeats";
    }
    EXPECT_EQ(templates.Find(mw::core::CFixedString88("A")), nullptr);
    EXPECT_NE(Log().find("is not a whole number"), std::string::npos);

    // A broken file leaves the table empty; the demo's file has its shakes.
    EXPECT_FALSE(templates.LoadFromMemory("<?xml version=\"1.0\"?><top><template id=\"a\""));
    EXPECT_TRUE(templates.GetTemplates().empty());
    ASSERT_TRUE(templates.Load());
    EXPECT_NE(templates.Find(mw::core::CFixedString88("boards_break")), nullptr);
    EXPECT_NE(Effects().GetShakeTemplates().Find(mw::core::CFixedString88("rumble")), nullptr)
        << "the game window's manager loaded them";
}

TEST_F(SceneEffectsTest, RandomRangesDrawFromTheSeededGeneratorWithinTheirBounds)
{
    CRandomRange range(5, 9);
    std::srand(1234);
    // The range holds 9 - 5 + 1 = 5 values, hence the modulo. The expected draws are computed
    // because rand() gives different numbers in different C libraries, and a braced list is
    // evaluated left to right, so they stand in drawing order.
    const int32_t expected[3] = {5 + std::rand() % 5, 5 + std::rand() % 5, 5 + std::rand() % 5};
    std::srand(1234);
    for (int32_t value : expected)
        EXPECT_EQ(range.Draw(), value);
    for (int i = 0; i < 200; ++i)
    {
        const int32_t value = range.Draw();
        ASSERT_GE(value, 5);
        ASSERT_LE(value, 9);
    }
    // A negative bound leaves the old one in place: the minimum stays 5 and the maximum becomes 7.
    // The next call sets the minimum to 8 and keeps 7, a span of 7 - 8 + 1 = 0.
    range.Set(-1, 7);
    EXPECT_EQ(range.GetMin(), 5);
    EXPECT_EQ(range.GetMax(), 7);
    range.Set(8, -3);
    // Max below min: no modulo by zero, the minimum.
    EXPECT_EQ(range.Draw(), 8);
    // The number of values here is 2^31, one more than int32_t holds, so a span computed in 32
    // bits would turn negative.
    CRandomRange whole(0, INT32_MAX);
    EXPECT_GE(whole.Draw(), 0);
}

// Two updates bring the shake to the start of its cycle. From there each 20 ms frame moves an axis
// by 10 * 5 / 1000 * 20 = 1 px.
TEST_F(SceneEffectsTest, AOneShotShakeSwingsFadesAlongTheSineAndEndsAtRest)
{
    // 10 px swings, 5 times a second on both axes: an edge every 200 ms.
    auto shake = AddShake(R"(<template id="one" frequency_horiz="5" frequency_vert="5" amplitude_horiz="10 10"
        amplitude_vert="10 10" main_duration="100 100" fade_time="1000 1000" zoom_in_time="0" zoom_out_time="150"/>)");
    Effects().Update(0);
    Effects().Update(20);
    ASSERT_EQ(shake->GetState(), CShakeSceneEffect::Shaking);
    // 100 ms of main time plus 1000 ms of fade, still in full because the starting frame takes
    // nothing off.
    EXPECT_EQ(shake->GetTimeLeft(), 1100);
    EXPECT_EQ(shake->GetFadeTime(), 1000);
    EXPECT_EQ(shake->GetOffsetHoriz(), 0.0f) << "the frame that starts the cycle moves nothing";
    EXPECT_EQ(shake->GetSwingHoriz(), 10.0f);

    // The zoom hides the borders: on 1920 x 1080 only the vertical bound counts.
    Effects().Update(20);
    ASSERT_EQ(Effects().GetActive().size(), 2u);
    const auto* zoom = dynamic_cast<const CDrawAttentionEffect*>(Effects().GetActive()[1].get());
    ASSERT_NE(zoom, nullptr);
    // A swing of 10 px can bare 10 px on either side, so the zoom is 1 + 20 / 768, about 1.026. It
    // holds for the shake's 1100 ms and then takes zoom_out_time to leave.
    EXPECT_NEAR(zoom->GetParameters().enlargeCoef, 10.0f * 2.0f / 768.0f + 1.0f, 1e-5f);
    EXPECT_EQ(zoom->GetParameters().timeStop, 1100);
    EXPECT_EQ(zoom->GetParameters().timeOut, 150);
    EXPECT_FLOAT_EQ(shake->GetOffsetHoriz(), 10.0f * 5.0f / 1000.0f * 20.0f);
    EXPECT_FLOAT_EQ(shake->GetOffsetVert(), 1.0f);

    // 20 ms frames; record each new swing against the sine of the fade.
    int32_t elapsed = 40;
    float lastSwing = shake->GetSwingHoriz();
    int swings = 0;
    while (!shake->IsFinished() && elapsed < 5000)
    {
        Effects().Update(20);
        elapsed += 20;
        ASSERT_FALSE(std::isnan(shake->GetOffsetHoriz()));
        ASSERT_LE(std::fabs(shake->GetOffsetHoriz()), 10.0f + 1e-4f);
        // A swing changes when the axis reaches its edge and the next one is drawn. Changes in the
        // frame that uses up the time, or later, belong to coming to rest and are not held against
        // the sine.
        if (shake->GetSwingHoriz() != lastSwing && !shake->IsFinished() && shake->GetTimeLeft() > 0)
        {
            lastSwing = shake->GetSwingHoriz();
            ++swings;
            // The swing was drawn before this frame's 20 ms came off the time left.
            const int32_t left = shake->GetTimeLeft() + 20;
            // The sine runs from a quarter turn to a half turn over the fade: with 1000 ms left it
            // is 1, with 500 left sin(135 degrees) = 0.707 and a swing of 7.07 px, and with 0 left
            // it is 0.
            const float factor = left > 1000 ? 1.0f : float(std::sin((double(1000 - left) / 1000.0 + 1.0) * 1.5707964));
            EXPECT_NEAR(lastSwing, 10.0f * factor, 1e-3f) << "at " << elapsed;
        }
    }
    EXPECT_GE(swings, 3);
    ASSERT_TRUE(shake->IsFinished());
    EXPECT_GE(elapsed, 1100);
    // 1540 ms at most: the time itself, two edges of 200 ms to come to rest and two frames of
    // slack.
    EXPECT_LE(elapsed, 1100 + 2 * 200 + 40) << "both axes rest at an edge soon after the time ran out";
    Effects().Update(20);
    EXPECT_EQ(Effects().GetActive().size(), 1u) << "the zoom may still be zooming out";
}

TEST_F(SceneEffectsTest, CycledShakesRepeatAndDegenerateTemplatesStayFinite)
{
    // At 50 swings a second, 4 px take one 20 ms frame. A cycle shakes for 80 ms and a little more
    // to come to rest, then waits 300 ms, so five starts fit well within the 3000 ms.
    auto cycled = AddShake(R"(<template id="c" cycled="true" frequency_horiz="50" frequency_vert="50"
        amplitude_horiz="4 4" amplitude_vert="4 4" main_duration="40 40" fade_time="40 40" repeat_delay="300 300"/>)");
    Effects().Update(0);
    int starts = 0;
    // Starting from Waiting lets the first start count, which needs no repeat delay before it.
    int32_t previous = CShakeSceneEffect::Waiting;
    for (int t = 0; t < 3000; t += 20)
    {
        Effects().Update(20);
        if (cycled->GetState() == CShakeSceneEffect::Shaking && previous == CShakeSceneEffect::Waiting)
            ++starts;
        if (cycled->GetState() == CShakeSceneEffect::Waiting && previous == CShakeSceneEffect::Shaking)
        {
            // Seen in the very frame of the change, so the delay is still whole and the offset is
            // already back at 0.
            EXPECT_EQ(cycled->GetCountdown(), 300);
            EXPECT_EQ(cycled->GetOffsetHoriz(), 0.0f);
        }
        previous = cycled->GetState();
    }
    EXPECT_GE(starts, 5);
    EXPECT_FALSE(cycled->IsFinished());
    // A cycled shake does not finish by itself and would go on beside the next one.
    Effects().Clear();

    // No main duration and no fade: the fade factor is 0, never 0 / 0.
    auto zero = AddShake(R"(<template id="z" frequency_horiz="10" frequency_vert="10" amplitude_horiz="5 5"
        amplitude_vert="5 5"/>)");
    Effects().Update(0);
    // With no time to run, ten frames must be enough for it to finish.
    for (int t = 0; t < 200 && !zero->IsFinished(); t += 20)
    {
        Effects().Update(20);
        ASSERT_FALSE(std::isnan(zero->GetOffsetHoriz()) || std::isnan(zero->GetSwingVert()));
    }
    EXPECT_TRUE(zero->IsFinished());
    Effects().Clear();

    // Frequency 0 with a swing above 0 never reaches its edge: it ends only from outside.
    auto still = AddShake(R"(<template id="f" frequency_horiz="0" frequency_vert="0" amplitude_horiz="5 5"
        amplitude_vert="5 5" main_duration="10 10" fade_time="10 10"/>)");
    still->SetLabel(mw::core::CFixedString88("still"));
    Effects().Update(0);
    // The 20 ms of the template are long over after these 2000 ms. Running out of time is not
    // enough to finish: the axes must also reach an edge, and at frequency 0 they do not move.
    for (int t = 0; t < 2000; t += 20)
        Effects().Update(20);
    EXPECT_FALSE(still->IsFinished());
    EXPECT_EQ(still->GetOffsetHoriz(), 0.0f);
    EXPECT_TRUE(Effects().RemoveByLabel(mw::core::CFixedString88("still")));
}

// Sets up two active shakes, an active zoom and a pending shake, so that two of the four effects
// belong in the section. The bytes saved are then loaded back whole, altered and cut.
TEST_F(SceneEffectsTest, TheSaveSectionHoldsTheShakesByTemplateAndLabelWithinItsBudget)
{
    auto a = AddShake(R"(<template id="boards_break" main_duration="10 10"/>)");
    a->SetLabel(mw::core::CFixedString88("first"));
    // Replaces the one-template table by the demo's file, which has both names the section refers
    // to. Without it "rumble" would not be found here, nor its parameters at the load.
    Effects().GetShakeTemplates().Load();
    auto b = std::make_shared<CShakeSceneEffect>(&Scene("s_mill_interior"));
    Effects().AddEffect(b);
    EXPECT_TRUE(b->SetTemplate(mw::core::CFixedString88("rumble")));
    b->SetLabel(mw::core::CFixedString88("second"));
    Effects().AddEffect(std::make_shared<CDrawAttentionEffect>(&Scene("s_mill_yard")));
    auto pending = std::make_shared<CShakeSceneEffect>(&Scene("s_mill_yard"));
    // The pending shake is added after this update on purpose. Added before, it would have become
    // active and been saved as a third entry.
    Effects().Update(0);
    Effects().AddEffect(pending);

    qe::CStateWriter writer;
    writer.Allocate(size_t(Effects().GetMaxSaveSize()));
    Effects().SaveState(writer);
    ASSERT_FALSE(writer.Failed());
    // A count of 4 bytes, then 384 bytes for each shake: 772 in all.
    ASSERT_EQ(writer.GetLength(), 4u + 2u * 384u) << "the active shakes only";
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(writer.GetData()), 2u);
    const std::string bytes(reinterpret_cast<const char*>(writer.GetData()), writer.GetLength());

    // Clears first, so that what is pending afterwards came from the section. Loaded effects wait
    // in the pending list like new ones, which is where the checks look.
    auto load = [&](const std::string& section) {
        Effects().Clear();
        qe::CStateReader reader(reinterpret_cast<const uint8_t*>(section.data()), section.size());
        return Effects().LoadState(reader, *Window().GetLevelQuest());
    };
    ASSERT_TRUE(load(bytes));
    ASSERT_EQ(Effects().GetPending().size(), 2u);
    const auto* first = dynamic_cast<const CShakeSceneEffect*>(Effects().GetPending()[0].get());
    const auto* second = dynamic_cast<const CShakeSceneEffect*>(Effects().GetPending()[1].get());
    ASSERT_TRUE(first && second);
    EXPECT_STREQ(first->GetTemplate().c_str(), "boards_break");
    EXPECT_STREQ(first->GetLabel().c_str(), "first");
    EXPECT_EQ(first->GetScene(), &Scene("s_mill_yard"));
    EXPECT_STREQ(second->GetLabel().c_str(), "second");
    EXPECT_FALSE(second->GetParams().oneShot) << "the rumble's parameters came with its template";
    EXPECT_EQ(second->GetScene(), &Scene("s_mill_interior"));

    // An entry of a scene that is gone, or of a kind that saves nothing, is
    // skipped whole and the next one still reads.
    for (const char* replaced : {"s_mill_gone", "draw_attention"})
    {
        SCOPED_TRACE(replaced);
        std::string changed = bytes;
        // An entry starts with the kind's name, and the scene's name follows 96 bytes later.
        // Counted from the 4 bytes of the count, that is offset 4 or 100 in the first entry.
        const size_t at = std::string(replaced) == "draw_attention" ? 4 : 4 + 96;
        mw::core::CFixedString88 name(replaced);
        // The name is copied as raw bytes, the hash in it included, so the hash has to match the
        // text before the copy.
        name.UpdateHash();
        changed.replace(at, 96, reinterpret_cast<const char*>(&name), 96);
        ASSERT_TRUE(load(changed));
        ASSERT_EQ(Effects().GetPending().size(), 1u);
        EXPECT_STREQ(Effects().GetPending()[0]->GetLabel().c_str(), "second");
    }

    // Counts the section cannot hold, and cut entries, refuse the load.
    auto withCount = [&](uint32_t count) {
        std::string changed = bytes;
        changed.replace(0, 4, reinterpret_cast<const char*>(&count), 4);
        return changed;
    };
    // Three entries need 1156 bytes where 772 are present. The next line supplies enough bytes for
    // 86, so there it is the limit of 85 that refuses. The last count, times 384, no longer fits
    // 32 bits.
    EXPECT_FALSE(load(withCount(3)));
    EXPECT_FALSE(load(withCount(86) + std::string(86 * 384, '\0')));
    EXPECT_FALSE(load(withCount(0xFFFFFFFFu)));
    EXPECT_FALSE(load(bytes.substr(0, bytes.size() - 1)));
    EXPECT_FALSE(load(""));
    // A count of 0 is a valid section, and the bytes left behind it do not make the load fail.
    EXPECT_TRUE(load(withCount(0)));
    EXPECT_TRUE(Effects().GetPending().empty());

    // Ninety shakes save as the 85 the budget holds, with the count to match.
    Effects().Clear();
    for (int i = 0; i < 90; ++i)
        Effects().AddEffect(std::make_shared<CShakeSceneEffect>(&Scene("s_mill_yard")));
    Effects().Update(0);
    // Writes into the buffer allocated above, so the 90 shakes have to fit the size that
    // GetMaxSaveSize gave. The 85 kept take 32644 bytes.
    writer.Reset();
    Effects().SaveState(writer);
    ASSERT_FALSE(writer.Failed());
    EXPECT_EQ(writer.GetLength(), 4u + 85u * 384u);
    EXPECT_LE(writer.GetLength(), size_t(CSceneEffectManager::kSaveSize));
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(writer.GetData()), 85u);
    const std::string full(reinterpret_cast<const char*>(writer.GetData()), writer.GetLength());
    // The largest count that is saved must also load, one below the 86 refused above.
    ASSERT_TRUE(load(full));
    EXPECT_EQ(Effects().GetPending().size(), 85u);
}

} // namespace
} // namespace game::test
