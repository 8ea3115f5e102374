#pragma once

#include <cstdint>
#include <memory>

#include "game/brewing/ProgressMinigame.h"

namespace qe
{
class CAreaObject;
}

namespace game
{

class CSelfScalingSceneClip;
class CSelfScalingSceneImage;

// The bellows at the fireplace. When the selected recipe's current step is
// theirs, one click on them plays the working animation; when it ends the
// fire fades in and the step is done. They take no ingredient and save
// nothing: whether the fire burns is the state of the scene's objects.
class CProgressMinigameBlow : public CProgressMinigame
{
public:
    CProgressMinigameBlow();
    ~CProgressMinigameBlow() override;

    void AddRecipeMethod(const mw::core::CFixedString& recipeId, const mw::core::CSettingsGroup& method) override
    {
        (void)recipeId;
        (void)method;
    }
    bool LoadState(qe::CStateReader& reader) override
    {
        (void)reader;
        return true;
    }
    void SaveState(qe::CStateWriter& writer) override { (void)writer; }
    int32_t GetSaveSize() const override { return 0; }
    int32_t GetMaxSaveSize() const override { return 0; }
    void SelectRecipe(const mw::core::CFixedString& recipeId) override { (void)recipeId; }
    void DeselectRecipe() override {}
    bool WantsHint() const override { return false; }
    // The scene draws the bellows and the fire.
    void Render(mw::graphics::CRenderer& renderer) override { (void)renderer; }
    // The fades, then the working animation's countdown.
    void Update(uint32_t elapsedMs) override;
    void Resize(int32_t width, int32_t height, float scale) override
    {
        (void)width;
        (void)height;
        (void)scale;
    }
    // On the bellows while a recipe can be brewed and the fire is out: blowing starts.
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseUp(mw::core::CPointF point) override
    {
        (void)point;
        return false;
    }
    bool OnMouseMove(mw::core::CPointF point) override;
    bool IsRunning() const override { return m_RemainingMs != 0; }
    void AutoPerformAction() override { StartBlowing(); }
    // The fire burns or is fading in.
    bool IsAllDone() const override;
    // "click_area", "clip_working", "clip_fire" and "tool_on_main_scene".
    void ReadBlockKeys() override;
    void SetOwner(CProgressInventory* ingredientBar, CTextLine* textLine) override
    {
        (void)ingredientBar;
        (void)textLine;
    }
    // The step with no ingredient is reported done, then the game saved.
    void CompleteMethod() override;
    bool CanGiveHint(const mw::core::CFixedString& item) const override
    {
        (void)item;
        return true;
    }

    uint32_t GetRemainingMs() const { return m_RemainingMs; }
    CSelfScalingSceneClip* GetFire() const { return m_Fire.get(); }
    CSelfScalingSceneClip* GetWorking() const { return m_Working.get(); }
    CSelfScalingSceneImage* GetTool() const { return m_Tool.get(); }

private:
    // Hides the resting bellows and plays the working ones, with their sound
    // and the event "progress_fire_lit".
    void StartBlowing();
    // The fire neither burns nor fades in.
    bool IsFireOut() const;

    // Scene objects of the block's scene; not owned.
    qe::CAreaObject* m_ClickArea = nullptr;
    std::unique_ptr<CSelfScalingSceneClip> m_Working;
    std::unique_ptr<CSelfScalingSceneClip> m_Fire;
    // The bellows at rest.
    std::unique_ptr<CSelfScalingSceneImage> m_Tool;
    // Milliseconds of the working animation still to play; 0 idle.
    uint32_t m_RemainingMs = 0;
};

} // namespace game
