#pragma once

#include <cstdint>

namespace mw::core
{
class CSettingsGroup;
}

namespace qe
{
class CQuest;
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

// A whole number of a data file: 0 when absent or empty; text that is not a
// number is logged (channel "game", level 2, with the file's name) and
// reads as 0.
void ReadNumberOrZero(const mw::core::CSettingsGroup& node, const char* key, int32_t& out, const char* fileName);

// The `level` child of the document's top element whose `id` is the
// quest's id; null without one.
const mw::core::CSettingsGroup* FindLevelElement(const mw::core::CSettingsGroup& document, const qe::CQuest& quest);

} // namespace game
