#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"

namespace qe
{
class CQuest;
class CScene;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace qe::scripts
{

class CSceneScripts;

// The scripts of a quest: one CSceneScripts per scene record, the wiring of
// block outputs across the quest's scenes, and the count of running command
// trees. While the count is above 0 clicks are refused, the hint target
// query answers nothing and the game does not save; when it returns to 0
// the quest is told (CQuest::OnScriptsIdle), by which the game saves.
class CQuestScripts
{
public:
    // questRecord: a quest record of a validated image; quest: its quest.
    CQuestScripts(const uint8_t* questRecord, CQuest* quest, void* gameWindow);
    ~CQuestScripts();
    CQuestScripts(const CQuestScripts&) = delete;
    CQuestScripts& operator=(const CQuestScripts&) = delete;

    // A block has built a tree that will run (or has taken a completion).
    void BeginTree();
    // That tree has ended: when the count returns to 0 the quest is told. An
    // end without a matching begin is reported and leaves the count at 0.
    void EndTree();
    bool IsTreeRunning() const { return m_RunningTrees > 0; }
    int32_t GetRunningTreeCount() const { return m_RunningTrees; }

    // Every block's RefreshAvailability, scene by scene; then started.
    void StartScripts();
    bool IsStarted() const { return m_Started; }
    // Starts first when not yet started; then every block's Update.
    void Update();
    void SetOverlayVisible(bool visible);

    // Saved state: the scene-scripts count, then per scene scripts its guid,
    // block count and per block its guid and state byte.
    size_t GetStateSize() const;
    void SaveState(CStateWriter& writer) const;
    // False at the first mismatch (counts, guids); the blocks read before keep
    // what they read. Loaded into freshly built scripts, then StartScripts.
    bool LoadState(CStateReader& reader);
    // Whether LoadState would succeed on the reader's bytes; reads, changes nothing.
    bool CheckState(CStateReader& reader) const;

    CQuest* GetQuest() const { return m_Quest; }
    // The quest's scene of that id, or null.
    CScene* FindScene(const mw::core::CFixedString& id) const;
    size_t GetSceneScriptsCount() const { return m_SceneScripts.size(); }
    CSceneScripts* GetSceneScripts(size_t index) const { return m_SceneScripts[index].get(); }
    uint32_t GetBlockCount() const { return m_BlockCount; }

    // The number of scenes to enter from `from` to reach a scene where the
    // item is useful, over available passages toward the scene `target`
    // (1: that scene itself); 2147483647 when none. Defined with the hint
    // queries; uses the search state below.
    int32_t GetPathDistance(CSceneScripts& from, const mw::core::CFixedString& target,
                            const mw::core::CFixedString& item);

private:
    // One step of the path search: the scene `id` at `depth`.
    void VisitPath(const mw::core::CFixedString& id, int32_t depth, const mw::core::CFixedString& item);

    // Not owned.
    CQuest* m_Quest;
    // In the order of the quest record's scene records.
    std::vector<std::unique_ptr<CSceneScripts>> m_SceneScripts;
    // Path search state: the best depth found and one mark per scene scripts.
    int32_t m_BestDepth = 0;
    std::vector<uint8_t> m_Visited;
    bool m_Started = false;
    uint32_t m_BlockCount = 0;
    int32_t m_RunningTrees = 0;
};

} // namespace qe::scripts
