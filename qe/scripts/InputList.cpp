/*
 * Tracks which listed blocks have signalled by keeping their guids in a sorted set and comparing
 * its size with the number of distinct listed guids.
 */
#include "qe/scripts/InputList.h"

#include <algorithm>

#include "qe/scripts/BlockBase.h"

namespace qe::scripts
{

CInputList::CInputList(CGuidList guids) : m_Guids(guids)
{
    m_Signalled.reserve(guids.GetCount());
    // A guid listed twice is one input.
    std::vector<uint64_t> distinct;
    distinct.reserve(guids.GetCount());
    for (uint32_t i = 0; i < guids.GetCount(); ++i)
        distinct.push_back(guids.Get(i));
    // For guids 7, 3, 7 the sort gives 3, 7, 7 and the distinct count is 2; a target of 3 could
    // never be reached.
    std::sort(distinct.begin(), distinct.end());
    m_DistinctCount = uint32_t(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
}

bool CInputList::Contains(const CBlockBase& block) const
{
    return m_Guids.Contains(block.GetGuid());
}

bool CInputList::Signal(const CBlockBase& block)
{
    const uint64_t guid = block.GetGuid();
    if (!m_Guids.Contains(guid))
        return false;
    const auto at = std::lower_bound(m_Signalled.begin(), m_Signalled.end(), guid);
    if (at == m_Signalled.end() || *at != guid)
        m_Signalled.insert(at, guid);
    // A repeated signal gives true again while the list stays complete and uncleared.
    return IsComplete();
}

bool CInputList::IsComplete() const
{
    return m_Signalled.size() == m_DistinctCount;
}

} // namespace qe::scripts
