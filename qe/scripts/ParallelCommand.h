#pragma once

#include <memory>
#include <vector>

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/ScriptRecords.h"

namespace qe::scripts
{

class CCommandFactory;

// Runs its children together: all are built at once, in record order; it is
// finished when none of them is left running.
class CParallelCommand : public CCommandBase
{
public:
    // Builds every child; children that fail to build or finish while built
    // are dropped at once, so a container of such children finishes at once.
    CParallelCommand(const CCommandFactory& factory, const CCommandRecord& record, CScene* scene, void* gameWindow);

    // Updates each running child in order and drops the ones that finish.
    void Update() override;

    size_t GetRunningCount() const { return m_Children.size(); }

private:
    // The running children, in record order (owned).
    std::vector<std::unique_ptr<CCommandBase>> m_Children;
};

} // namespace qe::scripts
