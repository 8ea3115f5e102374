#pragma once

// Level1's way from the yard to its end in the real program, step by step,
// for the tests that play it in a real window: each step is a player's
// moves aimed by the run's log and returns "" once the log shows it done,
// else what did not happen. The steps follow one another in the order they
// are declared; a test puts its own checks between them. Screenshots are
// kept under the prefix when it is not empty.

#include <chrono>
#include <string>
#include <utility>

#include "tests/game/shell/CutSceneRunX11.h"
#include "tests/game/shell/GamePlayerX11.h"

namespace game::test
{

class CLevel1Path
{
public:
    explicit CLevel1Path(CGameRun& run, std::string shots = "") : m_Run(run), m_Player(run), m_Shots(std::move(shots)) {}

    // In the yard, from the level's first block on: the key by the well
    // taken, the hint mana shown in the yard clicked until the hint button
    // is ready.
    std::string KeyAndHintMana() const
    {
        if (!m_Player.Take("key"))
            return "the key was not taken";
        const std::string shown = "hint mana shown s_mill_yard/";
        if (!m_Run.Await(shown))
            return "no hint mana in the yard";
        const std::string log = m_Run.Log();
        const size_t from = log.rfind(shown) + shown.size();
        const std::string mana = log.substr(from, log.find('\n', from) - from);
        if (!m_Player.ClickUntil("scene object " + mana, "hint button ready", 2, std::chrono::seconds(8)))
            return "the hint mana " + mana + " did not charge the hint button";
        return {};
    }
    // The bell startles the crow off the cart; the oil can taken.
    std::string OilCan() const
    {
        if (!m_Run.Click(m_Run.BoxOf("scene object bell")))
            return "no bell to ring";
        if (!m_Player.Take("oil_can"))
            return "the oil can was not taken";
        return {};
    }
    // The toolbox opened, its lid unlocked with the key from the inventory,
    // the crowbar taken; the yard is back.
    std::string Crowbar() const
    {
        if (!m_Player.ClickUntil("scene object toolbox", "top scene ms_toolbox"))
            return "the toolbox did not open";
        Shoot("maxiscene");
        if (!m_Player.Use("s_mill_yard/key", "lid", "scene took a click with s_mill_yard/key"))
            return "the key did not open the lid";
        if (!m_Player.Take("crowbar"))
            return "the crowbar was not taken";
        if (!m_Run.Await("top scene s_mill_yard"))
            return "the toolbox did not close";
        return {};
    }
    // The boards pried off the door with the crowbar; through the door into the mill.
    std::string IntoTheMill() const
    {
        if (!m_Player.Use("ms_toolbox/crowbar", "boards", "scene took a click with ms_toolbox/crowbar"))
            return "the crowbar did not pry the boards off";
        if (!m_Player.ClickUntil("scene object door", "top scene s_mill_interior"))
            return "the door did not lead into the mill";
        return {};
    }
    // In the mill: the mouse shooed off the matches, the matches taken.
    std::string Matches() const
    {
        // While the mill's first line is said the scene refuses clicks.
        if (!m_Player.ClickUntil("scene object mouse", "scene took a click with the hand"))
            return "the mouse was not shooed";
        if (!m_Player.Take("matches"))
            return "the matches were not taken";
        return {};
    }
    // Over the stair the arrows come up; up it into the miller's bedroom.
    std::string UpToTheBedroom() const
    {
        if (!m_Player.HoverUntilArrows("stair", "s_mill_interior"))
            return "no arrows over the stair";
        Shoot("arrows");
        if (!m_Player.ClickUntil("scene object stair", "top scene ms_bedroom_bed", 15, kQuick))
            return "the stair did not lead into the bedroom";
        return {};
    }
    // The miller's letter read (a note that brings the pot) and his
    // portrait looked at (a memorial).
    std::string LetterAndPortrait() const
    {
        if (!m_Player.ClickUntil("scene object letter", "notepad note added notepad_note_mill_letter", 15, kQuick))
            return "the letter did not go into the notepad";
        if (!m_Run.Await("pot button unlocked"))
            return "the letter did not bring the pot";
        if (!m_Player.ClickUntil("scene object portrait", "notepad memorial added memorial_miller", 15, kQuick))
            return "the portrait did not become a memorial";
        return {};
    }
    // Down the stair from the bedroom into the mill.
    std::string DownFromTheBedroom() const
    {
        if (!m_Player.ClickUntil("scene object stair_down", "top scene s_mill_interior", 15, kQuick))
            return "the stair did not lead down into the mill";
        return {};
    }
    // The lantern's niche opened from the mill.
    std::string OpenTheNiche() const
    {
        if (!m_Player.ClickUntil("scene object niche", "top scene ms_lantern_niche"))
            return "the niche did not open";
        return {};
    }
    // In the niche: the oil from the inventory into the lantern.
    std::string FillTheLantern() const
    {
        if (!m_Player.Use("s_mill_yard/oil_can", "lantern", "scene took a click with s_mill_yard/oil_can"))
            return "the oil did not go into the lantern";
        return {};
    }
    // The matches light the lantern; its cut scene is skipped and answered
    // with the given choice, and Level2 starts in the loft.
    std::string LightTheLantern(int choice = 0) const
    {
        if (!m_Player.Use("s_mill_interior/matches", "lantern", "cut scene started cs_lantern_lit"))
            return "the matches did not light the lantern";
        if (std::string failure = PlayLanternCutScene(m_Run, choice, m_Shots.empty() ? "" : m_Shots + "-cut-scene");
            !failure.empty())
            return failure;
        if (!m_Run.Await("level started Level2 scene s_mill_loft"))
            return "Level2 did not start";
        if (!m_Run.Await("top scene s_mill_loft"))
            return "the loft did not show";
        return {};
    }

    // How long a click on the HUD or on a passage may take to show; a click a
    // tree still running refused is then made again.
    static constexpr std::chrono::milliseconds kQuick{800};

private:
    void Shoot(const std::string& name) const
    {
        if (!m_Shots.empty())
            m_Run.Shoot(m_Shots + "-" + name + ".png");
    }

    CGameRun& m_Run;
    CPlayer m_Player;
    std::string m_Shots;
};

} // namespace game::test
