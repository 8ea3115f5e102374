#pragma once

#include <cstdint>
#include <memory>

#include "anim/ClipObject.h"
#include "anim/ParticleSystem.h"
#include "core/FixedString.h"
#include "core/Point.h"
#include "graphics/Color.h"

namespace mw::misc::anim
{

// The clip object that shows a particle system inside a clip: keypoints
// place, turn, scale and tint the emitter, and their user flags start (bit
// 0), restart (bit 1) and stop (bit 2) the emission. The quad scales either
// the emitter (its size and, with the area, its rate) or, with the scale
// flag, the drawing of an attached emitter. A detached emitter stays where
// it was made and is carried to the object by the drawing transform.
class CParticleObject : public CClipObject
{
public:
    // Keypoint user flag bits.
    static constexpr uint32_t kUserStart = 0x1;
    static constexpr uint32_t kUserRestart = 0x2;
    static constexpr uint32_t kUserStop = 0x4;
    // The quad's size stands for at least this many units per side.
    static constexpr float kMinTemplateSize = 50.0f;

    // No description, the system on a new clock in the root group.
    CParticleObject();
    // As above, then LoadParticle(name).
    explicit CParticleObject(const core::CFixedString& name);
    ~CParticleObject() override = default;

    void Render(graphics::CRenderer& renderer) override;
    // The particle system's frame.
    void Advance() override;
    // The loaded description's name.
    const char* GetResourceName() const override;
    core::CPointF GetPosition() const override { return m_Position; }
    void SetPosition(core::CPointF point) override;
    void SetQuad(const core::CPointF points[4]) override;
    void GetQuad(core::CPointF out[4]) const override;
    void ResetQuad() override;
    void SetRotation(float radians) override;
    float GetRotation() const override { return m_Rotation; }
    void SetColor(const graphics::CColor& color) override { m_Color = color; }
    graphics::CColor GetColor() const override { return m_Color; }
    void SetAdditive(bool additive) override { m_System.SetAdditive(additive); }
    bool IsAdditive() const override { return m_System.IsAdditive(); }
    uint32_t GetFlipFlags() const override { return m_FlipFlags; }
    void SetFlipFlags(uint32_t flags) override { m_FlipFlags = flags; }
    uint32_t GetUserFlags() const override { return m_UserFlags; }
    void SetUserFlags(uint32_t flags) override;
    void RefreshResources() override { m_System.RefreshTexture(); }
    void LoadFromTemplate(const ObjectTemplate& objectTemplate, LoadPathHelper& pathFinder) override;
    const char* GetTypeName() const override { return kParticleTypeName; }
    std::unique_ptr<CClipObject> Clone() const override;
    void Play() override;

    // Starts over with the named description (an empty name keeps the
    // current one) and pre-runs it; its rate and emitter size become the
    // template values the quad scales.
    void LoadParticle(const core::CFixedString& name);

    CParticleSystem& GetSystem() { return m_System; }
    const CParticleSystem& GetSystem() const { return m_System; }
    int32_t GetPreRun() const { return m_PreRun; }
    bool IsAttached() const { return m_Attached != 0; }
    bool HasScaleFlag() const { return m_ScaleWithQuad != 0; }
    core::CPointF GetScale() const { return {m_ScaleX, m_ScaleY}; }

protected:
    CParticleObject(const CParticleObject& other) = default;

private:
    // Hands the stored position, rotation and quad to the system again.
    void ApplyPlacement();
    // Sets the scale and hands the quad it gives to SetQuad.
    void ResetQuadTo(float scaleX, float scaleY);
    // Pre-runs the system by the object's pre-run time, as every (re)start does.
    void PreRun() { m_System.Advance(m_PreRun, 20); }

    CParticleSystem m_System;
    // Radians.
    float m_Rotation = 0.0f;
    graphics::CColor m_Color = graphics::kColorWhite;
    // Milliseconds simulated at each start.
    int32_t m_PreRun = 0;
    // The quad's size over the template emitter's size.
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    // The description's emitter size and rate, as loaded.
    float m_TemplateWidth = 0.0f;
    float m_TemplateHeight = 0.0f;
    float m_TemplateEmission = 0.0f;
    uint32_t m_FlipFlags = 0;
    uint32_t m_UserFlags = 0;
    core::CPointF m_Position;
    // 1: the quad scales the drawing (of an attached emitter) instead of the emitter.
    uint8_t m_ScaleWithQuad = 0;
    // 1: the emitter follows the object; 0: it stays where it was made.
    uint8_t m_Attached = 1;
};

} // namespace mw::misc::anim
