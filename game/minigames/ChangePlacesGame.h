#pragma once

#include <cstdint>
#include <vector>

#include "core/FixedString.h"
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
} // namespace qe

namespace game
{

// Change places ("change_places_game"): parts (scene objects) stand on
// places; each button carries the parts on its list of places one step along
// the list, the last place feeding the first, in a 1000 ms eased slide. The
// puzzle is won after a move that leaves every place holding its own part,
// or a part the settings declare similar to it. The restart button puts
// every part back on its starting place. The minigame draws nothing itself.
//
// Settings: "properties/minigames/" + the block key `settings`; the root has
// `move_sound` and `click_sound`, `Parts` (each `Part` an object `id` and its
// place's `pos`; each `similar` a group of part numbers in its children's
// `num`), `Buttons` (each child an `area`, `art` and `light`, its children's
// `num` the places it moves), `StartField` (each child the `place` part n
// starts on) and the optional `RestartButton` (`area`, `art`, `light`).
//
// At most 16 parts and 8 buttons are read; a button's place outside the
// parts, or named twice, is left out of its list, and a button left with no
// place is left out. A start field that is no arrangement of the parts is
// reported and the parts start on their own places. Nothing is saved.
class CChangePlacesGame : public CMinigame
{
public:
    static constexpr size_t kMaxParts = 16;
    static constexpr size_t kMaxButtons = 8;
    static constexpr int32_t kMoveMs = 1000;
    static constexpr int32_t kRestartPressMs = 300;

    CChangePlacesGame();
    ~CChangePlacesGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    // Completes with the parts where they stand.
    void Skip() override { Complete(); }
    void Attach(qe::CSceneView& view) override;
    // Stops the move sound at once.
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override { (void)renderer; }
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;

    size_t GetPartCount() const { return m_Parts.size(); }
    size_t GetButtonCount() const { return m_Buttons.size(); }
    const std::vector<int32_t>& GetButtonPlaces(size_t button) const { return m_Buttons[button].Places; }
    const CArrangement& GetBoard() const { return m_Board; }
    const std::vector<std::vector<int32_t>>& GetSimilarGroups() const { return m_Similar; }
    bool IsMoving() const { return m_Slide.IsRunning(); }
    // -1 while no move runs.
    int32_t GetMovingButton() const { return m_Slide.IsRunning() ? m_MovingButton : -1; }
    bool IsRestartPressed() const { return m_RestartPressMs >= 0; }
    int GetMoveSound() const { return m_MoveSound; }
    // Whether every place holds its own part or one similar to it.
    bool IsSolved() const;

protected:
    void LoadSettings() override;

private:
    struct CButton
    {
        qe::CAreaObject* Area = nullptr;
        // Shown while pressed, and while the pointer is over it; may be null.
        qe::CSceneObject* Art = nullptr;
        qe::CSceneObject* Light = nullptr;
        std::vector<int32_t> Places;
    };

    void ReadParts(const mw::core::CSettingsGroup& parts);
    void ReadButtons(const mw::core::CSettingsGroup& buttons);
    void ReadStartField(const mw::core::CSettingsGroup& start);
    CButton ReadButton(const mw::core::CSettingsGroup& element) const;
    void MovePart(int32_t part, mw::core::CPointF at);
    void Restart();
    void EndMove();
    void LogParts() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    std::vector<CButton> m_Buttons;
    CButton m_RestartButton;
    // Part n's object (null when the scene has none) and the point of place n.
    std::vector<qe::CSceneObject*> m_Parts;
    std::vector<mw::core::CPointF> m_PlacePoints;
    // Part n is at home on place n.
    CArrangement m_Board;
    CSlide m_Slide{kMoveMs, EEase::SineOut, ESample::AfterStep};
    int32_t m_MovingButton = -1;
    // -1 while idle.
    int32_t m_RestartPressMs = -1;
    // The playing move sound; 0 for none.
    int m_MoveSound = 0;
    std::vector<std::vector<int32_t>> m_Similar;
    mw::core::CFixedString88 m_MoveSoundName;
    mw::core::CFixedString88 m_ClickSoundName;
};

} // namespace game
