// The player list on the demo's data: the list in table order with the
// current player chosen, the buttons each state allows, ok making the chosen
// player current and telling the menu, and deleting after the question,
// with the player's files, the current player falling back to the first.

#include <filesystem>

#include "core/ResourceFileSystem.h"
#include "game/menus/EditProfileWindow.h"
#include "game/menus/GenericDialog.h"
#include "game/menus/ProfilesWindow.h"
#include "gui/ButtonWidget.h"
#include "gui/EditWidget.h"
#include "gui/LabelWidget.h"
#include "gui/ListWidget.h"
#include "tests/game/menus/MenuWindowFixture.h"

namespace game::test
{
namespace
{

class ProfilesWindow : public MenuWindowTest
{
protected:
    static bool Disabled(const CProfilesWindow& window, const char* id)
    {
        const auto* button = Child<mw::gui::CButtonWidget>(window, id);
        return button && button->IsDisabled();
    }

    static void Select(CProfilesWindow& window, int line)
    {
        window.GetList()->SetSelected(line, false);
        window.OnEvent("line_selected", window.GetList());
    }
};

TEST_F(ProfilesWindow, ListsThePlayersWithTheCurrentOneChosenAndAllowsWhatTheStateAllows)
{
    struct Case
    {
        const char* name;
        int profiles;
        int current; // -1: none
        bool newOff, renameOff, deleteOff;
    };
    const Case cases[] = {
        {"no player", 0, -1, false, true, true},
        {"two, the second current", 2, 1, false, false, false},
        {"two, none current", 2, -1, false, true, false},
        {"a full table", CProfileManager::kMaxProfiles, 0, true, false, false},
    };
    for (const Case& c : cases)
    {
        ForgetProfiles();
        for (int i = 0; i < c.profiles; ++i)
            AddProfile((u"P" + std::u16string(1, char16_t(u'a' + i))).c_str());
        m_Profiles->SetCurrentProfile(c.current >= 0 ? m_Profiles->GetProfile(c.current) : nullptr);
        CProfilesWindow& window = Open(new CProfilesWindow());
        ASSERT_NE(window.GetList(), nullptr);
        EXPECT_EQ(window.GetList()->GetLineCount(), c.profiles) << c.name;
        if (c.profiles > 0)
        {
            EXPECT_EQ(Narrow(window.GetList()->GetLineText(c.profiles - 1)),
                      Narrow(m_Profiles->GetProfile(c.profiles - 1)->m_Name.view()))
                << c.name;
        }
        EXPECT_EQ(window.GetList()->GetSelectedIndex(), c.current) << c.name;
        EXPECT_EQ(Disabled(window, "new"), c.newOff) << c.name;
        EXPECT_EQ(Disabled(window, "rename"), c.renameOff) << c.name;
        EXPECT_EQ(Disabled(window, "delete"), c.deleteOff) << c.name;
        EXPECT_EQ(window.GetSize().width, 600.0f) << c.name;

        // "new" opens the name window below the limit only, even when its
        // press reaches the window while it is disabled.
        Press(window, "new");
        EXPECT_EQ(ModalOf<CEditProfileWindow>(window) != nullptr, !c.newOff) << c.name;
    }
}

TEST_F(ProfilesWindow, SelectingALineAllowsRenameWhichOpensTheNameWindowForThatPlayer)
{
    AddProfile(u"Ada");
    CProfile* brann = AddProfile(u"Brann");
    CProfilesWindow& window = Open(new CProfilesWindow());
    ASSERT_TRUE(Disabled(window, "rename"));
    Select(window, 1);
    EXPECT_FALSE(Disabled(window, "rename"));
    Press(window, "rename");
    const CEditProfileWindow* rename = ModalOf<CEditProfileWindow>(window);
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->GetForm(), CEditProfileWindow::kRename);
    EXPECT_EQ(rename->GetProfile(), brann);
    EXPECT_EQ(Narrow(rename->GetEdit()->GetText()), "Brann");

