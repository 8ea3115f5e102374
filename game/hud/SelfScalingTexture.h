#pragma once

#include "game/hud/SelfScalingRenderObject.h"

namespace mw::graphics
{
class CSurface;
}

namespace game
{

// A declared texture's first frame drawn into its placement, turned about
// its drawn centre by a positive angle.
class CSelfScalingTexture : public CSelfScalingRenderObject
{
public:
    // Then the placement takes the surface's size.
    void CreateRect(int32_t kind, qe::CScene* scene) override;
    // The declared surface of the name; an undeclared one is reported and
    // leaves no surface.
    bool Load(const mw::core::CFixedString& name) override;
    // A scene image gives its surface and its position.
    void AssignFromSceneObject(qe::CSceneObject& object) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    void SetRotation(float angle) override { m_Angle = angle; }

    // Not owned; null for none.
    mw::graphics::CSurface* GetSurface() const { return m_Surface; }
    float GetRotation() const { return m_Angle; }

private:
    // The placement takes the surface's size.
    void SizeToSurface();

    mw::graphics::CSurface* m_Surface = nullptr;
    // Radians; only angles above 0.0001 turn the drawing.
    float m_Angle = 0.0f;
};

} // namespace game
