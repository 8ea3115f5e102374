#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/brewing/ProgressInventory.h"
#include "game/brewing/ProgressMinigamesManager.h"
#include "game/brewing/ProgressWindow.h"
#include "game/brewing/Recipes.h"
#include "game/hud/InventoryInterface.h"
#include "game/shell/MemberCalls.h"

namespace mw::core
{
class CSettings;
class CSettingsGroup;
} // namespace mw::core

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
class CSceneViewManager;
class CTextLine;

// Potion brewing: the recipes, the brewing window over the brewing room and
// the brewing stations. The game window owns one for the whole game and
// reaches brewing only through it; it hands each call on to its members in
// a fixed order and saves and restores the brewing section of the game.
// It is open while the quest "Progress" is shown.
class CProgressSystem
{
public:
    // The recipe file, read once when the system is built.
    static constexpr const char* kRecipeFile = "properties/progress_recipes.xml";
    static constexpr const char* kBrewingSceneId = "ms_witches_house_fireplace";
    // The ingredient bar, the recipes, the stations, then the pending flag and id.
    static constexpr int32_t kSaveSize =
        CProgressInventory::kSaveSize + CRecipes::kSaveSize + CProgressMinigamesManager::kMaxSaveSize + 100;

    // Reads the recipe file; the flag selects the bonus chapter's potions button.
    explicit CProgressSystem(bool bonusChapter = false);
    virtual ~CProgressSystem();
    CProgressSystem(const CProgressSystem&) = delete;
    CProgressSystem& operator=(const CProgressSystem&) = delete;

    // ---- wiring (the game window; none owned)
    virtual void Init(CGameWindow* window, CHud* hud, CSceneViewManager* views);
    // The recipes of the level quest (not owned) and of the levels before it.
    virtual void LoadLevel(qe::CQuest& level, bool bonusChapter);
    // The quest "Progress" (not owned).
    virtual void SetProgressLevel(qe::CQuest* quest) { m_ProgressQuest = quest; }
    qe::CQuest* GetProgressLevel() const { return m_ProgressQuest; }
    qe::CQuest* GetLevelQuest() const { return m_LevelQuest; }
    // Forgets the brewing stations the Progress quest's scripts made.
    void ClearMinigames();

    // ---- the frame (nothing while closed, but Resize and OnSceneOpened)
    virtual void Update(int32_t ms);
    virtual void Render(mw::graphics::CRenderer& renderer);
    virtual void Resize(int width, int height, float scale);
    // Pointer input at a virtual-screen point; true when taken.
    virtual bool OnMouseClick(mw::core::CPointF point);
    virtual bool OnMouseUp(mw::core::CPointF point);
    virtual bool OnMouseMove(mw::core::CPointF point);
    // A scene closed; closing the brewing room while open leaves the Progress level.
    virtual void OnSceneClosed(qe::CScene& scene);
    virtual void OnSceneOpened(qe::CScene& scene);

    // ---- opening (the game window's Progress level)
    // Selects the first cookable recipe (else the one to show) and shows the skip button for it.
    virtual void Open();
    virtual void Close();
    bool IsOpen() const { return m_Open; }
    bool IsBonusChapter() const { return m_BonusChapter; }
    // Asks the game window to enter the Progress level.
    virtual void EnterProgressLevel();

    // ---- recipes (recipes, stations, window, in this order)
    virtual void SelectRecipe(const mw::core::CFixedString& id);
    virtual void UnlockRecipe(const mw::core::CFixedString& id);
    virtual void ResetSelection();
    // The recipe became cookable: announced now while open, else at the first update once open.
    void SetPendingCookable(bool pending, const mw::core::CFixedString& id);
    // The "<id>_became_cookable" event, the tutorial's record and "task_complete".
    void OnRecipeBecameCookable(const mw::core::CFixedString& id);
    // The take command collected the recipe's ingredient of this slot.
    void OnIngredientTaken(const mw::core::CFixedString& recipeId, int32_t slot);
    // The player confirmed the brewed-potion panel.
    virtual void OnPotionBrewed();
    // The game window saves the running game at once.
    virtual void RequestSave();

