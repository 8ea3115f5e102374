#pragma once

namespace qe
{

// What a quest calls when its last running command tree has finished: the
// game window, which then serialises the running game.
class CSavableState
{
public:
    // True when the running game was serialised.
    virtual bool Serialize() = 0;

protected:
    ~CSavableState() = default;
};

} // namespace qe
