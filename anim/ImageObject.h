#pragma once

#include <memory>

#include "anim/ClipObject.h"

namespace mw::graphics
{
class CSurface;
}

namespace mw::misc::anim
{

// A clip object that draws a surface (a still or an animated image) onto
// its quad. Small changes of the pose (below 0.1 in position and quad, up to
// 0.001 in rotation) are ignored, so an object that barely moves keeps its
// corners. The animation time restarts on every Play and runs with the
// frame delta, whatever the play state.
class CImageObject : public CClipObject
{
public:
    // No surface, zero pose, white.
    CImageObject() = default;
    // The named surface of the texture manager, its size centred on the position.
    explicit CImageObject(const char* surfaceName);
    CImageObject(const CImageObject& other) = default;

    void Render(graphics::CRenderer& renderer) override;
    // Animation time += the frame delta.
    void Advance() override;
    const char* GetResourceName() const override;
    core::CPointF GetPosition() const override { return m_Position; }
    void SetPosition(core::CPointF point) override;
    void SetQuad(const core::CPointF points[4]) override;
    void GetQuad(core::CPointF out[4]) const override;
    // The surface's size, centred.
    void ResetQuad() override;
    void SetRotation(float radians) override;
    float GetRotation() const override { return m_Rotation; }
    void SetColor(const graphics::CColor& color) override { m_Color = color; }
    graphics::CColor GetColor() const override { return m_Color; }
    void SetAdditive(bool additive) override { m_Additive = additive; }
    bool IsAdditive() const override { return m_Additive; }
    uint32_t GetFlipFlags() const override { return m_FlipFlags; }
    void SetFlipFlags(uint32_t flags) override;
    uint32_t GetUserFlags() const override { return 0; }
    void SetUserFlags(uint32_t) override {}
    // The template's surface, then the base's pose.
    void LoadFromTemplate(const ObjectTemplate& objectTemplate, LoadPathHelper& pathFinder) override;
    const char* GetTypeName() const override { return kImageTypeName; }
    std::unique_ptr<CClipObject> Clone() const override;
    // The base's Play, and the animation starts again.
    void Play() override;

    // The texture manager's surface of the name (null when not declared); the quad stays.
    void SetImage(const char* name);
    // A surface given directly (not owned; null for none); the quad stays.
    void SetSurface(graphics::CSurface* surface) { m_Surface = surface; }
    graphics::CSurface* GetSurface() const { return m_Surface; }
    int32_t GetElapsed() const { return m_Elapsed; }
    // The corners last drawn: top left, top right, bottom right, bottom left
    // of the surface, with the flips applied.
    const core::CPointF* GetCorners() const { return m_Corners; }

private:
    void UpdateCorners();

    graphics::CSurface* m_Surface = nullptr;
    core::CPointF m_Position;
    // Relative to the position.
    core::CPointF m_Quad[4];
    float m_Rotation = 0.0f;
    graphics::CColor m_Color = graphics::kColorWhite;
    // Milliseconds of the surface's animation.
    int32_t m_Elapsed = 0;
    core::CPointF m_Corners[4];
    uint8_t m_FlipFlags = 0;
    bool m_Additive = false;
    // The corners must be computed again before drawing.
    bool m_Dirty = false;
};

} // namespace mw::misc::anim
