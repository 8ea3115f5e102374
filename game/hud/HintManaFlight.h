#pragma once

#include <cstdint>
#include <memory>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/SelfScalingClip.h"

namespace mw::core
{
class CSettingsGroup;
}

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

class CHintButton;

// The clip that flies with a particle trail from a taken hint mana to the
// hint button: straight at a constant speed from a point of the top view's
// scene to a point 30 design units above the button, whose end follows the
// button while it moves.
class CHintManaFlight
{
public:
    // Without trail, clip or speed until ReadSettings.
    CHintManaFlight();
    ~CHintManaFlight();
    CHintManaFlight(const CHintManaFlight&) = delete;
    CHintManaFlight& operator=(const CHintManaFlight&) = delete;

    // The settings element of the hint mana file: clip_id, particles_id and
    // speed_pixels_per_second (a missing, zero or unreadable speed keeps 700
    // and is reported, so that every flight arrives).
    void ReadSettings(const mw::core::CSettingsGroup& settings);
    void SetHintButton(CHintButton* button) { m_Button = button; }
    // The view whose scene the start points are in (not owned).
    void SetSceneView(qe::CSceneView* view) { m_View = view; }

    // The clip of the settings when there is one, else the given one, from
    // the point of the top scene.
    void Launch(const mw::core::CFixedString88& clipId, mw::core::CPointF sceneStart);
    void Update(uint32_t elapsedMs);
    // Flying, or its trail still has particles.
    bool IsRunning() const;
    bool IsFlying() const { return m_Flying; }
    // Design units left to the end.
    float GetRemainingDistance() const;
    void Resize(int32_t width, int32_t height, float scale);
    void Render(mw::graphics::CRenderer& renderer);

    float GetSpeed() const { return m_Speed; }
    const mw::core::CFixedString88& GetClipId() const { return m_ClipId; }
    // Design units from the design centre.
    mw::core::CPointF GetEnd() const { return m_End; }
    mw::core::CPointF GetTarget() const { return m_Target; }
    // Screen pixels.
    mw::core::CPointF GetPosition() const;

private:
    // Design units from the design centre.
    mw::core::CPointF StartRelative() const;

    // From the settings; replaces the place's flight clip when not empty.
    mw::core::CFixedString88 m_ClipId;
    // Not owned.
    CHintButton* m_Button = nullptr;
    // The button's last seen centre, design units from the design centre.
    mw::core::CPointF m_Target;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;

    CSelfScalingClip m_Payload;
    std::unique_ptr<mw::misc::anim::CParticleSystem> m_Trail;
    float m_TrailEmission = 0.0f;
    // Design units per second.
    float m_Speed = 700.0f;
    // Scene units of the view's scene.
    mw::core::CPointF m_Start;
    // Design units from the design centre.
    mw::core::CPointF m_End;
    // Design units travelled.
    float m_Travelled = 0.0f;
    bool m_Flying = false;
    // Not owned.
    qe::CSceneView* m_View = nullptr;
};

} // namespace game
