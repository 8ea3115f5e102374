/*
 * Checks how the cursor manager turns a chosen cursor id into system calls or a drawn image, with
 * the system side replaced by recording hooks. Choosing an id only stores it; Update or
 * OnSetCursor then applies it, so a test sets the choice, triggers one of them and compares the
 * recorded calls. The records pile up until cleared, which is why they are emptied before a
 * comparison of the whole list. The last test needs no manager and checks the mapping from window
 * pixels to virtual coordinates.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/CursorManager.h"

namespace mw::test
{
namespace
{

using gui::CCursorManager;

// A cursor manager whose system calls are recorded.
struct RecordedCursor
{
    CCursorManager manager;
    bool active = true;
    std::vector<std::string> calls;

    // The hooks keep a pointer to this object, so it must stay where it was built and must not be
    // copied or moved.
    RecordedCursor()
    {
        CCursorManager::SystemHooks hooks;
        // Reads the flag at the time of the call, so a test can switch the window between active
        // and inactive later on.
        hooks.isActive = [this] { return active; };
        hooks.showShape = [this](const CCursorManager::SystemShape& shape) {
            calls.push_back("shape " + std::to_string(uintptr_t(shape.resourceId)));
        };
        hooks.showSystemCursor = [this](bool show) { calls.push_back(show ? "show" : "hide"); };
        hooks.getPointer = [](POINT& client) {
            client = POINT{5, 5};
            return true;
        };
        manager.SetSystemHooks(hooks);
    }
};

TEST(CursorManager, FrameworkCursorsPickTheirSystemShapes)
{
    RecordedCursor cursor;
    const struct
    {
        int32_t id;
        const char* image;
        uintptr_t shape;
    } table[] = {{100, "gui_cursors_pointer", 32512},
                 {101, "gui_cursors_hand", 32649},
                 {102, "gui_cursors_text", 32513},
                 {103, "gui_cursors_hourglass", 32514}};
    EXPECT_EQ(cursor.manager.GetCursor(), 100);
    // This is the index of the last entry, not a count: 3 means four cursors.
    EXPECT_EQ(cursor.manager.GetLastEntry(), 3);
    for (const auto& row : table)
    {
        const CCursorManager::CCursor* entry = cursor.manager.FindEntry(row.id);
        ASSERT_NE(entry, nullptr) << row.id;
        EXPECT_STREQ(entry->imageName.c_str(), row.image);
        // Emptied per row, so the comparison also proves that one Update makes exactly one system
        // call.
        cursor.calls.clear();
        cursor.manager.SetCursor(row.id);
        cursor.manager.Update();
        EXPECT_EQ(cursor.calls, std::vector<std::string>{"shape " + std::to_string(row.shape)}) << row.id;
    }
}

TEST(CursorManager, MovesResetTheChoiceToThePointerUnlessHourglassOrHidden)
{
    RecordedCursor cursor;
    CCursorManager& manager = cursor.manager;
    manager.SetCursor(101);
    // The reset comes with the move itself. A widget that wants another cursor has to choose it
    // again after each move, as the hand does below.
    manager.OnMouseMove({12, 34});
    EXPECT_EQ(manager.GetCursor(), 100);
    EXPECT_EQ(manager.GetMousePosition(), (gui::CPoint{12, 34}));
    // A widget that sets the hand in its move handler keeps it for the frame.
    manager.SetCursor(101);
    manager.Update();
    EXPECT_EQ(cursor.calls.back(), "shape 32649");

    manager.SetCursor(103);
    manager.OnMouseMove({1, 1});
    EXPECT_EQ(manager.GetCursor(), 103);

    // The choice is made before hiding, so it is the hidden state that keeps 102 through the next
    // move.
    manager.SetCursor(102);
    manager.SetCursorHidden(true);
    manager.OnMouseMove({2, 2});
    EXPECT_EQ(manager.GetCursor(), 102);
    cursor.calls.clear();
    manager.Update();
    EXPECT_EQ(cursor.calls, std::vector<std::string>{"hide"});
}

TEST(CursorManager, UnknownIdsKeepTheLastLookAndCustomModeHidesOnlyWhileActive)
{
    RecordedCursor cursor;
    CCursorManager& manager = cursor.manager;
    manager.SetCursor(101);
    manager.Update();
    cursor.calls.clear();
    manager.SetCursor(555);
    manager.Update();
    // An id without an entry makes no system call, so the hand stays on screen even though 555 is
    // stored as the choice.
    EXPECT_TRUE(cursor.calls.empty());
    EXPECT_EQ(manager.GetCursor(), 555);

    manager.SetCursor(101);
    manager.SetCustomCursor(true);
    cursor.active = false;
    manager.Update();
    EXPECT_TRUE(cursor.calls.empty()) << "inactive: the system cursor stays";
    EXPECT_EQ(manager.GetDrawnCursor(), nullptr);
    cursor.active = true;
    manager.Update();
    EXPECT_EQ(cursor.calls, std::vector<std::string>{"hide"});
    // Compares addresses: the drawn cursor is the sprite inside the table entry, not a copy of it.
    EXPECT_EQ(manager.GetDrawnCursor(), &manager.FindEntry(101)->cursorSprite);

    cursor.calls.clear();
    manager.SetCustomCursor(false);
    manager.Update();
    // The id is still 101, but the system cursor was hidden meanwhile, so its shape must be
    // applied again.
    EXPECT_EQ(cursor.calls, std::vector<std::string>{"shape 32649"});
    EXPECT_EQ(manager.GetCursor(), 101);
}

TEST(CursorManager, TheSetCursorMessageReappliesTheCurrentChoice)
{
    RecordedCursor cursor;
    CCursorManager& manager = cursor.manager;
    // A widget chose the text cursor during the move; the system then asks
    // the window for its cursor and would otherwise show its own arrow.
    manager.OnMouseMove({40, 40});
    manager.SetCursor(102);
    // Applies the choice at once, with no Update in between.
    manager.OnSetCursor();
    EXPECT_EQ(cursor.calls, std::vector<std::string>{"shape 32513"});

    cursor.calls.clear();
    manager.SetCursorHidden(true);
    manager.OnSetCursor();
    EXPECT_EQ(cursor.calls, std::vector<std::string>{"hide"});

    // Custom look: the system pointer is kept hidden and the image is drawn.
    cursor.calls.clear();
    // Turned off first, so that the next "hide" can come from the custom look alone.
    manager.SetCursorHidden(false);
    manager.SetCustomCursor(true);
    manager.OnSetCursor();
    EXPECT_EQ(cursor.calls, std::vector<std::string>{"hide"});
    EXPECT_EQ(manager.GetDrawnCursor(), &manager.FindEntry(102)->cursorSprite);
}

TEST(CursorManager, TheTableStopsAtThirtyTwoCursors)
{
    RecordedCursor cursor;
    CCursorManager::CursorTable game;
    for (int i = 0; i < 29; ++i)
        game.entries[size_t(i)].id = 200 + i;
    game.lastEntry = 28;
    // A refused table is still added as far as it fits: ids 200 to 227 take indexes 4 to 31, and
    // 228 would need index 32.
    EXPECT_FALSE(cursor.manager.AddCursors(game)) << "4 + 29 = 33 entries";
    EXPECT_EQ(cursor.manager.GetLastEntry(), 31);
    EXPECT_NE(cursor.manager.FindEntry(227), nullptr);
    EXPECT_EQ(cursor.manager.FindEntry(228), nullptr);
    EXPECT_NE(cursor.manager.FindEntry(100), nullptr);
}

TEST(CursorManager, ClientPointsMapIntoTheViewportOrNowhereInAWindow)
{
    // Viewport 100..900 x 0..600 pixels, 2 pixels per unit.
    const graphics::RectF viewport{100, 0, 800, 600};
    const graphics::Vector2 scale{2, 2};
    const struct
    {
        // The viewport's corner is subtracted and the rest divided by the scale: (500 - 100) / 2 =
        // 200 and 300 / 2 = 150. Fractions are cut off, so (101, 1) gives (0, 0). In full screen a
        // point beyond the far corner ends at the last unit, (399, 299).
        POINT client;
        bool fullscreen;
        bool drawn;
        gui::CPoint at;
    } cases[] = {
        {{500, 300}, false, true, {200, 150}},
        {{101, 1}, false, true, {0, 0}},
        {{50, 300}, false, false, {}},   // in the letterbox bar
        {{950, 300}, false, false, {}},
        {{50, 300}, true, true, {0, 150}},  // full screen: clamped to the edge
        {{950, 700}, true, true, {399, 299}},
    };
    for (const auto& c : cases)
    {
        // Starts at a value no case expects, so a result that was never written would fail the
        // comparison.
        gui::CPoint at{-1, -1};
        EXPECT_EQ(CCursorManager::ClientToVirtual(c.client, viewport, scale, c.fullscreen, at), c.drawn)
            << c.client.x << "," << c.client.y;
        if (c.drawn)
        {
            EXPECT_EQ(at, c.at) << c.client.x << "," << c.client.y;
        }
    }
}

} // namespace
} // namespace mw::test
