#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/brewing/ProgressMinigamesManager.h"
#include "game/hud/InventoryInterface.h"
#include "game/shell/MemberCalls.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CQuest;
class CScene;
class CSceneObject;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CGameWindow;
class CHud;
class CProgressSkipButton;
class CSceneViewManager;

// The brewing ingredients' item strip.
class CProgressInventory : public CInventoryInterface
{
public:
    // --- members the brewing minigames manager calls
    // The slot of the ingredient in the recipe's record; -1 when none.
    virtual int32_t GetSlotIndex(const mw::core::CFixedString& recipeId, const mw::core::CFixedString& ingredient) const
    {
        (void)recipeId;
        (void)ingredient;
        return -1;
    }
    // The collected ingredient of that "scene/object" path into the HUD's hand.
    virtual bool TakeIntoHand(const mw::core::CFixedString& path)
    {
        (void)path;
        return false;
    }
};

// A recipe of the level.
class CRecipe
{
public:
    enum EState : int32_t
    {
        Locked = 0,
        Unlocked = 1,
        Brewed = 2,
    };

    virtual ~CRecipe() = default;
    // Whether its ingredients are available.
    virtual bool IsCookable() const { return false; }
    virtual int32_t GetState() const { return Locked; }

    // --- members the brewing minigames manager calls
    virtual const mw::core::CFixedString88& GetId() const { return m_Id; }
    // The "method" of the first step not done; empty when all are done.
    virtual mw::core::CFixedString88 GetFirstPendingMethod() const { return {}; }
    // The "method" names of the done / pending steps, in step order.
    virtual std::vector<mw::core::CFixedString88> GetDoneSteps() const { return {}; }
    virtual std::vector<mw::core::CFixedString88> GetPendingSteps() const { return {}; }
    // The first step of that method and ingredient becomes done.
    virtual void MarkStepDone(const mw::core::CFixedString& method, const mw::core::CFixedString& ingredient)
    {
        (void)method;
        (void)ingredient;
    }

private:
    mw::core::CFixedString88 m_Id;
};

// The level's recipes.
class CRecipes
{
public:
    virtual ~CRecipes() = default;
    // None until one is selected.
    virtual CRecipe* GetSelectedRecipe() { return nullptr; }
};

// The ingredient groups of the recipes and the items taken for them.
class CProgressIngredients
{
public:
    virtual ~CProgressIngredients() = default;

    // The ingredients of the named group go into the inventory; nothing for an unknown group.
    virtual void ExtractGroup(const mw::core::CFixedString& group)
    {
        CMemberCalls::Record("Ingredients.ExtractGroup", CallText(group));
    }
    // The first inventory item of the recipe's ingredient group, or none.
    virtual qe::CSceneObject* FindInventoryItem(const mw::core::CFixedString& recipeId)
    {
        (void)recipeId;
        return nullptr;
    }
    // Checks again which recipes the taken ingredients make cookable.
    virtual void RefreshCookable() {}
};

// Potion brewing, the Progress level's system.
class CProgressSystem
{
public:
    // Its manager, ingredient bar, recipes, flag and id.
    static constexpr int32_t kSaveSize = 980 + 640 + 2180 + 100;

    explicit CProgressSystem(bool bonusChapter = false) : m_BonusChapter(bonusChapter) {}
    virtual ~CProgressSystem() = default;

    // Binds brewing to the game window, the HUD and the scene views (none owned).
    virtual void Init(CGameWindow* window, CHud* hud, CSceneViewManager* views)
    {
        m_Window = window;
        m_Hud = hud;
        m_Views = views;
        m_Minigames.Init(this, views, nullptr);
    }
    // The brewing window.
    virtual void Open() { m_Open = true; }
    virtual void Close() { m_Open = false; }
    bool IsBonusChapter() const { return m_BonusChapter; }
    // While the brewing window is open.
    bool IsOpen() const { return m_Open; }
    virtual bool IsMinigameRunning() const { return false; }

