#pragma once

#include <cstdint>
#include <set>

#include "core/FixedString.h"

namespace mw::core
{

class CClock;
class CTimeManager;

// A named node of the clock tree. Each frame it advances by its parent's
// delta times its speed factor (0 while paused) and passes its own delta on
// to its clocks and child groups, so pausing or speeding a group pauses or
// speeds everything below it. Made by CTimeManager::CreateGroup; groups live
// as long as their manager (for the process-wide one, to the end).
class CClockGroup
{
public:
    // Names hold at most 23 characters; CreateGroup cuts longer ones.
    static constexpr uint16_t kNameCapacity = 24;
    using Name = CFixedStringN<kNameCapacity>;

    const Name& GetName() const { return m_Name; }
    // The group above, null for the root.
    CClockGroup* GetParent() const { return m_Parent; }
    CTimeManager& GetManager() const { return m_Manager; }
    const std::set<CClockGroup*>& GetChildren() const { return m_Children; }
    const std::set<CClock*>& GetClocks() const { return m_Clocks; }

    // Milliseconds of this group's time (wraps after 24.8 days).
    int32_t GetElapsed() const { return m_Elapsed; }
    // Milliseconds this group moved at the last advance.
    int32_t GetDelta() const { return m_Delta; }

    // Pausing adds one pause, resuming takes one off (never below 0); the
    // count saturates at 255. Returns the new count. Pausing the root goes
    // through CTimeManager::Pause, which also keeps the paused wall time
    // out of frame time.
    uint8_t Pause(bool pause);
    uint8_t GetPauseCount() const { return m_PauseCount; }
    bool IsPaused() const { return m_PauseCount != 0; }

    // Multiplier of the parent's delta: 1 by default, 0 freezes, negative
    // runs time backwards.
    int8_t GetSpeedFactor() const { return m_SpeedFactor; }
    void SetSpeedFactor(int8_t factor) { m_SpeedFactor = factor; }

    // One frame: delta := speed x parentDelta (0 while paused), elapsed +=
    // delta; then every clock and every child group advances by this delta.
    void Advance(int32_t parentDelta);

private:
    friend class CTimeManager;
    CClockGroup(CTimeManager& manager, const char* name, CClockGroup* parent);
    ~CClockGroup() = default;
    CClockGroup(const CClockGroup&) = delete;
    CClockGroup& operator=(const CClockGroup&) = delete;

    Name m_Name;
    CTimeManager& m_Manager;
    CClockGroup* m_Parent;
    std::set<CClockGroup*> m_Children;
    // The clocks of this group (owned by the manager).
    std::set<CClock*> m_Clocks;
    int32_t m_Elapsed = 0;
    int32_t m_Delta = 0;
    uint8_t m_PauseCount = 0;
    int8_t m_SpeedFactor = 1;
};

} // namespace mw::core
