/*
 * Keeps the steps that recipes need at one station, with at most one recipe selected and one step
 * of it current. UseIngredient makes a waiting step current and starts its action; mouse events
 * then go to that action, and Update passes the finished step to CompleteMethod, which reports it
 * to the manager and clears the current step. Block keys must be read before steps are added,
 * because a step is built with the tools known at that moment. Saving and loading walk recipes and
 * steps in the same order, so the same recipes must be loaded on both occasions.
 */
#include "game/brewing/CookingMinigame.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/brewing/ProgressMinigamesManager.h"
#include "game/brewing/ProgressInventory.h"
#include "game/hud/DrawingHelpers.h"
#include "game/hud/TextLine.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameEvent.h"
#include "game/story/Tutorial.h"
#include "qe/AreaObject.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/ScriptRecords.h"

namespace game
{
namespace
{

// Bytes of the unique id at the head of the record, and of each step.
constexpr int32_t kIdBytes = int32_t(qe::CStateWriter::kNameBytes);
// Two 32-bit integers, the step's state and its action index, as SaveState writes them.
constexpr int32_t kStepBytes = 8;
// The steps one recipe is budgeted at one station.
constexpr int32_t kMaxStepsPerRecipe = 16;

// The view borrows the string's characters and takes its end from the length, so it is valid only
// while the string lives unchanged. Code that needs a terminated string copies it into a
// std::string first.
std::string_view TextOf(const mw::core::CFixedString& text)
{
    return std::string_view(static_cast<const char*>(text.RawChars()), text.Length());
}

bool Contains(const std::vector<mw::core::CFixedString88>& names, const mw::core::CFixedString& name)
{
    return std::any_of(names.begin(), names.end(), [&name](const auto& n) { return n == name; });
}

} // namespace

CCookingMinigame::CCookingMinigame() = default;

CCookingMinigame::~CCookingMinigame() = default;

// Tool keys may repeat and add up in argument order, while a repeated area or text key replaces
// the earlier value. Other keys are ignored.
void CCookingMinigame::ReadBlockKeys()
{
    const qe::scripts::CArgumentList arguments = GetArgumentList();
    for (uint32_t i = 0; i < arguments.GetCount(); ++i)
    {
        const std::string_view key = TextOf(arguments.GetKey(i));
        const std::string_view value = TextOf(arguments.GetValue(i));
        if (key == "area_use_ingredient")
        {
            if (qe::CScene* scene = GetScene())
                m_ClickArea = scene->GetAreaObject(HashedHudName(std::string(value).c_str()));
            m_HintObject = m_ClickArea;
        }
        else if (key == "tool_on_main_scene")
            m_MainSceneTools.push_back(NameOf(value));
        else if (key == "tool_on_miniscene")
            m_MiniSceneTools.push_back(NameOf(value));
        else if (key == "say_on_empty_cursor_sre_id")
            m_EmptyHandText = ReadInt(value);
    }
}

// Either pointer may be null: ShowText then shows nothing, and clicks that would need the
// ingredient bar are not taken.
void CCookingMinigame::SetOwner(CProgressInventory* ingredientBar, CTextLine* textLine)
{
    m_IngredientBar = ingredientBar;
    m_TextLine = textLine;
}

// Adds one step to the recipe, creating the recipe on its first step. The settings are copied
// because the tools belong to the station's block, not to the recipe, and the step has to find
// both in one group.
void CCookingMinigame::AddRecipeMethod(const mw::core::CFixedString& recipeId, const mw::core::CSettingsGroup& method)
{
    // The step with the block's tools added as numbered values.
    mw::core::CSettingsGroup step(method.GetName());
    method.CopyTo(step);
    auto addNumbered = [&step](const char* key, const std::vector<mw::core::CFixedString88>& values) {
        // Tools past kMaxTools are left out. The index makes the keys distinct: two main scene
        // tools become tool_on_main_scene_00 and tool_on_main_scene_01.
        for (size_t i = 0; i < values.size() && i < size_t(CCookingMethod::kMaxTools); ++i)
        {
            mw::core::CFixedString88 name;
            FormatId(name, "%s_%.2d", key, int(i));
            step.AddValue(name, TextOf(values[i]));
        }
    };
    addNumbered("tool_on_main_scene", m_MainSceneTools);
    addNumbered("tool_on_miniscene", m_MiniSceneTools);

    auto found = std::find_if(m_Recipes.begin(), m_Recipes.end(), [&](const auto& r) { return r->id == recipeId; });
    if (found == m_Recipes.end())
    {
        auto recipe = std::make_unique<CCookingRecipe>();
        ReadName(TextOf(recipeId), recipe->id);
        m_Recipes.push_back(std::move(recipe));
        // "None selected" is stored as the recipe count, so it has to move when the count grows.
        // With two recipes it was 2, which would now select the third one just added. A selection
        // made earlier is dropped here too.
        m_Selected = m_Recipes.size();
        found = m_Recipes.end() - 1;
    }
    CCookingRecipe& recipe = **found;
    recipe.methods.push_back(std::make_unique<CCookingMethod>(m_Manager, this, GetScene(), step));
    // A step added after the first Resize would otherwise have no screen size until the next one.
    if (m_Width > 0)
        recipe.methods.back()->Resize(m_Width, m_Height, m_Scale);
    // Moved past the new last step for the same reason: an index of 2 meant no current step among
    // two, but would name the new step among three.
    recipe.current = recipe.methods.size();
}

void CCookingMinigame::ClearRecipes()
{
    m_Recipes.clear();
    // Zero equals the count of an empty list, so nothing is selected.
    m_Selected = 0;
}

void CCookingMinigame::SelectRecipe(const mw::core::CFixedString& recipeId)
{
    // Starting from the count means that an unknown id leaves no recipe selected instead of
    // keeping the old selection.
    m_Selected = m_Recipes.size();
    for (size_t i = 0; i < m_Recipes.size(); ++i)
        if (m_Recipes[i]->id == recipeId)
            m_Selected = i;
}

void CCookingMinigame::DeselectRecipe() { m_Selected = m_Recipes.size(); }

CCookingRecipe* CCookingMinigame::GetSelectedRecipe() const
{
    // This range check is what turns the "none selected" index into null; the other methods rely
    // on it and never index by m_Selected themselves.
    return m_Selected < m_Recipes.size() ? m_Recipes[m_Selected].get() : nullptr;
}

void CCookingMinigame::ShowText(int32_t stringId) const
{
    if (m_TextLine)
        m_TextLine->SetText(stringId);
}

bool CCookingMinigame::IsInClickArea(mw::core::CPointF scenePoint) const
{
    return m_ClickArea && HitsObject(m_ClickArea, scenePoint);
}

bool CCookingMinigame::IsMethodDone(const mw::core::CFixedString& uniqueId) const
{
    // The manager's lists hold station ids, not step ids, so several steps of one recipe at this
    // station share a single entry.
    return m_Manager && Contains(m_Manager->GetDoneMethods(), uniqueId);
}

bool CCookingMinigame::IsMethodPending(const mw::core::CFixedString& uniqueId) const
{
    return m_Manager && Contains(m_Manager->GetPendingMethods(), uniqueId);
}

bool CCookingMinigame::WantsHint() const
{
    const CCookingRecipe* recipe = GetSelectedRecipe();
    return recipe && recipe->GetCurrent() && recipe->GetCurrent()->IsInProgress();
}

bool CCookingMinigame::IsOnCurrentScene() const
{
    if (CProgressMinigame::IsOnCurrentScene())
        return true;
    // The win animation outlives the station's own miniscene, so the station has to count as
    // present until it ends.
    const CCookingRecipe* recipe = GetSelectedRecipe();
    return recipe && recipe->GetCurrent() && recipe->GetCurrent()->IsWinPlaying();
}

void CCookingMinigame::Render(mw::graphics::CRenderer& renderer)
{
    if (const CCookingRecipe* recipe = GetSelectedRecipe())
        if (CCookingMethod* method = recipe->GetCurrent())
            method->Render(renderer);
}

void CCookingMinigame::Update(uint32_t elapsedMs)
{
    const CCookingRecipe* recipe = GetSelectedRecipe();
    CCookingMethod* method = recipe ? recipe->GetCurrent() : nullptr;
    if (!method)
        return;
    // The step is advanced before it is tested, so a step that finishes in this update is reported
    // in the same one. CompleteMethod then leaves no current step, which keeps it from being
    // reported twice.
    method->Update(elapsedMs);
    if (method->IsDone())
        CompleteMethod();
}

void CCookingMinigame::Resize(int32_t width, int32_t height, float scale)
{
    m_Width = width;
    m_Height = height;
    m_Scale = scale;
    // Recipes that are not selected are resized too, since selecting one later passes it no screen
    // size.
    for (const auto& recipe : m_Recipes)
        for (const auto& method : recipe->methods)
            method->Resize(width, height, scale);
}

// With a step current, the click belongs to its action wherever it lands, and the click area plays
// no part. Without one, only the click area reacts, either by starting a step or by telling the
// player why none can start.
bool CCookingMinigame::OnMouseClick(mw::core::CPointF point)
{
    if (!m_Manager)
        return false;
    const mw::core::CPointF scenePoint = m_Manager->ScreenToScene(point);
    const CCookingRecipe* recipe = GetSelectedRecipe();
    if (CCookingMethod* method = recipe ? recipe->GetCurrent() : nullptr)
    {
        // An empty hand works the gesture. The action gets both the screen and the scene point,
        // and there may be no action left while the win animation plays, in which case the click
        // is not taken.
        if (!m_IngredientBar || !m_IngredientBar->IsHoldingItem())
        {
            CCookingMinigameActionBase* action = method->GetCurrentAction();
            return action && action->OnMouseDown(point, scenePoint);
        }
        // An item can't be used while a step is running, so it is dropped with a message and the
        // click is taken.
        ShowText(kStepRunningText);
        m_IngredientBar->DropHeldItem();
        return true;
    }
    if (!m_IngredientBar || !IsInClickArea(scenePoint))
        return false;
    // The order decides which message wins: the recipe must be cookable, then this station must be
    // pending, and only then does it matter what is in hand. A click with an empty hand and no
    // text set is still taken, silently.
    if (!m_Manager->IsSelectedRecipeCookable())
        ShowText(kNotCookableText);
    else if (!IsMethodPending(m_UniqueId))
        ShowText(IsMethodDone(m_UniqueId) ? kAlreadyDoneText : kNotNeededText);
    else if (m_IngredientBar->IsHoldingItem())
        UseIngredient(m_IngredientBar->GetHeldItemName());
    else if (m_EmptyHandText != -1)
        ShowText(m_EmptyHandText);
    return true;
}

bool CCookingMinigame::OnMouseUp(mw::core::CPointF point)
{
    const CCookingRecipe* recipe = GetSelectedRecipe();
    CCookingMethod* method = recipe ? recipe->GetCurrent() : nullptr;
    CCookingMinigameActionBase* action = method ? method->GetCurrentAction() : nullptr;
    // The tests come first because the conversion to scene coordinates needs the manager, and its
    // result is of use only to a running action.
    return m_Manager && action && action->OnMouseUp(point, m_Manager->ScreenToScene(point));
}

bool CCookingMinigame::OnMouseMove(mw::core::CPointF point)
{
    const CCookingRecipe* recipe = GetSelectedRecipe();
    CCookingMethod* method = recipe ? recipe->GetCurrent() : nullptr;
    CCookingMinigameActionBase* action = method ? method->GetCurrentAction() : nullptr;
    return m_Manager && action && action->OnMouseMove(point, m_Manager->ScreenToScene(point));
}

// Wider than IsBusy: an action being performed counts here as well as the win animation.
bool CCookingMinigame::IsRunning() const
{
    const CCookingRecipe* recipe = GetSelectedRecipe();
    const CCookingMethod* method = recipe ? recipe->GetCurrent() : nullptr;
    if (!method)
        return false;
    const CCookingMinigameActionBase* action = method->GetCurrentAction();
    return (action && action->IsPerforming()) || method->IsWinPlaying();
}

bool CCookingMinigame::IsBusy() const
{
    const CCookingRecipe* recipe = GetSelectedRecipe();
    return recipe && recipe->GetCurrent() && recipe->GetCurrent()->IsWinPlaying();
}

// Starts the step that takes this item and uses the item up. Returns false when no step was
// started; a wrong item is also dropped from the hand.
bool CCookingMinigame::UseIngredient(const mw::core::CFixedString& item)
{
    // Without a description line nothing is done, and nothing is reported as done.
    if (!m_IngredientBar || !m_TextLine)
        return false;
    CCookingRecipe* recipe = GetSelectedRecipe();
    if (!recipe || !m_Manager || !m_Manager->IsSelectedRecipeCookable())
    {
        ShowText(kNotCookableText);
        return false;
    }
    if (std::any_of(m_Recipes.begin(), m_Recipes.end(),
                    [recipe](const auto& r) { return r.get() != recipe && r->GetCurrent(); }))
        ShowText(kNotCookableText);
    // The first step still to do that needs this item; a finished step is not begun again.
    size_t index = 0;
    // Steps with the same ingredient are taken in recipe order. With steps mint (done), mint
    // (waiting) and root (waiting), a mint stops at index 1; a third mint would run to index 3,
    // the count, and be refused.
    while (index < recipe->methods.size() &&
           (recipe->methods[index]->IsInProgress() || recipe->methods[index]->IsDone() ||
            !(recipe->methods[index]->GetIngredient() == item)))
        ++index;
    if (index == recipe->methods.size())
    {
        ShowText(kWrongIngredientText);
        m_IngredientBar->DropHeldItem();
        return false;
    }
    CCookingMethod& method = *recipe->methods[index];
    method.Begin();
    recipe->current = index;

    const std::string_view name = TextOf(item);
    // Only the part after the first slash names the event: "herbs/mint" gives
    // progress_used_ingredient_mint, and a name without a slash is used whole.
    const size_t slash = name.find('/');
    const std::string event = "progress_used_ingredient_" +
                              std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    dispatcher.FireByName(event);
    if (CTutorial* tutorial = dispatcher.GetTutorial())
        tutorial->RecordGameEvent(CGameEvent(EventIdFromName(event)));
    m_IngredientBar->UseHeldIngredient();
    mw::core::CLog::GetInstance().Print("game", 1, "cooking step %s begun %s", m_UniqueId.c_str(),
                                        std::string(name).c_str());
    // The action starts only after the step has begun and become current, so that events and mouse
    // input already find it through the recipe.
    method.StartCurrentAction();
    // Autoplay runs through steps by itself and asks for no save at their start; CompleteMethod
    // still requests one at their end.
    if (!m_Manager->IsAutoplayRunning())
        m_Manager->RequestSave();
    return recipe->GetCurrent() != nullptr;
}

// Completes one action per call, so a step with several actions needs several calls. Does nothing
// when no action is current.
void CCookingMinigame::AutoPerformAction()
{
    const CCookingRecipe* recipe = GetSelectedRecipe();
    CCookingMethod* method = recipe ? recipe->GetCurrent() : nullptr;
    if (CCookingMinigameActionBase* action = method ? method->GetCurrentAction() : nullptr)
        action->Complete();
}

CProgressMethod* CCookingMinigame::GetCurrentMethod()
{
    const CCookingRecipe* recipe = GetSelectedRecipe();
    if (!recipe)
        return nullptr;
    if (CCookingMethod* method = recipe->GetCurrent())
        return method;
    // With no step current, the first one not yet done in recipe order stands in for it. Null
    // means that no recipe is selected or that its steps here are all done.
    for (const auto& method : recipe->methods)
        if (!method->IsDone())
            return method.get();
    return nullptr;
}

bool CCookingMinigame::IsAllDone() const
{
    const CCookingRecipe* recipe = GetSelectedRecipe();
    // Judges only the current step. With no recipe selected or no step current the answer is true,
    // even if steps are still waiting.
    return !(recipe && recipe->GetCurrent() && !recipe->GetCurrent()->IsDone());
}

bool CCookingMinigame::CanGiveHint(const mw::core::CFixedString& item) const
{
    const CCookingRecipe* recipe = GetSelectedRecipe();
    if (!recipe)
        return false;
    // A step under way can be hinted at whatever the item is; the item matters only for finding a
    // step that could be started with it.
    if (recipe->GetCurrent())
        return true;
    return std::any_of(recipe->methods.begin(), recipe->methods.end(),
                       [&item](const auto& m) { return !m->IsInProgress() && m->GetIngredient() == item; });
}

void CCookingMinigame::CompleteMethod()
{
    CCookingRecipe* recipe = GetSelectedRecipe();
    CCookingMethod* method = recipe ? recipe->GetCurrent() : nullptr;
    if (!m_Manager || !method)
        return;
    // A skipped step counts as done too, so that a saved game does not run it again.
    method->MarkDone();
    mw::core::CLog::GetInstance().Print("game", 1, "cooking step %s done", m_UniqueId.c_str());
    // The report is made under the station's id together with the ingredient, while the step is
    // still current. The save is requested last, after the step is marked done and no longer
    // current.
    m_Manager->OnMethodCompleted(m_UniqueId, method->GetIngredient());
    recipe->current = recipe->methods.size();
    m_Manager->RequestSave();
}

int32_t CCookingMinigame::GetSaveSize() const
{
    int32_t steps = 0;
    for (const auto& recipe : m_Recipes)
        steps += int32_t(recipe->methods.size());
    // Three steps, for example, add 24 bytes to the id. This has to match what SaveState writes.
    return kIdBytes + kStepBytes * steps;
}

int32_t CCookingMinigame::GetMaxSaveSize() const
{
    // The budget counts recipes, not their actual steps: two recipes reserve 2 * 16 * 8 = 256
    // bytes after the id.
    return kIdBytes + kStepBytes * kMaxStepsPerRecipe * int32_t(m_Recipes.size());
}

void CCookingMinigame::SaveState(qe::CStateWriter& writer)
{
    // The record holds no recipe ids or step counts, so its pairs have meaning only by their
    // position in the loaded recipes.
    writer.WriteString(m_UniqueId);
    for (const auto& recipe : m_Recipes)
        for (const auto& method : recipe->methods)
        {
            writer.WriteInt(method->GetState());
            writer.WriteInt(method->GetCurrentActionIndex());
        }
}

// Reading starts at the first step's pair, so the reader must already be past the id that
// SaveState writes first.
bool CCookingMinigame::LoadState(qe::CStateReader& reader)
{
    // Everything is read and checked before anything changes.
    struct Saved
    {
        int32_t state;
        int32_t action;
    };
    std::vector<Saved> saved;
    for (const auto& recipe : m_Recipes)
        for (const auto& method : recipe->methods)
        {
            // Braces evaluate their values from left to right, so the state is read before the
            // action, as it was written.
            const Saved s{reader.ReadInt(), reader.ReadInt()};
            if (reader.Failed())
                return false;
            const int32_t count = method->GetActionCount();
            const bool known = s.state >= CCookingMethod::Waiting && s.state <= CCookingMethod::Done;
            const bool inRange = s.action >= 0 && s.action <= count;
            // An action index equal to the count means that no action is left, which suits a
            // waiting or done step but not one in progress, whose action is started below. With
            // two actions, Done with 2 is accepted and InProgress with 2 is refused.
            if (!known || !inRange || (s.state == CCookingMethod::InProgress && s.action >= count))
            {
                mw::core::CLog::GetInstance().Print("game", 3,
                                                    "cooking station %s save refused: step state %d, action %d of %d",
                                                    m_UniqueId.c_str(), int(s.state), int(s.action), int(count));
                return false;
            }
            saved.push_back(s);
        }
    size_t next = 0;
    for (const auto& recipe : m_Recipes)
        for (size_t i = 0; i < recipe->methods.size(); ++i)
        {
            CCookingMethod& method = *recipe->methods[i];
            // The pairs were collected in this same nested order, so a running index is enough to
            // match them to their steps.
            const Saved& s = saved[next++];
            method.Restore(s.state, s.action);
            if (s.state != CCookingMethod::InProgress)
                continue;
            // A step in progress starts its action over (the arrow fades in again).
            method.Begin();
            recipe->current = i;
            method.StartCurrentAction();
        }
    return true;
}

} // namespace game
