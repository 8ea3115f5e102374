#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/FixedString.h"
#include "qe/scripts/ScriptRecords.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CScene;
class CSceneObject;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace qe::scripts
{

class CActionBlock;
class CAvailableBlocks;
class CBlockBase;
class CCheatOverlay;
class CMinigameBlock;
class CQuestScripts;
class CSceneBlock;

// The scripts of one scene: its blocks, kind by kind in the kind order (each
// kind in record order; an index never changes), the available-block index
// and the block-name overlay. Clicks on the scene's objects and the scene's
// opening and closing come here from the scene; hover, hint and passage
// queries are answered by the index (GetAvailableBlocks).
//
// Scripts whose scene record names no scene of the quest stand for no scene:
// they are not registered with any scene, their blocks are kept (the saved
// state keeps its shape) but never build a tree or create a custom block.
class CSceneScripts
{
public:
    // sceneRecord: a scene record of a validated image; scene: the quest's
    // scene of the record's guid, or null. Registers with the scene.
    CSceneScripts(CQuestScripts* questScripts, const uint8_t* sceneRecord, CScene* scene, void* gameWindow);
    ~CSceneScripts();
    CSceneScripts(const CSceneScripts&) = delete;
    CSceneScripts& operator=(const CSceneScripts&) = delete;

    // A click on the object with the held item (empty for the hand), offered
    // to the blocks: every action block's correct use, then every action
    // block's incorrect use, then every action block's other-item response,
    // then the environment blocks, then the passages. False when nothing
    // takes it, and always while a command tree of the quest runs.
    bool OnClick(const CSceneObject& object, const mw::core::CFixedString& item);
    // The scene was opened (true) or closed (false): offered to the scene-event blocks.
    void OnSceneEvent(bool opened);

    // The hover query: the overlay's markers first (true when the pointer is
    // on one; the hover result then stays as it was), else the index
    // recomputes the hover result (false).
    bool OnHover(int x, int y, const mw::core::CFixedString& item);
    // The hover result: kind 0 to 5 and its object; its scene.
    int GetHoverTarget(CSceneObject*& object) const;
    CScene* GetHoverScene() const;
    void DrawOverlay(mw::graphics::CRenderer& renderer);
    // True when a marker of the enabled overlay takes the click (scene coordinates).
    bool OnOverlayClick(int x, int y);
    void SetOverlayVisible(bool visible);

    // Availability notices from the blocks: the index, then the overlay.
    void SetActionAvailable(CActionBlock& block, bool available);
    void SetSceneAvailable(CSceneBlock& block, bool available);
    void SetMinigameAvailable(CMinigameBlock& block, bool available);

    // Every block's RefreshAvailability, then Update, in array order.
    void RefreshAvailability();
    void Update();

    CBlockBase* const* GetBlocks() const { return m_Blocks.get(); }
    uint32_t GetBlockCount() const { return m_BlockCount; }
    // The index of the kind's first block in the array and the kind's count.
    uint32_t GetFirstIndex(EBlockKind kind) const { return m_First[size_t(kind)]; }
    uint32_t GetKindCount(EBlockKind kind) const { return m_Counts[size_t(kind)]; }
    // The kind's blocks (only valid for the kind's own class).
    template <typename Block>
    Block* GetBlock(EBlockKind kind, uint32_t index) const
    {
        return static_cast<Block*>(m_Blocks[m_First[size_t(kind)] + index]);
    }

    CQuestScripts* GetQuestScripts() const { return m_QuestScripts; }
    // Null for scripts that stand for no scene.
    CScene* GetScene() const { return m_Scene; }
    uint64_t GetGuid() const { return m_Guid; }
    void* GetGameWindow() const { return m_GameWindow; }
    CAvailableBlocks& GetAvailableBlocks() const { return *m_Available; }
    CCheatOverlay& GetOverlay() const { return *m_Overlay; }

    // 4 + 9 per block (the guid and the state byte).
    size_t GetStateSize() const { return 4 + 9 * size_t(m_BlockCount); }
    void SaveState(CStateWriter& writer) const;
    // False at the first mismatch (block count, a block's guid).
    bool LoadState(CStateReader& reader);
    // Whether LoadState would succeed on the reader's bytes; reads, changes nothing.
    bool CheckState(CStateReader& reader) const;

private:
    CQuestScripts* m_QuestScripts;
    // Not owned; null for scripts that stand for no scene.
    CScene* m_Scene;
    void* m_GameWindow;
    uint64_t m_Guid = 0;
    uint32_t m_First[kBlockKindCount] = {};
    uint32_t m_Counts[kBlockKindCount] = {};
    uint32_t m_BlockCount = 0;
    // Owned blocks, action blocks first.
    std::unique_ptr<CBlockBase*[]> m_Blocks;
    std::unique_ptr<CCheatOverlay> m_Overlay;
    std::unique_ptr<CAvailableBlocks> m_Available;
};

} // namespace qe::scripts
