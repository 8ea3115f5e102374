/*
 * Slides whole lines of chips across a bordered grid and lights a ray wherever a marked chip rests
 * on a target. Loading turns the settings into a board of cells plus arrays indexed by chip
 * number; the rules consult the board, and the scene objects follow it. A click changes the board
 * at once, then Update moves chips and levers over the next frames and, when the countdown ends,
 * refreshes the buttons and tests the lights. A reset fades the field out first, so the board
 * returns to its start unseen.
 */
#include "game/minigames/GatesSnakeGame.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/hud/DrawingHelpers.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"

namespace game
{

namespace
{

const mw::core::CSettingsGroup& ChildOf(const mw::core::CSettingsGroup& group, const char* name)
{
    return group.GetChild(mw::core::CFixedString88(name));
}

mw::core::CPointF PositionOf(const qe::CSceneObject* object)
{
    mw::core::CPointF at;
    if (object)
        GetSceneObjectPosition(at, *object);
    return at;
}

void MoveObject(qe::CSceneObject* object, mw::core::CPointF at)
{
    if (object)
        SetSceneObjectPositionF(*object, at.x, at.y);
}

// The ray and the final ray start from their beginning when they come into view.
void ShowPlaying(qe::CClipObject* clip, bool shown)
{
    if (!clip)
        return;
    // Play is called on the change from hidden to shown alone, so a LightTest that finds a ray
    // already lit does not restart it.
    if (shown && clip->HasStateFlag(qe::StateHidden))
        clip->Play();
    SetShown(clip, shown);
}

// Both tables are indexed by EDirection, so their order has to stay Up, Down, Left, Right. Up is a
// negative y.
constexpr mw::core::CPointF kDirections[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
constexpr const char* kButtonGroups[] = {"ButtonsUp", "ButtonsDown", "ButtonsLeft", "ButtonsRight"};

} // namespace

CGatesSnakeGame::CGatesSnakeGame() = default;
CGatesSnakeGame::~CGatesSnakeGame() = default;

qe::CSceneObject* CGatesSnakeGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

int32_t CGatesSnakeGame::ChipAt(int32_t row, int32_t column) const
{
    // Cell gives a plausible index for a bad column too, so the bounds come first: with 3 columns,
    // row 1 column 5 would be cell 10, which is row 2 column 0.
    return InField(row, column) ? m_Board.GetPart(Cell(row, column)) : -1;
}

void CGatesSnakeGame::LoadSettings()
{
    qe::CScene* scene = GetScene();
    if (!scene)
        return;
    m_ResetFader.Show();
    CMinigameSettings settings;
    settings.LoadFile(GetBlockValue("settings"));
    const mw::core::CSettingsGroup& root = settings.Root();
    // The field comes first: marks and lines are checked against its size, and the buttons build
    // their push offsets from chip_offset.
    ReadField(ChildOf(root, "Settings"));
    const mw::core::CSettingsGroup& sounds = ChildOf(root, "Sounds");
    m_SoundMoveButton = NameOf(sounds, "on_move_button");
    m_SoundClickButton = NameOf(sounds, "on_click_button");
    m_SoundMoveReset = NameOf(sounds, "on_move_reset");
    m_SoundClickReset = NameOf(sounds, "on_click_reset");
    ReadWinChips(ChildOf(root, "WinChips"));
    ReadLines(ChildOf(root, "Lines"));
    for (int32_t direction : {Up, Down, Left, Right})
        ReadButtons(ChildOf(root, kButtonGroups[direction]), direction);
    // The file gives marks by cell, but they are kept by chip number so that a mark travels with
    // its chip. This needs the lines already read; a start on an empty cell marks nothing.
    for (const CWinChip& mark : m_WinChips)
    {
        const int32_t chip = ChipAt(mark.StartRow, mark.StartColumn);
        if (chip >= 0)
            m_Marked[size_t(chip)] = true;
    }
    m_Reset.Id = NameOf(ChildOf(root, "ResetButton"), "name");
    qe::CGroupObject* reset = scene->GetGroupObject(m_Reset.Id);
    m_Reset.Normal = FindChildOf(reset, "normal");
    m_Reset.On = FindChildOf(reset, "on");
    m_Reset.Press = FindChildOf(reset, "press");
    ShowLook(m_Reset, Idle);
    LogParts();
    LightTest();
}

void CGatesSnakeGame::ReadField(const mw::core::CSettingsGroup& settings)
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    const CPointI size = ReadIntPair(ValueOf(settings, "field_size"));
    m_Rows = std::clamp(size.x, 0, kMaxCells);
    m_Columns = std::clamp(size.y, 0, kMaxCells);
    if (m_Rows != size.x || m_Columns != size.y)
        log.Print("game", 3, "gates snake: a field of %d x %d chips, not 1..5 each; %d x %d is used", int(size.x),
                  int(size.y), int(m_Rows), int(m_Columns));
    // One zero dimension makes both zero, so testing m_Rows alone tells whether there is a field.
    if (m_Rows == 0 || m_Columns == 0)
        m_Rows = m_Columns = 0;
    m_ChipOffset = ReadFloatPair(ValueOf(settings, "chip_offset"));
    m_ResetMs = std::max(ReadInt(ValueOf(settings, "reset_time")), 0);
    m_FinalRay = GetScene()->GetClipObject(NameOf(settings, "final_ray"));
    if (m_Rows > 0)
    {
        // The border is included: 3 x 3 chips give 5 x 5 = 25 cells, each -1 for empty. ReadLines
        // copies this board and fills in the chips.
        const std::vector<int32_t> empty(size_t((m_Rows + 2) * (m_Columns + 2)), -1);
        m_Board.Reset(0, empty);
    }
}

void CGatesSnakeGame::ReadWinChips(const mw::core::CSettingsGroup& winChips)
{
    qe::CScene* scene = GetScene();
    for (const auto& entry : winChips.GetChildren())
    {
        CWinChip mark;
        const CPointI start = ReadIntPair(ValueOf(*entry, "start_pos"));
        const CPointI target = ReadIntPair(ValueOf(*entry, "end_pos"));
        mark.StartRow = start.x;
        mark.StartColumn = start.y;
        mark.TargetRow = target.x;
        mark.TargetColumn = target.y;
        mark.Ray = scene->GetClipObject(NameOf(*entry, "light_ray"));
        mark.Unlit = scene->GetClipObject(NameOf(*entry, "red_obj"));
        mark.LitMark = scene->GetClipObject(NameOf(*entry, "green_obj"));
        mark.Highlight = scene->GetClipObject(NameOf(*entry, "light_chip"));
        // The looks are set before the range check, so a mark that is left out still shows its
        // unlit object.
        SetShown(mark.Ray, false);
        SetShown(mark.LitMark, false);
        SetShown(mark.Highlight, false);
        SetShown(mark.Unlit, true);
        if (!InField(mark.StartRow, mark.StartColumn) || !InField(mark.TargetRow, mark.TargetColumn))
        {
            mw::core::CLog::GetInstance().Print(
                "game", 3, "gates snake: a marked chip from %d %d to %d %d lies outside the field; it is left out",
                int(start.x), int(start.y), int(target.x), int(target.y));
            continue;
        }
        m_WinChips.push_back(mark);
    }
}

void CGatesSnakeGame::ReadLines(const mw::core::CSettingsGroup& lines)
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    std::vector<int32_t> chipOnCell(m_Board.GetPartOnPlace().begin(), m_Board.GetPartOnPlace().end());
    int32_t row = 0;
    for (const auto& entry : lines.GetChildren())
    {
        if (++row > m_Rows)
        {
            log.Print("game", 3, "gates snake: line %d lies beyond the field's %d rows; it is left out", int(row),
                      int(m_Rows));
            continue;
        }
        qe::CGroupObject* group = GetScene()->GetGroupObject(NameOf(*entry, "name"));
        const int32_t chips = int32_t(group->GetChildCount());
        for (int32_t column = 1; column <= chips; ++column)
        {
            mw::core::CFixedString88 id;
            // A missing id leaves its cell empty and uses up no chip number, so the numbering
            // stays without gaps.
            FormatId(id, "%02i", int(column));
            qe::CSceneObject* chip = group->FindChild(id);
            if (!chip)
                continue;
            if (column > m_Columns)
            {
                log.Print("game", 3, "gates snake: chip %02d of line %d lies beyond the field's %d columns; it is left out",
                          int(column), int(row), int(m_Columns));
                continue;
            }
            // The chip's number is the size before the push_back; the three vectors grow together
            // so that one number indexes them all. In a 3 x 3 field, row 2 column 1 is cell 2 * 5
            // + 1 = 11.
            chipOnCell[size_t(Cell(row, column))] = int32_t(m_Chips.size());
            m_Chips.push_back(chip);
            m_ChipHomes.push_back(PositionOf(chip));
            m_Marked.push_back(false);
        }
    }
    if (m_Rows > 0)
        m_Board.Reset(int32_t(m_Chips.size()), chipOnCell);
}

