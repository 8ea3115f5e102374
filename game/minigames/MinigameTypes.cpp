#include "game/minigames/MinigameTypes.h"

#include <memory>

#include "game/minigames/AbacusGame.h"
#include "game/minigames/PictureMinigame.h"
#include "qe/MinigameFactory.h"

namespace game
{

namespace
{

template <typename T>
std::unique_ptr<qe::CMinigameBase> Make(const mw::core::CFixedString&)
{
    return std::make_unique<T>();
}

} // namespace

void RegisterMinigameTypes(qe::CMinigameFactory& factory)
{
    // One line per type, in the table's order.
    factory.Register("abacus_game", &Make<CAccAbacusGame>);
    factory.Register("picture_minigame", &Make<CPictureMinigame>);
}

} // namespace game
