#pragma once

namespace game
{

class CGameEvent;

// The tutorial, which advances its steps by game events.
class CTutorial
{
public:
    virtual ~CTutorial() = default;

    // Offers the event to the current step; true when the step took it.
    virtual bool OnGameEvent(const CGameEvent& event)
    {
        (void)event;
        return false;
    }
    // Keeps the event as the last one the game saw.
    virtual void RecordGameEvent(const CGameEvent& event) { (void)event; }
};

} // namespace game
