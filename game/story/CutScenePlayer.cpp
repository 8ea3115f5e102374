#include "game/story/CutScenePlayer.h"

#include "game/shell/BackgroundSounds.h"
#include "game/shell/GameWindow.h"

namespace game
{

void CCutScenePlayer::Play(const mw::core::CFixedString& id)
{
    m_Id.AssignN(static_cast<const char*>(id.RawChars()), id.Length());
    m_Playing = true;
    if (m_Window)
        m_Window->GetBackgroundSounds().Refresh(true);
}

void CCutScenePlayer::Stop()
{
    const bool wasPlaying = m_Playing;
    m_Playing = false;
    if (m_Window && wasPlaying)
        m_Window->GetBackgroundSounds().Refresh(false);
}

void CCutScenePlayer::Update(int32_t ms)
{
    (void)ms;
    CMemberCalls::Record("CutScenes.Update");
    if (m_Window && m_Playing)
        m_Window->GetBackgroundSounds().Refresh(true);
}

} // namespace game
