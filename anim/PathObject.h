#pragma once

#include <memory>

#include "anim/ClipObject.h"
#include "anim/PathSpline.h"

namespace mw::misc::anim
{

// The clip object that carries one path of a clip. Its pose is the spline's
// placement; it takes no colour, flips or user flags. Clips hold their paths
// by value, build them before their other objects and do not draw them;
// objects that follow a path point at it.
class CPathObject : public CClipObject
{
public:
    CPathObject() = default;
    CPathObject(const CPathObject& other) = default;

    // When visible, the curve drawn in yellow (a debugging aid).
    void Render(graphics::CRenderer& renderer) override;
    core::CPointF GetPosition() const override { return m_Spline.GetPlacement().m_Position; }
    void SetPosition(core::CPointF point) override;
    void SetQuad(const core::CPointF points[4]) override;
    void GetQuad(core::CPointF out[4]) const override;
    void ResetQuad() override {}
    void SetRotation(float radians) override;
    float GetRotation() const override { return m_Spline.GetPlacement().m_Angle; }
    void SetColor(const graphics::CColor&) override {}
    graphics::CColor GetColor() const override { return graphics::kColorWhite; }
    void SetAdditive(bool) override {}
    bool IsAdditive() const override { return false; }
    uint32_t GetFlipFlags() const override { return 0; }
    void SetFlipFlags(uint32_t) override {}
    uint32_t GetUserFlags() const override { return 0; }
    void SetUserFlags(uint32_t) override {}
    core::COrientedRect GetPlacement() const override { return m_Spline.GetPlacement(); }
    // Within 3 units of the curve.
    bool HitTest(core::CPointF point) const override;
    // The base's pose (which becomes the placement), the closed flag, then the points.
    void LoadFromTemplate(const ObjectTemplate& objectTemplate, LoadPathHelper& pathFinder) override;
    const char* GetTypeName() const override { return kPathTypeName; }
    std::unique_ptr<CClipObject> Clone() const override;

    CPathSpline& GetSpline() { return m_Spline; }
    const CPathSpline& GetSpline() const { return m_Spline; }

private:
    CPathSpline m_Spline;
};

} // namespace mw::misc::anim
