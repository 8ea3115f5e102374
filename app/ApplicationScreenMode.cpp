// Screen-mode changes of the application: choosing the mode, fitting the
// window, and setting it on the platform layer and the renderer.

#include "app/Application.h"
#include "app/ScreenModeRules.h"
#include "app/StandaloneApplicationWindows.h"
#include "core/Log.h"
#include "core/TimeManager.h"
#include "platform/win32/Display.h"

namespace mw::core
{
namespace
{

constexpr const char* kChannel = "app";
// Logical pixels per inch at 100 % scaling.
constexpr double kBaseDpi = 96.0;

} // namespace

// Gives true only when the renderer took the mode and the size, colour depth or full-screen state
// differs from before; a failure and a repeat of the current mode both give false.
bool CApplication::ChangeScreenMode(bool fullscreen, bool is32BitColor, int width, int height)
{
    m_WindowWidth = width;
    m_WindowHeight = height;
    OnScreenModeChanging(fullscreen, is32BitColor, width, height);

    // Read before the platform layer and the renderer are switched, because the comparison further
    // down needs the previous mode.
    const unsigned oldWidth = m_Renderer.GetWidth();
    const unsigned oldHeight = m_Renderer.GetHeight();
    const bool old32Bit = m_Renderer.GetIs32BitDisplay() != 0;
    const bool oldFullscreen = m_Renderer.IsFullscreen();

    // One zero dimension is enough: 1024 x 0 also becomes a 32-bit full-screen request at the
    // desktop resolution. Without a platform layer the size stays as given, and the change then
    // fails below.
    if (width == 0 || height == 0)
    {
        if (m_SystemIntegration)
            m_SystemIntegration->GetDesktopResolution(width, height);
        fullscreen = true;
        is32BitColor = true;
    }
    if (fullscreen)
    {
        const CScreenMode mode =
            ChooseFullScreenMode(m_Renderer.GetDisplayModes(), CScreenMode{width, height, is32BitColor});
        width = mode.width;
        height = mode.height;
        is32BitColor = mode.is32BitColor;
    }

    CTimeManager& time = CTimeManager::GetInstance();
    // No return lies between this and Pause(false), so time resumes after a failure too; an early
    // exit added in between would leave it paused.
    time.Pause(true);
    if (!fullscreen)
        FitWindowSize(width, height);

    CLog& log = CLog::GetInstance();
    log.Print(kChannel, 1, "change screen mode...");
    bool changed = false;
    bool failed = true;
    // The platform layer switches first, so that the renderer gets the resulting window before its
    // own mode is set. The change counts as failed unless both steps succeed.
    if (m_SystemIntegration && m_SystemIntegration->SetMode(fullscreen, is32BitColor, width, height))
    {
        // The device is made for the platform layer's main window.
        if (auto* windows = dynamic_cast<CStandaloneApplicationWindows*>(m_SystemIntegration.get()))
        {
            if (windows->GetWindowHandle() != m_Renderer.GetWindow())
                m_Renderer.SetWindow(windows->GetWindowHandle());
            m_GUIManager.SetWindow(windows->GetWindowHandle());
        }
        if (m_Renderer.SetScreenMode(fullscreen, is32BitColor ? 1 : 0, static_cast<unsigned>(width),
                                     static_cast<unsigned>(height)))
        {
            failed = false;
            changed = static_cast<unsigned>(width) != oldWidth || static_cast<unsigned>(height) != oldHeight ||
                      is32BitColor != old32Bit || fullscreen != oldFullscreen;
            log.Print(kChannel, 1, "screen mode changed");
            if (changed)
                OnScreenModeChanged(fullscreen, is32BitColor, width, height);
        }
    }
    if (failed)
        log.Print(kChannel, 3, "change screen mode failed: %s %ix%i", fullscreen ? "full screen" : "windowed", width,
                  height);

    time.Pause(false);
    // Cleared before UpdateActiveState, which would otherwise still count the window as minimised
    // and keep the application from running.
    m_Minimized = false;
    UpdateActiveState();
    log.Print(kChannel, 1, "change screen mode complete");
    // A mode change is where drivers fail; its lines are on disk before the first frame.
    log.Flush();
    return changed;
}

void CApplication::FitWindowSize(int& width, int& height) const
{
    if (!m_SystemIntegration)
        return;
    CWindowFit fit;
    fit.clientWidth = width;
    fit.clientHeight = height;
    // AdjustSize works in place on a rectangle that starts as the bare client size, so the fit
    // receives both the client and the outer size.
    CRectI outer{0, 0, width, height};
    m_SystemIntegration->AdjustSize(outer);
    fit.outerWidth = outer.width;
    fit.outerHeight = outer.height;

    HDC screen = GetDC(nullptr);
    // Dividing by a double keeps the fraction: 144 dots per inch give 1.5 and 120 give 1.25.
    fit.scaleX = GetDeviceCaps(screen, LOGPIXELSX) / kBaseDpi;
    fit.scaleY = GetDeviceCaps(screen, LOGPIXELSY) / kBaseDpi;
    ReleaseDC(nullptr, screen);

    CRectI work;
    m_SystemIntegration->GetWorkArea(work);
    fit.workWidth = work.width;
    fit.workHeight = work.height;
    m_Renderer.GetSourceSize(fit.sourceWidth, fit.sourceHeight);
    FitClientSize(fit, width, height);
}

} // namespace mw::core
