/*
 * Carries a minigame from reading its block arguments to reporting its win. Init takes the shared
 * arguments first and then hands over to the derived class's LoadSettings. StartMusic and Complete
 * each act once, held back by a flag. The handles of started sounds gather in m_Sounds, from which
 * StopSound, StopOwnedSounds and the destructor stop them.
 */
#include "game/minigames/Minigame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/DecimalText.h"
#include "core/Log.h"
#include "game/shell/GameWindow.h"
#include "qe/Scene.h"
#include "qe/scripts/ScriptRecords.h"
#include "sound/AudioManager.h"

namespace game
{

CMinigame::~CMinigame()
{
    StopOwnedSounds();
}

void CMinigame::Init()
{
    const qe::scripts::CArgumentList arguments = GetArgumentList();
    qe::CScene* scene = GetScene();
    // A repeated key overwrites what the earlier one stored, so the last one wins; a missing key
    // leaves the member's default.
    for (uint32_t i = 0; i < arguments.GetCount(); ++i)
    {
        const char* key = qe::scripts::CharsOf(arguments.GetKey(i));
        const char* value = arguments.GetText(i);
        if (std::strcmp(key, "hint_object") == 0)
            m_HintObject = scene ? scene->FindObject(arguments.GetValue(i)) : nullptr;
        else if (std::strcmp(key, "description") == 0)
            m_Description = mw::core::ReadLeadingInt32(value);
        else if (std::strcmp(key, "name") == 0)
            m_Name.Assign(value);
    }
    for (uint32_t i = 0; i < arguments.GetCount(); ++i)
    {
        const char* key = qe::scripts::CharsOf(arguments.GetKey(i));
        const char* value = arguments.GetText(i);
        if (std::strcmp(key, "music") == 0)
            m_Music.Assign(value);
        else if (std::strcmp(key, "music_volume") == 0)
            m_MusicVolume = std::strtof(value, nullptr);
    }
    // Comes last, so that a derived LoadSettings can already use the name, hint object and music
    // read above.
    LoadSettings();
}

void CMinigame::Complete()
{
    if (IsWon())
        return;
    // Set before the base's Complete runs, so that a call coming back here from it would return at
    // the check above.
    m_Won = true;
    const mw::core::CFixedString& type = GetMinigameName();
    mw::core::CLog::GetInstance().Print("game", 1, "minigame won %.*s %s", int(type.Length()),
                                        static_cast<const char*>(type.RawChars()), m_Name.c_str());
    qe::CMinigameBase::Complete();
}

qe::CSceneObject* CMinigame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return m_HintObject;
}

qe::CSceneObject* CMinigame::GetHintObjectIfAvailable() const
{
    return AreConditionsMet() ? m_HintObject : nullptr;
}

bool CMinigame::IsOnFullScreenScene() const
{
    const qe::CScene* scene = GetScene();
    if (!scene)
        return false;
    if (!scene->HasFlag(qe::SceneFlagMiniscene))
        return true;
    return scene->GetWidth() == 1920 && scene->GetHeight() == 1080;
}

bool CMinigame::IsAvailable() const
{
    return AreConditionsMet();
}

const char* CMinigame::GetBlockValue(const char* key) const
{
    return GetArgumentList().GetTextByKey(key);
}

int CMinigame::PlaySound(const mw::core::CFixedString& name)
{
    if (name.Length() == 0)
        return 0;
    const int handle = mw::sound::CAudioManager::GetInstance().Play(name);
    if (handle != 0)
    {
        // Forget the ones that ended on their own.
        mw::sound::CAudioManager& audio = mw::sound::CAudioManager::GetInstance();
        // Pruning before the new handle is added keeps the list from growing with finished sounds,
        // and the new handle is not itself tested.
        std::erase_if(m_Sounds, [&audio](int held) { return !audio.IsPlaying(held); });
        m_Sounds.push_back(handle);
    }
    return handle;
}

void CMinigame::StopSound(int handle, float fadeMs)
{
    if (handle == 0)
        return;
    mw::sound::CAudioManager::GetInstance().StopSound(handle, fadeMs);
    std::erase(m_Sounds, handle);
}

void CMinigame::StopOwnedSounds()
{
    if (m_Sounds.empty())
        return;
    mw::sound::CAudioManager& audio = mw::sound::CAudioManager::GetInstance();
    for (int handle : m_Sounds)
        audio.StopSound(handle, 0.0f);
    m_Sounds.clear();
}

void CMinigame::StartMusic(bool attached)
{
    // While detached or with conditions unmet the flag stays set, so a later call tries again.
    if (!m_MusicPending || !attached || !AreConditionsMet())
        return;
    // Cleared before the name and the window are looked at: an empty name or a missing window uses
    // up the one start too.
    m_MusicPending = false;
    if (m_Music.Length() == 0)
        return;
    if (CGameWindow* window = CGameWindow::GetInstance())
        window->GetSceneMusicManager().PlayMinigameMusic(m_Music, GetMusicVolume());
}

} // namespace game
