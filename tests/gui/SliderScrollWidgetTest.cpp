#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "gui/ScrollWidget.h"
#include "gui/SliderWidget.h"
#include "gui/WidgetFactory.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/ProgramSurfaces.h"
#include "tests/gui/WidgetKindFixtures.h"

namespace mw::test
{
namespace
{

using gui::CScrollWidget;
using gui::CSliderWidget;
using gui::kPhaseBroadcast;
using gui::kPhaseHitTest;

// The surfaces every test here uses, declared once for the program (the
// texture manager builds its surfaces only once). Button strips hold four
// looks, so a 64-pixel strip makes a 16-pixel button.
bool Surfaces()
{
    return DeclareProgramSurfaces({{"sb_back", 16, 100},
                                   {"sb_thumb", 64, 20},
                                   {"sb_up", 64, 16},
                                   {"sb_down", 64, 16},
                                   {"hb_back", 100, 12},
                                   {"hb_thumb", 80, 12},
                                   {"hb_arrow", 40, 12},
                                   {"track", 200, 10},
                                   {"knob", 20, 16},
                                   {"wide_knob", 180, 16}});
}

constexpr const char* kTemplates = R"(<t>
    <scroll_template id="v" back_image="sb_back" thumb_image="sb_thumb" top_image="sb_up" bottom_image="sb_down"
        sound_on_drag_and_drop="drag" sound_on_button_press="arrow" sound_on_set_value="page"/>
    <scroll_template id="h" vertical="false" back_image="hb_back" thumb_image="hb_thumb" top_image="hb_arrow"
        bottom_image="hb_arrow"/>
    <slider_template id="s" slider_image="track" thumb_image="knob" sound="tick">
      <insets left="10" right="10"/>
    </slider_template>
    <slider_template id="full" slider_image="track" thumb_image="wide_knob">
      <insets left="10" right="10"/>
    </slider_template>
  </t>)";

// A widget kind under a recording parent; pointer events are sent through
// the parent in both phases, as the GUI manager sends them, at points of the
// parent's space (the widget sits at x = 40).
template <class Widget>
struct KindFixture : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(Surfaces());
        parent.SetSize(1000, 1000);
    }

    misc::CCountedRef<Widget> Load(const std::string& xml)
    {
        const auto element = Document(xml);
        auto widget = Make<Widget>();
        parent.AddChild(misc::CCountedRef<gui::CWidget>(widget));
        widget->LoadFromXml(element->GetFirstChild(), templates->GetFirstChild());
        widget->SetPosition(kLeft, 0);
        return widget;
    }

    static gui::CPoint At(int x, int y) { return gui::CPoint{x + kLeft, y}; }
    void Down(int x, int y)
    {
        parent.OnMouseDown(At(x, y), 0, 0, kPhaseHitTest);
        parent.OnMouseDown(At(x, y), 0, 0, kPhaseBroadcast);
    }
    void Move(int x, int y)
    {
        parent.OnMouseMove(At(x, y), 0, kPhaseHitTest);
        parent.OnMouseMove(At(x, y), 0, kPhaseBroadcast);
    }
    void Up(int x, int y)
    {
        parent.OnMouseUp(At(x, y), 0, 0, kPhaseHitTest);
        parent.OnMouseUp(At(x, y), 0, 0, kPhaseBroadcast);
    }
    void Wheel(int x, int y, int notches)
    {
        parent.OnMouseWheel(At(x, y), notches, 0, kPhaseHitTest);
        parent.OnMouseWheel(At(x, y), notches, 0, kPhaseBroadcast);
    }

    static constexpr int kLeft = 40;
    const std::unique_ptr<core::CSettings> templates = Document(kTemplates);
    CEventParent parent;
    CSoundLog sounds;
};

// A vertical scroll: arrows 16 x 16 at y 0 and 116, the back 16 x 100 at
// y 16, the thumb 16 wide.
using ScrollFixture = KindFixture<CScrollWidget>;

