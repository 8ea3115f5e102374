/*
 * Runs a tile puzzle as a board of numbers that scene objects follow. LoadSettings finds the
 * objects by name, then reads the button rows and the start arrangement; until it has run, clicks
 * and moves are refused. A click picks a button, gives the slide one piece for each of the three
 * tiles and hides their resting looks, and Update then moves the travelling images until the slide
 * lands. A move changes m_Board only on landing, so meanwhile the board still tells which places
 * the tiles left, and m_MovingButton tells which row is under way.
 */
#include "game/minigames/WitchHollowGame.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/minigames/MinigameKit.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

namespace game
{

// Each row is A, B, C with places counted from 0. Row 0, {0, 4, 5}, brings the tile on place 4 to
// 0, the one on 5 to 4 and the one on 0 to 5.
const std::array<std::array<int32_t, 3>, CWitchHollowGame::kButtons> CWitchHollowGame::kMoveTable{
    {{0, 4, 5}, {4, 1, 2}, {0, 2, 5}, {3, 2, 1}}};

// Indexed by place, which is also the number of the tile at home there.
const std::array<mw::core::CPointF, CWitchHollowGame::kTiles> CWitchHollowGame::kPlaces{
    {{972, 219}, {1225, 402}, {1131, 702}, {813, 704}, {719, 407}, {970, 482}}};

namespace
{

constexpr float kTwoPi = 6.28318531f;

// Object names count from 1 with two digits: tile 0 gives "01", or "01_on" with the suffix "_on".
mw::core::CFixedString88 TileId(int32_t tile, const char* suffix = "")
{
    mw::core::CFixedString88 id;
    FormatId(id, "%02i%s", int(tile + 1), suffix);
    return id;
}

bool IsPlace(int32_t place)
{
    return place >= 0 && place < CWitchHollowGame::kTiles;
}

} // namespace

CWitchHollowGame::CWitchHollowGame() = default;
CWitchHollowGame::~CWitchHollowGame() = default;

qe::CSceneObject* CWitchHollowGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

// Must describe the same travel as the pieces OnMouseClick adds, or the tiles would jump to other
// places on landing. Row {0, 4, 5} gives {4, 0, 5}: 4 to 0, 0 to 5, 5 to 4.
std::array<int32_t, 3> CWitchHollowGame::CycleOf(int32_t button) const
{
    const auto& row = m_Table[size_t(button)];
    // B to A, A to C, C to B.
    return {row[1], row[0], row[2]};
}

std::array<int32_t, CWitchHollowGame::kTiles> CWitchHollowGame::DealStart()
{
    std::vector<int32_t> left = {0, 1, 2, 3, 4, 5};
    std::array<int32_t, kTiles> placeOfTile{};
    for (int32_t& place : placeOfTile)
    {
        // Draws an index into the places still free; erasing the drawn one keeps two tiles from
        // sharing a place.
        const size_t at = size_t(unsigned(std::rand()) % unsigned(left.size()));
        place = left[at];
        left.erase(left.begin() + std::ptrdiff_t(at));
    }
    // The parity test gets the inverse list, the tile on each place. A permutation and its inverse
    // have the same parity, so the answer holds for placeOfTile too.
    std::array<int32_t, kTiles> tileOnPlace{};
    for (int32_t tile = 0; tile < kTiles; ++tile)
        tileOnPlace[size_t(placeOfTile[size_t(tile)])] = tile;
    // Exchanging two entries flips the parity: the odd {0, 2, 1, 3, 4, 5} is dealt as the even {2,
    // 0, 1, 3, 4, 5}.
    if (!CArrangement::IsEvenPermutation(tileOnPlace))
        std::swap(placeOfTile[0], placeOfTile[1]);
    return placeOfTile;
}

void CWitchHollowGame::LoadSettings()
{
    qe::CScene* scene = GetScene();
    if (!scene)
        return;
    for (int32_t i = 0; i < kButtons; ++i)
    {
        mw::core::CFixedString88 id;
        FormatId(id, "%s%i", GetBlockValue("area_prefix"), int(i + 1));
        m_Areas[size_t(i)] = scene->GetAreaObject(id);
        FormatId(id, "%s%i", GetBlockValue("button_on_prefix"), int(i + 1));
        m_HoverClips[size_t(i)] = scene->GetClipObject(id);
        FormatId(id, "%s%i", GetBlockValue("button_click_prefix"), int(i + 1));
        m_PressedClips[size_t(i)] = scene->GetClipObject(id);
    }
    m_Tiles = scene->GetGroupObject(NameOf(GetBlockValue("tile_group")));
    m_MovingTiles = scene->GetGroupObject(NameOf(GetBlockValue("move_tile_group")));
    m_Ropes = scene->GetClipObject(NameOf(GetBlockValue("clip_ropes")));
    m_Ropes->Stop();

    CMinigameSettings settings;
    settings.LoadFile(kSettingsFile);
    const auto& sections = settings.Root().GetChildren();
    // The built-in rows go in first, so a button that the file omits or describes wrongly still
    // has a valid move.
    m_Table = kMoveTable;
    if (settings.IsLoaded() && !sections.empty())
        ReadMoveTable(*sections[0]);
    // Null means no file was loaded, and the deal is made without a report. A loaded file with no
    // second section passes an empty group instead, which fails the size check and so is logged
    // before the deal.
    SetStartArrangement(!settings.IsLoaded() ? nullptr
                        : sections.size() > 1 ? sections[1].get()
                                              : &mw::core::CSettingsGroup::GetEmpty());
    // Has to follow the start arrangement, since PlaceTiles does nothing while the board is empty.
    PlaceTiles();
    LogParts();
}

void CWitchHollowGame::ReadMoveTable(const mw::core::CSettingsGroup& rows)
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    for (const auto& entry : rows.GetChildren())
    {
        const int32_t id = ReadInt(ValueOf(*entry, "id"));
        const std::array<int32_t, 3> row{ReadInt(ValueOf(*entry, "A")), ReadInt(ValueOf(*entry, "B")),
                                         ReadInt(ValueOf(*entry, "C"))};
        // The id is checked first because it indexes m_Table below.
        if (id < 0 || id >= kButtons)
        {
            log.Print("game", 3, "witch hollow: a move for button %d, not 0..3, is left out", int(id));
            continue;
        }
        // A row must name three different places: anything else is no 3-cycle
        // and could make the puzzle unwinnable.
        if (!IsPlace(row[0]) || !IsPlace(row[1]) || !IsPlace(row[2]) || row[0] == row[1] || row[1] == row[2] ||
            row[0] == row[2])
        {
            log.Print("game", 3, "witch hollow: button %d moves places %d %d %d, not three of 0..5; its own move stays",
                      int(id), int(row[0]), int(row[1]), int(row[2]));
            continue;
        }
        // When several valid rows name the same button, the last one counts.
        m_Table[size_t(id)] = row;
    }
}

