#pragma once

// A player of the real program under Xvfb: moves aimed by the run's log
// (scene objects, the inventory's cells, the navigation arrows).

#include <chrono>
#include <string>
#include <thread>

#include "tests/game/shell/GameRunX11.h"

namespace game::test
{

// A player's moves, each aimed by the run's log.
class CPlayer
{
public:
    explicit CPlayer(CGameRun& run) : m_Run(run) {}

    // The splash of the program's start, clicked away logo by logo until
    // the main menu is left; the menu has logged its layout by then.
    bool SkipSplash() const
    {
        if (!m_Run.Await("layout main_menu_window play_button"))
            return false;
        // Once it has finished, a click would reach the menu below: the
        // clicks go to the screen's corner, where the menu has no button.
        for (int i = 0; i < 8 && m_Run.Count("splash finished") == 0; ++i)
        {
            const int seen = m_Run.Count("splash ");
            if (!m_Run.ClickAt(float(m_Run.VirtualWidth()) * 0.03f, float(m_Run.VirtualHeight()) * 0.03f))
                return false;
            m_Run.AwaitMore("splash ", seen, 2s);
        }
        return m_Run.Await("splash closed", 3s);
    }
    // From the program's start: "play" on the main menu, with the profile
    // made before.
    bool PressPlay() const
    {
        return SkipSplash() && m_Run.Click(m_Run.BoxOf("layout main_menu_window play_button"));
    }
    // From the program's start without a profile: "play", a new profile of
    // the name in the name window, and the difficulty ("easy" or "hard");
    // the game starts then.
    bool StartAsNewPlayer(const std::string& name, const std::string& difficulty = "easy") const
    {
        const std::string chosen = "layout choose_difficulty_window " + difficulty;
        return PressPlay() && m_Run.Await("layout edit_profile edit") &&
               m_Run.Click(m_Run.BoxOf("layout edit_profile edit")) && m_Run.Do("type --delay 60 " + name) &&
               m_Run.Click(m_Run.BoxOf("layout edit_profile ok")) && m_Run.Await(chosen) &&
               m_Run.Click(m_Run.BoxOf(chosen));
    }
    // From the program's start with players made before: a new player of
    // the name through the player list (made current there), then "play"
    // and the difficulty; the new player's game starts.
    bool StartAsAnotherPlayer(const std::string& name, const std::string& difficulty = "easy") const
    {
        const std::string chosen = "layout choose_difficulty_window " + difficulty;
        const int created = m_Run.Count("profile created ");
        return SkipSplash() &&
               m_Run.ClickUntil("layout main_menu_window change_player_button", "layout user_profiles new") &&
               m_Run.ClickUntil("layout user_profiles new", "layout edit_profile ok") &&
               m_Run.Do("type --delay 60 " + name) && m_Run.Click(m_Run.BoxOf("layout edit_profile ok")) &&
               m_Run.AwaitMore("profile created ", created) && m_Run.Click(m_Run.BoxOf("layout user_profiles ok")) &&
               m_Run.ClickUntil("layout main_menu_window play_button", chosen) && m_Run.Click(m_Run.BoxOf(chosen));
    }
    // From the program's start: a new profile of the name plays Level1 from
    // its start, up to the yard's first block (the hint button unlocked).
    bool PlayAsNewPlayer(const std::string& name) const
    {
        return StartAsNewPlayer(name) && m_Run.Await("level started Level1 scene s_mill_yard") &&
               m_Run.Await("top scene s_mill_yard") && m_Run.Await("hint button unlocked");
    }
    // At the end of the game: the credits closed (or, where the options
    // show in their place, those confirmed and "back to the game" pressed)
    // until the main menu is back.
    bool LeaveEndOfGame() const
    {
        const int menus = m_Run.Count("layout main_menu_window play_button");
        if (!m_Run.Await("layout ingame_menu return_to_game"))
            return false;
        if (m_Run.Await("layout credits_window close_button", 2s))
            m_Run.Click(m_Run.BoxOf("layout credits_window close_button"));
        else if (m_Run.Await("layout options_window ok_button", 2s) &&
                 m_Run.Click(m_Run.BoxOf("layout options_window ok_button")))
            m_Run.Click(m_Run.BoxOf("layout ingame_menu return_to_game"));
        return m_Run.AwaitMore("layout main_menu_window play_button", menus);
    }
    // See CGameRun::ClickUntil.
    bool ClickUntil(const std::string& boxKey, const std::string& text, int tries = 10,
                    std::chrono::milliseconds wait = 1500ms) const
    {
        return m_Run.ClickUntil(boxKey, text, tries, wait);
    }
    // A scene object into the inventory: its flight has landed in a cell.
    bool Take(const std::string& object) const
    {
        return ClickUntil("scene object " + object, "inventory item arrived " + object);
    }
    // The pointer over the inventory's strip until it is up and has listed
    // its cells (a strip that is up lists them again at each change); there
    // it stays up.
    bool ShowInventory() const
    {
        if (!MoveTo(float(m_Run.VirtualWidth()) / 2.0f, float(m_Run.VirtualHeight() - 10)))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!IsShown())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(25ms);
        }
        return true;
    }
    // Picks the item ("scene/object") out of the inventory and uses it on a
    // scene object of the top scene until the log holds the text: while a
    // tree runs the scene refuses the click and the item drops back.
    bool Use(const std::string& item, const std::string& object, const std::string& then) const
    {
        const int seen = m_Run.Count(then);
        const std::string used = "scene took a click with " + item + "\n";
        for (int i = 0; i < 5; ++i)
        {
            const int uses = m_Run.Count(used);
            if (!ShowInventory() || !m_Run.Click(m_Run.BoxOf("inventory cell " + item)))
                return false;
            const SBox box = m_Run.BoxOf("scene object " + object);
            if (box.w <= 0 || !m_Run.ClickAt(box.CentreX() + float(i % 3 - 1) * 3.0f, box.CentreY()))
                return false;
            if (m_Run.AwaitMore(then, seen, 2s))
                return true;
            // Taken: what it starts may take its time.
            if (m_Run.Count(used) > uses)
                return m_Run.AwaitMore(then, seen, 15s);
        }
        return false;
    }

    // The pointer onto a passage (a scene object of the top scene) until the
    // navigation arrows of the scene come up; first away from it, onto the
    // scene's top, until arrows shown before have faded.
    bool HoverUntilArrows(const std::string& object, const std::string& scene) const
    {
        auto arrowsUp = [&] {
            const std::string log = m_Run.Log();
            const size_t shown = log.rfind("navigation arrows shown"), hidden = log.rfind("navigation arrows hidden");
            return shown != std::string::npos && (hidden == std::string::npos || hidden < shown);
        };
        if (!MoveTo(float(m_Run.VirtualWidth()) / 2.0f, float(m_Run.VirtualHeight()) / 10.0f))
            return false;
        for (const auto deadline = std::chrono::steady_clock::now() + 5s; arrowsUp();)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(25ms);
        }
        const std::string shown = "navigation arrows shown " + scene;
        const int seen = m_Run.Count(shown);
        for (int i = 0; i < 5; ++i)
        {
            const SBox box = m_Run.BoxOf("scene object " + object);
            if (box.w <= 0 || !MoveTo(box.CentreX(), box.CentreY()))
                return false;
            if (m_Run.AwaitMore(shown, seen, 1500ms))
                return true;
        }
        return false;
    }

private:
    bool IsShown() const
    {
        const std::string log = m_Run.Log();
        const size_t shown = log.rfind("inventory shown"), hiding = log.rfind("inventory hiding");
        return shown != std::string::npos && (hiding == std::string::npos || hiding < shown);
    }
    // A few pixels off the last place each time (see ClickUntil).
    bool MoveTo(float x, float y) const
    {
        const auto [px, py] = m_Run.Pixel(x + float(m_Moves++ % 3 - 1) * 3.0f, y);
        return m_Run.Do("mousemove --sync --window %w " + std::to_string(px) + " " + std::to_string(py));
    }

    CGameRun& m_Run;
    mutable int m_Moves = 0;
};

} // namespace game::test
