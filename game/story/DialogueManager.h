#pragma once

#include <cstddef>

#include "game/shell/OwnedCustomBlocks.h"

namespace game
{

class CCustomBlockHost;

// The dialogues of the running level.
class CDialogueManager
{
public:
    // Dialogues held at most.
    static constexpr size_t kMaxDialogues = 50;

    virtual ~CDialogueManager() = default;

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
};

} // namespace game
