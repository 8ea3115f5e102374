#pragma once

// The game shell's readers take their files from the saves folder: the
// fuzzers write each input there as the file under test.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace game::fuzz
{

// A folder below the system's temporary folder, made on first use.
inline std::filesystem::path MakeFolder(const char* name)
{
    std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(path);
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
