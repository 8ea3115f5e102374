#pragma once

#include <cstdint>

#include "gui/CursorManager.h"

namespace qe
{
class CSceneView;
}

namespace game
{

class CMinigamesManager;

// The game's cursors: which one shows follows what the pointer is over in
// the top view, and the hourglass while the game works.
class CGameCursor
{
public:
    // Ids of the cursor manager's cursors that the game selects.
    static constexpr int32_t kCursorItemWanted = 0;
    static constexpr int32_t kCursorItemUsable = 1;
    static constexpr int32_t kCursorMiniscene = 4;
    static constexpr int32_t kCursorMinigame = 5;
    static constexpr int32_t kCursorArrow = mw::gui::CCursorManager::kPointer;
    static constexpr int32_t kCursorHand = mw::gui::CCursorManager::kHand;
    static constexpr int32_t kCursorBusy = mw::gui::CCursorManager::kHourglass;

    // Asked whether a passage leads to a scene with a minigame (not owned).
    void SetMinigamesManager(CMinigamesManager* minigames) { m_Minigames = minigames; }
    // Chooses the cursor by the hover of the view's scene.
    void Update(qe::CSceneView& view);
    // The hourglass.
    void ShowBusy();
    // The cursor chosen last; -1 before the first choice.
    int32_t GetCursor() const { return m_Cursor; }

private:
    void Select(int32_t id);

    // Not owned.
    CMinigamesManager* m_Minigames = nullptr;
    int32_t m_Cursor = -1;
};

} // namespace game
