#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "anim/Clip.h"
#include "core/FixedString.h"
#include "core/Point.h"
#include "graphics/Sprite.h"

namespace mw::graphics
{
class CRenderer;
class CSurface;
}

namespace mw::misc::anim
{
class CParticleSystem;
}

namespace qe
{
class CSceneObject;
class CSceneView;
}

namespace game
{

// The object that pictures a scene object in the inventory: a group stands
// for its child "__inv" (followed through nested groups); any other object
// stands for itself. Null for null or a group without that child.
qe::CSceneObject* FindInventoryPicture(qe::CSceneObject* object);

// One end of a flight: a point in design units about the design centre
// (GUI mode) or in the coordinates of the scene a scene view shows (scene
// mode), kept as a screen point that follows the view.
class CFlightPoint
{
public:
    enum EMode : int32_t
    {
        ModeGUI = 0,
        ModeScene = 1,
        // Setting a position changes nothing.
        ModeUnset = 2,
    };

    // Recomputes when the mode changes.
    void SetMode(int32_t mode);
    // Stored as the mode's position, then recomputed.
    void SetPosition(mw::core::CPointF point);
    // Not owned. A point that already had a view keeps its place on the
    // screen: its scene position is taken back through the new view.
    void SetSceneView(qe::CSceneView* view);
    // Screen size in pixels and scale (screen height / 1080).
    void SetScreen(int32_t width, int32_t height, float scale);

    int32_t GetMode() const { return m_Mode; }
    mw::core::CPointF GetScreenPosition() const { return m_ScreenPosition; }
    mw::core::CPointF GetScenePosition() const { return m_ScenePosition; }
    mw::core::CPointF GetGUIPosition() const { return m_GUIPosition; }

private:
    // The screen position from the mode's position; unchanged when unset,
    // in scene mode without a view, or without a usable scale.
    void Recompute();

    int32_t m_Mode = ModeUnset;
    mw::core::CPointF m_ScenePosition;
    // Relative to the design centre (960, 540).
    mw::core::CPointF m_GUIPosition;
    // Pixels of the game window.
    mw::core::CPointF m_ScreenPosition;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    qe::CSceneView* m_View = nullptr;
};

// What a flight carries: a sprite of a surface, a clip, or nothing.
class CFlightPayload
{
public:
    enum EKind : int32_t
    {
        KindSprite = 0,
        KindClip = 1,
        KindNone = 3,
    };

    // Each form first drops what was carried. An unknown template leaves
    // nothing; an unknown surface leaves a sprite of size 0.
    void SetClip(const mw::core::CFixedString& templateName);
    void SetSurfaceByName(const mw::core::CFixedString& name);
    void SetSurface(mw::graphics::CSurface* surface);
    // The inventory picture's surface (image) or clip template (clip); an
    // area, a video, or a group without a picture leaves nothing.
    void SetFromSceneObject(qe::CSceneObject* object);
    // The centre, in screen pixels.
    void SetScreenPosition(mw::core::CPointF point);
    void Resize(int32_t width, int32_t height, float scale);
    // A clip advances on its own clocks.
    void Update(uint32_t elapsedMs);
    void Render(mw::graphics::CRenderer& renderer);

    int32_t GetKind() const { return m_Kind; }
    // Design units.
    mw::core::CPointF GetPosition() const { return m_Position; }
    mw::core::CPointF GetSize() const { return m_Size; }
    mw::core::CPointF GetScreenPosition() const { return m_Position * m_Scale; }
    const mw::graphics::CSprite& GetSprite() const { return m_Sprite; }
    mw::misc::anim::CClip& GetClip() { return m_Clip; }

private:
    void Release();
    void SizeToSprite();
    // The clip at position x scale, sized size x scale.
    void PlaceClip();

