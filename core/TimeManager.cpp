/*
 * Turns wall-clock readings into per-frame deltas for a tree of clock groups. Update subtracts the
 * paused offset from the reading, takes the difference to the last frame time and passes it to the
 * root group. Pause moves the offset when the root resumes, so both work on the same two values.
 * Groups and clocks are owned through flat sets, while the tree links only connect them.
 */
#include "core/TimeManager.h"

#include <atomic>
#include <limits>

namespace mw::core
{

namespace
{

// Relaxed order is enough because readers use only the number itself and no other data published
// with it.
std::atomic<uint32_t> g_FrameTimeStamp{0};

// Truncation toward zero that stays defined for any double.
int64_t Truncate(double value)
{
    // Only NaN differs from itself. It would pass both limit tests below and reach a cast that is
    // undefined for it.
    if (!(value == value))
        return 0;
    constexpr double kLimit = 9.0e18;
    if (value >= kLimit)
        return int64_t(kLimit);
    if (value <= -kLimit)
        return -int64_t(kLimit);
    return int64_t(value);
}

int32_t ClampToInt32(int64_t value)
{
    // A plain cast could turn a long gap into a negative delta: 3000000000 would become
    // -1294967296.
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

} // namespace

CTimeManager& CTimeManager::GetInstance()
{
    // Never destroyed: static start-up and shut-down code of other objects uses it.
    static CTimeManager* instance = new CTimeManager;
    return *instance;
}

CTimeManager::CTimeManager()
{
    Construct();
}

CTimeManager::CTimeManager(CTimeSource::Reader reader) : m_Source(std::move(reader))
{
    Construct();
}

void CTimeManager::Construct()
{
    // The source has to be started before it is read below, and the root must exist before any
    // group or clock is created, as it stands in for a null parent.
    m_Source.Init();
    m_Root = new CClockGroup(*this, "", nullptr);
    m_Groups.insert(m_Root);
    m_PausedOffset = 20;
    m_LastFrameTime = Truncate(m_Source.GetMillisecondsSinceStart());
}

CTimeManager::~CTimeManager()
{
    for (CClock* clock : m_Clocks)
        delete clock;
    for (CClockGroup* group : m_Groups)
        delete group;
}

CClockGroup* CTimeManager::CreateGroup(const char* name, CClockGroup* parent)
{
    if (!parent)
        parent = m_Root;
    auto* group = new CClockGroup(*this, name, parent);
    parent->m_Children.insert(group);
    m_Groups.insert(group);
    if (!group->m_Name.IsEmpty())
        m_GroupsByName.insert_or_assign(group->m_Name, group);
    return group;
}

CClockGroup* CTimeManager::FindGroup(const char* name) const
{
    const CClockGroup::Name key(name);
    auto it = m_GroupsByName.find(key);
    return it == m_GroupsByName.end() ? nullptr : it->second;
}

CClock* CTimeManager::CreateClock(CClockGroup* group)
{
    if (!group)
        group = m_Root;
    auto* clock = new CClock(group);
    group->m_Clocks.insert(clock);
    m_Clocks.insert(clock);
    return clock;
}

void CTimeManager::DestroyClock(CClock* clock)
{
    // Erasing from the set doubles as the ownership test, so a pointer that is not in it is never
    // dereferenced.
    if (!clock || m_Clocks.erase(clock) == 0)
        return;
    clock->m_Group->m_Clocks.erase(clock);
    delete clock;
}

void CTimeManager::ResetClock(CClock*& clock)
{
    DestroyClock(clock);
    clock = nullptr;
}

uint8_t CTimeManager::Pause(bool pause)
{
    const uint8_t before = m_Root->m_PauseCount;
    if (before == 0 && !pause)
        return 0;
    const uint8_t after = m_Root->Pause(pause);
    // Only the step from paused to running moves the offset; a nested resume from 2 to 1 leaves it
    // alone.
    if (before != 0 && after == 0)
    {
        // With offset 20 and a last update at reading 1020, frame time is 1000. Resuming at 6020
        // makes the offset 5020, and frame time is 1000 again; an update at 6036 then gives a
        // delta of 16.
        const double now = m_Source.GetMillisecondsSinceStart();
        // The wall time from the last update up to now joins the offset.
        m_PausedOffset = now - (double(m_LastFrameTime) + m_PausedOffset) + m_PausedOffset;
        m_LastFrameTime = Truncate(now - m_PausedOffset);
    }
    return after;
}

void CTimeManager::Update()
{
    const double frameTime = m_Source.GetMillisecondsSinceStart() - m_PausedOffset;
    // The last frame time is whole while frameTime keeps its fraction, so no time is lost to
    // rounding: from 0, frame times 16.6, 33.2 and 49.8 give deltas 16, 17 and 16, in sum 49.
    const int32_t delta = ClampToInt32(Truncate(frameTime - double(m_LastFrameTime)));
    m_LastFrameTime = Truncate(frameTime);
    g_FrameTimeStamp.store(m_LastFrameTime <= 0 ? 0u : uint32_t(uint64_t(m_LastFrameTime)),
                           std::memory_order_relaxed);
    m_Root->Advance(delta);
    m_LastDelta = m_Root->GetDelta();
}

// Reads the source directly, so paused time is included, unlike in the frame time stamp.
double GetMilliseconds()
{
    return CTimeManager::GetInstance().GetTimeSource().GetMillisecondsSinceStart();
}

uint32_t GetFrameTimeStamp()
{
    return g_FrameTimeStamp.load(std::memory_order_relaxed);
}

CClock* CreateClock(CClockGroup* group)
{
    return CTimeManager::GetInstance().CreateClock(group);
}

void DestroyClock(CClock* clock)
{
    CTimeManager::GetInstance().DestroyClock(clock);
}

void ResetClock(CClock*& clock)
{
    CTimeManager::GetInstance().ResetClock(clock);
}

} // namespace mw::core
