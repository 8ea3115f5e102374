#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "core/FixedString.h"

namespace mw::core
{

// The pack file, all integers little-endian:
//   0   4        magic "MWP" and the version byte 1
//   4   4        entry count
//   8   4        total size of the file in bytes
//   12  128 x n  directory entries, sorted by name (unsigned bytes), unique
//   ...          the file data, at the offsets the entries give
// Language versions of files are entries named "!langs/<language>/<path>".
constexpr uint8_t kPackMagic[4] = {'M', 'W', 'P', 1};
constexpr uint32_t kPackHeaderBytes = 12;
constexpr uint32_t kPackEntryBytes = 128;
// Room of an entry's name, terminator included: names hold at most 111 bytes.
constexpr uint16_t kPackNameCapacity = 112;
// A language path is only looked up in a pack when it is at most this long.
constexpr size_t kPackMaxLanguagePath = 110;

// One directory entry. Its first 120 bytes are a narrow fixed string of
// capacity 112 used in place: the stored hash must be the true hash of the
// name, as the directory is read-only and lookups compare hashes first.
struct PackEntry
{
    uint16_t length;
    // 112 as written; not read.
    uint16_t capacity;
    uint16_t hash;
    uint16_t reserved;
    // The relative path with "/" separators, zero-terminated.
    char name[kPackNameCapacity];
    uint32_t size;
    // From the start of the pack.
    uint32_t offset;

    const CFixedString& Name() const { return *CFixedString::FromImage(this); }
    std::string_view NameView() const { return std::string_view(name, length); }
};
static_assert(sizeof(PackEntry) == kPackEntryBytes, "pack entries are 128 bytes");

// The entry that Equals the key (a name with its hash computed) in the sorted
// run [first, end), by binary search; null when there is none.
const PackEntry* FindPackEntry(const CFixedString& key, const PackEntry* first, const PackEntry* end);

// The run of entries in the sorted [first, end) whose names begin with the
// prefix; both null when there is none.
std::pair<const PackEntry*, const PackEntry*> FindPackRange(const PackEntry* first, const PackEntry* end,
                                                            std::string_view prefix);

// One read-only pack, mapped once. Opening validates the whole directory;
// an invalid pack is unmapped at once and finds nothing. Lookups are exact
// (letter case matters); "\" in a path is taken as "/". Paths longer than
// 111 bytes are never found.
class CPackFile
{
public:
    // Maps and validates the pack. language is the user's interface
    // language (ISO 639 name, at most 63 characters) or null when unknown.
    // A pack that maps but fails validation logs "game.pack is invalid"
    // (channel "gamepack", level 3); a pack that exists but is refused, for
    // either reason, logs its path and the fault on the next line.
    CPackFile(std::string_view path, const char* language);
    ~CPackFile();
    CPackFile(const CPackFile&) = delete;
    CPackFile& operator=(const CPackFile&) = delete;

    bool IsValid() const { return m_Image != nullptr; }
    // Why an existing pack was refused; null when it is valid or there is
    // no file at the path.
    const char* GetFault() const { return m_Fault; }
    const std::string& GetPath() const { return m_Path; }

    // The entry of a path: the language version first (when the language is
    // known and the pack has language entries), then the path itself.
    const PackEntry* Find(std::string_view path) const;
    bool Contains(std::string_view path) const { return Find(path) != nullptr; }
    // Only the language version.
    bool HasLocalized(std::string_view path) const;
    // The file's bytes inside the mapping and their count, or null.
    const uint8_t* LoadFile(std::string_view path, uint32_t& size) const;
    // The file's offset in the pack (its size in size), or -1.
    int64_t GetEntry(std::string_view path, uint32_t& size) const;
    // The pack opened for binary reading (the caller seeks to offset and
    // closes it), or null.
    std::FILE* OpenStream(std::string_view path, uint32_t& offset, uint32_t& size) const;
    // Whether a pointer lies inside the mapped image (after its start).
    bool Owns(const void* pointer) const;
    // Reads one byte in every 4096 on a thread of its own, so that the
    // system pages the pack in ahead of use. The thread ends by itself.
    void StartPrefetch();

    // The sorted directory.
    const PackEntry* begin() const { return m_Entries; }
    const PackEntry* end() const { return m_Entries + m_Count; }

    // Whether size bytes hold a sound pack: header, total size, directory
    // inside the bytes, every entry's name terminated within its room with
    // its true hash, data inside the file, names strictly ascending.
    static bool IsValidImage(const uint8_t* image, size_t size);
    // The first check that the bytes fail, as a phrase for a report ("the
    // size in its header is not the file's size ..."); null when they hold
    // a valid pack.
    static const char* FindImageFault(const uint8_t* image, size_t size);

private:
    // Builds «!langs/<language>/<path>» (or the path alone) into a key; false
    // when it does not fit.
    bool MakeKey(CFixedString112& key, std::string_view path, bool localized) const;
    const PackEntry* FindLocalized(std::string_view path) const;

    // Always zero-terminated; empty when the language is not known.
    char m_Language[64] = {};
    bool m_LanguageKnown = false;
    // Entries whose names begin with «!langs/<language>/»; null when none.
    const PackEntry* m_LanguageFirst = nullptr;
    const PackEntry* m_LanguageEnd = nullptr;
    // The mapped file; null when the pack is not valid.
    const uint8_t* m_Image = nullptr;
    uint32_t m_Size = 0;
    const PackEntry* m_Entries = nullptr;
    uint32_t m_Count = 0;
    std::string m_Path;
    // Static text; see GetFault.
    const char* m_Fault = nullptr;
    std::thread m_Prefetch;
};

} // namespace mw::core
