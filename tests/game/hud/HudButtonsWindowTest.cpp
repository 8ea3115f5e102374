// The panel buttons, the pot and the counters in the running game on the
// demo's data, drawn on a real device: the pot shows only once unlocked and
// its picture has flown in, it enters the brewing level when activated, the
// compass opens the strategy guide, the notes counter fades in where its
// settings put it, and the minigame mode shows the skip and help buttons.
// The frames are left in the build folder (tests/hud_buttons/) to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/hud/Hud.h"
#include "game/shell/WorldCommands.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "core/DeclarationRegistry.h"
#include "core/StringTable.h"
#include "graphics/FontManager.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace
{

using game::test::GameWindowTest;

// The test program starts in its build folder.
const std::filesystem::path kOut = std::filesystem::current_path() / "hud_buttons";

class HudButtonsWindow : public GameWindowTest
{
protected:
    // The labels and the help panel need the fonts and strings that the
    // program's start-up loads; the HUD looks its fonts up when it is built.
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        static const bool loaded = [] {
            static mw::core::CDeclarationRegistry fonts;
            fonts.Load("properties/fonts.xml", nullptr);
            mw::core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
            mw::core::CStringTable::GetInstance().Load();
            return mw::core::CFontManager::GetInstance().FindFont("font20_replica") != nullptr;
        }();
        ASSERT_TRUE(loaded);
    }

    std::vector<uint32_t> Shot(const char* name)
    {
        Step(20);
        mw::graphics::CRenderer& renderer = m_Screen->Renderer();
        EXPECT_TRUE(renderer.BeginFrame());
        Window().Render(renderer);
        std::vector<uint32_t> pixels = m_Screen->ReadPixels();
        renderer.EndFrame();
        std::filesystem::create_directories(kOut);
        EXPECT_TRUE(mw::test::WritePng(kOut / (std::string(name) + ".png"), pixels, 1920, 1080)) << name;
        return pixels;
    }
    // Pixels of a box that differ between two frames.
    static int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x0, int y0, int x1, int y1)
    {
        int changed = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                changed += (a[size_t(y) * 1920 + size_t(x)] & 0xFFFFFF) != (b[size_t(y) * 1920 + size_t(x)] & 0xFFFFFF);
        return changed;
    }
};

