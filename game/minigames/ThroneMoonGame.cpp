/*
 * Runs a puzzle of notched discs that are stacked on a centre and turned together until their
 * notches light every light. LoadSettings fills the details, lights and buttons; clicks then move
 * a detail's index between its home, m_Held and m_Stack, or start a turn that Update carries on.
 * Each detail keeps a whole-degree rotation for the rules and a shownRotation for drawing, which
 * meet again in EndTurn. UpdateLights must follow a change of the stack or the end of a turn, as
 * it judges the lights and calls Win. Stacked and held discs are hidden in the scene and drawn by
 * Render until the win.
 */
#include "game/minigames/ThroneMoonGame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <numeric>
#include <string>

#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/Settings.h"
#include "core/SettingsGroup.h"
#include "game/minigames/MinigameEvents.h"
#include "game/minigames/MinigameKit.h"
#include "game/minigames/Rotation.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameWindow.h"
#include "graphics/Renderer.h"
#include "gui/CursorManager.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

namespace game
{

namespace
{

mw::core::CLog& Log()
{
    return mw::core::CLog::GetInstance();
}

// SetButtonState indexes these names by state, so their order must follow ButtonNormal to
// ButtonPressed.
const char* const kButtonLooks[] = {"normal", "on", "pressed"};

// The depth-first search of the skip: detail d is tried at each multiple
// of the step, and kept while no light angle meets two notches.
struct SStackSearch
{
    const std::vector<std::vector<int32_t>>& notches;
    // Per angle, the number of lights there wanted (0 for none) and the
    // notches of the stack so far that point there.
    std::array<int32_t, 360> wanted{};
    std::array<int32_t, 360> met{};
    // The caller's vector: a successful search leaves its answer here, a failed one the angles it
    // tried last.
    std::vector<int32_t>& turns;
    int32_t step = 1;
    // Shared by all depths of the recursion, so it bounds the whole search and not one level of
    // it.
    int64_t budget = CThroneMoonGame::kSearchBudget;

