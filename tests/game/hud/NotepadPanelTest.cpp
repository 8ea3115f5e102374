// The notepad in a running game of the demo: the button opens the book after
// its open state, the close tab and a click outside close it, pages flip
// (and a flip swallows every click), the bookmarks choose the pages, the
// task page strikes completed tasks and drops them when left, the map page
// opens over the book, the click gate names the events, the added sounds
// keep their pause and reminders wait for an idle player. With
// MW_NOTEPAD_SHOTS set to a folder, the open pages are written there as
// PPM pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/DeclarationRegistry.h"
#include "core/StringTable.h"
#include "game/hud/Hud.h"
#include "game/shell/GameEvent.h"
#include "graphics/FontManager.h"
#include "tests/game/hud/HudFixtures.h"
#include "tests/game/hud/HudWindowFixtures.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

using mw::core::CPointF;
using mw::test::HashedName;

// Checks the notepad by hand-driven time and input: a fixture builds its own CNotepad on top of
// the demo window, and the tests add notes, tasks or memorials, move the pointer, click and then
// read back the state. Step passes the time that openings, flips and pauses need, since nothing
// else here updates this notepad except Shot and direct Update calls. Points come mostly from the
// placements the notepad reports, and a hover goes before clicks on tabs, bookmarks and corners.
// Rendering is used to look at pixels in one test and otherwise just for optional pictures.
class NotepadPanelTest : public DemoHudWindowTest
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be checked here before Window() and Hud() are used.
        DemoHudWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The fonts came after the game window: the notepad looks again.
        m_Notepad = std::make_unique<CNotepad>();
        m_Notepad->SetLevel(*Window().GetLevelQuest(), &Hud().GetInventory(), &Window(), &Hud());
        // The fixed points in the tests, such as {1900, 1000} outside the book or the strip at
        // {303, 415}, are meant for this size and scale.
        m_Notepad->Resize(1920, 1080, 1.0f);
    }

    CNotepad& Notepad() { return *m_Notepad; }

    // Time passes in 20 ms updates, as over a run of frames, and is rounded up to a multiple of
    // 20: Step(320) makes 16 updates, Step(520) makes 26.
    void Step(int ms)
    {
        for (int t = 0; t < ms; t += 20)
            Notepad().Update(20);
    }
    // The function returns a value, so ASSERT_NE cannot be used in it. A missing placement is
    // recorded as a failure and gives the point {0, 0} instead of a null dereference.
    static CPointF Centre(const CScreenPlacement* placement)
    {
        EXPECT_NE(placement, nullptr);
        if (!placement)
            return {};
        return {placement->left + placement->rectWidth / 2.0f, placement->top + placement->rectHeight / 2.0f};
    }
    // A point on the book's page, left or right of the middle, clear of the strip and the corners.
    CPointF Page(bool right) const
    {
        const CScreenPlacement* book = m_Notepad->GetBookPlacement();
        return {book->centre.x + (right ? 300.0f : -250.0f), book->centre.y - 100.0f};
    }
    // An ASSERT that fails here leaves this helper alone; the calling test runs on with the book
    // possibly closed.
    void OpenWithButton()
    {
        ASSERT_TRUE(Notepad().OnClick(Notepad().GetButtonPoint()));
        EXPECT_EQ(Notepad().GetButtonState(), CNotepad::ButtonOpen);
        EXPECT_FALSE(Notepad().IsOpen()) << "the button's open state runs first";
        Step(320);
        ASSERT_TRUE(Notepad().IsOpen());
        EXPECT_EQ(Notepad().GetPageKind(), CNotepad::PageNotes);
    }
    void Hover(CPointF point) { Notepad().OnMouseMove(point); }
    void Shot(const char* name)
    {
        // Without the variable nothing is updated or drawn, so an ordinary run skips the 500 ms
        // below. Checks placed after a Shot must hold both with and without that extra time.
        const char* folder = std::getenv("MW_NOTEPAD_SHOTS");
        if (!folder)
            return;
        Notepad().Update(500);
        mw::graphics::CRenderer& renderer = m_Screen->Renderer();
        ASSERT_TRUE(renderer.BeginFrame());
        Window().Render(renderer);
        Notepad().Render(renderer);
        unsigned width = 0;
        // The pixels are read before EndFrame, while the frame is still open. The height is not
        // returned, so the header derives it as pixel count divided by width, which is why a width
        // of 0 is ruled out first.
        const std::vector<uint32_t> pixels = m_Screen->ReadPixels(&width);
        renderer.EndFrame();
        ASSERT_GT(width, 0u);
        // Binary mode keeps a colour byte of value 10 from being expanded to a line break pair on
        // Windows. The stream does not create folders, so the target has to exist.
        std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << width << " " << pixels.size() / width << "\n255\n";
        // PPM wants red, green, blue; they sit in bits 16-23, 8-15 and 0-7 of the pixel, and the
        // top byte is dropped.
        for (uint32_t p : pixels)
            out << char((p >> 16) & 0xFF) << char((p >> 8) & 0xFF) << char(p & 0xFF);
    }

    // As a member of the derived fixture it is destroyed before the members of the base fixture.
    std::unique_ptr<CNotepad> m_Notepad;
};

