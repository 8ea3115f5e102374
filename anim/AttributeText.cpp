/*
 * Converts attribute text into numbers, flags, colours and fixed strings. Float reading rests on
 * one scanner that moves an index through the text, so a single value and a list follow the same
 * rules. Text without a float comes out as 0 or ends the list, with no error reported. Overlong
 * values can be cut beforehand, at a UTF-8 boundary.
 */
#include "anim/AttributeText.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/DecimalText.h"
#include "core/Log.h"

namespace mw::misc::anim
{

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads one number at text[i], moving i past it; false when none is there.
bool ReadOneNumber(std::string_view text, size_t& i, float& value)
{
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    size_t start = i;
    // std::from_chars takes a minus but no plus, so a leading plus is stepped over here.
    if (start < text.size() && text[start] == '+')
        ++start;
    // Only decimal forms: "inf", "nan" and hexadecimal digits are no numbers here.
    if (start >= text.size() || !(text[start] == '-' || text[start] == '.' || (text[start] >= '0' && text[start] <= '9')))
        return false;
    float parsed = 0.0f;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), parsed,
                                        std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return false;
    // A number outside the float range still has its end in ptr, so it counts as read with the
    // value 0: "1e99 2" gives 0 and then 2.
    i = size_t(result.ptr - text.data());
    value = (result.ec == std::errc() && std::isfinite(parsed)) ? parsed : 0.0f;
    return true;
}

} // namespace

std::string_view BoundAttributeValue(std::string_view name, std::string_view value, size_t limit,
                                      const char* channel)
{
    if (limit == 0 || value.size() < limit)
        return value;
    // The size is at least limit here, so value[cut] exists. With limit 8 and a two-byte character
    // at bytes 6 and 7, cut steps from 7 to 6 and the whole character is dropped.
    size_t cut = limit - 1;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    core::CLog::GetInstance().Print(channel, 2, "Attribute '%.*s' is longer than %zu bytes; cut to %zu",
                                    int(name.size()), name.data(), limit - 1, cut);
    return value.substr(0, cut);
}

float ReadNumber(std::string_view text)
{
    size_t i = 0;
    float value = 0.0f;
    return ReadOneNumber(text, i, value) ? value : 0.0f;
}

int ReadNumbers(std::string_view text, float* out, int count)
{
    size_t i = 0;
    int read = 0;
    for (; read < count; ++read)
    {
        float value = 0.0f;
        if (!ReadOneNumber(text, i, value))
            break;
        out[read] = value;
    }
    return read;
}

int32_t ReadInteger(std::string_view text)
{
    return core::ReadLeadingInt32(text);
}

bool ReadFlag(std::string_view text)
{
    return text == "true";
}

graphics::CColor ReadArgbColor(std::string_view text)
{
    graphics::CColor color{};
    color.SetArgb(core::ReadLeadingBits32(text));
    return color;
}

void AssignName(core::CFixedString& name, std::string_view text)
{
    name.AssignN(1, text.data(), text.size());
    name.UpdateHash(1);
}

void InitImageName(void* bytes, uint16_t capacity)
{
    std::memset(bytes, 0, core::CFixedString::kHeaderBytes + capacity);
    core::CFixedString::CreateAt(bytes, 1, capacity)->UpdateHash(1);
}

} // namespace mw::misc::anim
