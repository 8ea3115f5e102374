#pragma once

// The jigsaw ("puzzle_game"): the pieces of a torn picture, groups of the
// block's scene, lie scattered round a point. A click takes a piece, it
// rides on the pointer, and a second click puts it down; put down within
// the snap distance of its place it snaps there for good. Solved once every
// piece is in place; the block completes a second later.

#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/minigames/CarriedPiece.h"
#include "game/minigames/Minigame.h"

namespace qe
{
class CGroupObject;
}

namespace game
{

class CPuzzleGame : public CMinigame
{
public:
    // A piece's marker children: which one shows.
    enum Marker : int32_t
    {
        // "on": the pointer is over it.
        MarkerHover = 0,
        // "azure": it is in place.
        MarkerPlaced = 1,
        // "press": it is held.
        MarkerHeld = 2,
        MarkerNone = 3,
    };

    struct SPiece
    {
        // A group of the scene: the piece's picture and its markers (not owned).
        qe::CSceneObject* object = nullptr;
        // Scene units: where the piece was last put down (or scattered to).
        mw::core::CPointF position;
        mw::core::CPointF end;
        // Width and height, which keep the carried piece inside the field.
        mw::core::CPointF size;
        // Once found within the snap distance of its place; never cleared.
        bool placed = false;
        // In place for good: it can no longer be taken.
        bool fixed = false;
        // The marker shown; -1 before the first.
        int32_t marker = -1;
        // 1-based place in the settings file, which names its right-place
        // clip; the drawing order changes, this does not.
        int32_t number = 0;
    };

    // The time from the win (or a skip) to the block's completion.
    static constexpr int32_t kFinishMs = 1000;
    // The field's margin at either side, in scene units.
    static constexpr float kSideMargin = 240.0f;

    CPuzzleGame() = default;

    // Every piece to its place and shown; the block completes kFinishMs later.
    void Skip() override;
    void Attach(qe::CSceneView& view) override;
    // A piece still held goes back to where it was taken from.
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    // Taking a piece lets the click through; putting it down takes the click.
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;

    // In drawing order: the last is drawn on top and found first.
    const std::vector<SPiece>& GetPieces() const { return m_Pieces; }
    // The index of the held piece; -1 for none.
    int32_t GetHeld() const { return m_Carried.GetIndex(); }
    const CCarriedPiece& GetCarried() const { return m_Carried; }
    // Milliseconds since the win; -1 before it.
    int32_t GetFinishMs() const { return m_FinishMs; }
    int32_t GetFault() const { return m_Fault; }
    // Whether a piece may be carried with the pointer at that scene point.
    bool CanPlaceAt(int32_t index, mw::core::CPointF scenePoint) const;

protected:
    void LoadSettings() override;

private:
    // Reads the file; false (logged) when it gives no pieces to lay out.
    bool ReadSettings();
    void SetPieceMarker(int32_t index, int32_t marker);
    // The topmost loose piece at the scene point; -1 for none.
    int32_t HitTestPiece(mw::core::CPointF scenePoint) const;
    void DropPiece(mw::core::CPointF scenePoint);
    void CheckSolved();
    void UpdateRightPlaceClips();
    // The top view's scene point (whole units); false while detached.
    bool ToTopScene(mw::core::CPointF screen, mw::core::CPointF& scene) const;
    // Where the real-window tests aim: each piece and each piece's place.
    void LogParts() const;

    // Null while detached.
    qe::CSceneView* m_View = nullptr;
    std::vector<SPiece> m_Pieces;
    CCarriedPiece m_Carried;
    // Snap distance, scene units.
    int32_t m_Fault = 0;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    // Screen height / 1080.
    float m_Scale = 1.0f;
    // A puzzle of one piece is solved by taking it.
    bool m_SolvedOnTake = false;
    // -1 idle.
    int32_t m_FinishMs = -1;
    // The scene's (not owned): no corner of a carried piece may lie in it.
    qe::CSceneObject* m_HudArea = nullptr;
    // The scene's (not owned): one clip per piece, "01", "02", ... by the
    // piece's number, shown once that piece is fixed; null for none.
    qe::CGroupObject* m_RightPlaceGroup = nullptr;
    // Marker child ids by Marker: "on", "azure", "press".
    mw::core::CFixedString88 m_MarkerIds[3];
    mw::core::CFixedString88 m_TakeSound;
    mw::core::CFixedString88 m_PutSound;
    mw::core::CFixedString88 m_RightSound;
};

} // namespace game
