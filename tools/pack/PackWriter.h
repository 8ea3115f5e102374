#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mw::tools
{

// Builds pack files (the format in core/PackFile.h): names relative with "/"
// separators, at most 111 bytes, unique; the directory sorted by name as
// unsigned bytes with every entry's true hash; each file's data after the
// directory, starting on a 16-byte boundary so that images used in place
// keep their alignment.
class CPackWriter
{
public:
    // Adds a file with its bytes. False (see GetError) for a bad name.
    bool AddFile(const std::string& name, std::string bytes);
    // Adds a file whose bytes are read from disk when the pack is built.
    bool AddDiskFile(const std::string& name, const std::filesystem::path& source);
    // Adds every regular file below the folder under its relative path; the
    // file skip (the pack being written, say) is left out.
    bool AddFolder(const std::filesystem::path& folder, const std::filesystem::path& skip = {});

    // The whole pack in memory.
    bool Build(std::string& image);
    // Writes the pack to a temporary file beside out and renames it over out.
    bool Write(const std::filesystem::path& out);

    size_t GetCount() const { return m_Items.size(); }
    const std::string& GetError() const { return m_Error; }

    // Whether a name can be stored: 1 to 111 bytes, no zero byte, no "\".
    static bool IsValidName(const std::string& name);

private:
    struct Item
    {
        std::string name;
        // The bytes of a file added from memory.
        std::string bytes;
        // The file to read for one added from disk; empty otherwise.
        std::filesystem::path source;
        uint64_t size = 0;
        uint32_t offset = 0;
    };

    bool Fail(const std::string& message);
    // Sorts the items, checks them and assigns offsets; the header and
    // directory bytes go to head.
    bool Layout(std::string& head, uint64_t& total);
    bool ReadItem(const Item& item, std::string& bytes);

    std::vector<Item> m_Items;
    std::string m_Error;
};

} // namespace mw::tools
