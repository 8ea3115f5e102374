/*
 * Checks how windows route input, move the focus and close, and how a templated window gets its
 * look, size, effects and dragging. The BaseWindow tests use recording windows and widgets that
 * append their calls to one shared list, read through Calls(), so a test clears it after its
 * set-up to see just the calls it checks. The Window fixture installs image and label hooks, then
 * loads windows from small XML texts against a template document. WindowDrag builds on that
 * fixture and sends mouse input through a root window whose modal child is the window being
 * dragged.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/SettingsGroup.h"
#include "graphics/Renderer.h"
#include "gui/GUIManager.h"
#include "gui/Window.h"
#include "gui/WidgetKindHooks.h"
#include "gui/WindowEffectRegistry.h"
#include "tests/gui/GuiFixtures.h"

namespace mw::test
{
namespace
{

using gui::CPoint;
using misc::CCountedRef;

// A window "owner" of 400 x 300 with a child "under" covering it that takes
// presses, and a modal child "modal" at (100, 50) holding "inside" at (10, 10).
struct ModalScene
{
    ModalScene()
    {
        owner->SetSize(400, 300);
        under->SetSize(400, 300);
        // Were the owner to pass a press on to its ordinary children, "under" would take it and
        // show up in the recorded calls. "inside" is left not taking, so a true result comes from
        // the modal handling and not from the widget.
        under->takes = true;
        owner->AddChild(under);
        modal->SetPosition(100, 50);
        modal->SetSize(200, 100);
        inside->SetPosition(10, 10);
        inside->SetSize(50, 50);
        modal->AddChild(inside);
        owner->OpenModal(modal);
        // Opening the modal window is itself recorded, so the list is emptied last.
        Recorded().clear();
    }
    CCountedRef<CRecordingWindow> owner = Make<CRecordingWindow>("owner");
    CCountedRef<CRecordingWidget> under = Make<CRecordingWidget>("under", 1, gui::kEventMouseDown | gui::kEventKeyDown);
    CCountedRef<CRecordingWindow> modal = Make<CRecordingWindow>("modal");
    CCountedRef<CRecordingWidget> inside = Make<CRecordingWidget>("inside", 1, gui::kEventMouseDown | gui::kEventKeyDown);
};

TEST(BaseWindow, AModalChildTakesAllInputInItsOwnSpace)
{
    ModalScene scene;
    // The point is shifted by both positions on its way down: (120, 70) less (100, 50) less (10,
    // 10) gives the (10, 10) that "inside" records. The digit after the bracket is the phase, 0
    // for the hit test and 1 for the broadcast.
    EXPECT_TRUE(scene.owner->OnMouseDown(CPoint{120, 70}, 0, 0, gui::kPhaseHitTest));
    EXPECT_TRUE(scene.owner->OnMouseDown(CPoint{120, 70}, 0, 0, gui::kPhaseBroadcast));
    // A press outside the modal window is swallowed too.
    EXPECT_TRUE(scene.owner->OnMouseDown(CPoint{5, 5}, 0, 0, gui::kPhaseHitTest));
    EXPECT_TRUE(scene.owner->OnKeyDown(gui::kKeyEscape, 0, 0, 0));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"inside.down(10,10)0", "inside.down(10,10)1", "inside.keydown"}));
    EXPECT_EQ(scene.modal->GetParentWindow(), scene.owner.Get());
    // With true the sum runs through the modal window into its owner: 100 + 10 and 50 + 10. With
    // false it stops at the modal window, leaving the widget's own (10, 10).
    EXPECT_EQ(scene.inside->GetAbsolutePosition(true), (core::CPointF{110, 60}));
    EXPECT_EQ(scene.inside->GetAbsolutePosition(false), (core::CPointF{10, 10}));
}

TEST(BaseWindow, ADisabledOrClosingModalChildSwallowsTheInput)
{
    // Each flag gets a fresh scene, so the two states are tested apart. The owner still reports
    // the input as taken although no widget heard of it; a false result would let it travel on
    // past the blocked window.
    for (uint32_t flag : {uint32_t(gui::kFlagDisabled), uint32_t(gui::kFlagClosing)})
    {
        ModalScene scene;
        scene.modal->AddFlags(flag);
        EXPECT_TRUE(scene.owner->OnMouseDown(CPoint{120, 70}, 0, 0, gui::kPhaseHitTest));
        EXPECT_TRUE(scene.owner->OnKeyDown(gui::kKeyEscape, 0, 0, 0));
        EXPECT_TRUE(Recorded().empty());
    }
}

TEST(BaseWindow, ModalWindowsNest)
{
    ModalScene scene;
    auto inner = Make<CRecordingWindow>("inner");
    auto deep = Make<CRecordingWidget>("deep", 1);
    inner->SetPosition(20, 20);
    inner->SetSize(50, 50);
    deep->SetSize(50, 50);
    deep->takes = true;
    inner->AddChild(deep);
    scene.modal->OpenModal(inner);
    Recorded().clear();
    // Two modal levels are crossed in one call: 125 - 100 - 20 = 5 and 75 - 50 - 20 = 5. The owner
    // hands the press to its modal child, which hands it to its own.
    EXPECT_TRUE(scene.owner->OnMouseDown(CPoint{125, 75}, 0, 0, gui::kPhaseHitTest));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"deep.down(5,5)0"}));
    // A window opened over itself, or over a descendant, would close the modal chain into a loop
    // that input and updates could not leave. Both calls must change nothing, so the links read
    // below are still those set up earlier.
    scene.owner->OpenModal(scene.owner);
    scene.modal->OpenModal(scene.owner);
    EXPECT_EQ(scene.owner->GetModalWindow().Get(), scene.modal.Get());
    EXPECT_EQ(scene.modal->GetModalWindow().Get(), inner.Get());
}

TEST(BaseWindow, OpeningOverAModalChildReplacesItEvenWhenItRefuses)
{
    auto owner = Make<CRecordingWindow>("owner");
    auto first = Make<CRecordingWindow>("first");
    first->agrees = false;
    Recorded().clear();
    owner->OpenModal(first);
    // Drops the test's own reference, leaving the owner's as the last one. That is why
    // "first.destroyed" is recorded during the replacement, and before "second.open": the old
    // window is gone by the time the new one opens.
    first.Reset();
    owner->OpenModal(Make<CRecordingWindow>("second"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first.open", "first.close", "first.destroyed", "second.open"}));
    EXPECT_EQ(std::string(static_cast<const char*>(owner->GetModalWindow()->GetId().RawChars())), "second");
}

TEST(BaseWindow, CloseModalKeepsAChildThatRefuses)
{
    auto owner = Make<CRecordingWindow>("owner");
    // With no modal child there is nothing to close, and the result is false, the same as for a
    // refusal. A caller can't tell the two apart by the result alone and has to look at
    // GetModalWindow().
    EXPECT_FALSE(owner->CloseModal());
    auto modal = Make<CRecordingWindow>("modal");
    modal->agrees = false;
    owner->OpenModal(modal);
    EXPECT_FALSE(owner->CloseModal());
    EXPECT_EQ(owner->GetModalWindow().Get(), modal.Get());
    modal->agrees = true;
    EXPECT_TRUE(owner->CloseModal());
    // A successful close cuts both links, the owner's to the child and the child's to its parent.
    // The test still holds "modal", so a parent pointer left behind would be visible here.
    EXPECT_FALSE(owner->GetModalWindow());
    EXPECT_EQ(modal->GetParentWindow(), nullptr);
}

TEST(BaseWindow, AModalChildThatAsksToCloseGoesAtTheOwnersUpdate)
{
    auto owner = Make<CRecordingWindow>("owner");
    auto modal = Make<CRecordingWindow>("modal");
    owner->OpenModal(modal);
    modal->agrees = false;
    // The flag is only a request: the owner acts on it in its next UpdateTree(), after its own
    // update, by asking the child to close. The flag stays set after a refusal, so the following
    // update asks again without further help.
    modal->AddFlags(gui::kFlagClosing);
    Recorded().clear();
    owner->UpdateTree();
    // It refused: it stays and is still updated.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"owner.update", "modal.close", "modal.update"}));
    modal->agrees = true;
    // The reference must go before the update for the owner's to be the last. The window is then
    // destroyed inside UpdateTree(), and no "modal.update" may follow its close.
    modal.Reset();
    Recorded().clear();
    owner->UpdateTree();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"owner.update", "modal.close", "modal.destroyed"}));
}

TEST(BaseWindow, KeysReachTheFocusedWidgetFirstThenTheChildrenThatWantThem)
{
    auto window = Make<CRecordingWindow>("window");
    auto focused = Make<CRecordingWidget>("focused", 2, gui::kEventKeyDown);
    auto other = Make<CRecordingWidget>("other", 1, gui::kEventKeyDown);
    auto quiet = Make<CRecordingWidget>("quiet", 1, 0);
    focused->takes = true;
    window->AddChild(focused);
    window->AddChild(other);
    window->AddChild(quiet);
    // The focus belongs to the window, and a call on a child reaches it from there. "quiet" merely
    // passes the request on for another widget and gets no key itself, as its event mask is 0.
    quiet->SetFocusedWidget(focused.Get());
    Recorded().clear();
    // A widget that takes the key does not end the round: "other" hears it after "focused" has
    // taken it. The result is true when a widget took the key, as the false from OnKeyUp below
    // shows once "focused" stops taking.
    EXPECT_TRUE(window->OnKeyDown('A', 0, 0, 0));
    // The focused widget also wants the key: it gets it twice.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"focused.keydown", "focused.keydown", "other.keydown"}));
    focused->takes = false;
    EXPECT_FALSE(window->OnKeyUp('A', 0, 0, 0));
}

TEST(BaseWindow, MovingTheFocusTellsTheOldAndTheNewWidget)
{
    auto window = Make<CRecordingWindow>("window");
    auto a = Make<CRecordingWidget>("a", 1);
    auto b = Make<CRecordingWidget>("b", 1);
    window->AddChild(a);
    window->AddChild(b);
    Recorded().clear();
    a->SetFocusedWidget(a.Get());
    // Setting the same focus again must be silent, so the expected list holds a single "a.focus"
    // before the blur.
    a->SetFocusedWidget(a.Get());
    b->SetFocusedWidget(b.Get());
    EXPECT_EQ(window->GetFocusedWidget(), b.Get());
    EXPECT_FALSE(a->IsFocused());
    // A disabled widget loses the focus without being told.
    b->SetFlags(gui::kFlagDisabled);
    // The window has already dropped "b" when it was disabled, so moving the focus on to "a" adds
    // no "b.blur" to the list.
    window->SetFocusedWidget(a.Get());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.focus", "a.blur", "b.focus", "b.disabled", "a.focus"}));
    window->SetFocusedWidget(nullptr);
    EXPECT_EQ(window->GetFocusedWidget(), nullptr);
    EXPECT_FALSE(a->IsFocused());
}

// Closing a widget that holds the focus, or the container around it, must
// not leave the window pointing at a freed widget.
TEST(BaseWindow, RemovingTheFocusedWidgetsSubtreeClearsTheFocus)
{
    for (bool closeContainer : {false, true})
    {
        SCOPED_TRACE(closeContainer ? "container closed" : "widget closed");
        auto window = Make<CRecordingWindow>("window");
        auto container = Make<CRecordingWidget>("container", 1);
        auto focused = Make<CRecordingWidget>("focused", 1, gui::kEventKeyDown);
        container->AddChild(focused);
        window->AddChild(container);
        focused->SetFocusedWidget(focused.Get());
        ASSERT_EQ(window->GetFocusedWidget(), focused.Get());
        (closeContainer ? window->CloseChild(container.Get()) : container->CloseChild(focused.Get()));
        // The local references are released so that the tree holds the last ones and the update
        // can really free the widgets. Kept alive here, they would hide a dangling focus pointer.
        container.Reset();
        focused.Reset();
        window->UpdateTree();
        EXPECT_EQ(window->GetFocusedWidget(), nullptr);
        Recorded().clear();
        // A key goes to the focused widget first, so this call would run into freed memory if the
        // pointer had survived the removal.
        EXPECT_FALSE(window->OnKeyDown('A', 0, 0, 0));
    }
}

// A stand-in image kind: the size of the surfaces "bg90" (90 x 90) and
// "tip" (30 x 20); any other name gives no picture.
class CImageStub : public gui::CWidget
{
public:
    // Starts at 0 x 0, which is what an unmatched surface name keeps. The flags are stored so that
    // the tests can check what the window asked for.
    CImageStub(const core::CFixedString& surface, uint32_t flags) : CWidget(core::CFixedString88(), 0, 0), spriteFlags(flags)
    {
        if (surface.CompareText(1, "bg90") == 0)
            SetSize(90, 90);
        else if (surface.CompareText(1, "tip") == 0)
            SetSize(30, 20);
    }
    uint32_t spriteFlags;
};

class Window : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestKind();
        // The hooks are a shared object: they must be in place before a window loads, since
        // loading makes its background and tool tip through them.
        gui::CWidgetKindHooks& hooks = gui::CWidgetKindHooks::Get();
        hooks.MakeImage = [](const core::CFixedString& surface, uint32_t flags) {
            return CCountedRef<gui::CWidget>(new CImageStub(surface, flags));
        };
        hooks.MakeToolTipLabel = [](const core::CSettingsGroup&, const core::CSettingsGroup&, bool) {
            return CCountedRef<gui::CWidget>(new gui::CWidget(core::CFixedString88(), 0, 0));
        };
        // The negative tool tip insets enlarge its background instead of shrinking it, and the
        // fractional top of -1.9 shows how the value becomes an integer.
        m_Templates = Document(R"(<GUITemplates>
            <window_template id="framed" background="bg90" open_sound="door_open" close_sound="door_close"
                show_effect="fade_in" hide_effect="fade_out" tile_step_x="20" tile_step_y="20"
                label_template="tip_label" tool_tip_background="tip">
              <insets left="4" top="5"/>
              <tool_tip_background_insets left="-3" right="-2" top="-1.9" bottom="-4"/>
            </window_template>
            <window_template id="plain"/>
          </GUITemplates>)");
    }
    // Puts default hooks back, so the lambdas set above do not leak into later tests.
    void TearDown() override { gui::CWidgetKindHooks::Get() = gui::CWidgetKindHooks(); }

    CCountedRef<gui::CWindow> LoadWindow(const char* xml)
    {
        // The document is kept in the fixture and replaced by each call, so it outlives the load.
        // Its first child is the window element, just as the templates' first child is the element
        // holding the templates.
        m_Element = Document(xml);
        auto window = Make<gui::CWindow>();
        window->LoadFromXml(m_Element->GetFirstChild(), m_Templates->GetFirstChild());
        return window;
    }

    std::unique_ptr<core::CSettings> m_Templates;
    std::unique_ptr<core::CSettings> m_Element;
};

TEST_F(Window, LoadsItsLookFromTheTemplateAndTheCommonKeysFromItsElement)
{
    const auto window = LoadWindow(R"(<window id="options" window_template="framed" moveable="false" x="10">
                                        <test_widget id="ok" width="10" height="10"/></window>)");
    EXPECT_EQ(std::string(window->GetOpenSound().c_str()), "door_open");
    EXPECT_EQ(std::string(window->GetCloseSound().c_str()), "door_close");
    EXPECT_EQ(window->GetShowEffect(), u"fade_in");
    EXPECT_EQ(window->GetHideEffect(), u"fade_out");
    EXPECT_EQ(window->GetTileStepX(), 20);
    EXPECT_FALSE(window->IsMoveable());
    // The order is left, right, top, bottom, and sides missing from the template are 0. The
    // element sets no size, so the content size below comes from the 90 x 90 background.
    EXPECT_EQ(window->GetInsets(), (gui::CInsets{4, 0, 5, 0}));
    EXPECT_FLOAT_EQ(window->GetX(), 10);
    EXPECT_EQ(window->GetContentSize(), (gui::CSizeF{90, 90}));

    // The background: the window's size, stretching with it, behind the
    // window's own children.
    const auto& background = window->GetBackground();
    ASSERT_TRUE(background);
    EXPECT_EQ(static_cast<CImageStub*>(background.Get())->spriteFlags, 3u);
    EXPECT_EQ(background->GetAnchorFlags(), 15u);
    EXPECT_EQ(background->GetLayer(), 1u);
    // Just "ok" and the background count as children; the tool tip's two widgets are held apart
    // from them.
    ASSERT_EQ(window->GetChildren().size(), 2u);
    EXPECT_EQ(window->GetChildren()[1].Get(), background.Get());
    // Both sizes already fit the tile step, 60 + 4 * 20 and 60 + 3 * 20, so snapping leaves them
    // alone and the background must match them exactly.
    window->SetSize(140, 120);
    EXPECT_EQ(background->GetSize(), (gui::CSizeF{140, 120}));

    // The tool tip: hidden, outside the children, with integer background insets.
    ASSERT_TRUE(window->GetToolTipLabel());
    EXPECT_EQ(window->GetToolTipLabel()->GetFlags(), gui::kFlagHidden);
    ASSERT_TRUE(window->GetToolTipBackground());
    EXPECT_EQ(static_cast<CImageStub*>(window->GetToolTipBackground().Get())->spriteFlags, 1u);
    const gui::CWindow::IntInsets& insets = window->GetToolTipBackgroundInsets();
    EXPECT_EQ(insets.left, -3);
    // -1.9 is cut toward zero to -1, not rounded to -2.
    EXPECT_EQ(insets.top, -1);
}

TEST_F(Window, AMissingTemplateLeavesTheDefaults)
{
    const auto window = LoadWindow(R"(<window window_template="nowhere"/>)");
    EXPECT_TRUE(window->IsMoveable());
    EXPECT_TRUE(window->GetOpenSound().IsEmpty());
    EXPECT_EQ(window->GetTileStepX(), 0);
    EXPECT_FALSE(window->GetToolTipLabel());
    // A background exists even without a template, so code using it needs no null check for this
    // case; it has no picture and adds no size.
    ASSERT_TRUE(window->GetBackground());
    EXPECT_EQ(window->GetSize(), (gui::CSizeF{0, 0}));
}

TEST_F(Window, TileStepsSnapTheMiddleOfTheBackgroundToWholeTiles)
{
    const auto window = LoadWindow(R"(<window window_template="framed"/>)");
    // A 90 x 90 background keeps 60 in its corners; the middle grows to a multiple of 20.
    const struct
    {
        float width, height, snappedWidth, snappedHeight;
    } cases[] = {{100, 100, 100, 100}, {105, 100, 120, 100}, {105, 105, 120, 120}, {61, 80, 80, 80}, {40, 60, 40, 60}};
    for (const auto& c : cases)
    {
        window->SetSize(c.width, c.height);
        EXPECT_EQ(window->GetSize(), (gui::CSizeF{c.snappedWidth, c.snappedHeight})) << c.width << " x " << c.height;
    }
    // The number of tiles for such a width is far beyond the range of an int. The exact result is
    // left open; it just has to stay positive.
    window->SetSize(1e30f, 100);
    EXPECT_GT(window->GetWidth(), 0.0f);
}

// Counts its starts.
class CCountingEffect : public gui::CWidgetEffect
{
public:
    void Start(gui::CBaseWidget&) override { ++Starts(); }
    // A static inside the function gives all instances one counter, needed because the window
    // creates the effects itself and the test never holds one. It lasts across tests, so it is set
    // to 0 before use.
    static int& Starts()
    {
        static int s_Starts = 0;
        return s_Starts;
    }
};

TEST_F(Window, ShowAndHideEffectsStartAtMostOnce)
{
    auto& registry = gui::CWindowEffectRegistry::GetInstance();
    registry.Register(u"fade_in", [] { return new CCountingEffect(); });
    // A name can be registered once; the second attempt fails and leaves the first factory in
    // place. The registry outlives the test, so only this second result is certain when the test
    // is repeated in one process.
    EXPECT_FALSE(registry.Register(u"fade_in", [] { return new CCountingEffect(); }));
    auto window = LoadWindow(R"(<window window_template="plain"/>)");
    window = LoadWindow(R"(<window/>)");
    m_Templates = Document(R"(<t><window_template id="fx" show_effect="fade_in" hide_effect="unknown_effect"/></t>)");
    window = LoadWindow(R"(<window window_template="fx"/>)");
    CCountingEffect::Starts() = 0;
    window->OnOpen();
    // Opening uses up the effect's name, so a second OnOpen() finds it empty and starts nothing.
    window->OnOpen();
    EXPECT_EQ(CCountingEffect::Starts(), 1);
    EXPECT_TRUE(window->GetShowEffect().empty());
    // A name the registry does not know is used up as well, and it does not stop the window from
    // closing.
    EXPECT_TRUE(window->OnClose());
    EXPECT_TRUE(window->GetHideEffect().empty());
    EXPECT_EQ(CCountingEffect::Starts(), 1);
}

TEST_F(Window, TheToolTipBackgroundIsFittedAroundTheLabelAtEachUpdate)
{
    const auto window = LoadWindow(R"(<window window_template="framed"/>)");
    const auto& label = window->GetToolTipLabel();
    label->SetPosition(100.5f, 40);
    label->SetSize(50, 20);
    window->UpdateTree();
    // Insets left -3, right -2, top -1, bottom -4 make the background larger.
    const auto& background = window->GetToolTipBackground();
    // 100.5 - 3 is 97.5, and the background is placed at the whole pixel 97. Its size adds both
    // sides: 50 + 3 + 2 = 55 and 20 + 1 + 4 = 25.
    EXPECT_FLOAT_EQ(background->GetX(), 97);
    EXPECT_FLOAT_EQ(background->GetY(), 39);
    EXPECT_EQ(background->GetSize(), (gui::CSizeF{55, 25}));
    core::CPointF origin;
    gui::CSizeF size;
    ASSERT_TRUE(window->GetToolTipBox(origin, size));
    // The box keeps the fraction that the background's position lost.
    EXPECT_EQ(origin, (core::CPointF{97.5f, 39}));
    EXPECT_EQ(size, (gui::CSizeF{55, 25}));
}

// A root window filling a 1920 x 1080 virtual screen holds a moveable
// window of 200 x 100 as its modal child.
class WindowDrag : public Window
{
protected:
    void SetUp() override
    {
        // The base set-up has to run for its hooks and templates, and the renderer needs its size
        // before a drag, since that size is the limit the window is held to.
        Window::SetUp();
        m_Renderer.SetSourceSize(1920, 1080);
        m_Manager.SetRenderer(&m_Renderer);
        m_Root->SetSize(1920, 1080);
        m_Dialog->SetSize(200, 100);
        m_Dialog->SetPosition(300, 200);
        m_Root->OpenModal(m_Dialog);
    }

    // A press at the root's point, moves to the others, a release at the last.
    void Drag(CPoint from, std::initializer_list<CPoint> to)
    {
        // Each mouse event is sent twice, as phase 0 (hit test) and then phase 1 (broadcast), the
        // order in which a window expects them.
        for (int phase : {0, 1})
            m_Root->OnMouseDown(from, 0, 0, phase);
        CPoint last = from;
        for (CPoint point : to)
        {
            for (int phase : {0, 1})
                m_Root->OnMouseMove(point, 0, phase);
            last = point;
        }
        for (int phase : {0, 1})
            m_Root->OnMouseUp(last, 0, 0, phase);
    }

    graphics::CRenderer m_Renderer;
    gui::CGUIManager m_Manager;
    CCountedRef<gui::CBaseWindow> m_Root = Make<gui::CBaseWindow>(Name("root"));
    CCountedRef<gui::CWindow> m_Dialog = Make<gui::CWindow>();
};

TEST_F(WindowDrag, APressOnTheWindowDragsItWithThePointer)
{
    Drag(CPoint{310, 210}, {CPoint{330, 215}, CPoint{350, 260}});
    // The pointer went from (310, 210) to (350, 260), so the window moves by 40 and 50 from (300,
    // 200). The step in between does not add up twice.
    EXPECT_FLOAT_EQ(m_Dialog->GetX(), 340);
    EXPECT_FLOAT_EQ(m_Dialog->GetY(), 250);
    EXPECT_FALSE(m_Dialog->IsDragging());
    // Moves after the release no longer drag.
    m_Root->OnMouseMove(CPoint{0, 0}, 0, 0);
    EXPECT_FLOAT_EQ(m_Dialog->GetX(), 340);
}

TEST_F(WindowDrag, TheWindowStaysOnTheVirtualScreen)
{
    Drag(CPoint{310, 210}, {CPoint{-500, 5000}});
    EXPECT_FLOAT_EQ(m_Dialog->GetX(), 0);
    // The lowest allowed top is 1080 - 100 = 980, which keeps the whole window visible.
    EXPECT_FLOAT_EQ(m_Dialog->GetY(), 980);
    // A window wider than the screen moves only so that it still covers it.
    m_Dialog->SetSize(2000, 100);
    m_Dialog->SetPosition(-40, 0);
    Drag(CPoint{0, 10}, {CPoint{500, 10}});
    EXPECT_FLOAT_EQ(m_Dialog->GetX(), 0);
    Drag(CPoint{0, 10}, {CPoint{-500, 10}});
    // For a width of 2000 the range turns round: x may run from 1920 - 2000 = -80 to 0, so no gap
    // opens at either edge.
    EXPECT_FLOAT_EQ(m_Dialog->GetX(), -80);
}

TEST_F(WindowDrag, NoDragFromATakenPressAFixedWindowOrTheBroadcast)
{
    auto button = Make<CRecordingWidget>("button", 1);
    button->SetSize(50, 50);
    button->takes = true;
    m_Dialog->AddChild(button);
    // The press lands at (10, 10) in the window, inside the 50 x 50 button, which takes it before
    // the window can start a drag.
    Drag(CPoint{310, 210}, {CPoint{400, 400}});
    EXPECT_FLOAT_EQ(m_Dialog->GetX(), 300);

    m_Dialog->CloseChild(button.Get());
    // A closed child leaves at the update, so this must run before the next press for the button
    // to be out of the way.
    m_Dialog->UpdateTree();
    m_Dialog->SetMoveable(false);
    Drag(CPoint{360, 260}, {CPoint{400, 400}});
    EXPECT_FLOAT_EQ(m_Dialog->GetX(), 300);

    m_Dialog->SetMoveable(true);
    // Only the hit test may start a drag. The same point and state give false in the broadcast and
    // true in the hit test, which leaves the phase as the sole difference.
    EXPECT_FALSE(m_Dialog->OnMouseDown(CPoint{60, 60}, 0, 0, gui::kPhaseBroadcast));
    EXPECT_FALSE(m_Dialog->IsDragging());
    EXPECT_TRUE(m_Dialog->OnMouseDown(CPoint{60, 60}, 0, 0, gui::kPhaseHitTest));
    EXPECT_TRUE(m_Dialog->IsDragging());
}

} // namespace
} // namespace mw::test
