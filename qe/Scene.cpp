/*
 * Keeps one quest scene's objects in a single list, front-most first, and runs clicks, updates,
 * drawing and saving over it. Build fills the list from the quest image, and a click walks it
 * forwards while drawing walks it backwards. The order changes only in SortByDepth, which Update
 * and SaveState call when the re-sort flag is set and LoadState calls in every case. Saving and
 * loading depend on that order, because object states are stored without an index. Hover, hint and
 * passage questions go to the scene's scripts, which may be absent, so each of these calls has an
 * answer for a null pointer.
 */
#include "qe/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Placeholders.h"
#include "qe/QuestImage.h"
#include "qe/StateBuffer.h"
#include "qe/VideoObject.h"
#include "qe/scripts/AvailableBlocks.h"
#include "qe/scripts/SceneScripts.h"

namespace qe
{

CScene::~CScene() = default;

void CScene::Build(const uint8_t* record, CQuest* quest)
{
    if (!quest)
        return;
    m_Quest = quest;
    // The id is copied as raw bytes from the start of the record, so the record must hold it in
    // the memory layout of CFixedString88. A change to that class's size or fields changes what is
    // read here.
    std::memcpy(static_cast<void*>(&m_Id), record, sizeof(m_Id));
    m_Guid = ReadU64(record + field::kSceneGuid);
    m_Flags = ReadU32(record + field::kSceneFlags);
    m_Width = ReadI32(record + field::kSceneWidth);
    m_Height = ReadI32(record + field::kSceneHeight);
    const uint8_t* area = record + field::kSceneWorkArea;
    m_WorkArea = {ReadI32(area), ReadI32(area + 4), ReadI32(area + 8), ReadI32(area + 12)};
    const uint32_t count = ReadU32(record + field::kSceneObjectCount);
    // Object records follow the fixed part of the scene record without a table of offsets.
    // CreateSceneObject moves the cursor on, also past a record that makes no object.
    const uint8_t* cursor = record + kSceneRecordBytes;
    m_Objects.clear();
    m_Objects.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (auto object = CreateSceneObject(this, cursor))
        {
            // The depth comes from the number of objects made so far, not from i, so a skipped
            // record leaves no gap: of three records with the second making nothing, the others
            // get -1 and -2. The list is therefore in depth order without a sort.
            object->SetDepth(-float(m_Objects.size() + 1));
            m_Objects.push_back(std::move(object));
        }
    }
}

void CScene::SetOverlayVisible(bool visible)
{
    // The overlay belongs to the scene scripts; a scene without them has none.
    if (m_Scripts)
        m_Scripts->SetOverlayVisible(visible);
}

bool CScene::IsInFront(float a, uint64_t ga, float b, uint64_t gb)
{
    constexpr float kEpsilon = 1.1920929e-7f;
    // Depths closer than the epsilon count as equal and fall through to the guids. For -1 and -2
    // the difference is 1, and -1 is greater, so the first stands in front.
    if (std::fabs(a - b) >= kEpsilon)
        return a > b;
    // Signed comparison puts a guid with its top bit set behind guid 0. Equal guids give false
    // both ways, which leaves such a pair to the stability of the sort.
    return int64_t(ga) > int64_t(gb);
}

void CScene::SortByDepth()
{
    // The sort must be stable: objects with equal depth and guid, such as several with guid 0,
    // would otherwise change places between calls.
    std::stable_sort(m_Objects.begin(), m_Objects.end(), [](const auto& a, const auto& b) {
        return IsInFront(a->GetDepth(), a->GetGuid(), b->GetDepth(), b->GetGuid());
    });
}

CSceneObject* CScene::FindObject(const mw::core::CFixedString& id) const
{
    // With duplicate ids the front-most object wins, so the answer can change after a re-sort.
    for (const auto& object : m_Objects)
    {
        if (object->GetId().Equals(1, id))
            return object.get();
    }
    return nullptr;
}

// The typed lookups search top-level objects only, so the id of a group's child counts as missing
// here.
CAreaObject* CScene::GetAreaObject(const mw::core::CFixedString& id) const
{
    return GetTypedOrReport<CAreaObject>(FindObject(id), this, id, m_Id);
}

CClipObject* CScene::GetClipObject(const mw::core::CFixedString& id) const
{
    return GetTypedOrReport<CClipObject>(FindObject(id), this, id, m_Id);
}