TEST_F(NotepadPanelTest, TheButtonOpensTheBookOnlyWithANoteAndTheTabOrAClickOutsideClosesIt)
{
    EXPECT_FALSE(Notepad().OnClick(Notepad().GetButtonPoint())) << "no note yet";
    Notepad().AddNote(HashedName("notepad_note_mill_letter"), HashedName("vo_note_mill_letter"));
    EXPECT_FALSE(Notepad().OnClick({1000.0f, 1000.0f})) << "beside the button";
    OpenWithButton();
    EXPECT_TRUE(Notepad().IsNoteHeard(0)) << "the unheard note's voice plays";
    Shot("notepad_notes");

    // The close tab takes the click once it is hovered.
    const CPointF tab = Centre(Notepad().GetCloseTabPlacement());
    Hover(tab);
    ASSERT_TRUE(Notepad().OnClick(tab));
    EXPECT_FALSE(Notepad().IsOpen());
    EXPECT_EQ(Notepad().GetButtonState(), CNotepad::ButtonClose);

    // Opened directly, without the button and its open state, so the book is there at once with no
    // Step.
    Notepad().Open(CNotepad::PageMemorials);
    ASSERT_TRUE(Notepad().IsOpen());
    Hover({1900.0f, 1000.0f});
    EXPECT_TRUE(Notepad().OnClick({1900.0f, 1000.0f}));
    EXPECT_FALSE(Notepad().IsOpen()) << "a click outside the book closes it";
    // Closing also puts the page kind back to the notes, although the book was opened on the
    // memorials.
    EXPECT_EQ(Notepad().GetPageKind(), CNotepad::PageNotes);
}

// The button's clip sits on the visible screen's bottom-left corner, or the
// maxiscene frame's; its click area goes with it.
TEST_F(NotepadPanelTest, TheButtonHugsTheScreensLeftEdgeOrTheMaxisceneFrame)
{
    // The button takes clicks only once there is a note, so one is added before its area is
    // probed.
    Notepad().AddNote(HashedName("notepad_note_mill_letter"), HashedName(""));
    struct Case
    {
        const char* name;
        int32_t width;
        bool maxiscene;
        // Screen pixels of the button clip's left edge and of the area's middle.
        float clipLeft;
        float pointX;
    };
    // The frame is 1440 pixels wide and centred: (1920 - 1440) / 2 = 240 and (2560 - 1440) / 2 =
    // 560. The click area's middle moves 10 pixels further than the clip, by 250 and 570.
    const Case cases[] = {
        {"16:9", 1920, false, 0.0f, 150.75f},
        {"21:9", 2560, false, 0.0f, 150.75f},
        {"16:9 in the frame", 1920, true, 240.0f, 150.75f + 250.0f},
        {"21:9 in the frame", 2560, true, 560.0f, 150.75f + 570.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The mode outlives a resize: the fourth case resizes and enters the frame again while the
        // third case's frame mode is still on.
        Notepad().Resize(c.width, 1080, 1.0f);
        if (c.maxiscene)
            Notepad().EnterMaxisceneMode();
        else
            Notepad().LeaveMaxisceneMode();
        EXPECT_NEAR(Notepad().GetButtonPoint().x, c.pointX, 0.01f);
        const CScreenPlacement* clip = Notepad().GetButtonPlacement();
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->left, c.clipLeft, 0.5f);
        EXPECT_NEAR(clip->top + clip->rectHeight, 1080.0f, 0.5f);
        CGameEvent event;
        EXPECT_TRUE(Notepad().DescribeClick(Notepad().GetButtonPoint(), event));
        EXPECT_FALSE(Notepad().DescribeClick({Notepad().GetButtonPoint().x + 200.0f, 990.0f}, event));
    }
    Notepad().LeaveMaxisceneMode();
    Notepad().Resize(1920, 1080, 1.0f);
}

