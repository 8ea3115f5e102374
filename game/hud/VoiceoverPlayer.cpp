#include "game/hud/VoiceoverPlayer.h"

#include "game/shell/MemberCalls.h"
#include "sound/AudioManager.h"

namespace game
{

mw::sound::CAudioManager& CVoiceoverPlayer::Audio() const
{
    return m_Audio ? *m_Audio : mw::sound::CAudioManager::GetInstance();
}

int32_t CVoiceoverPlayer::Play(const mw::core::CFixedString& name)
{
    CMemberCalls::Record("Voiceover.Play", CallText(name));
    mw::sound::CAudioManager& audio = Audio();
    if (m_Handle)
        audio.StopSound(m_Handle, 0.0f);
    m_Handle = audio.Play(name);
    if (!m_Handle)
        return 0;
    const double length = audio.GetTypeLength(name);
    return length > 0 ? int32_t(length) : 0;
}

void CVoiceoverPlayer::Stop()
{
    CMemberCalls::Record("Voiceover.Stop");
    if (m_Handle)
        Audio().StopSound(m_Handle, kStopFadeMs);
    m_Handle = 0;
}

} // namespace game
