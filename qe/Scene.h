#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "qe/SceneObject.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{

namespace scripts
{
class CBlockBase;
class CMinigameBlock;
class CSceneScripts;
} // namespace scripts

class CAreaObject;
class CClipObject;
class CGroupObject;
class CImageObject;
class CQuest;
class CStateReader;
class CStateWriter;
class CVideoObject;

// Scene flag bits.
enum SceneFlags : uint32_t
{
    // The scene whose placeholders the quest's typed lookups hand out.
    SceneFlagPlaceholder = 1,
    SceneFlagMiniscene = 2,
    // A miniscene laid out on the whole screen without the GUI frame.
    SceneFlagNoGuiMiniscene = 4,
};

// A rectangle of scene units.
struct SceneRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// One illustrated place of a quest: a main scene or a miniscene shown over
// one. It owns its top-level objects in depth order (element 0 is the
// front-most: clicks go front to back, drawing back to front), counts the
// player's visits, and is where views and the game reach the scene's
// scripts. Typed lookups never fail: a missing object is reported and the
// quest's placeholder of the asked kind comes back.
class CScene
{
public:
    // The bytes of the saved state without objects.
    static constexpr size_t kStateHeadBytes = 8;
    // The visit count stops here.
    static constexpr uint32_t kMaxVisits = 2;

    CScene() = default;
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // From a scene record of a validated image: identity, geometry and the
    // objects in record order, the first front-most (depth -1, -2, ...).
    // Nothing happens without a quest.
    void Build(const uint8_t* record, CQuest* quest);