void CGatesSnakeGame::ReadButtons(const mw::core::CSettingsGroup& buttons, int32_t direction)
{
    const int32_t lines = direction == Up || direction == Down ? m_Columns : m_Rows;
    int32_t line = 0;
    for (const auto& entry : buttons.GetChildren())
    {
        if (++line > lines)
        {
            mw::core::CLog::GetInstance().Print("game", 3, "gates snake: button %d of %s pushes no line of the field",
                                                int(line), kButtonGroups[direction]);
            continue;
        }
        CButton button;
        button.Id = NameOf(*entry, "name");
        qe::CGroupObject* group = GetScene()->GetGroupObject(button.Id);
        button.Normal = FindChildOf(group, "normal");
        button.On = FindChildOf(group, "on");
        button.Press = FindChildOf(group, "press");
        button.Lever = FindChildOf(group, "lever");
        button.LeverHome = button.LeverStart = button.LeverEnd = PositionOf(button.Lever);
        const mw::core::CPointF unit = kDirections[direction];
        // One component of the unit is zero, so the push runs along one axis: a chip_offset of 60,
        // 50 gives the Up button 0, -50.
        button.PushOffset = {m_ChipOffset.x * unit.x, m_ChipOffset.y * unit.y};
        button.Line = line;
        button.Direction = direction;
        ShowLook(button, Idle);
        m_Buttons.push_back(button);
    }
}

