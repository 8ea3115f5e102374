#pragma once

// An application in a folder of its own: a "game.xml" in a fresh current
// folder, the per-user data folder and the instance locks below it, a
// platform layer that records what the application asks of it, and an
// application that counts its virtual calls.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/StandaloneApplicationWindows.h"
#include "core/ClockGroup.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/TimeManager.h"
#include "platform/win32/Messages.h"
#include "sound/AudioManager.h"
#include "sound/SoundRegistry.h"
#include "tests/support/TempDir.h"

namespace mw::test
{

// Posted by tests: the application ends the running loop after that pass.
constexpr UINT kStopLoop = WM_APP + 1;

struct SetModeCall
{
    bool fullscreen;
    bool is32Bit;
    int width;
    int height;
    friend bool operator==(const SetModeCall&, const SetModeCall&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const SetModeCall& call)
{
    return out << (call.fullscreen ? "full screen " : "windowed ") << call.width << "x" << call.height
               << (call.is32Bit ? " 32-bit" : " 16-bit");
}

// The real platform layer, with a log of default processing and SetMode,
// a SetMode that can be made to fail and a work area that can be set.
class CRecordingPlatform : public core::CStandaloneApplicationWindows
{
public:
    explicit CRecordingPlatform(bool resizable) : CStandaloneApplicationWindows(resizable) {}

    void DefaultProcessing() override
    {
        defaulted.push_back(GetCurrentMessage().message);
        CStandaloneApplicationWindows::DefaultProcessing();
    }
    bool SetMode(bool fullscreen, bool is32Bit, int width, int height) override
    {
        modes.push_back(SetModeCall{fullscreen, is32Bit, width, height});
        return !failSetMode && CStandaloneApplicationWindows::SetMode(fullscreen, is32Bit, width, height);
    }
    void GetWorkArea(core::CRectI& rect) override
    {
        if (workArea.width > 0)
            rect = workArea;
        else
            CStandaloneApplicationWindows::GetWorkArea(rect);
    }

    // Messages given default processing, in order.
    std::vector<UINT> defaulted;
    std::vector<SetModeCall> modes;
    bool failSetMode = false;
    // Used when it has a width.
    core::CRectI workArea;
};

// Counts the virtual calls; kStopLoop ends the running loop, and a test may
// take messages first with `intercept` (true: handled).
class CTestApplication : public core::CApplication
{
public:
    void OnMessage() override
    {
        core::CCurrentMessage& msg = m_SystemIntegration->GetCurrentMessage();
        messages.push_back(msg.message);
        if (msg.message == kStopLoop)
        {
            m_SystemIntegration->ExitLoop();
            return;
        }
        if (intercept && intercept(msg))
            return;
        CApplication::OnMessage();
    }
    void OnQuit() override { ++quits; }
    void OnActiveChanged(bool running) override { activeChanges.push_back(running); }
    void OnScreenModeChanging(bool fullscreen, bool is32Bit, int width, int height) override
    {
        changing.push_back(SetModeCall{fullscreen, is32Bit, width, height});
    }
    void OnScreenModeChanged(bool fullscreen, bool is32Bit, int width, int height) override
    {
        changed.push_back(SetModeCall{fullscreen, is32Bit, width, height});
    }
    void Render(graphics::CRenderer& renderer) override
    {
        ++renders;
        if (draw)
            draw(renderer);
    }
    void Update() override { ++updates; }

    std::function<bool(core::CCurrentMessage&)> intercept;
    std::function<void(graphics::CRenderer&)> draw;
    std::vector<UINT> messages;
    std::vector<bool> activeChanges;
    std::vector<SetModeCall> changing;
    std::vector<SetModeCall> changed;
    int quits = 0;
    int renders = 0;
    int updates = 0;
};

class CAppFixture : public ::testing::Test
{
protected:
    static constexpr const char* kGameXml = R"(<?xml version="1.0" encoding="utf-8"?>
<settings company="MwTests" product="AppFixture" version="105" window_title="" debug="0"/>
)";

