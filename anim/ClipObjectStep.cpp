// The keypoint step of clip objects: the walk over the keypoints with the
// repeat modes, interpolation into a pose, and the sound points and keypoint
// names that fire on the way.

#include <cmath>
#include <cstdint>

#include "anim/ClipObject.h"
#include "anim/ObjectSounds.h"
#include "anim/PathObject.h"
#include "sound/AudioManager.h"

namespace mw::misc::anim
{

namespace
{

// A path parameter taken into 0..1: |k| less its whole part when above 1.001,
// and 1 - that for a negative k.
float NormalisePathParameter(float k)
{
    float a = std::fabs(k);
    if (a > 1.001f)
        a -= std::trunc(a);
    if (k < 0.0f)
        a = 1.0f - a;
    return a;
}

float Lerp(float a, float b, float f)
{
    return a + (b - a) * f;
}

int16_t LerpComponent(int16_t a, int16_t b, float f)
{
    return int16_t(float(a) + float(int(b) - int(a)) * f);
}

} // namespace

void CClipObject::Interpolate(const Keypoint& a, const Keypoint& b, float f, const CClipFrame& frame)
{
    // Factors outside 0..1 (or not numbers) come only from broken keypoint
    // times; they must not leave the segment.
    if (!(f >= 0.0f))
        f = 0.0f;
    else if (f > 1.0f)
        f = 1.0f;
    Keypoint& pose = m_Pose;
    pose.Time = a.Time;
    pose.X = Lerp(a.X, b.X, f);
    pose.Y = Lerp(a.Y, b.Y, f);
    pose.Rotation = Lerp(a.Rotation, b.Rotation, f);
    for (int i = 0; i < 4; ++i)
    {
        pose.Quad[i].x = Lerp(a.Quad[i].x, b.Quad[i].x, f);
        pose.Quad[i].y = Lerp(a.Quad[i].y, b.Quad[i].y, f);
    }
    pose.Color.r = LerpComponent(a.Color.r, b.Color.r, f);
    pose.Color.g = LerpComponent(a.Color.g, b.Color.g, f);
    pose.Color.b = LerpComponent(a.Color.b, b.Color.b, f);
    pose.Color.a = LerpComponent(a.Color.a, b.Color.a, f);
    if (m_Path)
    {
        const float ka = NormalisePathParameter(a.K);
        const float kb = NormalisePathParameter(b.K);
        if (!m_Path->GetSpline().IsClosed())
            pose.K = Lerp(ka, kb, f);
        else
        {
            // The shorter way round; a tie goes backward.
            const float forward = (ka <= kb && kb <= 1.001f) ? kb - ka : 1.0f - ka + kb;
            const float backward = (0.0f <= kb && kb <= ka) ? ka - kb : 1.0f - kb + ka;
            pose.K = NormalisePathParameter(backward <= forward ? ka - backward * f : ka + forward * f);
        }
    }
    else
        pose.K = a.K;
    pose.FlipFlags = f <= 0.999f ? a.FlipFlags : b.FlipFlags;
    pose.UserFlags = f > 0.999f ? b.UserFlags : (f < 0.001f ? a.UserFlags : 0);
    pose.Interpolate = a.Interpolate;
    ApplyPose(pose, frame);
}

void CClipObject::ApplyPose(const Keypoint& pose, const CClipFrame& frame)
{
    core::CPointF position{pose.X, pose.Y};
    if (FollowsPath())
        position = m_Path->GetSpline().PointAt(pose.K);
    SetPosition(frame.TransformPoint(position));
    core::CPointF quad[4];
    frame.TransformQuad(pose.Quad, pose.Rotation, quad);
    SetQuad(quad);
    SetRotation(frame.TransformRotation(pose.Rotation));
    SetColor(pose.Color);
    SetFlipFlags(pose.FlipFlags);
    SetUserFlags(pose.UserFlags);
}

void CClipObject::StartSound(int32_t eventTime, int32_t elapsed)
{
    if (m_Muted || !m_Template)
        return;
    const SoundPoint* points = m_Template->SoundPoints();
    const SoundPoint* point = nullptr;
    for (unsigned i = 0; i < m_Template->SoundPointCount && !point; ++i)
        if (points[i].Time == eventTime)
            point = &points[i];
    if (!point)
        return;
    sound::CAudioManager& manager = GetClipAudioManager();
    const core::CFixedString& name = point->Name.Get();
    const bool endless = manager.GetTypeRepeat(name) == -1;
    double length = -1;
    if (!endless)
    {
        length = manager.GetTypeLength(name);
        // The sound would already be over.
        if (length != -1 && elapsed >= length)
            return;
    }
    const int handle = manager.Play(name, -2, -2, -2, -2, -2);
    if (handle == 0)
        return;
    if (length == -1)
        length = manager.GetSoundLength(handle);
    if (length <= 0.001)
        return;
    // An endless sound is still playing however late it starts: it is
    // joined where its loop would be by now.
    if (elapsed > length && !endless)
    {
        manager.StopSound(handle, 0);
        return;
    }
    const int64_t wholeLength = int64_t(length);
    const int64_t into = wholeLength >= 1 ? int64_t(elapsed) % wholeLength : 0;
    if (into != 0)
        manager.SeekSound(handle, float(double(into) / 1000.0));
    RegisterObjectSound(this, handle);
}

void CClipObject::NotifyName(int32_t eventTime)
{
    if (!m_NameListener || !m_Template)
        return;
    const KeypointName* names = m_Template->KeypointNames();
    for (unsigned i = 0; i < m_Template->KeypointNameCount; ++i)
    {
        if (names[i].Time == eventTime && !names[i].Name.Get().IsEmpty())
        {
            m_NameListener->OnKeypointName(names[i].Name.Get());
            return;
        }
    }
}

void CClipObject::FireEvents(int32_t eventTime, int32_t elapsed)
{
    StartSound(eventTime, elapsed);
    NotifyName(eventTime);
}

void CClipObject::Step(int32_t t, const CClipFrame& frame)
{
    if (m_KeypointCount == 0)
        return;
    if (m_State == StateStopped)
        StepStopped(t, frame);
    else if (m_KeypointCount == 1)
    {
        if (m_LastAppliedTime == -1)
        {
            ApplyPose(m_Keypoints[0], frame);
            FireEvents(0, 0);
        }
    }
    else
    {
        Walk(t, frame);
        return;
    }
    m_LastAppliedTime = t;
}

void CClipObject::StepStopped(int32_t t, const CClipFrame& frame)
{
    const Keypoint* k = m_Keypoints;
    const unsigned n = m_KeypointCount;
    if (n == 1)
        ApplyPose(k[0], frame);
    else if (k[n - 1].Time < t)
        Interpolate(k[n - 1], k[n - 1], 0.5f, frame);
    else
    {
        unsigned i = 0;
        while (i + 1 < n && !(k[i].Time <= t && t <= k[i + 1].Time))
            ++i;
        // Before the first keypoint nothing is applied.
        if (i + 1 >= n)
            return;
        const int64_t length = int64_t(k[i + 1].Time) - k[i].Time;
        float f = 0.0f;
        if (k[i].Interpolate)
            f = length > 0 ? float(double(int64_t(t) - k[i].Time) / double(length)) : 1.0f;
        Interpolate(k[i], k[i + 1], f, frame);
    }
    FireEvents(kContinuousTime, 0);
}

void CClipObject::Walk(int32_t t, const CClipFrame& frame)
{
    const Keypoint* k = m_Keypoints;
    const int n = int(m_KeypointCount);
    const int duration = GetDuration();

    // How far object time advances over one whole cycle of the walk; a
    // cycle of no length cannot repeat, so it plays once.
    int64_t span = 0;
    for (int i = 1; i < n; ++i)
        span += std::llabs(int64_t(k[i].Time) - k[i - 1].Time);
    uint8_t repeat = m_Repeat;
    if (HasNoCycle())
        repeat = RepeatOnce;
    const int64_t cycle = repeat == RepeatPingPong ? span * 2 : span;

    int64_t last = m_LastAppliedTime;
    // Time that went backwards passes no keypoint: the walk only places the
    // pose of t, as if it came from just before it, and fires nothing.
    const bool backwards = last != -1 && t < last;
    if (backwards)
        last = int64_t(t) - 1;

    int from = 0;
    int to = n - 1;
    int step = 1;
    if (m_Direction == DirectionBackward)
    {
        from = n - 1;
        to = 0;
        step = -1;
    }
    const int firstFrom = from;

    int64_t base = 0;
    if (last != -1 && repeat != RepeatOnce)
        base = (last / duration) * duration;

    int cur = from;
    auto advance = [&]() {
        const int next = cur + step;
        base += std::llabs(int64_t(k[next].Time) - k[cur].Time);
        cur = next;
    };
    // At the end of the walk order: false when the walk is over (once).
    auto turn = [&]() {
        if (repeat == RepeatOnce)
            return false;
        if (repeat == RepeatLoop)
            cur = from;
        else
        {
            step = -step;
            std::swap(from, to);
            advance();
        }
        return true;
    };
    // Whole cycles between base and limit are skipped at the start of a
    // cycle, so a long jump costs no more than a short one.
    // The walk passes its first keypoint once per cycle (in ping-pong on the
    // way back, where it turns).
    auto atCycleStart = [&]() { return repeat != RepeatOnce && cur == firstFrom; };

    while (base <= last)
    {
        if (atCycleStart() && last - base >= cycle)
            base += ((last - base) / cycle) * cycle;
        if (cur == to)
        {
            if (!turn())
                return;
        }
        else
            advance();
    }

    while (base <= t)
    {
        // Keeps the last whole cycle before t, so its keypoints still fire.
        if (atCycleStart() && t - base >= 2 * cycle)
            base += ((t - base) / cycle - 1) * cycle;
        ApplyPose(k[cur], frame);
        if (!backwards)
            FireEvents(k[cur].Time, int32_t(int64_t(t) - base));
        if (cur == to)
        {
            if (!turn())
            {
                m_LastAppliedTime = t;
                return;
            }
        }
        else
            advance();
    }

    // Between two keypoints: prev lies before cur in the walk order (none
    // when nothing was reached yet, as for a time before the first keypoint).
    const int prev = cur - step;
    if (prev >= 0 && prev < n)
    {
        const int64_t length = std::llabs(int64_t(k[cur].Time) - k[prev].Time);
        const int64_t segmentStart = base - length;
        if (t != segmentStart && k[prev].Interpolate)
        {
            const float f = length > 0 ? float(double(t - segmentStart) / double(length)) : 1.0f;
            Interpolate(k[prev], k[cur], f, frame);
            if (!backwards)
                FireEvents(kContinuousTime, 0);
        }
    }
    m_LastAppliedTime = t;
}

} // namespace mw::misc::anim
