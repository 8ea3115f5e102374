/*
 * Feeds made-up SDL events into the queue and checks the Win32 messages that come out, their order
 * and their parameters. A typical test creates a window, drains what creation queued, pushes
 * events and then takes messages, either comparing them directly or dispatching them to the window
 * procedure, whose calls the fixture records in Seen(). Key and button state follows the events
 * and outlives a single window, so tests mostly release what they press. Later tests cover
 * capture, queue priority, nested pumping, default processing, broadcasts and display changes.
 */
#include <climits>

#include "platform/sdl/SdlMessageQueue.h"
#include "platform/win32/Display.h"
#include "platform/win32/Input.h"
#include "tests/platform/WindowFixture.h"

namespace mw::test
{
namespace
{

// Marks an lParam that is not compared. It lies outside the 32-bit values used in the table, so it
// cannot be mistaken for one.
constexpr LPARAM kAnyLParam = INTPTR_MIN;

struct Expected
{
    UINT message;
    WPARAM wParam;
    // Leaving out the third value in a table entry therefore checks only the message and wParam.
    LPARAM lParam = kAnyLParam;
};

struct EventCase
{
    const char* name;
    // A function rather than a ready list, because the events need the handle of a window that
    // exists only once the test runs.
    std::function<std::vector<SDL_Event>(HWND)> events;
    std::vector<Expected> expected;
    // Chooses the window class, which matters for double clicks: they are reported only to a class
    // with CS_DBLCLKS.
    const char16_t* className = CWindowFixture::kClassName;
};

using Messages = CWindowFixture;

// The window's client area is 320x240 at (100, 50) on the screen.
const std::vector<EventCase>& EventCases()
{
    using F = CWindowFixture;
    // Built on the first call and kept, so the returned reference stays valid. In the text case
    // the last four bytes are U+1F600: less 0x10000 that is 0xF600, whose upper ten bits 0x3D give
    // 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    static const std::vector<EventCase> cases = {
        {"focus gained then lost",
         [](HWND w) {
             return std::vector<SDL_Event>{F::WindowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED),
                                           F::WindowEvent(w, SDL_WINDOWEVENT_FOCUS_LOST)};
         },
         {{WM_ACTIVATEAPP, TRUE, 0}, {WM_ACTIVATEAPP, FALSE, 0}}},
        {"minimised",
         [](HWND w) { return std::vector<SDL_Event>{F::WindowEvent(w, SDL_WINDOWEVENT_MINIMIZED)}; },
         {{WM_SIZE, SIZE_MINIMIZED, 0}}},
        {"minimised then restored",
         [](HWND w) {
             // Restoring reports the client size again, width in the low word and height in the
             // high word. Minimising reports 0 instead of a size.
             return std::vector<SDL_Event>{F::WindowEvent(w, SDL_WINDOWEVENT_MINIMIZED),
                                           F::WindowEvent(w, SDL_WINDOWEVENT_RESTORED)};
         },
         {{WM_SIZE, SIZE_MINIMIZED, 0}, {WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 240)}}},
        {"maximised", [](HWND w) { return std::vector<SDL_Event>{F::WindowEvent(w, SDL_WINDOWEVENT_MAXIMIZED)}; },
         {{WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(320, 240)}}},
        {"resized once per new size",
         [](HWND w) {
             // The repeated event carries the same size, so it must not add a second WM_SIZE.
             return std::vector<SDL_Event>{F::WindowEvent(w, SDL_WINDOWEVENT_SIZE_CHANGED, 500, 400),
                                           F::WindowEvent(w, SDL_WINDOWEVENT_SIZE_CHANGED, 500, 400)};
         },
         {{WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 400)}}},
        {"close request", [](HWND w) { return std::vector<SDL_Event>{F::WindowEvent(w, SDL_WINDOWEVENT_CLOSE)}; },
         {{WM_CLOSE, 0, 0}}},
        {"quit", [](HWND) { return std::vector<SDL_Event>{F::Quit()}; }, {{WM_CLOSE, 0, 0}}},
        {"letter key with scan code and release bits",
         [](HWND w) {
             // In 0x001E0001 the low word is the repeat count 1 and bits 16 to 23 hold scan code
             // 0x1E. A release also sets bits 30 and 31, giving 0xC01E0001. In the next case the Q
             // position types an "a": wParam follows the layout and becomes 'A', while the scan
             // code stays that of the position, 0x10.
             return std::vector<SDL_Event>{F::Key(w, true, SDL_SCANCODE_A, SDLK_a),
                                           F::Key(w, false, SDL_SCANCODE_A, SDLK_a)};
         },
         {{WM_KEYDOWN, 'A', 0x001E0001}, {WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u)}}},
        {"letters follow the layout",
         [](HWND w) { return std::vector<SDL_Event>{F::Key(w, true, SDL_SCANCODE_Q, SDLK_a),
                                                    F::Key(w, false, SDL_SCANCODE_Q, SDLK_a)}; },
         {{WM_KEYDOWN, 'A', 0x00100001}, {WM_KEYUP, 'A', kAnyLParam}}},
        {"function key, shift and extended arrow",
         [](HWND w) {
             // Left Shift arrives as the general VK_SHIFT. The arrow's 0x014B0001 is scan code
             // 0x4B plus bit 24, the flag for extended keys, which tells it from the keypad key
             // with the same scan code.
             return std::vector<SDL_Event>{
                 F::Key(w, true, SDL_SCANCODE_F1, SDLK_F1),     F::Key(w, false, SDL_SCANCODE_F1, SDLK_F1),
                 F::Key(w, true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), F::Key(w, false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT),
                 F::Key(w, true, SDL_SCANCODE_LEFT, SDLK_LEFT), F::Key(w, false, SDL_SCANCODE_LEFT, SDLK_LEFT)};
         },
         {{WM_KEYDOWN, VK_F1, 0x003B0001},
          {WM_KEYUP, VK_F1},
          {WM_KEYDOWN, VK_SHIFT, 0x002A0001},
          {WM_KEYUP, VK_SHIFT},
          {WM_KEYDOWN, VK_LEFT, 0x014B0001},
          {WM_KEYUP, VK_LEFT}}},
        {"keypad by num lock",
         [](HWND w) {
             // The same physical key is pressed twice: with Num Lock it is the digit, without it
             // the arrow.
             return std::vector<SDL_Event>{F::Key(w, true, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM),
                                           F::Key(w, false, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM),
                                           F::Key(w, true, SDL_SCANCODE_KP_8, SDLK_UP),
                                           F::Key(w, false, SDL_SCANCODE_KP_8, SDLK_UP)};
         },
         {{WM_KEYDOWN, VK_NUMPAD8}, {WM_KEYUP, VK_NUMPAD8}, {WM_KEYDOWN, VK_UP}, {WM_KEYUP, VK_UP}}},
        {"alt combination is a system key",
         [](HWND w) {
             // Bit 29 says that Alt is down: X pressed is 0x20000000 + 0x002D0001, and its release
             // adds bits 30 and 31 to make 0xE02D0001. Alt's own release has bit 29 clear, since
             // Alt is up by then, but is still a WM_SYSKEYUP.
             return std::vector<SDL_Event>{F::Key(w, true, SDL_SCANCODE_LALT, SDLK_LALT),
                                           F::Key(w, true, SDL_SCANCODE_X, SDLK_x, KMOD_LALT),
                                           F::Key(w, false, SDL_SCANCODE_X, SDLK_x, KMOD_LALT),
                                           F::Key(w, false, SDL_SCANCODE_LALT, SDLK_LALT)};
         },
         {{WM_SYSKEYDOWN, VK_MENU, 0x20380001},
          {WM_SYSKEYDOWN, 'X', 0x202D0001},
          {WM_SYSKEYUP, 'X', static_cast<LPARAM>(0xE02D0001u)},
          {WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xC0380001u)}}},
        {"ctrl+alt+P is an ordinary key",
         [](HWND w) {
             // With Ctrl held, Alt no longer makes system keys, so these come as WM_KEYDOWN and
             // WM_KEYUP. Bit 29 is still set while Alt is down, as in 0x20190001 for P.
             return std::vector<SDL_Event>{
                 F::Key(w, true, SDL_SCANCODE_LCTRL, SDLK_LCTRL),  F::Key(w, true, SDL_SCANCODE_LALT, SDLK_LALT),
                 F::Key(w, true, SDL_SCANCODE_P, SDLK_p),          F::Key(w, false, SDL_SCANCODE_P, SDLK_p),
                 F::Key(w, false, SDL_SCANCODE_LALT, SDLK_LALT),   F::Key(w, false, SDL_SCANCODE_LCTRL, SDLK_LCTRL)};
         },
         {{WM_KEYDOWN, VK_CONTROL, 0x001D0001},
          {WM_KEYDOWN, VK_MENU, 0x20380001},
          {WM_KEYDOWN, 'P', 0x20190001},
          {WM_KEYUP, 'P'},
          {WM_KEYUP, VK_MENU},
          {WM_KEYUP, VK_CONTROL}}},
        {"F10 is a system key",
         [](HWND w) {
             // F10 is a system key even without Alt, so bit 29 stays clear in 0x00440001.
             return std::vector<SDL_Event>{F::Key(w, true, SDL_SCANCODE_F10, SDLK_F10),
                                           F::Key(w, false, SDL_SCANCODE_F10, SDLK_F10)};
         },
         {{WM_SYSKEYDOWN, VK_F10, 0x00440001}, {WM_SYSKEYUP, VK_F10}}},
        {"text as UTF-16 units, surrogate pair high first",
         [](HWND w) { return std::vector<SDL_Event>{F::Text(w, "a\xC3\xA9\xF0\x9F\x98\x80")}; },
         {{WM_CHAR, u'a'}, {WM_CHAR, 0xE9}, {WM_CHAR, 0xD83D}, {WM_CHAR, 0xDE00}}},
        {"double click reads down, up, double click, up",
         [](HWND w) {
             // SDL counts the clicks 1, 2, 3. The second press becomes the double click, and the
             // third starts over as a plain press. A press includes its own button in wParam; a
             // release no longer does.
             return std::vector<SDL_Event>{F::Button(w, true, SDL_BUTTON_LEFT, 10, 20, 1),
                                           F::Button(w, false, SDL_BUTTON_LEFT, 10, 20, 1),
                                           F::Button(w, true, SDL_BUTTON_LEFT, 10, 20, 2),
                                           F::Button(w, false, SDL_BUTTON_LEFT, 10, 20, 2),
                                           F::Button(w, true, SDL_BUTTON_LEFT, 10, 20, 3),
                                           F::Button(w, false, SDL_BUTTON_LEFT, 10, 20, 3)};
         },
         {{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20)},
          {WM_LBUTTONUP, 0, MAKELPARAM(10, 20)},
          {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 20)},
          {WM_LBUTTONUP, 0, MAKELPARAM(10, 20)},
          {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20)},
          {WM_LBUTTONUP, 0, MAKELPARAM(10, 20)}},
         CWindowFixture::kDoubleClickClassName},
        {"no double clicks without CS_DBLCLKS",
         [](HWND w) {
             // The click count reaches 2 here as well, but the default class lacks the style, so
             // the second press stays an ordinary WM_LBUTTONDOWN.
             return std::vector<SDL_Event>{F::Button(w, true, SDL_BUTTON_LEFT, 1, 2, 1),
                                           F::Button(w, false, SDL_BUTTON_LEFT, 1, 2, 1),
                                           F::Button(w, true, SDL_BUTTON_LEFT, 1, 2, 2),
                                           F::Button(w, false, SDL_BUTTON_LEFT, 1, 2, 2)};
         },
         {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}, {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}}},
        {"right and middle buttons",
         [](HWND w) {
             // wParam gives the buttons held after the event, so the middle press reports both
             // buttons and the middle release leaves only the right one.
             return std::vector<SDL_Event>{F::Button(w, true, SDL_BUTTON_RIGHT, 3, 4),
                                           F::Button(w, true, SDL_BUTTON_MIDDLE, 3, 4),
                                           F::Button(w, false, SDL_BUTTON_MIDDLE, 3, 4),
                                           F::Button(w, false, SDL_BUTTON_RIGHT, 3, 4)};
         },
         {{WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4)},
          {WM_MBUTTONDOWN, MK_RBUTTON | MK_MBUTTON},
          {WM_MBUTTONUP, MK_RBUTTON},
          {WM_RBUTTONUP, 0}}},
        {"move with shift held",
         [](HWND w) {
             // MK_SHIFT on the move comes from the earlier key event. The release at the end keeps
             // Shift from leaking into the next case.
             return std::vector<SDL_Event>{F::Key(w, true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), F::Motion(w, 30, 40),
                                           F::Key(w, false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT)};
         },
         {{WM_KEYDOWN, VK_SHIFT}, {WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(30, 40)}, {WM_KEYUP, VK_SHIFT}}},
        {"wheel notches of 120 at a screen point",
         [](HWND w) {
             // The high word is notches times 120, so half a notch gives 60, and the reversed flag
             // turns 1 into -120. Unlike the other mouse messages, lParam is in screen
             // coordinates: 100 + 5 and 50 + 6 give (105, 56).
             return std::vector<SDL_Event>{F::Wheel(w, 1, 5, 6), F::Wheel(w, -2, 5, 6), F::Wheel(w, 1, 5, 6, true),
                                           F::Wheel(w, 0.5f, 5, 6)};
         },
         {{WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(105, 56)},
          {WM_MOUSEWHEEL, MAKEWPARAM(0, -240), MAKELPARAM(105, 56)},
          {WM_MOUSEWHEEL, MAKEWPARAM(0, -120), MAKELPARAM(105, 56)},
          {WM_MOUSEWHEEL, MAKEWPARAM(0, 60), MAKELPARAM(105, 56)}}},
    };
    return cases;
}