    int32_t m_Kind = KindNone;
    mw::graphics::CSprite m_Sprite;
    mw::misc::anim::CClip m_Clip;
    // The centre and size in design units (screen pixels / scale).
    mw::core::CPointF m_Position;
    mw::core::CPointF m_Size;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
};

// Carries a payload from a start point to an end point in a straight line
// at a constant speed, with particle trails that follow it and fade out
// after it arrives. Both ends are read again at every step, so a flight
// between scene points follows the view and one whose end moves bends
// toward it. The owner resizes, updates and draws it each frame and may
// start it again at any time.
class CItemFlight
{
public:
    CItemFlight();
    ~CItemFlight();
    CItemFlight(const CItemFlight&) = delete;
    CItemFlight& operator=(const CItemFlight&) = delete;

    // A trail of the particle description on a new clock of the clip time
    // manager; a description that does not load adds nothing. Every trail
    // then stops emitting until the next Start.
    void AddTrail(const char* particleName);
    void SetPayloadClip(const mw::core::CFixedString& templateName) { m_Payload.SetClip(templateName); }
    void SetPayloadSurface(const mw::core::CFixedString& name) { m_Payload.SetSurfaceByName(name); }
    void SetPayloadObject(qe::CSceneObject* object) { m_Payload.SetFromSceneObject(object); }

    // Screen size in pixels and scale; the trails drop their particles and
    // take the scale, a running flight goes on from its progress.
    void Resize(int32_t width, int32_t height, float scale);
    // Each point is taken in its mode (see CFlightPoint); the trails emit
    // again and the flight starts over from progress 0.
    void Start(mw::core::CPointF start, int32_t startMode, mw::core::CPointF end, int32_t endMode);
    // From the object's position (its inventory picture's) in scene mode.
    void StartFromObject(qe::CSceneObject* object, mw::core::CPointF end, int32_t endMode);
    // Both points.
    void SetSceneView(qe::CSceneView* view);
    // In the end point's current mode.
    void SetEndPosition(mw::core::CPointF point) { m_End.SetPosition(point); }

    void Update(uint32_t elapsedMs);
    void Render(mw::graphics::CRenderer& renderer);

    // Flying, or every trail (at least one) still has live particles.
    bool IsRunning() const;
    bool IsFlying() const { return m_Flying; }
    bool IsPayloadShown() const { return m_PayloadShown; }
    // Design units from the payload to the end after the last step.
    float GetRemainingDistance() const;
    float GetProgress() const { return m_Progress; }
    float GetAngle() const { return m_Angle; }

    // Design units per second.
    void SetSpeed(float speed) { m_Speed = speed; }
    float GetSpeed() const { return m_Speed; }
    // Radians added every frame, whatever its length.
    void SetRotationSpeed(float radians) { m_RotationSpeed = radians; }

    const CFlightPoint& GetStartPoint() const { return m_Start; }
    const CFlightPoint& GetEndPoint() const { return m_End; }
    CFlightPayload& GetPayload() { return m_Payload; }
    size_t GetTrailCount() const { return m_Trails.size(); }
    mw::misc::anim::CParticleSystem& GetTrail(size_t index) { return *m_Trails[index].System; }

private:
    struct Trail
    {
        std::unique_ptr<mw::misc::anim::CParticleSystem> System;
        // The description's emitter area as loaded, unscaled.
        float EmitterWidth = 0.0f;
        float EmitterHeight = 0.0f;
    };

    void Step(uint32_t elapsedMs);
    void SetTrailsEmitting(bool emitting);
    bool AllTrailsLive() const;

    std::vector<Trail> m_Trails;
    CFlightPoint m_Start;
    CFlightPoint m_End;
    bool m_Flying = false;
    // Set by Start, cleared by the first update that finds the flight arrived.
    bool m_PayloadShown = false;
    float m_Speed = 700.0f;
    float m_RotationSpeed = 0.0f;
    float m_Angle = 0.0f;
    // 0 to 1 of the way.
    float m_Progress = 0.0f;
    // Screen pixels.
    float m_Remaining = 0.0f;
    CFlightPayload m_Payload;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
};

} // namespace game
