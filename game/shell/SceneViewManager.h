#pragma once

#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/shell/MinisceneView.h"
#include "game/story/BlurEffect.h"
#include "qe/SceneView.h"

namespace mw::core
{
class CTimeManager;
}

namespace mw::sound
{
class CAudioManager;
}

namespace qe
{
class CQuest;
class CSceneObject;
}

namespace game
{

class CSceneViewHost;

// The stack of scene views of the running game: the current main scene in a
// main view and up to five miniscenes above it; the topmost view takes
// input and is the only one updated. A miniscene opens at once; a new main
// scene replaces the old one after a wait (500 ms, an arrow's zoom, or the
// next update) and a 300 ms fade to black and back. Clicks and hovers fill
// the shared game event with what they met.
class CSceneViewManager
{
public:
    static constexpr int kMaxMiniscenes = 5;
    // Milliseconds before a switch that no arrow leads fades out.
    static constexpr int32_t kSwitchWaitMs = 500;
    // Each fade, out and back in.
    static constexpr int32_t kFadeMs = 300;

    // Fade times come from the time manager's clock and the open sound goes
    // through the audio manager.
    CSceneViewManager(mw::core::CTimeManager& time, mw::sound::CAudioManager& audio);
    // Over the process-wide time and audio managers.
    CSceneViewManager();
    virtual ~CSceneViewManager() = default;
    CSceneViewManager(const CSceneViewManager&) = delete;
    CSceneViewManager& operator=(const CSceneViewManager&) = delete;

    // Set once by the owning game window.
    void SetGameWindow(CSceneViewHost* window);
    // The current level's quest (not owned); set whenever the current quest changes.
    void SetQuest(qe::CQuest* quest) { m_Quest = quest; }
    qe::CQuest* GetQuest() const { return m_Quest; }
    // A new level: every open miniscene closes, of whatever quest, then the
    // quest becomes current. The main view keeps the old scene until the
    // level's own scene replaces it.
    void ChangeLevel(qe::CQuest* quest);
    // Whether any view shows a scene of the quest; a replaced quest may be
    // released once none does.
    bool ShowsQuest(const qe::CQuest* quest) const;

    qe::CSceneView& GetMainView() { return m_MainView; }
    // The last open miniscene view, else the main view.
    qe::CSceneView& GetTopView();
    // The view under the top one; the main view with fewer than two miniscenes open.
    qe::CSceneView& GetViewBelowTop();
    CMinisceneView& GetMinisceneView(int index) { return m_Miniscenes[index]; }
    int GetOpenCount() const { return m_OpenCount; }
    // The miniscene views drawn, bottom first.
    const std::vector<CMinisceneView*>& GetRenderList() const { return m_RenderList; }

    // A fade runs or the switch countdown is not 0.
    bool IsSwitchPending() const;
    // A miniscene opens at once; a main scene shows at once into an empty
    // main view, else after the switch timeline. throughArrow: the player
    // took a navigation arrow toward it.
    void OpenScene(qe::CScene& scene, bool throughArrow);
    // The scene of the current quest; reported when there is none.
    void OpenSceneByName(const mw::core::CFixedString88& id, bool throughArrow);
    void CloseMiniscene(qe::CScene& scene);
    void CloseMinisceneByName(const mw::core::CFixedString88& id);
    // Every open miniscene of the current quest, from the top down.
    void CloseAllMiniscenes();

    void Update(int32_t ms);
    void Render(mw::graphics::CRenderer& renderer);
    // Screen size in pixels and scale = screen height / 1080.
    void Layout(int32_t width, int32_t height, float scale);
    // While set nothing is drawn.
    void SetHidden(bool hidden) { m_Hidden = hidden; }

    // A click at a screen point with the held item's id; true when taken.
    bool OnClick(float x, float y, const mw::core::CFixedString88& item);
    // true when the move was taken.
    bool OnMouseMove(mw::core::CPointF point, const mw::core::CFixedString88& item);
    // The shared game event by what the pointer is over in the top scene;
    // false when over nothing the event describes.
    bool UpdateHover();
    // An object of the top scene has "nemotiv" in its id.
    bool HasNoMotivationMarker();

    int32_t GetMainBlur() const { return m_MainBlur; }
    int32_t GetMinisceneBlur() const { return m_MinisceneBlur; }
    int32_t GetBlurMode() const { return m_BlurMode; }
    int32_t GetOverlayAlpha() const { return m_OverlayAlpha; }
    int32_t GetSwitchCountdown() const { return m_SwitchCountdown; }
    const mw::core::CFixedString88& GetPendingScene() const { return m_PendingScene; }

protected:
    // The scene calls that depend on the quest's scripts, one place each.
    virtual bool ClickScene(qe::CScene& scene, int x, int y, const mw::core::CFixedString88& item);
    virtual int GetHoverTarget(qe::CScene& scene, qe::CSceneObject*& object);

private:
    void OnMainSceneChanged(qe::CScene& scene);
    void RemoveView(int index);
    void RebuildRenderOrder();
    void UpdateBlur();
    int32_t Now() const;

    // Not owned.
    qe::CQuest* m_Quest = nullptr;
    CSceneViewHost* m_Window = nullptr;
    mw::core::CTimeManager& m_Time;
    mw::sound::CAudioManager& m_Audio;
    // Fit mode 1.
    qe::CSceneView m_MainView;
    CMinisceneView m_Miniscenes[kMaxMiniscenes];
    // Views 0 to count - 1 are open; the last open one is the top.
    int m_OpenCount = 0;
    std::vector<CMinisceneView*> m_RenderList;
    // The first draws the main view, the second the blurred miniscene.
    CBlurEffect m_MainBlurEffect;
    CBlurEffect m_MinisceneBlurEffect;
    // 0 to 255.
    int32_t m_MainBlur = 0;
    int32_t m_MinisceneBlur = 0;
    // 0 none, 1 miniscene blur fading out, 2 fading in.
    int32_t m_BlurMode = 0;
    // Not cleared after the switch; only the next switch replaces it.
    mw::core::CFixedString88 m_PendingScene;
    // Milliseconds before the fade-out; 0 none, -1 at the next update.
    int32_t m_SwitchCountdown = 0;
    // Time manager milliseconds; -1 when not fading.
    int32_t m_FadeOutStart = -1;
    int32_t m_FadeInStart = -1;
    // 0 to 255: the black drawn over everything while fading.
    int32_t m_OverlayAlpha = 0;
    // Set when a miniscene opens, cleared by each click that reaches the top scene.
    bool m_MinisceneOpened = false;
    bool m_Hidden = false;
};

// The view's ScreenToScene of (x, y), truncated to integers.
void TransformPoint(float x, float y, const qe::CSceneView& view, int& sceneX, int& sceneY);

} // namespace game
