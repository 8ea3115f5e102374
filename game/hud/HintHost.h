#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"

namespace qe
{
class CScene;
}

namespace game
{

// What the hint button and the hint mana ask of the running game: the game
// window's state, the pot, the navigation arrows, the tutorial and the
// description line. The HUD answers through the game window; without a host
// the two behave as they do without a game window.
class CHintHost
{
public:
    virtual ~CHintHost() = default;

    // A modal child, a scene switch or anything else that holds clicks.
    virtual bool IsBusy() const = 0;
    virtual bool IsCutScenePlaying() const = 0;
    // An available minigame other than the eyes watcher is on the scene.
    virtual bool IsMinigameScene(const qe::CScene& scene) const = 0;
    // True, with the pot placement's centre in design units, when brewing is
    // off, some unlocked recipe can be cooked and the pot button is unlocked.
    virtual bool GetPotHint(mw::core::CPointF& centre) const = 0;
    // True, with the point in scene units, when a navigation arrow of the
    // top scene leads to the scene.
    virtual bool GetArrowPoint(const qe::CScene& scene, mw::core::CPointF& point) const = 0;
    // The name of the tutorial's current step; empty when none runs.
    virtual mw::core::CFixedString88 GetTutorialStepName() const = 0;
    // Shows the string-table text in the HUD's description line.
    virtual void ShowDescription(int32_t stringId) = 0;
};

} // namespace game
