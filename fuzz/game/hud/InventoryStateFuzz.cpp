// The inventory's section of a saved game, read back against a fixed level
// of a few items and a group with its inventory picture. The input is the
// section's bytes.
//
// Whatever the bytes, a refused section leaves the inventory as it was; an
// accepted one holds at most 64 items of the level, and saving it again
// stays within the section's budget and reads back to the same cells.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "fuzz/game/hud/HudFuzzSupport.h"
#include "game/hud/InventoryInterface.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

struct CWorld
{
    CWorld()
    {
        mw::core::SetMessageBoxesSuppressed(true);
        using namespace mw::test;
        quest = BuildQuest(
            database, {SceneOf("s", {ImageDesc("key", "k", "", 10, 10, 4, 4), ImageDesc("rope", "r", "", 20, 20, 4, 4),
                                     GroupDesc("box", "b", {ImageDesc("__inv", "bi", "", 1, 1, 2, 2)}),
                                     GroupDesc("bare", "n", {ImageDesc("x", "bx", "", 1, 1, 2, 2)})}),
                       SceneOf("t", {ImageDesc("coin", "c", "", 5, 5, 4, 4)})});
        game::fuzz::Check(quest != nullptr);
    }
    qe::CQuestDatabase database;
    std::unique_ptr<qe::CQuest> quest;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CWorld world;
    static game::CInventory inventory;
    inventory.Reset();
    qe::CScene* scene = world.quest->GetScene(0);
    mw::core::CFixedString88 key("key");
    key.UpdateHash();
    game::fuzz::Check(inventory.AddItem(*scene->FindObject(key), false));
    const std::vector<uint8_t> before = game::fuzz::SavedSection(inventory);

    qe::CStateReader reader(data, size);
    if (!inventory.LoadState(reader, *world.quest))
    {
        game::fuzz::Check(game::fuzz::SavedSection(inventory) == before);
        return 0;
    }
    game::fuzz::Check(inventory.GetItemCount() <= unsigned(game::CInventory::kCellCount));
    for (unsigned i = 0; i < inventory.GetItemCount(); ++i)
        game::fuzz::Check(inventory.GetItem(int32_t(i)) != nullptr);
    const std::vector<uint8_t> saved = game::fuzz::SavedSection(inventory);
    game::fuzz::Check(saved.size() <= size_t(inventory.GetSaveSize()));
    game::CInventory again;
    qe::CStateReader back(saved.data(), saved.size());
    game::fuzz::Check(again.LoadState(back, *world.quest));
    game::fuzz::Check(again.GetItemCount() == inventory.GetItemCount());
    for (unsigned i = 0; i < inventory.GetItemCount(); ++i)
        game::fuzz::Check(again.GetItem(int32_t(i)) == inventory.GetItem(int32_t(i)));
    game::fuzz::Check(again.IsLocked() == inventory.IsLocked());
    return 0;
}
