#pragma once

#include "game/hud/SelfScalingRect.h"

namespace game
{

// A placement relative to the design centre (960, 540): it keeps its
// distance from the middle of the real screen in design units times the
// scale, so on screens wider than 16:9 the design area stays centred.
class CSelfScalingGUIRect : public CSelfScalingRect
{
public:
    // A design point: the offset becomes point - (960, 540).
    void SetPosition(mw::core::CPointF point) override;
    // Already relative to the design centre.
    void SetRelativePosition(mw::core::CPointF point) override { m_Offset = point; }
    void Recompute() override;

    // The centre in design units from the real screen's top-left corner.
    mw::core::CPointF GetScreenPosition() const;
    mw::core::CPointF GetOffset() const { return m_Offset; }

private:
    // From the design centre, design units.
    mw::core::CPointF m_Offset;
};

} // namespace game
