/*
 * Checks the Win32 cursor functions against the SDL state behind them: handles, visibility,
 * position and confinement. The fixture supplies the window and message helpers, and the position
 * test drains the queue before moving the pointer so that only the resulting message is left.
 */
#include "platform/win32/Cursor.h"
#include "platform/win32/Input.h"
#include "platform/win32/Module.h"
#include "tests/platform/WindowFixture.h"

namespace mw::test
{
namespace
{

using Cursor = CWindowFixture;

TEST_F(Cursor, SystemCursorsAreSharedAndResourcesDoNotExist)
{
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), hand);
    for (LPCWSTR id : {IDC_ARROW, IDC_IBEAM, IDC_WAIT})
    {
        HCURSOR other = LoadCursorW(nullptr, id);
        EXPECT_NE(other, nullptr);
        EXPECT_NE(other, hand);
    }
    // Clears the error first, so the code read below must come from the failed load.
    SetLastError(0);
    EXPECT_EQ(LoadCursorW(GetModuleHandleW(nullptr), u"MY_CURSOR"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_EQ(LoadIconW(nullptr, IDI_APPLICATION), nullptr);
}

TEST_F(Cursor, SetCursorAndShowCursorDecideWhatIsShown)
{
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    SetCursor(arrow);
    EXPECT_EQ(GetCursor(), arrow);
    // SetCursor() returns the cursor it replaces, which lets a caller restore it later.
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // No cursor hides the pointer; setting one shows it again.
    EXPECT_EQ(SetCursor(nullptr), wait);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    SetCursor(arrow);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // The display count: hidden below 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    // Visibility follows the count and not the last argument: after two hides, one show only
    // brings it from -2 to -1, still hidden.
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(Cursor, PositionIsInScreenPixelsAndMovesThePointer)
{
    HWND window = Create(kWindowed, RECT{100, 50, 420, 290});
    Drain();
    ASSERT_TRUE(SetCursorPos(130, 70));
    POINT point{};
    // The window's client area starts at (100, 50), so screen point (130, 70) reaches it as (30,
    // 20), and client point (7, 8) reads back as (107, 58).
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, 130);
    EXPECT_EQ(point.y, 70);
    // The pointer really moved: the window hears of it at its client point.
    std::vector<MSG> taken = DrainWithoutPaint();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(taken[0].lParam, MAKELPARAM(30, 20));
    // Events move it too.
    Push(Motion(window, 7, 8));
    DrainWithoutPaint();
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, 107);
    EXPECT_EQ(point.y, 58);
    EXPECT_FALSE(GetCursorPos(nullptr));

    RECT inside{110, 60, 200, 100};
    EXPECT_TRUE(ClipCursor(&inside));
    // SDL confines in window coordinates: 110 - 100 and 60 - 50 give the corner, 200 - 110 and 100
    // - 60 the size. A null rectangle lifts the confinement.
    const SDL_Rect* confined = SDL_GetWindowMouseRect(platform::CWindowTable::Get().Find(window)->sdl);
    ASSERT_NE(confined, nullptr);
    EXPECT_EQ(confined->x, 10);
    EXPECT_EQ(confined->y, 10);
    EXPECT_EQ(confined->w, 90);
    EXPECT_EQ(confined->h, 40);
    EXPECT_TRUE(ClipCursor(nullptr));
    EXPECT_EQ(SDL_GetWindowMouseRect(platform::CWindowTable::Get().Find(window)->sdl), nullptr);
}

} // namespace
} // namespace mw::test
