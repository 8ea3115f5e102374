/*
 * Fills a window widget from the GUI settings and writes its finished layout to the log. Loading
 * finds the element by id, hands it over with the shared templates and then lays the widget out.
 * Logging walks the tree below the window, depth first.
 */
#include "gui/WindowTemplates.h"

#include "core/FixedString.h"
#include "core/Log.h"
#include "gui/Widget.h"

namespace mw::gui
{

bool LoadWindowTemplate(CBaseWidget& window, const core::CSettingsGroup& settingsRoot, std::string_view windowId,
                        const char* channel)
{
    using core::CFixedString88;
    const core::CSettingsGroup* element = settingsRoot.GetChild(CFixedString88("GUI"))
                                              .FindChildByValue(CFixedString88("window"), CFixedString88("id"), windowId);
    if (!element)
    {
        // A string view need not end in a zero, so its length is passed along with its characters.
        core::CLog::GetInstance().Print(channel, 3, "the GUI has no window \"%.*s\"", int(windowId.size()),
                                        windowId.data());
        return false;
    }
    window.LoadFromXml(*element, settingsRoot.GetChild(CFixedString88("GUITemplates")));
    window.UpdateLayout();
    return true;
}

std::string WidgetName(const CBaseWidget* widget)
{
    if (!widget || widget->GetId().IsEmpty())
        return "?";
    const core::CFixedString& id = widget->GetId();
    return std::string(static_cast<const char*>(id.RawChars()), id.Length());
}

namespace
{

void LogLayout(const std::string& window, const CBaseWidget& parent, core::CLog& log, const char* channel)
{
    for (const auto& child : parent.GetChildren())
    {
        if (!child->GetId().IsEmpty())
        {
            const core::CPointF at = child->LocalToScreen({0.0f, 0.0f});
            // The far corner is mapped as well and the size is the difference, so corners at x 10
            // and 60 log a width of 50 whatever the widget's own width is.
            const core::CPointF end = child->LocalToScreen({child->GetWidth(), child->GetHeight()});
            log.Print(channel, 1, "layout %s %s %d %d %d %d", window.c_str(), WidgetName(child.Get()).c_str(),
                      int(at.x), int(at.y), int(end.x - at.x), int(end.y - at.y));
        }
        // Children without an id are descended into too, or named widgets below them would be
        // missing from the log.
        LogLayout(window, *child, log, channel);
    }
}

} // namespace

void LogWidgetLayout(const CBaseWidget& window, const char* channel, std::string_view name)
{
    core::CLog& log = core::CLog::GetInstance();
    LogLayout(name.empty() ? WidgetName(&window) : std::string(name), window, log, channel);
    log.Flush();
}

} // namespace mw::gui
