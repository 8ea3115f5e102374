// The game's widget kinds drawn on a headless device with the demo's data:
// text buttons at rest, hovered, disabled and tiled with their glow; clip
// buttons at rest, hovered and selected; a radio group; art buttons at rest
// and hovered; then the guide's enlarged picture dimming everything behind
// it. The frames are kept in <build>/tests/game/menus/ to be looked at.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/menus/ArtButtonWidget.h"
#include "game/menus/NoFullScreenImageWindow.h"
#include "game/menus/RadioGroupWidget.h"
#include "game/menus/Z83ButtonWidget.h"
#include "game/menus/Z83ClipButtonWidget.h"
#include "core/Clock.h"
#include "game/shell/GameWindow.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/game/menus/MenuWidgetFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/qe/DemoResources.h"

namespace game::test
{
namespace
{

using mw::gui::kPhaseBroadcast;
using mw::gui::kPhaseHitTest;

// The screen is 960 x 540 pixels for the 1920 x 1080 design screen.
constexpr int kWidth = 960;
constexpr int kHeight = 540;

class MenuWidgetsLook : public CMenuWidgetTest
{
protected:
    void SetUp() override
    {
        CMenuWidgetTest::SetUp();
        ASSERT_TRUE(m_Screen.Ready());
        CGameWindow::SetSettingsRoot(&m_App->m_Settings);
    }
    void TearDown() override { CGameWindow::SetSettingsRoot(nullptr); }

    template <class T>
    mw::misc::CCountedRef<T> Place(const std::string& xml, float x, float y)
    {
        auto widget = Load<T>(xml);
        widget->SetPosition(x, y);
        return widget;
    }
    template <class T>
    static void Hover(const mw::misc::CCountedRef<T>& widget, mw::gui::CPoint point)
    {
        widget->OnMouseMove(point, 0, kPhaseHitTest);
        widget->OnMouseMove(point, 0, kPhaseBroadcast);
    }
    // The button's cross-fade run to its end, as the process clock would over the fade time.
    static void FinishFade(const mw::misc::CCountedRef<CZ83ButtonWidget>& button)
    {
        mw::core::CClock* clock = button->GetFadeClock();
        clock->m_Elapsed = clock->m_SpeedFactor > 0 ? 1000 : 0;
    }
    // Frames of 50 ms for everything placed: clips and sways move on.
    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 50)
        {
            m_Time.Advance(50);
            mw::core::CTimeManager::GetInstance().Update();
            m_Parent.UpdateTree();
        }
    }
    // The frame's pixels with the widgets drawn and the window over them, kept as <name>.png.
    std::vector<uint32_t> Shoot(const char* name, mw::gui::CBaseWindow* over = nullptr)
    {
        mw::graphics::CRenderer& renderer = m_Screen.Renderer();
        EXPECT_TRUE(renderer.BeginFrame());
        m_Parent.RenderChild(renderer);
        if (over)
            over->RenderChild(renderer);
        std::vector<uint32_t> pixels = m_Screen.ReadPixels();
        renderer.EndFrame();
        const std::filesystem::path out = std::filesystem::path(MW_BUILD_DIR) / "tests" / "game" / "menus";
        std::filesystem::create_directories(out);
        EXPECT_TRUE(mw::test::WritePng(out / (std::string(name) + ".png"), pixels, kWidth, kHeight));
        return pixels;
    }
    // The pixel at a design point.
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y)
    {
        return pixels.at(size_t(y / 2) * kWidth + size_t(x / 2));
    }
    static int Red(uint32_t argb) { return int((argb >> 16) & 0xFF); }
    static int Green(uint32_t argb) { return int((argb >> 8) & 0xFF); }
    static int Blue(uint32_t argb) { return int(argb & 0xFF); }

    mw::test::CRendererWindow m_Screen{kWidth, kHeight, 1920, 1080};
    mw::test::CManualClipTime m_Time;
};

