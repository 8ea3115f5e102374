/*
 * Gives the melt and stir stations their own click rules and ties the two together. An item
 * clicked onto the cauldron goes from the stir station through the manager to the melt station,
 * while clicks with an empty hand fall through to the shared station code. The stir station also
 * starts a step that needs no ingredient when it is activated, and when deactivated between
 * stirring and corking it leaves the recipe's liquid showing.
 */
#include "game/brewing/CookingMinigameKinds.h"

#include "core/FixedString.h"
#include "game/brewing/ProgressMinigamesManager.h"
#include "game/brewing/ProgressInventory.h"
#include "game/shell/EventDispatcher.h"
#include "game/minigames/MinigameKit.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"

namespace game
{
namespace
{

// Built on the first call and shared afterwards, so comparing station ids on each click creates no
// new string.
const mw::core::CFixedString88& MeltId()
{
    static const mw::core::CFixedString88 id("melt");
    return id;
}

const mw::core::CFixedString88& CorkId()
{
    static const mw::core::CFixedString88 id("cork");
    return id;
}

} // namespace

// Replaces the shared click handling completely, so no click reaches a step's action and no
// refusal text is shown from here.
bool CProgressMinigameMelt::OnMouseClick(mw::core::CPointF point)
{
    if (!m_Manager)
        return false;
    const mw::core::CPointF scenePoint = m_Manager->ScreenToScene(point);
    if (!IsInClickArea(scenePoint))
        return false;
    if (!m_IngredientBar)
        return true;
    if (m_IngredientBar->IsHoldingItem() && IsMethodPending(m_UniqueId))
    {
        // The result is ignored: a wrong ingredient has been answered with a text and dropped, so
        // the click is taken either way.
        UseIngredient(m_IngredientBar->GetHeldItemName());
        return true;
    }
    return false;
}

void CProgressMinigameStir::ReadBlockKeys()
{
    CCookingMinigame::ReadBlockKeys();
    // The manager has to be set by now. Without it the cauldron stays null and OnDeactivated shows
    // no liquid.
    if (m_Manager)
        m_Cauldron = m_Manager->FindObject(mw::core::CFixedString88(kCauldronPath));
}

bool CProgressMinigameStir::OnMouseClick(mw::core::CPointF point)
{
    const CCookingRecipe* recipe = GetSelectedRecipe();
    if (!m_IngredientBar || !m_Manager || !recipe || m_Manager->IsRecipeBrewed(recipe->id))
        return false;
    const mw::core::CPointF scenePoint = m_Manager->ScreenToScene(point);
    const bool holding = m_IngredientBar->IsHoldingItem();
    if (IsInClickArea(scenePoint))
    {
        if (!m_Manager->IsSelectedRecipeCookable())
        {
            ShowText(kNotCookableText);
            return true;
        }
        // The cauldron accepts items only on behalf of the melt station, so the item is refused
        // unless melting is pending.
        if (holding && !IsMethodPending(MeltId()))
        {
            ShowText(kWrongIngredientText);
            m_IngredientBar->DropHeldItem();
            return true;
        }
        if (!holding)
        {
            // With an empty hand the cauldron explains itself: first that no step of the recipe is
            // done yet, then that corking is under way.
            if (m_Manager->GetDoneMethods().empty())
            {
                ShowText(kNothingDoneText);
                return true;
            }
            const CProgressMinigame* active = m_Manager->GetActiveMinigame();
            if (active && active->GetUniqueId() == CorkId())
            {
                ShowText(kCorkingText);
                return true;
            }
            if (IsMethodDone(m_UniqueId))
                ShowText(kAlreadyDoneText);
        }
    }
    // A held item never reaches the shared click code, which would drop it while a stirring step
    // runs. An empty hand does reach it, inside the click area or not, so that the stirring
    // gesture can begin.
    return holding ? HandOverToMelt(scenePoint) : CCookingMinigame::OnMouseClick(point);
}

bool CProgressMinigameStir::HandOverToMelt(mw::core::CPointF scenePoint)
{
    if (!m_Manager)
        return false;
    if (!m_IngredientBar)
        return true;
    if (!IsInClickArea(scenePoint))
        return false;
    // The miniscene closes only when the melt station accepted the ingredient; the click counts as
    // taken in both cases.
    if (m_Manager->UseIngredientIn(MeltId(), m_IngredientBar->GetHeldItemName()))
        m_Manager->CloseTopMiniscene();
    return true;
}

void CProgressMinigameStir::OnActivated()
{
    if (CCookingRecipe* recipe = GetSelectedRecipe())
        for (size_t i = 0; i < recipe->methods.size(); ++i)
        {
            CCookingMethod& method = *recipe->methods[i];
            // A step that names an ingredient has to wait for UseIngredient. Only a waiting step
            // without one can begin by itself, and the loop stops after the first.
            if (method.IsInProgress() || method.IsDone() || method.GetIngredient().Length() != 0)
                continue;
            method.Begin();
            recipe->current = i;
            method.StartCurrentAction();
            break;
        }
    ShowText(kCauldronActiveText);
    CEventDispatcher::GetInstance().FireByName("progress_cauldron_became_active");
}

void CProgressMinigameStir::OnDeactivated()
{
    const CCookingRecipe* recipe = GetSelectedRecipe();
    // The liquid belongs in the cauldron only between the end of stirring and the end of corking.
    if (!recipe || !m_Cauldron || !m_Manager || !IsMethodDone(m_UniqueId) || IsMethodDone(CorkId()))
        return;
    qe::CGroupObject* group = AsGroup(m_Cauldron);
    qe::CClipObject* liquid = group ? group->GetClipObject(recipe->id) : nullptr;
    if (!liquid)
        return;
    SetShown(liquid, true);
    // Stopped first so that Play starts it afresh even if it was still running.
    liquid->Stop();
    liquid->Play();
}

} // namespace game
