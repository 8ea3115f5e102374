// The windows of a paused game over the demo's game window: the in-game
// menu's buttons and what each sends or opens, the difficulty window's
// press lock, and the credits' close button in the screen's corner.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/hud/Hud.h"
#include "game/menus/ChooseDifficultyWnd.h"
#include "game/menus/CreditsWnd.h"
#include "game/menus/IngameMenu.h"
#include "core/DeclarationRegistry.h"
#include "graphics/FontManager.h"
#include "gui/ImageWidget.h"
#include "gui/WidgetFactory.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;

// A parent that keeps what its modal child tells it.
class CListeningWindow : public mw::gui::CBaseWindow
{
public:
    CListeningWindow() : mw::gui::CBaseWindow(CFixedString88("listener")) { SetSize(1920, 1080); }
    void OnEvent(std::string_view name, mw::gui::CBaseWidget*) override { heard.emplace_back(name); }
    std::vector<std::string> heard;
};

mw::gui::CWidget* ChildOf(const mw::gui::CBaseWidget& window, const char* id)
{
    mw::gui::CWidget* child = window.FindChild(CFixedString88(id), true).Get();
    EXPECT_NE(child, nullptr) << id;
    return child;
}

class MenuWindows : public GameWindowTest
{
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        mw::gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
        // The buttons' fonts, once per process.
        static mw::core::CDeclarationRegistry fonts;
        if (!mw::core::CFontManager::GetInstance().FindFont("font24_window_button"))
        {
            fonts.Load("properties/fonts.xml", nullptr);
            mw::core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
        }
    }

    // One frame of the clock for a window that is not the game's.
    void Tick(mw::gui::CBaseWidget& window, int ms)
    {
        m_ClockMs += ms;
        m_Time->Update();
        window.UpdateTree();
    }
};

TEST_F(MenuWindows, TheInGameMenuSendsTheChoiceToTheGameWindowOrOpensItsWindow)
{
    struct Case
    {
        const char* button;
        bool menuStays;
        bool difficultyOpens;
        bool backInMenu;
    };
    const Case cases[] = {
        {"return_to_game", false, false, false},
        {"choose_difficulty", true, true, false},
        {"go_to_main_menu", false, false, true},
    };
    for (const Case& c : cases)
    {
        CGameWindow& game = NewWindow();
        game.Start();
        game.OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(new CIngameMenu(false)));
        auto* menu = dynamic_cast<CIngameMenu*>(game.GetModalWindow().Get());
        ASSERT_NE(menu, nullptr);
        menu->OnEvent("pressed", ChildOf(*menu, c.button));
        // A menu that closed is gone: only one that stays is asked for its child.
        const bool stays = game.GetModalWindow().Get() == menu;
        EXPECT_EQ(stays, c.menuStays) << c.button;
        EXPECT_EQ(stays && dynamic_cast<CChooseDifficultyWnd*>(menu->GetModalWindow().Get()) != nullptr,
                  c.difficultyOpens)
            << c.button;
        EXPECT_EQ(game.HasFlags(mw::gui::kFlagDisabled), c.backInMenu) << c.button;
    }
}

TEST_F(MenuWindows, AnotherDifficultyIsStoredAndGivenToTheHudTheSameOneOnlyClosesTheWindow)
{
    CGameWindow& game = NewWindow();
    game.Start();
    TestProfiles().SetDifficulty(0);
    game.GetHud().SetDifficulty(0);
    game.OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(new CIngameMenu(false)));
    auto* menu = dynamic_cast<CIngameMenu*>(game.GetModalWindow().Get());
    ASSERT_NE(menu, nullptr);
    for (const auto& [event, difficulty] : {std::pair{"difficulty_easy", 0}, std::pair{"difficulty_hard", 1}})
    {
        menu->OnEvent("pressed", ChildOf(*menu, "choose_difficulty"));
        ASSERT_NE(menu->GetModalWindow().Get(), nullptr);
        menu->OnEvent(event, nullptr);
        EXPECT_EQ(menu->GetModalWindow().Get(), nullptr) << event;
        EXPECT_EQ(TestProfiles().GetDifficulty(), difficulty) << event;
        EXPECT_EQ(game.GetHud().GetDifficulty(), difficulty) << event;
    }
    // The credits' close means nothing to the pause menu.
    menu->OnEvent("credits_close", nullptr);
    EXPECT_EQ(game.GetModalWindow().Get(), menu);
}

