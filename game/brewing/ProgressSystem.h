#pragma once

#include <cstddef>
#include <string_view>

#include "core/FixedString.h"
#include "game/shell/OwnedCustomBlocks.h"

namespace qe
{
class CScene;
}

namespace game
{

// Potion brewing, the Progress level's system.
class CProgressSystem
{
public:
    virtual ~CProgressSystem() = default;

    // The scene is now covered by a miniscene (or closed).
    virtual void OnSceneClosed(qe::CScene& scene) { (void)scene; }

    // The custom-block types that brewing owns: its steps and its notepad.
    bool AcceptsBlockType(const mw::core::CFixedString& name) const
    {
        static constexpr std::string_view kTypes[] = {
            "progress_minigame_blow",  "progress_minigame_crush", "progress_minigame_cut",
            "progress_minigame_distill", "progress_minigame_grate", "progress_minigame_stir",
            "progress_minigame_cork",  "progress_minigame_melt",  "progress_notepad",
        };
        const std::string_view text(static_cast<const char*>(name.RawChars()), name.Length());
        for (std::string_view type : kTypes)
            if (type == text)
                return true;
        return false;
    }
    // Takes a created custom block of one of those types (owned from now on).
    void AddBlock(const mw::core::CFixedString& name, qe::CMinigameBase& block)
    {
        (void)name;
        m_Blocks.Add(block);
    }
    size_t GetBlockCount() const { return m_Blocks.Size(); }

private:
    COwnedCustomBlocks<qe::CMinigameBase> m_Blocks;
};

} // namespace game
