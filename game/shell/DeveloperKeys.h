#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"

namespace game
{

// What the developer keys act on: the game window's members.
class CDeveloperKeyTarget
{
public:
    virtual ~CDeveloperKeyTarget() = default;

    // The HUD and its menu button shown again.
    virtual void ShowGui() = 0;
    virtual void CompleteLevel() = 0;
    // The pot unlocked by a flight from a screen point at a speed (design units per second).
    virtual void UnlockPot(mw::core::CPointF start, float speed) = 0;
    // Stops the cut scene and skips the top scene's dialogues when one is shown.
    virtual void StopCutScene() = 0;
    virtual void SkipMinigame() = 0;
    // The block-name overlay of every scene of the current quest.
    virtual void SetBlockNamesVisible(bool visible) = 0;
    virtual void AddTask(const mw::core::CFixedString88& id) = 0;
    virtual void CompleteTask(const mw::core::CFixedString88& id) = 0;
    virtual void AddNote(const mw::core::CFixedString88& name, const mw::core::CFixedString88& voice) = 0;
    virtual void AddMemorial(const mw::core::CFixedString88& name) = 0;
    virtual void MakeSkipButtonReady() = 0;
    // Slides the inventory up (shown) or down.
    virtual void SlideInventory(bool up) = 0;
    virtual void UnlockHint() = 0;
    virtual void AddHintCharge(int32_t ms) = 0;
    virtual void RevealMap() = 0;
};

// The game window's developer keys: complete the level, skip puzzles, fill
// the notepad, unlock HUD parts and reveal the map. Ctrl alone selects one
// set, any other modifier state (none included) the other. Keys act only in
// developer mode. The task keys walk "properties/tasks.xml".
class CDeveloperKeys
{
public:
    // Hint charge the I key adds, in ms.
    static constexpr int32_t kHintCharge = 130000;
    static constexpr float kPotFlightSpeed = 700.0f;
    static constexpr mw::core::CPointF kPotFlightStart{960.0f, 540.0f};

    // True when the key did something.
    bool Handle(uint32_t key, uint32_t modifiers, CDeveloperKeyTarget& target);
    bool AreBlockNamesVisible() const { return m_BlockNamesVisible; }

private:
    bool HandleCtrlKey(uint32_t key, CDeveloperKeyTarget& target);
    bool HandleOtherKey(uint32_t key, CDeveloperKeyTarget& target);
    // Every task of the tasks file in order: added when its id is not
    // empty, or completed (empty ids too).
    static void WalkTasks(CDeveloperKeyTarget& target, bool complete);
    static void AddAllNotes(CDeveloperKeyTarget& target);
    static void AddAllDocuments(CDeveloperKeyTarget& target);

    // Off with every new game window.
    bool m_BlockNamesVisible = false;
};

} // namespace game
