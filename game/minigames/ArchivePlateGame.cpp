/*
 * Runs a board of two-sided plates, where face 0 is the solved side and is drawn by the plate's
 * false clip, and face 1 is drawn by its true clip. A click on a plate or on the break button
 * starts turns, Update times them, and EndTurn swaps the clips and moves the board on; the board
 * keeps the old face until then. Loading leaves exactly one clip of each pair shown, and the swap
 * relies on that. TestWin runs after each timed turn and on Attach.
 */
#include "game/minigames/ArchivePlateGame.h"

#include <algorithm>

#include "core/SettingsGroup.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"

namespace game
{

CArchivePlateGame::CArchivePlateGame()
{
    // -1 marks a plate at rest; 0 or more is the time spent in a turn under way. Starting at -1
    // also keeps Detach away from the clips before they are loaded.
    m_TurnMs.fill(-1);
    // Unsolved until the scene says otherwise.
    const std::array<int32_t, kPlates> unsolved = [] {
        std::array<int32_t, kPlates> faces{};
        faces.fill(1);
        return faces;
    }();
    const std::array<int32_t, kPlates> solved{};
    m_Board.Reset(2, unsolved, solved);
}

CArchivePlateGame::~CArchivePlateGame() = default;

qe::CSceneObject* CArchivePlateGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

void CArchivePlateGame::LoadSettings()
{
    qe::CScene* scene = GetScene();
    if (!scene)
        return;
    auto name = [this](const char* key) {
        mw::core::CFixedString88 id;
        ReadName(GetBlockValue(key), id);
        return id;
    };
    qe::CGroupObject* areas = scene->GetGroupObject(name("click_areas"));
    qe::CGroupObject* trueFaces = scene->GetGroupObject(name("true_group"));
    qe::CGroupObject* falseFaces = scene->GetGroupObject(name("false_group"));
    qe::CGroupObject* button = scene->GetGroupObject(name("button_group"));
    m_BreakArea = scene->GetAreaObject(name("break_area"));
    m_Over = button->GetImageObject(mw::core::CFixedString88("over"));
    m_Press = button->GetImageObject(mw::core::CFixedString88("press"));

    std::array<int32_t, kPlates> faces{};
    for (size_t i = 0; i < size_t(kPlates); ++i)
    {
        mw::core::CFixedString88 id;
        FormatId(id, "%02d", int(i + 1));
        m_TrueClips[i] = trueFaces->GetClipObject(id);
        m_FalseClips[i] = falseFaces->GetClipObject(id);
        m_Areas[i] = areas->GetAreaObject(id);
        // The flag must be read before SetShown changes it. A hidden false clip means the plate
        // shows face 1; both clips are then shown and one is hidden, so the pair ends up in step
        // whatever the scene held.
        faces[i] = m_FalseClips[i]->HasStateFlag(qe::StateHidden) ? 1 : 0;
        m_TurnMs[i] = -1;
        SetShown(m_TrueClips[i], true);
        SetShown(m_FalseClips[i], true);
        SetShown(faces[i] == 0 ? m_TrueClips[i] : m_FalseClips[i], false);
        Rest(i);
    }
    const std::array<int32_t, kPlates> solved{};
    m_Board.Reset(2, faces, solved);

    CMinigameSettings settings;
    settings.LoadFile(GetBlockValue("settings"));
    const mw::core::CSettingsGroup& root = settings.Element("Settings");
    ReadName(ValueOf(root, "sound_button_click"), m_SoundButtonClick);
    ReadName(ValueOf(root, "sound_button_move"), m_SoundButtonMove);
    ReadName(ValueOf(root, "sound_rotate"), m_SoundRotate);
    m_Loaded = true;
    LogParts();
}

// Parks the true clip stopped and the false clip on its last moment, a duration of 500 giving time
// 499. The max keeps an empty clip at 0 rather than -1.
void CArchivePlateGame::Rest(size_t plate)
{
    m_TrueClips[plate]->Stop();
    qe::CClipObject* falseClip = m_FalseClips[plate];
    falseClip->Stop();
    falseClip->SetTime(std::max(falseClip->GetDuration() - 1, 0));
}

// Both clips are set playing and then the hidden one is stopped, so only the side in view moves.
// The face read here is the one being turned away from.
void CArchivePlateGame::Turn(size_t plate)
{
    m_TurnMs[plate] = 0;
    m_TrueClips[plate]->Play();
    m_FalseClips[plate]->Play();
    if (GetFace(int32_t(plate)) == 1)
    {
        qe::CClipObject* falseClip = m_FalseClips[plate];
        falseClip->Stop();
        falseClip->SetTime(std::max(falseClip->GetDuration() - 1, 0));
    }
    else
        m_TrueClips[plate]->Stop();
}

void CArchivePlateGame::EndTurn(size_t plate)
{
    m_TurnMs[plate] = -1;
    for (qe::CClipObject* clip : {m_TrueClips[plate], m_FalseClips[plate]})
        SetShown(clip, clip->HasStateFlag(qe::StateHidden));
    const int32_t cells[] = {int32_t(plate)};
    m_Board.Apply(cells);
}

bool CArchivePlateGame::AnyTurning() const
{
    return std::any_of(m_TurnMs.begin(), m_TurnMs.end(), [](int32_t ms) { return ms >= 0; });
}

void CArchivePlateGame::TestWin()
{
    // When the break button turns several plates together, the test after each one fails while
    // others are still moving, and the last to finish decides.
    if (!m_Loaded || IsWon() || AnyTurning() || !m_Board.IsAtTarget())
        return;
    SetMinigameCursor(false);
    Skip();
}

void CArchivePlateGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    m_TurnMs.fill(-1);
    m_ButtonMs = -1;
    m_ButtonHover.Reset();
    LogParts();
    // A layout already solved completes as soon as it is shown.
    TestWin();
}

