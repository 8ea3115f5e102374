/*
 * Carves requests out of a linked chain of malloc'd blocks, each keeping its own count of free
 * bytes, and releases the chain as a whole.
 */
#include "core/ArenaAlloc.h"

#include <cstdlib>

namespace mw::core
{
namespace
{

uint8_t* BlockData(ArenaBlock* block)
{
    return reinterpret_cast<uint8_t*>(block) + sizeof(ArenaBlock);
}

ArenaBlock* NewBlock(uint32_t room)
{
    void* memory = std::malloc(sizeof(ArenaBlock) + room);
    if (!memory)
        return nullptr;
    ArenaBlock* block = static_cast<ArenaBlock*>(memory);
    block->next = nullptr;
    block->freeBytes = room;
    return block;
}

} // namespace

void* ArenaAlloc(ArenaBlock*& head, uint32_t blockSize, size_t count)
{
    const uint32_t room = ArenaBlockRoom(blockSize);
    // Without this check the search below would append blocks forever, as even an empty one could
    // not satisfy the request.
    if (count > room)
        return nullptr;
    if (!head && !(head = NewBlock(room)))
        return nullptr;
    ArenaBlock* block = head;
    while (block->freeBytes < count)
    {
        if (!block->next && !(block->next = NewBlock(room)))
            return nullptr;
        block = block->next;
    }
    // Used bytes come first: with room 100 and 60 free, the result starts at offset 40.
    void* result = BlockData(block) + (room - block->freeBytes);
    block->freeBytes -= uint32_t(count);
    return result;
}

void ArenaFreeAll(ArenaBlock*& head)
{
    while (head)
    {
        ArenaBlock* next = head->next;
        std::free(head);
        head = next;
    }
}

} // namespace mw::core
