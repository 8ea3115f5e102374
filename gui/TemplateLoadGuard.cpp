/*
 * Keeps a stack of the template elements being loaded, compared by address, so that nested loading
 * from the same element gets the empty node instead of recursing without end. The constructor
 * pushes and the destructor pops.
 */
#include "gui/TemplateLoadGuard.h"

#include <algorithm>
#include <vector>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "gui/XmlValues.h"

namespace mw::gui
{
namespace
{

// Innermost last.
std::vector<const core::CSettingsGroup*>& InUse()
{
    static std::vector<const core::CSettingsGroup*> s_Templates;
    return s_Templates;
}

} // namespace

CTemplateLoadGuard::CTemplateLoadGuard(const core::CSettingsGroup& look, const char* kind) : m_Template(&look)
{
    // The empty node is what every missing template is: never a cycle.
    if (&look == &core::CSettingsGroup::GetEmpty())
        return;
    std::vector<const core::CSettingsGroup*>& inUse = InUse();
    if (std::find(inUse.begin(), inUse.end(), &look) != inUse.end())
    {
        core::CLog::GetInstance().Print("gui", 2, "%s '%s' holds a widget of itself; the inner one is loaded without it",
                                        kind, GetValueText(look, "id").c_str());
        m_Template = &core::CSettingsGroup::GetEmpty();
        return;
    }
    inUse.push_back(&look);
    m_Marked = true;
}

CTemplateLoadGuard::~CTemplateLoadGuard()
{
    // The last entry is this guard's own only while guards end in the reverse order of their
    // construction, so keep them as scoped locals.
    if (m_Marked)
        InUse().pop_back();
}

} // namespace mw::gui
