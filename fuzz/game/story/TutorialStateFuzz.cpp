// The tutorial's section of a saved game. The input is the section's bytes.
//
// Whatever the bytes, a refused section leaves the tutorial as it was; an
// accepted one holds at most 32 distinct completed names and modes 0 to 2,
// and saving it again stays within the section's budget and reads back to
// the same bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/game/hud/HudFuzzSupport.h"
#include "game/shell/GameEvent.h"
#include "game/story/Tutorial.h"
#include "qe/StateBuffer.h"

namespace
{

std::vector<uint8_t> Saved(game::CTutorial& tutorial)
{
    qe::CStateWriter writer;
    writer.Allocate(size_t(tutorial.GetMaxSaveSize()));
    tutorial.SaveState(writer);
    game::fuzz::Check(!writer.Failed());
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::core::SetMessageBoxesSuppressed(true);
    game::CTutorial tutorial;
    tutorial.SetMode(game::CTutorial::ModeOn);
    tutorial.RecordGameEvent(game::CGameEvent(9));
    const std::vector<uint8_t> before = Saved(tutorial);

    qe::CStateReader reader(data, size);
    if (!tutorial.LoadState(reader))
    {
        game::fuzz::Check(Saved(tutorial) == before);
        return 0;
    }
    game::fuzz::Check(tutorial.GetCompletedCount() >= 0 && tutorial.GetCompletedCount() <= game::CTutorial::kMaxCompleted);
    for (int32_t i = 0; i < tutorial.GetCompletedCount(); ++i)
        for (int32_t j = 0; j < i; ++j)
            game::fuzz::Check(!tutorial.GetCompletedName(i).Equals(tutorial.GetCompletedName(j)));
    game::fuzz::Check(tutorial.GetMode() >= 0 && tutorial.GetMode() <= 2);
    game::fuzz::Check(tutorial.GetBrewingMode() >= 0 && tutorial.GetBrewingMode() <= 2);
    game::fuzz::Check(!tutorial.IsStepActive());

    const std::vector<uint8_t> saved = Saved(tutorial);
    game::fuzz::Check(saved.size() == 52 + 96 * size_t(tutorial.GetCompletedCount()));
    game::CTutorial again;
    qe::CStateReader back(saved.data(), saved.size());
    game::fuzz::Check(again.LoadState(back));
    game::fuzz::Check(Saved(again) == saved);
    return 0;
}
