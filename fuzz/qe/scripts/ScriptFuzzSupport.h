/*
 * Walks a script image from quest to scene to block to command tree, reading names, guids and
 * arguments on the way and aborting when something does not add up. WalkImage drives it: Block
 * picks the view for a block's kind and hands its trees to RunTree, which builds them through
 * GetFuzzFactory and updates them until they finish. The sums passed back up only give each read a
 * use; no check depends on them. Record steps are followed here without bounds checks, so the
 * image must have passed validation first.
 */
#pragma once

// What the script fuzz targets share: a walk over every record of an
// accepted script image through the views the runtime uses, which builds
// and runs every command tree on a factory of a few leaves.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "qe/scripts/CommandFactory.h"
#include "qe/scripts/ScriptRecords.h"

namespace mw::fuzz
{

// A leaf that stays for as many updates as its first argument says (0 to 3).
class CCountdownCommand : public qe::scripts::CCommandBase
{
public:
    // The mask keeps any argument within 0 to 3, negatives included: 5 gives 1 and -1 gives 3.
    // This bound is what the update limit in RunTree relies on.
    explicit CCountdownCommand(const qe::scripts::CCommandRecord& leaf)
        : CCommandBase(nullptr, nullptr), m_Left(leaf.GetArguments().GetInt(0) & 3)
    {
        // A count of 0 finishes the leaf on construction, so trees also meet children that are
        // done before their first update.
        if (m_Left == 0)
            SetFinished();
    }
    void Update() override
    {
        // Catches a parent command that goes on updating a leaf after it has finished.
        if (IsFinished())
            std::abort();
        if (--m_Left == 0)
            SetFinished();
    }

private:
    long m_Left;
};

// The factory is static and filled on the first call only, so later trees reuse the same
// registrations. Its leaves ignore the scene and the context pointer, which lets RunTree pass null
// for both.
inline const qe::scripts::CCommandFactory& GetFuzzFactory()
{
    static qe::scripts::CCommandFactory factory;
    static bool made = false;
    if (!made)
    {
        for (const char* keyword : {"sleep", "hide", "show", "a", "b", "x"})
            factory.Register(keyword, [](const qe::scripts::CCommandRecord& leaf, qe::CScene*, void*) {
                return std::make_unique<CCountdownCommand>(leaf);
            });
        made = true;
    }
    return factory;
}

// Reads every argument of a tree, then builds it and runs it to its end.
inline uint64_t RunTree(qe::scripts::CCommandRecord tree, int depth = 0)
{
    // An empty tree adds nothing, so callers can pass a block's trees without testing them first.
    if (!tree)
        return 0;
    uint64_t sum = tree.GetSize();
    if (tree.IsContainer())
    {
        qe::scripts::CCommandRecord child = tree.GetFirstChild();
        for (uint32_t i = 0; i < tree.GetChildCount(); ++i, child = child.GetNext())
            sum += RunTree(child, depth + 1);
    }
    else
    {
        const qe::scripts::CArgumentList args = tree.GetArguments();
        for (uint32_t i = 0; i < args.GetCount(); ++i)
            sum += args.GetKey(i).Length() + args.GetValue(i).Length() + uint64_t(args.GetInt(i));
        // Exercises the lookup by key too, whether or not the leaf has such an argument.
        sum += args.GetBoolByKey("time");
    }
    // Nested calls only read. The root call builds the whole tree once, children included, so no
    // subtree is run a second time.
    if (depth > 0)
        return sum;
    std::unique_ptr<qe::scripts::CCommandBase> command = GetFuzzFactory().CreateCommand(tree, nullptr, nullptr);
    // Every leaf ends within 3 updates, so a tree ends within 3 per leaf.
    for (uint64_t frame = 0; command && !command->IsFinished(); ++frame)
    {
        // The record's size stands in for the leaf count, which it exceeds, so the limit is
        // generous but finite: a size of 40 aborts once 121 updates have not finished the tree.
        if (frame > 3 * uint64_t(tree.GetSize()))
            std::abort();
        command->Update();
    }
    return sum;
}

inline uint64_t Guids(const qe::scripts::CGuidList& list)
{
    uint64_t sum = 0;
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        sum += list.Get(i);
    return sum;
}

// The responses lie one after another, so the first record and the count from the block are enough
// to reach them.
inline uint64_t ItemResponses(qe::scripts::CItemResponseRecord response, uint32_t count)
{
    uint64_t sum = 0;
    for (uint32_t i = 0; i < count; ++i, response = response.GetNext())
        sum += response.GetActiveObject().Length() + RunTree(response.GetTree());
    return sum;
}

inline uint64_t Block(qe::scripts::EBlockKind kind, const uint8_t* data)
{
    using namespace qe::scripts;
    // The guid and id are read through the common block view before the kind selects a more
    // specific one.
    uint64_t sum = CBlockRecord(data).GetGuid() + CBlockRecord(data).GetId().Length();
    switch (kind)
    {
    case EBlockKind::Action:
    {
        const CActionBlockRecord b(data);
        return sum + b.GetObject().Length() + b.GetActiveObject().Length() + Guids(b.GetConditionInputs()) +
               Guids(b.GetUnblockInputs()) + RunTree(b.GetCorrectTree()) + RunTree(b.GetIncorrectTree()) +
               ItemResponses(b.GetFirstItemResponse(), b.GetItemResponseCount());
    }
    case EBlockKind::Environment:
    {
        const CEnvironmentBlockRecord b(data);
        return sum + b.GetObject().Length() + Guids(b.GetUnblockInputs()) + Guids(b.GetBlockInputs()) +
               ItemResponses(b.GetFirstItemResponse(), b.GetItemResponseCount());
    }
    case EBlockKind::AutoAction:
    {
        const CAutoActionBlockRecord b(data);
        return sum + RunTree(b.GetTree()) + Guids(b.GetUnblockInputs());
    }
    case EBlockKind::Scene:
    {
        const CSceneBlockRecord b(data);
        return sum + b.GetObject().Length() + b.GetScene().Length() + Guids(b.GetUnblockInputs()) +
               Guids(b.GetBlockInputs()) + RunTree(b.GetPreopenTree()) + RunTree(b.GetPostopenTree());
    }
    case EBlockKind::Minigame:
    {
        const CMinigameBlockRecord b(data);
        const CArgumentList args = b.GetArguments();
        for (uint32_t i = 0; i < args.GetCount(); ++i)
            sum += args.GetKey(i).Length() + args.GetValue(i).Length();
        return sum + b.GetMinigame().Length() + Guids(b.GetConditionInputs()) + Guids(b.GetUnblockInputs()) +
               RunTree(b.GetTree());
    }
    case EBlockKind::SceneEvent:
    {
        const CSceneEventBlockRecord b(data);
        return sum + b.ReactsToOpening() + Guids(b.GetUnblockInputs()) + RunTree(b.GetTree());
    }
    case EBlockKind::Group:
    {
        const CGroupBlockRecord b(data);
        return sum + Guids(b.GetUnblockInputs()) + Guids(b.GetBlockInputs()) + Guids(b.GetMembers());
    }
    case EBlockKind::Cycle:
    {
        const CCycleBlockRecord b(data);
        return sum + Guids(b.GetUnblockInputs()) + Guids(b.GetBlockInputs()) + Guids(b.GetLoopInputs()) +
               Guids(b.GetMembers());
    }
    case EBlockKind::Or: return sum + Guids(COrBlockRecord(data).GetInputs());
    }
    // Reached only for a kind that matches no case, since each case returns.
    return sum;
}

// Walks every quest, scene and block of a validated image; aborts when the
// walk does not end exactly at the image's end or the counts disagree.
inline uint64_t WalkImage(const uint8_t* image, size_t size)
{
    using namespace qe::scripts;
    uint64_t sum = 0;
    // Quests start after the first 4 bytes, so an image of exactly 4 bytes holds none and passes.
    const uint8_t* at = image + 4;
    while (at < image + size)
    {
        const CQuestRecord quest(at);
        uint64_t blocks = 0;
        CSceneRecord scene = quest.GetFirstScene();
        for (uint32_t s = 0; s < quest.GetSceneCount(); ++s, scene = scene.GetNext())
        {
            for (int k = 0; k < kBlockKindCount; ++k)
            {
                CBlockRecord block = scene.GetFirstBlock(EBlockKind(k));
                for (uint32_t i = 0; i < scene.GetBlockCount(EBlockKind(k)); ++i, block = block.GetNext())
                    sum += Block(EBlockKind(k), block.GetData());
            }
            blocks += scene.GetTotalBlockCount();
        }
        // After the loop, scene points just past the last scene, or at the first scene's place if
        // there are none; that must be where the next quest starts.
        if (blocks != quest.GetBlockCount() || scene.GetData() != quest.GetNext().GetData())
            std::abort();
        at = quest.GetNext().GetData();
    }
    if (at != image + size)
        std::abort();
    return sum;
}

} // namespace mw::fuzz
