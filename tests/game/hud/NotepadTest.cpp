// The notepad's lists without a running game: tasks and their parents from a
// small tasks.xml (loops in the parents, unknown ids), completion climbing
// to the parents, notes and memorials with their pages, the strike-clip
// pool under load, and the saved state read back and refused when damaged.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "anim/ClipLibrary.h"
#include "core/DeclarationRegistry.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/StringTable.h"
#include "game/hud/Notepad.h"
#include "graphics/FontManager.h"
#include "qe/StateBuffer.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/FontFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;
using game::CNotepad;
using game::CNotepadTask;
using mw::core::CFixedString88;

// The ids form one family three levels deep (t_root holds t_a and t_b, and t_a holds t_leaf), a
// loop of two, a task that is its own parent, one whose parent is not declared, and two tasks that
// stand alone.
const char* kTasks = R"(<?xml version="1.0"?>
<settings wait_motivation_time="0"/>
<task id="t_root" string_id="9001" motiv_string1="9101" motiv_sound1="vo_root" priority="5"/>
<task id="t_a" string_id="9002" parent="t_root"/>
<task id="t_b" string_id="9003" parent="t_root"/>
<task id="t_leaf" string_id="9004" parent="t_a"/>
<task id="t_loop1" string_id="9005" parent="t_loop2"/>
<task id="t_loop2" string_id="9006" parent="t_loop1"/>
<task id="t_self" string_id="9007" parent="t_self"/>
<task id="t_orphan" string_id="9008" parent="t_missing"/>
<task id="t_plain" string_id="9009"/>
<task id="t_long" string_id="9010"/>
)";

// The task font "font30" (every character 10 wide, lines 25 apart), the
// bullet (20 wide), the strike clips (the short one 200 wide) and strings:
// 9001-9009 fit on one line of 430, 9010 takes five.
struct CNotepadData
{
    // The order matters: the font image is declared before the font that names it, and tasks.xml
    // is on disk before a test's notepad exists. Failures are gathered in ready, because a
    // constructor cannot use the ASSERT macros.
    CNotepadData()
    {
        mw::core::SetMessageBoxesSuppressed(true);
        ready = DeclareSurfaces(dir.Path(), {{"screens_notepad_marker01", 20, 20, 0xFF000000}, {"face", 256, 256}});
        dir.Write("fonts/hand.xml", WriteFontXml(MeasuringFont()));
        const std::string fonts = "<?xml version=\"1.0\"?>\n<fonts><font id=\"font30\" image=\"face\" "
                                  "file=\"fonts/hand.xml\"/></fonts>\n";
        registry.LoadXml(fonts.data(), fonts.size(), nullptr);
        // Nothing is checked here; whether the font really loaded is found out by the FindFont
        // lookup at the end of the string step.
        mw::core::CFontManager::GetInstance().LoadGroup(registry, nullptr);
        dir.Write("properties/clips.xml",
                  "<?xml version=\"1.0\"?>\n"
                  "<Clip id=\"game_screens_noterpad_task_delete02\" x=\"0\" y=\"0\" w=\"200\" h=\"40\"/>\n"
                  "<Clip id=\"game_screens_noterpad_task_delete03\" x=\"0\" y=\"0\" w=\"430\" h=\"40\"/>\n");
        ready = ready && mw::misc::anim::CClipLibrary::GetInstance().Load();
        std::string strings = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings>";
        // Each text is eight characters, so 80 wide with this font: one line, and narrow enough
        // for the short strike clip of 200.
        for (int id = 9001; id <= 9009; ++id)
            strings += "<s id='" + std::to_string(id) + "'>Task" + std::to_string(id) + "</s>";
        // 200 characters of 10 make 2000; a line of 430 holds 43 of them, so four lines are full
        // and the fifth has the remaining 28.
        strings += "<s id='9010'>" + std::string(200, 'W') + "</s></strings>\n";
        // The && stops at the first failure, so the string table is not even built when the
        // surfaces or clips failed.
        ready = ready && mw::core::CStringTable::GetInstance().BuildFromXml(strings.data(), strings.size()) &&
                mw::core::CFontManager::GetInstance().FindFont("font30") != nullptr;
        dir.Write("properties/tasks.xml", kTasks);
    }

