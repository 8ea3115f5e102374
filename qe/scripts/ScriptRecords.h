#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/FixedString.h"

namespace qe::scripts
{

// Views over the records of the script image, read in place. The image is
// little-endian: u32 magic, then quest records back to back; a quest record
// holds its scene records, a scene record its blocks grouped by kind, a block
// its guid lists, argument slots, command trees and item responses. Texts are
// narrow fixed strings of capacity 88 (96 bytes).
//
// The views trust the bytes: they are made only over an image that
// ValidateScriptImage accepted (ScriptValidator.h), which proves every size,
// count, offset and text that these accessors follow.

// "QSC" and the version byte 1.
constexpr uint32_t kScriptMagic = 0x01435351;
// Bytes of a fixed string of capacity 88 and of one argument slot (key, value).
constexpr uint32_t kTextBytes = 96;
constexpr uint32_t kSlotBytes = 2 * kTextBytes;
constexpr uint32_t kQuestHeaderBytes = 108;
constexpr uint32_t kSceneHeaderBytes = 80;
// The header every block starts with: guid, record size, id.
constexpr uint32_t kBlockHeaderBytes = 108;
constexpr uint32_t kItemResponseHeaderBytes = 104;
constexpr uint32_t kContainerHeaderBytes = 12;
// A leaf's header includes its first argument slot.
constexpr uint32_t kLeafHeaderBytes = 300;
// Command trees deeper than this are refused (a tree of one leaf has depth 1).
constexpr int kMaxTreeDepth = 64;

// The nine block kinds in the order of the scene record.
enum class EBlockKind : uint8_t
{
    Action,
    Environment,
    AutoAction,
    Scene,
    Minigame,
    SceneEvent,
    Group,
    Cycle,
    Or,
};
constexpr int kBlockKindCount = 9;

// The XML element name of a kind ("action_block", ..., "or_block").
const char* GetBlockKindName(EBlockKind kind);
// Size of the kind's block header (316 for action blocks, ...).
uint32_t GetBlockHeaderBytes(EBlockKind kind);

// Command record kinds; any kind but the two containers is a leaf.
enum ECommandKind : uint32_t
{
    kParallelCommand = 0,
    kSequenceCommand = 1,
    kLeafCommand = 2,
};

// Action block flags.
constexpr uint32_t kActionCorrectTree = 1;
constexpr uint32_t kActionIncorrectTree = 2;
constexpr uint32_t kActionIgnoredByHint = 4;
// Scene block flags.
constexpr uint32_t kScenePreopenTree = 1;
constexpr uint32_t kScenePostopenTree = 2;
// Minigame block flags.
constexpr uint32_t kMinigameTree = 1;
constexpr uint32_t kMinigameIgnoredByHint = 2;
// Auto-action and scene-event blocks.
constexpr uint32_t kBlockTree = 1;
// Scene-event block: reacts to the scene being opened (clear: closed).
constexpr uint32_t kSceneEventOnOpen = 2;

inline uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t ReadU64(const uint8_t* p)
{
    return uint64_t(ReadU32(p)) | uint64_t(ReadU32(p + 4)) << 32;
}
inline const mw::core::CFixedString& TextAt(const uint8_t* p)
{
    return *mw::core::CFixedString::FromImage(p);
}
inline const char* CharsOf(const mw::core::CFixedString& text)
{
    return static_cast<const char*>(text.RawChars());
}

// A run of guids without header; its length is kept by the block.
class CGuidList
{
public:
    CGuidList() = default;
    CGuidList(const uint8_t* data, uint32_t count) : m_Data(data), m_Count(count) {}

