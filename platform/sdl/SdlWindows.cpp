/*
 * Keeps the tables of window classes and window records, and turns changes of show state or client
 * size into WM_SIZE messages. Both report functions look the record up by handle, drop a change
 * that matches what was last reported, update the record, and only then deliver the message,
 * either directly or through the queue. The frame thickness is shared by all captioned windows and
 * is learned from the first one for which SDL reports a nonzero border.
 */
#include "platform/sdl/SdlWindows.h"

#include "platform/posix/PathNames.h"
#include "platform/sdl/SdlMessageQueue.h"
#include "platform/win32/Messages.h"

namespace mw::platform
{

namespace
{

// The frame of decorated windows; fixed once a window manager reported one
// (or a test set one).
RECT s_Insets{};
// While false, DecorationInsets asks SDL again on each call for a captioned style; once true, the
// stored frame is no longer refreshed from SDL.
bool s_InsetsKnown = false;

bool HasCaption(DWORD style)
{
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a style
    // with WS_BORDER alone has no caption.
    return (style & WS_CAPTION) == WS_CAPTION;
}

// With Send the window procedure runs before this returns and may destroy the window, so callers
// must not touch their record pointer afterwards.
void Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, EDelivery delivery)
{
    if (delivery == EDelivery::Send)
        SendMessageW(window, message, wParam, lParam);
    else
        CMessageQueue::Get().Post(window, message, wParam, lParam);
}

} // namespace

CWindowTable& CWindowTable::Get()
{
    // Never destroyed: windows may be looked up from static destructors.
    static CWindowTable* s_Table = new CWindowTable;
    return *s_Table;
}

WindowClass* CWindowTable::FindClass(LPCWSTR nameOrAtom)
{
    if (nameOrAtom == nullptr)
        return nullptr;
    // An atom is a small number in a pointer's place, so this test has to come before the value is
    // read as a string.
    if (IS_INTRESOURCE(nameOrAtom))
        return FindClass(static_cast<ATOM>(reinterpret_cast<uintptr_t>(nameOrAtom)));
    std::u16string_view name(nameOrAtom);
    for (auto& windowClass : m_Classes)
        if (EqualsIgnoringCase(windowClass->name, name))
            return windowClass.get();
    return nullptr;
}

WindowClass* CWindowTable::FindClass(ATOM atom)
{
    for (auto& windowClass : m_Classes)
        if (windowClass->atom == atom)
            return windowClass.get();
    return nullptr;
}

ATOM CWindowTable::AddClass(const WNDCLASSEXW& info, std::u16string name)
{
    // Atoms are not reused. After 0xFFFF the 16-bit counter wraps to 0, and from then on each
    // registration fails with 0.
    if (m_NextAtom == 0)
        return 0;
    auto windowClass = std::make_unique<WindowClass>();
    windowClass->name = std::move(name);
    windowClass->atom = m_NextAtom++;
    windowClass->info = info;
    // These pointers belong to the caller and may not outlive the call; the name lives on in the
    // record's own string.
    windowClass->info.lpszClassName = nullptr;
    windowClass->info.lpszMenuName = nullptr;
    m_Classes.push_back(std::move(windowClass));
    return m_Classes.back()->atom;
}

void CWindowTable::RemoveClass(ATOM atom)
{
    for (auto it = m_Classes.begin(); it != m_Classes.end(); ++it)
    {
        if ((*it)->atom == atom)
        {
            m_Classes.erase(it);
            return;
        }
    }
}

WindowRecord* CWindowTable::Find(HWND window)
{
    auto it = m_Windows.find(window);
    return it == m_Windows.end() ? nullptr : it->second.get();
}

WindowRecord* CWindowTable::Add(std::unique_ptr<WindowRecord> record)
{
    // The handle and raw pointer are taken before the move, which leaves record empty. The table
    // owns the record, so the returned pointer is valid until Remove.
    HWND window = record->hwnd;
    WindowRecord* added = record.get();
    m_Windows[window] = std::move(record);
    return added;
}

void CWindowTable::Remove(HWND window)
{
    m_Windows.erase(window);
}

std::vector<HWND> CWindowTable::Windows() const
{
    std::vector<HWND> windows;
    windows.reserve(m_Windows.size());
    for (const auto& entry : m_Windows)
        windows.push_back(entry.first);
    return windows;
}

RECT DecorationInsets(DWORD style)
{
    if (!HasCaption(style))
        return RECT{};
    if (!s_InsetsKnown)
    {
        CWindowTable& table = CWindowTable::Get();
        for (HWND window : table.Windows())
        {
            WindowRecord* record = table.Find(window);
            int top = 0, left = 0, bottom = 0, right = 0;
            if (record && HasCaption(record->style) &&
                SDL_GetWindowBordersSize(record->sdl, &top, &left, &bottom, &right) == 0 &&
                (top | left | bottom | right) != 0)
            {
                // SDL reports top, left, bottom, right, but a RECT is left, top, right, bottom:
                // 30, 4, 5, 4 becomes {4, 30, 4, 5}.
                SetDecorationInsets(RECT{left, top, right, bottom});
                break;
            }
        }
    }
    return s_Insets;
}

void SetDecorationInsets(const RECT& insets)
{
    s_Insets = insets;
    s_InsetsKnown = true;
}

RECT ClientScreenRect(const WindowRecord& record)
{
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(record.sdl, &x, &y);
    SDL_GetWindowSize(record.sdl, &width, &height);
    // Right and bottom are exclusive: a 640 by 480 client at 100, 50 gives {100, 50, 740, 530}.
    return RECT{x, y, x + width, y + height};
}

void Invalidate(WindowRecord& record, bool erase)
{
    record.needsPaint = true;
    // An erase request sticks, so a later call without erase does not cancel it.
    record.needsErase = record.needsErase || erase;
}

void ReportShowState(HWND window, EShowState state, EDelivery delivery)
{
    WindowRecord* record = CWindowTable::Get().Find(window);
    if (!record || record->state == state)
        return;
    EShowState previous = record->state;
    record->state = state;
    if (state == EShowState::Minimized)
    {
        record->restoreToMaximized = previous == EShowState::Maximized;
        record->style |= WS_MINIMIZE;
        record->style &= ~WS_MAXIMIZE;
        // The reported size stays as it was and nothing is invalidated, since a minimised window
        // has no client area to paint.
        Deliver(window, WM_SIZE, SIZE_MINIMIZED, 0, delivery);
        return;
    }
    record->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (state == EShowState::Maximized)
        record->style |= WS_MAXIMIZE;
    // Storing the size here means a following ReportClientSize with the same numbers sends no
    // second WM_SIZE.
    SDL_GetWindowSize(record->sdl, &record->reportedWidth, &record->reportedHeight);
    Invalidate(*record, true);
    Deliver(window, WM_SIZE, state == EShowState::Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
            MAKELPARAM(record->reportedWidth, record->reportedHeight), delivery);
}

void ReportClientSize(HWND window, int width, int height, EDelivery delivery)
{
    WindowRecord* record = CWindowTable::Get().Find(window);
    // Sizes that arrive while minimised are dropped; ReportShowState reads the current size from
    // SDL when the window comes back.
    if (!record || record->state == EShowState::Minimized)
        return;
    if (width == record->reportedWidth && height == record->reportedHeight)
        return;
    record->reportedWidth = width;
    record->reportedHeight = height;
    Invalidate(*record, true);
    Deliver(window, WM_SIZE, record->state == EShowState::Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
            MAKELPARAM(width, height), delivery);
}

} // namespace mw::platform
