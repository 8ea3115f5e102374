/*
 * Runs a puzzle whose pieces start scattered and are carried one at a time to their end positions.
 * One click takes a piece into m_Carried and the next drops it through DropPiece, which fixes it
 * when it is close enough or else puts it on top of the pile. The order of m_Pieces is the drawing
 * order, and hit tests go through it backwards; m_Carried holds an index into it, so the two must
 * change together. When CheckSolved finds everything in place, Skip starts a short wait, and
 * Update calls Complete once that has run out.
 */
#include "game/minigames/PuzzleGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Log.h"
#include "core/Settings.h"
#include "core/Matrix3.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/GameCursor.h"
#include "graphics/Renderer.h"
#include "gui/CursorManager.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace game
{

namespace
{

mw::core::CLog& Log()
{
    return mw::core::CLog::GetInstance();
}

void SetCursor(int32_t id)
{
    mw::gui::CCursorManager::GetInstance().SetCursor(id);
}

// Scene units beyond any scene: numbers of a file past them are brought back
// here, so that every position and size stays a whole number of the screen.
constexpr float kFarthest = 65536.0f;

float SceneUnits(float value)
{
    return std::clamp(value, -kFarthest, kFarthest);
}
mw::core::CPointF SceneUnits(mw::core::CPointF point)
{
    return {SceneUnits(point.x), SceneUnits(point.y)};
}

// One coordinate of the scatter: round the centre, within -R .. R - 1 of it;
// without a radius the pieces lie on the centre itself.
float Scatter(float centre, int32_t radius)
{
    if (radius <= 0)
        return centre;
    // A radius of 50 gives a span of 100 and draws of 0 to 99, hence offsets of -50 to +49. The
    // 64-bit type keeps the doubling from overflowing.
    const int64_t span = 2 * int64_t(radius);
    return centre - float(int64_t(radius) - int64_t(std::rand()) % span);
}

} // namespace

// Appends to m_Pieces only after the file and both its elements are found, so a false result
// leaves no half-read pieces.
bool CPuzzleGame::ReadSettings()
{
    qe::CScene* scene = GetScene();
    const char* file = GetBlockValue("settings");
    if (!scene)
        return false;
    if (*file == '\0')
    {
        Log().Print("game", 3, "puzzle_game: the block names no settings file");
        return false;
    }
    CMinigameSettings document;
    document.LoadFile(file);
    const mw::core::CSettingsGroup& values = document.Element("settings");
    const mw::core::CSettingsGroup& nodes = document.Element("puzzle_nodes");
    const mw::core::CSettingsGroup& none = mw::core::CSettingsGroup::GetEmpty();
    // Compared by address with the shared empty group, which stands for a missing element.
    if (&values == &none || &nodes == &none)
    {
        Log().Print("game", 3, "puzzle_game: %s has no \"%s\" element", file,
                    &values == &none ? "settings" : "puzzle_nodes");
        return false;
    }
    m_Fault = ReadInt(ValueOf(values, "fault"));
    const mw::core::CPointF centre = SceneUnits(ReadFloatPair(ValueOf(values, "rand_pos")));
    // Only the upper end is limited here; Scatter itself deals with zero and negative radii.
    const int32_t radius = std::min(ReadInt(ValueOf(values, "rand_radius")), int32_t(kFarthest));
    ReadName(ValueOf(values, "take_sound"), m_TakeSound);
    ReadName(ValueOf(values, "put_sound"), m_PutSound);
    ReadName(ValueOf(values, "right_sound"), m_RightSound);
    ReadName(ValueOf(values, "on"), m_MarkerIds[MarkerHover]);
    ReadName(ValueOf(values, "azure"), m_MarkerIds[MarkerPlaced]);
    ReadName(ValueOf(values, "press"), m_MarkerIds[MarkerHeld]);
    mw::core::CFixedString88 group;
    if (ReadName(ValueOf(values, "right_place_group"), group) && !group.IsEmpty())
        m_RightPlaceGroup = scene->GetGroupObject(group);

    int32_t number = 0;
    for (const auto& node : nodes.GetChildren())
    {
        // Counted before any node is skipped, so numbers follow the file: if the second of three
        // nodes names an unknown object, the pieces are 1 and 3 and still match the clips "01" and
        // "03".
        ++number;
        mw::core::CFixedString88 id;
        if (!ReadName(ValueOf(*node, "id"), id))
            continue;
        SPiece piece;
        // An empty id counts as an object not found, so it is logged and skipped.
        piece.object = id.IsEmpty() ? nullptr : scene->FindObject(id);
        if (!piece.object)
        {
            Log().Print("game", 3, "puzzle_game: %s names the piece \"%s\", which %s has not", file, id.c_str(),
                        scene->GetId().c_str());
            continue;
        }
        piece.size = SceneUnits({ReadFloat(ValueOf(*node, "xsize")), ReadFloat(ValueOf(*node, "ysize"))});
        piece.end = SceneUnits(ReadFloatPair(ValueOf(*node, "end_pos")));
        // Two draws of the generator, x first.
        const float x = Scatter(centre.x, radius);
        piece.position = {x, Scatter(centre.y, radius)};
        PlacePieceObject(*piece.object, piece.position, nullptr);
        // For a fixed piece the position field keeps its scattered point even though the object
        // moves to its end; CheckSolved accepts such a piece by these flags, not by distance.
        piece.placed = piece.fixed = ReadTrue(ValueOf(*node, "fixed"));
        piece.number = number;
        m_Pieces.push_back(piece);
    }
    m_HudArea = scene->GetAreaObject(mw::core::CFixedString88("hud_area"));
    return true;
}

void CPuzzleGame::LoadSettings()
{
    m_Pieces.clear();
    // The carried index points into the list just emptied, so it must go too.
    m_Carried.Release();
    if (!ReadSettings())
        return;
    for (size_t i = 0; i < m_Pieces.size(); ++i)
    {
        SPiece& piece = m_Pieces[i];
        if (!piece.fixed)
            continue;
        SetShown(piece.object, true);
        PlacePieceObject(*piece.object, piece.end, nullptr);
        SetPieceMarker(int32_t(i), MarkerPlaced);
    }
    // Has to follow the loop, as it hides each piece object, including those just shown.
    UpdateRightPlaceClips();
    LogParts();
}

// Shows the one child of the piece that belongs to the marker and hides the other marker children.
// An index out of range is ignored.
void CPuzzleGame::SetPieceMarker(int32_t index, int32_t marker)
{
    if (index < 0 || size_t(index) >= m_Pieces.size())
        return;
    SPiece& piece = m_Pieces[size_t(index)];
    // Stored even when the piece is no group and has nothing to show, because OnMouseMove compares
    // against it.
    piece.marker = marker;
    if (piece.object->GetKind() != qe::KindGroup)
        return;
    const auto& group = static_cast<const qe::CGroupObject&>(*piece.object);
    for (int32_t m = MarkerHover; m <= MarkerHeld; ++m)
    {
        qe::CSceneObject* child = m_MarkerIds[m].IsEmpty() ? nullptr : group.FindChild(m_MarkerIds[m]);
        if (!child)
            continue;
        SetShown(child, m == marker);
        // Starts the clip on each call with MarkerPlaced, even if that marker was already set.
        if (m == marker && m == MarkerPlaced && child->GetKind() == qe::KindClip)
            static_cast<qe::CClipObject*>(child)->Play();
    }
}

// Brings the right-place clips in line with the fixed flags and hides the pieces' scene objects.
void CPuzzleGame::UpdateRightPlaceClips()
{
    for (size_t i = 0; i < m_Pieces.size(); ++i)
    {
        SPiece& piece = m_Pieces[i];
        mw::core::CFixedString88 name;
        if (m_RightPlaceGroup && FormatId(name, "%02i", int(piece.number)))
        {
            qe::CClipObject* clip = m_RightPlaceGroup->GetClipObject(name);
            // The clip is played only when it goes from hidden to shown, so calling this after
            // each drop does not restart clips already on view. Piece 7 uses the clip "07".
            const bool shown = !clip->HasStateFlag(qe::StateHidden);
            if (piece.fixed && !shown)
            {
                SetShown(clip, true);
                clip->Play();
            }
            else if (!piece.fixed && shown)
                SetShown(clip, false);
        }
        // The puzzle draws its pieces itself.
        SetShown(piece.object, false);
    }
}

int32_t CPuzzleGame::HitTestPiece(mw::core::CPointF scenePoint) const
{
    // Last to first, so the piece drawn on top is hit first. The decrement sits in the test
    // because the index is unsigned and cannot go below zero.
    for (size_t i = m_Pieces.size(); i-- > 0;)
    {
        const SPiece& piece = m_Pieces[i];
        if (!piece.fixed && HitsObject(piece.object, scenePoint))
            return int32_t(i);
    }
    return -1;
}

bool CPuzzleGame::CanPlaceAt(int32_t index, mw::core::CPointF scenePoint) const
{
    const qe::CScene* scene = GetScene();
    if (index < 0 || size_t(index) >= m_Pieces.size() || !scene)
        return false;
    const SPiece& piece = m_Pieces[size_t(index)];
    // The bottom edge mirrors the top: a piece stays wholly above the scene's foot.
    SCarryField field;
    field.left = kSideMargin;
    field.right = float(scene->GetWidth()) - kSideMargin;
    field.top = 0.0f;
    field.bottom = float(scene->GetHeight());
    field.exclusion = m_HudArea;
    // The grab is the offset from pointer to piece, so the sum is where the piece would lie. Half
    // sizes lose their fraction: a width of 75 gives 37.
    return field.Allows(m_Carried.GetGrab() + scenePoint, int32_t(piece.size.x * 0.5f), int32_t(piece.size.y * 0.5f));
}

bool CPuzzleGame::ToTopScene(mw::core::CPointF screen, mw::core::CPointF& scene) const
{
    // The manager attaches the active minigames to the top view.
    return ToScene(m_View, screen, scene);
}

bool CPuzzleGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scenePoint;
    if (!ToTopScene(point, scenePoint))
        return false;
    if (m_Carried.IsHeld())
    {
        mw::core::CPointF held;
        // The drop uses the carried piece's own position, not the click point. OnMouseMove stops
        // updating it over forbidden ground, so a click there still drops the piece at its last
        // allowed place.
        ToTopScene(m_Carried.GetPosition(), held);
        const mw::core::CPointF grab = m_Carried.GetGrab();
        // DropPiece adds the grab again, so it is taken off here and the pointer point is cut to
        // whole units: 310.5 with a grab of 10.25 gives 300, and the piece lies at 310.25.
        DropPiece({std::trunc(held.x - grab.x), std::trunc(held.y - grab.y)});
        PlaySound(m_PutSound);
        return true;
    }
    const int32_t index = HitTestPiece(scenePoint);
    if (index < 0)
        return false;
    SPiece& piece = m_Pieces[size_t(index)];
    SetShown(piece.object, false);
    m_Carried.Take(index, piece.position, scenePoint, point, m_Scale);
    PlaySound(m_TakeSound);
    SetPieceMarker(index, MarkerHeld);
    // With a single piece, taking it is enough: the next drop finishes the puzzle wherever it
    // lands.
    if (m_Pieces.size() == 1)
        m_SolvedOnTake = true;
    SetCursor(CGameCursor::kCursorHandFist);
    // The click goes on to the scene.
    return false;
}

