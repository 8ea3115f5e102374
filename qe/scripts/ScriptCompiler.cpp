/*
 * Compiles the quest document into one block of bytes that the script records are read from, and
 * can write it to disk as a cache. The walk goes depth first: quests, their scenes, the blocks of
 * each scene kind by kind, then the lists and command trees of each block. A record starts with
 * fixed fields, left zero at first, and its variable parts follow in the order they are appended.
 * That makes the order of the calls part of the format, and a change to it must be matched by the
 * code that reads the records.
 */
#include "qe/scripts/ScriptCompiler.h"

#include <filesystem>
#include <cstring>
#include <string>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "core/FileHelpers.h"
#include "qe/QuestImage.h"
#include "qe/QuestXml.h"
#include "qe/scripts/ScriptRecords.h"

namespace qe::scripts
{
namespace
{

using mw::core::CFixedString88;
using mw::core::CSettingsGroup;

// Element and attribute names, made once: the compiler looks them up for
// every block.
struct Names
{
    // Indexed by EBlockKind and filled by the constructor, so the element names come from the same
    // table as the kind names.
    CFixedString88 Kinds[kBlockKindCount];
    CFixedString88 Guid{"guid"}, Id{"id"}, Pos{"pos"}, Object{"object"}, ActiveObject{"active_object"},
        IgnoredByHint{"ignored_by_hint"}, Scene{"scene"}, Minigame{"minigame"}, Event{"event"}, Key{"key"},
        Value{"value"}, Scripts{"scripts"}, Column{"column"}, Commands{"commands"}, Arguments{"arguments"},
        ConditionInputs{"condition_inputs"}, UnblockInputs{"unblock_inputs"}, BlockInputs{"block_inputs"},
        LoopBlocks{"loop_blocks"}, Inputs{"inputs"}, CorrectCommands{"correct_commands"},
        IncorrectCommands{"incorrect_commands"}, PreopenCommands{"preopen_commands"},
        PostopenCommands{"postopen_commands"}, Parallel{"parallel"}, Sequence{"sequence"};

    Names()
    {
        for (int k = 0; k < kBlockKindCount; ++k)
            Kinds[k].Assign(GetBlockKindName(EBlockKind(k)));
    }
};

const Names& GetNames()
{
    // Built at the first call and kept until the program ends, so a compiler can hold a plain
    // reference to it.
    static const Names names;
    return names;
}

bool IsNamed(const CSettingsGroup& node, const CFixedString88& name)
{
    return node.GetName().Equals(1, name);
}

// Appends records to a growing image and fills the counts, offsets and sizes
// of headers written earlier once what they describe is appended.
class CScriptCompiler
{
public:
    // Keeps references to both, so the walk must outlive the compiler.
    explicit CScriptCompiler(const CQuestXml& walk) : m_Walk(walk), m_Names(GetNames()) {}

    std::vector<uint8_t> Compile()
    {
        // Room for the usual file up front (and an image that is never empty,
        // which keeps g++'s overflow analysis of the appends quiet at -O3).
        m_Image.reserve(size_t(1) << 16);
        U32(kScriptMagic);
        for (const CSettingsGroup* quest : m_Walk.GetQuests())
            Quest(*quest);
        // The image is a member, so without the move it would be copied. The compiler gives its
        // bytes away here and serves for one Compile. A document without quests yields just the
        // four bytes of the magic number.
        return std::move(m_Image);
    }

private:
    // Positions are kept as indices, not pointers, because an append may move the vector's
    // storage.
    size_t Here() const { return m_Image.size(); }
    void U32(uint32_t value)
    {
        // Lowest byte first on any machine: 0x01020304 is stored as 04 03 02 01.
        const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
        m_Image.insert(m_Image.end(), bytes, bytes + 4);
    }
    void U64(uint64_t value)
    {
        // The low half goes first, so the eight bytes also run from lowest to highest.
        U32(uint32_t(value));
        U32(uint32_t(value >> 32));
    }
    void Zeros(size_t count) { m_Image.insert(m_Image.end(), count, 0); }
    // Overwrites four bytes that were appended earlier and never grows the image, so the field
    // must have been reserved with Zeros.
    void PutU32(size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Image[at + i] = uint8_t(value >> (8 * i));
    }
    // The size from start to here, written at start + offset.
    void PutSize(size_t start, size_t offset) { PutU32(start + offset, uint32_t(Here() - start)); }
    // A text as a 96-byte fixed string with its hash (longer texts are cut).
    void Text(const std::string& text)
    {
        CFixedString88 fixed;
        fixed.AssignN(text.data(), text.size());
        // The string object is copied byte for byte, stored hash included, so the hash must be
        // current before the copy. The layout of the class is thereby part of the format: a change
        // to its size would shift the fixed offsets used below.
        fixed.UpdateHash();
        const auto* bytes = reinterpret_cast<const uint8_t*>(&fixed);
        m_Image.insert(m_Image.end(), bytes, bytes + sizeof(fixed));
    }
    void Text(const CSettingsGroup& node, const CFixedString88& name) { Text(node.GetValue(name)); }
    void Guid(const CSettingsGroup& node) { U64(ParseGuidText(node.GetValue(m_Names.Guid))); }