TEST_F(Messages, SdlEventsBecomeTheMessagesWindowsSends)
{
    for (const EventCase& test : EventCases())
    {
        SCOPED_TRACE(test.name);
        // A fresh window per case resets size and class, but not the key and button state; that
        // works because each case releases what it presses. The edges give 420 - 100 = 320 by 290
        // - 50 = 240, the size the table expects.
        HWND window = Create(kWindowed, RECT{100, 50, 420, 290}, test.className);
        DrainWithoutPaint();
        for (const SDL_Event& event : test.events(window))
            Push(event);
        std::vector<MSG> taken = DrainWithoutPaint();
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(taken.size(), test.expected.size());
        for (size_t i = 0; i < taken.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(taken[i].hwnd, window);
            EXPECT_EQ(taken[i].message, test.expected[i].message);
            EXPECT_EQ(taken[i].wParam, test.expected[i].wParam);
            if (test.expected[i].lParam != kAnyLParam)
            {
                // Only the low 32 bits count, so it makes no difference whether a value with bit
                // 31 set, such as 0xC01E0001, was sign-extended.
                EXPECT_EQ(static_cast<DWORD>(taken[i].lParam), static_cast<DWORD>(test.expected[i].lParam));
            }
        }
        DestroyWindow(window);
    }
}

