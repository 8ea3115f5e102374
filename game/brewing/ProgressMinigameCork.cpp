/*
 * Runs the corking of a potion flask as a chain of phases driven by Update: the autoplay's web
 * wait, the flask's fade, the win clip, then the report to the manager. A click enters at the
 * fade, the autoplay at the web wait; both record the flask in m_Clicked first, because the later
 * phases work on that index. The recipe's elapsedMs separates the phases, -1 before the clip and 0
 * or more during it. An index equal to the size of its list means none. The recipe has to be
 * selected before activation, which picks the flask through it.
 */
#include "game/brewing/ProgressMinigameCork.h"

#include <string_view>

#include "core/SettingsGroup.h"
#include "game/brewing/ProgressMinigamesManager.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/DrawingHelpers.h"
#include "game/hud/TextLine.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/EventDispatcher.h"
#include "gui/CursorManager.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"
#include "qe/scripts/ScriptRecords.h"

namespace game
{
namespace
{

constexpr int32_t kCorkEvent = 30;
constexpr int32_t kNotActiveString = 418;
constexpr int32_t kWrongFlaskString = 419;
constexpr int32_t kPointerCursor = 100;
constexpr int32_t kHandCursor = 101;

// The length test comes first so that the subtraction cannot wrap for a text shorter than the
// ending.
bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Any state flag at all, not just the hidden one, takes a flask out of clicking and hovering.
bool IsClear(const qe::CSceneObject* object)
{
    return object->GetStateFlags() == 0;
}

} // namespace

CProgressMinigameCork::CProgressMinigameCork() = default;
CProgressMinigameCork::~CProgressMinigameCork() = default;

void CProgressMinigameCork::ReadBlockKeys()
{
    qe::CScene* scene = GetScene();
    const CProgressSystem* system = m_Manager ? m_Manager->GetOwner() : nullptr;
    const bool bonusChapter = system && system->IsBonusChapter();
    if (scene)
    {
        const qe::scripts::CArgumentList arguments = GetArgumentList();
        // The key only has to contain "potion_on_scene", so it may carry a prefix or suffix; names
        // that match no group object of the scene are skipped.
        for (uint32_t i = 0; i < arguments.GetCount(); ++i)
        {
            const std::string_view key = qe::scripts::CharsOf(arguments.GetKey(i));
            if (key.find("potion_on_scene") == std::string_view::npos)
                continue;
            qe::CGroupObject* flask = scene->GetGroupObject(NameOf(arguments.GetText(i)));
            if (!flask)
                continue;
            // Keeps a flask when both sides agree: a key ending in "_ce" in the bonus chapter, or
            // one without that ending outside it.
            if (EndsWith(key, "_ce") == bonusChapter)
                m_Flasks.push_back(flask);
            else
                flask->SetStateFlags(qe::StateHidden);
        }
    }
    // Set after the loop, since the value for none is the final flask count.
    m_Clicked = m_Flasks.size();
    if (m_Manager)
        m_Cauldron = AsGroup(m_Manager->FindObject(mw::core::CFixedString88("ms_witches_house_fireplace/copper_anim")));
    m_WebMs = -1;
}

void CProgressMinigameCork::AddRecipeMethod(const mw::core::CFixedString& recipeId,
                                            const mw::core::CSettingsGroup& method)
{
    // Recipes are held by pointer, so a CCorkRecipe keeps its address while the vector grows.
    auto recipe = std::make_unique<CCorkRecipe>();
    recipe->recipeId.AssignN(static_cast<const char*>(recipeId.RawChars()), recipeId.Length());
    recipe->flaskId = NameOf(method, "flask_id");
    LoadGuiClip(recipe->winClip, NameOf(method, "win_clip").c_str());
    // Without a clip lengthMs stays 0, and Update then ends the clip phase on its first pass
    // instead of waiting.
    if (const mw::misc::anim::CClip* clip = recipe->winClip.GetClip())
        recipe->lengthMs = GetClipDuration(*clip);
    m_Recipes.push_back(std::move(recipe));
    // The value for none has to move with the list: with two recipes it was 2, which after this
    // push would select the new third one, so it becomes 3.
    m_Selected = m_Recipes.size();
}

CCorkRecipe* CProgressMinigameCork::Selected() const
{
    return m_Selected < m_Recipes.size() ? m_Recipes[m_Selected].get() : nullptr;
}

size_t CProgressMinigameCork::FindSelectedFlask() const
{
    const CCorkRecipe* recipe = Selected();
    for (size_t i = 0; recipe && i < m_Flasks.size(); ++i)
        if (m_Flasks[i]->GetId().Equals(1, recipe->flaskId))
            return i;
    return m_Flasks.size();
}

// An id this station has no step for leaves nothing selected; the previous selection is not
// remembered, unlike in DeselectRecipe.
void CProgressMinigameCork::SelectRecipe(const mw::core::CFixedString& recipeId)
{
    m_Selected = m_Recipes.size();
    for (size_t i = 0; i < m_Recipes.size(); ++i)
        if (m_Recipes[i]->recipeId.Equals(recipeId))
        {
            m_Selected = i;
            return;
        }
}

void CProgressMinigameCork::DeselectRecipe()
{
    // With nothing selected the remembered id stays, so deselecting twice does not lose it before
    // OnDeactivated uses it.
    if (const CCorkRecipe* recipe = Selected())
        m_LastRecipe = recipe->recipeId;
    m_Selected = m_Recipes.size();
}

qe::CSceneObject* CProgressMinigameCork::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    if (!m_Active)
        return nullptr;
    const size_t index = FindSelectedFlask();
    if (index >= m_Flasks.size())
        return nullptr;
    qe::CGroupObject* flask = m_Flasks[index];
    qe::CSceneObject* child = flask->GetFirstActiveChild();
    return child ? child : flask;
}

