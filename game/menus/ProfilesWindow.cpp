/*
 * Shows the profile manager's table as a list and turns button presses into changes of that table.
 * The list line number doubles as the profile's index in the manager, so the list has to be
 * rebuilt with FillList after every change. New and rename work through modal windows that report
 * back with "profiles_modified"; delete works through a question whose accept callback deletes and
 * refills. Each refill ends in UpdateButtons, which the list's own selection events also reach.
 */
#include "game/menus/ProfilesWindow.h"

#include "core/StringTable.h"
#include "core/TextHelpers.h"
#include "game/menus/EditProfileWindow.h"
#include "game/menus/GenericDialog.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/WindowPlacement.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "gui/ListWidget.h"
#include "gui/WindowTemplates.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
constexpr float kWindowWidth = 600.0f;
constexpr int32_t kDeleteQuestionString = 53;
constexpr int32_t kDeleteTitleString = 54;
// Characters of the delete question, terminator included.
constexpr size_t kMessageCapacity = 256;

} // namespace

// The lookups need the loaded template, and FillList needs the lookups, as it fills the list and
// sets the buttons.
CProfilesWindow::CProfilesWindow()
{
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), "user_profiles", kChannel);
    m_NewButton = FindDirectWidget(*this, "new");
    m_RenameButton = FindDirectWidget(*this, "rename");
    m_DeleteButton = FindDirectWidget(*this, "delete");
    m_OkButton = FindDirectWidget(*this, "ok");
    m_List = FindDirectWidget<mw::gui::CListWidget>(*this, "profiles_list");
    FillList();
    UpdateLayout();
    // The width is fixed; the height is read after UpdateLayout so that the laid-out one is kept.
    SetSize(kWindowWidth, GetSize().height);
}

void CProfilesWindow::OnOpen()
{
    CenterWindowUnscaled(this);
}

// Line n is profile n, which is what lets SelectedIndex serve as an index into the manager. No
// line may be skipped or sorted here without changing that.
void CProfilesWindow::FillList()
{
    if (m_List)
    {
        m_List->Clear();
        // Stays -1 when no profile is the current one, which leaves the list without a selection.
        int current = -1;
        if (CProfileManager* profiles = CProfileManager::GetInstance())
            for (int n = 0; n < profiles->GetProfileCount(); ++n)
            {
                const CProfile* profile = profiles->GetProfile(n);
                m_List->AddLine(std::u16string(profile->m_Name.view()));
                if (profile == profiles->GetCurrentProfile())
                    current = n;
            }
        m_List->SetSelected(current, false);
    }
    // Called directly because the silent selection above sends no "line_selected" that would do
    // it.
    UpdateButtons();
}

void CProfilesWindow::UpdateButtons()
{
    const CProfileManager* profiles = CProfileManager::GetInstance();
    // Without a profile manager the count is 0, which turns delete and rename off.
    const int count = profiles ? profiles->GetProfileCount() : 0;
    SetButtonDisabled(m_NewButton, count >= CProfileManager::kMaxProfiles);
    // Delete stays on with profiles but no selection; a press is then ignored in OnEvent.
    SetButtonDisabled(m_DeleteButton, count == 0);
    SetButtonDisabled(m_RenameButton, count == 0 || SelectedIndex() < 0);
}

// An index past the last line counts as no selection: with three lines, 3 gives -1. A result of 0
// or more also proves that the list exists, so callers need not test m_List again.
int CProfilesWindow::SelectedIndex() const
{
    if (!m_List)
        return -1;
    const int index = m_List->GetSelectedIndex();
    return index >= 0 && index < m_List->GetLineCount() ? index : -1;
}

void CProfilesWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    if (name == "line_selected")
    {
        UpdateButtons();
        return;
    }
    if (name == "profiles_modified")
    {
        FillList();
        return;
    }
    if (name != "pressed")
        return;
    CProfileManager* profiles = CProfileManager::GetInstance();
    const std::string id = mw::gui::WidgetName(sender);
    const int selected = SelectedIndex();
    if (id == "new")
    {
        // The limit is tested here as well as in UpdateButtons, so the table cannot outgrow it
        // through a button left enabled.
        if (profiles && profiles->GetProfileCount() < CProfileManager::kMaxProfiles)
            OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(CreateEditProfileWindow()));
    }
    else if (id == "rename")
    {
        if (profiles && selected >= 0)
            if (CProfile* profile = profiles->GetProfile(selected))
                OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(CreateRenameProfileWindow(profile, selected)));
    }
    else if (id == "delete")
    {
        if (selected < 0)
            return;
        // The name is the argument, never the format: a '%' in it shows as it is.
        const std::u16string profileName = m_List->GetLineText(selected);
        char16_t message[kMessageCapacity];
        mw::core::FormatW(message, kMessageCapacity,
                          mw::core::CStringTable::GetInstance().GetString(kDeleteQuestionString),
                          profileName.c_str());
        CGenericDialog* dialog = CreateGenericDialog(CGenericDialog::kYesNo);
        // The callback is a static function, so the window hands itself over as the context and
        // gets itself back in OnDeleteConfirmed.
        dialog->SetTitle(kDeleteTitleString)
            ->SetMessageText(message)
            ->SetCallbackContext(this)
            ->SetOnAccept(&CProfilesWindow::OnDeleteConfirmed);
        OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(dialog));
    }
    else if (id == "ok")
    {
        if (profiles)
        {
            // Without a selection the current profile becomes null, so ok can leave the game with
            // no current player.
            profiles->SetCurrentProfile(selected >= 0 ? profiles->GetProfile(selected) : nullptr);
            profiles->SaveSettings();
        }
        // Told only after the manager has the new profile, so a parent that asks for the current
        // one gets the right answer.
        if (m_Parent)
            m_Parent->OnEvent("current_profile_changed", this);
        AddFlags(mw::gui::kFlagClosing);
    }
}

// Runs when the question is accepted. The selection is read again from the list instead of being
// carried along, and nothing is deleted when the context is no profiles window or no line is
// selected.
void CProfilesWindow::OnDeleteConfirmed(CGenericDialog*, mw::gui::CBaseWindow* window)
{
    auto* self = dynamic_cast<CProfilesWindow*>(window);
    CProfileManager* profiles = CProfileManager::GetInstance();
    if (!self || !profiles)
        return;
    const int selected = self->SelectedIndex();
    if (selected < 0)
        return;
    profiles->DeleteProfile(profiles->GetProfile(selected));
    // The later profiles may have moved up, so the lines are rebuilt before an index is used
    // again.
    self->FillList();
}

} // namespace game