    // Places detail d and, through recursion, those after it. On true the counts and turns stay as
    // they were found; on false the counts are back to what they were on entry.
    bool Try(size_t d)
    {
        if (d == notches.size())
        {
            // Clashes were refused on the way down, so what can still fail here is a wanted angle
            // that no notch meets.
            for (int32_t a = 0; a < 360; ++a)
                if (wanted[size_t(a)] > 0 && met[size_t(a)] != 1)
                    return false;
            return true;
        }
        for (int32_t r = 0; r < 360 && budget > 0; r += step)
        {
            --budget;
            bool clash = false;
            for (int32_t notch : notches[d])
            {
                // The count goes up for the remaining notches even after a clash, because the loop
                // below takes all of them off again. Counting at once also catches two notches of
                // one detail on the same light.
                const size_t key = size_t(WrapDegrees(notch + r));
                clash = clash || (wanted[key] > 0 && met[key] > 0);
                ++met[key];
            }
            turns[d] = r;
            if (!clash && Try(d + 1))
                return true;
            for (int32_t notch : notches[d])
                --met[size_t(WrapDegrees(notch + r))];
        }
        return false;
    }
};

} // namespace

// With right 30 and left -45 the wrapped angles are 30 and 315, whose divisor is 15; 360 keeps it
// at 15, so the search tries 24 angles per detail. Two zero angles give 360, which leaves angle 0
// alone to try.
int32_t CThroneMoonGame::TurnStep(int32_t right, int32_t left)
{
    // The buttons together reach every multiple of this, and nothing else.
    return std::gcd(std::gcd(WrapDegrees(right), WrapDegrees(left)), 360);
}

bool CThroneMoonGame::SolveTurns(const std::vector<std::vector<int32_t>>& notches, const std::vector<int32_t>& lights,
                                 int32_t step, std::vector<int32_t>& turns)
{
    // Sized before the search, so the caller can index one turn per detail even when the result is
    // false.
    turns.assign(notches.size(), 0);
    SStackSearch search{notches, {}, {}, turns};
    // A step of zero would try angle 0 again and again until the budget was spent.
    search.step = step > 0 ? step : 1;
    // Two lights at one angle raise this count to 2, yet a single notch there satisfies both: Try
    // asks whether the count is above zero.
    for (int32_t light : lights)
        ++search.wanted[size_t(WrapDegrees(light))];
    return search.Try(0);
}

void CThroneMoonGame::LoadSettings()
{
    // The old lists and scene pointers go first, so that the early return without a scene leaves
    // none of them behind.
    m_Details.clear();
    m_Lights.clear();
    m_Stack.clear();
    m_Held.Release();
    m_Buttons = {};
    m_TurnMs = -1;
    m_CenterArea = nullptr;
    m_RotationBack = nullptr;
    qe::CScene* scene = GetScene();
    if (!scene)
        return;
    const char* file = GetBlockValue("settings");
    CMinigameSettings document;
    if (*file == '\0' || !document.LoadFile(file))
        Log().Print("game", 3, "throne_moon_game: no settings file \"%s\"", file);
    const mw::core::CSettingsGroup& root = document.Root();
    ReadName(ValueOf(root, "TakeSound"), m_TakeSound);
    ReadName(ValueOf(root, "PutToCenterSound"), m_PutSound);
    ReadName(ValueOf(root, "RotateSound"), m_RotateSound);
    auto child = [&root](const char* name) -> const mw::core::CSettingsGroup& {
        return root.GetChild(mw::core::CFixedString88(name));
    };

    const mw::core::CSettingsGroup& back = child("rotation_back");
    if (back.HasValue(mw::core::CFixedString88("obj")))
        m_RotationBack = scene->GetImageObject(NameOf(back, "obj"));
    else
        Log().Print("game", 3, "throne_moon_game: %s names no \"rotation_back\"", file);
    ReadDetails(child("Details"));

    // "Lihgts" and "qroup" are lookup keys, so code and settings file must spell them alike.
    for (const auto& light : child("Lihgts").GetChildren())
    {
        SLight record;
        qe::CGroupObject* group = scene->GetGroupObject(NameOf(*light, "qroup"));
        record.green = dynamic_cast<qe::CClipObject*>(FindChildOf(group, "clip_green"));
        record.red = dynamic_cast<qe::CClipObject*>(FindChildOf(group, "clip_red"));
        // A light that lacks a clip is still added below, and its angle still counts towards the
        // solution.
        if (!record.green || !record.red)
            Log().Print("game", 3, "throne_moon_game: the light group \"%s\" lacks its clips",
                        NameOf(*light, "qroup").c_str());
        record.angle = WrapDegrees(ReadInt(ValueOf(*light, "angle")));
        m_Lights.push_back(record);
    }
    // Indexed by b, so the names must stand in the order of ButtonRight and ButtonLeft.
    const char* const buttons[] = {"ButtonRight", "ButtonLeft"};
    for (int32_t b = ButtonRight; b <= ButtonLeft; ++b)
    {
        const mw::core::CSettingsGroup& values = child(buttons[b]);
        SButton& button = m_Buttons[size_t(b)];
        button.area = scene->GetAreaObject(NameOf(values, "area"));
        // SetButtonState below looks for the button's pictures in this group, so it has to be set
        // first. An angle of 400 is kept as 40 and one of -45 as -45; the sign gives the direction
        // of the turn.
        button.group = scene->GetGroupObject(NameOf(values, "group"));
        // Whole turns change nothing; what is left keeps its sign.
        button.angle = ReadInt(ValueOf(values, "angle")) % 360;
        SetButtonState(b, ButtonNormal);
    }
    m_CenterArea = scene->GetAreaObject(NameOf(child("AreaCenter"), "area"));
    m_HudArea = scene->GetAreaObject(mw::core::CFixedString88("hud_area"));
    // UpdateLights touches a light's clips just when its state changes, so ResetLights hides them
    // all beforehand.
    ResetLights();
    UpdateLights();
    LogParts();
}

// Relies on LoadSettings having checked that there is a scene.
void CThroneMoonGame::ReadDetails(const mw::core::CSettingsGroup& details)
{
    qe::CScene& scene = *GetScene();
    m_Center = ReadFloatPair(ValueOf(details, "center_pos"));
    for (const auto& node : details.GetChildren())
    {
        if (m_Details.size() == kMaxDetails)
        {
            Log().Print("game", 3, "throne_moon_game: more than %d details; the rest are left out", int(kMaxDetails));
            break;
        }
        SDetail detail;
        detail.area = scene.GetAreaObject(NameOf(*node, "area"));
        const mw::core::CFixedString88 image = NameOf(*node, "image");
        const mw::core::CFixedString88 shadow = NameOf(*node, "shadow");
        detail.image = image.IsEmpty() ? nullptr : scene.FindObject(image);
        detail.shadow = shadow.IsEmpty() ? nullptr : scene.FindObject(shadow);
        // Details without both objects are left out, which lets the other methods use image and
        // shadow without a null check. The area has no such promise.
        if (!detail.image || !detail.shadow)
        {
            Log().Print("game", 3, "throne_moon_game: the detail \"%s\" has no picture or shadow in %s", image.c_str(),
                        scene.GetId().c_str());
            continue;
        }
        detail.centerOffset = ReadFloatPair(ValueOf(*node, "center_offset"));
        for (const auto& notch : node->GetChildren())
            detail.notches.push_back(WrapDegrees(ReadInt(ValueOf(*notch, "angle"))));
        // Both values come from where the scene has put the objects, so they are read before the
        // game moves anything. An image at (400, 300) with its shadow at (410, 312) gives the
        // offset (10, 12).
        detail.home = detail.image->GetPosition();
        detail.shadowOffset = detail.shadow->GetPosition() - detail.home;
        SetShown(detail.image, true);
        SetShown(detail.shadow, true);
        m_Details.push_back(std::move(detail));
    }
}

// Shows the one picture of the group that belongs to the state and hides the others. The stored
// state lets OnMouseMove leave an unchanged button alone.
void CThroneMoonGame::SetButtonState(int32_t which, int32_t state)
{
    SButton& button = m_Buttons[size_t(which)];
    button.state = state;
    for (int32_t look = ButtonNormal; look <= ButtonPressed; ++look)
        SetShown(FindChildOf(button.group, kButtonLooks[look]), look == state);
}

// StartTurn uses this to darken the lights for the length of a turn. As the states go back to
// LightOff, the UpdateLights after the turn plays the clips afresh.
void CThroneMoonGame::ResetLights()
{
    for (SLight& light : m_Lights)
    {
        light.state = LightOff;
        SetShown(light.green, false);
        SetShown(light.red, false);
    }
}

void CThroneMoonGame::UpdateLights()
{
    std::array<int32_t, 360> met{};
    for (int32_t index : m_Stack)
    {
        const SDetail& detail = m_Details[size_t(index)];
        // Counts with the whole-degree rotation, not the shown one: a notch at 350 on a disc
        // turned by 30 meets angle 20.
        for (int32_t notch : detail.notches)
            ++met[size_t(WrapDegrees(notch + detail.rotation))];
    }
    // Green lights alone are not enough; the win also needs every detail on the stack.
    bool solved = m_Stack.size() == m_Details.size();
    for (SLight& light : m_Lights)
    {
        const int32_t count = met[size_t(light.angle)];
        // One notch on the light makes it green, two or more make it red.
        const int32_t state = count == 0 ? LightOff : count == 1 ? LightGreen : LightRed;
        solved = solved && state == LightGreen;
        // A light that keeps its state is skipped, so its clip is not started again when another
        // disc is added.
        if (state != light.state)
        {
            SetShown(light.green, state == LightGreen);
            SetShown(light.red, state == LightRed);
            if (qe::CClipObject* clip = state == LightGreen ? light.green : state == LightRed ? light.red : nullptr)
                clip->Play();
            light.state = state;
        }
    }
    if (solved)
        Win();
}

// Skip can come here twice, through UpdateLights and directly, so a puzzle already won returns
// before anything is moved or completed again.
void CThroneMoonGame::Win()
{
    if (IsWon())
        return;
    // The scene takes over the drawing: each picture where it lies turned on the stack.
    for (SDetail& detail : m_Details)
    {
        SetShown(detail.image, true);
        SetShown(detail.shadow, false);
        // The vector from the picture's middle to the disc's centre. The scene turns a picture
        // about its middle, so the position is shifted to keep the disc's centre in place. With
        // size (200, 100), offset (120, 50) and 90 degrees, p is (20, 0), turned is (0, 20), and
        // the picture moves by (20, -20).
        const mw::core::CPointF p{detail.centerOffset.x - detail.image->GetSize().x * 0.5f,
                                  detail.centerOffset.y - detail.image->GetSize().y * 0.5f};
        const float a = DegreesToRadians(detail.shownRotation);
        const mw::core::CPointF turned{p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
        const mw::core::CPointF at = detail.image->GetPosition() - (turned - p);
        detail.image->SetPosition(at.x, at.y);
        detail.image->SetAngle(a);
    }
    Log().Print("game", 1, "throne moon stacked");
    Complete();
}

// Gives the position of the picture's middle that brings its centerOffset, measured from the top
// left corner, onto m_Center. For m_Center (500, 400), size (200, 100) and offset (120, 50) that
// is (480, 400).
mw::core::CPointF CThroneMoonGame::StackedPosition(const SDetail& detail) const
{
    const mw::core::CPointF size = detail.image->GetSize();
    return {m_Center.x + size.x * 0.5f - detail.centerOffset.x, m_Center.y + size.y * 0.5f - detail.centerOffset.y};
}

// Sets the rule angle and the shown angle together and stores unturned positions, since Render
// applies the rotation. It does not judge the lights: callers run UpdateLights once they are done
// stacking.
void CThroneMoonGame::PutOnStack(int32_t index, int32_t rotation)
{
    SDetail& detail = m_Details[size_t(index)];
    detail.rotation = rotation;
    detail.shownRotation = float(rotation);
    const mw::core::CPointF at = StackedPosition(detail);
    detail.image->SetPosition(at.x, at.y);
    detail.shadow->SetPosition(at.x + detail.shadowOffset.x, at.y + detail.shadowOffset.y);
    // The minigame draws the stack.
    SetShown(detail.image, false);
    SetShown(detail.shadow, false);
    m_Stack.push_back(index);
}

// Touches neither m_Stack nor m_Held, so the caller must have taken the index out of both. The old
// rotation may stay, as PutOnStack overwrites it.
void CThroneMoonGame::SendHome(int32_t index)
{
    SDetail& detail = m_Details[size_t(index)];
    detail.image->SetPosition(detail.home.x, detail.home.y);
    detail.shadow->SetPosition(detail.home.x + detail.shadowOffset.x, detail.home.y + detail.shadowOffset.y);
    SetShown(detail.image, true);
    SetShown(detail.shadow, true);
}

bool CThroneMoonGame::CanPlaceHeld(int32_t index, mw::core::CPointF scenePoint) const
{
    const qe::CScene* scene = GetScene();
    if (index < 0 || size_t(index) >= m_Details.size() || !scene)
        return false;
    // The carry field takes half sizes in whole units, so a width of 101 counts as 50 to each
    // side.
    const mw::core::CPointF size = m_Details[size_t(index)].image->GetSize();
    // The corners stay inside the scene's height as well: a disc pulled
    // past the top or the foot could no longer be seen or picked up.
    const SCarryField field{kCornerLeft, 0.0f, kCornerRight, float(scene->GetHeight()), m_HudArea};
    return field.Allows(scenePoint, int32_t(size.x * 0.5f), int32_t(size.y * 0.5f));
}

// The rules jump to the end of the turn at once, while shownRotation and m_BackAngle get there
// step by step in Update. Discs added later are not affected by this turn.
void CThroneMoonGame::StartTurn(int32_t which)
{
    const int32_t angle = m_Buttons[size_t(which)].angle;
    m_TurnMs = kTurnMs;
    m_TurnLeft = float(angle);
    // Degrees per millisecond, negative for a negative angle, so Update needs no separate case for
    // the direction.
    m_TurnSpeed = float(angle) / float(kTurnMs);
    m_BackTarget = WrapDegrees(m_BackTarget + angle);
    PlaySound(m_RotateSound);
    SetButtonState(which, ButtonPressed);
    for (int32_t index : m_Stack)
    {
        SDetail& detail = m_Details[size_t(index)];
        detail.rotation = WrapDegrees(detail.rotation + angle);
    }
    ResetLights();
}

// Snaps the shown angles to the whole-degree ones, which removes rounding from the summed steps
// and covers the last frame that Update does not step. A disc shown near 380 goes to 20, the same
// direction. Skip calls it to cut a turn short.
void CThroneMoonGame::EndTurn()
{
    m_TurnMs = -1;
    m_BackAngle = float(m_BackTarget);
    if (m_RotationBack)
        m_RotationBack->SetAngle(DegreesToRadians(m_BackAngle));
    SetButtonState(ButtonRight, ButtonNormal);
    SetButtonState(ButtonLeft, ButtonNormal);
    for (int32_t index : m_Stack)
    {
        SDetail& detail = m_Details[size_t(index)];
        detail.shownRotation = float(detail.rotation);
    }
}

bool CThroneMoonGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    // Clicks are refused during a turn, so the stack cannot change between StartTurn and EndTurn.
    if (IsWon() || !AreConditionsMet() || !CGameWindow::GetInstance() || IsTurning() || !ToScene(m_View, point, scene))
        return false;
    if (m_Held.IsHeld())
    {
        // Release empties the hand first; the index then goes either to the stack or home, so the
        // disc is in one place at a time.
        const int32_t index = m_Held.Release();
        if (HitsObject(m_CenterArea, scene))
        {
            // A disc joins the stack unturned, even when it was lifted off a turned stack a moment
            // ago.
            PutOnStack(index, 0);
            PlaySound(m_PutSound);
            Log().Print("game", 1, "throne moon disc %d stacked", int(index + 1));
            UpdateLights();
        }
        else
            SendHome(index);
        LogParts();
        return false;
    }
    bool taken = false;
    if (HitsObject(m_CenterArea, scene))
    {
        if (!m_Stack.empty())
        {
            // The last index is the disc drawn on top, so the stack comes apart from the top down.
            m_Held.Take(m_Stack.back(), scene, scene, point, m_Scale);
            m_Stack.pop_back();
            // Lifting a disc takes its notches away, which can turn a red light green or a green
            // one off.
            UpdateLights();
        }
    }
    else
        for (size_t i = 0; i < m_Details.size(); ++i)
        {
            const SDetail& detail = m_Details[i];
            // The pick area stays where the disc came from, so a stacked disc must be passed over
            // here.
            if (std::find(m_Stack.begin(), m_Stack.end(), int32_t(i)) != m_Stack.end() ||
                !HitsObject(detail.area, scene))
                continue;
            m_Held.Take(int32_t(i), scene, scene, point, m_Scale);
            SetShown(detail.image, false);
            SetShown(detail.shadow, false);
            PlaySound(m_TakeSound);
            Log().Print("game", 1, "throne moon disc %d taken", int(i + 1));
            taken = true;
            break;
        }
    for (int32_t b = ButtonRight; b <= ButtonLeft; ++b)
        if (HitsObject(m_Buttons[size_t(b)].area, scene))
        {
            StartTurn(b);
            break;
        }
    // True just when a disc was taken from its own place; stacking, lifting off the stack and
    // pressing a button return false.
    return taken;
}

bool CThroneMoonGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (IsWon() || !AreConditionsMet() || !CGameWindow::GetInstance() || !ToScene(m_View, point, scene))
        return false;
    // Ignoring moves during a turn also keeps the pressed look on the button until EndTurn
    // restores it.
    if (scene.x < kPointerLeft || scene.x > kPointerRight || HitsObject(m_HudArea, scene) || IsTurning())
        return false;
    if (m_Held.IsHeld())
    {
        const int32_t index = m_Held.GetIndex();
        // Over a forbidden spot the disc stays at its last allowed position.
        if (!CanPlaceHeld(index, scene))
            return false;
        SDetail& detail = m_Details[size_t(index)];
        detail.image->SetPosition(scene.x, scene.y);
        detail.shadow->SetPosition(scene.x + detail.shadowOffset.x, scene.y + detail.shadowOffset.y);
        m_Held.Follow(point);
        mw::gui::CCursorManager::GetInstance().SetCursor(CGameCursor::kCursorHandFist);
        return true;
    }
    bool clickable = !m_Stack.empty() && HitsObject(m_CenterArea, scene);
    for (int32_t b = ButtonRight; b <= ButtonLeft; ++b)
    {
        const bool over = HitsObject(m_Buttons[size_t(b)].area, scene);
        clickable = clickable || over;
        const int32_t state = over ? ButtonOn : ButtonNormal;
        if (state != m_Buttons[size_t(b)].state)
            SetButtonState(b, state);
    }
    // Stops at the first hit, as one thing under the pointer is enough for the cursor.
    for (size_t i = 0; i < m_Details.size() && !clickable; ++i)
        clickable = std::find(m_Stack.begin(), m_Stack.end(), int32_t(i)) == m_Stack.end() &&
                    HitsObject(m_Details[i].area, scene);
    SetMinigameCursor(clickable);
    return true;
}