    // ---- queries
    // A brewing station plays an animation to wait for.
    virtual bool IsMinigameRunning() const { return m_Minigames.IsMinigameRunning(); }
    bool IsIngredientObject(const qe::CSceneObject& object) const;
    // True when the object's recipe is unlocked: the take command then flies it into the pot.
    bool TakeIngredient(const qe::CSceneObject& object) const;
    // The block types the brewing stations and the recipe book are made from.
    bool AcceptsBlockType(const mw::core::CFixedString& name) const;
    // Takes a created custom block of one of those types (owned from now on).
    void AddBlock(const mw::core::CFixedString& name, qe::CMinigameBase& block);
    size_t GetBlockCount() const { return m_Minigames.GetBlockCount(); }
    virtual bool HasUnlockedRecipe() const;
    // Empty when none.
    virtual mw::core::CFixedString88 GetFirstCookableRecipe() const;
    virtual bool IsRecipeBrewed(const mw::core::CFixedString& id) const;
    // The selected recipe, else the last brewed one, else empty.
    mw::core::CFixedString88 GetRecipeToShow() const;
    // Null when the quest is not set or has no such object.
    virtual qe::CSceneObject* FindLevelObject(const mw::core::CFixedString& path) const;
    virtual qe::CSceneObject* FindProgressObject(const mw::core::CFixedString& path) const;
    virtual qe::CScene* GetTopScene() const;
    virtual void CloseTopMiniscene();
    virtual void CloseAllMiniscenes();
    // Through the top view, truncated to whole units; the point itself without one.
    mw::core::CPointF ScreenToScene(mw::core::CPointF screen) const;

    // ---- members
    virtual CRecipes& GetRecipes() { return m_Recipes; }
    const CRecipes& GetRecipes() const { return m_Recipes; }
    CProgressWindow& GetWindow() { return m_Window; }
    virtual CProgressInventory* GetIngredientBar() { return &m_Window.GetIngredientBar(); }
    virtual CProgressSkipButton* GetSkipButton() { return &m_Window.GetSkipButton(); }
    CProgressMinigamesManager& GetMinigamesManager() { return m_Minigames; }
    // The ingredient bar, as the shell's commands and the pot button know it.
    virtual CProgressInventory& GetIngredients() { return m_Window.GetIngredientBar(); }
    // The ingredient bar, as the hint button works against it.
    CInventoryInterface& GetInventory() { return m_Window.GetIngredientBar(); }
    CGameWindow* GetGameWindow() const { return m_GameWindow; }
    CHud* GetHud() const { return m_Hud; }
    CSceneViewManager* GetSceneViews() const { return m_Views; }
    CTextLine* GetTextLine() const { return m_TextLine; }
    // The parsed recipe file's root ("recipes"); the shared empty node when it did not load.
    const mw::core::CSettingsGroup& GetRecipeDocument() const;
    // Replaces the recipe file's contents (tests and the fuzz target bring their own).
    bool LoadRecipeDocument(const char* xml, size_t size);
    bool IsAnnouncementPending() const { return m_PendingCookable; }
    const mw::core::CFixedString88& GetPendingRecipe() const { return m_PendingRecipe; }

    // ---- saving
    int32_t GetMaxSaveSize() const { return kSaveSize; }
    virtual void SaveState(qe::CStateWriter& writer);
    // False refuses the saved game.
    virtual bool LoadState(qe::CStateReader& reader);

private:
    // Selects in recipes, stations and window without the recipe's records.
    void SelectEverywhere(const mw::core::CFixedString& id);

    bool m_Open = false;
    bool m_BonusChapter = false;
    // None owned.
    CGameWindow* m_GameWindow = nullptr;
    CHud* m_Hud = nullptr;
    CSceneViewManager* m_Views = nullptr;
    qe::CQuest* m_LevelQuest = nullptr;
    qe::CQuest* m_ProgressQuest = nullptr;
    CRecipes m_Recipes;
    CProgressWindow m_Window;
    CProgressMinigamesManager m_Minigames;
    // The parsed recipe file.
    std::unique_ptr<mw::core::CSettings> m_Document;
    CTextLine* m_TextLine = nullptr;
    bool m_PendingCookable = false;
    mw::core::CFixedString88 m_PendingRecipe;
};

} // namespace game
