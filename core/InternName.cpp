#include "core/InternName.h"

#include <cstring>
#include <set>

#include "core/ArenaAlloc.h"

namespace mw::core
{
namespace
{

constexpr uint32_t kNameBlockSize = 65536;

struct NamePool
{
    std::set<const CFixedString*, CFixedStringLess> names;
    // Never freed: interned pointers stay valid until the process ends.
    ArenaBlock* arena = nullptr;
};

NamePool& Pool()
{
    static NamePool* pool = new NamePool;
    return *pool;
}

} // namespace

const CFixedString* InternName(const CFixedString& name)
{
    NamePool& pool = Pool();
    auto found = pool.names.find(&name);
    if (found != pool.names.end())
        return *found;

    const size_t length = name.Length();
    const uint16_t capacity = uint16_t(length > 0 ? length + 1 : 2);
    // Header, characters and terminator, rounded up to even so that every copy
    // in the arena stays 2-byte aligned for its header fields.
    const size_t bytes = (CFixedString::kHeaderBytes + (length > 0 ? length : 1) + 1 + 1) & ~size_t(1);
    void* memory = ArenaAlloc(pool.arena, kNameBlockSize, bytes);
    if (!memory)
        return nullptr;
    CFixedString* copy = CFixedString::CreateAt(memory, 1, capacity);
    copy->AssignN(1, name.RawChars(), length);
    // The source's cached hash may be stale (a raw copy out of a file).
    copy->UpdateHash(1);
    pool.names.insert(copy);
    return copy;
}

size_t InternedNameCount()
{
    return Pool().names.size();
}

} // namespace mw::core
