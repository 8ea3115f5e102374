/*
 * Reads a player name from an edit field and creates a profile with it or gives it to an existing
 * one. The constructor fills the field according to the form, OnEvent follows the typing and the
 * buttons, and Confirm cleans the name, checks that it is unique and applies it. The parent is
 * told the outcome by event with this window as sender. The key and character handlers filter the
 * input before the base window handles it.
 */
#include "game/menus/EditProfileWindow.h"

#include <algorithm>
#include <locale>
#include <string>

#include "core/StringTable.h"
#include "game/menus/GenericDialog.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/WindowPlacement.h"
#include "game/shell/GameWindow.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileManager.h"
#include "gui/EditWidget.h"
#include "gui/LabelWidget.h"
#include "gui/WindowTemplates.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
// Characters of a name; the fixed string keeps one more for its terminator.
constexpr uint32_t kMaxNameChars = 15;
constexpr int32_t kCreateTitleString = 63;
constexpr int32_t kSuggestedNameString = 353;
constexpr int32_t kNameTakenTitleString = 56;
constexpr int32_t kNameTakenMessageString = 57;

} // namespace

CEditProfileWindow::CEditProfileWindow(int32_t form, CProfile* profile, int32_t index)
    : m_Form(form), m_Profile(profile), m_Index(index)
{
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), "edit_profile", kChannel);
    m_OkButton = FindDirectWidget(*this, "ok");
    m_CancelButton = FindDirectWidget(*this, "cancel");
    m_Edit = FindDirectWidget<mw::gui::CEditWidget>(*this, "edit");
    if (m_Edit)
        m_Edit->SetMaxChars(kMaxNameChars);
    std::u16string initial;
    // The rename form starts from the current name and keeps the template's title; without a
    // profile it starts empty. The other form sets its own title and suggests a name.
    if (m_Form == kRename && m_Profile)
        initial = std::u16string(m_Profile->m_Name.view());
    else if (m_Form != kRename)
    {
        const mw::core::CStringTable& strings = mw::core::CStringTable::GetInstance();
        if (auto* title = FindWidget<mw::gui::CLabelWidget>(*this, "title"))
            title->SetText(strings.GetString(kCreateTitleString));
        initial = strings.GetString(kSuggestedNameString);
    }
    if (m_Edit)
    {
        m_Edit->SetText(initial);
        SetFocusedWidget(m_Edit);
        // Everything is selected so that the first typed character replaces the text. The length
        // is read back from the edit, so the range fits what it really holds.
        m_Edit->SetSelection(0, int(m_Edit->GetText().size()));
    }
    UpdateLayout();
}

void CEditProfileWindow::OnOpen()
{
    CenterWindowUnscaled(this);
}

void CEditProfileWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    if (name == "text_changed" && sender == m_Edit && m_Edit)
    {
        // OK is usable only while there is some text; Confirm checks for an empty name again
        // itself.
        SetButtonDisabled(m_OkButton, m_Edit->GetText().empty());
        return;
    }
    if (name != "pressed")
        return;
    const std::string id = mw::gui::WidgetName(sender);
    if (id == "cancel")
    {
        if (m_Parent)
            m_Parent->OnEvent("profile_not_created", this);
        AddFlags(mw::gui::kFlagClosing);
    }
    else if (id == "ok")
        Confirm();
}

