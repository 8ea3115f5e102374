#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/FixedString.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/SwapPair.h"

namespace qe
{
class CAreaObject;
} // namespace qe

namespace game
{

class CSelfScalingClip;

// The ring lock of an old chest ("witch_lock"): six slots on a ring hold six
// tiles, none in its own slot. The player clicks two slots; their tiles
// travel the shorter way round the ring in a second and change places. A
// tile that comes home lights its slot; when every tile is home the lock
// opens a moment later.
//
// Block arguments: `area_prefix` (the areas P1..P6 are slots 0..5),
// `test_item` and `test_item2` (objects that must be shown for the lock to
// take input; the tiles are drawn only while `test_item2` is). The tiles,
// the slots' lights and the patch over the ring are clips of the clip
// library. Nothing is saved: a restored game deals a new arrangement.
class CWitchChestGame : public CMinigame
{
public:
    static constexpr int32_t kSlots = 6;
    static constexpr int32_t kSwapMs = 1000;
    static constexpr int32_t kOpenMs = 1500;
    // The ring's centre, where the tiles are placed and turned about.
    static constexpr float kCentreX = 970.0f;
    static constexpr float kCentreY = 475.0f;
    // The tile looks.
    static constexpr int32_t kLookNormal = 0;
    static constexpr int32_t kLookOver = 1;
    static constexpr int32_t kLookClick = 2;

    CWitchChestGame();
    ~CWitchChestGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override { Complete(); }
    void Attach(qe::CSceneView& view) override;
    // Ends a running swap at once.
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    // Never takes the move.
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    // Reads nothing; a board already home opens.
    bool LoadState(qe::CStateReader& reader) override;

    // Slot s lies at s x pi/3 + pi/6 radians; 0 for no slot (-1) or one above 5.
    static float SlotAngle(int32_t slot);

    int32_t GetTileIn(int32_t slot) const { return m_Arrangement[size_t(slot)]; }
    bool IsHome(int32_t slot) const { return m_Home[size_t(slot)]; }
    bool IsSwapping() const { return m_Swap.IsRunning(); }
    int32_t GetFirst() const { return m_Choice.GetFirst(); }
    int32_t GetSecond() const { return m_Choice.GetSecond(); }
    float GetFirstAngle() const { return m_FirstAngle; }
    float GetSecondAngle() const { return m_SecondAngle; }
    int32_t GetLook(int32_t tile) const { return m_Looks[size_t(tile)]; }
    // -1 while the lock is not opening.
    int32_t GetOpenMs() const { return m_OpenMs; }
    // The slot the pointer was last over; -1 for none.
    int32_t GetHovered() const { return m_Hovered; }
    // For the tests: sets the tiles (a permutation of 0..5) without a deal.
    bool SetArrangement(const std::array<int32_t, kSlots>& tiles);

protected:
    void LoadSettings() override;

private:
    void SetUpChest();
    // Loads the tile's clip of that look; with `create`, on a new placement at the centre.
    void SetTileState(int32_t tile, int32_t look, bool create);
    void UpdateSwap(int32_t ms);
    // Whether the lock takes clicks and moves now.
    bool TakesInput() const;
    int32_t SlotAt(mw::core::CPointF scene, bool last) const;
    void LogParts() const;
    void LogArrangement() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    // The tile in each slot; tile t is home in slot t.
    std::array<int32_t, kSlots> m_Arrangement{};
    std::array<bool, kSlots> m_Home{};
    std::array<int32_t, kSlots> m_Looks{};
    CSwapChoice m_Choice;
    CSwapClock m_Swap;
    // The two travelling tiles' angles (radians) and the second's bulge 0..1.
    float m_FirstAngle = 0.0f;
    float m_SecondAngle = 0.0f;
    float m_Bulge = 0.0f;
    int32_t m_Hovered = -1;
    // The looping ring sound while a swap runs; 0 for none.
    int m_RingSound = 0;
    // Counts up to kOpenMs once every tile is home; -1 otherwise.
    int32_t m_OpenMs = -1;
    std::array<std::unique_ptr<CSelfScalingClip>, kSlots> m_Tiles;
    std::array<std::unique_ptr<CSelfScalingClip>, kSlots> m_Anims;
    std::unique_ptr<CSelfScalingClip> m_Patch;
    // The scene's; null when the block names none or the scene has none.
    qe::CSceneObject* m_TestItem = nullptr;
    qe::CSceneObject* m_TestItem2 = nullptr;
    std::array<qe::CAreaObject*, kSlots> m_Areas{};
    bool m_Loaded = false;
    int32_t m_Width = 1920;
    int32_t m_Height = 1080;
    float m_Scale = 1.0f;
};

} // namespace game
