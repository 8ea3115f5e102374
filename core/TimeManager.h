#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "core/Clock.h"
#include "core/ClockGroup.h"
#include "core/TimeSource.h"

namespace mw::core
{

// The tree of clock groups under one unnamed root group, and every clock of
// the process. Once per frame the application's update step calls Update,
// which advances the tree by the wall time since the last update, leaving out
// the wall time spent while the root was paused. Main thread only.
//
// Frame time T = (reading - start) - paused offset, where the paused offset
// starts at 20 ms (so the first frame is 20 ms short) and grows by each
// paused span. Readings and the offset are doubles and frame times 64-bit,
// so deltas stay exact however long the program runs.
class CTimeManager
{
public:
    // The process-wide manager over the system timers, created on first use
    // and kept to the end of the process.
    static CTimeManager& GetInstance();

    // A manager of its own over the given reader (tests drive time with it).
    // It owns its groups and clocks and frees them when destroyed.
    explicit CTimeManager(CTimeSource::Reader reader);
    ~CTimeManager();
    CTimeManager(const CTimeManager&) = delete;
    CTimeManager& operator=(const CTimeManager&) = delete;

    // A new group under the parent (null: the root). A non-empty name, cut to
    // 23 characters, is entered into the name map; a later group of the same
    // name replaces the entry. Never null.
    CClockGroup* CreateGroup(const char* name, CClockGroup* parent = nullptr);
    // The latest group created with the name, or null.
    CClockGroup* FindGroup(const char* name) const;
    CClockGroup* GetRootGroup() const { return m_Root; }

    // A new clock (elapsed 0, delta 0, running, speed 1) in the group, which
    // must be one of this manager's (null: the root). Never null.
    CClock* CreateClock(CClockGroup* group = nullptr);
    // Frees a clock this manager knows; any other pointer is ignored.
    void DestroyClock(CClock* clock);
    // DestroyClock on the held clock, if any, and clears the pointer.
    void ResetClock(CClock*& clock);

    // Pauses or resumes the root group (nesting, saturating at 255; resuming
    // a running root does nothing). The resume that lets the root run again
    // adds the wall time since the last update to the paused offset, so the
    // next delta covers only time after the resume. Returns the new count.
    uint8_t Pause(bool pause);

    // One frame: measures the delta since the last update, publishes the
    // frame time stamp and advances the root group.
    void Update();

    // Elapsed milliseconds of the root group.
    int32_t GetTime() const { return m_Root->GetElapsed(); }
    // The root group's delta at the last update (0 while paused).
    int32_t GetLastDelta() const { return m_LastDelta; }
    // Frame time at the last update (or the last resume), in whole
    // milliseconds; wraps after 24.8 days.
    int32_t GetLastFrameTime() const { return int32_t(uint32_t(uint64_t(m_LastFrameTime))); }
    // Milliseconds of wall time kept out of frame time.
    double GetPausedOffset() const { return m_PausedOffset; }
    const CTimeSource& GetTimeSource() const { return m_Source; }

private:
    CTimeManager();
    void Construct();

    CTimeSource m_Source;
    // Every clock of this manager (owned).
    std::set<CClock*> m_Clocks;
    // Every group, the root included (owned).
    std::set<CClockGroup*> m_Groups;
    std::map<CClockGroup::Name, CClockGroup*, CFixedStringLess> m_GroupsByName;
    CClockGroup* m_Root = nullptr;
    // Whole milliseconds of frame time at the last update.
    int64_t m_LastFrameTime = 0;
    double m_PausedOffset = 20;
    int32_t m_LastDelta = 0;
};

// Milliseconds since the process-wide time source started.
double GetMilliseconds();
// Frame time of the latest update in whole milliseconds, modulo 2^32 (0
// before the first update and while frame time is still negative). Written by
// every update; may be read from any thread. Textures keep it as their time
// of last use.
uint32_t GetFrameTimeStamp();

// The same as the process-wide manager's CreateClock, DestroyClock and
// ResetClock; the manager is created first when needed.
CClock* CreateClock(CClockGroup* group = nullptr);
void DestroyClock(CClock* clock);
void ResetClock(CClock*& clock);

} // namespace mw::core
