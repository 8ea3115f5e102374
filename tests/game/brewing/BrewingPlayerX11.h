#pragma once

// Brewing in the real program as a player does it, through xdotool: the
// pot button into the brewing room, an ingredient picked off the bar and
// given to its station, each arrow traced with the pointer (button down at
// its start, a path of moves through its zones, button up at its finish),
// the bellows worked and the flask corked, and the brewed potion's panel
// confirmed. Everything is aimed by what the program logs:
//   "hud pot_button x y w h", "scene object <id> x y w h" (the top scene's
//   objects), "ingredient slot <scene/object> x y w h" (the bar's pictures),
//   "gesture arrow <station>/<arrow> start X Y finish X Y path X Y ...",
//   "cooking step <station> begun|finished|done", "layout brewed_potion_panel
//   ok_button x y w h"; all in the game's screen units.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/game/shell/GamePlayerX11.h"
#include "tests/game/shell/GameRunX11.h"

namespace game::test
{

class CBrewer
{
public:
    static constexpr const char* kRoom = "ms_witches_house_fireplace";

    explicit CBrewer(CGameRun& run) : m_Run(run) {}

    // The pot button in the HUD until the brewing room is the top scene.
    bool EnterRoom() const
    {
        return m_Run.ClickUntil("hud pot_button", std::string("top scene ") + kRoom + "\n");
    }