bool CPuzzleGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scenePoint;
    if (!ToTopScene(point, scenePoint))
        return false;
    if (m_Carried.IsHeld())
    {
        // When the place is not allowed the piece stays where it was, while the pointer moves on.
        if (CanPlaceAt(m_Carried.GetIndex(), scenePoint))
            m_Carried.Follow(point);
        SetCursor(CGameCursor::kCursorHandFist);
        return true;
    }
    // Only the piece under the pointer shows its hover marker; the others go
    // back to what they show at rest (pieces in place keep theirs).
    const int32_t hovered = HitTestPiece(scenePoint);
    for (size_t i = 0; i < m_Pieces.size(); ++i)
    {
        const SPiece& piece = m_Pieces[i];
        if (piece.fixed)
            continue;
        const int32_t marker = int32_t(i) == hovered ? MarkerHover : piece.placed ? MarkerPlaced : MarkerNone;
        // Only a change is passed on, so a placed marker's clip does not start again with every
        // mouse move.
        if (marker != piece.marker)
            SetPieceMarker(int32_t(i), marker);
    }
    SetCursor(hovered >= 0 ? CGameCursor::kCursorHandPoint : CGameCursor::kCursorArrow);
    return true;
}

void CPuzzleGame::DropPiece(mw::core::CPointF scenePoint)
{
    // Index and grab are read before Release, which ends the carry.
    int32_t index = m_Carried.GetIndex();
    const mw::core::CPointF grab = m_Carried.GetGrab();
    m_Carried.Release();
    if (index < 0 || size_t(index) >= m_Pieces.size())
        return;
    SPiece& piece = m_Pieces[size_t(index)];
    piece.position = scenePoint + grab;
    PlacePieceObject(*piece.object, piece.position, nullptr);
    SetShown(piece.object, true);
    if (IsWithinSnap(piece.position, piece.end, float(m_Fault)))
    {
        PlacePieceObject(*piece.object, piece.end, nullptr);
        piece.fixed = true;
        PlaySound(m_RightSound);
        SetPieceMarker(index, MarkerPlaced);
    }
    else
    {
        // Put down beside its place: it goes on top of the others.
        const SPiece moved = piece;
        m_Pieces.erase(m_Pieces.begin() + index);
        m_Pieces.push_back(moved);
        index = int32_t(m_Pieces.size() - 1);
    }
    SetPieceMarker(index, MarkerNone);
    CheckSolved();
    if (m_View && size_t(index) < m_Pieces.size())
        LogMinigamePart(m_View, m_Pieces[size_t(index)].object);
}

