/*
 * Exercises the widget tree with GoogleTest: child order and lookup, hit tests and coordinate
 * conversion, flags, closing, effects, anchoring, event masks. Most tests build a small tree of
 * recording widgets, change it, and compare either its state or the calls noted in the log that
 * Recorded() returns. That log is shared, so a test that reads it clears it once its setup is
 * done. Several changes are deferred: re-sorting after a layer change, removing a closing child
 * and detaching a finished effect are expected only after UpdateTree. Rules with many inputs are
 * held in case tables, and each case gets fresh widgets.
 */
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Matrix3.h"
#include "gui/BaseWindow.h"
#include "gui/LayoutBox.h"
#include "tests/gui/GuiFixtures.h"

namespace mw::test
{
namespace
{

using gui::CPoint;
using misc::CCountedRef;

// Copies the ids front to back into strings of their own, so a result can be compared as a whole
// and does not depend on later changes to the child list.
std::vector<std::string> ChildIds(const gui::CBaseWidget& parent)
{
    std::vector<std::string> ids;
    for (const auto& child : parent.GetChildren())
        ids.emplace_back(static_cast<const char*>(child->GetId().RawChars()));
    return ids;
}

struct OrderCase
{
    const char* name;
    // Children "c0", "c1", ... added in this order with these layers.
    std::vector<uint32_t> layers;
    // Expected ids from the front of the child list to its back.
    std::vector<std::string> order;
    // Expected layers in child list order, not in the order of adding; they differ from the input
    // where a layer of 0 was replaced.
    std::vector<uint32_t> finalLayers;
};

// A new child goes in front of the first one whose layer is not greater than its own. With 3, 1,
// 2, 2 the list grows as c0, then c0 c1, then c0 c2 c1, and the second 2 lands before c2. Layers
// compare as unsigned, so 0xFFFFFFFF is the largest. A layer of 0 is replaced before the child is
// placed: after 0xFFFFFFFF and 5 it becomes 5 and so stands ahead of the existing 5.
TEST(BaseWidget, ChildrenStandInDescendingUnsignedLayerOrder)
{
    const std::vector<OrderCase> cases = {
        {"3, 1, 2 sort to 3, 2, 1", {3, 1, 2}, {"c0", "c2", "c1"}, {3, 2, 1}},
        {"a second 2 goes before the first", {3, 1, 2, 2}, {"c0", "c3", "c2", "c1"}, {3, 2, 2, 1}},
        {"-1 goes before every other", {3, 1, 2, 0xFFFFFFFFu}, {"c3", "c0", "c2", "c1"}, {0xFFFFFFFFu, 3, 2, 1}},
        {"layer 0 in an empty widget becomes 1", {0}, {"c0"}, {1}},
        {"layer 0 borrows the first layer that is not -1", {0xFFFFFFFFu, 5, 0}, {"c0", "c2", "c1"},
         {0xFFFFFFFFu, 5, 5}},
        {"layer 0 under only -1 becomes 1", {0xFFFFFFFFu, 0}, {"c0", "c1"}, {0xFFFFFFFFu, 1}},
    };
    for (const OrderCase& c : cases)
    {
        // Adds the case name to any failure message from this pass of the loop.
        SCOPED_TRACE(c.name);
        CRecordingWidget parent("parent");
        std::vector<CCountedRef<CRecordingWidget>> children;
        for (size_t i = 0; i < c.layers.size(); ++i)
        {
            children.push_back(Make<CRecordingWidget>(("c" + std::to_string(i)).c_str(), c.layers[i]));
            parent.AddChild(children.back());
        }
        EXPECT_EQ(ChildIds(parent), c.order);
        std::vector<uint32_t> layers;
        for (const auto& child : parent.GetChildren())
        {
            layers.push_back(child->GetLayer());
            EXPECT_EQ(child->GetParent(), &parent);
        }
        EXPECT_EQ(layers, c.finalLayers);
    }
}

TEST(BaseWidget, AddingAChildTwiceOrNullKeepsOneEntry)
{
    CRecordingWidget parent("parent");
    auto child = Make<CRecordingWidget>("child", 2);
    parent.AddChild(child);
    parent.AddChild(child);
    parent.AddChild(nullptr);
    EXPECT_EQ(parent.GetChildren().size(), 1u);
    // One reference is the local handle and the other is the parent's single entry; a duplicate
    // entry would make it 3.
    EXPECT_EQ(child->GetRefCount(), 2);
}

// SetLayer leaves the list as it is until UpdateTree. The sort then keeps equal layers in their
// current order, unlike AddChild, which puts a newcomer ahead of its equals: with d at 9 and a at
// 2, the run a, c, b keeps its order behind d.
TEST(BaseWidget, ChangedLayersResortStablyAtTheNextUpdate)
{
    CRecordingWidget parent("parent");
    auto a = Make<CRecordingWidget>("a", 3);
    auto b = Make<CRecordingWidget>("b", 2);
    auto c = Make<CRecordingWidget>("c", 2);
    auto d = Make<CRecordingWidget>("d", 1);
    for (const auto& child : {a, b, c, d})
        parent.AddChild(child);
    ASSERT_EQ(ChildIds(parent), (std::vector<std::string>{"a", "c", "b", "d"}));
    d->SetLayer(9);
    a->SetLayer(2);
    EXPECT_EQ(ChildIds(parent), (std::vector<std::string>{"a", "c", "b", "d"}));
    parent.UpdateTree();
    EXPECT_EQ(ChildIds(parent), (std::vector<std::string>{"d", "a", "c", "b"}));
}

TEST(BaseWidget, FindChildSearchesTheChildrenFirstThenTheirSubtrees)
{
    CRecordingWidget root("root");
    auto near = Make<CRecordingWidget>("near", 1);
    auto deep = Make<CRecordingWidget>("target", 1);
    auto direct = Make<CRecordingWidget>("target", 1);
    near->AddChild(deep);
    root.AddChild(direct);
    // Added last with the same layer, near stands ahead of direct, so a lookup that descended into
    // near first would meet deep before direct.
    root.AddChild(near);
    EXPECT_EQ(root.FindChild(Name("target"), false).Get(), direct.Get());
    EXPECT_EQ(near->FindChild(Name("target"), false).Get(), deep.Get());
    EXPECT_FALSE(root.FindChild(Name("missing"), true));
    // Setting the closing flag directly is enough for the next update to drop the child. After
    // that, false finds nothing among root's own children, while true goes on into near and finds
    // deep.
    direct->AddFlags(gui::kFlagClosing);
    root.UpdateTree();
    EXPECT_EQ(root.FindChild(Name("target"), false).Get(), nullptr);
    EXPECT_EQ(root.FindChild(Name("target"), true).Get(), deep.Get());
}

// A size of 10.9 truncates to 10, so coordinates 0 to 9 hit and 10 is already outside. Negative
// coordinates miss too.
TEST(BaseWidget, HitTestCoversTheSizeTruncatedToWholeUnits)
{
    CRecordingWidget widget("w");
    widget.SetSize(10.9f, 10.9f);
    const struct
    {
        CPoint point;
        bool hit;
    } cases[] = {{{0, 0}, true}, {{9, 9}, true}, {{10, 0}, false}, {{0, 10}, false}, {{-1, 5}, false},
                 {{5, -1}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(widget.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
    // Neither value can be represented as an int, and C++ leaves such a conversion undefined. A
    // widget with this size must simply report no hit.
    widget.SetSize(std::nanf(""), 1e30f);
    EXPECT_FALSE(widget.HitTest(CPoint{0, 0}));
}

struct ConversionCase
{
    const char* name;
    float x, y;
    core::CMatrix3 transform;
    CPoint parent;
    CPoint local;
};

// The position is subtracted first, then the transform is undone, then the result is rounded. For
// scale 2, (16 - 10) / 2 gives 3 and (28 - 20) / 2 gives 4. For scale 4, 5 / 4 is 1.25 and rounds
// to 1. In the quarter turn the float angle is inexact, and rounding absorbs the small error.
TEST(BaseWidget, ParentToLocalTakesHalvesAwayFromZero)
{
    const std::vector<ConversionCase> cases = {
        {"translation", 10, 20, core::MakeIdentityMatrix(), {13, 24}, {3, 4}},
        {"local -0.5 becomes -1", 0.5f, 0, core::MakeIdentityMatrix(), {0, 0}, {-1, 0}},
        {"local 0.5 becomes 1", -0.5f, 0, core::MakeIdentityMatrix(), {0, 0}, {1, 0}},
        {"scale 2", 10, 20, core::MakeScaleMatrix(2, 2), {16, 28}, {3, 4}},
        {"scale 4 rounds 1.25 down", 0, 0, core::MakeScaleMatrix(4, 4), {5, -5}, {1, -1}},
        {"quarter turn", 0, 0, core::MakeRotationMatrix(float(M_PI / 2)), {0, 5}, {5, 0}},
    };
    for (const ConversionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRecordingWidget widget("w");
        widget.SetPosition(c.x, c.y);
        widget.SetTransform(c.transform);
        EXPECT_EQ(widget.ParentToLocal(c.parent), c.local);
    }
    CRecordingWidget scaled("w");
    scaled.SetPosition(10, 20);
    scaled.SetTransform(core::MakeScaleMatrix(2, 2));
    // The way back scales before it adds the position: 3 * 2 + 10 = 16 and 4 * 2 + 20 = 28.
    EXPECT_EQ(scaled.LocalToParent(CPoint{3, 4}), (CPoint{16, 28}));
    scaled.SetSize(5, 5);
    const auto corners = scaled.GetCorners();
    EXPECT_EQ(corners[0], (core::CPointF{10, 20}));
    // Corner 2 lies opposite the position: the size of 5 doubles to 10 on each axis and is added
    // to (10, 20).
    EXPECT_EQ(corners[2], (core::CPointF{20, 30}));
}

// A widget scaled to nothing has no inverse; its conversion must not
// produce garbage points that hit something.
TEST(BaseWidget, AWidgetWithoutInverseTransformIsNeverHit)
{
    gui::CWidget parent(Name("parent"), 0, 0);
    auto flat = Make<CRecordingWidget>("flat", 1, gui::kEventMouseDown);
    flat->SetSize(100, 100);
    // Scaling x by 0 collapses the widget to a line, so the matrix cannot be inverted.
    flat->SetTransform(core::MakeScaleMatrix(0, 1));
    flat->takes = true;
    parent.AddChild(flat);
    EXPECT_EQ(flat->ParentToLocal(CPoint{0, 0}), (CPoint{INT_MIN, INT_MIN}));
    // Both mouse calls below run after this one clear, so the single entry expected later also
    // shows that the hit test phase never reached the child.
    Recorded().clear();
    EXPECT_FALSE(parent.OnMouseDown(CPoint{0, 0}, gui::kButtonLeft, 0, gui::kPhaseHitTest));
    EXPECT_TRUE(parent.OnMouseDown(CPoint{0, 0}, gui::kButtonLeft, 0, gui::kPhaseBroadcast));
    // The broadcast still reaches it, at a point that lies nowhere.
    ASSERT_EQ(Recorded().size(), 1u);
    EXPECT_EQ(Recorded()[0].phase, gui::kPhaseBroadcast);
    EXPECT_EQ(Recorded()[0].point, (CPoint{INT_MIN, INT_MIN}));
}

// The first call reports hidden. The second finds hidden already set and reports only disabled.
// The third clears hidden and leaves disabled untouched, so it reports hidden with 0. The clip bit
// changes as well but leaves no entry in the log.
TEST(BaseWidget, SetFlagsTellsOnlyTheBitsThatChange)
{
    CRecordingWidget widget("w");
    Recorded().clear();
    widget.SetFlags(gui::kFlagHidden | gui::kFlagClip);
    widget.AddFlags(gui::kFlagHidden | gui::kFlagDisabled);
    widget.SetFlags(gui::kFlagDisabled);
    const std::vector<SeenCall> expected = {
        {"w", "hidden", {}, -1, 1}, {"w", "disabled", {}, -1, 1}, {"w", "hidden", {}, -1, 0}};
    EXPECT_EQ(Recorded(), expected);
    EXPECT_EQ(widget.GetFlags(), gui::kFlagDisabled);
}

// Closing takes effect in two steps. CloseChild clears the caller's handle and makes GetSize and
// GetInsets report zero at once, while GetWidth still gives the stored 30 and the child stays in
// the list. UpdateTree then removes it and resets its parent pointer, leaving the local handle as
// the sole reference. A widget that is not a child of this parent is refused with false.
TEST(BaseWidget, AClosingChildTakesNoRoomAndLeavesAtTheNextUpdate)
{
    CRecordingWidget parent("parent");
    parent.SetSize(100, 100);
    auto child = Make<CRecordingWidget>("child", 1);
    child->SetSize(30, 40);
    child->SetInsets(gui::CInsets{1, 2, 3, 4});
    parent.AddChild(child);
    auto stranger = Make<CRecordingWidget>("stranger", 1);
    EXPECT_FALSE(parent.CloseChild(stranger.Get()));

    CCountedRef<gui::CWidget> handle = child;
    EXPECT_TRUE(parent.CloseChild(handle));
    EXPECT_FALSE(handle);
    EXPECT_EQ(child->GetSize(), (gui::CSizeF{0, 0}));
    EXPECT_EQ(child->GetInsets(), gui::CInsets{});
    EXPECT_EQ(child->GetWidth(), 30);
    EXPECT_EQ(parent.GetChildren().size(), 1u);
    Recorded().clear();
    parent.UpdateTree();
    EXPECT_TRUE(parent.GetChildren().empty());
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetRefCount(), 1);
    // A closed widget is not updated on its way out.
    for (const SeenCall& call : Recorded())
        EXPECT_NE(call.widget, "child");
}

// Hidden widgets are still updated. A disabled one skips its own update but still passes the call
// on to its children, which is why grandchild appears and disabled does not.
TEST(BaseWidget, UpdateTreeUpdatesChildrenBeforeParentsAndSkipsOnlyDisabledOwnUpdates)
{
    CRecordingWidget root("root");
    auto hidden = Make<CRecordingWidget>("hidden", 2);
    auto disabled = Make<CRecordingWidget>("disabled", 1);
    auto grandchild = Make<CRecordingWidget>("grandchild", 1);
    hidden->AddFlags(gui::kFlagHidden);
    disabled->AddFlags(gui::kFlagDisabled);
    disabled->AddChild(grandchild);
    root.AddChild(hidden);
    root.AddChild(disabled);
    // The flag changes above are logged too and would otherwise come before the updates.
    Recorded().clear();
    root.UpdateTree();
    std::vector<std::string> order;
    for (const SeenCall& call : Recorded())
        order.push_back(call.widget + "." + call.what);
    EXPECT_EQ(order, (std::vector<std::string>{"hidden.update", "grandchild.update", "root.update"}));
}

// An effect that records its calls.
class CRecordingEffect : public gui::CWidgetEffect
{
public:
    explicit CRecordingEffect(std::vector<std::string>& log) : m_Log(log) {}
    ~CRecordingEffect() override { m_Log.push_back("released"); }
    void Start(gui::CBaseWidget&) override { m_Log.push_back("start"); }
    void Update(gui::CBaseWidget&) override { m_Log.push_back("update"); }

private:
    // Held by reference, so the log must outlive the effect, whose destructor still writes to it.
    std::vector<std::string>& m_Log;
};

TEST(BaseWidget, AFinishedEffectIsDetachedAtTheNextUpdate)
{
    std::vector<std::string> log;
    CRecordingWidget widget("w");
    auto effect = Make<CRecordingEffect>(log);
    widget.AddEffect(effect);
    widget.UpdateTree();
    effect->SetFinished(true);
    // Drops the test's own reference, so that the widget holds the last one and detaching the
    // effect destroys it. The second UpdateTree then logs the release with no further update
    // before it.
    effect.Reset();
    widget.UpdateTree();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "released"}));
}

struct AnchorCase
{
    const char* name;
    uint32_t anchors;
    float oldParentWidth, oldParentHeight;
    float x, y, width, height;
    // The widget after the parent became 200 x 150.
    float newX, newY, newWidth, newHeight;
};

// The child starts with margins of 70 on the right and 60 at the bottom. Anchored on all sides,
// its width becomes 200 - 10 - 70 = 120 and its height 150 - 10 - 60 = 80. Anchored right and
// bottom, it moves to x = 200 - 70 - 20 = 110 and y = 150 - 60 - 30 = 60. Without anchors
// everything scales by 2 across and 1.5 down. An old parent size of 0 would mean dividing by zero,
// so the child stays as it was.
TEST(Widget, AnchoringFollowsTheParentsResize)
{
    using namespace gui;
    const std::vector<AnchorCase> cases = {
        {"left and top keep place and size", kAnchorLeft | kAnchorTop, 100, 100, 10, 10, 20, 30, 10, 10, 20, 30},
        {"all four keep every margin", 15, 100, 100, 10, 10, 20, 30, 10, 10, 120, 80},
        {"none keeps proportions", 0, 100, 100, 10, 10, 20, 30, 20, 15, 40, 45},
        {"right and bottom keep their margins", kAnchorRight | kAnchorBottom, 100, 100, 10, 10, 20, 30, 110, 60,
         20, 30},
        {"a parent without size gives no proportion", 0, 0, 0, 10, 10, 20, 30, 10, 10, 20, 30},
    };
    for (const AnchorCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRecordingWidget parent("parent");
        // The old size is set before the child is added, so the later SetSize is the one resize
        // the child sees.
        parent.SetSize(c.oldParentWidth, c.oldParentHeight);
        auto child = Make<CRecordingWidget>("child", 1);
        child->SetAnchorFlags(c.anchors);
        child->SetPosition(c.x, c.y);
        child->SetSize(c.width, c.height);
        parent.AddChild(child);
        parent.SetSize(200, 150);
        EXPECT_FLOAT_EQ(child->GetX(), c.newX);
        EXPECT_FLOAT_EQ(child->GetY(), c.newY);
        EXPECT_FLOAT_EQ(child->GetWidth(), c.newWidth);
        EXPECT_FLOAT_EQ(child->GetHeight(), c.newHeight);
    }
}

// Counts the resize notifications it gets.
class CResizeCounter : public gui::CWidget
{
public:
    CResizeCounter() : CWidget(core::CFixedString88(), 1, 0) {}
    void OnParentResized(float oldWidth, float oldHeight) override
    {
        ++calls;
        // Passes the call on so that the child still gets the base class's handling of the resize.
        CWidget::OnParentResized(oldWidth, oldHeight);
    }
    int calls = 0;
};

TEST(Widget, OnlyAChangedSizeNotifiesTheChildren)
{
    CRecordingWidget parent("parent");
    parent.SetSize(50, 50);
    auto child = Make<CResizeCounter>();
    parent.AddChild(child);
    parent.SetSize(50, 50);
    EXPECT_EQ(child->calls, 0);
    // A change in width alone is enough, and it brings one call, not one per axis.
    parent.SetSize(60, 50);
    EXPECT_EQ(child->calls, 1);
}

// The two values travel in opposite directions: a parent's event mask takes in the bits of its
// whole subtree, while its own mask stays as constructed, and an absolute position adds up the
// offsets of the ancestors, here 5 + 1 and 6 + 1.
TEST(Widget, EventMaskAndAbsolutePositionGatherTheChainAbove)
{
    auto parent = Make<CRecordingWidget>("parent", 1, gui::kEventKeyDown);
    auto child = Make<CRecordingWidget>("child", 1, gui::kEventMouseMove);
    auto grandchild = Make<CRecordingWidget>("grandchild", 1, gui::kEventWheel);
    child->AddChild(grandchild);
    parent->AddChild(child);
    EXPECT_EQ(parent->GetEventMask(), gui::kEventKeyDown | gui::kEventMouseMove | gui::kEventWheel);
    EXPECT_EQ(parent->GetOwnEventMask(), gui::kEventKeyDown);
    EXPECT_EQ(grandchild->GetAbsolutePosition(false), (core::CPointF{0, 0}));
    child->SetPosition(5, 6);
    grandchild->SetPosition(1, 1);
    EXPECT_EQ(grandchild->GetAbsolutePosition(true), (core::CPointF{6, 7}));
}

} // namespace
} // namespace mw::test
