// The notepad's own hints: their wait, fade and repeat cycle on a hand-moved
// clock, completing them, the saved bytes, the end of the game's tutorial,
// and over the demo's clips the skip label and a click on the hint.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "game/hud/NotepadTutorialPages.h"
#include "game/shell/EventDispatcher.h"
#include "game/story/Tutorial.h"
#include "qe/StateBuffer.h"
#include "tests/game/hud/HudDemoFixture.h"

namespace game::test
{
namespace
{

using Pages = CNotepadTutorialPages;

// The times (ms since the first update) at which the page's fader entered
// each state, over a run of 20 ms updates.
struct Transition
{
    int32_t atMs;
    CFader::EState state;
};

std::vector<Transition> Watch(Pages& pages, int32_t page, int32_t forMs)
{
    std::vector<Transition> seen;
    CFader::EState last = pages.GetPage(page).fader.GetState();
    for (int32_t t = 20; t <= forMs; t += 20)
    {
        pages.Update(20);
        const CFader::EState now = pages.GetPage(page).fader.GetState();
        if (now != last)
            seen.push_back({t, now});
        last = now;
    }
    return seen;
}

TEST(NotepadTutorialPages, ThePagesWaitFadeInStayAndFadeOutAndTheLastOneRepeats)
{
    // Page 2: 10000 ms wait, 300 fade in, 4000 shown, 300 fade out, again.
    Pages pages;
    pages.ShowPage(2, true);
    ASSERT_EQ(pages.GetCurrentPage(), 2);
    const std::vector<Transition> seen = Watch(pages, 2, 2 * 14600 + 40);
    ASSERT_GE(seen.size(), 8u);
    const CFader::EState cycle[4] = {CFader::FadingIn, CFader::Shown, CFader::FadingOut, CFader::Hidden};
    const int32_t lengths[4] = {300, 4000, 300};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(seen[i].state, cycle[i % 4]) << i;
    EXPECT_EQ(seen[0].atMs, 10000);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(seen[i + 1].atMs - seen[i].atMs, lengths[i]) << i;
        EXPECT_EQ(seen[i + 5].atMs - seen[i + 4].atMs, lengths[i]) << i;
    }
    // The next showing begins one wait after the last ended.
    EXPECT_EQ(seen[4].atMs - seen[0].atMs, 14600);
    EXPECT_TRUE(pages.GetPage(2).running);

    // Page 0: 3000, 300, 3000, 300, once; the notepad hears of it once.
    Pages once;
    once.ShowPage(0, true);
    const std::vector<Transition> first = Watch(once, 0, 12000);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].atMs, 3000);
    EXPECT_EQ(first[2].atMs - first[1].atMs, 3000);
    EXPECT_TRUE(once.GetPage(0).done);
    EXPECT_FALSE(once.GetPage(0).running);
    EXPECT_TRUE(once.TakeChanged());
    EXPECT_FALSE(once.TakeChanged());
}

TEST(NotepadTutorialPages, ACompletedPageIsNeverShownAgain)
{
    Pages pages;
    pages.ShowPage(1, true);
    Watch(pages, 1, 3400);
    ASSERT_EQ(pages.GetPage(1).fader.GetState(), CFader::Shown);
    // Completed while shown: it fades out at the next update.
    pages.Complete(1);
    EXPECT_TRUE(pages.TakeChanged());
    pages.Update(20);
    EXPECT_EQ(pages.GetPage(1).fader.GetState(), CFader::FadingOut);
    Watch(pages, 1, 400);
    EXPECT_FALSE(pages.GetPage(1).running);
    pages.ShowPage(1, true);
    EXPECT_FALSE(pages.GetPage(1).running) << "done pages are not shown again";

    // The last page stops repeating once completed.
    pages.ShowPage(2, true);
    pages.Complete(2);
    EXPECT_FALSE(pages.GetPage(2).running);
    EXPECT_FALSE(pages.GetPage(2).repeat);
    EXPECT_TRUE(Watch(pages, 2, 20000).empty());

    // Ending a showing early: the page repeats later all the same.
    Pages again;
    again.ShowPage(2, true);
    Watch(again, 2, 10400);
    again.EndVisibleTime();
    const std::vector<Transition> seen = Watch(again, 2, 11000);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].state, CFader::FadingOut);
    EXPECT_EQ(seen[0].atMs, 20);
    EXPECT_EQ(seen[2].state, CFader::FadingIn);
}