    CTempDir dir;
    // Declared after dir because its initialiser reads dir.Path(), and initialised before the
    // constructor's body runs; swapping the two members would read an unbuilt dir.
    CWorkingDir here{dir.Path()};
    mw::core::CDeclarationRegistry registry;
    bool ready = false;
};

CNotepadData& Data()
{
    // Built on the first call and shared by all the tests that follow, so the files, fonts and
    // strings are set up once per run.
    static CNotepadData s_Data;
    return s_Data;
}

// The hash is brought up to date by hand after the text is set, so names for the notepad's calls
// are made here and not with the bare constructor.
CFixedString88 Name(const char* text)
{
    CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

// Lists the tasks in their order as "id<parent", or the id alone at the top level: t_a under
// t_root reads "t_a<t_root". One comparison then checks both order and parents.
std::vector<std::string> Ids(const CNotepad& notepad)
{
    std::vector<std::string> ids;
    for (const CNotepadTask& task : notepad.GetTasks())
        ids.push_back(task.id.c_str() + (task.parent.IsEmpty() ? std::string() : "<" + std::string(task.parent.c_str())));
    return ids;
}

class NotepadTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test's body from running, so no test goes on with
    // half-built data.
    void SetUp() override { ASSERT_TRUE(Data().ready); }

    CNotepad& Notepad() { return m_Notepad; }

    // Must stay before m_Notepad: members are built in this order, and this initialiser calls
    // Data(), so the files are written before the notepad is constructed.
    CWorkingDir m_Here{Data().dir.Path()};
    CNotepad m_Notepad;
};

TEST_F(NotepadTest, SubTasksFollowTheirParentsAndLoopsOrUnknownIdsAreReportedNotFollowed)
{
    CLogCapture log;
    // A sub-task brings its parent first; a sibling lands after the last of the family.
    EXPECT_EQ(Notepad().AddTask(Name("t_b"), false, -1), 1);
    EXPECT_EQ(Notepad().AddTask(Name("t_plain"), false, -1), 2);
    // The list is t_root, t_b, t_plain at this point. The new sub-task goes in at 2, behind its
    // sibling t_b, and pushes t_plain down to 3.
    EXPECT_EQ(Notepad().AddTask(Name("t_a"), false, -1), 2);
    EXPECT_EQ(Notepad().AddTask(Name("t_leaf"), false, -1), 3);
    EXPECT_EQ(Ids(Notepad()), (std::vector<std::string>{"t_root", "t_b<t_root", "t_a<t_root", "t_leaf<t_a", "t_plain"}));

    // Unknown ids add nothing; a top-level task goes where it is asked to.
    EXPECT_EQ(Notepad().AddTask(Name("t_nowhere"), false, -1), -1);
    EXPECT_NE(log.Text().find("t_nowhere"), std::string::npos);
    // The same id may be listed twice: this second t_plain goes to the front and makes six
    // entries.
    EXPECT_EQ(Notepad().AddTask(Name("t_plain"), false, 0), 0);
    EXPECT_EQ(Notepad().GetTasks().size(), 6u);

    // Parents that lead back round, or to nothing, leave the task at the top level.
    const size_t before = Notepad().GetTasks().size();
    // The loop is cut at t_loop2, which is listed first without a parent; t_loop1 then hangs below
    // it. This one call therefore adds two tasks.
    EXPECT_GE(Notepad().AddTask(Name("t_loop1"), false, -1), 0);
    EXPECT_GE(Notepad().AddTask(Name("t_self"), false, -1), 0);
    EXPECT_GE(Notepad().AddTask(Name("t_orphan"), false, -1), 0);
    const std::vector<std::string> ids = Ids(Notepad());
    // Compares only what the last three calls added. They went to the end of the list, so
    // everything from the old size on is theirs: four entries.
    EXPECT_EQ(std::vector<std::string>(ids.begin() + std::ptrdiff_t(before), ids.end()),
              (std::vector<std::string>{"t_loop2", "t_loop1<t_loop2", "t_self", "t_orphan"}));
    EXPECT_NE(log.Text().find("lead back"), std::string::npos);
    EXPECT_NE(log.Text().find("t_missing"), std::string::npos);
}

