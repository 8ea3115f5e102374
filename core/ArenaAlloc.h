#pragma once

#include <cstddef>
#include <cstdint>

namespace mw::core
{

// One block of a block arena: a header, then the bytes handed out.
struct ArenaBlock
{
    ArenaBlock* next;
    // Bytes still free at the end of this block.
    uint32_t freeBytes;
};

// Room of a block of blockSize bytes: the block size less an 8-byte header.
// (The header kept in memory may be larger on 64-bit machines; the room stays
// what users of a block size rely on.)
constexpr uint32_t ArenaBlockRoom(uint32_t blockSize)
{
    return blockSize > 8 ? blockSize - 8 : 0;
}

// Hands out count fresh bytes from a chain of blocks of blockSize bytes,
// first fit from the head, appending a block when none has room. No single
// frees; no alignment is added (keep requests even for 2-byte data). Returns
// null when count does not fit in a block's room or memory runs out.
// head is null while the arena is empty. Not thread-safe.
void* ArenaAlloc(ArenaBlock*& head, uint32_t blockSize, size_t count);

// Frees every block and sets head to null.
void ArenaFreeAll(ArenaBlock*& head);

} // namespace mw::core
