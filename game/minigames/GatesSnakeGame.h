#pragma once

#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/Fader.h"
#include "game/minigames/Arrangement.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameKit.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace qe
{
class CClipObject;
class CGroupObject;
} // namespace qe

namespace game
{

// The gates snake ("gates_snake_game"): chips lie on a field of rows and
// columns inside a one-cell empty border. Buttons beside the field push a
// whole row or column one cell in 500 ms, moving their levers; a line moves
// only while it is complete and the border cell at its far end is free, so
// each line stands centred or one cell off to either side. Marked chips must
// come to rest on their target cells, which lights their rays; the puzzle is
// won when every target holds a marked chip. The reset button fades the field
// out, puts the start back and fades it in. No music; the minigame draws
// nothing itself.
//
// Settings: "properties/minigames/" + the block key `settings`; below the
// root `Settings` (`field_size` rows and columns, `chip_offset`, `reset_time`,
// `final_ray`), `Sounds`, `WinChips` (`start_pos`, `end_pos` as row and
// column counting the border, `light_ray`, `red_obj`, `green_obj`,
// `light_chip`), `Lines` (each a row's group of chips "01", "02", ...),
// `ButtonsUp`, `ButtonsDown`, `ButtonsLeft`, `ButtonsRight` (each a group
// with "normal", "on", "press" and "lever"; the n-th pushes line n) and
// `ResetButton`. A field larger than 5 x 5 chips, lines, chips or buttons
// beyond it and marks outside it are reported and left out. Nothing is saved.
class CGatesSnakeGame : public CMinigame
{
public:
    static constexpr int32_t kMaxCells = 5;
    static constexpr int32_t kPushMs = 500;

    enum EDirection : int32_t
    {
        Up = 0,
        Down = 1,
        Left = 2,
        Right = 3,
    };
    enum EButtonState : int32_t
    {
        Idle = 0,
        Hovered = 1,
        Blocked = 2,
    };

    CGatesSnakeGame();
    ~CGatesSnakeGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    // Completes with the field as it stands.
    void Skip() override { Complete(); }
    void Attach(qe::CSceneView& view) override;
    void Detach() override { m_View = nullptr; }
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override { (void)renderer; }
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;

    int32_t GetRows() const { return m_Rows; }
    int32_t GetColumns() const { return m_Columns; }
    // The chip in a cell (row and column counting the border): its number in
    // loading order, or -1 for an empty cell or one outside the field.
    int32_t ChipAt(int32_t row, int32_t column) const;
    const CArrangement& GetBoard() const { return m_Board; }
    size_t GetButtonCount() const { return m_Buttons.size(); }
    int32_t GetButtonState(size_t button) const { return m_Buttons[button].State; }
    size_t GetWinChipCount() const { return m_WinChips.size(); }
    bool IsLit(size_t winChip) const { return m_WinChips[winChip].Lit; }
    bool IsPushing() const { return m_PushMs >= 0; }
    const CFader& GetResetFader() const { return m_ResetFader; }
    // Whether the button's push may run now.
    bool MayPush(size_t button) const;

protected:
    void LoadSettings() override;

private:
    struct CButton
    {
        // The id of its group of looks.
        mw::core::CFixedString88 Id;
        int32_t State = Idle;
        qe::CSceneObject* Normal = nullptr;
        qe::CSceneObject* On = nullptr;
        qe::CSceneObject* Press = nullptr;
        qe::CSceneObject* Lever = nullptr;
        mw::core::CPointF LeverHome;
        // Where the lever's last slide started and ends.
        mw::core::CPointF LeverStart;
        mw::core::CPointF LeverEnd;
        CSlide LeverSlide{kPushMs, EEase::Linear, ESample::AfterStep};
        // chip_offset times the direction.
        mw::core::CPointF PushOffset;
        // 1 .. rows or columns.
        int32_t Line = 0;
        int32_t Direction = Up;
    };
    struct CWinChip
    {
        int32_t StartRow = 0, StartColumn = 0, TargetRow = 0, TargetColumn = 0;
        qe::CClipObject* Ray = nullptr;
        qe::CClipObject* Unlit = nullptr;
        qe::CClipObject* LitMark = nullptr;
        qe::CClipObject* Highlight = nullptr;
        bool Lit = false;
    };

    int32_t Cell(int32_t row, int32_t column) const { return row * (m_Columns + 2) + column; }
    bool InField(int32_t row, int32_t column) const
    {
        return row >= 0 && row < m_Rows + 2 && column >= 0 && column < m_Columns + 2;
    }
    // The cells of the button's line from the near end to the far end of its push.
    std::vector<int32_t> LineOf(const CButton& button) const;
    void ReadField(const mw::core::CSettingsGroup& settings);
    void ReadWinChips(const mw::core::CSettingsGroup& winChips);
    void ReadLines(const mw::core::CSettingsGroup& lines);
    void ReadButtons(const mw::core::CSettingsGroup& buttons, int32_t direction);
    void Press(size_t button);
    void SlideLever(CButton& button, mw::core::CPointF by, int32_t ms);
    void ShowLook(CButton& button, int32_t state);
    void RefreshButtons();
    void LightTest();
    void RestoreStart();
    void SetFieldAlpha(float alpha);
    void LogParts() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    // Chip cells; the field has a border cell more on every side.
    int32_t m_Rows = 0;
    int32_t m_Columns = 0;
    mw::core::CPointF m_ChipOffset;
    int32_t m_ResetMs = 0;
    qe::CClipObject* m_FinalRay = nullptr;
    mw::core::CFixedString88 m_SoundMoveButton;
    mw::core::CFixedString88 m_SoundClickButton;
    mw::core::CFixedString88 m_SoundMoveReset;
    mw::core::CFixedString88 m_SoundClickReset;
    // Chip n's object, its position as loaded, and whether it is marked.
    std::vector<qe::CSceneObject*> m_Chips;
    std::vector<mw::core::CPointF> m_ChipHomes;
    std::vector<bool> m_Marked;
    // The chips over the field's cells; its start is the starting field.
    CArrangement m_Board;
    // The slide of the pushed line's chips.
    CSlide m_Slide{kPushMs, EEase::Linear, ESample::AfterStep};
    std::vector<CWinChip> m_WinChips;
    std::vector<CButton> m_Buttons;
    CButton m_Reset;
    // Counts down from kPushMs; -1 while idle.
    int32_t m_PushMs = -1;
    CFader m_ResetFader;
    // A reset fade is on its way out; the start comes back once it is hidden.
    bool m_ResetPending = false;
    CHoverLatch m_ButtonHover;
    CHoverLatch m_ResetHover;
};

} // namespace game