TEST_F(NotepadTest, CompletingTheLastOpenSubTaskCompletesItsParentsUnlessKeptOpen)
{
    // t_a brings t_root along, so the list ends up holding the whole family of four although only
    // three are asked for.
    for (const char* id : {"t_a", "t_b", "t_leaf"})
        Notepad().AddTask(Name(id), false, -1);
    // Returns the state of the first task with this id. A missing id is recorded as a failure
    // without stopping, since ASSERT cannot be used in a function that returns a value.
    auto completed = [&](const char* id) {
        for (const CNotepadTask& task : Notepad().GetTasks())
            if (task.id.view() == id)
                return task.completed;
        ADD_FAILURE() << id << " is not listed";
        return false;
    };
    Notepad().CompleteTask(Name("t_leaf"), false);
    EXPECT_TRUE(completed("t_leaf"));
    EXPECT_TRUE(completed("t_a")) << "its only sub-task is done";
    EXPECT_FALSE(completed("t_root")) << "t_b is still open";
    // With true as the second argument the climb to the parents is held back; the same call with
    // false then lets it reach t_root.
    Notepad().CompleteTask(Name("t_b"), true);
    EXPECT_FALSE(completed("t_root")) << "kept open";
    Notepad().CompleteTask(Name("t_b"), false);
    EXPECT_TRUE(completed("t_root"));
    // An unknown id completes nothing: no task has the string id 0.
    Notepad().CompleteTask(Name("t_nowhere"), false);
}

TEST_F(NotepadTest, NotesAndMemorialsKeepTheirPagesAndVoicesInStep)
{
    Notepad().AddNote(Name("note_a"), Name("vo_a"));
    Notepad().AddNote(Name("note_b"), Name("vo_b"));
    // Note pages count from 1, and 0 means there is no note.
    EXPECT_EQ(Notepad().GetNotePage(), 1) << "never opened: the first note stays shown";
    Notepad().Open(CNotepad::PageNotes);
    Notepad().Close();
    Notepad().AddNote(Name("note_c"), Name("vo_c"));
    EXPECT_EQ(Notepad().GetNotePage(), 3) << "opened once: each new note is shown";
    // The shown page was 3, the deleted note's own, so it drops back to 2, the new last one. The
    // unknown name after it changes neither count nor page.
    Notepad().DeleteNote(Name("note_c"));
    Notepad().DeleteNote(Name("no_such_note"));
    EXPECT_EQ(Notepad().GetNoteCount(), 2);
    EXPECT_EQ(Notepad().GetNotePage(), 2);
    Notepad().DeleteNote(Name("note_a"));
    Notepad().DeleteNote(Name("note_b"));
    EXPECT_EQ(Notepad().GetNotePage(), 0);
    Notepad().Open(CNotepad::PageNotes);
    EXPECT_FALSE(Notepad().IsOpen()) << "no note: the notepad does not open";

    // Two memorials share a double page: 0 and 1 on the first, 2 and 3 on the second, 4 on the
    // third.
    for (int i = 0; i < 5; ++i)
        Notepad().AddMemorial(Name(("memorial_" + std::to_string(i)).c_str()));
    EXPECT_EQ(Notepad().GetMemorialPage(), 3) << "the fifth memorial is alone on the third double page";
    EXPECT_EQ(Notepad().GetMemorialCount(), 5);
}

// A task of five lines takes four clips; the pool of 160 is never passed,
// and the clips of tasks dropped from the list come back.
TEST_F(NotepadTest, TheStrikeClipPoolIsNeverOverrunAndGetsDroppedTasksClipsBack)
{
    CLogCapture log;
    Notepad().AddNote(Name("note_a"), Name("vo_a"));
    Notepad().AddTask(Name("t_long"), false, -1);
    // Stops the test here if it fails, because the sums below rest on four clips a task.
    ASSERT_EQ(Notepad().GetTasks()[0].strikeCount, 4);
    EXPECT_EQ(Notepad().GetTasks()[0].textHeight, 5 * 25);
    // With the first, this makes 45 tasks that would want 180 clips. Forty of them use up the 160,
    // and the other five are listed without any.
    for (int i = 1; i < 45; ++i)
        Notepad().AddTask(Name("t_long"), false, -1);
    EXPECT_EQ(Notepad().GetUsedStrikeClips(), CNotepad::kStrikeClipCount);
    EXPECT_EQ(Notepad().GetTasks().back().strikeCount, 0);
    EXPECT_NE(log.Text().find("strike clips are all in use"), std::string::npos);
    for (const CNotepadTask& task : Notepad().GetTasks())
        for (int32_t k = 0; k < task.strikeCount; ++k)
            EXPECT_NE(Notepad().GetStrikeClip(task.strikeClips[size_t(k)]), nullptr);

    // Completed, seen on the task page and left: the tasks go and so do their clips.
    Notepad().CompleteTask(Name("t_long"), false);
    Notepad().Open(CNotepad::PageTasks);
    Notepad().Close();
    EXPECT_EQ(Notepad().GetTasks().size(), 44u);
    EXPECT_EQ(Notepad().GetUsedStrikeClips(), CNotepad::kStrikeClipCount - 4);
    // Takes one of the four clips just given back; with the pool still full it would have had
    // none.
    Notepad().AddTask(Name("t_plain"), false, -1);
    EXPECT_EQ(Notepad().GetTasks().back().strikeCount, 1);
}

