// Mounts a pack from the fuzzer's bytes and looks names up in it. Two input
// forms reach deeper than raw bytes, as random bytes seldom make a pack
// whose hashes and order hold:
//   "W" names: the names (one per line) become a pack through the pack
//              tool's writer, which must then find every one of them;
//   "P" names "\0" patches: the same pack, then damaged by the patches
//              (pairs of a 16-bit offset and a byte), then mounted.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

#include "core/PackFile.h"
#include "tools/pack/PackWriter.h"

namespace
{

const std::string& PackPath()
{
    static const std::string path = "/tmp/mw-packmount-" + std::to_string(getpid()) + ".pack";
    return path;
}

bool WriteFile(const std::string& path, const void* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

void Touch(const uint8_t* data, uint32_t size)
{
    if (data && size)
    {
        volatile uint8_t sink = data[0];
        sink = data[size - 1];
        (void)sink;
    }
}

void MountAndLookUp(const uint8_t* bytes, size_t size)
{
    if (!WriteFile(PackPath(), bytes, size))
        return;
    mw::core::CPackFile pack(PackPath(), "de");
    const bool valid = mw::core::CPackFile::IsValidImage(bytes, size);
    if (pack.IsValid() != valid)
        std::abort();
    for (const char* name : {"a", "a/b.xml", "properties/game.xml", "!langs/de/a", "", "zzzz"})
    {
        uint32_t length = 0;
        Touch(pack.LoadFile(name, length), length);
        pack.HasLocalized(name);
    }
    if (!pack.IsValid())
        return;
    // Every stored name is found again, and its bytes lie inside the pack.
    for (const mw::core::PackEntry& entry : pack)
    {
        const std::string name(entry.NameView());
        if (name.compare(0, 10, "!langs/de/") == 0)
            continue;
        uint32_t length = 0;
        const uint8_t* data = pack.LoadFile(name, length);
        if (!data)
            std::abort();
        Touch(data, length);
    }
}

std::set<std::string> ReadNames(const uint8_t* bytes, size_t size)
{
    std::set<std::string> names;
    std::string current;
    for (size_t i = 0; i <= size; ++i)
    {
        if (i == size || bytes[i] == '\n')
        {
            if (mw::tools::CPackWriter::IsValidName(current))
                names.insert(current);
            current.clear();
        }
        else
            current += char(bytes[i]);
    }
    return names;
}

std::string BuildPack(const std::set<std::string>& names)
{
    mw::tools::CPackWriter writer;
    for (const std::string& name : names)
        writer.AddFile(name, name);
    std::string image;
    if (!writer.Build(image))
        std::abort();
    return image;
}

void WriteAndFind(const uint8_t* bytes, size_t size)
{
    const std::set<std::string> names = ReadNames(bytes, size);
    const std::string image = BuildPack(names);
    if (!WriteFile(PackPath(), image.data(), image.size()))
        return;
    mw::core::CPackFile pack(PackPath(), nullptr);
    if (!pack.IsValid())
        std::abort();
    for (const std::string& name : names)
    {
        uint32_t length = 0;
        const uint8_t* data = pack.LoadFile(name, length);
        if (!data || std::string(reinterpret_cast<const char*>(data), length) != name)
            std::abort();
    }
}

void PatchAndMount(const uint8_t* bytes, size_t size)
{
    size_t split = 0;
    while (split < size && bytes[split] != 0)
        ++split;
    std::string image = BuildPack(ReadNames(bytes, split));
    for (size_t at = split + 1; at + 3 <= size; at += 3)
    {
        const size_t offset = size_t(bytes[at] | bytes[at + 1] << 8);
        if (offset < image.size())
            image[offset] = char(bytes[at + 2]);
    }
    MountAndLookUp(reinterpret_cast<const uint8_t*>(image.data()), image.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0 && data[0] == 'W')
        WriteAndFind(data + 1, size - 1);
    else if (size > 0 && data[0] == 'P')
        PatchAndMount(data + 1, size - 1);
    else
        MountAndLookUp(data, size);
    return 0;
}