CGroupObject* CScene::GetGroupObject(const mw::core::CFixedString& id) const
{
    return GetTypedOrReport<CGroupObject>(FindObject(id), this, id, m_Id);
}

CImageObject* CScene::GetImageObject(const mw::core::CFixedString& id) const
{
    return GetTypedOrReport<CImageObject>(FindObject(id), this, id, m_Id);
}

CVideoObject* CScene::GetVideoObject(const mw::core::CFixedString& id) const
{
    return GetTypedOrReport<CVideoObject>(FindObject(id), this, id, m_Id);
}

// The pointer handed out may be the placeholder, so a caller that must know whether the object
// exists has to test the returned bool.
bool CScene::TryGetAreaObject(const mw::core::CFixedString& id, CAreaObject*& out) const
{
    return LookUpTyped(FindObject(id), this, out);
}

bool CScene::TryGetClipObject(const mw::core::CFixedString& id, CClipObject*& out) const
{
    return LookUpTyped(FindObject(id), this, out);
}

bool CScene::TryGetGroupObject(const mw::core::CFixedString& id, CGroupObject*& out) const
{
    return LookUpTyped(FindObject(id), this, out);
}

bool CScene::TryGetImageObject(const mw::core::CFixedString& id, CImageObject*& out) const
{
    return LookUpTyped(FindObject(id), this, out);
}

bool CScene::OfferClick(int x, int y, const ClickTaker& taker)
{
    // By index: a taker may change the objects' depths, never their number.
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        // The list holds pointers, so this reference stays valid even if the list is re-sorted
        // during the calls below.
        CSceneObject& object = *m_Objects[i];
        if (!object.HitTest(x, y))
            continue;
        if (object.GetStateFlags() == 0 && object.OnClick(x, y))
            return true;
        // Hidden and removed objects reach the taker too, so a taker that should ignore them has
        // to test the flags itself.
        if (taker(object))
            return true;
    }
    return false;
}

// ---- Forwards to the scene's scripts ----

bool CScene::OnClick(int x, int y, const mw::core::CFixedString& item)
{
    // Objects under the click go to the scripts' click passes; without
    // scripts nothing takes a click.
    if (!m_Scripts)
        return false;
    return OfferClick(x, y, [&](CSceneObject& object) { return m_Scripts->OnClick(object, item); });
}

bool CScene::OnOverlayClick(int x, int y)
{
    return m_Scripts && m_Scripts->OnOverlayClick(x, y);
}

bool CScene::UpdateHover(int x, int y, const mw::core::CFixedString& item)
{
    return m_Scripts && m_Scripts->OnHover(x, y, item);
}

int CScene::GetHoverTarget(CSceneObject*& object) const
{
    return m_Scripts ? m_Scripts->GetHoverTarget(object) : 0;
}

CScene* CScene::GetHoverScene() const
{
    return m_Scripts ? m_Scripts->GetHoverScene() : nullptr;
}

scripts::CBlockBase* const* CScene::GetBlocks() const
{
    // Null here goes with a count of 0 from GetBlockCount, so a loop bounded by the count does not
    // touch the pointer.
    return m_Scripts ? m_Scripts->GetBlocks() : nullptr;
}

uint32_t CScene::GetBlockCount() const
{
    return m_Scripts ? m_Scripts->GetBlockCount() : 0;
}

scripts::CMinigameBlock* const* CScene::GetAvailableMinigames() const
{
    return m_Scripts ? m_Scripts->GetAvailableBlocks().GetAvailableMinigames() : nullptr;
}

size_t CScene::GetAvailableMinigameCount() const
{
    return m_Scripts ? m_Scripts->GetAvailableBlocks().GetAvailableMinigameCount() : 0;
}

size_t CScene::GetAvailableMinisceneObjects(CSceneObject** out, size_t capacity) const
{
    return m_Scripts ? m_Scripts->GetAvailableBlocks().GetMiniscenePassageObjects(out, capacity) : 0;
}

size_t CScene::GetAvailableMiniscenes(CScene** out, size_t capacity) const
{
    return m_Scripts ? m_Scripts->GetAvailableBlocks().GetMiniscenes(out, capacity) : 0;
}

size_t CScene::GetAvailableSceneObjects(CSceneObject** out, size_t capacity) const
{
    return m_Scripts ? m_Scripts->GetAvailableBlocks().GetScenePassageObjects(out, capacity) : 0;
}