void CEditProfileWindow::Confirm()
{
    CProfileManager* profiles = CProfileManager::GetInstance();
    // Without a name or a profile manager the parent is told, but the window stays open.
    if (!m_Edit || m_Edit->GetText().empty() || !profiles)
    {
        if (m_Parent)
            m_Parent->OnEvent("profile_not_created", this);
        return;
    }
    ProfileName typed;
    // A text of 20 characters is cut to its first 15, which leaves the sixteenth place for the
    // terminator.
    typed.AssignN(m_Edit->GetText().data(), std::min<size_t>(m_Edit->GetText().size(), kMaxNameChars));
    // Cleaned before the comparison, so that "Ca$h" is checked as the "CaSh" that would be stored.
    const ProfileName name = SanitizeProfileName(typed);
    // A rename leaves its own entry out, so a change from "anna" to "Anna" is not refused as
    // taken. In the create form with index -1 the name is checked against every profile.
    const bool skipOwn = m_Form == kRename || m_Index != -1;
    if (IsNameTaken(name, skipOwn))
    {
        // The dialog opens on top of this window, which does not close, so another name can be
        // tried.
        CGenericDialog* dialog = CreateGenericDialog(CGenericDialog::kOk);
        dialog->SetTitle(kNameTakenTitleString)->SetMessage(kNameTakenMessageString);
        OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(dialog));
        if (m_Parent)
            m_Parent->OnEvent("profile_not_created", this);
        return;
    }
    if (m_Form == kRename)
    {
        if (m_Profile)
            m_Profile->CopyFrom(name);
    }
    else
    {
        // A full table makes no profile: the player is told nothing was
        // made, and the current player stays current.
        CProfile* created = profiles->CreateProfile(name);
        if (!created)
        {
            if (m_Parent)
                m_Parent->OnEvent("profile_not_created", this);
            AddFlags(mw::gui::kFlagClosing);
            return;
        }
        // Stored before the parent is told below, so its handler can already ask this window for
        // the new profile.
        m_Profile = created;
        profiles->SetCurrentProfile(created);
    }
    if (m_Parent)
        m_Parent->OnEvent("profiles_modified", this);
    AddFlags(mw::gui::kFlagClosing);
}

bool CEditProfileWindow::OnChar(char16_t character, uint32_t modifiers, uint32_t keyData, int phase)
{
    if (character == u' ')
        return true;
    if (m_SwallowNextChar)
    {
        // One Alt release costs one character: the flag is cleared by the character it discards.
        m_SwallowNextChar = false;
        return true;
    }
    return mw::gui::CWindow::OnChar(character, modifiers, keyData, phase);
}

bool CEditProfileWindow::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase)
{
    if (modifiers & mw::gui::kModAlt)
        return true;
    return mw::gui::CWindow::OnKeyDown(key, modifiers, keyData, phase);
}

bool CEditProfileWindow::OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase)
{
    if (modifiers & mw::gui::kModAlt)
    {
        // The character that an Alt chord types arrives after the release.
        m_SwallowNextChar = true;
        return true;
    }
    return mw::gui::CWindow::OnKeyUp(key, modifiers, keyData, phase);
}

bool CEditProfileWindow::IsNameTaken(const ProfileName& name, bool skipOwn) const
{
    CProfileManager* profiles = CProfileManager::GetInstance();
    if (!profiles)
        return false;
    for (int n = 0; n < profiles->GetProfileCount(); ++n)
    {
        // The entry is recognised by its table index alone, so m_Index must still be right for the
        // renamed profile when OK is pressed.
        if (skipOwn && n == m_Index)
            continue;
        if (EqualsNoCase(profiles->GetProfile(n)->m_Name, name))
            return true;
    }
    return false;
}

CEditProfileWindow* CreateEditProfileWindow()
{
    return new CEditProfileWindow(CEditProfileWindow::kCreate, nullptr, -1);
}

CEditProfileWindow* CreateRenameProfileWindow(CProfile* profile, int32_t index)
{
    return new CEditProfileWindow(CEditProfileWindow::kRename, profile, index);
}

bool EqualsNoCase(const ProfileName& a, const ProfileName& b)
{
    // With equal lengths the loop can index both names by the same counter.
    if (a.Length() != b.Length())
        return false;
    // Letters are compared one 16-bit unit at a time, and whether an accented letter matches its
    // capital depends on the global locale.
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(std::locale());
    for (size_t i = 0; i < a.Length(); ++i)
        if (ctype.toupper(wchar_t(a.c_str()[i])) != ctype.toupper(wchar_t(b.c_str()[i])))
            return false;
    return true;
}

// One character replaces another, so the length is unchanged and a name that fitted still fits.
ProfileName SanitizeProfileName(const ProfileName& name)
{
    std::u16string text(name.view());
    for (char16_t& c : text)
        if (c == u'$')
            c = u'S';
    return ProfileName(std::u16string_view(text));
}

} // namespace game
