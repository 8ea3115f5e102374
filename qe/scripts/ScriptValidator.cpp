/*
 * Proves that a script image can be read in place by the record views. The check descends from
 * quest to scene to block to command tree, and each level passes its own end down as the limit for
 * the parts inside it. A cursor moves over each part once it is accepted, and must land exactly on
 * the record's end. The first failure stores its reason and returns false through all callers. The
 * offsets and part order used here must stay in step with ScriptRecords.h.
 */
#include "qe/scripts/ScriptValidator.h"

#include "qe/scripts/ScriptRecords.h"

namespace qe::scripts
{
namespace
{

// One pass over an image; stops at the first fault and keeps its reason.
// Every region is given as [at, end) and every size is compared with the
// room left before it is followed.
class CImageChecker
{
public:
    // Points to a string literal, so the text outlives the checker and can be handed to the
    // caller.
    const char* m_Reason = nullptr;

    bool Quest(const uint8_t* p, const uint8_t* end, uint32_t& size)
    {
        // The whole header must be present before the size at 104 and the counts at 96 and 100 are
        // read.
        if (size_t(end - p) < kQuestHeaderBytes)
            return Fail("a quest record runs past the image");
        size = ReadU32(p + 104);
        // The lower bound matters as much as the upper: a size of 0 would leave the cursor where
        // it is, here and in GetNext.
        if (size < kQuestHeaderBytes || size > size_t(end - p))
            return Fail("a quest record's size is outside the image");
        if (!Text(p))
            return false;
        const uint8_t* questEnd = p + size;
        const uint8_t* at = p + kQuestHeaderBytes;
        // Summed in 64 bits, so the total cannot wrap around and match the 32-bit count in the
        // header by accident.
        uint64_t blocks = 0;
        // The scene count needs no limit of its own: each scene takes at least 80 bytes, so an
        // excessive count fails once the room runs out.
        for (uint32_t i = 0, count = ReadU32(p + 96); i < count; ++i)
        {
            uint32_t sceneSize = 0;
            if (!Scene(at, questEnd, sceneSize, blocks))
                return false;
            at += sceneSize;
        }
        if (at != questEnd)
            return Fail("a quest's scenes do not fill its record");
        if (blocks != ReadU32(p + 100))
            return Fail("a quest's block count differs from the blocks of its scenes");
        return true;
    }

private:
    bool Fail(const char* reason)
    {
        m_Reason = reason;
        return false;
    }

    bool Text(const uint8_t* p)
    {
        // Callers have already placed the text inside its record.
        if (!mw::core::CFixedString::IsValidInImage(p, kTextBytes, 1, 88, true))
            return Fail("a text is not a sound fixed string");
        return true;
    }

    bool Guids(const uint8_t*& at, const uint8_t* end, uint32_t count)
    {
        // Multiplied in 64 bits: a count of 0x20000000 gives 2^32 bytes, which would become 0 in
        // 32 bits and pass.
        if (uint64_t(count) * 8 > uint64_t(end - at))
            return Fail("a guid list runs past its block");
        at += size_t(count) * 8;
        return true;
    }

    // Checks one record and, by recursion, its descendants. The root has depth 1, so 64 levels
    // pass and the 65th is refused, which also bounds the recursion here. A container's size must
    // equal 12 plus its children: two leaves of 300 bytes need 612, and a container without
    // children is 12.
    bool Tree(const uint8_t* p, size_t room, int depth)
    {
        if (depth > kMaxTreeDepth)
            return Fail("a command tree nests too deeply");
        // Eight bytes cover the size and the kind, the two fields read next; later fields wait for
        // the checks on size.
        if (room < 8)
            return Fail("a command record runs past its parent");
        const uint32_t size = ReadU32(p);
        const uint32_t kind = ReadU32(p + 4);
        if (size > room)
            return Fail("a command record runs past its parent");
        if (kind == kParallelCommand || kind == kSequenceCommand)
        {
            if (size < kContainerHeaderBytes)
                return Fail("a command record is smaller than its header");
            uint32_t at = kContainerHeaderBytes;
            for (uint32_t i = 0, count = ReadU32(p + 8); i < count; ++i)
            {
                // The subtraction cannot go below zero, because an accepted child is never larger
                // than the room it was given.
                if (!Tree(p + at, size - at, depth + 1))
                    return false;
                at += ReadU32(p + at);
            }
            if (at != size)
                return Fail("a container's children do not fill it");
            return true;
        }
        // Kind values other than 0 and 1 all come here, matching IsContainer.
        if (size < kLeafHeaderBytes)
            return Fail("a command record is smaller than its header");
        const uint32_t arguments = ReadU32(p + 104);
        // LeafBytes works in 64 bits, so a huge count cannot wrap into a matching size. Three
        // arguments need 300 + 2 * 192 = 684 bytes; none still needs 300, as the first slot is
        // part of the header.
        if (size != CCommandRecord::LeafBytes(arguments))
            return Fail("a leaf's size does not match its argument count");
        return Text(p + 8) && Slots(p + 108, arguments);
    }