    virtual void Update(int32_t ms)
    {
        (void)ms;
        CMemberCalls::Record("Brewing.Update");
    }
    virtual void Render(mw::graphics::CRenderer& renderer)
    {
        (void)renderer;
        CMemberCalls::Record("Brewing.Render");
    }
    virtual void Resize(int width, int height, float scale)
    {
        (void)width;
        (void)height;
        (void)scale;
        CMemberCalls::Record("Brewing.Resize");
    }
    // Pointer input at a screen point; true when taken.
    virtual bool OnMouseClick(mw::core::CPointF point)
    {
        (void)point;
        CMemberCalls::Record("Brewing.OnMouseClick");
        return false;
    }
    virtual bool OnMouseUp(mw::core::CPointF point)
    {
        (void)point;
        return false;
    }
    virtual bool OnMouseMove(mw::core::CPointF point)
    {
        (void)point;
        return false;
    }

    // The scene is now covered by a miniscene (or closed).
    virtual void OnSceneClosed(qe::CScene& scene) { (void)scene; }

    // The custom-block types that brewing owns: its steps and its notepad.
    bool AcceptsBlockType(const mw::core::CFixedString& name) const
    {
        return CProgressMinigamesManager::IsProgressBlockType(name);
    }
    // Takes a created custom block of one of those types (owned from now on).
    void AddBlock(const mw::core::CFixedString& name, qe::CMinigameBase& block) { m_Minigames.AddBlock(name, block); }
    size_t GetBlockCount() const { return m_Minigames.GetBlockCount(); }
    // Drops the brewing minigames.
    void ClearMinigames()
    {
        CMemberCalls::Record("Brewing.ClearMinigames");
        m_Minigames.Clear();
    }
    CProgressMinigamesManager& GetMinigamesManager() { return m_Minigames; }

    // --- members the brewing minigames manager calls
    // A "scene/object" path in the Progress quest; null when absent.
    virtual qe::CSceneObject* FindProgressObject(const mw::core::CFixedString& path) const
    {
        (void)path;
        return nullptr;
    }
    virtual void CloseTopMiniscene() {}
    // The game window saves the running game.
    virtual void RequestSave() {}
    virtual bool IsRecipeBrewed(const mw::core::CFixedString& recipeId) const
    {
        (void)recipeId;
        return false;
    }
    virtual CProgressInventory* GetIngredientBar() { return &m_Inventory; }
    // The brewing window's; null until the window is built.
    virtual CProgressSkipButton* GetSkipButton() { return nullptr; }
    CSceneViewManager* GetSceneViews() const { return m_Views; }
    CHud* GetHud() const { return m_Hud; }

    // Binds brewing to the quest "Progress" (not owned).
    virtual void SetProgressLevel(qe::CQuest* quest) { m_ProgressQuest = quest; }
    qe::CQuest* GetProgressLevel() const { return m_ProgressQuest; }
    // The recipes of a level quest.
    virtual void LoadLevel(qe::CQuest& level, bool bonusChapter)
    {
        (void)level;
        (void)bonusChapter;
    }
    CInventoryInterface& GetInventory() { return m_Inventory; }

    // A recipe by name, in the recipes, the brewing minigames and the window.
    virtual void SelectRecipe(const mw::core::CFixedString& name)
    {
        CMemberCalls::Record("Brewing.SelectRecipe", CallText(name));
    }
    virtual void UnlockRecipe(const mw::core::CFixedString& name)
    {
        CMemberCalls::Record("Brewing.UnlockRecipe", CallText(name));
    }
    // The name of the first unlocked recipe that can be brewed; empty when none.
    virtual mw::core::CFixedString88 GetFirstCookableRecipe() const { return {}; }
    virtual bool HasUnlockedRecipe() const { return false; }
    virtual CRecipes& GetRecipes() { return m_Recipes; }
    virtual CProgressIngredients& GetIngredients() { return m_Ingredients; }

    int32_t GetMaxSaveSize() const { return kSaveSize; }
    virtual void SaveState(qe::CStateWriter& writer) { (void)writer; }
    // False refuses the saved game.
    virtual bool LoadState(qe::CStateReader& reader)
    {
        (void)reader;
        return true;
    }

private:
    CProgressMinigamesManager m_Minigames;
    CProgressInventory m_Inventory;
    CRecipes m_Recipes;
    CProgressIngredients m_Ingredients;
    // None owned.
    CGameWindow* m_Window = nullptr;
    CHud* m_Hud = nullptr;
    CSceneViewManager* m_Views = nullptr;
    qe::CQuest* m_ProgressQuest = nullptr;
    bool m_BonusChapter = false;
    bool m_Open = false;
};

} // namespace game
