/*
 * Keeps the main scene view and a stack of miniscene views, and turns time, drawing and pointer
 * input into calls on them. A miniscene change edits the stack, tells the window's members, then
 * rebuilds the draw list and the blur mode that depends on it. A main scene change over a shown
 * scene just notes an id and a wait; the update step counts the wait down, fades out, swaps the
 * scene and fades in. While that runs, clicks and moves are refused. Input goes to the top view,
 * and clicks and hovers leave their outcome in the window's shared event.
 */
#include "game/shell/SceneViewManager.h"

#include <algorithm>

#include "core/Log.h"
#include "core/TimeManager.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/ActiveAreaHighlight.h"
#include "game/hud/Hud.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/BackgroundSounds.h"
#include "game/shell/GameEvent.h"
#include "game/shell/SceneViewHost.h"
#include "game/story/DialogueManager.h"
#include "game/story/SceneEffectManager.h"
#include "game/story/SceneMusicManager.h"
#include "game/story/Tutorial.h"
#include "graphics/Color.h"
#include "graphics/Renderer.h"
#include "gui/CursorManager.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "sound/AudioManager.h"

namespace game
{

namespace
{

// Scene-view game event ids and their second arguments.
constexpr int32_t kEventMinisceneClosed = 6;
constexpr int32_t kEventHoverMiniscenePassage = 7;
// UpdateHover also uses this id, for a usable or hand object under the pointer.
constexpr int32_t kEventSceneClick = 8;
constexpr int32_t kEventHoverMainPassage = 11;
constexpr int32_t kEventOverlayClick = 16;
constexpr int32_t kOverlayClickArgument = 7;

// Hover kinds of a scene.
constexpr int kHoverUsable = 2;
// The order of the kinds matters: UpdateHover treats everything below kHoverUsable as nothing
// under the pointer.
constexpr int kHoverHand = 3;
constexpr int kHoverMainPassage = 4;
constexpr int kHoverMiniscenePassage = 5;

// The cursor of a dialogue partner under the pointer.
constexpr int32_t kDialogueCursor = 7;

bool ContainsText(const mw::core::CFixedString& id, const char* text)
{
    return id.Find(1, text, 0) >= 0;
}

} // namespace

void TransformPoint(float x, float y, const qe::CSceneView& view, int& sceneX, int& sceneY)
{
    // The casts drop the fraction toward zero: 12.9 becomes 12 and -0.6 becomes 0.
    const mw::core::CPointF p = view.ScreenToScene(x, y);
    sceneX = int(p.x);
    sceneY = int(p.y);
}

CSceneViewManager::CSceneViewManager(mw::core::CTimeManager& time, mw::sound::CAudioManager& audio)
    : m_Time(time), m_Audio(audio)
{
    m_MainView.SetFitMode(qe::CSceneView::FitWorkArea);
}

CSceneViewManager::CSceneViewManager()
    : CSceneViewManager(mw::core::CTimeManager::GetInstance(), mw::sound::CAudioManager::GetInstance())
{
}

void CSceneViewManager::SetGameWindow(CSceneViewHost* window)
{
    m_Window = window;
    // Every slot gets the host, not just the open ones, because OpenScene later fills a slot
    // without setting it.
    for (CMinisceneView& view : m_Miniscenes)
        view.SetHost(window);
}

int32_t CSceneViewManager::Now() const
{
    return m_Time.GetTime();
}

qe::CSceneView& CSceneViewManager::GetTopView()
{
    return m_OpenCount > 0 ? static_cast<qe::CSceneView&>(m_Miniscenes[m_OpenCount - 1]) : m_MainView;
}

qe::CSceneView& CSceneViewManager::GetViewBelowTop()
{
    return m_OpenCount >= 2 ? static_cast<qe::CSceneView&>(m_Miniscenes[m_OpenCount - 2]) : m_MainView;
}

bool CSceneViewManager::IsSwitchPending() const
{
    // The countdown is tested against 0, not for being positive, because -1 also means a switch is
    // waiting.
    return m_FadeInStart != -1 || m_FadeOutStart != -1 || m_SwitchCountdown != 0;
}

void CSceneViewManager::OpenScene(qe::CScene& scene, bool throughArrow)
{
    if (!scene.HasFlag(qe::SceneFlagMiniscene))
    {
        // With nothing to fade from, the first main scene skips the wait and both fades.
        if (!m_MainView.GetScene())
        {
            m_MainView.SetScene(&scene);
            OnMainSceneChanged(scene);
            return;
        }
        // The id is kept, not the scene: Update looks it up again in the quest that is current by
        // then. A second request during the wait replaces the id and restarts the countdown.
        m_PendingScene = scene.GetId();
        m_SwitchCountdown = kSwitchWaitMs;
        // The zoom's return value replaces the 500 ms wait.
        if (throughArrow && m_Window)
            m_SwitchCountdown = m_Window->GetHud().GetNavigationArrows().PlayZoomInto(scene);
        return;
    }
    m_MinisceneOpened = true;
    if (m_OpenCount >= kMaxMiniscenes)
        return;
    // With two views open the scene goes into slot 2 and the count is already 3 when the window is
    // told, so GetTopView gives the new view to the hooks below.
    m_Miniscenes[m_OpenCount++].SetScene(&scene);
    if (m_Window)
    {
        m_Window->GetActiveAreaHighlight().OnMinisceneOpened(scene);
        m_Window->OnSceneChanged();
        m_Window->GetBackgroundSounds().SetMiniscene(scene);
        m_Window->GetProgressSystem().OnSceneOpened(scene);
        m_Window->GetSceneMusicManager().OnSceneChanged(scene, m_Window->GetMinigamesManager().HasMinigameOnScene(scene));
    }
    // The order comes first, since UpdateBlur decides by the length of the render list.
    RebuildRenderOrder();
    UpdateBlur();
    m_Audio.Play(mw::core::CFixedString88("mini_open_close"));
}

void CSceneViewManager::OpenSceneByName(const mw::core::CFixedString88& id, bool throughArrow)
{
    qe::CScene* scene = m_Quest ? m_Quest->FindScene(id) : nullptr;
    if (!scene)
    {
        mw::core::ShowMessageFormat("Error", "Scene not found: '%s'.", id.c_str());
        return;
    }
    OpenScene(*scene, throughArrow);
}

// Call it once the main view holds the scene. The arrows are given the top view, which is a
// miniscene if one is still open over the main scene.
void CSceneViewManager::OnMainSceneChanged(qe::CScene& scene)
{
    if (!m_Window)
        return;
    m_Window->GetActiveAreaHighlight().OnMainSceneChanged(scene);
    m_Window->GetHud().GetMap().MarkSceneVisited(scene);
    m_Window->OnSceneChanged();
    m_Window->GetBackgroundSounds().SetScene(scene);
    m_Window->GetSceneMusicManager().OnSceneChanged(scene, m_Window->GetMinigamesManager().HasMinigameOnScene(scene));
    m_Window->GetHud().GetNavigationArrows().SetScene(GetTopView());
}

void CSceneViewManager::CloseMiniscene(qe::CScene& scene)
{
    if (!scene.HasFlag(qe::SceneFlagMiniscene))
    {
        mw::core::ShowMessageFormat("Error", "Can't close main scene: '%s'.", scene.GetId().c_str());
        return;
    }
    int index = 0;
    // A miniscene that is not open leaves the index at the count, and the call ends without a
    // message.
    while (index < m_OpenCount && m_Miniscenes[index].GetScene() != &scene)
        ++index;
    if (index == m_OpenCount)
        return;
    // The tutorial and the window hear of the closing while the view still holds the scene. The
    // event's name 0 is cleared after the tutorial has had the event.
    if (m_Window)
    {
        CGameEvent& event = m_Window->GetSharedEvent();
        event.SetId(kEventMinisceneClosed);
        m_Window->GetTutorial().OnGameEvent(event);
        m_Window->GetTutorial().RecordGameEvent(event);
        event.SetName(0, mw::core::CFixedString88());
        m_Window->OnSceneClosed(scene);
    }
    RemoveView(index);
    if (m_Window)
    {
        m_Window->OnSceneChanged();
        m_Window->GetActiveAreaHighlight().OnSceneClosed();
        // The music follows the main scene again, even if other miniscenes are still open.
        if (qe::CScene* main = m_MainView.GetScene())
            m_Window->GetSceneMusicManager().OnSceneChanged(*main, m_Window->GetMinigamesManager().HasMinigameOnScene(*main));
    }
    RebuildRenderOrder();
    UpdateBlur();
}

void CSceneViewManager::CloseMinisceneByName(const mw::core::CFixedString88& id)
{
    qe::CScene* scene = m_Quest ? m_Quest->FindScene(id) : nullptr;
    if (!scene)
    {
        mw::core::ShowMessageFormat("Error", "Scene not found: '%s'.", id.c_str());
        return;
    }
    CloseMiniscene(*scene);
}

void CSceneViewManager::CloseAllMiniscenes()
{
    // From the top down, because RemoveView shifts just the views above the removed one: the
    // indexes still to visit keep their scenes. Miniscenes of another quest stay open, unlike in
    // ChangeLevel.
    for (int i = m_OpenCount - 1; i >= 0; --i)
    {
        qe::CScene* scene = m_Miniscenes[i].GetScene();
        if (scene && scene->GetQuest() == m_Quest)
            CloseMiniscene(*scene);
    }
}

void CSceneViewManager::ChangeLevel(qe::CQuest* quest)
{
    // Miniscenes of the level left behind must not stay over the new one.
    for (int i = m_OpenCount - 1; i >= 0; --i)
        if (qe::CScene* scene = m_Miniscenes[i].GetScene())
            CloseMiniscene(*scene);
    // Set after the closing, so the hooks that CloseMiniscene calls still find the old quest here.
    m_Quest = quest;
}

bool CSceneViewManager::ShowsQuest(const qe::CQuest* quest) const
{
    if (!quest)
        return false;
    // The main view counts too: after ChangeLevel it can still show a scene of the quest left
    // behind.
    if (m_MainView.GetScene() && m_MainView.GetScene()->GetQuest() == quest)
        return true;
    for (int i = 0; i < m_OpenCount; ++i)
        if (m_Miniscenes[i].GetScene() && m_Miniscenes[i].GetScene()->GetQuest() == quest)
            return true;
    return false;
}

void CSceneViewManager::RemoveView(int index)
{
    m_Miniscenes[index].SetScene(nullptr);
    // With A, B and C open and A removed, B moves to slot 0 and C to slot 1; the count becomes 2
    // and slot 2 still holds a copy of C. Removing the top view moves nothing and leaves no copy.
    for (int i = index + 1; i < m_OpenCount; ++i)
        m_Miniscenes[i - 1] = m_Miniscenes[i];
    --m_OpenCount;
    // The freed slot held a copy of the view moved down: it lets go of that
    // scene without leaving it, so that opening a scene there later does not
    // leave the scene still shown below.
    if (index < m_OpenCount)
        m_Miniscenes[m_OpenCount].Release();
}

void CSceneViewManager::RebuildRenderOrder()
{
    // The list points into the view slots, whose contents RemoveView shifts, so it has to be
    // rebuilt after each change of the stack.
    m_RenderList.clear();
    for (int i = m_OpenCount - 1; i >= 0; --i)
    {
        CMinisceneView& view = m_Miniscenes[i];
        qe::CScene* scene = view.GetScene();
        if (!scene)
            break;
        if (m_RenderList.empty())
        {
            m_RenderList.push_back(&view);
            continue;
        }
        const qe::CScene* last = m_RenderList.back()->GetScene();
        // Going down from the top, a view is kept if it is wider or higher than the last one kept;
        // otherwise it counts as hidden. With 800x600 on top, 700x500 below it is skipped and
        // 900x600 below that is kept. The reversal then puts the bottom view first.
        if (scene->GetWidth() > last->GetWidth() || scene->GetHeight() > last->GetHeight())
            m_RenderList.push_back(&view);
    }
    std::reverse(m_RenderList.begin(), m_RenderList.end());
}

void CSceneViewManager::UpdateBlur()
{
    // More than one drawn view asks for blur, one or none lets it fade. At full blur with several
    // views no branch applies and the mode stays, so after a complete fade-in it remains 2 and the
    // lower view stays blurred.
    const size_t n = m_RenderList.size();
    if (n > 1 && m_MinisceneBlur < 255)
        m_BlurMode = 2;
    else if (n <= 1 && m_MinisceneBlur > 0)
        m_BlurMode = 1;
    else if (n <= 1 && m_MinisceneBlur == 0)
        m_BlurMode = 0;
}

void CSceneViewManager::Update(int32_t ms)
{
    // A full blur takes about 500 ms: an update of 16 ms gives a step of 8. The product is taken
    // in 64 bits so that a long pause can't overflow it.
    const int32_t step = int32_t(int64_t(ms) * 255 / 500);
    const bool covered = m_OpenCount > 0 || (m_Window && m_Window->GetDialogueManager().IsDialogueShown()) ||
                         (m_Window && m_Window->GetHud().GetNotepad().IsOpen());
    const int32_t blurBefore = m_MainBlur;
    m_MainBlur = covered ? std::min(255, m_MainBlur + step) : std::max(0, m_MainBlur - step);
    // The real-window tests shoot the blurred scene once it is complete, and
    // the sharp one once the blur has faded away.
    if (m_MainBlur == 255 && blurBefore < 255)
        mw::core::CLog::GetInstance().Print("game", 1, "scene blur full");
    else if (m_MainBlur == 0 && blurBefore > 0)
        mw::core::CLog::GetInstance().Print("game", 1, "scene blur gone");
    // The mode is settled before the level moves, so the update that brings the level to 0 still
    // ends in mode 1 and the next one sets 0.
    UpdateBlur();
    if (m_BlurMode == 2)
        m_MinisceneBlur = std::min(255, m_MinisceneBlur + step);
    else if (m_BlurMode == 1)
        m_MinisceneBlur = std::max(0, m_MinisceneBlur - step);

    // Looked up on each update, so after a level change the id is searched in the new quest.
    qe::CScene* pending = m_Quest && !m_PendingScene.IsEmpty() ? m_Quest->FindScene(m_PendingScene) : nullptr;
    const bool momentary = pending && m_Window && m_Window->GetHud().GetNavigationArrows().IsMomental(*pending);
    // Read once, so the end of the fade-out and the start of the fade-in share the same time.
    const int32_t now = Now();
    if (m_SwitchCountdown != 0)
    {
        m_SwitchCountdown -= ms;
        // A countdown of -1 passes at once. The fade-out block below then runs in this same
        // update.
        if (m_SwitchCountdown < 1)
        {
            m_SwitchCountdown = 0;
            // A momentary arrow's fade is already over: started a whole fade ago.
            m_FadeOutStart = momentary ? now - kFadeMs : now;
        }
    }
    if (m_FadeOutStart != -1)
    {
        if (now < m_FadeOutStart + kFadeMs)
        {
            // 150 ms into the fade the alpha is 150 * 255 / 300 = 127.
            m_OverlayAlpha = std::clamp((now - m_FadeOutStart) * 255 / kFadeMs, 0, 255);
        }
        else
        {
            m_FadeOutStart = -1;
            // For a momentary arrow the fade-in is backdated as well, so the swap and both fades
            // finish within one update and no black is drawn.
            m_FadeInStart = momentary ? now - kFadeMs : now;
            // If the id no longer leads to a scene, the main view keeps the old one and the next
            // update fades back in on it.
            if (!m_Quest || !pending)
                return;
            m_MainView.SetScene(pending);
            OnMainSceneChanged(*pending);
        }
    }
    if (m_FadeInStart != -1)
    {
        if (now < m_FadeInStart + kFadeMs)
        {
            // Runs in the update that swapped the scene too, starting from full black; 75 ms later
            // the alpha is 0.75 * 255, cut to 191.
            m_OverlayAlpha =
                std::clamp(int32_t((1.0f - float(now - m_FadeInStart) / float(kFadeMs)) * 255.0f), 0, 255);
        }
        else
        {
            m_OverlayAlpha = 0;
            m_FadeInStart = -1;
        }
    }
    GetTopView().Update();
}

void CSceneViewManager::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Window || m_Hidden)
        return;
    CSceneEffectManager& effects = m_Window->GetSceneEffectManager();
    effects.BeginRender(renderer, m_MainView.GetScene(), true);
    m_MainBlurEffect.Render(renderer, m_MainView, m_MainBlur);
    effects.EndRender(renderer, m_MainView.GetScene());
    const CMinisceneView* top = m_OpenCount > 0 ? &m_Miniscenes[m_OpenCount - 1] : nullptr;
    const CMinisceneView* belowTop = m_OpenCount > 1 ? &m_Miniscenes[m_OpenCount - 2] : nullptr;
    for (CMinisceneView* view : m_RenderList)
    {
        // The top view is drawn through the blur while an earlier blur fades away, so a view just
        // uncovered sharpens gradually. During a fade-in the view right below the top is the
        // blurred one.
        if (view == top)
        {
            effects.BeginRender(renderer, view->GetScene(), true);
            if (m_BlurMode == 1)
                m_MinisceneBlurEffect.RenderMiniscene(renderer, *view, m_MinisceneBlur);
            else
                view->Draw(renderer);
            effects.EndRender(renderer, view->GetScene());
        }
        else if (view == belowTop && m_BlurMode == 2)
            m_MinisceneBlurEffect.RenderMiniscene(renderer, *view, m_MinisceneBlur);
        else
            view->Draw(renderer);
        // The HUD overlay goes between a view's scene and its overscene, so this order decides
        // what covers what.
        m_Window->GetHud().RenderSceneOverlay(renderer, *view);
        effects.BeginRender(renderer, view->GetScene(), false);
        view->DrawOverscene(renderer);
        effects.EndRender(renderer, view->GetScene());
    }
    if (m_OverlayAlpha > 0)
    {
        int width = 0, height = 0;
        renderer.GetSourceSize(width, height);
        // The quad runs 400 past the source size to the right and bottom.
        const float w = float(width + 400), h = float(height + 400);
        const mw::core::CPointF quad[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
        renderer.FillQuad(quad, mw::graphics::CColor{0, 0, 0, int16_t(m_OverlayAlpha)});
    }
}

