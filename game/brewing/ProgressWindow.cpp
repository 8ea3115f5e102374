/*
 * Passes frame, size, mouse and scene calls on to the window's parts and ties them to the recipes.
 * Init supplies the raw pointers; until then SelectRecipe finds no system and hides the skip
 * button. A selected recipe goes to the ingredient bar, then its state and the bar's answer,
 * reached through CRecipe::IsCookable, decide on the skip button. Finished recipes come back
 * through ShowBrewedPanel.
 */
#include "game/brewing/ProgressWindow.h"

#include "game/brewing/ProgressSystem.h"

namespace game
{

CProgressWindow::CProgressWindow(bool bonusChapter) : m_BonusChapter(bonusChapter), m_PotionsButton(bonusChapter)
{
    m_SkipButton.Load();
}

CProgressWindow::~CProgressWindow() = default;

void CProgressWindow::Init(CProgressSystem* system, CInventory* inventory, CItemInHand* hand,
                           CSceneViewManager* views, CTextLine* textLine, CProgressMinigamesManager* manager)
{
    m_System = system;
    m_TextLine = textLine;
    // The bar receives this window's own address, so the window has to stay where it is from here
    // on.
    m_IngredientBar.Init(system, this, inventory, hand, textLine);
    m_BrewedPanel.Init(system, inventory);
    m_PotionsButton.SetSceneViewManager(views);
    m_SkipButton.SetManager(manager);
}

void CProgressWindow::LoadLevel(const std::vector<const mw::core::CSettingsGroup*>& levels,
                                const mw::core::CSettingsGroup* current)
{
    m_IngredientBar.LoadLevel(levels, current);
}

void CProgressWindow::Update(uint32_t elapsedMs)
{
    m_IngredientBar.Update(elapsedMs);
    m_BrewedPanel.Update(elapsedMs);
    m_PotionsButton.Update(elapsedMs);
    m_SkipButton.Update(elapsedMs);
}

void CProgressWindow::Render(mw::graphics::CRenderer& renderer)
{
    m_IngredientBar.Render(renderer);
    m_BrewedPanel.Render(renderer);
    m_PotionsButton.Render(renderer);
    m_SkipButton.Render(renderer);
}

void CProgressWindow::Resize(int32_t width, int32_t height, float scale)
{
    m_IngredientBar.Resize(width, height, scale);
    m_BrewedPanel.Resize(width, height, scale);
    m_PotionsButton.Resize(width, height, scale);
    m_SkipButton.Resize(width, height, scale);
}

bool CProgressWindow::OnMouseClick(mw::core::CPointF point)
{
    // The || chain stops at the first true: a click taken by the ingredient bar reaches no other
    // part, and the potions button is asked before the skip button.
    return m_IngredientBar.OnMouseClick(point) || m_BrewedPanel.OnMouseClick(point) ||
           m_PotionsButton.OnMouseClick(point) || m_SkipButton.OnMouseClick(point);
}

bool CProgressWindow::OnMouseMove(mw::core::CPointF point)
{
    // Unlike a click, a move goes to the potions button first; once it returns true, the other
    // parts get no call for that move.
    return m_PotionsButton.OnMouseMove(point) || m_IngredientBar.OnMouseMove(point) ||
           m_BrewedPanel.OnMouseMove(point) || m_SkipButton.OnMouseMove(point);
}

void CProgressWindow::OnSceneOpened(qe::CScene& scene)
{
    m_PotionsButton.OnSceneOpened(scene);
    m_SkipButton.OnSceneOpened(scene);
}

void CProgressWindow::OnSceneClosed(qe::CScene& scene)
{
    m_PotionsButton.OnSceneClosed();
    m_SkipButton.OnSceneClosed(scene);
}

void CProgressWindow::SelectRecipe(const mw::core::CFixedString& recipeId)
{
    m_IngredientBar.SelectRecipe(recipeId);
    // Stays false with no system, an unknown id, or a locked or already brewed recipe, so
    // selecting one of those hides a button left over from the previous selection.
    bool skippable = false;
    if (m_System)
    {
        const CRecipe* recipe = m_System->GetRecipes().FindRecipe(recipeId);
        skippable = recipe && recipe->GetState() == CRecipe::Unlocked && recipe->IsCookable();
    }
    SetSkipButtonVisible(skippable);
}

void CProgressWindow::ResetSelection()
{
    // The skip button keeps its visibility here; hiding it takes a separate
    // SetSkipButtonVisible(false).
    m_IngredientBar.ResetSelection();
}

void CProgressWindow::ShowBrewedPanel(const mw::core::CFixedString& winPotionPath)
{
    // Stored by length in the window's own string, so GetShownPotion does not depend on the
    // caller's string staying alive.
    m_ShownPotion.AssignN(static_cast<const char*>(winPotionPath.RawChars()), winPotionPath.Length());
    m_BrewedPanel.Show(winPotionPath);
}

void CProgressWindow::SetSkipButtonVisible(bool visible)
{
    m_SkipButton.SetVisible(visible);
}

void CProgressWindow::SetDifficulty(int32_t difficulty)
{
    m_SkipButton.SetDifficulty(difficulty);
}

} // namespace game
