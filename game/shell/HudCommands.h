#pragma once

#include "game/shell/InstantCommand.h"

namespace game
{

// The game's script commands for the HUD, the notepad and its map, the
// hints and potion brewing. Every one acts while its tree is built and is
// finished at once; without a game window, or with an argument count it does
// not expect, it does nothing. Arguments are read by position (record order,
// whatever the key) unless keys are named.

// ---- notepad and map
// "add_memorial" (name): the notepad adds the memorial; the notes window pops up.
MW_GAME_INSTANT_COMMAND(CAddMemorialCommand);
// "add_note" (name, voice sound).
MW_GAME_INSTANT_COMMAND(CAddNoteCommand);
// "add_task" (task id): a direct request, at the end of the list.
MW_GAME_INSTANT_COMMAND(CAddTaskCommand);
// "complete_task" (task id, "true" keeps the parent open).
MW_GAME_INSTANT_COMMAND(CCompleteTaskCommand);
// "delete_note" (name).
MW_GAME_INSTANT_COMMAND(CDeleteNoteCommand);
// "lock_scene" (map scene, string id shown when the locked scene is clicked).
MW_GAME_INSTANT_COMMAND(CLockSceneCommand);
// "unlock_scene" (map scene).
MW_GAME_INSTANT_COMMAND(CUnlockSceneCommand);

// ---- HUD
// "hide_gui": neither the HUD nor the menu button is drawn or takes input.
MW_GAME_INSTANT_COMMAND(CHideGuiCommand);
// "show_gui": both come back.
MW_GAME_INSTANT_COMMAND(CShowGuiCommand);
// "drop_object": the item in hand lets go.
MW_GAME_INSTANT_COMMAND(CDropObjectCommand);

// ---- hints
// "disable_hint_mana_object" / "enable_hint_mana_object": exactly one
// argument, "[scene/]object"; a name hint mana lacks is reported.
MW_GAME_INSTANT_COMMAND(CDisableHintManaObjectCommand);
MW_GAME_INSTANT_COMMAND(CEnableHintManaObjectCommand);
// "start_regenerate_hint": the hint button recharges from now on.
MW_GAME_INSTANT_COMMAND(CRegenerateHintCommand);

// ---- potion brewing
// "add_recipe": exactly three keys "object_id", "recipe_id", "instantly".
// Unless instantly, the object of the command's scene hides and flies into
// the pot (a missing one is reported and leaves the recipe locked); then
// the recipe is unlocked.
MW_GAME_INSTANT_COMMAND(CAddRecipeCommand);
// "play_clip_add_recipe": exactly one argument, key "object_id": the object
// hides and flies into the pot without a recipe.
MW_GAME_INSTANT_COMMAND(CPlayClipAddRecipeCommand);
// "select_recipe": exactly one argument, key "recipe_id".
MW_GAME_INSTANT_COMMAND(CSelectRecipeCommand);
// "extract_ingredients" (ingredient group): its ingredients go to the inventory.
MW_GAME_INSTANT_COMMAND(CExtractIngredientsCommand);
// "open_progress_window": no argument at all, and only while the brewing
// window is closed: the game switches to the brewing level.
MW_GAME_INSTANT_COMMAND(COpenProgressWindowCommand);
// "unlock_progress": exactly three keys "start_center_pos_x",
// "start_center_pos_y" (a screen point) and "speed" (default 1000): the pot
// unlocks with a flight from that point.
MW_GAME_INSTANT_COMMAND(CUnlockProgressCommand);

} // namespace game
