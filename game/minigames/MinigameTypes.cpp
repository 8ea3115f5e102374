#include "game/minigames/MinigameTypes.h"

#include "game/minigames/PuzzleGame.h"
#include "qe/MinigameFactory.h"

namespace game
{

void RegisterMinigameTypes(qe::CMinigameFactory& factory)
{
    // One line per type, in the table's order.
    (void)factory;
    // The jigsaw.
    factory.Register("puzzle_game", &CreateMinigame<CPuzzleGame>);
}

} // namespace game
