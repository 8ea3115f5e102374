#pragma once

// Eyes that watch the player: a clip of the scene shows three eyes whose
// pupils follow the pointer. A decoration, not a puzzle: it takes no clicks,
// draws nothing of its own, plays no music, and ends only when its block is
// completed or skipped by name. It never counts as a minigame the player is
// working on: the HUD stays out of minigame mode for it, the skip button
// passes it by, and the hint system does not see it.
//
// Settings ("properties/minigames/" + the block's "settings"), below the
// document's first element: "settings" names the clip ("object_id"); "eye"
// and the two elements after it give each eye's "center_pos" (scene
// units), "radius" (how far the pupil may move), "max_radius" (the pointer
// distance at which it gets there) and "eye_clip_id" (the pupil, an image
// object of the clip). The clip is to be placed so that its own units are
// the scene's. A missing clip, a missing eye, a pupil the clip lacks and a
// max_radius that is not above 0 are reported ("game", level 3); the eyes
// that are whole still move, the others stay as the clip draws them.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Point.h"
#include "game/minigames/Minigame.h"

namespace mw::misc::anim
{
class CImageObject;
}

namespace game
{

class CWatchEyes : public CMinigame
{
public:
    static constexpr size_t kEyeCount = 3;

    struct SEye
    {
        // An image object of the clip; not owned. Null when the settings
        // name none the clip has: the eye is then left out.
        mw::misc::anim::CImageObject* pupil = nullptr;
        mw::core::CPointF centre;
        float radius = 0.0f;
        // Positive for every eye that moves.
        float maxRadius = 0.0f;
    };

    // Where a pupil goes for a scene point: toward the point, as far as
    // min(distance, maxRadius) / maxRadius x radius from the centre. The
    // centre itself for a maxRadius that is not positive.
    static mw::core::CPointF PupilPosition(const SEye& eye, mw::core::CPointF point);

    void Skip() override { Complete(); }
    void Attach(qe::CSceneView& view) override;
    void Detach() override { m_View = nullptr; }
    void Update(int32_t ms) override { (void)ms; }
    void Render(mw::graphics::CRenderer& renderer) override { (void)renderer; }
    // Clicks pass through to the scene.
    bool OnMouseClick(mw::core::CPointF point) override
    {
        (void)point;
        return false;
    }
    // Moves the pupils; always false, so that the move goes on to the game.
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    // Never available: nothing to play, skip or be helped with.
    bool IsAvailable() const override { return false; }

    // The eyes that move, in the settings' order.
    size_t GetEyeCount() const { return m_EyeCount; }
    const SEye& GetEye(size_t index) const { return m_Eyes[index]; }

protected:
    void LoadSettings() override;

private:
    // The scene clip that holds the eyes, logged for the real-window tests.
    void LogClip() const;

    qe::CSceneView* m_View = nullptr;
    // The scene's; not owned. Null until the settings name a clip of the scene.
    qe::CSceneObject* m_Clip = nullptr;
    std::array<SEye, kEyeCount> m_Eyes{};
    size_t m_EyeCount = 0;
};

} // namespace game
