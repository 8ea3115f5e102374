#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "game/minigames/CellBoard.h"
#include "game/minigames/Minigame.h"

namespace qe
{
class CAreaObject;
class CGroupObject;
class CSceneObject;
} // namespace qe

namespace game
{

// The bells ("bell_minigame"): each bell rings (on) or hangs silent (off); a
// click switches it and up to three linked bells, and the puzzle is solved
// when every bell rings. After each bell click the bells chime for 800 ms,
// during which clicks are not taken; the win is tested when the chime is
// over. A lever (the drop button) puts every bell back to its start. The
// minigame draws nothing itself and plays no music.
//
// Settings: the whole path is the block key `properties`. The root holds
// `drop_game_area`, `drop_game_sound` and `drop_game_button_group` (a group
// with the images `normal` and `down`); each child of the root is a bell:
// `area_id`, `obj_id` (a group with the clips "01" and "02"), `start_state`
// ("true" rings), `bell_sound`, and up to three children whose `id` names a
// linked bell by its number from 1 (empty or 0: no link).
//
// A ringing bell shows its clip "02", a silent one "01", each resting at its
// last frame. The bells' states are kept through a saved game.
class CBellMinigame : public CMinigame
{
public:
    static constexpr int32_t kChimeMs = 800;
    static constexpr int32_t kButtonMs = 300;
    static constexpr size_t kMaxLinks = 3;

    CBellMinigame();
    ~CBellMinigame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override { Complete(); }
    void Attach(qe::CSceneView& view) override;
    void Detach() override { m_View = nullptr; }
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override { (void)renderer; }
    bool OnMouseClick(mw::core::CPointF point) override;
    // The bells set no cursor and report no hover.
    bool OnMouseMove(mw::core::CPointF point) override
    {
        (void)point;
        return false;
    }
    void Resize(int32_t width, int32_t height, float scale) override;
    void SaveState(qe::CStateWriter& writer) override;
    // Then every bell shows its restored state.
    bool LoadState(qe::CStateReader& reader) override;

    size_t GetBellCount() const { return m_Bells.size(); }
    bool IsOn(size_t bell) const { return m_Board.GetState(int32_t(bell)) == 1; }
    // The bells (0-based) a click on the bell switches besides itself.
    std::vector<int32_t> GetLinks(size_t bell) const;
    bool IsChiming() const { return m_ChimeMs >= 0; }

protected:
    void LoadSettings() override;

private:
    struct CBell
    {
        qe::CGroupObject* Group = nullptr;
        qe::CAreaObject* Area = nullptr;
        std::array<int32_t, kMaxLinks> Links{-1, -1, -1};
        mw::core::CFixedString88 Sound;
    };

    // The bell's look for its state: played from its start, or at rest.
    void ShowLook(size_t bell, bool animated);
    // Every bell back to its start; with sound and the lever's timer when pressed.
    void Reset(bool pressed);
    void ShowButton(bool down);
    void LogParts() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    std::vector<CBell> m_Bells;
    // A cell per bell: 1 on, 0 off; every target on.
    CCellBoard m_Board;
    // -1 while idle.
    int32_t m_ChimeMs = -1;
    int32_t m_ButtonMs = -1;
    qe::CAreaObject* m_DropArea = nullptr;
    mw::core::CFixedString88 m_DropSound;
    qe::CGroupObject* m_Button = nullptr;
};

} // namespace game
