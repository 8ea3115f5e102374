#pragma once

#include <array>
#include <cstdint>

#include "anim/Clip.h"
#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/HudPiece.h"

namespace qe
{
class CQuest;
class CScene;
class CSceneView;
} // namespace qe

namespace game
{

class CGameWindow;

// The arrows over the main scene that point toward the neighbouring main
// scenes the player can walk to now. They take no clicks: hovering a
// passage to a main scene fades them in, hovering anything else fades them
// out. Travelling through an arrow's passage asks it for a zoom (with a
// sound) and whether the switch skips the black fade. Authored per level
// and main scene in "properties/navigation_arrows.xml"; not saved.
class CNavigationArrows : public CHudPiece
{
public:
    static constexpr int32_t kMaxSceneEntries = 32;
    static constexpr int32_t kMaxArrows = 8;
    // Reachable scenes looked at per activation.
    static constexpr int32_t kMaxReachable = 8;
    static constexpr int32_t kTypeCount = 4;
    // Milliseconds the scene switch waits for a zoom toward an arrow.
    static constexpr int32_t kZoomDelayMs = 700;

    enum FadeState : int32_t
    {
        FadeSteady = 0,
        FadeIn = 1,
        FadeOut = 2,
    };

    struct SArrow
    {
        // 0 to 3: the clip and the hover rule.
        int32_t type = 0;
        mw::core::CFixedString88 crosssceneId;
        // Scene units of the scene the arrow stands in.
        float x = 0.0f;
        float y = 0.0f;
        float sizeScale = 0.0f;
        // Degrees.
        float angle = 0.0f;
        // Its scene can be opened from the shown scene now.
        bool available = false;
        bool zoom = true;
        bool momental = false;
        // Sound type played when the zoom starts; empty for none.
        mw::core::CFixedString88 sound;
    };

    struct SSceneEntry
    {
        mw::core::CFixedString88 sceneId;
        int32_t arrowCount = 0;
        std::array<SArrow, kMaxArrows> arrows;
    };

    CNavigationArrows() = default;
    CNavigationArrows(const CNavigationArrows&) = delete;
    CNavigationArrows& operator=(const CNavigationArrows&) = delete;

    // Once, when the HUD starts: binds the running game window and loads
    // the four clips (a missing one is reported and stays empty).
    void HelperLoadClip();
    // Stands in for the running game window (tests; null for none).
    void SetGameWindow(CGameWindow* window) { m_Window = window; }
    // The quest's arrows.
    virtual void LoadLevel(qe::CQuest& quest);
    // Replaces the scene entries with the level's from
    // "properties/navigation_arrows.xml"; a missing file changes nothing, a
    // missing level is reported and changes nothing.
    void LoadFromXML(const mw::core::CFixedString& levelId);
    // The arrows of the view's main scene; a miniscene keeps the main scene's.
    virtual void SetScene(qe::CSceneView& view);

    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    // Follows what the pointer is over in the top scene; never takes the move.
    bool OnMouseMove(mw::core::CPointF point) override;

    // Brings the arrows up when they are not shown.
    virtual void Refresh();
    // The reachable scenes may have changed: shown arrows follow them.
    void RefreshSceneState();
    // A miniscene closed: the next update re-reads the reachable scenes.
    void OnSceneClosed() { m_ActivationPending = true; }
    void Show();
    void FadeOutArrows();

    // Starts the zoom toward the arrow that leads to the scene: the
    // milliseconds the scene switch waits (700), or -1 when no zooming arrow
    // leads there.
    virtual int PlayZoomInto(qe::CScene& scene);
    // Whether the arrow that leads to the scene switches without fading.
    virtual bool IsMomental(qe::CScene& scene) const;
    // The arrow's tip toward the scene in scene units, or (-1, -1) when no
    // current arrow leads there.
    mw::core::CPointF GetArrowPoint(const mw::core::CFixedString& sceneId) const;
    // The same as a found flag for the hint pieces.
    virtual bool GetArrowPoint(const qe::CScene& scene, mw::core::CPointF& point) const;

    bool IsShown() const { return m_Shown; }
    bool IsLoaded() const { return m_Loaded; }
    bool IsZooming() const { return m_Zooming; }
    int32_t GetAlpha() const { return m_Alpha; }
    int32_t GetFadeState() const { return m_FadeState; }
    int32_t GetSceneEntryCount() const { return m_SceneEntryCount; }
    const SSceneEntry& GetSceneEntry(int32_t index) const { return m_SceneEntries[size_t(index)]; }
    int32_t GetCurrentArrowCount() const { return m_CurrentArrowCount; }
    const SArrow& GetCurrentArrow(int32_t index) const { return m_CurrentArrows[size_t(index)]; }
    float GetScale() const { return m_Scale; }
    const mw::misc::anim::CClip& GetClip(int32_t type) const { return m_Clips[size_t(type)]; }

private:
    void ActivateArrows();
    void TrackBusy();
    // The first current arrow toward the scene id, or null.
    const SArrow* FindArrow(const mw::core::CFixedString& sceneId) const;
    // The top view's scene when there is a game window, else null.
    qe::CScene* TopScene() const;
    // Virtual screen height / 768.
    void UpdateScale();

    int32_t m_FadeState = FadeSteady;
    // 0 to 255: the opacity of all arrows.
    int32_t m_Alpha = 0;
    std::array<SSceneEntry, kMaxSceneEntries> m_SceneEntries;
    std::array<SArrow, kMaxArrows> m_CurrentArrows;
    int32_t m_SceneEntryCount = 0;
    int32_t m_CurrentArrowCount = 0;
    std::array<mw::misc::anim::CClip, kTypeCount> m_Clips;
    float m_Scale = 1.0f;
    // Screen pixels, from Resize; the renderer's source height wins when there is one.
    int32_t m_ScreenHeight = 768;
    // From the start of a fade-in until a fade-out reaches alpha 0.
    bool m_Shown = false;
    bool m_Loaded = false;
    // Not owned.
    CGameWindow* m_Window = nullptr;
    bool m_ActivationPending = true;
    // A zoom toward an arrow started; cleared by the next SetScene.
    bool m_Zooming = false;
    // Faded out while the game is busy over a main scene.
    bool m_Suspended = false;
    bool m_ShownBeforeSuspension = false;
};

} // namespace game