    uint32_t GetCount() const { return m_Count; }
    uint64_t Get(uint32_t index) const { return ReadU64(m_Data + size_t(index) * 8); }
    bool Contains(uint64_t guid) const;
    // The first byte after the list.
    const uint8_t* End() const { return m_Data + size_t(m_Count) * 8; }

private:
    const uint8_t* m_Data = nullptr;
    uint32_t m_Count = 0;
};

// Argument slots of a leaf command or a minigame block, in stored order (a
// command element's attributes sorted by name, then one per child element).
// Read by position (whatever the key) or by key (exact, case-sensitive; the
// last of equal keys wins). Numbers are read as atol and atof read them; a
// truth value is true only for "true". A position past the count or a
// missing key reads as the empty text.
class CArgumentList
{
public:
    CArgumentList() = default;
    CArgumentList(const uint8_t* slots, uint32_t count) : m_Slots(slots), m_Count(count) {}

    uint32_t GetCount() const { return m_Count; }
    // The key and value of a slot; the shared empty text past the count.
    const mw::core::CFixedString& GetKey(uint32_t index) const;
    const mw::core::CFixedString& GetValue(uint32_t index) const;
    const char* GetText(uint32_t index) const { return CharsOf(GetValue(index)); }
    long GetInt(uint32_t index) const;
    double GetFloat(uint32_t index) const;
    bool GetBool(uint32_t index) const;

    // The value of the last slot with that key, or null.
    const mw::core::CFixedString* FindValue(const char* key) const;
    const char* GetTextByKey(const char* key) const;
    long GetIntByKey(const char* key) const;
    double GetFloatByKey(const char* key) const;
    bool GetBoolByKey(const char* key) const;

private:
    const uint8_t* m_Slots = nullptr;
    uint32_t m_Count = 0;
};

// A command record: a container (parallel or sequence) with its children
// back to back after a 12-byte header, or a leaf (keyword and arguments). A
// default-made record is null (an absent tree).
class CCommandRecord
{
public:
    CCommandRecord() = default;
    explicit CCommandRecord(const uint8_t* data) : m_Data(data) {}

    explicit operator bool() const { return m_Data != nullptr; }
    const uint8_t* GetData() const { return m_Data; }
    // The record with all its descendants.
    uint32_t GetSize() const { return ReadU32(m_Data); }
    uint32_t GetKind() const { return ReadU32(m_Data + 4); }
    bool IsContainer() const { return GetKind() == kParallelCommand || GetKind() == kSequenceCommand; }
    // The record after this one (the next child of the same container).
    CCommandRecord GetNext() const { return CCommandRecord(m_Data + GetSize()); }

    // Containers.
    uint32_t GetChildCount() const { return ReadU32(m_Data + 8); }
    CCommandRecord GetFirstChild() const { return CCommandRecord(m_Data + kContainerHeaderBytes); }

    // Leaves: the keyword and the arguments.
    const mw::core::CFixedString& GetName() const { return TextAt(m_Data + 8); }
    CArgumentList GetArguments() const { return CArgumentList(m_Data + 108, ReadU32(m_Data + 104)); }

    // Bytes of a leaf with that many arguments: 300 for 0 or 1, 300 + 192 * (count - 1) beyond.
    static uint64_t LeafBytes(uint32_t argumentCount)
    {
        return kLeafHeaderBytes + (argumentCount > 1 ? uint64_t(argumentCount - 1) * kSlotBytes : 0);
    }

private:
    const uint8_t* m_Data = nullptr;
};

// An item response of an action or environment block: the item it is for
// (empty: the hand) and its tree.
class CItemResponseRecord
{
public:
    explicit CItemResponseRecord(const uint8_t* data) : m_Data(data) {}

    const uint8_t* GetData() const { return m_Data; }
    const mw::core::CFixedString& GetActiveObject() const { return TextAt(m_Data); }
    uint32_t GetSize() const { return ReadU32(m_Data + 96); }
    bool HasTree() const { return ReadU32(m_Data + 100) != 0; }
    // Null without a tree.
    CCommandRecord GetTree() const
    {
        return HasTree() ? CCommandRecord(m_Data + kItemResponseHeaderBytes) : CCommandRecord();
    }
    CItemResponseRecord GetNext() const { return CItemResponseRecord(m_Data + GetSize()); }

private:
    const uint8_t* m_Data;
};

// The fields every block record starts with, and the kind-specific views.
class CBlockRecord
{
public:
    explicit CBlockRecord(const uint8_t* data) : m_Data(data) {}

