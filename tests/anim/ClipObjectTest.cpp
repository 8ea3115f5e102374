/*
 * Tests how a clip object turns its keypoints and the passing time into a pose and into events. A
 * template is built with a writer and loaded into a stub object that records the positions, flags
 * and names it receives. The tests then either set a time directly or advance the manual clock
 * shared by the fixture and call Update, and compare what was recorded. An object has to be loaded
 * before it is posed or played, and clock time takes effect only with the next Update.
 */
#include "anim/ClipObject.h"

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/PathObject.h"
#include "core/Clock.h"
#include "tests/anim/AnimFixtures.h"

namespace
{

using mw::core::CPointF;
using mw::misc::anim::CClipFrame;
using mw::misc::anim::CClipObject;
using mw::misc::anim::CPathObject;
using mw::misc::anim::Keypoint;
using mw::misc::anim::ObjectTemplate;
using mw::test::CObjectTemplateWriter;
using mw::test::Key;
namespace anim = mw::misc::anim;

// A clip object that only keeps the pose it is given, and what it was told.
class CPoseObject final : public CClipObject, public CClipObject::KeypointNameListener
{
public:
    // The object listens to itself, so keypoint names raised by the base class end up in m_Names
    // in the order they fire.
    CPoseObject() { SetKeypointNameListener(this); }

    void Render(mw::graphics::CRenderer&) override {}
    CPointF GetPosition() const override { return m_Position; }
    void SetPosition(CPointF point) override { m_Position = point; }
    void SetQuad(const CPointF points[4]) override
    {
        for (int i = 0; i < 4; ++i)
            m_Quad[i] = points[i];
    }
    void GetQuad(CPointF out[4]) const override
    {
        for (int i = 0; i < 4; ++i)
            out[i] = m_Quad[i];
    }
    // Does nothing, so m_Quad keeps the last quad it was given.
    void ResetQuad() override {}
    void SetRotation(float radians) override { m_Rotation = radians; }
    float GetRotation() const override { return m_Rotation; }
    void SetColor(const mw::graphics::CColor& color) override { m_Color = color; }
    mw::graphics::CColor GetColor() const override { return m_Color; }
    void SetAdditive(bool) override {}
    bool IsAdditive() const override { return false; }
    uint32_t GetFlipFlags() const override { return m_Flips; }
    void SetFlipFlags(uint32_t flags) override { m_Flips = flags; }
    uint32_t GetUserFlags() const override { return 0; }
    // Appends instead of overwriting, so a test can see how often flags were passed and in what
    // order, including the zeros between keypoints.
    void SetUserFlags(uint32_t flags) override { m_UserFlags.push_back(flags); }
    const char* GetTypeName() const override { return "pose"; }
    std::unique_ptr<CClipObject> Clone() const override { return nullptr; }
    void OnKeypointName(const mw::core::CFixedString& name) override
    {
        // Builds the string from the stored length and copies it, so the list does not depend on
        // the template's memory.
        m_Names.emplace_back(static_cast<const char*>(name.RawChars()), name.Length());
    }

    // Public so that tests can read them, and in one case plant a value that must remain
    // untouched.
    CPointF m_Position;
    CPointF m_Quad[4];
    float m_Rotation = 0;
    mw::graphics::CColor m_Color{};
    uint32_t m_Flips = 0;
    std::vector<uint32_t> m_UserFlags;
    std::vector<std::string> m_Names;
};

// Resolves no path, so loading a template that names one leaves the object without it. The path
// test attaches its path by hand.
class CNoPaths final : public CClipObject::LoadPathHelper
{
public:
    anim::CPathObject* FindPath(const mw::core::CFixedString&) override { return nullptr; }
};

class ClipObject : public testing::Test
{
protected:
    // Loads the template into the object and starts it as a clip does: posed at 0, playing.
    void Start(CPoseObject& object, const ObjectTemplate& objectTemplate)
    {
        // Posing at 0 does not use up the keypoint there: it fires in the first Update after Play,
        // as the user flag test shows.
        object.LoadFromTemplate(objectTemplate, m_NoPaths);
        object.SetTime(0, true, CClipFrame::Identity());
        object.Play();
    }
    // Frames of step ms until the object time is ms.
    void RunTo(CPoseObject& object, int32_t ms, int32_t step = 50)
    {
        // The last step is shortened to land exactly on ms: towards 999 in steps of 50, the final
        // one is 49. The object must be playing and have keypoints, otherwise its time stands
        // still and the loop does not end. A time already reached gives no frame at all.
        while (object.GetObjectTime() < ms)
        {
            m_Time.Advance(std::min(step, ms - object.GetObjectTime()));
            object.Update(CClipFrame::Identity());
        }
    }

