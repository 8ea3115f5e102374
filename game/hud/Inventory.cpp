/*
 * Keeps the player's items in a row of cells at the bottom of the screen and draws, scrolls,
 * slides and saves that row. The used cells are 0 to m_Count - 1 without a gap: AddItem fills the
 * first empty cell, RemoveItem closes the hole, and the searches rely on it. Clicks, AddItem, Show
 * and Hide start motions, which Update advances and Render draws from the resulting offsets. The
 * layout is in design units of a 1080-high screen and is multiplied by m_Scale for drawing, while
 * flights and input points are in screen pixels. Input is refused until Resize has given a
 * positive scale.
 */
#include "game/hud/Inventory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "anim/Clip.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/TimeManager.h"
#include "game/hud/DrawingHelpers.h"
#include "game/hud/ItemInHand.h"
#include "game/hud/ItemNameSign.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/MemberCalls.h"
#include "game/shell/SceneViewManager.h"
#include "game/story/Tutorial.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextureManager.h"
#include "gui/CursorManager.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"

namespace game
{
namespace
{

constexpr char kChannel[] = "game";

constexpr int32_t kStripClipWidth = 784;
constexpr int32_t kShowTravel = 320;
constexpr int32_t kHideTravel = 105;
constexpr int32_t kPanelWidth = 983;
constexpr int32_t kPanelHeight = 173;
constexpr int32_t kArrowWidth = 52;
constexpr int32_t kArrowHeight = 105;
constexpr int32_t kSlideMs = 1000;
constexpr int32_t kAutoHideMs = 1500;
// The strip scrolls at most to show cells 58 to 63.
constexpr int32_t kLastScrollOffset = -(CInventory::kCellCount - 2) * CInventory::kCellPitch;
// Screen pixels per second.
constexpr float kFlightSpeed = 700.0f;
// Radians per millisecond.
constexpr float kFlightSpin = 0.005f;

constexpr int32_t kEventHidden = 13;
constexpr int32_t kEventShown = 14;
constexpr int32_t kEventCellClicked = 15;
constexpr int32_t kPointerCursor = 100;
constexpr int32_t kHandCursor = 101;
// Drawn over a cell whose item is in the hand.
constexpr mw::graphics::CColor kHeldColor{255, 255, 255, 120};

// The slide offset at which the last Show began, shared by every inventory
// of the process.
int32_t s_ShowStart = CInventory::kHiddenOffset;

// The eased factor of a transition of that length with that much left.
float Eased(int32_t remainingMs, int32_t durationMs)
{
    // A quarter of a sine wave, quick at first and slow at the end. With 250 of 1000 ms left,
    // elapsed is 0.75 and the factor is sin(0.75 * pi / 2), about 0.92. durationMs must not be 0.
    const float elapsed = float(durationMs - remainingMs) / float(durationMs);
    return std::min(1.0f, std::sin(elapsed * std::numbers::pi_v<float> / 2.0f));
}

mw::graphics::CSurface* FindSurface(const char* name)
{
    return mw::graphics::CTextureManager::GetInstance().GetSurface(name);
}

mw::core::CFixedString88 Hashed(const char* text)
{
    mw::core::CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

void SetCursor(int32_t id)
{
    mw::gui::CCursorManager::GetInstance().SetCursor(id);
}

// The arrows' click areas are 70 by 140 design units, larger than the 52 by 105 of their images.
// OnClick tests these areas, while Render draws at m_LeftBox and m_RightBox.
void PlaceHitArea(CSelfScalingGUIRect& rect, mw::core::CPointF offset)
{
    rect.SetRelativePosition(offset);
    rect.SetPositionKnown();
    rect.GetLogical().width = 70.0f;
    rect.GetLogical().height = 140.0f;
    rect.SetSizeKnown();
}

} // namespace

// The emission that each trail was loaded with is kept, because StepFlight sets it to 0 when a
// flight lands and StartFlight has to bring it back for the slot's next flight.
CInventoryFlight::CInventoryFlight()
    : trails{mw::misc::anim::CParticleSystem(mw::core::CreateClock()),
             mw::misc::anim::CParticleSystem(mw::core::CreateClock())}
{
    const char* names[2] = {"z83_item_trail01", "z83_item_trail02"};
    for (int t = 0; t < 2; ++t)
    {
        trails[t].Load(names[t]);
        emission[t] = trails[t].GetEmission();
    }
}

CInventory::CInventory()
{
    // A cell's place on the strip is fixed here: cell 0 at x 6, cell 2 at 6 + 2 * kCellPitch.
    // Scrolling changes m_ScrollOffset and removal moves the objects from cell to cell, so x and y
    // stay.
    for (int i = 0; i < kCellCount; ++i)
    {
        m_Cells[size_t(i)].x = 6 + kCellPitch * i;
        m_Cells[size_t(i)].y = -5;
    }
    // Render picks an arrow's image with m_LeftState or m_RightState as the index, so this order
    // has to match the values of the arrow states.
    const char* states[4] = {"normal", "over", "press", "off"};
    char name[64];
    for (int s = 0; s < 4; ++s)
    {
        std::snprintf(name, sizeof(name), "screens_hud_button_left_%s", states[s]);
        m_LeftArrow[size_t(s)] = FindSurface(name);
        std::snprintf(name, sizeof(name), "screens_hud_button_right_%s", states[s]);
        m_RightArrow[size_t(s)] = FindSurface(name);
    }
    m_LockClose = FindSurface("screens_hud_lock_close");
    m_LockObjects = FindSurface("screens_hud_lock_objects");
    m_LockLight = FindSurface("screens_hud_lock_light");
    m_Panel = FindSurface("screens_hud_inventory_objects");
    m_Patch.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    // Like the other surfaces, a missing patch is not reported: it is simply not drawn.
    if (FindSurface("screens_hud_inventory_patch"))
        m_Patch.Load(Hashed("screens_hud_inventory_patch"));
    m_Patch.GetRect()->SetRelativePosition({-40.0f, 519.5f});
    m_Patch.GetRect()->SetPositionKnown();
    PlaceHitArea(m_LeftHit, {-450.0f, 460.0f});
    PlaceHitArea(m_RightHit, {370.0f, 460.0f});
    Relayout();
}

// Each of the three may be null, since its uses test for that. They are kept as plain pointers and
// have to stay valid as long as the inventory uses them.
void CInventory::Init(CItemInHand* hand, CSceneViewManager* views, CItemNameSign* sign)
{
    m_Hand = hand;
    m_Views = views;
    m_Sign = sign;
}

void CInventory::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    m_Patch.GetRect()->SetScreen(width, height, scale);
    m_LeftHit.SetScreen(width, height, scale);
    m_RightHit.SetScreen(width, height, scale);
    // Relayout comes last because it divides the new width by the new scale.
    Relayout();
}

// The screen's width in design units: 1024 x 768 has a scale of about 0.711 and gives 1440.
// Without a scale, 1920 stands in, so Relayout can already run in the constructor.
float CInventory::VisibleWidth() const
{
    return m_Scale > 0.0f ? float(m_ScreenWidth) / m_Scale : 1920.0f;
}

void CInventory::Relayout()
{
    // The strip begins 440 units left of the screen's middle: at 520 for a visible width of 1920,
    // at 280 for 1440. The right arrow and the lock are measured from m_LeftBox, which itself
    // needs the origin, so the order of these lines matters.
    m_OriginX = int32_t(VisibleWidth() / 2.0f - 440.0f);
    m_OriginY = 1080 - kPanelHeight;
    m_LeftBox = {m_OriginX - kCellWidth / 4 - 2, m_OriginY, kArrowWidth, kArrowHeight};
    m_RightBox = {m_LeftBox.x + 819, m_OriginY, kArrowWidth, kArrowHeight};
    m_LockBox = {m_LeftBox.x + 407, m_OriginY, 58, 65};
}

// ---- Cells

int CInventory::FindCell(const qe::CSceneObject* object) const
{
    // Empty cells hold null, so without this test a search for null would find the first empty
    // cell.
    if (!object)
        return -1;
    for (int i = 0; i < kCellCount; ++i)
        if (m_Cells[size_t(i)].object == object)
            return i;
    return -1;
}

// The picture must not be null: a used cell can have a null picture, when its item is a group
// without an inventory child. The callers here pass a flight's picture that they have already
// tested.
int CInventory::FindCellOfPicture(const qe::CSceneObject* picture) const
{
    for (unsigned i = 0; i < m_Count; ++i)
        if (m_Cells[i].picture == picture)
            return int(i);
    return -1;
}

bool CInventory::AnyUsedCellHidden() const
{
    for (unsigned i = 0; i < m_Count; ++i)
        if (m_Cells[i].hidden)
            return true;
    return false;
}

bool CInventory::Contains(const qe::CSceneObject* object) const
{
    if (!object)
        return false;
    for (unsigned i = 0; i < m_Count; ++i)
        if (m_Cells[i].object == object)
            return true;
    return false;
}

qe::CSceneObject* CInventory::GetItem(int32_t index) const
{
    return index >= 0 && index < kCellCount ? m_Cells[size_t(index)].object : nullptr;
}

// The point on which the cell's picture is centred, in design units and without the slide, which
// the callers add: CellAt and LogCells add kShownOffset, StepFlight the current offset. A cell
// outside the visible window gives {-1, -1}, and StepFlight recognises that by the x.
mw::core::CPointF CInventory::GetCellPosition(int32_t index) const
{
    if (index < 0 || index >= kCellCount || index < m_FirstVisible || index >= m_FirstVisible + kVisibleCells)
        return {-1.0f, -1.0f};
    const CInventoryCell& cell = m_Cells[size_t(index)];
    return {float(cell.x + m_OriginX + 62 + m_ScrollOffset), float(cell.y + m_OriginY + 64)};
}

// x and y are design units. The boxes are taken where the cells lie when the strip is fully out,
// whatever the slide is at the moment, so OnClick and OnMouseUp test for Shown before they ask.
int CInventory::CellAt(int32_t x, int32_t y) const
{
    const int last = std::min(m_FirstVisible + kVisibleCells, kCellCount);
    for (int i = m_FirstVisible; i < last; ++i)
    {
        // The used cells are 0 to count - 1: the first empty one ends them.
        if (!m_Cells[size_t(i)].object)
            return -1;
        const mw::core::CPointF p = GetCellPosition(i);
        const CIntRect box{int32_t(p.x) - 62, int32_t(p.y) - 64 + kShownOffset, kCellWidth, kCellHeight};
        if (box.Contains(x, y))
            return i;
    }
    return -1;
}

// Relative to m_OriginX, because Render has that in its transform; GetCellPosition gives the same
// x with the origin added.
int32_t CInventory::CellDrawX(int index) const
{
    return m_Cells[size_t(index)].x + 62 + m_ScrollOffset;
}

// A group is shown by its inventory child, any other object by itself. A group without that child
// is reported and gives null: it still takes a cell, but Render skips it and AddItem starts no
// flight for it.
qe::CSceneObject* CInventory::GetInventoryPicture(qe::CSceneObject& object)
{
    if (object.GetKind() != qe::KindGroup)
        return &object;
    qe::CSceneObject* picture = FindInventoryChild(object);
    if (!picture)
        mw::core::ShowMessageFormat("Error", "__inv state is not found in group '%s'.",
                                    static_cast<const char*>(object.GetId().RawChars()));
    return picture;
}

// The first empty cell is cell m_Count as long as the used cells have no gap. An object that is
// already held is not looked for, so adding it again fills a second cell. When every cell is
// taken, nothing changes and the result is false.
bool CInventory::AddItem(qe::CSceneObject& object, bool fly)
{
    int free = -1;
    for (int i = 0; i < kCellCount && free < 0; ++i)
        if (!m_Cells[size_t(i)].object)
            free = i;
    if (free < 0)
    {
        mw::core::ShowMessageFormat("Error", "No free cells left in inventory.");
        return false;
    }
    CInventoryCell& cell = m_Cells[size_t(free)];
    cell.object = &object;
    cell.picture = GetInventoryPicture(object);
    // The cell starts hidden so that the item is not seen both in flight and in its place;
    // StepFlight shows it on landing. Without a flight nothing would do that, so the branch below
    // shows it at once.
    cell.hidden = 1;
    PlayHudSound("add_to_inventory");
    ++m_Count;
    if (!fly || !cell.picture)
    {
        cell.hidden = 0;
        return true;
    }
    CInventoryFlight& flight = NextFlightSlot();
    StartFlight(flight, *cell.picture);
    // Brings the new last cell into view. StepFlight looks up the cell's position on each step, so
    // the flight follows the strip as it scrolls.
    ScrollTo(int32_t(m_Count) - 1);
    return true;
}

bool CInventory::RemoveItem(qe::CSceneObject& object)
{
    const int index = FindCell(&object);
    if (index < 0)
        return false;
    // The hand lets go first, so that it does not go on holding an item the inventory has given
    // up.
    if (m_Hand && m_Hand->GetObject() == &object)
        m_Hand->Drop();
    // The objects after it move down until the first empty cell; their
    // marks go with them, so an item that is still hidden stays the hidden one.
    int at = index;
    // With A B C D and B removed, C moves to cell 1, D to cell 2, and cell 3 is cleared below. x
    // and y are not copied, as they belong to the place and not to the item.
    while (at + 1 < kCellCount && m_Cells[size_t(at + 1)].object)
    {
        CInventoryCell& to = m_Cells[size_t(at)];
        const CInventoryCell& from = m_Cells[size_t(at + 1)];
        to.object = from.object;
        to.picture = from.picture;
        to.hidden = from.hidden;
        ++at;
    }
    m_Cells[size_t(at)].object = nullptr;
    m_Cells[size_t(at)].picture = nullptr;
    m_Cells[size_t(at)].hidden = 0;
    if (m_Count > 0)
        --m_Count;
    m_Motion.removalMark = m_Motion.removedIndex = index;
    const int shown = int(m_Count) - m_FirstVisible;
    // Mode 1 scrolls back by one cell, mode 2 leaves the scroll alone. With kVisibleCells items
    // left and m_FirstVisible 1, shown is kVisibleCells - 1: the last place in view would be
    // empty, so mode 1 is chosen.
    m_Motion.removalMode = (shown < kVisibleCells && m_Count >= unsigned(kVisibleCells)) ? 1 : 2;
    // The removal lasts 1 ms, so the step below finishes it if the last frame took at least that
    // long; otherwise Update does. Until then removalMode makes OnClick refuse clicks.
    m_Motion.removalTimer = 1;
    StepRemoval(mw::core::CTimeManager::GetInstance().GetLastFrameTime());
    return true;
}

void CInventory::RemoveItems(std::vector<qe::CSceneObject*>&& objects)
{
    // Moving the list into a local empties the caller's vector before the first removal. Null
    // entries are skipped, and an object that is in no cell changes nothing.
    std::vector<qe::CSceneObject*> list = std::move(objects);
    for (qe::CSceneObject* object : list)
        if (object)
            RemoveItem(*object);
}

// Asking for the point also starts a scroll when the item is out of view. An item that is still
// hidden, or is in no cell, gives {0, 0} and starts none.
mw::core::CPointF CInventory::FindItemPoint(const qe::CSceneObject& object)
{
    for (unsigned i = 0; i < m_Count; ++i)
        if (m_Cells[i].object == &object && !m_Cells[i].hidden)
            return ScrollTo(int32_t(i));
    return {0.0f, 0.0f};
}

// Render and FindItemPoint pass over a hidden cell, and it keeps the arrows from scrolling the
// strip. It still counts as used, and CellAt still finds it.
void CInventory::SetCellHidden(const qe::CSceneObject& object, bool hidden)
{
    const int index = FindCell(&object);
    if (index >= 0)
        m_Cells[size_t(index)].hidden = hidden ? 1 : 0;
}

bool CInventory::ConsumeRemovalMark()
{
    // A mark is reported once; several removals between two calls give a single true.
    if (m_Motion.removalMark < 0)
        return false;
    m_Motion.removalMark = -1;
    return true;
}

// ---- Scrolling

mw::core::CPointF CInventory::ScrollTo(int32_t index)
{
    // A cell in view gives its own point and needs no scroll. Otherwise the target is stored for
    // StepScrollTo, and the result is the point of the edge cell, where the wanted cell will lie
    // after the scroll. With m_FirstVisible 0 and index kVisibleCells + 1 the target is 2, and the
    // point is that of the last cell in view, two pitches left of where the wanted cell is now.
    if (index < 0 || index >= kCellCount)
        return {-1.0f, -1.0f};
    int pointCell = index;
    if (index < m_FirstVisible)
    {
        m_Motion.scrollTarget = index;
        pointCell = m_FirstVisible;
    }
    else if (index >= m_FirstVisible + kVisibleCells)
    {
        m_Motion.scrollTarget = index - (kVisibleCells - 1);
        pointCell = m_FirstVisible + kVisibleCells - 1;
    }
    const CInventoryCell& cell = m_Cells[size_t(pointCell)];
    // Moves the point from the visible width into a 1920-wide space with the same middle: 240
    // units for a visible width of 1440, 0 for 1920.
    const float edge = (1920.0f - VisibleWidth()) / 2.0f;
    m_Motion.scrollToTimer = 1;
    return {float(cell.x + m_OriginX + 62 + m_ScrollOffset) + edge,
            float(cell.y + m_OriginY + 64 + m_Motion.slideOffset)};
}

// True just on the step that lands, which tells Update to refresh the arrows; a target of -1 means
// idle and gives false, as does a scroll still under way. m_FirstVisible changes on landing here,
// while StartArrowScroll changes it at the start.
bool CInventory::StepScrollTo(int32_t dt)
{
    if (m_Motion.scrollTarget == -1)
        return false;
    // Taking off at most what is left keeps the timer from going below 0. It starts at 1, so a
    // step of 1 ms or more lands; a step of 0 makes Eased(1, 1) = 0 and leaves the strip where the
    // scroll began.
    m_Motion.scrollToTimer -= std::min(m_Motion.scrollToTimer, dt);
    if (m_Motion.scrollToTimer <= 0)
    {
        m_FirstVisible = m_Motion.scrollTarget;
        m_ScrollOffset = -kCellPitch * m_Motion.scrollTarget;
        m_Motion.scrollTarget = -1;
        return true;
    }
    const int32_t from = -kCellPitch * m_FirstVisible, to = -kCellPitch * m_Motion.scrollTarget;
    m_ScrollOffset = from + int32_t(float(to - from) * Eased(m_Motion.scrollToTimer, 1));
    return false;
}

// True on the step that completes the removal, false when there is none or it is still waiting.
bool CInventory::StepRemoval(int32_t dt)
{
    if (m_Motion.removalMode == 0)
        return false;
    m_Motion.removalTimer -= std::min(m_Motion.removalTimer, dt);
    if (m_Motion.removalTimer > 0)
        return false;
    // Offset and first visible cell move back together, each stopped at the strip's start. From
    // cell 2 the offset goes from -2 to -1 pitches and m_FirstVisible from 2 to 1.
    if (m_Motion.removalMode == 1)
    {
        if (m_ScrollOffset < 0)
            m_ScrollOffset = std::min(m_ScrollOffset + kCellPitch, 0);
        m_FirstVisible = std::max(m_FirstVisible - 1, 0);
    }
    m_Motion.removalMode = 0;
    if (m_SlideState == Shown)
        LogCells();
    return true;
}

void CInventory::StepArrowScroll(int32_t dt)
{
    if (m_Motion.arrowDirection == 0)
        return;
    m_Motion.arrowScrollTimer -= std::min(m_Motion.arrowScrollTimer, dt);
    if (m_Motion.arrowScrollTimer <= 0)
    {
        // Landing takes the stored target itself, so the whole-number steps on the way leave no
        // error behind.
        m_ScrollOffset = m_Motion.arrowTo;
        m_Motion.arrowDirection = 0;
        return;
    }
    m_ScrollOffset = m_Motion.arrowFrom +
                     int32_t(float(m_Motion.arrowTo - m_Motion.arrowFrom) * Eased(m_Motion.arrowScrollTimer, 1));
}

// direction 1: one cell towards the first, 2: towards the last.
void CInventory::StartArrowScroll(int direction)
{
    m_Motion.arrowScrollTimer = 1;
    // m_FirstVisible changes here at once, while m_ScrollOffset follows in StepArrowScroll; until
    // it lands, the cell numbers are ahead of what is drawn. Direction 1 from cell 2 makes
    // m_FirstVisible 1 right away, with the offset still at -2 pitches. At offset 0 direction 1
    // starts nothing.
    if (direction == 1 && m_ScrollOffset < 0)
    {
        m_Motion.arrowFrom = m_ScrollOffset;
        m_Motion.arrowTo = std::min(m_ScrollOffset + kCellPitch, 0);
        m_Motion.arrowDirection = 1;
        --m_FirstVisible;
    }
    else if (direction == 2 && m_ScrollOffset > kLastScrollOffset)
    {
        m_Motion.arrowFrom = m_ScrollOffset;
        m_Motion.arrowTo = m_ScrollOffset - kCellPitch;
        m_Motion.arrowDirection = 2;
        ++m_FirstVisible;
    }
}

void CInventory::RefreshArrowStates()
{
    if (m_Count <= unsigned(kVisibleCells))
    {
        m_LeftState = m_RightState = ArrowOff;
        return;
    }
    m_LeftState = m_FirstVisible == 0 ? ArrowOff : ArrowNormal;
    // The right arrow is off when exactly kVisibleCells items are left from the first visible cell
    // on. Fewer than that is a passing state, which Update ends by scrolling back.
    m_RightState = int(m_Count) - m_FirstVisible == kVisibleCells ? ArrowOff : ArrowNormal;
}

// ---- Sliding

void CInventory::Hide(bool force)
{
    // Cleared even if the hide is then refused. force overrides the pointer being over the strip,
    // but not the lock.
    m_KeepShown = 0;
    if (!force && m_Hovered)
        return;
    if (m_SlideState == Hidden || m_Locked)
        return;
    PlayHudSound("inv_show_hide");
    if (m_SlideState == Shown)
    {
        mw::core::CLog::GetInstance().Print(kChannel, 1, "inventory hiding");
        mw::core::CLog::GetInstance().Flush();
    }
    m_SlideState = Hiding;
    m_Motion.slideTimer = kSlideMs;
}

void CInventory::Show(bool keep)
{
    CMemberCalls::Record("Inventory.Show", keep ? 1 : 0);
    // keep stops OnMouseMove from starting the auto-hide timer. It is stored before the test for
    // Shown, so that a call can change it for a strip that is already out.
    m_KeepShown = keep ? 1 : 0;
    if (m_SlideState == Shown)
        return;
    // Starting from the present offset lets a strip that is halfway through hiding turn round
    // without a jump.
    s_ShowStart = m_Motion.slideOffset;
    if (m_SlideState != Showing)
        PlayHudSound("inv_show_hide");
    m_SlideState = Showing;
    m_Motion.slideTimer = kSlideMs;
}

void CInventory::StepSlide(int32_t dt)
{
    if (m_SlideState != Hiding && m_SlideState != Showing)
        return;
    // The timer is tested before it is moved, so a slide reaches its end on one step and raises
    // its event on the next.
    if (m_Motion.slideTimer == 0)
    {
        RaiseSlideEvent(m_SlideState == Hiding ? kEventHidden : kEventShown, m_SlideState == Hiding ? Hidden : Shown);
        return;
    }
    // With the timer at 0, k below is sin(pi / 2) = 1, so the strip stands at its end place after
    // a single step. The flag serves one slide and is then cleared.
    if (m_Motion.instantSlide)
    {
        m_Motion.slideTimer = 0;
        m_Motion.instantSlide = 0;
    }
    else
        m_Motion.slideTimer -= std::min(m_Motion.slideTimer, dt);
    const float k =
        std::sin(float(kSlideMs - m_Motion.slideTimer) / float(kSlideMs) * std::numbers::pi_v<float> / 2.0f);
    // A smaller offset puts the strip higher. Hiding runs from kHiddenOffset - 105 at k = 0 down
    // to kHiddenOffset at k = 1.
    if (m_SlideState == Hiding)
        m_Motion.slideOffset = kHiddenOffset - int32_t(float(kHideTravel) * (1.0f - k));
    else
    {
        // From a start S the formula heads for 2 * S - 320. Passing kShownOffset on the way stops
        // the strip there and zeroes the timer, so showing can take less than the full 1000 ms.
        m_Motion.slideOffset = s_ShowStart - int32_t(float(kShowTravel - s_ShowStart) * k);
        if (m_Motion.slideOffset < kShownOffset)
        {
            m_Motion.slideOffset = kShownOffset;
            m_Motion.slideTimer = 0;
        }
    }
}

void CInventory::RaiseSlideEvent(int32_t id, SlideState next)
{
    // The dispatcher's last event is filled in place. The tutorial's RecordGameEvent runs while
    // m_SlideState still holds the old state, OnGameEvent once it holds the new one, so the
    // assignment between them has to stay there.
    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    CGameEvent& event = dispatcher.GetLastEvent();
    event.SetId(id);
    event.SetArgument1(3);
    event.SetName(event.GetArgument2(), mw::core::CFixedString88());
    CTutorial* tutorial = dispatcher.GetTutorial();
    if (tutorial)
        tutorial->RecordGameEvent(event);
    m_SlideState = next;
    event.SetId(id);
    if (tutorial)
        tutorial->OnGameEvent(event);
    if (next == Shown)
        LogCells();
    else
    {
        mw::core::CLog::GetInstance().Print(kChannel, 1, "inventory hidden");
        mw::core::CLog::GetInstance().Flush();
    }
}

void CInventory::LogCells() const
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print(kChannel, 1, "inventory shown");
    // Like CellAt, the loop ends at the first empty cell or at the edge of the view, so the lines
    // name the items that a click can reach.
    const int last = std::min(m_FirstVisible + kVisibleCells, kCellCount);
    for (int i = m_FirstVisible; i < last && m_Cells[size_t(i)].object; ++i)
    {
        // The box that CellAt takes clicks in, in screen pixels.
        const mw::core::CPointF p = GetCellPosition(i);
        const float left = (p.x - 62.0f) * m_Scale, top = (p.y - 64.0f + float(kShownOffset)) * m_Scale;
        const mw::core::CFixedString88 path = m_Cells[size_t(i)].object->GetPath();
        log.Print(kChannel, 1, "inventory cell %s %d %d %d %d", path.c_str(), int(left), int(top),
                  int(float(kCellWidth) * m_Scale), int(float(kCellHeight) * m_Scale));
    }
    log.Flush();
}

