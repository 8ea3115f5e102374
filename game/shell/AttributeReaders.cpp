/*
 * Turns attribute texts into typed values and finds a quest's level element. The three integer
 * readers share ReadNumber, which parses into 64 bits and then checks the range of the output
 * type; ReadNumberOrZero adds a default and a log line on top of ReadIntAttribute. The output is
 * written only once a text has been accepted, so a caller can preset a default.
 */
#include "game/shell/AttributeReaders.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "gui/XmlValues.h"
#include "qe/Quest.h"

namespace game
{

namespace
{

template <typename T>
bool ReadNumber(const mw::core::CSettingsGroup& node, const char* key, T& out)
{
    // An absent key counts as success, so true does not prove that a value was read.
    const std::string* text = mw::gui::FindValueText(node, key);
    if (!text)
        return true;
    if (text->empty())
    {
        out = 0;
        return true;
    }
    std::string_view digits(*text);
    // std::from_chars takes a minus but no leading plus, so the plus is removed by hand.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+')
        return false;
    // Wide enough for every 16- and 32-bit value and its sign.
    int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing stops at the first character that does not fit, so "12px" yields 12 and is refused
    // only because the end was not reached. The range check refuses 40000 for int16_t but lets it
    // pass for uint16_t.
    if (error != std::errc() || end != digits.data() + digits.size() || value < std::numeric_limits<T>::min() ||
        value > std::numeric_limits<T>::max())
        return false;
    out = static_cast<T>(value);
    return true;
}

} // namespace

bool ReadShortAttribute(const mw::core::CSettingsGroup& node, const char* key, int16_t& out)
{
    return ReadNumber(node, key, out);
}

bool ReadUShortAttribute(const mw::core::CSettingsGroup& node, const char* key, uint16_t& out)
{
    return ReadNumber(node, key, out);
}

bool ReadIntAttribute(const mw::core::CSettingsGroup& node, const char* key, int32_t& out)
{
    return ReadNumber(node, key, out);
}

bool ReadFloatAttribute(const mw::core::CSettingsGroup& node, const char* key, float& out)
{
    const std::string* text = mw::gui::FindValueText(node, key);
    if (!text)
        return true;
    if (text->empty())
    {
        out = 0.0f;
        return true;
    }
    std::string_view digits(*text);
    if (digits.front() == '+')
        digits.remove_prefix(1);
    float value = 0.0f;
    // The general format takes both plain and exponent notation: "1.5e2" reads as 150.
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    // std::from_chars also accepts "inf" and "nan", which the isfinite test turns away.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool ReadBoolAttribute(const mw::core::CSettingsGroup& node, const char* key, bool& out)
{
    if (const std::string* text = mw::gui::FindValueText(node, key))
        out = *text == "true";
    return true;
}

void ReadNumberOrZero(const mw::core::CSettingsGroup& node, const char* key, int32_t& out, const char* fileName)
{
    // Cleared first because an absent attribute would leave the caller's old value in place.
    out = 0;
    if (!ReadIntAttribute(node, key, out))
    {
        out = 0;
        mw::core::CLog::GetInstance().Print("game", 2, "%s: %s=\"%s\" is not a whole number; it reads as 0",
                                            fileName, key, mw::gui::GetValueText(node, key).c_str());
    }
}

const mw::core::CSettingsGroup* FindLevelElement(const mw::core::CSettingsGroup& document, const qe::CQuest& quest)
{
    if (document.GetChildren().empty())
        return nullptr;
    // Only the first top element is searched, and only its direct children; the first match wins.
    const mw::core::CSettingsGroup& root = *document.GetChildren().front();
    for (const auto& child : root.GetChildren())
        if (child->GetName().Equals(1, mw::gui::XmlName("level")) &&
            mw::gui::GetValueText(*child, "id") == quest.GetId().view())
            return child.get();
    return nullptr;
}

} // namespace game
