// The extras window on the demo's data: the four tabs and what each shows,
// the music player's one track at a time and the main menu's sounds it
// stops and resumes, the gallery pages stepping through their entries and
// opening a picture or a book, and the story book's pages turned by its two
// halves. Windows whose parts are missing still work.

#include <string>
#include <vector>

#include "core/StringTable.h"
#include "game/menus/ArtButtonWidget.h"
#include "game/menus/ArtWidget.h"
#include "game/menus/BookWindow.h"
#include "game/menus/ExtrasWindow.h"
#include "game/menus/FullScreenImageWindow.h"
#include "game/menus/RadioGroupWidget.h"
#include "game/menus/SoundWidget.h"
#include "game/menus/Z83ButtonWidget.h"
#include "graphics/TextureManager.h"
#include "gui/LabelWidget.h"
#include "tests/game/menus/ExtrasFixture.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::misc::CCountedRef;

// Runs an extras window as a modal over the fixture's window and checks it through its getters.
// The helpers do not move a mouse: PressTab, Click and the tests hand a window, page or radio
// group the event its button would send, so what follows shows how that event travels on to the
// sound player, the menu's sound switch or a newly opened picture or book. Time moves when a test
// advances the fixture's clock, which Open also gives to the sound player. Later steps in a test
// often rely on the tab, entry or page the earlier ones left selected.
class ExtrasWindow : public CExtrasTest
{
protected:
    // The fixture's window takes the counted reference, so the returned reference is borrowed and
    // is good while the extras stay open there. The player gets the test's clock before the window
    // opens, and a window without a player still opens, which leaves the complaint to the test's
    // own assertion.
    CExtrasWindow& Open()
    {
        auto* extras = new CExtrasWindow();
        if (extras->GetSoundPlayer())
            extras->GetSoundPlayer()->SetTimeManager(*m_Time);
        m_Window->OpenModal(CCountedRef<mw::gui::CBaseWindow>(extras));
        return *extras;
    }

    // The press of a tab's button as its click sends it.
    static void PressTab(CExtrasWindow& extras, int tab)
    {
        extras.OnEvent("pressed", extras.GetTabButton(tab));
    }

    // A click on the n-th radio button of the group (0-based).
    static void Click(CRadioGroupWidget& group, int index)
    {
        // The button's state is flipped before the event goes out, because the new state picks the
        // event's name. An unchecked button becomes checked and sends "radio_selected"; a second
        // Click on the same index clears it and sends "radio_unselected". An index past the
        // buttons throws from at() instead of reading beyond them.
        CRadioButtonWidget* button = group.GetButtons().at(size_t(index));
        const bool checked = !button->IsChecked();
        button->SetChecked(checked);
        group.OnEvent(checked ? "radio_selected" : "radio_unselected", button);
    }

    // Either flag alone makes a widget count as not shown, and so does a null pointer. A missing
    // page would therefore pass for a hidden one, which is why the tab test asserts that the pages
    // exist first.
    static bool Shown(const mw::gui::CWidget* widget)
    {
        return widget && !widget->HasFlags(mw::gui::kFlagHidden) && !widget->HasFlags(mw::gui::kFlagDisabled);
    }

    // Pictures are compared by pointer, so the tests rely on the manager answering the same
    // surface each time a name is asked for.
    static mw::graphics::CSurface* Surface(const char* name)
    {
        return mw::graphics::CTextureManager::GetInstance().GetSurface(name);
    }
};

