#pragma once

#include "core/FixedString.h"
#include "game/shell/CustomBlock.h"
#include "game/shell/OwnedCustomBlocks.h"

namespace game
{

class CCustomBlockHost;

// The game's own custom blocks of the types it accepts ("tutorial_step"),
// owned in the order they came, updated each frame and destroyed once
// finished.
class CCustomBlockList
{
public:
    CCustomBlockList();
    CCustomBlockList(const CCustomBlockList&) = delete;
    CCustomBlockList& operator=(const CCustomBlockList&) = delete;

    void SetGameWindow(CCustomBlockHost* window) { m_Window = window; }

    bool AcceptsType(const mw::core::CFixedString& name) const;
    // Takes a CCustomBlock (any other kind is left to its block), gives it
    // the game window and appends it; true when taken.
    bool Register(const mw::core::CFixedString& name, qe::CMinigameBase& block);
    // Updates each block in order and destroys those that are finished then.
    void Update();
    // Destroys every block (a new level begins).
    void Clear() { m_Blocks.Clear(); }

    size_t GetCount() const { return m_Blocks.Size(); }
    CCustomBlock& GetBlock(size_t index) const { return m_Blocks[index]; }

private:
    mw::core::CFixedString88 m_AcceptedTypes[1];
    // Not owned.
    CCustomBlockHost* m_Window = nullptr;
    COwnedCustomBlocks<CCustomBlock> m_Blocks;
};

} // namespace game
