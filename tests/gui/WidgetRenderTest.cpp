/*
 * Draws small widget trees on a real device and checks single pixels of the frame. Each test hangs
 * CFill widgets, plain coloured rectangles, under m_Root, and Draw renders one frame and returns
 * its pixels. With one unit per pixel, expected positions can be worked out directly from the
 * widgets' coordinates. Two tests look at other things: the order in which effects run around a
 * widget, and the debug outline switched on through the settings.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "graphics/Renderer.h"
#include "gui/GUIManager.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/gui/GuiFixtures.h"

namespace mw::test
{
namespace
{

using misc::CCountedRef;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kBlack = 0x000000, kWhite = 0xFFFFFF;

// Fills its rectangle with a colour (under the renderer's tint), then draws
// its children.
class CFill : public gui::CWidget
{
public:
    CFill(uint32_t layer, float x, float y, float w, float h, uint32_t rgb) : CWidget(core::CFixedString88(), layer, 0)
    {
        SetPosition(x, y);
        SetSize(w, h);
        m_Fill.SetArgb(0xFF000000u | rgb);
    }
    // The quad is in the widget's own coordinates, starting at (0, 0); position and transform are
    // already applied by the caller. The base call comes last, so that children are drawn over the
    // fill.
    void Render(graphics::CRenderer& renderer) override
    {
        const core::CPointF quad[4] = {{0, 0}, {m_Width, 0}, {m_Width, m_Height}, {0, m_Height}};
        renderer.FillQuad(quad, m_Fill);
        CWidget::Render(renderer);
    }

private:
    graphics::CColor m_Fill{};
};

// A 160 x 90 window showing a 160 x 90 virtual screen: one unit per pixel.
class WidgetRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so the tests can assume a
        // working device.
        if (!m_Screen.Ready())
            GTEST_SKIP() << "no device";
        m_Root->SetSize(160, 90);
    }

    std::vector<uint32_t> Draw(gui::CBaseWidget& root)
    {
        graphics::CRenderer& renderer = m_Screen.Renderer();
        EXPECT_TRUE(renderer.BeginFrame());
        root.RenderChild(renderer);
        // Read while the frame is still open, before EndFrame.
        std::vector<uint32_t> pixels = m_Screen.ReadPixels();
        renderer.EndFrame();
        return pixels;
    }

    uint32_t At(const std::vector<uint32_t>& pixels, unsigned x, unsigned y) { return m_Screen.At(pixels, x, y); }

    // Declared before m_Root, so the widgets are destroyed while the renderer still exists.
    CRendererWindow m_Screen{160, 90, 160, 90};
    CCountedRef<gui::CBaseWindow> m_Root = Make<gui::CBaseWindow>(Name("root"));
};

TEST_F(WidgetRender, TheFirstChildEndsOnTopAndHiddenOnesAreNotDrawn)
{
    m_Root->AddChild(Make<CFill>(1, 10, 10, 40, 40, kRed));
    m_Root->AddChild(Make<CFill>(2, 30, 30, 40, 40, kGreen));
    auto hidden = Make<CFill>(3, 100, 10, 20, 20, kBlue);
    hidden->AddFlags(gui::kFlagHidden);
    m_Root->AddChild(hidden);
    const auto pixels = Draw(*m_Root);
    // Red covers 10 to 50 and green 30 to 70 on both axes. They share (40, 40), where the higher
    // layer, green, must win.
    EXPECT_EQ(At(pixels, 15, 15), kRed);
    EXPECT_EQ(At(pixels, 40, 40), kGreen);
    EXPECT_EQ(At(pixels, 65, 65), kGreen);
    EXPECT_EQ(At(pixels, 110, 20), kBlack);
}

TEST_F(WidgetRender, TintsMultiplyDownTheTreeAndTransformsApplyBeforeThePosition)
{
    // A size of 0 x 0 draws nothing itself, but its tint must still reach the child.
    auto outer = Make<CFill>(1, 0, 0, 0, 0, kBlack);
    outer->SetColor(graphics::CColor{255, 0, 255, 255});
    auto inner = Make<CFill>(1, 10, 10, 20, 20, kWhite);
    inner->SetColor(graphics::CColor{255, 255, 0, 255});
    outer->AddChild(inner);
    m_Root->AddChild(outer);
    auto scaled = Make<CFill>(1, 100, 10, 10, 10, kGreen);
    scaled->SetTransform(core::MakeScaleMatrix(3, 2));
    m_Root->AddChild(scaled);
    const auto pixels = Draw(*m_Root);
    // White under (255, 0, 255) and then (255, 255, 0) leaves red.
    EXPECT_EQ(At(pixels, 20, 20), kRed);
    // Scaled 3 x 2 around its origin, then placed at (100, 10).
    EXPECT_EQ(At(pixels, 128, 28), kGreen);
    // The 10 x 10 fill becomes 30 x 20 and covers x 100 to 130, y 10 to 30. These two points lie
    // just past its right and bottom edges. Had the position been scaled too, it would start at x
    // = 300, off the screen.
    EXPECT_EQ(At(pixels, 132, 20), kBlack);
    EXPECT_EQ(At(pixels, 120, 32), kBlack);
}

TEST_F(WidgetRender, ClippingKeepsTheSubtreeInsideTheWidget)
{
    auto clip = Make<CFill>(1, 120, 50, 20, 20, kBlack);
    clip->AddFlags(gui::kFlagClip);
    clip->AddChild(Make<CFill>(1, 10, 10, 30, 30, kBlue));
    m_Root->AddChild(clip);
    auto open = Make<CFill>(1, 20, 50, 20, 20, kBlack);
    open->AddChild(Make<CFill>(1, 10, 10, 30, 30, kBlue));
    m_Root->AddChild(open);
    const auto pixels = Draw(*m_Root);
    // The child reaches from (130, 60) to (160, 90) and its clipping parent ends at (140, 70). So
    // (135, 65) is in both, while (145, 75) is only in the child and must stay black.
    EXPECT_EQ(At(pixels, 135, 65), kBlue);
    EXPECT_EQ(At(pixels, 145, 75), kBlack);
    // The same layout without the flag: the parent ends at x = 40, and the child still shows at
    // 45.
    EXPECT_EQ(At(pixels, 45, 75), kBlue);
}

TEST_F(WidgetRender, PositionsAreTruncatedUnlessSubPixelIsAsked)
{
    auto whole = Make<CFill>(1, 10.9f, 10, 10, 10, kRed);
    auto fine = Make<CFill>(1, 40.9f, 10, 10, 10, kRed);
    fine->AddFlags(gui::kFlagSubPixel);
    m_Root->AddChild(whole);
    m_Root->AddChild(fine);
    const auto pixels = Draw(*m_Root);
    // 10.9 becomes 10, so the fill covers pixels 10 to 19.
    EXPECT_EQ(At(pixels, 10, 15), kRed);
    EXPECT_EQ(At(pixels, 20, 15), kBlack);
    // Unrounded, the fill runs from 40.9 to 50.9. The centre of pixel 40, at 40.5, is left out and
    // that of pixel 50, at 50.5, is covered.
    EXPECT_EQ(At(pixels, 40, 15), kBlack);
    EXPECT_EQ(At(pixels, 50, 15), kRed);
}

TEST_F(WidgetRender, AHiddenWindowStillDrawsItsModalChildOnTop)
{
    auto window = Make<CFill>(1, 0, 0, 160, 90, kRed);
    m_Root->AddChild(window);
    auto modal = Make<gui::CBaseWindow>(Name("modal"));
    modal->SetPosition(50, 20);
    modal->AddChild(Make<CFill>(1, 0, 0, 20, 20, kGreen));
    m_Root->OpenModal(modal);
    auto pixels = Draw(*m_Root);
    EXPECT_EQ(At(pixels, 55, 25), kGreen);
    EXPECT_EQ(At(pixels, 5, 5), kRed);
    // Hiding the root removes its normal children, so the red at (5, 5) turns black, but the modal
    // window is drawn regardless.
    m_Root->AddFlags(gui::kFlagHidden);
    pixels = Draw(*m_Root);
    EXPECT_EQ(At(pixels, 55, 25), kGreen);
    EXPECT_EQ(At(pixels, 5, 5), kBlack);
}

// Records the order of its hooks around the widget's drawing.
class COrderEffect : public gui::CWidgetEffect
{
public:
    explicit COrderEffect(std::vector<std::string>& log) : m_Log(log) {}
    void BeforeRender(gui::CBaseWidget&, graphics::CRenderer&) override { m_Log.push_back("before"); }
    void AfterRender(gui::CBaseWidget&, graphics::CRenderer&) override { m_Log.push_back("after"); }

private:
    // Held by reference, so the log must outlive every draw that runs this effect.
    std::vector<std::string>& m_Log;
};

TEST_F(WidgetRender, EffectsRunAroundTheWidgetsOwnDrawing)
{
    std::vector<std::string> log;
    class CLogged : public gui::CWidget
    {
    public:
        explicit CLogged(std::vector<std::string>& log) : CWidget(core::CFixedString88(), 1, 0), m_Log(log) {}
        // Leaves out the base call, so the log holds just this widget's own step between the two
        // hooks.
        void Render(graphics::CRenderer&) override { m_Log.push_back("render"); }
        std::vector<std::string>& m_Log;
    };
    auto widget = Make<CLogged>(log);
    widget->AddEffect(Make<COrderEffect>(log));
    m_Root->AddChild(widget);
    Draw(*m_Root);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "render", "after"}));
}

TEST_F(WidgetRender, TheDebugOutlineFollowsTheSettingsRoot)
{
    // Created before the manager, which is given a pointer into this document, so it is destroyed
    // after it.
    auto settings = Document(R"(<root><settings debug_render="true"/></root>)");
    gui::CGUIManager manager;
    auto plain = Make<gui::CWidget>(Name("plain"), 1, 0);
    plain->SetPosition(20, 20);
    plain->SetSize(40, 30);
    plain->SetColor(graphics::CColor{0, 255, 0, 255});
    m_Root->AddChild(plain);
    // Without the setting a plain widget leaves no trace, even on its edge.
    auto pixels = Draw(*m_Root);
    EXPECT_EQ(At(pixels, 40, 20), kBlack);
    // m_Root is not handed to the manager, so the setting has to take effect on a tree the manager
    // does not hold.
    manager.SetSettingsRoot(&settings->GetFirstChild());
    plain->SetColor(graphics::CColor{0, 255, 0, 255});
    pixels = Draw(*m_Root);
    // The widget covers x 20 to 60 and y 20 to 50: (40, 20) is on its top edge, and (40, 35) is
    // inside, where an outline leaves the background visible.
    EXPECT_EQ(At(pixels, 40, 20), kGreen);
    EXPECT_EQ(At(pixels, 40, 35), kBlack);
}

} // namespace
} // namespace mw::test