TEST_F(ExtrasWindow, EachTabShowsItsPageAndDisablesItsButton)
{
    CExtrasWindow& extras = Open();
    ASSERT_NE(extras.GetSoundPlayer(), nullptr);
    for (int tab = 0; tab < CExtrasWindow::kTabCount; ++tab)
    {
        ASSERT_NE(extras.GetTabButton(tab), nullptr) << tab;
        // Tab 0 has no page to ask for: its content is the sound player, checked above.
        if (tab > 0)
        {
            ASSERT_NE(extras.GetPage(tab), nullptr) << tab;
        }
    }
    EXPECT_EQ(extras.GetSelectedTab(), CExtrasWindow::kMusicTab) << "the music tab comes first";
    // The order leaves the music tab, comes back to it and leaves it again, so the player is seen
    // both hiding and returning. It ends on tab 3, which the out-of-range check at the end expects
    // to find still selected.
    for (int tab : {2, 1, 3, 0, 3})
    {
        PressTab(extras, tab);
        EXPECT_EQ(extras.GetSelectedTab(), tab);
        EXPECT_EQ(Shown(extras.GetSoundPlayer()), tab == 0) << tab;
        for (int other = 0; other < CExtrasWindow::kTabCount; ++other)
        {
            // Exactly one button is disabled after each press: with tab 2 selected, buttons 0, 1
            // and 3 can be pressed and button 2 cannot.
            EXPECT_EQ(extras.GetTabButton(other)->IsDisabled(), other == tab) << tab << " " << other;
            if (other > 0)
            {
                EXPECT_EQ(Shown(extras.GetPage(other)), other == tab) << tab << " " << other;
            }
        }
    }
    // Each page knows the window its pictures open over.
    for (int tab = 1; tab < CExtrasWindow::kTabCount; ++tab)
        EXPECT_EQ(extras.GetPage(tab)->GetOwner(), &extras);
    extras.SelectTab(7);
    EXPECT_EQ(extras.GetSelectedTab(), 3) << "an index outside the tabs changes nothing";
}

TEST_F(ExtrasWindow, OneTrackPlaysAtATimeWhileTheMenuIsQuiet)
{
    CExtrasWindow& extras = Open();
    CSoundWidget& player = *extras.GetSoundPlayer();
    ASSERT_NE(player.GetTrackList(), nullptr);
    CRadioGroupWidget& tracks = *player.GetTrackList();
    ASSERT_EQ(tracks.GetButtons().size(), 7u);
    EXPECT_TRUE(extras.AreMenuSoundsEnabled());

    // The event is given to the track list alone, yet the player and the extras window both
    // change. It has to pass from the list to the player, and from there to the window that holds
    // the menu's sound switch.
    Click(tracks, 0);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.GetPlayingName().view(), "music_theme");
    EXPECT_FALSE(extras.AreMenuSoundsEnabled());
    // Another track replaces the first at once; the menu stays quiet.
    Click(tracks, 2);
    EXPECT_EQ(player.GetPlayingName().view(), "music_mill");
    EXPECT_FALSE(extras.AreMenuSoundsEnabled());
    // Click touched button 2 alone, so clearing button 0 is the work of the code under test.
    EXPECT_FALSE(tracks.GetButtons()[0]->IsChecked());
    // Unchecking the track stops it and the menu plays again.
    Click(tracks, 2);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(extras.AreMenuSoundsEnabled());

    // Leaving the music tab stops a playing track.
    Click(tracks, 1);
    ASSERT_TRUE(player.IsPlaying());
    PressTab(extras, CExtrasWindow::kWallpaperTab);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(extras.AreMenuSoundsEnabled());
    // The button has to be cleared along with the track. If it stayed checked, the next click on
    // it would send "radio_unselected" and the track would not start.
    EXPECT_FALSE(tracks.GetButtons()[1]->IsChecked());
}

TEST_F(ExtrasWindow, ATrackEndsByItselfAndCanBePlayedAgain)
{
    CExtrasWindow& extras = Open();
    CSoundWidget& player = *extras.GetSoundPlayer();
    CRadioGroupWidget& tracks = *player.GetTrackList();
    Click(tracks, 3);
    ASSERT_TRUE(player.IsPlaying());
    const int64_t end = player.GetEndTime();
    EXPECT_GE(end, m_Time->GetTime());
    // The end is a point on the manager's clock, so the step is what remains until then: at time T
    // with an end of T + 500, the step is 500 and the clock lands exactly on the end. That moment
    // still counts as playing; the 20 ms after it do not.
    Step(static_cast<int>(end - m_Time->GetTime()));
    EXPECT_TRUE(player.IsPlaying()) << "not before its end";
    Step(20);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(extras.AreMenuSoundsEnabled());
    // No click cleared this button; the end of the track did. The Click below depends on it, since
    // it reads the unchecked state to send "radio_selected".
    EXPECT_FALSE(tracks.GetButtons()[3]->IsChecked());
    // The selection stayed: the same button starts the track from its start.
    Click(tracks, 3);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.GetPlayingName().view(), "music_loft");
}