TEST_F(NotepadTest, TallTasksFlowIntoTheNextColumnAndPagesCountTheColumnBreaks)
{
    Notepad().AddNote(Name("note_a"), Name("vo_a"));
    // One-line tasks are 25 + 15 high: the fourteenth passes 520 and ends
    // its column; 29 tasks fill two columns and start a third.
    for (int i = 0; i < 29; ++i)
        Notepad().AddTask(Name("t_plain"), false, -1);
    EXPECT_EQ(Notepad().GetTaskPageCount(), 2) << "two full columns";
    EXPECT_EQ(Notepad().GetFirstVisibleTask(), 0);
    EXPECT_EQ(Notepad().GetLastVisibleTask(), 27);
    Notepad().Open(CNotepad::PageTasks);
    Notepad().OnClick({1800.0f, 540.0f});
    EXPECT_FALSE(Notepad().IsOpen()) << "a click outside the book without its art closes it";
}

// The bytes of the notepad's saved section.
std::vector<uint8_t> Section(const CNotepad& notepad)
{
    qe::CStateWriter writer;
    writer.Allocate(size_t(notepad.GetSaveSize()));
    notepad.SaveState(writer);
    // The two pointers pick the vector's range constructor, so the bytes are copied out before the
    // writer is destroyed.
    return {writer.GetData(), writer.GetData() + writer.GetLength()};
}

