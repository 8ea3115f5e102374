/*
 * Slides parts round lists of places and tests for a win after each slide. A click reads the board
 * to find which part leaves which place and starts the slide; each update then moves the scene
 * objects along. The board itself changes only when the slide lands, so until then it still holds
 * the arrangement from before the move. Clicks and pointer moves are refused while a slide runs,
 * which keeps the board and the moving objects from drifting apart.
 */
#include "game/minigames/ChangePlacesGame.h"

#include <algorithm>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/hud/DrawingHelpers.h"
#include "game/minigames/MinigameKit.h"
#include "qe/AreaObject.h"
#include "qe/Scene.h"

namespace game
{

namespace
{

bool Named(const mw::core::CSettingsGroup& group, const char* name)
{
    return mw::core::CFixedString88(name).Equals(group.GetName());
}

} // namespace

CChangePlacesGame::CChangePlacesGame() = default;
CChangePlacesGame::~CChangePlacesGame() = default;

qe::CSceneObject* CChangePlacesGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

void CChangePlacesGame::LoadSettings()
{
    // The readers below look their objects up in the scene without testing it again.
    if (!GetScene())
        return;
    CMinigameSettings settings;
    settings.LoadFile(GetBlockValue("settings"));
    const mw::core::CSettingsGroup& root = settings.Root();
    ReadName(ValueOf(root, "move_sound"), m_MoveSoundName);
    ReadName(ValueOf(root, "click_sound"), m_ClickSoundName);
    // The button is optional: without this element its pointers stay null, and the click and move
    // handlers pass over it.
    if (const mw::core::CSettingsGroup* restart = root.FindChild(mw::core::CFixedString88("RestartButton")))
        m_RestartButton = ReadButton(*restart);
    // The parts must come first: the buttons' places are checked against the part count, and the
    // start field needs both that count and the place points.
    ReadParts(root.GetChild(mw::core::CFixedString88("Parts")));
    ReadButtons(root.GetChild(mw::core::CFixedString88("Buttons")));
    ReadStartField(root.GetChild(mw::core::CFixedString88("StartField")));
    LogParts();
}

// Needs a scene. The place list is left empty; ReadButtons fills it, and the restart button has no
// use for it.
CChangePlacesGame::CButton CChangePlacesGame::ReadButton(const mw::core::CSettingsGroup& element) const
{
    qe::CScene* scene = GetScene();
    CButton button;
    button.Area = scene->GetAreaObject(NameOf(element, "area"));
    button.Art = scene->FindObject(NameOf(element, "art"));
    button.Light = scene->FindObject(NameOf(element, "light"));
    return button;
}

// A part's number is its position among the Part children, counted from 0; similar groups in
// between do not shift it.
void CChangePlacesGame::ReadParts(const mw::core::CSettingsGroup& parts)
{
    qe::CScene* scene = GetScene();
    for (const auto& child : parts.GetChildren())
    {
        if (Named(*child, "similar"))
        {
            std::vector<int32_t> group;
            for (const auto& member : child->GetChildren())
                group.push_back(ReadInt(ValueOf(*member, "num")));
            m_Similar.push_back(std::move(group));
        }
        else if (Named(*child, "Part"))
        {
            // Skips the surplus part but reads on, because similar groups may still follow.
            if (m_Parts.size() == kMaxParts)
            {
                mw::core::CLog::GetInstance().Print("game", 3, "change places: only the first %zu parts of %s are used",
                                                    kMaxParts, GetBlockValue("settings"));
                continue;
            }
            // Both lists grow together even when the object is not found, so part n and place n
            // keep the same index.
            m_Parts.push_back(scene->FindObject(NameOf(*child, "id")));
            m_PlacePoints.push_back(ReadFloatPair(ValueOf(*child, "pos")));
        }
    }
}

void CChangePlacesGame::ReadButtons(const mw::core::CSettingsGroup& buttons)
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    const int32_t places = int32_t(m_Parts.size());
    for (const auto& child : buttons.GetChildren())
    {
        // The limit counts the buttons kept, so one that was left out takes up no slot.
        if (m_Buttons.size() == kMaxButtons)
        {
            log.Print("game", 3, "change places: only the first %zu buttons of %s are used", kMaxButtons,
                      GetBlockValue("settings"));
            break;
        }
        CButton button = ReadButton(*child);
        for (const auto& entry : child->GetChildren())
        {
            const int32_t place = ReadInt(ValueOf(*entry, "num"));
            // With 4 parts, the numbers 0, 2, 2, 7 leave the list 0, 2. A place kept twice would
            // add its part to the slide twice.
            if (place < 0 || place >= places ||
                std::find(button.Places.begin(), button.Places.end(), place) != button.Places.end())
            {
                log.Print("game", 3, "change places: button %zu names place %d, not a place of its own of 0..%d; it is left out",
                          m_Buttons.size() + 1, int(place), int(places - 1));
                continue;
            }
            button.Places.push_back(place);
        }
        if (button.Places.empty())
        {
            log.Print("game", 3, "change places: button %zu moves no place; it is left out", m_Buttons.size() + 1);
            continue;
        }
        m_Buttons.push_back(std::move(button));
    }
}

