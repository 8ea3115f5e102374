#pragma once

#include <array>
#include <cstdint>

#include "game/hud/HudPiece.h"
#include "game/hud/SceneFrames.h"

namespace qe
{
class CScene;
class CSceneView;
} // namespace qe

namespace game
{

class CGameEvent;
class CGameWindow;

// The frames around miniscenes, one of each kind: the small frame with its
// close button, a large frame per use (maxiscene, minigame scene, maxiscene
// while potion brewing is on) and the invisible frame of a scene shown
// without frame. It picks the frame for a scene, lays it out round the
// scene's screen rectangle and gives the frame of the top scene its input;
// a press the frame takes closes the top miniscene.
class CFrameSet : public CHudPiece
{
public:
    enum Kind : int32_t
    {
        KindMiniscene = 0,
        KindMaxiscene = 1,
        KindMinigame = 2,
        KindNoGui = 3,
        KindBrewingMaxiscene = 4,
        KindNone = 5,
    };

    CFrameSet();

    // Asked about minigame scenes, brewing and the top view (not owned; may be null).
    void SetGameWindow(CGameWindow* window);

    // The frame a scene is shown in, or null (a main scene, or none).
    CFrameInterface* FrameFor(const qe::CScene* scene);
    // The kind of FrameFor.
    int32_t KindFor(const qe::CScene* scene) const;
    // The view that now takes the input: its scene's frame becomes current.
    virtual void OnSceneChanged(qe::CSceneView& view);
    // The scene is shown in the rectangle (screen pixels).
    virtual void Layout(qe::CScene& scene, int x, int y, int width, int height);
    // The scene's frame, unless the scene is shown without frame.
    virtual void RenderSceneOverlay(qe::CScene* scene, mw::graphics::CRenderer& renderer);

    void Update(int32_t ms) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    // A press the current frame takes closes the top miniscene.
    bool OnClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    using CHudPiece::OnMouseUp;
    bool OnMouseUp(mw::core::CPointF point, CGameEvent& event);

    int32_t GetCurrentKind() const { return m_CurrentKind; }
    CFrameInterface* GetCurrentFrame();
    CMinisceneFrame& GetMinisceneFrame() { return m_Miniscene; }
    CMaxisceneFrame& GetMaxisceneFrame(int32_t kind);
    CNoGUIFrame& GetNoGuiFrame() { return m_NoGui; }

private:
    CFrameInterface* FrameOfKind(int32_t kind);

    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    CNoGUIFrame m_NoGui;
    CMinisceneFrame m_Miniscene;
    // Kinds 1, 2 and 4 in that order.
    std::array<CMaxisceneFrame, 3> m_Maxiscenes;
    int32_t m_CurrentKind = KindNone;
    // Not owned.
    CGameWindow* m_Window = nullptr;
};

} // namespace game
