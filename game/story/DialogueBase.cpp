/*
 * Shared ground for the dialogue blocks: it finds a block's settings, tells whether its scene is
 * on top, and switches HUD and volumes for the time it runs. A derived class sets m_Active once it
 * is ready, and Finish clears it and completes the block. The window, HUD, host and settings may
 * each be null, and the helpers then do without them.
 */
#include "game/story/DialogueBase.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "game/hud/ActiveAreaHighlight.h"
#include "game/hud/Hud.h"
#include "game/shell/CustomBlockHost.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/GameWindow.h"
#include "game/story/VolumeFader.h"
#include "gui/CursorManager.h"
#include "qe/scripts/MinigameBlock.h"
#include "sound/AudioManager.h"

namespace game
{

namespace
{

// The game's speech-bubble cursor.
constexpr int32_t kBubbleCursor = 7;

} // namespace

const mw::core::CSettingsGroup* CDialogueBase::FindOwnSettings(const char* element, const char* key)
{
    if (const char* id = GetArgumentList().GetTextByKey("unique_id"))
        ReadName(id, m_UniqueId);
    const mw::core::CSettingsGroup* found =
        m_Context.settings ? m_Context.settings->FindChildByValue(mw::core::CFixedString88(element),
                                                                  mw::core::CFixedString88(key), m_UniqueId.view())
                           : nullptr;
    if (found)
        return found;
    mw::core::CLog::GetInstance().Print("game", 3, "Error: no %s \"%s\" in properties/dialogue.xml", element,
                                        m_UniqueId.c_str());
    Finish();
    return nullptr;
}

bool CDialogueBase::IsOnTop() const
{
    // Without a scene or a host the answer is false, which halts updates, drawing and clicks
    // alike.
    qe::CScene* scene = GetScene();
    return scene && m_Context.host && m_Context.host->GetTopScene() == scene;
}

bool CDialogueBase::IsReleased() const
{
    if (m_Active)
        return false;
    // Being finished isn't enough: as long as the block still points here, destroying the object
    // would leave it a dangling pointer.
    const qe::scripts::CMinigameBlock* block = GetBlock();
    return !block || block->GetCustomBlock() != this;
}

mw::sound::CAudioManager& CDialogueBase::Audio() const
{
    return m_Context.window ? m_Context.window->GetAudio() : mw::sound::CAudioManager::GetInstance();
}

CVolumeFader* CDialogueBase::Fader() const
{
    return m_Context.window ? &m_Context.window->GetVolumeFader() : nullptr;
}

void CDialogueBase::Duck(float soundFactor)
{
    if (CVolumeFader* fader = Fader())
    {
        fader->SetMusicMultiplier(soundFactor);
        fader->SetSoundMultiplier(soundFactor);
    }
}

void CDialogueBase::HideHud()
{
    if (m_Context.hud)
    {
        // The menu button is switched on after the hiding, so that it stays available.
        m_Context.hud->SetHidden(true);
        m_Context.hud->SetMenuButtonVisible(true);
    }
    if (m_Context.window)
        m_Context.window->GetActiveAreaHighlight().Hide();
}

void CDialogueBase::ShowHud()
{
    if (CVolumeFader* fader = Fader())
    {
        fader->RestoreMusic();
        fader->RestoreSound();
    }
    // m_HideGui holds back only the HUD; the volumes are restored in either case.
    if (!m_HideGui && m_Context.hud)
    {
        m_Context.hud->SetHidden(false);
        m_Context.hud->SetMenuButtonVisible(true);
    }
}

void CDialogueBase::End()
{
    ShowHud();
}

// Clears m_Active before Complete, so whatever completion sets off already sees the block as
// finished. A block that never became active completes without the log line.
void CDialogueBase::Finish()
{
    if (m_Active)
        mw::core::CLog::GetInstance().Print("game", 1, "dialogue finished %s", m_UniqueId.c_str());
    m_Active = false;
    Complete();
}

bool CDialogueBase::OnMouseMove(mw::core::CPointF point)
{
    (void)point;
    if (!m_Active || !IsOnTop())
        return false;
    mw::gui::CCursorManager::GetInstance().SetCursor(kBubbleCursor);
    if (m_Context.window)
        m_Context.window->GetActiveAreaHighlight().Hide();
    return true;
}

} // namespace game
