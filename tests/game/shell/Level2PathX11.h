#pragma once

// Level2's way from the loft to the end of the game in the real program, for
// the tests that play it in a real window: each step is a player's moves
// aimed by the run's log and returns "" once the log shows it done, else
// what did not happen. Screenshots are kept under the prefix when it is not
// empty.

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/FixedString.h"
#include "core/Settings.h"
#include "game/minigames/MinigameKit.h"
#include "tests/game/shell/GamePlayerX11.h"

namespace game::test
{

class CLevel2Path
{
public:
    explicit CLevel2Path(CGameRun& run, std::string shots = "") : m_Run(run), m_Shots(std::move(shots)) {}

    // A passage or a close-up of the top scene clicked until the scene it
    // leads to is on top.
    std::string Go(const std::string& object, const std::string& scene) const
    {
        if (!m_Run.Await("scene object " + object + " "))
            return "no " + object + " to click";
        if (!m_Run.ClickUntil("scene object " + object, "top scene " + scene))
            return object + " did not lead to " + scene;
        return {};
    }
    // From the loft: the star chest's close-up, its lock of stars shown.
    std::string OpenTheStarChest() const
    {
        if (std::string failure = Go("star_chest", "ms_star_chest"); !failure.empty())
            return failure;
        if (!m_Run.Await("minigame part star_8"))
            return "the star lock showed no stars";
        return {};
    }
    // In the star chest's close-up: each star whose look the demo's lock
    // starts with wrong clicked once (a click switches one star), until the
    // lock is won.
    std::string LightTheMillersSign() const
    {
        const std::vector<std::string> stars = StarsToSwitch();
        if (stars.empty())
            return "the demo's star lock has no star to switch";
        for (size_t i = 0; i < stars.size(); ++i)
        {
            if (!m_Run.Click(m_Run.BoxOf("minigame part " + stars[i])))
                return "no " + stars[i] + " to click";
            if (i == stars.size() / 2 && !m_Shots.empty())
                m_Run.Shoot(m_Shots + "-mid.png");
        }
        if (!m_Run.Await("minigame won cave_chest", std::chrono::seconds(20)))
            return "the lit sign did not open the lock";
        return {};
    }
    // The chest's reward and the loft's closing line over, the level and
    // with it the game end.
    std::string EndOfTheGame() const
    {
        if (!m_Run.Await("game ended Level2", std::chrono::seconds(10)))
            return "the game did not end";
        return {};
    }

private:
    // The parts ("star_<n>", from 1) of the stars of the demo's lock that
    // are lit and not in the sign, or in the sign and not lit.
    static std::vector<std::string> StarsToSwitch()
    {
        const std::string xml =
            ReadFileBytes(std::filesystem::path(MW_SOURCE_DIR) / "data/properties/minigames/cave_chest_game.xml");
        mw::core::CSettings doc;
        std::vector<std::string> stars;
        if (!doc.LoadXmlFromMemory(xml.data(), xml.size()))
            return stars;
        size_t star = 0;
        for (const auto& child : doc.GetFirstChild().GetChildren())
        {
            // As the lock reads them: the first star and every sibling after it.
            if (star == 0 && !mw::core::CFixedString88("star").Equals(child->GetName()))
                continue;
            ++star;
            if (ReadTrue(ValueOf(*child, "is_on")) != ReadTrue(ValueOf(*child, "needed_value")))
                stars.push_back("star_" + std::to_string(star));
        }
        return stars;
    }

    CGameRun& m_Run;
    std::string m_Shots;
};

} // namespace game::test
