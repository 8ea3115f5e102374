#pragma once

// A small quest (the custom-block world's scenes "s_a", "s_b" and the
// miniscene "ms_c") whose minigame blocks make minigames of the tests, a
// minigames manager that sees one scene view as the top view and a HUD of
// its own.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/hud/Hud.h"
#include "game/minigames/MinigamesManager.h"
#include "qe/SceneView.h"
#include "tests/game/minigames/TestMinigame.h"
#include "tests/game/shell/CustomBlockWorld.h"

namespace game::test
{

class CMinigamesTestHost : public CMinigamesHost
{
public:
    qe::CSceneView* GetTopView() override { return &View; }
    CHud* GetHud() override { return &Hud; }

    qe::CSceneView View;
    CHud Hud;
};

class MinigamesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The game's types first: the stand-ins of the tests replace some of them.
        RegisterCustomBlocks();
        for (const char* type : {"test_game", "abacus_game", "watch_eyes"})
            qe::CMinigameFactory::GetInstance().Register(
                type, [](const mw::core::CFixedString&) { return std::make_unique<CTestMinigame>(); });
        CTestMinigame::Calls().clear();
    }

    // The quest of the scripts, with more objects in every scene; s_a is the top scene.
    void Start(const SceneScripts& scripts, const std::string& objects = "")
    {
        m_Host.View.SetScene(nullptr);
        m_World.reset();
        m_World = std::make_unique<CCustomBlockWorld>(scripts, objects, false);
        Manager().SetHost(&m_Host);
        Show("s_a");
    }
    CMinigamesManager& Manager() { return m_World->Host().Minigames; }
    CCustomBlockWorld& World() { return *m_World; }
    CHud& Hud() { return m_Host.Hud; }
    qe::CSceneView& View() { return m_Host.View; }
    // The scene on top: its minigames become the active ones.
    void Show(const char* scene)
    {
        m_Host.View.SetScene(m_World->Scene(scene));
        Manager().ActivateForScene(m_Host.View);
    }
    // A frame in the game window's order: the quest's scripts, then the minigames.
    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            m_World->Frames();
            Manager().Update(20);
        }
    }
    // The block's minigame; null once the block has none.
    CTestMinigame* Game(const char* guid) const
    {
        return dynamic_cast<CTestMinigame*>(m_World->Block(guid).GetCustomBlock());
    }
    bool Click(float x = 150, float y = 150) { return Manager().OnMouseClick({x, y}); }

    // Declared first: the world, and the manager in it, go before the view and the HUD.
    CMinigamesTestHost m_Host;
    std::unique_ptr<CCustomBlockWorld> m_World;
};

// A minigame block of the tests' kind named as given, with more arguments.
inline std::string TestGame(const std::string& guid, const std::string& name, mw::test::Arguments arguments = {},
                            const std::string& inner = "", const std::string& type = "test_game")
{
    arguments.insert(arguments.begin(), {"name", name});
    return MinigameBlock(guid, type, arguments, inner);
}

} // namespace game::test