    // A tree at the cursor that must lie before end; moves the cursor past it.
    bool TreeAt(const uint8_t*& at, const uint8_t* end)
    {
        if (!Tree(at, size_t(end - at), 1))
            return false;
        at += ReadU32(at);
        return true;
    }

    // A tree found at an offset that the block header records: not before
    // the parts that precede it, and inside the block.
    bool TreeAtOffset(const uint8_t* block, const uint8_t*& at, const uint8_t* end, uint32_t offset)
    {
        // The offset may equal the cursor or lie beyond it, but never point back into parts
        // already checked. An offset equal to the block size passes this test and then fails in
        // Tree, which finds no room.
        if (offset < uint32_t(at - block) || offset > uint32_t(end - block))
            return Fail("a tree offset lies outside the free part of its block");
        at = block + offset;
        return TreeAt(at, end);
    }

    // The caller must already have shown that count slots fit: a leaf does so through its size, a
    // minigame block through a separate comparison.
    bool Slots(const uint8_t* p, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            if (!Text(p + size_t(i) * kSlotBytes) || !Text(p + size_t(i) * kSlotBytes + kTextBytes))
                return false;
        return true;
    }

    // With a tree, the response must end where the tree ends, so an empty container gives 104 + 12
    // = 116 bytes. Without one, the size must be exactly 104.
    bool ItemResponses(const uint8_t*& at, const uint8_t* end, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (size_t(end - at) < kItemResponseHeaderBytes)
                return Fail("an item response runs past its block");
            const uint32_t size = ReadU32(at + 96);
            if (size < kItemResponseHeaderBytes || size > size_t(end - at))
                return Fail("an item response's size is outside its block");
            if (!Text(at))
                return false;
            if (ReadU32(at + 100) != 0)
            {
                // A separate cursor keeps at on the start of the response, which the size is
                // measured from.
                const uint8_t* tree = at + kItemResponseHeaderBytes;
                if (!TreeAt(tree, at + size))
                    return false;
                if (tree != at + size)
                    return Fail("an item response's size does not match its tree");
            }
            else if (size != kItemResponseHeaderBytes)
                return Fail("an item response's size does not match its tree");
            at += size;
        }
        return true;
    }

