// The program's entry. With "--version" anywhere on the command line it
// shows the version box and ends; otherwise it makes the program's folder
// the current directory (every data path is relative to it), builds the
// application on the data found there ("game.xml" names the per-user data
// folder, where the log goes) and runs it: Init, the main loop when Init
// succeeded, Shutdown. The exit code is always 0.

#include <memory>
#include <string>

#include "app/Application.h"
#include "app/StandaloneApplicationWindows.h"
#include "graphics/Color.h"
#include "graphics/Renderer.h"
#include "platform/win32/Base.h"
#include "platform/win32/Files.h"
#include "platform/win32/Handle.h"

namespace
{

// The version box: the game's identification line and the framework's and
// the quest engine's banners.
constexpr const char* kVersionText = "Brivora Moonwick Elderwyn 5316\n"
                                     "Moonwick Framework Library 1.4.2:22753 (stable, branches)\n"
                                     "Moonwick Framework Quest Engine 2.1.2:19947 (stable, branches)";

constexpr int kVirtualWidth = 1920;
constexpr int kVirtualHeight = 1080;
constexpr uint32_t kFramesPerSecond = 60;
// The program path buffer holds this many characters, the terminator included.
constexpr DWORD kPathCapacity = 2048;
// Until the main menu exists, the virtual screen shows a plain backdrop.
constexpr mw::graphics::CColor kBackdrop{38, 52, 92, 255};

// Makes the folder of the executable the current directory; a path that
// cannot be read or does not fit leaves the current directory as it is.
void EnterProgramFolder()
{
    WCHAR path[kPathCapacity] = {};
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetModuleFileNameW(nullptr, path, kPathCapacity);
    if (length == 0 || length >= kPathCapacity || GetLastError() == ERROR_INSUFFICIENT_BUFFER)
        return;
    std::u16string folder(path, length);
    const size_t slash = folder.find_last_of(u"/\\");
    if (slash == std::u16string::npos)
        return;
    folder.resize(slash == 0 ? 1 : slash);
    SetCurrentDirectoryW(folder.c_str());
}

// The game's start-up as far as the framework carries it: the platform
// window, the 1920x1080 virtual screen at 60 frames per second, the
// framework's Init, and a window that fits the desktop's work area.
class CShellApplication : public mw::core::CApplication
{
public:
    bool Init() override
    {
        SetSystemIntegration(std::make_unique<mw::core::CStandaloneApplicationWindows>(false));
        m_Renderer.SetSourceSize(kVirtualWidth, kVirtualHeight);
        SetFrameRate(kFramesPerSecond);
        if (!CApplication::Init())
            return false;
        int width = 0;
        int height = 0;
        GetWindowSize(width, height);
        ChangeScreenMode(false, true, width, height);
        return true;
    }

    void Render(mw::graphics::CRenderer& renderer) override
    {
        const auto w = static_cast<float>(kVirtualWidth);
        const auto h = static_cast<float>(kVirtualHeight);
        const mw::core::CPointF screen[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
        renderer.FillQuad(screen, kBackdrop);
        CApplication::Render(renderer);
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    if (commandLine.find("--version") != std::string::npos)
    {
        MessageBoxA(nullptr, kVersionText, "Version", MB_OK);
        return 0;
    }

    EnterProgramFolder();
    CShellApplication application;
    if (application.Init())
        application.Run();
    application.Shutdown();
    return 0;
}
