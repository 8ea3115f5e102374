#pragma once

// The particles that follow the pointer while a gesture is dragged: sparks
// while the drag goes on, a fog where it was given up, a glow where it
// succeeded. Points are virtual-screen units.

#include <array>
#include <cstdint>
#include <memory>

#include "core/Point.h"

namespace mw::graphics
{
class CRenderer;
}

namespace mw::misc::anim
{
class CParticleSystem;
}

namespace game
{

class CGestureTrail
{
public:
    enum EMode : int32_t
    {
        Following = 0,
        Cancelled = 1,
        Finished = 2,
    };

    static constexpr const char* kSystemNames[3] = {"item_trail03", "hint_fog", "z83_item_trail02"};

    // Loads the three systems; one whose description is missing is reported
    // and left out.
    CGestureTrail();
    ~CGestureTrail();
    CGestureTrail(const CGestureTrail&) = delete;
    CGestureTrail& operator=(const CGestureTrail&) = delete;

    // A drag began at the point: the system cursor hides and every system
    // starts over there, emitting.
    void Start(mw::core::CPointF point);
    // While following, the emitters go to the point.
    void Move(mw::core::CPointF point);
    // The emitters stop and the system cursor shows again.
    void Cancel() { Stop(Cancelled); }
    void Finish() { Stop(Finished); }
    void Update();
    // Only the system of the mode, and only once a drag has begun.
    void Render(mw::graphics::CRenderer& renderer);
    void SetScale(float scale);

    EMode GetMode() const { return m_Mode; }
    bool IsActive() const { return m_Active; }
    // Null when its description failed to load.
    mw::misc::anim::CParticleSystem* GetSystem(int32_t index) const;

private:
    void Stop(EMode mode);

    std::array<std::unique_ptr<mw::misc::anim::CParticleSystem>, 3> m_Systems;
    EMode m_Mode = Following;
    // False until the first drag.
    bool m_Active = false;
};

} // namespace game
