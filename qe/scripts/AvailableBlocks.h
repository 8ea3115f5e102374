#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/FixedString.h"

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts
{

class CActionBlock;
class CMinigameBlock;
class CQuestScripts;
class CSceneBlock;
class CSceneScripts;

// Hover kinds: what the pointer is over, for the cursor, the HUD and the
// scene-view manager.
enum EHoverKind : int
{
    kHoverNothing = 0,
    // An object that wants another item than the held one (or any item while none is held).
    kHoverWantsItem = 1,
    // An object on which the held item can be used now.
    kHoverUseItem = 2,
    // An object that takes a click with the hand.
    kHoverHand = 3,
    kHoverPassage = 4,
    kHoverMiniscenePassage = 5,
};

// The longest path distance: no passage leads where the item is useful.
constexpr int32_t kNoPathDistance = 2147483647;

// The index that a scene's scripts keep of their blocks that are available
// right now, and the queries answered from it: what the pointer is over,
// where the held item can be used, and which neighbouring scenes the
// passages lead to. Blocks report through their scene scripts as soon as
// they become available or unavailable; the queries only read the index.
//
// Items are named by their path ("scene/object"); the empty name is the hand.
// Main thread only.
class CAvailableBlocks
{
public:
    // owner: the scene scripts that own the index (its quest scripts may be
    // null); the counts reserve room for every block of the three kinds.
    CAvailableBlocks(CSceneScripts* owner, size_t actionCount, size_t sceneCount, size_t minigameCount);
    CAvailableBlocks(const CAvailableBlocks&) = delete;
    CAvailableBlocks& operator=(const CAvailableBlocks&) = delete;

    // Availability notices: true inserts the block at its sorted place when
    // it is not listed yet, false removes it when it is.
    void SetActionAvailable(CActionBlock* block, bool available);
    void SetSceneAvailable(CSceneBlock* block, bool available);
    void SetMinigameAvailable(CMinigameBlock* block, bool available);

    // Recomputes the hover result for a scene point and the held item: the
    // available action blocks whose objects are hit give kind 2 for the held
    // item (and stop), 3 for the hand, 1 for another item; when none is hit,
    // the first available passage whose object is hit gives 5 or 4.
    void OnHover(int x, int y, const mw::core::CFixedString& item);
    // The hover kind (EHoverKind) and its object (null with kind 0).
    int GetHoverTarget(CSceneObject*& object) const;
    // The scene the passage under the pointer opens, or null.
    CScene* GetHoverScene() const;

    // The object of this scene on which the item can be used now, or null:
    // the object of the first available action block for the item that hints
    // do not ignore, else the first answer of the available minigame blocks
    // that hints do not ignore.
    CSceneObject* FindHintObject(const mw::core::CFixedString& item) const;
    bool HasHintTarget(const mw::core::CFixedString& item) const { return FindHintObject(item) != nullptr; }
    // The object to point the hint at: the hint object of this scene, else
    // (unless thisSceneOnly) the passage on a shortest way to a scene where
    // the item is useful. Null while a command tree of the quest runs.
    CSceneObject* FindHintTarget(const mw::core::CFixedString& item, bool thisSceneOnly) const;
    // The scene opened by the passage on a shortest way to a scene where the
    // item is useful, or null; distance (when given) receives the scenes to
    // enter, kNoPathDistance when no passage leads anywhere useful.
    CScene* FindHintScene(const mw::core::CFixedString& item, int32_t* distance = nullptr) const;

    // The first `capacity` available passages, split by whether they open a
    // miniscene: their objects (when they exist), or the scenes they open. A
    // passage to no scene is left out and reported once. Each returns the
    // entries written.
    size_t GetMiniscenePassageObjects(CSceneObject** out, size_t capacity) const;
    size_t GetMiniscenes(CScene** out, size_t capacity) const;
    size_t GetScenePassageObjects(CSceneObject** out, size_t capacity) const;
    size_t GetScenes(CScene** out, size_t capacity) const;

    // The available minigame blocks and passages, in index order (null when none).
    CMinigameBlock* const* GetAvailableMinigames() const;
    size_t GetAvailableMinigameCount() const { return m_Minigames.size(); }
    CSceneBlock* const* GetAvailablePassages() const;
    size_t GetAvailablePassageCount() const { return m_Passages.size(); }
    // The available action blocks, sorted by their active object text.
    const std::vector<CActionBlock*>& GetAvailableActions() const { return m_Actions; }

    CSceneScripts* GetSceneScripts() const { return m_Owner; }

private:
    // The available passage on a shortest way to a scene where the item is
    // useful (the first of equal ones), or null; distance receives its length.
    const CSceneBlock* FindBestPassage(CQuestScripts& quest, const mw::core::CFixedString& item,
                                       int32_t& distance) const;
    // Fills out with pick(passage, its scene) for the first `capacity`
    // passages whose scene is (or is not) a miniscene, skipping null entries.
    template <typename Entry, typename Pick>
    size_t ListPassages(Entry* out, size_t capacity, bool miniscenes, Pick pick) const;

    // Not owned.
    CSceneScripts* m_Owner;
    // Sorted by active object text (byte order), equal texts in creation order.
    std::vector<CActionBlock*> m_Actions;
    // Sorted in creation order.
    std::vector<CSceneBlock*> m_Passages;
    std::vector<CMinigameBlock*> m_Minigames;

    // The hover result; kind 0 has neither object nor scene.
    CSceneObject* m_HoverObject = nullptr;
    int m_HoverKind = kHoverNothing;
    CScene* m_HoverScene = nullptr;
    // Passages to no scene, each reported once.
    mutable std::vector<const CSceneBlock*> m_ReportedPassages;
};

} // namespace qe::scripts
