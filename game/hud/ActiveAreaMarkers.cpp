/*
 * Builds a list of clips over the places in a scene where the player can act, then lights them one
 * at a time. SetScene and Rebuild both go through Build, which collects candidates and hands each
 * to Add for filtering and removal of duplicates. Update fades the clips and picks whose turn it
 * is; a marker's opacity lives in its own clip's colour, and Render draws the whole list. The list
 * owns the clips but not the marked objects, and the last view is kept by address, so a rebuild
 * needs that view to be alive.
 */
#include "game/hud/ActiveAreaMarkers.h"

#include <algorithm>

#include "anim/Clip.h"
#include "game/hud/ActiveAreaBox.h"
#include "game/hud/ActiveAreaHighlight.h"
#include "game/hud/HintHost.h"
#include "game/hud/InventoryInterface.h"
#include "graphics/Color.h"
#include "graphics/Renderer.h"
#include "gui/GUIManager.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/BlockBase.h"
#include "qe/scripts/MinigameBlock.h"

namespace game
{

namespace
{

// Markers advance this far when they are placed.
constexpr uint32_t kFirstStepMs = 50;

// The words count at any position in the id, not just at its start.
bool IsNeverMarked(const qe::CSceneObject& object)
{
    const mw::core::CFixedString& id = object.GetId();
    return id.Find(1, "dialog", 0) >= 0 || id.Find(1, "cheat", 0) >= 0;
}

// The cast is needed because GetClip is called on a const marker; nothing is changed through it. A
// marker without a clip reads as fully faded.
int16_t Alpha(const CSelfScalingClip& marker)
{
    const mw::misc::anim::CClip* clip = const_cast<CSelfScalingClip&>(marker).GetClip();
    return clip ? clip->GetColor().a : 0;
}

void SetAlpha(CSelfScalingClip& marker, int32_t alpha)
{
    if (mw::misc::anim::CClip* clip = marker.GetClip())
        clip->SetColor(mw::graphics::CColor{255, 255, 255, int16_t(alpha)});
}

} // namespace

CActiveAreaMarkers::CActiveAreaMarkers()
{
    // Without a GUI manager or a renderer the defaults of 1920 by 1080 at scale 1 stay. A height
    // of 1440 gives a scale of about 1.33.
    if (mw::gui::CGUIManager* gui = mw::gui::GetGUIManager())
        if (const mw::graphics::CRenderer* renderer = gui->GetRenderer())
        {
            renderer->GetSourceSize(m_ScreenWidth, m_ScreenHeight);
            m_Scale = float(m_ScreenHeight) / 1080.0f;
        }
}

CActiveAreaMarkers::~CActiveAreaMarkers() = default;

void CActiveAreaMarkers::SetScene(qe::CSceneView& view)
{
    m_LastView = &view;
    Build(&view);
}

void CActiveAreaMarkers::Rebuild()
{
    // Build clears this flag again once it has a scene and a host; if it returns early, the flag
    // stays set, but the list is empty by then.
    m_AfterClick = true;
    Build(m_LastView);
}

bool CActiveAreaMarkers::HasSomethingToDo(const qe::CScene& miniscene) const
{
    if (HasHintTargetFor(miniscene, m_Inventory))
        return true;
    qe::scripts::CMinigameBlock* const* minigames = miniscene.GetAvailableMinigames();
    const size_t count = miniscene.GetAvailableMinigameCount();
    // An "event_listener" minigame does not count as something to do, so it alone does not mark
    // the passage.
    for (size_t i = 0; minigames && i < count; ++i)
        if (minigames[i] && minigames[i]->GetMinigameName().CompareText(1, "event_listener") != 0)
            return true;
    return false;
}

void CActiveAreaMarkers::Build(qe::CSceneView* view)
{
    // The old markers go before any early return, so a missing view, scene or host leaves an empty
    // list and not markers of an earlier scene.
    m_Markers.clear();
    m_CurrentIndex = 0;
    m_TurnMs = 0;
    m_Quiet = true;
    qe::CScene* scene = view ? view->GetScene() : nullptr;
    if (!scene || !m_Host)
        return;
    m_AfterClick = false;
    // A search without a result gives null, which Add ignores. Sources are added in order, so an
    // object found by several of them keeps the place of the first.
    Add(scene->FindHintTarget(mw::core::CFixedString88(), true), scene);
    for (uint32_t i = 0; m_Inventory && i < m_Inventory->GetItemCount(); ++i)
        if (const qe::CSceneObject* item = m_Inventory->GetItem(int32_t(i)))
            Add(scene->FindHintTarget(item->GetPath(), false), scene);

    qe::CScene* miniscenes[kMaxMiniscenes] = {};
    qe::CSceneObject* passages[kMaxMiniscenes] = {};
    const size_t sceneCount = scene->GetAvailableMiniscenes(miniscenes, kMaxMiniscenes);
    const size_t passageCount = scene->GetAvailableMinisceneObjects(passages, kMaxMiniscenes);
    // Entry i of one array is taken to belong to entry i of the other, so the shorter count limits
    // the walk.
    for (size_t i = 0; i < std::min(sceneCount, passageCount); ++i)
        if (miniscenes[i] && miniscenes[i]->HasFlag(qe::SceneFlagMiniscene) && HasSomethingToDo(*miniscenes[i]))
            Add(passages[i], scene);

    qe::scripts::CBlockBase* const* blocks = scene->GetBlocks();
    for (uint32_t i = 0; blocks && i < scene->GetBlockCount(); ++i)
    {
        // The kind test is what makes the static_cast below valid.
        if (!blocks[i] || blocks[i]->GetKind() != qe::scripts::EBlockKind::Action)
            continue;
        const auto* action = static_cast<const qe::scripts::CActionBlock*>(blocks[i]);
        if (action->IsAvailable() && !action->IsIgnoredByHint())
            Add(action->GetObject(), scene);
    }
}

void CActiveAreaMarkers::Add(qe::CSceneObject* object, qe::CScene* scene)
{
    if (!object || !scene || IsNeverMarked(*object))
        return;
    qe::CSceneObject* companion = FindCompanion(*scene, *object);
    // The list stores the companion when there is one, so both are compared: a second request for
    // the same object matches through its companion.
    for (const auto& marker : m_Markers)
        if (marker.second == object || (companion && marker.second == companion))
            return;
    qe::CSceneObject* marked = companion ? companion : object;
    auto clip = std::make_unique<CSelfScalingClip>();
    mw::core::CFixedString88 name(kClipName);
    name.UpdateHash();
    clip->Load(name);
    clip->CreateRect(CSelfScalingRenderObject::PlacementScene, scene);
    clip->SetScene(scene);
    clip->SetScreen(m_ScreenWidth, m_ScreenHeight, m_Scale);
    clip->SetPosition(ActiveAreaBox(marked).Centre());
    clip->Update(kFirstStepMs);
    // The alpha is stored in the clip, so it can be set only after Load. Each marker starts
    // invisible and waits for its turn.
    SetAlpha(*clip, 0);
    m_Markers.emplace_back(std::move(clip), marked);
}

void CActiveAreaMarkers::Update(int32_t ms)
{
    if (IsHardDifficulty())
        return;
    const int32_t elapsed = std::max(ms, 0);
    // With 16 ms the step is 16 * 255 / 1000 = 4, so a full fade takes 64 updates, about a second.
    const int32_t step = int32_t(int64_t(elapsed) * 255 / kFadeMs);
    const bool fadeOutAll = (m_Host && m_Host->IsBusy()) || m_AfterClick || m_Quiet;
    for (size_t i = 0; i < m_Markers.size(); ++i)
    {
        CSelfScalingClip& marker = *m_Markers[i].first;
        int32_t a = Alpha(marker);
        // At a change of turn the old marker falls while the new one rises, since both are stepped
        // in the same pass.
        if (!fadeOutAll && i == m_CurrentIndex)
        {
            if (a < 255)
                a = std::min(255, a + step);
        }
        else
            a = std::max(0, a - step);
        SetAlpha(marker, a);
        marker.Update(uint32_t(elapsed));
    }
    // A single marker takes no further turns after the quiet time and stays lit until the game is
    // busy or the list is rebuilt.
    if (m_Markers.size() <= 1 && !m_Quiet)
        return;
    // The time is tested before it is added to, so the turn comes one update after the limit is
    // reached: with 16 ms, the 938th update brings 15008 and the 939th turns.
    if (m_TurnMs < kTurnMs)
    {
        m_TurnMs += elapsed;
        return;
    }
    m_Quiet = false;
    m_TurnMs = 0;
    if (m_Markers.empty())
        return;
    // The index moves before the first showing, so three markers light in the order 1, 2, 0; with
    // one marker it stays 0.
    m_CurrentIndex = (m_CurrentIndex + 1) % m_Markers.size();
    if (mw::misc::anim::CClip* clip = m_Markers[m_CurrentIndex].first->GetClip())
    {
        clip->Stop();
        clip->Play();
    }
}

void CActiveAreaMarkers::Render(mw::graphics::CRenderer& renderer)
{
    if (IsHardDifficulty())
        return;
    for (const auto& marker : m_Markers)
        marker.first->Render(renderer);
}

void CActiveAreaMarkers::Resize(int32_t width, int32_t height, float scale)
{
    // The values are also kept for markers that Add creates later.
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    for (const auto& marker : m_Markers)
        marker.first->SetScreen(width, height, scale);
}

} // namespace game
