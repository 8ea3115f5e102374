#pragma once

// Writes string-table images as the compiled files hold them, for tests and
// fuzz seeds: the program itself never writes them.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/StringTable.h"

namespace mw::test
{

using StringTableEntries = std::vector<std::pair<int32_t, std::u16string>>;

// The image of the entries (sorted here by id) behind the given 4-byte magic.
inline std::string BuildStringTableImage(StringTableEntries entries, const char magic[4])
{
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string image(magic, 4);
    auto put32 = [&image](uint32_t v) { image.append(reinterpret_cast<const char*>(&v), 4); };
    put32(static_cast<uint32_t>(entries.size()));
    uint32_t offset = static_cast<uint32_t>(core::kStringTableHeaderBytes + entries.size() * core::kStringTableEntryBytes);
    for (const auto& [id, text] : entries)
    {
        put32(static_cast<uint32_t>(id));
        put32(offset);
        offset += static_cast<uint32_t>(2 * text.size() + 2);
    }
    for (const auto& entry : entries)
        image.append(reinterpret_cast<const char*>(entry.second.c_str()), 2 * entry.second.size() + 2);
    return image;
}

inline std::string CompiledStringTable(const StringTableEntries& entries)
{
    return BuildStringTableImage(entries, core::kStringTableCompiledMagic);
}

inline std::string Utf16StringTable(const StringTableEntries& entries)
{
    return BuildStringTableImage(entries, core::kStringTableUtf16Magic);
}

} // namespace mw::test