// ---- Frames

void CInventory::Update(int32_t elapsedMs)
{
    const int32_t dt = std::max(elapsedMs, 0);
    // A timer at 0 or below is idle. When it runs out, Hide(false) can still refuse, because the
    // pointer is back over the strip or the lock is on.
    if (m_AutoHideTimer > 0)
    {
        m_AutoHideTimer -= dt;
        if (m_AutoHideTimer <= 0)
            Hide(false);
    }
    // Scrolls, removal and slide are stepped before the flights, so that a flight aims at where
    // its cell is in this frame.
    StepArrowScroll(dt);
    if (StepRemoval(dt))
        RefreshArrowStates();
    if (StepScrollTo(dt))
        RefreshArrowStates();
    StepSlide(dt);
    for (CInventoryFlight& flight : m_Flights)
        StepFlight(flight, dt);
    if (m_Views)
    {
        const qe::CScene* top = m_Views->GetTopView().GetScene();
        for (CInventoryCell& cell : m_Cells)
            if (cell.picture && cell.picture->GetScene() != top)
                cell.picture->Update();
    }
    // Closes a gap at the right end by one cell a frame. With kVisibleCells + 1 items and
    // m_FirstVisible 3, two of these scrolls bring it to 1, where the view is full again.
    if (m_Count >= unsigned(kVisibleCells) && int(m_Count) - m_FirstVisible < kVisibleCells)
        StartArrowScroll(1);
}

