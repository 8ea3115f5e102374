#pragma once

#include <memory>

#include "anim/Clip.h"
#include "anim/ClipObject.h"
#include "core/FixedString.h"

namespace mw::misc::anim
{

// A clip object that embeds a whole nested clip: the outer keypoints move,
// size, turn and tint it as one, while the nested clip keeps its own objects
// and times and follows every time-control call of the outer object.
class CClipViewObject : public CClipObject
{
public:
    CClipViewObject() = default;
    CClipViewObject(const CClipViewObject& other) = default;

    // The nested clip, when visible.
    void Render(graphics::CRenderer& renderer) override;
    // The nested clip's Update.
    void Advance() override;
    const char* GetResourceName() const override { return m_Name.c_str(); }
    core::CPointF GetPosition() const override { return m_Clip.GetPosition(); }
    void SetPosition(core::CPointF point) override { m_Clip.SetPosition(point); }
    // The nested clip takes the quad's width and height as its size.
    void SetQuad(const core::CPointF points[4]) override;
    // The nested size, centred.
    void GetQuad(core::CPointF out[4]) const override;
    // The nested template rectangle's size.
    void ResetQuad() override;
    void SetRotation(float radians) override { m_Clip.SetRotation(radians); }
    float GetRotation() const override { return m_Clip.GetRotation(); }
    void SetColor(const graphics::CColor& color) override { m_Clip.SetColor(color); }
    graphics::CColor GetColor() const override { return m_Clip.GetColor(); }
    void SetAdditive(bool additive) override { m_Clip.SetAdditive(additive); }
    bool IsAdditive() const override { return m_Clip.IsAdditive(); }
    uint32_t GetFlipFlags() const override { return m_Clip.GetFlipFlags(); }
    void SetFlipFlags(uint32_t flags) override { m_Clip.SetFlipFlags(flags); }
    void AddFlipFlags(uint32_t flags) override { m_Clip.SetFlipFlags(m_Clip.GetFlipFlags() | flags); }
    void RemoveFlipFlags(uint32_t flags) override { m_Clip.SetFlipFlags(m_Clip.GetFlipFlags() & ~flags); }
    uint32_t GetUserFlags() const override { return 0; }
    void SetUserFlags(uint32_t) override {}
    void RefreshResources() override { m_Clip.RefreshResources(); }
    // Loads the named nested clip at its own size, then takes the base's pose.
    void LoadFromTemplate(const ObjectTemplate& objectTemplate, LoadPathHelper& pathFinder) override;
    const char* GetTypeName() const override { return kClipTypeName; }
    std::unique_ptr<CClipObject> Clone() const override;
    // The base's operation, then the same on the nested clip.
    void SetMuted(bool muted) override;
    void StopSounds() override;
    void Seek(int32_t ms, bool apply, const CClipFrame& frame) override;
    void SetTime(int32_t ms, bool apply, const CClipFrame& frame) override;
    void Play() override;
    void Pause() override;
    void Stop() override;

    CClip& GetClip() { return m_Clip; }
    const CClip& GetClip() const { return m_Clip; }
    const core::CFixedString88& GetClipName() const { return m_Name; }

private:
    // The nested clip's template name.
    core::CFixedString88 m_Name;
    CClip m_Clip;
};

} // namespace mw::misc::anim
