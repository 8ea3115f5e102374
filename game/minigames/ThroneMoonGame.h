#pragma once

// The throne moon ("throne_moon_game"): notched discs lie round a throne.
// The player carries them one at a time onto the centre, where they stack,
// and turns the whole stack with two buttons. A light round the centre
// glows green while exactly one notch of the stack points at it, red while
// more do. Solved with every disc on the stack and every light green.

#include <array>
#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/minigames/CarriedPiece.h"
#include "game/minigames/Minigame.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace qe
{
class CAreaObject;
class CClipObject;
class CGroupObject;
} // namespace qe

namespace game
{

class CThroneMoonGame : public CMinigame
{
public:
    // More details than this in a file are left out (and reported).
    static constexpr size_t kMaxDetails = 10;
    // How long one press turns the stack.
    static constexpr int32_t kTurnMs = 1000;
    // The pointer carries a detail only inside this band of scene x, and the
    // corners of the carried picture stay inside the wider one.
    static constexpr float kPointerLeft = 270.0f;
    static constexpr float kPointerRight = 1619.0f;
    static constexpr float kCornerLeft = 255.0f;
    static constexpr float kCornerRight = 1665.0f;
    // The skip's search gives up after looking at this many stacks.
    static constexpr int64_t kSearchBudget = 2000000;

    enum ButtonState : int32_t
    {
        ButtonNormal = 0,
        ButtonOn = 1,
        ButtonPressed = 2,
    };
    enum LightState : int32_t
    {
        LightOff = 0,
        LightGreen = 1,
        LightRed = 2,
    };
    enum Button : int32_t
    {
        ButtonRight = 0,
        ButtonLeft = 1,
    };

    struct SDetail
    {
        // The scene's (not owned).
        qe::CAreaObject* area = nullptr;
        qe::CSceneObject* image = nullptr;
        qe::CSceneObject* shadow = nullptr;
        // Degrees, 0 to 359.
        std::vector<int32_t> notches;
        // Scene units: where the picture lies at rest.
        mw::core::CPointF home;
        // The point of the picture (from its top-left corner) that lies on the centre when stacked.
        mw::core::CPointF centerOffset;
        // Shadow position minus picture position.
        mw::core::CPointF shadowOffset;
        // Degrees: as drawn (eases during a turn) and as counted (0 to 359).
        float shownRotation = 0.0f;
        int32_t rotation = 0;
    };

    struct SLight
    {
        qe::CClipObject* green = nullptr;
        qe::CClipObject* red = nullptr;
        int32_t state = LightOff;
        // Degrees, 0 to 359.
        int32_t angle = 0;
    };

    struct SButton
    {
        qe::CAreaObject* area = nullptr;
        // Holds the looks "normal", "on" and "pressed".
        qe::CGroupObject* group = nullptr;
        // Signed degrees of one press.
        int32_t angle = 0;
        int32_t state = ButtonNormal;
    };

    CThroneMoonGame() = default;

    // Fires the skipped event and stacks every detail so that every light
    // is green; the block completes at once.
    void Skip() override;
    void Attach(qe::CSceneView& view) override;
    // A held detail goes home.
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    // True only when a detail was taken from its home.
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;

    const std::vector<SDetail>& GetDetails() const { return m_Details; }
    const std::vector<SLight>& GetLights() const { return m_Lights; }
    const SButton& GetButton(int32_t which) const { return m_Buttons[size_t(which)]; }
    // Detail indexes, bottom first.
    const std::vector<int32_t>& GetStack() const { return m_Stack; }
    int32_t GetHeld() const { return m_Held.GetIndex(); }
    bool IsTurning() const { return m_TurnMs != -1; }
    mw::core::CPointF GetCenter() const { return m_Center; }
    // Whether the held detail may be carried with the pointer at the scene point.
    bool CanPlaceHeld(int32_t detail, mw::core::CPointF scenePoint) const;

    // The angles every detail is turned by (multiples of `step`, below 360)
    // so that each light angle meets exactly one notch of the stack; false
    // when no such turn exists or the search ran out of its budget.
    static bool SolveTurns(const std::vector<std::vector<int32_t>>& notches, const std::vector<int32_t>& lights,
                           int32_t step, std::vector<int32_t>& turns);
    // The finest turn the two buttons can make (a divisor of 360).
    static int32_t TurnStep(int32_t right, int32_t left);

protected:
    void LoadSettings() override;

private:
    void ReadDetails(const mw::core::CSettingsGroup& details);
    void ResetLights();
    void UpdateLights();
    // Hands the stack over to the scene, each picture turned as it lies, and completes.
    void Win();
    void SetButtonState(int32_t which, int32_t state);
    // Puts the detail on top of the stack at the rotation given.
    void PutOnStack(int32_t detail, int32_t rotation);
    void SendHome(int32_t detail);
    // Turns the stack by the button's angle over kTurnMs.
    void StartTurn(int32_t which);
    // Stops a turn where it would have ended.
    void EndTurn();
    // The image's position while the detail lies on the stack.
    mw::core::CPointF StackedPosition(const SDetail& detail) const;
    void LogParts() const;

    std::vector<SDetail> m_Details;
    std::vector<SLight> m_Lights;
    std::array<SButton, 2> m_Buttons{};
    qe::CAreaObject* m_CenterArea = nullptr;
    qe::CSceneObject* m_RotationBack = nullptr;
    qe::CSceneObject* m_HudArea = nullptr;
    std::vector<int32_t> m_Stack;
    CCarriedPiece m_Held;
    // Scene units: the centre of the stack.
    mw::core::CPointF m_Center;
    // Milliseconds left of a turn; -1 idle.
    int32_t m_TurnMs = -1;
    // Degrees still to turn, and degrees per millisecond.
    float m_TurnLeft = 0.0f;
    float m_TurnSpeed = 0.0f;
    // Degrees of "rotation_back": as drawn and where the last press ends (0 to 359).
    float m_BackAngle = 0.0f;
    int32_t m_BackTarget = 0;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    // Null while detached.
    qe::CSceneView* m_View = nullptr;
    mw::core::CFixedString88 m_TakeSound;
    mw::core::CFixedString88 m_PutSound;
    mw::core::CFixedString88 m_RotateSound;
};

} // namespace game
