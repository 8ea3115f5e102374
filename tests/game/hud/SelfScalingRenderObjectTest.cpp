// Self-scaling clips and scene-bound drawables: where a clip is placed and
// hit, how a restarted clip is driven by its own time, and how the scene
// kinds fade their bound objects through the hidden flag and the alpha.

#include <gtest/gtest.h>

#include <string>

#include "anim/Clip.h"
#include "core/Log.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingGUIRect.h"
#include "game/hud/SelfScalingSceneClip.h"
#include "game/hud/SelfScalingSceneImage.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/anim/ClipFixtures.h"
#include "tests/game/hud/HudFixtures.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using namespace mw::test;

// Holds what both clip tests need: a library with the clip "box" and a clock the tests move by
// hand. gtest builds a new fixture for each test, so time advanced in one test does not carry into
// the next.
class SelfScalingClip : public testing::Test
{
protected:
    void SetUp() override
    {
        mw::core::SetMessageBoxesSuppressed(true);
        // A 50x50 clip whose one image slides from x 0 to x 100 over a second.
        ObjectDesc slider;
        slider.Id = "slider";
        KeyDesc from = KeyAt(0, 0, 0), to = KeyAt(1000, 100, 0);
        // The tests read places between the two keys, such as x 25 at 250 ms, so the keys have to
        // blend instead of jumping from 0 to 100.
        from.Interpolate = to.Interpolate = true;
        from.Argb = to.Argb = 0xFFFFFFFF;
        slider.Keypoints = {from, to};
        ClipDesc box = NamedClip("box");
        box.W = box.H = 50;
        box.Objects = {slider};
        ASSERT_TRUE(m_Folder.LoadClips(XmlClips({box})));
    }

    CClipLibraryFolder m_Folder;
    // Stands behind a clip's own clock and moves only through Advance, so positions do not depend
    // on how fast the test runs.
    CManualClipTime m_Time;
};

TEST_F(SelfScalingClip, IsPlacedAtTheDrawnCentreAndHitInDesignUnitsOnAnyScreen)
{
    for (const int height : {1080, 1440})
    {
        const float s = float(height) / 1080.0f;
        game::CSelfScalingClip clip;
        clip.CreateRect(game::CSelfScalingRenderObject::PlacementGUI, nullptr);
        ASSERT_TRUE(clip.Load(HashedName("box")));
        // The product is taken before the integer division, giving exact widths of 1920 and 2560;
        // 16 / 9 on its own would be 1.
        clip.GetRect()->SetScreen(height * 16 / 9, height, s);
        clip.SetPosition({100.0f, 100.0f});
        // Design units, whatever the screen: 75 to 125 both ways, far edges out.
        EXPECT_TRUE(clip.HitTest(124, 124)) << height;
        // The centre is 100 and half the size is 25, so 75 is the first place inside and 125 the
        // first one outside.
        EXPECT_TRUE(clip.HitTestF(75.0f, 75.0f)) << height;
        EXPECT_FALSE(clip.HitTest(125, 100)) << height;
        EXPECT_FALSE(clip.HitTest(100, 74)) << height;
        // The clip itself is drawn in pixels.
        EXPECT_NEAR(clip.GetClip()->GetPosition().x, 100.0f * s, 0.01f) << height;
        EXPECT_NEAR(clip.GetClip()->GetSize().Width, 50.0f * s, 0.01f) << height;
        // The scale acts on top of the screen's: at height 1440 the width becomes 50 x 2 x 1.333 =
        // 133.33 pixels, while the height stays at 66.67. No Update is needed for it to show.
        clip.SetScale(2.0f, 1.0f);
        EXPECT_NEAR(clip.GetClip()->GetSize().Width, 100.0f * s, 0.01f) << height;
        EXPECT_NEAR(clip.GetClip()->GetSize().Height, 50.0f * s, 0.01f) << height;
    }
    // Without a placement nothing is hit.
    game::CSelfScalingClip bare;
    EXPECT_FALSE(bare.HitTest(0, 0));
    EXPECT_EQ(bare.GetRect(), nullptr);
}

TEST_F(SelfScalingClip, RunsOnItsOwnClockUntilRestartedThenFollowsTheUpdates)
{
    game::CSelfScalingClip clip;
    clip.CreateRect(game::CSelfScalingRenderObject::PlacementGUI, nullptr);
    ASSERT_TRUE(clip.Load(HashedName("box")));
    // Stops the test before the next line indexes an empty list.
    ASSERT_EQ(clip.GetClip()->GetObjects().size(), 1u);
    // This reference is read again after Restart, so the test also relies on the clip rewinding
    // its objects in place.
    const auto& slider = *clip.GetClip()->GetObjects()[0];
    // -1 marks a clip that is not counting updates; from Restart on, the count begins at 0.
    EXPECT_EQ(clip.GetClipTime(), -1);
    // The clip's own clock stands still: updates alone do not move it.
    clip.Update(500);
    EXPECT_NEAR(slider.GetPosition().x, 0.0f, 0.01f);
    // Its own clock moves it.
    m_Time.Advance(250);
    // Passing 0 ms adds no time of its own but lets the clip read its clock: 250 of 1000 ms along
    // a 100-unit slide gives 25.
    clip.Update(0);
    EXPECT_NEAR(slider.GetPosition().x, 25.0f, 0.5f);

    clip.Restart();
    EXPECT_EQ(clip.GetClipTime(), 0);
    EXPECT_NEAR(slider.GetPosition().x, 0.0f, 0.01f);
    // m_Time is not advanced here, so only the updates can move the slider: 25 x 16 = 400 ms,
    // which is x 40.
    for (int frame = 0; frame < 25; ++frame)
        clip.Update(16);
    EXPECT_EQ(clip.GetClipTime(), 400);
    EXPECT_NEAR(slider.GetPosition().x, 40.0f, 0.5f);
}

