/*
 * Takes the running program's path, cuts it at the last separator and makes what is left the
 * current directory.
 */
#include "app/ProgramFolder.h"

#include <string>

#include "platform/win32/Base.h"
#include "platform/win32/Files.h"

namespace mw::core
{

namespace
{
// The program path buffer holds this many characters, the terminator included.
constexpr DWORD kPathCapacity = 2048;
} // namespace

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
    // A program directly under the root, such as "/game", has its slash at 0; keeping one
    // character gives "/" and not an empty path.
    folder.resize(slash == 0 ? 1 : slash);
    SetCurrentDirectoryW(folder.c_str());
}

} // namespace mw::core
