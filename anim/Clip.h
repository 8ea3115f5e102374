#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "anim/ClipFrame.h"
#include "anim/ClipObject.h"
#include "anim/PathObject.h"
#include "core/FixedString.h"
#include "core/Point.h"
#include "graphics/Color.h"
#include "graphics/Renderer.h"

namespace mw::misc::anim
{

// A drawn size in the caller's units.
struct ClipSize
{
    float Width = 0.0f;
    float Height = 0.0f;
};

// One playing instance of a clip template of the clip library: it owns the
// objects built from the template (image, text, particle and nested-clip
// objects, in drawing order) and the template's paths, places the whole clip
// on screen (position of the template rectangle's centre, size, rotation,
// flips, tint, additive blending), clips drawing to the template rectangle,
// and forwards time and sound control to every object. Callers usually hold
// clips through a shared pointer and drive them once per frame with Update
// and Render. Times are milliseconds of the objects' clocks; coordinates are
// those of whoever draws the clip.
//
// An absolute-transform template keeps its objects in screen coordinates:
// placement changes move, turn and rescale the objects themselves, and
// drawing does not transform them.
class CClip
{
public:
    // Nested clips deeper than this are not loaded (logged on "anim").
    static constexpr int kMaxNesting = 16;

    // Empty: no objects or paths, placement 0, white, no flips, no flags.
    CClip();
    // Clones every object and copies the paths and placement; objects that
    // follow a path follow the copy's path of the same name.
    CClip(const CClip& other);
    CClip& operator=(const CClip&) = delete;
    ~CClip();

    // Replaces the content with a new instance of the named template, posed
    // at time 0 and playing. With resetPlacement the clip takes the
    // template's size at position (0, 0), rotation 0, white, no flips and no
    // flags; otherwise the placement stays. False, and an empty clip, when
    // the library has no such template or the template would contain itself.
    bool Load(const core::CFixedString& name, bool resetPlacement);
    // Deletes the objects and paths; the placement stays.
    void Clear();

    void Render(graphics::CRenderer& renderer);
    // Per frame: every object's Advance, then its keypoint step.
    void Update();
    // Every object, from the last to the first, moves to ms and applies it.
    void SetTime(int32_t ms);
    // As SetTime, and keypoint events (sounds) at exactly ms fire again.
    void Seek(int32_t ms);
    // Play, Pause and Stop of every object, from the last to the first.
    // Stop stops the sounds and shows time 0; Stop, Seek(0), Play restarts.
    void Play();
    void Pause();
    void Stop();
    void StopSounds();
    void SetMuted(bool muted);
    void SetAdditive(bool additive) { m_Additive = additive; }
    void SetPosition(core::CPointF position);
    // Radians.
    void SetRotation(float radians);
    void SetSize(const ClipSize& size);
    // The tint; objects keep their own colours.
    void SetColor(const graphics::CColor& color) { m_Color = color; }
    // kFlipHorizontal, kFlipVertical.
    void SetFlipFlags(uint32_t flags) { m_FlipFlags = flags; }
    // The first object whose template name is the text, or null (paths are not searched).
    CClipObject* FindObject(const char* name) const;
    // Resources of every object, then of every path, looked up again.
    void RefreshResources();
    // The frame the objects' keypoint steps use: the placement for an
    // absolute-transform clip, else the identity.
    CClipFrame GetFrame() const;

    const std::vector<std::unique_ptr<CClipObject>>& GetObjects() const { return m_Objects; }
    const std::vector<CPathObject>& GetPaths() const { return m_Paths; }
    core::CPointF GetPosition() const { return m_Position; }
    const ClipSize& GetSize() const { return m_Size; }
    float GetRotation() const { return m_Rotation; }
    const graphics::CColor& GetColor() const { return m_Color; }
    uint32_t GetFlipFlags() const { return m_FlipFlags; }
    const graphics::RectF& GetTemplateRect() const { return m_TemplateRect; }
    // Empty until Load succeeds.
    const core::CFixedString88& GetTemplateName() const { return m_TemplateName; }
    bool IsAdditive() const { return m_Additive; }
    bool IsMuted() const { return m_Muted; }
    bool IsAbsoluteTransform() const { return m_AbsoluteTransform; }

private:
    // The clip's drawing transform: the template rectangle's centre to the
    // origin, scale (with the flips), rotation, position.
    core::CMatrix3 BuildMatrix() const;
    // Walks the objects from the last to the first.
    template <typename F>
    void ForEachBackwards(F&& act);

    // Drawing order: first drawn first.
    std::vector<std::unique_ptr<CClipObject>> m_Objects;
    // Built before the objects; objects that follow a path point in here,
    // so the vector is never grown after they are made.
    std::vector<CPathObject> m_Paths;
    graphics::RectF m_TemplateRect;
    core::CFixedString88 m_TemplateName;
    // Where the template rectangle's centre is drawn.
    core::CPointF m_Position;
    ClipSize m_Size;
    float m_Rotation = 0.0f;
    graphics::CColor m_Color = graphics::kColorWhite;
    uint32_t m_FlipFlags = 0;
    bool m_Additive = false;
    bool m_Muted = false;
    bool m_AbsoluteTransform = false;
};

} // namespace mw::misc::anim
