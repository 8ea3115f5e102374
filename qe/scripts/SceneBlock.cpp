#include "qe/scripts/SceneBlock.h"

#include <cstring>

#include "qe/Scene.h"
#include "qe/scripts/CommandBase.h"
#include "qe/scripts/SceneScripts.h"

namespace qe::scripts
{

namespace
{

// Writes a fixed string of capacity 88 with its hash into a record.
void PutText(uint8_t* at, const char* text)
{
    mw::core::CFixedString88 value(text);
    value.UpdateHash();
    std::memcpy(at, &value, kTextBytes);
}

void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

} // namespace

CSceneBlock::CSceneBlock(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow)
    : CBlockBase(record, sceneScripts, gameWindow),
      m_SceneRecord(record),
      m_Block(m_SceneRecord.GetBlockInputs()),
      m_Unblock(m_SceneRecord.GetUnblockInputs())
{
    m_State = kPhaseIdle;
}

void CSceneBlock::Notify(bool available)
{
    GetSceneScripts()->SetSceneAvailable(*this, available);
}

CSceneObject* CSceneBlock::GetObject() const
{
    const CScene* scene = GetScene();
    return scene ? scene->FindObject(Record().GetObject()) : nullptr;
}

bool CSceneBlock::AcceptsClick(const CSceneObject* object) const
{
    return !HasBits(kBlocked | kLocked) && !IsTreeRunning() && ObjectMatches(object, Record().GetObject());
}

bool CSceneBlock::OnClick(const CSceneObject* object)
{
    if (!AcceptsClick(object))
        return false;
    Notify(false);
    Execute();
    return true;
}

// The sequence passes a step whose tree cannot be built, as a sequence of
// commands passes such a child, so a passage never stays half-way.
void CSceneBlock::Execute()
{
    if (IsTreeRunning())
        return;
    if (Record().GetFlags() & kScenePreopenTree)
        RunStep(kPhasePreopen, BuildTree(Record().GetPreopenTree()), true);
    else
        StartOpening();
}

void CSceneBlock::StartOpening()
{
    // A leaf made on the spot: "open_scene" with the key "scene"; the
    // command copies what it needs while it is built.
    alignas(8) uint8_t leaf[kLeafHeaderBytes] = {};
    PutU32(leaf, kLeafHeaderBytes);
    PutU32(leaf + 4, kLeafCommand);
    PutText(leaf + 8, "open_scene");
    PutU32(leaf + 104, 1);
    PutText(leaf + 108, "scene");
    std::memcpy(leaf + 108 + kTextBytes, &Record().GetScene(), kTextBytes);
    // The engine's own opening is not a running tree.
    RunStep(kPhaseOpening, BuildTree(CCommandRecord(leaf)), false);
}

void CSceneBlock::StartPostopen()
{
    if (Record().GetFlags() & kScenePostopenTree)
        RunStep(kPhasePostopen, BuildTree(Record().GetPostopenTree()), true);
    else
        FinishSequence(false);
}

void CSceneBlock::RunStep(uint8_t phase, std::unique_ptr<CCommandBase> tree, bool counted)
{
    SetPhase(phase);
    m_Tree = std::move(tree);
    m_TreeCounted = counted && m_Tree;
    if (m_TreeCounted)
        BeginTree();
    Advance();
}

void CSceneBlock::Advance()
{
    if (m_Tree && !m_Tree->IsFinished())
        return;
    m_Tree.reset();
    const bool counted = m_TreeCounted;
    m_TreeCounted = false;
    switch (GetPhase())
    {
    case kPhasePreopen:
        if (counted)
            EndTree();
        StartOpening();
        break;
    case kPhaseOpening:
        StartPostopen();
        break;
    default:
        FinishSequence(counted);
        break;
    }
}

// With or without a postopen tree the passage completes the same way: it
// signals its outputs and is available again.
void CSceneBlock::FinishSequence(bool counted)
{
    SetPhase(kPhaseIdle);
    SignalOutputs(false);
    if (counted)
        EndTree();
    if (IsAvailable())
        Notify(true);
}

void CSceneBlock::Update()
{
    if (!m_Tree)
        return;
    if (!m_Tree->IsFinished())
        m_Tree->Update();
    Advance();
}

void CSceneBlock::RefreshAvailability()
{
    if (!m_Unblock.IsComplete())
        SetBits(kBlocked);
    Notify(IsAvailable());
}

bool CSceneBlock::HasInput(const CBlockBase& block) const
{
    return m_Block.Contains(block) || m_Unblock.Contains(block);
}

void CSceneBlock::OnInputSignalled(CBlockBase& block, bool loading)
{
    if (loading)
    {
        m_Block.Signal(block);
        m_Unblock.Signal(block);
        return;
    }
    if (m_Block.Signal(block))
    {
        if (IsAvailable())
            Notify(false);
        SetBits(kBlocked);
        m_Block.Clear();
    }
    if (m_Unblock.Signal(block))
    {
        ClearBits(kBlocked);
        m_Unblock.Clear();
        if (IsAvailable())
            Notify(true);
    }
}

void CSceneBlock::Lock()
{
    if (IsAvailable())
        Notify(false);
    SetBits(kLocked);
}

void CSceneBlock::Unlock()
{
    ClearBits(kLocked);
    if (IsAvailable())
        Notify(true);
}

void CSceneBlock::Reset()
{
    m_Block.Clear();
    m_Unblock.Clear();
    ClearBits(kBlocked);
    if (!m_Unblock.IsComplete())
        SetBits(kBlocked);
    Notify(IsAvailable());
}

} // namespace qe::scripts
