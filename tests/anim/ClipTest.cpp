/*
 * Checks how clips are loaded, played, copied and nested by reading the objects' poses back,
 * without drawing anything. Each test writes a small clip library as XML, partly through the text
 * helpers, and loads it into the library folder before a clip asks for a template by name. The
 * clock is set by hand and moves only in Run, which updates the one clip it is given, so a pose
 * depends on exact times and not on the speed of the machine. Problems in the data are looked up
 * in the folder's log, since loading still succeeds in those cases.
 */
#include "anim/Clip.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "anim/ClipViewObject.h"
#include "anim/ImageObject.h"
#include "core/Log.h"
#include "tests/anim/AnimFixtures.h"

namespace
{

using mw::core::CFixedString88;
using mw::core::CPointF;
using mw::misc::anim::CClip;
using mw::misc::anim::CClipObject;
using mw::misc::anim::CClipViewObject;

// Corner offsets from the object's position, clockwise from the top left.
constexpr const char* kQuad10 = "-5 -5 5 -5 5 5 -5 5";

// A white keypoint element at time t and (x, y) with a 10 x 10 quad.
std::string Kp(int t, float x, float y, const char* extra = "")
{
    // The colour -1 has all bits set, which is opaque white. The extra text lands inside the tag,
    // so it has to consist of whole attributes such as k="0".
    return "<kp t=\"" + std::to_string(t) + "\" p=\"" + std::to_string(x) + " " + std::to_string(y) + "\" py=\"" +
           kQuad10 + "\" c=\"-1\" itpl=\"true\" " + extra + "/>";
}

// The body holds the keypoint elements and may be empty, which gives an object that keeps the pose
// from its own attributes. Passing extra attributes replaces the default, so a caller has to
// repeat vis="true" or the object is not made.
std::string Image(const char* id, float x, float y, const std::string& body, const char* extra = "vis=\"true\"")
{
    return std::string("<image id=\"") + id + "\" i_id=\"\" p=\"" + std::to_string(x) + " " + std::to_string(y) +
           "\" py=\"" + kQuad10 + "\" " + extra + ">" + body + "</image>";
}

class Clip : public testing::Test
{
protected:
    // Some tests load missing or faulty data on purpose, and a message box would halt the run
    // until someone closed it.
    void SetUp() override { mw::core::SetMessageBoxesSuppressed(true); }

    // Gives a name with its hash already updated, so that no test has to remember the second step
    // before calling Load.
    static CFixedString88 Name(const char* text)
    {
        CFixedString88 name(text);
        name.UpdateHash();
        return name;
    }
    // Frames of step ms for ms milliseconds.
    void Run(CClip& clip, int ms, int step = 50)
    {
        // The clock moves before the update, so the clip sees the new time. A length that is no
        // multiple of the step is rounded up to the next whole step.
        for (int t = 0; t < ms; t += step)
        {
            m_Time.Advance(step);
            clip.Update();
        }
    }

