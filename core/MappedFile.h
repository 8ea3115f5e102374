#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mw::core
{

// Whole files mapped read-only into memory through a process-wide table of
// kMappingSlots slots. A file stays mapped until UnmapFile; while every slot
// is in use no further file can be mapped.
//
// An existing empty file maps to a non-null view of size 0 (it still takes a
// slot and is released with UnmapFile like any other). Files of 4 GiB or
// more are refused. Paths follow the platform's rules: "\" is accepted for
// "/", and a path that does not exist as written is looked up ignoring case.

constexpr int kMappingSlots = 256;

// Maps the file at a UTF-16 path (MapFile) or a UTF-8 path (MapFileA).
// Returns the view and sets size, or returns null (size 0) when the file
// cannot be opened or mapped or no slot is free.
const uint8_t* MapFile(std::u16string_view path, uint32_t& size);
const uint8_t* MapFileA(std::string_view path, uint32_t& size);

// Unmaps a view returned by MapFile and frees its slot; a pointer that is
// not such a view is ignored.
void UnmapFile(const void* view);

// Slots in use now (for tests and diagnostics).
int CountMappedFiles();

} // namespace mw::core
