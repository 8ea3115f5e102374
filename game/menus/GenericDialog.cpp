/*
 * Builds a message box from one of two GUI templates and trims it to the buttons its set needs.
 * The opener chains the setters, each returning the dialog, before handing it to a parent window.
 * OnOpen then fixes sizes and positions, which has to wait until the texts are in place. A button
 * press arrives in OnEvent, which runs the accept callback if there is one and then marks the
 * dialog as closing.
 */
#include "game/menus/GenericDialog.h"

#include <algorithm>

#include "core/FixedString.h"
#include "core/StringTable.h"
#include "game/menus/WindowPlacement.h"
#include "game/shell/GameWindow.h"
#include "gui/LabelWidget.h"
#include "gui/WindowTemplates.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
// The titled dialog's background sits this far above the message.
constexpr float kBackgroundAboveMessage = 80.0f;

mw::misc::CCountedRef<mw::gui::CWidget> FindDirectChild(const mw::gui::CBaseWidget& window, const char* id)
{
    return window.FindChild(mw::core::CFixedString88(id), false);
}

// Accepts an empty reference, so a template that lacks one of the buttons still loads.
void HideButton(const mw::misc::CCountedRef<mw::gui::CWidget>& button)
{
    if (button)
        button->AddFlags(mw::gui::kFlagHidden | mw::gui::kFlagClosing);
}

} // namespace

CGenericDialog::CGenericDialog(int32_t buttons, bool titled) : m_Buttons(buttons)
{
    // The template creates the children, so it has to be loaded before the lookups below.
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(),
                                titled ? "generic_dialog_with_title" : "generic_dialog_without_title", kChannel);
    m_OkButton = FindDirectChild(*this, "ok_button");
    m_CancelButton = FindDirectChild(*this, "cancel_button");
    m_YesButton = FindDirectChild(*this, "yes_button");
    m_NoButton = FindDirectChild(*this, "no_button");
    // An untitled dialog leaves both pointers null; SetTitle then does nothing and OnOpen skips
    // the background placement.
    if (titled)
    {
        m_TitleLabel = dynamic_cast<mw::gui::CLabelWidget*>(FindDirectChild(*this, "title_label").Get());
        m_BackgroundImage = FindDirectChild(*this, "background").Get();
    }
    m_MessageLabel = dynamic_cast<mw::gui::CLabelWidget*>(FindDirectChild(*this, "message_label").Get());
    // After these three tests kOk keeps ok, kOkCancel keeps ok and cancel, and kYesNo keeps yes
    // and no.
    if (buttons == kYesNo)
        HideButton(m_OkButton);
    if (buttons == kOk || buttons == kYesNo)
        HideButton(m_CancelButton);
    if (buttons == kOk || buttons == kOkCancel)
    {
        HideButton(m_YesButton);
        HideButton(m_NoButton);
    }
}

// Also returns a button that the set has hidden, because the members still hold it. The result is
// null for an unknown id or a button the template lacks.
mw::gui::CWidget* CGenericDialog::GetButton(const char* id) const
{
    const std::string_view name(id);
    if (name == "ok_button")
        return m_OkButton.Get();
    if (name == "cancel_button")
        return m_CancelButton.Get();
    if (name == "yes_button")
        return m_YesButton.Get();
    if (name == "no_button")
        return m_NoButton.Get();
    return nullptr;
}

CGenericDialog* CGenericDialog::SetTitle(int32_t stringId)
{
    if (m_TitleLabel)
        m_TitleLabel->SetText(mw::core::CStringTable::GetInstance().GetString(stringId));
    return this;
}

CGenericDialog* CGenericDialog::SetMessage(int32_t stringId)
{
    return SetMessageText(mw::core::CStringTable::GetInstance().GetString(stringId));
}

CGenericDialog* CGenericDialog::SetMessageText(const std::u16string& text)
{
    if (m_MessageLabel)
        m_MessageLabel->SetText(text);
    return this;
}

CGenericDialog* CGenericDialog::SetOnAccept(AcceptCallback callback)
{
    m_OnAccept = callback;
    return this;
}

CGenericDialog* CGenericDialog::SetCallbackContext(mw::gui::CBaseWindow* context)
{
    m_Context = context;
    return this;
}

void CGenericDialog::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    if (name != "pressed" || !sender)
        return;
    const std::string id = mw::gui::WidgetName(sender);
    // The callback runs before the closing flags are set and the dialog is touched again
    // afterwards, so a callback must not destroy the dialog.
    if ((id == "ok_button" || id == "yes_button") && m_OnAccept)
        m_OnAccept(this, m_Context);
    AddFlags(mw::gui::kFlagDisabled | mw::gui::kFlagClosing);
}

void CGenericDialog::OnOpen()
{
    UpdateLayout();
    // The size grows to cover the background, so that the centring at the end works on the whole
    // visible frame and not just the template's box.
    mw::gui::CSizeF size = GetSize();
    if (mw::misc::CCountedRef<mw::gui::CWidget> background = FindDirectChild(*this, "background"))
    {
        const mw::gui::CSizeF back = background->GetSize();
        size.width = std::max(size.width, back.width);
        size.height = std::max(size.height, back.height);
        SetSize(size.width, size.height);
    }
    // A lone ok button is moved to the middle: in a dialog 600 wide, a button 200 wide goes to x =
    // 200. Its height in the dialog stays as the template set it.
    if (m_Buttons == kOk && m_OkButton)
        m_OkButton->SetPosition((size.width - m_OkButton->GetSize().width) * 0.5f, m_OkButton->GetY());
    // Centres the background on the message. With a message 500 wide at (50, 120) and a background
    // 700 wide, it lands at x = 50 - 100 = -50 and y = 40.
    if (m_BackgroundImage && m_MessageLabel)
        m_BackgroundImage->SetPosition(
            m_MessageLabel->GetX() - (m_BackgroundImage->GetSize().width - m_MessageLabel->GetSize().width) * 0.5f,
            m_MessageLabel->GetY() - kBackgroundAboveMessage);
    // The centring below replaces any position the layout gave.
    if (CGameWindow::GetInstance())
        CenterWindow(this);
    else
        CenterWindowUnscaled(this);
    mw::gui::LogWidgetLayout(*this, kChannel);
}

CGenericDialog* CreateGenericDialog(int32_t buttons)
{
    return new CGenericDialog(buttons, true);
}

} // namespace game
