/*
 * Answers the game's inventory, host and tutorial interfaces from plain public fields: a test sets
 * a field, runs the code under test and then reads back what was recorded. Queries return the
 * fields, and the commands that are recorded append to vectors in call order, which nothing here
 * clears. The tutorial is reached through the global event dispatcher, so constructing one is
 * enough to put it in the path of events.
 */
#pragma once

// Stand-ins for what the hint button and the hint mana ask of the game: an
// item strip with recorded slides and a host with settable answers.

#include <string>
#include <vector>

#include "game/hud/HintHost.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameEvent.h"
#include "game/story/Tutorial.h"
#include "game/hud/InventoryInterface.h"
#include "qe/SceneObject.h"

namespace mw::test
{

class CFakeInventory : public game::CInventoryInterface
{
public:
    // Reading the mark also clears it, so one removal is reported once: after removedMark = true
    // the first call gives true and the next gives false.
    bool ConsumeRemovalMark() override
    {
        const bool removed = removedMark;
        removedMark = false;
        return removed;
    }
    uint32_t GetItemCount() const override { return uint32_t(items.size()); }
    // A negative index or one past the end gives null. The strip does not own its items, so the
    // test has to keep them alive.
    qe::CSceneObject* GetItem(int32_t index) const override
    {
        return index >= 0 && size_t(index) < items.size() ? items[size_t(index)] : nullptr;
    }
    // Computes a point without moving or logging anything: index 2 gives 300 + 264 = 564 across
    // and 1000 down. The index is not checked against the items.
    core::CPointF ScrollTo(int32_t index) override { return {300.0f + 132.0f * float(index), 1000.0f}; }
    void Hide(bool force) override { log.push_back(force ? "hide force" : "hide"); }
    void Show(bool keep) override { log.push_back(keep ? "show keep" : "show"); }

    std::vector<qe::CSceneObject*> items;
    bool removedMark = false;
    std::vector<std::string> log;
};

class CFakeHintHost : public game::CHintHost
{
public:
    bool IsBusy() const override { return busy; }
    bool IsCutScenePlaying() const override { return cutScene; }
    bool IsMinigameScene(const qe::CScene&) const override { return minigameScene; }
    // The centre is written even when the answer is false, so a caller has to go by the returned
    // value.
    bool GetPotHint(core::CPointF& centre) const override
    {
        centre = potCentre;
        return potHint;
    }
    bool GetArrowPoint(const qe::CScene&, core::CPointF& point) const override
    {
        point = arrowPoint;
        return hasArrow;
    }
    core::CFixedString88 GetTutorialStepName() const override { return core::CFixedString88(tutorialStep.c_str()); }
    void ShowDescription(int32_t stringId) override { descriptions.push_back(stringId); }

    bool busy = false;
    bool cutScene = false;
    bool minigameScene = false;
    bool potHint = false;
    core::CPointF potCentre;
    bool hasArrow = false;
    core::CPointF arrowPoint;
    std::string tutorialStep;
    std::vector<int32_t> descriptions;
};

// A tutorial that keeps the ids of the events offered to it and recorded,
// attached to the dispatcher for its lifetime.
class CEventTutorial : public game::CTutorial
{
public:
    CEventTutorial() { game::CEventDispatcher::GetInstance().Attach(nullptr, this); }
    // Detaches by passing null for both, so the dispatcher is not left with a pointer to a
    // destroyed tutorial. A tutorial attached earlier is not put back.
    ~CEventTutorial() override { game::CEventDispatcher::GetInstance().Attach(nullptr, nullptr); }
    bool OnGameEvent(const game::CGameEvent& event) override
    {
        offered.push_back(event.GetId());
        return false;
    }
    void RecordGameEvent(const game::CGameEvent& event) override { recorded.push_back(event.GetId()); }

    std::vector<int32_t> offered;
    std::vector<int32_t> recorded;
};

} // namespace mw::test
