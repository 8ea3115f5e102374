#pragma once

#include <cstddef>

#include "core/FixedString.h"
#include "game/shell/OwnedCustomBlocks.h"

namespace qe
{
class CScene;
}

namespace game
{

// The puzzles of the running level.
class CMinigamesManager
{
public:
    // Minigames registered at most.
    static constexpr size_t kMaxMinigames = 64;

    virtual ~CMinigamesManager() = default;

    // Whether a minigame is in play on the scene.
    virtual bool IsMinigameScene(qe::CScene& scene) const
    {
        (void)scene;
        return false;
    }
    // Registers a minigame by name with its block (owned from now on); false,
    // taking nothing, when 64 are registered.
    bool AddMinigame(const mw::core::CFixedString& name, qe::CMinigameBase& block)
    {
        (void)name;
        const bool replaces = block.GetBlock() && m_Minigames.CountIf([&](const qe::CMinigameBase& held) {
            return held.GetBlock() == block.GetBlock();
        }) != 0;
        if (!replaces && m_Minigames.Size() >= kMaxMinigames)
            return false;
        m_Minigames.Add(block);
        return true;
    }
    // Destroys all registered minigames.
    void Clear() { m_Minigames.Clear(); }
    size_t GetMinigameCount() const { return m_Minigames.Size(); }

private:
    COwnedCustomBlocks<qe::CMinigameBase> m_Minigames;
};

} // namespace game
