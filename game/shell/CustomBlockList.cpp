/*
 * Keeps the custom blocks it accepts and runs them. Register hands a block the game window before
 * storing it, and Update runs the stored blocks in turn, dropping each one that reports itself
 * finished.
 */
#include "game/shell/CustomBlockList.h"

namespace game
{

CCustomBlockList::CCustomBlockList() : m_AcceptedTypes{mw::core::CFixedString88("tutorial_step")} {}

bool CCustomBlockList::AcceptsType(const mw::core::CFixedString& name) const
{
    for (const mw::core::CFixedString88& type : m_AcceptedTypes)
        if (type.Equals(name))
            return true;
    return false;
}

bool CCustomBlockList::Register(const mw::core::CFixedString&, qe::CMinigameBase& block)
{
    auto* custom = dynamic_cast<CCustomBlock*>(&block);
    if (!custom)
        return false;
    custom->SetGameWindow(m_Window);
    m_Blocks.Add(*custom);
    return true;
}

void CCustomBlockList::Update()
{
    // The index advances only when the block stays, because removal moves the next block to i.
    for (size_t i = 0; i < m_Blocks.Size();)
    {
        CCustomBlock& block = m_Blocks[i];
        block.Update();
        if (block.IsFinished())
            m_Blocks.RemoveAt(i);
        else
            ++i;
    }
}

} // namespace game
