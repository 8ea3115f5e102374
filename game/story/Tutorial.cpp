#include "game/story/Tutorial.h"

#include "game/shell/GameEvent.h"

namespace game
{

bool CTutorial::OnGameEvent(const CGameEvent& event)
{
    CMemberCalls::Record("Tutorial.OnGameEvent", event.GetId());
    return false;
}

void CTutorial::RecordGameEvent(const CGameEvent& event)
{
    CMemberCalls::Record("Tutorial.RecordGameEvent", event.GetId());
}

} // namespace game