std::vector<int32_t> CGatesSnakeGame::LineOf(const CButton& button) const
{
    std::vector<int32_t> cells;
    const bool across = button.Direction == Left || button.Direction == Right;
    // Both border cells belong to the line. With 3 columns, row 1 is 5 cells long: Right yields
    // cells 5 to 9 in rising order, Left the same cells from 9 down to 5.
    const int32_t length = across ? m_Columns + 2 : m_Rows + 2;
    for (int32_t i = 0; i < length; ++i)
    {
        // The push carries the chips away from the near end.
        const int32_t at = button.Direction == Right || button.Direction == Down ? i : length - 1 - i;
        cells.push_back(across ? Cell(button.Line, at) : Cell(at, button.Line));
    }
    return cells;
}

bool CGatesSnakeGame::MayPush(size_t button) const
{
    if (m_Board.GetPlaceCount() == 0)
        return false;
    const std::vector<int32_t> line = LineOf(m_Buttons[button]);
    // A complete line has two empty cells; a chip carried off by a crossing line makes it three,
    // and the push is refused. With 3 chips, a centred line may go either way, while one already
    // shifted right has its last cell taken and may only go left.
    const auto empty = std::count_if(line.begin(), line.end(), [this](int32_t cell) { return m_Board.GetPart(cell) < 0; });
    return empty == 2 && m_Board.GetPart(line.back()) < 0;
}

void CGatesSnakeGame::ShowLook(CButton& button, int32_t state)
{
    button.State = state;
    SetShown(button.Normal, state == Idle);
    SetShown(button.On, state == Hovered);
    SetShown(button.Press, state == Blocked);
}

void CGatesSnakeGame::RefreshButtons()
{
    // A hovered button also falls back to idle here; the next mouse move over it restores the
    // hover look.
    for (size_t b = 0; b < m_Buttons.size(); ++b)
        ShowLook(m_Buttons[b], MayPush(b) ? Idle : Blocked);
}

