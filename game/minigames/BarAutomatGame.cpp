/*
 * Runs a pick-up and put-down puzzle driven by clicks: one click lifts a detail, pointer moves
 * carry it, and the next click drops it on a free field or lets it slide back. Each entry of
 * m_Details serves two roles, the detail of that index and the field of that index, so `field`
 * says where the detail lies while `fieldTaken` speaks of the entry's own field. m_Carried names
 * the detail on the pointer; a detail sliding home shares the Carried state but is not named
 * there. LoadSettings must have found the exact number of details before input has any effect, and
 * Update brings slides to their end.
 */
#include "game/minigames/BarAutomatGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/minigames/MinigameKit.h"
#include "game/minigames/SceneDrawables.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameWindow.h"
#include "gui/CursorManager.h"
#include "qe/AreaObject.h"
#include "qe/Scene.h"

namespace game
{

namespace
{

// Moves x from the file's frame to the scene: 100 in the file becomes 340. The y value is kept.
mw::core::CPointF ReadCentre(const mw::core::CSettingsGroup& element, const char* key)
{
    const mw::core::CPointF point = ReadFloatPair(ValueOf(element, key));
    return {point.x + CBarAutomatGame::kFrameShift, point.y};
}

void SetCursor(int32_t id)
{
    mw::gui::CCursorManager::GetInstance().SetCursor(id);
}

} // namespace

CBarAutomatGame::CBarAutomatGame() = default;
CBarAutomatGame::~CBarAutomatGame() = default;

qe::CSceneObject* CBarAutomatGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

void CBarAutomatGame::LoadSettings()
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    CMinigameSettings settings;
    settings.LoadFile(kSettingsFile);
    const mw::core::CSettingsGroup& root = settings.Element("settings");
    m_WrongSound = NameOf(root, "sound_on_icorrect");
    m_ResetSound = NameOf(root, "sound_on_reset");
    m_SelectSound = NameOf(root, "sound_on_select");
    std::vector<const mw::core::CSettingsGroup*> elements;
    for (const auto& child : root.GetChildren())
        if (mw::core::CFixedString88("detail").Equals(child->GetName()))
            elements.push_back(child.get());
    // Cleared before the check, so a refused file leaves no details to draw, hit or update, and
    // TakesInput stays false.
    m_DetailCount = 0;
    m_Carried = -1;
    if (elements.size() != size_t(kDetails))
    {
        // The rules and the win test need one detail per field, seven of each.
        log.Print("game", 3, "bar automat: %s holds %zu details; exactly %d are needed", kSettingsFile,
                  elements.size(), kDetails);
        return;
    }
    qe::CScene* scene = GetScene();
    for (int32_t i = 0; i < kDetails; ++i)
    {
        const mw::core::CSettingsGroup& element = *elements[size_t(i)];
        SDetail& detail = m_Details[size_t(i)];
        // Drops the state, field and taken flag of an earlier load along with the looks.
        detail = SDetail();
        LoadOnScene(detail.inAutomat, scene, NameOf(element, "detail_on_automat"), m_Width, m_Height, m_Scale);
        LoadOnScene(detail.carried, scene, NameOf(element, "detail_normal"), m_Width, m_Height, m_Scale);
        LoadOnScene(detail.onField, scene, NameOf(element, "detail_on_field"), m_Width, m_Height, m_Scale);
        LoadOnScene(detail.onOwnField, scene, NameOf(element, "detail_on_correct_field"), m_Width, m_Height,
                    m_Scale);
        const mw::core::CFixedString88 area = NameOf(element, "area_on_field");
        detail.area = scene ? scene->GetAreaObject(area) : nullptr;
        detail.placeSound = NameOf(element, "sound_on_place");
        detail.start = ReadCentre(element, "start_center");
        detail.end = ReadCentre(element, "end_center");
        detail.inAutomat.SetPosition(detail.start);
        detail.carried.SetPosition(detail.start);
        detail.onField.SetPosition(detail.end);
        // The clip of the detail at home covers the whole scene.
        detail.onOwnField.SetPosition(SceneCentre(scene));
    }
    // Must be set before Resize, which loops up to this count and would otherwise skip the new
    // looks.
    m_DetailCount = kDetails;
    Resize(m_Width, m_Height, m_Scale);
}