// The pages write 40 bytes (the notepad's budget counts 28 for them).
TEST(NotepadTutorialPages, TheSavedStateIsFortyBytesCheckedBothWays)
{
    EXPECT_EQ(Pages::kWrittenSize - Pages::kSaveSize, 12);
    Pages pages;
    pages.ShowPage(0, true);
    pages.Complete(1);
    qe::CStateWriter writer;
    writer.Allocate(Pages::kWrittenSize);
    pages.SaveState(writer);
    ASSERT_FALSE(writer.Failed());
    ASSERT_EQ(writer.GetLength(), size_t(Pages::kWrittenSize));

    Pages loaded;
    qe::CStateReader reader(writer.GetData(), writer.GetLength());
    ASSERT_TRUE(loaded.LoadState(reader));
    EXPECT_EQ(reader.GetRemaining(), 0u);
    EXPECT_EQ(loaded.GetCurrentPage(), 0);
    EXPECT_TRUE(loaded.GetPage(0).running);
    EXPECT_TRUE(loaded.GetPage(1).done);
    EXPECT_FALSE(loaded.GetPage(1).running);
    EXPECT_TRUE(loaded.GetPage(2).repeat);

    // Damaged bytes are refused whole: cut short, or a page that is none of
    // the three (nor "none").
    struct Case
    {
        const char* name;
        size_t size;
        int32_t current;
    };
    const Case cases[] = {{"cut short", size_t(Pages::kWrittenSize) - 1, 0},
                          {"page past none", size_t(Pages::kWrittenSize), 4},
                          {"negative page", size_t(Pages::kWrittenSize), -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(writer.GetData(), writer.GetData() + writer.GetLength());
        std::memcpy(bytes.data(), &c.current, 4);
        Pages fresh;
        qe::CStateReader damaged(bytes.data(), c.size);
        EXPECT_FALSE(fresh.LoadState(damaged));
        EXPECT_EQ(fresh.GetCurrentPage(), Pages::kNoPage);
        EXPECT_FALSE(fresh.GetPage(1).done);
    }

    // A writer without the 12 bytes more than the budget fails.
    qe::CStateWriter budget;
    budget.Allocate(Pages::kSaveSize);
    pages.SaveState(budget);
    EXPECT_TRUE(budget.Failed());
}

TEST(NotepadTutorialPages, TheEndOfTheGamesTutorialSwitchesThemOffForGood)
{
    CTutorial tutorial;
    CEventDispatcher::GetInstance().Attach(nullptr, &tutorial);
    Pages pages;
    pages.ShowPage(0, true);
    pages.Update(20);
    EXPECT_TRUE(pages.IsEnabled());
    tutorial.SetMode(1);
    pages.Update(20);
    EXPECT_FALSE(pages.IsEnabled());
    tutorial.SetMode(2);
    const int32_t waited = pages.GetPage(0).delayTimerMs;
    Watch(pages, 0, 5000);
    EXPECT_EQ(pages.GetPage(0).delayTimerMs, waited) << "nothing advances once off";
    EXPECT_FALSE(pages.IsEnabled());

    // Loading a game restores the pages but does not switch them on again.
    qe::CStateWriter writer;
    writer.Allocate(Pages::kWrittenSize);
    Pages().SaveState(writer);
    qe::CStateReader reader(writer.GetData(), writer.GetLength());
    ASSERT_TRUE(pages.LoadState(reader));
    EXPECT_FALSE(pages.IsEnabled());
    EXPECT_FALSE(pages.OnClick({0.0f, 0.0f}));
    CEventDispatcher::GetInstance().Attach(nullptr, nullptr);
}

// Over the demo's clips and fonts.
class NotepadTutorialPagesDemoTest : public CHudDemoTest
{
protected:
    // The notepad's hints are the tutorial's: the player takes it.
    NotepadTutorialPagesDemoTest() { m_TutorialMode = 2; }

    // The centre of the skip label in screen pixels.
    static mw::core::CPointF SkipPoint(const Pages& pages)
    {
        return pages.GetSkipLabel().GetDrawn().centre;
    }
};

TEST_F(NotepadTutorialPagesDemoTest, TheSkipLabelIsHoveredOnlyWhileTheHintIsFullyShown)
{
    Pages pages;
    pages.Resize(1920, 1080, 1.0f);
    pages.ShowPage(0, true);
    ASSERT_TRUE(pages.GetSkipLabel().IsReady()) << "placed on the clip's skip_patch";
    const CScreenPlacement& label = pages.GetSkipLabel().GetDrawn();
    EXPECT_GT(label.rectWidth, 10.0f);
    // A line above the patch (840, 270) of page 0's clip.
    EXPECT_NEAR(label.centre.y, 270.0f - label.rectHeight, 1.0f);

    const mw::core::CPointF skip = SkipPoint(pages);
    EXPECT_FALSE(pages.OnMouseMove(skip)) << "still waiting";
    Watch(pages, 0, 3100);
    ASSERT_EQ(pages.GetPage(0).fader.GetState(), CFader::FadingIn);
    EXPECT_FALSE(pages.OnMouseMove(skip)) << "fading in";
    Watch(pages, 0, 300);
    ASSERT_EQ(pages.GetPage(0).fader.GetState(), CFader::Shown);
    EXPECT_TRUE(pages.OnMouseMove(skip));
    EXPECT_TRUE(pages.IsSkipHovered());
    EXPECT_FALSE(pages.OnMouseMove({skip.x, skip.y + 200.0f}));
    EXPECT_FALSE(pages.IsSkipHovered());

    // A click on the label asks for the skip dialog.
    pages.OnMouseMove(skip);
    EXPECT_TRUE(pages.OnClick(skip));
    EXPECT_TRUE(pages.IsSkipDialogRequested());
    EXPECT_TRUE(pages.TakeChanged());

    // A click on the note ends only this showing.
    pages.OnMouseMove({700.0f, 200.0f});
    EXPECT_TRUE(pages.OnClick({700.0f, 200.0f}));
    EXPECT_FALSE(pages.IsSkipDialogRequested());
    pages.Update(20);
    EXPECT_EQ(pages.GetPage(0).fader.GetState(), CFader::FadingOut);
    // Off the note nothing is taken.
    EXPECT_FALSE(pages.OnClick({100.0f, 1000.0f}));
}

// Page 0 fully shown over the running game at 1080p, the skip label under
// the pointer; the picture is kept in the build folder to be looked at.
TEST_F(NotepadTutorialPagesDemoTest, AHintIsDrawnWithItsSkipLabel)
{
    NewWindow().Start();
    Pages pages;
    pages.Resize(1920, 1080, 1.0f);
    pages.ShowPage(0, true);
    Watch(pages, 0, 3400);
    ASSERT_EQ(pages.GetPage(0).fader.GetState(), CFader::Shown);
    ASSERT_TRUE(pages.OnMouseMove(SkipPoint(pages)));
    const std::vector<uint32_t> pixels = DrawOverGame([](int32_t) {},
                                                      [&](mw::graphics::CRenderer& r) { pages.Render(r); }, "notepad_hint");
    ASSERT_EQ(pixels.size(), size_t(1920) * 1080);
    // The note's paper is light where the night scene is dark.
    const uint32_t note = m_Screen->At(pixels, 520, 250);
    EXPECT_GT(int(note >> 16) & 0xff, 200) << std::hex << note;
}

} // namespace
} // namespace game::test
