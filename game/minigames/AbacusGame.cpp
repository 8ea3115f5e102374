/*
 * Runs a board of coloured beads that turn one colour per click until each shows its target.
 * LoadSettings fills the board and places the clips; a click only starts a bead's timer, and
 * Update counts it down, applies the new colour to the board and tests for the win once no bead is
 * turning. Skipping uses the same path, starting the turns from Update instead of from clicks. A
 * win sets the closing time to 0, and from then on Update runs only the closing animation and
 * completes the game when its time is up. Input, updates and drawing need an attached view.
 */
#include "game/minigames/AbacusGame.h"

#include <algorithm>
#include <cstdio>

#include "anim/Clip.h"
#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/minigames/MinigameKit.h"
#include "graphics/Renderer.h"
#include "gui/CursorManager.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"

namespace game
{

namespace
{

// The transition clips of a column, by the colour they start from.
const char* const kColumnKeys[] = {"red_in_white", "white_in_black", "black_in_red"};

// A colour of the file (1 red, 2 white, 3 black) as an index; anything else
// is reported and read as red.
int32_t ColourIndex(const mw::core::CSettingsGroup& cell, const char* key, int n)
{
    // The text is a view that need not end in a zero byte, so the log line below prints it with an
    // explicit length.
    const std::string_view text = ValueOf(cell, key);
    const int32_t value = ReadInt(text);
    if (value >= 1 && value <= 3)
        return value - 1;
    mw::core::CLog::GetInstance().Print("game", 2, "abacus: cell %d has %s \"%.*s\", not 1..3; red is used", n, key,
                                        int(text.size()), text.data());
    return 0;
}

} // namespace

CAccAbacusGame::~CAccAbacusGame() = default;

qe::CSceneObject* CAccAbacusGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

void CAccAbacusGame::Skip()
{
    // Only a flag: Update starts the turns, one round at a time, and the win is found by the usual
    // test.
    m_AutoSolve = true;
}

void CAccAbacusGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    m_GlowShown = false;
    m_OverCell = false;
    LogParts();
}

void CAccAbacusGame::Detach()
{
    m_View = nullptr;
}

template <typename F>
void CAccAbacusGame::ForEachClip(F act)
{
    // Visits 42 beads with four clips each, the glow and the final clip: 170 in all. A clip left
    // out here would keep its old screen size after a resize.
    for (Cell& cell : m_Cells)
    {
        for (CSelfScalingClip& step : cell.steps)
            act(step);
        act(cell.loop);
    }
    act(m_Glow);
    act(m_Final);
}

void CAccAbacusGame::Resize(int32_t width, int32_t height, float scale)
{
    // The size is kept as well as passed on, because Place gives it to clips that are loaded
    // later.
    m_Width = width;
    m_Height = height;
    m_Scale = scale;
    ForEachClip([&](CSelfScalingClip& clip) { clip.SetScreen(width, height, scale); });
    LogParts();
}

void CAccAbacusGame::Place(CSelfScalingClip& clip, const mw::core::CFixedString& name, mw::core::CPointF at)
{
    clip.Load(name);
    clip.CreateRect(CSelfScalingRenderObject::PlacementScene, GetScene());
    clip.SetScene(GetScene());
    clip.SetScreen(m_Width, m_Height, m_Scale);
    clip.SetPosition(at);
}