    const uint8_t* GetData() const { return m_Data; }
    uint64_t GetGuid() const { return ReadU64(m_Data); }
    uint32_t GetSize() const { return ReadU32(m_Data + 8); }
    const mw::core::CFixedString& GetId() const { return TextAt(m_Data + 12); }
    // The next block of the same kind.
    CBlockRecord GetNext() const { return CBlockRecord(m_Data + GetSize()); }

protected:
    uint32_t U32(uint32_t offset) const { return ReadU32(m_Data + offset); }
    const mw::core::CFixedString& Text(uint32_t offset) const { return TextAt(m_Data + offset); }
    CGuidList List(const uint8_t* at, uint32_t countOffset) const { return CGuidList(at, U32(countOffset)); }
    // The tree at the address when the flag is set, else null.
    static CCommandRecord TreeIf(bool present, const uint8_t* at)
    {
        return present ? CCommandRecord(at) : CCommandRecord();
    }
    // The address after a tree that may be absent.
    static const uint8_t* After(CCommandRecord tree, const uint8_t* at) { return tree ? at + tree.GetSize() : at; }

    const uint8_t* m_Data;
};

class CActionBlockRecord : public CBlockRecord
{
public:
    using CBlockRecord::CBlockRecord;
    const mw::core::CFixedString& GetObject() const { return Text(108); }
    const mw::core::CFixedString& GetActiveObject() const { return Text(204); }
    uint32_t GetFlags() const { return U32(308); }
    CGuidList GetConditionInputs() const { return List(m_Data + 316, 300); }
    CGuidList GetUnblockInputs() const { return List(GetConditionInputs().End(), 304); }
    CCommandRecord GetCorrectTree() const { return TreeIf(GetFlags() & kActionCorrectTree, GetUnblockInputs().End()); }
    CCommandRecord GetIncorrectTree() const
    {
        return TreeIf(GetFlags() & kActionIncorrectTree, After(GetCorrectTree(), GetUnblockInputs().End()));
    }
    uint32_t GetItemResponseCount() const { return U32(312); }
    CItemResponseRecord GetFirstItemResponse() const;
};

class CEnvironmentBlockRecord : public CBlockRecord
{
public:
    using CBlockRecord::CBlockRecord;
    const mw::core::CFixedString& GetObject() const { return Text(108); }
    CGuidList GetUnblockInputs() const { return List(m_Data + 216, 204); }
    CGuidList GetBlockInputs() const { return List(GetUnblockInputs().End(), 208); }
    uint32_t GetItemResponseCount() const { return U32(212); }
    CItemResponseRecord GetFirstItemResponse() const { return CItemResponseRecord(GetBlockInputs().End()); }
};

// The tree comes before the unblock list in this kind.
class CAutoActionBlockRecord : public CBlockRecord
{
public:
    using CBlockRecord::CBlockRecord;
    uint32_t GetFlags() const { return U32(112); }
    CCommandRecord GetTree() const { return TreeIf(GetFlags() & kBlockTree, m_Data + 116); }
    CGuidList GetUnblockInputs() const { return List(After(GetTree(), m_Data + 116), 108); }
};

class CSceneBlockRecord : public CBlockRecord
{
public:
    using CBlockRecord::CBlockRecord;
    // The passage object and the id of the scene it opens.
    const mw::core::CFixedString& GetObject() const { return Text(108); }
    const mw::core::CFixedString& GetScene() const { return Text(204); }
    uint32_t GetFlags() const { return U32(304); }
    CGuidList GetUnblockInputs() const { return List(m_Data + 316, 300); }
    CGuidList GetBlockInputs() const { return List(GetUnblockInputs().End(), 308); }
    CCommandRecord GetPreopenTree() const { return TreeIf(GetFlags() & kScenePreopenTree, GetBlockInputs().End()); }
    // Found at the offset the header records.
    CCommandRecord GetPostopenTree() const { return TreeIf(GetFlags() & kScenePostopenTree, m_Data + U32(312)); }
};

class CMinigameBlockRecord : public CBlockRecord
{
public:
    using CBlockRecord::CBlockRecord;
    // The registered name of the custom block to create.
    const mw::core::CFixedString& GetMinigame() const { return Text(108); }
    uint32_t GetFlags() const { return U32(220); }
    CArgumentList GetArguments() const { return CArgumentList(m_Data + 224, U32(216)); }
    CGuidList GetConditionInputs() const { return List(m_Data + 224 + size_t(U32(216)) * kSlotBytes, 204); }
    CGuidList GetUnblockInputs() const { return List(GetConditionInputs().End(), 208); }
    // Stored, found at the offset the header records.
    CCommandRecord GetTree() const { return TreeIf(GetFlags() & kMinigameTree, m_Data + U32(212)); }
};

class CSceneEventBlockRecord : public CBlockRecord
{
public:
    using CBlockRecord::CBlockRecord;
    uint32_t GetFlags() const { return U32(208); }
    bool ReactsToOpening() const { return (GetFlags() & kSceneEventOnOpen) != 0; }
    CGuidList GetUnblockInputs() const { return List(m_Data + 212, 204); }
    CCommandRecord GetTree() const { return TreeIf(GetFlags() & kBlockTree, GetUnblockInputs().End()); }
};

class CGroupBlockRecord : public CBlockRecord
{
public:
    using CBlockRecord::CBlockRecord;
    CGuidList GetUnblockInputs() const { return List(m_Data + 120, 108); }
    CGuidList GetBlockInputs() const { return List(GetUnblockInputs().End(), 112); }
    CGuidList GetMembers() const { return List(GetBlockInputs().End(), 116); }
};

class CCycleBlockRecord : public CBlockRecord
{
public:
    using CBlockRecord::CBlockRecord;
    CGuidList GetUnblockInputs() const { return List(m_Data + 124, 108); }
    CGuidList GetBlockInputs() const { return List(GetUnblockInputs().End(), 112); }
    CGuidList GetLoopInputs() const { return List(GetBlockInputs().End(), 116); }
    CGuidList GetMembers() const { return List(GetLoopInputs().End(), 120); }
};

class COrBlockRecord : public CBlockRecord
{
public:
    using CBlockRecord::CBlockRecord;
    CGuidList GetInputs() const { return List(m_Data + 112, 108); }
};

// A scene record: its guid and its blocks by kind.
class CSceneRecord
{
public:
    explicit CSceneRecord(const uint8_t* data) : m_Data(data) {}

