/*
 * Pushes SDL input events at a real window, pumps them through the GUI manager and compares the
 * calls its widgets received with the expected ones. A pointer event starts as a client pixel,
 * becomes a virtual-screen point through the viewport and reaches a widget as a point relative to
 * that widget. The recording widgets write to one shared list, Recorded(), which Calls() turns
 * into text, so a test clears it before the step it checks. Some tests call the manager directly
 * instead, to pass by the event queue. A new root window takes effect in Update(), not when it is
 * set.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/Renderer.h"
#include "gui/GUIManager.h"
#include "platform/win32/Input.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/GuiMessageFixture.h"

namespace mw::test
{
namespace
{

using gui::CPoint;
using misc::CCountedRef;

// A double-click window of 320 x 240 client pixels at (100, 50) on the
// screen, showing the 1920 x 1080 virtual screen at scale 1/8 in the
// viewport (40, 20, 240, 135). The root window holds a "button" at virtual
// (800, 400), 160 x 80, that takes presses and releases, and a "watcher"
// elsewhere that wants every pointer event in the broadcast.
class GUIManager : public CGuiMessageFixture
{
protected:
    // The root is complete before the manager gets it, and the Update makes it current. That opens
    // the root, so the list is cleared last to keep those calls out of the tests.
    void SetUp() override
    {
        CGuiMessageFixture::SetUp();
        m_Window = Create(kWindowed, RECT{100, 50, 420, 290}, kDoubleClickClassName);
        Drain();
        m_Manager.SetWindow(m_Window);
        m_Manager.SetViewport(graphics::RectF{40, 20, 240, 135}, graphics::Vector2{0.125f, 0.125f});
        m_Root->SetSize(1920, 1080);
        m_Button->SetPosition(800, 400);
        m_Button->SetSize(160, 80);
        m_Button->takes = true;
        m_Watcher->SetPosition(10, 10);
        m_Watcher->SetSize(5, 5);
        m_Root->AddChild(m_Button);
        m_Root->AddChild(m_Watcher);
        m_Manager.SetRootWindow(m_Root);
        m_Manager.Update();
        Recorded().clear();
    }

    // The client pixel of a virtual-screen point.
    static int PixelX(int x) { return 40 + x / 8; }
    // The division drops the remainder, so only multiples of 8 survive the way back: 400 gives
    // pixel 70, and (70 - 20) * 8 is 400 again.
    static int PixelY(int y) { return 20 + y / 8; }

    HWND m_Window = nullptr;
    // The fixture holds its own references to the three, so a test that wants to see the root
    // destroyed must reset them first.
    CCountedRef<CRecordingWindow> m_Root = Make<CRecordingWindow>("root");
    CCountedRef<CRecordingWidget> m_Button = Make<CRecordingWidget>("button", 2, gui::kEventMouseDown | gui::kEventMouseUp);
    CCountedRef<CRecordingWidget> m_Watcher = Make<CRecordingWidget>("watcher", 1, 0xFFFF);
};

TEST_F(GUIManager, AClickReachesTheWidgetUnderItInBothPhasesAndTheWatchersInTheSecond)
{
    // Client (145, 75) is virtual (840, 440): the button's point (40, 40).
    Push(Button(m_Window, true, SDL_BUTTON_LEFT, 145, 75));
    Pump();
    // A press captures the mouse, so that a drag leaving the window still delivers its release.
    // The count follows the buttons held, and the capture ends when it returns to zero.
    EXPECT_EQ(GetCapture(), m_Window);
    EXPECT_EQ(m_Manager.GetCaptureCount(), 1);
    Push(Button(m_Window, false, SDL_BUTTON_LEFT, 145, 75));
    Pump();
    // The last digit is the phase. The button lies under the pointer and gets both; the watcher
    // does not, and gets the broadcast alone. Its point is 840 - 10, 440 - 10, far outside its own
    // 5 x 5 pixels.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"button.down(40,40)0", "button.down(40,40)1",
                                                 "watcher.down(830,430)1", "button.up(40,40)0", "button.up(40,40)1",
                                                 "watcher.up(830,430)1"}));
    EXPECT_EQ(m_Manager.GetCaptureCount(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(GUIManager, ButtonsAndDoubleClicksArriveAsTheSystemReportsThem)
{
    const int x = PixelX(800), y = PixelY(400);
    Push(Button(m_Window, true, SDL_BUTTON_LEFT, x, y, 1));
    Push(Button(m_Window, false, SDL_BUTTON_LEFT, x, y, 1));
    Push(Button(m_Window, true, SDL_BUTTON_LEFT, x, y, 2));
    Push(Button(m_Window, false, SDL_BUTTON_LEFT, x, y, 2));
    Push(Button(m_Window, true, SDL_BUTTON_RIGHT, x, y, 1));
    Push(Button(m_Window, false, SDL_BUTTON_RIGHT, x, y, 1));
    Push(Button(m_Window, true, SDL_BUTTON_RIGHT, x, y, 2));
    Push(Button(m_Window, false, SDL_BUTTON_RIGHT, x, y, 2));
    Push(Button(m_Window, true, SDL_BUTTON_MIDDLE, x, y, 1));
    Push(Button(m_Window, false, SDL_BUTTON_MIDDLE, x, y, 1));
    Push(Button(m_Window, true, SDL_BUTTON_MIDDLE, x, y, 2));
    Pump();
    // The watcher serves as the log because it sees each event once, while the button would show a
    // press in both phases and has no double clicks in its mask. The digit added here is the
    // button: 0 left, 1 right, 2 middle.
    std::vector<std::string> watched;
    for (const SeenCall& call : Recorded())
        if (call.widget == "watcher")
            watched.push_back(call.what + std::to_string(call.code));
    // A left double click reads press, release, double click, release; a
    // right one two presses; a middle double click is dropped.
    EXPECT_EQ(watched, (std::vector<std::string>{"down0", "up0", "double0", "up0", "down1", "up1", "down1", "up1",
                                                 "down2", "up2"}));
    // The last middle press has no release, yet the count is zero: the dropped double click must
    // not capture the mouse either.
    EXPECT_EQ(m_Manager.GetCaptureCount(), 0);
}

struct WheelCase
{
    const char* name;
    float turn;
    int mouseX, mouseY;
    int notches;
    // In the watcher's own coordinates, which is the virtual point less (10, 10).
    CPoint watcherPoint;
};

TEST_F(GUIManager, WheelTurnsGoInWholeNotchesAtTheirClientPoint)
{
    // The turn is cut towards zero, so -0.99 gives 0 notches. Points are not clamped to the
    // viewport as moves are: client x -150 becomes (-150 - 40) * 8 = -1520, and -1530 for the
    // watcher.
    const std::vector<WheelCase> cases = {
        {"two notches", 2.0f, 145, 75, 2, {830, 430}},
        {"less than a notch is still sent", -0.99f, 145, 75, 0, {830, 430}},
        {"three back", -3.0f, 40, 20, -3, {-10, -10}},
        // Screen (-50, 40) lies left of the main screen: signed halves.
        {"left of the screen", 1.0f, -150, -10, 1, {-1530, -250}},
    };
    for (const WheelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Recorded().clear();
        Push(Wheel(m_Window, c.turn, c.mouseX, c.mouseY));
        Pump();
        std::vector<SeenCall> watched;
        for (const SeenCall& call : Recorded())
            if (call.widget == "watcher")
                watched.push_back(call);
        ASSERT_EQ(watched.size(), 1u) << ::testing::PrintToString(Calls());
        EXPECT_EQ(watched[0].what, "wheel");
        // The cast reads the code as a signed number, so that three notches back compare as -3.
        EXPECT_EQ(int(watched[0].code), c.notches);
        EXPECT_EQ(watched[0].point, c.watcherPoint);
    }
}

TEST_F(GUIManager, MouseModifiersComeFromTheMessageAndAltFromTheKeyboard)
{
    const struct
    {
        std::vector<SDL_Keycode> held;
        uint32_t modifiers;
    } cases[] = {{{}, 0}, {{SDLK_LSHIFT}, gui::kModShift}, {{SDLK_LCTRL, SDLK_LALT}, gui::kModCtrl | gui::kModAlt}};
    for (const auto& c : cases)
    {
        // The whole sequence is queued before the one Pump, with the keys going down first and up
        // last. The press must therefore carry the modifiers that held at its place in the queue,
        // not those left after the last event.
        for (SDL_Keycode key : c.held)
            Push(Key(m_Window, true, SDL_GetScancodeFromKey(key), key));
        Push(Button(m_Window, true, SDL_BUTTON_LEFT, 145, 75));
        Push(Button(m_Window, false, SDL_BUTTON_LEFT, 145, 75));
        for (SDL_Keycode key : c.held)
            Push(Key(m_Window, false, SDL_GetScancodeFromKey(key), key));
        Recorded().clear();
        Pump();
        int presses = 0;
        for (const SeenCall& call : Recorded())
        {
            if (call.widget == "button" && call.what == "down")
            {
                EXPECT_EQ(call.modifiers, c.modifiers);
                ++presses;
            }
        }
        // One press seen in both phases. Without this count the test would pass if no press
        // arrived at all.
        EXPECT_EQ(presses, 2);
    }
}

TEST_F(GUIManager, KeysArriveWithTheirCodesAndTextOneUtf16UnitAtATime)
{
    // With this mask the release of A leaves no record, and every recorded call is either a key
    // press or a character, which the sorting below relies on.
    m_Watcher->SetEventMask(gui::kEventKeyDown | gui::kEventChar);
    Push(Key(m_Window, true, SDL_SCANCODE_A, SDLK_a));
    Push(Text(m_Window, "a"));
    Push(Key(m_Window, false, SDL_SCANCODE_A, SDLK_a));
    Push(Key(m_Window, true, SDL_SCANCODE_LEFT, SDLK_LEFT));
    Push(Key(m_Window, true, SDL_SCANCODE_KP_5, SDLK_KP_5));
    Push(Key(m_Window, true, SDL_SCANCODE_F12, SDLK_F12));
    // UTF-8 for U+00E9, which is one UTF-16 unit, and for U+1F600, which needs the surrogate pair
    // D83D DE00 and so arrives as two characters.
    Push(Text(m_Window, "\xC3\xA9\xF0\x9F\x98\x80"));
    Pump();
    std::vector<uint32_t> keys, chars;
    for (const SeenCall& call : Recorded())
        (call.what == "keydown" ? keys : chars).push_back(call.code);
    // Keypad 5 has no key code of its own but is still delivered, with code 0.
    EXPECT_EQ(keys, (std::vector<uint32_t>{'A', gui::kKeyLeft, 0, gui::kKeyF12}));
    EXPECT_EQ(chars, (std::vector<uint32_t>{'a', 0xE9, 0xD83D, 0xDE00}));
    // The key data is the message's lParam: repeat count 1 and the scan code.
    Recorded().clear();
    Push(Key(m_Window, true, SDL_SCANCODE_A, SDLK_a));
    Pump();
    // The low word is the repeat count 1, and 0x1E in bits 16 to 23 is the scan code of A.
    EXPECT_EQ(m_Watcher->lastKeyData, 0x001E0001u);
}

TEST(GUIManagerKeys, VirtualKeysMapToTheToolkitsKeyCodes)
{
    // The codes are written out as numbers so that renumbering the constants fails here. Digits
    // and capital letters stand for themselves, and keys without a code give 0. So does 'a',
    // because 0x61 as a virtual key is keypad 1, not a letter.
    const struct
    {
        uint32_t virtualKey, code;
    } cases[] = {{VK_LEFT, 10000},  {VK_RIGHT, 10001},    {VK_UP, 10002},      {VK_DOWN, 10003},  {VK_HOME, 10004},
                 {VK_END, 10005},   {VK_PRIOR, 10006},    {VK_NEXT, 10007},    {VK_INSERT, 10008}, {VK_DELETE, 10009},
                 {VK_SPACE, 10010}, {VK_BACK, 10011},     {VK_RETURN, 10012},  {VK_TAB, 10013},   {VK_ESCAPE, 10014},
                 {VK_F1, 10015},    {VK_F12, 10026},      {VK_OEM_2, 10027},   {VK_OEM_MINUS, 10029},
                 {VK_OEM_PLUS, 10030}, {'0', '0'},        {'9', '9'},          {'A', 'A'},        {'Z', 'Z'},
                 {VK_F13, 0},       {VK_NUMPAD5, 0},      {VK_SHIFT, 0},       {'a', 0},          {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(gui::CGUIManager::MapKey(c.virtualKey), c.code) << c.virtualKey;
}

TEST_F(GUIManager, AMoveOutsideTheViewportIsClampedToItsEdgeInAWindow)
{
    std::vector<std::string> order;
    // The second hook notes how many calls were recorded when it ran. "cursor update 1" thus
    // proves that it comes after the move has reached the widgets, while the first hook gets the
    // clamped virtual point.
    m_Manager.SetCursorHooks(
        [&](float x, float y) { order.push_back("cursor " + std::to_string(int(x)) + "," + std::to_string(int(y))); },
        [&] { order.push_back("cursor update " + std::to_string(Recorded().size())); });
    Push(Motion(m_Window, 5, 300));
    Pump();
    // Client (5, 300) is clamped to (40, 155): the virtual (0, 1080).
    EXPECT_EQ(Calls(), (std::vector<std::string>{"watcher.move(-10,1070)1"}));
    EXPECT_EQ(order, (std::vector<std::string>{"cursor 0,1080", "cursor update 1"}));
}

TEST_F(GUIManager, InFullScreenAMoveIntoTheBarsPutsThePointerBackAndSendsNothing)
{
    graphics::CRenderer renderer;
    renderer.SetWindow(m_Window);
    renderer.SetSourceSize(1920, 1080);
    // Set before the mode changes, so that the manager learns the full-screen viewport from the
    // renderer as soon as it is computed.
    renderer.SetViewportListener(
        [this](const graphics::RectF& viewport, const graphics::Vector2& k) { m_Manager.SetViewport(viewport, k); });
    if (!renderer.SetScreenMode(true, 1, 640, 480) || !renderer.IsFullscreen())
        GTEST_SKIP() << "no full-screen device here";
    m_Manager.SetRenderer(&renderer);
    const graphics::RectF viewport = m_Manager.GetViewport();
    ASSERT_GT(viewport.Y, 0.0f) << "a 4:3 screen letterboxes 16:9 above and below";
    Drain();
    Recorded().clear();
    // Handed straight to the manager, so no other queued message can mix in. Row 1 is in the upper
    // bar: at 640 x 480 the picture is 360 rows high and would start at row 60.
    m_Manager.OnMessage(m_Window, WM_MOUSEMOVE, 0, MAKELPARAM(100, 1));
    EXPECT_TRUE(Recorded().empty());
    POINT cursor{};
    GetCursorPos(&cursor);
    // Only the coordinate that left the viewport is corrected: x stays 100 and y moves to the
    // first row of the picture.
    POINT expected{100, LONG(viewport.Y)};
    ClientToScreen(m_Window, &expected);
    EXPECT_EQ(cursor.x, expected.x);
    EXPECT_EQ(cursor.y, expected.y);
    // Eight pixels below the edge is inside the picture, so the move goes out. The one call is the
    // watcher's, as the button's mask has no moves.
    m_Manager.OnMessage(m_Window, WM_MOUSEMOVE, 0, MAKELPARAM(100, LONG(viewport.Y) + 8));
    EXPECT_EQ(Recorded().size(), 1u);
    // The renderer is local to this test, so the manager must let go of it before it is destroyed.
    m_Manager.SetRenderer(nullptr);
    renderer.ReleaseDeviceResources(false);
}

// The press happened outside the window: its release alone must not leave
// the count below zero, or the next drag would go uncaptured.
TEST_F(GUIManager, AReleaseWithoutPressLeavesTheCaptureCountAtZero)
{
    Push(Button(m_Window, false, SDL_BUTTON_LEFT, 145, 75));
    Pump();
    EXPECT_EQ(m_Manager.GetCaptureCount(), 0);
    Push(Button(m_Window, true, SDL_BUTTON_LEFT, 145, 75));
    Push(Button(m_Window, true, SDL_BUTTON_RIGHT, 145, 75));
    Pump();
    EXPECT_EQ(m_Manager.GetCaptureCount(), 2);
    EXPECT_EQ(GetCapture(), m_Window);
    // Gives up the capture for both held buttons at once instead of counting down by one.
    m_Manager.ReleaseCapture();
    EXPECT_EQ(m_Manager.GetCaptureCount(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(GUIManager, NoInputReachesAMissingDisabledOrClosingRootOrAReplay)
{
    bool replaying = true;
    // The check is asked for each input, so flipping the variable later is enough to end the
    // replay. During it a press must not even capture the mouse.
    m_Manager.SetReplayCheck([&] { return replaying; });
    Push(Button(m_Window, true, SDL_BUTTON_LEFT, 145, 75));
    Pump();
    EXPECT_EQ(m_Manager.GetCaptureCount(), 0);
    replaying = false;
    for (uint32_t flag : {uint32_t(gui::kFlagDisabled), uint32_t(gui::kFlagClosing)})
    {
        // SetFlags replaces the flags, so each state is tested alone. The sends below skip the
        // window and its messages, which leaves the root's flags as the only thing that can stop
        // them.
        m_Root->SetFlags(flag);
        m_Manager.SendMouseDown(CPoint{840, 440}, 0, 0);
        m_Manager.SendKeyDown('A', 0, 0);
    }
    EXPECT_TRUE(Recorded().empty());
    // From here there is no root at all, and both a direct send and a pumped press must get by
    // without one.
    m_Manager.Clear();
    m_Manager.SendMouseDown(CPoint{840, 440}, 0, 0);
    Push(Button(m_Window, true, SDL_BUTTON_LEFT, 145, 75));
    Pump();
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(GUIManager, TheRootSwitchesAtTheNextUpdateAndOnlyTheLastPendingOneOpens)
{
    // Only one root can be pending. Setting "second" drops the last reference to "first", which is
    // destroyed at once without ever being opened or closed.
    m_Manager.SetRootWindow(Make<CRecordingWindow>("first"));
    m_Manager.SetRootWindow(Make<CRecordingWindow>("second"));
    EXPECT_EQ(m_Manager.GetRootWindow().Get(), m_Root.Get());
    // Once the fixture lets go, the manager holds the last reference to the old root. Its
    // destruction then shows when the manager drops it: after the new root has opened and before
    // that one is first updated.
    m_Root.Reset();
    m_Button.Reset();
    m_Watcher.Reset();
    m_Manager.Update();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first.destroyed", "root.close", "second.open", "root.destroyed",
                                                 "second.update"}));
}

TEST_F(GUIManager, ARootThatClosedItselfGoesWithoutBeingAsked)
{
    // A root already closing gets no close call, so "root.destroyed" is the only record, and the
    // manager is left without a root.
    m_Root->AddFlags(gui::kFlagClosing);
    m_Root.Reset();
    m_Manager.Update();
    EXPECT_FALSE(m_Manager.GetRootWindow());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"root.destroyed"}));
    // A disabled root is kept but not updated.
    auto disabled = Make<CRecordingWindow>("disabled");
    disabled->AddFlags(gui::kFlagDisabled);
    m_Manager.SetRootWindow(disabled);
    // The first Update opens the disabled root and the second finds it current. Neither may record
    // an update.
    m_Manager.Update();
    m_Manager.Update();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"root.destroyed", "disabled.open"}));
}

TEST_F(GUIManager, WindowPointsMapIntoTheRootAndBack)
{
    // The root's position and scale matter to WindowToRoot alone. Pixel (145, 75) is virtual (840,
    // 440), and in the root (840 - 100) / 2 = 370 and (440 - 50) / 2 = 195. The way back doubles,
    // adds the position, divides by 8 and adds the viewport's corner.
    m_Root->SetPosition(100, 50);
    m_Root->SetTransform(core::MakeScaleMatrix(2, 2));
    EXPECT_EQ(m_Manager.WindowToVirtual(CPoint{145, 75}), (CPoint{840, 440}));
    EXPECT_EQ(m_Manager.WindowToRoot(CPoint{145, 75}), (CPoint{370, 195}));
    EXPECT_EQ(m_Manager.RootToWindow(CPoint{370, 195}), (CPoint{145, 75}));
    // A broken scale maps pixels one to one instead of dividing by zero.
    m_Manager.SetViewport(graphics::RectF{0, 0, 0, 0}, graphics::Vector2{0, 0});
    EXPECT_EQ(m_Manager.WindowToVirtual(CPoint{7, 9}), (CPoint{7, 9}));
}

} // namespace
} // namespace mw::test
