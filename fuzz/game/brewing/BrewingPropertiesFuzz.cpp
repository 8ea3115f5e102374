// Brewing's property files made up: byte 0 picks a loader of the table, the
// rest is the file. The recipe file is read by a brewing system over a level
// quest of five ingredients, which then unlocks, collects, selects and
// finishes every recipe it loaded, and saves and restores its section.
//
// Whatever the file, nothing throws or crashes, the lists stay within their
// limits (32 recipes of 16 steps, five ingredients a recipe, 160 in all), the
// section fits its budget, loads back and saves again to the same bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/game/brewing/BrewingFuzzSupport.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/Hud.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"

namespace
{

using game::fuzz::Check;

// The level "L2" of a scene "yard" with five ingredients.
const char kQuestXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data><Structure><quest id="L2">
  <scene id="yard" guid="SY" flags="1" size="1920 1080" work_area="0 0 1920 1080"/>
</quest></Structure>
<scene_content guid="SY"><objects>
  <area id="a" guid="OA"><point offset="0 0"/><point offset="10 0"/><point offset="10 10"/></area>
  <area id="b" guid="OB"><point offset="0 0"/><point offset="10 0"/><point offset="10 10"/></area>
  <area id="c" guid="OC"><point offset="0 0"/><point offset="10 0"/><point offset="10 10"/></area>
  <area id="d" guid="OD"><point offset="0 0"/><point offset="10 0"/><point offset="10 10"/></area>
  <area id="e" guid="OE"><point offset="0 0"/><point offset="10 0"/><point offset="10 10"/></area>
</objects></scene_content></quest_data>)";

void CheckLimits(game::CProgressSystem& system)
{
    game::CRecipes& recipes = system.GetRecipes();
    Check(recipes.GetCount() <= game::CRecipes::kMaxRecipes);
    const game::CProgressInventory& bar = *system.GetIngredientBar();
    Check(bar.GetRecordCount() == recipes.GetCount());
    size_t slots = 0;
    for (size_t i = 0; i < bar.GetRecordCount(); ++i)
    {
        Check(recipes.GetRecipe(i).GetSteps().size() <= game::CRecipe::kMaxSteps);
        Check(bar.GetRecord(i).slots.size() <= game::CProgressInventory::kSlotViews);
        slots += bar.GetRecord(i).slots.size();
    }
    Check(slots <= game::CProgressInventory::kMaxSavedSlots);
}

void RunRecipes(const uint8_t* data, size_t size)
{
    static game::fuzz::CQuestWorld world(kQuestXml, sizeof(kQuestXml) - 1);
    static game::CHud hud;
    std::unique_ptr<qe::CQuest> quest = world.Database.CreateQuest(mw::core::CFixedString88("L2"), nullptr, nullptr);
    Check(quest != nullptr);
    game::CProgressSystem system;
    system.Init(nullptr, &hud, nullptr);
    system.LoadRecipeDocument(reinterpret_cast<const char*>(data), size);
    for (bool bonus : {true, false})
    {
        system.LoadLevel(*quest, bonus);
        CheckLimits(system);
    }
    game::CRecipes& recipes = system.GetRecipes();
    for (size_t i = 0; i < recipes.GetCount(); ++i)
        system.UnlockRecipe(recipes.GetRecipe(i).GetId());
    for (const char* id : {"a", "b", "c", "d", "e"})
        if (qe::CSceneObject* object = quest->GetScene(0)->FindObject(mw::core::CFixedString88(id)))
            system.GetIngredients().MarkTaken(*object);
    system.Open();
    system.Update(16);
    for (size_t i = 0; i < recipes.GetCount(); ++i)
    {
        game::CRecipe& recipe = recipes.GetRecipe(i);
        system.SelectRecipe(recipe.GetId());
        for (const game::CRecipeStep& step : std::vector<game::CRecipeStep>(recipe.GetSteps()))
            recipe.MarkStepDone(step.method, step.ingredient);
        if (i % 2 == 0)
            system.OnPotionBrewed();
    }

    const std::vector<uint8_t> first = game::fuzz::SavedBrewing(system);
    Check(first.size() <= size_t(system.GetMaxSaveSize()));
    game::CProgressSystem restored;
    restored.Init(nullptr, &hud, nullptr);
    restored.LoadRecipeDocument(reinterpret_cast<const char*>(data), size);
    restored.LoadLevel(*quest, false);
    qe::CStateReader reader(first.data(), first.size());
    Check(restored.LoadState(reader));
    Check(game::fuzz::SavedBrewing(restored) == first);
    hud.GetInventory().Reset();
}

using Loader = void (*)(const uint8_t* data, size_t size);
// New loaders join at the end: the seeds pick their rows by the first byte.
const Loader kLoaders[] = {
    RunRecipes,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    mw::core::SetMessageBoxesSuppressed(true);
    kLoaders[data[0] % (sizeof(kLoaders) / sizeof(kLoaders[0]))](data + 1, size - 1);
    return 0;
}
