#pragma once

#include <array>
#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameKit.h"
#include "game/minigames/SwapPair.h"

namespace qe
{
class CAreaObject;
class CImageObject;
} // namespace qe

namespace game
{

// The kitchen's tiles ("kitchen_game"): eight details stand in four rows of
// two areas, each with a number on its left and right side; twelve chips
// stand before, between and after the rows, each with two numbers, and
// light up while the details beside them show the same numbers. Clicking
// one detail and then another swaps them in a one-second slide; the puzzle
// is solved when all twelve chips are lit after a slide. A reset button
// slides every detail back to the area it started in.
//
// Settings: "properties/minigames/" + `settings`; under the document's first
// element `Details` (8: `image`, `light`, `left_ind`, `right_ind`), `Chips`
// (12: `light_image`, `left_ind`, `right_ind`), `Areas` (8: `area`),
// `Sounds` (`on_move`, `on_click`, `on_reset_move`, `on_reset_click`,
// `on_detail_move`) and `ResetButton` (`group`, and the ids of its children
// `area`, `overed`, `pressed`). Other counts are reported and leave the
// puzzle without pieces. Nothing is saved: a restored game starts again
// from the starting arrangement.
class CKitchenGame : public CMinigame
{
public:
    static constexpr int32_t kDetails = 8;
    static constexpr int32_t kRows = 4;
    static constexpr int32_t kChips = 12;
    static constexpr int32_t kSlideMs = 1000;
    // Moves are followed only over this band of scene x.
    static constexpr float kMoveLeft = 270.0f;
    static constexpr float kMoveRight = 1619.0f;

    CKitchenGame();
    ~CKitchenGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    // Slides every detail that is not where the numbers want it; the block
    // completes when that slide ends, or at once when nothing has to move.
    void Skip() override;
    void Attach(qe::CSceneView& view) override;
    void Detach() override { m_View = nullptr; }
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;

    bool IsLoaded() const { return m_Loaded; }
    // The detail standing in the area (0..7).
    int32_t GetDetailIn(int32_t area) const { return m_Arrangement[size_t(area)]; }
    bool IsChipLit(int32_t chip) const { return m_Lit[size_t(chip)]; }
    bool IsSliding() const { return m_Slide.IsRunning(); }
    // -1 when none.
    int32_t GetSelected() const { return m_Choice.GetFirst(); }
    // Runs the light test; true when all twelve chips are lit.
    bool TestLights();

    // For each area the detail the chips' numbers want there, as a
    // permutation: the detail already standing in an area is kept when it
    // fits. False when the numbers allow no such arrangement.
    bool FindSolution(std::array<int32_t, kDetails>& solution) const;

protected:
    void LoadSettings() override;

private:
    struct SDetail
    {
        qe::CImageObject* image = nullptr;
        // Shown while selected; may be null.
        qe::CSceneObject* light = nullptr;
        mw::core::CPointF current;
        mw::core::CPointF target;
        int32_t left = 0;
        int32_t right = 0;
        bool sliding = false;
    };
    struct SChip
    {
        qe::CSceneObject* light = nullptr;
        int32_t left = 0;
        int32_t right = 0;
    };

    // Slides the detail from where it stands to `to`.
    void SlideTo(SDetail& detail, mw::core::CPointF to);
    void EndSlide();
    void Unselect();
    // The area (0..7) under a scene point; -1 for none.
    int32_t AreaAt(mw::core::CPointF scene) const;
    void LogParts() const;

    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    mw::core::CFixedString88 m_SoundMove;
    mw::core::CFixedString88 m_SoundClick;
    mw::core::CFixedString88 m_SoundResetMove;
    mw::core::CFixedString88 m_SoundResetClick;
    mw::core::CFixedString88 m_SoundDetailMove;
    // The pointer is over an area, over the reset button.
    CHoverLatch m_AreaHover;
    CHoverLatch m_ResetHover;
    std::array<SDetail, kDetails> m_Details{};
    std::array<SChip, kChips> m_Chips{};
    std::array<bool, kChips> m_Lit{};
    // The scene's objects, or its placeholders.
    std::array<qe::CAreaObject*, kDetails> m_Areas{};
    // Where each area's detail stands at rest: the start positions.
    std::array<mw::core::CPointF, kDetails> m_AreaPositions{};
    // The detail in each area; the start is detail n in area n.
    std::array<int32_t, kDetails> m_Arrangement{};
    qe::CSceneObject* m_ResetArea = nullptr;
    qe::CSceneObject* m_ResetOvered = nullptr;
    qe::CSceneObject* m_ResetPressed = nullptr;
    // The first of the pair is the selected area.
    CSwapChoice m_Choice;
    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    CSwapClock m_Slide;
    bool m_Loaded = false;
};

} // namespace game
