// The game's entry. With "--version" anywhere on the command line it shows
// the version box and ends; otherwise it installs the crash handler, makes
// the program's folder the current directory (every data path is relative
// to it) and runs the game application: Init, the main loop when Init
// succeeded, Shutdown. The exit code is 0, also for a second copy that
// handed over to the running one, and 1 only when "game.xml" cannot start
// the framework (the report says why).

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/ProgramFolder.h"
#include "core/CrashHandler.h"
#include "core/TextHelpers.h"
#include "game/shell/GameApplication.h"
#include "platform/win32/Base.h"
#include "qe/Version.h"

namespace
{

constexpr const char* kGameLine = "Brivora Moonwick Elderwyn 5316";

// Three lines: the game, the framework and the quest engine; no line break
// after the last.
std::string VersionText()
{
    return std::string(kGameLine) + "\n" + mw::core::WideToUtf8(mw::diag::GetFrameworkVersion()) + "\n" +
           mw::core::WideToUtf8(qe::GetVersionString());
}

// Nothing in the game draws from the runtime's generator for anything that
// must differ between runs (profile ids have their own source), but what
// does draw from it should not repeat from one start to the next: the seed
// is the wall clock, not the time since the process started.
const bool g_Seeded = [] {
    std::srand(unsigned(std::chrono::system_clock::now().time_since_epoch().count()));
    return true;
}();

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
        MessageBoxA(nullptr, VersionText().c_str(), "Version", MB_OK);
        return 0;
    }

    mw::diag::InstallCrashHandler();
    mw::core::EnterProgramFolder();
    game::CGameApplication application;
    if (application.Init())
        application.Run();
    application.Shutdown();
    return application.GetStartupError().empty() ? 0 : 1;
}