TEST_F(ScrollFixture, LaysOutItsChildrenFromTheTemplateImages)
{
    const auto scroll = Load(R"(<scroll_widget scroll_template="v" max_value="10" page_size="2"/>)");
    EXPECT_TRUE(scroll->IsVertical());
    EXPECT_EQ(scroll->GetSize(), (gui::CSizeF{16, 132}));
    EXPECT_EQ(scroll->GetOwnEventMask() & 0x48u, 0x48u);
    ASSERT_EQ(scroll->GetChildren().size(), 4u);
    struct
    {
        gui::CWidget* child;
        float x, y, width, height;
        uint32_t anchors;
    } cases[] = {
        {scroll->GetBack().Get(), 0, 16, 16, 100, 12},
        {scroll->GetThumb().Get(), 0, 16, 16, 20, 4},
        {scroll->GetTopButton().Get(), 0, 0, 16, 16, 4},
        {scroll->GetBottomButton().Get(), 0, 116, 16, 16, 8},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.child->GetParent(), scroll.Get());
        EXPECT_FLOAT_EQ(c.child->GetX(), c.x) << c.child->GetId().RawChars();
        EXPECT_FLOAT_EQ(c.child->GetY(), c.y);
        EXPECT_EQ(c.child->GetSize(), (gui::CSizeF{c.width, c.height}));
        EXPECT_EQ(c.child->GetAnchorFlags(), c.anchors);
    }
    EXPECT_EQ(scroll->GetBack()->GetSprite().GetFlags(), 3u);

    // Loading again rebuilds the four children instead of adding four more.
    scroll->LoadFromXml(Document(R"(<scroll_widget scroll_template="v"/>)")->GetFirstChild(),
                        templates->GetFirstChild());
    EXPECT_EQ(scroll->GetChildren().size(), 4u);

    // A horizontal scroll: arrows 10 x 12 left and right of a 100 x 12 back.
    const auto across = Load(R"(<scroll_widget scroll_template="h" max_value="4" page_size="1"/>)");
    EXPECT_FALSE(across->IsVertical());
    EXPECT_EQ(across->GetSize(), (gui::CSizeF{120, 12}));
    EXPECT_FLOAT_EQ(across->GetBack()->GetX(), 10);
    EXPECT_EQ(across->GetBack()->GetAnchorFlags(), 3u);
    EXPECT_FLOAT_EQ(across->GetBottomButton()->GetX(), 110);
    EXPECT_EQ(across->GetBottomButton()->GetAnchorFlags(), 2u);
    EXPECT_EQ(across->GetThumb()->GetSize(), (gui::CSizeF{25, 12}));

    // The factory's kind is an empty vertical scroll.
    gui::CWidgetFactory& factory = gui::CWidgetFactory::GetInstance();
    factory.RegisterStandardWidgets();
    misc::CCountedRef<gui::CWidget> made(factory.Create(core::CFixedString88("scroll_widget")));
    auto* plain = dynamic_cast<CScrollWidget*>(made.Get());
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->IsVertical());
    EXPECT_EQ(plain->GetSize(), (gui::CSizeF{0, 0}));
}

TEST_F(ScrollFixture, LoadingClampsTheRangeAndRaisesOneChange)
{
    const struct
    {
        const char* keys;
        float max, page, value, wheel, step;
    } cases[] = {
        {R"(max_value="0.5")", 1, 1, 0, 1, 1},
        {R"(max_value="" page_size="")", 1, 1, 0, 1, 1},
        {R"(max_value="3" page_size="5")", 3, 3, 0, 1, 1},
        {R"(max_value="20" page_size="5" value="10")", 20, 5, 10, 1, 1},
        {R"(max_value="20" page_size="5" value="18")", 20, 5, 15, 1, 1},
        {R"(max_value="20" page_size="5" value="-4")", 20, 5, 0, 1, 1},
        {R"(max_value="20" value="" mouse_wheel_k="" button_value="")", 20, 1, 0, 0, 0},
        {R"(max_value="20" mouse_wheel_k="3" button_value="2.5")", 20, 1, 0, 3, 2.5f},
    };
    for (const auto& c : cases)
    {
        const auto scroll = Load(std::string(R"(<scroll_widget scroll_template="v" )") + c.keys + "/>");
        EXPECT_FLOAT_EQ(scroll->GetMaxValue(), c.max) << c.keys;
        EXPECT_FLOAT_EQ(scroll->GetPageSize(), c.page) << c.keys;
        EXPECT_FLOAT_EQ(scroll->GetValue(), c.value) << c.keys;
        EXPECT_FLOAT_EQ(scroll->GetMouseWheelK(), c.wheel) << c.keys;
        EXPECT_FLOAT_EQ(scroll->GetButtonValue(), c.step) << c.keys;
        EXPECT_EQ(parent.TakeEvents(), Strings{"value_changed"}) << c.keys;
    }
    // Page 3 of 3: the thumb fills the back.
    const auto full = Load(R"(<scroll_widget scroll_template="v" max_value="3" page_size="5"/>)");
    EXPECT_FLOAT_EQ(full->GetThumb()->GetHeight(), 100);
}

