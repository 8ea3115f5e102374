// The window's set-cursor message reaches the cursor manager, which shows
// the cursor the widgets chose rather than leaving the system's own.

#include <string>
#include <vector>

#include "gui/CursorManager.h"
#include "tests/app/AppFixture.h"

namespace mw::test
{
namespace
{

using CursorMessage = CAppFixture;

TEST_F(CursorMessage, SetCursorShowsTheChosenCursorAtOnce)
{
    Start();
    gui::CCursorManager& cursors = gui::CCursorManager::GetInstance();
    std::vector<uintptr_t> shapes;
    gui::CCursorManager::SystemHooks hooks;
    hooks.showShape = [&](const gui::CCursorManager::SystemShape& shape) {
        shapes.push_back(uintptr_t(shape.resourceId));
    };
    cursors.SetSystemHooks(hooks);

    cursors.SetCursor(gui::CCursorManager::kText);
    SendMessageW(Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Window()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(shapes, (std::vector<uintptr_t>{uintptr_t(IDC_IBEAM)}));

    cursors.SetCursor(gui::CCursorManager::kPointer);
    cursors.SetSystemHooks({});
}

} // namespace
} // namespace mw::test
