/*
 * Stores each fired event as the last one, offers it to the attached listener list, and asks the
 * attached tutorial whether an event is blocked.
 */
#include "game/shell/EventDispatcher.h"

#include "game/shell/EventListenerList.h"
#include "game/story/Tutorial.h"

namespace game
{

CEventDispatcher& CEventDispatcher::GetInstance()
{
    static CEventDispatcher instance;
    return instance;
}

void CEventDispatcher::Attach(CEventListenerList* list, CTutorial* tutorial)
{
    m_List = list;
    m_Tutorial = tutorial;
}

void CEventDispatcher::Detach(const CEventListenerList& list)
{
    // A list that is not the attached one changes nothing, so destroying an old list leaves a
    // newer attachment in place.
    if (m_List == &list)
        Attach(nullptr, nullptr);
}

void CEventDispatcher::Fire(const CGameEvent& event)
{
    // A copy: a listener may fire again while this event is offered.
    const CGameEvent fired = event;
    // Stored before the offer, so listeners already see this event as the last one.
    m_LastEvent = fired;
    if (m_List)
        m_List->Notify(fired);
}

void CEventDispatcher::FireByName(std::string_view name)
{
    Fire(CGameEvent(EventIdFromName(name)));
}

bool CEventDispatcher::IsTutorialBlocking(const CGameEvent& event)
{
    return m_Tutorial && m_Tutorial->OnGameEvent(event);
}

} // namespace game