TEST_F(ExtrasWindow, ClosingAlwaysGivesTheMenuItsSoundsBack)
{
    // The silent pass shows that closing leaves the sounds on, the playing pass that it turns them
    // back on. Both use the same fixture window, so the first extras must be gone before the
    // second open.
    for (bool playing : {false, true})
    {
        CExtrasWindow& extras = Open();
        if (playing)
            Click(*extras.GetSoundPlayer()->GetTrackList(), 0);
        EXPECT_EQ(extras.AreMenuSoundsEnabled(), !playing);
        extras.OnEvent("pressed", extras.FindChild(CFixedString88("close_button"), false).Get());
        // Closing marks the window at once, and the Step below lets the fixture's window drop it.
        // The reference is read before that Step and not after it, when the window may no longer
        // exist.
        EXPECT_TRUE(extras.HasFlags(mw::gui::kFlagClosing));
        EXPECT_TRUE(extras.AreMenuSoundsEnabled()) << playing;
        EXPECT_FALSE(extras.GetSoundPlayer()->IsPlaying());
        Step(20);
        EXPECT_EQ(m_Window->GetModalWindow().Get(), nullptr);
    }
}

TEST_F(ExtrasWindow, AGalleryStepsThroughItsEntriesAndOpensTheFullPicture)
{
    CExtrasWindow& extras = Open();
    PressTab(extras, CExtrasWindow::kWallpaperTab);
    CArtWidget& page = *extras.GetPage(CExtrasWindow::kWallpaperTab);
    ASSERT_NE(page.GetFirstButton(), nullptr);
    ASSERT_NE(page.GetSecondButton(), nullptr);
    EXPECT_EQ(page.GetAction(), CArtWidget::kSetWallpaper);
    EXPECT_EQ(page.GetFirstButton()->GetPicture(), Surface("small_wallpaper_1"));
    EXPECT_EQ(page.GetSecondButton()->GetPicture(), Surface("small_wallpaper_2"));

    auto press = [&](const char* id) { page.OnEvent("pressed", page.FindChild(CFixedString88(id), true).Get()); };
    // One entry holds two pictures, so a step moves by a pair: 1 and 2 give way to 3 and 4. A
    // further step finds no entry and changes nothing, and the step back returns to 1 and 2, which
    // the cases below press.
    press("next_button");
    EXPECT_EQ(page.GetFirstId(), "small_wallpaper_3");
    EXPECT_EQ(page.GetFirstButton()->GetPicture(), Surface("small_wallpaper_3"));
    EXPECT_EQ(page.GetSecondButton()->GetPicture(), Surface("small_wallpaper_4"));
    press("next_button");
    EXPECT_EQ(page.GetFirstId(), "small_wallpaper_3") << "the last entry stays";
    press("prev_button");
    EXPECT_EQ(page.GetFirstButton()->GetPicture(), Surface("small_wallpaper_1"));

    struct Case
    {
        const char* button;
        const char* picture;
        const char* clip;
    };
    // The thumbnail's name without "small_" gives the full picture, so small_wallpaper_1 opens
    // wallpaper_1. The button pressed decides which of the two clips frames it.
    const Case cases[] = {{"first_button", "wallpaper_1", "ce_extras_image_fullscreen_01"},
                          {"second_button", "wallpaper_2", "ce_extras_image_fullscreen_02"}};
    for (const Case& c : cases)
    {
        press(c.button);
        auto* picture = dynamic_cast<CFullScreenImageWindow*>(extras.GetModalWindow().Get());
        ASSERT_NE(picture, nullptr) << c.button;
        EXPECT_EQ(picture->GetPictureName(), c.picture);
        EXPECT_EQ(picture->GetAction(), CFullScreenImageWindow::kSetWallpaper);
        EXPECT_EQ(picture->GetClip().GetTemplateName().view(), c.clip);
        // The picture is closed so that the next press is judged by the window it opens itself.
        extras.CloseModal();
    }
    // The concept art opens its pictures to be saved.
    CArtWidget& sketches = *extras.GetPage(CExtrasWindow::kConceptArtTab);
    // The wallpaper tab is still selected; the event goes straight to the other page. Its action,
    // not the selected tab, decides that the picture opens for saving.
    sketches.OnEvent("pressed", sketches.GetSecondButton());
    auto* picture = dynamic_cast<CFullScreenImageWindow*>(extras.GetModalWindow().Get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetPictureName(), "concept_2");
    EXPECT_EQ(picture->GetAction(), CFullScreenImageWindow::kSaveImage);
}