    // The clips are locals of the tests, so they are gone before the library they were loaded from
    // and the clock they play by.
    mw::test::CClipLibraryFolder m_Folder;
    mw::test::CManualClipTime m_Time;
};

TEST_F(Clip, LoadMakesTheVisibleObjectsInTemplateOrderPosedAtTimeZero)
{
    ASSERT_TRUE(m_Folder.LoadClips(
        "<Clip id=\"walk\" x=\"0\" y=\"0\" w=\"100\" h=\"50\">" +
        Image("body", 20, 10, Kp(0, 20, 10) + Kp(1000, 80, 10)) + Image("ghost", 0, 0, "", "vis=\"false\"") +
        Image("head", 1, 2, "") +
        "<path id=\"track\" p=\"0 0\" py=\"0 0 1 0 1 1 0 1\"><p p1=\"0 0\" p2=\"0 0\" a=\"0 0\"/></path></Clip>"));

    CClip clip;
    // A failed load leaves the clip empty and without a template name, and such a clip can still
    // be updated.
    EXPECT_FALSE(clip.Load(Name("nothing"), true));
    EXPECT_TRUE(clip.GetObjects().empty());
    EXPECT_TRUE(clip.GetTemplateName().IsEmpty());
    clip.Update();

    clip.SetPosition({7, 8});
    clip.SetColor({1, 2, 3, 4});
    // Without reset only the objects come from the template. The next load resets, taking position
    // and size from the template and setting the colour back to white.
    ASSERT_TRUE(clip.Load(Name("walk"), false));
    EXPECT_STREQ(clip.GetTemplateName().c_str(), "walk");
    EXPECT_FLOAT_EQ(clip.GetPosition().x, 7) << "without reset the placement stays";
    EXPECT_EQ(clip.GetColor(), (mw::graphics::CColor{1, 2, 3, 4}));
    ASSERT_TRUE(clip.Load(Name("walk"), true));
    EXPECT_FLOAT_EQ(clip.GetPosition().x, 0);
    EXPECT_FLOAT_EQ(clip.GetSize().Width, 100);
    EXPECT_FLOAT_EQ(clip.GetSize().Height, 50);
    EXPECT_EQ(clip.GetColor(), mw::graphics::kColorWhite);

    // Two loads of the same template have succeeded by now, so a count of 2 also shows that the
    // second replaced the objects of the first instead of adding to them.
    ASSERT_EQ(clip.GetObjects().size(), 2u) << "the invisible object is not made, paths are apart";
    EXPECT_EQ(clip.GetObjects()[0]->GetName().CompareText(1, "body"), 0);
    EXPECT_EQ(clip.GetObjects()[1]->GetName().CompareText(1, "head"), 0);
    EXPECT_EQ(clip.GetPaths().size(), 1u);
    EXPECT_EQ(clip.FindObject("ghost"), nullptr);
    EXPECT_EQ(clip.FindObject("track"), nullptr);
    CClipObject* body = clip.FindObject("body");
    ASSERT_NE(body, nullptr);
    EXPECT_STREQ(body->GetTypeName(), "image");
    // Loading alone sets the objects running; no call to Play is needed.
    EXPECT_EQ(body->GetState(), mw::misc::anim::StateRunning);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 20);

    Run(clip, 500);
    // "body" moves from x = 20 to 80 in 1000 ms, so half the time gives 20 + 30 = 50. At 250 ms,
    // further down, it is 20 + 15 = 35.
    EXPECT_NEAR(body->GetPosition().x, 50, 0.01f);
    clip.Stop();
    Run(clip, 200);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 20) << "stopped at time 0";
    // SetTime poses a stopped clip at once, with neither an update nor a running clock.
    clip.SetTime(250);
    EXPECT_NEAR(body->GetPosition().x, 35, 0.01f);
}

