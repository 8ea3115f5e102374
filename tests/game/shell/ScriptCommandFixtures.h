#pragma once

// A running game window on the demo's Level1 for the game's script
// commands: one command element is compiled from XML and built through the
// process-wide factory for a scene of the level, with or without the game
// window; the command clock moves by hand, and the game log is counted.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/hud/Hud.h"
#include "game/hud/Inventory.h"
#include "game/shell/WorldCommands.h"
#include "qe/scripts/CommandFactory.h"
#include "qe/scripts/ScriptRecords.h"
#include "tests/game/shell/GameWindowFixtures.h"
#include "tests/qe/scripts/CommandTreeBuilder.h"
#include "tests/qe/scripts/ScriptFixtures.h"

namespace game::test
{

using mw::core::CFixedString88;
using qe::scripts::CCommandBase;

class ScriptCommandTest : public GameWindowTest
{
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        WorldCommandLinks() = {};
        NewWindow().Start();
        ASSERT_NE(Window().GetLevelQuest(), nullptr);
    }
    void TearDown() override
    {
        WorldCommandLinks() = {};
        GameWindowTest::TearDown();
    }

    qe::CScene& Scene(const char* id)
    {
        qe::CScene* scene = Window().GetLevelQuest()->FindScene(CFixedString88(id));
        EXPECT_NE(scene, nullptr) << id;
        return *scene;
    }
    qe::CSceneObject& Object(const char* scene, const char* id)
    {
        qe::CSceneObject* object = Scene(scene).FindObject(CFixedString88(id));
        EXPECT_NE(object, nullptr) << scene << "/" << id;
        return *object;
    }
    CInventory& Inventory() { return Window().GetHud().GetInventory(); }

    // Builds one command element for a scene of Level1; window false builds
    // it as a tree without a game window.
    std::unique_ptr<CCommandBase> Build(const std::string& command, const char* scene = "s_mill_yard",
                                        bool window = true)
    {
        void* context = window ? static_cast<mw::gui::CBaseWindow*>(&Window()) : nullptr;
        return m_Trees.Build(command, &Scene(scene), context);
    }
    // Builds the command and expects it finished at once.
    void RunAtOnce(const std::string& command, const char* scene = "s_mill_yard")
    {
        std::unique_ptr<CCommandBase> built = Build(command, scene);
        ASSERT_NE(built, nullptr) << command;
        EXPECT_TRUE(built->IsFinished()) << command;
    }
    // Moves the command clock on by a frame of that length.
    void Tick(int ms)
    {
        m_ClockMs += ms;
        m_Time->Update();
    }
    size_t Occurrences(const std::string& part)
    {
        const std::string log = Log();
        size_t n = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
            ++n;
        return n;
    }

    mw::test::CTreeBuilder m_Trees;
};

} // namespace game::test
