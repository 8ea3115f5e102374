#pragma once

// The real program in an X window with the demo copied with the developer
// keys on (debug="1" in game.xml), a new player made in the main menu and
// Play pressed: CDemoRun stops in Level1's yard, CLevel2Run goes on to
// Level2's loft (Level1 completed with Ctrl+L) for the tests that play
// Level2's puzzles with xdotool. Every step waits for what the program logs.

#include <memory>
#include <string>

#include "tests/game/shell/GamePlayerX11.h"

namespace game::test
{

class CDemoRun
{
public:
    // The player's name typed into the main menu.
    explicit CDemoRun(const std::string& player = "Ada")
    {
        m_Folders.CopyDemo();
        std::string settings = ReadFileBytes(m_Folders.Game() / "game.xml");
        const size_t at = settings.find("debug=\"0\"");
        if (at == std::string::npos)
        {
            m_Failure = "game.xml holds no debug=\"0\"";
            return;
        }
        settings.replace(at, 9, "debug=\"1\"");
        m_Folders.Damage("game.xml", settings);

        m_Run = std::make_unique<CGameRun>(m_Folders);
        if (!m_Run->Started())
        {
            m_Failure = "the program did not start\n" + ReadFileBytes(m_Run->Output());
            return;
        }
        if (!Step(CPlayer(*m_Run).StartAsNewPlayer(player), "no new player through the menus") ||
            !Step(m_Run->Await("top scene s_mill_yard"), "Level1 did not start"))
            return;
    }

    // Whether the run got where it goes; else Failure() tells what went wrong.
    bool Ready() const { return m_Failure.empty(); }
    std::string Failure() const { return m_Failure + (m_Run ? "\n" + m_Run->Log() : std::string()); }

    CGameRun& Run() { return *m_Run; }
    const mw::test::CProgramFolders& Folders() const { return m_Folders; }

protected:
    bool Step(bool done, const char* failure)
    {
        if (!done)
            m_Failure = failure;
        return done;
    }

    // Declared first: it outlives the run.
    mw::test::CProgramFolders m_Folders;
    std::unique_ptr<CGameRun> m_Run;
    std::string m_Failure;
};

class CLevel2Run : public CDemoRun
{
public:
    explicit CLevel2Run(const std::string& player = "Ada") : CDemoRun(player)
    {
        if (!Ready())
            return;
        // The level's own first tree may still run: the key goes again
        // until the next level has started.
        for (int i = 0; i < 10 && m_Run->Count("level started Level2 scene s_mill_loft") == 0; ++i)
        {
            m_Run->Do("windowfocus --sync %w key ctrl+l");
            m_Run->Await("level started Level2 scene s_mill_loft", std::chrono::milliseconds(1500));
        }
        Step(m_Run->Await("top scene s_mill_loft"), "Level2 did not start");
    }
};

} // namespace game::test
