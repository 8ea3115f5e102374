/*
 * Keeps the program's message queue and passes its messages to window procedures. Take pumps the
 * outside sources, then looks through posted messages, input, the quit flag and windows needing
 * paint, in that order. Removing an input message also updates the key state, the lone-menu-key
 * flag and the cursor, so later steps such as TranslateMessage and DefWindowProcW depend on
 * messages having been taken first. Sent messages bypass the queue and run the procedure at once.
 * Registered message names live in a separate table that turns ids into names for broadcasts to
 * other processes.
 */
#include "platform/win32/Messages.h"

#include <algorithm>
#include <vector>

#include "platform/posix/InstanceBus.h"
#include "platform/posix/PathNames.h"
#include "platform/posix/SessionLockWatch.h"
#include "platform/sdl/SdlMessageQueue.h"
#include "platform/sdl/SdlWindows.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Input.h"
#include "platform/win32/Window.h"

namespace mw::platform
{

namespace
{

// An id is this base plus the name's index; 0x4000 names fill the range exactly up to 0xFFFF.
constexpr UINT kFirstRegisteredMessage = 0xC000;
constexpr size_t kMaxRegisteredMessages = 0x4000;
// Key data: the Alt key was down (context code) and the key was down before.
constexpr LPARAM kAltContext = LPARAM(1) << 29;
constexpr LPARAM kWasDown = LPARAM(1) << 30;

std::vector<std::u16string>& RegisteredNames()
{
    // Entries are only ever appended: removing or reordering one would change the meaning of ids
    // already handed out.
    static std::vector<std::u16string>* s_Names = new std::vector<std::u16string>;
    return *s_Names;
}

bool IsSetCursorTrigger(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
           message == WM_MBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
           message == WM_MBUTTONDBLCLK;
}

// Alt or F10 pressed alone opens the window menu on release; any other key
// or a click in between cancels that.
void TrackMenuKey(CMessageQueue& queue, const MSG& msg)
{
    if (msg.message == WM_SYSKEYDOWN && (msg.wParam == VK_MENU || msg.wParam == VK_F10))
    {
        // Auto-repeat must not arm the flag again: after Alt down and a click, further repeats of
        // the held Alt leave it false, so the release opens no menu.
        if (!(msg.lParam & kWasDown))
            queue.menuKeyAlone = true;
    }
    else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_LBUTTONDOWN ||
             msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN)
    {
        queue.menuKeyAlone = false;
    }
}

// The control character a key press types, 0 for none.
WPARAM ControlCharacter(WPARAM vk, const KeyStates& keys)
{
    bool ctrl = IsDown(keys, VK_CONTROL);
    bool alt = IsDown(keys, VK_MENU);
    // Alt combinations yield nothing here; TranslateMessage takes their characters from
    // MenuCharacter instead.
    if (alt)
        return 0;
    switch (vk)
    {
    case VK_BACK:
        return ctrl ? 0x7F : 0x08;
    case VK_TAB:
        return ctrl ? 0 : 0x09;
    case VK_RETURN:
        return ctrl ? 0x0A : 0x0D;
    case VK_ESCAPE:
        return 0x1B;
    default:
        break;
    }
    // Letter key codes equal the upper-case ASCII codes, so Ctrl+C gives 0x43 - 0x41 + 1 = 3.
    if (ctrl && vk >= 'A' && vk <= 'Z')
        return vk - 'A' + 1;
    return 0;
}

// The character of an Alt+key press, 0 for none.
WPARAM MenuCharacter(WPARAM vk, const KeyStates& keys)
{
    // Only Shift decides the case: Alt+F gives 'f', Alt+Shift+F gives 'F'.
    if (vk >= 'A' && vk <= 'Z')
        return IsDown(keys, VK_SHIFT) ? vk : vk - 'A' + 'a';
    if ((vk >= '0' && vk <= '9') || vk == VK_SPACE)
        return vk;
    return 0;
}

} // namespace

CMessageQueue& CMessageQueue::Get()
{
    // Never destroyed: messages may be posted from static destructors.
    static CMessageQueue* s_Queue = new CMessageQueue;
    return *s_Queue;
}

void CMessageQueue::Stamp(MSG& msg) const
{
    msg.time = GetTickCount();
    msg.pt = cursor;
}

void CMessageQueue::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    QueuedMessage queued;
    queued.msg = MSG{window, message, wParam, lParam, 0, POINT{}};
    Stamp(queued.msg);
    m_Posted.push_back(queued);
}

void CMessageQueue::PostQuit(int exitCode)
{
    // Just a flag and a code, not a queue entry: a second call before WM_QUIT is taken replaces
    // the exit code.
    m_QuitPosted = true;
    m_ExitCode = exitCode;
}