void CGatesSnakeGame::LightTest()
{
    bool anyLit = false;
    bool allLit = true;
    for (CWinChip& mark : m_WinChips)
    {
        // A target is not tied to its mark's own chip: any marked chip resting there lights it, so
        // two of them may finish on each other's targets.
        const int32_t chip = ChipAt(mark.TargetRow, mark.TargetColumn);
        mark.Lit = chip >= 0 && m_Marked[size_t(chip)];
        ShowPlaying(mark.Ray, mark.Lit);
        SetShown(mark.LitMark, mark.Lit);
        SetShown(mark.Unlit, !mark.Lit);
        SetShown(mark.Highlight, false);
        anyLit = anyLit || mark.Lit;
        allLit = allLit && mark.Lit;
    }
    ShowPlaying(m_FinalRay, anyLit);
    // The IsWon test keeps later calls, such as the one after a reset, from completing the game
    // again.
    if (allLit && !IsWon())
    {
        mw::core::CLog::GetInstance().Print("game", 1, "minigame gates snake solved");
        Skip();
    }
}

void CGatesSnakeGame::SlideLever(CButton& button, mw::core::CPointF by, int32_t ms)
{
    if (!button.Lever)
        return;
    // The slide starts from where the lever stands now, so cutting an earlier slide short causes
    // no jump.
    button.LeverStart = PositionOf(button.Lever);
    button.LeverEnd = button.LeverStart + by;
    button.LeverSlide.Start(ms);
}

void CGatesSnakeGame::Press(size_t index)
{
    CButton& button = m_Buttons[index];
    m_PushMs = kPushMs;
    SlideLever(button, button.PushOffset, kPushMs);
    // Flipping the lowest bit swaps Up 0 with Down 1 and Left 2 with Right 3. The lever at the
    // other end of the line moves by the same offset, so both keep step with the chips.
    const int32_t opposite = button.Direction ^ 1;
    for (CButton& other : m_Buttons)
        if (other.Line == button.Line && other.Direction == opposite)
            SlideLever(other, button.PushOffset, kPushMs);
    const std::vector<int32_t> line = LineOf(button);
    // The board takes the push at once while the chip objects still stand at their old places. The
    // loop below therefore finds each chip by its new cell and slides it one offset on from its
    // old position.
    m_Board.Cycle(line);
    m_Slide.Start();
    for (int32_t cell : line)
    {
        const int32_t chip = m_Board.GetPart(cell);
        if (chip < 0)
            continue;
        const mw::core::CPointF from = PositionOf(m_Chips[size_t(chip)]);
        m_Slide.Add(chip, from, from + button.PushOffset);
    }
    PlaySound(m_SoundClickButton);
    mw::core::CLog::GetInstance().Print("game", 1, "minigame gates snake push %d line %d", int(button.Direction),
                                        int(button.Line));
}

void CGatesSnakeGame::SetFieldAlpha(float alpha)
{
    for (qe::CSceneObject* chip : m_Chips)
        chip->SetAlpha(alpha);
    for (CButton& button : m_Buttons)
        if (button.Lever)
            button.Lever->SetAlpha(alpha);
}

void CGatesSnakeGame::RestoreStart()
{
    m_Board.Restart();
    // The slide stops before the chips go home, or the next Update would put them back on its
    // path.
    m_Slide.Stop();
    for (size_t chip = 0; chip < m_Chips.size(); ++chip)
        MoveObject(m_Chips[chip], m_ChipHomes[chip]);
    // Every lever goes home within a millisecond, also one caught half way
    // in a push.
    for (CButton& button : m_Buttons)
        SlideLever(button, button.LeverHome - PositionOf(button.Lever), 1);
    RefreshButtons();
    LightTest();
}

void CGatesSnakeGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    LogParts();
}