    void Quest(const CSettingsGroup& quest)
    {
        // A quest record has its id at 0, the scene count at 96, the block count at 100 and its
        // size at 104; the scenes follow from 108.
        const size_t start = Here();
        Text(quest, m_Names.Id);
        Zeros(12);
        uint32_t scenes = 0;
        // Scene adds to this total, so it starts again from zero for each quest.
        m_QuestBlocks = 0;
        for (const CSettingsGroup* scene : CQuestXml::GetScenes(quest))
        {
            Scene(*scene);
            ++scenes;
        }
        PutU32(start + 96, scenes);
        PutU32(start + 100, m_QuestBlocks);
        PutSize(start, 104);
    }

    void Scene(const CSettingsGroup& scene)
    {
        // The header holds the guid at 0, the action block count at 8, then a count and an offset
        // for each further kind, and the size at 76.
        const size_t start = Here();
        Guid(scene);
        Zeros(kSceneHeaderBytes - 8);
        const CSettingsGroup* content = m_Walk.FindSceneContent(scene);
        // A scene without content or scripts still gets its header, with zero counts, so it is
        // counted and can be stepped over like the others.
        const CSettingsGroup* scripts = content ? content->FindChild(m_Names.Scripts) : nullptr;
        // The scripts are walked once per kind. This groups the blocks by kind and keeps document
        // order within a kind, whatever way the kinds are mixed in the document.
        for (int k = 0; k < kBlockKindCount; ++k)
        {
            const EBlockKind kind = EBlockKind(k);
            const CFixedString88& name = m_Names.Kinds[k];
            const uint32_t offset = uint32_t(Here() - start);
            uint32_t count = 0;
            if (scripts)
                for (const auto& child : scripts->GetChildren())
                {
                    if (IsNamed(*child, name))
                    {
                        Block(kind, *child);
                        ++count;
                    }
                    // Blocks may also sit in a column of any child, a group or cycle block
                    // included. Such a nested block becomes a record of its own here, while the
                    // block around it stores just the guid through Members.
                    for (const auto& column : child->GetChildren())
                        if (IsNamed(*column, m_Names.Column))
                            for (const auto& inner : column->GetChildren())
                                if (IsNamed(*inner, name))
                                {
                                    Block(kind, *inner);
                                    ++count;
                                }
                }
            // Action blocks follow the header directly and need no offset. Kind 1 has its count at
            // 12 and its offset at 16, kind 2 at 20 and 24. Offsets count from the scene's start
            // and are written even when the kind has no blocks.
            if (kind == EBlockKind::Action)
                PutU32(start + 8, count);
            else
            {
                PutU32(start + 12 + 8 * (k - 1), count);
                PutU32(start + 16 + 8 * (k - 1), offset);
            }
            m_QuestBlocks += count;
        }
        PutSize(start, 76);
    }

    // The guids of the children of the block's first child of that name; their count.
    uint32_t GuidList(const CSettingsGroup& block, const CFixedString88& name)
    {
        const CSettingsGroup* list = block.FindChild(name);
        // A missing list and an empty one look the same in the image: a count of zero and no
        // bytes.
        if (!list)
            return 0;
        for (const auto& item : list->GetChildren())
            Guid(*item);
        return uint32_t(list->GetChildren().size());
    }

    // The guids of every child of every `column` child; their count.
    uint32_t Members(const CSettingsGroup& block)
    {
        // The columns are run together and their borders are not stored: columns of 2 and 3
        // members give five guids and a count of 5.
        uint32_t count = 0;
        for (const auto& column : block.GetChildren())
            if (IsNamed(*column, m_Names.Column))
                for (const auto& member : column->GetChildren())
                {
                    Guid(*member);
                    ++count;
                }
        return count;
    }

    // The tree of a slot's first child, when the slot exists and has one.
    bool TreeSlot(const CSettingsGroup& block, const CFixedString88& name)
    {
        const CSettingsGroup* slot = block.FindChild(name);
        // Nothing is appended when there is no tree, so the caller has to store the result as a
        // flag; a reader could not tell otherwise. Children after the first are not compiled.
        if (!slot || slot->GetChildren().empty())
            return false;
        Command(*slot->GetChildren().front());
        return true;
    }

