// Sound points of clip objects heard through the sound manager on OpenAL's
// loopback device.

#include <gtest/gtest.h>

#include "anim/ImageObject.h"
#include "anim/ObjectSounds.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/sound/AudioManagerFixture.h"


namespace
{

using mw::misc::anim::CClipFrame;
using mw::misc::anim::CImageObject;
using mw::test::CObjectTemplateWriter;
using mw::test::Key;
namespace anim = mw::misc::anim;

// Objects are built from templates written in code, and their sound points go to the fixture's
// manager. Tests check them in three ways: by how many sounds were started, by how many an object
// still holds, and by the level that comes out of the mix.
class ClipSound : public mw::test::AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the manager is used.
        if (HasFatalFailure())
            return;
        // The declarations differ in length and repetition: "once" is a 2 s tone played one time,
        // "blip" lasts 0.1 s, and "hum" repeats the tone without end. "probe" is kept for Started
        // and is used by no sound point.
        WriteDeclarations(R"(<?xml version="1.0"?>
<sounds>
  <sound id="once" file="tone.ogg" group_template="sound" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="blip" file="short.ogg" group_template="sound" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="probe" file="short.ogg" group_template="sound" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="hum" file="tone.ogg" group_template="sound" volume="80" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
</sounds>
)");
        anim::SetClipAudioManager(m_Manager.get());
    }
    void TearDown() override
    {
        // The objects go first, while the audio manager they started sounds on is still set and
        // alive. The global pointer is cleared before the base class tears the manager down, so it
        // never dangles.
        m_Objects.clear();
        anim::SetClipAudioManager(nullptr);
        AudioManagerFixture::TearDown();
    }

    // A running image object with the keypoints and sound points, posed at 0.
    CImageObject& Start(std::vector<anim::Keypoint> keys, std::vector<CObjectTemplateWriter::Event> sounds,
                        uint32_t repeat = anim::RepeatOnce)
    {
        // The writers are kept in the fixture and outlive the objects, so a template built by one
        // stays valid for as long as its object may refer to it.
        m_Writers.emplace_back(std::make_unique<CObjectTemplateWriter>());
        m_Writers.back()->Keypoints(std::move(keys)).Sounds(std::move(sounds)).Repeat(repeat);
        // Each object is held by its own pointer, so the returned reference stays valid when a
        // later Start makes the vector grow.
        m_Objects.emplace_back(std::make_unique<CImageObject>());
        CImageObject& object = *m_Objects.back();
        struct : anim::CClipObject::LoadPathHelper
        {
            // The test objects follow no path, so every lookup finds nothing.
            anim::CPathObject* FindPath(const mw::core::CFixedString&) override { return nullptr; }
        } noPaths;
        object.LoadFromTemplate(m_Writers.back()->Build(), noPaths);
        // Posing at 0 and calling Play do not yet start a sound point at time 0. That happens in
        // the first update, so a test has to run at least one frame before it can hear anything.
        object.SetTime(0, true, CClipFrame::Identity());
        object.Play();
        return object;
    }
    // Frames of 20 ms for the objects and the sound manager together.
    void Frames(int ms)
    {
        // Time advances in whole steps, so a length that is no multiple of the step is rounded up.
        // In each step the objects are updated before the manager, and every object started so far
        // in the test takes part.
        for (int t = 0; t < ms; t += kStepMs)
        {
            m_Time.Advance(kStepMs);
            for (auto& object : m_Objects)
                object->Update(CClipFrame::Identity());
            Step(kStepMs);
        }
    }
    // How many sounds were started so far: handles count up and are never reused.
    int Started()
    {
        // The count is read from the handle of a throwaway sound, less the 1 at which handles
        // begin and the earlier probes. With nothing played, the first probe gets handle 1 and the
        // result is 0. If one sound then starts as 2, the next probe gets 3, and 3 - 1 - 1 gives
        // 1.
        const int probe = Play("probe");
        m_Manager->StopSound(probe, 0);
        return probe - 1 - m_Probes++;
    }

    mw::test::CManualClipTime m_Time;
    std::vector<std::unique_ptr<CObjectTemplateWriter>> m_Writers;
    std::vector<std::unique_ptr<CImageObject>> m_Objects;
    int m_Probes = 0;
};

TEST_F(ClipSound, SoundPointsStartOncePerPassAndAreHeard)
{
    Start({Key(0, 0), Key(1000, 100)}, {{0, "blip"}}, anim::RepeatLoop);
    EXPECT_EQ(Started(), 0);
    Frames(20);
    EXPECT_EQ(Started(), 1);
    EXPECT_GT(Level(60), 0.05) << "the sound point's sound is heard";
    // Together with the first frame this makes 2420 ms, which enters the third pass of the 1000 ms
    // loop but does not reach a fourth.
    Frames(2400);
    EXPECT_EQ(Started(), 3) << "at 0, 1000 and 2000 ms, once each";
}

