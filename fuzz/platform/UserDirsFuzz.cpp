// Feeds arbitrary bytes to the known-folder lookup as the XDG user-dirs file
// ("user-dirs.dirs" in $XDG_CONFIG_HOME) and asks for the documents folder:
// the answer is a terminated absolute path within MAX_PATH, or empty. The
// folder is never made (no create flag), whatever the file names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/support/DataFolder.h"
#include "platform/win32/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path config = mw::fuzz::FreshFuzzFolder();
    mw::fuzz::WriteFuzzFile(config / "user-dirs.dirs", data, size);
    // "$HOME" in the file stands for a home that does not exist.
    setenv("HOME", "/nonexistent/mw-fuzz-home", 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    WCHAR path[MAX_PATH + 1];
    path[MAX_PATH] = u'#';
    const HRESULT result = SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, path);
    if (path[MAX_PATH] != u'#')
        std::abort();
    const std::u16string found(path, std::char_traits<char16_t>::length(path));
    if (found.size() >= MAX_PATH || (!found.empty() && found[0] != u'/') || (result == S_OK && found.empty()))
        std::abort();
    return 0;
}
