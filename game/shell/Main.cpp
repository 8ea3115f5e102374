// The program's entry: makes the program's folder the current directory,
// reads the build configuration "game.xml" and opens the log in the per-user
// data folder.

#include <string>

#include "core/FileHelpers.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/win32/Files.h"

namespace
{

// The folder that holds the executable, so that data paths are relative to it.
bool EnterProgramFolder()
{
    WCHAR path[4096];
    DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    if (length == 0 || length >= 4096)
        return false;
    std::u16string folder(path, length);
    size_t slash = folder.find_last_of(u"/\\");
    if (slash == std::u16string::npos)
        return false;
    folder.resize(slash);
    return SetCurrentDirectoryW(folder.c_str()) != FALSE;
}

std::u16string AppDataFolder()
{
    WCHAR path[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, path) != S_OK)
        return std::u16string();
    return path;
}

} // namespace

int main()
{
    EnterProgramFolder();

    mw::core::CSettings settings;
    settings.LoadXml("game.xml");
    const mw::core::CSettingsGroup& group = settings.GetChild(mw::core::CFixedString88("settings"));
    std::u16string company = group.GetWideValue(mw::core::CFixedString88("company"));
    std::u16string product = group.GetWideValue(mw::core::CFixedString88("product"));

    std::u16string dataFolder = mw::core::PathJoin(mw::core::PathJoin(AppDataFolder(), company), product);
    if (!mw::core::PathExists(dataFolder))
        mw::core::CreateFolder(dataFolder);
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Open(dataFolder + u"/log.mwlog");
    log.Print("app", 1, "app created");
    log.PrintW("app", 1, u"data folder %s", dataFolder.c_str());
    log.Flush();
    return 0;
}
