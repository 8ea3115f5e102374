#pragma once

// The demo's Level2 window (DemoMinigameWindowTest) with the demo's sound
// types, for the tests of the mill model and the cellar's pick-ten block. A
// test may add scenes of its own to Level2 (their structure lines and scene
// contents): the window then plays on a copy of the data folder whose quest
// has them.

#include <filesystem>
#include <string>

#include "core/StringTable.h"
#include "game/hud/Hud.h"
#include "game/hud/Map.h"
#include "game/shell/SceneViewManager.h"
#include "qe/GroupObject.h"
#include "qe/SceneView.h"
#include "qe/scripts/MinigameBlock.h"
#include "sound/AudioManager.h"
#include "sound/SoundClock.h"
#include "sound/SoundRegistry.h"
#include "tests/game/minigames/DemoMinigameWindow.h"

namespace game::test
{

class MillBlocksWindowTest : public DemoMinigameWindowTest
{
protected:
    void SetUp() override
    {
        DemoMinigameWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The demo's sound types beside the fixture's, in the window's
        // manager and in the process's (which the minigames play through).
        mw::sound::CSoundRegistry registry;
        ASSERT_TRUE(registry.Load());
        Audio().LoadSoundTypes(registry);
        m_Manager->LoadSoundTypes(registry);
    }

    void TearDown() override
    {
        // The process's manager outlives the fixture's channels: its sounds
        // go before them.
        m_Window = nullptr;
        Audio().StopAll(0);
        Audio().Update();
        DemoMinigameWindowTest::TearDown();
    }

    // Level2 with more scenes, from its start in a new window: structure
    // lines (<scene .../>) and their scene_content elements, in a copy of
    // the data folder.
    void AddScenes(const std::string& structure, const std::string& contents)
    {
        const std::filesystem::path data = std::filesystem::path(MW_SOURCE_DIR) / "data";
        for (const auto& entry : std::filesystem::directory_iterator(data))
            if (entry.path().filename() != "properties")
                std::filesystem::create_directory_symlink(entry.path(), m_Copy.Path() / entry.path().filename());
        std::filesystem::create_directory(m_Copy.Path() / "properties");
        for (const auto& entry : std::filesystem::directory_iterator(data / "properties"))
        {
            const std::filesystem::path link = m_Copy.Path() / "properties" / entry.path().filename();
            if (entry.path().filename() == "quest.xml" || entry.path().extension() == ".bindump")
                continue;
            if (entry.is_directory())
                std::filesystem::create_directory_symlink(entry.path(), link);
            else
                std::filesystem::create_symlink(entry.path(), link);
        }
        std::string quest = mw::test::ReadFileBytes(data / "properties" / "quest.xml");
        const std::string level2 = "<quest id=\"Level2\">";
        const size_t at = quest.find(level2);
        ASSERT_NE(at, std::string::npos);
        quest.insert(at + level2.size(), structure);
        const size_t end = quest.rfind("</quest_data>");
        ASSERT_NE(end, std::string::npos);
        quest.insert(end, contents);
        m_Copy.Write("properties/quest.xml", quest);
        std::filesystem::current_path(m_Copy.Path());
        m_Database.Load();
        qe::scripts::CScriptDatabase::GetInstance().Load();
        ASSERT_TRUE(NewWindow({"Level2"}).StartNewGame());
        Frame();
        RunScripts();
    }

    qe::CSceneView& TopView() { return Window().GetSceneViewManager().GetTopView(); }
    qe::CScene& TopScene() { return *TopView().GetScene(); }

    // A child of a group of the top scene, shown or not.
    qe::CSceneObject* Child(const char* group, const char* child)
    {
        return Part(std::string(group) + "/" + child);
    }
    bool Shown(const char* group, const char* child)
    {
        qe::CSceneObject* object = Child(group, child);
        EXPECT_NE(object, nullptr) << group << "/" << child;
        return object && !object->HasStateFlag(qe::StateHidden);
    }

    qe::scripts::CMinigameBlock* BlockOf(const char* guid) const
    {
        return dynamic_cast<qe::scripts::CMinigameBlock*>(Block(guid));
    }
    // Two frames on, the block is done, its minigame destroyed, the map's
    // progress up by one (from `progress`) and no command tree left running:
    // the block was completed once.
    void ExpectCompletedOnce(const char* guid, int32_t progress)
    {
        Frames(2);
        ASSERT_NE(BlockOf(guid), nullptr) << guid;
        EXPECT_TRUE(BlockOf(guid)->IsDone());
        EXPECT_EQ(BlockOf(guid)->GetCustomBlock(), nullptr);
        EXPECT_EQ(Window().GetHud().GetMap().GetProgress(), progress + 1);
        RunScripts();
        EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning());
    }

    // The manager the minigames play their sounds through.
    static mw::sound::CAudioManager& Audio() { return mw::sound::CAudioManager::GetInstance(); }
    // Frames of 20 ms of the sound clock and of that manager.
    static void AudioFrames(int ms)
    {
        for (int t = 0; t < ms; t += 20)
        {
            mw::sound::GetSoundClockGroup()->Advance(20);
            Audio().Update();
        }
    }

    // The text the HUD's description line last showed, and a string's text.
    std::u16string Said() { return Window().GetHud().GetDescriptionLine().GetText(); }
    static std::u16string Text(int32_t id)
    {
        const char16_t* text = mw::core::CStringTable::GetInstance().GetString(id);
        return text ? mw::core::CStringTable::GetInstance().Expand(text) : std::u16string();
    }

    // Frames until the scene is on top, at most 200.
    bool FramesUntilTop(const std::string& scene)
    {
        for (int i = 0; i < 200 && Top() != scene; ++i)
            Frame();
        return Top() == scene;
    }

    // The map page has the scene as a place of Level2 of its own, named by the text.
    void ExpectMapPlace(const std::string& scene, int32_t nameId)
    {
        const auto& map = *Window().GetMap();
        bool found = false;
        for (size_t i = 0; i < map.GetLocationCount(); ++i)
            if (map.GetLocation(i).sceneId.view() == scene)
            {
                found = true;
                EXPECT_EQ(map.GetLocation(i).level.view(), "Level2");
                EXPECT_EQ(map.GetLocation(i).name, Text(nameId));
                EXPECT_NE(map.GetLocation(i).scene, nullptr);
            }
        EXPECT_TRUE(found) << scene;
    }

private:
    mw::test::CTempDir m_Copy;
};

} // namespace game::test
