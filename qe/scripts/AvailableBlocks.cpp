#include "qe/scripts/AvailableBlocks.h"

#include <algorithm>

namespace qe::scripts
{

namespace
{

template <typename T>
void SetListed(std::vector<T*>& list, T* block, bool available)
{
    const auto at = std::find(list.begin(), list.end(), block);
    if (available && at == list.end())
        list.push_back(block);
    else if (!available && at != list.end())
        list.erase(at);
}

} // namespace

CAvailableBlocks::CAvailableBlocks(CSceneScripts* owner, size_t actionCount, size_t sceneCount, size_t minigameCount)
    : m_Owner(owner)
{
    m_Actions.reserve(actionCount);
    m_Passages.reserve(sceneCount);
    m_Minigames.reserve(minigameCount);
}

void CAvailableBlocks::SetActionAvailable(CActionBlock* block, bool available)
{
    SetListed(m_Actions, block, available);
}

void CAvailableBlocks::SetSceneAvailable(CSceneBlock* block, bool available)
{
    SetListed(m_Passages, block, available);
}

void CAvailableBlocks::SetMinigameAvailable(CMinigameBlock* block, bool available)
{
    SetListed(m_Minigames, block, available);
}

void CAvailableBlocks::OnHover(int, int, const mw::core::CFixedString&)
{
    m_HoverObject = nullptr;
    m_HoverKind = kHoverNothing;
    m_HoverScene = nullptr;
}

int CAvailableBlocks::GetHoverTarget(CSceneObject*& object) const
{
    object = m_HoverObject;
    return m_HoverKind;
}

CScene* CAvailableBlocks::GetHoverScene() const
{
    return m_HoverScene;
}

CSceneObject* CAvailableBlocks::FindHintObject(const mw::core::CFixedString&) const
{
    return nullptr;
}

CSceneObject* CAvailableBlocks::FindHintTarget(const mw::core::CFixedString&, bool) const
{
    return nullptr;
}

CScene* CAvailableBlocks::FindHintScene(const mw::core::CFixedString&, int32_t* distance) const
{
    if (distance)
        *distance = kNoPathDistance;
    return nullptr;
}

size_t CAvailableBlocks::GetMiniscenePassageObjects(CSceneObject**, size_t) const
{
    return 0;
}

size_t CAvailableBlocks::GetMiniscenes(CScene**, size_t) const
{
    return 0;
}

size_t CAvailableBlocks::GetScenePassageObjects(CSceneObject**, size_t) const
{
    return 0;
}

size_t CAvailableBlocks::GetScenes(CScene**, size_t) const
{
    return 0;
}

CMinigameBlock* const* CAvailableBlocks::GetAvailableMinigames() const
{
    return m_Minigames.empty() ? nullptr : m_Minigames.data();
}

CSceneBlock* const* CAvailableBlocks::GetAvailablePassages() const
{
    return m_Passages.empty() ? nullptr : m_Passages.data();
}

} // namespace qe::scripts
