#pragma once

#include "core/FixedString.h"

namespace qe
{
class CScene;
}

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
    // Starts the step of the id; progress: a step of the brewing level.
    virtual void StartStep(const mw::core::CFixedString& id, bool progress, qe::CScene* scene)
    {
        (void)id;
        (void)progress;
        (void)scene;
    }
    // While a step runs.
    virtual bool IsStepActive() const { return false; }
};

} // namespace game
