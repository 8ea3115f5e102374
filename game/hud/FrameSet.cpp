/*
 * Keeps one frame object per use and routes layout, drawing and input to the right one. KindFor
 * classifies a scene by its flags and by the game window's state, and FrameOfKind turns the kind
 * into a frame. Layout and RenderSceneOverlay classify the scene they are given, while Update and
 * the pointer calls go to the kind stored by the last OnSceneChanged.
 */
#include "game/hud/FrameSet.h"

#include "game/brewing/ProgressSystem.h"
#include "game/hud/Hud.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SceneViewManager.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace game
{

namespace
{

constexpr const char* kLeftBorder = "windows_miniframe_large_left_panel_border_left";
constexpr const char* kRightPanel = "windows_miniframe_large_right_panel";

} // namespace

// The order has to match the indices in GetMaxisceneFrame: maxiscene, minigame, brewing.
CFrameSet::CFrameSet()
    : m_Maxiscenes{CMaxisceneFrame(kLeftBorder, {241.0f, 563.0f}, kRightPanel, {1578.0f, 540.0f}),
                   CMaxisceneFrame(kLeftBorder, {241.0f, 563.0f}, "windows_miniframe_large_right_panel_border_right",
                                   {1578.0f, 563.0f}),
                   CMaxisceneFrame("screens_progress_left_panel", {237.5f, 563.0f}, kRightPanel, {1578.0f, 540.0f})}
{
}

void CFrameSet::SetGameWindow(CGameWindow* window)
{
    m_Window = window;
    for (CMaxisceneFrame& frame : m_Maxiscenes)
        frame.SetGameWindow(window);
}

// Any kind other than minigame or brewing falls back to the plain maxiscene frame at index 0.
CMaxisceneFrame& CFrameSet::GetMaxisceneFrame(int32_t kind)
{
    return m_Maxiscenes[kind == KindMinigame ? 1 : kind == KindBrewingMaxiscene ? 2 : 0];
}

CFrameInterface* CFrameSet::FrameOfKind(int32_t kind)
{
    switch (kind)
    {
    case KindMiniscene: return &m_Miniscene;
    case KindMaxiscene:
    case KindMinigame:
    case KindBrewingMaxiscene: return &GetMaxisceneFrame(kind);
    case KindNoGui: return &m_NoGui;
    default: return nullptr;
    }
}

// The order of the tests decides when several apply: a minigame wins over a maxiscene, and the
// no-GUI flag wins over the miniscene flag. Without a game window the minigame and brewing kinds
// cannot come up.
int32_t CFrameSet::KindFor(const qe::CScene* scene) const
{
    if (!scene)
        return KindNone;
    if (m_Window && m_Window->GetMinigamesManager().HasMinigameOnScene(const_cast<qe::CScene&>(*scene)))
        return KindMinigame;
    if (IsMaxiscene(*scene))
        return m_Window && m_Window->GetProgressSystem().IsOpen() ? KindBrewingMaxiscene : KindMaxiscene;
    if (scene->HasFlag(qe::SceneFlagNoGuiMiniscene))
        return KindNoGui;
    if (scene->HasFlag(qe::SceneFlagMiniscene))
        return KindMiniscene;
    return KindNone;
}

CFrameInterface* CFrameSet::FrameFor(const qe::CScene* scene) { return FrameOfKind(KindFor(scene)); }

CFrameInterface* CFrameSet::GetCurrentFrame() { return FrameOfKind(m_CurrentKind); }

void CFrameSet::OnSceneChanged(qe::CSceneView& view)
{
    const qe::CScene* scene = view.GetScene();
    // A scene without the miniscene flag gets no current frame, and so no updates or input, even
    // where FrameFor would find one to lay out and draw.
    m_CurrentKind = scene && scene->HasFlag(qe::SceneFlagMiniscene) ? KindFor(scene) : KindNone;
}

void CFrameSet::Layout(qe::CScene& scene, int x, int y, int width, int height)
{
    if (CFrameInterface* frame = FrameFor(&scene))
        frame->Layout({x, y, width, height});
}

void CFrameSet::RenderSceneOverlay(qe::CScene* scene, mw::graphics::CRenderer& renderer)
{
    // Tests the flag itself rather than the kind, because a minigame scene or maxiscene may carry
    // it too and would be classified before it.
    if (!scene || scene->HasFlag(qe::SceneFlagNoGuiMiniscene))
        return;
    if (CFrameInterface* frame = FrameFor(scene))
        frame->Render(renderer);
}

void CFrameSet::Update(int32_t ms)
{
    if (CFrameInterface* frame = GetCurrentFrame())
        frame->Update(ms);
}

void CFrameSet::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    // All frames are resized, not just the current one, since any of them may be shown next.
    m_NoGui.Resize(width, height, scale);
    m_Miniscene.Resize(width, height, scale);
    for (CMaxisceneFrame& frame : m_Maxiscenes)
        frame.Resize(width, height, scale);
}

bool CFrameSet::OnClick(mw::core::CPointF point)
{
    CFrameInterface* frame = GetCurrentFrame();
    if (!frame || !frame->OnMouseDown(point))
        return false;
    // The press counts as taken even when there is no window or no top scene to close.
    if (m_Window)
    {
        CSceneViewManager& views = m_Window->GetSceneViewManager();
        if (qe::CScene* top = views.GetTopView().GetScene())
            views.CloseMiniscene(*top);
    }
    return true;
}

bool CFrameSet::OnMouseMove(mw::core::CPointF point)
{
    CFrameInterface* frame = GetCurrentFrame();
    return frame && frame->OnMouseMove(point);
}

bool CFrameSet::OnMouseUp(mw::core::CPointF point, CGameEvent& event)
{
    CFrameInterface* frame = GetCurrentFrame();
    return frame && frame->OnMouseUp(point, event);
}

} // namespace game