TEST_F(Clip, EachObjectTypeMakesItsKind)
{
    // The particle and the nested clip name resources that are not in the library. Their objects
    // are made all the same, so the clip keeps all four in template order.
    ASSERT_TRUE(m_Folder.LoadClips("<Clip id=\"kinds\" w=\"10\" h=\"10\">"
                                   "<text id=\"t\" vis=\"true\" tx=\"hello\" bnd=\"0 0 10 10\"/>"
                                   "<particle id=\"p\" vis=\"true\" p_id=\"unknown\"/>"
                                   "<clip id=\"c\" vis=\"true\" clip_id=\"unknown\"/>" +
                                   Image("i", 0, 0, "") + "</Clip>"));
    CClip clip;
    ASSERT_TRUE(clip.Load(Name("kinds"), true));
    const char* kinds[] = {"text", "particle", "clip", "image"};
    ASSERT_EQ(clip.GetObjects().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_STREQ(clip.GetObjects()[i]->GetTypeName(), kinds[i]);
    clip.Update();
    // Copying makes new objects instead of sharing them. If a pointer were shared, playing the
    // copy would move the original as well.
    CClip copy(clip);
    ASSERT_EQ(copy.GetObjects().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(copy.GetObjects()[i].get(), clip.GetObjects()[i].get());
}

TEST_F(Clip, AbsoluteClipMovesTurnsAndScalesItsObjectsOnce)
{
    // The two images cover both ways a pose comes about. "dot" has no keypoints, so each setter
    // changes its current pose. "mover" takes its pose from keypoints, which is mapped onto the
    // clip's placement when the clip is updated. Its two keypoints are equal, so only the
    // placement can move it.
    ASSERT_TRUE(m_Folder.LoadClips("<Clip id=\"abs\" absolute_transform=\"true\" x=\"0\" y=\"0\" w=\"100\" h=\"100\">" +
                                   Image("dot", 50, 50, "") +
                                   Image("mover", 60, 50, Kp(0, 60, 50) + Kp(1000, 60, 50), "vis=\"true\" at=\"1\"") +
                                   "</Clip>"));
    CClip clip;
    ASSERT_TRUE(clip.Load(Name("abs"), true));
    CClipObject* dot = clip.FindObject("dot");
    CClipObject* mover = clip.FindObject("mover");
    ASSERT_TRUE(dot && mover);

    clip.SetPosition({10, 0});
    clip.SetPosition({10, 0});
    EXPECT_FLOAT_EQ(dot->GetPosition().x, 60) << "moved by the change only";
    EXPECT_FLOAT_EQ(dot->GetPosition().y, 50);

    // The turn is about the clip's position (10, 0). "dot" lies at an offset of (50, 50), which a
    // quarter turn makes (-50, 50), so it ends at (-40, 50).
    clip.SetRotation(float(M_PI / 2));
    EXPECT_NEAR(dot->GetPosition().x, -40, 0.01f);
    EXPECT_NEAR(dot->GetPosition().y, 50, 0.01f);
    EXPECT_NEAR(dot->GetRotation(), M_PI / 2, 1e-5);

    // The size doubles, so the offset (-50, 50) becomes (-100, 100) and "dot" lands at (-90, 100).
    // Its quad grows with it: the right corner goes from 5 to 10.
    clip.SetSize({200, 200});
    EXPECT_NEAR(dot->GetPosition().x, -90, 0.01f);
    EXPECT_NEAR(dot->GetPosition().y, 100, 0.01f);
    CPointF quad[4];
    dot->GetQuad(quad);
    EXPECT_NEAR(quad[1].x, 10, 0.01f);

    // A flipped clip mirrors through its frame, not through each size change.
    clip.SetFlipFlags(mw::misc::anim::kFlipHorizontal);
    clip.SetSize({200, 200});
    clip.SetSize({200, 200});
    dot->GetQuad(quad);
    EXPECT_NEAR(quad[1].x, 10, 0.01f) << "a size change to the same size changes nothing";
    EXPECT_NEAR(dot->GetPosition().x, -90, 0.01f);

    // Keypoint poses are template coordinates mapped onto the placement.
    Run(clip, 100);
    // The keypoint (60, 50) lies (10, 0) from the template's centre (50, 50). Mirrored and doubled
    // this is (-20, 0), a quarter turn makes it (0, -20), and adding the position (10, 0) gives
    // (10, -20). Without the flip the same steps give y = 20.
    EXPECT_NEAR(mover->GetPosition().x, 10, 0.01f);
    EXPECT_NEAR(mover->GetPosition().y, -20, 0.01f) << "(10, 0) scaled by (-2, 2), turned a quarter";
    clip.SetFlipFlags(0);
    Run(clip, 100);
    EXPECT_NEAR(mover->GetPosition().y, 20, 0.01f);
}

TEST_F(Clip, CopyPlaysOnItsOwnAndFollowsItsOwnPath)
{
    // Path points are fractions of the path's quad, which spans 0 to 100 both ways, so the path
    // runs along the top edge from (0, 0) to (100, 0). The k of a keypoint is the share of the
    // path covered: going from 0 to 1 in 1000 ms puts the rider at x = 25 after 250 ms.
    ASSERT_TRUE(m_Folder.LoadClips(
        "<Clip id=\"rail\" x=\"0\" y=\"0\" w=\"100\" h=\"100\">"
        "<path id=\"track\" p=\"50 50\" py=\"-50 -50 50 -50 50 50 -50 50\">"
        "<p p1=\"0 0\" p2=\"0 0\" a=\"0 0\"/><p p1=\"1 0\" p2=\"1 0\" a=\"1 0\"/></path>" +
        Image("rider", 0, 0, Kp(0, 0, 0, "k=\"0\"") + Kp(1000, 0, 0, "k=\"1\""),
              "vis=\"true\" snap=\"true\" path=\"track\"") +
        "</Clip>"));
    CClip original;
    ASSERT_TRUE(original.Load(Name("rail"), true));
    Run(original, 250);
    CClipObject* rider = original.FindObject("rider");
    ASSERT_NE(rider, nullptr);
    ASSERT_EQ(rider->GetPath(), &original.GetPaths()[0]);
    EXPECT_NEAR(rider->GetPosition().x, 25, 0.5f);

    CClip copy(original);
    CClipObject* copied = copy.FindObject("rider");
    ASSERT_NE(copied, nullptr);
    // The copied object has to point to the path inside the copy. A pointer kept from the original
    // would dangle as soon as the original was destroyed.
    EXPECT_EQ(copied->GetPath(), &copy.GetPaths()[0]);
    // The copy goes on from the 250 ms already played, so 500 ms more bring it to 750 ms and x =
    // 75. Both clips share the clock, but the original gets no update and stays where it was.
    Run(copy, 500);
    EXPECT_NEAR(copied->GetPosition().x, 75, 0.5f);
    EXPECT_NEAR(rider->GetPosition().x, 25, 0.5f) << "the original did not move";

    // Off the path, MoveTo snaps to its nearest point.
    copied->MoveTo({40, 30});
    EXPECT_NEAR(copied->GetPosition().x, 40, 0.5f);
    EXPECT_NEAR(copied->GetPosition().y, 0, 0.01f);
}

TEST_F(Clip, NestedClipPlaysInsideItsParentAndFollowsItsTimeControl)
{
    ASSERT_TRUE(m_Folder.LoadClips(
        "<Clip id=\"inner\" x=\"0\" y=\"0\" w=\"20\" h=\"20\">" + Image("spark", 0, 0, Kp(0, 0, 0) + Kp(1000, 100, 0)) +
        "</Clip><Clip id=\"outer\" x=\"0\" y=\"0\" w=\"100\" h=\"100\">"
        "<clip id=\"view\" clip_id=\"inner\" p=\"50 40\" py=\"-15 -15 15 -15 15 15 -15 15\" vis=\"true\"/></Clip>"));
    CClip outer;
    ASSERT_TRUE(outer.Load(Name("outer"), true));
    auto* view = dynamic_cast<CClipViewObject*>(outer.FindObject("view"));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetResourceName(), "inner");
    EXPECT_FLOAT_EQ(view->GetClip().GetPosition().x, 50);
    // The view's quad reaches from -15 to 15, so the nested clip is 30 wide, although its template
    // says 20.
    EXPECT_FLOAT_EQ(view->GetClip().GetSize().Width, 30) << "the quad sizes the nested clip";
    CClipObject* spark = view->GetClip().FindObject("spark");
    ASSERT_NE(spark, nullptr);

    Run(outer, 250);
    // The position is in the nested clip's own coordinates; the view's place at x = 50 is not
    // added.
    EXPECT_NEAR(spark->GetPosition().x, 25, 0.01f);
    view->Pause();
    Run(outer, 300);
    EXPECT_NEAR(spark->GetPosition().x, 25, 0.01f) << "paused with its view";
    view->Play();
    // The 300 ms spent paused do not count: 250 ms before and 250 ms after make 500 ms, which is x
    // = 50. Time skipped in the pause would have given 80.
    Run(outer, 250);
    EXPECT_NEAR(spark->GetPosition().x, 50, 0.01f) << "resumed where it was";
    outer.Stop();
    Run(outer, 100);
    EXPECT_NEAR(spark->GetPosition().x, 0, 0.01f);
    // The time set on the outer clip reaches the nested one, which is posed at 600 ms although
    // both are stopped.
    outer.SetTime(600);
    EXPECT_NEAR(spark->GetPosition().x, 60, 0.01f);
}

TEST_F(Clip, ClipsThatContainThemselvesAreCutOffWithALoggedLine)
{
    // Twenty clips, "c0" to "c19", each show the next one. No name repeats, so a check for a clip
    // inside itself finds nothing here and only the nesting limit can end the chain.
    std::string chain;
    for (int i = 0; i < 20; ++i)
        chain += "<Clip id=\"c" + std::to_string(i) + "\" w=\"10\" h=\"10\"><clip id=\"v\" clip_id=\"c" +
                 std::to_string(i + 1) + "\" vis=\"true\"/></Clip>";
    ASSERT_TRUE(m_Folder.LoadClips(
        "<Clip id=\"self\" w=\"10\" h=\"10\"><clip id=\"me\" clip_id=\"self\" vis=\"true\"/></Clip>"
        "<Clip id=\"a\" w=\"10\" h=\"10\"><clip id=\"toB\" clip_id=\"b\" vis=\"true\"/></Clip>"
        "<Clip id=\"b\" w=\"10\" h=\"10\"><clip id=\"toA\" clip_id=\"a\" vis=\"true\"/></Clip>" +
        chain));

    CClip self;
    ASSERT_TRUE(self.Load(Name("self"), true));
    auto* me = dynamic_cast<CClipViewObject*>(self.FindObject("me"));
    ASSERT_NE(me, nullptr);
    // The view object is kept and only its nested clip is left empty, so loading the outer clip
    // still succeeds.
    EXPECT_TRUE(me->GetClip().GetObjects().empty());
    EXPECT_NE(m_Folder.Log().find("'self' would contain itself"), std::string::npos) << m_Folder.Log();

    CClip a;
    ASSERT_TRUE(a.Load(Name("a"), true));
    auto* toB = dynamic_cast<CClipViewObject*>(a.FindObject("toB"));
    // A loop through two clips is cut where "a" comes up again: "b" inside "a" is still filled,
    // and the "a" inside that "b" is empty.
    ASSERT_TRUE(toB && toB->GetClip().GetObjects().size() == 1);
    auto* toA = dynamic_cast<CClipViewObject*>(toB->GetClip().FindObject("toA"));
    ASSERT_NE(toA, nullptr);
    EXPECT_TRUE(toA->GetClip().GetObjects().empty());

    CClip deep;
    ASSERT_TRUE(deep.Load(Name("c0"), true));
    int depth = 0;
    // Counts the levels that hold objects by following the first object down until a clip is
    // empty. Without the limit this would be 20. The cast to a reference throws if an object is
    // not a nested clip, so a wrong type cannot pass unnoticed.
    for (const CClip* level = &deep; !level->GetObjects().empty(); ++depth)
        level = &dynamic_cast<const CClipViewObject&>(*level->GetObjects()[0]).GetClip();
    EXPECT_EQ(depth, CClip::kMaxNesting);
    // Updating and copying walk down all the nested levels too, so both have to manage the deepest
    // clip that loading allows.
    deep.Update();
    CClip copy(deep);
    copy.Update();
}

TEST_F(Clip, AnObjectWithTooManyKeypointsKeepsTheFirst255)
{
    std::string keypoints;
    // Keypoint i is at i * 10 ms and x = i, so the last one kept, number 254, gives the duration
    // of 2540 ms and the final x of 254. The run of 3000 ms goes past that end, where the last
    // pose is held.
    for (int i = 0; i < 300; ++i)
        keypoints += Kp(i * 10, float(i), 0);
    ASSERT_TRUE(m_Folder.LoadClips("<Clip id=\"long\" w=\"10\" h=\"10\">" + Image("many", 0, 0, keypoints) + "</Clip>"));
    CClip clip;
    ASSERT_TRUE(clip.Load(Name("long"), true));
    CClipObject* many = clip.FindObject("many");
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->GetKeypointCount(), 255u);
    EXPECT_EQ(many->GetDuration(), 2540);
    Run(clip, 3000, 500);
    EXPECT_FLOAT_EQ(many->GetPosition().x, 254);
    EXPECT_NE(m_Folder.Log().find("more than 255 keypoints"), std::string::npos);
}

TEST_F(Clip, ALoopOfNoLengthPlaysOnceWithALoggedLine)
{
    // Both keypoints are at time 0, so a pass has no length and repeating it would never move time
    // forward. The object instead ends at its last keypoint, x = 2.
    ASSERT_TRUE(m_Folder.LoadClips("<Clip id=\"still\" w=\"10\" h=\"10\">" +
                                   Image("frozen", 0, 0, Kp(0, 1, 0) + Kp(0, 2, 0), "vis=\"true\" at=\"1\"") +
                                   "</Clip>"));
    CClip clip;
    ASSERT_TRUE(clip.Load(Name("still"), true));
    Run(clip, 200);
    EXPECT_FLOAT_EQ(clip.FindObject("frozen")->GetPosition().x, 2);
    EXPECT_NE(m_Folder.Log().find("'frozen' repeats keypoints that take no time"), std::string::npos);
}

} // namespace
