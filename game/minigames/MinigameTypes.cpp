#include "game/minigames/MinigameTypes.h"

#include "qe/MinigameFactory.h"

namespace game
{

void RegisterMinigameTypes(qe::CMinigameFactory& factory)
{
    // One line per type, in the table's order.
    (void)factory;
}

} // namespace game
