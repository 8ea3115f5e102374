// The main menu on the demo's data: the level list read from the game's
// structure file, the choice of the player (a new profile from a typed name,
// a listed one chosen, refusals of an empty name and of a 15th profile), and
// "play", which without a profile first asks for a name, and then builds
// the game window with the level list and makes it the pending root.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "core/DeclarationRegistry.h"
#include "core/StringTable.h"
#include "core/TextHelpers.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/FontManager.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "gui/EditWidget.h"
#include "gui/LabelWidget.h"
#include "gui/ListWidget.h"
#include "gui/WidgetFactory.h"
#include "tests/game/shell/GameDataFixture.h"
#include "tests/support/LogFile.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;

std::string Narrow(std::u16string_view text)
{
    return mw::core::WideToUtf8(text);
}

class MainMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_App = std::make_unique<mw::core::CApplication>();
        ASSERT_TRUE(m_App->m_Settings.LoadXml("properties/guitemplates.xml"));
        ASSERT_TRUE(m_App->m_Settings.LoadXml("properties/gui.xml"));
        mw::gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
        LoadSurfacesAndFonts();
        CProfileManager::CreateInstance(mw::test::WidePath(SavesFolder()));
        m_Profiles = CProfileManager::GetInstance();
        ASSERT_NE(m_Profiles, nullptr);
        ASSERT_NE(mw::core::CFontManager::GetInstance().FindFont("body"), nullptr);
    }

    void TearDown() override { m_App.reset(); }

    // Once per process, as the game does: a second load of the surface
    // declarations would leave the fonts on freed ones.
    static void LoadSurfacesAndFonts()
    {
        static mw::core::CDeclarationRegistry fonts;
        static const bool loaded = [] {
            mw::core::CResourceRegistry& surfaces = mw::core::CResourceRegistry::GetInstance();
            surfaces.Load();
            mw::graphics::CTextureManager::GetInstance().LoadTextureInformation(surfaces);
            fonts.Load("properties/fonts.xml", nullptr);
            mw::core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
            return true;
        }();
        (void)loaded;
    }

    // A menu as the application makes it, opened as the root window is.
    mw::misc::CCountedRef<CMainMenuWindow> OpenMenu()
    {
        auto menu = mw::misc::CCountedRef<CMainMenuWindow>(new CMainMenuWindow());
        menu->OnOpen();
        return menu;
    }

    template <class T>
    static T* Child(const CMainMenuWindow& menu, const char* id)
    {
        T* widget = dynamic_cast<T*>(menu.FindChild(CFixedString88(id), true).Get());
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    static void Press(CMainMenuWindow& menu, const char* id)
    {
        menu.OnEvent("pressed", menu.FindChild(CFixedString88(id), true).Get());
    }

    // Types the name into the field and presses "new profile".
    static void MakeProfile(CMainMenuWindow& menu, const std::u16string& name)
    {
        Child<mw::gui::CEditWidget>(menu, "name_edit")->SetText(name);
        Press(menu, "new_profile_button");
    }

    static std::vector<std::string> ListedNames(const CMainMenuWindow& menu)
    {
        std::vector<std::string> names;
        const auto* list = Child<mw::gui::CListWidget>(menu, "profile_list");
        for (int i = 0; list && i < list->GetLineCount(); ++i)
            names.push_back(Narrow(list->GetLineText(i)));
        return names;
    }

    static std::string Shown(const CMainMenuWindow& menu, const char* label)
    {
        const auto* widget = Child<mw::gui::CLabelWidget>(menu, label);
        if (!widget || widget->HasFlags(mw::gui::kFlagHidden))
            return {};
        return Narrow(widget->GetText().GetText());
    }

    static std::string Text(int id)
    {
        const char16_t* text = mw::core::CStringTable::GetInstance().GetString(id);
        return text ? Narrow(text) : std::string();
    }

    CGameDataFolder m_Data;
    std::unique_ptr<mw::core::CApplication> m_App;
    CProfileManager* m_Profiles = nullptr;
};

