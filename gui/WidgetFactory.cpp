/*
 * Keeps the creators in a vector sorted by name, so that registering, querying and creating share
 * one binary search. LowerBound finds the place, Find turns it into a match or null, and Register
 * inserts at that same place, which preserves the order the search depends on. Create runs the
 * creator it finds and logs when no widget results.
 */
#include "gui/WidgetFactory.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "gui/FrameworkWidgets.h"
#include "gui/Widget.h"

namespace mw::gui
{

CWidgetFactory& CWidgetFactory::GetInstance()
{
    // Allocated and not deleted, so no destructor clears the registry while the process is
    // shutting down.
    static CWidgetFactory* s_Instance = new CWidgetFactory();
    return *s_Instance;
}

std::vector<CWidgetFactory::Entry>::const_iterator CWidgetFactory::LowerBound(
    const core::CFixedString& typeName) const
{
    return std::lower_bound(m_Entries.begin(), m_Entries.end(), typeName,
                            [](const Entry& entry, const core::CFixedString& name) {
                                return entry.name.Compare(name) < 0;
                            });
}

const CWidgetFactory::Entry* CWidgetFactory::Find(const core::CFixedString& typeName) const
{
    const auto at = LowerBound(typeName);
    // The search lands on the first name that is not less, which may be a different, greater one
    // or the end; hence both checks.
    return at != m_Entries.end() && at->name.Equals(typeName) ? &*at : nullptr;
}

bool CWidgetFactory::Register(const core::CFixedString& typeName, Creator creator)
{
    if (!creator || Find(typeName))
        return false;
    Entry entry;
    entry.name.AssignN(1, typeName.RawChars(), typeName.Length());
    entry.name.UpdateHash();
    entry.creator = std::move(creator);
    const auto at = LowerBound(typeName);
    // Inserting can move the entries, so a pointer obtained from Find must not be kept across a
    // registration.
    m_Entries.insert(m_Entries.begin() + (at - m_Entries.begin()), std::move(entry));
    return true;
}

bool CWidgetFactory::IsRegistered(const core::CFixedString& typeName) const
{
    return Find(typeName) != nullptr;
}

CWidget* CWidgetFactory::Create(const core::CFixedString& typeName) const
{
    const Entry* entry = Find(typeName);
    CWidget* widget = entry ? entry->creator() : nullptr;
    if (!widget)
    {
        // Copied by its length, which gives the %s below a terminated string.
        const std::string name(static_cast<const char*>(typeName.RawChars()), typeName.Length());
        core::CLog::GetInstance().Print("gui", 2, entry ? "Widget type '%s' made no widget"
                                                        : "Widget type '%s' is not registered",
                                        name.c_str());
    }
    return widget;
}

void CWidgetFactory::RegisterStandardWidgets()
{
    // The framework's kinds, in this order: "label_widget", "image_widget",
    // "button_widget", "checkbox_widget", then, as each is built,
    // "scroll_widget", "list_widget", "combobox_widget", "edit_widget",
    // "slider_widget", "tab_widget", "table_widget", "image_box_widget",
    // "progress_bar_widget", "clip_widget", "flash_widget".
    RegisterFrameworkWidgets(*this);
}

} // namespace mw::gui