TEST_F(HudButtonsWindow, PotCompassAndCounterWorkInTheRunningGame)
{
    game::CGameWindow& window = NewWindow();
    window.Start();
    ASSERT_EQ(Main(), "s_mill_yard");
    game::CHud& hud = window.GetHud();
    hud.Show();
    for (int i = 0; i < 10; ++i)
        Frame();
    const std::vector<uint32_t> locked = Shot("locked");

    game::CPotButton& pot = hud.GetPotButton();
    // "take" reaches the pot through the world commands' links.
    const game::SWorldCommandLinks& links = game::WorldCommandLinks();
    ASSERT_TRUE(links.isPotUnlocked && links.flyIntoPot && links.showPotNews);
    EXPECT_FALSE(links.isPotUnlocked(window));
    pot.Unlock({960.0f, 540.0f}, 4000.0f);
    EXPECT_TRUE(links.isPotUnlocked(window));
    EXPECT_TRUE(window.IsBusy()) << "the game waits for the pot's picture";
    Run(600);
    EXPECT_FALSE(window.IsBusy());
    hud.ShowFloatWindow(game::CHud::FloatWindowNotes);
    Run(1200);
    const std::vector<uint32_t> unlocked = Shot("unlocked");
    // The pot in the bottom-right corner, the counter at (-560, -440) from the centre.
    EXPECT_GT(Changed(locked, unlocked, 1620, 950, 1730, 1060), 2000);
    EXPECT_GT(Changed(locked, unlocked, 280, 70, 520, 130), 2000);
    int32_t count = 0;
    int32_t maximum = 0;
    hud.GetFloatWindowCounts(game::CHud::FloatWindowNotes, count, maximum);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(maximum, 3);

    links.showPotNews(window);
    EXPECT_EQ(pot.GetState(), game::CPotButton::News);
    links.flyIntoPot(window, *window.GetSceneViewManager().GetMainView().GetScene()->GetObjects().front());
    EXPECT_EQ(pot.GetObjectTimer(), 0);
    Run(2000);
    EXPECT_FALSE(window.IsBusy());

    // A pointer resting on the counter holds it; a click on it is taken
    // (it opens the notepad), one beside it is not.
    game::CFloatWindow& notes = hud.GetFloatWindow(game::CHud::FloatWindowNotes);
    const int32_t left = notes.GetDisplayLeft();
    EXPECT_TRUE(hud.OnMouseMove({400.0f, 100.0f}, {400.0f, 100.0f}));
    EXPECT_TRUE(notes.IsHovered());
    Run(8000);
    EXPECT_EQ(notes.GetDisplayLeft(), left);
    EXPECT_TRUE(notes.OnClick({400.0f, 100.0f}));
    EXPECT_FALSE(notes.OnClick({400.0f, 200.0f}));
    hud.OnMouseMove({900.0f, 500.0f}, {900.0f, 500.0f});
    EXPECT_FALSE(notes.IsHovered());
    Run(left + 100);
    EXPECT_FALSE(notes.IsShowing());

    // Hovering the map button lights it.
    EXPECT_TRUE(hud.OnMouseMove({53.0f, 770.0f}, {53.0f, 770.0f}));
    const std::vector<uint32_t> hovered = Shot("map_hovered");
    EXPECT_GT(Changed(unlocked, hovered, 0, 700, 120, 840), 200);
    hud.OnMouseMove({900.0f, 500.0f}, {900.0f, 500.0f});

    // The compass opens the strategy guide over the game.
    ASSERT_FALSE(window.GetModalWindow());
    EXPECT_TRUE(hud.OnMouseClick({1867.0f, 730.0f}, {1867.0f, 730.0f}));
    EXPECT_TRUE(window.GetModalWindow());
    window.CloseModal();
    Run(100);

    // Activated, the pot takes the game into the brewing level.
    EXPECT_TRUE(pot.Activate());
    EXPECT_TRUE(hud.IsInProgressMode());
    EXPECT_TRUE(window.GetProgressSystem().IsOpen());
}

TEST_F(HudButtonsWindow, MinigameModeShowsTheSkipAndHelpButtons)
{
    game::CGameWindow& window = NewWindow();
    window.Start();
    game::CHud& hud = window.GetHud();
    hud.Show();
    // Minigames run in miniscenes: the help panel is drawn over the top one.
    OpenToolbox();
    for (int i = 0; i < 30; ++i)
        Frame();
    // The toolbox is a maxiscene: the panel buttons sit in its frame, the compass hides.
    ASSERT_TRUE(hud.IsInMaxisceneMode());
    EXPECT_TRUE(hud.GetMapButton().IsInFrame());
    EXPECT_TRUE(hud.GetScrollButton().IsInFrame());
    EXPECT_NEAR(hud.GetMapButton().GetHitArea().GetDrawn().centre.x, 960.0f - 667.0f, 0.01f);
    EXPECT_FALSE(hud.GetCompassButton().IsVisible());
    // The hidden compass takes nothing (the frame's side panel may).
    EXPECT_FALSE(hud.GetCompassButton().OnMouseMove({1867.0f, 730.0f}));
    const std::vector<uint32_t> plain = Shot("plain");
    // No minigame runs here: the manager leaves the mode as it is set by hand.
    window.GetMinigamesManager().SetHost(nullptr);
    hud.SetMinigameMode(true);
    hud.GetHelpButton().ShowDescription(617);
    Run(1000);
    const std::vector<uint32_t> minigame = Shot("minigame");

    // The skip gauge at (1586, 963) and the help panel on the bottom edge.
    EXPECT_GT(Changed(plain, minigame, 1550, 880, 1620, 1040), 2000);
    EXPECT_GT(Changed(plain, minigame, 700, 900, 1200, 1000), 5000);
    EXPECT_TRUE(hud.OnMouseClick({1579.0f, 988.0f}, {1579.0f, 988.0f})) << "the uncharged button swallows the click";
    hud.GetSkipButton().MakeReady();
    Run(100);
    Shot("minigame_ready");
}

} // namespace