void CSceneViewManager::Layout(int32_t width, int32_t height, float scale)
{
    if (!m_Window)
        return;
    m_MainView.SetViewSize(width, height);
    // Closed slots are sized too, so a miniscene opened later already has the current screen.
    for (CMinisceneView& view : m_Miniscenes)
        view.SetScreen(width, height, scale);
    m_Window->GetActiveAreaHighlight().Resize(width, height, scale);
    if (!m_MainBlurEffect.GetShaderPath().IsEmpty())
    {
        m_MainBlurEffect.LoadShader(m_MainBlurEffect.GetShaderPath());
        m_MainBlurEffect.ClearCaptured();
    }
}

bool CSceneViewManager::ClickScene(qe::CScene& scene, int x, int y, const mw::core::CFixedString88& item)
{
    return scene.OnClick(x, y, item);
}

int CSceneViewManager::GetHoverTarget(qe::CScene& scene, qe::CSceneObject*& object)
{
    return scene.GetHoverTarget(object);
}

bool CSceneViewManager::OnClick(float x, float y, const mw::core::CFixedString88& item)
{
    if ((m_Window && m_Window->IsBusy()) || IsSwitchPending())
        return false;
    qe::CSceneView& top = GetTopView();
    qe::CScene* scene = top.GetScene();
    if (!scene)
        return false;
    int sx = 0, sy = 0;
    TransformPoint(x, y, top, sx, sy);
    // The scene's overlay has first claim; a click it takes neither ends the hint display nor
    // reaches ClickScene.
    if (scene->OnOverlayClick(sx, sy))
    {
        if (m_Window)
        {
            m_Window->GetSharedEvent().SetId(kEventOverlayClick);
            m_Window->GetSharedEvent().SetName(kOverlayClickArgument, mw::core::CFixedString88());
        }
        return true;
    }
    if (m_Window)
        m_Window->GetHud().GetHintButton().EndHintDisplay(false);
    if (!ClickScene(*scene, sx, sy, item))
    {
        m_MinisceneOpened = false;
        return false;
    }
    // The top view is fetched again because the click may have opened or closed a miniscene; the
    // kind and the id in the event belong to the scene on top now.
    qe::CScene* nowTop = GetTopView().GetScene();
    qe::CSceneObject* object = nullptr;
    const int kind = nowTop ? GetHoverTarget(*nowTop, object) : 0;
    if (m_Window)
    {
        CGameEvent& event = m_Window->GetSharedEvent();
        event.SetId(kEventSceneClick);
        event.SetName(1, nowTop ? nowTop->GetId() : mw::core::CFixedString88());
        // If a miniscene has opened since the last click that reached a scene, the kind may
        // describe that new scene, so the held item is kept.
        if (kind == kHoverMainPassage && !m_MinisceneOpened)
            m_Window->GetHud().GetItemInHand().Drop();
    }
    m_MinisceneOpened = false;
    if (m_Window && (kind == kHoverUsable || kind == kHoverHand))
    {
        m_Window->GetHud().GetNotepad().ResetMotivationTimer();
        m_Window->GetHud().GetActiveAreaMarkers().Rebuild();
    }
    return true;
}