    // One item-response record per `commands` child; their count.
    uint32_t ItemResponses(const CSettingsGroup& block)
    {
        uint32_t count = 0;
        for (const auto& response : block.GetChildren())
        {
            if (!IsNamed(*response, m_Names.Commands))
                continue;
            // A response has its text at 0, its size at 96 and a tree mark at 100. Without a tree
            // it is 104 bytes long; with one, the tree starts at 104.
            const size_t start = Here();
            Text(*response, m_Names.ActiveObject);
            Zeros(8);
            if (!response->GetChildren().empty())
            {
                PutU32(start + 100, 1);
                Command(*response->GetChildren().front());
            }
            PutSize(start, 96);
            ++count;
        }
        return count;
    }

    // Blocks share a head: the guid at 0, the size at 8 and the id at 12. Texts of the kind follow
    // from 108, then its numbers, then the lists and trees. An action block has three texts in
    // all, so its numbers start at 12 + 3 * 96 = 300.
    void Block(EBlockKind kind, const CSettingsGroup& block)
    {
        const Names& n = m_Names;
        const size_t start = Here();
        const auto put = [this, start](uint32_t offset, uint32_t value) { PutU32(start + offset, value); };
        if (kind == EBlockKind::Minigame)
        {
            // Walked in the store's order: the id (and pos) are skipped, so the block id stays empty.
            uint64_t guid = 0;
            std::string minigame;
            for (size_t i = 0; i < block.GetValueCount(); ++i)
            {
                const mw::core::CFixedString& name = block.GetValueName(i);
                if (name.Equals(1, n.Guid))
                    guid = ParseGuidText(block.GetValue(name));
                else if (name.Equals(1, n.Minigame))
                    minigame = block.GetValue(name);
            }
            // Both values were collected first, so they land at their fixed places whatever order
            // the attributes came in. An absent one stays zero or empty.
            U64(guid);
            Zeros(4);
            Text(std::string());
            Text(minigame);
        }
        else
        {
            Guid(block);
            Zeros(4);
            Text(block, n.Id);
        }
        switch (kind)
        {
        case EBlockKind::Action:
        {
            Text(block, n.Object);
            Text(block, n.ActiveObject);
            Zeros(16);
            uint32_t flags = block.GetValue(n.IgnoredByHint) == "true" ? kActionIgnoredByHint : 0;
            // The inner call appends the guids and returns their count, which is then stored in
            // the header. The lists and trees carry no offsets here, so a reader finds each by
            // stepping over those before it.
            put(300, GuidList(block, n.ConditionInputs));
            put(304, GuidList(block, n.UnblockInputs));
            flags |= TreeSlot(block, n.CorrectCommands) ? kActionCorrectTree : 0;
            flags |= TreeSlot(block, n.IncorrectCommands) ? kActionIncorrectTree : 0;
            put(308, flags);
            put(312, ItemResponses(block));
            break;
        }
        case EBlockKind::Environment:
            Text(block, n.Object);
            Zeros(12);
            put(204, GuidList(block, n.UnblockInputs));
            put(208, GuidList(block, n.BlockInputs));
            put(212, ItemResponses(block));
            break;
        case EBlockKind::AutoAction:
            Zeros(8);
            // The tree is appended ahead of the guids although its flag comes after their count in
            // the header. Swapping these two lines would change the format.
            put(112, TreeSlot(block, n.Commands) ? kBlockTree : 0);
            put(108, GuidList(block, n.UnblockInputs));
            break;
        case EBlockKind::Scene:
        {
            Text(block, n.Object);
            Text(block, n.Scene);
            Zeros(16);
            put(300, GuidList(block, n.UnblockInputs));
            put(308, GuidList(block, n.BlockInputs));
            uint32_t flags = TreeSlot(block, n.PreopenCommands) ? kScenePreopenTree : 0;
            // Marks where the postopen tree starts, or would start. With two unblock inputs, one
            // block input and no preopen tree this is 316 + 3 * 8 = 340.
            put(312, uint32_t(Here() - start));
            flags |= TreeSlot(block, n.PostopenCommands) ? kScenePostopenTree : 0;
            put(304, flags);
            break;
        }
        case EBlockKind::Minigame:
        {
            Zeros(20);
            put(220, block.GetValue(n.IgnoredByHint) == "true" ? kMinigameIgnoredByHint : 0);
            uint32_t arguments = 0;
            if (const CSettingsGroup* list = block.FindChild(n.Arguments))
                for (const auto& argument : list->GetChildren())
                {
                    // Each argument is two 96-byte texts, placed ahead of the guid lists.
                    Text(*argument, n.Key);
                    Text(*argument, n.Value);
                    ++arguments;
                }
            put(216, arguments);
            put(204, GuidList(block, n.ConditionInputs));
            put(208, GuidList(block, n.UnblockInputs));
            // The offset of the tree, stored even when there is none. With one argument and one
            // condition input it is 224 + 192 + 8 = 424.
            put(212, uint32_t(Here() - start));
            // The flags already hold the hint bit, so the word is read back and the tree bit added
            // to it.
            if (TreeSlot(block, n.Commands))
                put(220, ReadU32(&m_Image[start + 220]) | kMinigameTree);
            break;
        }
        case EBlockKind::SceneEvent:
            // The text at 108 is left empty.
            Text(std::string());
            Zeros(8);
            put(204, GuidList(block, n.UnblockInputs));
            // Any event text other than "open", a missing one included, leaves the opening bit
            // clear.
            put(208, (block.GetValue(n.Event) == "open" ? kSceneEventOnOpen : 0) |
                         (TreeSlot(block, n.Commands) ? kBlockTree : 0));
            break;
        case EBlockKind::Group:
            Zeros(12);
            put(108, GuidList(block, n.UnblockInputs));
            put(112, GuidList(block, n.BlockInputs));
            put(116, Members(block));
            break;
        case EBlockKind::Cycle:
            Zeros(16);
            put(108, GuidList(block, n.UnblockInputs));
            put(112, GuidList(block, n.BlockInputs));
            // The loop blocks go between the block inputs and the members; each list's length is
            // known from its count alone.
            put(116, GuidList(block, n.LoopBlocks));
            put(120, Members(block));
            break;
        case EBlockKind::Or:
            Zeros(4);
            put(108, GuidList(block, n.Inputs));
            break;
        }
        // Covers the lists and trees as well, so a reader can step from this block to the next.
        PutSize(start, 8);
    }

