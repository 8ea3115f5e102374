/*
 * Runs a sliding puzzle in which parts roll along fixed links between places until the target
 * order is reached. LoadSettings looks up the scene objects and fills m_Board. A click then picks
 * a part or asks FindPath for a way, and Update rolls the part along m_Path one link at a time,
 * moving it on m_Board only when that link is finished; TestWin runs after the last one. Skip only
 * starts a clock, which Update turns into the fade and the completion.
 */
#include "game/minigames/BedroomGame.h"

#include <algorithm>
#include <deque>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/GameWindow.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

// Listed column by column, columns 276 apart and rows 145; some crossings of that grid hold no
// place.
const mw::core::CPointF kPositions[CBedroomGame::kPlaces] = {
    {403, 316},  {403, 461},  {403, 606},  {403, 751},  {679, 461},  {679, 751},  {955, 316},  {955, 461},
    {955, 606},  {955, 751},  {1231, 316}, {1231, 606}, {1507, 316}, {1507, 461}, {1507, 606}, {1507, 751}};

// Same index as kPositions. Each link stands in the lists of both its ends (1 names 4, 4 names 1);
// with one end dropped, parts could roll that way in one direction only.
const std::vector<int32_t> kNeighbours[CBedroomGame::kPlaces] = {
    {1}, {0, 4, 2}, {1, 3}, {2, 5}, {1, 7}, {3, 9}, {7, 10}, {4, 6, 8},
    {7, 9, 11}, {5, 8}, {6, 12}, {8, 14}, {10, 13}, {12, 14}, {11, 13, 15}, {14}};

const mw::core::CFixedString88 kRollSound("game_minigame_move_roll");
const mw::core::CFixedString88 kPutSound("game_put_metal_01");

// Moves an alpha (0..1) by ms / 500 toward 1 (rising) or 0.
float Fade(float alpha, int32_t ms, bool rising)
{
    const float step = float(std::max(ms, 0)) / 500.0f;
    const float from = alpha < 0.0f ? 0.0f : alpha;
    return std::clamp(rising ? from + step : from - step, 0.0f, 1.0f);
}

} // namespace

CBedroomGame::CBedroomGame() = default;

CBedroomGame::~CBedroomGame() = default;

qe::CSceneObject* CBedroomGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

mw::core::CPointF CBedroomGame::PlacePosition(int32_t place)
{
    return place >= 0 && place < kPlaces ? kPositions[place] : mw::core::CPointF{};
}

const std::vector<int32_t>& CBedroomGame::Neighbours(int32_t place)
{
    static const std::vector<int32_t> none;
    return place >= 0 && place < kPlaces ? kNeighbours[place] : none;
}

const std::array<int32_t, CBedroomGame::kPlaces>& CBedroomGame::Target()
{
    // The index is the place, the value the part: parts 8..11 belong on places 0..3, 4..7 on 6..9
    // and 0..3 on 12..15. The built-in start has every group elsewhere.
    static const std::array<int32_t, kPlaces> target = {8, 9, 10, 11, -1, -1, 4, 5, 6, 7, -1, -1, 0, 1, 2, 3};
    return target;
}

std::vector<int32_t> CBedroomGame::ReadLayout() const
{
    std::vector<int32_t> layout(size_t(kPlaces), -1);
    // Built in: group 0 on places 0..3, group 2 on 6..9, group 1 on 12..15.
    for (int32_t i = 0; i < 4; ++i)
    {
        layout[size_t(i)] = i;
        layout[size_t(6 + i)] = 8 + i;
        layout[size_t(12 + i)] = 4 + i;
    }
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    CMinigameSettings settings;
    if (!settings.LoadFile(kLayoutFile))
        return layout;
    std::vector<int32_t> read(size_t(kPlaces), -1);
    const auto& children = settings.Root().GetChildren();
    if (children.size() > size_t(kPlaces))
        log.Print("game", 3, "bedroom game: %s lists %zu places; the board has 16", kLayoutFile, children.size());
    for (size_t i = 0; i < children.size() && i < size_t(kPlaces); ++i)
        read[i] = ReadInt(ValueOf(*children[i], "value"));
    // A scratch board tries the layout first, so one that is refused or holds too few parts never
    // reaches m_Board.
    CArrangement check;
    if (!check.Reset(kParts, read) || check.GetPartCount() != size_t(kParts))
    {
        log.Print("game", 3, "bedroom game: %s is no board of 12 parts once each; the built-in start is used",
                  kLayoutFile);
        return layout;
    }
    return read;
}

