// The scripts of a quest run as the game runs them. The bytes up to the
// first zero byte are a "properties/quest.xml": its world and its scripts
// are compiled, the first quest is built with its scripts and started, and
// a few hundred frames are played. The bytes after the zero byte, four a
// frame (then a generator seeded by the input), say what the player does in
// each: a click at a point of the top scene or on one of its objects with
// the hand or an item, a hover, the opening of a scene or the closing of a
// miniscene, a custom block completed or a block executed, or the hint and
// passage queries. The game's commands and custom blocks are stand-ins.
//
// Whatever the data, the running-tree count never goes below 0, clicks are
// refused exactly while it is above 0, the hover kind stays within 0-5, and
// every answer of the queries is an object or scene of the quest.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/FixedString.h"
#include "fuzz/support/DataFolder.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/AvailableBlocks.h"
#include "qe/scripts/BlockBase.h"
#include "qe/scripts/MinigameBlock.h"
#include "tests/qe/scripts/ScriptedQuest.h"

namespace
{

constexpr int kFrames = 300;

// The next byte of the player's part of the input, then of the generator.
class CMoves
{
public:
    CMoves(const uint8_t* data, size_t size, uint32_t seed) : m_Data(data), m_Size(size), m_State(seed | 1) {}

    uint8_t Next()
    {
        if (m_At < m_Size)
            return m_Data[m_At++];
        m_State = m_State * 1103515245u + 12345u;
        return uint8_t(m_State >> 16);
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
    uint32_t m_State;
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The items the player may hold: the hand, every item an action block or an
// item response names, and the path of every top-level object.
std::vector<mw::core::CFixedString88> CollectItems(const mw::test::CScriptedQuest& quest)
{
    std::vector<mw::core::CFixedString88> items(1);
    qe::scripts::CQuestScripts& scripts = quest.Scripts();
    for (size_t s = 0; s < scripts.GetSceneScriptsCount(); ++s)
    {
        const qe::scripts::CSceneScripts& scene = *scripts.GetSceneScripts(s);
        for (uint32_t i = 0; i < scene.GetKindCount(qe::scripts::EBlockKind::Action); ++i)
        {
            const auto* block = scene.GetBlock<qe::scripts::CActionBlock>(qe::scripts::EBlockKind::Action, i);
            items.emplace_back(std::string_view(qe::scripts::CharsOf(block->GetActiveObject())));
            qe::scripts::CItemResponseRecord response = block->Record().GetFirstItemResponse();
            for (uint32_t r = 0; r < block->Record().GetItemResponseCount(); ++r, response = response.GetNext())
                items.emplace_back(std::string_view(qe::scripts::CharsOf(response.GetActiveObject())));
        }
    }
    for (size_t s = 0; s < quest.Quest().GetSceneCount(); ++s)
        for (const auto& object : quest.Quest().GetScene(s)->GetObjects())
            items.push_back(object->GetPath());
    return items;
}

bool IsQuestScene(const qe::CQuest& quest, const qe::CScene* scene)
{
    for (size_t s = 0; s < quest.GetSceneCount(); ++s)
        if (quest.GetScene(s) == scene)
            return true;
    return false;
}

bool IsQuestObject(const qe::CQuest& quest, const qe::CSceneObject* object)
{
    return !object || IsQuestScene(quest, object->GetScene());
}

void Queries(const mw::test::CScriptedQuest& quest, qe::CScene& scene, const mw::core::CFixedString& item)
{
    const qe::scripts::CAvailableBlocks& index = scene.GetScripts()->GetAvailableBlocks();
    Check(IsQuestObject(quest.Quest(), index.FindHintObject(item)));
    Check(IsQuestObject(quest.Quest(), index.FindHintTarget(item, false)));
    int32_t distance = 0;
    qe::CScene* hinted = index.FindHintScene(item, &distance);
    Check(!hinted || (IsQuestScene(quest.Quest(), hinted) && distance >= 1));
    qe::CSceneObject* objects[6] = {};
    qe::CScene* scenes[6] = {};
    const size_t capacity = size_t(item.Length() % 7);
    for (size_t n : {index.GetScenePassageObjects(objects, capacity), index.GetMiniscenePassageObjects(objects, capacity)})
        for (size_t i = 0; i < n; ++i)
            Check(objects[i] && IsQuestObject(quest.Quest(), objects[i]));
    for (size_t n : {index.GetScenes(scenes, capacity), index.GetMiniscenes(scenes, capacity)})
        for (size_t i = 0; i < n; ++i)
            Check(IsQuestScene(quest.Quest(), scenes[i]));
}

void Play(mw::test::CScriptedQuest& quest, mw::test::CManualClipTime& clock, CMoves& moves)
{
    mw::test::CStandInGame& game = mw::test::GetStandInGame();
    qe::CQuest& world = quest.Quest();
    const std::vector<mw::core::CFixedString88> items = CollectItems(quest);
    game.Open(world.GetPlaceholderScene() ? world.GetPlaceholderScene() : world.GetScene(0));

    for (int frame = 0; frame < kFrames; ++frame)
    {
        const uint8_t op = moves.Next(), a = moves.Next(), b = moves.Next(), c = moves.Next();
        qe::CScene* top = game.Top();
        const mw::core::CFixedString88& item = items[c % items.size()];
        // Scene sizes come from the fuzzed file: scaled in 64 bits.
        const int x = top ? int(int64_t(a) * std::max(top->GetWidth(), 1) / 255) : 0;
        const int y = top ? int(int64_t(b) * std::max(top->GetHeight(), 1) / 255) : 0;
        switch (op % 8)
        {
        case 0:
        case 1:
            if (top)
            {
                const bool running = world.IsScriptRunning();
                const bool taken = top->OnClick(x, y, item);
                Check(!(running && taken));
            }
            break;
        case 2:
            if (top && top->GetScripts() && top->GetObjectCount() > 0)
            {
                const bool running = world.IsScriptRunning();
                const bool taken = top->GetScripts()->OnClick(*top->GetObjects()[a % top->GetObjectCount()], item);
                Check(!(running && taken));
            }
            break;
        case 3:
            if (top)
            {
                top->UpdateHover(x, y, item);
                qe::CSceneObject* object = nullptr;
                const int kind = top->GetHoverTarget(object);
                Check(kind >= 0 && kind <= 5 && IsQuestObject(world, object));
                Check(!top->GetHoverScene() || IsQuestScene(world, top->GetHoverScene()));
            }
            break;
        case 4:
            if (world.GetSceneCount() > 0)
                game.Open(world.GetScene(a % world.GetSceneCount()));
            break;
        case 5:
            if (!game.Miniscenes.empty())
                game.Close(game.Miniscenes.back());
            break;
        case 6:
            if (top && top->GetScripts())
            {
                const qe::scripts::CAvailableBlocks& index = top->GetScripts()->GetAvailableBlocks();
                if (index.GetAvailableMinigameCount() > 0)
                {
                    qe::scripts::CMinigameBlock* block =
                        index.GetAvailableMinigames()[a % index.GetAvailableMinigameCount()];
                    if (b & 1)
                        block->Execute();
                    else if (block->GetCustomBlock())
                        block->GetCustomBlock()->Complete();
                }
                else if (top->GetScripts()->GetBlockCount() > 0)
                    top->GetScripts()->GetBlocks()[a % top->GetScripts()->GetBlockCount()]->Execute();
            }
            break;
        case 7:
            if (top && top->GetScripts())
                Queries(quest, *top, item);
            break;
        }
        quest.Frame(clock, double(c % 64) + 1.0);
        const int32_t count = quest.Scripts().GetRunningTreeCount();
        Check(count >= 0 && world.IsScriptRunning() == (count > 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t xmlSize = size_t(std::find(data, data + size, uint8_t(0)) - data);
    const uint8_t* moves = data + std::min(size, xmlSize + 1);
    const mw::fuzz::CDataFolder folder("properties/quest.xml", data, xmlSize);
    mw::test::RegisterStandIns({"witch_lock", "puzzle", "stand_in"});
    mw::test::CManualClipTime clock;
    mw::test::CScriptedQuest quest;
    if (!quest.Valid())
        return 0;
    CMoves player(moves, size_t(data + size - moves), uint32_t(size) * 2654435761u);
    Play(quest, clock, player);
    return 0;
}
