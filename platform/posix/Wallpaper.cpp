/*
 * Turns a wallpaper path into a quoted file URI and has the gsettings tool store it. The path is
 * converted, resolved and checked to be a regular file before it is encoded, and each stage that
 * fails sets its own last error.
 */
#include "platform/posix/Wallpaper.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

#include "platform/posix/PathNames.h"
#include "platform/posix/RunTool.h"
#include "platform/win32/Handle.h"

namespace mw::platform
{
namespace
{

bool IsPlainUriByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

} // namespace

std::string WallpaperUriValue(const std::string& absolutePath)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string value = "'file://";
    for (unsigned char c : absolutePath)
    {
        if (IsPlainUriByte(c))
        {
            value += static_cast<char>(c);
            continue;
        }
        // Each other byte becomes two hex digits, high half first: a space (0x20) gives "%20".
        value += '%';
        value += kHex[c >> 4];
        value += kHex[c & 0x0F];
    }
    value += '\'';
    return value;
}

BOOL SetDesktopWallpaper(const WCHAR* path)
{
    const std::string written = OsPath(path);
    if (written.empty())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // realpath fills at most PATH_MAX bytes and yields the absolute path a file URI needs.
    char resolved[PATH_MAX];
    struct stat info;
    if (!realpath(ResolveCase(written).c_str(), resolved) || stat(resolved, &info) != 0 || !S_ISREG(info.st_mode))
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    bool found = false;
    const int status = RunTool(
        {"gsettings", "set", "org.gnome.desktop.background", "picture-uri", WallpaperUriValue(resolved)}, &found);
    // Tested before the status, because a missing tool gives a nonzero status too.
    if (!found)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    if (status != 0)
    {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    return TRUE;
}

} // namespace mw::platform