TEST(SelfScalingSceneKinds, FadeTheirBoundObjectsThroughTheHiddenFlagAndAlpha)
{
    QuestSceneDesc scene = SceneOf("s", {ClipObjectDesc("lamp", "l", "no_clip", 100, 100, 20, 20),
                                         ImageDesc("door", "d", "no_surface", 300, 300, 40, 80)});
    // Set before the quest is built, so the lamp starts hidden and the door shown, covering both
    // starting states of a fader.
    scene.Objects[0].Flags = qe::StateHidden;
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {scene});
    ASSERT_TRUE(quest);
    qe::CScene* s = quest->GetScene(0);
    auto& lamp = static_cast<qe::CClipObject&>(*s->FindObject(HashedName("lamp")));
    auto& door = static_cast<qe::CImageObject&>(*s->FindObject(HashedName("door")));

    // A hidden object gives a hidden fader.
    game::CSelfScalingSceneClip lampFade(lamp);
    EXPECT_EQ(lampFade.GetFader().GetState(), game::CFader::Hidden);
    // The drawable hands out the scene object's own clip, not a copy.
    EXPECT_EQ(lampFade.GetAnimClip(), &lamp.GetClip());
    game::CSelfScalingSceneImage doorFade(door);
    EXPECT_EQ(doorFade.GetFader().GetState(), game::CFader::Shown);

    // The steps run in order, each from the state the last one left. A null start lets the running
    // fade go on, and an alpha of -1 means it is not checked.
    struct Step
    {
        const char* what;
        void (*start)(game::CSelfScalingRenderObject&);
        uint32_t ms;
        bool hidden;
        float alpha;
    };
    // After 100 of 400 ms a fade-out has taken 63.75 from 255, and the expected 192 is 255 less
    // 63. The next 400 ms run past the end of that fade, which must leave the object hidden.
    // Fading in, 200 of 1000 ms gives 51.
    const Step steps[] = {
        {"shown at once, the alpha left alone", [](game::CSelfScalingRenderObject& o) { o.Show(); }, 0, false, -1.0f},
        {"fading out, a quarter way", [](game::CSelfScalingRenderObject& o) { o.GetFader().FadeOut(400); }, 100,
         false, 192.0f / 255.0f},
        {"faded out", nullptr, 400, true, -1.0f},
        {"fading in again", [](game::CSelfScalingRenderObject& o) { o.GetFader().FadeIn(1000); }, 200, false,
         51.0f / 255.0f},
        {"hidden at once", [](game::CSelfScalingRenderObject& o) { o.Hide(); }, 0, true, -1.0f},
    };
    for (game::CSelfScalingRenderObject* fade : {static_cast<game::CSelfScalingRenderObject*>(&lampFade),
                                                 static_cast<game::CSelfScalingRenderObject*>(&doorFade)})
    {
        // The two object types differ, so one branch is cast to the common base to give the
        // conditional a single type.
        qe::CSceneObject& object = fade == &lampFade ? static_cast<qe::CSceneObject&>(lamp) : door;
        const std::string id = fade == &lampFade ? "lamp" : "door";
        for (const Step& step : steps)
        {
            const std::string what = id + ": " + step.what;
            if (step.start)
                step.start(*fade);
            // Steps of 0 ms are updated too, so the checks below do not show whether Show or Hide
            // alone already changes the object.
            fade->Update(step.ms);
            EXPECT_EQ(object.HasStateFlag(qe::StateHidden), step.hidden) << what;
            if (step.alpha >= 0.0f)
            {
                // The tolerance is finer than one alpha step (1/255, about 0.0039), so a result of
                // 191 or 193 would fail.
                EXPECT_NEAR(object.GetAlpha(), step.alpha, 0.001f) << what;
            }
        }
        // Outside a fade the object is left alone, whatever sets its flag.
        fade->Show();
        object.SetAlpha(0.5f);
        fade->Update(100);
        EXPECT_FLOAT_EQ(object.GetAlpha(), 0.5f) << id;
        // The scene draws them; loading does nothing.
        EXPECT_FALSE(fade->Load(HashedName("anything")));
    }
}

TEST(SelfScalingSceneKinds, ACopiedSceneClipSharesThePlacementAndKeepsItsObject)
{
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {SceneOf("s", {ClipObjectDesc("a", "a", "no_clip", 0, 0, 1, 1),
                                                     ClipObjectDesc("b", "b", "no_clip", 0, 0, 1, 1)})});
    ASSERT_TRUE(quest);
    qe::CScene* s = quest->GetScene(0);
    auto& a = static_cast<qe::CClipObject&>(*s->FindObject(HashedName("a")));
    auto& b = static_cast<qe::CClipObject&>(*s->FindObject(HashedName("b")));
    game::CSelfScalingSceneClip first(a), second(b);
    first.CreateRect(game::CSelfScalingRenderObject::PlacementScene, s);
    // Started before the assignment so that the copied state differs from the Shown one a visible
    // object begins with.
    first.GetFader().FadeOut(300);
    // second had no CreateRect call, so its rectangle and placement kind can only come from first.
    // The bound object is not assigned: second goes on fading b.
    second = first;
    EXPECT_EQ(&second.GetObject(), &b);
    EXPECT_EQ(second.GetRect(), first.GetRect());
    EXPECT_EQ(second.GetFader().GetState(), game::CFader::FadingOut);
    EXPECT_EQ(second.GetPlacementKind(), game::CSelfScalingRenderObject::PlacementScene);
}

} // namespace
