#pragma once

#include <cstdint>
#include <memory>

#include "qe/scripts/CommandBase.h"
#include "qe/scripts/ScriptRecords.h"

namespace qe::scripts
{

class CCommandFactory;

// Runs its children one after another. A child is built only when its turn
// comes, so it acts only then; a child that fails to build or finishes while
// built is passed at once. Keeps the address of its next child record, so
// its record must be a part of the script image.
class CSequenceCommand : public CCommandBase
{
public:
    // Starts the first child; finished at once when every child is passed in this way.
    CSequenceCommand(const CCommandFactory& factory, const CCommandRecord& record, CScene* scene, void* gameWindow);

    // Updates the current child; when it finishes, starts the next one.
    void Update() override;

private:
    // Builds children from the next record until one stays running or none is left.
    void StartNext();

    const CCommandFactory& m_Factory;
    // The record of the child to build next.
    CCommandRecord m_Next;
    // Children not yet finished, the current one included.
    uint32_t m_Left;
    // Null between children and once finished.
    std::unique_ptr<CCommandBase> m_Current;
};

} // namespace qe::scripts
