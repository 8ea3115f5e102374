#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "game/brewing/ProgressMinigame.h"
#include "game/hud/Fader.h"
#include "game/hud/SelfScalingClip.h"

namespace qe
{
class CGroupObject;
}

namespace game
{

// One recipe's cork step: the flask to cork and the win clip played over
// the screen once it is corked.
struct CCorkRecipe
{
    mw::core::CFixedString88 recipeId;
    mw::core::CFixedString88 flaskId;
    // On the GUI at the design centre, at its template's size.
    CSelfScalingClip winClip;
    // Milliseconds the win clip has played; -1 while it does not play.
    int32_t elapsedMs = -1;
    // The win clip's longest play-once part.
    int32_t lengthMs = 0;
};

// The row of potion flasks on the stand, the last station of a recipe: at
// the cork step the recipe's flask shows its "enabled" look, and clicking it
// (or letting the autoplay do it) fades the flask out, plays the recipe's
// win clip over the screen and reports the step done. It always runs at
// real speed, and it saves nothing.
class CProgressMinigameCork : public CProgressMinigame
{
public:
    static constexpr int32_t kWebMs = 1500;
    static constexpr int32_t kFlaskFadeMs = 500;
    // The win clip ends this long before its length.
    static constexpr int32_t kWinEndEarlyMs = 100;

    CProgressMinigameCork();
    ~CProgressMinigameCork() override;

    // Active: the first clear child of the selected recipe's flask, else the flask.
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    // The method's "flask_id" and "win_clip" make a cork recipe; none is selected after.
    void AddRecipeMethod(const mw::core::CFixedString& recipeId, const mw::core::CSettingsGroup& method) override;
    bool LoadState(qe::CStateReader& reader) override
    {
        (void)reader;
        return true;
    }
    void SaveState(qe::CStateWriter& writer) override { (void)writer; }
    int32_t GetSaveSize() const override { return 0; }
    int32_t GetMaxSaveSize() const override { return 0; }
    void SelectRecipe(const mw::core::CFixedString& recipeId) override;
    // The selected recipe is remembered for OnDeactivated.
    void DeselectRecipe() override;
    bool WantsHint() const override { return m_Active && m_Selected < m_Recipes.size(); }
    // Or while the win clip plays over whatever scene is on top.
    bool IsOnCurrentScene() const override;
    // The selected recipe's win clip while it plays.
    void Render(mw::graphics::CRenderer& renderer) override;
    // The flask's fade, then the win clip, then the autoplay's web.
    void Update(uint32_t elapsedMs) override;
    void Resize(int32_t width, int32_t height, float scale) override;
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseUp(mw::core::CPointF point) override
    {
        (void)point;
        return false;
    }
    bool OnMouseMove(mw::core::CPointF point) override;
    // The flask fades or the web shows.
    bool IsRunning() const override;
    // The win clip plays.
    bool IsBusy() const override;
    // The autoplay corks the flask itself: its web shows, then it fades.
    void AutoPerformAction() override;
    bool IsAllDone() const override { return !m_Active; }
    // Every "potion_on_scene" group of the game being played is a flask;
    // those of the other game are hidden.
    void ReadBlockKeys() override;
    void SetOwner(CProgressInventory* ingredientBar, CTextLine* textLine) override
    {
        (void)ingredientBar;
        m_TextLine = textLine;
    }
    // Event 30, and the recipe's flask switches to its enabled look.
    void OnActivated() override;
    // The cauldron's liquid of a brewed recipe disappears.
    void OnDeactivated() override;
    void CompleteMethod() override;
    bool CanGiveHint(const mw::core::CFixedString& item) const override
    {
        (void)item;
        return true;
    }

    const std::vector<qe::CGroupObject*>& GetFlasks() const { return m_Flasks; }
    const std::vector<std::unique_ptr<CCorkRecipe>>& GetRecipes() const { return m_Recipes; }
    // The recipe count when none.
    size_t GetSelectedIndex() const { return m_Selected; }
    // The flask count when none.
    size_t GetClickedFlask() const { return m_Clicked; }
    const CFader& GetFlaskFader() const { return m_FlaskFader; }
    int32_t GetWebTimer() const { return m_WebMs; }
    const mw::core::CFixedString88& GetLastRecipe() const { return m_LastRecipe; }

private:
    CCorkRecipe* Selected() const;
    // The first flask of the selected recipe, or the flask count.
    size_t FindSelectedFlask() const;

    // Not owned.
    CTextLine* m_TextLine = nullptr;
    // Group objects of the block's scene; not owned.
    std::vector<qe::CGroupObject*> m_Flasks;
    std::vector<std::unique_ptr<CCorkRecipe>> m_Recipes;
    size_t m_Selected = 0;
    size_t m_Clicked = 0;
    // Drives the clicked flask's alpha while it fades out.
    CFader m_FlaskFader;
    // "ms_witches_house_fireplace/copper_anim"; not owned; may be null.
    qe::CGroupObject* m_Cauldron = nullptr;
    // The recipe selected when the selection was last cleared.
    mw::core::CFixedString88 m_LastRecipe;
    // -1 idle.
    int32_t m_WebMs = -1;
};

} // namespace game