size_t CScene::GetAvailableScenes(CScene** out, size_t capacity) const
{
    return m_Scripts ? m_Scripts->GetAvailableBlocks().GetScenes(out, capacity) : 0;
}

CScene* CScene::FindHintScene(const mw::core::CFixedString& item, int32_t* distance) const
{
    // Without scripts the distance is not written, so the caller must set it beforehand if it
    // reads it after a null result.
    return m_Scripts ? m_Scripts->GetAvailableBlocks().FindHintScene(item, distance) : nullptr;
}

CSceneObject* CScene::FindHintTarget(const mw::core::CFixedString& item, bool thisSceneOnly) const
{
    return m_Scripts ? m_Scripts->GetAvailableBlocks().FindHintTarget(item, thisSceneOnly) : nullptr;
}

// ---- End of the forwards ----

template <typename F>
void CScene::ForEachSceneVideo(F&& act)
{
    for (const auto& object : m_Objects)
    {
        // The kind alone decides the casts below, so a class may report KindVideo or KindGroup
        // only if it really is a CVideoObject or CGroupObject.
        if (object->GetKind() == KindVideo)
            act(static_cast<CVideoObject&>(*object));
        else if (object->GetKind() == KindGroup)
        {
            for (const auto& child : static_cast<CGroupObject&>(*object).GetChildren())
            {
                if (child->GetKind() == KindVideo)
                    act(static_cast<CVideoObject&>(*child));
            }
        }
    }
}

void CScene::OnEnter()
{
    // Counted before the scripts are told, so during the first opening event they already read 1.
    // Later entries give 2 and stay there.
    if (m_VisitCount < kMaxVisits)
        ++m_VisitCount;
    ForEachSceneVideo([](CVideoObject& video) { video.Resume(); });
    if (m_Scripts)
        m_Scripts->OnSceneEvent(true);
}

void CScene::OnLeave(bool stopVideos)
{
    // Without stopVideos the videos are left as they are, but the scripts hear of the closing in
    // both cases.
    if (stopVideos)
        ForEachSceneVideo([](CVideoObject& video) { video.Suspend(); });
    if (m_Scripts)
        m_Scripts->OnSceneEvent(false);
}

void CScene::Update()
{
    for (size_t i = 0; i < m_Objects.size(); ++i)
        m_Objects[i]->Update();
    // Sorting waits until the loop is done, since moving objects under the index could update one
    // twice and miss another. The flag is not cleared, so the sort repeats at each update until
    // SetResort turns it off.
    if (m_Resort)
        SortByDepth();
}

void CScene::DrawObjects(mw::graphics::CRenderer& renderer)
{
    // The front-most object is drawn last and so covers the others.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
    {
        // An object that is merely not clickable is still drawn: flags 1 share no bit with 2 | 4.
        if (!(*it)->HasStateFlag(StateHidden | StateRemoved))
            (*it)->Draw(renderer);
    }
    if (m_Scripts)
        m_Scripts->DrawOverlay(renderer);
}

size_t CScene::GetStateSize() const
{
    // Must agree with what SaveState writes: 8 bytes for the two counts, then for each object 12
    // bytes of guid and depth plus its own state. Two childless objects with 12-byte states give 8
    // + 2 * (12 + 12) = 56.
    size_t size = kStateHeadBytes;
    for (const auto& object : m_Objects)
        size += 12 + object->GetStateSize();
    return size;
}

void CScene::SaveState(CStateWriter& writer)
{
    writer.WriteUInt(uint32_t(m_Objects.size()));
    writer.WriteUInt(m_VisitCount);
    // LoadState reads object states in the order it rebuilds from the depths, so the list must be
    // in depth order when written. Code that changes depths has to set the re-sort flag or sort
    // before saving.
    if (m_Resort)
        SortByDepth();
    for (const auto& object : m_Objects)
    {
        writer.WriteInt64(object->GetGuid());
        writer.WriteFloat(object->GetDepth());
    }
    for (const auto& object : m_Objects)
        object->SaveState(writer);
}

