#pragma once

#include <array>
#include <cstdint>

#include "core/FixedString.h"
#include "game/minigames/CellBoard.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameKit.h"

namespace qe
{
class CAreaObject;
class CClipObject;
class CGroupObject;
class CImageObject;
} // namespace qe

namespace game
{

// The archive's sixteen turning plates ("archive_plate"). Each plate is a
// pair of clips of the scene, its true face and its false face, of which one
// is shown; a click turns a plate over in a second. The puzzle is solved
// once every plate shows its false face and none is turning. The break
// button turns every plate that differs from the layout the puzzle started
// with back to that layout. The minigame draws nothing itself.
//
// Block keys: `click_areas`, `true_group`, `false_group` (groups whose
// children "01".."16" are the plates' areas and clips), `break_area`,
// `button_group` (with the images `over` and `press`) and `settings` (a file
// below "properties/minigames/" whose "Settings" holds the sounds
// `sound_button_click`, `sound_button_move` and `sound_rotate`).
//
// The current faces live in the scene objects' visibility, which the quest
// saves; the minigame saves the start layout (16 x i32, 0 or 1).
class CArchivePlateGame : public CMinigame
{
public:
    static constexpr int32_t kPlates = 16;
    static constexpr int32_t kTurnMs = 1000;
    static constexpr int32_t kButtonMs = 1000;

    CArchivePlateGame();
    ~CArchivePlateGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override { Complete(); }
    void Attach(qe::CSceneView& view) override;
    // Finishes the turns under way, so that each plate rests on a face.
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override { (void)renderer; }
    // Never takes the click: the scene sees it too.
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    void SaveState(qe::CStateWriter& writer) override;
    // False for fewer than 16 values or a value other than 0 or 1.
    bool LoadState(qe::CStateReader& reader) override;

    // 1 while the plate (0..15) shows its true face, 0 for its false face.
    int32_t GetFace(int32_t plate) const { return m_Board.GetState(plate); }
    int32_t GetStartFace(int32_t plate) const { return m_Board.GetStart(plate); }
    bool IsTurning(int32_t plate) const { return m_TurnMs[size_t(plate)] >= 0; }
    bool IsButtonBusy() const { return m_ButtonMs >= 0; }

protected:
    void LoadSettings() override;

private:
    void Turn(size_t plate);
    // The turn is over: both clips swap their hidden flags and the face flips.
    void EndTurn(size_t plate);
    // Holds both clips at rest: the true one at its start, the false one at its end.
    void Rest(size_t plate);
    void TestWin();
    bool AnyTurning() const;
    void LogParts() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    // The scene's objects, or its placeholders; null until loaded.
    std::array<qe::CClipObject*, kPlates> m_TrueClips{};
    std::array<qe::CClipObject*, kPlates> m_FalseClips{};
    std::array<qe::CAreaObject*, kPlates> m_Areas{};
    qe::CAreaObject* m_BreakArea = nullptr;
    qe::CSceneObject* m_Over = nullptr;
    qe::CSceneObject* m_Press = nullptr;
    // A cell per plate: 1 true face, 0 false face; every target 0. Until the
    // settings are loaded every plate counts as unsolved.
    CCellBoard m_Board;
    bool m_Loaded = false;
    // -1 while idle.
    std::array<int32_t, kPlates> m_TurnMs{};
    int32_t m_ButtonMs = -1;
    CHoverLatch m_ButtonHover;
    mw::core::CFixedString88 m_SoundButtonClick;
    mw::core::CFixedString88 m_SoundButtonMove;
    mw::core::CFixedString88 m_SoundRotate;
};

} // namespace game