CInventoryFlight& CInventory::NextFlightSlot()
{
    // The slots are used in a circle, so when all are busy the flight that started first gives
    // way. Its cell has to be shown before StartFlight overwrites the picture, or nothing would
    // find that cell and it would stay hidden.
    CInventoryFlight& flight = m_Flights[size_t(m_NextFlight)];
    m_NextFlight = (m_NextFlight + 1) % kFlightCount;
    // An interrupted flight's cell shows at once.
    if (flight.picture)
    {
        const int cell = FindCellOfPicture(flight.picture);
        if (cell >= 0)
            m_Cells[size_t(cell)].hidden = 0;
    }
    return flight;
}

void CInventory::StartFlight(CInventoryFlight& flight, qe::CSceneObject& picture)
{
    flight.picture = &picture;
    picture.SetStateFlags(uint16_t(picture.GetStateFlags() & ~qe::StateHidden));
    // Images and clips start where the top view shows them; any other
    // picture starts where the slot's last flight ended.
    if (picture.GetKind() == qe::KindImage || picture.GetKind() == qe::KindClip)
    {
        // A flight's x and y are screen pixels, hence the conversion by the top view. Without
        // views the picture's own position is used as it is.
        mw::core::CPointF start = picture.GetPosition();
        if (m_Views)
            start = m_Views->GetTopView().SceneToScreen(start.x, start.y);
        flight.x = start.x;
        flight.y = start.y;
    }
    for (int t = 0; t < 2; ++t)
    {
        // The stored emission is put back because the slot's last landing left it at 0, and the
        // emitter is moved so that the trail begins at the item.
        flight.trails[t].Reset();
        flight.trails[t].SetEmission(flight.emission[t]);
        flight.trails[t].MoveEmitter(flight.x, flight.y);
    }
}

