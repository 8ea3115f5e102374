// The brewing section of a saved game made up, loaded by a brewing system
// over the demo's recipe file and its second level (the demo's quests from
// the source tree), as a saved game is restored.
//
// Whatever the bytes, nothing crashes or reads past them; a section that
// loads saves within its budget, loads back, and saves again to the same bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "fuzz/game/brewing/BrewingFuzzSupport.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/Hud.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/StateBuffer.h"

namespace
{

using game::fuzz::Check;

struct SWorld
{
    SWorld()
    {
        mw::core::SetMessageBoxesSuppressed(true);
        std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
        database.Load();
        level = database.CreateQuest(mw::core::CFixedString88("Level2"), nullptr, nullptr);
        Check(level != nullptr);
    }

    // A system as a restored game has it before its section loads.
    std::unique_ptr<game::CProgressSystem> MakeSystem()
    {
        auto system = std::make_unique<game::CProgressSystem>();
        system->Init(nullptr, &hud, nullptr);
        system->LoadLevel(*level, false);
        return system;
    }

    qe::CQuestDatabase database;
    std::unique_ptr<qe::CQuest> level;
    game::CHud hud;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SWorld* world = new SWorld();
    std::unique_ptr<game::CProgressSystem> system = world->MakeSystem();
    qe::CStateReader reader(data, size);
    if (system->LoadState(reader))
    {
        const std::vector<uint8_t> saved = game::fuzz::SavedBrewing(*system);
        std::unique_ptr<game::CProgressSystem> again = world->MakeSystem();
        qe::CStateReader second(saved.data(), saved.size());
        Check(again->LoadState(second));
        Check(game::fuzz::SavedBrewing(*again) == saved);
    }
    world->hud.GetInventory().Reset();
    return 0;
}
