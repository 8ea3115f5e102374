/*
 * Checks the game's event records and the dispatcher that hands them round. A name is turned into
 * an id, the id and its optional fields form a record, and a listener's filter is matched against
 * that record. The dispatcher is one shared instance: it keeps the last record and passes a fired
 * one to the listener list attached to it, while a separate query asks the attached tutorial
 * whether an event is blocked. Because that instance outlives each test, the tests attach their
 * own list and leave none attached at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/shell/EventDispatcher.h"
#include "game/shell/GameEvent.h"
#include "tests/game/shell/GameEventFixtures.h"
#include "tests/game/shell/CustomBlockWorld.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;

// The lookup compares whole names exactly, and 38 is the answer for a name it does not know,
// distinct from 0, which "None" gives. The spelling "bacame" is part of the known name: it gives
// 30, while the same name with "became" falls to 38, so data and table have to agree letter for
// letter.
TEST(GameEvent, NamesGiveTheirIdsExactlyAndEveryOtherName38)
{
    const struct
    {
        const char* name;
        int32_t id;
    } cases[] = {
        {"None", 0},
        {"NotebookClose", 2},
        {"TutorialStep1Skipped", 18},
        {"Wait15Sec", 20},
        {"potion_brewed", 21},
        {"progress_fire_lit", 22},
        {"healing_potion_brewed", 23},
        {"healing_potion_became_cookable", 24},
        {"progress_cauldron_became_active", 25},
        {"progress_used_ingredient_Vivra_plant", 26},
        {"progress_used_ingredient_Flower", 27},
        {"progress_used_ingredient_Scales", 28},
        {"progress_cork_bacame_active", 30},
        {"TakeHintMana", 33},
        {"tutorial_completed_correctly", 34},
        {"tutorial_ended_event", 35},
        {"minigame_started", 36},
        // Case matters, and so does every character.
        {"none", 38},
        {"NONE", 38},
        {"progress_cork_became_active", 38},
        {"NotebookClose ", 38},
        {"", 38},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventIdFromName(c.name), c.id) << '"' << c.name << '"';
}

TEST(GameEvent, RecordsStartEmptyAndCopyWhole)
{
    const CGameEvent empty;
    // An id of 0 does not tell an empty record from a real one: the record built from
    // GameEventNone below is valid, this one is not. Code that needs to know has to ask IsValid.
    EXPECT_EQ(empty.GetId(), 0);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_TRUE(empty.GetName().IsEmpty() && empty.GetTargetName().IsEmpty() && empty.GetExtraName().IsEmpty());

    CGameEvent event(GameEventNone);
    EXPECT_TRUE(event.IsValid());
    event.SetId(8);
    event.SetName(1, CFixedString88("s_a"));
    event.SetTargetName(CFixedString88("key"));
    event.SetExtraName(CFixedString88("x"));
    event.SetArgument1(1);
    const CGameEvent copy = event;
    EXPECT_EQ(copy.GetId(), 8);
    EXPECT_EQ(copy.GetArgument1(), 1);
    // Nothing sets the second argument by itself: SetName(1, "s_a") stored this 1 together with
    // the name.
    EXPECT_EQ(copy.GetArgument2(), 1);
    EXPECT_EQ(copy.GetName().view(), "s_a");
    EXPECT_EQ(copy.GetTargetName().view(), "key");
    EXPECT_EQ(copy.GetExtraName().view(), "x");
    EXPECT_TRUE(copy.IsValid());

    event.Reset();
    EXPECT_EQ(event.GetId(), 0);
    // The bitwise or is 0 only when both arguments are 0, so one check covers the two.
    EXPECT_EQ(event.GetArgument1() | event.GetArgument2(), 0);
    EXPECT_TRUE(event.GetName().IsEmpty() && event.GetTargetName().IsEmpty() && event.GetExtraName().IsEmpty());
    EXPECT_FALSE(event.IsValid());
}


// A field is compared only when both sides set it, with 0 and the empty name counting as unset.
// First argument 1 therefore matches 0 but not 2, and a filter with only id 21 accepts a record
// with every name filled. Names are compared whole, so "s_a" does not match "s_ab".
TEST(GameEvent, FilterMatchesWhereEitherSideLeavesAFieldUnset)
{
    const struct
    {
        const char* what;
        CGameEvent filter;
        CGameEvent event;
        bool matches;
    } cases[] = {
        {"same id", MakeEvent(21), MakeEvent(21), true},
        {"other id", MakeEvent(21), MakeEvent(22), false},
        {"no names match any names", MakeEvent(21), MakeEvent(21, 0, 3, "s_a", "elixir", "x"), true},
        {"second name against an empty one", MakeEvent(21, 0, 0, "", "elixir"), MakeEvent(21), true},
        {"second name against the same", MakeEvent(21, 0, 0, "", "elixir"), MakeEvent(21, 0, 0, "", "elixir"), true},
        {"second name against another", MakeEvent(21, 0, 0, "", "elixir"), MakeEvent(21, 0, 0, "", "tonic"), false},
        {"first argument 1 against 0", MakeEvent(8, 1), MakeEvent(8, 0), true},
        {"first arguments differ", MakeEvent(8, 1), MakeEvent(8, 2), false},
        {"second arguments differ", MakeEvent(8, 0, 1, "s_a"), MakeEvent(8, 0, 7, "s_a"), false},
        {"first names differ", MakeEvent(8, 0, 1, "s_a"), MakeEvent(8, 0, 1, "s_b"), false},
        {"first name longer", MakeEvent(8, 0, 0, "s_a"), MakeEvent(8, 0, 0, "s_ab"), false},
        {"extra names differ", MakeEvent(8, 0, 0, "", "", "x"), MakeEvent(8, 0, 0, "", "", "y"), false},
        {"valid flags are not compared", CGameEvent(), CGameEvent(0), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.filter.Matches(c.event), c.matches) << c.what;
}

// A level's listeners: a plain one for the notepad closing, one for a
// potion brewed from the elixir, one for a name the table lacks.
const SceneScripts kListeners = {{"SA", MinigameBlock("LNote", "event_listener", {{"event", "NotebookClose"}}) +
                                            MinigameBlock("LElixir", "event_listener",
                                                          {{"event", "potion_brewed"}, {"happens_to", "elixir"}}) +
                                            MinigameBlock("LOther", "event_listener", {{"event", "Whatever"}})}};

// The index follows the order of the blocks in kListeners: 0 is LNote, 1 is LElixir, 2 is LOther.
// Reordering the blocks changes what the tests below check.
bool Triggered(CCustomBlockWorld& world, size_t index)
{
    return world.Host().Listeners.GetListener(index).IsTriggered();
}

TEST(EventDispatcher, FiresToTheAttachedListenersAndOnlyStoresWithoutThem)
{
    CCustomBlockWorld world(kListeners);
    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    ASSERT_EQ(world.Host().Listeners.GetCount(), 3u);

    // Nothing attached: the event is kept and nobody hears it.
    dispatcher.Attach(nullptr, nullptr);
    dispatcher.Fire(MakeEvent(GameEventNotebookClose, 0, 5, "s_a"));
    EXPECT_EQ(dispatcher.GetLastEvent().GetId(), GameEventNotebookClose);
    EXPECT_EQ(dispatcher.GetLastEvent().GetArgument2(), 5);
    EXPECT_FALSE(Triggered(world, 0));
    EXPECT_FALSE(dispatcher.IsTutorialBlocking(CGameEvent(1)));

    dispatcher.Attach(&world.Host().Listeners, &world.Host().Tutorial);
    dispatcher.FireByName("NotebookClose");
    EXPECT_TRUE(Triggered(world, 0));
    EXPECT_FALSE(Triggered(world, 1));
    // The count covers both firings so far: the one made with nothing attached added no save.
    EXPECT_EQ(world.Host().Saves, 1);
    // The fired event replaced the stored one whole.
    EXPECT_EQ(dispatcher.GetLastEvent().GetArgument2(), 0);
    EXPECT_TRUE(dispatcher.GetLastEvent().GetName().IsEmpty());

    dispatcher.FireByName("Unknown");
    EXPECT_EQ(dispatcher.GetLastEvent().GetId(), GameEventUnknownName);
    // LOther waits for "Whatever", yet "Unknown" triggers it: names outside the table share one
    // id, so a listener for one such name hears them all.
    EXPECT_TRUE(Triggered(world, 2));

    // The dispatcher tells what the tutorial's step blocks, and only that.
    world.Host().Tutorial.Blocks = true;
    EXPECT_TRUE(dispatcher.IsTutorialBlocking(CGameEvent(9)));
    world.Host().Tutorial.Blocks = false;
    EXPECT_FALSE(dispatcher.IsTutorialBlocking(CGameEvent(9)));
    // Both queries reached the tutorial, whatever it answered. The query made before it was
    // attached and the fired events left no entry.
    EXPECT_EQ(world.Host().Tutorial.Offered, (std::vector<int32_t>{9, 9}));
    dispatcher.Attach(nullptr, nullptr);
}

TEST(EventDispatcher, ClickRecordsAreSharedButNotFired)
{
    CCustomBlockWorld world(kListeners);
    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    dispatcher.Attach(&world.Host().Listeners, &world.Host().Tutorial);

    // The click router opens the record, the part that takes the click fills it.
    CGameEvent& shared = dispatcher.GetLastEvent();
    // The reference matters: a copy would leave the dispatcher's own record untouched, and the
    // reads through GetLastEvent below would fail.
    shared.Reset();
    shared.SetArgument1(1);
    shared.SetId(GameEventNotebookClose);
    shared.SetName(1, CFixedString88("s_a"));
    EXPECT_EQ(dispatcher.GetLastEvent().GetArgument1(), 1);
    EXPECT_EQ(dispatcher.GetLastEvent().GetName().view(), "s_a");
    EXPECT_FALSE(Triggered(world, 0));
    EXPECT_EQ(world.Host().Saves, 0);

    // Firing the shared record itself offers it whole, a click record included.
    dispatcher.Fire(dispatcher.GetLastEvent());
    // The record also carries arguments and a name, but LNote's filter sets only the event, so
    // those fields do not stop the match.
    EXPECT_TRUE(Triggered(world, 0));
    // The record passed to Fire was the stored one itself, so storing it must not clear it first;
    // the 1 is still there.
    EXPECT_EQ(dispatcher.GetLastEvent().GetArgument1(), 1);
    dispatcher.Attach(nullptr, nullptr);
}

TEST(EventDispatcher, ForgetsAListThatIsDestroyed)
{
    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    CEventListenerList kept;
    {
        // Held by pointer so that the list can be destroyed while the tutorial is still alive.
        auto list = std::make_unique<CEventListenerList>();
        CTestTutorial tutorial;
        dispatcher.Attach(list.get(), &tutorial);
        // Another list going away changes nothing.
        {
            CEventListenerList other;
        }
        // A dying list may detach only itself; clearing the dispatcher regardless would cut off
        // the live list here.
        EXPECT_EQ(dispatcher.GetListenerList(), list.get());
        list.reset();
        EXPECT_EQ(dispatcher.GetListenerList(), nullptr);
        // The tutorial goes with the list although it still exists at this point, since the two
        // are attached as a pair.
        EXPECT_EQ(dispatcher.GetTutorial(), nullptr);
    }
    // Under the sanitizer this would read freed memory if the list were still attached.
    dispatcher.FireByName("NotebookClose");
    EXPECT_FALSE(dispatcher.IsTutorialBlocking(CGameEvent(1)));
    EXPECT_EQ(dispatcher.GetLastEvent().GetId(), GameEventNotebookClose);
}

} // namespace
} // namespace game::test