    // A station's close-up closes by itself once its step is done: the room is the top scene again.
    bool AwaitRoom() const
    {
        const std::string room = std::string("top scene ") + kRoom + "\n";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            const std::string log = m_Run.Log();
            const size_t last = log.rfind("top scene ");
            if (last != std::string::npos && log.compare(last, room.size(), room) == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    // An opener of the room ("to_grate", "to_potion_stand"...) until its scene is on top.
    bool Open(const std::string& opener, const std::string& scene) const
    {
        return m_Run.ClickUntil("scene object " + opener, "top scene " + scene + "\n");
    }

    // The ingredient ("scene/object") off the bar, then the station's area
    // of the top scene with it, until the station has begun its step.
    bool GiveIngredient(const std::string& station, const std::string& ingredient, const std::string& area) const
    {
        const std::string begun = "cooking step " + station + " begun " + ingredient;
        const int seen = m_Run.Count(begun);
        for (int i = 0; i < 5; ++i)
        {
            if (!m_Run.ClickUntil("ingredient slot " + ingredient, "ingredient in hand " + ingredient, 3) ||
                !m_Run.ClickUntil("scene object " + area, begun, 1, std::chrono::seconds(2)))
                continue;
            if (m_Run.Count(begun) > seen)
                return true;
        }
        return false;
    }

    // The points of the last logged arrow of the station ("grate/grate"):
    // its start, each zone's centre, its finish. Empty when none was logged.
    std::vector<std::pair<float, float>> ArrowPath(const std::string& arrow) const
    {
        const std::string log = m_Run.Log();
        const std::string key = "gesture arrow " + arrow + " start ";
        const size_t at = log.rfind(key);
        std::vector<std::pair<float, float>> points;
        if (at == std::string::npos)
            return points;
        const size_t end = log.find('\n', at);
        std::istringstream line(log.substr(at + key.size(), end == std::string::npos ? end : end - at - key.size()));
        float sx = 0, sy = 0, fx = 0, fy = 0;
        std::string word;
        if (!(line >> sx >> sy >> word >> fx >> fy) || word != "finish")
            return points;
        if (line >> word && word == "path")
        {
            for (float x = 0, y = 0; line >> x >> y;)
                points.emplace_back(x, y);
        }
        if (points.empty())
            points = {{sx, sy}, {fx, fy}};
        return points;
    }

    // The pointer pressed at the first point, moved along the path in steps
    // of at most 20 screen units with the pause (seconds) after each,
    // released at the last point.
    bool Drag(const std::vector<std::pair<float, float>>& path, float pause = 0.02f) const
    {
        if (path.size() < 2)
            return false;
        std::string moves = Move(path.front()) + " mousedown 1";
        for (size_t i = 1; i < path.size(); ++i)
        {
            const auto [ax, ay] = path[i - 1];
            const auto [bx, by] = path[i];
            const float length = std::hypot(bx - ax, by - ay);
            const int steps = std::max(1, int(std::ceil(length / 20.0f)));
            for (int s = 1; s <= steps; ++s)
            {
                const float t = float(s) / float(steps);
                moves += " " + Move({ax + (bx - ax) * t, ay + (by - ay) * t}) + " sleep " + std::to_string(pause);
            }
        }
        return m_Run.Do(moves + " mouseup 1");
    }

    // Traces the station's logged arrow until the log holds `then` once
    // more (the step finished, or the next arrow shown). Each new try moves
    // more slowly: a program slowed down by a loaded machine sees fewer of
    // the pointer's places per frame.
    bool TraceArrow(const std::string& arrow, const std::string& then) const
    {
        const int seen = m_Run.Count(then);
        for (int i = 0; i < 5; ++i)
        {
            if (!Drag(ArrowPath(arrow), 0.02f * float(1 + 2 * i)))
                return false;
            if (m_Run.AwaitMore(then, seen, std::chrono::seconds(3)))
                return true;
        }
        return false;
    }

    // A station of the room's own (the crucible, the bellows): its area clicked until the text comes.
    bool ClickUntil(const std::string& object, const std::string& text) const
    {
        return m_Run.ClickUntil("scene object " + object, text, 5, std::chrono::milliseconds(2500));
    }

    // The brewed potion's panel confirmed: the room closes and the level is back on top.
    bool ConfirmPotion(const std::string& levelScene) const
    {
        return m_Run.Await("layout brewed_potion_panel ok_button") &&
               m_Run.ClickUntil("layout brewed_potion_panel ok_button", "top scene " + levelScene + "\n", 5,
                                std::chrono::milliseconds(3000));
    }

    // In the workroom, with the loft's sour apple and raven feather taken:
    // the workroom's nail and tallow taken, the rusted box looked at (which
    // adds the recipe), the brewing room entered through the pot and the
    // potion of rust brewed there by gestures, station by station, then
    // poured on the box. "" when done, else the step that failed. Window
    // dumps "<shots>-*.png" are kept when shots is not empty.
    std::string BrewPotionOfRust(const CPlayer& player, const std::string& shots = "") const
    {
        const auto shoot = [&](const std::string& name) {
            if (!shots.empty())
                m_Run.Shoot(shots + "-" + name + ".png");
        };
        for (const char* item : {"iron_nail", "tallow_stub"})
            if (!player.Take(item))
                return std::string("the ") + item + " was not taken";
        if (!m_Run.ClickUntil("scene object rusty_box", "recipe unlocked potion_of_rust"))
            return "the rusted box did not add the recipe";
        if (!EnterRoom() || !m_Run.Await("progress station grate active"))
            return "the pot did not open the brewing room at its first station";
        shoot("room");
        const struct
        {
            const char* station;
            const char* ingredient;
            std::vector<const char*> arrows;
        } closeUps[] = {
            {"grate", "s_mill_workroom/iron_nail", {"grate"}},
            {"distill", "s_mill_loft/sour_apple", {"pour"}},
            {"cut", "s_mill_loft/raven_feather", {"slice"}},
        };
        for (const auto& c : closeUps)
        {
            const std::string station = c.station;
            if (!Open("to_" + station, std::string(kRoom) + "_" + station))
                return "the " + station + " close-up did not open";
            shoot(station + "-open");
            if (!GiveIngredient(station, c.ingredient, station + "_area"))
                return "the " + station + " did not take its ingredient";
            for (size_t i = 0; i < c.arrows.size(); ++i)
            {
                const std::string arrow = station + "/" + c.arrows[i];
                const bool last = i + 1 == c.arrows.size();
                if (!m_Run.Await("gesture arrow " + arrow + " ") ||
                    !TraceArrow(arrow, last ? "progress station " + station + " completed"
                                            : "gesture arrow " + station + "/" + c.arrows[i + 1] + " "))
                    return "the arrow " + arrow + " was not traced";
            }
            shoot(station);
            if (!AwaitRoom())
                return "the " + station + " close-up did not close";
        }
        // The crucible on the hearth melts the tallow by itself; the bellows light the fire.
        if (!GiveIngredient("melt", "s_mill_workroom/tallow_stub", "melt_area") ||
            !m_Run.Await("progress station melt completed", std::chrono::seconds(20)))
            return "the tallow did not melt";
        if (!ClickUntil("bellows_area", "progress station blow completed"))
            return "the bellows did not light the fire";
        shoot("fire");
        // The cauldron begins its stirring by itself; its arrow is a round path.
        if (!Open("to_stir", std::string(kRoom) + "_stir") || !m_Run.Await("gesture arrow stir/stir "))
            return "the cauldron's close-up did not open";
        shoot("stir-arrow");
        if (!TraceArrow("stir/stir", "progress station stir completed") || !AwaitRoom())
            return "the cauldron was not stirred";
        if (!Open("to_potion_stand", std::string(kRoom) + "_potion_stand") ||
            !ClickUntil("flask_rust", "layout brewed_potion_panel ok_button"))
            return "the flask was not corked";
        shoot("brewed");
        if (!ConfirmPotion("s_mill_workroom"))
            return "the brewed potion's panel did not lead back to the workroom";
        // Back in the workroom, the potion eats the padlock away.
        if (!player.Use("s_mill_workroom/potion_of_rust", "rusty_box",
                        "scene took a click with s_mill_workroom/potion_of_rust"))
            return "the potion did not open the rusted box";
        shoot("box-open");
        return {};
    }

private:
    std::string Move(std::pair<float, float> point) const
    {
        const auto [px, py] = m_Run.Pixel(point.first, point.second);
        return "mousemove --window %w " + std::to_string(px) + " " + std::to_string(py);
    }

    CGameRun& m_Run;
};

} // namespace game::test