namespace
{

// The saved (guid, depth) pairs of a scene state, in their order.
bool ReadDepthPairs(CStateReader& reader, uint32_t count, std::vector<std::pair<uint64_t, float>>& pairs)
{
    pairs.reserve(count);
    for (uint32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        // The guid is read in its own statement because C++ does not fix the order in which
        // function arguments are evaluated, and the guid comes first in the data.
        const uint64_t guid = reader.ReadInt64();
        pairs.emplace_back(guid, reader.ReadFloat());
    }
    return !reader.Failed();
}

// The saved depth of every object, in the order given: an object takes the
// depth saved for its guid (0 when none is). When several objects share a
// guid, each takes the next of that guid's depths in turn, so that a scene
// of objects without guids (all 0) comes back in its saved order; of more
// depths than objects of a guid, the later ones count.
std::vector<float> SavedDepths(const std::vector<std::unique_ptr<CSceneObject>>& objects,
                               const std::vector<std::pair<uint64_t, float>>& pairs)
{
    std::unordered_map<uint64_t, std::vector<float>> byGuid;
    for (const auto& [guid, depth] : pairs)
        byGuid[guid].push_back(depth);
    // Totals for each guid are needed before any depth is handed out, because the starting index
    // below depends on them.
    std::unordered_map<uint64_t, size_t> objectsOf;
    for (const auto& object : objects)
        ++objectsOf[object->GetGuid()];
    std::unordered_map<uint64_t, size_t> taken;
    std::vector<float> depths;
    depths.reserve(objects.size());
    for (const auto& object : objects)
    {
        const uint64_t guid = object->GetGuid();
        const auto it = byGuid.find(guid);
        if (it == byGuid.end())
        {
            depths.push_back(0.0f);
            continue;
        }
        const size_t saved = it->second.size();
        const size_t count = objectsOf[guid];
        // Skips the surplus at the front, then hands out the rest in turn. Depths -1, -2, -3 saved
        // for a guid that two objects share start at index 1 and give -2 and -3. One saved depth
        // for two objects goes to the first, and the second gets 0.
        const size_t index = (saved > count ? saved - count : 0) + taken[guid]++;
        depths.push_back(index < saved ? it->second[index] : 0.0f);
    }
    return depths;
}

} // namespace

bool CScene::LoadState(CStateReader& reader)
{
    const uint32_t count = reader.ReadUInt();
    const uint32_t visits = reader.ReadUInt();
    if (reader.Failed())
        return false;
    // From here on a false result can leave the scene partly changed: the visit count, then the
    // depths and the objects already read. CheckState gives the answer beforehand without touching
    // the scene.
    m_VisitCount = visits;
    std::vector<std::pair<uint64_t, float>> pairs;
    // The count is compared first, so a wrong one is refused before memory is reserved for it.
    if (count != m_Objects.size() || !ReadDepthPairs(reader, count, pairs))
        return false;
    const std::vector<float> depths = SavedDepths(m_Objects, pairs);
    // The depths are matched to the list by position, so they must all be set before the sort
    // moves anything.
    for (size_t i = 0; i < m_Objects.size(); ++i)
        m_Objects[i]->SetDepth(depths[i]);
    SortByDepth();
    for (const auto& object : m_Objects)
    {
        if (!object->LoadState(reader))
            return false;
    }
    return true;
}

bool CScene::CheckState(CStateReader& reader) const
{
    const uint32_t count = reader.ReadUInt();
    // The visit count is read only to step over it; its value does not affect the answer.
    reader.ReadUInt();
    std::vector<std::pair<uint64_t, float>> pairs;
    if (reader.Failed() || count != m_Objects.size() || !ReadDepthPairs(reader, count, pairs))
        return false;
    const std::vector<float> depths = SavedDepths(m_Objects, pairs);
    // The order LoadState reads the object states in.
    struct Entry
    {
        const CSceneObject* object;
        float depth;
    };
    std::vector<Entry> order;
    order.reserve(m_Objects.size());
    for (size_t i = 0; i < m_Objects.size(); ++i)
        order.push_back({m_Objects[i].get(), depths[i]});
    // Starts from the same list order and uses the same comparison and a stable sort, as
    // SortByDepth does, so ties fall the same way. If the two differed, states would be checked
    // against the wrong objects.
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        return IsInFront(a.depth, a.object->GetGuid(), b.depth, b.object->GetGuid());
    });
    for (const Entry& entry : order)
    {
        if (!CheckObjectState(*entry.object, reader))
            return false;
    }
    return true;
}

} // namespace qe
