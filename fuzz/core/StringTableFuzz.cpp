// Feeds arbitrary bytes to the string table: input starting with "<" as the
// XML source (whose built image must always hold together), anything else
// as a compiled image. Every accepted table is looked up and expanded.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/StringTable.h"

namespace
{

void Exercise(const mw::core::CStringTable& table)
{
    const uint32_t count = table.GetCount();
    const uint8_t* image = table.GetImage();
    for (uint32_t i = 0; i < count && i < 64; ++i)
    {
        int32_t id;
        std::memcpy(&id, image + 8 + 8 * size_t(i), 4);
        const char16_t* text = table.GetString(id);
        // Texts end inside the image.
        size_t units = 0;
        while (text[units] != 0)
            ++units;
        (void)table.Expand(std::u16string(text, units) + u"$" + std::u16string(u"0123456789").substr(i % 10));
    }
    (void)table.GetString(-1);
    (void)table.GetString(0x7FFFFFFF);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::core::CStringTable table;
    if (size > 0 && data[0] == '<')
    {
        // A copy of exactly size bytes, so any read past the source is caught.
        std::vector<char> xml(data, data + size);
        if (table.BuildFromXml(xml.data(), xml.size()) &&
            !mw::core::CStringTable::ValidateImage(table.GetImage(), table.GetImageSize()))
            __builtin_trap();
    }
    else
    {
        std::vector<uint8_t> image(data, data + size);
        table.TakeImage(image.data(), image.size());
        // The bytes as a text to expand, also against an empty table.
        std::u16string text(size / 2, u'\0');
        std::memcpy(text.data(), data, text.size() * 2);
        (void)table.Expand(text);
    }
    Exercise(table);
    return 0;
}
