#pragma once

#include <cstdint>

namespace qe
{
class CQuest;
}

namespace game
{

// The HUD's notepad.
class CNotepad
{
public:
    virtual ~CNotepad() = default;

    virtual bool IsOpen() const { return false; }
    // A scene click restarts the wait for the next motivation reminder.
    virtual void ResetMotivationTimer() {}
    // Advances the wait for the idle reminder by the elapsed milliseconds.
    virtual void UpdateMotivation(int32_t ms) { (void)ms; }
    // The notes and tasks of the level's quest.
    virtual void SetLevel(qe::CQuest& quest) { (void)quest; }
};

} // namespace game
