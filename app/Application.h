#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/FpsMeter.h"
#include "app/SystemIntegration.h"
#include "core/DeclarationRegistry.h"
#include "core/Settings.h"
#include "graphics/Renderer.h"
#include "gui/GUIManager.h"

namespace mw::core
{

class CFontManager;

// The one application object of the process. It reads the build
// configuration "game.xml", makes the per-user data folder and, once Init
// has found no other copy of the product running, opens the log there. It
// owns the settings root, the declaration registry, the renderer, the GUI
// manager, the frame-rate meter and the platform layer, and runs one frame
// per pass of the platform layer's message loop: an update step and a
// render step. It turns the window's activation,
// minimising, workstation lock and close messages into pausing and resuming
// of clocks and sounds and into the quit sequence. The game derives its own
// application from it and overrides the virtual operations. Main thread only.
class CApplication
{
public:
    // The window size asked for before any ChangeScreenMode.
    static constexpr int kDefaultWindowWidth = 1024;
    static constexpr int kDefaultWindowHeight = 768;
    // Milliseconds the update step sleeps while the application is minimised or inactive.
    static constexpr DWORD kInactiveSleepMs = 50;
    // Logical pixels kept free around a window shrunk to fit the work area.
    static constexpr int kWorkAreaMargin = 15;

    // Loads the string table, reads "game.xml" from the current folder,
    // creates the data folder and becomes the process-wide application.
    // The log is opened by Init, once no other copy of the product runs;
    // until then the log holds its lines. A damaged or unreadable
    // "game.xml" (or one lost with a refused "game.pack"), or a company or
    // product that cannot name a folder, makes no folder and leaves the
    // reason in GetStartupError.
    CApplication();
    // Runs this class's Shutdown and logs "app destroyed".
    virtual ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // ---- virtual operations, in the order the game overrides them
    // Display modes, the single-instance check, the log and the window
    // class; false when the configuration could not be read (reported in a
    // message shown even while boxes are suppressed), when another instance
    // runs (said on standard error) or when the platform layer fails. The
    // window and the device come with the first ChangeScreenMode.
    virtual bool Init();
    // Releases the device and the window, stops the frame pacer and the
    // task pool. Runs once.
    virtual void Shutdown();
    // A close, quit or end-of-session request: the game saves here.
    virtual void OnQuit() {}
    // Never called.
    virtual void OnReserved() {}
    // Handles the platform layer's current message (see GetCurrentMessage).
    virtual void OnMessage();
    // After a ChangeScreenMode that changed something, with the final values.
    virtual void OnScreenModeChanged(bool, bool, int, int) {}
    // First thing ChangeScreenMode does, with the values asked for.
    virtual void OnScreenModeChanging(bool, bool, int, int) {}
    // Whenever the running state (active, not minimised, not locked) flips.
    virtual void OnActiveChanged(bool) {}
    // Draws one frame's contents in virtual-screen units: the GUI manager's
    // root window, unless there is none or it is disabled or closing.
    virtual void Render(graphics::CRenderer& renderer);
    // Once per frame from the update step.
    virtual void Update() {}
    // Zeroes the load-progress counters.
    virtual void DoLoad();

    // ---- life
    // The application owns the platform layer from then on.
    void SetSystemIntegration(std::unique_ptr<CSystemIntegration> platform);
    // Starts or retunes the frame pacer; 0 stops it.
    void SetFrameRate(uint32_t framesPerSecond);
    // The platform layer's message loop; returns when it ends.
    void Run();
    // OnQuit, then the platform layer's Quit: the loop ends after this pass.
    void Quit();

    // ---- one frame
    // The replay, the frame-rate meter, the GUI, clocks, sounds, textures,
    // the virtual Update and the cursor; skipped with a sleep while
    // minimised or inactive.
    void UpdateFrame();
    // Applies a pending screen mode, then draws a frame when active and not
    // minimised, or once when a redraw was requested: Render, the replay
    // marker, the software cursor and the letterbox bars.
    void RenderFrame();
    // Opaque black over the window outside the virtual screen.
    void DrawLetterboxBars();

    // ---- screen mode
    // Full screen or windowed at a size; a width or height of 0 asks for
    // full screen at the desktop resolution. A full-screen size is matched
    // against the display modes; a windowed size is fitted to the work area.
    // True when the mode was set and something changed; false when nothing
    // changed or it failed (a failure is logged).
    bool ChangeScreenMode(bool fullscreen, bool is32BitColor, int width, int height);
    // Fits a windowed client size to the desktop's work area (see FitClientSize).
    void FitWindowSize(int& width, int& height) const;

