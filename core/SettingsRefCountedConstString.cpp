/*
 * Interns texts in one process-wide pool and counts the handles on each. Constructing from a text
 * finds or inserts an entry, copying adds a reference, moving carries one over, and destruction
 * drops one but leaves the entry in place at zero for reuse. Two byte totals, over every entry and
 * over the referenced ones, decide on release whether a sweep runs. Handles keep raw pointers to
 * map nodes, so an entry may be erased only while its count is zero.
 */
#include "core/SettingsRefCountedConstString.h"

#include <map>

#include "core/Log.h"

namespace mw::core
{

namespace
{

// Texts of length 0 to 15 each have a set of their own; longer ones share the last.
constexpr size_t kShortLengths = 16;
constexpr size_t kPoolCollectBytes = 4096;
constexpr size_t kGarbagePercent = 10;

struct CPool
{
    // Map nodes keep their address while others are inserted or erased, which the handles depend
    // on. The transparent comparer lets a string_view be looked up without building a string.
    std::map<std::string, size_t, std::less<>> m_Sets[kShortLengths + 1];
    size_t m_PoolBytes = 0;
    size_t m_LiveBytes = 0;

    std::map<std::string, size_t, std::less<>>& SetFor(size_t length)
    {
        return m_Sets[length < kShortLengths ? length : kShortLengths];
    }

    void Collect()
    {
        CLog::GetInstance().Print("core", 0, "CSettingsRefCountedConstString strings gc start. bytes: %u",
                                  static_cast<unsigned>(m_PoolBytes));
        for (auto& set : m_Sets)
        {
            for (auto it = set.begin(); it != set.end();)
            {
                if (it->second == 0)
                {
                    m_PoolBytes -= it->first.size() + 1;
                    it = set.erase(it);
                }
                else
                {
                    ++it;
                }
            }
        }
        CLog::GetInstance().Print("core", 0, "CSettingsRefCountedConstString strings gc end. bytes: %u",
                                  static_cast<unsigned>(m_PoolBytes));
    }
};

// Never destroyed: settings trees held by static objects release into it
// during the program's exit.
CPool& Pool()
{
    static CPool* pool = new CPool;
    return *pool;
}

} // namespace

CSettingsRefCountedConstString::CSettingsRefCountedConstString(std::string_view text)
{
    CPool& pool = Pool();
    auto& set = pool.SetFor(text.size());
    auto it = set.find(text);
    if (it == set.end())
    {
        it = set.emplace(std::string(text), 0).first;
        pool.m_PoolBytes += text.size() + 1;
    }
    // A new entry and a revived one both start from count zero, so both add their bytes to the
    // live total here.
    m_Entry = &*it;
    if (m_Entry->second++ == 0)
        pool.m_LiveBytes += text.size() + 1;
}

CSettingsRefCountedConstString::CSettingsRefCountedConstString(const CSettingsRefCountedConstString& other)
    : m_Entry(other.m_Entry)
{
    if (m_Entry && m_Entry->second++ == 0)
        Pool().m_LiveBytes += m_Entry->first.size() + 1;
}

CSettingsRefCountedConstString::CSettingsRefCountedConstString(CSettingsRefCountedConstString&& other) noexcept
    : m_Entry(other.m_Entry)
{
    other.m_Entry = nullptr;
}

CSettingsRefCountedConstString& CSettingsRefCountedConstString::operator=(
    CSettingsRefCountedConstString other) noexcept
{
    // The parameter leaves with the old entry and releases it, so self-assignment needs no test.
    swap(*this, other);
    return *this;
}

CSettingsRefCountedConstString::~CSettingsRefCountedConstString()
{
    if (!m_Entry)
        return;
    CPool& pool = Pool();
    if (--m_Entry->second == 0)
        pool.m_LiveBytes -= m_Entry->first.size() + 1;
    // Cleared before the sweep, which may erase this very entry.
    m_Entry = nullptr;
    // Whole-number division: of 5000 pool bytes, 549 unreferenced give 10 and nothing happens,
    // while 550 give 11 and start a sweep.
    if (pool.m_PoolBytes > kPoolCollectBytes &&
        (pool.m_PoolBytes - pool.m_LiveBytes) * 100 / pool.m_PoolBytes > kGarbagePercent)
        pool.Collect();
}

const std::string& CSettingsRefCountedConstString::Get() const
{
    return m_Entry ? m_Entry->first : EmptyText();
}

const std::string& CSettingsRefCountedConstString::EmptyText()
{
    static const std::string* empty = new std::string;
    return *empty;
}

size_t CSettingsRefCountedConstString::GetPoolBytes()
{
    return Pool().m_PoolBytes;
}

size_t CSettingsRefCountedConstString::GetLiveBytes()
{
    return Pool().m_LiveBytes;
}

} // namespace mw::core
