#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "anim/ClipFrame.h"
#include "anim/ClipTemplate.h"
#include "core/FixedString.h"
#include "core/OrientedRect.h"
#include "core/Point.h"
#include "graphics/Color.h"

namespace mw::core
{
class CClock;
class CClockGroup;
class CTimeManager;
} // namespace mw::core

namespace mw::graphics
{
class CRenderer;
}

namespace mw::sound
{
class CAudioManager;
}

namespace mw::misc::anim
{

class CPathObject;

// The type names of the object kinds, as their GetTypeName returns them;
// callers compare an object's GetTypeName with these to learn its kind.
inline constexpr const char* kImageTypeName = "image";
inline constexpr const char* kTextTypeName = "text";
inline constexpr const char* kParticleTypeName = "particle";
inline constexpr const char* kClipTypeName = "clip";
inline constexpr const char* kPathTypeName = "path";

// Play states of an object.
enum ObjectState : uint8_t
{
    StateRunning = 0,
    StatePaused = 1,
    StateStopped = 2,
};

// The abstract base of every object of a clip (image, text, particle, path
// and nested-clip objects). The base owns what all kinds share: the object
// template in the clip library, the keypoints and their playback on an own
// clock with a play state, a repeat mode and a direction, the interpolation
// of keypoints into a pose, the path the object may follow, and the sounds
// its sound points start through the sound manager. The kinds only store and
// draw the pose the base hands them through the virtual setters.
//
// Object time is the own clock's elapsed milliseconds; an object made without
// a clock group runs on the time manager's frame time until it is first
// paused or stopped, when it makes a clock in the root group. Main thread only.
class CClipObject
{
public:
    // How a clip lets its objects find the path their template names.
    class LoadPathHelper
    {
    public:
        // The path of that name, or null (also for an empty name).
        virtual CPathObject* FindPath(const core::CFixedString& name) = 0;

    protected:
        ~LoadPathHelper() = default;
    };

    // Told the keypoint names the object passes (none is set by the framework).
    class KeypointNameListener
    {
    public:
        virtual void OnKeypointName(const core::CFixedString& name) = 0;

    protected:
        ~KeypointNameListener() = default;
    };

    // Stopped, without keypoints, running on frame time.
    CClipObject();
    // As above, but with a clock of its own in the group, made at once.
    explicit CClipObject(core::CClockGroup* group);
    // Stops and forgets the object's sounds, frees owned keypoints and gives the clock back.
    virtual ~CClipObject();
    CClipObject& operator=(const CClipObject&) = delete;

    // ---- what every kind supplies or may change
    virtual void Render(graphics::CRenderer& renderer) = 0;
    // Per frame, before the keypoint step: own timers, particles, nested clips.
    virtual void Advance() {}
    // The name of the object's resource (surface, particle, nested clip), or "".
    virtual const char* GetResourceName() const { return ""; }
    virtual core::CPointF GetPosition() const = 0;
    // Corners top left, top right, bottom right, bottom left, relative to the position.
    virtual void SetQuad(const core::CPointF points[4]) = 0;
    virtual void GetQuad(core::CPointF out[4]) const = 0;
    // The natural size of the object's resource, centred.
    virtual void ResetQuad() = 0;
    // Radians.
    virtual void SetRotation(float radians) = 0;
    virtual float GetRotation() const = 0;
    virtual void SetColor(const graphics::CColor& color) = 0;
    virtual graphics::CColor GetColor() const = 0;
    virtual void SetAdditive(bool additive) = 0;
    virtual bool IsAdditive() const = 0;
    // kFlipHorizontal, kFlipVertical.
    virtual uint32_t GetFlipFlags() const = 0;
    virtual void SetFlipFlags(uint32_t flags) = 0;
    virtual void AddFlipFlags(uint32_t flags) { SetFlipFlags(GetFlipFlags() | flags); }
    virtual void RemoveFlipFlags(uint32_t flags) { SetFlipFlags(GetFlipFlags() & ~flags); }
    // Flags keypoints deliver at their instants; only particle objects use them.
    virtual uint32_t GetUserFlags() const = 0;
    virtual void SetUserFlags(uint32_t flags) = 0;
    virtual void AddUserFlags(uint32_t flags) { SetUserFlags(GetUserFlags() | flags); }
    virtual void RemoveUserFlags(uint32_t flags) { SetUserFlags(GetUserFlags() & ~flags); }
    // The path the object follows (not owned; null for none).
    virtual void SetPath(CPathObject* path) { m_Path = path; }
    // Position, quad and rotation as one oriented rectangle.
    virtual core::COrientedRect GetPlacement() const;
    // Whether the point lies strictly inside the placement.
    virtual bool HitTest(core::CPointF point) const;
    // Looks resources (surfaces, fonts) up again.
    virtual void RefreshResources() {}
    // Takes the template's keypoints and pose (the base: in the order free
    // owned keypoints, stop sounds, keypoints, MoveTo, quad, rotation,
    // colour, additive, flips, user and visible flags, repeat mode and
    // direction when valid, the named path).
    virtual void LoadFromTemplate(const ObjectTemplate& objectTemplate, LoadPathHelper& pathFinder);
    // One of the k...TypeName constants.
    virtual const char* GetTypeName() const = 0;
    // A new object of the same kind, copied.
    virtual std::unique_ptr<CClipObject> Clone() const = 0;
    // Silences (or restores to their types' volumes) the object's sounds; muted objects start none.
    virtual void SetMuted(bool muted);
    // Stops the sounds the object's sound points started.
    virtual void StopSounds();
    // As SetTime, and the object forgets what it last applied, so keypoint
    // events (sounds) at exactly ms fire again.
    virtual void Seek(int32_t ms, bool apply, const CClipFrame& frame);
    // Moves the object time to ms; with apply, runs the keypoint step for it.
    // Objects without keypoints ignore it.
    virtual void SetTime(int32_t ms, bool apply, const CClipFrame& frame);
    // Runs (and resumes paused sounds); the next step re-applies the current time.
    virtual void Play();
    // Holds the time and pauses the sounds (objects with keypoints only).
    virtual void Pause();
    // Stops the sounds, rewinds to 0 and holds there (objects with keypoints only).
    virtual void Stop();
    virtual void SetPosition(core::CPointF point) = 0;

