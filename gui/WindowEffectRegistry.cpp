/*
 * Keeps effect creators in a vector sorted by name; registering inserts at the very place that the
 * shared binary search returns, which keeps the order that finding and creating rely on.
 */
#include "gui/WindowEffectRegistry.h"

#include <algorithm>

namespace mw::gui
{

namespace
{

template <class Entries>
auto LowerBound(Entries& entries, std::u16string_view name)
{
    return std::lower_bound(entries.begin(), entries.end(), name,
                            [](const auto& entry, std::u16string_view key) { return entry.name < key; });
}

} // namespace

CWindowEffectRegistry& CWindowEffectRegistry::GetInstance()
{
    // Allocated once and not deleted, so it stays usable while other static objects are destroyed
    // at exit.
    static CWindowEffectRegistry* s_Instance = new CWindowEffectRegistry();
    return *s_Instance;
}

const CWindowEffectRegistry::Entry* CWindowEffectRegistry::Find(std::u16string_view name) const
{
    const auto at = LowerBound(m_Entries, name);
    // Without a match the search yields the next greater name or the end, so the name is compared
    // again.
    return at != m_Entries.end() && at->name == name ? &*at : nullptr;
}

bool CWindowEffectRegistry::Register(std::u16string_view name, Creator creator)
{
    if (name.empty() || !creator || Find(name))
        return false;
    m_Entries.insert(LowerBound(m_Entries, name), Entry{std::u16string(name), std::move(creator)});
    return true;
}

bool CWindowEffectRegistry::IsRegistered(std::u16string_view name) const
{
    return Find(name) != nullptr;
}

misc::CCountedRef<CWidgetEffect> CWindowEffectRegistry::Create(std::u16string_view name) const
{
    const Entry* entry = Find(name);
    return entry ? misc::CCountedRef<CWidgetEffect>(entry->creator()) : nullptr;
}

} // namespace mw::gui