TEST_F(ScrollFixture, RangeSettersScaleClampAndPlaceTheThumb)
{
    const auto scroll = Load(R"(<scroll_widget scroll_template="v" max_value="10" page_size="2"/>)");
    parent.TakeEvents();
    scroll->SetValue(4);
    EXPECT_FLOAT_EQ(scroll->GetThumb()->GetY(), 16 + 40);
    EXPECT_FLOAT_EQ(scroll->GetThumb()->GetHeight(), 20);
    scroll->SetValue(4);
    EXPECT_EQ(parent.TakeEvents(), (Strings{"value_changed", "value_changed"})) << "also when it stays";
    scroll->SetValue(50);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 8);
    parent.TakeEvents();

    // The maximum scales the value without clamping it and raises nothing.
    scroll->SetMaxValue(4);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 3.2f);
    scroll->SetPageSize(1);
    scroll->SetValue(3);
    parent.TakeEvents();
    scroll->SetMaxValue(2);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 1.5f);
    EXPECT_FLOAT_EQ(scroll->GetThumb()->GetHeight(), 50);
    EXPECT_FLOAT_EQ(scroll->GetThumb()->GetY(), 16 + 75);
    EXPECT_TRUE(parent.TakeEvents().empty());

    // The page keeps to [1, max] and does not re-clamp the value.
    scroll->SetMaxValue(0);
    EXPECT_FLOAT_EQ(scroll->GetMaxValue(), 1);
    EXPECT_FLOAT_EQ(scroll->GetPageSize(), 1);
    scroll->SetMaxValue(50);
    scroll->SetPageSize(0.2f);
    EXPECT_FLOAT_EQ(scroll->GetPageSize(), 1);
    scroll->SetPageSize(80);
    EXPECT_FLOAT_EQ(scroll->GetPageSize(), 50);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 37.5f);
    EXPECT_TRUE(parent.TakeEvents().empty());
    for (float wild : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        scroll->SetValue(0.5f);
        scroll->SetMaxValue(wild);
        EXPECT_FLOAT_EQ(scroll->GetMaxValue(), 1) << wild;
        EXPECT_FALSE(std::isnan(scroll->GetValue())) << wild;
    }

    // Resized, a vertical scroll keeps its width; the back and thumb follow.
    scroll->SetMaxValue(10);
    scroll->SetPageSize(5);
    scroll->SetSize(50, 300);
    EXPECT_EQ(scroll->GetSize(), (gui::CSizeF{16, 300}));
    EXPECT_FLOAT_EQ(scroll->GetBack()->GetHeight(), 268);
    EXPECT_FLOAT_EQ(scroll->GetBottomButton()->GetY(), 284);
    EXPECT_FLOAT_EQ(scroll->GetThumb()->GetHeight(), 134);
}

TEST_F(ScrollFixture, ArrowsTrackAndWheelStepTheValue)
{
    const auto scroll = Load(R"(<scroll_widget scroll_template="v" max_value="10" page_size="2" value="4"
        button_value="1.5" mouse_wheel_k="3"/>)");
    parent.TakeEvents();
    // Thumb at y 56 to 76. A press on the back before it pages up, after it down.
    Down(8, 30);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 2);
    EXPECT_EQ(parent.TakeEvents(), Strings{"value_changed"});
    EXPECT_EQ(sounds.Take(), Strings{"page"});
    Up(8, 30);
    Down(8, 100);
    Up(8, 100);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 4);
    EXPECT_EQ(sounds.Take(), Strings{"page"});
    // On the back's edge (x = 0) the press is outside it.
    parent.TakeEvents();
    EXPECT_FALSE(scroll->OnMouseDown({0, 30}, 0, 0, kPhaseHitTest));
    EXPECT_FLOAT_EQ(scroll->GetValue(), 4);

    // An arrow steps when pressed and released over itself; its own
    // "pressed" travels on to the parent.
    Down(8, 120);
    EXPECT_TRUE(parent.TakeEvents().empty());
    Up(8, 120);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 5.5f);
    EXPECT_EQ(parent.TakeEvents(), (Strings{"pressed", "value_changed"}));
    EXPECT_EQ(sounds.Take(), Strings{"arrow"});
    Down(8, 4);
    Up(8, 4);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 4);
    // Released away from the arrow: no step, no sound, the arrow let go.
    Down(8, 4);
    Up(300, 4);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 4);
    EXPECT_NE(scroll->GetTopButton()->GetState(), gui::CButtonWidget::kPressed);
    parent.TakeEvents();
    sounds.Take();

    // One notch away from the user moves toward 0 by mouse_wheel_k, not below 0.
    Wheel(8, 60, 1);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 1);
    Wheel(8, 60, 1);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 0);
    Wheel(8, 60, -2);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 6);
    EXPECT_EQ(parent.TakeEvents(), (Strings{"value_changed", "value_changed", "value_changed"}));
}