void CWitchHollowGame::SetStartArrangement(const mw::core::CSettingsGroup* starts)
{
    if (starts)
    {
        std::vector<int32_t> placeOfTile;
        // The order of the entries gives the tile number: the first entry's `pos` is the place of
        // tile 0.
        for (const auto& entry : starts->GetChildren())
            placeOfTile.push_back(ReadInt(ValueOf(*entry, "pos")));
        // Only an even arrangement of all six tiles can be reached from home
        // by 3-cycles, and so only such a start can be won.
        if (placeOfTile.size() == size_t(kTiles) && m_Board.ResetByPlaces(kTiles, placeOfTile) && m_Board.IsEven())
            return;
        mw::core::CLog::GetInstance().Print(
            "game", 3, "witch hollow: the start places in %s are no even arrangement of the six tiles; a deal is used",
            kSettingsFile);
    }
    const std::array<int32_t, kTiles> dealt = DealStart();
    m_Board.ResetByPlaces(kTiles, dealt);
}

// Brings the scene in line with the board at rest. The travelling images get the same positions as
// the resting looks, so a move starts exactly where the tiles lay.
void CWitchHollowGame::PlaceTiles()
{
    if (!m_Tiles || m_Board.GetPartCount() == 0)
        return;
    for (int32_t tile = 0; tile < kTiles; ++tile)
    {
        const mw::core::CPointF at = kPlaces[size_t(m_Board.GetPlace(tile))];
        m_Tiles->GetImageObject(TileId(tile))->SetPosition(at.x, at.y);
        m_MovingTiles->GetImageObject(TileId(tile))->SetPosition(at.x, at.y);
        m_Tiles->GetClipObject(TileId(tile, "_on"))->SetPosition(at.x, at.y);
    }
    // This also hides the clip of a button whose move is still running, so Attach has to show that
    // one again.
    for (qe::CClipObject* pressed : m_PressedClips)
        SetShown(pressed, false);
    UpdateTileLooks();
}

void CWitchHollowGame::UpdateTileLooks()
{
    for (int32_t place = 0; place < kTiles; ++place)
    {
        const int32_t tile = FindTileAt(place);
        if (tile < 0)
            continue;
        // Exactly one of the tile's two looks is shown: the lit clip at home, the plain image
        // elsewhere.
        const bool home = tile == place;
        SetShown(m_Tiles->GetImageObject(TileId(tile)), !home);
        SetShown(m_Tiles->GetClipObject(TileId(tile, "_on")), home);
    }
}

// Needs m_MovingButton set and the board not yet cycled, since it finds the carried tiles by the
// places they started from.
void CWitchHollowGame::HideMovingTiles()
{
    for (int32_t place : m_Table[size_t(m_MovingButton)])
    {
        const int32_t tile = FindTileAt(place);
        SetShown(m_Tiles->GetImageObject(TileId(tile)), false);
        SetShown(m_Tiles->GetClipObject(TileId(tile, "_on")), false);
    }
}

void CWitchHollowGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    // PlaceTiles shows every resting look again, so for a move under way the three carried tiles
    // must be hidden once more afterwards.
    PlaceTiles();
    // A move left half way when the scene was left runs on from where it stood.
    if (m_MovingButton >= 0 && m_Tiles)
    {
        HideMovingTiles();
        SetShown(m_PressedClips[size_t(m_MovingButton)], true);
    }
    LogParts();
}

void CWitchHollowGame::Update(int32_t ms)
{
    // No time reaches the slide while detached, so a move under way waits for the next Attach.
    if (!m_View)
        return;
    StartMusic(true);
    UpdateMove(ms);
}

void CWitchHollowGame::UpdateMove(int32_t ms)
{
    if (!m_Slide.IsRunning())
        return;
    bool landed = false;
    const float p = m_Slide.Step(ms, landed);
    qe::CClipObject* pressed = m_PressedClips[size_t(m_MovingButton)];
    if (!landed)
    {
        // The progress p times a full circle turns the button with the tiles: at p = 0.5 it stands
        // at half a turn.
        pressed->SetAngle(p * kTwoPi);
        for (const CSlidePiece& piece : m_Slide.GetPieces())
        {
            const mw::core::CPointF at = m_Slide.At(piece, p);
            m_MovingTiles->GetImageObject(TileId(piece.Part))->SetPosition(at.x, at.y);
        }
        return;
    }
    // The cycle is read while m_MovingButton is still valid, and the board changes before
    // PlaceTiles, which puts the tiles on their new places and shows their resting looks again.
    const std::array<int32_t, 3> cycle = CycleOf(m_MovingButton);
    m_Board.Cycle(cycle);
    pressed->SetAngle(0.0f);
    PlaceTiles();
    m_MovingButton = -1;
    m_Ropes->Stop();
    mw::core::CLog::GetInstance().Print("game", 1, "minigame witch hollow rest");
    // The win is tested only here, after a landing.
    if (m_Board.IsHome())
    {
        mw::core::CLog::GetInstance().Print("game", 1, "minigame witch hollow solved");
        Skip();
    }
}

// Where areas overlap, the lowest button number wins.
int32_t CWitchHollowGame::ButtonAt(mw::core::CPointF scene) const
{
    for (int32_t i = 0; i < kButtons; ++i)
        if (HitsObject(m_Areas[size_t(i)], scene))
            return i;
    return -1;
}

// A click during a move is refused: a second move would take its tiles from a board that does not
// yet hold the first one's result.
bool CWitchHollowGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (!m_Tiles || m_Board.GetPartCount() == 0 || !AreConditionsMet() || IsMoving() ||
        !ToScene(m_View, point, scene))
        return false;
    const int32_t button = ButtonAt(scene);
    if (button < 0)
        return false;
    // Set before HideMovingTiles, which uses it to pick the row.
    m_MovingButton = button;
    m_Slide.Start();
    const auto& row = m_Table[size_t(button)];
    // The tile on each place of the row travels to the place before it in A, B, C.
    for (size_t e = 0; e < 3; ++e)
    {
        // The index wraps round: for e = 2 the tile on A, row[0], goes to C, row[2].
        const int32_t to = row[e];
        const int32_t from = row[(e + 1) % 3];
        m_Slide.Add(FindTileAt(from), kPlaces[size_t(from)], kPlaces[size_t(to)]);
    }
    m_Ropes->Play();
    HideMovingTiles();
    qe::CClipObject* pressed = m_PressedClips[size_t(button)];
    SetShown(pressed, true);
    pressed->Play();
    PlaySound(mw::core::CFixedString88("minigames_hollow_move"));
    PlaySound(mw::core::CFixedString88("minigames_hollow_rope"));
    mw::core::CLog::GetInstance().Print("game", 1, "minigame witch hollow button %d", int(button + 1));
    return true;
}

bool CWitchHollowGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (!m_Tiles || !AreConditionsMet() || !ToScene(m_View, point, scene))
        return false;
    const bool moving = IsMoving();
    for (int32_t i = 0; i < kButtons; ++i)
    {
        const bool over = HitsObject(m_Areas[size_t(i)], scene);
        qe::CClipObject* hover = m_HoverClips[size_t(i)];
        // The clip's own hidden flag serves as the hover state, so Play is called only when the
        // clip appears and not on each pointer move.
        const bool shown = !hover->HasStateFlag(qe::StateHidden);
        if (over && !moving && !shown)
        {
            SetShown(hover, true);
            hover->Play();
        }
        else if (shown && (!over || moving))
            SetShown(hover, false);
        // During a move the cursor is left alone and the answer is false, even over a button.
        if (over && !moving)
        {
            SetMinigameCursor(true);
            return true;
        }
    }
    return false;
}

void CWitchHollowGame::Resize(int32_t width, int32_t height, float scale)
{
    (void)width;
    (void)height;
    (void)scale;
    // The places are in scene units, so a new size changes no position here; the parts are only
    // logged again.
    LogParts();
}

void CWitchHollowGame::LogParts() const
{
    if (!m_View || !m_Tiles)
        return;
    for (qe::CAreaObject* area : m_Areas)
        LogMinigamePart(m_View, area);
}

} // namespace game