void CProgressMinigameCork::OnActivated()
{
    CEventDispatcher::GetInstance().Fire(CGameEvent(kCorkEvent));
    const CCorkRecipe* recipe = Selected();
    bool wasEnabled = false;
    for (qe::CGroupObject* flask : m_Flasks)
    {
        if (!recipe || !flask->GetId().Equals(1, recipe->flaskId))
            continue;
        qe::CSceneObject* enabled = flask->FindChild(mw::core::CFixedString88("enabled"));
        qe::CSceneObject* disabled = flask->FindChild(mw::core::CFixedString88("disabled"));
        // The look is examined before it is changed. A flask already enabled needs no new save, so
        // activating the same step again does not request one.
        if ((enabled && !enabled->HasStateFlag(qe::StateHidden)) || (disabled && disabled->HasStateFlag(qe::StateHidden)))
            wasEnabled = true;
        SetShown(enabled, true);
        SetShown(disabled, false);
    }
    if (!wasEnabled && m_Manager)
        m_Manager->RequestSave();
}

void CProgressMinigameCork::OnDeactivated()
{
    // While the remembered recipe is not brewed the id is kept, and a later deactivation can still
    // remove the liquid. The cauldron's children are looked up by recipe id.
    if (m_LastRecipe.IsEmpty() || !m_Manager || !m_Manager->IsRecipeBrewed(m_LastRecipe) || !m_Cauldron)
        return;
    SetShown(m_Cauldron->FindChild(m_LastRecipe), false);
    m_LastRecipe.Clear();
}

bool CProgressMinigameCork::OnMouseClick(mw::core::CPointF point)
{
    if (!m_Manager || !m_TextLine)
        return false;
    const mw::core::CPointF scenePoint = m_Manager->ScreenToScene(point);
    size_t hit = m_Flasks.size();
    // The loop stops at the first hit, so where flasks overlap the earlier one in m_Flasks takes
    // the click.
    for (size_t i = 0; i < m_Flasks.size() && hit == m_Flasks.size(); ++i)
        if (IsClear(m_Flasks[i]) && HitsObject(m_Flasks[i], scenePoint))
            hit = i;
    if (hit == m_Flasks.size())
        return false;
    const CCorkRecipe* recipe = Selected();
    // A hit on a flask counts as handled in every branch, so the manager offers the click to no
    // other station. With no recipe selected it is swallowed without text or sound.
    if (!m_Active)
    {
        m_TextLine->SetText(kNotActiveString);
    }
    else if (!recipe)
    {
        return true;
    }
    else if (m_Flasks[hit]->GetId().Equals(1, recipe->flaskId))
    {
        // Only the fade starts here; Update fades the flask and goes on to the win clip. Meanwhile
        // IsRunning is true, which makes the manager hold back further clicks.
        m_Clicked = hit;
        m_FlaskFader.FadeOut(kFlaskFadeMs);
        mw::gui::CCursorManager::GetInstance().SetCursor(kPointerCursor);
        m_Manager->SetSkipButtonVisible(false);
    }
    else
    {
        m_TextLine->SetText(kWrongFlaskString);
    }
    PlayHudSound("bottle_click");
    return true;
}

bool CProgressMinigameCork::OnMouseMove(mw::core::CPointF point)
{
    if (!m_Manager)
        return false;
    const mw::core::CPointF scenePoint = m_Manager->ScreenToScene(point);
    for (qe::CGroupObject* flask : m_Flasks)
        if (IsClear(flask) && HitsObject(flask, scenePoint))
        {
            // During the fade the hand cursor is not set, so the pointer chosen by the click
            // stays.
            if (!m_FlaskFader.IsFading())
                mw::gui::CCursorManager::GetInstance().SetCursor(kHandCursor);
            return true;
        }
    return false;
}