TEST_F(ScrollFixture, DraggingTheThumbFollowsThePointerOutsideTheScroll)
{
    const auto scroll = Load(R"(<scroll_widget scroll_template="v" max_value="10" page_size="2" value="4"/>)");
    parent.TakeEvents();
    // Grabbed 4 below the thumb's top (56).
    Down(8, 60);
    EXPECT_EQ(sounds.Take(), Strings{"drag"});
    EXPECT_FLOAT_EQ(scroll->GetValue(), 4) << "grabbing does not move it";
    // (80 - 4 - 16) x (10 - 2) / (100 - 20)
    Move(8, 80);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 6);
    EXPECT_FLOAT_EQ(scroll->GetThumb()->GetY(), 76);
    EXPECT_FALSE(parent.TakeEvents().empty());
    // Far outside the scroll the drag goes on and clamps.
    Move(500, 900);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 8);
    Move(500, -900);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 0);
    // Released away from the thumb: the drag ends without the drag sound.
    Up(500, -900);
    EXPECT_TRUE(sounds.Take().empty());
    parent.TakeEvents();
    Move(8, 80);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 0);
    EXPECT_TRUE(parent.TakeEvents().empty());
    // Released over the thumb: the drag sound.
    Down(8, 20);
    Up(8, 20);
    EXPECT_EQ(sounds.Take(), (Strings{"drag", "drag"}));

    // A thumb that fills the back cannot be dragged (no division by a zero run).
    scroll->SetPageSize(10);
    parent.TakeEvents();
    Down(8, 20);
    Move(8, 90);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 0);
    EXPECT_TRUE(parent.TakeEvents().empty());
    Up(8, 90);

    // Horizontal: the drag runs along x.
    parent.CloseChild(scroll.Get());
    parent.RemoveClosedChildren();
    const auto across = Load(R"(<scroll_widget scroll_template="h" max_value="4" page_size="1"/>)");
    // Thumb 25 wide at x 10; grabbed at 15, moved by 25: (40 - 5 - 10) x 3 / 75.
    Down(15, 6);
    Move(40, 50);
    EXPECT_FLOAT_EQ(across->GetValue(), 1);
}

// A slider over a 200 x 10 track with a 20 x 16 thumb and insets 10 and
// 10: 16 high, the thumb's free run 160, the thumb at x = 10 + 160 x value.
using SliderFixture = KindFixture<CSliderWidget>;

