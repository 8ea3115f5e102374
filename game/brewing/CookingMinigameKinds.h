#pragma once

// The six cooking stations. Crush, cut and grate are plain cooking
// stations; distill keeps nothing in the saved game; melt takes only
// ingredients (its steps are automatic, it tracks no drag); stir is the
// cauldron: it begins its step by itself when it becomes the active
// station, hands ingredients dropped on it to the melt station, and leaves
// the brewed liquid showing in the cauldron until the cork step.

#include "game/brewing/CookingMinigame.h"

namespace qe
{
class CSceneObject;
}

namespace game
{

class CProgressMinigameCrush : public CCookingMinigame
{
};

class CProgressMinigameCut : public CCookingMinigame
{
};

class CProgressMinigameGrate : public CCookingMinigame
{
};

// Its steps start over from the recipes whenever a game is loaded.
class CProgressMinigameDistill : public CCookingMinigame
{
public:
    void SaveState(qe::CStateWriter& writer) override { (void)writer; }
    bool LoadState(qe::CStateReader& reader) override
    {
        (void)reader;
        return true;
    }
    int32_t GetSaveSize() const override { return 0; }
    int32_t GetMaxSaveSize() const override { return 0; }
};

class CProgressMinigameMelt : public CCookingMinigame
{
public:
    // Only an ingredient in hand brought to the click area while melting is a pending step.
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override
    {
        (void)point;
        return false;
    }
};

class CProgressMinigameStir : public CCookingMinigame
{
public:
    static constexpr const char* kCauldronPath = "ms_witches_house_fireplace/copper_anim";
    static constexpr int32_t kNothingDoneText = 824;
    static constexpr int32_t kCauldronActiveText = 825;
    static constexpr int32_t kCorkingText = 793;

    bool OnMouseClick(mw::core::CPointF point) override;
    // Then the cauldron's group of liquids is looked up.
    void ReadBlockKeys() override;
    void OnActivated() override;
    void OnDeactivated() override;

    qe::CSceneObject* GetCauldron() const { return m_Cauldron; }

private:
    // The held ingredient goes to the melt station; true when the click is taken.
    bool HandOverToMelt(mw::core::CPointF scenePoint);

    // A group of the brewing room whose child clips are named after recipe ids; not owned.
    qe::CSceneObject* m_Cauldron = nullptr;
};

} // namespace game