void CMessageQueue::PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time)
{
    // Only the newest entry may absorb a move. With a press in between, the later move is queued
    // separately, so the press keeps its place and its own position.
    if (message == WM_MOUSEMOVE && !m_Input.empty())
    {
        QueuedMessage& last = m_Input.back();
        if (last.msg.message == WM_MOUSEMOVE && last.msg.hwnd == window)
        {
            last.msg.wParam = wParam;
            last.msg.lParam = lParam;
            last.msg.time = time;
            last.msg.pt = cursor;
            last.keys = eventKeys;
            return;
        }
    }
    QueuedMessage queued;
    queued.msg = MSG{window, message, wParam, lParam, time, cursor};
    queued.input = true;
    queued.keys = eventKeys;
    m_Input.push_back(queued);
}

bool CMessageQueue::Matches(const MSG& msg, HWND filter, UINT filterMin, UINT filterMax) const
{
    // The handle value -1 selects only messages that belong to no window, while a null filter
    // accepts these and every window's messages.
    if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
    {
        if (msg.hwnd != nullptr)
            return false;
    }
    else if (filter != nullptr && msg.hwnd != filter)
    {
        return false;
    }
    if (filterMin == 0 && filterMax == 0)
        return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

bool CMessageQueue::TakeFrom(std::deque<QueuedMessage>& queue, MSG* out, HWND filter, UINT filterMin,
                             UINT filterMax, bool remove)
{
    for (auto it = queue.begin(); it != queue.end(); ++it)
    {
        if (!Matches(it->msg, filter, filterMin, filterMax))
            continue;
        // Copied because the entry is erased before its remaining fields are used.
        QueuedMessage taken = *it;
        *out = taken.msg;
        // A mere peek has no side effects here: key state, menu tracking and WM_SETCURSOR wait
        // until the message is really removed, so they happen once per message.
        if (!remove)
            return true;
        queue.erase(it);
        if (taken.input)
        {
            // Set before WM_SETCURSOR is sent, so a procedure that asks for key state sees the one
            // belonging to this message. The send may run code that changes the queue, so no
            // iterator is used after it.
            messageKeys = taken.keys;
            TrackMenuKey(*this, taken.msg);
            if (IsSetCursorTrigger(taken.msg.message) && capture == nullptr)
                SendMessageW(taken.msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(taken.msg.hwnd),
                             MAKELPARAM(HTCLIENT, taken.msg.message));
        }
        return true;
    }
    return false;
}

bool CMessageQueue::TakePaint(MSG* out, HWND filter, UINT filterMin, UINT filterMax)
{
    // The first matching window in table order wins. Nothing is marked as painted here, so a
    // window that is not validated is offered again on the next call.
    CWindowTable& table = CWindowTable::Get();
    for (HWND window : table.Windows())
    {
        WindowRecord* record = table.Find(window);
        if (!record->needsPaint || !(record->style & WS_VISIBLE))
            continue;
        MSG paint{window, WM_PAINT, 0, 0, 0, POINT{}};
        if (!Matches(paint, filter, filterMin, filterMax))
            continue;
        Stamp(paint);
        *out = paint;
        return true;
    }
    return false;
}

bool CMessageQueue::Take(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    // Pumping comes before the search, so whatever the sources add now can already be returned by
    // this call, even when the caller only peeks.
    PumpSdlEvents();
    PumpInstanceBus();
    PumpSessionLockWatch();
    if (TakeFrom(m_Posted, out, filter, filterMin, filterMax, remove))
        return true;
    if (TakeFrom(m_Input, out, filter, filterMin, filterMax, remove))
        return true;
    // WM_QUIT passes every filter.
    if (m_QuitPosted)
    {
        MSG quit{nullptr, WM_QUIT, static_cast<WPARAM>(m_ExitCode), 0, 0, POINT{}};
        Stamp(quit);
        *out = quit;
        // Peeking leaves the quit pending; removing it delivers WM_QUIT once per PostQuit, unless
        // PostQuit is called again.
        if (remove)
            m_QuitPosted = false;
        return true;
    }
    // WM_PAINT stays until the window is validated, whatever the flags.
    return TakePaint(out, filter, filterMin, filterMax);
}

void CMessageQueue::Forget(HWND window)
{
    // Messages without a window and a pending quit are left in place.
    auto sameWindow = [window](const QueuedMessage& queued) { return queued.msg.hwnd == window; };
    m_Posted.erase(std::remove_if(m_Posted.begin(), m_Posted.end(), sameWindow), m_Posted.end());
    m_Input.erase(std::remove_if(m_Input.begin(), m_Input.end(), sameWindow), m_Input.end());
}

std::u16string RegisteredMessageName(UINT message)
{
    const auto& names = RegisteredNames();
    // An empty result also marks a message as private to this process: WM_APP (0x8000) lies below
    // the range, so a broadcast of it goes no further than our own windows.
    if (message < kFirstRegisteredMessage || message - kFirstRegisteredMessage >= names.size())
        return std::u16string();
    return names[message - kFirstRegisteredMessage];
}

UINT FindRegisteredMessage(std::u16string_view name)
{
    const auto& names = RegisteredNames();
    // The third name registered gets 0xC002. Since ids start at 0xC000, 0 can stand for "not
    // found".
    for (size_t i = 0; i < names.size(); ++i)
        if (EqualsIgnoringCase(names[i], name))
            return kFirstRegisteredMessage + static_cast<UINT>(i);
    return 0;
}

} // namespace mw::platform