void CThroneMoonGame::Update(int32_t ms)
{
    if (!m_View)
        return;
    StartMusic(true);
    if (!IsTurning())
        return;
    // The frame that uses up the time goes straight to EndTurn: with 10 ms left and a frame of 16,
    // the rest is -6 and no step is added, so the turn cannot overshoot.
    m_TurnMs -= ms;
    if (m_TurnMs > 0)
    {
        const float step = m_TurnSpeed * float(ms);
        m_BackAngle += step;
        if (m_RotationBack)
            m_RotationBack->SetAngle(DegreesToRadians(m_BackAngle));
        m_TurnLeft -= step;
        for (int32_t index : m_Stack)
            m_Details[size_t(index)].shownRotation += step;
        return;
    }
    EndTurn();
    Log().Print("game", 1, "throne moon turned to %d", int(m_BackTarget));
    // Must come after EndTurn, because a win places the pictures by shownRotation.
    UpdateLights();
}

void CThroneMoonGame::Render(mw::graphics::CRenderer& renderer)
{
    // Once won the scene shows the stack itself.
    if (!m_View || IsWon() || m_Details.empty())
        return;
    renderer.PushState();
    mw::graphics::CRenderStateScope scope(renderer);
    renderer.MultiplyTransform(MakeDesignCentring(m_ScreenWidth, m_Scale));
    // Drawn from the bottom up, so the disc put down last covers the others.
    for (int32_t index : m_Stack)
    {
        SDetail& detail = m_Details[size_t(index)];
        renderer.PushState();
        mw::graphics::CRenderStateScope turned(renderer);
        // Turns picture and shadow together about the stack's centre. The pushed state keeps one
        // disc's angle from adding to the next.
        renderer.MultiplyTransform(mw::core::MakeRotationMatrixAround(DegreesToRadians(detail.shownRotation), m_Center.x, m_Center.y));
        detail.shadow->Draw(renderer);
        detail.image->Draw(renderer);
    }
    // The held disc comes last, above the stack, and is drawn without rotation.
    if (m_Held.IsHeld())
    {
        SDetail& detail = m_Details[size_t(m_Held.GetIndex())];
        detail.shadow->Draw(renderer);
        detail.image->Draw(renderer);
    }
}

