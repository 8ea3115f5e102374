#pragma once

#include "graphics/Color.h"
#include "qe/SceneObject.h"

namespace qe
{

// The part a picture and a video share: a centre, a size, an angle and a
// tint of their own, which place and turn what they draw.
class CPlacedObject : public CSceneObject
{
public:
    using CSceneObject::CSceneObject;

    void SetPosition(float x, float y) override { m_Centre = {x, y}; }
    mw::core::CPointF GetPosition() const override { return m_Centre; }
    mw::core::CPointF GetSize() const override { return m_Size; }
    void SetSize(float width, float height) override { m_Size = {width, height}; }
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float radians) override { m_Angle = radians; }

    const mw::graphics::CColor& GetColor() const { return m_Color; }
    void SetColor(const mw::graphics::CColor& color) { m_Color = color; }

protected:
    CPlacedObject(const CPlacedObject& other) = default;
    // Reads centre, size, angle and colour from a body at the given offsets.
    void ReadPlacement(const uint8_t* body, size_t centre, size_t size, size_t angle, size_t color);

    mw::core::CPointF m_Centre;
    mw::core::CPointF m_Size;
    // Radians.
    float m_Angle = 0.0f;
    mw::graphics::CColor m_Color = mw::graphics::kColorWhite;
};

} // namespace qe
