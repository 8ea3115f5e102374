/*
 * Builds the script blocks of one scene from its record and passes clicks, scene events, updates
 * and saved state on to them. The constructor lays the blocks out in one array, grouped by kind,
 * and the typed lookups rely on that layout. Blocks report availability back through this object,
 * which forwards it to the index and the overlay. Saving, loading and checking walk the same array
 * in the same order, so that order is part of the saved format.
 */
#include "qe/scripts/SceneScripts.h"

#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/AutoActionBlock.h"
#include "qe/scripts/AvailableBlocks.h"
#include "qe/scripts/CheatOverlay.h"
#include "qe/scripts/CycleBlock.h"
#include "qe/scripts/EnvironmentBlock.h"
#include "qe/scripts/GroupBlock.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/OrBlock.h"
#include "qe/scripts/QuestScripts.h"
#include "qe/scripts/SceneBlock.h"
#include "qe/scripts/SceneEventBlock.h"

namespace qe::scripts
{

namespace
{

// The caller owns the result. GetBlock later casts by kind without a check, so the class made here
// must be the kind's own. A new kind needs a case here, because the loops over the array call
// through each pointer without testing it for null.
CBlockBase* CreateBlock(EBlockKind kind, const uint8_t* record, CSceneScripts* owner, void* gameWindow)
{
    switch (kind)
    {
    case EBlockKind::Action:
        return new CActionBlock(record, owner, gameWindow);
    case EBlockKind::Environment:
        return new CEnvironmentBlock(record, owner, gameWindow);
    case EBlockKind::AutoAction:
        return new CAutoActionBlock(record, owner, gameWindow);
    case EBlockKind::Scene:
        return new CSceneBlock(record, owner, gameWindow);
    case EBlockKind::Minigame:
        return new CMinigameBlock(record, owner, gameWindow);
    case EBlockKind::SceneEvent:
        return new CSceneEventBlock(record, owner, gameWindow);
    case EBlockKind::Group:
        return new CGroupBlock(record, owner, gameWindow);
    case EBlockKind::Cycle:
        return new CCycleBlock(record, owner, gameWindow);
    case EBlockKind::Or:
        return new COrBlock(record, owner, gameWindow);
    }
    return nullptr;
}

} // namespace

CSceneScripts::CSceneScripts(CQuestScripts* questScripts, const uint8_t* sceneRecord, CScene* scene,
                             void* gameWindow)
    : m_QuestScripts(questScripts), m_Scene(scene), m_GameWindow(gameWindow)
{
    const CSceneRecord record(sceneRecord);
    for (int k = 0; k < kBlockKindCount; ++k)
    {
        m_Counts[k] = record.GetBlockCount(EBlockKind(k));
        // A kind starts where the kinds before it end: counts of 3, 2 and 1 give first indices 0,
        // 3 and 5 and a total of 6.
        m_First[k] = m_BlockCount;
        m_BlockCount += m_Counts[k];
    }
    // The blocks are handed this object in their constructors, so the overlay and the index are
    // created before them.
    m_Overlay = std::make_unique<CCheatOverlay>(this);
    m_Available = std::make_unique<CAvailableBlocks>(this, m_Counts[size_t(EBlockKind::Action)],
                                                     m_Counts[size_t(EBlockKind::Scene)],
                                                     m_Counts[size_t(EBlockKind::Minigame)]);
    m_Guid = record.GetGuid();
    m_Blocks = std::make_unique<CBlockBase*[]>(m_BlockCount);
    if (m_Scene)
        m_Scene->SetScripts(this);
    uint32_t index = 0;
    for (int k = 0; k < kBlockKindCount; ++k)
    {
        // Records of a kind lie one after another and are reached by stepping with GetNext. The
        // index runs on across kinds, which matches the first indices computed above as long as
        // both loops take the kinds in the same order.
        CBlockRecord block = record.GetFirstBlock(EBlockKind(k));
        for (uint32_t i = 0; i < m_Counts[k]; ++i, block = block.GetNext())
            m_Blocks[index++] = CreateBlock(EBlockKind(k), block.GetData(), this, gameWindow);
    }
}

CSceneScripts::~CSceneScripts()
{
    // Other scripts may have registered with the scene since, and their registration must stay.
    if (m_Scene && m_Scene->GetScripts() == this)
        m_Scene->SetScripts(nullptr);
    // The blocks are deleted in the destructor body, while the index and the overlay still exist;
    // as members, those are destroyed after it.
    for (uint32_t i = 0; i < m_BlockCount; ++i)
        delete m_Blocks[i];
}

// Stops at the first block that takes the offer, so within a kind the earlier record wins.
template <typename Block, typename Try>
static bool OfferToKind(const CSceneScripts& scripts, EBlockKind kind, Try&& offer)
{
    for (uint32_t i = 0; i < scripts.GetKindCount(kind); ++i)
    {
        if (offer(*scripts.GetBlock<Block>(kind, i)))
            return true;
    }
    return false;
}

bool CSceneScripts::OnClick(const CSceneObject& object, const mw::core::CFixedString& item)
{
    if (!m_QuestScripts || m_QuestScripts->IsTreeRunning())
        return false;
    const CSceneObject* clicked = &object;
    // Each pass covers the whole kind before the next one starts. If an item is wrong for the
    // first action block but right for the second, the second takes it in the correct-use pass,
    // before the first is asked about incorrect use.
    return OfferToKind<CActionBlock>(*this, EBlockKind::Action,
                                     [&](CActionBlock& b) { return b.TryCorrectItem(clicked, item); }) ||
           OfferToKind<CActionBlock>(*this, EBlockKind::Action,
                                     [&](CActionBlock& b) { return b.TryIncorrectItem(clicked, item); }) ||
           OfferToKind<CActionBlock>(*this, EBlockKind::Action,
                                     [&](CActionBlock& b) { return b.TryOtherItem(clicked, item); }) ||
           OfferToKind<CEnvironmentBlock>(*this, EBlockKind::Environment,
                                          [&](CEnvironmentBlock& b) { return b.OnClick(clicked, item); }) ||
           OfferToKind<CSceneBlock>(*this, EBlockKind::Scene, [&](CSceneBlock& b) { return b.OnClick(clicked); });
}

void CSceneScripts::OnSceneEvent(bool opened)
{
    // Unlike a click, the event goes to each block of the kind; none of them can use it up.
    for (uint32_t i = 0; i < GetKindCount(EBlockKind::SceneEvent); ++i)
        GetBlock<CSceneEventBlock>(EBlockKind::SceneEvent, i)->OnSceneEvent(opened);
}

bool CSceneScripts::OnHover(int x, int y, const mw::core::CFixedString& item)
{
    if (m_Overlay->OnHover(x, y))
        return true;
    m_Available->OnHover(x, y, item);
    return false;
}

int CSceneScripts::GetHoverTarget(CSceneObject*& object) const
{
    return m_Available->GetHoverTarget(object);
}

CScene* CSceneScripts::GetHoverScene() const
{
    return m_Available->GetHoverScene();
}

void CSceneScripts::DrawOverlay(mw::graphics::CRenderer& renderer)
{
    m_Overlay->DrawOverlay(renderer);
}

bool CSceneScripts::OnOverlayClick(int x, int y)
{
    return m_Overlay->OnOverlayClick(x, y);
}

void CSceneScripts::SetOverlayVisible(bool visible)
{
    m_Overlay->SetEnabled(visible);
}

void CSceneScripts::SetActionAvailable(CActionBlock& block, bool available)
{
    m_Available->SetActionAvailable(&block, available);
    m_Overlay->SetActionAvailable(&block, available);
}

void CSceneScripts::SetSceneAvailable(CSceneBlock& block, bool available)
{
    m_Available->SetSceneAvailable(&block, available);
    m_Overlay->SetSceneAvailable(&block, available);
}

void CSceneScripts::SetMinigameAvailable(CMinigameBlock& block, bool available)
{
    m_Available->SetMinigameAvailable(&block, available);
    m_Overlay->SetMinigameAvailable(&block, available);
}

void CSceneScripts::RefreshAvailability()
{
    for (uint32_t i = 0; i < m_BlockCount; ++i)
        m_Blocks[i]->RefreshAvailability();
}

void CSceneScripts::Update()
{
    for (uint32_t i = 0; i < m_BlockCount; ++i)
        m_Blocks[i]->Update();
}

void CSceneScripts::SaveState(CStateWriter& writer) const
{
    // The guid ahead of each state lets a reader notice that the blocks have changed. Three blocks
    // take 4 + 3 * 9 = 31 bytes.
    writer.WriteInt(int32_t(m_BlockCount));
    for (uint32_t i = 0; i < m_BlockCount; ++i)
    {
        writer.WriteInt64(m_Blocks[i]->GetGuid());
        m_Blocks[i]->SaveState(writer);
    }
}

bool CSceneScripts::LoadState(CStateReader& reader)
{
    if (reader.ReadInt() != int32_t(m_BlockCount) || reader.Failed())
        return false;
    for (uint32_t i = 0; i < m_BlockCount; ++i)
    {
        // Blocks ahead of a mismatch have already taken their state by then. A caller that needs
        // all or nothing runs CheckState over the same bytes first.
        if (reader.ReadInt64() != m_Blocks[i]->GetGuid() || reader.Failed())
            return false;
        m_Blocks[i]->LoadState(reader);
    }
    return !reader.Failed();
}

bool CSceneScripts::CheckState(CStateReader& reader) const
{
    if (reader.ReadInt() != int32_t(m_BlockCount) || reader.Failed())
        return false;
    for (uint32_t i = 0; i < m_BlockCount; ++i)
    {
        if (reader.ReadInt64() != m_Blocks[i]->GetGuid())
            return false;
        // Steps over the state byte that the block's own LoadState would read; the test below
        // covers this read and the guid's.
        reader.ReadByte();
        if (reader.Failed())
            return false;
    }
    return true;
}

} // namespace qe::scripts
