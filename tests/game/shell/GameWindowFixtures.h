#pragma once

// A game window over the demo's quest data, a hand-moved clock, the
// loopback sound output and a fresh profile of its own: each test plays in
// its own save file. The demo's data folder is the current folder while the
// test runs (the window reads its GUI data and constants from there).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "anim/ClipObject.h"
#include "core/TimeManager.h"
#include "game/brewing/CookingMinigameKinds.h"
#include "game/brewing/ProgressMinigameBlow.h"
#include "game/brewing/ProgressMinigameCork.h"
#include "game/brewing/ProgressNotepad.h"
#include "game/minigames/OpenProgressBlock.h"
#include "game/minigames/MinigameTypes.h"
#include "game/minigames/TutorialModeChoice.h"
#include "game/shell/CustomBlockTutorialStep.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/ScriptCommands.h"
#include "gui/CountedRef.h"
#include "qe/MinigameFactory.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/scripts/ScriptDatabase.h"
#include "tests/game/shell/ProfileFixtures.h"
#include "tests/sound/AudioManagerFixture.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/qe/DemoResources.h"
#include "tests/support/TempDir.h"

namespace game::test
{

// The process's profile manager over a saves folder of its own.
inline CProfileManager& TestProfiles()
{
    static mw::test::CTempDir saves;
    CProfileManager::CreateInstance(Wide(saves.Path()));
    return *CProfileManager::GetInstance();
}

class GameWindowTest : public mw::test::AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
        // Pictures and clips tell where their objects can be clicked.
        // One device for the whole run: textures and their pixels stay loaded.
        static mw::test::CRendererWindow* screen = new mw::test::CRendererWindow(1920, 1080, 1920, 1080);
        m_Screen = screen;
        ASSERT_TRUE(m_Screen->Ready());
        static const bool resources = mw::test::LoadDemoResources();
        ASSERT_TRUE(resources);
        m_Database.Load();
        qe::scripts::CScriptDatabase::GetInstance().Load();
        // The game's own keywords, as its start-up registers them.
        game::RegisterScriptCommands();
        // Level1 begins with the tutorial's question and lessons.
        qe::CMinigameFactory& blocks = qe::CMinigameFactory::GetInstance();
        blocks.Register("tutorial_mode_choice",
                        [](const mw::core::CFixedString&) { return std::make_unique<CTutorialModeChoiceCustomBlock>(); });
        blocks.Register("tutorial_step",
                        [](const mw::core::CFixedString&) { return std::make_unique<CCustomBlockTutorialStep>(); });
        // The brewing room's cooking stations.
        blocks.Register("progress_minigame_crush", &CreateMinigame<CProgressMinigameCrush>);
        blocks.Register("progress_minigame_cut", &CreateMinigame<CProgressMinigameCut>);
        blocks.Register("progress_minigame_distill", &CreateMinigame<CProgressMinigameDistill>);
        blocks.Register("progress_minigame_grate", &CreateMinigame<CProgressMinigameGrate>);
        blocks.Register("progress_minigame_melt", &CreateMinigame<CProgressMinigameMelt>);
        blocks.Register("progress_minigame_stir", &CreateMinigame<CProgressMinigameStir>);
        // Its book, bellows and cork station, and the levels' way into it.
        blocks.Register("progress_notepad", &CreateMinigame<CProgressNotepad>);
        blocks.Register("progress_minigame_blow", &CreateMinigame<CProgressMinigameBlow>);
        blocks.Register("progress_minigame_cork", &CreateMinigame<CProgressMinigameCork>);
        blocks.Register("open_progress_window", &CreateMinigame<COpenProgressCustomBlock>);
        ASSERT_GT(m_Database.GetQuestCount(), 0u);
        CProfileManager& profiles = TestProfiles();
        m_Profile = profiles.CreateProfile(mw::core::CFixedStringW<16>(u"Tester"));
        ASSERT_NE(m_Profile, nullptr);
        profiles.SetCurrentProfile(m_Profile);
        m_Time = std::make_unique<mw::core::CTimeManager>([this] { return m_ClockMs; });
        m_Time->Update();
        // Command trees and clips run on the same hand-moved clock.
        mw::misc::anim::SetClipTimeManager(m_Time.get());
        mw::misc::anim::SetClipAudioManager(m_Manager.get());
    }

    void TearDown() override
    {
        m_Window = nullptr;
        mw::misc::anim::SetClipTimeManager(nullptr);
        mw::misc::anim::SetClipAudioManager(nullptr);
        CProfileManager& profiles = TestProfiles();
        if (m_Profile)
        {
            profiles.DeleteProfileFiles(m_Profile);
            profiles.SetCurrentProfile(nullptr);
            profiles.DeleteProfile(m_Profile);
        }
        qe::scripts::CScriptDatabase::GetInstance().Clear();
        std::filesystem::current_path(m_Dir.Path());
        AudioManagerFixture::TearDown();
    }

    // A new window with the level list given (Level1 by default); the one
    // before it goes first. The player has declined the tutorial (mode 1)
    // unless a test set m_TutorialMode otherwise (-1: as the window made it).
    CGameWindow& NewWindow(std::vector<std::string> levels = {"Level1"})
    {
        m_Window = nullptr;
        m_Window = mw::misc::CCountedRef<CGameWindow>(new CGameWindow(false, *m_Time, *m_Manager, m_Database));
        if (m_TutorialMode >= 0)
            m_Window->GetTutorial().SetMode(m_TutorialMode);
        std::vector<SLevelEntry> list;
        for (const std::string& id : levels)
            list.push_back({mw::core::CFixedString88(id), mw::core::CFixedString88("")});
        m_Window->SetLevels(list);
        return *m_Window;
    }
    CGameWindow& Window() { return *m_Window; }

    // Moves the clock on and runs one update of that length.
    void Step(int ms)
    {
        m_ClockMs += ms;
        m_Time->Update();
        m_Window->Update();
    }
    // One update and one drawn frame (textures load when first drawn).
    void Frame(int ms = 20)
    {
        Step(ms);
        mw::graphics::CRenderer& renderer = m_Screen->Renderer();
        ASSERT_TRUE(renderer.BeginFrame());
        m_Window->Render(renderer);
        renderer.EndFrame();
    }
    // Steps of 20 ms for the time given.
    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 20)
            Step(20);
    }

    // 20 ms frames until the current quest runs no command tree (at most the time given).
    void RunScripts(int maxMs = 5000)
    {
        for (int t = 0; t < maxMs && m_Window->GetCurrentQuest() && m_Window->GetCurrentQuest()->IsScriptRunning();
             t += 20)
            Frame();
    }
    // Clicks the centre of an object of the top scene through the window.
    bool ClickObject(const char* id) { return m_Window->OnClick(ObjectCentre(id)); }
    // The demo's way to the toolbox: the bell scares the crow off the cart,
    // then the toolbox opens as a miniscene.
    void OpenToolbox()
    {
        Frame();
        ASSERT_TRUE(ClickObject("bell"));
        RunScripts();
        Run(200);
        ASSERT_TRUE(ClickObject("toolbox"));
        ASSERT_EQ(Top(), "ms_toolbox");
    }

    std::string Top() const
    {
        qe::CScene* scene = m_Window->GetSceneViewManager().GetTopView().GetScene();
        return scene ? scene->GetId().c_str() : "none";
    }
    std::string Main() const
    {
        qe::CScene* scene = m_Window->GetSceneViewManager().GetMainView().GetScene();
        return scene ? scene->GetId().c_str() : "none";
    }

    // The screen centre of an object of the top scene, through the top view.
    mw::core::CPointF ObjectCentre(const char* id) const
    {
        qe::CSceneView& view = m_Window->GetSceneViewManager().GetTopView();
        qe::CSceneObject* object = view.GetScene()->FindObject(mw::core::CFixedString88(id));
        EXPECT_NE(object, nullptr) << id;
        if (!object)
            return {};
        const mw::core::CPointF centre = object->GetPosition();
        return view.SceneToScreen(centre.x, centre.y);
    }

    // The current profile's save file.
    std::filesystem::path SavePath() const
    {
        char16_t buffer[CProfileManager::kCheckPathCapacity];
        EXPECT_TRUE(TestProfiles().GetSaveFilePath(m_Profile, buffer, CProfileManager::kCheckPathCapacity, false));
        return std::filesystem::path(Narrow(buffer));
    }

    // Not owned.
    mw::test::CRendererWindow* m_Screen = nullptr;
    double m_ClockMs = 1000;
    int32_t m_TutorialMode = 1;
    std::unique_ptr<mw::core::CTimeManager> m_Time;
    qe::CQuestDatabase m_Database;
    CProfile* m_Profile = nullptr;
    mw::misc::CCountedRef<CGameWindow> m_Window;
};

} // namespace game::test