TEST_F(ExtrasWindow, TheStoryPageShowsItsBooksAndOpensThemAtTheFirstPage)
{
    CExtrasWindow& extras = Open();
    PressTab(extras, CExtrasWindow::kStoryTab);
    CArtWidget& page = *extras.GetPage(CExtrasWindow::kStoryTab);
    EXPECT_EQ(page.GetAction(), CArtWidget::kOpenBook);
    EXPECT_EQ(page.GetFirstButton()->GetPicture(), Surface("small_book_1"));
    EXPECT_EQ(page.GetSecondButton()->GetPicture(), Surface("small_book_2"));
    auto label = [&](const char* id) {
        auto* widget = dynamic_cast<mw::gui::CLabelWidget*>(page.FindChild(CFixedString88(id), true).Get());
        // A missing label gives a text of its own, so the comparison fails with a readable value
        // instead of the test crashing.
        return widget ? widget->GetText().GetText() : u"(none)";
    };
    const mw::core::CStringTable& strings = mw::core::CStringTable::GetInstance();
    EXPECT_EQ(label("first_button_name"), strings.GetString(2110));
    EXPECT_EQ(label("first_button_description"), strings.GetString(2111));
    EXPECT_EQ(label("second_button_name"), strings.GetString(2112));
    EXPECT_EQ(label("second_button_description"), strings.GetString(2113));

    page.OnEvent("pressed", page.GetSecondButton());
    auto* book = dynamic_cast<CBookWindow*>(extras.GetModalWindow().Get());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetPageCount(), 3);
    EXPECT_EQ(book->GetCurrentPage(), 0);
    // The second book's name leads to its own list of pages, in reading order. An unknown book
    // gives an empty list rather than an error.
    EXPECT_EQ(CArtWidget::LoadBookPages("book_2"),
              (std::vector<std::string>{"extras_book_2_page_1", "extras_book_2_page_2", "extras_book_2_page_3"}));
    EXPECT_TRUE(CArtWidget::LoadBookPages("book_9").empty());
}

TEST_F(ExtrasWindow, BookPagesTurnByTheirHalvesAndStopAtTheEnds)
{
    CCountedRef<mw::gui::CBaseWindow> held(
        new CBookWindow({"extras_book_1_page_1", "extras_book_1_page_2", "extras_book_1_page_3"}));
    auto& book = static_cast<CBookWindow&>(*held);
    m_Window->OpenModal(held);
    // With no width, the middle of a half would lie on its edge and the clicks below would prove
    // nothing.
    ASSERT_GT(book.GetLeftArea().Width, 0.0f);
    ASSERT_GT(book.GetRightArea().Width, 0.0f);
    EXPECT_FALSE(book.IsDrawingAreas());
    auto middle = [](const mw::graphics::RectF& area) {
        return mw::gui::CPoint{int(area.X + area.Width / 2), int(area.Y + area.Height / 2)};
    };
    struct Case
    {
        const char* what;
        bool right;
        int phase;
        bool taken;
        int page;
    };
    // The rows run in order on one book and each starts from the page the row before left: 0, 1,
    // 1, 2, 2, 1. With three pages the last index is 2, so the fifth row is refused.
    const Case cases[] = {
        {"back from the first page", false, 0, false, 0},
        {"forward", true, 0, true, 1},
        {"the second phase is not a click", true, 1, false, 1},
        {"forward to the last page", true, 0, true, 2},
        {"past the last page", true, 0, false, 2},
        {"back", false, 0, true, 1},
    };
    for (const Case& c : cases)
    {
        // Emptying the recorded sounds first means the second Take holds what this click made: one
        // page sound for a turn, none for a refusal.
        m_Sounds.Take();
        const mw::gui::CPoint point = middle(c.right ? book.GetRightArea() : book.GetLeftArea());
        EXPECT_EQ(book.OnMouseDown(point, 0, 0, c.phase), c.taken) << c.what;
        EXPECT_EQ(book.GetCurrentPage(), c.page) << c.what;
        EXPECT_EQ(m_Sounds.Take(), c.taken ? mw::test::Strings{"notepad_scroll"} : mw::test::Strings{}) << c.what;
    }
    EXPECT_FALSE(book.OnMouseDown({5, 5}, 0, 0, 0)) << "outside both halves";

    // A book without pages opens, shows nothing and turns nothing.
    CBookWindow empty({});
    EXPECT_EQ(empty.GetPageCount(), 0);
    EXPECT_FALSE(empty.OnMouseDown(middle(empty.GetRightArea()), 0, 0, 0));
    // The current page is 0 even with no pages, so it must not be used as an index before the page
    // count is checked.
    EXPECT_EQ(empty.GetCurrentPage(), 0);
}

