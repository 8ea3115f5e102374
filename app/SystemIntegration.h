#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/UserTypes.h"

namespace mw::core
{

// A point in pixels.
struct CPointI
{
    int32_t x = 0;
    int32_t y = 0;
};

// A rectangle in pixels: its top-left corner and its size.
struct CRectI
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The window message being handled. The window procedure fills it on entry;
// the application's handlers and DefaultProcessing write the result, which
// the window procedure returns.
struct CCurrentMessage
{
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Set while the window procedure runs.
    bool busy = false;
    LRESULT result = 0;
};

// The system cursor shown while the system cursor is on: a named cursor
// resource when the name is not empty, else the standard cursor of the id.
struct CCursorShape
{
    // A system cursor id (an IDC_* value).
    LPCWSTR resourceId = IDC_ARROW;
    TFixedString<char16_t, 28> name;
};

// What the application needs of the operating system: the main window and
// its modes, the message loop, the single-instance check, the cursor and
// coordinate conversion. CStandaloneApplicationWindows implements it; the
// application reaches it through m_SystemIntegration. Main thread only.
class CSystemIntegration
{
public:
    virtual ~CSystemIntegration() = default;

    // Registers the main window's class; false when that fails.
    virtual bool Init() = 0;
    // Runs the message loop until Quit.
    virtual void Run() = 0;
    // The loop ends after its current pass, for good.
    virtual void Quit() = 0;
    // Destroys the window, unregisters the class, gives the instance lock back.
    virtual void Shutdown() = 0;
    // False when another instance of the same product runs (it is told to
    // come to the front); always true for an empty product name.
    virtual bool CheckSingleInstance() = 0;
    // Runs the message loop, like Run.
    virtual void RunLoop() = 0;
    // The running loop returns after its current pass, without quitting.
    virtual void ExitLoop() = 0;
    // Creates the main window or restyles it; false leaves it as it was.
    // The colour flag is the display mode's, which the window ignores.
    virtual bool SetMode(bool fullscreen, bool is32BitColor, int width, int height) = 0;
    // The desktop's display mode (as of construction or the last display change).
    virtual bool GetDesktopResolution(int& width, int& height) = 0;
    virtual CCurrentMessage& GetCurrentMessage() = 0;
    // The system's default handling of the current message; stores its result.
    virtual void DefaultProcessing() = 0;
    // (0, 0, client width, client height).
    virtual void GetClientRect(CRectI& rect) = 0;
    // Turns a client width and height into the outer size of a window of
    // the windowed style.
    virtual void AdjustSize(CRectI& rect) = 0;
    // (0, 0, width and height of the desktop's work area).
    virtual void GetWorkArea(CRectI& rect) = 0;
    virtual void ScreenToClient(CPointI& point) = 0;
    virtual void ClientToScreen(CPointI& point) = 0;
    virtual void SetOption(int, int) {}
    virtual bool IsReady() { return true; }
    // Screen pixels.
    virtual void SetCursorPos(const CPointI& point) = 0;
    virtual void GetCursorPos(CPointI& point) = 0;
    // Stores the shape; with apply the system cursor shows it at once.
    virtual void SetCursorShape(const CCursorShape& shape, bool apply) = 0;
    virtual const CCursorShape& GetCursorShape() const = 0;
    // Shows the stored shape, or hides the system cursor.
    virtual void ShowSystemCursor(bool show) = 0;
    virtual bool IsSystemCursorShown() const = 0;
};

} // namespace mw::core