    bool Block(EBlockKind kind, const uint8_t* p, const uint8_t* end, uint32_t& size)
    {
        // The fields and texts at fixed offsets read below all lie inside this header, so one
        // comparison covers them before the switch.
        const uint32_t header = GetBlockHeaderBytes(kind);
        if (size_t(end - p) < header)
            return Fail("a block record runs past its scene");
        size = ReadU32(p + 8);
        if (size < header || size > size_t(end - p))
            return Fail("a block record's size is outside its scene");
        if (!Text(p + 12))
            return false;
        const uint8_t* blockEnd = p + size;
        const uint8_t* at = p + header;
        const auto u32 = [p](uint32_t offset) { return ReadU32(p + offset); };
        bool ok = true;
        switch (kind)
        {
        case EBlockKind::Action:
            // The && chain runs left to right and each part moves the cursor, so the order must be
            // the stored one. A clear flag skips its tree and leaves the cursor alone, as After
            // does in the views.
            ok = Text(p + 108) && Text(p + 204) && Guids(at, blockEnd, u32(300)) && Guids(at, blockEnd, u32(304)) &&
                 (!(u32(308) & kActionCorrectTree) || TreeAt(at, blockEnd)) &&
                 (!(u32(308) & kActionIncorrectTree) || TreeAt(at, blockEnd)) &&
                 ItemResponses(at, blockEnd, u32(312));
            break;
        case EBlockKind::Environment:
            ok = Text(p + 108) && Guids(at, blockEnd, u32(204)) && Guids(at, blockEnd, u32(208)) &&
                 ItemResponses(at, blockEnd, u32(212));
            break;
        case EBlockKind::AutoAction:
            // Here the tree is stored ahead of the guid list, so it has to be passed first.
            ok = (!(u32(112) & kBlockTree) || TreeAt(at, blockEnd)) && Guids(at, blockEnd, u32(108));
            break;
        case EBlockKind::Scene:
            ok = Text(p + 108) && Text(p + 204) && Guids(at, blockEnd, u32(300)) && Guids(at, blockEnd, u32(308)) &&
                 (!(u32(304) & kScenePreopenTree) || TreeAt(at, blockEnd)) &&
                 (!(u32(304) & kScenePostopenTree) || TreeAtOffset(p, at, blockEnd, u32(312)));
            break;
        case EBlockKind::Minigame:
            // Must come before Slots, which does not compare its count with the block's end.
            if (uint64_t(u32(216)) * kSlotBytes > uint64_t(blockEnd - at))
                return Fail("argument slots run past their block");
            ok = Text(p + 108) && Slots(at, u32(216));
            // Slots takes its address by value, so the cursor is moved here to reach the guid
            // lists.
            at += size_t(u32(216)) * kSlotBytes;
            ok = ok && Guids(at, blockEnd, u32(204)) && Guids(at, blockEnd, u32(208)) &&
                 (!(u32(220) & kMinigameTree) || TreeAtOffset(p, at, blockEnd, u32(212)));
            break;
        case EBlockKind::SceneEvent:
            ok = Text(p + 108) && Guids(at, blockEnd, u32(204)) && (!(u32(208) & kBlockTree) || TreeAt(at, blockEnd));
            break;
        case EBlockKind::Group:
            ok = Guids(at, blockEnd, u32(108)) && Guids(at, blockEnd, u32(112)) && Guids(at, blockEnd, u32(116));
            break;
        case EBlockKind::Cycle:
            ok = Guids(at, blockEnd, u32(108)) && Guids(at, blockEnd, u32(112)) && Guids(at, blockEnd, u32(116)) &&
                 Guids(at, blockEnd, u32(120));
            break;
        case EBlockKind::Or: ok = Guids(at, blockEnd, u32(108)); break;
        }
        if (!ok)
            return false;
        // Leftover bytes are refused too, since GetNext trusts the size to lead to the next block.
        if (at != blockEnd)
            return Fail("a block's parts do not fill its record");
        return true;
    }

    // Adds this scene's blocks to the running total that Quest compares with its header.
    bool Scene(const uint8_t* p, const uint8_t* end, uint32_t& size, uint64_t& blocks)
    {
        if (size_t(end - p) < kSceneHeaderBytes)
            return Fail("a scene record runs past its quest");
        size = ReadU32(p + 76);
        if (size < kSceneHeaderBytes || size > size_t(end - p))
            return Fail("a scene record's size is outside its quest");
        const CSceneRecord scene(p);
        const uint8_t* sceneEnd = p + size;
        const uint8_t* at = p + kSceneHeaderBytes;
        for (int k = 0; k < kBlockKindCount; ++k)
        {
            const EBlockKind kind = EBlockKind(k);
            // A kind without blocks must still record the current position. With two action blocks
            // of 316 bytes, the environment offset has to be 80 + 632 = 712, even if its count is
            // 0.
            if (scene.GetBlockOffset(kind) != uint32_t(at - p))
                return Fail("a block kind does not start where the kind before it ends");
            const uint32_t count = scene.GetBlockCount(kind);
            for (uint32_t i = 0; i < count; ++i)
            {
                uint32_t blockSize = 0;
                if (!Block(kind, at, sceneEnd, blockSize))
                    return false;
                at += blockSize;
            }
            blocks += count;
        }
        if (at != sceneEnd)
            return Fail("a scene's blocks do not fill its record");
        return true;
    }
};

} // namespace

// The reason is written only on failure and may be null. An image of just the magic is accepted as
// having no quests.
bool ValidateScriptImage(const uint8_t* image, size_t size, const char** reason)
{
    CImageChecker checker;
    // The order of the tests matters: the magic is read only once the pointer is set and four
    // bytes are known to exist.
    bool ok = image && size >= 4 && ReadU32(image) == kScriptMagic;
    if (!ok)
        checker.m_Reason = "the image does not start with the magic";
    // Testing ok first ends the walk at the first bad quest, so its reason is not overwritten.
    for (const uint8_t* at = ok ? image + 4 : image; ok && at < image + size;)
    {
        uint32_t questSize = 0;
        ok = checker.Quest(at, image + size, questSize);
        at += questSize;
    }
    if (!ok && reason)
        *reason = checker.m_Reason;
    return ok;
}

} // namespace qe::scripts
