#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameKit.h"
#include "game/minigames/PressSequence.h"

namespace qe
{
class CImageObject;
} // namespace qe

namespace game
{

// The pixie stones ("pixie_stone"): symbols carved on stones are clicked in
// the order the settings file wants, six of them, none twice. Each click
// casts the symbol into the next of six slots and keeps its stone glowing;
// the sixth either completes the block or, when the order was wrong, fades
// the cast symbols out over 300 ms and starts again. A restart button clears
// the symbols cast at any time.
//
// Block keys: `click_areas` (a group of areas, one per symbol), `glow_clip`,
// `cast_normal_clips` and `cast_glow_clips` (groups of clips with the same
// ids: the stone's glow, the cast symbol, the cast symbol's flash), whose
// last two characters are the symbol's number; `restart_minigame` (a group
// of an "area" and an "art" image) and `settings` (below
// "properties/minigames/": the first element's attributes
// `sound_symbol_move`, `sound_symbol_click`, `sound_reset_move`,
// `sound_reset_click` and its first six children's `num`, the solution).
//
// Nothing is saved; attaching or detaching clears the symbols cast.
class CPixieStoneGame : public CMinigame
{
public:
    static constexpr size_t kSlots = 6;
    static constexpr int32_t kFadeMs = 300;
    // The scene points the symbols are cast to, in the order they are cast.
    static constexpr std::array<mw::core::CPointF, kSlots> kSlotPositions{
        {{777, 187}, {976, 187}, {1176, 187}, {777, 291}, {976, 291}, {1176, 291}}};

    CPixieStoneGame();
    ~CPixieStoneGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    // Hides every cast symbol and completes.
    void Skip() override;
    void Attach(qe::CSceneView& view) override;
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override { (void)renderer; }
    bool OnMouseClick(mw::core::CPointF point) override;
    // Never takes the move.
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override { (void)width, (void)height, (void)scale; }

    size_t GetSymbolCount() const { return m_Symbols.size(); }
    // The symbol's number (the last two characters of its id), -1 when it has none.
    int32_t GetNumber(size_t symbol) const { return m_Symbols[symbol].Number; }
    const mw::core::CFixedString88& GetSymbolId(size_t symbol) const { return m_Symbols[symbol].Id; }
    size_t GetPickedCount() const { return m_Picked.GetCount(); }
    int32_t GetPicked(size_t slot) const { return m_Picked.GetPressed(slot); }
    const std::vector<int32_t>& GetSolution() const { return m_Picked.GetWanted(); }
    bool IsFading() const { return m_Fade.IsRunning(); }

protected:
    void LoadSettings() override;

private:
    struct CSymbol
    {
        mw::core::CFixedString88 Id;
        // The scene's; null when absent. Not owned.
        qe::CSceneObject* Area = nullptr;
        qe::CSceneObject* Glow = nullptr;
        qe::CSceneObject* Cast = nullptr;
        qe::CSceneObject* CastGlow = nullptr;
        // -1 when the id ends in no two digits: the symbol takes no clicks.
        int32_t Number = -1;
    };

    void ClearSequence();
    // The first symbol whose area holds the scene point; -1 for none.
    int32_t SymbolAt(mw::core::CPointF scenePoint) const;
    bool IsPicked(const CSymbol& symbol) const;
    // The checks of a running game: attached, not won, the conditions met.
    bool IsRunning() const;
    void LogParts() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    std::vector<CSymbol> m_Symbols;
    // The numbers picked, judged against the solution.
    CPressSequence m_Picked;
    CSequenceTimer m_Fade;
    qe::CSceneObject* m_RestartArea = nullptr;
    qe::CImageObject* m_RestartArt = nullptr;
    // 0..255: the restart art fading back in after a restart.
    int32_t m_RestartAlpha = 255;
    // By index: the symbol move and click sounds, the reset move and click sounds.
    std::array<mw::core::CFixedString88, 4> m_Sounds;
    CHoverLatch m_SymbolHover;
    CHoverLatch m_RestartHover;
};

} // namespace game