    // The name window's report refills the list.
    brann->m_Name.Assign(u"Bran");
    window.OnEvent("profiles_modified", nullptr);
    EXPECT_EQ(Narrow(window.GetList()->GetLineText(1)), "Bran");
}

TEST_F(ProfilesWindow, OkMakesTheChosenPlayerCurrentWritesTheSettingsAndTellsTheMenu)
{
    AddProfile(u"Ada");
    CProfile* brann = AddProfile(u"Brann");
    m_Profiles->SetCurrentProfile(m_Profiles->GetProfile(0));
    CProfilesWindow& window = Open(new CProfilesWindow());
    Select(window, 1);
    Press(window, "ok");
    EXPECT_EQ(m_Profiles->GetCurrentProfile(), brann);
    EXPECT_EQ(m_Parent->events, (std::vector<std::string>{"current_profile_changed"}));
    EXPECT_TRUE(window.HasFlags(mw::gui::kFlagClosing));
    const std::string settings = mw::test::ReadFileBytes(SavesFolder() / "settings.xml");
    EXPECT_NE(settings.find(std::string("current_profile_uid=\"") + brann->m_Uid.text), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(SavesFolder() / (std::string(brann->m_Uid.text) + ".prf")));

    // With nothing to choose, ok leaves no player current.
    ForgetProfiles();
    m_Parent->events.clear();
    CProfilesWindow& empty = Open(new CProfilesWindow());
    Press(empty, "ok");
    EXPECT_EQ(m_Profiles->GetCurrentProfile(), nullptr);
    EXPECT_EQ(m_Parent->events, (std::vector<std::string>{"current_profile_changed"}));
}

TEST_F(ProfilesWindow, DeleteAsksWithTheNameAsItIsAndYesDeletesThePlayerWithItsFiles)
{
    CProfile* odd = AddProfile(u"50%s%d");
    AddProfile(u"Brann");
    m_Profiles->SetCurrentProfile(odd);
    ASSERT_TRUE(m_Profiles->SaveSettings());
    const std::filesystem::path oddFile = SavesFolder() / (std::string(odd->m_Uid.text) + ".prf");
    ASSERT_TRUE(std::filesystem::exists(oddFile));

    CProfilesWindow& window = Open(new CProfilesWindow());
    ASSERT_EQ(window.GetList()->GetSelectedIndex(), 0);
    Press(window, "delete");
    CGenericDialog* question = ModalOf<CGenericDialog>(window);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetButtons(), CGenericDialog::kYesNo);
    EXPECT_EQ(Narrow(question->GetTitleLabel()->GetText().GetText()), Text(54));
    // The name is the format's argument: its '%' signs show unchanged.
    const std::string message = Narrow(question->GetMessageLabel()->GetText().GetText());
    EXPECT_NE(message.find("50%s%d"), std::string::npos) << message;

    // No closes the question and deletes nothing.
    question->OnEvent("pressed", question->GetButton("no_button"));
    EXPECT_EQ(m_Profiles->GetProfileCount(), 2);

    Press(window, "delete");
    question = ModalOf<CGenericDialog>(window);
    ASSERT_NE(question, nullptr);
    question->OnEvent("pressed", question->GetButton("yes_button"));
    ASSERT_EQ(m_Profiles->GetProfileCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(oddFile));
    // The current player was deleted: the first left becomes current and chosen.
    EXPECT_EQ(Narrow(m_Profiles->GetCurrentProfile()->m_Name.view()), "Brann");
    ASSERT_EQ(window.GetList()->GetLineCount(), 1);
    EXPECT_EQ(window.GetList()->GetSelectedIndex(), 0);
    // The menu hears of it only from ok.
    EXPECT_TRUE(m_Parent->events.empty());

    // The last one: nothing is left to choose, rename or delete.
    Press(window, "delete");
    question = ModalOf<CGenericDialog>(window);
    ASSERT_NE(question, nullptr);
    question->OnEvent("pressed", question->GetButton("yes_button"));
    EXPECT_EQ(m_Profiles->GetProfileCount(), 0);
    EXPECT_EQ(window.GetList()->GetSelectedIndex(), -1);
    EXPECT_TRUE(Disabled(window, "delete"));
    EXPECT_TRUE(Disabled(window, "rename"));
}

TEST_F(ProfilesWindow, TheDeleteQuestionTakesTheNameInEveryLanguage)
{
    // The name is the format's only argument: the text holds exactly one
    // "%s" and no other conversion.
    for (const char* language : {"en", "de"})
    {
        mw::core::CResourceFileSystem files(language);
        mw::core::CStringTable table;
        table.Load(files);
        const std::u16string text = table.GetString(53);
        size_t conversions = 0;
        for (size_t at = text.find(u'%'); at != std::u16string::npos; at = text.find(u'%', at + 2))
        {
            EXPECT_EQ(text.substr(at, 2), u"%s") << language;
            ++conversions;
        }
        EXPECT_EQ(conversions, 1u) << language;
    }
}

} // namespace
} // namespace game::test
