#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace qe
{
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CProgressSystem;
class CProgressWindow;
class CRecipes;

// One step of a recipe: the brewing station that performs it and the
// ingredient it takes, if any.
struct CRecipeStep
{
    // The station's unique id ("crush", "blow", ...).
    mw::core::CFixedString88 method;
    // The ingredient's object path "scene/object" in the level's quest; empty for none.
    mw::core::CFixedString88 ingredient;
    bool done = false;
};

// A potion recipe of the running game: its steps, where the brewed potion
// comes from and how far the player got with it.
class CRecipe
{
public:
    enum EState : int32_t
    {
        Locked = 0,
        Unlocked = 1,
        Brewed = 2,
        // Not a state a recipe takes: a save that holds it is refused.
        Invalid = 3,
    };
    static constexpr size_t kMaxSteps = 16;

    CRecipe() = default;
    virtual ~CRecipe() = default;

    virtual const mw::core::CFixedString88& GetId() const { return m_Id; }
    // The path "scene/object" of the potion the player is given once brewed.
    const mw::core::CFixedString88& GetWinPotion() const { return m_WinPotion; }
    const std::vector<CRecipeStep>& GetSteps() const { return m_Steps; }
    virtual int32_t GetState() const { return m_State; }
    void SetState(int32_t state) { m_State = state; }
    // The ingredient bar holds every ingredient of it (collected or used).
    virtual bool IsCookable() const;

    // The first pending step with this method and ingredient becomes done;
    // once every step is done the brewed-potion panel shows the potion.
    virtual void MarkStepDone(const mw::core::CFixedString& method, const mw::core::CFixedString& ingredient);
    // The methods of the done, or pending, steps in step order.
    virtual std::vector<mw::core::CFixedString88> GetDoneSteps() const;
    virtual std::vector<mw::core::CFixedString88> GetPendingSteps() const;
    // Empty when every step is done.
    virtual mw::core::CFixedString88 GetFirstPendingMethod() const;
    bool AreAllStepsDone() const;

private:
    friend class CRecipes;

    // Not owned; set when the recipe is added.
    CRecipes* m_Recipes = nullptr;
    CProgressSystem* m_System = nullptr;
    CProgressWindow* m_Window = nullptr;
    mw::core::CFixedString88 m_Id;
    mw::core::CFixedString88 m_WinPotion;
    std::vector<CRecipeStep> m_Steps;
    int32_t m_State = Locked;
};

// The recipes of the running game in file order, which are locked, unlocked
// or brewed, and which one the brewing window shows. Rebuilt from the
// recipe file on every level entry and every restored save.
class CRecipes
{
public:
    static constexpr size_t kMaxRecipes = 32;
    // Selected index, then per recipe its state and up to 16 step flags.
    static constexpr int32_t kSaveSize = 4 + int32_t(kMaxRecipes) * (4 + int32_t(CRecipe::kMaxSteps) * 4);

    CRecipes() = default;
    virtual ~CRecipes() = default;
    CRecipes(const CRecipes&) = delete;
    CRecipes& operator=(const CRecipes&) = delete;

    // The owner (not owned) and its brewing window.
    void SetOwner(CProgressSystem* system, CProgressWindow* window);
    // The recipes of the listed "level" elements up to and including the
    // current one; earlier levels' recipes count as brewed.
    void Load(const std::vector<const mw::core::CSettingsGroup*>& levels, const mw::core::CSettingsGroup* current);

    void SelectRecipe(const mw::core::CFixedString& id);
    void ResetSelection();
    // Locked becomes unlocked; others keep their state.
    void UnlockRecipe(const mw::core::CFixedString& id);
    // None until one is selected.
    virtual CRecipe* GetSelectedRecipe();
    // The selected recipe's id, else the last brewed one's, else empty.
    mw::core::CFixedString88 GetRecipeToShow() const;
    // Unlocked or brewed; an unknown id is reported and answers false.
    bool IsRecipeUnlocked(const mw::core::CFixedString& id) const;
    bool IsRecipeBrewed(const mw::core::CFixedString& id) const;
    bool HasUnlockedRecipe() const;
    bool HasCookableRecipe() const;
    // The first unlocked, cookable recipe's id; empty when none.
    mw::core::CFixedString88 GetFirstCookableRecipe() const;
    // The selected recipe becomes brewed; the selection is dropped everywhere and a save requested.
    void MarkSelectedBrewed();

    CRecipe* FindRecipe(const mw::core::CFixedString& id);
    const CRecipe* FindRecipe(const mw::core::CFixedString& id) const;
    size_t GetCount() const { return m_Recipes.size(); }
    CRecipe& GetRecipe(size_t index) { return *m_Recipes[index]; }
    const CRecipe& GetRecipe(size_t index) const { return *m_Recipes[index]; }
    // The recipe count when none is selected.
    size_t GetSelectedIndex() const { return m_Selected; }

    void SaveState(qe::CStateWriter& writer) const;
    // False when the stored selection is past the recipes, a state is not
    // one of the three, or the bytes end.
    bool LoadState(qe::CStateReader& reader);
    int32_t GetSaveSize() const { return kSaveSize; }

private:
    // Reports an unknown id as both queries do.
    const CRecipe* FindReported(const mw::core::CFixedString& id) const;

    // Not owned.
    CProgressSystem* m_System = nullptr;
    CProgressWindow* m_Window = nullptr;
    std::vector<std::unique_ptr<CRecipe>> m_Recipes;
    size_t m_Selected = 0;
};

} // namespace game
