#pragma once

#include <string_view>

#include "gui/Window.h"

namespace mw::gui
{
class CListWidget;
} // namespace mw::gui

namespace game
{

class CGenericDialog;

// The player list that the main menu's change-player button opens: the
// profiles by name, the current one selected; new, rename, delete (after a
// yes-and-no question) and ok, which makes the selected profile current,
// writes the settings and sends "current_profile_changed" to the parent. Ok
// is the only way out. Window "user_profiles" of the GUI data.
class CProfilesWindow : public mw::gui::CWindow
{
public:
    CProfilesWindow();

    // Centres the window in its scaled parent.
    void OnOpen() override;
    // "line_selected" from the list, "profiles_modified" from a profile name
    // window, "pressed" from "new", "rename", "delete" and "ok".
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;

    // The profiles into the list in table order, the current one selected
    // without events; then the buttons.
    void FillList();
    // "new" off with a full table, "delete" off without profiles, "rename"
    // off without profiles or selection.
    void UpdateButtons();
    // The delete question's accept callback (context: the profiles window).
    static void OnDeleteConfirmed(CGenericDialog* dialog, mw::gui::CBaseWindow* window);

    mw::gui::CListWidget* GetList() const { return m_List; }

private:
    // The selected line, -1 without one.
    int SelectedIndex() const;

    // Children of the window, null when the GUI data lacks them.
    mw::gui::CListWidget* m_List = nullptr;
    mw::gui::CWidget* m_NewButton = nullptr;
    mw::gui::CWidget* m_RenameButton = nullptr;
    mw::gui::CWidget* m_DeleteButton = nullptr;
    mw::gui::CWidget* m_OkButton = nullptr;
};

} // namespace game
