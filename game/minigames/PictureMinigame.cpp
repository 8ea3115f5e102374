/*
 * Runs a puzzle picture built from scene objects that are looked up by id, and keeps much of its
 * state in whether those objects are shown rather than in fields. Clicks toggle objects and start
 * clocks by setting them to 0; the frame update ages the clocks, eases the lever, sails the boat
 * and puts the key into its lock. Nothing reacts until the set-up has run with the block's
 * conditions met, and the update retries it until then. The win test follows taken clicks and
 * finished updates; a win starts a last clock, whose end completes the block, while a skip
 * completes it once the lever has settled.
 */
#include "game/minigames/PictureMinigame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/hud/Hud.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameWindow.h"
#include "graphics/Color.h"
#include "gui/CursorManager.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"

namespace game
{

namespace
{

// The lever's angle per position, in radians.
constexpr std::array<float, 4> kLeverAngles = {-0.7f, 0.2f, 0.7f, 0.2f};
// The figure and its ray lean against the lever.
constexpr float kFigureLean = -0.9424778f;
// Where a key on the cursor may go: scene x from 290 to width - 290, y from
// 50 to height - 200.
constexpr float kKeyBandX = 290.0f;
constexpr float kKeyBandTop = 50.0f;
constexpr float kKeyBandBottom = 200.0f;
// The key hangs this far up and left of the pointer.
constexpr float kKeyOffset = 10.0f;
// The boat floats this far above its stone.
constexpr float kBoatLift = 15.0f;
// Alpha change per update, not per millisecond: from 0 the glow is full at the eleventh update,
// ten steps giving 250 and the next being clamped to 255.
constexpr int32_t kGlowStep = 25;

// A missing object reads as hidden, so callers can test optional scene parts without a null check
// of their own. Only the object's own flag counts, not that of a group around it.
bool IsShown(const qe::CSceneObject* object)
{
    return object != nullptr && !object->HasStateFlag(qe::StateHidden);
}

// The kind test is what makes the static cast valid; null and objects of another kind both give
// null.
qe::CClipObject* AsClip(qe::CSceneObject* object)
{
    return object && object->GetKind() == qe::KindClip ? static_cast<qe::CClipObject*>(object) : nullptr;
}

// An object that is not a clip is just shown; null is ignored.
void ShowAndPlay(qe::CSceneObject* object)
{
    if (!object)
        return;
    SetShown(object, true);
    if (qe::CClipObject* clip = AsClip(object))
        clip->Play();
}

bool Hits(qe::CSceneObject* object, mw::core::CPointF scene)
{
    return HitsObject(object, scene);
}

// Keeps the colour white and puts the clamped alpha in the top byte, so 128 gives 0x80FFFFFF. The
// clamp keeps a value outside 0 to 255 from wrapping into a wrong alpha.
void SetWhiteAlpha(qe::CClipObject* clip, int32_t alpha)
{
    if (!clip)
        return;
    mw::graphics::CColor colour{};
    colour.SetArgb((uint32_t(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu);
    clip->SetColor(colour);
}

} // namespace

CPictureMinigame::~CPictureMinigame() = default;

// The item makes no difference: whichever one is asked for, the answer is the block's general hint
// object.
qe::CSceneObject* CPictureMinigame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

// Can run more than once. While the conditions are unmet it stops after the zoom objects, which
// OnMouseMove uses even before set-up, and Advance calls it again later. Past that point it resets
// the puzzle and looks up the remaining parts.
void CPictureMinigame::LoadSettings()
{
    CMinigameSettings settings;
    settings.LoadPath(GetBlockValue("properties"));
    const mw::core::CSettingsGroup& root = settings.Root();
    qe::CScene* scene = GetScene();
    auto name = [&](const char* key) {
        mw::core::CFixedString88 id;
        ReadName(ValueOf(root, key), id);
        return id;
    };
    if (!scene)
        return;
    m_ZoomCursor = scene->GetAreaObject(name("ZoomCursor"));
    m_ZoomTest = scene->FindObject(name("ZoomTest"));
    if (!AreConditionsMet())
    {
        m_SetUp = false;
        return;
    }
    m_Beast = 3;
    m_Switch = 0;
    m_BoatSelected = false;
    // Cell numbers run row by row from the top left, so the start cell 6 becomes column 0, row 2,
    // the bottom left; the target cell 2 is column 2, row 0.
    m_BoatColumn = kBoatStart % 3;
    m_BoatRow = kBoatStart / 3;
    m_Path.clear();
    // -1 means idle and 0 means just started. The start clock below is therefore running as soon
    // as the set-up is done.
    m_OpenKeyClockMs = m_KeyInsertClockMs = m_BeastClockMs = m_MoonSunClockMs = m_BoatStepClockMs = -1;
    m_FinalClockMs = -1;
    m_StartClockMs = 0;
    m_StartFired = false;
    m_SetUp = true;

    m_MoonSunArea = scene->GetAreaObject(name("MoonSunSwitchArea"));
    m_LeverArea = scene->GetAreaObject(name("DropSelenaLever"));
    m_LeverArt = scene->GetClipObject(name("DropSelenaLeverArt"));
    m_Figure = scene->GetGroupObject(name("DropSelenaArt"));
    m_KeyArea = scene->GetAreaObject(name("KeyArea"));
    m_FrameArea = scene->GetAreaObject(name("OpenFrameArea"));
    m_KeyInLock = scene->GetClipObject(name("KeyGroup"));
    m_Beasts = scene->GetGroupObject(name("BeastsGroup"));
    m_StartBeast = scene->FindObject(name("StartBeast"));
    m_MoonSun = scene->GetGroupObject(name("MoonSunGroup"));
    m_MoonSunLever = scene->GetGroupObject(name("MoonSunLever"));
    m_StoneArt = scene->GetGroupObject(name("StoneArtGroup"));
    m_StoneAreas = scene->GetGroupObject(name("StoneAreaGroup"));
    m_Door = scene->GetGroupObject(name("DoorGroup"));
    m_KeyInFrame = scene->FindObject(name("CheckKeyArt"));
    m_FrameCover = scene->FindObject(name("TestDoor"));
    m_KeyOnCursor = scene->FindObject(name("CursorKeyArt"));
    m_Ship = scene->GetGroupObject(name("ShipArt"));
    m_ShipGlow = scene->GetClipObject(name("ShipLightArt"));
    m_InsertKey = scene->GetClipObject(name("InsertKeyAnimation"));
    m_OpenKey = scene->GetClipObject(name("OpenKeyClip"));
    m_CloseDoor = scene->GetClipObject(name("CloseDoorClip"));
    m_BlockArt = scene->FindObject(name("BlockArt"));
    m_SayArea = scene->GetAreaObject(name("SayAreaSelena"));
    m_BoatLights = scene->GetGroupObject(name("BoatLight"));
    ReadName(ValueOf(root, "BoatClickSound"), m_BoatClickSound);
    ReadName(ValueOf(root, "BoatMoveSound"), m_BoatMoveSound);
    ReadName(ValueOf(root, "KeyInsertSound"), m_KeyInsertSound);
    ReadName(ValueOf(root, "ReefClickSound"), m_ReefClickSound);
    ReadName(ValueOf(root, "RotateLever"), m_RotateLeverSound);
    ReadName(ValueOf(root, "SelenaLeverSound"), m_LeverSound);

    if (m_ShipGlow && m_Ship)
    {
        const mw::core::CPointF at = m_Ship->GetPosition();
        m_ShipGlow->SetPosition(at.x, at.y);
    }
    // This child stays hidden until the boat ends a trip on the target cell, where Advance shows
    // it.
    SetShown(FindChildOf(m_Ship, "right"), false);
    // The grid neighbours in the order the boat's search takes them.
    static const std::array<std::vector<int>, kCells> kGrid = {
        {{1, 3}, {0, 2, 4}, {1, 5}, {0, 6, 4}, {1, 3, 5, 7}, {2, 4, 8}, {3, 7}, {4, 6, 8}, {5, 7}}};
    // The order inside a list decides between paths of equal length. With all stones down, the
    // search from 6 to 2 tries 3 before 7 and 0 before 4, and yields 3, 0, 1, 2.
    m_Neighbours = kGrid;
    for (const char* id : {"02", "01"})
        if (qe::CClipObject* clip = AsClip(FindChildOf(m_MoonSunLever, id)))
            clip->GetClip().Seek(1000);
    mw::core::CFixedString88 toHide = name("ToHide");
    SetShown(toHide.Length() > 0 ? scene->FindObject(toHide) : nullptr, false);
    if (m_MoonSunLever)
        SetShown(m_MoonSunLever, true);
    // Easing starts from the angle the scene gave the art, so the lever does not jump on the first
    // update.
    m_LeverAngle = m_LeverArt ? m_LeverArt->GetAngle() : 0.0f;
    HideHighlights();
    SetLeverPosition(2);
    // A skip or a restored done flag that came before the set-up has only set m_Done. It is
    // carried out here, after m_SetUp is true and the objects are known.
    if (m_Done)
        Skip();
    LogParts();
}

// Records the position and leaves the turning to Advance, which eases the angle towards that
// position's entry in kLeverAngles. The sound needs an attached view and an unsolved picture, so
// set-up without a view and skipping stay silent. The "right" child goes with the odd positions,
// the ones WinTest accepts.
void CPictureMinigame::SetLeverPosition(int32_t position)
{
    m_LeverPosition = position;
    if (m_View && !m_Done)
        PlaySound(m_LeverSound);
    qe::CSceneObject* right = FindChildOf(m_Figure, "right");
    if (position == 1 || position == 3)
        ShowAndPlay(right);
    else
        SetShown(right, false);
}

// The lever art flips from whichever child is showing, while the sun and moon follow m_Switch.
// Callers must therefore change m_Switch first and call this once per change, or the two get out
// of step.
void CPictureMinigame::ApplySwitch()
{
    qe::CSceneObject* on = FindChildOf(m_MoonSunLever, "02");
    qe::CSceneObject* off = FindChildOf(m_MoonSunLever, "01");
    if (!IsShown(on))
    {
        ShowAndPlay(on);
        SetShown(off, false);
    }
    else
    {
        ShowAndPlay(off);
        SetShown(on, false);
    }
    qe::CSceneObject* sun = FindChildOf(m_MoonSun, "02");
    qe::CSceneObject* moon = FindChildOf(m_MoonSun, "01");
    ShowAndPlay(m_Switch ? sun : moon);
    SetShown(m_Switch ? moon : sun, false);
}

// The figure's parts turn against the lever: at a lever angle of 0.2 they stand at about -1.142.
// The final movement passes false for rightToo, which leaves the "right" child at the angle of the
// last eased step.
void CPictureMinigame::TurnFigure(float leverAngle, bool rightToo)
{
    const float lean = kFigureLean - leverAngle;
    if (qe::CSceneObject* normal = FindChildOf(m_Figure, "normal"))
        normal->SetAngle(lean);
    if (qe::CSceneObject* right = FindChildOf(m_Figure, "right"); right && rightToo)
        right->SetAngle(lean);
    if (qe::CSceneObject* ray = FindChildOf(m_Figure, "ray"))
        ray->SetAngle(lean);
}

// Ids count from 1 while cells count from 0, so cell 0 is the child "1" and cell 8 is "9".
qe::CSceneObject* CPictureMinigame::Stone(int cell) const
{
    char id[16];
    std::snprintf(id, sizeof id, "%d", cell + 1);
    return FindChildOf(m_StoneArt, id);
}

// A cell off the grid, or one whose stone is missing, counts as not up, so a missing stone does
// not block the boat.
bool CPictureMinigame::IsStoneUp(int cell) const
{
    return cell >= 0 && cell < kCells && IsShown(Stone(cell));
}

// Breadth-first search, so the path found has the fewest steps. cameFrom holds the previous cell,
// or -1 for the start, -2 for not visited and -3 for a stone that is up.
std::vector<int> CPictureMinigame::FindPath(int from, int to) const
{
    if (from < 0 || from >= kCells || to < 0 || to >= kCells || IsStoneUp(to))
        return {};
    std::array<int, kCells> cameFrom;
    cameFrom.fill(-2);
    // Stones that are up count as visited.
    for (int c = 0; c < kCells; ++c)
        if (IsStoneUp(c))
            cameFrom[size_t(c)] = -3;
    // Set after the loop over the stones, so the start cell opens the search even if its own stone
    // is up.
    cameFrom[size_t(from)] = -1;
    std::deque<int> queue{from};
    while (!queue.empty() && cameFrom[size_t(to)] == -2)
    {
        const int c = queue.front();
        queue.pop_front();
        for (int n : m_Neighbours[size_t(c)])
            if (cameFrom[size_t(n)] == -2)
            {
                cameFrom[size_t(n)] = c;
                queue.push_back(n);
            }
    }
    std::vector<int> path;
    // A target still at -2 was not reached. An empty result thus covers both "no way" and "already
    // there", and callers treat the two alike.
    if (to == from || cameFrom[size_t(to)] < 0)
        return path;
    // Walks back from the target and stops before the start, hence the reversal and a path that
    // leaves out the boat's own cell.
    for (int c = to; c != from; c = cameFrom[size_t(c)])
        path.push_back(c);
    std::reverse(path.begin(), path.end());
    return path;
}

// Lights the cells the selected boat could sail to now, with one path search for each candidate
// cell. The other lights are hidden in the same pass, so none stays lit from an earlier selection.
void CPictureMinigame::ShowHighlights()
{
    const int boat = GetBoatCell();
    for (int b = 0; b < kCells; ++b)
    {
        char id[16];
        std::snprintf(id, sizeof id, "Object%d", b + 1);
        qe::CSceneObject* light = FindChildOf(m_BoatLights, id);
        if (!light)
            continue;
        SetShown(light, b != boat && !IsStoneUp(b) && !FindPath(boat, b).empty());
    }
}

void CPictureMinigame::HideHighlights()
{
    if (!m_BoatLights)
        return;
    for (const auto& light : m_BoatLights->GetChildren())
        SetShown(light.get(), false);
}

// The stone object's own visibility is the state that IsStoneUp reads; the two clips merely show
// the movement. They are siblings named after it: stone "5" plays "5_up" when it rises and
// "5_down" when it sinks.
void CPictureMinigame::FlipStone(int cell)
{
    qe::CSceneObject* stone = Stone(cell);
    if (!stone)
        return;
    const mw::core::CFixedString& id = stone->GetId();
    // The id is passed on with its length, and the precision in the format below keeps the read
    // within it.
    const std::string_view stoneId(static_cast<const char*>(id.RawChars()), id.Length());
    mw::core::CFixedString88 upId;
    mw::core::CFixedString88 downId;
    FormatId(upId, "%.*s_up", int(stoneId.size()), stoneId.data());
    FormatId(downId, "%.*s_down", int(stoneId.size()), stoneId.data());
    qe::CSceneObject* up = FindChildOf(m_StoneArt, upId.view());
    qe::CSceneObject* down = FindChildOf(m_StoneArt, downId.view());
    if (!IsShown(stone))
    {
        SetShown(stone, true);
        ShowAndPlay(up);
        SetShown(down, false);
    }
    else
    {
        SetShown(stone, false);
        ShowAndPlay(down);
        SetShown(up, false);
    }
}

void CPictureMinigame::ClickStone(int cell)
{
    const int boat = GetBoatCell();
    // With the boat selected, the click picks a destination and flips nothing. An unreachable cell
    // or the boat's own cell gives an empty path, so such a click just cancels the selection.
    if (m_BoatSelected)
    {
        m_Path = FindPath(boat, cell);
        m_BoatSelected = false;
        HideHighlights();
        return;
    }
    // The boat still sails: the reef waits.
    if (!m_Path.empty())
        return;
    if (cell == boat)
    {
        m_BoatSelected = true;
        PlaySound(m_BoatClickSound);
        ShowHighlights();
        if (cell != kBoatTarget)
            ShowText(kBoatText);
        return;
    }
    const int row = cell / 3;
    const int column = cell % 3;
    FlipStone(cell);
    const std::array<std::pair<int, int>, 4> around = {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};
    for (const auto& [dr, dc] : around)
    {
        const int r = row + dr;
        const int c = column + dc;
        // Row and column are checked separately because cell numbers would wrap: right of cell 2
        // would come out as 3, in the next row. The boat's own stone is left alone; with the boat
        // on 6, a click on 3 flips 3, 4 and 0.
        if (r >= 0 && r < 3 && c >= 0 && c < 3 && r * 3 + c != boat)
            FlipStone(r * 3 + c);
    }
    PlaySound(m_ReefClickSound);
}

// Children are matched by two-digit ids counted from 1, so index 1 is the "02" that WinTest wants.
// Setting the clock to 0 makes Click refuse another turn until kBeastMs has passed; without a
// beast group the clock stays idle.
void CPictureMinigame::ShowBeast(int32_t index)
{
    if (!m_Beasts)
        return;
    char id[16];
    std::snprintf(id, sizeof id, "%02d", index + 1);
    for (const auto& beast : m_Beasts->GetChildren())
    {
        if (beast->GetId().Equals(1, mw::core::CFixedString88(id)))
            ShowAndPlay(beast.get());
        else
            SetShown(beast.get(), false);
    }
    m_BeastClockMs = 0;
}

// Where the key is follows from which of its objects is shown, so the frame's key and the cursor's
// key have to change together.
void CPictureMinigame::ReturnKey()
{
    if (m_KeyInFrame)
        SetShown(m_KeyInFrame, true);
    SetShown(m_KeyOnCursor, false);
}

void CPictureMinigame::ShowText(int32_t stringId) const
{
    if (CGameWindow* window = CGameWindow::GetInstance())
        window->GetHud().GetDescriptionLine().SetText(stringId);
}

// Advance leaves the final clock at its end value instead of setting it back to -1, so input stays
// shut after the last movement too.
bool CPictureMinigame::TakesInput() const
{
    return m_SetUp && AreConditionsMet() && m_OpenKeyClockMs == -1 && !IsShown(m_BlockArt) && m_FinalClockMs == -1;
}

int CPictureMinigame::StoneAreaAt(mw::core::CPointF scene) const
{
    for (int c = 0; c < kCells; ++c)
    {
        char id[16];
        std::snprintf(id, sizeof id, "%d", c + 1);
        if (Hits(FindChildOf(m_StoneAreas, id), scene))
            return c;
    }
    return -1;
}

// The areas are tried in a fixed order and the first hit decides. The result tells OnMouseClick
// whether to run the win test; false does not mean that nothing changed, since opening the door or
// putting the key back also returns false.
bool CPictureMinigame::Click(mw::core::CPointF scene, mw::core::CPointF screen)
{
    (void)screen;
    if (IsShown(m_KeyInFrame) || IsShown(m_KeyInLock))
    {
        if (Hits(m_MoonSunArea, scene))
        {
            // While the switch is still moving the click is taken but has no effect, so it does
            // not fall through to the areas below.
            if (m_MoonSunClockMs == -1)
            {
                m_Switch = m_Switch ? 0 : 1;
                ApplySwitch();
                m_MoonSunClockMs = 0;
            }
            return true;
        }
        if (Hits(m_LeverArea, scene))
        {
            // The lever takes a new position once it has settled. The exact float comparison can
            // succeed because Advance assigns the target angle itself at the end of the easing.
            // Positions go round: 2, 3, 0, 1.
            if (m_LeverAngle == kLeverAngles[size_t(m_LeverPosition)])
                SetLeverPosition((m_LeverPosition + 1) % 4);
            return true;
        }
    }
    if (Hits(m_FrameArea, scene))
    {
        // The first click on the frame opens it and shuts input for kOpenKeyMs; the key can be
        // picked up by a later one.
        if (IsShown(m_FrameCover))
        {
            SetShown(m_FrameCover, false);
            ShowAndPlay(m_OpenKey);
            m_OpenKeyClockMs = 0;
            return true;
        }
        if (IsShown(m_KeyInFrame))
        {
            SetShown(m_KeyInFrame, false);
            if (m_KeyOnCursor)
            {
                SetShown(m_KeyOnCursor, true);
                m_KeyOnCursor->SetPosition(scene.x - kKeyOffset, scene.y - kKeyOffset);
            }
            return true;
        }
        // A key in hand goes back into the frame. If the key already sits in the lock and the
        // frame is still open, the click closes the frame instead.
        if (IsShown(m_KeyOnCursor))
            ReturnKey();
        else if (IsShown(m_OpenKey) && IsShown(m_KeyInLock))
        {
            SetShown(m_OpenKey, false);
            ShowAndPlay(m_CloseDoor);
        }
        return false;
    }
    if (Hits(m_KeyArea, scene))
    {
        qe::CSceneObject* open = FindChildOf(m_Door, "02");
        if (!IsShown(open))
        {
            ShowAndPlay(open);
            SetShown(FindChildOf(m_Door, "01"), false);
            return false;
        }
        // A key neither in the frame nor in the lock is taken to be in hand. The lock's key object
        // is not shown yet: Advance does that when the insert clock ends.
        if (!IsShown(m_KeyInFrame) && !IsShown(m_KeyInLock))
        {
            ShowAndPlay(m_InsertKey);
            SetShown(m_KeyOnCursor, false);
            m_KeyInsertClockMs = 0;
            SetShown(m_OpenKey, false);
            ShowAndPlay(m_CloseDoor);
            PlaySound(m_KeyInsertSound);
            return true;
        }
        // One turn per click, wrapping at the number of beasts: with four of them, index 3 goes to
        // 0 and then to 1, which is "02".
        if (IsShown(m_KeyInLock) && m_BeastClockMs == -1)
        {
            m_KeyInLock->Play();
            const int32_t count = m_Beasts ? int32_t(m_Beasts->GetChildCount()) : 0;
            // A picture without beasts has nothing to turn.
            if (count > 0)
            {
                m_Beast = (m_Beast + 1) % count;
                ShowBeast(m_Beast);
            }
            return true;
        }
        // Here the key is in the lock with the beasts still turning, so the hint about a needed
        // key would be wrong.
        if (m_BeastClockMs != -1)
            return false;
        ShowText(kNeedKeyText);
        return true;
    }
    // Comes before the stones, so a click on the reef with the key in hand puts the key back and
    // flips nothing.
    if (IsShown(m_KeyOnCursor))
    {
        ReturnKey();
        return false;
    }
    const int stone = StoneAreaAt(scene);
    if (stone >= 0)
    {
        ClickStone(stone);
        return true;
    }
    if (Hits(m_SayArea, scene))
    {
        ShowText(kFigureText);
        return true;
    }
    return false;
}

bool CPictureMinigame::OnMouseClick(mw::core::CPointF point)
{
    if (!m_View || !TakesInput())
        return false;
    mw::core::CPointF scene;
    if (!ToScene(m_View, point, scene))
        return false;
    const bool taken = Click(scene, point);
    // A click that was not taken skips the test here; Advance runs it as well when it reaches its
    // end.
    if (taken)
        WinTest();
    LogState();
    return taken;
}

bool CPictureMinigame::OnMouseMove(mw::core::CPointF point)
{
    if (!m_View)
        return false;
    mw::core::CPointF scene;
    if (!ToScene(m_View, point, scene))
        return false;
    mw::gui::CCursorManager& cursors = mw::gui::CCursorManager::GetInstance();
    // Done before the input check, so the zoom cursor also appears while the picture is not set up
    // or is closed to clicks. The move is not claimed for it.
    if (m_ZoomCursor && !IsShown(m_ZoomTest) && Hits(m_ZoomCursor, scene))
        cursors.SetCursor(CGameCursor::kCursorMiniscene);
    if (!TakesInput())
        return false;
    if (IsShown(m_KeyOnCursor))
    {
        m_KeyOnCursor->SetPosition(scene.x - kKeyOffset, scene.y - kKeyOffset);
        const qe::CScene* owner = GetScene();
        // Without a scene the fallback size gives a band of x 290 to 1630 and y 50 to 880. Moving
        // the key out of the band puts it back in the frame.
        const float width = owner ? float(owner->GetWidth()) : 1920.0f;
        const float height = owner ? float(owner->GetHeight()) : 1080.0f;
        if (scene.x < kKeyBandX || scene.x > width - kKeyBandX || scene.y < kKeyBandTop ||
            scene.y > height - kKeyBandBottom)
        {
            ReturnKey();
            return true;
        }
    }
    const int stone = StoneAreaAt(scene);
    // Of the stones, those that are up and the boat's own get the hand. A stone that is down shows
    // no hand, although Click still accepts it.
    const bool clickable = Hits(m_MoonSunArea, scene) || Hits(m_LeverArea, scene) ||
                           (IsShown(m_KeyInFrame) && Hits(m_FrameArea, scene)) ||
                           ((IsShown(m_KeyInLock) || !IsShown(FindChildOf(m_Door, "02"))) && Hits(m_KeyArea, scene)) ||
                           (stone >= 0 && (IsStoneUp(stone) || stone == GetBoatCell()));
    if (clickable)
    {
        SetMinigameCursor(true);
        return true;
    }
    if (IsShown(m_KeyOnCursor))
    {
        cursors.SetCursor(CGameCursor::kCursorHandFist);
        return true;
    }
    return false;
}

// Advance has several early returns; logging out here covers those frames as well.
void CPictureMinigame::Update(int32_t ms)
{
    Advance(ms);
    LogState();
}

// The order of the steps matters because of the early returns: the ray, the lever, a pending skip
// and the frame's opening go on during the start phase, while the key, the glow, the boat and the
// win test wait for its end.
void CPictureMinigame::Advance(int32_t ms)
{
    if (!m_SetUp && AreConditionsMet())
        LoadSettings();
    if (!m_SetUp || !AreConditionsMet())
        return;
    // A negative time step would run the clocks backwards, possibly onto the idle value -1.
    ms = std::max(ms, 0);
    m_RayAlpha = std::min(255, m_RayAlpha + ms);
    SetWhiteAlpha(AsClip(FindChildOf(m_Figure, "ray")), m_RayAlpha);

    const float target = kLeverAngles[size_t(m_LeverPosition)];
    // A fifth of the remaining way per update, whatever ms is: from 0.7 towards 0.2 the first step
    // is -0.1. Once less than about 0.005 is left the angle becomes exactly the target, which the
    // equality tests here and in Click depend on.
    const float step = (target - m_LeverAngle) * 0.2f;
    m_LeverAngle = std::fabs(step) < 0.001f ? target : m_LeverAngle + step;
    TurnFigure(m_LeverAngle, true);
    if (m_LeverArt)
        m_LeverArt->SetAngle(m_LeverAngle);
    // Second half of Skip: the block completes when the lever has come to rest. The flag is
    // cleared first, so this happens once.
    if (m_SkipPending && m_LeverAngle == target)
    {
        m_SkipPending = false;
        Complete();
    }

    // The pattern of the clocks in this method: skip when idle, otherwise add the time and go back
    // to -1 at the limit. Standing before the start phase, it lets input reopen even during that
    // phase.
    if (m_OpenKeyClockMs != -1 && (m_OpenKeyClockMs += ms) >= kOpenKeyMs)
        m_OpenKeyClockMs = -1;

    if (!m_StartFired)
    {
        m_StartClockMs += ms;
        // The first 5000 ms after set-up end here, and clocks tested further down stand still
        // meanwhile. The event is fired once, on reaching that time.
        if (m_StartClockMs <= kStartMs - 1)
            return;
        CEventDispatcher& events = CEventDispatcher::GetInstance();
        events.GetLastEvent().SetId(kStartedEvent);
        events.Fire(events.GetLastEvent());
        m_StartFired = true;
    }

    if (m_KeyInsertClockMs != -1 && (m_KeyInsertClockMs += ms) >= kKeyInsertMs)
    {
        m_KeyInsertClockMs = -1;
        if (m_KeyInLock)
            SetShown(m_KeyInLock, true);
        SetShown(m_StartBeast, false);
        if (m_Beasts)
        {
            // The beasts' clips are stopped before the group is shown, so that just the one
            // ShowBeast starts is playing.
            for (const auto& beast : m_Beasts->GetChildren())
                if (qe::CClipObject* clip = AsClip(beast.get()))
                    clip->Stop();
            SetShown(m_Beasts, true);
            const int32_t count = int32_t(m_Beasts->GetChildCount());
            // The remainder keeps the starting index 3 valid in a smaller group: with two beasts
            // it becomes 1.
            if (count > 0)
                ShowBeast(m_Beast % count);
        }
    }

    m_GlowAlpha = std::clamp(m_GlowAlpha + (m_BoatSelected ? kGlowStep : -kGlowStep), 0, 255);
    SetWhiteAlpha(m_ShipGlow, m_GlowAlpha);

    if (m_FinalClockMs != -1 && !m_Closed)
    {
        m_FinalClockMs = std::min(m_FinalClockMs + ms, kFinalMs);
        // Blends from the lever's angle to 0.2, the angle of both winning positions; at 750 of
        // 1500 ms it is halfway. The clock is capped just above, so the fraction cannot pass 1.
        const float a = m_LeverAngle + (0.2f - m_LeverAngle) * float(m_FinalClockMs) / float(kFinalMs);
        TurnFigure(a, false);
        if (m_FinalClockMs >= kFinalMs)
        {
            // The clock keeps its end value, so m_Closed is what stops later updates from
            // completing the block again.
            m_Closed = true;
            Complete();
        }
    }

    if (m_BeastClockMs != -1 && (m_BeastClockMs += ms) >= kBeastMs)
        m_BeastClockMs = -1;
    if (m_MoonSunClockMs != -1 && (m_MoonSunClockMs += ms) >= kMoonSunMs)
        m_MoonSunClockMs = -1;
    if (m_BoatStepClockMs != -1)
    {
        // Between two steps the update ends here, without a win test. The first step of a trip
        // does not wait, as the clock is idle: a path of 3, 0, 1, 2 moves at 0, 500, 1000 and 1500
        // ms at the earliest.
        if ((m_BoatStepClockMs += ms) < kBoatStepMs)
            return;
        m_BoatStepClockMs = -1;
    }

    if (!m_Path.empty())
    {
        SetShown(FindChildOf(m_Ship, "right"), false);
        const int next = m_Path.front();
        m_Path.erase(m_Path.begin());
        if (qe::CSceneObject* stone = Stone(next))
        {
            const mw::core::CPointF at = stone->GetPosition();
            if (m_Ship)
                m_Ship->SetPosition(at.x, at.y - kBoatLift);
            if (m_ShipGlow)
                m_ShipGlow->SetPosition(at.x, at.y - kBoatLift);
        }
        // The boat belongs to the new cell as soon as it is placed there, so the win test below
        // can succeed in the same update as the last step.
        m_BoatColumn = next % 3;
        m_BoatRow = next / 3;
        m_BoatStepClockMs = 0;
        PlaySound(m_BoatMoveSound);
        if (m_Path.empty() && next == kBoatTarget)
            ShowAndPlay(FindChildOf(m_Ship, "right"));
    }
    WinTest();
}

void CPictureMinigame::WinTest()
{
    // Once won (or skipped) the test never fires again: a second final
    // clock would complete the block twice.
    if (m_Done)
        return;
    // The position is compared, not the angle, so a win may come while the lever is still easing.
    const bool lever = m_LeverPosition == 1 || m_LeverPosition == 3;
    if (lever && m_Switch != 0 && IsShown(FindChildOf(m_Beasts, "02")) && GetBoatCell() == kBoatTarget &&
        IsShown(m_KeyInLock))
    {
        // Set before the window serializes, because SaveState writes this flag.
        m_Done = true;
        if (CGameWindow* window = CGameWindow::GetInstance())
            window->Serialize();
        m_FinalClockMs = 0;
    }
}

// Corrects the lever and the switch and leaves the boat, the key and the beasts where they are.
// Raising m_Done first keeps SetLeverPosition silent and stops WinTest from starting the final
// clock.
void CPictureMinigame::Skip()
{
    m_Done = true;
    // Not set up yet: the set-up skips once the block's conditions are met.
    if (!m_SetUp)
        return;
    bool moved = false;
    if (m_LeverPosition != 1 && m_LeverPosition != 3)
    {
        SetLeverPosition(1);
        moved = true;
    }
    if (m_Switch == 0)
    {
        m_Switch = 1;
        ApplySwitch();
        moved = true;
    }
    // Even if just the switch had to change, completion waits for an update that finds the lever
    // at its target.
    if (moved)
        m_SkipPending = true;
    else
        Complete();
}

void CPictureMinigame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    LogParts();
}

// A boat under way keeps its path; the key in hand and the selection are dropped, since both
// depend on further mouse input.
void CPictureMinigame::Detach()
{
    m_View = nullptr;
    if (!m_SetUp)
        return;
    if (IsShown(m_KeyOnCursor))
        ReturnKey();
    m_BoatSelected = false;
    HideHighlights();
}

void CPictureMinigame::Render(mw::graphics::CRenderer& renderer)
{
    (void)renderer;
}

void CPictureMinigame::Resize(int32_t width, int32_t height, float scale)
{
    // The picture is made of scene objects, which follow the view on their own.
    (void)width;
    (void)height;
    (void)scale;
    LogParts();
}

// The order of the fields is the format: LoadState reads them back in the same sequence.
void CPictureMinigame::SaveState(qe::CStateWriter& writer)
{
    writer.WriteBool(m_Done);
    writer.WriteUInt(m_Switch);
    writer.WriteInt(m_Beast);
}

bool CPictureMinigame::LoadState(qe::CStateReader& reader)
{
    const uint32_t done = reader.ReadUInt();
    const uint32_t on = reader.ReadUInt();
    const int32_t beast = reader.ReadInt();
    if (reader.Failed())
        return false;
    // Without beasts to count, because the picture is not set up or has none, the limit is 99
    // instead. The fields are changed after the checks, so a refused state leaves the picture as
    // it was.
    const int32_t count = m_Beasts ? int32_t(m_Beasts->GetChildCount()) : -1;
    if (done > 1 || on > 1 || beast < 0 || (count > 0 && beast >= count) || (count <= 0 && beast > 99))
    {
        mw::core::CLog::GetInstance().Print("game", 3, "picture: saved state refused (done %u, switch %u, beast %d)",
                                            done, on, beast);
        return false;
    }
    m_Switch = uint8_t(on);
    m_Beast = beast;
    // Before set-up this just marks the picture as done, and LoadSettings finishes the skip later.
    if (done != 0)
        Skip();
    return true;
}

// Needs both a view and a finished set-up. LoadSettings and Attach each call it, so the parts are
// logged whichever of the two comes last.
void CPictureMinigame::LogParts() const
{
    if (!m_View || !m_SetUp)
        return;
    const qe::CSceneObject* parts[] = {m_MoonSunArea, m_LeverArea, m_KeyArea, m_FrameArea, m_SayArea};
    for (const qe::CSceneObject* part : parts)
        LogMinigamePart(m_View, part);
    if (m_StoneAreas)
        for (const auto& area : m_StoneAreas->GetChildren())
            LogMinigamePart(m_View, area.get());
    mw::core::CLog::GetInstance().Flush();
}

void CPictureMinigame::LogState()
{
    if (!m_SetUp)
        return;
    // The first match wins, so a key behind the closed cover reads "covered". "moving" is left for
    // when none of these objects shows, as while the key is being inserted.
    const char* key = IsShown(m_FrameCover)     ? "covered"
                      : IsShown(m_KeyInFrame)   ? "frame"
                      : IsShown(m_KeyOnCursor)  ? "cursor"
                      : IsShown(m_KeyInLock)    ? "lock"
                                                : "moving";
    char line[192];
    // The input value is stricter than TakesInput: it also asks for the start phase to be over and
    // the beasts to be at rest.
    std::snprintf(line, sizeof line, "boat %d sailing %d lever %d eased %d switch %d key %s beast %d input %d done %d",
                  GetBoatCell(), !m_Path.empty() || m_BoatStepClockMs != -1 ? 1 : 0, int(m_LeverPosition),
                  m_LeverAngle == kLeverAngles[size_t(m_LeverPosition)] ? 1 : 0, int(m_Switch), key, int(m_Beast),
                  TakesInput() && m_StartFired && m_BeastClockMs == -1 ? 1 : 0, m_Done ? 1 : 0);
    if (m_LastState == line)
        return;
    m_LastState = line;
    // The real-window tests wait for the picture to be ready for their next click.
    mw::core::CLog::GetInstance().Print("game", 1, "minigame picture %s", line);
    mw::core::CLog::GetInstance().Flush();
}

} // namespace game
