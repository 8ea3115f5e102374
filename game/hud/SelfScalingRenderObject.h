#pragma once

#include <cstdint>
#include <memory>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/Fader.h"
#include "game/hud/SelfScalingRect.h"

namespace mw::graphics
{
class CRenderer;
}

namespace mw::misc::anim
{
class CClip;
}

namespace qe
{
class CScene;
class CSceneObject;
}

namespace game
{

// A drawable of the HUD, the minigames or brewing that carries its own
// placement and fade state: a clip, a texture, or a scene object that its
// scene draws and that is only faded from outside. Holders create the
// placement (CreateRect), load the content, pass every new screen to the
// placement, position it, then Update and Render it each frame.
class CSelfScalingRenderObject
{
public:
    enum PlacementKind : int32_t
    {
        PlacementScene = 0,
        PlacementGUI = 1,
        // Before the first CreateRect.
        PlacementUnset = -1,
    };

    virtual ~CSelfScalingRenderObject() = default;

    // A new placement of the kind (a GUI one, or a scene one on the scene)
    // unless one of that kind is there; another kind is stored and the old
    // placement kept.
    virtual void CreateRect(int32_t kind, qe::CScene* scene);
    // The content of the name; false when there is none.
    virtual bool Load(const mw::core::CFixedString& name) = 0;
    // Only a texture takes a scene image's picture and place.
    virtual void AssignFromSceneObject(qe::CSceneObject& object) { (void)object; }
    virtual void Render(mw::graphics::CRenderer& renderer) { (void)renderer; }
    // Advances the fade.
    virtual void Update(uint32_t elapsedMs) { m_Fader.Update(elapsedMs); }
    virtual bool IsClip() const { return false; }
    // The owned clip; null but for the clip kind.
    virtual mw::misc::anim::CClip* GetClip() { return nullptr; }
    // The clip drawn, owned or inside a bound scene clip.
    virtual mw::misc::anim::CClip* GetAnimClip() { return nullptr; }
    // A point of the placement's own space (design or scene units) in the
    // logical rectangle; false without a placement.
    virtual bool HitTest(int x, int y) const;
    virtual bool HitTestF(float x, float y) const;
    // Both scales of the placement; nothing is recomputed.
    virtual void SetScale(float x, float y);
    // Radians.
    virtual void SetRotation(float angle) { (void)angle; }
    // At once, without a fade.
    virtual void Hide() { m_Fader.Hide(); }
    virtual void Show() { m_Fader.Show(); }
    // The placement moved: the drawn content follows it.
    virtual void OnPlacementChanged() {}

    // A design point (GUI placement) or scene point (scene placement).
    void SetPosition(mw::core::CPointF point);
    // Only a scene placement takes it.
    void SetScene(qe::CScene* scene);
    // Screen size in pixels and scale to the placement; the content follows.
    void SetScreen(int32_t width, int32_t height, float scale);

    CFader& GetFader() { return m_Fader; }
    const CFader& GetFader() const { return m_Fader; }
    // Null until CreateRect.
    CSelfScalingRect* GetRect() const { return m_Rect.get(); }
    int32_t GetPlacementKind() const { return m_PlacementKind; }

protected:
    CSelfScalingRenderObject() = default;
    CSelfScalingRenderObject(const CSelfScalingRenderObject&) = default;
    CSelfScalingRenderObject& operator=(const CSelfScalingRenderObject&) = default;

    // With a placement: the logical size, marked known, recomputed.
    void SetLogicalSize(float width, float height);
    // While the fader's alpha is below 255: pushes the renderer's colour and
    // replaces (not multiplies) its alpha by the fader's; true when pushed,
    // and the caller pops it after drawing.
    bool PushFadeColor(mw::graphics::CRenderer& renderer) const;

    CFader m_Fader;
    // Shared with copies of scene clips.
    std::shared_ptr<CSelfScalingRect> m_Rect;
    int32_t m_PlacementKind = PlacementUnset;
};

} // namespace game
