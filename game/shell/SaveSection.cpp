/*
 * Passes a quest's state through the save-section interface, using the quest's own state size both
 * as the budget and as the number of bytes to read back.
 */
#include "game/shell/SaveSection.h"

#include <limits>

#include "qe/Quest.h"
#include "qe/StateBuffer.h"

namespace game
{

int32_t CQuestSaveSection::GetSaveSize() const
{
    if (!m_Quest)
        return 0;
    const size_t size = m_Quest->GetStateSize();
    // Compared before the cast, so 2147483648 gives -1.
    return size > size_t(std::numeric_limits<int32_t>::max()) ? -1 : int32_t(size);
}

void CQuestSaveSection::SaveState(qe::CStateWriter& writer)
{
    if (m_Quest)
        m_Quest->SaveState(writer);
}

bool CQuestSaveSection::LoadState(qe::CStateReader& reader)
{
    if (!m_Quest)
        return false;
    const size_t size = m_Quest->GetStateSize();
    const uint8_t* bytes = reader.ReadBytes(size);
    return bytes && m_Quest->LoadState(bytes, size);
}

} // namespace game