TEST_F(Messages, KeyStateIsThatOfTheMessageBeingHandled)
{
    HWND window = Create();
    DrainWithoutPaint();
    // The toggle bit depends on earlier presses of P, so its starting value is remembered instead
    // of being taken as 0.
    int toggledBefore = GetKeyState('P') & 1;
    Push(Key(window, true, SDL_SCANCODE_LCTRL, SDLK_LCTRL));
    Push(Key(window, true, SDL_SCANCODE_LALT, SDLK_LALT));
    Push(Key(window, true, SDL_SCANCODE_P, SDLK_p));
    Push(Key(window, false, SDL_SCANCODE_P, SDLK_p));
    Push(Key(window, false, SDL_SCANCODE_LALT, SDLK_LALT));
    Push(Key(window, false, SDL_SCANCODE_LCTRL, SDLK_LCTRL));

    // All six events are already translated when the first message is
    // taken, yet each message sees the keys as they were when it was sent.
    MSG msg;
    bool sawP = false;
    while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
    {
        // P is looked for as WM_KEYDOWN, not WM_SYSKEYDOWN, because Ctrl is held together with
        // Alt.
        if (msg.message == WM_KEYDOWN && msg.wParam == 'P')
        {
            sawP = true;
            // Even the async state must follow the message just taken. If it followed the pushed
            // events, both keys would already read as released.
            EXPECT_TRUE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
            EXPECT_TRUE(GetAsyncKeyState(VK_MENU) & 0x8000);
            // The result is a signed 16-bit value, so "below zero" is the same test as bit 0x8000.
            // Only the left key was pressed, hence the right one must read as up.
            EXPECT_TRUE(GetKeyState(VK_LCONTROL) < 0);
            EXPECT_FALSE(GetKeyState(VK_RCONTROL) < 0);
            EXPECT_TRUE(GetKeyState('P') < 0);
        }
    }
    // Without this the checks inside the loop could be skipped and the test would still pass.
    EXPECT_TRUE(sawP);
    EXPECT_FALSE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);
    // Each press toggles the key's low bit.
    EXPECT_NE(GetKeyState('P') & 1, toggledBefore);
}