void CArchivePlateGame::Detach()
{
    m_View = nullptr;
    // A turn cut short is finished at once so that clips and board agree; Rest then takes the clip
    // out of mid-motion. The win is not tested here, as Attach does that when the game is next
    // shown.
    for (size_t i = 0; i < size_t(kPlates); ++i)
        if (m_TurnMs[i] >= 0)
        {
            EndTurn(i);
            Rest(i);
        }
    m_ButtonMs = -1;
    SetShown(m_Over, false);
    SetShown(m_Press, false);
}

void CArchivePlateGame::Update(int32_t ms)
{
    if (!m_View)
        return;
    StartMusic(true);
    for (size_t i = 0; i < size_t(kPlates); ++i)
    {
        if (m_TurnMs[i] < 0)
            continue;
        m_TurnMs[i] += std::max(ms, 0);
        if (m_TurnMs[i] >= kTurnMs)
        {
            EndTurn(i);
            TestWin();
        }
    }
    if (m_ButtonMs >= 0)
    {
        m_ButtonMs += std::max(ms, 0);
        if (m_ButtonMs >= kButtonMs)
        {
            m_ButtonMs = -1;
            SetShown(m_Over, false);
            SetShown(m_Press, false);
        }
    }
}

bool CArchivePlateGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (!m_Loaded || !AreConditionsMet() || !ToScene(m_View, point, scene))
        return false;
    if (m_ButtonMs < 0 && HitsObject(m_BreakArea, scene))
    {
        PlaySound(m_SoundButtonClick);
        PlaySound(m_SoundRotate);
        m_ButtonMs = 0;
        SetShown(m_Press, true);
        // Plates already moving are left alone, and so are those on their start face: with start
        // 1, 0, 1 and faces 0, 0, 1 only the first turns.
        for (size_t i = 0; i < size_t(kPlates); ++i)
            if (m_TurnMs[i] < 0 && GetFace(int32_t(i)) != GetStartFace(int32_t(i)))
                Turn(i);
    }
    for (size_t i = 0; i < size_t(kPlates); ++i)
        if (HitsObject(m_Areas[i], scene))
        {
            if (m_TurnMs[i] < 0)
            {
                PlaySound(m_SoundRotate);
                Turn(i);
            }
            break;
        }
    return false;
}

bool CArchivePlateGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (!m_Loaded || !ToScene(m_View, point, scene))
        return false;
    const bool overButton = HitsObject(m_BreakArea, scene);
    SetShown(m_Over, overButton && m_ButtonMs < 0);
    if (m_ButtonHover.Hover(overButton ? 0 : -1))
        PlaySound(m_SoundButtonMove);
    const bool overPlate =
        std::any_of(m_Areas.begin(), m_Areas.end(), [&scene](qe::CAreaObject* area) { return HitsObject(area, scene); });
    SetMinigameCursor(overButton || overPlate);
    return overButton || overPlate;
}

void CArchivePlateGame::Resize(int32_t width, int32_t height, float scale)
{
    (void)width;
    (void)height;
    (void)scale;
    LogParts();
}

void CArchivePlateGame::SaveState(qe::CStateWriter& writer)
{
    // Only the start faces are written. The faces in view are not, since LoadSettings reads them
    // from the clips' hidden flags.
    for (int32_t i = 0; i < kPlates; ++i)
        writer.WriteInt(GetStartFace(i));
}

bool CArchivePlateGame::LoadState(qe::CStateReader& reader)
{
    std::array<int32_t, kPlates> start{};
    for (int32_t& face : start)
    {
        // Values go into a local first, so a failed read or a number other than 0 or 1 leaves the
        // board untouched.
        face = reader.ReadInt();
        if (reader.Failed() || (face != 0 && face != 1))
            return false;
    }
    // The faces shown stay; only the layout the break button returns to changes.
    std::array<int32_t, kPlates> faces{};
    for (int32_t i = 0; i < kPlates; ++i)
        faces[size_t(i)] = GetFace(i);
    const std::array<int32_t, kPlates> solved{};
    // Reset sets the current faces as well as the start, hence the copy taken above: with start 0
    // saved and face 1 in view, Reset alone would have the board say 0 while the clip shows 1.
    m_Board.Reset(2, start, solved);
    for (int32_t i = 0; i < kPlates; ++i)
        m_Board.SetState(i, faces[size_t(i)]);
    return true;
}

void CArchivePlateGame::LogParts() const
{
    if (!m_View || !m_Loaded)
        return;
    LogMinigamePart(m_View, m_BreakArea);
    for (qe::CAreaObject* area : m_Areas)
        LogMinigamePart(m_View, area);
}

} // namespace game
