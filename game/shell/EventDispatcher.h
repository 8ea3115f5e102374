#pragma once

#include <string_view>

#include "game/shell/GameEvent.h"

namespace game
{

class CEventListenerList;
class CTutorial;

// The one dispatcher of game events: it keeps the last event as a record
// that the parts handling a click fill in, and offers fired events to the
// running game window's event listeners. Main thread only.
class CEventDispatcher
{
public:
    // Made on first use with no list, no tutorial and an empty last event;
    // kept until the process ends.
    static CEventDispatcher& GetInstance();

    // The running game window's list and tutorial (not owned; null: none).
    void Attach(CEventListenerList* list, CTutorial* tutorial);
    // Forgets both when the list is the attached one, so that nothing is
    // offered to a list or tutorial that is gone.
    void Detach(const CEventListenerList& list);
    CEventListenerList* GetListenerList() const { return m_List; }
    CTutorial* GetTutorial() const { return m_Tutorial; }

    // Copies the event into the last event, then offers it to every
    // listener of the attached list, in the list's order. Without a list the
    // event is only stored.
    void Fire(const CGameEvent& event);
    // Fires a valid event of the name's id with no arguments or names.
    void FireByName(std::string_view name);
    // True when the attached tutorial's current step blocks the event;
    // false without a tutorial, or with one that runs no step.
    bool IsTutorialBlocking(const CGameEvent& event);

    // The shared record that describes the current click.
    CGameEvent& GetLastEvent() { return m_LastEvent; }

private:
    CEventDispatcher() = default;

    CEventListenerList* m_List = nullptr;
    CTutorial* m_Tutorial = nullptr;
    CGameEvent m_LastEvent;
};

} // namespace game
