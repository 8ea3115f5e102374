#include "game/minigames/PickTenGame.h"

#include <cstdio>
#include <string_view>

#include "core/Log.h"
#include "game/hud/DrawingHelpers.h"
#include "game/minigames/MinigameKit.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/scripts/ScriptRecords.h"

namespace game
{

void CPickTenGame::Skip()
{
    Complete();
}

void CPickTenGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    LogParts();
}

void CPickTenGame::Detach()
{
    m_View = nullptr;
}

void CPickTenGame::Update(int32_t) {}

void CPickTenGame::Render(mw::graphics::CRenderer&) {}

bool CPickTenGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    size_t group = 0;
    qe::CSceneObject* picked = PickableAt(point, scene, group);
    if (!picked)
        return false;
    SetShown(picked, false);
    if (group < m_ClipGroups.size() && m_ClipGroups[group])
    {
        qe::CClipObject* clip = m_ClipGroups[group]->GetClipObject(picked->GetId());
        SetShown(clip, true);
        clip->Play();
    }
    --m_Remaining;
    if (m_Effect)
    {
        m_Effect->Stop();
        m_Effect->SetPosition(scene.x, scene.y);
        m_Effect->Play();
    }
    WriteCounter();
    mw::core::CLog::GetInstance().Print("game", 1, "pick ten %s picked %s %s", GetName().c_str(),
                                        qe::scripts::CharsOf(picked->GetId()), m_CounterText.c_str());
    if (m_Remaining <= 0)
        Skip();
    return true;
}

bool CPickTenGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    size_t group = 0;
    if (PickableAt(point, scene, group))
        SetMinigameCursor(true);
    return false;
}

void CPickTenGame::Resize(int32_t, int32_t, float)
{
    LogParts();
}

void CPickTenGame::LoadSettings()
{
    m_ClickGroups.clear();
    m_ClipGroups.clear();
    m_Effect = nullptr;
    m_Sign = nullptr;
    const qe::scripts::CArgumentList arguments = GetArgumentList();
    qe::CScene* scene = GetScene();
    if (scene)
    {
        for (uint32_t i = 0; i < arguments.GetCount(); ++i)
        {
            const std::string_view key = qe::scripts::CharsOf(arguments.GetKey(i));
            const mw::core::CFixedString& value = arguments.GetValue(i);
            // A missing group is the quest's empty placeholder (and reported).
            if (key == "click_group")
            {
                if (qe::CGroupObject* group = scene->GetGroupObject(value))
                    m_ClickGroups.push_back(group);
            }
            else if (key == "clip_group")
                m_ClipGroups.push_back(scene->GetGroupObject(value));
            else if (key == "effect_clip")
                m_Effect = scene->GetClipObject(value);
            else if (key == "sign_clip")
                m_Sign = scene->GetClipObject(value);
        }
    }
    // A click group without a clip group of its own keeps its objects
    // pickable; they only have no clip to play.
    if (m_ClipGroups.size() < m_ClickGroups.size())
        mw::core::CLog::GetInstance().Print("game", 3, "pick ten %s: %zu click groups but %zu clip groups",
                                            GetName().c_str(), m_ClickGroups.size(), m_ClipGroups.size());
    m_Remaining = 0;
    for (const qe::CGroupObject* group : m_ClickGroups)
        for (const auto& child : group->GetChildren())
            m_Remaining += child->HasStateFlag(qe::StateHidden) ? 0 : 1;
    WriteCounter();
    if (m_Effect)
        m_Effect->GetClip().Stop();
    LogParts();
    if (m_Remaining == 0)
        Skip();
}

qe::CSceneObject* CPickTenGame::PickableAt(mw::core::CPointF screen, mw::core::CPointF& scene, size_t& group) const
{
    if (!ToScene(m_View, screen, scene))
        return nullptr;
    for (size_t g = 0; g < m_ClickGroups.size(); ++g)
        for (const auto& child : m_ClickGroups[g]->GetChildren())
            if (!child->HasStateFlag(qe::StateHidden) && HitsObject(child.get(), scene))
            {
                group = g;
                return child.get();
            }
    return nullptr;
}

void CPickTenGame::WriteCounter()
{
    char text[32];
    std::snprintf(text, sizeof text, "%d / 10", int(10 - m_Remaining));
    m_CounterText = text;
    if (m_Sign)
        SetTextOfNamedTextObjects(m_Sign->GetClip(), "text", m_CounterText);
}

void CPickTenGame::LogParts() const
{
    if (!m_View)
        return;
    for (const qe::CGroupObject* group : m_ClickGroups)
        for (const auto& child : group->GetChildren())
            if (!child->HasStateFlag(qe::StateHidden))
                LogMinigamePart(m_View, child.get());
}

} // namespace game
