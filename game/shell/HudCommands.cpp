/*
 * Turns script commands into direct calls on the HUD, the notepad and its map, the hint controls
 * and the brewing progress system, with the whole effect taking place while the command object is
 * constructed. Each constructor marks itself finished before anything else, so a path that returns
 * early still leaves a completed command; this matters because Update does nothing. It then gets
 * the game window from the untyped pointer through CommandGameWindow and skips its work when that
 * gives null. Two helpers hold the steps shared by the recipe commands and by the hint-mana pair.
 */
#include "game/shell/HudCommands.h"

#include <cstring>

#include "core/FixedString.h"
#include "core/Log.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/Hud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/WorldCommands.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"

namespace game
{
namespace
{

using mw::core::CFixedString88;
using qe::scripts::CArgumentList;

// The object of the command's scene that "object_id" names, hidden for its
// flight into the pot; null (reported) when the scene lacks it.
qe::CSceneObject* TakeRecipeObject(const CArgumentList& arguments, qe::CScene* scene)
{
    const char* id = arguments.GetTextByKey("object_id");
    // A null scene takes the same path as an unknown id: both end in the report and a null result.
    // The object is hidden only after it has been found, so a failed lookup changes nothing in the
    // scene.
    qe::CSceneObject* object = scene ? scene->FindObject(CFixedString88(id)) : nullptr;
    if (!object)
    {
        mw::core::ShowMessageFormat("Error", "Recipe object not found: '%s'.", id);
        return nullptr;
    }
    // Or-ing the flag in keeps the object's other state bits, and the cast brings the int result
    // back to the 16-bit flag type. The commands here do not unhide the object afterwards.
    object->SetStateFlags(uint16_t(object->GetStateFlags() | qe::StateHidden));
    return object;
}

// The hint-mana switch of both commands; caption names the command in the report.
void SwitchHintManaObject(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow, bool enable,
                          const char* caption)
{
    // A missing window or a wrong argument count is passed over silently; only an unknown object
    // name reaches the report.
    CGameWindow* window = CommandGameWindow(gameWindow);
    if (!window || arguments.GetCount() != 1)
        return;
    const char* name = arguments.GetText(0);
    const CFixedString88 id(name);
    CHintManaHog& mana = window->GetHud().GetHintMana();
    // Both operations return false for a name hint mana does not hold, so one report serves both
    // commands. It prints the text as the script gave it, not the fixed-string copy used for the
    // lookup.
    const bool found = enable ? mana.EnableObject(id, scene) : mana.DisableObject(id, scene);
    if (!found)
        mw::core::ShowMessageFormat(caption, "Hint mana object '%s' was not found", name);
}

} // namespace

// ---- notepad and map

CAddMemorialCommand::CAddMemorialCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    if (CGameWindow* window = CommandGameWindow(gameWindow))
    {
        // The memorial is already in the notepad when the notes window pops up.
        window->GetHud().GetNotepad().AddMemorial(arguments.GetValue(0));
        window->GetHud().ShowFloatWindow(CHud::FloatWindowNotes);
    }
}

CAddNoteCommand::CAddNoteCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->GetHud().GetNotepad().AddNote(arguments.GetValue(0), arguments.GetValue(1));
}

CAddTaskCommand::CAddTaskCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    // The script supplies only the task id; the other two values are fixed, so every task from
    // this command is added in the same way.
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->GetHud().GetNotepad().AddTask(arguments.GetValue(0), false, -1);
}

CCompleteTaskCommand::CCompleteTaskCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->GetHud().GetNotepad().CompleteTask(arguments.GetValue(0), arguments.GetBool(1));
}

CDeleteNoteCommand::CDeleteNoteCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->GetHud().GetNotepad().DeleteNote(arguments.GetValue(0));
}

CLockSceneCommand::CLockSceneCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->GetHud().GetMap().LockScene(arguments.GetValue(0), int32_t(arguments.GetInt(1)));
}

CUnlockSceneCommand::CUnlockSceneCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->GetHud().GetMap().UnlockScene(arguments.GetValue(0));
}

// ---- HUD

CHideGuiCommand::CHideGuiCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    (void)arguments;
    SetFinished();
    // No count of nested hides is kept here, so scripts must not rely on this command to balance
    // several hides against several shows.
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->GetHud().Hide();
}

CShowGuiCommand::CShowGuiCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    (void)arguments;
    SetFinished();
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->GetHud().Show();
}

