// The game window's construction and destruction: the constants it reads
// for the map page, and the process-wide hooks that must not reach a window
// that is gone.

#include <gtest/gtest.h>

#include <string>

#include "game/shell/EventDispatcher.h"
#include "qe/MinigameFactory.h"
#include "tests/game/shell/GameWindowFixtures.h"
#include "core/Settings.h"

namespace game::test
{
namespace
{

// Checks how the constants document sets the map page's counters, what a window built on the
// demo's data reads, and that destroying a window clears the global hooks pointing at it. The
// first test needs no window: it applies small XML documents to a bare map. The other two use the
// fixture, whose counted reference decides when the window dies.
TEST(GameWindowConstants, TheConstantsFileSetsTheMapPagesCounters)
{
    struct Case
    {
        const char* name;
        const char* xml;
        // Picks the attribute the maximum comes from: the same XML gives 12 from max_value_se when
        // false and 5 from max_value_ce when true.
        bool bonus;
        int32_t morphs;
        int32_t max;
        const char* text;
    };
    const Case cases[] = {
        {"main game", R"(<c><morph_settings max_objects="30"/><progress_bar_settings max_value_se="12" max_value_ce="5" debug_draw="true"/></c>)",
         false, 30, 12, "Progress: 0/12"},
        {"bonus chapter", R"(<c><morph_settings max_objects="30"/><progress_bar_settings max_value_se="12" max_value_ce="5" debug_draw="true"/></c>)",
         true, 30, 5, "Progress: 0/5"},
        {"debug_draw only for true", R"(<c><morph_settings max_objects="1"/><progress_bar_settings max_value_se="3" debug_draw="TRUE"/></c>)",
         false, 1, 3, ""},
        // A maximum of 0 is refused by the map page, which keeps the one it had.
        {"empty and absent values are 0", R"(<c><morph_settings max_objects=""/><progress_bar_settings/></c>)",
         false, 0, 99, ""},
        {"not a decimal number is 0", R"(<c><morph_settings max_objects="0x10"/><progress_bar_settings max_value_se="12a"/></c>)",
         false, 0, 99, ""},
        {"no document", nullptr, false, 0, 99, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mw::core::CSettings document;
        // A null xml skips loading, so the constants are applied from a document that was never
        // filled.
        if (c.xml)
        {
            const std::string xml = std::string("<?xml version=\"1.0\"?>\n") + c.xml;
            ASSERT_TRUE(document.LoadXmlFromMemory(xml.data(), xml.size()));
        }
        CMap map;
        // No row supplies 99, so finding it afterwards means the map kept its old maximum, while
        // 3, 5 or 12 means the document's value was taken.
        map.SetProgressMax(99, true);
        ApplyGameConstants(document, c.bonus, map);
        EXPECT_EQ(map.GetMorphTotal(), c.morphs);
        EXPECT_EQ(map.GetProgressMax(), c.max);
        EXPECT_EQ(map.GetProgressText(), c.text);
    }
}

TEST_F(GameWindowTest, TheWindowReadsTheDemosConstants)
{
    CGameWindow& window = NewWindow();
    EXPECT_EQ(window.GetHud().GetMap().GetProgressText(), "");
    EXPECT_EQ(window.GetGuideChapters(), 1);
    EXPECT_EQ(window.GetGuidePage(), -2);
    // The temporary window passes true where NewWindow passes false, and is destroyed once this
    // statement ends.
    EXPECT_EQ(CGameWindow(true, *m_Time, *m_Manager, m_Database).GetGuideChapters(), 5);
}

TEST_F(GameWindowTest, NothingProcessWideReachesAWindowThatIsGone)
{
    CGameWindow& window = NewWindow();
    window.Start();
    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    // These checks come before the release so that the nulls below prove the hooks were cleared,
    // not merely never set.
    EXPECT_EQ(dispatcher.GetListenerList(), &window.GetEventListenerList());
    EXPECT_EQ(dispatcher.GetTutorial(), &window.GetTutorial());
    // The cast yields the address of the base part, which may differ from the window's own
    // address.
    EXPECT_EQ(qe::CMinigameFactory::GetInstance().GetCallbackUserData(), static_cast<CCustomBlockHost*>(&window));
    // Dropping the fixture's reference destroys the window, so the local reference dangles and
    // must not be used below.
    m_Window = nullptr;
    EXPECT_EQ(CGameWindow::GetInstance(), nullptr);
    EXPECT_EQ(dispatcher.GetListenerList(), nullptr);
    EXPECT_EQ(dispatcher.GetTutorial(), nullptr);
    EXPECT_EQ(qe::CMinigameFactory::GetInstance().GetCreatedCallback(), nullptr);
    // With no listener list or tutorial set, both calls must still return normally.
    dispatcher.FireByName("NotebookClose");
    EXPECT_FALSE(dispatcher.IsTutorialBlocking(CGameEvent(2)));
}

} // namespace
} // namespace game::test