void CProgressMinigameCork::AutoPerformAction()
{
    const size_t index = FindSelectedFlask();
    if (index >= m_Flasks.size())
        return;
    // Update needs this index once the web wait is over, as its fade phase does nothing without a
    // clicked flask.
    m_Clicked = index;
    qe::CGroupObject* flask = m_Flasks[index];
    SetShown(flask->FindChild(mw::core::CFixedString88("enabled")), false);
    qe::CClipObject* web = nullptr;
    if (flask->TryGetClipObject(mw::core::CFixedString88("web_clip"), web) && web)
    {
        SetShown(web, true);
        web->Play();
    }
    // Starting the timer makes IsRunning true at once. A flask with no "web_clip" goes through the
    // same wait.
    m_WebMs = 0;
}

// Without a selected recipe every phase stands still, the web timer included. One call handles one
// phase of the recipe, so a phase change takes effect on the next call.
void CProgressMinigameCork::Update(uint32_t elapsedMs)
{
    CCorkRecipe* recipe = Selected();
    if (!recipe)
        return;
    if (recipe->elapsedMs < 0)
    {
        if (m_FlaskFader.IsFading() && m_Clicked < m_Flasks.size())
        {
            m_FlaskFader.Update(elapsedMs);
            if (m_FlaskFader.GetState() != CFader::Hidden)
            {
                // Maps the fader's 0 to 255 onto the object's 0 to 1; 51 becomes 0.2.
                m_Flasks[m_Clicked]->SetAlpha(float(m_FlaskFader.GetAlpha()) / 255.0f);
            }
            else
            {
                // Set before the miniscene closes: from here IsBusy, and through it
                // IsOnCurrentScene, holds, so the manager goes on updating and drawing this
                // station over the scene beneath.
                recipe->elapsedMs = 0;
                recipe->winClip.Restart();
                if (m_Manager)
                    m_Manager->CloseTopMiniscene();
            }
        }
    }
    else if (recipe->elapsedMs < recipe->lengthMs - kWinEndEarlyMs)
    {
        recipe->winClip.Update(elapsedMs);
        recipe->elapsedMs += int32_t(elapsedMs);
    }
    else
    {
        if (m_Clicked < m_Flasks.size())
            SetShown(m_Flasks[m_Clicked], false);
        // Cleared before the report, because CompleteMethod makes the manager refresh its
        // stations, which can call back into this one. The local recipe pointer is still used
        // afterwards to end the clip phase.
        m_Clicked = m_Flasks.size();
        CompleteMethod();
        m_FlaskFader.Show();
        recipe->elapsedMs = -1;
    }
    if (m_WebMs >= 0)
    {
        // The limit is tested before time is added. At 16 ms a call the timer reaches 1504 after
        // 94 calls, and the 95th starts the fade.
        if (m_WebMs >= kWebMs)
        {
            m_WebMs = -1;
            m_FlaskFader.FadeOut(kFlaskFadeMs);
        }
        else
        {
            m_WebMs += int32_t(elapsedMs);
        }
    }
}

void CProgressMinigameCork::Render(mw::graphics::CRenderer& renderer)
{
    if (CCorkRecipe* recipe = Selected(); recipe && recipe->elapsedMs >= 0)
        recipe->winClip.Render(renderer);
}

void CProgressMinigameCork::Resize(int32_t width, int32_t height, float scale)
{
    // Covers all recipes, not just the selected one, so a clip that starts later already fits the
    // screen.
    for (const auto& recipe : m_Recipes)
    {
        recipe->winClip.SetScreen(width, height, scale);
        recipe->winClip.OnPlacementChanged();
    }
}

// The cork step uses no ingredient, hence the empty name. The manager then marks the step done,
// asks for a save and chooses the next station.
void CProgressMinigameCork::CompleteMethod()
{
    if (m_Manager && Selected())
        m_Manager->OnMethodCompleted(m_UniqueId, mw::core::CFixedString88());
}

// Covers the phases before the win clip and IsBusy the clip itself; the manager blocks clicks
// during both, but mouse moves only during this one.
bool CProgressMinigameCork::IsRunning() const
{
    return m_FlaskFader.IsFading() || m_WebMs >= 0;
}

bool CProgressMinigameCork::IsBusy() const
{
    const CCorkRecipe* recipe = Selected();
    return recipe && recipe->elapsedMs >= 0;
}

bool CProgressMinigameCork::IsOnCurrentScene() const
{
    // Closing the miniscene takes the flasks off the screen while the clip still has to play, so
    // being busy counts as being on the scene.
    return CProgressMinigame::IsOnCurrentScene() || IsBusy();
}

} // namespace game