TEST_F(MenuWindows, TheDifficultyWindowAnswersOncePerPressLockAndNeverClosesItself)
{
    auto parent = mw::misc::CCountedRef<CListeningWindow>(new CListeningWindow());
    parent->OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(new CChooseDifficultyWnd()));
    auto* window = dynamic_cast<CChooseDifficultyWnd*>(parent->GetModalWindow().Get());
    ASSERT_NE(window, nullptr);
    // The frame's patches are added as children with empty ids.
    int patches = 0;
    for (const auto& child : window->GetChildren())
        patches += dynamic_cast<mw::gui::CImageWidget*>(child.Get()) && child->GetId().IsEmpty() ? 1 : 0;
    EXPECT_GE(patches, 7);

    mw::gui::CWidget* easy = ChildOf(*window, "easy");
    mw::gui::CWidget* hard = ChildOf(*window, "hard");
    window->OnEvent("pressed", easy);
    window->OnEvent("pressed", easy);
    window->OnEvent("pressed", hard);
    EXPECT_EQ(parent->heard, (std::vector<std::string>{"difficulty_easy"}));
    Tick(*parent, 280);
    window->OnEvent("pressed", hard);
    EXPECT_EQ(parent->heard.size(), 1u) << "the lock holds for 300 ms";
    Tick(*parent, 20);
    EXPECT_EQ(window->GetPressLock(), -1);
    window->OnEvent("pressed", hard);
    EXPECT_EQ(parent->heard, (std::vector<std::string>{"difficulty_easy", "difficulty_hard"}));
    Tick(*parent, 1000);
    EXPECT_EQ(parent->GetModalWindow().Get(), window);
}

TEST_F(MenuWindows, TheCreditsCloseButtonSitsInTheScreensCornerAndSendsCreditsClose)
{
    auto parent = mw::misc::CCountedRef<CListeningWindow>(new CListeningWindow());
    parent->OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(new CCreditsWnd()));
    auto* credits = dynamic_cast<CCreditsWnd*>(parent->GetModalWindow().Get());
    ASSERT_NE(credits, nullptr);
    EXPECT_NEAR(credits->GetX(), (1920.0f - credits->GetWidth()) / 2.0f, 0.5f);
    const CScreenPlacement& box = credits->GetCloseButton().GetButtonRect().GetLogical();
    ASSERT_GT(box.width, 0.0f);
    // At 16:9 the button's centre is (-964 + bw / 2, -540 + bh / 2) from the
    // design centre: its corner is 4 and 2 units past the screen's.
    EXPECT_NEAR(box.centre.x - box.width * box.scaleX / 2.0f, -4.0f, 1.0f);
    EXPECT_NEAR(box.centre.y - box.height * box.scaleY / 2.0f, -2.0f, 1.0f);

    // A press beside the button does nothing; on it, the parent hears of it.
    const mw::gui::CPoint beside{int(box.centre.x + box.width), int(box.centre.y + box.height * 2)};
    const mw::core::CPointF origin = credits->LocalToScreen({0.0f, 0.0f});
    auto local = [&](float x, float y) { return mw::gui::CPoint{int(x - origin.x), int(y - origin.y)}; };
    credits->OnMouseDown(local(float(beside.x), float(beside.y)), 0, 0, 0);
    EXPECT_TRUE(parent->heard.empty());
    EXPECT_TRUE(credits->OnMouseDown(local(box.centre.x, box.centre.y), 0, 0, 0));
    EXPECT_EQ(parent->heard, (std::vector<std::string>{"credits_close"}));
}

} // namespace
} // namespace game::test