    // ---- windows
    // The GUI manager's root window (null when none).
    misc::CCountedRef<gui::CBaseWindow> GetActiveWindow() const;
    // Makes the window the pending root: it becomes the root at the next GUI update.
    void SetActiveWindow(const misc::CCountedRef<gui::CBaseWindow>& window);
    // The innermost modal window, following modal children from the root;
    // null when there is no root.
    misc::CCountedRef<gui::CBaseWindow> GetTopWindow() const;

    // ---- state
    // Active and not minimised (the workstation lock does not count).
    bool IsActive() const { return m_Active && !m_Minimized; }
    // Active, not minimised and not locked.
    bool IsRunning() const { return m_Running; }
    bool IsMinimized() const { return m_Minimized; }
    bool IsShutDown() const { return m_ShutDown; }
    // This object has paused all sounds.
    bool IsMediaPaused() const { return m_MediaPaused; }
    // The size last passed to ChangeScreenMode.
    void GetWindowSize(int& width, int& height) const;
    const std::u16string& GetCompanyName() const { return m_Company; }
    const std::u16string& GetProductName() const { return m_Product; }
    int32_t GetVersion() const { return m_Version; }
    const std::u16string& GetFullVersion() const { return m_FullVersion; }
    const std::u16string& GetWindowTitle() const { return m_WindowTitle; }
    // Why the application cannot start ("game.xml is damaged: ..."); empty
    // when it can.
    const std::string& GetStartupError() const { return m_StartupError; }
    // The process-wide font manager.
    CFontManager& GetFontManager() const;
    // Forwards to the platform layer's SetOption.
    void CallPlatformOption(int option, int value);
    // Recomputes the running state after a change of a flag.
    void UpdateActiveState();
    // The data a program loads at start-up, in this order, each later one
    // finding what it names in the earlier ones: surface declarations, font
    // declarations ("properties/fonts.xml"), sound declarations, texture
    // information, sound types, fonts, particles and clips. Each loader
    // reports its own failures; the sound declarations are released again,
    // as the sound types built from them do not depend on them.
    void LoadStartupData();

    // Read by other layers through GetApplication().
    CSettings m_Settings;
    // Font declarations ("properties/fonts.xml" and the like).
    CDeclarationRegistry m_DeclarationRegistry;
    graphics::CRenderer m_Renderer;
    // Input dispatch and the root window; built after the renderer.
    gui::CGUIManager m_GUIManager;
    // Ticked once per frame by the update step.
    CFpsMeter m_FpsMeter;
    // Null until the game sets one.
    std::unique_ptr<CSystemIntegration> m_SystemIntegration;
    // From `debug` of "game.xml"; developer behaviour from 1 up.
    int32_t m_DebugLevel = 0;
    // The per-user data folder (application data / company / product).
    std::u16string m_DataFolder;

private:
    // The group "settings" of "game.xml" into the fields; problems go to
    // `problems`, as the log is not open yet.
    void ReadBuildConfiguration(std::vector<std::string>& problems);
    void ReportStartupError() const;
    // Opens "log.mwlog" in the data folder (none: the log stays closed).
    void OpenLog();
    // WM_SIZE other than a maximise.
    void OnSize(bool minimized);
    // Applies the current cursor while the pointer lies in the client area.
    void UpdateCursor();
    void PauseMedia(bool pause);

    std::u16string m_Company;
    std::u16string m_Product;
    int32_t m_Version = 0;
    std::u16string m_FullVersion;
    std::u16string m_WindowTitle;
    // See GetStartupError.
    std::string m_StartupError;
    bool m_Minimized = false;
    bool m_Active = true;
    bool m_Locked = false;
    bool m_Running = true;
    bool m_MediaPaused = false;
    bool m_ShutDown = false;
    int32_t m_LoadProgress = 0;
    int32_t m_LoadTotal = 0;
    int32_t m_WindowWidth = kDefaultWindowWidth;
    int32_t m_WindowHeight = kDefaultWindowHeight;
    bool m_RedrawRequested = false;
};

// The process-wide application: the one constructed last and not yet
// destroyed; null when none exists.
CApplication* GetApplication();

// A wide copy of a narrow (ANSI code page) text.
std::u16string NarrowToWideStatic(std::string_view text);

// The window title built when "game.xml" gives none: the product, a blank,
// then the full version, or else version / 100 "." version % 100.
std::u16string BuildWindowTitle(std::u16string_view product, int32_t version, std::u16string_view fullVersion);

} // namespace mw::core
