/*
 * Runs one voice line at a time on a countdown. Play starts the sound and stores its length,
 * Update subtracts the elapsed time, and at zero, or on a stop, Forget clears the line and
 * restores the volumes. The countdown, not the audio manager, decides when a line is over, so
 * Update has to be called with the real milliseconds passed.
 */
#include "game/hud/VoiceoverPlayer.h"

#include "core/Settings.h"
#include "game/shell/MemberCalls.h"
#include "game/story/VolumeFader.h"
#include "sound/AudioManager.h"

namespace game
{

CVoiceoverPlayer::CVoiceoverPlayer()
{
    ReadSetting();
}

mw::sound::CAudioManager& CVoiceoverPlayer::Audio() const
{
    return m_Audio ? *m_Audio : mw::sound::CAudioManager::GetInstance();
}

void CVoiceoverPlayer::ReadSetting()
{
    if (m_Mode != ModeUnread)
        return;
    mw::core::CSettings settings;
    // Set before loading, so a file that cannot be read leaves voice-over off and is not tried
    // again.
    m_Mode = ModeOff;
    if (!settings.LoadXml("game.xml"))
        return;
    const std::string& value =
        settings.GetChild(mw::core::CFixedString88("settings")).GetValue(mw::core::CFixedString88("voice_slider"));
    m_Mode = value == "true" ? ModeOn : ModeOff;
}

int32_t CVoiceoverPlayer::Play(const mw::core::CFixedString& name)
{
    CMemberCalls::Record("Voiceover.Play", CallText(name));
    if (m_Mode != ModeOn)
        return 0;
    // A click made before this call must not cut the new line at the next update.
    m_StopRequested = false;
    if (m_Playing && m_CurrentId.Equals(name))
        return m_Remaining;
    if (!m_Playing && m_Fader)
    {
        m_Fader->SetMusicMultiplier(kDuckFactor);
        m_Fader->SetSoundMultiplier(kDuckFactor);
    }
    StopLine();
    mw::sound::CAudioManager& audio = Audio();
    // An undeclared name plays nothing and lasts 0 ms: the next update ends
    // the line and restores the volumes.
    m_Handle = audio.Play(name);
    m_Playing = true;
    m_CurrentId.AssignN(static_cast<const char*>(name.RawChars()), name.Length());
    const double length = m_Handle ? audio.GetSoundLength(m_Handle) : 0.0;
    m_Remaining = length > 0 ? int32_t(length) : 0;
    return m_Remaining;
}

void CVoiceoverPlayer::Forget()
{
    m_Handle = 0;
    m_Playing = false;
    m_CurrentId.Clear();
    if (m_Fader)
    {
        m_Fader->RestoreSound();
        m_Fader->RestoreMusic();
    }
}

bool CVoiceoverPlayer::Stop()
{
    CMemberCalls::Record("Voiceover.Stop");
    return StopLine();
}

bool CVoiceoverPlayer::StopLine()
{
    if (!m_Playing)
        return false;
    // A line without a sound has no handle to fade, yet it still has to go through Forget.
    if (m_Handle)
        Audio().StopSound(m_Handle, kStopFadeMs);
    Forget();
    return true;
}

bool CVoiceoverPlayer::OnClick(mw::core::CPointF point)
{
    (void)point;
    m_StopRequested = true;
    return false;
}

void CVoiceoverPlayer::Update(int32_t ms)
{
    if (m_Playing)
    {
        m_Remaining -= ms;
        // With 30 ms left, a 40 ms update gives -10, which is set to 0 and ends the line.
        if (m_Remaining <= 0)
        {
            m_Remaining = 0;
            Forget();
        }
    }
    if (m_StopRequested)
    {
        StopLine();
        m_StopRequested = false;
    }
}

} // namespace game