void CAccAbacusGame::LoadSettings()
{
    CMinigameSettings settings;
    settings.LoadFile(GetBlockValue("settings"));
    const mw::core::CSettingsGroup& root = settings.Root();
    const mw::core::CPointF first = ReadFloatPair(ValueOf(root, "left_up_center_pos"));
    const mw::core::CPointF offset = ReadFloatPair(ValueOf(root, "offset"));
    m_FinalTimeMs = ReadInt(ValueOf(root, "final_time"));
    ReadName(ValueOf(root, "sound_on_click"), m_ClickSound);
    ReadName(ValueOf(root, "sound_on_move"), m_MoveSound);
    // The file counts colours from 1 and the board from 0, so 2 in the file becomes 1, white.
    m_StillColour = ReadInt(ValueOf(root, "not_rotating_cell")) - 1;
    mw::core::CFixedString88 name;
    const qe::CScene* scene = GetScene();
    const mw::core::CPointF centre =
        scene ? mw::core::CPointF{scene->GetWidth() * 0.5f, scene->GetHeight() * 0.5f} : mw::core::CPointF{};
    ReadName(ValueOf(root, "final_anim"), name);
    Place(m_Final, name, centre);
    ReadName(ValueOf(root, "glow_clip_id"), name);
    Place(m_Glow, name, {0.0f, 0.0f});
    // Cleared first, so that without a scene or a name no object of an earlier load is kept.
    m_Answer = nullptr;
    if (scene && ReadName(ValueOf(root, "answer_object"), name) && name.Length() > 0)
        m_Answer = scene->GetImageObject(name);

    // The clip names of each column, the first seven `Column` children.
    std::array<std::array<mw::core::CFixedString88, kColours + 1>, kColumns> columns;
    int columnCount = 0;
    for (const auto& child : root.GetChildren())
    {
        // Children with other names are skipped without using up a column, and Column elements
        // after the seventh are ignored.
        if (columnCount == kColumns || !mw::core::CFixedString88("Column").Equals(child->GetName()))
            continue;
        for (int k = 0; k < kColours; ++k)
            ReadName(ValueOf(*child, kColumnKeys[k]), columns[size_t(columnCount)][size_t(k)]);
        // The loop's name goes into the extra slot after the three colours.
        ReadName(ValueOf(*child, "loop"), columns[size_t(columnCount)][kColours]);
        ++columnCount;
    }
    if (columnCount < kColumns)
        mw::core::CLog::GetInstance().Print("game", 2, "abacus: %d Column elements, not 7; the rest have no beads",
                                            columnCount);

    const auto& cells = root.GetChild(mw::core::CFixedString88("WinField")).GetChildren();
    if (cells.size() < size_t(kCells))
        mw::core::CLog::GetInstance().Print("game", 2, "abacus: WinField holds %zu cells, not 42; the rest start red",
                                            cells.size());
    // Both arrays start as 0, so a bead without a cell in the file is red with a red target and
    // already counts as right.
    std::array<int32_t, kCells> start{};
    std::array<int32_t, kCells> target{};
    for (int n = 0; n < kCells && size_t(n) < cells.size(); ++n)
    {
        target[size_t(n)] = ColourIndex(*cells[size_t(n)], "true_value", n);
        start[size_t(n)] = ColourIndex(*cells[size_t(n)], "value", n);
    }
    m_Board.Reset(kColours, start, target);

    for (int n = 0; n < kCells; ++n)
    {
        Cell& cell = m_Cells[size_t(n)];
        const auto& names = columns[size_t(n % kColumns)];
        // Beads are numbered row by row: bead 16 is in column 16 % 7 = 2 and row 16 / 7 = 2, two
        // offsets right of and two below the first bead.
        cell.centre = {first.x + float(n % kColumns) * offset.x, first.y + float(n / kColumns) * offset.y};
        for (int k = 0; k < kColours; ++k)
            Place(cell.steps[size_t(k)], names[size_t(k)], cell.centre);
        Place(cell.loop, names[kColours], cell.centre);
        // Index 1 is white. This test is separate from the still colour, which Update checks, and
        // a bead has to pass both to move in the closing animation.
        cell.final = m_Board.GetTarget(n) != 1;
        cell.shown = m_Board.GetState(n);
        cell.stepMs = -1;
        cell.looping = false;
        // Every clip rests on its first frame until the bead turns.
        for (CSelfScalingClip& step : cell.steps)
            if (step.GetClip())
                step.GetClip()->Stop();
    }
    LogParts();
}

bool CAccAbacusGame::StartStep(Cell& cell)
{
    // A running turn is never restarted, so fast clicks on one bead can't prolong it or add a
    // second colour step.
    if (cell.stepMs != -1)
        return false;
    // All three clips are rewound, not just the shown one, so whichever clip follows also begins
    // at its start.
    for (CSelfScalingClip& step : cell.steps)
        step.Restart();
    cell.stepMs = kStepMs;
    return true;
}

void CAccAbacusGame::WinTest()
{
    if (!m_Board.IsAtTarget())
        return;
    // Update calls this only when every bead is idle, so each StartStep here succeeds and gives
    // its bead a full 300 ms for the first closing clip.
    for (Cell& cell : m_Cells)
        StartStep(cell);
    SetMinigameCursor(false);
    m_GlowShown = false;
    // Any value from 0 up switches Update and Render to the closing animation and makes
    // OnMouseMove ignore the pointer.
    m_FinalMs = 0;
    m_Final.Restart();
    mw::core::CLog::GetInstance().Print("game", 1, "minigame abacus solved");
}