void CPuzzleGame::CheckSolved()
{
    if (m_SolvedOnTake)
    {
        Skip();
        return;
    }
    bool all = true;
    for (size_t i = 0; i < m_Pieces.size(); ++i)
    {
        SPiece& piece = m_Pieces[i];
        // The fraction is cut before a strict comparison: with a fault of 20, a distance of 19.9
        // counts as in place and 20 does not.
        if (std::trunc(Distance(piece.position, piece.end)) < float(m_Fault))
        {
            piece.placed = true;
            SetPieceMarker(int32_t(i), MarkerPlaced);
        }
        else if (!piece.placed && !piece.fixed)
            all = false;
    }
    // Comes before Skip, since it hides the piece objects that Skip shows again.
    UpdateRightPlaceClips();
    if (all)
        Skip();
}

// Puts each piece in its place but does not complete the block itself; setting m_FinishMs to 0
// leaves that to Update.
void CPuzzleGame::Skip()
{
    // Once finishing, a second skip changes nothing: the block completes once.
    if (m_FinishMs >= 0 || IsWon())
        return;
    m_Carried.Release();
    for (size_t i = 0; i < m_Pieces.size(); ++i)
    {
        SPiece& piece = m_Pieces[i];
        PlacePieceObject(*piece.object, piece.end, nullptr);
        piece.fixed = true;
        SetShown(piece.object, true);
        SetPieceMarker(int32_t(i), MarkerPlaced);
    }
    m_FinishMs = 0;
    LogParts();
}

void CPuzzleGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    LogParts();
}

void CPuzzleGame::Detach()
{
    // Carrying leaves piece.position untouched until the drop, so it still holds the place the
    // piece was taken from, and the piece goes back there.
    const int32_t index = m_Carried.Release();
    if (index >= 0 && size_t(index) < m_Pieces.size())
    {
        SPiece& piece = m_Pieces[size_t(index)];
        PlacePieceObject(*piece.object, piece.position, nullptr);
        SetPieceMarker(index, piece.placed ? MarkerPlaced : MarkerNone);
    }
    m_View = nullptr;
}

void CPuzzleGame::Update(int32_t ms)
{
    StartMusic(m_View != nullptr);
    if (m_FinishMs < 0)
        return;
    // Counts whether or not a view is attached, so a finish already begun still completes after a
    // Detach.
    m_FinishMs += ms;
    if (m_FinishMs > kFinishMs)
    {
        // Back to idle before Complete, so that later updates do not complete the block again.
        m_FinishMs = -1;
        Complete();
    }
}

void CPuzzleGame::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_View || m_Pieces.empty())
        return;
    const int32_t held = m_Carried.GetIndex();
    {
        renderer.PushState();
        mw::graphics::CRenderStateScope scope(renderer);
        renderer.MultiplyTransform(MakeDesignCentring(m_ScreenWidth, m_Scale));
        // Fixed pieces are drawn first and so lie below the loose ones; the held piece is left out
        // and drawn last, on top.
        for (const bool fixedPass : {true, false})
            for (size_t i = 0; i < m_Pieces.size(); ++i)
                if (m_Pieces[i].fixed == fixedPass && int32_t(i) != held)
                    DrawPieceObject(*m_Pieces[i].object, renderer);
    }
    if (held >= 0)
    {
        const mw::core::CPointF at = m_Carried.GetPosition();
        renderer.PushState();
        mw::graphics::CRenderStateScope scope(renderer);
        // The carried position is in screen coordinates, so the piece is scaled around that point
        // instead of going through the design transform used above.
        renderer.MultiplyTransform(mw::core::MakeScaleMatrixAround(m_Scale, m_Scale, at.x, at.y));
        PlacePieceObject(*m_Pieces[size_t(held)].object, at, &renderer);
    }
}

void CPuzzleGame::Resize(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    LogParts();
}

// The item makes no difference to the hint.
qe::CSceneObject* CPuzzleGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

void CPuzzleGame::LogParts() const
{
    if (!m_View)
        return;
    for (const SPiece& piece : m_Pieces)
        LogMinigamePart(m_View, piece.object);
    // The places, by the right-place clip of each piece ("01", ...).
    for (size_t i = 0; m_RightPlaceGroup && i < m_Pieces.size(); ++i)
    {
        mw::core::CFixedString88 name;
        // Named by the piece's number, not its index, because DropPiece reorders the list.
        if (FormatId(name, "%02i", int(m_Pieces[i].number)))
            LogMinigamePart(m_View, m_RightPlaceGroup->FindChild(name));
    }
}

} // namespace game
