#pragma once

#include <array>
#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/Fader.h"
#include "game/hud/SelfScalingClip.h"
#include "game/minigames/CarriedPiece.h"
#include "game/minigames/Minigame.h"

namespace game
{

// The factory entrance ("factory_entrance"): five lizards sit on a machine,
// each beside a worm. The player picks a worm up, carries it on the pointer
// and clicks the lizard it belongs to: the lizard cross-fades into its run
// and is gone, and a gear starts turning for it. With all five gone the
// machine starts, and three seconds later the puzzle is solved. A worm let
// go anywhere else flies back to its place.
//
// Settings: "properties/minigames/factory_entrance_game.xml": below the
// root, the first `lizard` element and every element after it, exactly
// five, each with the clips `lizard_normal`, `lizard_run`, `worm_on_place`
// and `worm_on_cursor`, the areas `lizard_area` and `worm_area`, and the
// scene points `worm_end_pos` and `worm_offset_from_cursor` ("%f %f").
// Every picture is a clip of its own in the scene's coordinates; all but
// the carried worm cover the whole scene. Nothing is saved.
class CFactoryEntrance : public CMinigame
{
public:
    static constexpr const char* kSettingsFile = "factory_entrance_game.xml";
    static constexpr int32_t kLizards = 5;
    // The lure's cross-fade and the carried worm's fade while it is eaten.
    static constexpr int32_t kLureMs = 600;
    static constexpr int32_t kWormFadeMs = 300;
    // From the machine's start to the end of the puzzle.
    static constexpr int32_t kFinishMs = 3000;

    CFactoryEntrance();
    ~CFactoryEntrance() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override;
    void Attach(qe::CSceneView& view) override;
    void Detach() override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    void Resize(int32_t width, int32_t height, float scale) override;

    // Five once a good settings file was read, else 0.
    int32_t GetLizardCount() const { return m_LizardCount; }
    bool IsLured(int32_t lizard) const { return m_Lizards[size_t(lizard)].lured; }
    bool IsWormCarried(int32_t lizard) const { return m_Lizards[size_t(lizard)].carried; }
    bool IsWormFlying(int32_t lizard) const { return !m_Lizards[size_t(lizard)].flight.IsResting(); }
    // The lizard whose worm is on the pointer; -1 for none.
    int32_t GetCarried() const { return m_Carried; }
    // The lizard whose lure is running; -1 for none.
    int32_t GetLuring() const { return m_Luring; }
    // Milliseconds since the machine started; 0 before.
    int32_t GetFinishMs() const { return m_FinishMs; }
    bool IsSkipped() const { return m_Skipped; }
    // The handle of the lizard's gear sound; 0 for none.
    int GetGearSound(int32_t lizard) const { return m_Lizards[size_t(lizard)].gearSound; }
    int GetSparksSound() const { return m_SparksSound; }
    int GetMechanismSound() const { return m_MechanismSound; }
    // Scene points: where the carried worm's clip is, and where it rests.
    mw::core::CPointF GetWormPosition(int32_t lizard) const;
    mw::core::CPointF GetWormRest(int32_t lizard) const { return m_Lizards[size_t(lizard)].rest; }
    qe::CSceneObject* GetLizardArea(int32_t lizard) const { return m_Lizards[size_t(lizard)].lizardArea; }
    qe::CSceneObject* GetWormArea(int32_t lizard) const { return m_Lizards[size_t(lizard)].wormArea; }
    // The first lizard whose worm lies in its place under the scene point; -1 for none.
    int32_t FreeWormAt(mw::core::CPointF scenePoint) const;

protected:
    void LoadSettings() override;

private:
    struct SLizard
    {
        CSelfScalingClip wormInPlace;
        CSelfScalingClip wormCarried;
        CSelfScalingClip resting;
        CSelfScalingClip running;
        // The scene's; not owned.
        qe::CSceneObject* lizardArea = nullptr;
        qe::CSceneObject* wormArea = nullptr;
        // Scene points: the carried worm's place at rest, and its offset from the pointer.
        mw::core::CPointF rest;
        mw::core::CPointF offset;
        CReturnFlight flight;
        bool lured = false;
        bool carried = false;
        // The gear turning for the lured lizard; 0 for none.
        int gearSound = 0;
    };

    bool TakesInput() const;
    // Stops the sound playing (0 for none) and starts the sound type looping without end; its handle.
    int PlayForever(const mw::core::CFixedString88& name, int playing);
    void StopGears();
    // Starts the lure fade (and the carried worm's) of a lure or a skip.
    void FadeLure();
    // Once the lure fade has ended: the lured lizards gone, and the machine's start when none is left.
    void EndLure();
    void TestFinish();
    void LogParts() const;

    // Not owned; null while detached.
    qe::CSceneView* m_View = nullptr;
    std::array<SLizard, kLizards> m_Lizards;
    int32_t m_LizardCount = 0;
    int32_t m_Carried = -1;
    int32_t m_Luring = -1;
    CSelfScalingClip m_Gear;
    CSelfScalingClip m_Lamp;
    CSelfScalingClip m_Texts;
    // Milliseconds since the machine started; 0 before.
    int32_t m_FinishMs = 0;
    CFader m_LureFader;
    CFader m_WormFader;
    int32_t m_Width = 1920;
    int32_t m_Height = 1080;
    float m_Scale = 1.0f;
    int m_SparksSound = 0;
    int m_MechanismSound = 0;
    bool m_Skipped = false;
    bool m_FirstDrawDone = false;
};

} // namespace game