TEST_F(NotepadPanelTest, PagesTurnOnlyWhereAPageIsAndAFlipSwallowsEveryClick)
{
    // The letter is added twice on purpose: a repeated note still gets a page, which makes three.
    for (const char* note : {"notepad_note_mill_letter", "notepad_note_ferryman", "notepad_note_mill_letter"})
        Notepad().AddNote(HashedName(note), HashedName(""));
    Notepad().Open(CNotepad::PageNotes);
    ASSERT_EQ(Notepad().GetNotePage(), 1);

    Hover(Page(false));
    EXPECT_TRUE(Notepad().OnClick(Page(false)));
    EXPECT_FALSE(Notepad().IsFlipping()) << "nothing before the first page";

    Hover(Page(true));
    ASSERT_TRUE(Notepad().OnClick(Page(true)));
    EXPECT_TRUE(Notepad().IsFlipping());
    EXPECT_TRUE(Notepad().OnClick({1900.0f, 1000.0f})) << "a flip swallows the click that would close";
    EXPECT_TRUE(Notepad().IsOpen());
    // The page number changes after more than 240 ms and by 280 ms; at 520 ms in total the flip is
    // over. Later steps of 520 ms therefore cover a whole flip.
    Step(240);
    EXPECT_EQ(Notepad().GetNotePage(), 1) << "the page changes half-way";
    Step(40);
    EXPECT_EQ(Notepad().GetNotePage(), 2);
    Step(240);
    EXPECT_FALSE(Notepad().IsFlipping());

    // The bookmark strip never turns a page.
    const CPointF strip{303.0f, 415.0f};
    Hover(strip);
    EXPECT_TRUE(Notepad().OnClick(strip));
    EXPECT_FALSE(Notepad().IsFlipping());

    // The corners: the next one turns forwards; past the last page it is off.
    Notepad().OnClick(Page(true));
    Step(520);
    EXPECT_EQ(Notepad().GetNotePage(), 3);
    const CPointF next = Centre(Notepad().GetCornerPlacement(true));
    Hover(next);
    // On the last page the corner still takes the click, but no flip starts.
    EXPECT_TRUE(Notepad().OnClick(next));
    EXPECT_FALSE(Notepad().IsFlipping());
    const CPointF previous = Centre(Notepad().GetCornerPlacement(false));
    Hover(previous);
    EXPECT_TRUE(Notepad().OnClick(previous));
    Step(520);
    EXPECT_EQ(Notepad().GetNotePage(), 2);
}