TEST_F(MainMenu, ReadsTheLevelListOfTheGameStructureFile)
{
    struct Case
    {
        const char* name;
        const char* document; // null: no file
        std::vector<std::pair<std::string, std::string>> levels;
    };
    const Case cases[] = {
        {"the demo's", "", {{"Level1", "s_mill_yard"}, {"Level2", "s_mill_loft"}}},
        {"nested, other children skipped, order kept",
         "<?xml version=\"1.0\"?><root><meta><GameStruct><level id=\"B\" scene=\"s_b\"/><note id=\"X\" scene=\"s_x\"/>"
         "<level id=\"A\" scene=\"s_a\"/><level id=\"C\"/></GameStruct></meta></root>",
         {{"B", "s_b"}, {"A", "s_a"}, {"C", ""}}},
        {"no level list in it", "<?xml version=\"1.0\"?><root><level id=\"A\" scene=\"s_a\"/></root>", {}},
        {"missing", nullptr, {}},
    };
    for (const Case& c : cases)
    {
        if (!c.document)
            std::filesystem::remove(m_Data.Path() / "properties" / "game_struct.xml");
        else if (*c.document)
            m_Data.Write("properties/game_struct.xml", c.document);
        const auto menu = OpenMenu();
        std::vector<std::pair<std::string, std::string>> levels;
        for (const SLevelEntry& entry : menu->GetLevels())
            levels.emplace_back(entry.levelId.c_str(), entry.sceneId.c_str());
        EXPECT_EQ(levels, c.levels) << c.name;
        // The demo has no bonus chapter.
        EXPECT_TRUE(menu->GetBonusLevels().empty()) << c.name;
    }
}

TEST_F(MainMenu, TypedNameMakesANewCurrentProfileThatIsListedShownAndWritten)
{
    const auto menu = OpenMenu();
    EXPECT_TRUE(ListedNames(*menu).empty());
    EXPECT_EQ(Shown(*menu, "welcome_label"), "");

    MakeProfile(*menu, u"  Ada ");
    ASSERT_EQ(m_Profiles->GetProfileCount(), 1);
    const CProfile* ada = m_Profiles->GetCurrentProfile();
    ASSERT_EQ(ada, m_Profiles->GetProfile(0));
    EXPECT_EQ(Narrow(ada->m_Name.view()), "Ada");
    MakeProfile(*menu, u"Brann");
    ASSERT_EQ(m_Profiles->GetProfileCount(), 2);
    EXPECT_EQ(m_Profiles->GetCurrentProfile(), m_Profiles->GetProfile(1));

    EXPECT_EQ(ListedNames(*menu), (std::vector<std::string>{"Ada", "Brann"}));
    EXPECT_EQ(Child<mw::gui::CListWidget>(*menu, "profile_list")->GetSelectedIndex(), 1);
    EXPECT_EQ(Shown(*menu, "welcome_label"), "Brann");
    EXPECT_EQ(Narrow(Child<mw::gui::CEditWidget>(*menu, "name_edit")->GetText()), "");
    EXPECT_EQ(Shown(*menu, "prompt_label"), "");

    // Both profiles and the settings naming the current one are on disk.
    const std::string settings = mw::test::ReadFileBytes(SavesFolder() / "settings.xml");
    EXPECT_NE(settings.find(std::string("current_profile_uid=\"") + m_Profiles->GetProfile(1)->m_Uid.text),
              std::string::npos)
        << settings;
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(std::filesystem::exists(SavesFolder() / (std::string(m_Profiles->GetProfile(i)->m_Uid.text) + ".prf")));

    // A menu made later (back from a game) lists them with the current one chosen.
    const auto again = OpenMenu();
    EXPECT_EQ(ListedNames(*again), (std::vector<std::string>{"Ada", "Brann"}));
    EXPECT_EQ(Child<mw::gui::CListWidget>(*again, "profile_list")->GetSelectedIndex(), 1);
}

TEST_F(MainMenu, ChoosingAListedProfileMakesItCurrent)
{
    const auto menu = OpenMenu();
    MakeProfile(*menu, u"Ada");
    MakeProfile(*menu, u"Brann");
    auto* list = Child<mw::gui::CListWidget>(*menu, "profile_list");
    ASSERT_NE(list, nullptr);

    list->SetSelected(0, true);
    EXPECT_EQ(m_Profiles->GetCurrentProfile(), m_Profiles->GetProfile(0));
    EXPECT_EQ(Shown(*menu, "welcome_label"), "Ada");
    // An index outside the list changes nothing.
    menu->ChooseProfile(2);
    menu->ChooseProfile(-1);
    EXPECT_EQ(m_Profiles->GetCurrentProfile(), m_Profiles->GetProfile(0));
    EXPECT_EQ(list->GetSelectedIndex(), 0);
}