bool CSceneViewManager::OnMouseMove(mw::core::CPointF point, const mw::core::CFixedString88& item)
{
    if ((m_Quest && m_Quest->IsScriptRunning()) || IsSwitchPending())
        return false;
    qe::CSceneView& top = GetTopView();
    qe::CScene* scene = top.GetScene();
    if (!scene)
        return false;
    qe::CSceneObject* object = nullptr;
    // Read before UpdateHover is handed the new point, so the dialogue check at the end uses the
    // target from before this move.
    const int kind = GetHoverTarget(*scene, object);
    int sx = 0, sy = 0;
    TransformPoint(point.x, point.y, top, sx, sy);
    if (scene->UpdateHover(sx, sy, item))
        return true;
    if (m_Window && m_Window->GetHud().OnMouseMove(point, top.ScreenToScene(point.x, point.y)))
        return true;
    const bool notepadOpen = m_Window && m_Window->GetHud().GetNotepad().IsOpen();
    if (!notepadOpen && kind == kHoverHand && object && ContainsText(object->GetId(), "dialogue"))
    {
        mw::gui::CCursorManager::GetInstance().SetCursor(kDialogueCursor);
        return true;
    }
    return false;
}

bool CSceneViewManager::UpdateHover()
{
    qe::CScene* scene = GetTopView().GetScene();
    if (!scene || !m_Window)
        return false;
    qe::CSceneObject* object = nullptr;
    const int kind = GetHoverTarget(*scene, object);
    CGameEvent& event = m_Window->GetSharedEvent();
    // Nothing under the pointer resets the event, while a missing object further down leaves it as
    // it was.
    if (kind < kHoverUsable)
    {
        event.Reset();
        return false;
    }
    if (!object)
        return false;
    int32_t id = kEventSceneClick;
    if (kind == kHoverMainPassage)
        id = kEventHoverMainPassage;
    else if (kind == kHoverMiniscenePassage)
        id = kEventHoverMiniscenePassage;
    event.SetId(id);
    event.SetName(1, scene->GetId());
    event.SetTargetName(object->GetId());
    if (kind == kHoverUsable || kind == kHoverHand)
        event.SetExtraName(m_Window->GetHud().GetItemInHand().GetItemName());
    return true;
}

bool CSceneViewManager::HasNoMotivationMarker()
{
    qe::CScene* scene = GetTopView().GetScene();
    if (!scene)
        return false;
    // The text may stand anywhere in the id, and the first match ends the search.
    for (const auto& object : scene->GetObjects())
        if (ContainsText(object->GetId(), "nemotiv"))
            return true;
    return false;
}

} // namespace game
