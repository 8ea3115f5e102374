#pragma once

namespace game
{

// The HUD's hint button.
class CHintButton
{
public:
    virtual ~CHintButton() = default;

    // Ends the hint shown now; immediate skips the fade.
    virtual void EndHintDisplay(bool immediate) { (void)immediate; }
};

} // namespace game