void CInventory::StepFlight(CInventoryFlight& flight, int32_t dt)
{
    // A trail is updated after the landing too, until its last particle is gone. Update takes no
    // dt, because each trail was made with a clock of its own.
    if (flight.picture || flight.trails[0].GetParticleCount() || flight.trails[1].GetParticleCount())
        for (auto& trail : flight.trails)
            trail.Update();
    if (!flight.picture)
        return;
    flight.angle += kFlightSpin * float(dt);
    // The speed is in screen pixels whatever the scale: a frame of 16 ms moves the item 11.2
    // pixels and turns it by 0.08 radians.
    const float step = float(dt) / 1000.0f * kFlightSpeed;
    const int cell = FindCellOfPicture(flight.picture);
    mw::core::CPointF target;
    // An item whose cell is out of view, or that was removed while it flew, has no cell to aim at;
    // it heads for the middle between the two arrows instead.
    const mw::core::CPointF p = cell >= 0 ? GetCellPosition(cell) : mw::core::CPointF{-1.0f, -1.0f};
    if (cell >= 0 && p.x != -1.0f)
        target = {p.x, p.y + float(m_Motion.slideOffset) - 64.0f};
    else
        target = {float(m_LeftBox.x + (m_RightBox.x - m_LeftBox.x) / 2), float(m_OriginY + 64)};
    target = target * m_Scale;
    const mw::core::CPointF position{flight.x, flight.y};
    const float distanceSquared = mw::core::DistanceSquared(position, target);
    // Comparing squares needs no root. A step longer than the way left lands the item instead of
    // carrying it past the target; a step of exactly that length puts it on the target, and the
    // next step with time in it lands it.
    if (step * step > distanceSquared)
    {
        if (cell >= 0)
        {
            m_Cells[size_t(cell)].hidden = 0;
            if (const qe::CSceneObject* object = m_Cells[size_t(cell)].object)
            {
                const mw::core::CFixedString& id = object->GetId();
                mw::core::CLog::GetInstance().Print(kChannel, 1, "inventory item arrived %.*s", int(id.Length()),
                                                    static_cast<const char*>(id.RawChars()));
                mw::core::CLog::GetInstance().Flush();
            }
            if (m_SlideState == Shown)
                LogCells();
        }
        flight.picture = nullptr;
        for (auto& trail : flight.trails)
        {
            // Stops new particles while those already out live on, which is why the slot is still
            // updated and drawn without a picture.
            trail.SetEmission(0.0f);
            trail.MoveEmitter(target.x, target.y);
        }
        flight.angle = 0.0f;
        return;
    }
    // On a frame of 0 ms an item that is exactly on its target gets here; without this test the
    // code below would divide by 0.
    if (distanceSquared > 0.0f)
    {
        const float distance = std::sqrt(distanceSquared);
        flight.x += (target.x - flight.x) / distance * step;
        flight.y += (target.y - flight.y) / distance * step;
    }
    for (auto& trail : flight.trails)
        trail.MoveEmitter(flight.x, flight.y);
}

