#pragma once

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
};

} // namespace game