    const mw::core::CFixedString88& GetId() const { return m_Id; }
    uint64_t GetGuid() const { return m_Guid; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    const SceneRect& GetWorkArea() const { return m_WorkArea; }
    uint32_t GetFlags() const { return m_Flags; }
    // True when any of the bits is set.
    bool HasFlag(uint32_t bits) const { return (m_Flags & bits) != 0; }
    CQuest* GetQuest() const { return m_Quest; }
    uint32_t GetVisitCount() const { return m_VisitCount; }

    // Set by the scripts when they are built (not owned; null without scripts).
    void SetScripts(scripts::CSceneScripts* scripts) { m_Scripts = scripts; }
    scripts::CSceneScripts* GetScripts() const { return m_Scripts; }
    // Once set, objects are re-sorted into depth order at every update and
    // before every save. A game part that changes depths sets it.
    void SetResort(bool resort) { m_Resort = resort; }
    bool GetResort() const { return m_Resort; }
    // Shows or hides the scripts' block-name overlay.
    void SetOverlayVisible(bool visible);

    const std::vector<std::unique_ptr<CSceneObject>>& GetObjects() const { return m_Objects; }
    size_t GetObjectCount() const { return m_Objects.size(); }
    // Stable sort into depth order: greater depth first; depths closer than
    // the float epsilon order by greater guid (signed) first.
    void SortByDepth();
    // Whether an object of depth a and guid ga stands before one of depth b and guid gb.
    static bool IsInFront(float a, uint64_t ga, float b, uint64_t gb);

    // The first top-level object of that id in depth order, or null.
    CSceneObject* FindObject(const mw::core::CFixedString& id) const;
    // The object of that id and kind, or an "Error" report and the placeholder.
    CAreaObject* GetAreaObject(const mw::core::CFixedString& id) const;
    CClipObject* GetClipObject(const mw::core::CFixedString& id) const;
    CGroupObject* GetGroupObject(const mw::core::CFixedString& id) const;
    CImageObject* GetImageObject(const mw::core::CFixedString& id) const;
    CVideoObject* GetVideoObject(const mw::core::CFixedString& id) const;
    // As above without the report: false and the placeholder when missing.
    bool TryGetAreaObject(const mw::core::CFixedString& id, CAreaObject*& out) const;
    bool TryGetClipObject(const mw::core::CFixedString& id, CClipObject*& out) const;
    bool TryGetGroupObject(const mw::core::CFixedString& id, CGroupObject*& out) const;
    bool TryGetImageObject(const mw::core::CFixedString& id, CImageObject*& out) const;

    // A click at a scene point with the held item's id (empty for the hand):
    // the objects under the point are offered it front to back through
    // OfferClick, each to the scripts' click passes. False without scripts.
    bool OnClick(int x, int y, const mw::core::CFixedString& item);
    // Decides whether an object under the click takes it.
    using ClickTaker = std::function<bool(CSceneObject& object)>;
    // The click walk: each object hit at the point, front to back, is offered
    // the click by its own OnClick (when its state flags are all clear) and
    // then to the taker, whatever its flags; the first that takes it ends
    // the walk (true). An object nobody takes lets the click through to the
    // objects behind it.
    bool OfferClick(int x, int y, const ClickTaker& taker);
    // A click on a block-name overlay marker; false without scripts.
    bool OnOverlayClick(int x, int y);
    // Recomputes what the pointer is over; false without scripts.
    bool UpdateHover(int x, int y, const mw::core::CFixedString& item);
    // The hover kind (0 nothing ... 5 a passage to a miniscene) and its
    // object; 0 without scripts, leaving object unchanged.
    int GetHoverTarget(CSceneObject*& object) const;
    // The scene a passage under the pointer leads to; null without scripts.
    CScene* GetHoverScene() const;

    // Hint and passage queries of the scripts' available-block index; the
    // answers without scripts are null, 0, or nothing written.
    scripts::CBlockBase* const* GetBlocks() const;
    uint32_t GetBlockCount() const;
    scripts::CMinigameBlock* const* GetAvailableMinigames() const;
    size_t GetAvailableMinigameCount() const;
    size_t GetAvailableMinisceneObjects(CSceneObject** out, size_t capacity) const;
    size_t GetAvailableMiniscenes(CScene** out, size_t capacity) const;
    size_t GetAvailableSceneObjects(CSceneObject** out, size_t capacity) const;
    size_t GetAvailableScenes(CScene** out, size_t capacity) const;
    CScene* FindHintScene(const mw::core::CFixedString& item, int32_t* distance = nullptr) const;
    CSceneObject* FindHintTarget(const mw::core::CFixedString& item, bool thisSceneOnly) const;

    // A view shows the scene: one more visit (up to 2); top-level videos and
    // videos among the direct children of top-level groups resume; the
    // scripts hear that the scene opened.
    void OnEnter();
    // A view stops showing it: with stopVideos those videos are suspended;
    // the scripts hear that the scene closed.
    void OnLeave(bool stopVideos);
    // Every object's update in depth order, then the re-sort when it is set.
    void Update();
    // Back to front, skipping hidden and removed objects; then the overlay.
    void DrawObjects(mw::graphics::CRenderer& renderer);

    // Object count, visit count, (guid, depth) pairs in depth order, then
    // every object's state in the same order.
    size_t GetStateSize() const;
    void SaveState(CStateWriter& writer);
    // The visit count is taken at once; counts and guids must match. Depths
    // come from the saved pairs by guid (0 when a guid has none; objects that
    // share a guid take its depths in turn) and the objects are re-sorted
    // before their states are read in the new order.
    bool LoadState(CStateReader& reader);
    // Whether LoadState would succeed on the reader's bytes; reads, changes nothing.
    bool CheckState(CStateReader& reader) const;

private:
    // Videos the scene's entry and exit resume and suspend.
    template <typename F>
    void ForEachSceneVideo(F&& act);

    mw::core::CFixedString88 m_Id;
    uint64_t m_Guid = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    SceneRect m_WorkArea;
    uint32_t m_Flags = 0;
    // Depth order; owned.
    std::vector<std::unique_ptr<CSceneObject>> m_Objects;
    // 0, 1 or 2.
    uint32_t m_VisitCount = 0;
    scripts::CSceneScripts* m_Scripts = nullptr;
    // Not owned.
    CQuest* m_Quest = nullptr;
    bool m_Resort = false;
};

} // namespace qe
