#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "game/minigames/Arrangement.h"
#include "game/minigames/Minigame.h"

namespace qe
{
class CAreaObject;
class CClipObject;
class CImageObject;
} // namespace qe

namespace game
{

// The bedroom's sliding parts ("bedroom_game"): twelve parts in three
// colour groups of four lie on a board of sixteen places joined by fixed
// paths. The player selects a part and then an empty place; the part rolls
// there along the shortest free path, half a second a step. The board is
// solved when each group fills its target row, each part on its own place
// within the row. The minigame draws nothing itself: it moves and fades
// image and clip objects of its scene.
//
// Block keys: `object_prefix` and `part_prefix` (the parts are the images
// "%s%02i%s%02i" of group 1..3 and part 1..4), `area_prefix` (the places'
// areas "%s%02i", 1..16), `light_clip` (marks the part under the pointer or
// the selected one) and `empty_light` (marks the empty place under the
// pointer while a part is selected). The start layout is read from
// "properties/minigames/temp_bed_game.xml" (each child of the root in place
// order: `value` the part there, -1 empty); a layout that is not twelve
// parts once each on sixteen places is reported and the built-in one is
// used. Nothing is saved.
class CBedroomGame : public CMinigame
{
public:
    static constexpr const char* kLayoutFile = "temp_bed_game.xml";
    static constexpr int32_t kPlaces = 16;
    static constexpr int32_t kParts = 12;
    static constexpr int32_t kStepMs = 500;
    static constexpr int32_t kFadeMs = 500;

    CBedroomGame();
    ~CBedroomGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    // Fades the parts out, shows them on their targets and completes; a roll
    // under way ends where it is.
    void Skip() override;
    void Attach(qe::CSceneView& view) override;
    // Pauses the rolling sound.
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override { (void)renderer; }
    bool OnMouseClick(mw::core::CPointF point) override;
    // Always false.
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;

    // The places' positions and paths.
    static mw::core::CPointF PlacePosition(int32_t place);
    static const std::vector<int32_t>& Neighbours(int32_t place);
    // The part each place holds when the board is solved (-1 empty).
    static const std::array<int32_t, kPlaces>& Target();
    // The shortest way from `from` to `to` over empty places (neighbours
    // taken in list order), both ends included; empty when `to` cannot be
    // reached.
    std::vector<int32_t> FindPath(int32_t from, int32_t to) const;

    const CArrangement& GetBoard() const { return m_Board; }
    bool IsRolling() const { return m_Roll.IsRunning(); }
    // -1 when none.
    int32_t GetSelected() const { return m_Selected; }
    int32_t GetHovered() const { return m_Hovered; }
    int32_t GetSkipMs() const { return m_SkipMs; }
    // The places still to roll over, the rolling part's place first.
    const std::vector<int32_t>& GetPath() const { return m_Path; }

protected:
    void LoadSettings() override;

private:
    // The start of temp_bed_game.xml, or the built-in one (reported) when
    // the file is missing or holds no board of twelve parts.
    std::vector<int32_t> ReadLayout() const;
    // The place under a virtual-screen point; -1 for none.
    int32_t PlaceAt(mw::core::CPointF point) const;
    void Hover(int32_t place);
    void StartStep();
    void PlaceParts();
    void TestWin();
    void EndRoll();
    void LogParts() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    CArrangement m_Board;
    std::vector<int32_t> m_Path;
    int32_t m_Selected = -1;
    int32_t m_Hovered = -1;
    // One step of the rolling part, eased; idle while nothing rolls.
    CSlide m_Roll{kStepMs, EEase::SineOut, ESample::BeforeStep};
    // The looping rolling sound; 0 for none.
    int m_RollSound = 0;
    std::array<qe::CAreaObject*, kPlaces> m_Areas{};
    std::array<qe::CImageObject*, kParts> m_Parts{};
    qe::CClipObject* m_Light = nullptr;
    qe::CClipObject* m_EmptyLight = nullptr;
    // Counts up through the skip's fade; -1 otherwise.
    int32_t m_SkipMs = -1;
    bool m_Loaded = false;
};

} // namespace game
