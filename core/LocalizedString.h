#pragma once

#include <string>

namespace mw::core
{

// A text from data or code that may refer to table strings ("$<id>"), kept
// with its expansion. The expansion is made with the program's string table
// when the source is set, and is not redone when the table changes.
class CLocalizedString
{
public:
    CLocalizedString() = default;
    explicit CLocalizedString(std::u16string source);

    // Replaces the source and expands it again.
    void Assign(std::u16string source);
    const std::u16string& GetText() const { return m_Text; }
    const std::u16string& GetSource() const { return m_Source; }

private:
    // The text as given, with its "$" references.
    std::u16string m_Source;
    // The source expanded through the string table.
    std::u16string m_Text;
};

} // namespace mw::core
