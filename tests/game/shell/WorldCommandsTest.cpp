// The world commands on the demo's Level1 in a running game window, built
// from XML through the process-wide factory: each command with the right
// argument count, a wrong one and a missing object; take with a full
// inventory; the two commands that wait over frames on the hand-moved clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "game/hud/Hud.h"
#include "game/hud/Inventory.h"
#include "game/shell/ScriptCommands.h"
#include "game/shell/WorldCommands.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/scripts/CommandFactory.h"
#include "qe/scripts/ScriptRecords.h"
#include "tests/game/shell/GameWindowFixtures.h"
#include "tests/qe/scripts/CommandTreeBuilder.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using qe::scripts::CCommandBase;

// Starts Level1 in a game window for each test and finds scenes and objects through the level's
// quest. Commands are built from XML against one of those scenes and act on the window while being
// built; those that wait need Tick and then their own Update. The hooks in WorldCommandLinks are
// shared by the whole process, so they are emptied before and after each test.
class WorldCommandsTest : public GameWindowTest
{
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be asked
        // for here before the window is used.
        if (HasFatalFailure())
            return;
        // Drops hooks that an earlier test may have left in the process-wide links.
        WorldCommandLinks() = {};
        NewWindow().Start();
        // The scene lookups below go through the quest without checking it again.
        ASSERT_NE(Window().GetLevelQuest(), nullptr);
    }
    void TearDown() override
    {
        // The hooks set by a test capture its local variables by reference, and those are gone by
        // now. They are cleared before the base class takes down the rest, so nothing can call
        // them on the way.
        WorldCommandLinks() = {};
        GameWindowTest::TearDown();
    }

    // The id must name a scene of Level1. A wrong one is reported by name, which tells a typing
    // mistake from a failing command.
    qe::CScene& Scene(const char* id)
    {
        qe::CScene* scene = Window().GetLevelQuest()->FindScene(CFixedString88(id));
        EXPECT_NE(scene, nullptr) << id;
        return *scene;
    }
    // Looks only in the scene given, so the same id in another scene is not found. Both ids must
    // exist in the level.
    qe::CSceneObject& Object(const char* scene, const char* id)
    {
        qe::CSceneObject* object = Scene(scene).FindObject(CFixedString88(id));
        EXPECT_NE(object, nullptr) << scene << "/" << id;
        return *object;
    }
    CInventory& Inventory() { return Window().GetHud().GetInventory(); }

    // Builds one command element for a scene of Level1; window false builds
    // it as a tree without a game window.
    std::unique_ptr<CCommandBase> Build(const std::string& command, const char* scene = "s_mill_yard",
                                        bool window = true)
    {
        // A void pointer keeps no type, so the window is first turned into its CBaseWindow part:
        // the address of a base can differ from that of the whole object, and the reader must cast
        // back to the very type that was stored.
        void* context = window ? static_cast<mw::gui::CBaseWindow*>(&Window()) : nullptr;
        // The scene is looked up and passed even without a window, so the window is the only thing
        // that differs between the two kinds of tree.
        return m_Trees.Build(command, &Scene(scene), context);
    }
    // Builds the command and expects it finished at once.
    void RunAtOnce(const std::string& command, const char* scene = "s_mill_yard")
    {
        // The command is destroyed when this returns, so what a test checks afterwards is what the
        // command left behind in the window and the scene.
        std::unique_ptr<CCommandBase> built = Build(command, scene);
        ASSERT_NE(built, nullptr) << command;
        EXPECT_TRUE(built->IsFinished()) << command;
    }
    // Moves the command clock on by a frame of that length.
    void Tick(int ms)
    {
        // Only moves the time. Commands do not notice it until the test calls their Update.
        m_ClockMs += ms;
        m_Time->Update();
    }
    // The log keeps growing through a test, so tests compare the count before and after a command
    // instead of looking for a text once. The search goes on one character after each hit, so
    // overlapping hits count too: "aa" is found twice in "aaa".
    size_t Occurrences(const std::string& part)
    {
        const std::string log = Log();
        size_t n = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
            ++n;
        return n;
    }

    // A member, so that it outlives the commands that a test holds on to across several updates.
    mw::test::CTreeBuilder m_Trees;
};

// Looks at this one flag, so setting an object's flags to 0 makes it count as shown again.
bool Hidden(const qe::CSceneObject& object)
{
    return object.HasStateFlag(qe::StateHidden);
}