TEST_F(NotepadPanelTest, TheTaskBookmarkStrikesCompletedTasksAndLeavingTheirPageDropsThem)
{
    Notepad().AddNote(HashedName("notepad_note_mill_letter"), HashedName(""));
    Notepad().AddTask(HashedName("t_open_toolbox"), false, -1);
    Notepad().AddTask(HashedName("t_fill_the_lamp"), false, -1);
    // Two tasks were added but three are listed: their parent came in with them at index 0,
    // followed by the toolbox and the lamp.
    ASSERT_EQ(Notepad().GetTasks().size(), 3u);
    EXPECT_TRUE(Hud().GetScrollButton().HasNews());
    Notepad().CompleteTask(HashedName("t_open_toolbox"), false);
    Notepad().Open(CNotepad::PageNotes);

    const CPointF tasks = Centre(Notepad().GetBookmarkPlacement(CNotepad::PageTasks));
    Hover(tasks);
    ASSERT_EQ(Notepad().GetHoveredBookmark(), CNotepad::PageTasks);
    CGameEvent event;
    EXPECT_TRUE(Notepad().DescribeClick(tasks, event));
    EXPECT_EQ(event.GetId(), 12);
    ASSERT_TRUE(Notepad().OnClick(tasks));
    EXPECT_EQ(Notepad().GetPageKind(), CNotepad::PageTasks);
    EXPECT_TRUE(Notepad().IsTaskPageSeen());
    // Showing the page only marks the completed task; it stays in the list, drawn struck, until
    // the page is left.
    EXPECT_TRUE(Notepad().GetTasks()[1].removed) << "seen completed";
    // Completed after the marking was done, so leaving the page keeps this task. It then moves
    // from index 2 to 1 as the toolbox drops out.
    Notepad().CompleteTask(HashedName("t_fill_the_lamp"), true);
    Shot("notepad_tasks");

    const CPointF notes = Centre(Notepad().GetBookmarkPlacement(CNotepad::PageNotes));
    Hover(notes);
    ASSERT_TRUE(Notepad().OnClick(notes));
    EXPECT_EQ(Notepad().GetPageKind(), CNotepad::PageNotes);
    ASSERT_EQ(Notepad().GetTasks().size(), 2u) << "the struck task is gone";
    EXPECT_FALSE(Hud().GetScrollButton().HasNews()) << "the news was seen";
    EXPECT_TRUE(Notepad().GetTasks()[1].completed) << "completed after the page was shown: kept";
    EXPECT_FALSE(Notepad().GetTasks()[0].completed) << "the parent stays open while asked to";
}