void CGatesSnakeGame::Update(int32_t ms)
{
    if (!m_View)
        return;
    // The countdown is settled before the slides are stepped. That works because RefreshButtons
    // and LightTest read the board, not the positions of the objects.
    if (m_PushMs >= 0)
    {
        m_PushMs -= std::max(ms, 0);
        if (m_PushMs <= 0)
        {
            m_PushMs = -1;
            mw::core::CLog::GetInstance().Print("game", 1, "minigame gates snake rest");
            RefreshButtons();
            LightTest();
        }
    }
    for (CButton& button : m_Buttons)
    {
        if (!button.LeverSlide.IsRunning())
            continue;
        bool landed = false;
        const float k = button.LeverSlide.Step(ms, landed);
        MoveObject(button.Lever, CSlide::At(button.LeverStart, button.LeverEnd, k));
        if (landed)
            button.LeverStart = button.LeverEnd;
    }
    if (m_Slide.IsRunning())
    {
        bool landed = false;
        const float k = m_Slide.Step(ms, landed);
        for (const CSlidePiece& piece : m_Slide.GetPieces())
            MoveObject(m_Chips[size_t(piece.Part)], m_Slide.At(piece, k));
    }
    if (m_ResetFader.IsFading())
    {
        // The alpha is applied before the fader steps, so the last value of each fade is set
        // explicitly: 1 just below, and 0 in the reset branch.
        SetFieldAlpha(float(m_ResetFader.GetAlpha()) / 255.0f);
        m_ResetFader.Update(uint32_t(std::max(ms, 0)));
        // The fade in is over: the field shows fully again.
        if (m_ResetFader.GetState() == CFader::Shown)
            SetFieldAlpha(1.0f);
    }
    // Waiting for the hidden state keeps the chips' jump home out of sight. The flag is cleared so
    // that one click restores the start once.
    if (m_ResetPending && m_ResetFader.GetState() == CFader::Hidden)
    {
        m_ResetPending = false;
        SetFieldAlpha(0.0f);
        m_ResetFader.FadeIn(m_ResetMs);
        RestoreStart();
    }
}

bool CGatesSnakeGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (!ToScene(m_View, point, scene))
        return false;
    // The reset is tested ahead of the push guard, so it can be asked for while a line still
    // slides.
    if (HitsObject(m_Reset.Normal, scene) && m_Reset.State != Blocked)
    {
        m_ResetFader.FadeOut(m_ResetMs);
        m_ResetPending = true;
        PlaySound(m_SoundClickReset);
    }
    if (m_PushMs >= 0)
        return false;
    for (size_t b = 0; b < m_Buttons.size(); ++b)
    {
        if (m_Buttons[b].State == Blocked || !HitsObject(m_Buttons[b].Normal, scene))
            continue;
        // Buttons look idle until the first push or reset tells them apart,
        // so the line test is asked here as well: a push it forbids would
        // carry a chip off the far border round to the near end.
        if (!MayPush(b))
            return false;
        Press(b);
        return true;
    }
    return false;
}

bool CGatesSnakeGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (m_PushMs >= 0 || !AreConditionsMet() || !ToScene(m_View, point, scene))
        return false;
    bool overReset = false;
    if (m_Reset.State != Blocked)
    {
        overReset = HitsObject(m_Reset.Normal, scene);
        ShowLook(m_Reset, overReset ? Hovered : Idle);
    }
    if (m_ResetHover.Hover(overReset ? 0 : -1))
        PlaySound(m_SoundMoveReset);
    int32_t over = -1;
    // Each unblocked button under the pointer takes the hover look, but the first in order decides
    // the sound, just as the first one takes a click.
    for (size_t b = 0; b < m_Buttons.size(); ++b)
    {
        CButton& button = m_Buttons[b];
        if (button.State == Blocked)
            continue;
        const bool hit = HitsObject(button.Normal, scene);
        ShowLook(button, hit ? Hovered : Idle);
        if (hit && over < 0)
            over = int32_t(b);
    }
    if (m_ButtonHover.Hover(over))
        PlaySound(m_SoundMoveButton);
    const bool taken = overReset || over >= 0;
    SetMinigameCursor(taken);
    return taken;
}

void CGatesSnakeGame::Resize(int32_t width, int32_t height, float scale)
{
    (void)width;
    (void)height;
    (void)scale;
    LogParts();
}

void CGatesSnakeGame::LogParts() const
{
    // Loading may run before a view is attached; nothing is logged then, and Attach calls this
    // again.
    if (!m_View)
        return;
    // Every button's looks are called alike, so each is logged by its group's id.
    const auto log = [this](const CButton& button) {
        if (button.Normal)
            LogMinigamePart(m_View, button.Id.view(),
                            button.Normal->GetPosition(), button.Normal->GetSize());
    };
    log(m_Reset);
    for (const CButton& button : m_Buttons)
        log(button);
}

} // namespace game
