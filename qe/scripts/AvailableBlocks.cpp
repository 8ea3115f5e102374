/*
 * Keeps sorted vectors of the blocks available now and answers hover and hint queries from them.
 * Availability notices go through SetListed, which preserves the order that the lookups rely on.
 * OnHover stores a result that GetHoverTarget and GetHoverScene hand out until the next call. When
 * a hint must point out of the scene, FindBestPassage asks CQuestScripts::GetPathDistance about
 * the passages, and that search reads the indexes of other scenes through HasHintTarget and their
 * passage lists. Its marks and best depth are members of CQuestScripts, so GetPathDistance sets
 * them up before VisitPath recurses.
 */
#include "qe/scripts/AvailableBlocks.h"

#include <algorithm>
#include <functional>

#include "core/Log.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/QuestScripts.h"
#include "qe/scripts/SceneBlock.h"
#include "qe/scripts/SceneScripts.h"

namespace qe::scripts
{

namespace
{

// Blocks of one kind in creation order: a scene's blocks of a kind are made
// from records that lie back to back in record order.
bool CreatedBefore(const CBlockBase* a, const CBlockBase* b)
{
    // std::less gives a total order over pointers even when they do not point into one array,
    // which the plain operator does not promise.
    return std::less<const uint8_t*>()(a->GetRecord(), b->GetRecord());
}

bool SameText(const mw::core::CFixedString& a, const mw::core::CFixedString& b)
{
    return a.Compare(1, b) == 0;
}

// Action blocks by active object text in byte order, equal texts in creation order.
bool ActionBefore(const CActionBlock* a, const CActionBlock* b)
{
    const int order = a->GetActiveObject().Compare(1, b->GetActiveObject());
    // The tie break separates blocks with equal texts; without it the search in SetListed could
    // stop at a neighbour with the same text and miss the block itself.
    return order != 0 ? order < 0 : CreatedBefore(a, b);
}

template <typename Block, typename Less>
void SetListed(std::vector<Block*>& list, Block* block, bool available, Less less)
{
    // The block is found by its sort key, so the key must not change while the block is listed;
    // otherwise a removal would miss it or a second notice would insert it twice.
    const auto at = std::lower_bound(list.begin(), list.end(), block, less);
    const bool listed = at != list.end() && *at == block;
    if (available && !listed)
        list.insert(at, block);
    else if (!available && listed)
        list.erase(at);
}

} // namespace

CAvailableBlocks::CAvailableBlocks(CSceneScripts* owner, size_t actionCount, size_t sceneCount, size_t minigameCount)
    : m_Owner(owner)
{
    // A block is listed at most once, so inserts within these counts never reallocate.
    m_Actions.reserve(actionCount);
    m_Passages.reserve(sceneCount);
    m_Minigames.reserve(minigameCount);
}

void CAvailableBlocks::SetActionAvailable(CActionBlock* block, bool available)
{
    SetListed(m_Actions, block, available, ActionBefore);
}

void CAvailableBlocks::SetSceneAvailable(CSceneBlock* block, bool available)
{
    SetListed(m_Passages, block, available, CreatedBefore);
}

void CAvailableBlocks::SetMinigameAvailable(CMinigameBlock* block, bool available)
{
    SetListed(m_Minigames, block, available, CreatedBefore);
}

void CAvailableBlocks::OnHover(int x, int y, const mw::core::CFixedString& item)
{
    m_HoverObject = nullptr;
    m_HoverKind = kHoverNothing;
    m_HoverScene = nullptr;
    // With an item in hand the loop goes on past weaker answers. Holding "a/key" over three hit
    // objects, a hand block gives kind 3, a block wanting "a/coin" replaces it with kind 1, and
    // the block wanting "a/key" gives kind 2 and ends the loop.
    const bool holding = !item.IsEmpty();
    // Hand clicks sort first (their text is empty), then the blocks by item.
    for (CActionBlock* block : m_Actions)
    {
        CSceneObject* object = block->GetObject();
        if (!object || !object->HitTest(x, y))
            continue;
        const mw::core::CFixedString& wanted = block->GetActiveObject();
        if (wanted.IsEmpty())
        {
            // While an item is held, the first hand hit is kept and later ones are passed over.
            if (holding && m_HoverObject)
                continue;
            m_HoverObject = object;
            m_HoverKind = kHoverHand;
            // With an empty hand nothing can beat a hand click, so the search ends here.
            if (!holding)
                break;
        }
        else if (ItemEquals(item, wanted))
        {
            m_HoverObject = object;
            m_HoverKind = kHoverUseItem;
            break;
        }
        else if (holding || !m_HoverObject)
        {
            // With an item held this replaces a hand hit or an earlier mismatch, so the last
            // mismatch stays; with an empty hand only the first one is recorded.
            m_HoverObject = object;
            m_HoverKind = kHoverWantsItem;
        }
    }
    // An action hit of any kind, even one that wants another item, takes precedence over a passage
    // at the same point.
    if (m_HoverKind != kHoverNothing)
        return;
    for (CSceneBlock* block : m_Passages)
    {
        CSceneObject* object = block->GetObject();
        if (!object || !object->HitTest(x, y))
            continue;
        const CScene* own = object->GetScene();
        // When the target scene is not found the hover scene stays null, yet the object still
        // counts as an ordinary passage, kind 4.
        CScene* target = own && own->GetQuest() ? own->GetQuest()->FindScene(block->GetTargetScene()) : nullptr;
        m_HoverObject = object;
        m_HoverScene = target;
        m_HoverKind = target && target->HasFlag(SceneFlagMiniscene) ? kHoverMiniscenePassage : kHoverPassage;
        return;
    }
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

CSceneObject* CAvailableBlocks::FindHintObject(const mw::core::CFixedString& item) const
{
    // The blocks of the item stand together in the sorted vector.
    const auto first = std::partition_point(m_Actions.begin(), m_Actions.end(), [&item](const CActionBlock* block) {
        // The predicate must compare as ActionBefore does, since partition_point works only on a
        // vector already divided by it.
        return block->GetActiveObject().Compare(1, item) < 0;
    });
    // The first block of the run that hints do not ignore settles the answer; if its object is
    // null, the minigame blocks are not asked.
    for (auto at = first; at != m_Actions.end() && SameText((*at)->GetActiveObject(), item); ++at)
        if (!(*at)->IsIgnoredByHint())
            return (*at)->GetObject();
    for (const CMinigameBlock* block : m_Minigames)
    {
        if (block->IsIgnoredByHint())
            continue;
        if (CSceneObject* object = block->GetHintObject(item))
            return object;
    }
    return nullptr;
}

CSceneObject* CAvailableBlocks::FindHintTarget(const mw::core::CFixedString& item, bool thisSceneOnly) const
{
    CQuestScripts* quest = m_Owner ? m_Owner->GetQuestScripts() : nullptr;
    if (!quest || quest->IsTreeRunning())
        return nullptr;
    if (CSceneObject* object = FindHintObject(item))
        return object;
    if (thisSceneOnly)
        return nullptr;
    int32_t distance = kNoPathDistance;
    const CSceneBlock* best = FindBestPassage(*quest, item, distance);
    return best ? best->GetObject() : nullptr;
}

CScene* CAvailableBlocks::FindHintScene(const mw::core::CFixedString& item, int32_t* distance) const
{
    // Unlike FindHintTarget, this neither looks for a hint object in the own scene nor waits for
    // running trees. Without quest scripts it returns before distance is written, so the caller's
    // value stays.
    CQuestScripts* quest = m_Owner ? m_Owner->GetQuestScripts() : nullptr;
    if (!quest)
        return nullptr;
    int32_t best = kNoPathDistance;
    const CSceneBlock* passage = FindBestPassage(*quest, item, best);
    if (distance)
        *distance = best;
    return passage ? quest->FindScene(passage->GetTargetScene()) : nullptr;
}

const CSceneBlock* CAvailableBlocks::FindBestPassage(CQuestScripts& quest, const mw::core::CFixedString& item,
                                                     int32_t& distance) const
{
    const CSceneBlock* best = nullptr;
    distance = kNoPathDistance;
    for (const CSceneBlock* block : m_Passages)
    {
        const int32_t d = quest.GetPathDistance(*m_Owner, block->GetTargetScene(), item);
        // The strict comparison keeps the first of equally distant passages, and a passage with
        // kNoPathDistance is never chosen.
        if (d < distance)
        {
            distance = d;
            best = block;
        }
        // One is the smallest distance GetPathDistance returns, so no later passage can do better.
        if (distance == 1)
            break;
    }
    return best;
}

template <typename Entry, typename Pick>
size_t CAvailableBlocks::ListPassages(Entry* out, size_t capacity, bool miniscenes, Pick pick) const
{
    const CQuestScripts* quest = m_Owner ? m_Owner->GetQuestScripts() : nullptr;
    if (!quest || !out)
        return 0;
    // The limit applies to passages looked at, before the filter. With capacity 4 and six
    // passages, only the first four are tested; if two of them are of the other sort, at most two
    // entries are written. This also keeps written within the array.
    const size_t examined = std::min(capacity, m_Passages.size());
    size_t written = 0;
    for (size_t i = 0; i < examined; ++i)
    {
        const CSceneBlock* block = m_Passages[i];
        CScene* scene = quest->FindScene(block->GetTargetScene());
        if (!scene)
        {
            // Only this passage is left out of the map and the arrows.
            if (std::find(m_ReportedPassages.begin(), m_ReportedPassages.end(), block) == m_ReportedPassages.end())
            {
                // The vector is mutable so that these const queries, which may be repeated often,
                // log a broken passage once.
                m_ReportedPassages.push_back(block);
                mw::core::CLog::GetInstance().Print("scripts", 2, "Passage '%s' leads to no scene '%s'",
                                                    CharsOf(block->GetId()), CharsOf(block->GetTargetScene()));
            }
            continue;
        }
        if (scene->HasFlag(SceneFlagMiniscene) != miniscenes)
            continue;
        // A passage whose object is null yields no entry, so the result has no gaps.
        if (Entry entry = pick(block, scene))
            out[written++] = entry;
    }
    return written;
}

size_t CAvailableBlocks::GetMiniscenePassageObjects(CSceneObject** out, size_t capacity) const
{
    return ListPassages(out, capacity, true, [](const CSceneBlock* block, CScene*) { return block->GetObject(); });
}

size_t CAvailableBlocks::GetMiniscenes(CScene** out, size_t capacity) const
{
    return ListPassages(out, capacity, true, [](const CSceneBlock*, CScene* scene) { return scene; });
}

size_t CAvailableBlocks::GetScenePassageObjects(CSceneObject** out, size_t capacity) const
{
    return ListPassages(out, capacity, false, [](const CSceneBlock* block, CScene*) { return block->GetObject(); });
}

size_t CAvailableBlocks::GetScenes(CScene** out, size_t capacity) const
{
    return ListPassages(out, capacity, false, [](const CSceneBlock*, CScene* scene) { return scene; });
}

CMinigameBlock* const* CAvailableBlocks::GetAvailableMinigames() const
{
    // The pointer leads into the vector and holds only until the next notice that changes it.
    return m_Minigames.empty() ? nullptr : m_Minigames.data();
}

CSceneBlock* const* CAvailableBlocks::GetAvailablePassages() const
{
    return m_Passages.empty() ? nullptr : m_Passages.data();
}

// The path search of the hint queries: depth first over available passages,
// bounded by the best depth found so far; the marks guard the current path
// only, and the starting scene stays marked throughout.

namespace
{

// The index of the first scene scripts whose scene has that id, or -1.
ptrdiff_t FindSceneScripts(const CQuestScripts& quest, const mw::core::CFixedString& id)
{
    for (size_t i = 0; i < quest.GetSceneScriptsCount(); ++i)
    {
        const CScene* scene = quest.GetSceneScripts(i)->GetScene();
        if (scene && SameText(scene->GetId(), id))
            return ptrdiff_t(i);
    }
    return -1;
}

} // namespace

int32_t CQuestScripts::GetPathDistance(CSceneScripts& from, const mw::core::CFixedString& target,
                                       const mw::core::CFixedString& item)
{
    // Marks and best depth are left over from the previous search and must be reset, also because
    // the number of scene scripts sets the size of the marks.
    m_Visited.assign(m_SceneScripts.size(), 0);
    m_BestDepth = kNoPathDistance;
    for (size_t i = 0; i < m_SceneScripts.size(); ++i)
        if (m_SceneScripts[i].get() == &from)
            m_Visited[i] = 1;
    const ptrdiff_t found = FindSceneScripts(*this, target);
    // A passage back into the starting scene counts as leading nowhere, because that scene is
    // already marked.
    if (found < 0 || m_Visited[size_t(found)])
        return m_BestDepth;
    const CSceneScripts& scripts = *m_SceneScripts[size_t(found)];
    const CAvailableBlocks& available = scripts.GetAvailableBlocks();
    if (available.HasHintTarget(item))
    {
        m_BestDepth = 1;
        return 1;
    }
    m_Visited[size_t(found)] = 1;
    // The target scene itself was depth 1, so the scenes behind its passages start at 2.
    for (size_t i = 0; i < available.GetAvailablePassageCount(); ++i)
        VisitPath(available.GetAvailablePassages()[i]->GetTargetScene(), 2, item);
    m_Visited[size_t(found)] = 0;
    return m_BestDepth;
}

void CQuestScripts::VisitPath(const mw::core::CFixedString& id, int32_t depth, const mw::core::CFixedString& item)
{
    // Only a strictly shorter path is of use: once an answer at depth 4 is known, a branch that
    // reaches depth 4 stops here.
    if (depth >= m_BestDepth)
        return;
    const ptrdiff_t found = FindSceneScripts(*this, id);
    if (found < 0 || m_Visited[size_t(found)])
        return;
    const CAvailableBlocks& available = m_SceneScripts[size_t(found)]->GetAvailableBlocks();
    if (available.HasHintTarget(item))
    {
        m_BestDepth = depth;
        return;
    }
    m_Visited[size_t(found)] = 1;
    for (size_t i = 0; i < available.GetAvailablePassageCount(); ++i)
        VisitPath(available.GetAvailablePassages()[i]->GetTargetScene(), depth + 1, item);
    // The mark is taken back so that another route may enter this scene at a smaller depth. If B
    // leads to C and C to the goal, the route through B finds depth 4; a direct passage to C can
    // then still find depth 3.
    m_Visited[size_t(found)] = 0;
}

} // namespace qe::scripts