void CBedroomGame::LoadSettings()
{
    qe::CScene* scene = GetScene();
    if (!scene)
        return;
    for (int32_t p = 0; p < kPlaces; ++p)
    {
        mw::core::CFixedString88 id;
        FormatId(id, "%s%02i", GetBlockValue("area_prefix"), int(p + 1));
        m_Areas[size_t(p)] = scene->GetAreaObject(id);
    }
    for (int32_t part = 0; part < kParts; ++part)
    {
        mw::core::CFixedString88 id;
        // A part number holds group and member: part 6 gives 6 / 4 + 1 = 2 and 6 % 4 + 1 = 3,
        // written 02 and 03.
        FormatId(id, "%s%02i%s%02i", GetBlockValue("object_prefix"), int(part / 4 + 1), GetBlockValue("part_prefix"),
                 int(part % 4 + 1));
        m_Parts[size_t(part)] = scene->GetImageObject(id);
    }
    auto clip = [scene, this](const char* key) -> qe::CClipObject* {
        mw::core::CFixedString88 id;
        ReadName(GetBlockValue(key), id);
        return scene->GetClipObject(id);
    };
    m_Light = clip("light_clip");
    m_EmptyLight = clip("empty_light");
    m_Light->SetAlpha(0.0f);
    m_EmptyLight->SetAlpha(0.0f);
    const std::vector<int32_t> layout = ReadLayout();
    m_Board.Reset(kParts, layout);
    m_Path.clear();
    m_Roll.Stop();
    m_Selected = -1;
    m_Hovered = -1;
    m_SkipMs = -1;
    // Must come before LogParts, which returns early while this is false.
    m_Loaded = true;
    PlaceParts();
    LogParts();
}

void CBedroomGame::PlaceParts()
{
    for (int32_t part = 0; part < kParts; ++part)
    {
        const mw::core::CPointF at = PlacePosition(m_Board.GetPlace(part));
        m_Parts[size_t(part)]->SetPosition(at.x, at.y);
    }
}