TEST_F(MenuWidgetsLook, EveryKindDrawsItsLookAndThePictureWindowDimsThem)
{
    const char* text = R"(<z83_button_widget z83_button_template="menu" text="%s" %s/>)";
    const auto button = [&](const char* label, const char* extra) {
        std::string xml = text;
        xml.replace(xml.find("%s"), 2, label);
        xml.replace(xml.find("%s"), 2, extra);
        return xml;
    };
    const auto rest = Place<CZ83ButtonWidget>(button("Play", ""), 100, 100);
    rest->SetSize(240, 54);
    const auto hovered = Place<CZ83ButtonWidget>(button("Options", ""), 100, 200);
    hovered->SetSize(240, 54);
    const auto disabled = Place<CZ83ButtonWidget>(button("Extras", R"(disabled="true")"), 100, 300);
    disabled->SetSize(240, 54);
    const auto tiled = Place<CZ83ButtonWidget>(
        R"(<z83_button_widget z83_button_template="menu_tiled" text="Credits"/>)", 100, 400);
    tiled->SetSize(290, 70);

    const char* tab = R"(<z83_clip_button_widget z83_clip_button_template="tab" clip_normal="menu_tab_normal"
        clip_overed="menu_tab_over" clip_press="menu_tab_press" clip_disabled="menu_tab_disabled"
        area_size="0 0 200 64" move_x="12" selectable="true"/>)";
    const auto tabRest = Place<CZ83ClipButtonWidget>(tab, 500, 100);
    const auto tabOver = Place<CZ83ClipButtonWidget>(tab, 500, 200);
    const auto tabSelected = Place<CZ83ClipButtonWidget>(tab, 500, 300);
    tabSelected->SetSelected(true);

    std::string radios = R"(<radio_group radio_buttons_count="3">)";
    for (int i = 1; i <= 3; ++i)
        radios += R"(<radio_button_widget id="radio_button_)" + std::to_string(i) +
                  R"(" checkbox_template="radio" text="Track )" + std::to_string(i) +
                  R"(" clip="menu_radio_halo" clip_off="-14 -14" abs_pos="true" y=")" + std::to_string(i * 60 - 60) +
                  R"("/>)";
    const auto group = Place<CRadioGroupWidget>(radios + "</radio_group>", 850, 100);
    group->SetSize(300, 200);
    group->Select(1);

    const char* art = R"(<art_button clip_over="art_button_over" clip_press="art_button_press"/>)";
    const auto artRest = Place<CArtButtonWidget>(art, 1250, 100);
    artRest->SetPicture("sky");
    const auto artOver = Place<CArtButtonWidget>(art, 1250, 400);
    artOver->SetPicture("sky");

    Hover(hovered, {20, 20});
    Hover(tabOver, {50, 30});
    Hover(artOver, {40, 40});
    Run(600);
    for (const auto* faded : {&rest, &hovered, &tiled})
        FinishFade(*faded);
    m_Parent.UpdateTree();
    const std::vector<uint32_t> widgets = Shoot("menu_widgets");

    // The leather face at rest is dark green, hovered lighter, disabled grey;
    // the glow shows warm beside the face on the black screen.
    const uint32_t face = At(widgets, 116, 108);
    EXPECT_GT(Green(face), Red(face));
    const uint32_t lit = At(widgets, 116, 208);
    EXPECT_GT(Green(lit), Green(face));
    const uint32_t grey = At(widgets, 116, 308);
    EXPECT_NEAR(Red(grey), Green(grey), 4);
    const uint32_t glow = At(widgets, 94, 127);
    EXPECT_GT(Red(glow), Blue(glow));
    EXPECT_GT(Red(glow), 8);
    // The tiled button grows by whole tiles: 80 + 20 x 11 by 36 + 18 x 2.
    EXPECT_EQ(tiled->GetSize(), (mw::gui::CSizeF{300, 72}));
    // The tab's red seal at rest; the selected tab shows its darker pressed seal.
    const uint32_t seal = At(widgets, 530, 132);
    EXPECT_GT(Red(seal), 2 * Green(seal));
    EXPECT_LT(Red(At(widgets, 530, 332)), Red(seal));
    // The art button at rest is the picture itself, hovered it has the brass frame.
    EXPECT_NE(At(widgets, 1260, 110), 0xFF000000u);
    EXPECT_GT(Red(At(widgets, 1247, 494)), 100) << "the frame, beyond the picture's edge";

    // The enlarged picture over all of it: everything else dimmed by 120 of 255.
    m_App->m_Renderer.SetSourceSize(1920, 1080);
    mw::misc::CCountedRef<mw::gui::CBaseWindow> picture(
        new CNoFullScreenImageWindow(mw::core::CFixedString88("sky")));
    picture->OnOpen();
    const std::vector<uint32_t> dimmed = Shoot("menu_picture_window", picture.Get());
    const uint32_t under = At(dimmed, 116, 108);
    EXPECT_NEAR(Green(under), Green(face) * 135 / 255, 3);
    // The 256 x 128 picture in the middle, as bright as on the art button.
    const uint32_t middle = At(dimmed, 960, 540);
    const uint32_t same = At(widgets, 1250 + 128, 100 + 64);
    EXPECT_NEAR(Red(middle), Red(same), 3);
    EXPECT_NEAR(Blue(middle), Blue(same), 3);
}

} // namespace
} // namespace game::test