// Plays a bead's remaining colour clips in order, 300 ms each, and then its loop. A bead that ends
// red plays clips 0, 1 and 2 and loops after about 900 ms; one that ends black plays only clip 2
// and loops after about 300 ms.
void CAccAbacusGame::ClosingStep(Cell& cell, int32_t ms)
{
    if (!cell.final)
        return;
    if (cell.looping)
        cell.loop.Update(uint32_t(ms));
    else
    {
        cell.steps[size_t(cell.shown)].Update(uint32_t(ms));
        if (cell.stepMs - ms <= 0)
        {
            // Time past the end of a clip goes to the next one, so the chain doesn't lag. With 10
            // ms left and a 16 ms update, the next clip starts 6 ms in and the timer becomes 10 +
            // 300 - 16 = 294.
            const int32_t overshoot = ms - cell.stepMs;
            ++cell.shown;
            if (cell.shown >= kColours)
            {
                cell.looping = true;
                cell.loop.Restart();
            }
            else
            {
                CSelfScalingClip& next = cell.steps[size_t(cell.shown)];
                next.Restart();
                next.Update(uint32_t(std::max(overshoot, 0)));
            }
            cell.stepMs += kStepMs;
        }
    }
    cell.stepMs -= ms;
}

void CAccAbacusGame::Update(int32_t ms)
{
    if (!m_View)
        return;
    StartMusic(true);
    // A negative time would turn into a huge number in the unsigned casts below.
    ms = std::max(ms, 0);
    m_Glow.Update(uint32_t(ms));
    if (m_FinalMs >= 0)
    {
        // Complete has already been called; returning here keeps it from being called again on
        // each later update.
        if (m_Closed)
            return;
        m_Final.Update(uint32_t(ms));
        m_FinalMs += ms;
        if (m_FinalMs < m_FinalTimeMs)
        {
            // Beads whose target is the still colour are left out here; ClosingStep itself skips
            // those with a white target.
            for (size_t n = 0; n < m_Cells.size(); ++n)
                if (m_Board.GetTarget(int32_t(n)) != m_StillColour)
                    ClosingStep(m_Cells[n], ms);
        }
        else
        {
            m_Closed = true;
            Complete();
        }
        return;
    }
    for (size_t n = 0; n < m_Cells.size(); ++n)
    {
        Cell& cell = m_Cells[n];
        if (cell.stepMs == -1)
            continue;
        // During a turn the clip of the old colour plays, and the board keeps that colour until
        // the time is up.
        cell.steps[size_t(cell.shown)].Update(uint32_t(ms));
        cell.stepMs -= ms;
        // At 16 ms an update, a turn ends on the 19th, when 300 - 304 = -4. Ending at 0 or below
        // in the same pass means a running timer is never left at -1, the idle mark.
        if (cell.stepMs <= 0)
        {
            const int32_t turned[] = {int32_t(n)};
            m_Board.Apply(turned);
            cell.shown = m_Board.GetState(int32_t(n));
            // The real-window tests wait for the turns they clicked.
            mw::core::CLog::GetInstance().Print("game", 1, "minigame abacus bead %02d colour %d", int(n),
                                                int(cell.shown));
            cell.stepMs = -1;
            if (auto* clip = cell.steps[size_t(cell.shown)].GetClip())
                clip->Stop();
        }
    }
    if (m_StepPending)
    {
        // The test waits for the last turn, so beads clicked shortly after one another are judged
        // together.
        const bool idle = std::all_of(m_Cells.begin(), m_Cells.end(), [](const Cell& c) { return c.stepMs == -1; });
        if (idle)
        {
            m_StepPending = false;
            WinTest();
        }
    }
    else if (m_AutoSolve)
    {
        // Each round turns every wrong bead by one colour, then the pending flag holds back the
        // next round until all are idle and tested. A red bead with a black target needs two
        // rounds. If no bead is wrong, the flag still leads to the win test on the next update.
        for (size_t n = 0; n < m_Cells.size(); ++n)
            if (m_Board.GetState(int32_t(n)) != m_Board.GetTarget(int32_t(n)))
                StartStep(m_Cells[n]);
        m_StepPending = true;
    }
}