void CInventory::DrawPicture(mw::graphics::CRenderer& renderer, qe::CSceneObject& picture,
                             mw::core::CPointF point) const
{
    // For a group the inventory child is drawn, and just when it is an image; a clip is drawn when
    // it is the picture itself.
    qe::CSceneObject* drawn = &picture;
    if (picture.GetKind() == qe::KindGroup)
        drawn = FindInventoryChild(picture);
    if (!drawn)
        return;
    if (drawn->GetKind() == qe::KindImage)
    {
        const mw::graphics::CSurface* surface = static_cast<qe::CImageObject*>(drawn)->GetSurface();
        if (surface)
            mw::graphics::DrawSurfaceAt(renderer, surface, point.x - float(surface->GetWidth()) / 2.0f,
                                        point.y - float(surface->GetHeight()) / 2.0f, 0, mw::graphics::kColorWhite);
    }
    else if (drawn->GetKind() == qe::KindClip && picture.GetKind() != qe::KindGroup)
    {
        mw::misc::anim::CClip& clip = static_cast<qe::CClipObject*>(drawn)->GetClip();
        // The clip is the object's own and not a copy, so its position is put back once it has
        // been drawn here.
        const mw::core::CPointF before = clip.GetPosition();
        clip.SetPosition(point);
        clip.Render(renderer);
        clip.SetPosition(before);
    }
}