    // Writes an element and everything below it by recursion. Each command starts with its size at
    // 0 and its type at 4, so a reader can skip a whole subtree at once.
    void Command(const CSettingsGroup& element)
    {
        const size_t start = Here();
        const bool parallel = IsNamed(element, m_Names.Parallel);
        if (parallel || IsNamed(element, m_Names.Sequence))
        {
            Zeros(4);
            U32(parallel ? kParallelCommand : kSequenceCommand);
            // The child count at 8 ends the 12-byte header. A group without children is still
            // written, as those 12 bytes alone.
            U32(uint32_t(element.GetChildren().size()));
            for (const auto& child : element.GetChildren())
                Command(*child);
            PutSize(start, 0);
            return;
        }
        Zeros(4);
        // Any element name other than the two groups becomes a leaf, with its name at 8, its
        // argument count at 104 and its slots from 108.
        U32(kLeafCommand);
        Text(std::string(CharsOf(element.GetName()), element.GetName().Length()));
        Zeros(4);
        uint32_t arguments = 0;
        // Attributes in the store's order (by name), then the first attribute of each child.
        for (size_t i = 0; i < element.GetValueCount(); ++i, ++arguments)
            Slot(element, element.GetValueName(i));
        for (const auto& child : element.GetChildren())
        {
            // A child without attributes still takes an empty slot, so the arguments after it keep
            // their positions. Two attributes and three children always make five arguments.
            if (child->GetValueCount() > 0)
                Slot(*child, child->GetValueName(0));
            else
            {
                Text(std::string());
                Text(std::string());
            }
            ++arguments;
        }
        // The first slot belongs to the leaf's header, used or not.
        if (arguments == 0)
            Zeros(kSlotBytes);
        // The count stays 0 for the padding slot, which is how it differs from a real argument
        // with empty texts.
        PutU32(start + 104, arguments);
        PutSize(start, 0);
    }

    void Slot(const CSettingsGroup& node, const mw::core::CFixedString& name)
    {
        // The name comes first and its value second, each cut to what a fixed string holds.
        Text(std::string(CharsOf(name), name.Length()));
        Text(node.GetValue(name));
    }

    const CQuestXml& m_Walk;
    const Names& m_Names;
    std::vector<uint8_t> m_Image;
    // Blocks of all scenes of the quest being compiled.
    uint32_t m_QuestBlocks = 0;
};

} // namespace

std::vector<uint8_t> CompileScriptImage(const CSettingsGroup& document)
{
    // A named local, because the compiler refers to it for as long as it runs.
    const CQuestXml walk(CQuestXml::GetRoot(document));
    return CScriptCompiler(walk).Compile();
}

bool WriteScriptCache(const CSettingsGroup& document, const char* path)
{
    const std::vector<uint8_t> image = CompileScriptImage(document);
    // A view of the image's bytes without a copy, so the image must stay alive until the write is
    // done.
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    // A failed write is logged and reported to the caller by false; nothing is thrown from here
    // for it.
    if (!mw::core::ReplaceDiskFile(std::filesystem::path(path).u16string(), bytes))
    {
        mw::core::CLog::GetInstance().Print("scripts", 3, "Cannot write the script cache '%s'", path);
        return false;
    }
    return true;
}

} // namespace qe::scripts