// Drawn for real: an odd memorial alone on the last double page leaves the
// right-hand page empty; the first page shows both portraits.
TEST_F(NotepadPanelTest, AnOddMemorialLeavesTheRightPageOfTheLastDoublePageEmpty)
{
    Notepad().AddNote(HashedName("notepad_note_mill_letter"), HashedName(""));
    for (const char* memorial : {"memorial_miller", "memorial_ferryman", "memorial_widow"})
        Notepad().AddMemorial(HashedName(memorial));
    Notepad().Open(CNotepad::PageMemorials);
    // Two memorials share a double page, so three fill pages 1 and 2, and the book opens on the
    // last one.
    ASSERT_EQ(Notepad().GetMemorialPage(), 2);
    // The portraits' dark heads, on the left and the right page.
    auto heads = [&](bool& left, bool& right) {
        mw::graphics::CRenderer& renderer = m_Screen->Renderer();
        ASSERT_TRUE(renderer.BeginFrame());
        Notepad().Render(renderer);
        const std::vector<uint32_t> pixels = m_Screen->ReadPixels();
        renderer.EndFrame();
        // A head counts as dark when the lowest byte, blue, is below 0x40 at row 299.
        auto dark = [&](unsigned x) { return (m_Screen->At(pixels, x, 299) & 0xFF) < 0x40; };
        left = dark(700);
        right = dark(1290);
    };
    // Both start as the opposite of what is expected, so the checks fail if the lambda returns
    // early without writing them.
    bool left = false, right = true;
    heads(left, right);
    EXPECT_TRUE(left);
    EXPECT_FALSE(right);
    Hover(Page(false));
    Notepad().OnClick(Page(false));
    Step(520);
    ASSERT_EQ(Notepad().GetMemorialPage(), 1);
    heads(left, right);
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

TEST_F(NotepadPanelTest, TheMapPageOpensOverTheBookAndClosesBackToItsPage)
{
    Notepad().AddNote(HashedName("notepad_note_mill_letter"), HashedName(""));
    Notepad().Open(CNotepad::PageMemorials);
    const CPointF map = Centre(Notepad().GetBookmarkPlacement(CNotepad::PageMap));
    Hover(map);
    ASSERT_TRUE(Notepad().OnClick(map));
    EXPECT_TRUE(Notepad().IsMapOpen());
    EXPECT_TRUE(Notepad().IsMapPageSeen());
    EXPECT_EQ(Notepad().GetPageKind(), CNotepad::PageMemorials) << "the map opens over the page";
    EXPECT_TRUE(Notepad().OnClick({10.0f, 10.0f}));
    EXPECT_FALSE(Notepad().IsMapOpen());
    EXPECT_TRUE(Notepad().IsOpen()) << "back on the memorials";

    // The same click at {10, 10} now closes everything, because there is no page beneath the map
    // to go back to.
    Notepad().Close();
    Notepad().Open(CNotepad::PageMap);
    ASSERT_TRUE(Notepad().IsMapOpen());
    EXPECT_TRUE(Notepad().OnClick({10.0f, 10.0f}));
    EXPECT_FALSE(Notepad().IsOpen()) << "opened on the map, closed with it";
}

TEST_F(NotepadPanelTest, TheClickGateNamesTheOpeningAndTheClosing)
{
    Notepad().AddNote(HashedName("notepad_note_mill_letter"), HashedName(""));
    struct Case
    {
        const char* name;
        bool open;
        CPointF point;
        bool answer;
        int32_t id;
    };
    const CPointF button = Notepad().GetButtonPoint();
    const Case cases[] = {
        {"closed, on the button", false, button, true, 1},
        {"closed, elsewhere", false, {960.0f, 300.0f}, false, 0},
        {"open, outside the book", true, {1900.0f, 1000.0f}, true, 2},
        {"open, on the page", true, {960.0f, 400.0f}, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.open)
            Notepad().Open(CNotepad::PageNotes);
        else if (Notepad().IsOpen())
            Notepad().Close();
        // A fresh event for each case keeps an id from the case before out of the comparison; 0
        // stands for no event.
        CGameEvent event;
        EXPECT_EQ(Notepad().DescribeClick(c.point, event), c.answer);
        EXPECT_EQ(event.GetId(), c.id);
    }
}

TEST_F(NotepadPanelTest, AddedSoundsKeepAPauseAndRemindersWaitForAnIdlePlayer)
{
    Notepad().AddNote(HashedName("notepad_note_mill_letter"), HashedName(""));
    EXPECT_EQ(Notepad().GetSoundPause(), 500);
    // 500 - 300 leaves 200, so the next sound is held back and does not restart the pause. Another
    // 300 ms use up the rest, and the third sound sets 500 again.
    Notepad().Update(300);
    Notepad().AddMemorial(HashedName("memorial_miller"));
    EXPECT_EQ(Notepad().GetSoundPause(), 200) << "the second sound was held back";
    Notepad().Update(300);
    Notepad().AddMemorial(HashedName("memorial_widow"));
    EXPECT_EQ(Notepad().GetSoundPause(), 500);
    Notepad().Open(CNotepad::PageMemorials);
    Shot("notepad_memorials");
    Notepad().Close();

    Notepad().AddTask(HashedName("t_open_toolbox"), false, -1);
    // The line is emptied so that text found in it later can only be the reminder.
    Hud().GetDescriptionLine().SetWideText(u"");
    // Blocked while open: the idle time is cut to 50000.
    Notepad().UpdateMotivation(80000);
    EXPECT_TRUE(Hud().GetDescriptionLine().GetText().empty());
    Notepad().Open(CNotepad::PageNotes);
    Notepad().UpdateMotivation(200000);
    Notepad().Close();
    // 50000 + 39000 = 89000 is still short; the next 1000 reaches the 90000 at which the reminder
    // appears.
    Notepad().UpdateMotivation(39000);
    EXPECT_TRUE(Hud().GetDescriptionLine().GetText().empty());
    Notepad().UpdateMotivation(1000);
    EXPECT_EQ(Hud().GetDescriptionLine().GetText(), mw::core::CStringTable::GetInstance().GetString(1112))
        << "the open task of the highest priority";
    Notepad().ResetMotivationTimer();
    Hud().GetDescriptionLine().SetWideText(u"");
    // Counted from zero after the reset, 89000 is again 1000 too little.
    Notepad().UpdateMotivation(89000);
    EXPECT_TRUE(Hud().GetDescriptionLine().GetText().empty());
}

} // namespace
} // namespace game::test
