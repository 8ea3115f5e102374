// The player's name window on the demo's data: the two forms and what each
// makes of the typed name (a new current player, a renamed one, a refusal
// of a name another player has in any letter case), the names' rules (no
// spaces, no '$', at most 15 characters), the keys swallowed with Alt, and
// a full table answered honestly.

#include "game/menus/EditProfileWindow.h"
#include "game/menus/GenericDialog.h"
#include "gui/ButtonWidget.h"
#include "gui/EditWidget.h"
#include "gui/LabelWidget.h"
#include "tests/game/menus/MenuWindowFixture.h"

namespace game::test
{
namespace
{

// The tests open the name window under a recording parent, put in a name, press a button and look
// at the results. Type sends characters through the window's own handler, so its filtering
// applies, while Enter sets the edit's text directly and presses ok. An outcome shows in several
// places that must agree: the profile table, the parent's events, the window's closing flag and,
// for a taken name, a modal refusal. The last test checks the name helpers without a window.
class EditProfileWindow : public MenuWindowTest
{
protected:
    // Types the text as the player would: one character event each.
    static void Type(CEditProfileWindow& window, std::u16string_view text)
    {
        for (char16_t c : text)
            window.OnChar(c, 0, 0, 0);
    }

    static void Enter(CEditProfileWindow& window, const std::u16string& text)
    {
        window.GetEdit()->SetText(text);
        Press(window, "ok");
    }

    // The names come in table order, so comparing them also checks that a rename keeps its place
    // and a new player goes last.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int n = 0; n < m_Profiles->GetProfileCount(); ++n)
            names.push_back(Narrow(m_Profiles->GetProfile(n)->m_Name.view()));
        return names;
    }
};

TEST_F(EditProfileWindow, CreateFormSuggestsANameThatTypingReplacesAndMakesANewCurrentPlayer)
{
    // Ada takes index 0, so the player made below must appear at index 1.
    AddProfile(u"Ada");
    CEditProfileWindow& window = Open(CreateEditProfileWindow());
    EXPECT_EQ(Narrow(Child<mw::gui::CLabelWidget>(window, "title")->GetText().GetText()), Text(63));
    mw::gui::CEditWidget* edit = window.GetEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Narrow(edit->GetText()), Text(353));
    EXPECT_EQ(edit->GetSelectionStart(), 0);
    EXPECT_EQ(edit->GetSelectionEnd(), int(edit->GetText().size()));
    EXPECT_EQ(window.GetFocusedWidget(), edit);

    // The whole suggestion is selected, so typing replaces it; spaces never land.
    Type(window, u"Bo b");
    // Four characters were sent and three landed: the space was dropped and the suggestion was
    // overwritten.
    EXPECT_EQ(Narrow(edit->GetText()), "Bob");
    Press(window, "ok");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ada", "Bob"}));
    EXPECT_EQ(m_Profiles->GetCurrentProfile(), m_Profiles->GetProfile(1));
    // The window hands back the very profile stored in the table, not a copy.
    EXPECT_EQ(window.GetProfile(), m_Profiles->GetProfile(1));
    EXPECT_EQ(m_Parent->events, (std::vector<std::string>{"profiles_modified"}));
    EXPECT_TRUE(window.HasFlags(mw::gui::kFlagClosing));
}

TEST_F(EditProfileWindow, ANameTakenInAnyLetterCaseIsRefusedExceptTheRenamedPlayersOwn)
{
    // Here rename chooses the form, with Brann as the player renamed, and names is the whole table
    // expected afterwards, unchanged when accepted is false.
    struct Case
    {
        const char* name;
        bool rename;
        std::u16string typed;
        bool accepted;
        std::vector<std::string> names;
    };
    // Every case starts from Ada and Brann. Typing aDA matches Ada without regard to case and is
    // refused, while BRANN matches only the player being renamed, so it is accepted and the new
    // case is stored. The last name has 17 characters and loses its final two.
    const Case cases[] = {
        {"new, other case of another", false, u"aDA", false, {"Ada", "Brann"}},
        {"new, a longer name", false, u"Adam", true, {"Ada", "Brann", "Adam"}},
        {"rename to its own in other case", true, u"BRANN", true, {"Ada", "BRANN"}},
        {"rename to another's", true, u"ada", false, {"Ada", "Brann"}},
        {"'$' becomes 'S'", false, u"$5", true, {"Ada", "Brann", "S5"}},
        {"cut to 15 characters", false, u"Abcdefghijklmnopq", true, {"Ada", "Brann", "Abcdefghijklmno"}},
    };
    for (const Case& c : cases)
    {
        // Players left from the previous case would change both the duplicate check and the
        // expected names, so the table is emptied and refilled, and brann is fetched anew.
        ForgetProfiles();
        AddProfile(u"Ada");
        CProfile* brann = AddProfile(u"Brann");
        // Ada is made current explicitly, so the check after a rename has a known player to
        // compare with.
        m_Profiles->SetCurrentProfile(m_Profiles->GetProfile(0));
        // The parent outlives the individual cases, so its record is cleared to leave just this
        // case's event.
        m_Parent->events.clear();
        CEditProfileWindow& window = Open(c.rename ? CreateRenameProfileWindow(brann, 1) : CreateEditProfileWindow());
        Enter(window, c.typed);
        EXPECT_EQ(Names(), c.names) << c.name;
        EXPECT_EQ(m_Parent->events,
                  (std::vector<std::string>{c.accepted ? "profiles_modified" : "profile_not_created"}))
            << c.name;
        EXPECT_EQ(window.HasFlags(mw::gui::kFlagClosing), c.accepted) << c.name;
        // A refusal opens over the name window, which stays open so that another name can be
        // tried.
        const CGenericDialog* refusal = ModalOf<CGenericDialog>(window);
        EXPECT_EQ(refusal != nullptr, !c.accepted) << c.name;
        if (refusal)
        {
            EXPECT_EQ(refusal->GetButtons(), CGenericDialog::kOk);
            EXPECT_EQ(Narrow(refusal->GetTitleLabel()->GetText().GetText()), Text(56));
            EXPECT_EQ(Narrow(refusal->GetMessageLabel()->GetText().GetText()), Text(57));
        }
        // Renaming never changes who is current.
        if (c.rename)
        {
            EXPECT_EQ(m_Profiles->GetCurrentProfile(), m_Profiles->GetProfile(0)) << c.name;
        }
    }
}

