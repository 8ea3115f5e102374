#pragma once

#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "game/minigames/CellBoard.h"
#include "game/minigames/Minigame.h"

namespace game
{

class CSelfScalingClip;

// The stars on a cave chest ("cave_chest"): each star is lit or dark and a
// click switches it; the chest opens when every star shows the state the
// settings file wants. The stars are clips of the minigame's own, placed in
// its scene and drawn only while lit.
//
// Settings: "properties/minigames/cave_chest_game.xml", root "Settings":
// `radius` (a star takes clicks only this near its centre, screen units),
// then the first `star` and every later sibling, each with `resource` (its
// clip), `pos` (scene point), `is_on`, `needed_value` and `sound_id`.
//
// The stars' states are kept through a saved game, so that a restored game
// shows the chest as it was left.
class CCaveChest : public CMinigame
{
public:
    static constexpr const char* kSettingsFile = "cave_chest_game.xml";

    CCaveChest();
    ~CCaveChest() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override { Complete(); }
    void Attach(qe::CSceneView& view) override;
    void Detach() override { m_View = nullptr; }
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    void SaveState(qe::CStateWriter& writer) override { m_Board.SaveState(writer); }
    bool LoadState(qe::CStateReader& reader) override { return m_Board.LoadState(reader); }

    size_t GetStarCount() const { return m_Stars.size(); }
    bool IsLit(size_t star) const { return m_Board.GetState(int32_t(star)) == 1; }
    float GetRadius() const { return m_Radius; }
    // The star a virtual-screen point would switch; -1 for none.
    int32_t StarAt(mw::core::CPointF point) const;
    // The star's clip (for the tests: where it is drawn).
    const CSelfScalingClip& GetStarClip(size_t star) const { return *m_Stars[star].Clip; }

protected:
    void LoadSettings() override;

private:
    struct CStar
    {
        std::unique_ptr<CSelfScalingClip> Clip;
        mw::core::CFixedString88 Sound;
    };

    // Logs every star's box for the real-window tests.
    void LogParts() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    std::vector<CStar> m_Stars;
    // A cell per star: 1 lit, 0 dark; the target is the needed state.
    CCellBoard m_Board;
    float m_Radius = 0.0f;
    // The last layout, for stars made after it.
    int32_t m_Width = 1920;
    int32_t m_Height = 1080;
    float m_Scale = 1.0f;
};

} // namespace game