CDropObjectCommand::CDropObjectCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    (void)arguments;
    SetFinished();
    // Drop is called without first looking whether an item is held; that case is left to the item
    // in hand.
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->GetHud().GetItemInHand().Drop();
}

// ---- hints

CDisableHintManaObjectCommand::CDisableHintManaObjectCommand(const CArgumentList& arguments, qe::CScene* scene,
                                                             void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    SwitchHintManaObject(arguments, scene, gameWindow, false, "CDisableHintManaObjectCommand::ctr()");
}

CEnableHintManaObjectCommand::CEnableHintManaObjectCommand(const CArgumentList& arguments, qe::CScene* scene,
                                                           void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    SwitchHintManaObject(arguments, scene, gameWindow, true, "CEnableHintManaObjectCommand::ctr()");
}

CRegenerateHintCommand::CRegenerateHintCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    (void)arguments;
    SetFinished();
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->GetHud().GetHintButton().EnableRegeneration();
}

// ---- potion brewing

CAddRecipeCommand::CAddRecipeCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    CGameWindow* window = CommandGameWindow(gameWindow);
    // All three arguments must be present even for an instant unlock, although "object_id" is then
    // not read.
    if (!window || arguments.GetCount() != 3)
        return;
    const CFixedString88 recipe = CFixedString88(arguments.GetTextByKey("recipe_id"));
    // With "instantly" true, the scene object is neither looked up nor hidden and the pot button
    // is not involved; control goes straight to the unlock.
    if (!arguments.GetBoolByKey("instantly"))
    {
        qe::CSceneObject* object = TakeRecipeObject(arguments, scene);
        // Leaving here skips the unlock as well, so a wrong object id in the script also costs the
        // player the recipe.
        if (!object)
            return;
        window->GetHud().GetPotButton().AddRecipe(object, recipe);
    }
    // Both branches meet here. The unlock happens in this same constructor right after the flight
    // is requested, so it does not wait for the flight to end.
    window->GetProgressSystem().UnlockRecipe(recipe);
}

CPlayClipAddRecipeCommand::CPlayClipAddRecipeCommand(const CArgumentList& arguments, qe::CScene* scene,
                                                     void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    CGameWindow* window = CommandGameWindow(gameWindow);
    if (!window || arguments.GetCount() != 1)
        return;
    // Uses the same hide and flight as the add command, but UnlockRecipe is not called, so the
    // progress system is left untouched.
    if (qe::CSceneObject* object = TakeRecipeObject(arguments, scene))
        window->GetHud().GetPotButton().AddRecipe(object, CFixedString88(""));
}

CSelectRecipeCommand::CSelectRecipeCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    CGameWindow* window = CommandGameWindow(gameWindow);
    // The count is tested first so that argument 0 is known to exist before its key is read. Once
    // the key has matched, the value can be taken by position.
    if (window && arguments.GetCount() == 1 && arguments.GetKey(0).CompareText(1, "recipe_id") == 0)
        window->GetProgressSystem().SelectRecipe(arguments.GetValue(0));
}

CExtractIngredientsCommand::CExtractIngredientsCommand(const CArgumentList& arguments, qe::CScene* scene,
                                                       void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    // The ingredients belong to the progress system, so this command does not go through the HUD.
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->GetProgressSystem().GetIngredients().ExtractGroup(arguments.GetValue(0));
}

COpenProgressWindowCommand::COpenProgressWindowCommand(const CArgumentList& arguments, qe::CScene* scene,
                                                       void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    CGameWindow* window = CommandGameWindow(gameWindow);
    // Testing IsOpen keeps a repeated command from entering the brewing level a second time while
    // its window is already open.
    if (window && arguments.GetCount() == 0 && !window->GetProgressSystem().IsOpen())
        window->EnterProgressLevel();
}

CUnlockProgressCommand::CUnlockProgressCommand(const CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    CGameWindow* window = CommandGameWindow(gameWindow);
    // The count is checked before the keys, so leaving out "speed" and passing only the two
    // coordinates does nothing at all.
    if (!window || arguments.GetCount() != 3)
        return;
    const mw::core::CPointF start{float(arguments.GetFloatByKey("start_center_pos_x")),
                                  float(arguments.GetFloatByKey("start_center_pos_y"))};
    // The default is reached only when three arguments are given and none has the key "speed".
    // With "speed" = 600 the pot gets 600; with another key in its place it gets 1000.
    const float speed = arguments.FindValue("speed") ? float(arguments.GetFloatByKey("speed")) : 1000.0f;
    window->GetHud().GetPotButton().Unlock(start, speed);
}

} // namespace game
