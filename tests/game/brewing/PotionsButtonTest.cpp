// The potions shelf: usable only while the brewing scene is on top, it
// hovers with one sound per entry, never takes a move, and a click offers
// event 7 and opens the potion stand. The bonus chapter has its own clips.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/brewing/PotionsButton.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/SceneViewManager.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "tests/game/hud/HudSounds.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using namespace mw::test;
using game::CPotionsButton;
using mw::core::CPointF;

// The sound folder is a function-local static: it is built on the first call, shared by the tests
// of this file and kept until the program ends. Play counts can therefore carry over from one test
// to the next, so the tests compare with a count read beforehand.
CHudSoundFolder& Data()
{
    static CHudSoundFolder s_Data({"shelf_over", "shelf_click"});
    return s_Data;
}

// The shelf's centre on a 1920 x 1080 screen, and a point beside it.
constexpr CPointF kOnShelf{383.0f, 957.0f};
constexpr CPointF kBeside{700.0f, 957.0f};

// Each test gets a fresh quest, view manager and button. The member order matters: members are
// destroyed in reverse, so the button and the views go before the quest they point to, and the
// quest goes before its database.
class PotionsButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data().ready);
        QuestSceneDesc room = SizedScene("ms_witches_house_fireplace", 1920, 1080, {0, 0, 1920, 1080}, 2);
        QuestSceneDesc stand = SizedScene(CPotionsButton::kStandSceneId, 1920, 1080, {0, 0, 1920, 1080}, 2);
        QuestSceneDesc start = SizedScene("s_progress", 1920, 1080, {0, 0, 1920, 1080}, 1);
        quest = BuildQuest(database, {start, room, stand}, "Progress");
        ASSERT_NE(quest, nullptr);
        views.SetQuest(quest.get());
        button.SetSceneViewManager(&views);
    }
    qe::CScene& SceneOf(const char* id) { return *quest->FindScene(mw::core::CFixedString88(id)); }

    qe::CQuestDatabase database;
    std::unique_ptr<qe::CQuest> quest;
    game::CSceneViewManager views;
    CPotionsButton button;
};

TEST_F(PotionsButton, HoverPlaysOncePerEntryAndNeverTakesTheMove)
{
    const int before = Playing("shelf_over");
    EXPECT_FALSE(button.OnMouseMove(kOnShelf));
    // Ten pixels to the right is still on the shelf, so this second move must not start the sound
    // again. Leaving and coming back further down counts as a new entry and does.
    EXPECT_FALSE(button.OnMouseMove({kOnShelf.x + 10.0f, kOnShelf.y}));
    EXPECT_EQ(button.GetState(), CPotionsButton::Overed);
    EXPECT_EQ(Playing("shelf_over"), before + 1);
    EXPECT_FALSE(button.OnMouseMove(kBeside));
    EXPECT_EQ(button.GetState(), CPotionsButton::Normal);
    button.OnMouseMove(kOnShelf);
    EXPECT_EQ(Playing("shelf_over"), before + 2);
}

TEST_F(PotionsButton, AClickOffersEventSevenAndOpensTheStand)
{
    EXPECT_FALSE(button.OnMouseClick(kBeside));
    EXPECT_EQ(views.GetOpenCount(), 0);
    // Cleared first, so that the 7 read below can come from this click and not from an earlier
    // event.
    game::CEventDispatcher::GetInstance().GetLastEvent().Reset();
    const int clicks = Playing("shelf_click");
    EXPECT_TRUE(button.OnMouseClick(kOnShelf));
    EXPECT_EQ(game::CEventDispatcher::GetInstance().GetLastEvent().GetId(), 7);
    EXPECT_EQ(Playing("shelf_click"), clicks + 1);
    ASSERT_EQ(views.GetOpenCount(), 1);
    EXPECT_EQ(views.GetTopView().GetScene()->GetId().view(), CPotionsButton::kStandSceneId);
}

TEST_F(PotionsButton, AnyOtherOpenedSceneDisablesItUntilASceneCloses)
{
    // The button is told of the scene directly and the view manager opens nothing, which is why
    // the open count is still 0 after the refused click.
    button.OnSceneOpened(SceneOf(CPotionsButton::kStandSceneId));
    EXPECT_EQ(button.GetState(), CPotionsButton::Disabled);
    const int hovers = Playing("shelf_over");
    EXPECT_FALSE(button.OnMouseMove(kOnShelf));
    EXPECT_FALSE(button.OnMouseClick(kOnShelf));
    EXPECT_EQ(button.GetState(), CPotionsButton::Disabled);
    EXPECT_EQ(Playing("shelf_over"), hovers);
    EXPECT_EQ(views.GetOpenCount(), 0);

    button.OnSceneClosed();
    EXPECT_EQ(button.GetState(), CPotionsButton::Normal);
    // The brewing scene itself is the exception: being told that it opened leaves the button
    // usable.
    button.OnSceneOpened(SceneOf("ms_witches_house_fireplace"));
    EXPECT_EQ(button.GetState(), CPotionsButton::Normal);
}

TEST_F(PotionsButton, EachGameHasItsOwnClipsAndTheAreaFollowsTheScreen)
{
    const CPotionsButton bonus(true);
    // Walks the states by number, so it relies on Disabled being the lowest value and Overed the
    // highest, with no gaps between.
    for (int32_t state = CPotionsButton::Disabled; state <= CPotionsButton::Overed; ++state)
        EXPECT_EQ(std::string("ce_") + button.GetClipName(state), bonus.GetClipName(state));
    EXPECT_STREQ(button.GetClipName(CPotionsButton::Disabled), "potions_button_disabled");

    // A wider screen keeps the shelf at its distance from the middle.
    button.Resize(2560, 1080, 1.0f);
    // The middle moves from 960 to 1280, so the shelf's centre moves from 383 to 703, which is 577
    // left of the middle in both cases. The old centre must no longer react.
    EXPECT_FALSE(button.OnMouseClick(kOnShelf));
    EXPECT_TRUE(button.OnMouseClick({kOnShelf.x + 320.0f, kOnShelf.y}));
}

} // namespace
