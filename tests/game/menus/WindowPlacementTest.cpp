// Windows placed for the screen: centred and scaled by screen height / 1080,
// centred in design units inside a scaled parent, and their side groups
// spread to the edges of screens between 4:3 and 16:9.

#include <memory>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "core/FixedString.h"
#include "core/Matrix3.h"
#include "game/menus/WindowPlacement.h"
#include "gui/BaseWindow.h"
#include "gui/Widget.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::misc::CCountedRef;

// Answers OnOpen by counting.
class CCountingWindow : public mw::gui::CBaseWindow
{
public:
    CCountingWindow() : CBaseWindow(CFixedString88("modal")) {}
    void OnOpen() override { ++opened; }
    int opened = 0;
};

class WindowPlacement : public ::testing::Test
{
protected:
    void SetUp() override { m_App = std::make_unique<mw::core::CApplication>(); }

    void Screen(int width, int height) { m_App->m_Renderer.SetSourceSize(width, height); }

    static CCountedRef<mw::gui::CBaseWindow> Window(float width, float height)
    {
        auto window = CCountedRef<mw::gui::CBaseWindow>(new mw::gui::CBaseWindow(CFixedString88("window")));
        window->SetSize(width, height);
        return window;
    }

    static CCountedRef<mw::gui::CWidget> AddGroup(mw::gui::CBaseWindow& window, const char* id, float x, float y)
    {
        auto group = CCountedRef<mw::gui::CWidget>(new mw::gui::CWidget(CFixedString88(id), 1, 0));
        group->SetPosition(x, y);
        window.AddChild(group);
        return group;
    }

    std::unique_ptr<mw::core::CApplication> m_App;
};

