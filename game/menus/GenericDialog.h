#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/CountedRef.h"
#include "gui/Widget.h"
#include "gui/Window.h"

namespace mw::gui
{
class CLabelWidget;
} // namespace mw::gui

namespace game
{

// The game's message box: a modal window with a title, a message and one of
// three button sets. The ok and yes buttons run the opener's callback; any
// button closes the dialog, which its parent then drops at its next update.
class CGenericDialog : public mw::gui::CWindow
{
public:
    enum EButtons : int32_t
    {
        kOk = 0,
        kOkCancel = 1,
        kYesNo = 2,
    };
    using AcceptCallback = void (*)(CGenericDialog* dialog, mw::gui::CBaseWindow* context);

    // Loads "generic_dialog_with_title" or "generic_dialog_without_title"
    // from the GUI data and hides the buttons that the set does not use.
    CGenericDialog(int32_t buttons, bool titled);

    CGenericDialog* SetTitle(int32_t stringId);
    CGenericDialog* SetMessage(int32_t stringId);
    CGenericDialog* SetMessageText(const std::u16string& text);
    CGenericDialog* SetOnAccept(AcceptCallback callback);
    CGenericDialog* SetCallbackContext(mw::gui::CBaseWindow* context);

    // "pressed" by a button: ok and yes accept; every button closes.
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    // Lays the dialog out and centres it: scaled by itself inside a game,
    // in design units inside a scaled menu.
    void OnOpen() override;

    int32_t GetButtons() const { return m_Buttons; }
    mw::gui::CWidget* GetButton(const char* id) const;
    mw::gui::CLabelWidget* GetTitleLabel() const { return m_TitleLabel; }
    mw::gui::CLabelWidget* GetMessageLabel() const { return m_MessageLabel; }

private:
    int32_t m_Buttons;
    // Held: a button the set does not use is closed, and the window's
    // update removes it from the children.
    mw::misc::CCountedRef<mw::gui::CWidget> m_OkButton;
    mw::misc::CCountedRef<mw::gui::CWidget> m_CancelButton;
    mw::misc::CCountedRef<mw::gui::CWidget> m_YesButton;
    mw::misc::CCountedRef<mw::gui::CWidget> m_NoButton;
    // Children of the window; not owned.
    mw::gui::CLabelWidget* m_TitleLabel = nullptr;
    mw::gui::CWidget* m_BackgroundImage = nullptr;
    mw::gui::CLabelWidget* m_MessageLabel = nullptr;
    AcceptCallback m_OnAccept = nullptr;
    // Not owned.
    mw::gui::CBaseWindow* m_Context = nullptr;
};

// A titled dialog with the button set, not yet referenced: the opener hands
// it to OpenModal, which holds it.
CGenericDialog* CreateGenericDialog(int32_t buttons);

} // namespace game
