/*
 * Walks the child records with a cursor that moves on when a child is built and a count that drops
 * when it is done with, replacing a child that ends within the same Update.
 */
#include "qe/scripts/SequenceCommand.h"

#include "qe/scripts/CommandFactory.h"

namespace qe::scripts
{

CSequenceCommand::CSequenceCommand(const CCommandFactory& factory, const CCommandRecord& record, CScene* scene,
                                   void* gameWindow)
    : CCommandBase(scene, gameWindow), m_Factory(factory), m_Next(record.GetFirstChild()),
      m_Left(record.GetChildCount())
{
    if (m_Left == 0)
        SetFinished();
    else
        StartNext();
}

void CSequenceCommand::StartNext()
{
    for (;;)
    {
        m_Current = m_Factory.CreateCommand(m_Next, GetScene(), GetGameWindow());
        // After the last child the cursor no longer names a child; m_Left reaching 0 keeps it from
        // being used.
        m_Next = m_Next.GetNext();
        if (m_Current && !m_Current->IsFinished())
            return;
        m_Current.reset();
        if (--m_Left == 0)
        {
            SetFinished();
            return;
        }
    }
}

void CSequenceCommand::Update()
{
    if (IsFinished() || !m_Current)
        return;
    m_Current->Update();
    if (!m_Current->IsFinished())
        return;
    m_Current.reset();
    // A child started here gets its first Update on the next call.
    if (--m_Left == 0)
        SetFinished();
    else
        StartNext();
}

} // namespace qe::scripts