TEST_F(Messages, TranslateMessageAddsTheCharactersSdlTextLacks)
{
    struct CharCase
    {
        const char* name;
        std::vector<SDL_Event> presses;
        UINT message;
        WPARAM character;
    };
    HWND window = Create();
    // Built after the window, since the events hold its handle. Ctrl+C gives 3 because control
    // characters keep the low five bits of the letter: 0x43 & 0x1F is 3.
    const std::vector<CharCase> cases = {
        {"backspace", {Key(window, true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE)}, WM_CHAR, 0x08},
        {"enter", {Key(window, true, SDL_SCANCODE_RETURN, SDLK_RETURN)}, WM_CHAR, 0x0D},
        {"escape", {Key(window, true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)}, WM_CHAR, 0x1B},
        {"ctrl+C", {Key(window, true, SDL_SCANCODE_LCTRL, SDLK_LCTRL), Key(window, true, SDL_SCANCODE_C, SDLK_c)},
         WM_CHAR, 0x03},
        {"alt+F", {Key(window, true, SDL_SCANCODE_LALT, SDLK_LALT), Key(window, true, SDL_SCANCODE_F, SDLK_f)},
         WM_SYSCHAR, 'f'},
    };
    for (const CharCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        DrainWithoutPaint();
        for (const SDL_Event& press : test.presses)
            Push(press);
        std::vector<MSG> characters;
        MSG msg;
        // A character added by TranslateMessage is queued, so it is picked up by a later round of
        // this same loop.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
                characters.push_back(msg);
            // Keeps the loop finite, as an unpainted window would go on producing WM_PAINT.
            if (msg.message == WM_PAINT)
                ValidateRect(msg.hwnd, nullptr);
        }
        // Exactly one: the press of Ctrl or Alt on its own must not yield a character.
        ASSERT_EQ(characters.size(), 1u);
        EXPECT_EQ(characters[0].message, test.message);
        EXPECT_EQ(characters[0].wParam, test.character);
        // Release what was pressed.
        for (const SDL_Event& press : test.presses)
            Push(Key(window, false, press.key.keysym.scancode, press.key.keysym.sym));
    }
    // Takes the releases pushed by the last case; those of earlier cases are taken at the top of
    // the loop.
    DrainWithoutPaint();
    // A plain letter's character comes from SDL's text, not from translation.
    Push(Key(window, true, SDL_SCANCODE_A, SDLK_a));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    TranslateMessage(&msg);
    // If translation also made a character here, typed letters would appear twice.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));
}

