/*
 * Builds the child commands up front, then gives each running one an update per call until none is
 * left.
 */
#include "qe/scripts/ParallelCommand.h"

#include <algorithm>

#include "qe/scripts/CommandFactory.h"

namespace qe::scripts
{

CParallelCommand::CParallelCommand(const CCommandFactory& factory, const CCommandRecord& record, CScene* scene,
                                   void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    CCommandRecord child = record.GetFirstChild();
    for (uint32_t i = 0, count = record.GetChildCount(); i < count; ++i, child = child.GetNext())
    {
        std::unique_ptr<CCommandBase> command = factory.CreateCommand(child, scene, gameWindow);
        if (command && !command->IsFinished())
            m_Children.push_back(std::move(command));
    }
    if (m_Children.empty())
        SetFinished();
}

void CParallelCommand::Update()
{
    if (IsFinished())
        return;
    for (auto& child : m_Children)
    {
        child->Update();
        // A finished child is only emptied here and erased after the loop, since erasing inside it
        // would invalidate the iteration; with A, B, C running and B finished, A and C keep their
        // order.
        if (child->IsFinished())
            child.reset();
    }
    std::erase(m_Children, nullptr);
    if (m_Children.empty())
        SetFinished();
}

} // namespace qe::scripts
