#include "game/minigames/MinigameTypes.h"

#include "game/brewing/CookingMinigameKinds.h"
#include "game/brewing/ProgressMinigameBlow.h"
#include "game/brewing/ProgressMinigameCork.h"
#include "game/brewing/ProgressNotepad.h"
#include "game/minigames/AbacusGame.h"
#include "game/minigames/AltarGame.h"
#include "game/minigames/ArchiveFountainGame.h"
#include "game/minigames/ArchivePlateGame.h"
#include "game/minigames/BarAutomatGame.h"
#include "game/minigames/BedroomGame.h"
#include "game/minigames/BellMinigame.h"
#include "game/minigames/CaveChest.h"
#include "game/minigames/ChangePlacesGame.h"
#include "game/minigames/CycleAnimationGame.h"
#include "game/minigames/FactoryEntrance.h"
#include "game/minigames/GatesSnakeGame.h"
#include "game/minigames/KitchenGame.h"
#include "game/minigames/OpenProgressBlock.h"
#include "game/minigames/PickTenGame.h"
#include "game/minigames/PictureMinigame.h"
#include "game/minigames/PixieStoneGame.h"
#include "game/minigames/PuzzleGame.h"
#include "game/minigames/TutorialModeChoice.h"
#include "game/minigames/UnderwaterGame.h"
#include "game/minigames/WatchEyes.h"
#include "game/minigames/WitchChestGame.h"
#include "game/minigames/WitchHollowGame.h"
#include "qe/MinigameFactory.h"

namespace game
{

void RegisterMinigameTypes(qe::CMinigameFactory& factory)
{
    // One line per type, in the table's order.
    factory.Register("abacus_game", &CreateMinigame<CAccAbacusGame>);
    factory.Register("minigame_altar", &CreateMinigame<CAltarGame>);
    factory.Register("archive_fountain", &CreateMinigame<CArchiveFountainGame>);
    factory.Register("archive_plate", &CreateMinigame<CArchivePlateGame>);
    factory.Register("bar_automate", &CreateMinigame<CBarAutomatGame>);
    factory.Register("bedroom_game", &CreateMinigame<CBedroomGame>);
    factory.Register("cave_chest", &CreateMinigame<CCaveChest>);
    factory.Register("change_places_game", &CreateMinigame<CChangePlacesGame>);
    factory.Register("factory_entrance", &CreateMinigame<CFactoryEntrance>);
    factory.Register("gates_snake_game", &CreateMinigame<CGatesSnakeGame>);
    factory.Register("kitchen_game", &CreateMinigame<CKitchenGame>);
    factory.Register("pick_ten_game", &CreateMinigame<CPickTenGame>);
    factory.Register("pixie_stone", &CreateMinigame<CPixieStoneGame>);
    factory.Register("puzzle_game", &CreateMinigame<CPuzzleGame>);
    factory.Register("underwater_shell", &CreateMinigame<CUnderwaterGame>);
    factory.Register("watch_eyes", &CreateMinigame<CWatchEyes>);
    factory.Register("witch_hollow_game", &CreateMinigame<CWitchHollowGame>);
    factory.Register("witch_lock", &CreateMinigame<CWitchChestGame>);
    factory.Register("bell_minigame", &CreateMinigame<CBellMinigame>);
    factory.Register("picture_minigame", &CreateMinigame<CPictureMinigame>);
    factory.Register("cycle_animation", &CreateMinigame<CCycleAnimationGame>);
    factory.Register("tutorial_mode_choice", &CreateMinigame<CTutorialModeChoiceCustomBlock>);
    factory.Register("open_progress_window", &CreateMinigame<COpenProgressCustomBlock>);
    // Brewing: the recipe book, the bellows and the cork station.
    factory.Register("progress_notepad", &CreateMinigame<CProgressNotepad>);
    factory.Register("progress_minigame_blow", &CreateMinigame<CProgressMinigameBlow>);
    factory.Register("progress_minigame_cork", &CreateMinigame<CProgressMinigameCork>);
    // The cooking stations of the brewing room (the brewing system takes them over).
    factory.Register("progress_minigame_crush", &CreateMinigame<CProgressMinigameCrush>);
    factory.Register("progress_minigame_cut", &CreateMinigame<CProgressMinigameCut>);
    factory.Register("progress_minigame_distill", &CreateMinigame<CProgressMinigameDistill>);
    factory.Register("progress_minigame_grate", &CreateMinigame<CProgressMinigameGrate>);
    factory.Register("progress_minigame_melt", &CreateMinigame<CProgressMinigameMelt>);
    factory.Register("progress_minigame_stir", &CreateMinigame<CProgressMinigameStir>);
}

} // namespace game
