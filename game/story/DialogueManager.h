#pragma once

namespace game
{

// The dialogues of the running level.
class CDialogueManager
{
public:
    virtual ~CDialogueManager() = default;

    // Whether a dialogue of the top scene runs.
    virtual bool IsDialogueShown() const { return false; }
};

} // namespace game
