#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/minigames/Minigame.h"

namespace qe
{
class CClipObject;
class CGroupObject;
class CSceneObject;
} // namespace qe

namespace game
{

// Find and click ("pick_ten_game"): the children of the "click_group"
// groups are scattered over the scene. A click on one hides it, plays the
// clip of the same id from the "clip_group" of the same position in its
// place, plays the "effect_clip" at the click point and counts it in the
// "sign_clip"'s text ("%d / 10", ten minus those left). When none is left
// the block completes. The state is the objects' own visibility, which the
// quest saves: a restored game counts again.
class CPickTenGame : public CMinigame
{
public:
    CPickTenGame() = default;

    // Completes the block; what is not yet picked stays.
    void Skip() override;
    void Attach(qe::CSceneView& view) override;
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    // The hand over a pickable object; never taken.
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;

    // Pickable objects still shown.
    int32_t GetRemaining() const { return m_Remaining; }
    // The counter's text as last written ("3 / 10").
    const std::string& GetCounterText() const { return m_CounterText; }

protected:
    void LoadSettings() override;

private:
    // The first shown child of the click groups under the screen point, in
    // group and child order; null for none. `group` gets its group's index.
    qe::CSceneObject* PickableAt(mw::core::CPointF screen, mw::core::CPointF& scene, size_t& group) const;
    void WriteCounter();
    void LogParts() const;

    // Attached view; null when detached.
    qe::CSceneView* m_View = nullptr;
    // The scene's (not owned), in argument order; the clip groups pair with
    // the click groups by position.
    std::vector<qe::CGroupObject*> m_ClickGroups;
    std::vector<qe::CGroupObject*> m_ClipGroups;
    // The scene's; null without the argument.
    qe::CClipObject* m_Effect = nullptr;
    int32_t m_Remaining = 0;
    qe::CClipObject* m_Sign = nullptr;
    std::string m_CounterText;
};

} // namespace game
