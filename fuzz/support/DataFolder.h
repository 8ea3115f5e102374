#pragma once

// A data folder of a fuzz target's own: the fuzzer's bytes are put there as
// one file at a fixed relative path, for readers that take their file by
// such a path from the current folder.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace mw::fuzz
{

// The per-process folder, emptied and made again for each input.
inline std::filesystem::path FreshFuzzFolder()
{
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("mw-fuzz-" + std::to_string(getpid()));
    std::error_code error;
    std::filesystem::remove_all(root, error);
    std::filesystem::create_directories(root, error);
    return root;
}

// Writes size bytes as the file, making its folders.
inline void WriteFuzzFile(const std::filesystem::path& file, const uint8_t* data, size_t size)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (std::FILE* out = std::fopen(file.string().c_str(), "wb"))
    {
        if (size)
            std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
}

// Writes the bytes as one file of a fresh per-process folder and makes that
// folder current for the object's lifetime (the fuzzer's own paths are
// relative to the folder it started in, so it is left again at once).
class CDataFolder
{
public:
    CDataFolder(const char* relativePath, const uint8_t* data, size_t size) : m_Previous(std::filesystem::current_path())
    {
        const std::filesystem::path root = FreshFuzzFolder();
        WriteFuzzFile(root / relativePath, data, size);
        std::filesystem::current_path(root);
    }
    ~CDataFolder() { std::filesystem::current_path(m_Previous); }
    CDataFolder(const CDataFolder&) = delete;
    CDataFolder& operator=(const CDataFolder&) = delete;

private:
    std::filesystem::path m_Previous;
};

} // namespace mw::fuzz