void CInventory::Render(mw::graphics::CRenderer& renderer)
{
    const float s = m_Scale;
    const float slide = float(m_Motion.slideOffset);
    const mw::graphics::CColor& white = mw::graphics::kColorWhite;
    // Later draws cover earlier ones: panel, flights, items, arrows, lock and last the patch.
    // Moving a block changes what hides what.
    mw::graphics::DrawSurfaceFrame(renderer, m_Panel,
                                   {float(m_LeftBox.x - 59) * s, (float(m_OriginY) + slide - 42.0f) * s,
                                    float(kPanelWidth) * s, float(kPanelHeight) * s},
                                   0, white);
    for (CInventoryFlight& flight : m_Flights)
    {
        if (flight.picture || flight.trails[0].GetParticleCount() || flight.trails[1].GetParticleCount())
            for (auto& trail : flight.trails)
                trail.Render(renderer);
        if (!flight.picture)
            continue;
        // A flight's coordinates are already pixels, so no scale is applied here; the item turns
        // about its own point.
        renderer.PushTransform();
        renderer.MultiplyTransform(mw::core::MakeRotationMatrixAround(flight.angle, flight.x, flight.y));
        DrawPicture(renderer, *flight.picture, {flight.x, flight.y});
        renderer.PopTransform();
    }
    {
        renderer.PushState();
        // Up to PopState the items are drawn in design units from the strip's origin. The
        // translation is in pixels, which is why both its parts are multiplied by s.
        renderer.MultiplyTransform(mw::core::MakeScaleMatrix(s, s) *
                                   mw::core::MakeTranslationMatrix(float(m_OriginX) * s, float(m_OriginY) * s));
        // The clip area cuts off the items scrolled out at the sides, so the loop can run over all
        // the cells. Its lower edge moves with the slide.
        const float bottom = float(kCellHeight) + slide;
        const mw::core::CPointF clip[4] = {
            {0.0f, 0.0f}, {float(kStripClipWidth), 0.0f}, {float(kStripClipWidth), bottom}, {0.0f, bottom}};
        renderer.SetClipRect(clip);
        const qe::CSceneObject* held = m_Hand ? m_Hand->GetObject() : nullptr;
        for (int i = 0; i < kCellCount; ++i)
        {
            const CInventoryCell& cell = m_Cells[size_t(i)];
            if (!cell.picture || cell.hidden)
                continue;
            const mw::core::CPointF at{float(CellDrawX(i)), float(cell.y + 64) + slide};
            if (held && cell.object == held)
            {
                renderer.PushColor();
                renderer.SetColor(kHeldColor);
                DrawPicture(renderer, *cell.picture, at);
                renderer.PopColor();
            }
            else
                DrawPicture(renderer, *cell.picture, at);
        }
        renderer.PopState();
    }
    mw::graphics::DrawSurfaceFrame(renderer, m_LeftArrow[size_t(m_LeftState)],
                                   {float(m_LeftBox.x) * s, float(m_LeftBox.y + m_Motion.slideOffset) * s,
                                    float(kArrowWidth) * s, float(kArrowHeight) * s},
                                   0, white);
    mw::graphics::DrawSurfaceFrame(renderer, m_RightArrow[size_t(m_RightState)],
                                   {float(m_RightBox.x) * s, float(m_RightBox.y + m_Motion.slideOffset) * s,
                                    float(kArrowWidth) * s, float(kArrowHeight) * s},
                                   0, white);
    const float lockX = float(m_LeftBox.x), lockY = float(m_OriginY) + slide;
    mw::graphics::DrawSurfaceFrame(renderer, m_LockClose, {(lockX + 409) * s, (lockY - 50) * s, 49 * s, 35 * s}, 0,
                                   white);
    mw::graphics::DrawSurfaceFrame(renderer, m_LockObjects, {(lockX + 404) * s, (lockY - 32) * s, 61 * s, 56 * s}, 0,
                                   white);
    if (m_Locked)
        mw::graphics::DrawSurfaceFrame(renderer, m_LockLight, {(lockX + 401) * s, (lockY - 35) * s, 66 * s, 61 * s}, 0,
                                       white);
    m_Patch.Render(renderer);
}