using namespace mw::platform;

BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!message)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return CMessageQueue::Get().Take(message, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE
                                                                                                            : FALSE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CMessageQueue& queue = CMessageQueue::Get();
    if (window == HWND_BROADCAST)
    {
        for (HWND each : CWindowTable::Get().Windows())
            queue.Post(each, message, wParam, lParam);
        // Ids follow the order of registration in each process, so other processes are sent the
        // name rather than the number.
        std::u16string name = RegisteredMessageName(message);
        if (!name.empty())
            BroadcastToOtherInstances(name, wParam, lParam);
        return TRUE;
    }
    // A null window is allowed through: the message is queued for the thread and later returned
    // with a null hwnd.
    if (window != nullptr && !CWindowTable::Get().Find(window))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    queue.Post(window, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindowTable& table = CWindowTable::Get();
    if (window == HWND_BROADCAST)
    {
        // The windows' own results are dropped; a broadcast returns 0.
        for (HWND each : table.Windows())
            SendMessageW(each, message, wParam, lParam);
        std::u16string name = RegisteredMessageName(message);
        if (!name.empty())
            BroadcastToOtherInstances(name, wParam, lParam);
        return 0;
    }
    WindowRecord* record = table.Find(window);
    if (!record)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Copied: the procedure may destroy the window and its record.
    WNDPROC proc = record->proc;
    return proc(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    CMessageQueue::Get().PostQuit(exitCode);
}

BOOL TranslateMessage(const MSG* message)
{
    if (!message)
        return FALSE;
    CMessageQueue& queue = CMessageQueue::Get();
    switch (message->message)
    {
    case WM_KEYDOWN:
        // Uses the key state stored with the last input taken, not the current one, so a Ctrl
        // released since then still counts. The character joins the posted queue, which Take reads
        // before input, so it comes ahead of the next key or click.
        if (WPARAM character = ControlCharacter(message->wParam, queue.messageKeys))
            queue.Post(message->hwnd, WM_CHAR, character, message->lParam);
        return TRUE;
    case WM_SYSKEYDOWN:
        // F10 arrives as WM_SYSKEYDOWN even without Alt; the context bit keeps such a press from
        // typing a menu character.
        if (message->lParam & kAltContext)
            if (WPARAM character = MenuCharacter(message->wParam, queue.messageKeys))
                queue.Post(message->hwnd, WM_SYSCHAR, character, message->lParam);
        return TRUE;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT DispatchMessageW(const MSG* message)
{
    if (!message || message->hwnd == nullptr)
        return 0;
    // The window may have gone between taking and dispatching the message. That is no error here:
    // the result is 0 and the last error stays untouched.
    WindowRecord* record = CWindowTable::Get().Find(message->hwnd);
    if (!record)
        return 0;
    WNDPROC proc = record->proc;
    return proc(message->hwnd, message->message, message->wParam, message->lParam);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CMessageQueue& queue = CMessageQueue::Get();
    switch (message)
    {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSCOMMAND:
        // Masks the low four bits, so 0xF122 is still handled as SC_RESTORE (0xF120).
        switch (wParam & 0xFFF0u)
        {
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            break;
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(window, SW_MAXIMIZE);
            break;
        case SC_CLOSE:
            // Sent through the window's procedure instead of destroying directly, so the program
            // can handle or refuse the close. Alt+F4 takes the same path by way of WM_SYSCOMMAND.
            SendMessageW(window, WM_CLOSE, 0, 0);
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & kAltContext))
            SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSKEYUP:
        // The flag is maintained by TrackMenuKey as input leaves the queue. It is cleared before
        // sending, so code run by the command cannot trigger the menu a second time for the same
        // press.
        if ((wParam == VK_MENU || wParam == VK_F10) && queue.menuKeyAlone)
        {
            queue.menuKeyAlone = false;
            SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        if (BeginPaint(window, &paint))
            EndPaint(window, &paint);
        return 0;
    }
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT)
        {
            WindowRecord* record = CWindowTable::Get().Find(window);
            // Either lookup may fail, for a destroyed window or an unknown class; the answer is
            // then FALSE and the cursor is left alone.
            WindowClass* windowClass = record ? CWindowTable::Get().FindClass(record->classAtom) : nullptr;
            if (windowClass && windowClass->info.hCursor)
            {
                SetCursor(windowClass->info.hCursor);
                return TRUE;
            }
        }
        return FALSE;
    default:
        return 0;
    }
}

UINT RegisterWindowMessageW(LPCWSTR name)
{
    if (!name || !*name)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Looked up before the size check, so names already registered keep resolving when the table
    // is full.
    if (UINT existing = FindRegisteredMessage(name))
        return existing;
    auto& names = RegisteredNames();
    if (names.size() >= kMaxRegisteredMessages)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    names.emplace_back(name);
    return kFirstRegisteredMessage + static_cast<UINT>(names.size() - 1);
}
