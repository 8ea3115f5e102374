/*
 * Checks the mapping of whole files into memory: contents, size, empty files, paths that cannot be
 * mapped and the limit on slots. A successful MapFile or MapFileA call takes a slot until
 * UnmapFile receives the same pointer. CountMappedFiles covers the whole process, so a view left
 * mapped by one test would upset the exact counts in another.
 */
#include "core/MappedFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TextHelpers.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::core;

TEST(MappedFile, MapsTheWholeFileReadOnlyUntilUnmapped)
{
    mw::test::CTempDir dir;
    // The explicit length 12 keeps the zero byte and what follows it; without it the text would
    // end after "first".
    const std::string bytes = std::string("first\0second", 12) + std::string(5000, 'z');
    const auto path = dir.Write("data/file.bin", bytes);
    const int before = CountMappedFiles();
    uint32_t size = 99;
    const uint8_t* view = MapFileA(path.string(), size);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(size, bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view), size), bytes);
    EXPECT_EQ(CountMappedFiles(), before + 1);
    UnmapFile(view);
    EXPECT_EQ(CountMappedFiles(), before);
    // Unknown pointers and null are ignored.
    UnmapFile(bytes.data());
    UnmapFile(nullptr);
    EXPECT_EQ(CountMappedFiles(), before);
}

TEST(MappedFile, EmptyFileMapsToANonNullViewOfSizeZero)
{
    mw::test::CTempDir dir;
    const auto empty = dir.Write("empty.xml", "");
    uint32_t size = 99;
    const uint8_t* first = MapFile(Utf8ToWide(empty.string()), size);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(size, 0u);
    const uint8_t* second = MapFileA(empty.string(), size);
    ASSERT_NE(second, nullptr);
    // UnmapFile identifies a mapping by its pointer, so two empty files need different ones to be
    // released separately.
    EXPECT_NE(first, second);
    EXPECT_EQ(CountMappedFiles(), 2);
    UnmapFile(first);
    UnmapFile(second);
    EXPECT_EQ(CountMappedFiles(), 0);
}

TEST(MappedFile, MissingFilesAndFoldersGiveNull)
{
    mw::test::CTempDir dir;
    // The start value 99 shows that a failed call still sets the size to 0.
    uint32_t size = 99;
    EXPECT_EQ(MapFileA((dir.Path() / "missing.bin").string(), size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(MapFileA(dir.Path().string(), size), nullptr);
    EXPECT_EQ(MapFileA("", size), nullptr);
    EXPECT_EQ(CountMappedFiles(), 0);
}

TEST(MappedFile, AllSlotsInUseRefuseFurtherFilesUntilOneIsFreed)
{
    mw::test::CTempDir dir;
    const auto path = dir.Write("one.bin", "1");
    std::vector<const uint8_t*> views;
    uint32_t size = 0;
    for (int i = 0; i < kMappingSlots; ++i)
    {
        views.push_back(MapFileA(path.string(), size));
        ASSERT_NE(views.back(), nullptr) << i;
    }
    // Mapping the same path again does not share a view, so one file is enough to use up every
    // slot.
    EXPECT_EQ(MapFileA(path.string(), size), nullptr);
    UnmapFile(views[17]);
    const uint8_t* again = MapFileA(path.string(), size);
    EXPECT_NE(again, nullptr);
    // Replaces the released pointer, so the loop frees each live view exactly once.
    views[17] = again;
    for (const uint8_t* view : views)
        UnmapFile(view);
    EXPECT_EQ(CountMappedFiles(), 0);
}

} // namespace