void CChangePlacesGame::ReadStartField(const mw::core::CSettingsGroup& start)
{
    const size_t parts = m_Parts.size();
    if (parts == 0)
        return;
    std::vector<int32_t> placeOfPart;
    for (const auto& child : start.GetChildren())
        placeOfPart.push_back(ReadInt(ValueOf(*child, "place")));
    if (placeOfPart.size() != parts || !m_Board.ResetByPlaces(int32_t(parts), placeOfPart))
    {
        mw::core::CLog::GetInstance().Print(
            "game", 3, "change places: the StartField of %s is no arrangement of its %zu parts; they start at home",
            GetBlockValue("settings"), parts);
        // The fallback puts part n on place n. That arrangement is already the solved one, but
        // nothing completes here, since the win is tested when a move ends.
        placeOfPart.resize(parts);
        for (size_t part = 0; part < parts; ++part)
            placeOfPart[part] = int32_t(part);
        m_Board.ResetByPlaces(int32_t(parts), placeOfPart);
    }
    // Brings the objects to where the board has them, whatever position they had in the scene.
    for (size_t part = 0; part < parts; ++part)
        MovePart(int32_t(part), m_PlacePoints[size_t(m_Board.GetPlace(int32_t(part)))]);
}

void CChangePlacesGame::MovePart(int32_t part, mw::core::CPointF at)
{
    // A part whose object was not found still takes part in the board's moves; there is just
    // nothing to place.
    if (part < 0 || size_t(part) >= m_Parts.size() || !m_Parts[size_t(part)])
        return;
    SetSceneObjectPositionF(*m_Parts[size_t(part)], at.x, at.y);
}

void CChangePlacesGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    LogParts();
}

void CChangePlacesGame::Detach()
{
    m_View = nullptr;
    StopSound(m_MoveSound);
    m_MoveSound = 0;
}

void CChangePlacesGame::Restart()
{
    m_Board.Restart();
    // Goes by place and asks the board which part is there now. The parts jump to their points
    // without a slide, and no win is tested.
    for (size_t place = 0; place < m_Parts.size(); ++place)
        MovePart(m_Board.GetPart(int32_t(place)), m_PlacePoints[place]);
}

bool CChangePlacesGame::IsSolved() const
{
    if (m_Board.GetPartCount() == 0)
        return false;
    // With a similar group of 1 and 2, part 2 on place 1 is accepted, since the group also holds
    // 1. With the groups 1, 2 and 2, 3, part 2 on place 3 is refused, because only the first group
    // is asked.
    for (int32_t place = 0; place < int32_t(m_Board.GetPlaceCount()); ++place)
    {
        const int32_t part = m_Board.GetPart(place);
        if (part == place)
            continue;
        // The first group that holds the part decides.
        const auto group = std::find_if(m_Similar.begin(), m_Similar.end(), [part](const std::vector<int32_t>& g) {
            return std::find(g.begin(), g.end(), part) != g.end();
        });
        if (group == m_Similar.end() || std::find(group->begin(), group->end(), place) == group->end())
            return false;
    }
    return true;
}