// ---- Input

bool CInventory::HitTest(int32_t x, int32_t y) const
{
    // The right box starts 819 units after the left one and is 52 wide, so width is 871; with 5
    // units more on either side the area is 881 wide.
    const int32_t width = m_RightBox.x + kArrowWidth - m_LeftBox.x;
    const int32_t left = m_LeftBox.x - 5;
    if (x < left || x >= left + width + 10)
        return false;
    if (m_SlideState == Hidden)
    {
        // While the strip is hidden, this band is what the pointer has to reach for OnMouseMove to
        // show it. With m_OriginY at 907 it runs from 1157 - kHiddenOffset to 1167, past the
        // screen's lower edge at 1080.
        const int32_t top = m_OriginY + kShowTravel - kHiddenOffset - 70;
        return y >= top && y < top + kHiddenOffset + 10;
    }
    const int32_t top = int32_t(float(m_OriginY) + 25.0f * m_Scale);
    return y >= top && y < top + 330;
}

void CInventory::ClearNameSign()
{
    if (m_Sign)
        m_Sign->Clear();
}

bool CInventory::OnClick(mw::core::CPointF point)
{
    if (m_Scale <= 0.0f)
        return false;
    // The boxes are compared in design units and the arrows' hit areas in screen pixels, so both
    // forms of the point are needed below.
    const int32_t x = int32_t(point.x / m_Scale), y = int32_t(point.y / m_Scale);
    // A pending scroll or removal is about to change which cell lies under the pointer, so the
    // click is not taken.
    if (m_Motion.scrollTarget != -1 || m_Motion.removalMode != 0)
        return false;
    if (m_SlideState != Shown)
        return HitTest(x, y);
    if (m_LeftHit.GetDrawn().Contains(point.x, point.y))
    {
        if (m_FirstVisible <= 0)
        {
            m_FirstVisible = 0;
            return true;
        }
        m_LeftState = ArrowPressed;
        PlayHudSound("inv_move");
        // The arrow looks pressed and sounds in either case, but the strip moves just when no
        // arrow scroll is running and no used cell is hidden, as one is during its item's flight.
        if (m_Motion.arrowScrollTimer == 0 && !AnyUsedCellHidden())
            StartArrowScroll(1);
        return true;
    }
    if (m_RightHit.GetDrawn().Contains(point.x, point.y))
    {
        // There is nothing further right to show. With kVisibleCells + 2 items, m_FirstVisible can
        // go up to 2 by this arrow.
        if (int(m_Count) - m_FirstVisible <= kVisibleCells)
            return true;
        m_RightState = ArrowPressed;
        PlayHudSound("inv_move");
        if (m_Motion.arrowScrollTimer == 0 && !AnyUsedCellHidden())
            StartArrowScroll(2);
        return true;
    }
    if (m_LockBox.Contains(x, y))
    {
        PlayHudSound("inv_fix");
        m_Locked = m_Locked ? 0 : 1;
        return true;
    }
    const int cell = CellAt(x, y);
    if (cell >= 0)
    {
        ClickCell(cell);
        return true;
    }
    return HitTest(x, y);
}

void CInventory::ClickCell(int index)
{
    qe::CSceneObject* object = m_Cells[size_t(index)].object;
    qe::CSceneObject* held = m_Hand ? m_Hand->GetObject() : nullptr;
    // Decided before the hand drops anything. A click on the held item's own cell just puts it
    // back; a click on another cell puts it back and takes the new one. A held item that is in no
    // cell is not dropped here.
    const bool putBack = !object || object == held;
    if (held && FindCell(held) >= 0)
        m_Hand->Drop();
    if (putBack || !m_Hand)
        return;
    qe::CSceneObject* picture = m_Cells[size_t(index)].picture;
    // A group is taken together with its inventory child as the picture to show; a group without
    // one is passed as its own picture.
    if (object->GetKind() == qe::KindGroup)
        m_Hand->TakeWithPicture(*object, picture ? *picture : *object);
    else
        m_Hand->Take(*object);
    // Sent after the hand has taken the item; a click that only puts an item back has returned
    // above and sends nothing.
    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    CGameEvent& event = dispatcher.GetLastEvent();
    event.SetId(kEventCellClicked);
    event.SetTargetName(object->GetId());
    if (dispatcher.GetTutorial())
        dispatcher.GetTutorial()->OnGameEvent(event);
}

