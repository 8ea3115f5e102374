/*
 * Answers lookups on the record views by computing addresses inside the image, without copying
 * anything. Argument getters fall back to one shared empty text, so a missing argument reads as 0,
 * 0.0 or false. Block and scene getters rely on offsets that the validator has already checked.
 */
#include "qe/scripts/ScriptRecords.h"

#include <cstdlib>
#include <cstring>

namespace qe::scripts
{
namespace
{

struct KindInfo
{
    const char* Name;
    uint32_t HeaderBytes;
};

// Indexed by the enum value, so the rows must keep the order of EBlockKind. Each size is also
// where the variable parts begin, and must agree with the offsets in the record views, such as 316
// in CActionBlockRecord.
constexpr KindInfo kKinds[kBlockKindCount] = {
    {"action_block", 316}, {"environment_block", 216}, {"auto_action_block", 116},
    {"scene_block", 316},  {"minigame_block", 224},    {"scene_event_block", 212},
    {"group", 120},        {"cycle", 124},             {"or_block", 112},
};

const mw::core::CFixedString& EmptyText()
{
    static const mw::core::CFixedString88 empty;
    return empty;
}

} // namespace

const char* GetBlockKindName(EBlockKind kind)
{
    return kKinds[int(kind)].Name;
}

uint32_t GetBlockHeaderBytes(EBlockKind kind)
{
    return kKinds[int(kind)].HeaderBytes;
}

bool CGuidList::Contains(uint64_t guid) const
{
    for (uint32_t i = 0; i < m_Count; ++i)
        if (Get(i) == guid)
            return true;
    return false;
}

const mw::core::CFixedString& CArgumentList::GetKey(uint32_t index) const
{
    return index < m_Count ? TextAt(m_Slots + size_t(index) * kSlotBytes) : EmptyText();
}

const mw::core::CFixedString& CArgumentList::GetValue(uint32_t index) const
{
    // The value follows its key inside the slot: for index 2 it lies at 2 * 192 + 96 = 480.
    return index < m_Count ? TextAt(m_Slots + size_t(index) * kSlotBytes + kTextBytes) : EmptyText();
}

long CArgumentList::GetInt(uint32_t index) const
{
    return std::atol(GetText(index));
}

double CArgumentList::GetFloat(uint32_t index) const
{
    return std::atof(GetText(index));
}

bool CArgumentList::GetBool(uint32_t index) const
{
    return std::strcmp(GetText(index), "true") == 0;
}

const mw::core::CFixedString* CArgumentList::FindValue(const char* key) const
{
    const mw::core::CFixedString* found = nullptr;
    // No early exit: a later slot with the same key must replace an earlier match.
    for (uint32_t i = 0; i < m_Count; ++i)
        if (GetKey(i).CompareText(1, key) == 0)
            found = &GetValue(i);
    return found;
}

const char* CArgumentList::GetTextByKey(const char* key) const
{
    const mw::core::CFixedString* value = FindValue(key);
    return CharsOf(value ? *value : EmptyText());
}

long CArgumentList::GetIntByKey(const char* key) const
{
    return std::atol(GetTextByKey(key));
}

double CArgumentList::GetFloatByKey(const char* key) const
{
    return std::atof(GetTextByKey(key));
}

bool CArgumentList::GetBoolByKey(const char* key) const
{
    return std::strcmp(GetTextByKey(key), "true") == 0;
}

CItemResponseRecord CActionBlockRecord::GetFirstItemResponse() const
{
    // Nothing records where the responses start, so the address is found by passing the guid lists
    // and both trees; an absent tree adds no bytes.
    const uint8_t* at = GetUnblockInputs().End();
    at = After(GetCorrectTree(), at);
    return CItemResponseRecord(After(GetIncorrectTree(), at));
}

// From the second kind on, count and offset form 8-byte pairs: Environment has them at 12 and 16,
// Or at 68 and 72, just before the record size at 76.
uint32_t CSceneRecord::GetBlockCount(EBlockKind kind) const
{
    // Counts at 8, 12, 20, 28, ...: the action count alone has no offset beside it.
    return kind == EBlockKind::Action ? ReadU32(m_Data + 8) : ReadU32(m_Data + 12 + 8 * (int(kind) - 1));
}

uint32_t CSceneRecord::GetBlockOffset(EBlockKind kind) const
{
    return kind == EBlockKind::Action ? kSceneHeaderBytes : ReadU32(m_Data + 16 + 8 * (int(kind) - 1));
}

uint32_t CSceneRecord::GetTotalBlockCount() const
{
    uint32_t total = 0;
    for (int k = 0; k < kBlockKindCount; ++k)
        total += GetBlockCount(EBlockKind(k));
    return total;
}

} // namespace qe::scripts
