#pragma once

#include <cstdint>
#include <string_view>

#include "gui/CursorManager.h"

namespace qe
{
class CSceneView;
} // namespace qe

namespace game
{

class CMinigamesManager;

// Hands the game's eight cursors to the cursor manager; only the first call
// in the process adds them, later ones do nothing. False when the manager
// refused entries (its table was full).
bool RegisterGameCursors();

// The game's cursors: which one shows follows what the pointer is over in
// the top view, and the hourglass while the game works.
class CGameCursor
{
public:
    // Ids of the game's cursors, added after the framework's four.
    static constexpr int32_t kCursorItemWanted = 0;
    static constexpr int32_t kCursorItemUsable = 1;
    static constexpr int32_t kCursorHandPoint = 2;
    static constexpr int32_t kCursorHandFist = 3;
    static constexpr int32_t kCursorMiniscene = 4;
    static constexpr int32_t kCursorMinigame = 5;
    static constexpr int32_t kCursorTarget = 6;
    static constexpr int32_t kCursorBubble = 7;
    static constexpr int32_t kGameCursorCount = 8;
    static constexpr int32_t kCursorArrow = mw::gui::CCursorManager::kPointer;
    static constexpr int32_t kCursorHand = mw::gui::CCursorManager::kHand;
    static constexpr int32_t kCursorBusy = mw::gui::CCursorManager::kHourglass;
    // ChooseCursor's answer for a kind it does not know.
    static constexpr int32_t kKeepCursor = -1;

    // Adds the game's cursors (once per process).
    CGameCursor();

    // Asked whether a passage leads to a scene with a minigame (not owned).
    void SetMinigamesManager(CMinigamesManager* minigames) { m_Minigames = minigames; }
    // Chooses the cursor by the hover of the view's scene; nothing without a scene.
    void Update(qe::CSceneView& view);
    // The hourglass.
    void ShowBusy();
    // The cursor chosen last; -1 before the first choice.
    int32_t GetCursor() const { return m_Cursor; }

    // The cursor for a hover kind, the id of the object under the pointer
    // (empty for none) and whether the passage there leads to a minigame;
    // kKeepCursor for an unknown kind.
    static int32_t ChooseCursor(int kind, std::string_view objectId, bool minigamePassage);

private:
    void Select(int32_t id);

    // Not owned.
    CMinigamesManager* m_Minigames = nullptr;
    int32_t m_Cursor = -1;
};

} // namespace game