bool CInventory::OnMouseMove(mw::core::CPointF point)
{
    if (m_Scale <= 0.0f)
        return false;
    const int32_t x = int32_t(point.x / m_Scale), y = int32_t(point.y / m_Scale);
    // Kept for Hide, which refuses an unforced hide while the pointer is over the strip.
    m_Hovered = HitTest(x, y) ? 1 : 0;
    if (m_Hovered)
        SetCursor(kPointerCursor);
    if (m_LockBox.Contains(x, y) && m_SlideState == Shown)
    {
        SetCursor(kHandCursor);
        ClearNameSign();
        return true;
    }
    // A locked strip skips all of this, so it starts no auto-hide timer; Hide would refuse in any
    // case.
    if (!m_Locked)
    {
        const bool shown = m_SlideState == Shown;
        if (shown && !m_Hovered)
        {
            // The first move off the strip starts the 1500 ms and returns. Later moves, with the
            // timer running, go on to the sign and the arrows below. With m_KeepShown set no timer
            // is started.
            if (m_AutoHideTimer <= 0)
            {
                if (!m_KeepShown)
                    m_AutoHideTimer = kAutoHideMs;
                ClearNameSign();
                return false;
            }
        }
        else if (shown)
            m_AutoHideTimer = 0;
        else if (m_Hovered)
        {
            m_AutoHideTimer = 0;
            Show(false);
            ClearNameSign();
            return true;
        }
    }
    // The name of the item under the pointer, among the cells in view; an
    // empty cell ends the search.
    bool named = false;
    const qe::CSceneObject* held = m_Hand ? m_Hand->GetObject() : nullptr;
    const int cell = CellAt(x, y);
    // CellAt does not return an empty cell, so the object is not null here. The item in the hand
    // gets no sign.
    if (cell >= 0 && m_Cells[size_t(cell)].object != held && m_Sign)
    {
        // The sign stands to the right of and above the pointer, by 10 / m_Scale screen pixels: 20
        // at a scale of 0.5.
        const int32_t d = int32_t(10.0f / m_Scale);
        m_Sign->SetItem(*m_Cells[size_t(cell)].object);
        m_Sign->SetPosition(int32_t(point.x) + d, int32_t(point.y) - d);
        named = true;
    }
    if (!named)
        ClearNameSign();
    if (m_Count <= unsigned(kVisibleCells))
        m_LeftState = m_RightState = ArrowOff;
    else
    {
        // The same rules as in RefreshArrowStates, with the look for the pointer over an arrow
        // added. An arrow that a click left pressed gets its new look here too.
        m_LeftState = m_FirstVisible == 0 ? ArrowOff : ArrowNormal;
        if (m_LeftState != ArrowOff && m_LeftHit.GetDrawn().Contains(point.x, point.y))
        {
            m_LeftState = ArrowOver;
            SetCursor(kHandCursor);
        }
        m_RightState = int(m_Count) - m_FirstVisible == kVisibleCells ? ArrowOff : ArrowNormal;
        if (m_RightState != ArrowOff && m_RightHit.GetDrawn().Contains(point.x, point.y))
        {
            m_RightState = ArrowOver;
            SetCursor(kHandCursor);
        }
    }
    return m_Hovered != 0;
}

bool CInventory::OnMouseUp(mw::core::CPointF point)
{
    if (m_Scale <= 0.0f || m_Motion.scrollTarget != -1 || m_Motion.removalMode != 0 || m_SlideState != Shown)
        return false;
    const int32_t x = int32_t(point.x / m_Scale), y = int32_t(point.y / m_Scale);
    // Takes the release over the same targets that OnClick acts on, without changing anything.
    return m_LeftHit.GetDrawn().Contains(point.x, point.y) || m_RightHit.GetDrawn().Contains(point.x, point.y) ||
           m_LockBox.Contains(x, y) || CellAt(x, y) >= 0;
}

// ---- Saved state

void CInventory::Reset()
{
    m_Count = 0;
    m_ScrollOffset = 0;
    m_FirstVisible = 0;
    m_NextFlight = 0;
    for (CInventoryCell& cell : m_Cells)
    {
        cell.object = nullptr;
        cell.picture = nullptr;
        cell.hidden = 0;
    }
    // The flights let go of their pictures along with the cells, so that StepFlight moves nothing
    // towards the emptied strip. The lock and the slide are left as they are.
    for (CInventoryFlight& flight : m_Flights)
        flight.picture = nullptr;
}

void CInventory::SaveState(qe::CStateWriter& writer) const
{
    // LoadState reads in this same order: the count, one path for each used cell, the lock. Since
    // the used cells have no gap, the object is not null. The hidden marks are not written, so a
    // loaded item is shown at once.
    writer.WriteUInt(m_Count);
    for (unsigned i = 0; i < m_Count; ++i)
        writer.WriteString(m_Cells[i].object->GetPath());
    writer.WriteBool(m_Locked != 0);
}

bool CInventory::LoadState(qe::CStateReader& reader, qe::CQuest& quest)
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    // The count is checked before it serves as the bound for filling objects, which has kCellCount
    // places.
    const uint32_t count = reader.ReadUInt();
    if (reader.Failed() || count > unsigned(kCellCount))
    {
        log.Print(kChannel, 3, "the inventory's saved count %u is not 0 to %d", count, kCellCount);
        return false;
    }
    // Everything is checked before any cell changes.
    std::array<qe::CSceneObject*, kCellCount> objects{};
    for (uint32_t i = 0; i < count; ++i)
    {
        mw::core::CFixedString88 path;
        if (!qe::ReadNameRecord(reader, path))
        {
            log.Print(kChannel, 3, "the inventory's saved item %u is not a sound name", i);
            return false;
        }
        // The path is resolved at once, so the quest must already have its objects when this is
        // called.
        objects[i] = quest.FindObjectByPath(path);
        if (!objects[i])
        {
            log.Print(kChannel, 3, "the inventory's saved item \"%s\" names no object",
                      static_cast<const char*>(path.RawChars()));
            return false;
        }
    }
    const uint32_t locked = reader.ReadUInt();
    if (reader.Failed() || locked > 1)
    {
        log.Print(kChannel, 3, "the inventory's saved lock is not 0 or 1");
        return false;
    }
    // objects starts out filled with null, so the cells from count on are cleared by the same
    // loop.
    for (int i = 0; i < kCellCount; ++i)
    {
        CInventoryCell& cell = m_Cells[size_t(i)];
        cell.object = objects[size_t(i)];
        cell.picture = cell.object ? GetInventoryPicture(*cell.object) : nullptr;
        cell.hidden = 0;
    }
    m_Count = count;
    m_Locked = 0;
    if (locked)
    {
        // Back shown and pinned, without sliding.
        m_Motion.instantSlide = 1;
        // The next slide step puts the strip at its shown place, and the step after that raises
        // the shown event.
        Show(false);
        m_Locked = 1;
    }
    return true;
}

} // namespace game
