#pragma once

#include "qe/PlacedObject.h"

namespace mw::graphics
{
class CSurface;
}

namespace qe
{

// A picture: a declared surface (still or animated) drawn centred on a
// scene point at a size and angle, tinted and flipped. Its animation runs
// on its quest's clock group. Clicks count only on visible pixels.
class CImageObject : public CPlacedObject
{
public:
    static constexpr int kKind = KindImage;

    // Flip bits.
    static constexpr uint16_t kFlipHorizontal = 1;
    static constexpr uint16_t kFlipVertical = 2;

    // record: the header of an image record, or null for a plain image.
    CImageObject(CScene* scene, const uint8_t* record);

    // Advances the animation of a surface of 2 or more frames unless paused.
    void Update() override;
    bool HitTest(int x, int y) override;
    int GetKind() const override { return kKind; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void DrawSelf(mw::graphics::CRenderer& renderer) override;

    // The surface's animation length divided by the speed; 0 without a surface.
    int32_t GetDuration() const;
    // Animation time 0.
    void Rewind() { m_AnimationTime = 0; }
    mw::graphics::CSurface* GetSurface() const { return m_Surface; }
    uint16_t GetFlipFlags() const { return m_FlipFlags; }
    int32_t GetAnimationTime() const { return m_AnimationTime; }

private:
    CImageObject(const CImageObject& other) = default;
    // The frame shown now: -1 for a surface of fewer than 2 frames.
    int CurrentFrame() const;

    // Null when the image id is not declared: nothing is drawn or hit.
    mw::graphics::CSurface* m_Surface = nullptr;
    uint16_t m_FlipFlags = 0;
    // Milliseconds.
    int32_t m_AnimationTime = 0;
    float m_Speed = 1.0f;
    bool m_Paused = false;
};

// Whether pixel (x, y) of the frame of the surface is visible: through the
// texture alpha masks when they are loaded, else through the surface's pixel
// copy (made on first need) when its alpha byte is not 0.
bool IsSurfacePixelVisible(mw::graphics::CSurface* surface, int x, int y, int frame);

} // namespace qe