void CChangePlacesGame::Update(int32_t ms)
{
    StartMusic(m_View != nullptr);
    // Holds the pressed picture for kRestartPressMs and plays the click sound when it goes. The
    // press starts at 0, so with 100 ms frames that is the third update.
    if (m_RestartPressMs >= 0)
    {
        m_RestartPressMs += std::max(ms, 0);
        if (m_RestartPressMs >= kRestartPressMs)
        {
            m_RestartPressMs = -1;
            SetShown(m_RestartButton.Art, false);
            PlaySound(m_ClickSoundName);
        }
    }
    if (!m_Slide.IsRunning())
    {
        // Pressed pictures are cleared on every update without a slide, so the clicked button's
        // picture lasts for the whole move.
        for (const CButton& button : m_Buttons)
            SetShown(button.Art, false);
        return;
    }
    bool landed = false;
    const float k = m_Slide.Step(ms, landed);
    // The parts are moved on the landing frame too, before EndMove, so they stand at the slide's
    // end when the board is tested.
    for (const CSlidePiece& piece : m_Slide.GetPieces())
        MovePart(piece.Part, m_Slide.At(piece, k, true));
    if (landed)
        EndMove();
}

void CChangePlacesGame::EndMove()
{
    StopSound(m_MoveSound);
    m_MoveSound = 0;
    // Uses the same list the slide was built from, which makes the board agree with where the
    // objects now stand. The button index was set by the click that started the slide.
    m_Board.Cycle(m_Buttons[size_t(m_MovingButton)].Places);
    mw::core::CLog::GetInstance().Print("game", 1, "minigame change places rest");
    if (IsSolved())
    {
        mw::core::CLog::GetInstance().Print("game", 1, "minigame change places solved");
        Skip();
    }
}

bool CChangePlacesGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (m_Slide.IsRunning() || !AreConditionsMet() || !ToScene(m_View, point, scene))
        return false;
    // The first button hit takes the click; later ones and the restart button are not tried.
    for (size_t b = 0; b < m_Buttons.size(); ++b)
    {
        CButton& button = m_Buttons[b];
        if (!HitsObject(button.Area, scene))
            continue;
        m_MovingButton = int32_t(b);
        m_Slide.Start();
        const size_t m = button.Places.size();
        for (size_t j = 0; j < m; ++j)
        {
            const int32_t from = button.Places[j];
            // The remainder wraps the last place to the first: places 0, 2, 5 send their parts 0
            // to 2, 2 to 5 and 5 to 0. A single place sends its part to itself, and the slide
            // still runs its full time.
            const int32_t to = button.Places[(j + 1) % m];
            m_Slide.Add(m_Board.GetPart(from), m_PlacePoints[size_t(from)], m_PlacePoints[size_t(to)]);
        }
        // Pointer moves are ignored during the slide, so the light has to go out now.
        SetShown(button.Light, false);
        SetShown(button.Art, true);
        PlaySound(m_ClickSoundName);
        // Stopped before the new sound starts, because the handle is about to be overwritten and
        // the old sound could no longer be stopped through it.
        StopSound(m_MoveSound);
        m_MoveSound = PlaySound(m_MoveSoundName);
        mw::core::CLog::GetInstance().Print("game", 1, "minigame change places button %zu", b + 1);
        return true;
    }
    if (m_RestartButton.Art)
    {
        if (HitsObject(m_RestartButton.Area, scene))
        {
            SetShown(m_RestartButton.Art, true);
            m_RestartPressMs = 0;
            Restart();
        }
        else
            SetShown(m_RestartButton.Art, false);
    }
    return false;
}

bool CChangePlacesGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (m_Slide.IsRunning() || !AreConditionsMet() || !ToScene(m_View, point, scene))
        return false;
    for (CButton& button : m_Buttons)
    {
        if (HitsObject(button.Area, scene))
        {
            SetShown(button.Light, true);
            SetMinigameCursor(true);
            return true;
        }
        SetShown(button.Light, false);
    }
    bool overRestart = false;
    if (m_RestartButton.Light)
    {
        // Without a light this test is skipped, so the restart button then does not change the
        // cursor either.
        overRestart = HitsObject(m_RestartButton.Area, scene);
        SetShown(m_RestartButton.Light, overRestart);
    }
    SetMinigameCursor(overRestart);
    return false;
}

void CChangePlacesGame::Resize(int32_t width, int32_t height, float scale)
{
    (void)width;
    (void)height;
    (void)scale;
    // There is no layout of its own to redo; only the logged boxes are refreshed.
    LogParts();
}

void CChangePlacesGame::LogParts() const
{
    if (!m_View)
        return;
    for (const CButton& button : m_Buttons)
        LogMinigamePart(m_View, button.Area);
    if (m_RestartButton.Area)
        LogMinigamePart(m_View, m_RestartButton.Area);
}

} // namespace game
