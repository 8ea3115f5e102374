/*
 * Builds small script levels in a test world, sends game events to their listeners and checks
 * which ones trigger, when their blocks complete and what is saved. Notify marks a matching
 * listener as triggered and asks the host for a save; the list's Update then clears the mark and
 * completes the block if the listener's scene is on top or it updates always. The block's outputs
 * run in the world's next frames, and a further Update drops the finished listener, so tests
 * alternate the two calls in that order. Listeners with a unique id also go through a binary
 * section that must load back whole or not at all.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/shell/EventDispatcher.h"
#include "game/shell/EventListenerList.h"
#include "qe/StateBuffer.h"
#include "tests/game/shell/CustomBlockWorld.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::test::Arguments;

// The defaults make an event of no object with a first argument of 0; the table below relies on
// that for its plain events.
CGameEvent Event(int32_t id, const char* target = "", int32_t arg1 = 0)
{
    CGameEvent event(id);
    event.SetTargetName(CFixedString88(target));
    event.SetArgument1(arg1);
    return event;
}

TEST(EventListener, TriggersOnTheEventsItsKeysAskFor)
{
    // The numeric ids must match the names in the keys: 2 goes with NotebookClose, 33 with
    // TakeHintMana and 21 with potion_brewed. A name the table lacks ends at 38, while a listener
    // without an event key stays at 0.
    const struct
    {
        const char* what;
        Arguments keys;
        // The listener's scene and the scene on top.
        const char* scene;
        // Given by scene name, "s_a" for the script scene "SA"; an empty string stands for no
        // scene on top.
        const char* top;
        CGameEvent event;
        bool triggers;
    } cases[] = {
        {"its event", {{"event", "NotebookClose"}}, "SA", "s_a", Event(2), true},
        {"another event", {{"event", "NotebookClose"}}, "SA", "s_a", Event(33), false},
        {"the later event key wins", {{"event", "NotebookClose"}, {"event", "TakeHintMana"}}, "SA", "s_a", Event(33),
         true},
        {"the earlier event key is gone", {{"event", "NotebookClose"}, {"event", "TakeHintMana"}}, "SA", "s_a",
         Event(2), false},
        {"no event key waits for id 0", {{"unique_id", "u"}}, "SA", "s_a", Event(0), true},
        {"a name the table lacks", {{"event", "Whatever"}}, "SA", "s_a", Event(38), true},
        {"a click record fired", {{"event", "NotebookClose"}}, "SA", "s_a", Event(2, "", 1), true},
        {"happens_to, the same object", {{"event", "potion_brewed"}, {"happens_to", "elixir"}}, "SA", "s_a",
         Event(21, "elixir"), true},
        {"happens_to, another object", {{"event", "potion_brewed"}, {"happens_to", "elixir"}}, "SA", "s_a",
         Event(21, "tonic"), false},
        {"happens_to, an event of no object", {{"event", "potion_brewed"}, {"happens_to", "elixir"}}, "SA", "s_a",
         Event(21), false},
        {"no happens_to, an event of an object", {{"event", "potion_brewed"}}, "SA", "s_a", Event(21, "elixir"), true},
        {"any scene on top", {{"event", "NotebookClose"}}, "SB", "s_a", Event(2), true},
        {"same_scene, its scene on top", {{"event", "NotebookClose"}, {"same_scene", "true"}}, "SB", "s_b", Event(2),
         true},
        {"same_scene, another on top", {{"event", "NotebookClose"}, {"same_scene", "true"}}, "SB", "s_a", Event(2),
         false},
        {"same_scene false still restricts", {{"event", "NotebookClose"}, {"same_scene", "false"}}, "SB", "s_a",
         Event(2), false},
        {"same_scene, nothing on top", {{"event", "NotebookClose"}, {"same_scene", ""}}, "SB", "", Event(2), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new world for each row, so neither a triggered state nor a save count carries over.
        CCustomBlockWorld world({{c.scene, MinigameBlock("L", "event_listener", c.keys)}});
        CTestHost& host = world.Host();
        // Set before Notify, because same_scene is tested when the event arrives: no Update runs
        // in this test.
        host.Top = *c.top ? world.Scene(c.top) : nullptr;
        ASSERT_EQ(host.Listeners.GetCount(), 1u);
        const CEventListener& listener = host.Listeners.GetListener(0);
        // False in the triggering rows as well; whether a listener took the event shows in its own
        // state.
        EXPECT_EQ(host.Listeners.Notify(c.event), false);
        EXPECT_EQ(listener.IsTriggered(), c.triggers);
        // Each trigger asks for a save image at once.
        EXPECT_EQ(host.Saves, c.triggers ? 1 : 0);
    }
}

TEST(EventListener, KeysWithoutAValueStillCount)
{
    // The value "no" still switches update_always on, since the key's presence counts. The unknown
    // key "colour" must not stop the reading: the event key after it still takes effect.
    CCustomBlockWorld world({{"SA", MinigameBlock("L", "event_listener",
                                                  {{"same_scene", ""}, {"update_always", "no"}, {"unique_id", "door"},
                                                   {"colour", "red"}, {"event", "Wait15Sec"}})}});
    const CEventListener& listener = world.Host().Listeners.GetListener(0);
    EXPECT_TRUE(listener.IsSameScene());
    EXPECT_TRUE(listener.IsUpdateAlways());
    EXPECT_TRUE(listener.HasUniqueId());
    EXPECT_EQ(listener.GetUniqueId().view(), "door");
    EXPECT_EQ(listener.GetFilter().GetId(), GameEventWait15Sec);
    EXPECT_FALSE(listener.IsTriggered());
}

// Listeners of the two main scenes, one that updates always; each block's
// completion logs a mark.
const SceneScripts kTwoScenes = {
    {"SA", MinigameBlock("LA", "event_listener", {{"event", "NotebookClose"}}) + MarkWhenDone("LA", "a")},
    {"SB", MinigameBlock("LB", "event_listener", {{"event", "NotebookClose"}}) + MarkWhenDone("LB", "b") +
               MinigameBlock("LAlways", "event_listener", {{"event", "NotebookClose"}, {"update_always", ""}}) +
               MarkWhenDone("LAlways", "always")}};

TEST(EventListenerList, CompletesTriggeredListenersWhenTheirSceneIsOnTop)
{
    CCustomBlockWorld world(kTwoScenes);
    CTestHost& host = world.Host();
    CEventListenerList& list = host.Listeners;
    ASSERT_EQ(list.GetCount(), 3u);
    // A busy game refuses the image; the listener triggers all the same.
    host.SaveTaken = false;
    list.Notify(Event(GameEventNotebookClose));
    // One request from each of the three listeners; a refused request is counted too.
    EXPECT_EQ(host.Saves, 3);

    // s_a on top: its listener and the one that updates always complete; the
    // block is done at the scripts' next update and its outputs run.
    list.Update(16);
    world.Frames();
    EXPECT_EQ(Events(), (std::vector<std::string>{"a", "always"}));
    // Update completed two blocks but removed nothing: they became done in the frames after it, so
    // it takes the next Update to see that and drop them.
    EXPECT_EQ(list.GetCount(), 3u);
    list.Update(16);
    ASSERT_EQ(list.GetCount(), 1u);
    // Of the three, the one left is the listener whose scene was not on top and which does not
    // update always.
    EXPECT_EQ(list.GetListener(0).GetBlock(), &world.Block("LB"));
    // s_b's listener waits, still triggered, until its scene comes on top.
    world.Frames(3);
    list.Update(16);
    EXPECT_TRUE(list.GetListener(0).IsTriggered());
    host.Top = world.Scene("s_b");
    list.Update(16);
    // The mark is cleared as the block is completed, yet the listener stays in the list until the
    // Update after the frames.
    EXPECT_FALSE(list.GetListener(0).IsTriggered());
    world.Frames();
    list.Update(16);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(Events(), (std::vector<std::string>{"a", "always", "b"}));

    // Without a game window nothing is updated.
    CCustomBlockWorld second(kTwoScenes);
    second.Host().Listeners.Notify(Event(GameEventNotebookClose));
    // Taken away after Notify, so the listeners are already triggered and the missing window alone
    // holds back their completion.
    second.Host().Listeners.SetGameWindow(nullptr);
    second.Host().Listeners.Update(16);
    second.Frames();
    EXPECT_TRUE(Events().empty());
}

// Three listeners with a unique id around one without.
std::string SavedLevel()
{
    return MinigameBlock("L1", "event_listener", {{"event", "NotebookClose"}, {"unique_id", "door"}}) +
           MinigameBlock("L2", "event_listener", {{"event", "NotebookClose"}}) +
           MinigameBlock("L3", "event_listener", {{"event", "TakeHintMana"}, {"unique_id", "chest"}}) +
           MinigameBlock("L4", "event_listener", {{"event", "Wait15Sec"}, {"unique_id", "well"}});
}

std::vector<uint8_t> SaveOf(const CEventListenerList& list)
{
    qe::CStateWriter writer;
    // GetSaveSize is the fixed budget of the section and not the bytes in use, so the copy below
    // goes by GetLength: three entries fill 304 of 3204 bytes.
    writer.Allocate(size_t(list.GetSaveSize()));
    list.Save(writer);
    EXPECT_FALSE(writer.Failed());
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

// Reads in the machine's own byte order and checks no bounds: at + 4 must lie within the bytes.
// The copy avoids reading an integer through a byte pointer that may not be aligned for it.
int32_t I32(const std::vector<uint8_t>& bytes, size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST(EventListenerList, SavesTheListenersWithAUniqueIdInListOrder)
{
    CCustomBlockWorld world({{"SA", SavedLevel()}});
    CEventListenerList& list = world.Host().Listeners;
    // 4 bytes for the count and 32 entries of 100, although this level has just three listeners to
    // save.
    EXPECT_EQ(list.GetSaveSize(), 3204);
    list.Notify(Event(GameEventNotebookClose));
    list.Notify(Event(GameEventWait15Sec));

    const std::vector<uint8_t> bytes = SaveOf(list);
    // An entry is 100 bytes: 8 of string header, 88 of characters and 4 for the triggered flag,
    // which therefore sits at offset 96. The entry for "chest" starts at 104 and the one for
    // "well" at 204.
    ASSERT_EQ(bytes.size(), 4u + 3 * 100);
    EXPECT_EQ(I32(bytes, 0), 3);
    const struct
    {
        const char* id;
        int32_t triggered;
    } entries[] = {{"door", 1}, {"chest", 0}, {"well", 1}};
    for (size_t e = 0; e < 3; ++e)
    {
        const size_t at = 4 + e * 100;
        const std::string id = entries[e].id;
        // A raw fixed string: length, capacity 88, hash, reserved, the characters, zeros.
        EXPECT_EQ(bytes[at] | bytes[at + 1] << 8, int(id.size())) << id;
        // Both 16-bit fields are put together low byte first.
        EXPECT_EQ(bytes[at + 2] | bytes[at + 3] << 8, 88) << id;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[at + 8]), id.size()), id);
        EXPECT_EQ(bytes[at + 8 + id.size()], 0) << id;
        EXPECT_EQ(I32(bytes, at + 96), entries[e].triggered) << id;
    }

    // Back into a fresh level: the saved states return, the listener without
    // an id starts untriggered.
    CCustomBlockWorld fresh({{"SA", SavedLevel()}});
    CEventListenerList& loaded = fresh.Host().Listeners;
    qe::CStateReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.Load(reader));
    EXPECT_EQ(reader.GetPosition(), bytes.size());
    // The second listener was triggered too when the section was written, but without an id it has
    // no entry to restore it.
    const bool expected[] = {true, false, false, true};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(loaded.GetListener(i).IsTriggered(), expected[i]) << i;
    // Saving the loaded list must give the same bytes, so no state is lost or reordered on the
    // way.
    EXPECT_EQ(SaveOf(loaded), bytes);
}

TEST(EventListenerList, RefusesASavedSectionWholeAndChangesNothing)
{
    CCustomBlockWorld world({{"SA", SavedLevel()}});
    world.Host().Listeners.Notify(Event(GameEventNotebookClose));
    world.Host().Listeners.Notify(Event(GameEventWait15Sec));
    const std::vector<uint8_t> good = SaveOf(world.Host().Listeners);

    // Takes the bytes by value, so each damaged copy starts from an untouched good section.
    const auto setI32 = [](std::vector<uint8_t> bytes, size_t at, int32_t value) {
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    std::vector<uint8_t> unknown = good;
    // Offset 212 is the first letter of the third id, turning "well" into "Well". The two entries
    // before it are valid, so a loader that applied entries as it read them would already have
    // triggered "door".
    unknown[4 + 200 + 8] = 'W';
    // Writes length and capacity in one go: the capacity stays 88, and a length of 88 leaves no
    // room for the ending zero.
    std::vector<uint8_t> badLength = setI32(good, 4 + 100, 88 | 88 << 16);
    std::vector<uint8_t> badCapacity = good;
    badCapacity[4 + 100 + 2] = 87;
    std::vector<uint8_t> unterminated = good;
    // Offset 16 is the byte right after the four letters of "door", where the ending zero belongs.
    unterminated[4 + 8 + 4] = 'x';
    // Each row breaks one thing. A count of 33 is one above the 32 entries the section has room
    // for, and a count of 4 needs 404 bytes where 304 are present.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"an id no listener has (the last entry)", unknown},
        {"an id longer than its capacity", badLength},
        {"another capacity", badCapacity},
        {"an id without its terminator", unterminated},
        {"a count of 33", setI32(good, 0, 33)},
        {"a negative count", setI32(good, 0, -1)},
        {"a count of 4 with three entries", setI32(good, 0, 4)},
        {"cut inside the last entry", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"empty", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCustomBlockWorld fresh({{"SA", SavedLevel()}});
        CEventListenerList& list = fresh.Host().Listeners;
        qe::CStateReader reader(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(list.Load(reader));
        // The fresh level starts untriggered, so a listener found triggered here would come from a
        // section that was refused.
        for (size_t i = 0; i < list.GetCount(); ++i)
            EXPECT_FALSE(list.GetListener(i).IsTriggered()) << i;
    }

    // A section that a shorter level wrote loads; its entries need not fill the budget.
    CCustomBlockWorld fresh({{"SA", SavedLevel()}});
    const std::vector<uint8_t> none = setI32(std::vector<uint8_t>(3204, 0), 0, 0);
    qe::CStateReader reader(none.data(), none.size());
    EXPECT_TRUE(fresh.Host().Listeners.Load(reader));
}

TEST(EventListenerList, HoldsNoMoreUniqueListenersThanItsSectionSaves)
{
    // Must exist before the world, because the warning is written while the level is being built.
    mw::test::CLogCapture log;
    std::string level;
    for (int i = 0; i < 33; ++i)
        level += MinigameBlock("U" + std::to_string(i), "event_listener",
                               {{"event", "NotebookClose"}, {"unique_id", "u" + std::to_string(i)}});
    level += MinigameBlock("Plain", "event_listener", {{"event", "NotebookClose"}});
    CCustomBlockWorld world({{"SA", level}});
    CEventListenerList& list = world.Host().Listeners;
    EXPECT_TRUE(log.Contains("more than 32 event listeners with a unique id; \"u32\" is not saved"));
    // The 33rd still listens, without its id.
    ASSERT_EQ(list.GetCount(), 34u);
    EXPECT_FALSE(list.GetListener(32).HasUniqueId());
    EXPECT_TRUE(list.GetListener(32).GetUniqueId().IsEmpty());
    EXPECT_TRUE(list.GetListener(31).HasUniqueId());

    list.Notify(Event(GameEventNotebookClose));
    qe::CStateWriter writer;
    writer.Allocate(3204);
    list.Save(writer);
    EXPECT_FALSE(writer.Failed());
    // With 32 entries the budget is used to the last byte: 4 + 32 * 100.
    EXPECT_EQ(writer.GetLength(), 3204u);
    EXPECT_EQ(I32(std::vector<uint8_t>(writer.GetData(), writer.GetData() + 4), 0), 32);
    EXPECT_TRUE(list.GetListener(32).IsTriggered());

    // The listeners it holds still complete and leave.
    list.Update(16);
    // The first Update completes the triggered blocks, these frames finish them and the second
    // Update removes them, including the two listeners that have no id.
    world.Frames();
    list.Update(16);
    EXPECT_EQ(list.GetCount(), 0u);
}

} // namespace
} // namespace game::test
