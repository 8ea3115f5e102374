#pragma once

#include "core/FixedString.h"
#include "core/XmlReader.h"

namespace mw::core
{

// Whether an XML name equals a lower-case ASCII word, ignoring letter case.
bool XmlNameIs(XmlText name, const char* lowerCaseWord);

// Interns an XML value as a narrow name. Values longer than 87 characters
// are cut (with the fixed string's warning on "core").
const CFixedString* InternXmlName(XmlText value);

// The interned empty name.
const CFixedString* EmptyInternedName();

} // namespace mw::core
