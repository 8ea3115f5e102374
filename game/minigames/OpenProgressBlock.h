#pragma once

// An area of a level scene that takes the player into the brewing room when
// clicked, until its block's conditions are met: then it completes itself.
// No puzzle: it draws nothing, never puts the HUD into minigame mode, and
// the skip button and "skip_minigame" leave it alone. Its one block key,
// "click_area", names the scene's area object that takes the clicks.

#include <cstdint>

#include "core/Point.h"
#include "game/minigames/Minigame.h"

namespace qe
{
class CAreaObject;
class CSceneView;
} // namespace qe

namespace game
{

class CGameWindow;
class CProgressSystem;

class COpenProgressCustomBlock : public CMinigame
{
public:
    // The recipe whose ingredients leave the HUD inventory on entering.
    static constexpr const char* kExtractedRecipe = "healing_potion";

    // The hint object while brewing has a cookable recipe, else null.
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override {}
    void Attach(qe::CSceneView& view) override { m_View = &view; }
    void Detach() override { m_View = nullptr; }
    // Completes in the first update with the conditions met.
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override { (void)renderer; }
    // Enters the brewing level when the click is on the area.
    bool OnMouseClick(mw::core::CPointF point) override;
    // The magnifier over the area.
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override
    {
        (void)width;
        (void)height;
        (void)scale;
    }
    // Never counts as a minigame the player is at.
    bool IsAvailable() const override { return false; }
    bool IsPuzzle() const override { return false; }

    bool IsDone() const { return m_Completed; }
    qe::CAreaObject* GetClickArea() const { return m_ClickArea; }

protected:
    void LoadSettings() override;

private:
    // Attached, with the area, and the point on it.
    bool HitTest(mw::core::CPointF point) const;

    // None owned; null when no game runs.
    CGameWindow* m_GameWindow = nullptr;
    CProgressSystem* m_Brewing = nullptr;
    qe::CAreaObject* m_ClickArea = nullptr;
    qe::CSceneView* m_View = nullptr;
    bool m_Completed = false;
};

} // namespace game
