/*
 * Turns the text values of settings elements into numbers and insets. A name is first made into a
 * hashed fixed string, the element is searched for it, and the text found goes through a number
 * reader that separates blank text, which is quietly 0, from unreadable text, which is 0 with a
 * warning.
 */
#include "gui/XmlValues.h"

#include "anim/AttributeText.h"
#include "core/DecimalText.h"
#include "core/Log.h"
#include "core/SettingsGroup.h"

namespace mw::gui
{

namespace
{

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}

void WarnNotANumber(const char* name, std::string_view text)
{
    core::CLog::GetInstance().Print("gui", 2, "Value '%s' is not a number: '%.*s'", name, int(text.size()),
                                    text.data());
}

} // namespace

core::CFixedString88 XmlName(const char* name)
{
    core::CFixedString88 fixed(name);
    fixed.UpdateHash();
    return fixed;
}

const std::string* FindValueText(const core::CSettingsGroup& element, const char* name)
{
    const core::CSettingsGroup::Value* value = element.FindValue(XmlName(name));
    return value ? &value->m_Text.Get() : nullptr;
}

const std::string& GetValueText(const core::CSettingsGroup& element, const char* name)
{
    return element.GetValue(XmlName(name));
}

float ReadNumberValue(const char* name, std::string_view text)
{
    float value = 0.0f;
    if (misc::anim::ReadNumbers(text, &value, 1) == 1)
        return value;
    if (!IsBlank(text))
        WarnNotANumber(name, text);
    return 0.0f;
}

int32_t ReadIntegerValue(const char* name, std::string_view text)
{
    size_t i = text.find_first_not_of(" \t\n\r\f\v");
    if (i != std::string_view::npos && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Only the first character after an optional sign decides: "-12" goes on to the conversion,
    // while "+x" and "- 5" warn and give 0. Blank text leaves the index at npos, which is past any
    // size, so it ends here as well.
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
    {
        if (!IsBlank(text))
            WarnNotANumber(name, text);
        return 0;
    }
    return core::ReadLeadingInt32(text);
}

float ReadNumberOr(const core::CSettingsGroup& element, const char* name, float fallback)
{
    const std::string* text = FindValueText(element, name);
    // The fallback stands in for an absent value only: with a fallback of 5, a missing value gives
    // 5 but an empty one gives 0.
    return text ? ReadNumberValue(name, *text) : fallback;
}

CInsets ReadInsets(const core::CSettingsGroup& element)
{
    CInsets insets;
    insets.left = ReadNumberValue("left", GetValueText(element, "left"));
    insets.top = ReadNumberValue("top", GetValueText(element, "top"));
    insets.right = ReadNumberValue("right", GetValueText(element, "right"));
    insets.bottom = ReadNumberValue("bottom", GetValueText(element, "bottom"));
    return insets;
}

} // namespace mw::gui
