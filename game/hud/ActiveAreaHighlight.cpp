/*
 * Frames the scene object under the pointer with an animated clip and fades it in and out. A mouse
 * move reads the top scene's hover and passes the object through Highlight to Frame, or drops it
 * through Clear; these set the target state and the clip's boxes, while Update moves the alpha and
 * Render draws with it. Opening and closing scenes rebinds the clip, and Frame places it again for
 * the next object. Scenes and objects are held as raw pointers, so ForgetQuest has to run while
 * they can still be read.
 */
#include "game/hud/ActiveAreaHighlight.h"

#include <algorithm>

#include "anim/Clip.h"
#include "game/hud/ActiveAreaBox.h"
#include "game/hud/Hud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SceneViewManager.h"
#include "graphics/Renderer.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/scripts/AvailableBlocks.h"

namespace game
{

namespace
{

// The companion by the kinds that can be framed, in that order of lookup.
qe::CSceneObject* FramedCompanion(const qe::CScene& scene, const qe::CSceneObject& object)
{
    mw::core::CFixedString88 id("*");
    // Any result but 0 counts as failure, and searching on with an incomplete id could find the
    // wrong object. Otherwise an object "door" is looked up as "*door".
    if (id.Append(object.GetId()) != 0)
        return nullptr;
    // The text has changed since construction, so the hash is renewed before the id is used in the
    // lookups.
    id.UpdateHash();
    qe::CAreaObject* area = nullptr;
    if (scene.TryGetAreaObject(id, area))
        return area;
    qe::CClipObject* clip = nullptr;
    if (scene.TryGetClipObject(id, clip))
        return clip;
    qe::CImageObject* image = nullptr;
    if (scene.TryGetImageObject(id, image))
        return image;
    return nullptr;
}

} // namespace

bool IsHardDifficulty()
{
    // Without a profile manager the answer is no, so drawing stays enabled.
    const CProfileManager* profiles = CProfileManager::GetInstance();
    return profiles && profiles->GetDifficulty() == 1;
}

bool HasHintTargetFor(const qe::CScene& scene, const CInventoryInterface* inventory)
{
    if (scene.FindHintTarget(mw::core::CFixedString88(), false))
        return true;
    if (!inventory)
        return false;
    // Items are searched by their path, empty slots are skipped, and the first hit ends the
    // search.
    for (uint32_t i = 0; i < inventory->GetItemCount(); ++i)
        if (const qe::CSceneObject* item = inventory->GetItem(int32_t(i)))
            if (scene.FindHintTarget(item->GetPath(), false))
                return true;
    return false;
}

CActiveAreaHighlight::CActiveAreaHighlight()
{
    // There is no scene yet, so the rectangle is made without one and Bind supplies it later.
    // Clear runs last because only a loaded clip has boxes to empty.
    m_Clip.CreateRect(CSelfScalingRenderObject::PlacementScene, nullptr);
    mw::core::CFixedString88 name(kClipName);
    name.UpdateHash();
    m_Clip.Load(name);
    Clear();
}

void CActiveAreaHighlight::SetGameWindow(CGameWindow* window)
{
    if (window)
        SetSources(&window->GetSceneViewManager(), &window->GetHud(), &window->GetHud().GetInventory());
    else
        SetSources(nullptr, nullptr, nullptr);
}

void CActiveAreaHighlight::SetSources(CSceneViewManager* views, const CHintHost* host,
                                      const CInventoryInterface* inventory)
{
    m_Views = views;
    m_Host = host;
    m_Inventory = inventory;
}

qe::CScene* CActiveAreaHighlight::TopScene() const { return m_Views ? m_Views->GetTopView().GetScene() : nullptr; }

void CActiveAreaHighlight::Clear()
{
    // Forgetting the object also lets Frame accept the same one again; its equality check would
    // otherwise skip it and leave the boxes empty. The alpha is left to Update.
    m_Highlighted = nullptr;
    m_On = false;
    if (mw::misc::anim::CClip* clip = m_Clip.GetClip())
        FrameClipObjects(*clip, {});
}

void CActiveAreaHighlight::Hide() { Clear(); }

void CActiveAreaHighlight::PlaceClip()
{
    // The halves are whole numbers: a width of 1367 gives 683. Without a main scene the clip keeps
    // its position.
    if (m_MainScene)
        m_Clip.SetPosition({float(m_MainScene->GetWidth() / 2), float(m_MainScene->GetHeight() / 2)});
}

bool CActiveAreaHighlight::HasHintTarget(const qe::CScene& miniscene) const
{
    return HasHintTargetFor(miniscene, m_Inventory);
}

bool CActiveAreaHighlight::OnMouseMove(mw::core::CPointF point)
{
    (void)point;
    qe::CScene* scene = TopScene();
    if (!scene)
        return false;
    qe::CSceneObject* object = nullptr;
    const int kind = scene->GetHoverTarget(object);
    // The range test needs the kinds from kHoverWantsItem to kHoverPassage to stay consecutive; a
    // new kind between them would be framed too.
    if (kind >= qe::scripts::kHoverWantsItem && kind <= qe::scripts::kHoverPassage)
        Highlight(object);
    else if (kind == qe::scripts::kHoverMiniscenePassage)
    {
        const qe::CScene* target = scene->GetHoverScene();
        if (target && HasHintTarget(*target))
            Highlight(object);
        else
            Hide();
    }
    else
        Clear();
    return false;
}

void CActiveAreaHighlight::Highlight(qe::CSceneObject* object)
{
    if (m_Views && m_Views->IsSwitchPending())
    {
        Clear();
        return;
    }
    if (object)
        if (const qe::CScene* top = TopScene())
            if (qe::CSceneObject* companion = FramedCompanion(*top, *object))
                object = companion;
    m_On = true;
    Frame(object);
}

void CActiveAreaHighlight::Frame(qe::CSceneObject* object)
{
    // Moves within one object ask for it again and again, so an object already framed is not
    // placed and boxed anew.
    if (!object || object == m_Highlighted)
        return;
    PlaceClip();
    if (mw::misc::anim::CClip* clip = m_Clip.GetClip())
        FrameClipObjects(*clip, ActiveAreaBox(object));
    m_Highlighted = object;
}

void CActiveAreaHighlight::OnMainSceneChanged(qe::CScene& scene)
{
    Clear();
    m_MainScene = &scene;
    Bind(&scene);
    PlaceClip();
}

void CActiveAreaHighlight::OnMinisceneOpened(qe::CScene& scene)
{
    // m_MainScene is kept on purpose: the clip now uses the miniscene's units, but PlaceClip still
    // takes its size from the main scene.
    Clear();
    Bind(&scene);
}

void CActiveAreaHighlight::OnSceneClosed()
{
    Clear();
    qe::CScene* top = TopScene();
    // If another miniscene is now on top, the earlier main scene stays the one that PlaceClip
    // measures.
    if (top && !top->HasFlag(qe::SceneFlagMiniscene))
        m_MainScene = top;
    Bind(top);
}

void CActiveAreaHighlight::Bind(qe::CScene* scene)
{
    m_BoundScene = scene;
    m_Clip.SetScene(scene);
}

void CActiveAreaHighlight::ForgetQuest(const qe::CQuest& quest)
{
    const qe::CScene* bound = m_BoundScene;
    // A quest is matched by address through the main scene, the bound scene or the framed object's
    // scene; one match is enough.
    const bool holds = (m_MainScene && m_MainScene->GetQuest() == &quest) || (bound && bound->GetQuest() == &quest) ||
                       (m_Highlighted && m_Highlighted->GetScene() && m_Highlighted->GetScene()->GetQuest() == &quest);
    if (!holds)
        return;
    Clear();
    qe::CScene* top = TopScene();
    // The top view may still show a scene of the quest that goes. Binding it would bring back the
    // pointer just dropped, so null is bound instead.
    if (top && top->GetQuest() == &quest)
        top = nullptr;
    m_MainScene = top && !top->HasFlag(qe::SceneFlagMiniscene) ? top : nullptr;
    Bind(top);
    PlaceClip();
}

void CActiveAreaHighlight::Resize(int width, int height, float scale)
{
    m_Clip.SetScreen(width, height, scale);
    PlaceClip();
}

void CActiveAreaHighlight::Update(int32_t ms)
{
    CMemberCalls::Record("Highlight.Update");
    const bool busy = m_Host && m_Host->IsBusy();
    // Only the change from idle to busy hides the frame; later updates in the same busy spell do
    // not clear it again.
    if (busy && !m_Busy)
        Hide();
    m_Busy = busy;
    const int32_t elapsed = std::max(ms, 0);
    m_Clip.Update(uint32_t(elapsed));
    // The 64-bit product keeps a very long step from overflowing. With 16 ms the step is 16 * 255
    // / 300 = 13, so a full fade takes 20 updates.
    const int32_t step = int32_t(int64_t(elapsed) * 255 / kFadeMs);
    if (m_On && m_Alpha < 255)
        m_Alpha = std::min(255, m_Alpha + step);
    else if (!m_On && m_Alpha > 0)
        m_Alpha = std::max(0, m_Alpha - step);
}

void CActiveAreaHighlight::Render(mw::graphics::CRenderer& renderer)
{
    CMemberCalls::Record("Highlight.Render");
    // Leaving before PushColor keeps the colour stack balanced. The difficulty is tested here and
    // not in Update, so the fade state stays current even while nothing is drawn.
    if (m_Alpha == 0 || !m_Views || IsHardDifficulty())
        return;
    renderer.PushColor();
    renderer.SetColor(mw::graphics::CColor{255, 255, 255, int16_t(m_Alpha)});
    m_Clip.Render(renderer);
    renderer.PopColor();
}

} // namespace game
