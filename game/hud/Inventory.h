#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "anim/ParticleSystem.h"
#include "game/hud/IntRect.h"
#include "game/hud/InventoryInterface.h"
#include "game/hud/SelfScalingGUIRect.h"
#include "game/hud/SelfScalingTexture.h"

namespace mw::graphics
{
class CRenderer;
class CSurface;
} // namespace mw::graphics

namespace qe
{
class CQuest;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CItemInHand;
class CItemNameSign;
class CSceneViewManager;

// One of the strip's cells; its place is fixed, its contents move.
struct CInventoryCell
{
    // Panel coordinates.
    int32_t x = 0;
    int32_t y = 0;
    // Not owned; null for an empty cell.
    qe::CSceneObject* object = nullptr;
    // What is drawn for the object: the object itself or a group's "__inv"
    // child; null when there is nothing to draw.
    qe::CSceneObject* picture = nullptr;
    // Set while the item still flies in, so that the cell is not drawn yet.
    uint8_t hidden = 0;
};

// An item on its way into the strip with its two particle trails.
struct CInventoryFlight
{
    CInventoryFlight();

    // Each on a clock of its own.
    mw::misc::anim::CParticleSystem trails[2];
    // The trails' emission rates as loaded, given back when a flight starts.
    float emission[2] = {0.0f, 0.0f};
    // Screen pixels.
    float x = 0.0f;
    float y = 0.0f;
    // Not owned; null when the slot is idle.
    qe::CSceneObject* picture = nullptr;
    // Radians.
    float angle = 0.0f;
};

// The strip's transitions.
struct CInventoryMotion
{
    int32_t removedIndex = 0;
    // First cell in view that a ScrollTo asked for; -1 none.
    int32_t scrollTarget = -1;
    // Milliseconds left of each transition.
    int32_t slideTimer = 0;
    int32_t scrollToTimer = 0;
    int32_t removalTimer = 0;
    int32_t arrowScrollTimer = 0;
    // Design units: 147 hidden, 41 shown.
    int32_t slideOffset = 147;
    // The last removed cell until ConsumeRemovalMark takes it; -1 none.
    int32_t removalMark = -1;
    int32_t arrowFrom = 0;
    int32_t arrowTo = 0;
    // 0 none, 1 towards the first cell, 2 towards the last.
    int32_t arrowDirection = 0;
    // Set: the next slide step jumps to its end.
    uint8_t instantSlide = 0;
    // 0 none, 1 the strip moves back by one cell, 2 the gap closes.
    int32_t removalMode = 0;
};

// The HUD's strip of 64 item cells at the bottom of the screen, 6 of them
// in view. Taken items fly into it along particle trails; the player picks
// one into the hand, scrolls with two arrows and pins the strip open with
// the lock. It slides down when the pointer leaves it (after 1500 ms) and
// up when the pointer comes over it. Works in design units measured from
// the screen's top-left corner ("visible" coordinates); mouse points come
// in screen pixels. Nothing is allocated while playing.
class CInventory : public CInventoryInterface
{
public:
    static constexpr int kCellCount = 64;
    static constexpr int kVisibleCells = 6;
    static constexpr int kFlightCount = 4;
    static constexpr int32_t kCellWidth = 124;
    static constexpr int32_t kCellHeight = 128;
    static constexpr int32_t kCellPitch = 132;
    static constexpr int32_t kHiddenOffset = 147;
    static constexpr int32_t kShownOffset = 41;
    // u32 count, 64 paths of 96 bytes, u32 locked: whatever the count.
    static constexpr int32_t kSaveSize = 4 + kCellCount * 96 + 4;

    enum SlideState : int32_t
    {
        Shown = 0,
        Hidden = 1,
        Hiding = 2,
        Showing = 3,
    };
    enum ArrowState : int32_t
    {
        ArrowNormal = 0,
        ArrowOver = 1,
        ArrowPressed = 2,
        ArrowOff = 3,
    };

    // Empty and hidden; the surfaces and trails are looked up here.
    CInventory();
    ~CInventory() override = default;
    CInventory(const CInventory&) = delete;
    CInventory& operator=(const CInventory&) = delete;

    // The HUD's hand, scene views and name sign (none owned; the sign may be null).
    void Init(CItemInHand* hand, CSceneViewManager* views, CItemNameSign* sign = nullptr);
    // The screen in pixels and its scale (height / 1080).
    void Resize(int32_t width, int32_t height, float scale);
    void Render(mw::graphics::CRenderer& renderer);
    void Update(int32_t elapsedMs);

    // Screen pixels; true when the inventory took the event.
    bool OnClick(mw::core::CPointF point);
    bool OnMouseMove(mw::core::CPointF point);
    bool OnMouseUp(mw::core::CPointF point);

    // Puts the object into the first free cell, flying it in from its place
    // in the top scene when fly is set. False, changing nothing, when all 64
    // cells are used (reported); the caller keeps the object where it was.
    bool AddItem(qe::CSceneObject& object, bool fly);
    // False when no cell holds the object; otherwise the cells after it close up.
    bool RemoveItem(qe::CSceneObject& object);
    void RemoveItems(std::vector<qe::CSceneObject*>&& objects);
    bool Contains(const qe::CSceneObject* object) const;
    // ScrollTo of the first cell that holds the object and is not hidden; (0, 0) when none.
    mw::core::CPointF FindItemPoint(const qe::CSceneObject& object);
    // The first cell (of all 64) that holds the object.
    void SetCellHidden(const qe::CSceneObject& object, bool hidden);