    const uint8_t* GetData() const { return m_Data; }
    uint64_t GetGuid() const { return ReadU64(m_Data); }
    uint32_t GetSize() const { return ReadU32(m_Data + 76); }
    uint32_t GetBlockCount(EBlockKind kind) const;
    // The offset of the kind's first block from the start of the record.
    uint32_t GetBlockOffset(EBlockKind kind) const;
    CBlockRecord GetFirstBlock(EBlockKind kind) const { return CBlockRecord(m_Data + GetBlockOffset(kind)); }
    uint32_t GetTotalBlockCount() const;
    CSceneRecord GetNext() const { return CSceneRecord(m_Data + GetSize()); }

private:
    const uint8_t* m_Data;
};

// A quest record: its id and its scene records.
class CQuestRecord
{
public:
    explicit CQuestRecord(const uint8_t* data) : m_Data(data) {}

    const uint8_t* GetData() const { return m_Data; }
    const mw::core::CFixedString& GetId() const { return TextAt(m_Data); }
    uint32_t GetSceneCount() const { return ReadU32(m_Data + 96); }
    // Blocks of all scenes of the quest.
    uint32_t GetBlockCount() const { return ReadU32(m_Data + 100); }
    uint32_t GetSize() const { return ReadU32(m_Data + 104); }
    CSceneRecord GetFirstScene() const { return CSceneRecord(m_Data + kQuestHeaderBytes); }
    CQuestRecord GetNext() const { return CQuestRecord(m_Data + GetSize()); }

private:
    const uint8_t* m_Data;
};

} // namespace qe::scripts
