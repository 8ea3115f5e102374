/*
 * Builds the recipe list from the level settings, tracks each recipe from locked through unlocked
 * to brewed, and saves and restores that progress. SetOwner must come before Load, which needs the
 * system and copies both owner pointers into the recipes. Finished steps lead to the window's
 * brewed panel, while MarkSelectedBrewed later closes the recipe and asks for a save. Whether a
 * recipe is cookable is not stored but asked of the ingredient bar, and the save layout depends on
 * that answer. A selected index equal to the recipe count means no selection.
 */
#include "game/brewing/Recipes.h"

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/brewing/ProgressInventory.h"
#include "game/brewing/ProgressSystem.h"
#include "game/brewing/ProgressWindow.h"
#include "game/minigames/MinigameKit.h"
#include "qe/StateBuffer.h"

namespace game
{

// ---- CRecipe

bool CRecipe::IsCookable() const
{
    // Without a window there is no bar to ask, so the recipe counts as not cookable.
    return m_Window && m_Window->GetIngredientBar().IsCookable(m_Id);
}

void CRecipe::MarkStepDone(const mw::core::CFixedString& method, const mw::core::CFixedString& ingredient)
{
    for (CRecipeStep& step : m_Steps)
    {
        // Done steps are passed over, so a recipe that lists the same method and ingredient twice
        // needs two calls: the first marks the earlier step, the second the later one.
        if (!step.done && step.method.Equals(method) && step.ingredient.Equals(ingredient))
        {
            step.done = true;
            // Tested only right after a step changes, so a call that matches no pending step
            // cannot show the panel again.
            if (AreAllStepsDone() && m_Window)
                m_Window->ShowBrewedPanel(m_WinPotion);
            return;
        }
    }
}

std::vector<mw::core::CFixedString88> CRecipe::GetDoneSteps() const
{
    std::vector<mw::core::CFixedString88> methods;
    for (const CRecipeStep& step : m_Steps)
        if (step.done)
            methods.push_back(step.method);
    return methods;
}

std::vector<mw::core::CFixedString88> CRecipe::GetPendingSteps() const
{
    std::vector<mw::core::CFixedString88> methods;
    for (const CRecipeStep& step : m_Steps)
        if (!step.done)
            methods.push_back(step.method);
    return methods;
}

mw::core::CFixedString88 CRecipe::GetFirstPendingMethod() const
{
    for (const CRecipeStep& step : m_Steps)
        if (!step.done)
            return step.method;
    return {};
}

bool CRecipe::AreAllStepsDone() const
{
    for (const CRecipeStep& step : m_Steps)
        if (!step.done)
            return false;
    // A recipe with no steps also ends up here and counts as done.
    return true;
}

// ---- CRecipes

void CRecipes::SetOwner(CProgressSystem* system, CProgressWindow* window)
{
    // Recipes already loaded keep the pointers they were given; only the next Load hands out
    // these.
    m_System = system;
    m_Window = window;
}

void CRecipes::Load(const std::vector<const mw::core::CSettingsGroup*>& levels, const mw::core::CSettingsGroup* current)
{
    // Destroys the recipes, so pointers from FindRecipe or GetSelectedRecipe must not be kept
    // across a Load. On the early return below, index 0 of an empty list still means no selection.
    m_Recipes.clear();
    m_Selected = 0;
    if (!m_System || !current || CallText(current->GetName()) != "level")
        return;
    const std::string_view currentId = ValueOf(*current, "id");
    bool overBudget = false;
    for (const mw::core::CSettingsGroup* level : levels)
    {
        // A null entry ends the list; levels after it are not read.
        if (!level)
            break;
        const bool isCurrent = ValueOf(*level, "id") == currentId;
        for (const auto& element : level->GetChildren())
        {
            // Checked before adding, so exactly 32 recipes pass without a warning and a 33rd sets
            // the flag.
            if (m_Recipes.size() >= kMaxRecipes)
            {
                overBudget = true;
                break;
            }
            auto recipe = std::make_unique<CRecipe>();
            recipe->m_Id = NameOf(*element, "id");
            recipe->m_WinPotion = NameOf(*element, "win_potion");
            for (const auto& stepElement : element->GetChildren())
            {
                // A recipe with 17 steps is kept with its first 16, and those alone decide when it
                // is done.
                if (recipe->m_Steps.size() >= CRecipe::kMaxSteps)
                {
                    overBudget = true;
                    break;
                }
                CRecipeStep step;
                step.method = NameOf(*stepElement, "method");
                step.ingredient = NameOf(*stepElement, "ingredient");
                recipe->m_Steps.push_back(step);
            }
            // With levels A, B, C and B current, A's recipes start brewed, B's start locked and C
            // is never reached because the loop stops after B.
            recipe->m_State = isCurrent ? CRecipe::Locked : CRecipe::Brewed;
            recipe->m_Recipes = this;
            recipe->m_System = m_System;
            recipe->m_Window = m_Window;
            m_Recipes.push_back(std::move(recipe));
        }
        if (isCurrent)
            break;
    }
    if (overBudget)
        mw::core::CLog::GetInstance().Print("game", 2,
                                            "the recipe file holds more than %zu recipes or a recipe of more than "
                                            "%zu steps: the rest is left out",
                                            kMaxRecipes, CRecipe::kMaxSteps);
    // Selects nothing: the count is one past the last valid index.
    m_Selected = m_Recipes.size();
}

CRecipe* CRecipes::FindRecipe(const mw::core::CFixedString& id)
{
    // If two recipes share an id, the earlier one in file order is found.
    for (const auto& recipe : m_Recipes)
        if (recipe->m_Id.Equals(id))
            return recipe.get();
    return nullptr;
}

const CRecipe* CRecipes::FindRecipe(const mw::core::CFixedString& id) const
{
    // The cast is harmless because the other overload only searches; the result is const again on
    // return.
    return const_cast<CRecipes*>(this)->FindRecipe(id);
}

void CRecipes::SelectRecipe(const mw::core::CFixedString& id)
{
    // Cleared first, so an unknown id drops the old selection instead of keeping it.
    m_Selected = m_Recipes.size();
    for (size_t i = 0; i < m_Recipes.size(); ++i)
    {
        if (m_Recipes[i]->m_Id.Equals(id))
        {
            m_Selected = i;
            return;
        }
    }
}

void CRecipes::ResetSelection()
{
    m_Selected = m_Recipes.size();
}

void CRecipes::UnlockRecipe(const mw::core::CFixedString& id)
{
    if (CRecipe* recipe = FindRecipe(id); recipe && recipe->m_State == CRecipe::Locked)
        recipe->m_State = CRecipe::Unlocked;
}

CRecipe* CRecipes::GetSelectedRecipe()
{
    return m_Selected < m_Recipes.size() ? m_Recipes[m_Selected].get() : nullptr;
}

mw::core::CFixedString88 CRecipes::GetRecipeToShow() const
{
    if (m_Selected < m_Recipes.size())
        return m_Recipes[m_Selected]->m_Id;
    // Counts down without letting the unsigned index wrap: for 3 recipes it visits 2, 1, 0, and an
    // empty list is not entered. "Last" means last in file order, not the most recently brewed.
    for (size_t i = m_Recipes.size(); i-- > 0;)
        if (m_Recipes[i]->m_State == CRecipe::Brewed)
            return m_Recipes[i]->m_Id;
    return {};
}

const CRecipe* CRecipes::FindReported(const mw::core::CFixedString& id) const
{
    const CRecipe* recipe = FindRecipe(id);
    // The id is printed with an explicit length, so the message does not rely on a terminating
    // zero.
    if (!recipe)
        mw::core::ShowMessageFormat("CRecipes::IsRecipeUnlocked()", "Couldn't find recipe '%.*s'!", int(id.Length()),
                                    static_cast<const char*>(id.RawChars()));
    return recipe;
}

bool CRecipes::IsRecipeUnlocked(const mw::core::CFixedString& id) const
{
    const CRecipe* recipe = FindReported(id);
    return recipe && recipe->m_State != CRecipe::Locked;
}

bool CRecipes::IsRecipeBrewed(const mw::core::CFixedString& id) const
{
    const CRecipe* recipe = FindReported(id);
    return recipe && recipe->m_State == CRecipe::Brewed;
}

bool CRecipes::HasUnlockedRecipe() const
{
    // Brewed recipes count too, so recipes from earlier levels already make this true.
    for (const auto& recipe : m_Recipes)
        if (recipe->m_State != CRecipe::Locked)
            return true;
    return false;
}

bool CRecipes::HasCookableRecipe() const
{
    return !GetFirstCookableRecipe().IsEmpty();
}

mw::core::CFixedString88 CRecipes::GetFirstCookableRecipe() const
{
    for (const auto& recipe : m_Recipes)
        if (recipe->m_State == CRecipe::Unlocked && recipe->IsCookable())
            return recipe->m_Id;
    return {};
}

void CRecipes::MarkSelectedBrewed()
{
    CRecipe* recipe = GetSelectedRecipe();
    if (!recipe || !m_System)
        return;
    // The state changes and the selection goes before the save is requested, so a save made during
    // that request already holds the brewed state.
    recipe->m_State = CRecipe::Brewed;
    m_System->ResetSelection();
    m_System->RequestSave();
}

void CRecipes::SaveState(qe::CStateWriter& writer) const
{
    // The record varies in length. With three recipes, none selected, the first brewed, the second
    // unlocked and cookable with two steps, the third locked, it holds 3, 2, 1, two flags, 0.
    // GetSaveSize gives the upper bound, 4 + 32 * (4 + 16 * 4) = 2180 bytes.
    writer.WriteInt(int32_t(m_Selected));
    for (const auto& recipe : m_Recipes)
    {
        writer.WriteInt(recipe->m_State);
        if (recipe->m_State == CRecipe::Unlocked && recipe->IsCookable())
            for (const CRecipeStep& step : recipe->m_Steps)
                writer.WriteBool(step.done);
    }
}

bool CRecipes::LoadState(qe::CStateReader& reader)
{
    const int32_t selected = reader.ReadInt();
    // The index is signed in the file: below 0 is as damaged as past the end.
    if (reader.Failed() || selected < 0 || size_t(selected) > m_Recipes.size())
    {
        mw::core::CLog::GetInstance().Print("game", 3, "the saved recipes select recipe %d of %zu", selected,
                                            m_Recipes.size());
        return false;
    }
    for (const auto& recipe : m_Recipes)
    {
        // A damaged state would unlock a recipe the player never found: the save is refused.
        const int32_t state = reader.ReadInt();
        // A refusal here leaves the recipes before this one with the states already read.
        if (state < CRecipe::Locked || state > CRecipe::Brewed)
        {
            mw::core::CLog::GetInstance().Print("game", 3, "the saved recipes give recipe '%s' the state %d",
                                                recipe->m_Id.c_str(), state);
            return false;
        }
        recipe->m_State = state;
        // The state is set first because UnlockRecipe changes only locked recipes: a brewed one
        // stays brewed if the system calls back into it.
        if (state != CRecipe::Locked && m_System)
            m_System->UnlockRecipe(recipe->m_Id);
        // Must give the same answer as when saving, or the flags are read as states and the rest
        // shifts. The ingredient bar therefore has to hold its saved contents before this runs.
        if (state == CRecipe::Unlocked && recipe->IsCookable())
        {
            for (CRecipeStep& step : recipe->m_Steps)
                step.done = reader.ReadBool();
            // The potion was brewed but the player had not taken it yet.
            if (recipe->AreAllStepsDone() && m_Window)
                m_Window->ShowBrewedPanel(recipe->m_WinPotion);
        }
    }
    // Catches data that ended inside the loop, before any selection is applied.
    if (reader.Failed())
        return false;
    // Goes through the system rather than setting m_Selected here. With none saved, the selection
    // stays as Load left it.
    if (size_t(selected) < m_Recipes.size() && m_System)
        m_System->SelectRecipe(m_Recipes[size_t(selected)]->m_Id);
    return true;
}

} // namespace game