TEST_F(ClipSound, LateSoundPointJoinsPartWayOrNotAtAll)
{
    // Sound point at 1000 ms reached by a jump to 1500 ms: 500 ms late.
    CImageObject& late = Start({Key(0, 0), Key(1000, 0), Key(2000, 0)}, {{1000, "once"}});
    late.SetTime(1500, true, CClipFrame::Identity());
    EXPECT_EQ(Started(), 1);
    EXPECT_EQ(anim::CountObjectSounds(&late), 1u);
    Frames(1400);
    EXPECT_EQ(anim::CountObjectSounds(&late), 1u) << "the 2 s sound still plays 1.4 s later";
    // 1700 ms have now run since the jump, past the 1500 ms that were left of the tone. The
    // finished sound is pruned before it is counted.
    Frames(300);
    anim::PruneObjectSounds(&late);
    EXPECT_EQ(anim::CountObjectSounds(&late), 0u) << "it began 0.5 s in, so it is over after 1.5 s";

    // A 0.1 s sound whose length is not known yet starts and is stopped at once.
    CImageObject& unknown = Start({Key(0, 0), Key(1000, 0), Key(2000, 0)}, {{1000, "blip"}});
    unknown.SetTime(1500, true, CClipFrame::Identity());
    EXPECT_EQ(Started(), 2);
    EXPECT_EQ(anim::CountObjectSounds(&unknown), 0u);
    Frames(20);
    // The first object's tone has ended by now, so a level here could only come from the late
    // "blip".
    EXPECT_LT(Level(100), 0.01) << "nothing is heard";

    // Known to be over: not started at all.
    CImageObject& known = Start({Key(0, 0), Key(1000, 0), Key(2000, 0)}, {{1000, "blip"}});
    // Same jump and same sound as before, but the earlier start has made the length known. The
    // total therefore stays at 2.
    known.SetTime(1500, true, CClipFrame::Identity());
    EXPECT_EQ(Started(), 2);

    // An endless sound is joined however late.
    CImageObject& endless = Start({Key(0, 0), Key(1000, 0), Key(5000, 0)}, {{1000, "hum"}});
    // The jump lands 2.5 s after the sound point, longer than the 2 s tone itself, yet the sound
    // is joined because it repeats without end.
    endless.SetTime(3500, true, CClipFrame::Identity());
    EXPECT_EQ(Started(), 3);
    Frames(100);
    EXPECT_EQ(anim::CountObjectSounds(&endless), 1u);
    EXPECT_GT(Level(60), 0.05);
}

TEST_F(ClipSound, MutingSilencesPauseHoldsAndStopEndsTheObjectsSounds)
{
    CImageObject& object = Start({Key(0, 0), Key(1000, 0)}, {{0, "hum"}}, anim::RepeatLoop);
    Frames(40);
    ASSERT_EQ(anim::CountObjectSounds(&object), 1u);
    EXPECT_GT(Level(60), 0.05);

    object.SetMuted(true);
    Frames(20);
    EXPECT_LT(Level(60), 0.01);
    // This carries the object past 1000 ms into its second pass, where the sound point at 0 would
    // start another "hum" if the object were not muted.
    Frames(1000);
    EXPECT_EQ(Started(), 1) << "a muted object starts no sound points";
    object.SetMuted(false);
    Frames(20);
    EXPECT_GT(Level(60), 0.05) << "back at its type's volume";

    object.Pause();
    Frames(20);
    EXPECT_LT(Level(60), 0.01);
    object.Play();
    // Unmuting and resuming bring back the sound that was already there and do not start a new
    // one. The total of 2 at the end of the test counts only the first start and the one after
    // Seek.
    Frames(20);
    EXPECT_GT(Level(60), 0.05);

    object.Stop();
    Frames(40);
    EXPECT_EQ(anim::CountObjectSounds(&object), 0u);
    EXPECT_LT(Level(60), 0.01);
    // The manager's own count is checked as well, because an object could forget a sound that
    // keeps playing.
    EXPECT_EQ(m_Manager->GetSoundCount(), 0u);

    // Stop, Seek(0), Play: the time-0 sound point starts again.
    object.Seek(0, false, CClipFrame::Identity());
    object.Play();
    Frames(40);
    EXPECT_EQ(Started(), 2);
    EXPECT_GT(Level(60), 0.05);
}

} // namespace
