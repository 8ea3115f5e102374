#pragma once

// A cooking station of the brewing room (crush, cut, distill, grate, melt,
// stir): it runs the recipe steps whose "method" is its unique id. The
// player brings a step's ingredient to the station's click area, performs
// the step's actions (gestures along arrows, or automatic ones), and the
// step plays its win animation over the brewing room and is reported done.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/FixedString.h"
#include "game/brewing/CookingMethod.h"
#include "game/brewing/ProgressMinigame.h"

namespace qe
{
class CAreaObject;
}

namespace game
{

class CCookingMinigame : public CProgressMinigame
{
public:
    // Strings of the description line.
    static constexpr int32_t kNotCookableText = 779;
    static constexpr int32_t kWrongIngredientText = 780;
    static constexpr int32_t kStepRunningText = 826;
    static constexpr int32_t kAlreadyDoneText = 827;
    static constexpr int32_t kNotNeededText = 828;

    CCookingMinigame();
    ~CCookingMinigame() override;

    void AddRecipeMethod(const mw::core::CFixedString& recipeId, const mw::core::CSettingsGroup& method) override;
    bool LoadState(qe::CStateReader& reader) override;
    void SaveState(qe::CStateWriter& writer) override;
    int32_t GetSaveSize() const override;
    int32_t GetMaxSaveSize() const override;
    void SelectRecipe(const mw::core::CFixedString& recipeId) override;
    void DeselectRecipe() override;
    // The selected recipe's current step is in progress.
    bool WantsHint() const override;
    // Also while a step's win animation plays over the brewing room.
    bool IsOnCurrentScene() const override;
    void Render(mw::graphics::CRenderer& renderer) override;
    void Update(uint32_t elapsedMs) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseUp(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    bool IsRunning() const override;
    bool IsBusy() const override;
    bool UseIngredient(const mw::core::CFixedString& item) override;
    void AutoPerformAction() override;
    CProgressMethod* GetCurrentMethod() override;
    bool IsAllDone() const override;
    void ClearRecipes() override;
    void ReadBlockKeys() override;
    void SetOwner(CProgressInventory* ingredientBar, CTextLine* textLine) override;
    void CompleteMethod() override;
    bool CanGiveHint(const mw::core::CFixedString& item) const override;

    // Null when none is selected.
    CCookingRecipe* GetSelectedRecipe() const;
    const std::vector<std::unique_ptr<CCookingRecipe>>& GetRecipes() const { return m_Recipes; }
    qe::CAreaObject* GetClickArea() const { return m_ClickArea; }
    int32_t GetEmptyHandText() const { return m_EmptyHandText; }

protected:
    // The string on the description line, when there is one.
    void ShowText(int32_t stringId) const;
    // The scene point lies in the click area.
    bool IsInClickArea(mw::core::CPointF scenePoint) const;
    // The unique id is among the selected recipe's done / pending steps.
    bool IsMethodDone(const mw::core::CFixedString& uniqueId) const;
    bool IsMethodPending(const mw::core::CFixedString& uniqueId) const;

    // Not owned.
    CProgressInventory* m_IngredientBar = nullptr;
    CTextLine* m_TextLine = nullptr;
    // "area_use_ingredient" of the block's scene (a placeholder when it is missing).
    qe::CAreaObject* m_ClickArea = nullptr;
    // In the order their first step was loaded.
    std::vector<std::unique_ptr<CCookingRecipe>> m_Recipes;
    // Index into the recipes; their count while none is selected.
    size_t m_Selected = 0;
    // The block's "tool_on_main_scene" and "tool_on_miniscene" values, in argument order.
    std::vector<mw::core::CFixedString88> m_MainSceneTools;
    std::vector<mw::core::CFixedString88> m_MiniSceneTools;
    // "say_on_empty_cursor_sre_id"; -1 for none.
    int32_t m_EmptyHandText = -1;
    // The last screen, passed to steps loaded after it.
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    float m_Scale = 0.0f;
};

} // namespace game
