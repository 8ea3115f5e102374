/*
 * Runs one tutorial step on behalf of a script. Init reads the arguments and starts the step, then
 * Update polls the tutorial and completes the block when no step is active. The game window must
 * be set before Init, or no step is started.
 */
#include "game/shell/CustomBlockTutorialStep.h"

#include <string_view>

#include "game/shell/CustomBlockHost.h"
#include "game/story/Tutorial.h"
#include "qe/scripts/ScriptRecords.h"

namespace game
{

void CCustomBlockTutorialStep::Init()
{
    const qe::scripts::CArgumentList arguments = GetArgumentList();
    for (uint32_t i = 0; i < arguments.GetCount(); ++i)
    {
        const mw::core::CFixedString& key = arguments.GetKey(i);
        const std::string_view name(qe::scripts::CharsOf(key), key.Length());
        const mw::core::CFixedString& value = arguments.GetValue(i);
        if (name == "id")
            m_StepId.AssignN(qe::scripts::CharsOf(value), value.Length());
        else if (name == "is_progress" && std::string_view(qe::scripts::CharsOf(value), value.Length()) == "true")
            m_Progress = true;
    }
    if (!GetGameWindow())
        return;
    m_Tutorial = &GetGameWindow()->GetTutorial();
    m_Tutorial->StartStep(m_StepId, m_Progress, GetScene());
}

void CCustomBlockTutorialStep::Update()
{
    // Without a tutorial the first Update completes the block, so the script does not wait for it.
    // m_Finished keeps Complete from running twice.
    if (m_Finished || (m_Tutorial && m_Tutorial->IsStepActive()))
        return;
    Complete();
    m_Finished = true;
}

} // namespace game
