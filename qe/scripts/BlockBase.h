#pragma once

#include <cstdint>
#include <memory>

#include "core/FixedString.h"
#include "qe/scripts/ScriptRecords.h"

namespace qe
{
class CScene;
class CSceneObject;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace qe::scripts
{

class CCommandBase;
class CSceneScripts;

// Base of the nine block kinds. A block reads its record in place in the
// script image, waits for its inputs, reacts to the player or to events by
// running a command tree, and when its work is done signals the blocks that
// list it as an input (its outputs, which may stand in any scene of the
// quest). It keeps one state byte, saved and restored as it is.
//
// Availability notices of the click, passage and minigame blocks go to the
// scene scripts (CSceneScripts::SetActionAvailable, SetSceneAvailable,
// SetMinigameAvailable), which update the available-block index and then the
// block-name overlay.
class CBlockBase
{
public:
    // record: the block's record in a validated image; sceneScripts: the
    // owner; gameWindow: opaque, handed to every command tree the block builds.
    CBlockBase(const uint8_t* record, CSceneScripts* sceneScripts, void* gameWindow);
    virtual ~CBlockBase();
    CBlockBase(const CBlockBase&) = delete;
    CBlockBase& operator=(const CBlockBase&) = delete;

    virtual EBlockKind GetKind() const = 0;

    // Once per frame.
    virtual void Update() {}
    // When the scripts start.
    virtual void RefreshAvailability() {}
    // When a cycle that holds this block restarts its loop.
    virtual void Reset() {}
    // Runs the block's main work at once (the block-name overlay's click).
    virtual void Execute() {}
    // The block is one of this block's inputs (in any of its lists).
    virtual bool HasInput(const CBlockBase& block) const = 0;
    // An input has signalled; loading is true while a saved state is restored.
    virtual void OnInputSignalled(CBlockBase& block, bool loading);
    // By a group or cycle that holds this block: a locked block takes no
    // click and starts nothing until it is unlocked.
    virtual void Lock() {}
    virtual void Unlock() {}
    // Appends the state byte.
    virtual void SaveState(CStateWriter& writer) const;
    // Reads the state byte back; always succeeds.
    virtual void LoadState(CStateReader& reader);

    uint64_t GetGuid() const { return m_Record.GetGuid(); }
    const mw::core::CFixedString& GetId() const { return m_Record.GetId(); }
    const uint8_t* GetRecord() const { return m_Record.GetData(); }
    CSceneScripts* GetSceneScripts() const { return m_SceneScripts; }
    // Null when the scene scripts stand for no scene: such a block never
    // builds a tree nor creates a custom block.
    CScene* GetScene() const;
    void* GetGameWindow() const { return m_GameWindow; }
    uint8_t GetState() const { return m_State; }

    // Set once by the wiring of the quest's scripts; takes the array.
    void SetOutputs(std::unique_ptr<CBlockBase*[]> outputs, uint32_t count);
    uint32_t GetOutputCount() const { return m_OutputCount; }
    CBlockBase* GetOutput(uint32_t index) const { return m_Outputs[index]; }
    // OnInputSignalled(this, loading) on every output, in order.
    void SignalOutputs(bool loading);

    // Whether a command tree of this block runs.
    bool IsTreeRunning() const { return m_Tree != nullptr; }

protected:
    // Builds a tree through the command factory with the block's scene and
    // game window; null without a tree, without a scene, or when the factory
    // makes nothing.
    std::unique_ptr<CCommandBase> BuildTree(const CCommandRecord& tree) const;
    // Builds the tree and makes it the running tree, counted as running;
    // when it finished while it was built, it is deleted and ended at once
    // (OnTreeEnded, then uncounted). False when no tree was built, and while
    // the block's tree still runs (a block runs one tree at a time).
    bool StartTree(const CCommandRecord& tree);
    // Advances the running tree once and ends it when it has finished.
    void AdvanceTree();
    // Deletes the finished running tree, then OnTreeEnded, then uncounts it.
    void EndRunningTree();
    // The first of count item responses from first whose item equals the
    // held item starts its tree (StartTree); false when none matches.
    bool StartItemResponse(CItemResponseRecord first, uint32_t count, const mw::core::CFixedString& item);
    // The kind's end actions, after the finished tree is deleted and before
    // it is uncounted (so that trees the signals start keep the count up).
    virtual void OnTreeEnded() {}

    // The quest's running-tree count (nothing without quest scripts).
    void BeginTree();
    void EndTree();

    bool HasBits(uint8_t bits) const { return (m_State & bits) != 0; }
    void SetBits(uint8_t bits) { m_State = uint8_t(m_State | bits); }
    void ClearBits(uint8_t bits) { m_State = uint8_t(m_State & ~bits); }

    CBlockRecord m_Record;
    uint8_t m_State = 0;
    // The running tree, or null.
    std::unique_ptr<CCommandBase> m_Tree;

private:
    CSceneScripts* m_SceneScripts;
    void* m_GameWindow;
    std::unique_ptr<CBlockBase*[]> m_Outputs;
    uint32_t m_OutputCount = 0;
};

// Object and item matching shared by the click blocks: the clicked object's
// id from its static record (empty without one) against the block's object
// field, and the held item (empty for the hand) against a record's field.
bool ObjectMatches(const CSceneObject* object, const mw::core::CFixedString& field);
bool ItemEquals(const mw::core::CFixedString& item, const mw::core::CFixedString& field);

} // namespace qe::scripts