TEST_F(SliderFixture, LoadingPlacesTheImagesAndClampsTheValue)
{
    const struct
    {
        const char* keys;
        float value;
    } cases[] = {
        {"", 0}, {R"(value="")", 0}, {R"(value="1.5")", 1}, {R"(value="-3")", 0}, {R"(value="0.25")", 0.25f},
    };
    for (const auto& c : cases)
    {
        const auto slider = Load(std::string(R"(<slider_widget slider_template="s" )") + c.keys + "/>");
        EXPECT_FLOAT_EQ(slider->GetValue(), c.value) << c.keys;
        EXPECT_FLOAT_EQ(slider->GetThumb()->GetX(), 10 + 160 * c.value) << c.keys;
        EXPECT_EQ(parent.TakeEvents(), Strings{"value_changed"}) << c.keys;
    }
    const auto slider = Load(R"(<slider_widget slider_template="s" x="5" y="7"/>)");
    EXPECT_EQ(slider->GetSize(), (gui::CSizeF{200, 16}));
    EXPECT_EQ(slider->GetOwnEventMask() & 0x48u, 0x48u);
    EXPECT_FLOAT_EQ(slider->GetTrack()->GetY(), 3);
    EXPECT_FLOAT_EQ(slider->GetThumb()->GetY(), 0);
    EXPECT_EQ(slider->GetTrack()->GetAnchorFlags(), 15u);
    EXPECT_EQ(slider->GetThumb()->GetAnchorFlags(), 5u);
    EXPECT_EQ(slider->GetTrack()->GetSprite().GetFlags(), 3u);
    EXPECT_EQ(slider->GetThumb()->GetSprite().GetFlags(), 2u);
    // The thumb draws over the track: it comes first among the children.
    ASSERT_EQ(slider->GetChildren().size(), 2u);
    EXPECT_EQ(slider->GetChildren()[0].Get(), slider->GetThumb().Get());
    // Loading again replaces the images and gives the same geometry.
    slider->LoadFromXml(Document(R"(<slider_widget slider_template="s"/>)")->GetFirstChild(),
                        templates->GetFirstChild());
    EXPECT_EQ(slider->GetChildren().size(), 2u);
    EXPECT_EQ(slider->GetSize(), (gui::CSizeF{200, 16}));
    EXPECT_FLOAT_EQ(slider->GetTrack()->GetY(), 3);

    // Resized, the height stays the content's and the thumb keeps its fraction.
    parent.TakeEvents();
    slider->SetValue(0.5f, false);
    EXPECT_TRUE(parent.TakeEvents().empty()) << "not told";
    slider->SetSize(360, 50);
    EXPECT_EQ(slider->GetSize(), (gui::CSizeF{360, 16}));
    EXPECT_FLOAT_EQ(slider->GetThumb()->GetX(), 10 + 320 * 0.5f);
    slider->SetValue(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(parent.TakeEvents(), Strings{"value_changed"});

    gui::CWidgetFactory& factory = gui::CWidgetFactory::GetInstance();
    factory.RegisterStandardWidgets();
    misc::CCountedRef<gui::CWidget> made(factory.Create(core::CFixedString88("slider_widget")));
    ASSERT_NE(dynamic_cast<CSliderWidget*>(made.Get()), nullptr);
    EXPECT_EQ(made->GetSize(), (gui::CSizeF{0, 0}));
}

TEST_F(SliderFixture, APressOnTheTrackJumpsThereWithoutDragging)
{
    const auto slider = Load(R"(<slider_widget slider_template="s" value="0.5"/>)");
    parent.TakeEvents();
    const struct
    {
        int x;
        float value;
    } cases[] = {
        {0, 0},    // the thumb's centre cannot go left of L + T / 2
        {199, 1},  // 199 - 10 - 10 beyond the run of 160
        {60, 0.25f},
        {25, 0.03125f},
    };
    for (const auto& c : cases)
    {
        Down(c.x, 5);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.value) << c.x;
        EXPECT_EQ(parent.TakeEvents(), Strings{"value_changed"}) << c.x;
        EXPECT_EQ(sounds.Take(), Strings{"tick"}) << c.x;
        EXPECT_FALSE(slider->IsDragging());
        Move(150, 5);
        Up(150, 5);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.value) << "no drag after a jump";
        EXPECT_TRUE(sounds.Take().empty());
    }
    // Within the slider but above the track (y 3 to 13) and off the thumb: not taken.
    EXPECT_FALSE(slider->OnMouseDown({150, 1}, 0, 0, kPhaseHitTest));
    EXPECT_FALSE(slider->OnMouseDown({150, 13}, 0, 0, kPhaseHitTest));
    EXPECT_TRUE(parent.TakeEvents().empty());
}

TEST_F(SliderFixture, DraggingTheThumbGoesOnOutsideTheSlider)
{
    const auto slider = Load(R"(<slider_widget slider_template="s" value="0.5"/>)");
    parent.TakeEvents();
    // The thumb covers x 90 to 109; any button grabs it.
    EXPECT_TRUE(slider->OnMouseDown({109, 15}, 3, 0, kPhaseHitTest));
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(sounds.Take(), Strings{"tick"});
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f) << "grabbing does not move it";
    EXPECT_TRUE(parent.TakeEvents().empty());
    Move(140, 500);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    EXPECT_FLOAT_EQ(slider->GetThumb()->GetX(), 130);
    Move(-300, 0);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0);
    EXPECT_FALSE(parent.TakeEvents().empty());
    Up(50, 400);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.1875f);
    EXPECT_EQ(sounds.Take(), Strings{"tick"});
    EXPECT_EQ(parent.TakeEvents(), Strings{"value_changed"}) << "once: the drag ended at the first delivery";
    EXPECT_FALSE(slider->IsDragging());
    Move(190, 5);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.1875f);
}

TEST_F(SliderFixture, AThumbThatFillsTheRunAlwaysGivesZero)
{
    // A 180-wide thumb between insets 10 and 10 of a 200-wide slider.
    const auto slider = Load(R"(<slider_widget slider_template="full" value="0.7"/>)");
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.7f);
    EXPECT_FLOAT_EQ(slider->GetThumb()->GetX(), 10);
    for (int x : {0, 100, 195})
    {
        slider->SetValueFromPosition(float(x));
        EXPECT_FLOAT_EQ(slider->GetValue(), 0) << x;
    }
    Down(100, 5);
    Move(300, 5);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0);
    Up(300, 5);
    // A negative run (the slider narrower than thumb and insets) still maps into [0, 1].
    slider->SetSize(150, 0);
    slider->SetValueFromPosition(75);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    slider->SetValueFromPosition(0);
    EXPECT_FLOAT_EQ(slider->GetValue(), 1);
}

} // namespace
} // namespace mw::test
