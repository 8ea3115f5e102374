// The enlarged picture of the guide on the demo's window data: the picture
// centred at its natural size, a press on it keeping the window, a press
// beside it or on the close button closing it.

#include <memory>

#include <gtest/gtest.h>

#include "game/menus/NoFullScreenImageWindow.h"
#include "game/shell/GameWindow.h"
#include "gui/BaseWindow.h"
#include "gui/ImageWidget.h"
#include "tests/game/menus/MenuWidgetFixtures.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::gui::kPhaseBroadcast;
using mw::gui::kPhaseHitTest;
using mw::misc::CCountedRef;

// Opens the picture window as a modal child of a plain guide window, calls its mouse handlers
// directly, then checks its geometry and its closing flag. The settings root and the 1920 x 1080
// source size are set before Open is called. A full mouse action takes two calls, hit test first
// and broadcast second.
class PictureWindow : public CMenuWidgetTest
{
protected:
    void SetUp() override
    {
        CMenuWidgetTest::SetUp();
        CGameWindow::SetSettingsRoot(&m_App->m_Settings);
        m_App->m_Renderer.SetSourceSize(1920, 1080);
        m_Guide = CCountedRef<mw::gui::CBaseWindow>(new mw::gui::CBaseWindow(CFixedString88("guide")));
        m_Guide->SetSize(1920, 1080);
    }
    // The settings root points into m_App, so it is cleared while the application still exists.
    void TearDown() override { CGameWindow::SetSettingsRoot(nullptr); }

    // The demo's 272 x 208 frame enlarged over the guide.
    CNoFullScreenImageWindow& Open()
    {
        auto* window = new CNoFullScreenImageWindow(CFixedString88("widgets_art_frame"));
        // The reference passed here is a temporary, so the returned window lives on only because
        // the guide holds its modal child.
        m_Guide->OpenModal(CCountedRef<mw::gui::CBaseWindow>(window));
        return *window;
    }

    CCountedRef<mw::gui::CBaseWindow> m_Guide;
};

TEST_F(PictureWindow, ThePictureIsCentredAtItsNaturalSize)
{
    const CNoFullScreenImageWindow& window = Open();
    ASSERT_NE(window.GetImage(), nullptr);
    // Centred on 1920 x 1080: (1920 - 272) / 2 = 824 and (1080 - 208) / 2 = 436.
    EXPECT_EQ(window.GetPictureX(), 824);
    EXPECT_EQ(window.GetPictureY(), 436);
    EXPECT_EQ(window.GetPictureWidth(), 272);
    EXPECT_EQ(window.GetPictureHeight(), 208);
    EXPECT_FLOAT_EQ(window.GetX(), 0) << "the window spans the design screen";
}

TEST_F(PictureWindow, APressOnThePictureKeepsItOpenAndBesideItClosesIt)
{
    struct Case
    {
        mw::gui::CPoint point;
        bool closes;
    };
    // The picture covers x 824 to 1095 and y 436 to 643. Its far edges are exclusive: 824 + 272 =
    // 1096 and 436 + 208 = 644 already count as beside it.
    const Case cases[] = {{{824, 436}, false}, {{1095, 643}, false}, {{1096, 500}, true},
                          {{823, 500}, true},  {{900, 644}, true},   {{10, 10}, true}};
    for (const Case& c : cases)
    {
        CNoFullScreenImageWindow& window = Open();
        EXPECT_EQ(window.OnMouseDown(c.point, 0, 0, kPhaseHitTest), c.closes) << c.point.x << "," << c.point.y;
        window.OnMouseDown(c.point, 0, 0, kPhaseBroadcast);
        EXPECT_EQ(window.HasFlags(mw::gui::kFlagClosing), c.closes) << c.point.x << "," << c.point.y;
    }
}

TEST_F(PictureWindow, TheCloseButtonClosesItOnRelease)
{
    CNoFullScreenImageWindow& window = Open();
    // This point is below the picture, whose last row is 643, yet the window must stay open until
    // the release.
    const mw::gui::CPoint onButton{960, 1010};
    EXPECT_TRUE(window.OnMouseDown(onButton, 0, 0, kPhaseHitTest));
    EXPECT_FALSE(window.HasFlags(mw::gui::kFlagClosing)) << "the press is the button's";
    window.OnMouseUp(onButton, 0, 0, kPhaseHitTest);
    window.OnMouseUp(onButton, 0, 0, kPhaseBroadcast);
    EXPECT_TRUE(window.HasFlags(mw::gui::kFlagClosing));
}

} // namespace
} // namespace game::test