    // One clock serves all objects of a test. Each counts its own time from its Play, so an object
    // started later still begins at 0.
    mw::test::CManualClipTime m_Time;
    CNoPaths m_NoPaths;
};

// Keypoints at 0, 1000 and 2000 ms with x 0, 100 and 40, all interpolating.
std::vector<Keypoint> ThreeKeys()
{
    return {Key(0, 0), Key(1000, 100), Key(2000, 40)};
}

// Every case is reached twice, in 50 ms frames and in a single jump, because the pose must depend
// on the time alone and not on the frames that led to it.
TEST_F(ClipObject, PoseAtTimeFollowsRepeatModeAndDirection)
{
    // The field at is the running object time, which goes on counting past the end of a cycle, and
    // x is the position expected then.
    struct Case
    {
        const char* name;
        uint32_t repeat;
        uint32_t direction;
        int32_t at;
        float x;
    };
    // One cycle lasts 2000 ms. A loop at 2500 is at 500 again, so x is 50. Ping-pong at 2500 has
    // gone back to 1500, halfway from 100 to 40, so x is 70, and at 4250 it is at 250 on the way
    // forward, so x is 25. Backward, 500 ms in means 1500 on the keypoint scale, again 70.
    const Case cases[] = {
        {"once, halfway to the second", anim::RepeatOnce, anim::DirectionForward, 500, 50},
        {"once, between the last two", anim::RepeatOnce, anim::DirectionForward, 1500, 70},
        {"once holds the last after the end", anim::RepeatOnce, anim::DirectionForward, 2600, 40},
        {"loop starts over", anim::RepeatLoop, anim::DirectionForward, 2500, 50},
        {"loop, second cycle", anim::RepeatLoop, anim::DirectionForward, 3500, 70},
        {"ping-pong on the way back", anim::RepeatPingPong, anim::DirectionForward, 2500, 70},
        {"ping-pong back at the start", anim::RepeatPingPong, anim::DirectionForward, 3500, 50},
        {"ping-pong forward again", anim::RepeatPingPong, anim::DirectionForward, 4250, 25},
        {"backward once from the last", anim::RepeatOnce, anim::DirectionBackward, 500, 70},
        {"backward once, then the first", anim::RepeatOnce, anim::DirectionBackward, 1500, 50},
        {"backward once holds the first", anim::RepeatOnce, anim::DirectionBackward, 2500, 0},
        {"backward loop starts over", anim::RepeatLoop, anim::DirectionBackward, 2500, 70},
        {"backward ping-pong turns", anim::RepeatPingPong, anim::DirectionBackward, 2500, 50},
        {"backward ping-pong towards the last", anim::RepeatPingPong, anim::DirectionBackward, 3500, 70},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CObjectTemplateWriter writer;
        writer.Keypoints(ThreeKeys()).Repeat(c.repeat, c.direction);
        const ObjectTemplate& objectTemplate = writer.Build();

        CPoseObject stepped;
        Start(stepped, objectTemplate);
        RunTo(stepped, c.at, 50);
        EXPECT_NEAR(stepped.m_Position.x, c.x, 0.01f) << "played frame by frame";

        // Needs a second object, as the first has already reached the target time and RunTo would
        // do nothing.
        CPoseObject jumped;
        Start(jumped, objectTemplate);
        RunTo(jumped, c.at, c.at);
        EXPECT_NEAR(jumped.m_Position.x, c.x, 0.01f) << "in one frame";
    }
}

// Without the flag the first keypoint holds right up to 999 ms and x jumps to 100 at 1000. With
// it, x is 25 after a quarter of the way and 99.9 one millisecond before the end.
TEST_F(ClipObject, InterpolateFlagDecidesBetweenMovingAndHolding)
{
    for (const bool interpolate : {true, false})
    {
        SCOPED_TRACE(interpolate);
        CObjectTemplateWriter writer;
        writer.Keypoints({Key(0, 0, 0, interpolate), Key(1000, 100, 0, interpolate)});
        CPoseObject object;
        Start(object, writer.Build());
        RunTo(object, 250);
        EXPECT_FLOAT_EQ(object.m_Position.x, interpolate ? 25 : 0);
        RunTo(object, 999);
        EXPECT_NEAR(object.m_Position.x, interpolate ? 99.9f : 0, 0.01f);
        RunTo(object, 1000);
        EXPECT_FLOAT_EQ(object.m_Position.x, 100);
    }
}

TEST_F(ClipObject, PoseInterpolatesQuadRotationAndColourAndSwitchesFlipsAtTheEnd)
{
    Keypoint a = Key(0, 0);
    Keypoint b = Key(1000, 0);
    // Halfway gives (15, 25), so the same corner in the first keypoint is (5, 5): (5 + 25) / 2 and
    // (5 + 45) / 2.
    b.Quad[2] = {25, 45};
    b.Rotation = 2.0f;
    // Halfway from opaque white: (255 + 55) / 2 = 155, (255 + 0) / 2 = 127.5 cut to 127, blue
    // stays 255, and alpha is (255 + 101) / 2 = 178.
    b.Color = {55, 0, 255, 101};
    b.FlipFlags = anim::kFlipHorizontal;
    CObjectTemplateWriter writer;
    writer.Keypoints({a, b});
    CPoseObject object;
    Start(object, writer.Build());
    RunTo(object, 500);
    EXPECT_FLOAT_EQ(object.m_Quad[2].x, 15);
    EXPECT_FLOAT_EQ(object.m_Quad[2].y, 25);
    EXPECT_FLOAT_EQ(object.m_Rotation, 1.0f);
    // Each component in floats, truncated towards zero.
    EXPECT_EQ(object.m_Color, (mw::graphics::CColor{155, 127, 255, 178}));
    EXPECT_EQ(object.m_Flips, 0u);
    RunTo(object, 999);
    EXPECT_EQ(object.m_Flips, 0u) << "the flips change only at the keypoint";
    RunTo(object, 1000);
    EXPECT_EQ(object.m_Flips, anim::kFlipHorizontal);
}

TEST_F(ClipObject, UserFlagsReachTheObjectOnlyAtKeypointInstants)
{
    Keypoint a = Key(0, 0);
    a.UserFlags = 7;
    Keypoint b = Key(1000, 100);
    b.UserFlags = 9;
    CObjectTemplateWriter writer;
    writer.Keypoints({a, b});
    CPoseObject object;
    Start(object, writer.Build());
    // Drops what loading and posing passed on, so the list below starts with the first frame.
    object.m_UserFlags.clear();
    // Four frames give five entries, because the first frame delivers the keypoint at 0 on its own
    // before it poses the object at 250.
    RunTo(object, 1000, 250);
    // Time 0 (fired exactly), then 250, 500, 750 between, then 1000 exactly.
    EXPECT_EQ(object.m_UserFlags, (std::vector<uint32_t>{7, 0, 0, 0, 9}));
}

TEST_F(ClipObject, KeypointsPassedBetweenFramesFireInOrderAcrossCycleEnds)
{
    CObjectTemplateWriter writer;
    writer.Keypoints({Key(0, 0), Key(1000, 100)}).Repeat(anim::RepeatLoop).Names({{0, "start"}, {1000, "end"}});
    CPoseObject object;
    Start(object, writer.Build());
    RunTo(object, 900, 900);
    EXPECT_EQ(object.m_Names, (std::vector<std::string>{"start"}));
    object.m_Names.clear();
    // A single 200 ms frame goes from 900 to 1100 and crosses the end of the cycle. The last
    // keypoint must fire before the first one of the new cycle.
    RunTo(object, 1100, 200);
    EXPECT_EQ(object.m_Names, (std::vector<std::string>{"end", "start"}));
    EXPECT_NEAR(object.m_Position.x, 10, 0.01f) << "100 ms into the new cycle";
    object.m_Names.clear();
    // This frame of 1950 ms crosses two cycle ends, at 2000 and 3000, and each gives one "end" and
    // one "start".
    RunTo(object, 3050, 1950);
    EXPECT_EQ(object.m_Names, (std::vector<std::string>{"end", "start", "end", "start"}));
}

// The duration is known after loading, without playing. A loop reports one cycle, ping-pong the
// way there and back, and an object with no template 0.
TEST_F(ClipObject, DurationIsTheLastKeypointDoubledForPingPong)
{
    const struct
    {
        uint32_t repeat;
        int32_t duration;
    } cases[] = {{anim::RepeatOnce, 2000}, {anim::RepeatLoop, 2000}, {anim::RepeatPingPong, 4000}};
    for (const auto& c : cases)
    {
        CObjectTemplateWriter writer;
        writer.Keypoints(ThreeKeys()).Repeat(c.repeat);
        CPoseObject object;
        object.LoadFromTemplate(writer.Build(), m_NoPaths);
        EXPECT_EQ(object.GetDuration(), c.duration) << c.repeat;
    }
    CPoseObject empty;
    EXPECT_EQ(empty.GetDuration(), 0);
}

TEST_F(ClipObject, StopHoldsTimeZeroAndSeekThenPlayFiresTheFirstKeypointAgain)
{
    CObjectTemplateWriter writer;
    // The name at -1 belongs to no instant: it is raised when a frame applies a pose, even while
    // the object is stopped.
    writer.Keypoints({Key(0, 0), Key(1000, 100)}).Names({{0, "start"}, {-1, "continuous"}});
    CPoseObject object;
    Start(object, writer.Build());
    RunTo(object, 600);
    object.m_Names.clear();

    // Stop resets the time at once, but the pose follows only in the next Update. That one frame
    // is applied and later ones are skipped until something changes.
    object.Stop();
    EXPECT_EQ(object.GetState(), anim::StateStopped);
    EXPECT_EQ(object.GetObjectTime(), 0);
    m_Time.Advance(100);
    object.Update(CClipFrame::Identity());
    EXPECT_FLOAT_EQ(object.m_Position.x, 0) << "the stopped time is applied";
    EXPECT_EQ(object.m_Names, (std::vector<std::string>{"continuous"})) << "no keypoint events while stopped";
    m_Time.Advance(100);
    object.m_Names.clear();
    object.Update(CClipFrame::Identity());
    EXPECT_TRUE(object.m_Names.empty()) << "and only once";

    // Setting a time works on a stopped object too. 1500 lies past the last keypoint at 1000, so
    // that keypoint's x of 100 is shown.
    object.SetTime(1500, true, CClipFrame::Identity());
    EXPECT_FLOAT_EQ(object.m_Position.x, 100) << "stopped past the end shows the last keypoint";

    object.m_Names.clear();
    object.Seek(0, false, CClipFrame::Identity());
    object.Play();
    m_Time.Advance(20);
    object.Update(CClipFrame::Identity());
    // Has to stop the test if nothing fired, as front() on an empty vector is undefined.
    ASSERT_FALSE(object.m_Names.empty());
    EXPECT_EQ(object.m_Names.front(), "start");
    // 20 of 1000 ms towards 100 gives 2, so the time ran from the sought 0 and not from the 1500
    // set before.
    EXPECT_NEAR(object.m_Position.x, 2, 0.01f);
}

// The 300 ms that pass during the pause must not be made up afterwards. After another 100 ms the
// object is at 600 with x at 60, not at 900.
TEST_F(ClipObject, PauseHoldsTheTimeUntilPlay)
{
    CObjectTemplateWriter writer;
    writer.Keypoints({Key(0, 0), Key(1000, 100)});
    CPoseObject object;
    Start(object, writer.Build());
    RunTo(object, 500);
    object.Pause();
    object.Pause();
    EXPECT_EQ(object.GetState(), anim::StatePaused);
    m_Time.Advance(300);
    object.Update(CClipFrame::Identity());
    EXPECT_EQ(object.GetObjectTime(), 500);
    EXPECT_FLOAT_EQ(object.m_Position.x, 50);
    object.Play();
    // Guards the dereference on the next line.
    ASSERT_NE(object.GetClock(), nullptr);
    EXPECT_FALSE(object.GetClock()->IsPaused()) << "one Play resumes two Pauses";
    m_Time.Advance(100);
    object.Update(CClipFrame::Identity());
    EXPECT_NEAR(object.m_Position.x, 60, 0.01f);
}

TEST_F(ClipObject, ObjectsWithoutKeypointsIgnoreTimeControl)
{
    CObjectTemplateWriter writer;
    CPoseObject object;
    object.LoadFromTemplate(writer.Build(), m_NoPaths);
    // A marker value: neither SetTime nor Update may write a pose when there are no keypoints, so
    // it has to be unchanged at the end.
    object.m_Position = {3, 4};
    object.Play();
    object.Pause();
    object.Stop();
    EXPECT_EQ(object.GetState(), anim::StateRunning) << "Pause and Stop need keypoints";
    EXPECT_EQ(object.GetClock(), nullptr);
    object.SetTime(500, true, CClipFrame::Identity());
    object.Update(CClipFrame::Identity());
    EXPECT_FLOAT_EQ(object.m_Position.x, 3);
}

// The frame adds its offset to a template point, scales, turns, and translates last. A different
// order would give another point for these values.
TEST_F(ClipObject, ClipFrameMapsTemplatePosesOntoThePlacement)
{
    CClipFrame frame;
    frame.m_Identity = false;
    frame.m_ScaleX = 2;
    frame.m_ScaleY = -1;
    frame.m_TranslationX = 100;
    frame.m_TranslationY = 50;
    frame.m_OffsetX = -10;
    frame.m_OffsetY = -10;
    frame.m_Rotation = float(M_PI / 2);
    // (2 (15 - 10), -(10 - 10)) = (10, 0) turned a quarter: (0, 10).
    const CPointF p = frame.TransformPoint(15, 10);
    // The translation comes last: (0, 10) plus (100, 50) is (100, 60).
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 60, 1e-4);
    EXPECT_FLOAT_EQ(frame.TransformRotation(0.5f), float(M_PI / 2) + 0.5f);
    // The quad holds corners relative to the object's position, so it takes neither offset nor
    // translation. The corner (1, -1) becomes (1 * 2, -1 * -1) = (2, 1).
    const CPointF quad[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    CPointF out[4];
    frame.TransformQuad(quad, 0, out);
    EXPECT_FLOAT_EQ(out[1].x, 2);
    EXPECT_FLOAT_EQ(out[1].y, 1) << "the quad takes the scale, not the frame's turn";

    CObjectTemplateWriter writer;
    writer.Keypoints({Key(0, 15, 10)});
    CPoseObject object;
    object.LoadFromTemplate(writer.Build(), m_NoPaths);
    // The same point sent through an object must land in the same place, which shows that SetTime
    // applies the frame it is passed.
    object.SetTime(0, true, frame);
    EXPECT_NEAR(object.m_Position.x, 100, 1e-4);
    EXPECT_NEAR(object.m_Position.y, 60, 1e-4);
}

// On a closed path 0 and 1 are the same spot, so the parameter may cross that seam, and the result
// must be brought back into the range from 0 to 1.
TEST_F(ClipObject, ClosedPathParameterTakesTheShorterWayRound)
{
    CObjectTemplateWriter pathWriter(anim::ObjectPath, "route");
    // A square loop: anchors at the corners, straight handles.
    std::vector<anim::PathPoint> corners;
    for (CPointF a : {CPointF{0, 0}, CPointF{1, 0}, CPointF{1, 1}, CPointF{0, 1}})
        corners.push_back({a, a, a});
    const CPointF square[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    pathWriter.PathPoints(corners, true).Placement({0, 0}, square);
    CPathObject path;
    path.LoadFromTemplate(pathWriter.Build(), m_NoPaths);

    struct Case
    {
        float from;
        float to;
        float at25;
        float at75;
    };
    // From 0.9 to 0.1 the short way is +0.2, so 0.95 at a quarter and 1.05, wrapped to 0.05, at
    // three quarters. In the tie both ways are 0.5 long and going back gives 0.25 - 0.375 =
    // -0.125, wrapped to 0.875.
    const Case cases[] = {
        {0.9f, 0.1f, 0.95f, 0.05f}, // forward through 1.0
        {0.1f, 0.9f, 0.05f, 0.95f}, // backward through 0
        {0.2f, 0.4f, 0.25f, 0.35f}, // plainly forward
        {0.25f, 0.75f, 0.125f, 0.875f}, // a tie goes backward
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        Keypoint a = Key(0, 0);
        a.K = c.from;
        Keypoint b = Key(1000, 0);
        b.K = c.to;
        CObjectTemplateWriter writer;
        writer.Keypoints({a, b}).Path("route", true);
        CPoseObject object;
        object.LoadFromTemplate(writer.Build(), m_NoPaths);
        // Loading could not resolve the name "route" through m_NoPaths, so the path is attached
        // here. It is declared outside the loop and outlives each object that uses it.
        object.SetPath(&path);
        object.Play();
        object.SetTime(250, true, CClipFrame::Identity());
        EXPECT_NEAR(object.GetCurrentPose().K, c.at25, 1e-4);
        // Both keypoints have x = 0, so movement can come from the path alone. The identity frame
        // lets the spline point be compared directly.
        const CPointF expected = path.GetSpline().PointAt(c.at25);
        EXPECT_NEAR(object.m_Position.x, expected.x, 1e-3);
        EXPECT_NEAR(object.m_Position.y, expected.y, 1e-3);
        object.SetTime(750, true, CClipFrame::Identity());
        EXPECT_NEAR(object.GetCurrentPose().K, c.at75, 1e-4);
    }
}

TEST_F(ClipObject, BrokenKeypointTimesNeverHangOrGiveNonNumbers)
{
    struct Case
    {
        const char* name;
        std::vector<Keypoint> keys;
        uint32_t repeat;
    };
    // These times make cycles or segments 0 ms long, where dividing by the length would give no
    // number, cycles of 1 ms, where counting them one by one takes very long, and a sequence that
    // runs backwards.
    const Case cases[] = {
        {"every keypoint at 0, looping", {Key(0, 10), Key(0, 20), Key(0, 30)}, anim::RepeatLoop},
        {"all at one later time, ping-pong", {Key(500, 10), Key(500, 20)}, anim::RepeatPingPong},
        {"two keypoints at one time", {Key(0, 0), Key(500, 10), Key(500, 90), Key(1000, 100)}, anim::RepeatLoop},
        {"a 1 ms loop", {Key(0, 0), Key(1, 100)}, anim::RepeatLoop},
        {"a 1 ms ping-pong", {Key(0, 0), Key(1, 100)}, anim::RepeatPingPong},
        {"times out of order", {Key(0, 0), Key(800, 10), Key(200, 20), Key(1000, 30)}, anim::RepeatLoop},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CObjectTemplateWriter writer;
        writer.Keypoints(c.keys).Repeat(c.repeat).Names({{0, "zero"}});
        CPoseObject object;
        Start(object, writer.Build());
        const auto start = std::chrono::steady_clock::now();
        // The last time is close to the largest int32_t, 2,147,483,647, so sums and doubled
        // durations near it could overflow.
        for (int32_t t : {250, 500, 750, 1500, 2000000000})
        {
            object.SetTime(t, true, CClipFrame::Identity());
            EXPECT_TRUE(std::isfinite(object.m_Position.x)) << t;
            EXPECT_TRUE(std::isfinite(object.m_Quad[0].x)) << t;
        }
        RunTo(object, 2000000000 + 500, 100);
        // The limit catches a walk through single cycles: a 1 ms loop has two billion of them
        // before the last time set.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_LT(object.m_Names.size(), 100u) << "a long jump fires at most a cycle's keypoints again";
    }
    // Two keypoints at one time: the later one is shown.
    CObjectTemplateWriter writer;
    writer.Keypoints({Key(0, 0), Key(500, 10), Key(500, 90), Key(1000, 100)});
    CPoseObject stopped;
    stopped.LoadFromTemplate(writer.Build(), m_NoPaths);
    stopped.SetTime(500, true, CClipFrame::Identity());
    EXPECT_FLOAT_EQ(stopped.m_Position.x, 10) << "the first segment ending at 500 holds it";
}

// Going back by SetTime is a jump, not playback: the pose follows at once, but the keypoints
// passed over stay silent.
TEST_F(ClipObject, SettingAnEarlierTimeShowsThatTimeAndFiresNothing)
{
    CObjectTemplateWriter writer;
    writer.Keypoints(ThreeKeys()).Names({{0, "zero"}, {1000, "one"}});
    CPoseObject object;
    Start(object, writer.Build());
    RunTo(object, 1500);
    object.m_Names.clear();
    object.SetTime(500, true, CClipFrame::Identity());
    EXPECT_NEAR(object.m_Position.x, 50, 0.01f);
    EXPECT_TRUE(object.m_Names.empty());
    // Playing from 500 to 1100 passes 1000 a second time, so "one" fires again, while "zero" lies
    // before the new start and does not.
    RunTo(object, 1100);
    EXPECT_EQ(object.m_Names, (std::vector<std::string>{"one"})) << "forward again, the keypoints fire";
}

} // namespace
