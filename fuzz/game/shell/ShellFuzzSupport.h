#pragma once

// The game shell's readers take their files from the saves folder: the
// fuzzers write each input there as the file under test.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace game::fuzz
{

// A folder below the system's temporary folder, made on first use and
// removed when the process ends; its name carries the process id, so that
// runs side by side never share files.
inline std::filesystem::path MakeFolder(const char* name)
{
    struct SMadeFolders
    {
        ~SMadeFolders()
        {
            std::error_code ignored;
            for (const std::filesystem::path& folder : folders)
                std::filesystem::remove_all(folder, ignored);
        }
        std::vector<std::filesystem::path> folders;
    };
    static SMadeFolders made;
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    made.folders.push_back(path);
    return path;
}

// Writes the input as the file; false when it cannot be written.
inline bool WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

} // namespace game::fuzz