TEST_F(Messages, AltAloneOrF10SendsKeyMenuAndAltF4Closes)
{
    HWND window = Create();
    // Dispatching matters here: the key messages must reach the window procedure for default
    // processing to turn them into system commands.
    auto pumpAndDispatch = [] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    };
    auto keyMenus = [] {
        std::vector<LPARAM> menus;
        // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
        // before comparing. The lParam kept is the menu letter, or 0 when no letter was pressed.
        for (const SeenMessage& seen : Seen())
            if (seen.message == WM_SYSCOMMAND && (seen.wParam & 0xFFF0) == SC_KEYMENU)
                menus.push_back(seen.lParam);
        return menus;
    };
    pumpAndDispatch();
    // Forgets what the window received while it was created.
    Seen().clear();

    Push(Key(window, true, SDL_SCANCODE_LALT, SDLK_LALT));
    Push(Key(window, false, SDL_SCANCODE_LALT, SDLK_LALT));
    Push(Key(window, true, SDL_SCANCODE_F10, SDLK_F10));
    Push(Key(window, false, SDL_SCANCODE_F10, SDLK_F10));
    pumpAndDispatch();
    // One entry for Alt pressed and released alone, one for F10.
    EXPECT_EQ(keyMenus(), (std::vector<LPARAM>{0, 0}));

    // Alt with a letter picks a menu entry by the letter instead.
    Seen().clear();
    Push(Key(window, true, SDL_SCANCODE_LALT, SDLK_LALT));
    Push(Key(window, true, SDL_SCANCODE_G, SDLK_g));
    Push(Key(window, false, SDL_SCANCODE_G, SDLK_g));
    Push(Key(window, false, SDL_SCANCODE_LALT, SDLK_LALT));
    pumpAndDispatch();
    // Just one entry: because G came in between, the release of Alt must not add a further entry
    // with 0.
    EXPECT_EQ(keyMenus(), (std::vector<LPARAM>{'g'}));

    Push(Key(window, true, SDL_SCANCODE_LALT, SDLK_LALT));
    Push(Key(window, true, SDL_SCANCODE_F4, SDLK_F4));
    pumpAndDispatch();
    // The close request ran through default processing, which destroyed the window during the
    // dispatch.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(CountSeen(WM_CLOSE), 1u);
    // The window is gone, so the releases carry no window. They are still pushed so that Alt and
    // F4 do not stay down for later tests.
    Push(Key(nullptr, false, SDL_SCANCODE_F4, SDLK_F4));
    Push(Key(nullptr, false, SDL_SCANCODE_LALT, SDLK_LALT));
    pumpAndDispatch();
}

