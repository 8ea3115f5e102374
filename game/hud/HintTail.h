#pragma once

#include <cstdint>
#include <memory>

#include "core/Point.h"
#include "game/hud/SelfScalingClip.h"

namespace mw::graphics
{
class CRenderer;
}

namespace mw::misc::anim
{
class CParticleSystem;
}

namespace qe
{
class CSceneView;
}

namespace game
{

// The particle tail that flies from the hint button to the hint's marker in
// a straight line at a constant speed. Its start is in design units from the
// screen's top-left corner, its end in the coordinates of a scene view's scene.
class CHintTail
{
public:
    // The particles "z83_hint_tail"; speed in design units per second.
    explicit CHintTail(float speed);
    ~CHintTail();
    CHintTail(const CHintTail&) = delete;
    CHintTail& operator=(const CHintTail&) = delete;

    void Launch(mw::core::CPointF start, mw::core::CPointF end);
    void Update(uint32_t elapsedMs);
    // The current point has not reached the end.
    bool IsRunning() const;
    void Render(mw::graphics::CRenderer& renderer);
    void Resize(int32_t width, int32_t height, float scale, mw::core::CPointF start);
    // Stops emitting and flying and hides the tail; the end now maps through the view.
    void OnSceneChanged(qe::CSceneView* view);

    bool IsVisible() const { return m_Visible; }
    bool IsFlying() const { return m_Flying; }
    mw::core::CPointF GetStart() const { return m_Start; }
    mw::core::CPointF GetEnd() const { return m_End; }
    // Screen pixels.
    mw::core::CPointF GetEmitterPoint() const;
    uint32_t GetDurationMs() const { return m_DurationMs; }

private:
    mw::core::CPointF EndOnScreen() const;
    void StopEmitting();

    std::unique_ptr<mw::misc::anim::CParticleSystem> m_Particles;
    // The description's own emission, restored on each launch.
    float m_Emission = 0.0f;
    mw::core::CPointF m_Start;
    mw::core::CPointF m_End;
    mw::core::CPointF m_Current;
    // Design units per second.
    float m_Speed;
    uint32_t m_ElapsedMs = 0;
    uint32_t m_DurationMs = 0;
    bool m_Visible = false;
    bool m_Flying = false;
    // Not owned; null maps the end by the scale alone.
    qe::CSceneView* m_View = nullptr;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
};

// The flight that carries the hint button's picture into the button when it
// is unlocked: a clip between two particle trails. Its start is in design
// units from the screen centre, its end in design units from the top-left corner.
class CHintTakeFlight
{
public:
    // The trails "z83_item_trail01" and "z83_item_trail02", the clip
    // "hint_normal_take"; speed in design units per second.
    explicit CHintTakeFlight(float speed);
    ~CHintTakeFlight();
    CHintTakeFlight(const CHintTakeFlight&) = delete;
    CHintTakeFlight& operator=(const CHintTakeFlight&) = delete;

    void Launch(mw::core::CPointF start, mw::core::CPointF end);
    void Update(uint32_t elapsedMs);
    bool IsRunning() const;
    void Render(mw::graphics::CRenderer& renderer);
    void Resize(int32_t width, int32_t height, float scale, mw::core::CPointF end);
    // Stops emitting and hides the flight; it keeps moving.
    void OnSceneChanged(qe::CSceneView* view);

    bool IsVisible() const { return m_Visible; }
    bool IsFlying() const { return m_Flying; }
    mw::core::CPointF GetEnd() const { return m_End; }
    uint32_t GetDurationMs() const { return m_DurationMs; }
    CSelfScalingClip& GetClip() { return m_Clip; }

private:
    mw::core::CPointF PointAt(uint32_t elapsedMs) const;
    void PlaceAt(mw::core::CPointF screenPoint);

    std::unique_ptr<mw::misc::anim::CParticleSystem> m_Trails[2];
    float m_Emission[2] = {0.0f, 0.0f};
    CSelfScalingClip m_Clip;
    mw::core::CPointF m_Start;
    mw::core::CPointF m_End;
    mw::core::CPointF m_Current;
    bool m_Flying = false;
    uint32_t m_ElapsedMs = 0;
    uint32_t m_DurationMs = 0;
    float m_Speed;
    bool m_Visible = false;
    // Stored, not used.
    qe::CSceneView* m_View = nullptr;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
};

// Milliseconds a straight flight between the points takes at the speed (design
// units per second): the longer of the two axes decides; 0 for a speed of 0 or less.
uint32_t FlightDurationMs(mw::core::CPointF from, mw::core::CPointF to, float speed);
// True when the points differ by 0.0001 or more on some axis.
bool PointsDiffer(mw::core::CPointF a, mw::core::CPointF b);

} // namespace game
