/*
 * Compares and interns names cut out of XML text, which carry a length and no terminator.
 */
#include "core/XmlNames.h"

#include <cstring>

#include "core/InternName.h"

namespace mw::core
{

bool XmlNameIs(XmlText name, const char* lowerCaseWord)
{
    const size_t length = std::strlen(lowerCaseWord);
    if (name.m_Length != length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        char c = name.m_Data[i];
        // Only the XML side is folded, so a word holding a capital never matches.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerCaseWord[i])
            return false;
    }
    return true;
}

const CFixedString* InternXmlName(XmlText value)
{
    CFixedString88 name;
    name.AssignN(value.m_Data, value.m_Length);
    return InternName(name);
}

const CFixedString* EmptyInternedName()
{
    // Interned on the first call, then reused.
    static const CFixedString* empty = InternName(CFixedString88());
    return empty;
}

} // namespace mw::core
