#pragma once

#include <cstdint>

#include "core/Point.h"
#include "game/hud/SelfScalingClip.h"
#include "game/shell/MemberCalls.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CQuest;
class CScene;
class CSceneObject;
} // namespace qe

namespace game
{

class CGameWindow;
class CHintHost;
class CInventoryInterface;
class CSceneViewManager;

// The glow that follows the pointer: over anything the top scene would
// react to, a frame fades in round that object (its "*" companion when the
// scene has one) and fades out when the pointer leaves. A passage to a
// miniscene glows only when the miniscene has something to do. Owned by the
// game window; the scene-view manager tells it when scenes open and close.
// Not drawn on the hard difficulty.
class CActiveAreaHighlight
{
public:
    static constexpr const char* kClipName = "gui_screens_game_show_active_area";
    // Milliseconds of a whole fade either way.
    static constexpr int32_t kFadeMs = 300;

    CActiveAreaHighlight();
    virtual ~CActiveAreaHighlight() = default;
    CActiveAreaHighlight(const CActiveAreaHighlight&) = delete;
    CActiveAreaHighlight& operator=(const CActiveAreaHighlight&) = delete;

    // Not owned; null outside a game. The window's scene views, HUD and
    // inventory become the sources below.
    void SetGameWindow(CGameWindow* window);
    // What the highlight asks: the top view and a pending switch, whether the
    // game is busy, and the items for the hint search (not owned).
    void SetSources(CSceneViewManager* views, const CHintHost* host, const CInventoryInterface* inventory);
    virtual void OnMinisceneOpened(qe::CScene& scene);
    virtual void OnMainSceneChanged(qe::CScene& scene);
    virtual void OnSceneClosed();
    // The quest goes: when the highlight holds one of its scenes, nothing is
    // framed and the top view's scene is bound instead.
    void ForgetQuest(const qe::CQuest& quest);
    // The screen size in pixels and its scale (screen height / 1080).
    virtual void Resize(int width, int height, float scale);
    virtual void Update(int32_t ms);
    virtual void Render(mw::graphics::CRenderer& renderer);
    // After the scene views updated the hover: frames what the pointer is
    // over in the top scene. Never takes the move.
    virtual bool OnMouseMove(mw::core::CPointF point);
    // Forgets the object and fades out.
    virtual void Hide();

    // Frames the object (or its companion) unless a scene switch is pending.
    void Highlight(qe::CSceneObject* object);

    int32_t GetAlpha() const { return m_Alpha; }
    bool IsOn() const { return m_On; }
    qe::CSceneObject* GetHighlightedObject() const { return m_Highlighted; }
    CSelfScalingClip& GetClip() { return m_Clip; }

private:
    void Frame(qe::CSceneObject* object);
    // The clip's objects are placed in the scene's units.
    void Bind(qe::CScene* scene);
    // Nothing framed: every clip object gets the empty box.
    void Clear();
    // The clip at half the main scene's size in the bound scene's units.
    void PlaceClip();
    qe::CScene* TopScene() const;
    bool HasHintTarget(const qe::CScene& miniscene) const;

    // Scene-placed; its objects take the framed box.
    CSelfScalingClip m_Clip;
    // Not owned; all null outside a game.
    CSceneViewManager* m_Views = nullptr;
    const CHintHost* m_Host = nullptr;
    const CInventoryInterface* m_Inventory = nullptr;
    qe::CScene* m_MainScene = nullptr;
    qe::CScene* m_BoundScene = nullptr;
    // 0 to 255.
    int32_t m_Alpha = 0;
    // Fading in.
    bool m_On = false;
    qe::CSceneObject* m_Highlighted = nullptr;
    // The game window's busy state at the last update.
    bool m_Busy = false;
};

// Whether the scene has a hint target for the hand or for any item of the
// inventory (searched beyond the scene).
bool HasHintTargetFor(const qe::CScene& scene, const CInventoryInterface* inventory);

// The current profile plays on the hard difficulty.
bool IsHardDifficulty();

} // namespace game
