#pragma once

// What the drag puzzles share: the player takes a piece, it rides on the
// pointer (in screen units, at the offset where it was grabbed) while each
// move keeps it inside its field and off an exclusion area, and putting it
// down near its target snaps it there. The puzzles lay their pieces out on
// the 1920-unit design screen, centred on the real one.

#include <cstdint>

#include "core/Matrix3.h"
#include "core/Point.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CSceneObject;
}

namespace game
{

// The width the puzzles are laid out for.
inline constexpr float kDesignWidth = 1920.0f;

// Design units to screen units: scaled by the screen scale, the design width
// centred on a screen of that width (in virtual-screen units).
mw::core::CMatrix3 MakeDesignCentring(int32_t screenWidth, float scale);

// Where a carried piece may go, in scene units: the rectangle it must stay
// inside and an area none of its corners may touch.
struct SCarryField
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    // The scene's (not owned); null for none.
    qe::CSceneObject* exclusion = nullptr;

    // Whether a piece of that half size centred there stays inside (edges
    // included; each test truncated to whole units) with its four corners
    // off the exclusion.
    bool Allows(mw::core::CPointF centre, int32_t halfWidth, int32_t halfHeight) const;
};

// The piece that rides on the pointer, or none.
class CCarriedPiece
{
public:
    static constexpr int32_t kNone = -1;

    bool IsHeld() const { return m_Index != kNone; }
    // The puzzle's index of the piece; kNone while nothing is held.
    int32_t GetIndex() const { return m_Index; }
    // Screen units from the pointer to the piece's centre.
    mw::core::CPointF GetGrab() const { return m_Grab; }
    // The piece's centre in screen units while held.
    mw::core::CPointF GetPosition() const { return m_Position; }
    // The scene position the piece was taken from.
    mw::core::CPointF GetTakenFrom() const { return m_TakenFrom; }

    // Takes the piece lying at the scene point `lying`, grabbed at the scene
    // point `at` with the pointer at `pointer` (screen units): the grab is
    // the scene offset scaled to the screen.
    void Take(int32_t index, mw::core::CPointF lying, mw::core::CPointF at, mw::core::CPointF pointer, float scale);
    // The piece follows the pointer.
    void Follow(mw::core::CPointF pointer) { m_Position = m_Grab + pointer; }
    // Lets go; answers the index that was held (kNone when none).
    int32_t Release();

private:
    int32_t m_Index = kNone;
    mw::core::CPointF m_Grab;
    mw::core::CPointF m_Position;
    mw::core::CPointF m_TakenFrom;
};

// The band of scene x in which a piece on the pointer follows it (the left
// edge included, the right one not); outside it the piece stays put.
inline constexpr float kCarryBandLeft = 270.0f;
inline constexpr float kCarryBandRight = 1620.0f;
bool IsInCarryBand(float sceneX);

// A piece let go away from any target, going back to where it rests: it
// eases there by a quarter sine over a second. The frame it is launched in
// takes its start; the frame after its time has run out lands it.
class CReturnFlight
{
public:
    static constexpr int32_t kTimeMs = 1000;

    // Starts from where the piece lies at the next Advance.
    void Launch()
    {
        m_ClockMs = 0;
        m_Flying = true;
    }
    // Puts it at rest at once.
    void Land()
    {
        m_ClockMs = kTimeMs;
        m_Flying = false;
    }
    bool IsResting() const { return !m_Flying; }
    // 0 on launch, kTimeMs at rest.
    int32_t GetClockMs() const { return m_ClockMs; }

    // One frame: the piece lies at `lying` and rests at `rest`; answers where
    // it lies after the frame (`lying` while at rest). `landed` is set on
    // the frame it arrives.
    mw::core::CPointF Advance(int32_t ms, mw::core::CPointF lying, mw::core::CPointF rest, bool* landed = nullptr);

private:
    // Where the flight started, in the holder's units.
    mw::core::CPointF m_From;
    int32_t m_ClockMs = kTimeMs;
    bool m_Flying = false;
};

// Whether a position lies within the distance of the target (edge included).
bool IsWithinSnap(mw::core::CPointF position, mw::core::CPointF target, float distance);
// The Euclidean distance.
float Distance(mw::core::CPointF a, mw::core::CPointF b);

// Moves the object to the point: a group moves every child, at any depth, to
// that same point; an area stays. With a renderer the object is drawn there
// too, whatever its own hidden flag, while a group still leaves out its
// hidden and removed children.
void PlacePieceObject(qe::CSceneObject& object, mw::core::CPointF position, mw::graphics::CRenderer* renderer);
// Draws the object where it is, as PlacePieceObject would.
void DrawPieceObject(qe::CSceneObject& object, mw::graphics::CRenderer& renderer);

} // namespace game
