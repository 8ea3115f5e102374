/*
 * Sends an event by rewriting the dispatcher's last event in place, so the tutorial, where there
 * is one, and the final Fire work on the same object.
 */
#include "game/minigames/MinigameEvents.h"

#include "game/shell/EventDispatcher.h"
#include "game/story/Tutorial.h"

namespace game
{

void FireMinigameEvent(int32_t id, bool record)
{
    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    CGameEvent& event = dispatcher.GetLastEvent();
    event.SetId(id);
    if (CTutorial* tutorial = dispatcher.GetTutorial())
    {
        tutorial->OnGameEvent(event);
        if (record)
            tutorial->RecordGameEvent(event);
    }
    dispatcher.Fire(event);
}

} // namespace game
