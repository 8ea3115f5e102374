#pragma once

namespace game
{

// Adds the game's widget kinds to the framework's widget factory, so that
// the GUI data can name them by type: "z83_button_widget",
// "z83_clip_button_widget", "radio_button_widget", "radio_group",
// "sound_widget", "art_widget", "art_button", "area_widget" and
// "group_widget" (both a plain widget), "strategy_screen_widget". Called
// once at start-up, after the script commands and custom blocks and before
// the quest data; a name already registered keeps its first kind.
void RegisterGameWidgets();

} // namespace game
