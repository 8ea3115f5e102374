/*
 * Holds the state shared by clip objects: where the keypoints come from, how object time is
 * measured, and how play, pause, stop and seeking change both. Loading from a template points the
 * object at keypoints inside the clip image and pushes the starting pose through the virtual
 * setters. After that Update, SetTime and Seek pass a time to Step, which poses the object and
 * fires its events. m_LastAppliedTime links the two halves: it tells Step how far events have
 * already been delivered, so the control methods rewrite it to make events fire again. Sounds are
 * tracked outside the object, keyed by its address.
 */
#include "anim/ClipObject.h"

#include "anim/ObjectSounds.h"
#include "anim/PathObject.h"
#include "core/Clock.h"
#include "core/ClockGroup.h"
#include "core/Log.h"
#include "core/TimeManager.h"
#include "sound/AudioManager.h"

namespace mw::misc::anim
{

namespace
{

core::CTimeManager* g_TimeManager = nullptr;
sound::CAudioManager* g_AudioManager = nullptr;

// Gives a clock back to the manager that made it.
void ReleaseClock(core::CClock*& clock)
{
    // The clock goes back through its own group's manager, since the installed time manager may
    // have changed since the clock was made.
    if (clock)
        clock->GetGroup()->GetManager().ResetClock(clock);
}

const core::CFixedString88& EmptyName()
{
    // Static, so that GetName can return a reference that outlives the call.
    static const core::CFixedString88 empty;
    return empty;
}

} // namespace

core::CTimeManager& GetClipTimeManager()
{
    return g_TimeManager ? *g_TimeManager : core::CTimeManager::GetInstance();
}

// Objects without a clock ask for the manager at each reading but keep their old m_StartTime, so a
// swap shifts their object time.
void SetClipTimeManager(core::CTimeManager* manager)
{
    g_TimeManager = manager;
}

sound::CAudioManager& GetClipAudioManager()
{
    return g_AudioManager ? *g_AudioManager : sound::CAudioManager::GetInstance();
}

void SetClipAudioManager(sound::CAudioManager* manager)
{
    g_AudioManager = manager;
}

// Starting at the current frame time makes object time begin at 0.
CClipObject::CClipObject() : m_StartTime(GetClipTimeManager().GetLastFrameTime()) {}

CClipObject::CClipObject(core::CClockGroup* group)
{
    if (group)
        m_Clock = group->GetManager().CreateClock(group);
    else
        m_StartTime = GetClipTimeManager().GetLastFrameTime();
}

CClipObject::CClipObject(const CClipObject& other)
    : m_Path(other.m_Path), m_Template(other.m_Template), m_TemplateUserFlags(other.m_TemplateUserFlags),
      m_Muted(other.m_Muted), m_Visible(other.m_Visible), m_State(other.m_State), m_Repeat(other.m_Repeat),
      m_Direction(other.m_Direction), m_LastAppliedTime(other.m_LastAppliedTime), m_Keypoints(other.m_Keypoints),
      m_KeypointCount(other.m_KeypointCount), m_OwnedKeypoints(other.m_OwnedKeypoints), m_Pose(other.m_Pose),
      m_Clock(other.m_Clock ? other.m_Clock->Clone() : nullptr), m_StartTime(other.m_StartTime),
      m_NameListener(other.m_NameListener)
{
    // The copied pointer still refers to the other object's vector; without this it would dangle
    // once that object frees its keypoints.
    if (!m_OwnedKeypoints.empty())
        m_Keypoints = m_OwnedKeypoints.data();
}

CClipObject::~CClipObject()
{
    StopObjectSounds(this);
    ReleaseClock(m_Clock);
}

core::COrientedRect CClipObject::GetPlacement() const
{
    core::COrientedRect placement;
    placement.m_Position = GetPosition();
    GetQuad(placement.m_Corners);
    placement.m_Angle = GetRotation();
    return placement;
}

bool CClipObject::HitTest(core::CPointF point) const
{
    return GetPlacement().Contains(point);
}

void CClipObject::FreeOwnedKeypoints()
{
    // Clears the pointer before its storage goes. m_KeypointCount stays as it was, so the caller
    // must set pointer and count anew, as LoadFromTemplate does.
    if (!m_OwnedKeypoints.empty() && m_Keypoints == m_OwnedKeypoints.data())
        m_Keypoints = nullptr;
    m_OwnedKeypoints.clear();
    m_OwnedKeypoints.shrink_to_fit();
}

Keypoint* CClipObject::MakeKeypointsOwned()
{
    if (m_KeypointCount == 0)
        return nullptr;
    // Copies only the first time, so later calls return the same buffer with earlier edits intact.
    if (m_OwnedKeypoints.empty())
    {
        m_OwnedKeypoints.assign(m_Keypoints, m_Keypoints + m_KeypointCount);
        m_Keypoints = m_OwnedKeypoints.data();
    }
    return m_OwnedKeypoints.data();
}

void CClipObject::LoadFromTemplate(const ObjectTemplate& objectTemplate, LoadPathHelper& pathFinder)
{
    FreeOwnedKeypoints();
    StopSounds();
    m_Keypoints = objectTemplate.KeypointCount ? objectTemplate.Keypoints() : nullptr;
    m_KeypointCount = objectTemplate.KeypointCount;
    m_Template = &objectTemplate;
    // Runs before the named path is looked up below, so the position can snap only to a path the
    // object already had.
    MoveTo({objectTemplate.X, objectTemplate.Y});
    SetQuad(objectTemplate.Quad);
    SetRotation(objectTemplate.Rotation);
    SetColor(objectTemplate.Color);
    SetAdditive(objectTemplate.Additive != 0);
    SetFlipFlags(objectTemplate.FlipFlags);
    m_TemplateUserFlags = objectTemplate.UserFlags;
    m_Visible = objectTemplate.Visible != 0;
    // A value outside the enum leaves the present mode in place; the direction below is treated
    // the same way.
    if (objectTemplate.Repeat <= RepeatPingPong)
        m_Repeat = uint8_t(objectTemplate.Repeat);
    if (objectTemplate.Direction <= DirectionBackward)
        m_Direction = uint8_t(objectTemplate.Direction);
    if (!objectTemplate.PathName.Get().IsEmpty())
        SetPath(pathFinder.FindPath(objectTemplate.PathName.Get()));
    if (m_Repeat != RepeatOnce && m_KeypointCount > 1 && HasNoCycle())
        core::CLog::GetInstance().Print("anim", 2, "Clip object '%s' repeats keypoints that take no time; it plays once",
                                        objectTemplate.Name.c_str());
}

const core::CFixedString& CClipObject::GetName() const
{
    return m_Template ? m_Template->Name.Get() : EmptyName();
}

// Walk divides by the duration and by the cycle length, so it must not repeat when either is zero.
// Two keypoints both at 500 have a duration of 500 but a cycle of 0.
bool CClipObject::HasNoCycle() const
{
    if (GetDuration() <= 0)
        return true;
    for (unsigned i = 1; i < m_KeypointCount; ++i)
        if (m_Keypoints[i].Time != m_Keypoints[0].Time)
            return false;
    return true;
}

int32_t CClipObject::GetDuration() const
{
    if (m_KeypointCount == 0)
        return 0;
    // Relies on keypoints being in time order. Times 0, 400 and 1000 give 1000, or 2000 in
    // ping-pong.
    const int32_t last = m_Keypoints[m_KeypointCount - 1].Time;
    return m_Repeat == RepeatPingPong ? int32_t(int64_t(last) * 2) : last;
}

bool CClipObject::FollowsPath() const
{
    return m_Template && m_Template->FollowsPath && m_Path;
}

void CClipObject::MoveTo(core::CPointF point)
{
    if (FollowsPath())
    {
        const CPathSpline& spline = m_Path->GetSpline();
        core::CPointF offset;
        point = spline.PointAt(spline.FindNearest(point, offset));
    }
    SetPosition(point);
}

void CClipObject::SetRepeat(uint8_t repeat)
{
    if (repeat <= RepeatPingPong)
        m_Repeat = repeat;
}

void CClipObject::SetDirection(uint8_t direction)
{
    if (direction <= DirectionBackward)
        m_Direction = direction;
}

// ---- time and play state

int32_t CClipObject::GetObjectTime() const
{
    if (m_Clock)
        return m_Clock->m_Elapsed;
    // Unsigned subtraction stays right when the frame time wraps: a start of 2147483600 and a
    // frame time of -2147483600 give 96.
    return int32_t(uint32_t(GetClipTimeManager().GetLastFrameTime()) - uint32_t(m_StartTime));
}

void CClipObject::SetObjectTime(int32_t ms)
{
    if (m_Clock)
        m_Clock->m_Elapsed = ms;
    else
        m_StartTime = int32_t(uint32_t(GetClipTimeManager().GetLastFrameTime()) - uint32_t(ms));
}

void CClipObject::EnsureClock()
{
    if (m_Clock)
        return;
    // Must be read before m_Clock is set, because GetObjectTime switches to the clock as soon as
    // one exists.
    const int32_t now = GetObjectTime();
    core::CTimeManager& manager = GetClipTimeManager();
    m_Clock = manager.CreateClock(manager.GetRootGroup());
    m_Clock->m_Elapsed = now;
}

void CClipObject::Play()
{
    if (m_State == StatePaused)
    {
        PruneObjectSounds(this);
        PauseObjectSounds(this, false);
    }
    if (m_Clock && m_Clock->IsPaused())
        m_Clock->Pause(false);
    // One millisecond back makes the current instant count as not yet applied: at 500 this stores
    // 499, so Update steps and a keypoint at exactly 500 fires. Play does not rewind.
    m_LastAppliedTime = int32_t(uint32_t(GetObjectTime()) - 1u);
    m_State = StateRunning;
}

void CClipObject::Pause()
{
    PruneObjectSounds(this);
    // Sound pauses nest: a second Pause would need a second Play.
    if (m_State != StatePaused)
        PauseObjectSounds(this, true);
    if (m_KeypointCount == 0)
        return;
    // Frame time cannot be held, so an object without a clock needs one here.
    EnsureClock();
    if (!m_Clock->IsPaused())
        m_Clock->Pause(true);
    m_State = StatePaused;
}

void CClipObject::Stop()
{
    StopSounds();
    if (m_KeypointCount == 0)
        return;
    EnsureClock();
    m_Clock->m_Elapsed = 0;
    if (!m_Clock->IsPaused())
        m_Clock->Pause(true);
    // The pose is not touched here; the next Update sees 0 differ from -1 and applies the pose at
    // 0.
    m_LastAppliedTime = -1;
    m_State = StateStopped;
}

void CClipObject::Update(const CClipFrame& frame)
{
    if (m_KeypointCount == 0)
        return;
    const int32_t t = GetObjectTime();
    // Nothing to do while the clock is held or when called twice in one frame; stepping again
    // would repeat events.
    if (t == m_LastAppliedTime)
        return;
    Step(t, frame);
}

// Keeps m_LastAppliedTime, so with several keypoints and unless stopped, a jump from 200 to 900
// also fires the keypoints passed between. A jump backwards fires none.
void CClipObject::SetTime(int32_t ms, bool apply, const CClipFrame& frame)
{
    if (m_KeypointCount == 0)
        return;
    SetObjectTime(ms);
    if (apply)
        Step(ms, frame);
}

void CClipObject::Seek(int32_t ms, bool apply, const CClipFrame& frame)
{
    if (m_KeypointCount == 0)
        return;
    SetObjectTime(ms);
    // Skips the events between the old time and ms: seeking to 900 stores 899, leaving only those
    // at 900 itself.
    m_LastAppliedTime = int32_t(uint32_t(ms) - 1u);
    if (apply)
        Step(ms, frame);
}

// ---- sounds

void CClipObject::SetMuted(bool muted)
{
    if (muted == m_Muted)
        return;
    m_Muted = muted;
    // Drops finished sounds before the volume change. Sounds that came due while muted were never
    // started, so unmuting does not bring them back.
    PruneObjectSounds(this);
    SetObjectSoundsMuted(this, muted);
}

void CClipObject::StopSounds()
{
    PruneObjectSounds(this);
    StopObjectSounds(this);
}

} // namespace mw::misc::anim
