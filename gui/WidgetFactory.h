#pragma once

#include <functional>
#include <vector>

#include "core/FixedString.h"

namespace mw::gui
{

class CWidget;

// The process-wide registry of widget kinds by type name ("label_widget",
// the game's own kinds), through which the layout loader turns a child
// element into a widget of the element's name. Names are compared exactly,
// as fixed strings; each name is registered at most once. Main thread only.
class CWidgetFactory
{
public:
    // Makes a new widget with reference count 0 (the caller takes the first
    // reference) and default contents: an empty id, layer 0, event mask 0.
    using Creator = std::function<CWidget*()>;

    // Created empty on first use; lives until the process ends.
    static CWidgetFactory& GetInstance();

    // A registry of its own (tests); the program uses GetInstance.
    CWidgetFactory() = default;
    CWidgetFactory(const CWidgetFactory&) = delete;
    CWidgetFactory& operator=(const CWidgetFactory&) = delete;

    // Inserts the kind at its sorted place; false (keeping the registered
    // creator) when the name is taken or the creator is empty.
    bool Register(const core::CFixedString& typeName, Creator creator);
    bool IsRegistered(const core::CFixedString& typeName) const;
    // A new widget of the kind; null (logged on "gui") for a name that is
    // not registered or a creator that made nothing.
    CWidget* Create(const core::CFixedString& typeName) const;
    // The framework's own kinds, in their fixed order; called once by the
    // application's initialisation, before the game registers its kinds.
    void RegisterStandardWidgets();

    size_t GetCount() const { return m_Entries.size(); }

private:
    struct Entry
    {
        core::CFixedString88 name;
        Creator creator;
    };
    // The first entry whose name is not less than the given one.
    std::vector<Entry>::const_iterator LowerBound(const core::CFixedString& typeName) const;
    const Entry* Find(const core::CFixedString& typeName) const;

    // Sorted by name (fixed-string order).
    std::vector<Entry> m_Entries;
};

} // namespace mw::gui