bool CBarAutomatGame::TakesInput() const
{
    return m_View && m_DetailCount == kDetails && !IsWon() && CGameWindow::GetInstance();
}

// A template so that the const DetailAt and the non-const Render share it; the returned reference
// is const when the detail is. A detail on its own field still answers with its onField look, so
// hits are tested against that picture and not the scene-wide clip.
template <typename Detail>
auto& CBarAutomatGame::ShownLook(Detail& detail)
{
    if (detail.state == InAutomat)
        return detail.inAutomat;
    return detail.state == OnField ? detail.onField : detail.carried;
}

int32_t CBarAutomatGame::DetailAt(mw::core::CPointF scenePoint) const
{
    for (int32_t i = 0; i < m_DetailCount; ++i)
        if (ShownLook(m_Details[size_t(i)]).HitTestF(scenePoint.x, scenePoint.y))
            return i;
    return -1;
}

mw::core::CPointF CBarAutomatGame::GetCarriedPosition(int32_t detail) const
{
    return PositionOf(m_Details[size_t(detail)].carried);
}

void CBarAutomatGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    m_Carried = -1;
    LogParts();
}

// Update does nothing without a view, so a slide under way would hang in the air; loose details
// are put home at once instead. Details lying on fields keep their places and their fields stay
// taken.
void CBarAutomatGame::Detach()
{
    m_View = nullptr;
    m_Carried = -1;
    ReturnLooseDetails();
}

void CBarAutomatGame::ReturnLooseDetails()
{
    for (int32_t i = 0; i < m_DetailCount; ++i)
    {
        SDetail& detail = m_Details[size_t(i)];
        if (detail.state != Carried)
            continue;
        detail.state = InAutomat;
        // Ends the flight as well as moving the look, so that Update does not go on sliding a
        // detail that is back in the automat.
        detail.slide.Land();
        detail.carried.SetPosition(detail.start);
    }
}

bool CBarAutomatGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scenePoint;
    if (!TakesInput() || !ToScene(m_View, point, scenePoint))
        return false;
    // Nothing is on the pointer, so this click can only pick up or take off.
    if (m_Carried < 0)
    {
        const int32_t index = DetailAt(scenePoint);
        if (index < 0)
            return false;
        SDetail& detail = m_Details[size_t(index)];
        if (detail.state == OnField)
        {
            // Taken off its field: the field is free at once and the detail slides home.
            m_Details[size_t(detail.field)].fieldTaken = false;
            detail.field = -1;
            // m_Carried stays -1, so the detail does not follow the pointer. The slide starts from
            // the onField look, which still sits at the field's centre.
            detail.state = Carried;
            detail.slide.Launch();
            SetCursor(CGameCursor::kCursorArrow);
            PlaySound(m_ResetSound);
        }
        else if (detail.state == InAutomat)
        {
            detail.state = Carried;
            m_Carried = index;
            PlaySound(m_SelectSound);
        }
        // A click on a detail that is still sliding lands here too: it is taken but changes
        // nothing.
        return true;
    }
    SDetail& carried = m_Details[size_t(m_Carried)];
    for (int32_t f = 0; f < kDetails; ++f)
    {
        SDetail& field = m_Details[size_t(f)];
        // Taken fields are passed over, so a click on one counts as a miss unless a free field's
        // area is also hit.
        if (field.fieldTaken || !HitsObject(field.area, scenePoint))
            continue;
        carried.state = OnField;
        // The look goes to the centre of the field that was hit, not the detail's own. Detail 2
        // dropped on field 5 gets field = 5, moves to the end point of entry 5, and marks entry 5
        // as taken.
        carried.onField.SetPosition(field.end);
        field.fieldTaken = true;
        carried.field = f;
        // Compares with m_Carried, so it has to come before the reset below.
        PlaySound(f == m_Carried ? carried.placeSound : m_WrongSound);
        m_Carried = -1;
        TestWin();
        return true;
    }
    // Beside every free field: it slides back from where it was let go.
    carried.onField.SetPosition(scenePoint);
    // Stays Carried for the slide; Update turns it to InAutomat on landing, and only then can it
    // be picked up again.
    carried.state = Carried;
    carried.slide.Launch();
    SetCursor(CGameCursor::kCursorArrow);
    PlaySound(m_ResetSound);
    m_Carried = -1;
    return false;
}

