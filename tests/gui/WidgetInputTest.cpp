/*
 * Checks how a parent passes mouse and key input to its children. In the hit-test phase, the
 * children under the point are offered the event from the highest layer down until one takes it;
 * in the broadcast phase, position does not matter and event masks decide. Recording widgets write
 * each call to a shared log as name, call, local point and phase, so "high.down(20,20)0" is a
 * press at (20, 20) in phase 0. The tests clear that log after building the tree and compare it
 * after sending one or more events.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/gui/GuiFixtures.h"

namespace mw::test
{
namespace
{

using gui::CPoint;

// The point is inside the widget and its mask has many bits set, yet both phases return false: a
// plain widget only passes input on to children.
TEST(WidgetInput, AWidgetWithoutChildrenTakesNothing)
{
    gui::CWidget widget(Name("lonely"), 1, 0xFFFF);
    widget.SetSize(10, 10);
    for (int phase : {0, 1})
    {
        EXPECT_FALSE(widget.OnMouseMove(CPoint{1, 1}, 0, phase));
        EXPECT_FALSE(widget.OnMouseDown(CPoint{1, 1}, 0, 0, phase));
        EXPECT_FALSE(widget.OnMouseUp(CPoint{1, 1}, 0, 0, phase));
        EXPECT_FALSE(widget.OnMouseDoubleClick(CPoint{1, 1}, 0, phase));
        EXPECT_FALSE(widget.OnMouseWheel(CPoint{1, 1}, 1, 0, phase));
        EXPECT_FALSE(widget.OnPointerEvent5(CPoint{1, 1}, 1.0f, 2, 3, phase));
        EXPECT_FALSE(widget.OnKeyDown('A', 0, 0, phase));
        EXPECT_FALSE(widget.OnChar(u'a', 0, 0, phase));
    }
}

struct HitCase
{
    const char* name;
    // What "high" returns when it is offered the press. "low" keeps the default and refuses, so
    // taken is true only when "high" both is reached and takes it.
    bool highTakes;
    uint32_t highFlags;
    std::vector<std::string> calls;
    bool taken;
};

// Two overlapping children of a 100 x 100 root: "high" (layer 2) at (10, 10)
// and "low" (layer 1) at (20, 20), both 50 x 50; a press at (30, 30).
TEST(WidgetInput, PhaseZeroOffersThePressHighestLayerFirstUntilOneTakesIt)
{
    const std::vector<HitCase> cases = {
        {"the higher refuses, the lower is offered it", false, 0, {"high.down(20,20)0", "low.down(10,10)0"}, false},
        {"the higher takes it", true, 0, {"high.down(20,20)0"}, true},
        {"a disabled child is skipped", true, gui::kFlagDisabled, {"low.down(10,10)0"}, false},
        {"a closing child is skipped", true, gui::kFlagClosing, {"low.down(10,10)0"}, false},
        {"a hidden child still takes input", true, gui::kFlagHidden, {"high.down(20,20)0"}, true},
    };
    for (const HitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        gui::CWidget root(Name("root"), 1, 0);
        root.SetSize(100, 100);
        auto high = Make<CRecordingWidget>("high", 2);
        auto low = Make<CRecordingWidget>("low", 1);
        high->SetPosition(10, 10);
        high->SetSize(50, 50);
        high->takes = c.highTakes;
        high->SetFlags(c.highFlags);
        low->SetPosition(20, 20);
        low->SetSize(50, 50);
        // "low" is added first, so "high" does not owe its place at the front to having been added
        // earlier.
        root.AddChild(low);
        root.AddChild(high);
        Recorded().clear();
        // Each child gets the point relative to its own corner: (30, 30) becomes (20, 20) for
        // "high" and (10, 10) for "low".
        EXPECT_EQ(root.OnMouseDown(CPoint{30, 30}, gui::kButtonLeft, 0, gui::kPhaseHitTest), c.taken);
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST(WidgetInput, PhaseZeroOffersOnlyChildrenUnderThePoint)
{
    gui::CWidget root(Name("root"), 1, 0);
    auto child = Make<CRecordingWidget>("child", 1);
    child->SetPosition(50, 50);
    child->SetSize(10, 10);
    root.AddChild(child);
    Recorded().clear();
    // The child covers x from 50 up to but not including 60, so 49 and 60 both miss it and 59 hits
    // its last column, local 9.
    root.OnMouseMove(CPoint{49, 55}, 0, gui::kPhaseHitTest);
    root.OnMouseMove(CPoint{60, 55}, 0, gui::kPhaseHitTest);
    EXPECT_TRUE(Recorded().empty());
    root.OnMouseMove(CPoint{59, 50}, 0, gui::kPhaseHitTest);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"child.move(9,0)0"}));
}

// root -> container (no own bit) -> leaf (wants presses), beside a child
// that wants nothing and a disabled one that wants presses; none lies under
// the point.
TEST(WidgetInput, PhaseOneReachesEveryEnabledWidgetWhoseMaskHasTheBit)
{
    gui::CWidget root(Name("root"), 1, 0);
    auto container = Make<CRecordingWidget>("container", 3, gui::kEventMouseMove);
    auto leaf = Make<CRecordingWidget>("leaf", 1, gui::kEventMouseDown);
    auto deaf = Make<CRecordingWidget>("deaf", 2, 0);
    auto disabled = Make<CRecordingWidget>("disabled", 1, gui::kEventMouseDown);
    auto underDisabled = Make<CRecordingWidget>("underDisabled", 1, gui::kEventMouseDown);
    container->SetPosition(100, 200);
    leaf->SetPosition(5, 5);
    leaf->takes = true;
    disabled->AddFlags(gui::kFlagDisabled);
    // Although "underDisabled" is enabled and wants presses, it must stay silent: a disabled
    // widget shuts off its whole subtree.
    disabled->AddChild(underDisabled);
    container->AddChild(leaf);
    root.AddChild(container);
    root.AddChild(deaf);
    root.AddChild(disabled);
    Recorded().clear();
    EXPECT_TRUE(root.OnMouseDown(CPoint{0, 0}, gui::kButtonRight, gui::kModShift, gui::kPhaseBroadcast));
    // The leaf sits at 100 + 5, 200 + 5, so the point (0, 0) reaches it as (-105, -205). The
    // container passes the press on without being called, since its own mask lacks that bit.
    ASSERT_EQ(Calls(), (std::vector<std::string>{"leaf.down(-105,-205)1"}));
    EXPECT_EQ(Recorded()[0].code, uint32_t(gui::kButtonRight));
    EXPECT_EQ(Recorded()[0].modifiers, gui::kModShift);

    // The container's own bit is for moves: it gets those itself.
    Recorded().clear();
    // Nobody takes the move, so the result is false. The leaf is not called, because its mask has
    // the press bit only.
    EXPECT_FALSE(root.OnMouseMove(CPoint{0, 0}, 0, gui::kPhaseBroadcast));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"container.move(-100,-200)1"}));
}

TEST(WidgetInput, KeysGoToEveryChildWhoseSubtreeWantsThemWithoutStopping)
{
    gui::CWidget root(Name("root"), 1, 0);
    auto container = Make<CRecordingWidget>("container", 3, 0);
    auto leaf = Make<CRecordingWidget>("leaf", 1, gui::kEventKeyDown);
    auto taker = Make<CRecordingWidget>("taker", 2, gui::kEventKeyDown);
    auto deaf = Make<CRecordingWidget>("deaf", 1, gui::kEventKeyUp);
    taker->takes = true;
    container->AddChild(leaf);
    root.AddChild(container);
    root.AddChild(taker);
    root.AddChild(deaf);
    Recorded().clear();
    // "taker" takes the key, but the result stays false: for keys, being taken is not reported
    // upwards.
    EXPECT_FALSE(root.OnKeyDown(gui::kKeyEnter, gui::kModCtrl, 0x1C0001, 0));
    std::vector<std::string> order;
    for (const SeenCall& call : Recorded())
        order.push_back(call.widget + "." + call.what);
    // The container is called itself although only its child wants the key.
    EXPECT_EQ(order, (std::vector<std::string>{"container.keydown", "leaf.keydown", "taker.keydown"}));
    EXPECT_EQ(leaf->lastKeyData, 0x1C0001u);
    // Index 1 is the leaf's call, so the key code has come through the container unchanged.
    EXPECT_EQ(Recorded()[1].code, uint32_t(gui::kKeyEnter));
}

// A handler that closes a sibling and adds a new child while the parent is
// walking its children must not disturb the walk.
TEST(WidgetInput, HandlersMayChangeTheChildListDuringTheWalk)
{
    class CMeddler : public CRecordingWidget
    {
    public:
        CMeddler() : CRecordingWidget("meddler", 5, gui::kEventMouseDown) {}
        bool OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase) override
        {
            gui::CBaseWidget* parent = GetParent();
            // Twenty additions can make the list move to new storage in the middle of the walk.
            // They have a higher layer than the meddler and want presses, so calls to them would
            // show in the log.
            for (int i = 0; i < 20; ++i)
                parent->AddChild(Make<CRecordingWidget>("added", 9, gui::kEventMouseDown));
            parent->CloseChild(victim);
            // Cleared because the widget may be gone once its parent has closed it.
            victim = nullptr;
            return CRecordingWidget::OnMouseDown(point, button, modifiers, phase);
        }
        gui::CWidget* victim = nullptr;
    };
    gui::CWidget root(Name("root"), 1, 0);
    auto meddler = Make<CMeddler>();
    auto victim = Make<CRecordingWidget>("victim", 1, gui::kEventMouseDown);
    meddler->victim = victim.Get();
    root.AddChild(meddler);
    root.AddChild(victim);
    // Gives up the test's own reference, so that nothing here keeps the victim alive after it is
    // closed.
    victim.Reset();
    Recorded().clear();
    root.OnMouseDown(CPoint{0, 0}, 0, 0, gui::kPhaseBroadcast);
    // The walk saw the list as it was; the closed victim was skipped.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"meddler.down(0,0)1"}));
    root.UpdateTree();
    // The meddler and the twenty added children; the closed victim is out of the list after the
    // tree update.
    EXPECT_EQ(root.GetChildren().size(), 21u);
}

} // namespace
} // namespace mw::test