void CThroneMoonGame::Skip()
{
    if (IsWon())
        return;
    FireMinigameEvent(kMinigameSkippedEvent, true);
    // A turn still running has to be closed, or it would stay pending behind the finished puzzle.
    if (IsTurning())
        EndTurn();
    // The released index can be dropped and the stack emptied, because the loop below puts every
    // detail on the stack, the held one included.
    m_Held.Release();
    m_Stack.clear();
    std::vector<std::vector<int32_t>> notches;
    for (const SDetail& detail : m_Details)
        notches.push_back(detail.notches);
    std::vector<int32_t> lights;
    for (const SLight& light : m_Lights)
        lights.push_back(light.angle);
    std::vector<int32_t> turns;
    if (!SolveTurns(notches, lights, TurnStep(m_Buttons[ButtonRight].angle, m_Buttons[ButtonLeft].angle), turns))
        Log().Print("game", 3, "throne_moon_game: no stack lights every light; the skip ends the puzzle as it is");
    for (size_t i = 0; i < m_Details.size(); ++i)
        PutOnStack(int32_t(i), turns[i]);
    UpdateLights();
    // A skip always ends the puzzle, even on data no stack can solve.
    Win();
}

void CThroneMoonGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    LogParts();
}

// A held disc goes back to its home, as there is no pointer left to carry it. The stack is kept,
// and a running turn waits, since Update returns early without a view.
void CThroneMoonGame::Detach()
{
    if (m_Held.IsHeld())
        SendHome(m_Held.Release());
    m_View = nullptr;
}

void CThroneMoonGame::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    LogParts();
}

qe::CSceneObject* CThroneMoonGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

// Logs the clickable areas, numbering the details from 1. It runs again after attaching, resizing
// and putting down a disc, and does nothing while detached.
void CThroneMoonGame::LogParts() const
{
    if (!m_View)
        return;
    for (size_t i = 0; i < m_Details.size(); ++i)
        if (m_Details[i].area)
            LogMinigamePart(m_View, "throne_detail_" + std::to_string(i + 1), m_Details[i].area->GetPosition(),
                            m_Details[i].area->GetSize());
    const char* const names[] = {"throne_right", "throne_left"};
    for (int32_t b = ButtonRight; b <= ButtonLeft; ++b)
        if (const qe::CAreaObject* area = m_Buttons[size_t(b)].area)
            LogMinigamePart(m_View, names[b], area->GetPosition(), area->GetSize());
    if (m_CenterArea)
        LogMinigamePart(m_View, "throne_center", m_CenterArea->GetPosition(), m_CenterArea->GetSize());
}

} // namespace game
