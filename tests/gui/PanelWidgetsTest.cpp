/*
 * Tests the image box, progress bar and clip widgets: first their size, layout and event handling
 * without a device, then the pixels they draw. Widgets are built from short XML through LoadWidget
 * or the widget factory. Calls, clips and textures are kept outside the single test, so tests
 * clear what they leave behind. Animation runs on a manual clock that moves only when a test
 * advances it, followed by an update of the widget tree. The drawing tests are skipped when there
 * is no device.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/ClipObject.h"
#include "gui/ClipWidget.h"
#include "gui/ImageBoxWidget.h"
#include "gui/LayoutBox.h"
#include "gui/ProgressBarWidget.h"
#include "gui/TableWidget.h"
#include "gui/WidgetFactory.h"
#include "tests/anim/AnimFixtures.h"
#include "anim/ClipLibrary.h"
#include "graphics/TextureManager.h"
#include "gui/BaseWindow.h"
#include "gui/ImageWidget.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/ProgramSurfaces.h"
#include "tests/gui/WidgetFrame.h"
#include "tests/gui/WidgetKindFixtures.h"

namespace mw::test
{
namespace
{

using gui::CClipWidget;
using gui::CImageBoxWidget;
using gui::CProgressBarWidget;

// Colours without alpha, in the form pixels are read back from the screen. Surfaces() adds the
// opaque alpha when it declares the images.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;

// A red frame, a green dot, and the bar's two images.
bool Surfaces()
{
    // Sizes matter to the tests: a box takes 40 x 24 from "frame", and the bar takes 120 x 10 from
    // "bar_fill", not 64 x 12 from "bar_frame".
    return DeclareProgramSurfaces({{"frame", 40, 24, 0xFF000000u | kRed},
                                   {"dot", 8, 8, 0xFF000000u | kGreen},
                                   {"bar_frame", 64, 12},
                                   {"bar_fill", 120, 10}});
}

// Builds one widget from the first element of the XML. Both documents are gone when the function
// returns, so the widget lives on with what it took while loading. The default "<t/>" means that
// no templates are found.
template <class T>
misc::CCountedRef<T> LoadWidget(const std::string& xml, const std::string& templatesXml = "<t/>")
{
    const auto element = Document(xml);
    const auto templates = Document(templatesXml);
    auto widget = Make<T>();
    widget->LoadFromXml(element->GetFirstChild(), templates->GetFirstChild());
    return widget;
}

TEST(ImageBoxWidget, SwallowsEveryPointerEventOverItAndReportsPresses)
{
    // The call log is shared between tests, so it is emptied before the first event and again at
    // the end.
    Recorded().clear();
    CEventParent parent;
    parent.SetSize(400, 400);
    auto button = Make<CRecordingWidget>("button");
    button->takes = true;
    button->SetSize(200, 100);
    parent.AddChild(misc::CCountedRef<gui::CWidget>(button));
    auto box = Make<CImageBoxWidget>();
    // The box covers the left half of the 200 wide button and is added after it, so it lies on
    // top. Both the button and the inner widget are set to take events; their silence therefore
    // shows that the box kept the events from them.
    box->SetSize(100, 100);
    auto inner = Make<CRecordingWidget>("inner");
    inner->takes = true;
    inner->SetSize(100, 100);
    box->AddChild(misc::CCountedRef<gui::CWidget>(inner));
    parent.AddChild(misc::CCountedRef<gui::CWidget>(box));

    for (int button : {gui::kButtonLeft, gui::kButtonRight, gui::kButtonMiddle})
        EXPECT_TRUE(parent.OnMouseDown({50, 50}, button, 0, gui::kPhaseHitTest));
    EXPECT_TRUE(parent.OnMouseMove({50, 50}, 0, gui::kPhaseHitTest));
    EXPECT_TRUE(parent.OnMouseWheel({50, 50}, 1, 0, gui::kPhaseHitTest));
    EXPECT_TRUE(Calls().empty()) << "neither the button under it nor its own child hear anything";
    // One event for each of the three buttons; the move and the wheel turn are taken without one.
    EXPECT_EQ(parent.TakeEvents(), (Strings{"on_mouse_down", "on_mouse_down", "on_mouse_down"}));

    // Beside the box the button answers as usual.
    EXPECT_TRUE(parent.OnMouseDown({150, 50}, 0, 0, gui::kPhaseHitTest));
    // x 150 is past the box's right edge at 100 but still within the button.
    EXPECT_EQ(Calls(), Strings{"button.down(150,50)0"});
    EXPECT_TRUE(parent.TakeEvents().empty());
    Recorded().clear();
}

TEST(ImageBoxWidget, LoadsInsetsAndFrameAndTakesTheFrameSizeForAMissingSide)
{
    ASSERT_TRUE(Surfaces());
    // Must come before loading, so that the test_widget element inside the box can be built.
    RegisterTestKind();
    const auto box = LoadWidget<CImageBoxWidget>(
        R"(<image_box_widget imagebox_template="panel" frame_image="frame" width="300">
             <test_widget content_width="10" content_height="5"/>
           </image_box_widget>)",
        R"(<t><imagebox_template id="panel"><insets left="7" top="3"/></imagebox_template></t>)");
    // The width 300 is given and kept; the height is missing and comes from the 24 of the frame
    // image.
    EXPECT_EQ(box->GetSize(), (gui::CSizeF{300, 24}));
    EXPECT_EQ(box->GetInsets(), (gui::CInsets{7, 0, 3, 0}));
    const graphics::CSprite& frame = box->GetFrame();
    EXPECT_EQ(frame.GetSurface(), NamedSurface("frame"));
    EXPECT_EQ(frame.GetFlags(), graphics::CSprite::kNinePatch);
    EXPECT_EQ((std::vector<float>{frame.GetRect().X, frame.GetRect().Y, frame.GetRect().Width, frame.GetRect().Height}),
              (std::vector<float>{0, 0, 300, 24}))
        << "a nine-patch over the whole box";

    ASSERT_EQ(box->GetChildren().size(), 1u);
    // Children are placed by the layout pass, so their positions are read only after it.
    box->UpdateLayout();
    EXPECT_FLOAT_EQ(box->GetChildren()[0]->GetX(), 7) << "children sit inside the insets";
    EXPECT_FLOAT_EQ(box->GetChildren()[0]->GetY(), 3);

    // The frame's rectangle follows a later resize, not just the size set while loading.
    box->SetSize(80, 90);
    EXPECT_FLOAT_EQ(box->GetFrame().GetRect().Width, 80);
    EXPECT_FLOAT_EQ(box->GetFrame().GetRect().Height, 90);

    const auto made = Make<CImageBoxWidget>(core::CFixedString88("frame"), core::CFixedString88("x"), 0u, 0u);
    EXPECT_EQ(made->GetSize(), (gui::CSizeF{40, 24})) << "made at the frame's size";
    // A frame name that matches no surface gives no size to fall back on, so both sides stay 0.
    const auto missing = LoadWidget<CImageBoxWidget>(R"(<image_box_widget frame_image="none"/>)");
    EXPECT_EQ(missing->GetSize(), (gui::CSizeF{0, 0}));
}

TEST(ProgressBarWidget, ShowsTheFractionByCuttingTheProgressImage)
{
    ASSERT_TRUE(Surfaces());
    const auto bar = LoadWidget<CProgressBarWidget>(R"(<progress_bar_widget frame="bar_frame" progress="bar_fill"/>)");
    // Neither side is given, so both are taken from the progress image.
    EXPECT_EQ(bar->GetSize(), (gui::CSizeF{120, 10})) << "the progress image's size";
    gui::CImageWidget* frame = bar->GetFrameWidget();
    gui::CImageWidget* progress = bar->GetProgressWidget();
    EXPECT_EQ(frame->GetSprite().GetSurface(), NamedSurface("bar_frame"));
    EXPECT_EQ(progress->GetSprite().GetSurface(), NamedSurface("bar_fill"));
    EXPECT_EQ(frame->GetSprite().GetFlags(), graphics::CSprite::kNinePatch);
    EXPECT_EQ(progress->GetSprite().GetFlags(), graphics::CSprite::kNinePatch);
    EXPECT_TRUE(progress->HasFlags(gui::kFlagClip));
    ASSERT_EQ(bar->GetChildren().size(), 2u);
    // Index 0 is the child in front, so the progress image covers the frame.
    EXPECT_EQ(bar->GetChildren()[0].Get(), progress) << "drawn over the frame";
    EXPECT_EQ(frame->GetSize(), (gui::CSizeF{120, 10}));
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0);

    // The shown width is the fraction, held between 0 and 1, times the bar width: 0.25 * 120 = 30
    // and 0.25 * 200 = 50, while 1.5 fills all 200 and -1 shows nothing. NAN needs its own case
    // since it is neither below 0 nor above 1; it counts as 0.
    const struct
    {
        float fraction, barWidth, shown;
    } cases[] = {{0, 120, 0}, {0.25f, 120, 30}, {0.25f, 200, 50}, {1.5f, 200, 200}, {-1, 200, 0}, {NAN, 80, 0}};
    for (const auto& c : cases)
    {
        bar->SetSize(c.barWidth, 10);
        bar->SetProgress(c.fraction);
        EXPECT_EQ(progress->GetSize(), (gui::CSizeF{c.shown, 10})) << c.fraction << " of " << c.barWidth;
        const graphics::RectF& rect = progress->GetSprite().GetRect();
        // The widget is narrowed but its sprite keeps the full bar width, and the clip flag cuts
        // off the rest. At 0.25 of 200 the widget is 50 wide over a picture of 200.
        EXPECT_EQ((std::vector<float>{rect.X, rect.Width, rect.Height}), (std::vector<float>{0, c.barWidth, 10}))
            << "the picture spans the whole bar and is never stretched";
        EXPECT_EQ(frame->GetSize(), (gui::CSizeF{c.barWidth, 10}));
    }

    const auto wide =
        LoadWidget<CProgressBarWidget>(R"(<progress_bar_widget frame="bar_frame" progress="bar_fill" width="200"/>)");
    EXPECT_EQ(wide->GetSize(), (gui::CSizeF{200, 10})) << "a given width stays, the missing height is taken";
}

class ClipWidgetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core::SetMessageBoxesSuppressed(true);
        // One image that moves in a straight line from x 20 to x 80 within 1000 ms, so x = 20 +
        // 0.06 * t. The positions expected below come from this.
        ASSERT_TRUE(m_Folder.LoadClips(
            R"(<Clip id="walk" x="0" y="0" w="100" h="50"><image id="body" i_id="" p="20 10" py="-5 -5 5 -5 5 5 -5 5" vis="true">)"
            R"(<kp t="0" p="20 10" py="-5 -5 5 -5 5 5 -5 5" c="-1" itpl="true"/>)"
            R"(<kp t="1000" p="80 10" py="-5 -5 5 -5 5 5 -5 5" c="-1" itpl="true"/></image></Clip>)"));
    }

    // Moves the clock before each update, so the widget sees the new time. Steps are 50 ms and a
    // remainder counts as a whole step: 120 would run 150.
    void Run(CClipWidget& widget, int ms)
    {
        for (int t = 0; t < ms; t += 50)
        {
            m_Time.Advance(50);
            widget.UpdateTree();
        }
    }

    CClipLibraryFolder m_Folder;
    CManualClipTime m_Time;
};

TEST_F(ClipWidgetFixture, TakesTheClipSizeAndRestartsWhenAddedToAnotherParent)
{
    const auto widget = LoadWidget<CClipWidget>(R"(<clip_widget clip="walk"/>)");
    EXPECT_EQ(widget->GetSize(), (gui::CSizeF{100, 50}));
    EXPECT_EQ(widget->GetContentSize(), (gui::CSizeF{100, 50}));
    ASSERT_EQ(widget->GetClip().GetObjects().size(), 1u);
    // Refers to an object inside the widget's clip. It is read again after the change of parent,
    // which works because the restart rewinds this object and does not replace it.
    const misc::anim::CClipObject& body = *widget->GetClip().GetObjects()[0];

    CEventParent first;
    first.AddChild(misc::CCountedRef<gui::CWidget>(widget));
    Run(*widget, 500);
    EXPECT_NEAR(body.GetObjectTime(), 500, 1);
    // Half of the 1000 ms, so x = 20 + 30 = 50.
    EXPECT_NEAR(body.GetPosition().x, 50, 1);

    first.CloseChild(widget.Get());
    // The parent is checked only after this update, which follows the request to close the child.
    // The test's own reference keeps the widget alive in between.
    first.UpdateTree();
    EXPECT_EQ(widget->GetParent(), nullptr);
    CEventParent second;
    second.AddChild(misc::CCountedRef<gui::CWidget>(widget));
    // Checked before any update, so the rewind happens in AddChild itself. Without it the clip
    // would go on from 500 ms and reach 600 below.
    EXPECT_EQ(body.GetObjectTime(), 0) << "back at the beginning";
    Run(*widget, 100);
    EXPECT_NEAR(body.GetObjectTime(), 100, 1) << "and playing again";
    // 20 + 0.06 * 100 = 26.
    EXPECT_NEAR(body.GetPosition().x, 26, 1);
}

TEST_F(ClipWidgetFixture, ALayoutSizeRescalesTheClipAndAMissingClipStaysEmpty)
{
    // Twice the clip's own 100 x 50 on both sides.
    const auto scaled = LoadWidget<CClipWidget>(R"(<clip_widget clip="walk" width="200" height="100"/>)");
    EXPECT_EQ(scaled->GetSize(), (gui::CSizeF{200, 100}));
    EXPECT_FLOAT_EQ(scaled->GetClip().GetSize().Width, 200);
    EXPECT_FLOAT_EQ(scaled->GetClip().GetSize().Height, 100);

    const auto missing = LoadWidget<CClipWidget>(R"(<clip_widget clip="nothing"/>)");
    EXPECT_EQ(missing->GetSize(), (gui::CSizeF{0, 0}));
    EXPECT_TRUE(missing->GetClip().GetObjects().empty());
    CEventParent parent;
    parent.AddChild(misc::CCountedRef<gui::CWidget>(missing));
    // Has no check of its own: updating a widget with an empty clip just has to come back.
    missing->UpdateTree();
}

// A 160 x 90 window showing a 160 x 90 virtual screen, one unit per pixel.
class PanelRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Declared before the device check, as the widgets look their images up by name. After a
        // skip the root keeps its first size, which does no harm since the test body does not run.
        ASSERT_TRUE(Surfaces());
        if (!m_Screen.Ready())
            GTEST_SKIP() << "no device";
        m_Root->SetSize(160, 90);
    }
    // The textures loaded here die with this test's device.
    void TearDown() override { graphics::CTextureManager::GetInstance().ReleaseAllDeviceTextures(); }

    std::vector<uint32_t> Draw() { return DrawWidgetFrame(m_Screen, *m_Root); }
    uint32_t At(const std::vector<uint32_t>& pixels, unsigned x, unsigned y) { return m_Screen.At(pixels, x, y); }

    CRendererWindow m_Screen{160, 90, 160, 90};
    // Outlives the root: clip objects hold clocks of it.
    CManualClipTime m_Time;
    // Declared last and so destroyed first, while the screen and the clock still exist.
    misc::CCountedRef<gui::CBaseWindow> m_Root = Make<gui::CBaseWindow>(Name("root"));
};

TEST_F(PanelRender, TheImageBoxFrameIsStretchedOverItsChildren)
{
    const auto box = LoadWidget<CImageBoxWidget>(R"(<image_box_widget frame_image="frame" width="100" height="40"/>)");
    // The box covers x 10 to 110 and y 10 to 50, and the dot x 15 to 35 and y 15 to 35. (20, 20)
    // lies in both and must show the frame; x 113 and y 53 lie just outside.
    box->SetPosition(10, 10);
    auto dot = Make<gui::CImageWidget>(core::CFixedString88("dot"), core::CFixedString88(), 0u, 0u);
    dot->SetPosition(5, 5);
    dot->SetSize(20, 20);
    box->AddChild(misc::CCountedRef<gui::CWidget>(dot));
    m_Root->AddChild(misc::CCountedRef<gui::CWidget>(box));
    const auto pixels = Draw();
    EXPECT_EQ(At(pixels, 20, 20), kRed) << "the frame is drawn after the children";
    EXPECT_EQ(At(pixels, 107, 47), kRed) << "stretched over the whole 100 x 40";
    EXPECT_EQ(At(pixels, 113, 47), 0u);
    EXPECT_EQ(At(pixels, 60, 53), 0u);
}

TEST_F(PanelRender, TheClipCoversTheWidgetFromItsOrigin)
{
    // A 40 x 20 clip whose 10 x 10 green image sits in its top-left corner.
    std::filesystem::create_directories("properties");
    // The stream is a temporary, so it is closed at the end of this statement and the whole file
    // is on disk before Load reads it.
    std::ofstream("properties/clips.xml")
        << R"(<?xml version="1.0"?><clips><Clip id="corner" x="0" y="0" w="40" h="20">)"
           R"(<image id="dot" i_id="dot" p="5 5" py="-5 -5 5 -5 5 5 -5 5" vis="true">)"
           R"(<kp t="0" p="5 5" py="-5 -5 5 -5 5 5 -5 5" c="-1" itpl="true"/></image></Clip></clips>)";
    ASSERT_TRUE(misc::anim::CClipLibrary::GetInstance().Load());
    const auto widget = LoadWidget<CClipWidget>(R"(<clip_widget clip="corner" x="60" y="50"/>)");
    m_Root->AddChild(misc::CCountedRef<gui::CWidget>(widget));
    const auto pixels = Draw();
    // The library is one object for the whole process; clearing it keeps "corner" out of later
    // tests. The pixels were already copied by Draw.
    misc::anim::CClipLibrary::GetInstance().Clear();
    // The image covers x 60 to 70 and y 50 to 60. A clip centred on (60, 50) would start at (40,
    // 40) and put green at (45, 45), which the last check rules out.
    EXPECT_EQ(At(pixels, 65, 55), kGreen);
    EXPECT_EQ(At(pixels, 58, 55), 0u);
    EXPECT_EQ(At(pixels, 72, 55), 0u);
    EXPECT_EQ(At(pixels, 45, 45), 0u) << "not centred on the origin";
}

TEST(PanelWidgets, TheFactoryBuildsEachKindFromItsElement)
{
    gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
    const auto element = Document(
        "<w><image_box_widget/><progress_bar_widget/><clip_widget/><table_widget/></w>");
    auto owner = Make<CRecordingWidget>("owner");
    // No templates and no attributes at all: each kind must load from a bare element.
    owner->LoadFromXml(element->GetFirstChild(), core::CSettingsGroup::GetEmpty());
    ASSERT_EQ(owner->GetChildren().size(), 4u);
    // The children stand in reverse order of adding.
    const auto& children = owner->GetChildren();
    EXPECT_NE(dynamic_cast<gui::CTableWidget*>(children[0].Get()), nullptr);
    EXPECT_NE(dynamic_cast<CClipWidget*>(children[1].Get()), nullptr);
    EXPECT_NE(dynamic_cast<CProgressBarWidget*>(children[2].Get()), nullptr);
    EXPECT_NE(dynamic_cast<CImageBoxWidget*>(children[3].Get()), nullptr);
}

} // namespace
} // namespace mw::test
