#pragma once

// Inside platform/ only: the desktop wallpaper, set through the desktop's
// own settings tool.

#include <string>

#include "platform/win32/Base.h"

namespace mw::platform
{

// The settings tool's value for a picture: a quoted "file://" address with
// every byte but letters, digits, "/", "-", "_", "." and "~" percent-encoded,
// so no quote or backslash of the path reaches the tool's parser.
std::string WallpaperUriValue(const std::string& absolutePath);

// Makes the picture the desktop wallpaper: the path must name an existing
// regular file (a relative path is taken from the current folder); it is
// handed to "gsettings" as one argument, without a shell. FALSE with
// ERROR_INVALID_PARAMETER for a null or empty path, ERROR_FILE_NOT_FOUND
// when no such file exists, ERROR_NOT_SUPPORTED when the desktop's tool is
// not installed, ERROR_GEN_FAILURE when the tool refused.
BOOL SetDesktopWallpaper(const WCHAR* path);

} // namespace mw::platform