TEST_F(MainMenu, EmptyNamesAndAFifteenthProfileAreRefusedWithAWordToThePlayer)
{
    const auto menu = OpenMenu();
    for (const char16_t* name : {u"", u"   "})
    {
        MakeProfile(*menu, name);
        EXPECT_EQ(m_Profiles->GetProfileCount(), 0);
        EXPECT_EQ(Shown(*menu, "prompt_label"), Text(CMainMenuWindow::kAskNameString));
    }
    for (int i = 0; i < CProfileManager::kMaxProfiles; ++i)
        EXPECT_TRUE(menu->CreateProfile(u"P" + mw::core::Utf8ToWide(std::to_string(i))));
    EXPECT_EQ(Shown(*menu, "prompt_label"), "");
    const CProfile* last = m_Profiles->GetCurrentProfile();

    EXPECT_FALSE(menu->CreateProfile(u"One more"));
    EXPECT_EQ(m_Profiles->GetProfileCount(), CProfileManager::kMaxProfiles);
    EXPECT_EQ(m_Profiles->GetCurrentProfile(), last);
    EXPECT_EQ(ListedNames(*menu).size(), size_t(CProfileManager::kMaxProfiles));
    EXPECT_EQ(Shown(*menu, "prompt_label"), Text(CMainMenuWindow::kProfilesFullString));
    EXPECT_NE(Text(CMainMenuWindow::kProfilesFullString), "");
}

TEST_F(MainMenu, PlayWithoutAProfileAsksForANameAndStartsOnceOneIsMade)
{
    const auto menu = OpenMenu();
    Press(*menu, "play_button");
    EXPECT_TRUE(menu->IsPlayPending());
    EXPECT_EQ(CGameWindow::GetInstance(), nullptr);
    EXPECT_FALSE(m_App->m_GUIManager.GetPendingRootWindow());
    EXPECT_EQ(Shown(*menu, "prompt_label"), Text(CMainMenuWindow::kAskNameString));
    EXPECT_EQ(menu->GetFocusedWidget(), Child<mw::gui::CEditWidget>(*menu, "name_edit"));

    MakeProfile(*menu, u"Ada");
    EXPECT_FALSE(menu->IsPlayPending());
    CGameWindow* game = CGameWindow::GetInstance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(m_App->m_GUIManager.GetPendingRootWindow().Get(), game);
    EXPECT_TRUE(menu->HasFlags(mw::gui::kFlagDisabled));
}

TEST_F(MainMenu, PlayBuildsTheGameWindowWithTheLevelListAsThePendingRoot)
{
    m_Data.Write("properties/game_struct.xml",
                 "<?xml version=\"1.0\"?><GameStruct><level id=\"Level1\" scene=\"s_mill_yard\"/><level id=\"Level2\" scene=\"s_tower\"/>"
                 "</GameStruct>");
    const auto menu = OpenMenu();
    MakeProfile(*menu, u"Ada");
    MakeProfile(*menu, u"Brann");
    menu->ChooseProfile(0);
    EXPECT_EQ(CGameWindow::GetInstance(), nullptr) << "making a profile alone starts nothing";

    Press(*menu, "play_button");
    CGameWindow* game = CGameWindow::GetInstance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(m_App->m_GUIManager.GetPendingRootWindow().Get(), game);
    std::vector<std::string> levels;
    for (const SLevelEntry& entry : game->GetLevels())
        levels.push_back(std::string(entry.levelId.c_str()) + " " + entry.sceneId.c_str());
    EXPECT_EQ(levels, (std::vector<std::string>{"Level1 s_mill_yard", "Level2 s_tower"}));
    EXPECT_TRUE(menu->HasFlags(mw::gui::kFlagDisabled));
    // The player chosen before stays the one who plays.
    EXPECT_EQ(m_Profiles->GetCurrentProfile(), m_Profiles->GetProfile(0));
}

} // namespace
} // namespace game::test