    // ---- the base's own operations
    // The template's name; an empty name for an object without template.
    const core::CFixedString& GetName() const;
    // 0 without keypoints, else the last keypoint's time, doubled for ping-pong.
    int32_t GetDuration() const;
    // SetPosition, snapped to the nearest point of the path when the object follows one.
    void MoveTo(core::CPointF point);
    // The per-frame keypoint step at the current object time (after Advance).
    void Update(const CClipFrame& frame);
    // Copies the keypoints into the object's own memory (once) and returns
    // them for changing; null without keypoints.
    Keypoint* MakeKeypointsOwned();

    // Object time in milliseconds.
    int32_t GetObjectTime() const;
    const ObjectTemplate* GetTemplate() const { return m_Template; }
    CPathObject* GetPath() const { return m_Path; }
    const Keypoint* GetKeypoints() const { return m_Keypoints; }
    unsigned GetKeypointCount() const { return m_KeypointCount; }
    // The pose of the last interpolation.
    const Keypoint& GetCurrentPose() const { return m_Pose; }
    uint8_t GetState() const { return m_State; }
    uint8_t GetRepeat() const { return m_Repeat; }
    uint8_t GetDirection() const { return m_Direction; }
    // Values above 2 (repeat) or 1 (direction) are ignored.
    void SetRepeat(uint8_t repeat);
    void SetDirection(uint8_t direction);
    bool IsMuted() const { return m_Muted; }
    bool IsVisible() const { return m_Visible; }
    uint32_t GetTemplateUserFlags() const { return m_TemplateUserFlags; }
    int32_t GetLastAppliedTime() const { return m_LastAppliedTime; }
    const core::CClock* GetClock() const { return m_Clock; }
    void SetKeypointNameListener(KeypointNameListener* listener) { m_NameListener = listener; }

protected:
    // Copies every member; the clock is cloned into its group, owned
    // keypoints are copied, the path pointer is kept (the clip re-attaches it).
    CClipObject(const CClipObject& other);

private:
    // The keypoint step at object time t (Update, SetTime and Seek end in it).
    void Step(int32_t t, const CClipFrame& frame);
    void StepStopped(int32_t t, const CClipFrame& frame);
    void Walk(int32_t t, const CClipFrame& frame);
    // Sets the current pose to a moved towards b by the factor f (0..1) and applies it.
    void Interpolate(const Keypoint& a, const Keypoint& b, float f, const CClipFrame& frame);
    // Applies a pose through the frame: position (from the path parameter
    // when the object follows its path), quad, rotation, colour, flips, user flags.
    void ApplyPose(const Keypoint& pose, const CClipFrame& frame);
    // The events of one time: the first sound point and the first keypoint
    // name whose time is eventTime; elapsed is how far past it the object is.
    void FireEvents(int32_t eventTime, int32_t elapsed);
    void StartSound(int32_t eventTime, int32_t elapsed);
    void NotifyName(int32_t eventTime);
    // Makes the clock when there is none, at the current object time.
    void EnsureClock();
    void SetObjectTime(int32_t ms);
    void FreeOwnedKeypoints();
    // The keypoints take no time to repeat: the last lies at or before 0, or all share one time.
    bool HasNoCycle() const;
    bool FollowsPath() const;

    // The path followed (not owned).
    CPathObject* m_Path = nullptr;
    // The object template inside the clip library (not owned).
    const ObjectTemplate* m_Template = nullptr;
    // The template's "uflags", kept for the game.
    uint32_t m_TemplateUserFlags = 0;
    bool m_Muted = false;
    bool m_Visible = true;
    uint8_t m_State = StateStopped;
    // RepeatMode and PlayDirection values.
    uint8_t m_Repeat = RepeatOnce;
    uint8_t m_Direction = DirectionForward;
    // Object time of the last keypoint step; -1 for none.
    int32_t m_LastAppliedTime = -1;
    // The template's keypoints, or m_OwnedKeypoints once owned.
    const Keypoint* m_Keypoints = nullptr;
    unsigned m_KeypointCount = 0;
    std::vector<Keypoint> m_OwnedKeypoints;
    // The result of the last interpolation.
    Keypoint m_Pose{};
    // Own clock (given back through its group's manager), or null: then the
    // object time is the frame time minus m_StartTime.
    core::CClock* m_Clock = nullptr;
    int32_t m_StartTime = 0;
    KeypointNameListener* m_NameListener = nullptr;
};

// The time manager and sound manager clip objects use: the process-wide
// ones unless others are installed (tests drive time and sound with their
// own; null goes back to the process-wide ones).
core::CTimeManager& GetClipTimeManager();
void SetClipTimeManager(core::CTimeManager* manager);
sound::CAudioManager& GetClipAudioManager();
void SetClipAudioManager(sound::CAudioManager* manager);

} // namespace mw::misc::anim