TEST_F(WorldCommandsTest, TheRegistryHoldsTheWorldCommandsAndNoneOfTheLaterOnes)
{
    RegisterScriptCommands();
    // Built without a game window, so the commands change nothing; only their presence in the
    // registry matters.
    for (const char* keyword : {"close_miniscene", "complete_level", "open_scene", "play_random_clip", "remove", "take",
                                "skip_minigame", "play_after_video", "unlock_guide_chapter"})
        EXPECT_NE(Build(std::string("<") + keyword + "/>", "s_mill_yard", false), nullptr) << keyword;
    // A keyword that is not registered gives null and not an empty command, which is how the two
    // are told apart.
    for (const char* keyword : {"say", "add_note", "drop_object", "play_bgsound"})
        EXPECT_EQ(Build(std::string("<") + keyword + "/>", "s_mill_yard", false), nullptr) << keyword;
}

TEST_F(WorldCommandsTest, TakeHidesTheNamedObjectAndFliesItIntoTheInventory)
{
    // An id without a path is looked up in the command's own scene, here the yard: "matches" lies
    // in the mill and is not found until the path names that scene. A wrong number of arguments
    // does nothing and, unlike a missing object, has no report to expect.
    struct Case
    {
        const char* command;
        const char* scene;
        const char* id;
        bool taken;
        const char* report;
    } cases[] = {
        {"<take object=\"oil_can\"/>", "s_mill_yard", "oil_can", true, nullptr},
        // A path reaches into another scene of the quest.
        {"<take object=\"s_mill_interior/matches\"/>", "s_mill_interior", "matches", true, nullptr},
        {"<take a=\"oil_can\" b=\"bell\"/>", "s_mill_yard", "oil_can", false, nullptr},
        {"<take/>", "s_mill_yard", "oil_can", false, nullptr},
        {"<take object=\"matches\"/>", "s_mill_interior", "matches", false, "Object not found 'matches'."},
        {"<take object=\"s_cellar/oil_can\"/>", "s_mill_yard", "oil_can", false,
         "Object not found 's_cellar/oil_can'."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        // The cases share one level, and a successful take hides its object and fills a cell. Both
        // are undone here, so each case starts with an empty inventory and a visible object.
        Inventory().Reset();
        qe::CSceneObject& object = Object(c.scene, c.id);
        object.SetStateFlags(0);
        // Counted before the command runs, as the same report may already be in the log.
        const size_t reports = c.report ? Occurrences(c.report) : 0;
        RunAtOnce(c.command);
        EXPECT_EQ(Hidden(object), c.taken);
        EXPECT_EQ(Inventory().Contains(&object), c.taken);
        EXPECT_EQ(Inventory().GetItemCount(), c.taken ? 1u : 0u);
        if (c.report)
        {
            EXPECT_EQ(Occurrences(c.report), reports + 1);
        }
    }
    // The flight carries the inventory picture; the cell shows once it lands.
    Inventory().Reset();
    Object("s_mill_yard", "oil_can").SetStateFlags(0);
    RunAtOnce("<take object=\"oil_can\"/>");
    // The item is in its cell at once, which is why Contains holds above, but the cell stays
    // hidden while the picture is on its way.
    EXPECT_EQ(Inventory().GetCell(0).hidden, 1);
    // Any of the flight slots may carry the item, so all are searched for the picture of the cell.
    bool flying = false;
    for (int i = 0; i < CInventory::kFlightCount; ++i)
        flying = flying || Inventory().GetFlight(i).picture == Inventory().GetCell(0).picture;
    EXPECT_TRUE(flying);
    // Updates in steps of 20 ms, at most 200 of them, and stops as soon as the cell shows. The
    // check after the loop tells a landing from running out of time.
    for (int t = 0; t < 4000 && Inventory().GetCell(0).hidden; t += 20)
        Inventory().Update(20);
    EXPECT_EQ(Inventory().GetCell(0).hidden, 0);
}

TEST_F(WorldCommandsTest, ClickingAnItemOfTheLevelTakesItThroughItsScript)
{
    Frame();
    ASSERT_TRUE(ClickObject("bell"));
    RunScripts();
    Run(200);
    qe::CSceneObject& can = Object("s_mill_yard", "oil_can");
    // The can must still be visible after the bell, or finding it hidden below would not prove
    // that the click took it.
    ASSERT_FALSE(Hidden(can));
    ASSERT_TRUE(ClickObject("oil_can"));
    RunScripts();
    EXPECT_TRUE(Hidden(can));
    EXPECT_TRUE(Inventory().Contains(&can));
    EXPECT_EQ(Inventory().GetItemCount(), 1u);
}

TEST_F(WorldCommandsTest, TakeWithAFullInventoryLeavesTheObjectInItsScene)
{
    // One object fills all the cells, since the inventory accepts the same item more than once
    // when it is added directly.
    qe::CSceneObject& filler = Object("s_mill_yard", "bell");
    for (int i = 0; i < CInventory::kCellCount; ++i)
        ASSERT_TRUE(Inventory().AddItem(filler, false));
    qe::CSceneObject& can = Object("s_mill_yard", "oil_can");
    // A full inventory is reported once, and the object must neither vanish from the scene nor
    // enter the inventory.
    const size_t reports = Occurrences("No free cells left in inventory.");
    RunAtOnce("<take object=\"oil_can\"/>");
    EXPECT_FALSE(Hidden(can));
    EXPECT_FALSE(Inventory().Contains(&can));
    EXPECT_EQ(Occurrences("No free cells left in inventory."), reports + 1);
    // Once a cell is free the same take succeeds.
    ASSERT_TRUE(Inventory().RemoveItem(filler));
    // The same command now works, so the refusal came from the lack of room and left nothing
    // behind that blocks a later take.
    RunAtOnce("<take object=\"oil_can\"/>");
    EXPECT_TRUE(Hidden(can));
    EXPECT_TRUE(Inventory().Contains(&can));
}

TEST_F(WorldCommandsTest, TakeOfAnIngredientGoesToThePotOnlyWhenThePotIsUnlockedAndBrewingTakesIt)
{
    // The first three columns are the answers of the hooks, the rest is what must follow. With a
    // locked pot the item goes to the inventory whatever brewing says, and a cookable recipe adds
    // a description. With an open pot brewing decides: if it takes the item, it flies into the pot
    // and skips the inventory; if not, it goes to the inventory and the pot's news is shown.
    struct Case
    {
        bool potUnlocked;
        bool brewingTakes;
        bool cookable;
        bool inInventory;
        bool potFlight;
        bool news;
        bool description;
    } cases[] = {
        {false, true, false, true, false, false, false},
        {false, false, true, true, false, false, true},
        {true, true, true, false, true, false, false},
        {true, false, false, true, false, true, false},
    };
    for (const Case& c : cases)
    {
        // Prints the three answers as digits, so the second case reads 001.
        SCOPED_TRACE(testing::Message() << c.potUnlocked << c.brewingTakes << c.cookable);
        Inventory().Reset();
        qe::CSceneObject& can = Object("s_mill_yard", "oil_can");
        can.SetStateFlags(0);
        // The counters start at zero in each case, and the hooks below are bound anew to them.
        int marked = 0, flown = 0, news = 0;
        SWorldCommandLinks& links = WorldCommandLinks();
        // Compares addresses, so only this very object counts as an ingredient.
        links.isIngredientObject = [&](CGameWindow&, qe::CSceneObject& o) { return &o == &can; };
        links.markIngredientTaken = [&](CGameWindow&, qe::CSceneObject&) { ++marked; };
        links.isPotUnlocked = [&](CGameWindow&) { return c.potUnlocked; };
        links.takeIngredient = [&](CGameWindow&, qe::CSceneObject&) { return c.brewingTakes; };
        links.flyIntoPot = [&](CGameWindow&, qe::CSceneObject&) { ++flown; };
        links.showPotNews = [&](CGameWindow&) { ++news; };
        links.hasCookableRecipe = [&](CGameWindow&) { return c.cookable; };
        CTextLine& line = Window().GetHud().GetDescriptionLine();
        // Emptied first, so that any text found afterwards was written by this take.
        line.SetWideText(u"");
        RunAtOnce("<take object=\"oil_can\"/>");
        EXPECT_EQ(line.GetText(), c.description ? std::u16string(mw::core::CStringTable::GetInstance().GetString(818))
                                                : std::u16string());
        // Holds in all four cases: an ingredient is marked as taken once, wherever it ends up.
        EXPECT_EQ(marked, 1);
        EXPECT_TRUE(Hidden(can));
        EXPECT_EQ(Inventory().Contains(&can), c.inInventory);
        EXPECT_EQ(Inventory().GetItemCount(), c.inInventory ? 1u : 0u);
        EXPECT_EQ(flown, c.potFlight ? 1 : 0);
        EXPECT_EQ(news, c.news ? 1 : 0);
    }
    // An object that is no ingredient is never offered to brewing.
    int asked = 0;
    WorldCommandLinks().isIngredientObject = [](CGameWindow&, qe::CSceneObject&) { return false; };
    // The comma counts the question and then answers yes, so a take that asked would show up in
    // the counter.
    WorldCommandLinks().takeIngredient = [&](CGameWindow&, qe::CSceneObject&) { return ++asked, true; };
    Inventory().Reset();
    Object("s_mill_yard", "oil_can").SetStateFlags(0);
    RunAtOnce("<take object=\"oil_can\"/>");
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(Inventory().Contains(&Object("s_mill_yard", "oil_can")));
}

TEST_F(WorldCommandsTest, RemoveTakesTheItemOutOfTheInventoryAndAlwaysCountsProgress)
{
    // The part of the message before the object's name, so that one search covers all the cases.
    const char* warning = "Remove command failed. Object '";
    // Progress counts whenever the number of arguments is right, even if nothing was removed and a
    // warning was logged. Two arguments do nothing at all, not even warn. A path finds the can
    // from another scene, while the bare id fails from the niche, because the can lies in the
    // yard.
    struct Case
    {
        const char* command;
        const char* scene;
        bool removed;
        bool warns;
        bool counts;
    } cases[] = {
        {"<remove object=\"s_mill_yard/oil_can\"/>", "ms_lantern_niche", true, false, true},
        {"<remove object=\"oil_can\"/>", "s_mill_yard", true, false, true},
        // Found, but not in the inventory; and a scene that does not exist.
        {"<remove object=\"s_mill_yard/bell\"/>", "s_mill_yard", false, true, true},
        {"<remove object=\"s_cellar/oil_can\"/>", "s_mill_yard", false, true, true},
        {"<remove object=\"oil_can\"/>", "ms_lantern_niche", false, true, true},
        {"<remove a=\"s_mill_yard/oil_can\" b=\"x\"/>", "s_mill_yard", false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        Inventory().Reset();
        qe::CSceneObject& can = Object("s_mill_yard", "oil_can");
        // Puts the can back for each case, so its absence afterwards is the work of this command.
        ASSERT_TRUE(Inventory().AddItem(can, false));
        int progress = 0;
        WorldCommandLinks().addMapProgress = [&](CGameWindow&) { ++progress; };
        const size_t warnings = Occurrences(warning);
        RunAtOnce(c.command, c.scene);
        EXPECT_EQ(Inventory().Contains(&can), !c.removed);
        EXPECT_EQ(Occurrences(warning), warnings + (c.warns ? 1 : 0));
        EXPECT_EQ(progress, c.counts ? 1 : 0);
    }
}

TEST_F(WorldCommandsTest, PassageAndLevelCommandsReachTheSceneViewsAndTheLevelFlow)
{
    // The order of the cases matters, as each starts from the scene the one before left open. The
    // toolbox opens, stays open through a close with two arguments, and closes with one. The last
    // two begin and end in the yard.
    struct Case
    {
        const char* command;
        const char* top;
        const char* report;
    } cases[] = {
        {"<open_scene instantly=\"true\" scene=\"ms_toolbox\"/>", "ms_toolbox", nullptr},
        {"<close_miniscene a=\"ms_toolbox\" b=\"x\"/>", "ms_toolbox", nullptr},
        {"<close_miniscene scene=\"ms_toolbox\"/>", "s_mill_yard", nullptr},
        // Keys that the command does not read are ignored.
        {"<open_scene id=\"ms_toolbox\"/>", "s_mill_yard", "Scene not found: ''."},
        {"<close_miniscene scene=\"ms_cellar\"/>", "s_mill_yard", "Scene not found: 'ms_cellar'."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        const size_t reports = c.report ? Occurrences(c.report) : 0;
        RunAtOnce(c.command);
        // The views get a frame to carry out the change before the top scene is read.
        Frame();
        EXPECT_EQ(Top(), c.top);
        if (c.report)
        {
            EXPECT_EQ(Occurrences(c.report), reports + 1);
        }
    }
    // Opening and closing scenes must not have completed the level, so the change below belongs to
    // complete_level, which works in spite of its extra argument.
    EXPECT_FALSE(Window().IsLevelComplete());
    RunAtOnce("<complete_level extra=\"1\"/>");
    EXPECT_TRUE(Window().IsLevelComplete());
}

TEST_F(WorldCommandsTest, GuideChaptersAreSetToTheNumberGivenAndMinigamesSkippedByName)
{
    // The cases build on each other. The number replaces the old one even when it is lower, so 4
    // is followed by 2, and two arguments or none leave that 2 in place. The number is read
    // leniently: " 7chapters" skips the space and stops at the first letter, giving 7. A 0 is a
    // valid number and is set.
    struct Case
    {
        const char* command;
        int32_t chapters;
    } cases[] = {
        {"<unlock_guide_chapter n=\"4\"/>", 4},
        {"<unlock_guide_chapter n=\"2\"/>", 2},
        {"<unlock_guide_chapter a=\"5\" b=\"6\"/>", 2},
        {"<unlock_guide_chapter/>", 2},
        {"<unlock_guide_chapter n=\" 7chapters\"/>", 7},
        {"<unlock_guide_chapter n=\"0\"/>", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        RunAtOnce(c.command);
        EXPECT_EQ(Window().GetGuideChapters(), c.chapters);
    }

    // Collects the names in the order they arrive, so one comparison covers all three commands.
    std::vector<std::string> skipped;
    WorldCommandLinks().skipMinigame = [&](CGameWindow&, const CFixedString88& name) {
        skipped.push_back(name.c_str());
    };
    RunAtOnce("<skip_minigame name=\"toolbox_lock\"/>");
    RunAtOnce("<skip_minigame a=\"toolbox_lock\" b=\"other\"/>");
    RunAtOnce("<skip_minigame/>");
    // Unlike the guide chapters, skipping does not insist on one argument: of two the first is
    // used, and with none the hook is still called, with an empty name.
    EXPECT_EQ(skipped, (std::vector<std::string>{"toolbox_lock", "toolbox_lock", ""}));
}

TEST_F(WorldCommandsTest, WithoutAGameWindowTheWorldCommandsDoNothingAndFinish)
{
    qe::CSceneObject& can = Object("s_mill_yard", "oil_can");
    // Gives the remove command below something that it could take out if it reached the inventory.
    ASSERT_TRUE(Inventory().AddItem(Object("s_mill_yard", "bell"), false));
    for (const char* command : {"<take object=\"oil_can\"/>", "<remove object=\"bell\"/>", "<complete_level/>",
                                "<unlock_guide_chapter n=\"9\"/>", "<open_scene scene=\"ms_toolbox\"/>"})
    {
        SCOPED_TRACE(command);
        std::unique_ptr<CCommandBase> built = Build(command, "s_mill_yard", false);
        ASSERT_NE(built, nullptr);
        EXPECT_TRUE(built->IsFinished());
    }
    // The can is checked on its own, since one item taken and one removed would also leave a count
    // of one.
    EXPECT_FALSE(Hidden(can));
    EXPECT_EQ(Inventory().GetItemCount(), 1u);
    EXPECT_FALSE(Window().IsLevelComplete());
    EXPECT_NE(Window().GetGuideChapters(), 9);
}

TEST_F(WorldCommandsTest, RandomClipShowsOneChildAndWaitsItsTime)
{
    qe::CGroupObject* group =
        Scene("s_mill_yard").GetGroupObject(CFixedString88("mana_yard_well"));
    ASSERT_NE(group, nullptr);
    // The checks below rely on a group of two children, one a clip and one an area.
    ASSERT_EQ(group->GetChildCount(), 2u);
    auto visibleChildren = [&] {
        int n = 0;
        for (const auto& child : group->GetChildren())
            n += Hidden(*child) ? 0 : 1;
        return n;
    };

    // Wrong counts finish at once and change nothing; a missing group too.
    for (const char* command : {"<play_random_clip group=\"mana_yard_well\"/>",
                                "<play_random_clip a=\"mana_yard_well\" b=\"100\" c=\"1\"/>",
                                "<play_random_clip a=\"nothing\" b=\"100\"/>"})
    {
        SCOPED_TRACE(command);
        // With all children hidden first, a count of zero afterwards shows that the command
        // revealed none.
        for (const auto& child : group->GetChildren())
            child->SetStateFlags(qe::StateHidden);
        RunAtOnce(command);
        EXPECT_EQ(visibleChildren(), 0);
    }

    // "0": shown and finished at once.
    RunAtOnce("<play_random_clip a=\"mana_yard_well\" b=\"0\"/>");
    EXPECT_EQ(visibleChildren(), 1);

    // A time runs on the command clock and ends at the first update after it ran out.
    std::unique_ptr<CCommandBase> timed = Build("<play_random_clip a=\"mana_yard_well\" b=\"100\"/>");
    ASSERT_NE(timed, nullptr);
    EXPECT_FALSE(timed->IsFinished());
    // Still one and not two: the child shown by the command before does not stay visible next to a
    // newly chosen one.
    EXPECT_EQ(visibleChildren(), 1);
    // The updates come at 60, 120 and 140 ms. At 120 the 100 ms have already run out, yet the
    // command still waits; the update after that one ends it.
    Tick(60);
    timed->Update();
    EXPECT_FALSE(timed->IsFinished());
    Tick(60);
    timed->Update();
    EXPECT_FALSE(timed->IsFinished());
    Tick(20);
    timed->Update();
    EXPECT_TRUE(timed->IsFinished());

    // "-1" takes the length of the chosen clip, or finishes at the first
    // update when the chosen child is the area.
    bool sawClip = false, sawArea = false;
    // The choice is random, so the command is repeated until both kinds of child have been seen,
    // 40 times at most. With even odds, one kind would be missing after 40 tries about once in
    // 2^39 runs.
    for (int i = 0; i < 40 && !(sawClip && sawArea); ++i)
    {
        std::unique_ptr<CCommandBase> full = Build("<play_random_clip a=\"mana_yard_well\" b=\"-1\"/>");
        ASSERT_NE(full, nullptr);
        // Exactly one child is visible after the command, so the one found here is the one it
        // chose.
        qe::CSceneObject* shown = nullptr;
        for (const auto& child : group->GetChildren())
            if (!Hidden(*child))
                shown = child.get();
        ASSERT_NE(shown, nullptr);
        // The shortest step there is: a clip longer than 1 ms must still be playing after it,
        // while an area has no length to wait for.
        Tick(1);
        full->Update();
        if (shown->GetKind() == qe::KindClip)
        {
            sawClip = true;
            EXPECT_TRUE(static_cast<qe::CClipObject*>(shown)->IsPlaying());
            EXPECT_EQ(full->IsFinished(), static_cast<qe::CClipObject*>(shown)->GetDuration() <= 1);
        }
        else
        {
            sawArea = true;
            EXPECT_TRUE(full->IsFinished());
        }
    }
    // Makes sure that the checks of both branches really ran.
    EXPECT_TRUE(sawClip && sawArea);
}

TEST_F(WorldCommandsTest, PlayAfterVideoStartsItsObjectOnceTheVideoStops)
{
    qe::CClipObject* crow = static_cast<qe::CClipObject*>(&Object("s_mill_yard", "crow"));
    // The cast above does not check the type, so the kind is confirmed before the crow is used as
    // a clip.
    ASSERT_EQ(crow->GetKind(), qe::KindClip);
    // No argument, three arguments, or an object that does not exist: each finishes at once and
    // leaves the crow still.
    for (const char* command : {"<play_after_video/>", "<play_after_video a=\"crow\" b=\"wisp\" c=\"x\"/>",
                                "<play_after_video a=\"raven\" b=\"wisp\"/>"})
    {
        SCOPED_TRACE(command);
        RunAtOnce(command);
        EXPECT_FALSE(crow->IsPlaying());
    }
    // The video has not moved on by the first update: the crow starts at once.
    std::unique_ptr<CCommandBase> waits = Build("<play_after_video a=\"crow\" b=\"wisp\"/>");
    ASSERT_NE(waits, nullptr);
    EXPECT_FALSE(waits->IsFinished());
    // Building the command must not start the crow; that is left to the first update, where the
    // video is looked at.
    EXPECT_FALSE(crow->IsPlaying());
    waits->Update();
    EXPECT_TRUE(waits->IsFinished());
    EXPECT_TRUE(crow->IsPlaying());
}

} // namespace
} // namespace game::test
