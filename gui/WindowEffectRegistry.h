#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/CountedRef.h"
#include "gui/WidgetEffect.h"

namespace mw::gui
{

// The process-wide registry of window effects by name: the "show_effect" and
// "hide_effect" of window templates name the effects that a window attaches
// to itself when it opens and closes. Nothing registers a kind by default,
// so those keys have no visible result until one is. Entries stand sorted
// by name and are found by halving. Main thread only.
class CWindowEffectRegistry
{
public:
    // Makes a new effect (reference count 0).
    using Creator = std::function<CWidgetEffect*()>;

    // Created empty on first use; lives until the process ends.
    static CWindowEffectRegistry& GetInstance();

    // False (keeping the registered creator) for a name already taken, an
    // empty name or an empty creator.
    bool Register(std::u16string_view name, Creator creator);
    bool IsRegistered(std::u16string_view name) const;
    // A new effect of the kind, or null for a name that is not registered.
    misc::CCountedRef<CWidgetEffect> Create(std::u16string_view name) const;

private:
    struct Entry
    {
        std::u16string name;
        Creator creator;
    };
    const Entry* Find(std::u16string_view name) const;

    // Sorted by name (UTF-16 units).
    std::vector<Entry> m_Entries;
};

} // namespace mw::gui
