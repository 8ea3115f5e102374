/*
 * Joins the recipes, the window and the stations into one unit and passes frames, input, scene
 * events and saves on to them. Init wires them, LoadLevel picks the level's entries from the
 * parsed recipe document, and Open selects a recipe in all three. m_Open gates most of the
 * traffic: while it is false, updates, drawing and pointer input stop here. A recipe that becomes
 * cookable in that time waits in m_PendingCookable and m_PendingRecipe, which are saved too, until
 * an update while open announces it.
 */
#include "game/brewing/ProgressSystem.h"

#include <string>

#include "core/Log.h"
#include "core/Settings.h"
#include "game/brewing/ProgressNotepad.h"
#include "game/hud/DrawingHelpers.h"
#include "game/brewing/ProgressNotepad.h"
#include "game/hud/Hud.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameEvent.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SceneViewManager.h"
#include "game/story/Tutorial.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"

namespace game
{

// The members are wired to each other here already, with null for everything the game window
// supplies; Init repeats the wiring with the real pointers.
CProgressSystem::CProgressSystem(bool bonusChapter)
    : m_BonusChapter(bonusChapter), m_Window(bonusChapter), m_Document(std::make_unique<mw::core::CSettings>())
{
    m_Recipes.SetOwner(this, &m_Window);
    m_Window.Init(this, nullptr, nullptr, nullptr, nullptr, &m_Minigames);
    m_Document->LoadXml(kRecipeFile);
}

// Defined here because the header only declares CSettings, and destroying the unique_ptr needs the
// complete type.
CProgressSystem::~CProgressSystem() = default;

void CProgressSystem::Init(CGameWindow* window, CHud* hud, CSceneViewManager* views)
{
    m_GameWindow = window;
    m_Hud = hud;
    m_Views = views;
    // Set before the members are initialised, since both the stations and the window receive it.
    // Without a hud it is null, as are the inventory and the item in hand.
    m_TextLine = hud ? &hud->GetDescriptionLine() : nullptr;
    m_Recipes.SetOwner(this, &m_Window);
    m_Minigames.Init(this, views, m_TextLine);
    m_Window.Init(this, hud ? &hud->GetInventory() : nullptr, hud ? &hud->GetItemInHand() : nullptr, views,
                  m_TextLine, &m_Minigames);
}

bool CProgressSystem::LoadRecipeDocument(const char* xml, size_t size)
{
    // The old document is destroyed, so references from GetRecipeDocument end here. The recipes,
    // stations and window get the new contents only with the next LoadLevel.
    m_Document = std::make_unique<mw::core::CSettings>();
    return m_Document->LoadXmlFromMemory(xml, size);
}

const mw::core::CSettingsGroup& CProgressSystem::GetRecipeDocument() const
{
    // The document object is a holder; its first child is the real root. A file that failed to
    // load has none and yields the empty node.
    const mw::core::CSettingsGroup* root = m_Document ? m_Document->FirstChild() : nullptr;
    return root ? *root : mw::core::CSettingsGroup::GetEmpty();
}

void CProgressSystem::LoadLevel(qe::CQuest& level, bool bonusChapter)
{
    m_LevelQuest = &level;
    const mw::core::CSettingsGroup& root = GetRecipeDocument();
    std::vector<const mw::core::CSettingsGroup*> levels;
    const mw::core::CSettingsGroup* current = nullptr;
    // With another root name the list stays empty and current stays null, and both are still
    // handed on below.
    if (CallText(root.GetName()) == "recipes")
    {
        const std::string_view levelId = CallText(level.GetId());
        for (const auto& child : root.GetChildren())
        {
            if (CallText(child->GetName()) != "level")
                continue;
            // The first level with the quest's id wins; later duplicates do not replace it.
            if (!current && ValueOf(*child, "id") == levelId)
                current = child.get();
            // Outside the bonus chapter the list takes each level not marked "CE", in document
            // order. With levels A, B and X, where X is "CE", quest B gives the list A, B. In the
            // bonus chapter quest X gives X alone.
            if (!bonusChapter && ValueOf(*child, "level") != "CE")
                levels.push_back(child.get());
        }
        if (bonusChapter && current)
            levels.push_back(current);
    }
    m_Recipes.Load(levels, current);
    m_Window.LoadLevel(levels, current);
    // The stations take the current level by reference, so they are skipped when the quest has no
    // entry; the recipes and the window accept null.
    if (current)
        m_Minigames.LoadLevel(levels, *current);
}

void CProgressSystem::ClearMinigames()
{
    CMemberCalls::Record("Brewing.ClearMinigames");
    m_Minigames.Clear();
}

// ---- the frame

void CProgressSystem::Update(int32_t ms)
{
    CMemberCalls::Record("Brewing.Update");
    if (!m_Open)
        return;
    // A negative time counts as 0, as the cast would otherwise turn it into a huge unsigned step.
    const uint32_t elapsed = ms > 0 ? uint32_t(ms) : 0u;
    m_Minigames.Update(elapsed);
    m_Window.Update(elapsed);
    // Comes after both updates, so the announcement sees the stations and the window already
    // advanced by this frame.
    if (m_PendingCookable)
        OnRecipeBecameCookable(m_PendingRecipe);
}

void CProgressSystem::Render(mw::graphics::CRenderer& renderer)
{
    CMemberCalls::Record("Brewing.Render");
    if (!m_Open)
        return;
    // The stations are drawn first, so the window lies over them; clicks and moves ask in the
    // reverse order, the window first.
    m_Minigames.Render(renderer);
    m_Window.Render(renderer);
}

void CProgressSystem::Resize(int width, int height, float scale)
{
    CMemberCalls::Record("Brewing.Resize");
    m_Minigames.Resize(width, height, scale);
    m_Window.Resize(width, height, scale);
}

bool CProgressSystem::OnMouseClick(mw::core::CPointF point)
{
    CMemberCalls::Record("Brewing.OnMouseClick");
    if (!m_Open)
        return false;
    // A running station swallows the click, so neither the window nor another station can react in
    // the middle of its animation.
    if (IsMinigameRunning())
        return true;
    return m_Window.OnMouseClick(point) || m_Minigames.OnMouseClick(point);
}

bool CProgressSystem::OnMouseUp(mw::core::CPointF point)
{
    return m_Open && m_Minigames.OnMouseUp(point);
}

bool CProgressSystem::OnMouseMove(mw::core::CPointF point)
{
    if (!m_Open)
        return false;
    return m_Window.OnMouseMove(point) || m_Minigames.OnMouseMove(point);
}

void CProgressSystem::OnSceneClosed(qe::CScene& scene)
{
    // Once Close has run, the closing of the brewing scene no longer asks the game window to leave
    // the level.
    if (!m_Open)
        return;
    m_Minigames.OnSceneClosed(scene);
    m_Window.OnSceneClosed(scene);
    if (CallText(scene.GetId()) == kBrewingSceneId && m_GameWindow)
        m_GameWindow->LeaveProgressLevel();
}

void CProgressSystem::OnSceneOpened(qe::CScene& scene)
{
    m_Minigames.OnSceneOpened(scene);
    m_Window.OnSceneOpened(scene);
}

// ---- opening

void CProgressSystem::Open()
{
    if (m_Open)
        return;
    m_Open = true;
    // The difficulty reaches the window before the skip button is shown below. Without a profile
    // manager the window keeps the one it had.
    if (const CProfileManager* profiles = CProfileManager::GetInstance())
        m_Window.SetDifficulty(int32_t(profiles->GetDifficulty()));
    // A cookable recipe goes before the one to show, and only this branch turns the skip button
    // on.
    const mw::core::CFixedString88 cookable = m_Recipes.GetFirstCookableRecipe();
    if (!cookable.IsEmpty())
    {
        SelectEverywhere(cookable);
        m_Window.SetSkipButtonVisible(true);
        return;
    }
    const mw::core::CFixedString88 shown = m_Recipes.GetRecipeToShow();
    if (!shown.IsEmpty())
        SelectEverywhere(shown);
}

void CProgressSystem::Close()
{
    if (!m_Open)
        return;
    m_Open = false;
    m_Window.SetSkipButtonVisible(false);
}

void CProgressSystem::EnterProgressLevel()
{
    if (m_GameWindow)
        m_GameWindow->EnterProgressLevel();
}

// ---- recipes

void CProgressSystem::SelectEverywhere(const mw::core::CFixedString& id)
{
    m_Recipes.SelectRecipe(id);
    m_Minigames.SelectRecipe(id);
    m_Window.SelectRecipe(id);
}

void CProgressSystem::SelectRecipe(const mw::core::CFixedString& id)
{
    CMemberCalls::Record("Brewing.SelectRecipe", CallText(id));
    SelectEverywhere(id);
}

void CProgressSystem::UnlockRecipe(const mw::core::CFixedString& id)
{
    CMemberCalls::Record("Brewing.UnlockRecipe", CallText(id));
    // Comparing before and after limits the log line to a real change: an id that was already
    // unlocked, or that the recipes did not unlock, stays silent.
    const bool wasUnlocked = m_Recipes.IsRecipeUnlocked(id);
    m_Recipes.UnlockRecipe(id);
    m_Minigames.UnlockRecipe(id);
    if (!wasUnlocked && m_Recipes.IsRecipeUnlocked(id))
        mw::core::CLog::GetInstance().Print("game", 1, "recipe unlocked %.*s", int(id.Length()),
                                            static_cast<const char*>(id.RawChars()));
}

void CProgressSystem::ResetSelection()
{
    m_Recipes.ResetSelection();
    m_Minigames.DeselectRecipe();
    m_Window.ResetSelection();
}

void CProgressSystem::SetPendingCookable(bool pending, const mw::core::CFixedString& id)
{
    m_PendingCookable = pending;
    // The id is stored even when pending is false; the flag alone decides whether it gets
    // announced.
    m_PendingRecipe.AssignN(static_cast<const char*>(id.RawChars()), id.Length());
    if (m_PendingCookable && m_Open)
        OnRecipeBecameCookable(m_PendingRecipe);
}

void CProgressSystem::OnRecipeBecameCookable(const mw::core::CFixedString& id)
{
    // The name is built in full: a long recipe id gives an unknown event, never a cut one.
    m_Minigames.OnRecipeBecameCookable();
    // The id may refer to m_PendingRecipe itself, which is cleared at the end, so each use of it
    // has to come before that.
    std::string name(CallText(id));
    name += "_became_cookable";
    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    dispatcher.FireByName(name);
    // The tutorial records what the dispatcher last fired, so this has to follow FireByName
    // directly.
    if (m_GameWindow)
        m_GameWindow->GetTutorial().RecordGameEvent(dispatcher.GetLastEvent());
    PlayHudSound("task_complete");
    m_PendingCookable = false;
    m_PendingRecipe.Clear();
}

void CProgressSystem::OnIngredientTaken(const mw::core::CFixedString& recipeId, int32_t slot)
{
    // The recipe book shows the collected ingredient's picture on the recipe's page.
    if (CProgressNotepad* book = m_Minigames.GetNotepad())
        book->ShowIngredientPicture(recipeId, slot);
}

void CProgressSystem::OnPotionBrewed()
{
    CRecipe* selected = m_Recipes.GetSelectedRecipe();
    if (selected)
    {
        CGameEvent event(GameEventPotionBrewed);
        event.SetTargetName(selected->GetId());
        CEventDispatcher::GetInstance().Fire(event);
    }
    // Counted while the recipe is still the selected one, before MarkSelectedBrewed. With nothing
    // selected no event is fired and the map progress gets 0, but the remaining steps still run.
    const int32_t slots = selected ? m_Window.GetIngredientBar().GetSlotCount(selected->GetId()) : 0;
    if (m_Hud)
        m_Hud->GetMap().AddProgress(slots);
    m_Recipes.MarkSelectedBrewed();
    m_Minigames.OnPotionBrewed();
    if (m_Hud)
        m_Hud->GetPotButton().ClearNews();
}

void CProgressSystem::RequestSave()
{
    if (m_GameWindow)
        m_GameWindow->Serialize();
}

// ---- queries

bool CProgressSystem::IsIngredientObject(const qe::CSceneObject& object) const
{
    return m_Window.GetIngredientBar().IsIngredientObject(object);
}

bool CProgressSystem::TakeIngredient(const qe::CSceneObject& object) const
{
    // Only answers whether the object may be taken; nothing is collected here. An empty recipe
    // means the object is no ingredient of the bar.
    const mw::core::CFixedString88 recipe = m_Window.GetIngredientBar().GetRecipeOfObject(object);
    return !recipe.IsEmpty() && m_Recipes.IsRecipeUnlocked(recipe);
}

bool CProgressSystem::AcceptsBlockType(const mw::core::CFixedString& name) const
{
    return CProgressMinigamesManager::IsProgressBlockType(name);
}

void CProgressSystem::AddBlock(const mw::core::CFixedString& name, qe::CMinigameBase& block)
{
    m_Minigames.AddBlock(name, block);
}

bool CProgressSystem::HasUnlockedRecipe() const
{
    return m_Recipes.HasUnlockedRecipe();
}

mw::core::CFixedString88 CProgressSystem::GetFirstCookableRecipe() const
{
    return m_Recipes.GetFirstCookableRecipe();
}

bool CProgressSystem::IsRecipeBrewed(const mw::core::CFixedString& id) const
{
    return m_Recipes.IsRecipeBrewed(id);
}

mw::core::CFixedString88 CProgressSystem::GetRecipeToShow() const
{
    return m_Recipes.GetRecipeToShow();
}

qe::CSceneObject* CProgressSystem::FindLevelObject(const mw::core::CFixedString& path) const
{
    return m_LevelQuest ? m_LevelQuest->FindObjectByPath(path) : nullptr;
}

qe::CSceneObject* CProgressSystem::FindProgressObject(const mw::core::CFixedString& path) const
{
    return m_ProgressQuest ? m_ProgressQuest->FindObjectByPath(path) : nullptr;
}

qe::CScene* CProgressSystem::GetTopScene() const
{
    return m_Views ? m_Views->GetTopView().GetScene() : nullptr;
}

void CProgressSystem::CloseTopMiniscene()
{
    if (!m_Views || m_Views->GetOpenCount() == 0)
        return;
    // The top view can be without a scene even when the open count is not 0, hence the second
    // check.
    if (qe::CScene* top = m_Views->GetTopView().GetScene())
        m_Views->CloseMiniscene(*top);
}

void CProgressSystem::CloseAllMiniscenes()
{
    if (m_Views)
        m_Views->CloseAllMiniscenes();
}

mw::core::CPointF CProgressSystem::ScreenToScene(mw::core::CPointF screen) const
{
    // Without scene views there is no transform to apply, so the point comes back unchanged with
    // its fraction; otherwise it passes through ints.
    if (!m_Views)
        return screen;
    int x = 0;
    int y = 0;
    TransformPoint(screen.x, screen.y, m_Views->GetTopView(), x, y);
    return {float(x), float(y)};
}

// ---- saving

void CProgressSystem::SaveState(qe::CStateWriter& writer)
{
    // The data has no names to search by, so LoadState has to read the parts in exactly this
    // order; a change here needs the same change there.
    m_Window.SaveState(writer);
    m_Recipes.SaveState(writer);
    m_Minigames.SaveState(writer);
    writer.WriteBool(m_PendingCookable);
    writer.WriteString(m_PendingRecipe);
}

bool CProgressSystem::LoadState(qe::CStateReader& reader)
{
    // The first part that fails stops the chain, so no later part reads from a wrong position.
    // Parts read before it keep their loaded state.
    if (!m_Window.LoadState(reader) || !m_Recipes.LoadState(reader) || !m_Minigames.LoadState(reader))
        return false;
    // Flag and id go into locals first, so a broken id record leaves the present announcement
    // untouched.
    const bool pending = reader.ReadBool();
    mw::core::CFixedString88 recipe;
    if (!qe::ReadNameRecord(reader, recipe))
        return false;
    m_PendingCookable = pending;
    m_PendingRecipe = recipe;
    // The window is restored before the recipes, so the bar's cookable state is refreshed only
    // once both are in place.
    m_Window.GetIngredientBar().RefreshCookable();
    return true;
}

} // namespace game
