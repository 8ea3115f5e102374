#pragma once

#include <array>
#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/SelfScalingClip.h"
#include "game/minigames/CellBoard.h"
#include "game/minigames/Minigame.h"

namespace qe
{
class CImageObject;
}

namespace game
{

// The counting frame: 42 beads in 7 columns and 6 rows, each red, white or
// black. A click turns a bead one colour on (red, white, black, red ...) in
// a 300 ms step; the frame is solved when every bead shows its target
// colour, and completes once the closing animation has run. The scene's
// answer object stays clickable for the scene's own scripts. This is the one
// minigame the manager offers the mouse before the HUD.
class CAccAbacusGame : public CMinigame
{
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 6;
    static constexpr int kCells = kColumns * kRows;
    static constexpr int kColours = 3;
    static constexpr int32_t kStepMs = 300;

    CAccAbacusGame() = default;
    ~CAccAbacusGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    // From the next update on, every wrong bead turns until all match.
    void Skip() override;
    void Attach(qe::CSceneView& view) override;
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    // The beads' colours, so that a restored game goes on where it was.
    void SaveState(qe::CStateWriter& writer) override;
    bool LoadState(qe::CStateReader& reader) override;

    // Colour index of the bead (0 red, 1 white, 2 black).
    int32_t GetColour(int cell) const { return m_Board.GetState(cell); }
    int32_t GetTarget(int cell) const { return m_Board.GetTarget(cell); }
    // The bead's turn still runs.
    bool IsTurning(int cell) const { return m_Cells[size_t(cell)].stepMs != -1; }
    // The bead's centre in scene units.
    mw::core::CPointF GetCellCentre(int cell) const { return m_Cells[size_t(cell)].centre; }
    // Milliseconds of the closing animation; -1 until the frame is solved.
    int32_t GetFinalMs() const { return m_FinalMs; }
    bool IsAutoSolving() const { return m_AutoSolve; }
    bool IsGlowShown() const { return m_GlowShown; }

protected:
    void LoadSettings() override;

private:
    struct Cell
    {
        // Index 0 "red_in_white", 1 "white_in_black", 2 "black_in_red": the
        // clip of a colour starts on that colour and turns into the next.
        std::array<CSelfScalingClip, kColours> steps;
        CSelfScalingClip loop;
        mw::core::CPointF centre;
        // Which clip shows: the colour while playing; in the closing
        // animation it runs on to 3, where the bead loops.
        int32_t shown = 0;
        // -1 idle.
        int32_t stepMs = -1;
        bool looping = false;
        // The bead takes part in the closing animation (its target is not white).
        bool final = false;
    };

    // False (nothing happens) while the bead still turns.
    bool StartStep(Cell& cell);
    void WinTest();
    void ClosingStep(Cell& cell, int32_t ms);
    // The first bead whose first clip holds the scene point; -1 for none.
    int CellAt(mw::core::CPointF scenePoint) const;
    // Every clip of the minigame, for the layout.
    template <typename F>
    void ForEachClip(F act);
    void Place(CSelfScalingClip& clip, const mw::core::CFixedString& name, mw::core::CPointF at);
    void LogParts() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    std::array<Cell, kCells> m_Cells;
    // Colours and targets of the beads.
    CCellBoard m_Board;
    CSelfScalingClip m_Glow;
    CSelfScalingClip m_Final;
    bool m_GlowShown = false;
    // The pointer was over a bead at the last move.
    bool m_OverCell = false;
    // The scene's; not owned. Clicks on it go on to the scene.
    qe::CImageObject* m_Answer = nullptr;
    mw::core::CFixedString88 m_ClickSound;
    mw::core::CFixedString88 m_MoveSound;
    // -1 until solved.
    int32_t m_FinalMs = -1;
    int32_t m_FinalTimeMs = 0;
    // Beads of this colour index stay still in the closing animation.
    int32_t m_StillColour = -1;
    // A bead was turned: the win test runs once every turn has ended.
    bool m_StepPending = false;
    bool m_AutoSolve = false;
    // The closing animation has completed the block.
    bool m_Closed = false;
    int32_t m_Width = 1920;
    int32_t m_Height = 1080;
    float m_Scale = 1.0f;
};

} // namespace game
