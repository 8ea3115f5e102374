/*
 * Runs the effects that change how scenes are drawn. New and restored effects wait in a pending
 * list and turn active at the end of Update, which advances only those of the top scene and drops
 * the finished ones. BeginRender and EndRender wrap the drawing of one scene in its active
 * effects, and the active list has to stay the same between the two calls so that pushes and pops
 * match. Effects also come back here to map scene points to the screen, and the savable ones are
 * written to and read from entries of fixed size.
 */
#include "game/story/SceneEffectManager.h"

#include "core/Log.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MemberCalls.h"
#include "game/shell/SceneViewManager.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"

namespace game
{

void CSceneEffectManager::Init(CGameWindow* window)
{
    m_Window = window;
    m_ShakeTemplates.Load();
}

void CSceneEffectManager::AddEffect(std::shared_ptr<CSceneEffectBase> effect)
{
    if (!effect)
        return;
    // The owner is set before the effect is queued, so whatever SetOwner starts, such as a zoom's
    // first phase, is ready when Update activates it.
    effect->SetOwner(this);
    m_Pending.push_back(std::move(effect));
}

qe::CScene* CSceneEffectManager::TopScene() const
{
    // Without a window there is no top scene, so Update advances nothing.
    return m_Window ? m_Window->GetSceneViewManager().GetTopView().GetScene() : nullptr;
}

void CSceneEffectManager::Update(uint32_t elapsedMs)
{
    CMemberCalls::Record("SceneEffects.Update");
    qe::CScene* top = TopScene();
    // Effects added while this runs (a shake's zoom) land in pending.
    for (size_t i = 0; i < m_Active.size();)
    {
        // The effect is held here: RemoveByLabel or Clear from inside it
        // must not destroy it while it runs.
        const std::shared_ptr<CSceneEffectBase> effect = m_Active[i];
        // An effect of a scene that is not on top is paused: its time does not run, though it is
        // still dropped below if something has finished it.
        if (top && effect->GetScene() == top)
            effect->Update(elapsedMs);
        // The effect's own update may have changed the list, so the slot is checked again before
        // it is erased or passed. If B removes itself from A, B, C at index 1, C slides into that
        // slot and the unchanged index picks it up next.
        if (i < m_Active.size() && m_Active[i] == effect && effect->IsFinished())
            m_Active.erase(m_Active.begin() + std::ptrdiff_t(i));
        else if (i < m_Active.size() && m_Active[i] == effect)
            ++i;
    }
    if (!m_Pending.empty())
    {
        // Joining after the loop means a new effect gets its first update in the next call, not
        // the one that activates it.
        m_Active.insert(m_Active.end(), m_Pending.begin(), m_Pending.end());
        m_Pending.clear();
    }
}

bool CSceneEffectManager::BeginRender(mw::graphics::CRenderer& renderer, qe::CScene* scene, bool clipToScene)
{
    bool any = false;
    // Several effects on one scene nest: each pushes its own state on top of the previous one, and
    // EndRender pops once for each.
    for (const std::shared_ptr<CSceneEffectBase>& effect : m_Active)
        if (effect->GetScene() == scene)
        {
            effect->BeginRender(renderer, clipToScene);
            any = true;
        }
    return any;
}

bool CSceneEffectManager::EndRender(mw::graphics::CRenderer& renderer, qe::CScene* scene)
{
    bool any = false;
    for (const std::shared_ptr<CSceneEffectBase>& effect : m_Active)
        if (effect->GetScene() == scene)
        {
            effect->EndRender(renderer);
            any = true;
        }
    return any;
}

void CSceneEffectManager::SetScreenScale(float scale)
{
    CMemberCalls::Record("SceneEffects.SetScreenScale");
    m_ScreenScale = scale;
}

void CSceneEffectManager::InterruptAll()
{
    // Interrupted effects are not erased here; those that finish are collected by the next Update.
    for (const std::shared_ptr<CSceneEffectBase>& effect : m_Active)
        effect->Interrupt();
}

bool CSceneEffectManager::RemoveByLabel(const mw::core::CFixedString& label)
{
    // Matching effects leave the active list at once, without being interrupted or finished first.
    return std::erase_if(m_Active, [&label](const std::shared_ptr<CSceneEffectBase>& effect) {
               return effect->GetLabel().Equals(label);
           }) > 0;
}

void CSceneEffectManager::Clear()
{
    m_Active.clear();
    m_Pending.clear();
}

void CSceneEffectManager::SaveState(qe::CStateWriter& writer)
{
    // Only savable effects count, and no more than the section holds.
    uint32_t count = 0;
    // The count is written ahead of the entries, so it has to be known first. This test must
    // accept the same effects as the loop that writes them, or the count would not match the data.
    for (const std::shared_ptr<CSceneEffectBase>& effect : m_Active)
        if (effect->GetScene() && effect->GetSaveSize() > 0 && count < kMaxSavedEffects)
            ++count;
    writer.WriteUInt(count);
    uint32_t written = 0;
    for (const std::shared_ptr<CSceneEffectBase>& effect : m_Active)
    {
        if (!effect->GetScene() || effect->GetSaveSize() <= 0)
            continue;
        // Reached with a savable effect still to write only when the count was capped.
        if (written == count)
        {
            mw::core::CLog::GetInstance().Print("game", 2, "scene effects: only the first %u shakes are saved",
                                                kMaxSavedEffects);
            break;
        }
        effect->SaveState(writer);
        ++written;
    }
}

bool CSceneEffectManager::LoadState(qe::CStateReader& reader, qe::CQuest& quest)
{
    constexpr size_t kEntry = CShakeSceneEffect::kSaveEntrySize;
    const uint32_t count = reader.ReadUInt();
    if (reader.Failed())
        return false;
    // The count comes from saved data, so it is held against both the limit and the bytes left
    // before any entry is read.
    if (count > kMaxSavedEffects || size_t(count) * kEntry > reader.GetRemaining())
    {
        mw::core::CLog::GetInstance().Print("game", 3, "scene effects: saved count %u does not fit the section", count);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        // Marks where the entry begins, so that the bytes used can be measured at its end.
        const size_t start = reader.GetPosition();
        mw::core::CFixedString88 type;
        mw::core::CFixedString88 sceneId;
        if (!qe::ReadNameRecord(reader, type) || !qe::ReadNameRecord(reader, sceneId))
            return false;
        qe::CScene* scene = quest.FindScene(sceneId);
        // Every saved entry is a shake's: anything else is skipped whole,
        // so the entries after it stay aligned.
        std::shared_ptr<CSceneEffectBase> effect = scene ? CreateEffect(type, scene) : nullptr;
        // CreateEffect can also make a draw_attention effect, but its save size is 0, so such an
        // entry is not loaded.
        if (effect && effect->GetSaveSize() == int32_t(kEntry))
        {
            // The owner is set first, so the values LoadState restores are written after those
            // SetOwner puts in place.
            effect->SetOwner(this);
            m_Pending.push_back(effect);
            if (!effect->LoadState(reader))
                return false;
        }
        // The names count as part of the entry. An unknown type or scene has used only those
        // bytes, and the rest is read past here to reach the next entry.
        const size_t used = reader.GetPosition() - start;
        if (used < kEntry && !reader.ReadBytes(kEntry - used))
            return false;
    }
    return !reader.Failed();
}

std::shared_ptr<CSceneEffectBase> CSceneEffectManager::CreateEffect(const mw::core::CFixedString& typeName,
                                                                    qe::CScene* scene)
{
    if (typeName.CompareText(1, CShakeSceneEffect::kTypeName) == 0)
        return std::make_shared<CShakeSceneEffect>(scene);
    if (typeName.CompareText(1, "draw_attention") == 0)
        return std::make_shared<CDrawAttentionEffect>(scene);
    // A null result tells LoadState to skip the entry.
    return nullptr;
}

mw::core::CPointF CSceneEffectManager::SceneToScreen(mw::core::CPointF point, const qe::CScene* scene) const
{
    if (!m_Window || !scene)
        return point;
    const qe::CSceneView& top = m_Window->GetSceneViewManager().GetTopView();
    // Only the top view can map points, so a point of another scene comes back unchanged.
    return top.GetScene() == scene ? top.SceneToScreen(point.x, point.y) : point;
}

mw::core::CPointF CSceneEffectManager::SceneToScreenInt(int32_t x, int32_t y, const qe::CScene* scene) const
{
    const mw::core::CPointF screen = SceneToScreen({float(x), float(y)}, scene);
    // The casts cut toward zero, putting the zoom's centre on whole pixels: 10.7 becomes 10 and
    // -10.7 becomes -10.
    return {float(int32_t(screen.x)), float(int32_t(screen.y))};
}

} // namespace game
