#pragma once

#include <cstdint>
#include <vector>

#include "qe/scripts/ScriptRecords.h"

namespace qe::scripts
{

class CBlockBase;

// One guid list of a block record used as inputs, with the set of listed
// blocks that have signalled since the list was last cleared. An empty list
// is always complete.
class CInputList
{
public:
    CInputList() = default;
    explicit CInputList(CGuidList guids);

    // The block's guid is one of the listed guids.
    bool Contains(const CBlockBase& block) const;
    bool Contains(uint64_t guid) const { return m_Guids.Contains(guid); }
    // A listed block joins the set (once); true when the set then holds every
    // listed guid. An unlisted block changes nothing and gives false.
    bool Signal(const CBlockBase& block);
    bool IsComplete() const;
    void Clear() { m_Signalled.clear(); }

    uint32_t GetCount() const { return m_Guids.GetCount(); }
    const CGuidList& GetGuids() const { return m_Guids; }

private:
    CGuidList m_Guids;
    // Sorted, distinct; reserved for the listed count.
    std::vector<uint64_t> m_Signalled;
    // The listed guids without repeats: the set is complete at this size.
    uint32_t m_DistinctCount = 0;
};

} // namespace qe::scripts