TEST_F(Messages, MouseMovesCollapseUntilSomethingElseIsQueued)
{
    HWND window = Create();
    DrainWithoutPaint();
    Push(Motion(window, 1, 1));
    Push(Motion(window, 2, 2));
    Push(Motion(window, 3, 3));
    // The press stands between the two runs of moves, so the later ones may not merge into the
    // earlier.
    Push(Button(window, true, SDL_BUTTON_LEFT, 3, 3));
    Push(Motion(window, 4, 4));
    Push(Motion(window, 5, 5));
    std::vector<MSG> taken = DrainWithoutPaint();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, WM_MOUSEMOVE);
    // Three moves became one, holding the last position.
    EXPECT_EQ(taken[0].lParam, MAKELPARAM(3, 3));
    EXPECT_EQ(taken[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(taken[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(taken[2].lParam, MAKELPARAM(5, 5));
    EXPECT_EQ(taken[2].wParam, MK_LBUTTON);
    // pt is in screen coordinates: the client point (5, 5) plus the window's origin (100, 50).
    EXPECT_EQ(taken[2].pt.x, 105);
    EXPECT_EQ(taken[2].pt.y, 55);
    // Each move and press taken asked the window for its cursor first.
    EXPECT_EQ(CountSeen(WM_SETCURSOR), 3u);
    // The reference points into the recorded list, so it is read before more messages are taken.
    // The low word is the hit-test result and the high word is the message that caused the
    // request.
    const SeenMessage& setCursor = Seen().back();
    EXPECT_EQ(setCursor.message, WM_SETCURSOR);
    EXPECT_EQ(setCursor.lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    Push(Button(window, false, SDL_BUTTON_LEFT, 5, 5));
    DrainWithoutPaint();
}

TEST_F(Messages, CaptureRoutesMouseMessagesAndSkipsSetCursor)
{
    HWND first = Create(kWindowed, RECT{100, 50, 420, 290});
    HWND second = Create(kWindowed, RECT{500, 50, 820, 290});
    DrainWithoutPaint();
    // SetCapture returns the previous holder, which is none here.
    EXPECT_EQ(SetCapture(first), nullptr);
    EXPECT_EQ(GetCapture(), first);
    Seen().clear();
    Push(Motion(second, 10, 20));
    // A release without a press is enough, as only the routing is tested.
    Push(Button(second, false, SDL_BUTTON_LEFT, 10, 20));
    std::vector<MSG> taken = DrainWithoutPaint();
    ASSERT_EQ(taken.size(), 2u);
    // (510, 70) on the screen is (410, 20) in the capturing window.
    EXPECT_EQ(taken[0].hwnd, first);
    // The x value lies beyond the 320-wide client area: captured coordinates are not clipped to
    // the window.
    EXPECT_EQ(taken[0].lParam, MAKELPARAM(410, 20));
    EXPECT_EQ(taken[1].hwnd, first);
    EXPECT_EQ(taken[1].message, WM_LBUTTONUP);
    EXPECT_EQ(CountSeen(WM_SETCURSOR), 0u);

    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_FALSE(Seen().empty());
    // Already recorded although nothing was pumped, so it is sent directly and not queued.
    EXPECT_EQ(Seen().back().message, WM_CAPTURECHANGED);
    EXPECT_EQ(Seen().back().hwnd, first);
    Push(Motion(second, 10, 20));
    taken = DrainWithoutPaint();
    ASSERT_EQ(taken.size(), 1u);
    // Without capture the same event goes to the window under the pointer, in that window's own
    // coordinates.
    EXPECT_EQ(taken[0].hwnd, second);
    EXPECT_EQ(taken[0].lParam, MAKELPARAM(10, 20));
    // Capturing a window that does not exist changes nothing.
    EXPECT_EQ(SetCapture(reinterpret_cast<HWND>(uintptr_t(999999))), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Messages, QueueOrderIsPostedInputQuitPaint)
{
    HWND window = Create();
    DrainWithoutPaint();
    // Makes a WM_PAINT due before anything else, though it must come out last.
    InvalidateRect(window, nullptr, FALSE);
    DWORD before = GetTickCount();
    // Input and quit are queued before the posted messages, so the order checked below shows
    // priority and not arrival.
    Push(Key(window, true, SDL_SCANCODE_B, SDLK_b));
    PostQuitMessage(7);
    ASSERT_TRUE(PostMessageW(window, WM_USER + 1, 11, 22));
    // With no window the message goes to the thread and is taken with a null hwnd.
    ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 2, 0, 0));

    MSG msg;
    std::vector<UINT> order;
    // The limit of five is needed because WM_PAINT would keep coming back.
    for (int i = 0; i < 5 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
    {
        order.push_back(msg.message);
        // The subtraction is unsigned, so a time earlier than the start wraps to a huge number and
        // fails, while a tick counter that rolls over in between still gives a small difference.
        EXPECT_LE(msg.time - before, 5000u);
        if (msg.message == WM_QUIT)
        {
            EXPECT_EQ(msg.wParam, 7u);
        }
        if (msg.message == WM_USER + 2)
        {
            EXPECT_EQ(msg.hwnd, nullptr);
        }
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_KEYDOWN, WM_QUIT, WM_PAINT}));
    // WM_PAINT stays until the window is painted.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    // The window procedure paints here, which ends the repeated WM_PAINT.
    DispatchMessageW(&msg);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

    // Filters by window and by range; PM_NOREMOVE leaves the message.
    PostMessageW(window, WM_USER + 3, 0, 0);
    // A window of -1 selects only messages posted to no window, so the one waiting for this window
    // is not matched.
    EXPECT_FALSE(PeekMessageW(&msg, reinterpret_cast<HWND>(static_cast<intptr_t>(-1)), 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&msg, window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_TRUE(PeekMessageW(&msg, window, WM_USER, WM_USER + 5, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessageW(&msg, window, WM_USER, WM_USER + 5, PM_REMOVE));
    // The message was removed by the previous call, after PM_NOREMOVE had left it in place.
    EXPECT_FALSE(PeekMessageW(&msg, window, 0, 0, PM_REMOVE));
    Push(Key(window, false, SDL_SCANCODE_B, SDLK_b));
    DrainWithoutPaint();
    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(uintptr_t(999999)), WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(Messages, NestedDispatchLeavesTheOuterMessageIntact)
{
    HWND window = Create();
    Drain();
    std::vector<std::string> trace;
    // Returning true means the hook has handled the message and result is the answer; false leaves
    // it to the rest of the procedure.
    OnMessage() = [&trace](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message == WM_CLOSE)
        {
            trace.push_back("close in");
            // A handler that pumps the queue itself (as a modal loop does).
            MSG inner;
            // The two WM_USER messages are dispatched from here, while the outer WM_CLOSE is still
            // being handled.
            while (PeekMessageW(&inner, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&inner);
            trace.push_back("close out");
            // The default processing acts on the outer message, not the inner.
            result = DefWindowProcW(hwnd, message, wParam, lParam);
            return true;
        }
        if (message == WM_USER)
        {
            trace.push_back("user " + std::to_string(wParam));
            result = 5;
            return true;
        }
        return false;
    };
    PostMessageW(window, WM_CLOSE, 0, 0);
    PostMessageW(window, WM_USER, 1, 0);
    PostMessageW(window, WM_USER, 2, 0);
    MSG outer;
    // Takes only WM_CLOSE, leaving both WM_USER messages for the inner loop.
    ASSERT_TRUE(PeekMessageW(&outer, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(outer.message, WM_CLOSE);
    DispatchMessageW(&outer);
    EXPECT_EQ(trace, (std::vector<std::string>{"close in", "user 1", "user 2", "close out"}));
    EXPECT_EQ(outer.message, WM_CLOSE);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(CountSeen(WM_DESTROY), 1u);
    // Destroying it again (as a shutdown does after the close) fails cleanly.
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // The hook would answer WM_USER with 5, so 0 shows that a destroyed window's procedure is not
    // run.
    EXPECT_EQ(SendMessageW(window, WM_USER, 3, 0), 0);
    EXPECT_EQ(DispatchMessageW(&outer), 0);
}

TEST_F(Messages, DefaultProcessingOfCommandsAndClose)
{
    HWND window = Create();
    Drain();
    // Default processing is called directly, so its effect must be visible at once without pumping
    // the queue.
    EXPECT_EQ(DefWindowProcW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0), 0);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_EQ(DefWindowProcW(window, WM_SYSCOMMAND, SC_RESTORE, 0), 0);
    EXPECT_FALSE(IsIconic(window));
    // The system menu does not exist: SC_KEYMENU does nothing.
    EXPECT_EQ(DefWindowProcW(window, WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(DefWindowProcW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, 0)),
              FALSE);
    EXPECT_EQ(DefWindowProcW(window, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    // SC_CLOSE goes through WM_CLOSE, giving the window procedure its say before the window is
    // destroyed.
    EXPECT_EQ(CountSeen(WM_CLOSE), 1u);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Messages, RegisteredMessagesAndBroadcast)
{
    UINT notify = RegisterWindowMessageW(u"NotifyMessagesTest");
    // Registered ids come from 0xC000 to 0xFFFF, apart from the WM_USER and WM_APP ranges. 0 means
    // failure, as for the empty and null names below.
    EXPECT_GE(notify, 0xC000u);
    EXPECT_LE(notify, 0xFFFFu);
    // Names that differ only in case share one id.
    EXPECT_EQ(RegisterWindowMessageW(u"notifymessagestest"), notify);
    EXPECT_NE(RegisterWindowMessageW(u"OtherMessagesTest"), notify);
    EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
    EXPECT_EQ(RegisterWindowMessageW(nullptr), 0u);

    HWND first = Create();
    HWND second = Create();
    DrainWithoutPaint();
    ASSERT_TRUE(PostMessageW(HWND_BROADCAST, notify, 1, 2));
    std::vector<MSG> taken = DrainWithoutPaint();
    // One posted copy per window, in order of creation, with the parameters unchanged.
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].hwnd, first);
    EXPECT_EQ(taken[1].hwnd, second);
    EXPECT_EQ(taken[1].message, notify);
    EXPECT_EQ(taken[1].lParam, 2);
}

TEST_F(Messages, DisplayChangesReachEveryWindowOnce)
{
    HWND window = Create();
    DrainWithoutPaint();
    // The real display does not change during the test. Forgetting the remembered state makes the
    // first event count as a change.
    platform::ForgetDisplaySnapshot();
    SDL_Event display{};
    display.type = SDL_DISPLAYEVENT;
    display.display.event = SDL_DISPLAYEVENT_CONNECTED;
    Push(display);
    std::vector<MSG> taken = DrainWithoutPaint();
    DEVMODEW mode{};
    // The expected values come from the current mode, so the test does not depend on the machine's
    // resolution.
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].hwnd, window);
    EXPECT_EQ(taken[0].message, WM_DISPLAYCHANGE);
    EXPECT_EQ(taken[0].wParam, mode.dmBitsPerPel);
    EXPECT_EQ(LOWORD(taken[0].lParam), mode.dmPelsWidth);
    EXPECT_EQ(HIWORD(taken[0].lParam), mode.dmPelsHeight);
    EXPECT_EQ(taken[1].message, WM_SETTINGCHANGE);
    EXPECT_EQ(taken[1].wParam, SPI_SETWORKAREA);
    // Nothing changed since: nothing is sent.
    Push(display);
    // The same event now finds the state stored by the first one, so it must stay silent.
    EXPECT_TRUE(DrainWithoutPaint().empty());
}

TEST_F(Messages, QuitWithoutWindowsPostsWmQuit)
{
    Drain();
    // With a window open the same event becomes WM_CLOSE, as in the table. With none to ask, the
    // program must be told to quit directly.
    Push(Quit());
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.hwnd, nullptr);
    // WM_QUIT is delivered once and does not stay in the queue.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

} // namespace
} // namespace mw::test
