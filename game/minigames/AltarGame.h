#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/minigames/Minigame.h"
#include "game/minigames/Rotation.h"

namespace game
{

class CSelfScalingClip;
class CSelfScalingTexture;

// The altar's nine crystals ("minigame_altar"). Each click on a crystal
// turns it a third of a turn in a second; a crystal shines when the crystal
// that feeds it shines and stands in its first position, and crystal 0, the
// source, always shines. Solved at the end of a turn that leaves all nine
// shining in their first positions. The layout is the class's own; nothing
// is read and nothing is saved (a restored game turns the crystals anew).
class CAltarGame : public CMinigame
{
public:
    static constexpr int32_t kCrystals = 9;
    static constexpr int32_t kTurnMs = 1000;
    // A click or hover within this distance (truncated) of a crystal's centre is on it.
    static constexpr int32_t kReach = 80;

    CAltarGame();
    ~CAltarGame() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override { Complete(); }
    void Attach(qe::CSceneView& view) override;
    void Detach() override { m_View = nullptr; }
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;

    // The crystal's place in the scene; (0, 0) for no crystal.
    static mw::core::CPointF PositionOf(int32_t crystal);
    // The crystal that feeds it; -1 for the source and for no crystal.
    static int32_t FeederOf(int32_t crystal);

    // 0..2; 0 is the crystal's first position.
    int32_t GetRotation(int32_t crystal) const { return m_Crystals[size_t(crystal)].Rotation; }
    bool IsShining(int32_t crystal) const { return m_Crystals[size_t(crystal)].Shining; }
    const std::vector<float>& GetRays(int32_t crystal) const { return m_Crystals[size_t(crystal)].Rays; }
    // -1 while no crystal turns.
    int32_t GetTurning() const { return m_Turning; }
    bool IsSolved() const;
    // For the tests: every crystal's position (each 0..2), the lighting passes run.
    bool SetRotations(const std::array<int32_t, kCrystals>& rotations);

protected:
    void LoadSettings() override;

private:
    struct SCrystal
    {
        int32_t Feeder = -1;
        int32_t Rotation = 0;
        bool Shining = false;
        // The rays drawn now (radians), and those of each position.
        std::vector<float> Rays;
        std::array<std::vector<float>, 3> RaysOf;
    };

    void Light();
    void Turn(int32_t crystal);
    void EndTurn();
    // The crystal within reach of the virtual-screen point; -1 for none.
    int32_t CrystalAt(mw::core::CPointF point) const;
    bool TakesInput() const;
    void LogParts() const;
    void LogRotations() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    std::array<SCrystal, kCrystals> m_Crystals;
    int32_t m_Turning = -1;
    // The eased fraction of the running turn, 0..1.
    CEasedTurn m_Turn;
    // The turning crystal's ray alpha, 0..255.
    float m_RayAlpha = 255.0f;
    // The turning crystal's rays before and after, both padded to one length
    // with their last angle; the lengths before padding.
    std::vector<float> m_OldRays;
    std::vector<float> m_NewRays;
    size_t m_OldCount = 0;
    size_t m_NewCount = 0;
    std::unique_ptr<CSelfScalingClip> m_Ray;
    std::unique_ptr<CSelfScalingTexture> m_Crystal;
    bool m_Loaded = false;
    int32_t m_Width = 1920;
    int32_t m_Height = 1080;
    float m_Scale = 1.0f;
};

} // namespace game
