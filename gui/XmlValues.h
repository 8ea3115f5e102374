#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/FixedString.h"
#include "gui/WidgetTypes.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace mw::gui
{

// How the toolkit reads the values of widget and template elements. Numbers
// are read as 32-bit floats or integers, an empty text reads as 0, and a
// text that is no number reads as 0 with a warning on "gui" (the data files
// contain none). A flag is true only for the text "true".

// A value or element name for settings lookups.
core::CFixedString88 XmlName(const char* name);
// The value's text, or null when the element has no such value.
const std::string* FindValueText(const core::CSettingsGroup& element, const char* name);
// The value's text, or the empty text when it is absent.
const std::string& GetValueText(const core::CSettingsGroup& element, const char* name);

float ReadNumberValue(const char* name, std::string_view text);
// The element's value as a number when it has it, else the fallback.
float ReadNumberOr(const core::CSettingsGroup& element, const char* name, float fallback);
// Saturated at the signed 32-bit range.
int32_t ReadIntegerValue(const char* name, std::string_view text);
inline bool ReadFlagValue(std::string_view text)
{
    return text == "true";
}
// The values "left", "top", "right" and "bottom" of the element, each 0 when
// absent or empty.
CInsets ReadInsets(const core::CSettingsGroup& element);

} // namespace mw::gui
