#include "game/minigames/MinigameTypes.h"

#include "game/minigames/AbacusGame.h"
#include "game/minigames/PictureMinigame.h"
#include "qe/MinigameFactory.h"

namespace game
{

void RegisterMinigameTypes(qe::CMinigameFactory& factory)
{
    // One line per type, in the table's order.
    factory.Register("abacus_game", &CreateMinigame<CAccAbacusGame>);
    factory.Register("picture_minigame", &CreateMinigame<CPictureMinigame>);
}

} // namespace game
