/*
 * Fills a font declaration one attribute at a time: ids are interned so they can be compared by
 * pointer, and unknown attributes are ignored.
 */
#include "core/Declaration.h"

#include <algorithm>

#include "core/DecimalText.h"
#include "core/XmlNames.h"

namespace mw::core
{

Declaration::Declaration() : m_Id(EmptyInternedName()) {}

FontDeclaration::FontDeclaration() : m_Image(EmptyInternedName()) {}

void FontDeclaration::SetAttribute(XmlText name, XmlText value)
{
    if (XmlNameIs(name, "id"))
    {
        m_Id = InternXmlName(value);
    }
    else if (XmlNameIs(name, "image"))
    {
        m_Image = InternXmlName(value);
    }
    else if (XmlNameIs(name, "file"))
    {
        m_File.assign(value.m_Data, value.m_Length);
        std::replace(m_File.begin(), m_File.end(), '\\', '/');
    }
    else if (XmlNameIs(name, "color"))
    {
        // A value without leading digits reads as 0, which replaces the opaque white default with
        // transparent black.
        m_ColorArgb = ReadLeadingBits32({value.m_Data, value.m_Length});
    }
}

} // namespace mw::core
