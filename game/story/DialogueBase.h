#pragma once

#include <cstdint>

#include "core/Point.h"
#include "qe/MinigameBase.h"

namespace mw::core
{
class CSettingsGroup;
}
namespace mw::graphics
{
class CFont;
class CRenderer;
class CSurface;
}
namespace mw::sound
{
class CAudioManager;
}

namespace qe
{
class CSceneObject;
class CVideoObject;
}

namespace game
{

class CCustomBlockHost;
class CGameWindow;
class CHud;
class CVolumeFader;

// What a dialogue block is given by the dialogue manager: the host it asks
// for the top scene, the game window and HUD when there are (tests run
// without), and the settings of "properties/dialogue.xml". None owned.
struct SDialogueContext
{
    CCustomBlockHost* host = nullptr;
    CGameWindow* window = nullptr;
    CHud* hud = nullptr;
    const mw::core::CSettingsGroup* settings = nullptr;
};

// A custom block that the dialogue manager runs: a dialogue, or the reply
// choices that follow one. It runs while its scene is the top scene and
// takes every click there.
class CDialogueBase : public qe::CMinigameBase
{
public:
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString&) override { return nullptr; }

    void SetContext(const SDialogueContext& context) { m_Context = context; }
    virtual void Update(int32_t elapsedMs) = 0;
    virtual void Render(mw::graphics::CRenderer& renderer) = 0;
    virtual void Resize(int32_t width, int32_t height, float scale) = 0;
    virtual bool OnMouseClick(mw::core::CPointF point) = 0;
    virtual bool OnMouseMove(mw::core::CPointF point);
    // The volumes come back and the HUD shows again (unless the block keeps it hidden).
    virtual void End();

    bool IsActive() const { return m_Active; }
    bool IsFinished() const { return !m_Active; }
    // Active and its block's scene is the top view's scene.
    bool IsShownOnTop() const { return m_Active && IsOnTop(); }
    // The manager may destroy it: finished, and its block holds it no more.
    bool IsReleased() const;
    const mw::core::CFixedString88& GetUniqueId() const { return m_UniqueId; }

protected:
    // Reads the block's `unique_id` and finds the element of the name whose
    // attribute `key` equals it. Without one the error is logged and the
    // block completes, so that its script goes on: null.
    const mw::core::CSettingsGroup* FindOwnSettings(const char* element, const char* key);
    bool IsOnTop() const;
    mw::sound::CAudioManager& Audio() const;
    CVolumeFader* Fader() const;
    // Ducks music and sound by the factor.
    void Duck(float soundFactor);
    // Hides the HUD but its menu button, and the active-area highlight.
    void HideHud();
    void ShowHud();
    // Ends the block: inactive, then the block completes.
    void Finish();

    SDialogueContext m_Context;
    mw::core::CFixedString88 m_UniqueId;
    bool m_HideGui = false;
    bool m_Active = false;
};

} // namespace game
