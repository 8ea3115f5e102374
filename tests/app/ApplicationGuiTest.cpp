// The application's GUI manager as the frame drives it: the root window
// taken at the next update and drawn by the base Render, window messages
// passed on only while running and not during a replay, the replay's own
// input, the viewport from the renderer, and the capture let go when the
// application stops running.

#include <cstring>
#include <string>
#include <vector>

#include "app/InputReplay.h"
#include "core/FixedString.h"
#include "gui/BaseWindow.h"
#include "platform/win32/Base.h"
#include "tests/app/AppFixture.h"

namespace mw::test
{
namespace
{

using ApplicationGui = CAppFixture;

// A window that counts what reaches it.
class CCountingWindow final : public gui::CBaseWindow
{
public:
    explicit CCountingWindow(const char* id) : CBaseWindow(core::CFixedString88(id)) {}
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase) override
    {
        keys.push_back(key);
        return CBaseWindow::OnKeyDown(key, modifiers, keyData, phase);
    }
    void Render(graphics::CRenderer& renderer) override
    {
        ++renders;
        origin = renderer.GetTransform().Transform({0.0f, 0.0f});
        CBaseWindow::Render(renderer);
    }

    std::vector<uint32_t> keys;
    int renders = 0;
    core::CPointF origin{-1.0f, -1.0f};
};

misc::CCountedRef<CCountingWindow> MakeWindow(const char* id)
{
    return misc::CCountedRef<CCountingWindow>(new CCountingWindow(id));
}

// The test application draws what the framework's own Render draws.
void DrawLikeTheFramework(CTestApplication& app)
{
    app.draw = [&app](graphics::CRenderer& renderer) { app.CApplication::Render(renderer); };
}

TEST_F(ApplicationGui, RootWindowTakesOverAtTheNextFrameAndIsDrawnWhileEnabled)
{
    CTestApplication& app = Start();
    DrawLikeTheFramework(app);
    const misc::CCountedRef<CCountingWindow> root = MakeWindow("root");
    const int32_t frames = app.m_FpsMeter.GetFrames();

    app.SetActiveWindow(root);
    EXPECT_EQ(app.GetActiveWindow(), nullptr) << "pending until the GUI update";
    EXPECT_EQ(app.GetTopWindow(), nullptr);
    RunPasses({});
    EXPECT_EQ(app.GetActiveWindow(), root.Get());
    EXPECT_EQ(app.GetTopWindow(), root.Get());
    EXPECT_GT(root->renders, 0);
    EXPECT_GT(app.m_FpsMeter.GetFrames(), frames) << "every update step ticks the meter";
    // Drawn at its position, where its input lands.
    root->SetPosition(120, 40);
    RunPasses({});
    EXPECT_FLOAT_EQ(root->origin.x, 120);
    EXPECT_FLOAT_EQ(root->origin.y, 40);

    // The top window follows the modal children to the innermost one.
    const misc::CCountedRef<CCountingWindow> dialog = MakeWindow("dialog");
    const misc::CCountedRef<CCountingWindow> question = MakeWindow("question");
    root->OpenModal(dialog);
    dialog->OpenModal(question);
    EXPECT_EQ(app.GetTopWindow(), question.Get());
    EXPECT_EQ(app.GetActiveWindow(), root.Get());

    root->AddFlags(gui::kFlagDisabled);
    const int renders = root->renders;
    RunPasses({});
    EXPECT_EQ(root->renders, renders) << "a disabled root is not drawn";

    app.Shutdown();
    EXPECT_EQ(app.GetActiveWindow(), nullptr) << "shutdown releases the root";
}

TEST_F(ApplicationGui, MessagesReachTheGuiOnlyWhileActiveAndNotDuringReplay)
{
    CTestApplication& app = Start();
    const misc::CCountedRef<CCountingWindow> root = MakeWindow("root");
    app.SetActiveWindow(root);
    RunPasses({});

    RunPasses({Message(WM_KEYDOWN, 'A')});
    ASSERT_EQ(root->keys.size(), 1u);
    RunPasses({Message(WM_ACTIVATEAPP, FALSE), Message(WM_KEYDOWN, 'A')});
    EXPECT_EQ(root->keys.size(), 1u) << "an inactive application keeps input from the GUI";
    RunPasses({Message(WM_ACTIVATEAPP, TRUE)});
    root->keys.clear();

    // A replay of one key press: the replayed key arrives, a real one does not.
    constexpr uint16_t kReplayedKey = 77;
    core::CInputReplay::Record record;
    record.kindAndModifiers = core::CInputReplay::KindKeyDown;
    record.code = kReplayedKey;
    const uint32_t header[2] = {core::CInputReplay::kRecordSize, 1};
    std::string bytes(sizeof header + sizeof record, '\0');
    std::memcpy(bytes.data(), header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, &record, sizeof record);
    m_Dir.Write("one-key", bytes);
    core::CInputReplay& replay = core::CInputReplay::GetInstance();
    ASSERT_TRUE(replay.Load((m_Dir.Path() / "one-key").c_str()));
    replay.Start();
    RunPasses({Message(WM_KEYDOWN, 'A')});
    for (int pass = 0; pass < 100 && replay.IsPlaying(); ++pass)
    {
        Sleep(2);
        RunPasses({});
    }
    EXPECT_FALSE(replay.IsPlaying()) << "the replay ends after its last record";
    EXPECT_EQ(root->keys, (std::vector<uint32_t>{kReplayedKey}));
    replay.Clear();
}

TEST_F(ApplicationGui, ViewportAndWindowComeFromTheScreenModeAndStoppingReleasesCapture)
{
    CTestApplication& app = Start(400, 400);
    EXPECT_EQ(app.m_GUIManager.GetWindow(), Window());
    const graphics::RectF expected = app.m_Renderer.GetViewportRect();
    const graphics::RectF& viewport = app.m_GUIManager.GetViewport();
    EXPECT_GT(viewport.Y, 0.0f) << "a square window letterboxes the 16:9 screen";
    EXPECT_FLOAT_EQ(viewport.X, expected.X);
    EXPECT_FLOAT_EQ(viewport.Y, expected.Y);
    EXPECT_FLOAT_EQ(viewport.Width, expected.Width);
    EXPECT_FLOAT_EQ(viewport.Height, expected.Height);
    EXPECT_FLOAT_EQ(app.m_GUIManager.GetScale().X, app.m_Renderer.GetAspectK().X);
    EXPECT_FLOAT_EQ(app.m_GUIManager.GetScale().Y, app.m_Renderer.GetAspectK().Y);

    app.m_GUIManager.SetCapture(true);
    ASSERT_EQ(app.m_GUIManager.GetCaptureCount(), 1);
    RunPasses({Message(WM_ACTIVATEAPP, FALSE)});
    EXPECT_EQ(app.m_GUIManager.GetCaptureCount(), 0);
}

} // namespace
} // namespace mw::test