TEST_F(WindowPlacement, CenterWindowCentresAndScalesByTheScreenHeight)
{
    struct Case
    {
        int width;
        int height;
        float x;
        float y;
        float scale;
    };
    const Case cases[] = {
        {1920, 1080, 560.0f, 240.0f, 1.0f},
        {1280, 720, 373.333f, 160.0f, 2.0f / 3.0f},
        // 4:3: the same height, a narrower screen.
        {1440, 1080, 320.0f, 240.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        Screen(c.width, c.height);
        CCountedRef<mw::gui::CBaseWindow> window = Window(800, 600);
        CenterWindow(window.Get());
        EXPECT_NEAR(window->GetX(), c.x, 0.01f) << c.width;
        EXPECT_NEAR(window->GetY(), c.y, 0.01f) << c.width;
        const mw::core::CMatrix3& m = window->GetTransform();
        EXPECT_FLOAT_EQ(m.m00, c.scale) << c.width;
        EXPECT_FLOAT_EQ(m.m11, c.scale) << c.width;
        EXPECT_FLOAT_EQ(m.m22, 1.0f) << c.width;
        EXPECT_FLOAT_EQ(m.m01, 0.0f) << c.width;
        EXPECT_FLOAT_EQ(m.m20, 0.0f) << c.width;
    }
}

TEST_F(WindowPlacement, ParentsOffsetIsTakenOutAndAClosingWindowCountsAsEmpty)
{
    Screen(1280, 720);
    CCountedRef<mw::gui::CBaseWindow> parent = Window(1920, 1080);
    parent->SetPosition(30.0f, 60.0f);
    CCountedRef<mw::gui::CBaseWindow> window = Window(800, 600);
    parent->OpenModal(window);
    CenterWindow(window.Get());
    EXPECT_NEAR(window->GetX(), 373.333f - 20.0f, 0.01f);
    EXPECT_NEAR(window->GetY(), 160.0f - 40.0f, 0.01f);

    // A window on its way out has no size: its corner goes to the middle.
    CCountedRef<mw::gui::CBaseWindow> closing = Window(800, 600);
    closing->AddFlags(mw::gui::kFlagClosing);
    CenterWindow(closing.Get());
    EXPECT_FLOAT_EQ(closing->GetX(), 640.0f);
    EXPECT_FLOAT_EQ(closing->GetY(), 360.0f);

    CenterWindow(nullptr);
    CenterWindowUnscaled(nullptr);
    AlignWindowGroups(nullptr);
    CenterWindowAndModal(nullptr);
}

TEST_F(WindowPlacement, CenterWindowUnscaledCentresInDesignUnitsOfAScaledParent)
{
    // 4:3 at 960 x 720: s = 2/3, the design screen 1440 x 1080.
    Screen(960, 720);
    CCountedRef<mw::gui::CBaseWindow> menu = Window(1920, 1080);
    menu->SetPosition(-160.0f, 20.0f);
    menu->SetTransform(mw::core::MakeScaleMatrix(2.0f / 3.0f, 2.0f / 3.0f));
    CCountedRef<mw::gui::CBaseWindow> window = Window(600, 400);
    menu->OpenModal(window);
    const mw::core::CMatrix3 before = window->GetTransform();
    CenterWindowUnscaled(window.Get());
    // (1440 - 600) / 2 less the parent's -240 design units; (1080 - 400) / 2 less 30.
    EXPECT_NEAR(window->GetX(), 420.0f + 240.0f, 0.01f);
    EXPECT_NEAR(window->GetY(), 340.0f - 30.0f, 0.01f);
    EXPECT_EQ(window->GetTransform().m00, before.m00) << "the window keeps its own transform";

    // Without a parent: the design screen alone.
    CCountedRef<mw::gui::CBaseWindow> alone = Window(600, 400);
    CenterWindowUnscaled(alone.Get());
    EXPECT_NEAR(alone->GetX(), 420.0f, 0.01f);
    EXPECT_NEAR(alone->GetY(), 340.0f, 0.01f);
}

TEST_F(WindowPlacement, AlignWindowGroupsKeepsTheSideGroupsAtTheScreenEdges)
{
    struct Case
    {
        int width;
        int height;
        float leftX;
        float rightX;
    };
    // A full-width window: at 16:9 the template's places; narrower screens
    // pull both groups in by (1920 - design width) / 2.
    const Case cases[] = {{1920, 1080, 0.0f, 0.0f}, {1440, 1080, 240.0f, -240.0f}, {1024, 768, 240.0f, -240.0f}};
    for (const Case& c : cases)
    {
        Screen(c.width, c.height);
        CCountedRef<mw::gui::CBaseWindow> window = Window(1920, 1080);
        window->SetPosition(5.0f, 7.0f);
        CCountedRef<mw::gui::CWidget> left = AddGroup(*window, "left_group", 11.0f, 12.0f);
        CCountedRef<mw::gui::CWidget> right = AddGroup(*window, "right_group", 13.0f, 14.0f);
        CCountedRef<mw::gui::CWidget> other = AddGroup(*window, "middle", 15.0f, 16.0f);
        AlignWindowGroups(window.Get());
        EXPECT_NEAR(left->GetX(), c.leftX, 0.5f) << c.width;
        EXPECT_NEAR(left->GetY(), 0.0f, 0.01f) << c.width;
        EXPECT_NEAR(right->GetX(), c.rightX, 0.5f) << c.width;
        EXPECT_NEAR(right->GetY(), 0.0f, 0.01f) << c.width;
        EXPECT_EQ(other->GetX(), 15.0f);
        EXPECT_EQ(window->GetX(), 5.0f) << "the window itself stays";
        EXPECT_EQ(window->GetY(), 7.0f);
    }
    // Groups deeper down are not the window's own.
    Screen(1440, 1080);
    CCountedRef<mw::gui::CBaseWindow> window = Window(1920, 1080);
    CCountedRef<mw::gui::CWidget> holder = AddGroup(*window, "holder", 0.0f, 0.0f);
    auto nested = CCountedRef<mw::gui::CWidget>(new mw::gui::CWidget(CFixedString88("left_group"), 1, 0));
    nested->SetPosition(3.0f, 4.0f);
    holder->AddChild(nested);
    AlignWindowGroups(window.Get());
    EXPECT_EQ(nested->GetX(), 3.0f);
    EXPECT_EQ(nested->GetY(), 4.0f);
}

TEST_F(WindowPlacement, CenterWindowAndModalLetsTheModalChildPlaceItselfAgain)
{
    Screen(1280, 720);
    CCountedRef<mw::gui::CBaseWindow> window = Window(1920, 1080);
    CenterWindowAndModal(window.Get());
    EXPECT_FLOAT_EQ(window->GetTransform().m00, 2.0f / 3.0f);
    auto modal = CCountedRef<CCountingWindow>(new CCountingWindow());
    window->OpenModal(modal);
    ASSERT_EQ(modal->opened, 1);
    CenterWindowAndModal(window.Get());
    EXPECT_EQ(modal->opened, 2);
}

} // namespace
} // namespace game::test
