#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/minigames/Minigame.h"

namespace mw::misc::anim
{
class CParticleSystem;
}

namespace qe
{
class CGroupObject;
} // namespace qe

namespace game
{

class CSelfScalingClip;

// The shells under the water ("underwater_shell"), a pairs game: 2n shells
// hide n kinds of gems, two of each. The player opens two shells; a pair of
// one kind sends sparkles to the next of n locks, which opens, and stays
// open; any other pair closes again. Solved when all n locks are open.
//
// Block arguments: "click_areas" (a group of areas; an area's id is also its
// shell group's id and ends in the shell's number, 1..2n), every argument
// whose name holds "locks_group" (a lock group; the name ends in the lock's
// number, 1..n), "settings", "particles", "random" and "draw_gem" (both on
// unless they say otherwise). A shell's slot is its number mod 2n, the same
// for clicks, the hover highlight and the gem drawn. Nothing is saved: a
// restored game deals anew.
class CUnderwaterGame : public CMinigame
{
public:
    static constexpr int32_t kMaxLocks = 10;
    static constexpr int32_t kMaxSlots = 2 * kMaxLocks;
    static constexpr int32_t kFlightMs = 700;
    static constexpr int32_t kDefaultCloseMs = 500;

    CUnderwaterGame();
    ~CUnderwaterGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override;
    void Attach(qe::CSceneView& view) override;
    void Detach() override { m_View = nullptr; }
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    // Lights the closed shell under the pointer; never takes the move.
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;

    int32_t GetPairCount() const { return m_PairCount; }
    int32_t GetShellCount() const { return int32_t(m_Shells.size()); }
    // The shell's number (1..2n) of the shell at that place among the areas; -1 for none.
    int32_t GetNumberAt(int32_t place) const;
    // The gem kind in the slot; -1 out of range.
    int32_t GetKind(int32_t slot) const;
    bool IsOpen(int32_t slot) const;
    int32_t GetOpenedLocks() const { return m_OpenedLocks; }
    int32_t GetFirst() const { return m_First; }
    int32_t GetSecond() const { return m_Second; }
    // -1 while idle.
    int32_t GetCloseMs() const { return m_CloseMs; }
    int32_t GetFlightMs() const { return m_FlightMs; }
    int32_t GetCloseTime() const { return m_CloseTime; }
    bool IsRandom() const { return m_Random; }
    bool DrawsGems() const { return m_DrawGem; }
    size_t GetGemClipCount() const { return m_Gems.size(); }
    size_t GetPositionCount() const { return m_Positions.size(); }
    // The slot the shell of that number holds: number mod 2n; -1 without pairs.
    int32_t SlotOf(int32_t number) const { return m_PairCount > 0 ? number % (2 * m_PairCount) : -1; }

protected:
    void LoadSettings() override;

private:
    struct SShell
    {
        // The click area (a child of "click_areas") and the shell's group.
        qe::CSceneObject* Area = nullptr;
        qe::CGroupObject* Group = nullptr;
        // 1..2n; -1 for an area whose number is out of range or taken.
        int32_t Number = -1;
    };

    void ReadArguments();
    void ReadSettings();
    void DealGems(bool random);
    void ResetShells();
    // The place among the shells of the area under the scene point; -1 for none.
    int32_t HitTestShell(mw::core::CPointF scene) const;
    void CheckPair();
    void OpenLock();
    void UpdateFlight(int32_t ms);
    bool TakesInput() const;
    SShell* ShellOfSlot(int32_t slot);
    void LogParts() const;
    void LogDeal() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    std::vector<SShell> m_Shells;
    // The lock groups by number (index 0 is lock 1); the scene's.
    std::vector<qe::CGroupObject*> m_Locks;
    int32_t m_PairCount = 0;
    std::array<int32_t, kMaxSlots> m_Kinds{};
    std::array<bool, kMaxSlots> m_Open{};
    // The two open slots of the pair being judged; -1 for none.
    int32_t m_First = -1;
    int32_t m_Second = -1;
    int32_t m_OpenedLocks = 0;
    std::vector<std::unique_ptr<CSelfScalingClip>> m_Gems;
    // The gem's place of the shell of number c at index c - 1 (scene units).
    std::vector<mw::core::CPointF> m_Positions;
    std::array<std::unique_ptr<mw::misc::anim::CParticleSystem>, 2> m_Sparkles;
    // Counts up to m_CloseTime while a pair is open; -1 idle.
    int32_t m_CloseMs = -1;
    int32_t m_CloseTime = kDefaultCloseMs;
    // Counts up to kFlightMs while the sparkles fly; -1 idle.
    int32_t m_FlightMs = -1;
    mw::core::CFixedString88 m_SoundRight;
    mw::core::CFixedString88 m_SoundClick;
    mw::core::CFixedString88 m_SoundWrong;
    bool m_Random = true;
    bool m_DrawGem = true;
    bool m_Loaded = false;
    int32_t m_Width = 1920;
    int32_t m_Height = 1080;
    float m_Scale = 1.0f;
};

} // namespace game