// Breadth-first search: places are taken in order of their distance from the start, so the first
// way found to a place has the fewest links. `from` may be occupied, since the rolling part lies
// there.
std::vector<int32_t> CBedroomGame::FindPath(int32_t from, int32_t to) const
{
    if (from < 0 || from >= kPlaces || to < 0 || to >= kPlaces || from == to || m_Board.GetPart(to) >= 0)
        return {};
    std::array<int32_t, kPlaces> cameFrom;
    // -2 marks a place not reached yet, -1 the start; other values are the place it was reached
    // from.
    cameFrom.fill(-2);
    cameFrom[size_t(from)] = -1;
    std::deque<int32_t> queue{from};
    while (!queue.empty())
    {
        const int32_t at = queue.front();
        queue.pop_front();
        if (at == to)
            break;
        for (const int32_t next : kNeighbours[at])
            if (cameFrom[size_t(next)] == -2 && m_Board.GetPart(next) < 0)
            {
                cameFrom[size_t(next)] = at;
                queue.push_back(next);
            }
    }
    // With the built-in start, 3 to 4 ends here: from 3 only 5 is free, and beyond it 9 is
    // occupied.
    if (cameFrom[size_t(to)] == -2)
        return {};
    std::vector<int32_t> path;
    // Walks back until the start's -1. From 1 to 7 over an empty 4 this collects 7, 4, 1, which
    // the reversal turns into 1, 4, 7.
    for (int32_t at = to; at >= 0; at = cameFrom[size_t(at)])
        path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

int32_t CBedroomGame::PlaceAt(mw::core::CPointF point) const
{
    mw::core::CPointF scene;
    if (!ToScene(m_View, point, scene))
        return -1;
    for (int32_t p = 0; p < kPlaces; ++p)
        if (HitsObject(m_Areas[size_t(p)], scene))
            return p;
    return -1;
}

void CBedroomGame::Hover(int32_t place)
{
    if (place < 0)
    {
        SetMinigameCursor(false);
        m_Hovered = -1;
        return;
    }
    if (place != m_Hovered)
    {
        const mw::core::CPointF at = PlacePosition(place);
        // While a part is selected or rolling, the light belongs to that part and must not follow
        // the pointer.
        if (m_Selected < 0 && !IsRolling() && m_Board.GetPart(place) >= 0)
            m_Light->SetPosition(at.x, at.y);
        m_EmptyLight->SetPosition(at.x, at.y);
        m_Hovered = place;
    }
    SetMinigameCursor(m_Board.GetPart(place) >= 0);
}

bool CBedroomGame::OnMouseMove(mw::core::CPointF point)
{
    if (!m_Loaded || !m_View || !CGameWindow::GetInstance() || m_SkipMs >= 0)
        return false;
    // Runs during a roll too, so m_Hovered is current when the part lands and Update moves the
    // light there.
    Hover(PlaceAt(point));
    return false;
}

bool CBedroomGame::OnMouseClick(mw::core::CPointF point)
{
    if (!m_Loaded || !m_View || IsRolling() || IsWon() || m_SkipMs >= 0)
        return false;
    // The place under the click is the hovered one, also without a move before it.
    Hover(PlaceAt(point));
    const int32_t h = m_Hovered;
    if (h < 0)
        return false;
    if (m_Selected < 0)
    {
        if (m_Board.GetPart(h) >= 0)
            m_Selected = h;
    }
    else if (h == m_Selected)
        m_Selected = -1;
    else if (m_Board.GetPart(h) < 0)
    {
        m_Path = FindPath(m_Selected, h);
        // Cleared even when no way was found, so a click on a place out of reach also drops the
        // selection.
        m_Selected = -1;
        m_Hovered = -1;
        if (!m_Path.empty())
        {
            m_RollSound = PlaySound(kRollSound);
            if (m_RollSound)
                mw::sound::CAudioManager::GetInstance().SetSoundRepeat(m_RollSound, -1);
            StartStep();
            mw::core::CLog::GetInstance().Print("game", 1, "bedroom roll %d to %d", int(m_Path.front()),
                                                int(m_Path.back()));
        }
    }
    else
    {
        m_Selected = h;
        // Hover leaves m_Light alone while something is selected, so it is moved to the new part
        // here.
        const mw::core::CPointF at = PlacePosition(h);
        m_Light->SetPosition(at.x, at.y);
        m_EmptyLight->SetPosition(at.x, at.y);
    }
    return false;
}

// Needs at least two places in m_Path; a non-empty result of FindPath has them, as it refuses from
// == to. The part is looked up at the front place, where m_Board holds it until the step lands.
void CBedroomGame::StartStep()
{
    m_Roll.Start();
    m_Roll.Add(m_Board.GetPart(m_Path[0]), PlacePosition(m_Path[0]), PlacePosition(m_Path[1]));
}

void CBedroomGame::EndRoll()
{
    m_Roll.Stop();
    m_Path.clear();
    m_Selected = -1;
    StopSound(m_RollSound);
    m_RollSound = 0;
}

void CBedroomGame::Update(int32_t ms)
{
    if (!m_Loaded)
        return;
    // The fade runs on even while detached: below 500 ms the parts vanish where they lie, from 500
    // to 1000 they appear on their targets, and beyond that the game completes. At 250 and at 750
    // the alpha is 0.5.
    if (m_SkipMs >= 0)
    {
        m_SkipMs += std::max(ms, 0);
        if (m_SkipMs > 2 * kFadeMs)
        {
            m_SkipMs = -1;
            Complete();
        }
        else if (m_SkipMs < kFadeMs)
        {
            for (qe::CImageObject* part : m_Parts)
                part->SetAlpha(1.0f - float(m_SkipMs) / float(kFadeMs));
        }
        else
            for (int32_t place = 0; place < kPlaces; ++place)
                if (const int32_t part = Target()[size_t(place)]; part >= 0)
                {
                    m_Parts[size_t(part)]->SetPosition(PlacePosition(place).x, PlacePosition(place).y);
                    m_Parts[size_t(part)]->SetAlpha(std::min(float(m_SkipMs - kFadeMs) / float(kFadeMs), 1.0f));
                }
    }
    if (!m_View)
        return;
    StartMusic(true);
    const bool partUnder = m_Hovered >= 0 && m_Board.GetPart(m_Hovered) >= 0;
    m_Light->SetAlpha(Fade(m_Light->GetAlpha(), ms, (partUnder || m_Selected >= 0) && !IsRolling()));
    m_EmptyLight->SetAlpha(Fade(m_EmptyLight->GetAlpha(), ms,
                                m_Selected >= 0 && m_Hovered >= 0 && m_Board.GetPart(m_Hovered) < 0 && !IsRolling()));
    if (!IsRolling())
        return;
    bool landed = false;
    const float f = m_Roll.Step(ms, landed);
    const CSlidePiece& piece = m_Roll.GetPieces().front();
    if (!landed)
    {
        const mw::core::CPointF at = m_Roll.At(piece, f);
        m_Parts[size_t(piece.Part)]->SetPosition(at.x, at.y);
        m_Light->SetPosition(at.x, at.y);
        return;
    }
    // m_Path[1] is the place just reached, so the board is updated before the front is erased. {1,
    // 4, 7} becomes {4, 7} and starts another step; after that {7} is left and the roll ends.
    m_Board.MovePart(piece.Part, m_Path[1]);
    PlaceParts();
    m_Light->SetPosition(piece.To.x, piece.To.y);
    m_Path.erase(m_Path.begin());
    if (m_Path.size() > 1)
    {
        StartStep();
        return;
    }
    EndRoll();
    PlaySound(kPutSound);
    if (m_Hovered >= 0)
        m_Light->SetPosition(PlacePosition(m_Hovered).x, PlacePosition(m_Hovered).y);
    mw::core::CLog::GetInstance().Print("game", 1, "bedroom roll ended");
    TestWin();
}

void CBedroomGame::TestWin()
{
    if (!IsWon() && m_SkipMs < 0 && m_Board.Matches(Target()))
    {
        SetMinigameCursor(false);
        Complete();
    }
}

void CBedroomGame::Skip()
{
    if (IsWon() || m_SkipMs >= 0)
        return;
    // A roll under way stops on the place it has reached; the sound with it.
    if (IsRolling())
    {
        EndRoll();
        // The board still has the part on the place where the interrupted step began, so the image
        // goes back there.
        PlaceParts();
    }
    m_SkipMs = 0;
}

void CBedroomGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    if (m_RollSound)
        mw::sound::CAudioManager::GetInstance().PauseSound(m_RollSound, false);
    LogParts();
}

void CBedroomGame::Detach()
{
    // Without a view Update returns before the roll's step, so the roll stands still and goes on
    // after Attach.
    m_View = nullptr;
    if (m_RollSound)
        mw::sound::CAudioManager::GetInstance().PauseSound(m_RollSound, true);
}

void CBedroomGame::Resize(int32_t width, int32_t height, float scale)
{
    (void)width;
    (void)height;
    (void)scale;
    LogParts();
}

void CBedroomGame::LogParts() const
{
    if (!m_View || !m_Loaded)
        return;
    for (qe::CAreaObject* area : m_Areas)
        LogMinigamePart(m_View, area);
}

} // namespace game
