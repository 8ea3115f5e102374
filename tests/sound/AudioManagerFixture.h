#pragma once

// A sound manager over the loopback output, with a folder of declared sound
// types, driven frame by frame: every 20 ms step advances the sound clocks,
// runs the manager's update and renders the mix (with a refill pass).

#include <memory>
#include <string>
#include <vector>

#include "core/FixedString.h"
#include "core/TimeManager.h"
#include "sound/AudioManager.h"
#include "sound/SoundClock.h"
#include "sound/SoundRegistry.h"
#include "tests/sound/LoopbackOutput.h"

namespace mw::test
{

class AudioManagerFixture : public LoopbackOutput
{
protected:
    static constexpr int kStepMs = 20;
    static constexpr double kToneHz = 440;

    // Declarations every test can use. "tone" loops a 440 Hz sine; "short"
    // is a tenth of a second of it.
    static constexpr const char* kDeclarations = R"(<?xml version="1.0"?>
<sounds>
  <sound id="tone" file="tone.ogg" group_template="music" volume="100" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="voice" file="tone.ogg" group_template="voice" volume="80" balance="0.25" priority="4" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="short" file="short.ogg" group_template="sound" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="pair" file="tone.ogg" group_template="sound" volume="100" repeat="-1"
         max_concurrent_sound_play="2" concurrent_sound_play_delay="-1"/>
  <sound id="spaced" file="tone.ogg" group_template="sound" volume="100" repeat="-1"
         max_concurrent_sound_play="4" concurrent_sound_play_delay="100"/>
  <sound id="broken" file="broken.ogg" group_template="sound" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="missing" file="missing.ogg" group_template="sound" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
</sounds>
)";

    void SetUp() override
    {
        LoopbackOutput::SetUp();
        if (HasFatalFailure())
            return;
        m_Dir.Write("tone.ogg", AsString(MakeOgg({"tone:440:2"}, 1, kRate)));
        m_Dir.Write("short.ogg", AsString(MakeOgg({"tone:440:0.1"}, 1, kRate)));
        m_Dir.Write("broken.ogg", "this is not an Ogg Vorbis file");
        WriteDeclarations(kDeclarations);
    }

    void TearDown() override
    {
        // Sounds give their channels back while the pool still exists.
        m_Manager.reset();
        LoopbackOutput::TearDown();
    }

    // Replaces the manager with a fresh one that has the declarations' types.
    void WriteDeclarations(const std::string& xml)
    {
        m_Dir.Write("properties/sounds.xml", xml);
        sound::CSoundRegistry registry;
        ASSERT_TRUE(registry.Load());
        m_Manager.reset();
        m_Manager = std::make_unique<sound::CAudioManager>(false);
        m_Manager->LoadSoundTypes(registry);
    }

    static core::CFixedString88 Name(const char* text) { return core::CFixedString88(text); }
    int Play(const char* name, float balance = -2, float volume = -2, int priority = -2, int repeat = -2)
    {
        return m_Manager->Play(Name(name), balance, volume, priority, repeat, -2);
    }

    // Runs frames for ms milliseconds (whole 20 ms steps) and returns the
    // left channel of what was heard.
    std::vector<float> Step(int ms)
    {
        std::vector<float> heard;
        for (int t = 0; t < ms; t += kStepMs)
        {
            sound::GetSoundClockGroup()->Advance(kStepMs);
            m_Manager->Update();
            std::vector<float> part = Render(kStepMs / 1000.0);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        return heard;
    }

    // The 440 Hz level heard over the next ms milliseconds.
    double Level(int ms) { return ToneLevel(Step(ms), kToneHz, kRate); }

    std::unique_ptr<sound::CAudioManager> m_Manager;
};

} // namespace mw::test
