#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Point.h"
#include "game/shell/MemberCalls.h"
#include "game/shell/OwnedCustomBlocks.h"

namespace mw::graphics
{
class CRenderer;
}

namespace game
{

class CCustomBlockHost;
class CHud;

// The dialogues of the running level.
class CDialogueManager
{
public:
    // Dialogues held at most.
    static constexpr size_t kMaxDialogues = 50;

    virtual ~CDialogueManager() = default;

    // The HUD the dialogues speak through (not owned).
    void SetGameWindow(CHud* hud) { m_Hud = hud; }
    virtual void Update(int32_t ms)
    {
        (void)ms;
        CMemberCalls::Record("Dialogues.Update");
    }
    virtual void Render(mw::graphics::CRenderer& renderer)
    {
        (void)renderer;
        CMemberCalls::Record("Dialogues.Render");
    }
    virtual void Resize(int width, int height, float scale)
    {
        (void)width;
        (void)height;
        (void)scale;
        CMemberCalls::Record("Dialogues.Resize");
    }
    // true when the shown dialogue takes the click (screen point).
    virtual bool OnMouseClick(mw::core::CPointF point)
    {
        (void)point;
        CMemberCalls::Record("Dialogues.OnMouseClick");
        return false;
    }
    virtual bool OnMouseMove(mw::core::CPointF point)
    {
        (void)point;
        return false;
    }
    // Whether a dialogue of the top scene runs.
    virtual bool IsDialogueShown() const { return false; }
    // While fewer than 50 dialogues are held.
    bool CanAddDialogue() const { return m_Dialogues.Size() < kMaxDialogues; }
    // Takes a dialogue block (owned from now on) of the game window.
    void AddDialogue(qe::CMinigameBase& block, CCustomBlockHost& window)
    {
        (void)window;
        m_Dialogues.Add(block);
    }
    size_t GetDialogueCount() const { return m_Dialogues.Size(); }

private:
    COwnedCustomBlocks<qe::CMinigameBase> m_Dialogues;
    // Not owned.
    CHud* m_Hud = nullptr;

public:
    // Ends every dialogue.
    virtual void SkipAll() {}
};

} // namespace game
