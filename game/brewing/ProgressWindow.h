#pragma once

#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/brewing/BrewedPotionPanel.h"
#include "game/brewing/PotionsButton.h"
#include "game/brewing/ProgressInventory.h"
#include "game/brewing/ProgressSkipButton.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CScene;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CInventory;
class CItemInHand;
class CProgressMinigamesManager;
class CProgressSystem;
class CSceneViewManager;
class CTextLine;

// The brewing window drawn over the brewing room: the ingredient bar, the
// brewed-potion panel, the potions button and the skip button. It has no
// state of its own; it hands every call to its members in a fixed order.
class CProgressWindow
{
public:
    explicit CProgressWindow(bool bonusChapter);
    ~CProgressWindow();
    CProgressWindow(const CProgressWindow&) = delete;
    CProgressWindow& operator=(const CProgressWindow&) = delete;

    // None owned.
    void Init(CProgressSystem* system, CInventory* inventory, CItemInHand* hand, CSceneViewManager* views,
              CTextLine* textLine, CProgressMinigamesManager* manager);
    void LoadLevel(const std::vector<const mw::core::CSettingsGroup*>& levels, const mw::core::CSettingsGroup* current);

    void Update(uint32_t elapsedMs);
    void Render(mw::graphics::CRenderer& renderer);
    void Resize(int32_t width, int32_t height, float scale);
    // First taker wins: ingredient bar, brewed-potion panel, skip button, potions button.
    bool OnMouseClick(mw::core::CPointF point);
    // First taker wins: potions button, ingredient bar, brewed-potion panel, skip button.
    bool OnMouseMove(mw::core::CPointF point);
    void OnSceneOpened(qe::CScene& scene);
    void OnSceneClosed(qe::CScene& scene);

    // The bar shows the recipe; the skip button shows only for an unlocked, cookable recipe.
    void SelectRecipe(const mw::core::CFixedString& recipeId);
    void ResetSelection();
    // The brewed-potion panel with the potion at this "scene/object" path.
    void ShowBrewedPanel(const mw::core::CFixedString& winPotionPath);
    // The skip button's visibility (and its recharge when shown).
    void SetSkipButtonVisible(bool visible);
    // 0 easy, 1 hard.
    void SetDifficulty(int32_t difficulty);

    void SaveState(qe::CStateWriter& writer) const { m_IngredientBar.SaveState(writer); }
    bool LoadState(qe::CStateReader& reader) { return m_IngredientBar.LoadState(reader); }
    int32_t GetSaveSize() const { return m_IngredientBar.GetSaveSize(); }

    CBrewedPotionPanel& GetBrewedPanel() { return m_BrewedPanel; }
    CPotionsButton& GetPotionsButton() { return m_PotionsButton; }
    CProgressInventory& GetIngredientBar() { return m_IngredientBar; }
    const CProgressInventory& GetIngredientBar() const { return m_IngredientBar; }
    CProgressSkipButton& GetSkipButton() { return m_SkipButton; }
    // The last potion path the panel was asked to show; empty before.
    const mw::core::CFixedString88& GetShownPotion() const { return m_ShownPotion; }
    bool IsSkipButtonVisible() const { return m_SkipButton.IsVisible(); }

private:
    // Not owned.
    CProgressSystem* m_System = nullptr;
    CTextLine* m_TextLine = nullptr;
    bool m_BonusChapter = false;
    CProgressInventory m_IngredientBar;
    CBrewedPotionPanel m_BrewedPanel;
    CPotionsButton m_PotionsButton;
    CProgressSkipButton m_SkipButton;
    mw::core::CFixedString88 m_ShownPotion;
};

} // namespace game
