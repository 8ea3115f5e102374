/*
 * Connects the showcase to the framework's GUI through a window that logs its events and layout,
 * and a widget that passes its updates and drawing on to a video player.
 */
#include "tests/app/showcase/DemoWindows.h"

#include <cmath>

#include "core/FixedString.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "graphics/Renderer.h"
#include "gui/WindowTemplates.h"

namespace showcase
{

bool CDemoWindow::Load(const mw::core::CSettingsGroup& settingsRoot, std::string_view windowId)
{
    return mw::gui::LoadWindowTemplate(*this, settingsRoot, windowId, "demo");
}

void CDemoWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    const std::string from = mw::gui::WidgetName(sender);
    // The view need not end in a null, so its length is passed as the precision, which must be an
    // int.
    log.Print("demo", 1, "gui event %.*s from %s", int(name.size()), name.data(), from.c_str());
    log.Flush();
    // Calling an empty std::function throws, so a window without a command only logs.
    if (m_Command)
        m_Command(name, sender);
}

void CDemoWindow::OnOpen()
{
    CWindow::OnOpen();
    mw::gui::LogWidgetLayout(*this, "demo");
}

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
    // The base goes first, as anything it drew later would cover the picture.
    CWidget::Render(renderer);
    if (m_Video)
        m_Video->Render(renderer, 0.0f, 0.0f, GetWidth(), GetHeight());
}

} // namespace showcase