void CAccAbacusGame::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_View)
        return;
    for (Cell& cell : m_Cells)
    {
        // In the closing animation the shown index can reach 3, one past the colour clips; the
        // looping flag is set at that moment, so the loop is drawn instead.
        if (cell.looping)
            cell.loop.Render(renderer);
        else
            cell.steps[size_t(std::clamp(cell.shown, 0, kColours - 1))].Render(renderer);
    }
    if (m_FinalMs >= 0)
        m_Final.Render(renderer);
    else if (m_GlowShown)
        m_Glow.Render(renderer);
}

int CAccAbacusGame::CellAt(mw::core::CPointF scenePoint) const
{
    // The first clip stands for the bead whatever colour it shows, so the clickable area doesn't
    // change with the colour. Where beads overlap, the lowest number wins.
    for (int n = 0; n < kCells; ++n)
        if (m_Cells[size_t(n)].steps[0].HitTestF(scenePoint.x, scenePoint.y))
            return n;
    return -1;
}

bool CAccAbacusGame::OnMouseClick(mw::core::CPointF point)
{
    if (!m_View || !AreConditionsMet())
        return false;
    mw::core::CPointF scene;
    if (!ToScene(m_View, point, scene))
        return false;
    // Checked before the beads, so the answer object wins where they overlap; returning false
    // leaves the click to the scene.
    if (m_Answer && HitsObject(m_Answer, scene))
        return false;
    const int n = CellAt(scene);
    if (n < 0)
        return false;
    // A click on a bead that still turns changes nothing, and must not
    // forget a turn that an earlier click started.
    if (StartStep(m_Cells[size_t(n)]))
        m_StepPending = true;
    // A click on a bead that is still turning also plays the sound and counts as handled.
    PlaySound(m_ClickSound);
    return true;
}

bool CAccAbacusGame::OnMouseMove(mw::core::CPointF point)
{
    if (!m_View || !AreConditionsMet() || m_FinalMs >= 0)
        return false;
    mw::core::CPointF scene;
    if (!ToScene(m_View, point, scene))
        return false;
    const int n = CellAt(scene);
    if (n >= 0)
    {
        SetMinigameCursor(true);
        m_Glow.SetPosition(m_Cells[size_t(n)].centre);
        m_GlowShown = true;
        // The sound greets the pointer coming onto the beads, not each bead.
        if (!m_OverCell)
            PlaySound(m_MoveSound);
        m_OverCell = true;
        return true;
    }
    m_GlowShown = false;
    SetMinigameCursor(false);
    m_OverCell = false;
    // Over the answer object the move is reported as handled, although the hand cursor and the
    // glow are off.
    return m_Answer && HitsObject(m_Answer, scene);
}

void CAccAbacusGame::SaveState(qe::CStateWriter& writer)
{
    // A turn in progress is not saved: the board changes only when a turn ends, so such a bead
    // comes back in its old colour.
    m_Board.SaveState(writer);
}

bool CAccAbacusGame::LoadState(qe::CStateReader& reader)
{
    // On failure the beads are left as they are. On success any running turn or loop is dropped
    // and each bead rests on the clip of its loaded colour.
    if (!m_Board.LoadState(reader))
        return false;
    for (size_t n = 0; n < m_Cells.size(); ++n)
    {
        Cell& cell = m_Cells[n];
        cell.shown = m_Board.GetState(int32_t(n));
        cell.stepMs = -1;
        cell.looping = false;
        if (auto* clip = cell.steps[size_t(cell.shown)].GetClip())
            clip->Stop();
    }
    // A frame saved solved goes on to its closing animation.
    m_StepPending = m_FinalMs < 0;
    return true;
}

// Logs each bead's place and size, as "bead_00" to "bead_41", taken from its first clip. It runs
// after attaching, resizing and loading, the points where the layout can change, and does nothing
// without a view.
void CAccAbacusGame::LogParts() const
{
    if (!m_View)
        return;
    for (int n = 0; n < kCells; ++n)
    {
        const CSelfScalingClip& bead = m_Cells[size_t(n)].steps[0];
        // A bead whose clip has no rectangle is left out, but the numbers of the others don't
        // shift.
        if (!bead.GetRect())
            continue;
        const CScreenPlacement& box = bead.GetRect()->GetLogical();
        char id[16];
        std::snprintf(id, sizeof id, "bead_%02d", n);
        LogMinigamePart(m_View, id, box.centre, {box.width, box.height});
    }
    mw::core::CLog::GetInstance().Flush();
}

} // namespace game
