#pragma once

#include <cstdint>

namespace mw::core
{
class CSettingsGroup;
}

namespace game
{

// Readers of the numeric and truth attributes of the settings and profile
// files. An absent attribute leaves the output as it was. A number reads as
// 0 from an empty text and otherwise only when the whole text is a decimal
// number within the output's range (an optional sign, digits, nothing else);
// any other text leaves the output as it was and answers false. A truth
// value is true exactly for the text "true".

bool ReadShortAttribute(const mw::core::CSettingsGroup& node, const char* key, int16_t& out);
bool ReadUShortAttribute(const mw::core::CSettingsGroup& node, const char* key, uint16_t& out);
// Always true.
bool ReadBoolAttribute(const mw::core::CSettingsGroup& node, const char* key, bool& out);
// The same strict rule for a 32-bit number.
bool ReadIntAttribute(const mw::core::CSettingsGroup& node, const char* key, int32_t& out);
// A real number: 0 from an empty text, otherwise only when the whole text is
// a finite decimal number (an optional sign, digits, a point, an exponent).
bool ReadFloatAttribute(const mw::core::CSettingsGroup& node, const char* key, float& out);

} // namespace game
