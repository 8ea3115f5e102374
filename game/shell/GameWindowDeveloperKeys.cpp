// The game window's developer keys: the overlay's layout keys first, then
// the keys that act on the window's members.

#include "game/hud/Hud.h"
#include "game/shell/DeveloperKeys.h"
#include "game/shell/DeveloperOverlay.h"
#include "game/shell/GameWindow.h"
#include "qe/Quest.h"

namespace game
{
namespace
{

// The developer keys' effects on the window's members.
class CGameWindowKeyTarget : public CDeveloperKeyTarget
{
public:
    // The target is built on the stack for one key press and borrows the window, so it must not be
    // kept after OnDeveloperKey returns.
    explicit CGameWindowKeyTarget(CGameWindow& window) : m_Window(window) {}

    void ShowGui() override { m_Window.GetHud().Show(); }
    void CompleteLevel() override { m_Window.RequestLevelComplete(); }
    void UnlockPot(mw::core::CPointF start, float speed) override
    {
        m_Window.GetHud().GetPotButton().Unlock(start, speed);
    }
    // One key ends both kinds of talk: the cut scene stops first, then the dialogue manager is
    // asked, so a dialogue on screen once the player has stopped is skipped as well. With no
    // dialogue shown, SkipAll is not called.
    void StopCutScene() override
    {
        m_Window.GetCutScenePlayer().Stop();
        CDialogueManager& dialogues = m_Window.GetDialogueManager();
        if (dialogues.IsDialogueShown())
            dialogues.SkipAll();
    }
    void SkipMinigame() override { m_Window.GetMinigamesManager().SkipActiveMinigame(); }
    void SetBlockNamesVisible(bool visible) override
    {
        // There may be no current quest, and then the key has no effect. While the brewing level
        // is open, the current quest is the brewing quest and not the level's.
        if (qe::CQuest* quest = m_Window.GetCurrentQuest())
            quest->SetOverlayVisible(visible);
    }
    void AddTask(const mw::core::CFixedString88& id) override { Notepad().AddTask(id, false, -1); }
    void CompleteTask(const mw::core::CFixedString88& id) override { Notepad().CompleteTask(id, false); }
    void AddNote(const mw::core::CFixedString88& name, const mw::core::CFixedString88& voice) override
    {
        Notepad().AddNote(name, voice);
    }
    void AddMemorial(const mw::core::CFixedString88& name) override { Notepad().AddMemorial(name); }
    void MakeSkipButtonReady() override { m_Window.GetHud().GetSkipButton().MakeReady(); }
    void SlideInventory(bool up) override
    {
        if (up)
            m_Window.GetHud().GetInventory().Show(false);
        else
            m_Window.GetHud().GetInventory().Hide(false);
    }
    void UnlockHint() override { m_Window.GetHud().GetHintButton().Unlock(); }
    void AddHintCharge(int32_t ms) override { m_Window.GetHud().GetHintButton().AddCharge(ms); }
    void RevealMap() override { m_Window.GetHud().GetMap().RevealAllScenes(); }

private:
    CNotepad& Notepad() { return m_Window.GetHud().GetNotepad(); }

    CGameWindow& m_Window;
};

} // namespace

// Reached from OnKeyDown once the base window has passed the key up. Outside developer mode the
// key is left untouched and reported as unused.
bool CGameWindow::OnDeveloperKey(uint32_t key, uint32_t modifiers)
{
    if (!IsDeveloperMode())
        return false;
    const bool screenChanged = CDeveloperOverlay::GetInstance().HandleKey(key, modifiers);
    // A layout key moves or resizes what is on screen, so the window is laid out again before the
    // second handler runs.
    if (screenChanged)
        Layout();
    CGameWindowKeyTarget target(*this);
    // Kept in a local so that the handler runs even when the overlay has already used the key;
    // written inside the return expression, the || would skip it.
    const bool acted = m_DeveloperKeys.Handle(key, modifiers, target);
    return screenChanged || acted;
}

} // namespace game
