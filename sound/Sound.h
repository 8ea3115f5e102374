#pragma once

#include <cstdint>

#include "sound/BaseSound.h"

namespace mw::sound
{

class CAudioManager;
class COpenALChannel;
class CSoundType;

// One playing sound: a copy of its type's values, the pool channel it
// streams on while it lives, and a pause count. Created by the sound
// manager, which owns it in its sound map and reads its group volume for the
// gain. Main thread only; every channel call takes only that channel's lock.
class CSound : public CBaseSound
{
public:
    CSound(CSoundType& type, const CAudioManager& owner);
    // Gives the channel back to the pool.
    ~CSound() override;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // The base change, then the gain is applied anew.
    void ChangeVolume(float delta, float fadeTime, float delay) override;
    void SetPriority(int priority) override;
    void SetBalance(float balance, float fadeTime, float delay) override;
    void SetSpeed(float speed) override;

    // Takes a fresh channel and plays it with the parameters (-2 keeps a
    // value; speed has no effect). false when no channel could be had.
    bool Start(float balance, float volume, int priority, int repeat, float speed);
    // Nested: each Pause needs a Resume. The stop timer keeps running.
    // Neither does anything once the sound is stopped.
    void Pause();
    // Undoes one Pause; when the type's count limit is full the sound is
    // stopped instead.
    void Resume();
    // 0: stopped now (removed at the manager's next update); above 0: the
    // sound keeps playing and stops after time ms.
    void Stop(float time);
    // Moves the stream to a time in seconds.
    void Seek(float seconds);
    // Sends the gain to the channel; a sound whose channel has run out
    // ends (or repeats), a sound without a channel stops.
    void ApplyGain();
    // The end of the stream was reached: repeat or stop.
    void OnEnd();
    // Per frame: end-of-stream check, fades, stop timer, gain.
    void Update();

    // The output level 0..100 from the sound's and its group's volume.
    int GetGain() const;
    CSoundType& GetType() const { return *m_Type; }
    int GetPauseCount() const { return m_PauseCount; }
    bool HasChannel() const { return m_Channel != nullptr; }

protected:
    int FadeClockPauses() const override { return m_PauseCount; }

private:
    void ReleaseChannel();
    // Ends or stops a sound whose channel stopped or is missing.
    void CheckChannel();

    // The type it was copied from; types outlive their sounds.
    CSoundType* m_Type;
    const CAudioManager* m_Owner;
    // The leased channel, null when none.
    COpenALChannel* m_Channel = nullptr;
    int32_t m_PauseCount = 0;
};

} // namespace mw::sound
