#pragma once

// The showcase's GUI windows: the menu window it opens with (every framework
// widget kind) and the media window reached from it. Both are laid out by
// "showcase_gui.xml" with the looks of "properties/guitemplates.xml", and
// log each GUI event their widgets raise on the channel "demo" as
// "gui event <name> from <id>", so that a run can be checked from its log.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/SettingsGroup.h"
#include "graphics/Video.h"
#include "gui/Widget.h"
#include "gui/Window.h"

namespace showcase
{

// A window built from the "window" element of the group "GUI" whose "id" is
// given, with the templates of the group "GUITemplates".
class CDemoWindow : public mw::gui::CWindow
{
public:
    // Called with each GUI event and the widget that raised it.
    using Command = std::function<void(std::string_view event, mw::gui::CBaseWidget* sender)>;

    // False, with an error on "demo", when the settings hold no such window.
    bool Load(const mw::core::CSettingsGroup& settingsRoot, std::string_view windowId);
    void SetCommand(Command command) { m_Command = std::move(command); }

    // Logs the event, then hands it to the command.
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    // Opens as a window does, then logs where each widget with an id lies
    // in the virtual screen: "layout <window> <widget> <x> <y> <width> <height>".
    void OnOpen() override;

private:
    Command m_Command;
};

// A video player shown as a widget: advanced by the widget's update and
// drawn stretched over it, over its children.
class CDemoVideoWidget : public mw::gui::CWidget
{
public:
    // Takes the player; a null player shows nothing.
    explicit CDemoVideoWidget(std::unique_ptr<mw::graphics::CVideo> video);
    void Update() override;
    void Render(mw::graphics::CRenderer& renderer) override;
    const mw::graphics::CVideo* GetVideo() const { return m_Video.get(); }

private:
    std::unique_ptr<mw::graphics::CVideo> m_Video;
};

} // namespace showcase