TEST_F(ExtrasWindow, PagesAndWindowsWithoutTheirPartsStillWork)
{
    // A page with nothing in it: no thumbnails, no entries.
    CCountedRef<CArtWidget> page = Load<CArtWidget>(R"(<art_widget id="bare" action="open_book"/>)");
    EXPECT_EQ(page->GetEntryList(), nullptr);
    EXPECT_EQ(page->GetFirstId(), "");
    // The page is given an owner so that it has a window to open something over. Both events name
    // the page itself as sender, which is none of its buttons, and nothing opens.
    page->SetOwner(m_Window.Get());
    page->OnEvent("pressed", page.Get());
    page->OnEvent("select_changed", page.Get());
    EXPECT_EQ(m_Window->GetModalWindow().Get(), nullptr);

    // An entry without a blank names the same picture twice; the page's action word.
    CCountedRef<CArtWidget> single = Load<CArtWidget>(
        R"(<art_widget id="single" action="nothing"><radio_group id="sound_group" radio_buttons_count="1"
             one_always_selected="true"><radio_button_widget id="radio_button_1" data="small_concept_3"/>
           </radio_group></art_widget>)");
    EXPECT_EQ(single->GetAction(), CArtWidget::kNothing);
    EXPECT_EQ(single->GetFirstId(), "small_concept_3");
    EXPECT_EQ(single->GetSecondId(), "small_concept_3");
    struct Case
    {
        const char* text;
        int action;
    };
    // The words are matched by exact case, so "Nothing" is as unknown as an empty text. Unknown
    // words give 4, kept apart from the 3 of a real "nothing".
    for (const Case& c : {Case{"set_wallpaper", 0}, Case{"save_image", 1}, Case{"open_book", 2}, Case{"nothing", 3},
                          Case{"", 4}, Case{"Nothing", 4}})
        EXPECT_EQ(CArtWidget::ActionFromText(c.text), c.action) << c.text;
    EXPECT_EQ(CArtWidget::FullPictureName("small_concept_3"), "concept_3");
    // Taking the first "small_" out of "x_small_small_y" leaves "x_small_y"; the second one stays.
    EXPECT_EQ(CArtWidget::FullPictureName("x_small_small_y"), "x_small_y") << "only the first";

    // A music player without its list plays nothing and still tells the
    // menu to play on when it is hidden.
    CCountedRef<CSoundWidget> player = Load<CSoundWidget>(R"(<sound_widget id="sound_player"/>)");
    // Events from loading are dropped, so the list read below holds what Hide sent.
    m_Parent.TakeEvents();
    player->Hide();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(m_Parent.TakeEvents(), mw::test::Strings{"stop_sound"});
    // A track that is not a declared sound ends at the next update.
    player->SetTimeManager(*m_Time);
    // The unknown track is announced like a real one, and the next update ends it. The parent
    // therefore gets "play_sound" and "stop_sound" as a pair, and the menu is not left silent.
    player->PlayTrack("no_such_track");
    EXPECT_EQ(m_Parent.TakeEvents(), mw::test::Strings{"play_sound"});
    m_ClockMs += 20;
    m_Time->Update();
    // The player was loaded on its own and not put into the fixture window's tree, so it is
    // updated directly instead of through Step.
    player->Update();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(m_Parent.TakeEvents(), mw::test::Strings{"stop_sound"});
}

} // namespace
} // namespace game::test
