/*
 * Runs one recipe step, driven by repeated calls to Update. The constructor finds the scene
 * objects and builds the actions; Begin marks the step as in progress, and StartCurrentAction is a
 * separate call that sets the first action going. Update then polls the current action and moves
 * the index on when it is done. Past the last action Finish starts the win animation, and Update
 * counts that down before the state becomes Done. MarkDone goes there directly for a skipped step.
 */
#include "game/brewing/CookingMethod.h"

#include <algorithm>
#include <string>

#include "anim/Clip.h"
#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/brewing/CookingMinigame.h"
#include "game/brewing/ProgressMinigamesManager.h"
#include "game/hud/DrawingHelpers.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameEvent.h"
#include "game/story/Tutorial.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"

namespace game
{
namespace
{

// The game event of a step's next action, and of its end.
constexpr int32_t kNextActionEvent = 31;

// An object of the brewing room by its id; null for "none", for an empty
// id and for a path that would not fit.
qe::CSceneObject* FindOnBrewingRoom(CProgressMinigamesManager* owner, std::string_view id)
{
    if (!owner || id.empty() || id == "none")
        return nullptr;
    mw::core::CFixedString88 path;
    // The precision in "%.*s" is needed because a string_view need not end in a null character.
    if (!FormatId(path, "%s/%.*s", kProgressBrewingScene, int(id.size()), id.data()))
        return nullptr;
    return owner->FindObject(path);
}

// The numbered values "<key>_00", "<key>_01", ... up to the first absent one.
template <typename F>
void ForEachNumbered(const mw::core::CSettingsGroup& step, const char* key, F&& act)
{
    // Numbers have two digits, from _00 to _63 at most. A gap ends the list: with _00 and _02
    // present, only _00 is read.
    for (int32_t i = 0; i < CCookingMethod::kMaxTools; ++i)
    {
        mw::core::CFixedString88 name;
        FormatId(name, "%s_%.2d", key, int(i));
        if (!step.HasValue(name))
            return;
        act(std::string_view(step.GetValue(name)));
    }
}

} // namespace

CCookingMethod::CCookingMethod(CProgressMinigamesManager* owner, CCookingMinigame* minigame, qe::CScene* scene,
                               const mw::core::CSettingsGroup& step)
    : m_Owner(owner), m_Minigame(minigame)
{
    ReadName(ValueOf(step, "ingredient"), m_Ingredient);
    m_IngredientObject = FindOnBrewingRoom(owner, ValueOf(step, "ingr_on_scene"));
    ForEachNumbered(step, "tool_on_main_scene", [&](std::string_view id) {
        // Objects that are not found are left out, so m_MainTools holds no null pointers.
        if (qe::CSceneObject* tool = FindOnBrewingRoom(owner, id))
            m_MainTools.push_back(tool);
    });
    // Each gesture action stands in for the last of the miniscene's tools.
    qe::CSceneObject* miniTool = nullptr;
    ForEachNumbered(step, "tool_on_miniscene", [&](std::string_view id) {
        if (id != "none" && scene)
            if (qe::CSceneObject* tool = scene->FindObject(HashedHudName(std::string(id).c_str())))
                miniTool = tool;
    });
    const std::string anim(ValueOf(step, "win_anim"));
    if (anim != "none" && !anim.empty())
    {
        LoadGuiClip(m_WinAnim, anim.c_str());
        m_HasWinAnim = true;
        // Without an animation this stays 0, and the win phase then ends in the first Update that
        // sees it.
        m_WinRemainingMs = uint32_t(std::max(GetClipDuration(*m_WinAnim.GetClip()), 0));
    }
    // The id is read during construction, so the station must already have it when its steps are
    // built.
    const mw::core::CFixedString88 uniqueId = minigame ? minigame->GetUniqueId() : mw::core::CFixedString88();
    // Actions keep the order of the child elements. A saved action index refers to this order, so
    // rearranging the elements changes which action a restored step resumes.
    for (const auto& child : step.GetChildren())
    {
        if (ValueOf(*child, "arrow_id") == "auto")
            m_Actions.push_back(std::make_shared<CCookingMinigameAutoAction>(*child));
        else
            m_Actions.push_back(std::make_shared<CCookingMinigameAction>(owner, scene, *child, uniqueId, miniTool));
    }
}

CCookingMethod::~CCookingMethod() = default;

void CCookingMethod::Begin()
{
    m_State = InProgress;
    SetShown(m_IngredientObject, true);
}

CCookingMinigameActionBase* CCookingMethod::GetCurrentAction() const
{
    // With three actions, indices 0 to 2 give an action and 3 gives null. The index starts at 0,
    // so the first action is returned even before Begin.
    return m_CurrentAction >= 0 && m_CurrentAction < GetActionCount() ? m_Actions[size_t(m_CurrentAction)].get()
                                                                      : nullptr;
}

void CCookingMethod::StartCurrentAction()
{
    // The first action starts without an event. Three actions give three events: before the
    // second, before the third and after the last. The tutorial hears each one before the
    // dispatcher fires it.
    if (m_CurrentAction != 0)
    {
        const CGameEvent event(kNextActionEvent);
        CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
        if (CTutorial* tutorial = dispatcher.GetTutorial())
            tutorial->OnGameEvent(event);
        dispatcher.Fire(event);
    }
    if (CCookingMinigameActionBase* action = GetCurrentAction())
    {
        action->Start();
        return;
    }
    // Past the last action (an index out of range is never used).
    m_CurrentAction = GetActionCount();
    if (m_Minigame)
        m_Minigame->Deactivate();
    Finish();
}

// m_State stays InProgress here; the step counts as done only when Update has run the win time
// down.
void CCookingMethod::Finish()
{
    SetShown(m_IngredientObject, false);
    m_WinState = WinPlaying;
    if (m_HasWinAnim)
        m_WinAnim.Restart();
    if (m_Owner)
    {
        const qe::CScene* top = m_Owner->GetTopScene();
        // The brewing room itself must stay open, so the top scene is closed only when it is a
        // different one.
        if (top && top->GetId() != mw::core::CFixedString88(kProgressBrewingScene))
            m_Owner->CloseTopMiniscene();
    }
    ShowMainTools(false);
    mw::core::CLog::GetInstance().Print("game", 1, "cooking step %s finished %s",
                                        m_Minigame ? m_Minigame->GetUniqueId().c_str() : "", m_Ingredient.c_str());
}

void CCookingMethod::MarkDone()
{
    if (m_State == Done)
        return;
    // The current action is abandoned first, so a running drag ends and its miniscene tool shows
    // again.
    if (CCookingMinigameActionBase* action = GetCurrentAction())
        action->Abandon();
    SetShown(m_IngredientObject, false);
    ShowMainTools(true);
    m_WinState = WinFinished;
    m_State = Done;
}

void CCookingMethod::ShowMainTools(bool shown)
{
    for (qe::CSceneObject* tool : m_MainTools)
        SetShown(tool, shown);
}

void CCookingMethod::Update(uint32_t elapsedMs)
{
    if (CCookingMinigameActionBase* action = GetCurrentAction())
    {
        action->Update(elapsedMs);
        if (action->IsDone())
        {
            ++m_CurrentAction;
            // The index has already moved on, so the save resumes at the next action. Nothing is
            // requested after the last action or during autoplay.
            if (m_Owner && m_CurrentAction < GetActionCount() && !m_Owner->IsAutoplayRunning())
                m_Owner->RequestSave();
            StartCurrentAction();
        }
    }
    // Finish may have run just above, so the win phase can begin in this same call: a 1000 ms
    // animation with 16 ms elapsed is left at 984, and one of 0 ms is done at once.
    if (m_WinState != WinPlaying)
        return;
    if (m_HasWinAnim)
        m_WinAnim.Update(elapsedMs);
    m_WinRemainingMs -= std::min(elapsedMs, m_WinRemainingMs);
    if (m_WinRemainingMs == 0)
    {
        ShowMainTools(true);
        m_WinState = WinFinished;
        m_State = Done;
    }
}

void CCookingMethod::Render(mw::graphics::CRenderer& renderer)
{
    if (CCookingMinigameActionBase* action = GetCurrentAction())
        action->Render(renderer);
    if (m_WinState == WinPlaying && m_HasWinAnim)
        m_WinAnim.Render(renderer);
}

void CCookingMethod::Resize(int32_t width, int32_t height, float scale)
{
    // Every action is resized, not just the current one, because later actions start without a
    // resize of their own.
    for (const auto& action : m_Actions)
        action->Resize(width, height, scale);
    m_WinAnim.SetScreen(width, height, scale);
}

} // namespace game
