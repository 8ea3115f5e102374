#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace mw::core
{

// A settings value text shared through a process-wide pool: equal texts are
// stored once, and each handle holds one reference on its pool entry. The
// pool collects its garbage by itself: when a release leaves more than 4096
// pool bytes of which over 10 % belong to unreferenced entries, every
// unreferenced entry is removed (logged on "core", level 0). Until then an
// unreferenced entry stays available for reuse. Main thread only.
class CSettingsRefCountedConstString
{
public:
    // The empty text, holding no pool entry.
    CSettingsRefCountedConstString() = default;
    // The pooled text equal to `text` (added when missing), with a reference taken.
    explicit CSettingsRefCountedConstString(std::string_view text);
    CSettingsRefCountedConstString(const CSettingsRefCountedConstString& other);
    CSettingsRefCountedConstString(CSettingsRefCountedConstString&& other) noexcept;
    CSettingsRefCountedConstString& operator=(CSettingsRefCountedConstString other) noexcept;
    ~CSettingsRefCountedConstString();

    // The text; stays valid and unchanged while this handle holds it.
    const std::string& Get() const;

    // The one shared empty text, also answered by settings lookups that miss.
    static const std::string& EmptyText();

    // Sum of (length + 1) over all pool entries, and over the referenced ones.
    static size_t GetPoolBytes();
    static size_t GetLiveBytes();

    friend void swap(CSettingsRefCountedConstString& a, CSettingsRefCountedConstString& b) noexcept
    {
        std::swap(a.m_Entry, b.m_Entry);
    }

private:
    // A pool entry: the text and its reference count.
    using Entry = std::pair<const std::string, size_t>;

    // Null for the empty handle.
    Entry* m_Entry = nullptr;
};

} // namespace mw::core
