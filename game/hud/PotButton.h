#pragma once

namespace game
{

// The HUD's potion pot.
class CPotButton
{
public:
    virtual ~CPotButton() = default;

    // While the pot flies an ingredient in or plays its animation.
    virtual bool IsBusy() const { return false; }
};

} // namespace game
