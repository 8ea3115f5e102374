/*
 * Collects named files and writes them as one pack: header, directory, then the data of each file.
 * Adding a file checks its name and records its size, while the bytes of disk files are not read
 * until the pack is made. Build and Write both start with Layout, which sorts the items, fixes
 * their offsets and produces the header and directory; they then append each item's bytes, padded
 * with zeros up to its offset. Methods that can fail return false and leave the reason in m_Error.
 */
#include "tools/pack/PackWriter.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "core/FixedString.h"
#include "core/PackFile.h"

namespace mw::tools
{

namespace
{

constexpr uint64_t kDataAlignment = 16;

// Stores the low byte first whatever the machine's byte order; 0x1234 becomes 34 12. The two bytes
// must already exist in out.
void PutU16(std::string& out, size_t at, uint16_t value)
{
    out[at] = char(value & 0xFF);
    out[at + 1] = char(value >> 8);
}

void PutU32(std::string& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((value >> (8 * i)) & 0xFF);
}

} // namespace

// The length must stay below the capacity, so at least one zero byte follows the name in its
// directory field.
bool CPackWriter::IsValidName(const std::string& name)
{
    return !name.empty() && name.size() < core::kPackNameCapacity && name.find('\0') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

bool CPackWriter::Fail(const std::string& message)
{
    m_Error = message;
    return false;
}

// Duplicate names are accepted here and reported by Layout, once the items are sorted.
bool CPackWriter::AddFile(const std::string& name, std::string bytes)
{
    if (!IsValidName(name))
        return Fail("bad name (1 to 111 bytes, no \"\\\"): " + name);
    Item item;
    item.name = name;
    item.size = bytes.size();
    item.bytes = std::move(bytes);
    m_Items.push_back(std::move(item));
    return true;
}

bool CPackWriter::AddDiskFile(const std::string& name, const std::filesystem::path& source)
{
    if (!IsValidName(name))
        return Fail("bad name (1 to 111 bytes, no \"\\\"): " + name);
    std::error_code error;
    // Layout needs the size before any data is read. ReadItem later checks the file against this
    // value. An empty path fails here, so an item added from disk has a non-empty source.
    const uintmax_t size = std::filesystem::file_size(source, error);
    if (error)
        return Fail("cannot read " + source.string() + ": " + error.message());
    Item item;
    item.name = name;
    item.source = source;
    item.size = size;
    m_Items.push_back(std::move(item));
    return true;
}

// Stops at the first file that cannot be added; the items added before it stay in the list.
bool CPackWriter::AddFolder(const std::filesystem::path& folder, const std::filesystem::path& skip)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return Fail("not a folder: " + folder.string());
    std::filesystem::recursive_directory_iterator it(folder, error), end;
    if (error)
        return Fail("cannot list " + folder.string() + ": " + error.message());
    for (; it != end; it.increment(error))
    {
        if (error)
            return Fail("cannot list " + folder.string() + ": " + error.message());
        if (!it->is_regular_file(error))
            continue;
        if (!skip.empty() && std::filesystem::equivalent(it->path(), skip, error))
            continue;
        // The generic form uses "/" on every platform, so the names do not depend on where the
        // pack is made.
        const std::string name = it->path().lexically_relative(folder).generic_string();
        if (!AddDiskFile(name, it->path()))
            return false;
    }
    return true;
}

bool CPackWriter::Layout(std::string& head, uint64_t& total)
{
    // std::string compares its characters as unsigned bytes, which gives the directory its order
    // and puts equal names side by side for the check below.
    std::sort(m_Items.begin(), m_Items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
    for (size_t i = 1; i < m_Items.size(); ++i)
        if (m_Items[i - 1].name == m_Items[i].name)
            return Fail("the name occurs twice: " + m_Items[i].name);
    const uint64_t count = m_Items.size();
    const uint64_t directoryEnd = core::kPackHeaderBytes + core::kPackEntryBytes * count;
    total = directoryEnd;
    for (Item& item : m_Items)
    {
        // Rounds up to the next multiple of 16: 100 becomes 112, and 112 stays as it is.
        total = (total + kDataAlignment - 1) / kDataAlignment * kDataAlignment;
        // Checked before the cast, as an offset is stored in 32 bits. The check after the loop
        // covers the last item's data, and with it the casts of total and of the sizes below.
        if (total > UINT32_MAX)
            return Fail("the pack would exceed 4 GiB");
        item.offset = uint32_t(total);
        total += item.size;
    }
    if (total > UINT32_MAX)
        return Fail("the pack would exceed 4 GiB");

    // Zero filling supplies the padding after each name and any bytes that are not set explicitly.
    head.assign(size_t(directoryEnd), '\0');
    std::copy(std::begin(core::kPackMagic), std::end(core::kPackMagic), head.begin());
    PutU32(head, 4, uint32_t(count));
    PutU32(head, 8, uint32_t(total));
    for (size_t i = 0; i < m_Items.size(); ++i)
    {
        const Item& item = m_Items[i];
        const size_t at = core::kPackHeaderBytes + core::kPackEntryBytes * i;
        PutU16(head, at, uint16_t(item.name.size()));
        PutU16(head, at + 2, core::kPackNameCapacity);
        PutU16(head, at + 4, core::CFixedString::CalcHash(item.name.data(), item.name.size()));
        // The name field runs from byte 8 of the entry up to the size at byte 120.
        std::copy(item.name.begin(), item.name.end(), head.begin() + long(at + 8));
        PutU32(head, at + 120, uint32_t(item.size));
        PutU32(head, at + 124, item.offset);
    }
    return true;
}

// An empty source marks an item held in memory. A disk file must have exactly the recorded size: a
// shorter one fails the read, and a longer one fails the end-of-file test. Otherwise its data
// would not match the directory already laid out.
bool CPackWriter::ReadItem(const Item& item, std::string& bytes)
{
    if (item.source.empty())
    {
        bytes = item.bytes;
        return true;
    }
    std::ifstream in(item.source, std::ios::binary);
    bytes.assign(size_t(item.size), '\0');
    if (!in || !in.read(bytes.data(), std::streamsize(bytes.size())) || in.peek() != std::ifstream::traits_type::eof())
        return Fail("cannot read " + item.source.string() + " (or it changed while packing)");
    return true;
}

bool CPackWriter::Build(std::string& image)
{
    uint64_t total = 0;
    if (!Layout(image, total))
        return false;
    image.reserve(size_t(total));
    std::string bytes;
    for (const Item& item : m_Items)
    {
        if (!ReadItem(item, bytes))
            return false;
        // Fills the gap up to the aligned offset with zeros, so the data lands where the directory
        // says.
        image.resize(item.offset, '\0');
        image += bytes;
    }
    image.resize(size_t(total), '\0');
    return true;
}

bool CPackWriter::Write(const std::filesystem::path& out)
{
    std::string head;
    uint64_t total = 0;
    if (!Layout(head, total))
        return false;
    // The pack is made under another name so that a failure while writing leaves an existing file
    // at out untouched.
    std::filesystem::path temporary = out;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            return Fail("cannot write " + temporary.string());
        file.write(head.data(), std::streamsize(head.size()));
        // Counts the bytes written so far; the difference to the next offset is the padding
        // needed, 0 to 15 bytes.
        uint64_t at = head.size();
        std::string bytes;
        for (const Item& item : m_Items)
        {
            if (!ReadItem(item, bytes))
            {
                // The file is closed before removal because Windows does not normally delete an
                // open one. The message set by ReadItem is kept.
                file.close();
                std::filesystem::remove(temporary);
                return false;
            }
            file.write(std::string(size_t(item.offset - at), '\0').data(), std::streamsize(item.offset - at));
            file.write(bytes.data(), std::streamsize(bytes.size()));
            at = item.offset + bytes.size();
        }
        // Pushes out buffered bytes first, so that a full disk shows in the stream state before
        // the rename. The block's end then closes the file.
        file.flush();
        if (!file)
        {
            file.close();
            std::filesystem::remove(temporary);
            return Fail("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, out, error);
    if (error)
    {
        std::filesystem::remove(temporary, error);
        return Fail("cannot replace " + out.string());
    }
    return true;
}

} // namespace mw::tools
