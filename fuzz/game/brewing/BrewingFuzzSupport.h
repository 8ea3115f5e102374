#pragma once

// What the brewing fuzzers share: the brewing section as the game window
// saves it, written at the section's own budget.

#include <cstdint>
#include <vector>

#include "fuzz/game/hud/HudFuzzSupport.h"
#include "game/brewing/ProgressSystem.h"
#include "qe/StateBuffer.h"

namespace game::fuzz
{

// A write past the budget ends the run.
inline std::vector<uint8_t> SavedBrewing(CProgressSystem& system)
{
    qe::CStateWriter writer;
    writer.Allocate(size_t(system.GetMaxSaveSize()));
    system.SaveState(writer);
    Check(!writer.Failed());
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

} // namespace game::fuzz
