/*
 * Binds the command names used by quest scripts to the classes that carry them out, by filling the
 * process-wide command factory. Each registration passes the class as a template argument, which
 * is why the command headers are included here. The function keeps no state of its own, and it has
 * to run before the factory is asked for one of these names.
 */
#include "game/shell/ScriptCommands.h"

#include "game/shell/HudCommands.h"
#include "game/shell/StoryCommands.h"
#include "game/shell/UnlockHintCommand.h"
#include "game/shell/WorldCommands.h"
#include "qe/scripts/CommandFactory.h"

namespace game
{

void RegisterScriptCommands()
{
    // The string is the key, not the class name: renaming a class leaves scripts working, while
    // changing a string breaks those that use it. A new command needs its header above and a line
    // here.
    qe::scripts::CCommandFactory& factory = qe::scripts::CCommandFactory::GetInstance();
    factory.RegisterCommand<CAddMemorialCommand>("add_memorial");
    factory.RegisterCommand<CAddNoteCommand>("add_note");
    factory.RegisterCommand<CAddRecipeCommand>("add_recipe");
    factory.RegisterCommand<CAddTaskCommand>("add_task");
    factory.RegisterCommand<CCloseMinisceneCommand>("close_miniscene");
    factory.RegisterCommand<CCompleteLevelCommand>("complete_level");
    factory.RegisterCommand<CCompleteTaskCommand>("complete_task");
    factory.RegisterCommand<CCutSceneCommand>("cut_scene");
    factory.RegisterCommand<CDeleteNoteCommand>("delete_note");
    factory.RegisterCommand<CDisableHintManaObjectCommand>("disable_hint_mana_object");
    factory.RegisterCommand<CDrawAttentionCommand>("draw_attention");
    factory.RegisterCommand<CDropObjectCommand>("drop_object");
    factory.RegisterCommand<CEnableHintManaObjectCommand>("enable_hint_mana_object");
    factory.RegisterCommand<CEventTrackCommand>("event_track");
    factory.RegisterCommand<CHideGuiCommand>("hide_gui");
    factory.RegisterCommand<COpenProgressWindowCommand>("open_progress_window");
    factory.RegisterCommand<COpenSceneCommand>("open_scene");
    factory.RegisterCommand<CPlayBGSoundCommand>("play_bgsound");
    // The script name and the class name differ here, so search by the string when tracing a
    // script.
    factory.RegisterCommand<CRandomPlayCommand>("play_random_clip");
    factory.RegisterCommand<CRemoveCommand>("remove");
    factory.RegisterCommand<CSayCommand>("say");
    factory.RegisterCommand<CSayBubbleCommand>("say_bubble");
    factory.RegisterCommand<CSelectRecipeCommand>("select_recipe");
    factory.RegisterCommand<CShowGuiCommand>("show_gui");
    factory.RegisterCommand<CStartShakeSceneCommand>("start_shake_scene");
    factory.RegisterCommand<CStopBGSoundCommand>("stop_bgsound");
    factory.RegisterCommand<CStopShakeSceneCommand>("stop_shake_scene");
    factory.RegisterCommand<CTakeCommand>("take");
    factory.RegisterCommand<CUnlockProgressCommand>("unlock_progress");
    factory.RegisterCommand<CVoiceoverCommand>("voiceover");
    factory.RegisterCommand<CVoiceoverSleepCommand>("voiceover_sleep");
    // Scripts say skip, the class says close; both mean this one command.
    factory.RegisterCommand<CCloseMinigameCommand>("skip_minigame");
    factory.RegisterCommand<CExtractIngredientsCommand>("extract_ingredients");
    factory.RegisterCommand<CPlayAfterVideoCommand>("play_after_video");
    factory.RegisterCommand<CLockSceneCommand>("lock_scene");
    factory.RegisterCommand<CUnlockSceneCommand>("unlock_scene");
    // The script name has a start_ prefix that the class lacks.
    factory.RegisterCommand<CRegenerateHintCommand>("start_regenerate_hint");
    factory.RegisterCommand<CPlayClipAddRecipeCommand>("play_clip_add_recipe");
    // The chapter appears in the script name alone.
    factory.RegisterCommand<CUnlockGuideCommand>("unlock_guide_chapter");
    factory.RegisterCommand<CUnlockHintCommand>("unlock_hint");
}

} // namespace game
