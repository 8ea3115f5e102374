#pragma once

#include "qe/SceneObject.h"

namespace qe
{

// A polygon of scene points that takes clicks and draws nothing. Its
// position is the mean of its corners and its size their bounding box; it
// cannot be moved, resized or turned.
class CAreaObject : public CSceneObject
{
public:
    static constexpr int kKind = KindArea;

    // record: the header of an area record, or null for an area without points.
    CAreaObject(CScene* scene, const uint8_t* record);

    void Update() override {}
    // Even-odd test of a horizontal line through the point; a point on the
    // outline hits. Fewer than 3 corners never hit.
    bool HitTest(int x, int y) override;
    int GetKind() const override { return kKind; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float, float) override {}
    mw::core::CPointF GetPosition() const override;
    mw::core::CPointF GetSize() const override;
    void SetSize(float, float) override {}
    float GetAngle() const override { return 0.0f; }
    void SetAngle(float) override {}
    void DrawSelf(mw::graphics::CRenderer&) override {}

    uint32_t GetPointCount() const { return m_PointCount; }
    mw::core::CPointF GetPoint(uint32_t index) const;

private:
    CAreaObject(const CAreaObject& other) = default;

    // The corners in the record's body (in place).
    const uint8_t* m_Points = nullptr;
    uint32_t m_PointCount = 0;
};

} // namespace qe
