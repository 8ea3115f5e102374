/*
 * Loads demo windows from GUI settings and writes what happens in them to the log, and shows a
 * video inside a widget. A window logs the layout of its named widgets when it opens, and each
 * event before passing it to the command callback.
 */
#include "game/shell/DemoWindows.h"

#include <cmath>

#include "core/FixedString.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "graphics/Renderer.h"

namespace game::shell
{

// Gives "?" for no widget or an empty id, so log lines keep the same number of fields.
std::string WidgetName(const mw::gui::CBaseWidget* widget)
{
    if (!widget || widget->GetId().IsEmpty())
        return "?";
    const mw::core::CFixedString& id = widget->GetId();
    return std::string(static_cast<const char*>(id.RawChars()), id.Length());
}

bool CDemoWindow::Load(const mw::core::CSettingsGroup& settingsRoot, std::string_view windowId)
{
    using mw::core::CFixedString88;
    const mw::core::CSettingsGroup* element = settingsRoot.GetChild(CFixedString88("GUI"))
                                                  .FindChildByValue(CFixedString88("window"), CFixedString88("id"),
                                                                    windowId);
    if (!element)
    {
        // A string_view need not end in a zero, so its length is passed along with its characters.
        mw::core::CLog::GetInstance().Print("demo", 3, "the GUI has no window \"%.*s\"", int(windowId.size()),
                                            windowId.data());
        return false;
    }
    LoadFromXml(*element, settingsRoot.GetChild(CFixedString88("GUITemplates")));
    UpdateLayout();
    return true;
}

void CDemoWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    const std::string from = WidgetName(sender);
    log.Print("demo", 1, "gui event %.*s from %s", int(name.size()), name.data(), from.c_str());
    // Flushed before the command runs, so the event is in the log even if the command ends the
    // program.
    log.Flush();
    if (m_Command)
        m_Command(name, sender);
}

namespace
{

// Walks the tree depth first, parents before children. Widgets without an id get no line, but
// their children are still visited. Positions and sizes lose their fraction: 10.7 is logged as 10.
void LogLayout(const std::string& window, const mw::gui::CBaseWidget& parent, mw::core::CLog& log)
{
    for (const auto& child : parent.GetChildren())
    {
        if (!child->GetId().IsEmpty())
        {
            const mw::core::CPointF at = child->GetAbsolutePosition(true);
            log.Print("demo", 1, "layout %s %s %d %d %d %d", window.c_str(), WidgetName(child.Get()).c_str(),
                      int(at.x), int(at.y), int(child->GetWidth()), int(child->GetHeight()));
        }
        LogLayout(window, *child, log);
    }
}

} // namespace

void CDemoWindow::OnOpen()
{
    CWindow::OnOpen();
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    LogLayout(WidgetName(this), *this, log);
    log.Flush();
}

// Created with size 0 by 0 and no id. Since Render stretches the video to the widget's size, a
// size has to be set before anything shows.
CDemoVideoWidget::CDemoVideoWidget(std::unique_ptr<mw::graphics::CVideo> video)
    : CWidget(mw::core::CFixedString88(), 0, 0), m_Video(std::move(video))
{
}

void CDemoVideoWidget::Update()
{
    CWidget::Update();
    if (m_Video)
        m_Video->Update();
}

void CDemoVideoWidget::Render(mw::graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);
    // Drawn after the base class, so the video lies over what that draws.
    if (m_Video)
        m_Video->Render(renderer, 0.0f, 0.0f, GetWidth(), GetHeight());
}

} // namespace game::shell
