#pragma once

#include <cstdint>
#include <string_view>

#include "core/FixedString.h"
#include "gui/Window.h"

namespace mw::gui
{
class CEditWidget;
} // namespace mw::gui

namespace game
{

class CProfile;

// A profile name: at most 15 wide characters.
using ProfileName = mw::core::CFixedStringW<16>;

// Asks for a player name, to create a profile or to rename one. Names are at
// most 15 characters, hold no dollar sign (the string table's reference
// character) and are unique without regard to case. Sends the parent
// "profiles_modified" when a profile was made (and made current) or renamed,
// "profile_not_created" when cancelled or refused. Writes nothing to disk.
// Window "edit_profile" of the GUI data.
class CEditProfileWindow : public mw::gui::CWindow
{
public:
    enum EForm : int32_t
    {
        kCreate = 0,
        kRename = 1,
    };

    // profile: the one to rename (not owned), null to create; index: its
    // table index, -1 to create.
    CEditProfileWindow(int32_t form, CProfile* profile, int32_t index);

    // Centres the window in its scaled parent.
    void OnOpen() override;
    // "text_changed" from the edit, "pressed" from "ok" and "cancel".
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    // Spaces are never typed; the character after an Alt key-up is swallowed.
    bool OnChar(char16_t character, uint32_t modifiers, uint32_t keyData, int phase) override;
    // Keys with Alt held are swallowed.
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase) override;
    bool OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase) override;

    // Whether another profile has the name, compared without regard to case;
    // skipOwn leaves the window's own index out.
    bool IsNameTaken(const ProfileName& name, bool skipOwn) const;

    int32_t GetForm() const { return m_Form; }
    // After a successful creation, the new profile.
    CProfile* GetProfile() const { return m_Profile; }
    mw::gui::CEditWidget* GetEdit() const { return m_Edit; }

private:
    void Confirm();

    int32_t m_Form;
    CProfile* m_Profile;
    int32_t m_Index;
    // Children of the window, null when the GUI data lacks them.
    mw::gui::CEditWidget* m_Edit = nullptr;
    mw::gui::CWidget* m_OkButton = nullptr;
    mw::gui::CWidget* m_CancelButton = nullptr;
    bool m_SwallowNextChar = false;
};

// A window in the create form, not yet referenced: the opener hands it to OpenModal.
CEditProfileWindow* CreateEditProfileWindow();
// A window in the rename form for the profile at that table index.
CEditProfileWindow* CreateRenameProfileWindow(CProfile* profile, int32_t index);

// Character by character after upper-casing each with the global locale's
// wide ctype; names of different length differ.
bool EqualsNoCase(const ProfileName& a, const ProfileName& b);
// The name with every '$' replaced by 'S'.
ProfileName SanitizeProfileName(const ProfileName& name);

} // namespace game