    void SetUp() override
    {
        m_PreviousFolder = std::filesystem::current_path();
        std::filesystem::create_directories(m_Dir.Path() / "run");
        chmod((m_Dir.Path() / "run").c_str(), 0700);
        setenv("XDG_DATA_HOME", (m_Dir.Path() / "appdata").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_Dir.Path() / "run").c_str(), 1);
        std::filesystem::current_path(m_Dir.Path());
        WriteGameXml(kGameXml);
    }

    void TearDown() override
    {
        DestroyApp();
        // The process-wide clocks and sounds are left as the next test expects them.
        core::CTimeManager& time = core::CTimeManager::GetInstance();
        while (time.GetRootGroup()->IsPaused())
            time.Pause(false);
        sound::CAudioManager& audio = sound::CAudioManager::GetInstance();
        audio.StopAll(0);
        audio.Update();
        std::filesystem::current_path(m_PreviousFolder);
    }

    void WriteGameXml(const std::string& xml) { m_Dir.Write("game.xml", xml); }

    // A new application (the previous one goes first) with a recording platform layer.
    CTestApplication& MakeApp(bool resizable = false)
    {
        DestroyApp();
        m_App = std::make_unique<CTestApplication>();
        auto platform = std::make_unique<CRecordingPlatform>(resizable);
        m_Platform = platform.get();
        m_App->SetSystemIntegration(std::move(platform));
        return *m_App;
    }

    // MakeApp, Init and a windowed mode of the client size, on a 1920x1080
    // virtual screen.
    CTestApplication& Start(int width = 320, int height = 180, bool resizable = false)
    {
        CTestApplication& app = MakeApp(resizable);
        app.m_Renderer.SetSourceSize(1920, 1080);
        EXPECT_TRUE(app.Init());
        app.ChangeScreenMode(false, true, width, height);
        EXPECT_NE(Window(), nullptr);
        return app;
    }

    void DestroyApp()
    {
        m_App.reset();
        m_Platform = nullptr;
    }

    HWND Window() const { return m_Platform ? m_Platform->GetWindowHandle() : nullptr; }

    // Posts the messages to the main window, then kStopLoop, and runs the
    // application's loop: one pass per message.
    void RunPasses(const std::vector<MSG>& messages)
    {
        for (const MSG& msg : messages)
            PostMessageW(Window(), msg.message, msg.wParam, msg.lParam);
        PostMessageW(Window(), kStopLoop, 0, 0);
        m_App->Run();
    }

    static MSG Message(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        MSG msg{};
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        return msg;
    }

    // Copies the demo's sound types and sounds into the folder, loads them and
    // starts the demo's music: its handle, 0 when it did not start.
    int PlayDemoMusic()
    {
        const std::filesystem::path data = std::filesystem::path(MW_SOURCE_DIR) / "data";
        std::filesystem::create_directories(m_Dir.Path() / "properties");
        std::filesystem::copy(data / "properties" / "sounds.xml", m_Dir.Path() / "properties" / "sounds.xml");
        std::filesystem::copy(data / "sounds", m_Dir.Path() / "sounds");
        sound::CSoundRegistry registry;
        if (!registry.Load())
            return 0;
        sound::CAudioManager& audio = sound::CAudioManager::GetInstance();
        audio.LoadSoundTypes(registry);
        return audio.Play(core::CFixedString88("music_theme"));
    }

    static bool ClocksPaused() { return core::CTimeManager::GetInstance().GetRootGroup()->IsPaused(); }

    std::string Log() const
    {
        core::CLog::GetInstance().Flush();
        return ReadFileBytes(m_Dir.Path() / "appdata" / "MwTests" / "AppFixture" / "log.mwlog");
    }

    CTempDir m_Dir;
    std::filesystem::path m_PreviousFolder;
    std::unique_ptr<CTestApplication> m_App;
    CRecordingPlatform* m_Platform = nullptr;
};

} // namespace mw::test
