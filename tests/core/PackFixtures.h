#pragma once

// Packs for tests, made with the pack tool's writer, and the byte patches
// that turn them into the malformed packs a loader must refuse.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/PackFile.h"
#include "tools/pack/PackWriter.h"

namespace mw::test
{

using PackFiles = std::vector<std::pair<std::string, std::string>>;

inline std::string BuildPack(const PackFiles& files)
{
    tools::CPackWriter writer;
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(writer.AddFile(name, bytes)) << writer.GetError();
    std::string image;
    EXPECT_TRUE(writer.Build(image)) << writer.GetError();
    return image;
}

// Byte offset of directory entry i.
inline size_t EntryAt(size_t i)
{
    return core::kPackHeaderBytes + core::kPackEntryBytes * i;
}

inline void PatchU16(std::string& image, size_t at, uint16_t value)
{
    std::memcpy(image.data() + at, &value, sizeof(value));
}

inline void PatchU32(std::string& image, size_t at, uint32_t value)
{
    std::memcpy(image.data() + at, &value, sizeof(value));
}

inline uint32_t ReadU32(const std::string& image, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, image.data() + at, sizeof(value));
    return value;
}

} // namespace mw::test
