#pragma once

#include "anim/Clip.h"
#include "qe/SceneObject.h"

namespace qe
{

// An animation clip of the clip library placed in a scene. The clip's own
// position, size, rotation, tint and flips are the object's. A clip marked
// playing when it is first shown starts at the end of its animation, without
// its sounds; Play runs it from the start.
class CClipObject : public CSceneObject
{
public:
    static constexpr int kKind = KindClip;

    // Clip flag bits.
    static constexpr uint8_t kUseAlpha = 1;
    static constexpr uint8_t kPlaying = 2;
    static constexpr uint8_t kPrepared = 4;

    // record: the header of a clip record, or null for an empty clip.
    CClipObject(CScene* scene, const uint8_t* record);

    // Prepares, then advances the clip while it plays.
    void Update() override;
    // The template rectangle; with use alpha, the visible pixels of the
    // clip's pictures and nested clips.
    bool HitTest(int x, int y) override;
    int GetKind() const override { return kKind; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override { m_Clip.SetPosition({x, y}); }
    mw::core::CPointF GetPosition() const override { return m_Clip.GetPosition(); }
    mw::core::CPointF GetSize() const override { return {m_Clip.GetSize().Width, m_Clip.GetSize().Height}; }
    void SetSize(float width, float height) override { m_Clip.SetSize({width, height}); }
    float GetAngle() const override { return m_Clip.GetRotation(); }
    void SetAngle(float radians) override { m_Clip.SetRotation(radians); }
    // Adds the playing bit to the state word.
    void SaveState(CStateWriter& writer) const override;
    // Playing from the saved bit, then prepared.
    bool LoadState(CStateReader& reader) override;
    void DrawSelf(mw::graphics::CRenderer& renderer) override;

    // Runs the animation from its start, sounds included.
    void Play();
    // Stops and holds the clip at time 0.
    void Stop();
    void SetTime(int32_t ms) { m_Clip.SetTime(ms); }
    // The longest length among the clip's objects that do not repeat; -1 when none.
    int32_t GetDuration() const;
    const mw::graphics::CColor& GetColor() const { return m_Clip.GetColor(); }
    void SetColor(const mw::graphics::CColor& color) { m_Clip.SetColor(color); }
    bool IsPlaying() const { return (m_ClipFlags & kPlaying) != 0; }
    bool UsesAlpha() const { return (m_ClipFlags & kUseAlpha) != 0; }
    mw::misc::anim::CClip& GetClip() { return m_Clip; }

private:
    CClipObject(const CClipObject& other);
    // Once: poses the clip silently at its start, or at its end when it plays.
    void Prepare();

    mw::misc::anim::CClip m_Clip;
    uint8_t m_ClipFlags = 0;
};

} // namespace qe