    // Empties every cell and flight; the slide state and the lock stay.
    void Reset();
    void SaveState(qe::CStateWriter& writer) const;
    // False, changing nothing, for a count above 64, a damaged path record
    // or a path that names no object of the quest.
    bool LoadState(qe::CStateReader& reader, qe::CQuest& quest);
    int32_t GetSaveSize() const { return kSaveSize; }

    bool ConsumeRemovalMark() override;
    uint32_t GetItemCount() const override { return m_Count; }
    qe::CSceneObject* GetItem(int32_t index) const override;
    // An index outside the cells scrolls nothing and gives (-1, -1).
    mw::core::CPointF ScrollTo(int32_t index) override;
    mw::core::CPointF GetCellPosition(int32_t index) const override;
    void Hide(bool force = false) override;
    void Show(bool keep) override;

    const CInventoryCell& GetCell(int index) const { return m_Cells[size_t(index)]; }
    const CInventoryFlight& GetFlight(int index) const { return m_Flights[size_t(index)]; }
    const CInventoryMotion& GetMotion() const { return m_Motion; }
    int32_t GetFirstVisible() const { return m_FirstVisible; }
    int32_t GetScrollOffset() const { return m_ScrollOffset; }
    SlideState GetSlideState() const { return m_SlideState; }
    bool IsLocked() const { return m_Locked != 0; }
    ArrowState GetLeftState() const { return m_LeftState; }
    ArrowState GetRightState() const { return m_RightState; }
    int32_t GetAutoHideTimer() const { return m_AutoHideTimer; }
    int32_t GetOriginX() const { return m_OriginX; }
    int32_t GetOriginY() const { return m_OriginY; }
    const CIntRect& GetLeftBox() const { return m_LeftBox; }
    const CIntRect& GetRightBox() const { return m_RightBox; }
    const CIntRect& GetLockBox() const { return m_LockBox; }
    const CSelfScalingGUIRect& GetLeftHit() const { return m_LeftHit; }
    const CSelfScalingGUIRect& GetRightHit() const { return m_RightHit; }
    // The x at which a cell is drawn, in panel coordinates.
    int32_t CellDrawX(int index) const;
    // The design point in visible coordinates over the panel (or, hidden, its visible rim).
    bool HitTest(int32_t x, int32_t y) const;

private:
    void Relayout();
    // Visible design width: screen width / scale.
    float VisibleWidth() const;
    int FindCell(const qe::CSceneObject* object) const;
    // The used cell that shows the picture; -1 none.
    int FindCellOfPicture(const qe::CSceneObject* picture) const;
    bool AnyUsedCellHidden() const;
    // The used cell in view whose box holds the visible point; -1 none.
    int CellAt(int32_t x, int32_t y) const;
    CInventoryFlight& NextFlightSlot();
    void StartFlight(CInventoryFlight& flight, qe::CSceneObject& picture);
    void StepFlight(CInventoryFlight& flight, int32_t dt);
    bool StepRemoval(int32_t dt);
    void StepArrowScroll(int32_t dt);
    bool StepScrollTo(int32_t dt);
    void StepSlide(int32_t dt);
    void RefreshArrowStates();
    void StartArrowScroll(int direction);
    void RaiseSlideEvent(int32_t id, SlideState next);
    // The used cells in view with their boxes in screen pixels, a line each
    // in the log: a run of the game aims by them.
    void LogCells() const;
    void ClickCell(int index);
    void ClearNameSign();
    void DrawPicture(mw::graphics::CRenderer& renderer, qe::CSceneObject& picture, mw::core::CPointF point) const;
    // A group's "__inv" child (reported when missing) or the object itself.
    static qe::CSceneObject* GetInventoryPicture(qe::CSceneObject& object);

    // Not owned.
    CItemInHand* m_Hand = nullptr;
    CSceneViewManager* m_Views = nullptr;
    CItemNameSign* m_Sign = nullptr;
    std::array<CInventoryCell, kCellCount> m_Cells;
    uint32_t m_Count = 0;
    std::array<CInventoryFlight, kFlightCount> m_Flights;
    int m_NextFlight = 0;
    // The panel's origin in visible coordinates.
    int32_t m_OriginX = 0;
    int32_t m_OriginY = 0;
    // Panel units; -132 x firstVisible when no transition runs.
    int32_t m_ScrollOffset = 0;
    CIntRect m_LeftBox, m_RightBox, m_LockBox;
    // The arrows' hit areas, tested in screen pixels.
    CSelfScalingGUIRect m_LeftHit, m_RightHit;
    // Not owned; normal, over, press, off.
    std::array<mw::graphics::CSurface*, 4> m_LeftArrow{};
    std::array<mw::graphics::CSurface*, 4> m_RightArrow{};
    mw::graphics::CSurface* m_LockClose = nullptr;
    mw::graphics::CSurface* m_LockObjects = nullptr;
    mw::graphics::CSurface* m_LockLight = nullptr;
    mw::graphics::CSurface* m_Panel = nullptr;
    CSelfScalingTexture m_Patch;
    uint8_t m_Locked = 0;
    // Set by Show(true): leaving the panel does not start the auto-hide.
    uint8_t m_KeepShown = 0;
    // Milliseconds until the auto-hide; 0 or less: none.
    int32_t m_AutoHideTimer = 0;
    int32_t m_FirstVisible = 0;
    // The pointer was over the panel at the last move.
    uint8_t m_Hovered = 0;
    CInventoryMotion m_Motion;
    ArrowState m_LeftState = ArrowOff;
    ArrowState m_RightState = ArrowOff;
    SlideState m_SlideState = Hidden;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
};

} // namespace game