// The notepad's section, read back into a fresh notepad, and refused whole
// (nothing changed) when a count, a name, a flag or a part is damaged.
TEST_F(NotepadTest, TheSavedStateComesBackWithItsCountsCheckedBothWays)
{
    Notepad().AddNote(Name("note_a"), Name("vo_a"));
    Notepad().AddNote(Name("note_b"), Name(""));
    Notepad().AddMemorial(Name("memorial_a"));
    // The list becomes t_root, t_a, t_leaf, t_long; the checks on index 3 below mean t_long.
    Notepad().AddTask(Name("t_leaf"), false, -1);
    Notepad().AddTask(Name("t_long"), false, -1);
    Notepad().CompleteTask(Name("t_long"), false);

    qe::CStateWriter writer;
    writer.Allocate(size_t(Notepad().GetSaveSize()));
    Notepad().SaveState(writer);
    ASSERT_FALSE(writer.Failed());
    const std::vector<uint8_t> saved(writer.GetData(), writer.GetData() + writer.GetLength());
    // The notepad's own part comes first, then 1036 bytes of the map page and 40 of the tutorial
    // pages. The damage cases below find their offsets from this order.
    ASSERT_EQ(saved.size(), size_t(Notepad().GetOwnSaveLength() + 1036 + 40));
    // 44 + 392 + 96 + 1616 = 2148. The 44 fixed bytes are split: 24 stand before the lists and 20
    // after them.
    EXPECT_EQ(Notepad().GetOwnSaveLength(), 44 + 2 * 196 + 96 + 4 * 404) << "t_leaf brought t_a and t_root";

    {
        CNotepad loaded;
        qe::CStateReader reader(saved.data(), saved.size());
        ASSERT_TRUE(loaded.LoadState(reader));
        EXPECT_EQ(reader.GetPosition(), saved.size());
        EXPECT_EQ(Ids(loaded), Ids(Notepad()));
        EXPECT_EQ(loaded.GetNoteCount(), 2);
        EXPECT_EQ(loaded.GetMemorials()[0].view(), "memorial_a");
        EXPECT_TRUE(loaded.GetTasks()[3].completed);
        EXPECT_EQ(loaded.GetTasks()[3].strikeCount, 4) << "strike clips are rebuilt";
        // One clip for each of the three one-line tasks and four for t_long.
        EXPECT_EQ(loaded.GetUsedStrikeClips(), 7);
        EXPECT_EQ(loaded.GetButtonState(), Notepad().GetButtonState());
    }

    // Writes the value lowest byte first. The cast to unsigned makes the shifts well defined for
    // negative values too, so -1 becomes four bytes of 0xFF.
    auto putInt = [](std::vector<uint8_t>& b, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
    };
    const size_t own = size_t(Notepad().GetOwnSaveLength());
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Offsets below 24 hit the flag and the counts, 24 is the start of the first note, and own -
    // 20 is the first byte after the lists. Forty memorials of 96 bytes would need 3840, more than
    // the 3224 saved. Cutting at own - 300 = 1848 falls inside the last task, which runs from 1724
    // to 2128.
    const std::vector<Case> cases = {
        {"a flag is 2", [&](std::vector<uint8_t>& b) { putInt(b, 0, 2); }},
        {"the note count is negative", [&](std::vector<uint8_t>& b) { putInt(b, 12, -1); }},
        {"the task count passes the budget", [&](std::vector<uint8_t>& b) { putInt(b, 20, 100); }},
        {"the memorial count passes the end", [&](std::vector<uint8_t>& b) { putInt(b, 16, 40); }},
        {"a note's name is longer than its room", [&](std::vector<uint8_t>& b) { b[24] = 200; }},
        {"the button's state is 7", [&](std::vector<uint8_t>& b) { putInt(b, own - 8, 7); }},
        {"the note page passes the notes", [&](std::vector<uint8_t>& b) { putInt(b, own - 20, 9); }},
        {"the bytes end inside the map page", [&](std::vector<uint8_t>& b) { b.resize(own + 500); }},
        {"the tutorial pages' current page is 4", [&](std::vector<uint8_t>& b) { putInt(b, own + 1036, 4); }},
        {"the bytes end inside the tasks", [&](std::vector<uint8_t>& b) { b.resize(own - 300); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so one refusal cannot be owed to an earlier case's
        // change.
        std::vector<uint8_t> bytes = saved;
        c.damage(bytes);
        CNotepad loaded;
        // The notepad is given a note and a map change first; on an empty one, a load that cleared
        // things before refusing would go unnoticed.
        loaded.AddNote(Name("kept"), Name(""));
        loaded.GetMap().AddMorph();
        const std::vector<uint8_t> before = Section(loaded);
        qe::CStateReader reader(bytes.data(), bytes.size());
        EXPECT_FALSE(loaded.LoadState(reader));
        EXPECT_EQ(Section(loaded), before) << "the map and tutorial pages too";
        ASSERT_EQ(loaded.GetNoteCount(), 1);
        EXPECT_EQ(loaded.GetNotes()[0].view(), "kept");
        EXPECT_TRUE(loaded.GetTasks().empty());
    }
}

// A loaded game whose tasks name each other as parents: completing one ends.
TEST_F(NotepadTest, CompletingTasksWhoseSavedParentsLoopEnds)
{
    // Lists t_loop2 at index 0 without a parent and t_loop1 at index 1 below it. AddTask does not
    // build a loop, so the saved bytes have to be changed to get one.
    Notepad().AddTask(Name("t_loop1"), false, -1);
    qe::CStateWriter writer;
    writer.Allocate(size_t(Notepad().GetSaveSize()));
    Notepad().SaveState(writer);
    std::vector<uint8_t> bytes(writer.GetData(), writer.GetData() + writer.GetLength());
    // The first task (t_loop2, no parent as listed) gets t_loop1 as its parent.
    const size_t parent = 24 + 4 + 96;
    const std::string loop1 = "t_loop1";
    CFixedString88 name(loop1.c_str());
    std::memcpy(&bytes[parent], &name, 96);
    CNotepad loaded;
    qe::CStateReader reader(bytes.data(), bytes.size());
    // The loop is no reason to refuse the load, so CompleteTask itself has to cope with it.
    ASSERT_TRUE(loaded.LoadState(reader));
    // The climb goes from t_loop1 to t_loop2, whose parent is t_loop1 again; it must stop there
    // with both tasks completed.
    loaded.CompleteTask(Name("t_loop1"), false);
    EXPECT_TRUE(loaded.GetTasks()[0].completed);
    EXPECT_TRUE(loaded.GetTasks()[1].completed);
}

} // namespace