TEST_F(EditProfileWindow, AnEmptyNameDisablesOkAndCancelReportsThatNothingWasMade)
{
    CEditProfileWindow& window = Open(CreateEditProfileWindow());
    const auto* ok = Child<mw::gui::CButtonWidget>(window, "ok");
    window.GetEdit()->SetText(u"");
    EXPECT_TRUE(ok->IsDisabled());
    // Although ok is disabled, this press still gets an answer: no player is made, the parent
    // hears of it and the window stays open.
    Press(window, "ok");
    EXPECT_EQ(m_Profiles->GetProfileCount(), 0);
    EXPECT_EQ(m_Parent->events, (std::vector<std::string>{"profile_not_created"}));
    EXPECT_FALSE(window.HasFlags(mw::gui::kFlagClosing));
    window.GetEdit()->SetText(u"Ada");
    EXPECT_FALSE(ok->IsDisabled());

    Press(window, "cancel");
    EXPECT_EQ(m_Profiles->GetProfileCount(), 0);
    // The first event is from the refused ok and the second from cancel; unlike the refusal,
    // cancel also closes the window.
    EXPECT_EQ(m_Parent->events, (std::vector<std::string>{"profile_not_created", "profile_not_created"}));
    EXPECT_TRUE(window.HasFlags(mw::gui::kFlagClosing));
}

// The release with Alt still held leaves one character to be swallowed, so of x and y only y
// reaches the edit.
TEST_F(EditProfileWindow, KeysWithAltAreSwallowedAndSoIsTheCharacterAfterTheirRelease)
{
    CEditProfileWindow& window = Open(CreateEditProfileWindow());
    window.GetEdit()->SetText(u"");
    EXPECT_TRUE(window.OnKeyDown('A', mw::gui::kModAlt, 0, 0));
    EXPECT_TRUE(window.OnKeyUp('A', mw::gui::kModAlt, 0, 0));
    Type(window, u"xy");
    EXPECT_EQ(Narrow(window.GetEdit()->GetText()), "y");
}

TEST_F(EditProfileWindow, AFullTableMakesNoPlayerAndKeepsTheCurrentOne)
{
    // The names run Pa, Pb, Pc and so on, all different from Zed, so only the full table can stop
    // the new player.
    for (int i = 0; i < CProfileManager::kMaxProfiles; ++i)
        AddProfile((u"P" + std::u16string(1, char16_t(u'a' + i))).c_str());
    // A player other than the first is made current, so a fall back to index 0 would be noticed.
    CProfile* current = m_Profiles->GetProfile(3);
    m_Profiles->SetCurrentProfile(current);
    CEditProfileWindow& window = Open(CreateEditProfileWindow());
    Enter(window, u"Zed");
    EXPECT_EQ(m_Profiles->GetProfileCount(), CProfileManager::kMaxProfiles);
    EXPECT_EQ(m_Profiles->GetCurrentProfile(), current);
    EXPECT_EQ(m_Parent->events, (std::vector<std::string>{"profile_not_created"}));
}

TEST(ProfileNames, CompareWithoutLetterCaseAndLoseTheirDollarSigns)
{
    using Name = ProfileName;
    EXPECT_TRUE(EqualsNoCase(Name(u"Ada"), Name(u"aDA")));
    // Ada is a prefix of Adam, so this shows that length counts; the next pair has equal lengths
    // and differs only in the last letter.
    EXPECT_FALSE(EqualsNoCase(Name(u"Ada"), Name(u"Adam")));
    EXPECT_FALSE(EqualsNoCase(Name(u"Ada"), Name(u"Adb")));
    // Both dollar signs are replaced, not just the first, and the length stays the same.
    EXPECT_EQ(std::u16string(SanitizeProfileName(Name(u"$5$")).view()), u"S5S");
}

} // namespace
} // namespace game::test
