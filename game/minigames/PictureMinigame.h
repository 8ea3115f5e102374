#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/minigames/Minigame.h"

namespace qe
{
class CAreaObject;
class CClipObject;
class CGroupObject;
class CSceneObject;
} // namespace qe

namespace game
{

// A picture with moving parts, made of objects of its scene: a boat sails
// over a 3 x 3 reef (a click on a stone flips it and its four neighbours up
// or down; the boat passes only stones that are down), a moon/sun switch, a
// lever of four positions that turns a figure and its ray, and a key taken
// from a frame on the cursor into a lock, where it turns a row of beasts.
// Solved when the boat is in the top-right cell, the lever stands in an odd
// position, the switch is on, beast "02" shows and the key is in the lock.
class CPictureMinigame : public CMinigame
{
public:
    static constexpr int kCells = 9;
    // Where the boat starts and where it must reach.
    static constexpr int kBoatStart = 6;
    static constexpr int kBoatTarget = 2;
    static constexpr int32_t kOpenKeyMs = 1000;
    static constexpr int32_t kKeyInsertMs = 500;
    static constexpr int32_t kBeastMs = 700;
    static constexpr int32_t kMoonSunMs = 1000;
    static constexpr int32_t kBoatStepMs = 500;
    static constexpr int32_t kFinalMs = 1500;
    static constexpr int32_t kStartMs = 5000;
    // Lines of the string table the picture says.
    static constexpr int32_t kNeedKeyText = 1654;
    static constexpr int32_t kFigureText = 1659;
    static constexpr int32_t kBoatText = 1660;
    // The game event fired once the start phase is over.
    static constexpr int32_t kStartedEvent = 36;

    CPictureMinigame() = default;
    ~CPictureMinigame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    // Puts the lever and the switch right and completes once the lever has
    // eased into place (at once when nothing had to move).
    void Skip() override;
    void Attach(qe::CSceneView& view) override;
    // A key on the cursor goes back to the frame; the boat is unselected.
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    // The done flag, the switch and the beast shown; the rest lives in the
    // scene's own objects.
    void SaveState(qe::CStateWriter& writer) override;
    // Refuses a flag that is not 0 or 1 and a beast the picture does not
    // have; a restored done flag skips.
    bool LoadState(qe::CStateReader& reader) override;

    bool IsSetUp() const { return m_SetUp; }
    bool IsDone() const { return m_Done; }
    bool IsSwitchOn() const { return m_Switch != 0; }
    int32_t GetBeast() const { return m_Beast; }
    int GetBoatCell() const { return m_BoatRow * 3 + m_BoatColumn; }
    bool IsBoatSelected() const { return m_BoatSelected; }
    const std::vector<int>& GetPath() const { return m_Path; }
    int32_t GetLeverPosition() const { return m_LeverPosition; }
    float GetLeverAngle() const { return m_LeverAngle; }
    int32_t GetFinalClock() const { return m_FinalClockMs; }
    bool IsStartEventFired() const { return m_StartFired; }
    bool IsStoneUp(int cell) const;
    // The cells from the first step to the target over stones that are
    // down; empty when the target is up or cannot be reached.
    std::vector<int> FindPath(int from, int to) const;

protected:
    void LoadSettings() override;

private:
    void SetLeverPosition(int32_t position);
    void ApplySwitch();
    void TurnFigure(float leverAngle, bool rightToo);
    void ShowHighlights();
    void HideHighlights();
    void FlipStone(int cell);
    void ClickStone(int cell);
    void ShowBeast(int32_t index);
    void ReturnKey();
    void WinTest();
    // The click's own handling; true when taken.
    bool Click(mw::core::CPointF scene, mw::core::CPointF screen);
    // The stone area under the scene point, -1 for none.
    int StoneAreaAt(mw::core::CPointF scene) const;
    // The stone of the cell, or null.
    qe::CSceneObject* Stone(int cell) const;
    bool TakesInput() const;
    void ShowText(int32_t stringId) const;
    void LogParts() const;
    // The frame's steps (Update without the log).
    void Advance(int32_t ms);
    // Logs the boat, lever, switch, key and beast whenever one of them (or
    // whether a click is taken) changes.
    void LogState();

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;

    // Objects of the scene (not owned); null until set up.
    qe::CAreaObject* m_ZoomCursor = nullptr;
    qe::CSceneObject* m_ZoomTest = nullptr;
    qe::CAreaObject* m_MoonSunArea = nullptr;
    qe::CAreaObject* m_LeverArea = nullptr;
    qe::CClipObject* m_LeverArt = nullptr;
    qe::CGroupObject* m_Figure = nullptr;
    qe::CAreaObject* m_KeyArea = nullptr;
    qe::CAreaObject* m_FrameArea = nullptr;
    qe::CClipObject* m_KeyInLock = nullptr;
    qe::CGroupObject* m_Beasts = nullptr;
    qe::CSceneObject* m_StartBeast = nullptr;
    qe::CGroupObject* m_MoonSun = nullptr;
    qe::CGroupObject* m_MoonSunLever = nullptr;
    qe::CGroupObject* m_StoneArt = nullptr;
    qe::CGroupObject* m_StoneAreas = nullptr;
    qe::CGroupObject* m_Door = nullptr;
    qe::CSceneObject* m_KeyInFrame = nullptr;
    qe::CSceneObject* m_FrameCover = nullptr;
    qe::CSceneObject* m_KeyOnCursor = nullptr;
    qe::CGroupObject* m_Ship = nullptr;
    qe::CClipObject* m_ShipGlow = nullptr;
    qe::CClipObject* m_InsertKey = nullptr;
    qe::CClipObject* m_OpenKey = nullptr;
    qe::CClipObject* m_CloseDoor = nullptr;
    qe::CSceneObject* m_BlockArt = nullptr;
    qe::CAreaObject* m_SayArea = nullptr;
    qe::CGroupObject* m_BoatLights = nullptr;

    mw::core::CFixedString88 m_BoatClickSound;
    mw::core::CFixedString88 m_BoatMoveSound;
    mw::core::CFixedString88 m_KeyInsertSound;
    mw::core::CFixedString88 m_ReefClickSound;
    // Read and never played.
    mw::core::CFixedString88 m_RotateLeverSound;
    mw::core::CFixedString88 m_LeverSound;

    int m_BoatColumn = 0;
    int m_BoatRow = 2;
    // 0 off, 1 on.
    uint8_t m_Switch = 0;
    int32_t m_Beast = 3;
    bool m_BoatSelected = false;
    // Per cell, its grid neighbours.
    std::array<std::vector<int>, kCells> m_Neighbours;
    // The cells the boat still has to sail through, next first.
    std::vector<int> m_Path;
    // Radians; it eases towards the position's angle.
    float m_LeverAngle = 0.0f;
    int32_t m_LeverPosition = 2;
    // Clocks in ms, -1 idle.
    int32_t m_OpenKeyClockMs = -1;
    int32_t m_KeyInsertClockMs = -1;
    int32_t m_BeastClockMs = -1;
    int32_t m_MoonSunClockMs = -1;
    int32_t m_BoatStepClockMs = -1;
    int32_t m_FinalClockMs = -1;
    int32_t m_StartClockMs = -1;
    // 0..255.
    int32_t m_RayAlpha = 0;
    int32_t m_GlowAlpha = 0;
    bool m_StartFired = false;
    bool m_SkipPending = false;
    // The settings were read with the block's conditions met.
    bool m_SetUp = false;
    bool m_Done = false;
    // The final clock has completed the block.
    bool m_Closed = false;
    // The last state logged.
    std::string m_LastState;
};

} // namespace game
