#pragma once

// Two ways to run the counting frame and the reef picture: on the demo's
// Level2 in a real game window (a scene of the level reached on top), and in
// the custom-block world on a scene of made-up objects with a settings file
// written by the test (for data the demo does not ship).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/hud/Hud.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/CustomBlockRouting.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"
#include "tests/game/shell/CustomBlockWorld.h"
#include "tests/game/minigames/DemoMinigameWindow.h"
#include "tests/game/minigames/MinigameFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/TempDir.h"

namespace game::test
{

// The first registered minigame of the class, or null.
template <typename T>
T* FirstMinigame(const CMinigamesManager& manager)
{
    for (size_t i = 0; i < manager.GetMinigameCount(); ++i)
        if (auto* game = dynamic_cast<T*>(&manager.GetMinigame(i)))
            return game;
    return nullptr;
}

// The object of the scene, or the child of a group ("group/child").
inline qe::CSceneObject* ObjectAt(qe::CScene& scene, const std::string& path)
{
    const size_t slash = path.find('/');
    qe::CSceneObject* object = scene.FindObject(mw::core::CFixedString88(path.substr(0, slash)));
    if (object && slash != std::string::npos)
    {
        auto* group = object->GetKind() == qe::KindGroup ? static_cast<qe::CGroupObject*>(object) : nullptr;
        object = group ? group->FindChild(mw::core::CFixedString88(path.substr(slash + 1))) : nullptr;
    }
    return object;
}

// A minigame's state as SaveState writes it.
template <typename T>
std::vector<uint8_t> SavedState(T& minigame)
{
    qe::CStateWriter writer;
    writer.Allocate(CMinigame::kMaxStateBytes);
    minigame.SaveState(writer);
    EXPECT_FALSE(writer.Failed());
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

// Saved bytes with one byte changed.
inline std::vector<uint8_t> WithByte(std::vector<uint8_t> bytes, size_t at, uint8_t value)
{
    bytes[at] = value;
    return bytes;
}

// A case of bytes a LoadState must refuse.
struct SBadState
{
    const char* what;
    std::vector<uint8_t> bytes;
};

// The demo's Level2 in a game window, one of its scenes reached from the loft.
class CycleWindowTest : public DemoMinigameWindowTest
{
protected:
    // A new game of Level2 in a new window, at the loft.
    void Restart()
    {
        ASSERT_TRUE(NewWindow({"Level2"}).StartNewGame());
        Frame();
        RunScripts();
        ASSERT_EQ(Top(), kLoft);
    }
    void OpenScene(const char* id)
    {
        ASSERT_TRUE(Open(id)) << Top();
        Frames(5);
    }
    qe::CScene& TopScene() { return *Window().GetSceneViewManager().GetTopView().GetScene(); }
    bool Shown(const std::string& path)
    {
        const qe::CSceneObject* object = Part(path);
        EXPECT_NE(object, nullptr) << path;
        return object && !object->HasStateFlag(qe::StateHidden);
    }
    bool ClickAt(mw::core::CPointF scene) { return ClickScene(scene.x, scene.y); }
    // Whether the object of a scene of the level (on top or not) is shown.
    bool ShownIn(const char* scene, const std::string& path)
    {
        qe::CScene* owner = Window().GetCurrentQuest()->FindScene(mw::core::CFixedString88(scene));
        const qe::CSceneObject* object = owner ? ObjectAt(*owner, path) : nullptr;
        EXPECT_NE(object, nullptr) << scene << "/" << path;
        return object && !object->HasStateFlag(qe::StateHidden);
    }
    // The minigame of the class gone, its block's follow-up run out (the
    // object shown in the scene), the quest idle and the map's progress one
    // up from `progressBefore`.
    template <typename T>
    void ExpectFinishedOnce(const char* scene, const char* shown, int32_t progressBefore, int followUpMs = 600)
    {
        ASSERT_TRUE(RunUntilGone<T>());
        Run(followUpMs);
        RunScripts();
        EXPECT_TRUE(ShownIn(scene, shown));
        EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
        EXPECT_EQ(Window().GetMap()->GetProgress(), progressBefore + 1);
    }
    // The game saved, a new window on Level2 loaded from the save, and the
    // scene reached again.
    void SaveAndReopen(const char* scene)
    {
        ASSERT_TRUE(Window().Serialize());
        ASSERT_TRUE(Window().WriteSaveFile());
        NewWindow({"Level2"});
        ASSERT_TRUE(Window().LoadSaveFile());
        RunScripts();
        OpenScene(scene);
    }
    // Frames until the minigame is gone (at most the time given); true when it is.
    template <typename T>
    bool RunUntilGone(int maxMs = 6000)
    {
        for (int t = 0; t < maxMs && FirstMinigame<T>(Window().GetMinigamesManager()); t += 20)
            Frame();
        return FirstMinigame<T>(Window().GetMinigamesManager()) == nullptr;
    }
};

// The custom-block world with a settings folder of the test's own: the
// minigames read their files from it as they are made.
class MadeUpDataTest : public ::testing::Test
{
protected:
    void Write(const std::string& path, const std::string& text) { m_Data.Write(path, text); }
    // The scene s_a with these objects and the block; s_a is on top.
    void Start(const std::string& objects, const std::string& block)
    {
        m_Host.View.SetScene(nullptr);
        m_World.reset();
        mw::test::CWorkingDir cwd(m_Data.Path());
        m_World = std::make_unique<CCustomBlockWorld>(mw::test::SceneScripts{{"SA", block}}, objects);
        qe::CScene* scene = m_World->Scene("s_a");
        m_World->Host().Minigames.SetHost(&m_Host);
        m_Host.View.SetViewSize(1920, 1080);
        m_Host.View.SetScene(scene);
        m_World->Host().Minigames.ActivateForScene(m_Host.View);
    }
    CMinigamesManager& Manager() { return m_World->Host().Minigames; }
    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            m_World->Frames();
            Manager().Update(20);
        }
    }

    mw::test::CLogCapture m_Log;
    mw::test::CTempDir m_Data;
    CMinigamesTestHost m_Host;
    std::unique_ptr<CCustomBlockWorld> m_World;
};

} // namespace game::test
