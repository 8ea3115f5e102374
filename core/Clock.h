#pragma once

#include <cstdint>

namespace mw::core
{

class CClockGroup;

// A clock of frame time: it advances with its group once per frame by the
// group's delta times its own speed factor, and stands still while paused.
// Only the time manager makes and frees clocks (CTimeManager::CreateClock,
// DestroyClock); holders keep the raw pointer and clear it when they give
// the clock back (ResetClock does both).
class CClock
{
public:
    // A new clock in the group (null: this clock's own group) of the same
    // manager, with this clock's elapsed time, delta, pause count and speed.
    CClock* Clone(CClockGroup* group = nullptr) const;

    // Pausing adds one pause, resuming takes one off (never below 0); the
    // count saturates at 255 rather than wrapping. Returns the new count.
    uint8_t Pause(bool pause);
    uint8_t GetPauseCount() const { return m_PauseCount; }
    bool IsPaused() const { return m_PauseCount != 0; }
    CClockGroup* GetGroup() const { return m_Group; }

    // Advances by the group's delta: delta := speed x groupDelta (0 while
    // paused), elapsed += delta. Called by the group.
    void Advance(int32_t groupDelta);

    // Read freely; the speed factor may be changed freely as well.
    // Milliseconds of this clock's time since it was made (wraps after 24.8 days).
    int32_t m_Elapsed = 0;
    // Milliseconds this clock moved at the last advance.
    int32_t m_Delta = 0;
    // Multiplier of the group's delta: 0 freezes, negative runs backwards.
    int8_t m_SpeedFactor = 1;

private:
    friend class CTimeManager;
    explicit CClock(CClockGroup* group) : m_Group(group) {}
    ~CClock() = default;
    CClock(const CClock&) = delete;
    CClock& operator=(const CClock&) = delete;

    uint8_t m_PauseCount = 0;
    // The group the clock advances with; never null.
    CClockGroup* m_Group;
};

// The arithmetic clocks and groups share.
namespace clockmath
{
// One pause more or less: saturates at 255, never goes below 0.
uint8_t StepPauseCount(uint8_t count, bool pause);
// One advance by d: delta := 0 while paused, else speed x d (clamped to the
// 32-bit range); elapsed += delta, wrapping around instead of overflowing.
void Advance(int32_t& elapsed, int32_t& delta, bool paused, int8_t speed, int32_t d);
} // namespace clockmath

} // namespace mw::core