// A detail off the fields has -1 and fails the test as well. A wrong field is no dead end, as a
// click takes the detail off again.
void CBarAutomatGame::TestWin()
{
    for (int32_t i = 0; i < m_DetailCount; ++i)
        if (m_Details[size_t(i)].field != i)
            return;
    SetCursor(CGameCursor::kCursorArrow);
    Skip();
}

bool CBarAutomatGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scenePoint;
    if (!TakesInput() || !ToScene(m_View, point, scenePoint))
        return false;
    if (m_Carried >= 0)
    {
        SDetail& detail = m_Details[size_t(m_Carried)];
        // Outside the carry band the detail stays where it last was, and the pointer falls through
        // to the ordinary hover test.
        if (detail.state == Carried && detail.slide.IsResting() && IsInCarryBand(scenePoint.x))
        {
            detail.carried.SetPosition(scenePoint);
            SetCursor(CGameCursor::kCursorHandFist);
            return true;
        }
    }
    const bool over = DetailAt(scenePoint) >= 0;
    SetMinigameCursor(over);
    return over;
}

void CBarAutomatGame::Update(int32_t ms)
{
    if (!m_View)
        return;
    StartMusic(true);
    // A negative time is raised to 0 first; cast directly, -1 would become over four billion
    // milliseconds.
    const uint32_t elapsed = uint32_t(std::max(ms, 0));
    for (int32_t i = 0; i < m_DetailCount; ++i)
    {
        SDetail& detail = m_Details[size_t(i)];
        detail.onOwnField.Update(elapsed);
        if (detail.slide.IsResting())
            continue;
        bool landed = false;
        // The onField look doubles as the slide's origin: both launches in OnMouseClick leave it
        // where the slide should begin, so it must not move during the flight.
        detail.carried.SetPosition(detail.slide.Advance(ms, PositionOf(detail.onField), detail.start, &landed));
        if (landed)
            detail.state = InAutomat;
    }
}

void CBarAutomatGame::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_View)
        return;
    for (int32_t i = 0; i < m_DetailCount; ++i)
    {
        SDetail& detail = m_Details[size_t(i)];
        if (detail.state == OnField && detail.field == i)
            detail.onOwnField.Render(renderer);
        else
            ShownLook(detail).Render(renderer);
    }
    // The loop has drawn this one in index order already; drawing it again puts it above details
    // with higher indices.
    if (m_Carried >= 0)
        m_Details[size_t(m_Carried)].carried.Render(renderer);
}

// The size is stored as well as applied, because LoadSettings uses it for looks loaded later.
void CBarAutomatGame::Resize(int32_t width, int32_t height, float scale)
{
    m_Width = width;
    m_Height = height;
    m_Scale = scale;
    for (int32_t i = 0; i < m_DetailCount; ++i)
    {
        SDetail& detail = m_Details[size_t(i)];
        detail.inAutomat.SetScreen(width, height, scale);
        detail.carried.SetScreen(width, height, scale);
        detail.onField.SetScreen(width, height, scale);
        detail.onOwnField.SetScreen(width, height, scale);
    }
    LogParts();
}

void CBarAutomatGame::LogParts() const
{
    if (!m_View)
        return;
    char id[24];
    for (int32_t i = 0; i < m_DetailCount; ++i)
    {
        std::snprintf(id, sizeof id, "detail_%d", i + 1);
        LogDrawnPart(m_View, id, m_Details[size_t(i)].inAutomat);
        LogMinigamePart(m_View, m_Details[size_t(i)].area);
    }
}

} // namespace game
