/*
 * Connects a custom block to the minigame block that owns it: questions are passed on to that
 * block, and completion is reported to it.
 */
#include "qe/MinigameBase.h"

#include "qe/scripts/MinigameBlock.h"

namespace qe
{

namespace
{
const mw::core::CFixedString88 kNoName;
}

void CMinigameBase::Complete()
{
    // The identity test keeps an object the block has since replaced from winning on behalf of its
    // successor.
    if (m_Block && m_Block->GetCustomBlock() == this)
        m_Block->Win();
}

const mw::core::CFixedString& CMinigameBase::GetMinigameName() const
{
    // The name is returned by reference, so the fallback has to be an object that outlives the
    // call.
    return m_Block ? m_Block->GetMinigameName() : kNoName;
}

scripts::CArgumentList CMinigameBase::GetArgumentList() const
{
    return m_Block ? m_Block->GetArguments() : scripts::CArgumentList();
}

const uint8_t* CMinigameBase::GetArguments() const
{
    // The slots start right after the minigame block's 224-byte header.
    return m_Block ? m_Block->Record().GetData() + 224 : nullptr;
}

uint32_t CMinigameBase::GetArgumentCount() const
{
    return GetArgumentList().GetCount();
}

CScene* CMinigameBase::GetScene() const
{
    return m_Block ? m_Block->GetScene() : nullptr;
}

bool CMinigameBase::IsCompleted() const
{
    return m_Block && m_Block->IsDone();
}

bool CMinigameBase::AreConditionsMet() const
{
    return m_Block && m_Block->AreConditionsMet();
}

} // namespace qe
