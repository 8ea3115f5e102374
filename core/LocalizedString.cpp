/*
 * Keeps a text beside its expansion: Assign stores the source first, then expands that stored copy
 * through the CStringTable singleton.
 */
#include "core/LocalizedString.h"

#include <utility>

#include "core/StringTable.h"

namespace mw::core
{

CLocalizedString::CLocalizedString(std::u16string source)
{
    Assign(std::move(source));
}

void CLocalizedString::Assign(std::u16string source)
{
    m_Source = std::move(source);
    m_Text = CStringTable::GetInstance().Expand(m_Source);
}

} // namespace mw::core
