#pragma once

#include <array>
#include <cstdint>

#include "core/Point.h"
#include "game/minigames/Arrangement.h"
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

// The witch hollow ("witch_hollow_game"): six tiles on six fixed places, five
// about a centre and one in the middle. Each of four buttons carries three
// tiles one step round its cycle of three places (the tile on B to A, on C
// to B, on A to C) in a 1500 ms eased move while the ropes run and the
// pressed button turns once. A tile on its own place is lit; the puzzle is
// won when a move leaves every tile home. The minigame draws nothing itself.
//
// Block keys: `area_prefix`, `button_on_prefix`, `button_click_prefix`
// (areas, hover clips and pressed clips 1..4), `tile_group` (images "01".."06"
// and clips "01_on".."06_on"), `move_tile_group` (images "01".."06") and
// `clip_ropes`. Settings: "properties/minigames/witch_hollow_game.xml": the
// root's first child holds the button rows (`id`, `A`, `B`, `C`), its second
// child the tiles' start places (`pos`, tile 0 first).
//
// Every move is a 3-cycle and keeps the parity of the arrangement, so only
// even starts can be won: a start from the file that is no even arrangement
// of the six tiles is reported and replaced by a dealt one, and a deal (the
// start without a file) is made even. Nothing is saved.
class CWitchHollowGame : public CMinigame
{
public:
    static constexpr const char* kSettingsFile = "witch_hollow_game.xml";
    static constexpr int32_t kTiles = 6;
    static constexpr int32_t kButtons = 4;
    static constexpr int32_t kMoveMs = 1500;

    // The built-in rows, and the fixed places in scene units.
    static const std::array<std::array<int32_t, 3>, kButtons> kMoveTable;
    static const std::array<mw::core::CPointF, kTiles> kPlaces;

    CWitchHollowGame();
    ~CWitchHollowGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override { Complete(); }
    void Attach(qe::CSceneView& view) override;
    void Detach() override { m_View = nullptr; }
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override { (void)renderer; }
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;

    // The place of tile k (0..5), -1 before the settings are read.
    int32_t GetPlaceOf(int32_t tile) const { return m_Board.GetPlace(tile); }
    // The first tile on the place; -1 when none.
    int32_t FindTileAt(int32_t place) const { return m_Board.GetPart(place); }
    const CArrangement& GetBoard() const { return m_Board; }
    // The button (0..3) whose move runs; -1 when none.
    int32_t GetMovingButton() const { return m_MovingButton; }
    bool IsMoving() const { return m_Slide.IsRunning(); }
    const std::array<int32_t, 3>& GetRow(int32_t button) const { return m_Table[size_t(button)]; }
    // The places the button's move runs through, as a cycle of the board.
    std::array<int32_t, 3> CycleOf(int32_t button) const;

    // The start the minigame deals without a settings file: each tile in turn
    // takes one of the places left, by rand(); an odd result has the places
    // of tiles 0 and 1 swapped, so that it can be won.
    static std::array<int32_t, kTiles> DealStart();

protected:
    void LoadSettings() override;

private:
    void ReadMoveTable(const mw::core::CSettingsGroup& rows);
    void SetStartArrangement(const mw::core::CSettingsGroup* starts);
    void PlaceTiles();
    void UpdateTileLooks();
    void UpdateMove(int32_t ms);
    // Hides the looks of the tiles a running move carries.
    void HideMovingTiles();
    int32_t ButtonAt(mw::core::CPointF scene) const;
    void LogParts() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    std::array<std::array<int32_t, 3>, kButtons> m_Table = kMoveTable;
    // Tile k on place k is home.
    CArrangement m_Board;
    int32_t m_MovingButton = -1;
    CSlide m_Slide{kMoveMs, EEase::SineOut, ESample::BeforeStep};
    // The scene's objects, or its placeholders; null until loaded.
    std::array<qe::CAreaObject*, kButtons> m_Areas{};
    std::array<qe::CClipObject*, kButtons> m_HoverClips{};
    std::array<qe::CClipObject*, kButtons> m_PressedClips{};
    qe::CGroupObject* m_Tiles = nullptr;
    qe::CGroupObject* m_MovingTiles = nullptr;
    qe::CClipObject* m_Ropes = nullptr;
};

} // namespace game
