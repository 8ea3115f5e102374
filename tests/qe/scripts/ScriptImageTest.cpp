/*
 * Checks the script image, the packed binary form of a quest's scripts, from four sides. One
 * hand-built image, matching the XML text below, serves as the yardstick: compiling the XML and
 * loading a cache must both give exactly its bytes, and the record views must read its values
 * back. Damaged copies of it must then be refused by the validator and by the database. The
 * database is a process-wide singleton that looks for its files by relative path, so tests that
 * load it run in a temporary folder and clear it afterwards. The remaining tests need only byte
 * vectors in memory, which must outlive the record views pointing into them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "qe/scripts/ScriptDatabase.h"
#include "qe/scripts/ScriptRecords.h"
#include "qe/scripts/ScriptValidator.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/scripts/ScriptFixtures.h"
#include "tests/support/TempDir.h"

using namespace mw::test;
using namespace qe::scripts;

namespace
{

// Blocks of every kind, in document order unlike the kind order, some inside
// columns; attributes and child arguments whose names decide their order; a
// scene in a quest-level group without scene_content; a content without scripts.
const char kQuestXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data>
  <Structure>
    <quest id="Level1">
      <scene id="s1" guid="S1"/>
      <group><anything id="s2" guid="S2"/></group>
    </quest>
    <quest id="Progress"><scene id="p1" guid="P1"/></quest>
  </Structure>
  <scene_content guid="S1">
    <objects/>
    <scripts>
      <or_block guid="O1" id="either"><inputs><i guid="A1"/><i guid="E1"/></inputs></or_block>
      <action_block guid="A1" id="take_key" object="key" active_object="" ignored_by_hint="true">
        <condition_inputs><i guid="C1"/><i guid="C2"/></condition_inputs>
        <unblock_inputs><i guid="U1"/></unblock_inputs>
        <correct_commands>
          <sequence><sleep time="500"/><hide time="1000" object="door"/></sequence>
          <ignored/>
        </correct_commands>
        <incorrect_commands><say id="17"><line z="2" a="1"/><bare/></say></incorrect_commands>
        <commands active_object="s1/coin"><play_sound name="clink"/></commands>
        <commands active_object="s1/rope"/>
      </action_block>
      <group guid="G1" id="pair">
        <unblock_inputs><i guid="A1"/></unblock_inputs>
        <column>
          <action_block guid="A2" id="in_column" object="box" active_object="s1/key"/>
          <scene_event_block guid="V2" id="closing" event="close"/>
        </column>
        <column><note guid="N1"/></column>
      </group>
      <environment_block guid="E1" id="env" object="wall">
        <unblock_inputs><i guid="A1"/></unblock_inputs>
        <block_inputs><i guid="A2"/><i guid="O1"/></block_inputs>
        <commands active_object=""><parallel><a/><b k="v"/></parallel></commands>
      </environment_block>
      <auto_action_block guid="T1" id="auto">
        <unblock_inputs><i guid="A2"/></unblock_inputs>
        <commands><stop_video/></commands>
      </auto_action_block>
      <scene_block guid="P1x" id="to_box" object="box_area" scene="ms_box">
        <unblock_inputs><i guid="A1"/></unblock_inputs>
        <postopen_commands><sequence/></postopen_commands>
      </scene_block>
      <scene_block guid="P2" id="back" object="exit" scene="s1">
        <preopen_commands><x/></preopen_commands>
        <preopen_commands><y/></preopen_commands>
        <postopen_commands/>
      </scene_block>
      <minigame_block pos="10 20" id="mg_id" guid="M1" minigame="puzzle_pipes" ignored_by_hint="true" extra="x">
        <arguments><arg key="size" value="4"/><arg value="hard" key="mode"/></arguments>
        <condition_inputs><i guid="A1"/></condition_inputs>
        <commands><sleep time="1"/></commands>
      </minigame_block>
      <scene_event_block guid="V1" id="opening" event="open">
        <commands><sleep time="0.1"/></commands>
      </scene_event_block>
      <cycle guid="Y1" id="loop">
        <unblock_inputs><i guid="A1"/></unblock_inputs>
        <block_inputs/>
        <loop_blocks><i guid="T1"/></loop_blocks>
        <column><or_block guid="O2" id="inner_or"/></column>
      </cycle>
    </scripts>
  </scene_content>
  <scene_content guid="P1"><objects/></scene_content>
</quest_data>)";

// kQuestXml's scripts, written after the layouts.
Bytes ExpectedImage()
{
    // The tree holds only the sequence, since the first element under correct_commands is the tree
    // and the one after it is dropped. Leaf attributes are sorted by name, so object comes before
    // time although the XML has them the other way round. Each child of say adds one argument
    // after the leaf's own: line gives only a="1", the first of its attributes by name, and bare
    // gives an empty key and value. The three flag bits come from the two trees and
    // ignored_by_hint. The rope response has no tree and takes 104 bytes.
    const Bytes a1 = Block(
        "A1", "take_key",
        Cat({Text("key"), Text(""), U32(2), U32(1), U32(1 | 2 | 4), U32(2), Guids({"C1", "C2"}), Guids({"U1"}),
             Sequence({Leaf("sleep", {{"time", "500"}}), Leaf("hide", {{"object", "door"}, {"time", "1000"}})}),
             Leaf("say", {{"id", "17"}, {"a", "1"}, {"", ""}}),
             ItemResponse("s1/coin", Leaf("play_sound", {{"name", "clink"}})), ItemResponse("s1/rope")}));
    // This block sits inside a column of the group, yet it is an ordinary action record placed
    // after A1 in document order. With no inputs, flags or responses it ends after its four zero
    // words, at 316 bytes.
    const Bytes a2 = Block("A2", "in_column", Cat({Text("box"), Text("s1/key"), U32(0), U32(0), U32(0), U32(0)}));
    // The three numbers are the unblock inputs, the block inputs and the item responses; the guid
    // lists follow in that same order. An empty active_object still makes a response, one with an
    // empty name.
    const Bytes e1 = Block("E1", "env",
                           Cat({Text("wall"), U32(1), U32(2), U32(1), Guids({"A1"}), Guids({"A2", "O1"}),
                                ItemResponse("", Parallel({Leaf("a"), Leaf("b", {{"k", "v"}})}))}));
    // Here the tree stands before the guids, unlike in the other block kinds. The first number
    // counts the unblock inputs and the second says that a tree is present.
    const Bytes t1 = Block("T1", "auto", Cat({U32(1), U32(1), Leaf("stop_video"), Guids({"A2"})}));
    // The last number is the offset of the postopen tree from the start of the block: 316 bytes of
    // fixed fields plus one 8-byte guid gives 324. Flag 2 marks the postopen tree. An empty
    // sequence element is still a tree, a 12-byte container without children.
    const Bytes p1 = Block("P1x", "to_box",
                           Cat({Text("box_area"), Text("ms_box"), U32(1), U32(2), U32(0), U32(316 + 8),
                                Guids({"A1"}), Sequence({})}));
    // Flag 1 marks the preopen tree. Only x is kept, because the second preopen_commands element
    // is ignored, and an empty postopen_commands gives no tree. The postopen offset is filled in
    // all the same: 316 + 300 = 616, which is the end of the block.
    const Bytes p2 =
        Block("P2", "back", Cat({Text("exit"), Text("s1"), U32(0), U32(1), U32(0), U32(316 + 300), Leaf("x")}));
    // The id is empty although the XML has one, and pos and extra leave no trace in the record.
    // Arguments keep their document order, size before mode, whichever way round key and value are
    // written. The tree's offset is 224 fixed bytes, two arguments of 192 and one guid of 8, so
    // 616.
    const Bytes m1 = Block("M1", "",
                           Cat({Text("puzzle_pipes"), U32(1), U32(0), U32(224 + 2 * 192 + 8), U32(2), U32(1 | 2),
                                Text("size"), Text("4"), Text("mode"), Text("hard"), Guids({"A1"}),
                                Leaf("sleep", {{"time", "1"}})}));
    // The group comes before V1 in the document, so V2 from its column is the first scene event
    // record. A closing event without commands has no flag set.
    const Bytes v2 = Block("V2", "closing", Cat({Text(""), U32(0), U32(0)}));
    // Two flags are set here, for the opening event and for the tree.
    const Bytes v1 = Block("V1", "opening", Cat({Text(""), U32(0), U32(1 | 2), Leaf("sleep", {{"time", "0.1"}})}));
    // Members from both columns run on in one list, in document order. N1 is listed although a
    // note gets no record of its own.
    const Bytes g1 = Block("G1", "pair", Cat({U32(1), U32(0), U32(3), Guids({"A1"}), Guids({"A2", "V2", "N1"})}));
    // The counts are unblock, block, loop and member guids, and the lists follow in that order.
    // The empty block_inputs adds a zero count and no guids.
    const Bytes y1 =
        Block("Y1", "loop", Cat({U32(1), U32(0), U32(1), U32(1), Guids({"A1"}), Guids({"T1"}), Guids({"O2"})}));
    const Bytes o1 = Block("O1", "either", Cat({U32(2), Guids({"A1", "E1"})}));
    const Bytes o2 = Block("O2", "inner_or", U32(0));
    // The 13 blocks are 2 + 1 + 1 + 2 + 1 + 2 + 1 + 1 + 2 over the nine kinds; N1 is not counted.
    // S2 and P1 have no scripts but still get a scene record, an 80-byte header with zero counts.
    return Image({Quest("Level1", 13,
                        {Scene("S1", {{a1, a2}, {e1}, {t1}, {p1, p2}, {m1}, {v2, v1}, {g1}, {y1}, {o1, o2}}),
                         Scene("S2", {})}),
                  Quest("Progress", 0, {Scene("P1", {})})});
}

// Copies the bytes the database holds at this moment, so the result stays usable after a later
// Load or Clear.
std::vector<uint8_t> Held(const CScriptDatabase& database)
{
    return std::vector<uint8_t>(database.GetImage(), database.GetImage() + database.GetSize());
}

// The first offset at which two images differ (the shorter one's size when
// one is a prefix), or -1 when they are equal; images are too long to print.
long FirstDifference(const Bytes& a, const Bytes& b)
{
    // For {1, 2, 3} and {1, 9, 3} this gives 1. For {1, 2, 3} and {1, 2} the loop finds nothing
    // and the sizes decide, giving 2.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return long(i);
    return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

// Takes the length from the record instead of searching for a zero, so a wrong stored length shows
// up in the comparison.
std::string Str(const mw::core::CFixedString& text)
{
    return std::string(CharsOf(text), text.Length());
}

// The singleton outlives each test, so the destructor empties it; otherwise one test's image would
// still be there for the next. That happens before the members are destroyed, while the temporary
// folder still exists.
class ScriptDatabaseFiles : public testing::Test
{
protected:
    ScriptDatabaseFiles() : m_Cwd(m_Dir.Path()) {}
    ~ScriptDatabaseFiles() override { m_Database.Clear(); }

    void WriteCache(const Bytes& image)
    {
        // Building the string from a range keeps the zero bytes, of which an image is full; a C
        // string would end at the first one.
        m_Dir.Write("properties/quest_script.bindump", std::string(image.begin(), image.end()));
    }

    // The folder must be declared before m_Cwd, which is constructed from its path. Members are
    // destroyed in reverse, so m_Cwd goes before the folder does.
    CTempDir m_Dir;
    CWorkingDir m_Cwd;
    CLogCapture m_Log;
    CScriptDatabase& m_Database = CScriptDatabase::GetInstance();
};

TEST_F(ScriptDatabaseFiles, CacheAndXmlGiveTheSameImage)
{
    const Bytes expected = ExpectedImage();
    EXPECT_EQ(FirstDifference(Compile(kQuestXml), expected), -1);

    m_Dir.Write("properties/quest.xml", kQuestXml);
    // No cache has been written yet, so this load compiles the XML and the database owns the
    // resulting buffer. The load from the cache further down reports the opposite.
    ASSERT_TRUE(m_Database.Load());
    EXPECT_TRUE(m_Database.IsOwned());
    EXPECT_EQ(FirstDifference(Held(m_Database), expected), -1);
    EXPECT_TRUE(ValidateScriptImage(m_Database.GetImage(), m_Database.GetSize(), nullptr));

    // With a cache beside it the XML is not read: its scripts are other ones.
    m_Dir.Write("properties/quest.xml", "<quest_data><Structure><quest id=\"Other\"/></Structure></quest_data>");
    WriteCache(expected);
    ASSERT_TRUE(m_Database.Load());
    EXPECT_FALSE(m_Database.IsOwned());
    EXPECT_EQ(FirstDifference(Held(m_Database), expected), -1);
    // The first quest starts after the 4-byte magic, and its size leads to the second. The lookup
    // must return that very address inside the held image, not a copy.
    EXPECT_EQ(m_Database.FindQuestRecord(mw::core::CFixedString88("Progress")),
              m_Database.GetImage() + 4 + qe::scripts::CQuestRecord(m_Database.GetImage() + 4).GetSize());
    EXPECT_EQ(m_Database.FindQuestRecord(mw::core::CFixedString88("Other")), nullptr);

    // A cache written by the tool's function is the same image.
    mw::core::CSettings document;
    // The array's size includes the terminating zero, which is not part of the document.
    ASSERT_TRUE(document.LoadXmlFromMemory(kQuestXml, sizeof(kQuestXml) - 1));
    ASSERT_TRUE(WriteScriptCache(document, "properties/quest_script.bindump"));
    const std::string written = ReadFileBytes(m_Dir.Path() / "properties/quest_script.bindump");
    EXPECT_EQ(FirstDifference(Bytes(written.begin(), written.end()), expected), -1);
    // No temporary file may be left beside the finished cache.
    EXPECT_FALSE(std::filesystem::exists(m_Dir.Path() / "properties/quest_script.bindump.tmp"));
}

TEST_F(ScriptDatabaseFiles, WrongMagicIsReportedAndXmlIsNotTried)
{
    m_Dir.Write("properties/quest.xml", kQuestXml);
    Bytes image = ExpectedImage();
    // The fourth byte of the magic is the version, so everything after it is still well formed.
    image[3] = 2;
    WriteCache(image);
    EXPECT_FALSE(m_Database.Load());
    // A failed load leaves the database empty. It does not fall back to the valid XML beside the
    // cache.
    EXPECT_EQ(m_Database.GetImage(), nullptr);
    EXPECT_EQ(m_Database.GetSize(), 0u);
    EXPECT_TRUE(m_Log.Contains("caption: Error\nmessage: quest_script.bindump has incompatible version.\n"));

    // Neither file: the magic alone.
    std::filesystem::remove_all(m_Dir.Path() / "properties");
    ASSERT_TRUE(m_Database.Load());
    EXPECT_EQ(Held(m_Database), (Bytes{'Q', 'S', 'C', 1}));
}

TEST(ScriptImage, RecordViewsReadEveryField)
{
    const Bytes image = ExpectedImage();
    const CQuestRecord level(image.data() + 4);
    EXPECT_EQ(Str(level.GetId()), "Level1");
    EXPECT_EQ(level.GetSceneCount(), 2u);
    EXPECT_EQ(level.GetBlockCount(), 13u);
    const CSceneRecord scene = level.GetFirstScene();
    EXPECT_EQ(scene.GetGuid(), G("S1"));
    // The sum over the nine kinds in the scene header, which must agree with the count stored in
    // the quest record.
    EXPECT_EQ(scene.GetTotalBlockCount(), 13u);
    EXPECT_EQ(scene.GetNext().GetGuid(), G("S2"));
    EXPECT_EQ(scene.GetNext().GetTotalBlockCount(), 0u);
    EXPECT_EQ(Str(level.GetNext().GetId()), "Progress");

    // GetFirstBlock gives a block without a specific type, and its data is then read as the record
    // of the kind asked for. Nothing here checks that the two agree, so the kind and the record
    // class must be changed together.
    const CActionBlockRecord take(scene.GetFirstBlock(EBlockKind::Action).GetData());
    EXPECT_EQ(Str(take.GetObject()), "key");
    EXPECT_TRUE(take.GetActiveObject().IsEmpty());
    EXPECT_EQ(take.GetFlags(), 7u);
    EXPECT_EQ(take.GetConditionInputs().GetCount(), 2u);
    EXPECT_EQ(take.GetConditionInputs().Get(1), G("C2"));
    EXPECT_TRUE(take.GetUnblockInputs().Contains(G("U1")));
    const CCommandRecord correct = take.GetCorrectTree();
    ASSERT_TRUE(correct);
    EXPECT_EQ(correct.GetKind(), uint32_t(kSequenceCommand));
    EXPECT_EQ(correct.GetChildCount(), 2u);
    const CCommandRecord hide = correct.GetFirstChild().GetNext();
    EXPECT_EQ(Str(hide.GetName()), "hide");
    // A leaf with one argument takes 300 bytes: 8 for size and kind, 96 for the keyword, 4 for the
    // count and 192 for the slot. The second argument adds another 192.
    EXPECT_EQ(hide.GetSize(), 300u + 192u);
    // "object" sorts before "time", so the object is the first argument.
    EXPECT_STREQ(hide.GetArguments().GetText(0), "door");
    EXPECT_EQ(hide.GetArguments().GetInt(1), 1000);
    const CCommandRecord say = take.GetIncorrectTree();
    ASSERT_TRUE(say);
    // Three arguments: 108 + 3 * 192 = 684.
    EXPECT_EQ(say.GetSize(), 684u);
    EXPECT_EQ(Str(say.GetArguments().GetKey(1)), "a");
    EXPECT_TRUE(say.GetArguments().GetKey(2).IsEmpty());
    EXPECT_EQ(take.GetItemResponseCount(), 2u);
    const CItemResponseRecord coin = take.GetFirstItemResponse();
    EXPECT_EQ(Str(coin.GetActiveObject()), "s1/coin");
    EXPECT_EQ(Str(coin.GetTree().GetName()), "play_sound");
    // The second response, for the rope, has no tree, and a record view without data converts to
    // false.
    EXPECT_FALSE(coin.GetNext().GetTree());
    EXPECT_EQ(Str(CActionBlockRecord(take.GetNext().GetData()).GetActiveObject()), "s1/key");

    const CEnvironmentBlockRecord env(scene.GetFirstBlock(EBlockKind::Environment).GetData());
    EXPECT_EQ(env.GetBlockInputs().Get(1), G("O1"));
    EXPECT_EQ(env.GetFirstItemResponse().GetTree().GetKind(), uint32_t(kParallelCommand));

    const CAutoActionBlockRecord autoAction(scene.GetFirstBlock(EBlockKind::AutoAction).GetData());
    EXPECT_EQ(Str(autoAction.GetTree().GetName()), "stop_video");
    // The size of a leaf with one argument, though the count is 0.
    EXPECT_EQ(autoAction.GetTree().GetSize(), 300u);
    EXPECT_EQ(autoAction.GetTree().GetArguments().GetCount(), 0u);
    EXPECT_EQ(autoAction.GetUnblockInputs().Get(0), G("A2"));

    const CSceneBlockRecord toBox(scene.GetFirstBlock(EBlockKind::Scene).GetData());
    EXPECT_EQ(Str(toBox.GetScene()), "ms_box");
    // A missing tree and an empty one are different things: preopen is absent, while postopen
    // exists and has no children.
    EXPECT_FALSE(toBox.GetPreopenTree());
    EXPECT_EQ(toBox.GetPostopenTree().GetChildCount(), 0u);
    const CSceneBlockRecord back(toBox.GetNext().GetData());
    EXPECT_EQ(Str(back.GetPreopenTree().GetName()), "x");
    EXPECT_FALSE(back.GetPostopenTree());

    const CMinigameBlockRecord minigame(scene.GetFirstBlock(EBlockKind::Minigame).GetData());
    EXPECT_TRUE(minigame.GetId().IsEmpty());
    EXPECT_EQ(Str(minigame.GetMinigame()), "puzzle_pipes");
    EXPECT_EQ(minigame.GetArguments().GetIntByKey("size"), 4);
    EXPECT_STREQ(minigame.GetArguments().GetTextByKey("mode"), "hard");
    EXPECT_EQ(minigame.GetConditionInputs().Get(0), G("A1"));
    EXPECT_EQ(minigame.GetTree().GetArguments().GetInt(0), 1);

    const CSceneEventBlockRecord closing(scene.GetFirstBlock(EBlockKind::SceneEvent).GetData());
    EXPECT_FALSE(closing.ReactsToOpening());
    EXPECT_FALSE(closing.GetTree());
    const CSceneEventBlockRecord opening(closing.GetNext().GetData());
    EXPECT_TRUE(opening.ReactsToOpening());
    EXPECT_DOUBLE_EQ(opening.GetTree().GetArguments().GetFloat(0), 0.1);

    const CGroupBlockRecord group(scene.GetFirstBlock(EBlockKind::Group).GetData());
    EXPECT_EQ(group.GetMembers().GetCount(), 3u);
    // Ties the member list to the second action record, the block that was declared inside the
    // group's column.
    EXPECT_EQ(group.GetMembers().Get(0), CActionBlockRecord(take.GetNext().GetData()).GetGuid());
    const CCycleBlockRecord cycle(scene.GetFirstBlock(EBlockKind::Cycle).GetData());
    EXPECT_EQ(cycle.GetLoopInputs().Get(0), G("T1"));
    EXPECT_EQ(cycle.GetMembers().Get(0), G("O2"));
    const COrBlockRecord either(scene.GetFirstBlock(EBlockKind::Or).GetData());
    EXPECT_EQ(either.GetInputs().GetCount(), 2u);
    EXPECT_EQ(COrBlockRecord(either.GetNext().GetData()).GetGuid(), G("O2"));
}

TEST(ScriptImage, ArgumentsByPositionAndByKey)
{
    // The key n appears twice, at positions 0 and 2, so that reading by position and by key give
    // different answers.
    const Bytes leaf = Leaf("cmd", {{"n", "12abc"}, {"flag", "true"}, {"n", "-7"}, {"x", "2.75"}, {"f2", "TRUE"}});
    const CArgumentList args = CCommandRecord(leaf.data()).GetArguments();
    EXPECT_EQ(args.GetCount(), 5u);
    // Reading a number stops at the first character that does not belong to it, so "12abc" gives
    // 12.
    EXPECT_EQ(args.GetInt(0), 12);
    EXPECT_TRUE(args.GetBool(1));
    // Only the lower-case spelling counts as true.
    EXPECT_FALSE(args.GetBool(4));
    EXPECT_DOUBLE_EQ(args.GetFloat(3), 2.75);
    // Past the count: the empty text.
    EXPECT_STREQ(args.GetText(9), "");
    EXPECT_EQ(args.GetInt(9), 0);
    // The last of equal keys wins; keys are exact.
    EXPECT_EQ(args.GetIntByKey("n"), -7);
    EXPECT_TRUE(args.GetBoolByKey("flag"));
    EXPECT_EQ(args.FindValue("N"), nullptr);
    EXPECT_EQ(args.FindValue("missing"), nullptr);
    EXPECT_DOUBLE_EQ(args.GetFloatByKey("x"), 2.75);
    EXPECT_STREQ(args.GetTextByKey("missing"), "");
}

// The offset of a record inside the image.
size_t At(const Bytes& image, const uint8_t* record)
{
    // The record must point into this image's own buffer. The offset then also fits any copy of
    // the image.
    return size_t(record - image.data());
}

// Overwrites four bytes, lowest first, without changing the image's length. The caller must keep
// at + 4 within the image.
void Put(Bytes& image, size_t at, uint32_t value)
{
    const Bytes v = U32(value);
    std::memcpy(&image[at], v.data(), 4);
}

TEST_F(ScriptDatabaseFiles, DamagedImagesAreRefusedWholeWithTheReport)
{
    const Bytes good = ExpectedImage();
    ASSERT_TRUE(ValidateScriptImage(good.data(), good.size(), nullptr));
    // The views are taken from the undamaged image and turned into offsets once; these hold for
    // the copies because damage is applied to a fresh copy each time.
    const CQuestRecord quest(good.data() + 4);
    const CSceneRecord scene = quest.GetFirstScene();
    const CActionBlockRecord take(scene.GetFirstBlock(EBlockKind::Action).GetData());
    const size_t q = At(good, quest.GetData());
    const size_t s = At(good, scene.GetData());
    const size_t a = At(good, take.GetData());
    const size_t tree = At(good, take.GetCorrectTree().GetData());
    const size_t say = At(good, take.GetIncorrectTree().GetData());
    const size_t response = At(good, take.GetFirstItemResponse().GetData());
    const size_t toBox = At(good, scene.GetFirstBlock(EBlockKind::Scene).GetData());
    const size_t minigame = At(good, scene.GetFirstBlock(EBlockKind::Minigame).GetData());
    // The block's id follows the 8-byte guid and the 4-byte size. Within the text, the length is
    // at 0, the capacity at 2 and the hash at 4.
    const size_t id = a + 12;

    // The name appears in failure messages; the function changes one thing in the copy it is
    // given.
    struct Case
    {
        const char* Name;
        std::function<void(Bytes&)> Damage;
    };
    // The offsets follow the layouts. In the scene, 16 is where the environment blocks start and
    // 68 the number of or blocks; 80 would put the environment blocks on top of the action blocks.
    // In the action block, 300 counts the condition inputs: 0xFFFFFFF0 guids of 8 bytes, added to
    // 316 in 32 bits, would wrap round to 188 and seem to fit. A length of 88 leaves no room for
    // the terminator, and a length of 3 falls on the "e" of "take_key" where a zero is required.
    const Case cases[] = {
        {"magic of another version", [](Bytes& b) { b[3] = 2; }},
        {"cut short by a byte", [](Bytes& b) { b.pop_back(); }},
        {"bytes after the last quest", [](Bytes& b) { b.insert(b.end(), {1, 2, 3, 4}); }},
        {"quest record size 0", [&](Bytes& b) { Put(b, q + 104, 0); }},
        {"quest record past the image", [&](Bytes& b) { Put(b, q + 104, uint32_t(b.size())); }},
        {"scene record size 0", [&](Bytes& b) { Put(b, s + 76, 0); }},
        {"block record size 0", [&](Bytes& b) { Put(b, a + 8, 0); }},
        {"tree record size 0", [&](Bytes& b) { Put(b, tree, 0); }},
        {"item response size 0", [&](Bytes& b) { Put(b, response + 96, 0); }},
        {"kind offset outside the scene", [&](Bytes& b) { Put(b, s + 16, scene.GetSize() + 64); }},
        {"kind offset into the kind before", [&](Bytes& b) { Put(b, s + 16, 80); }},
        {"postopen offset outside its block", [&](Bytes& b) { Put(b, toBox + 312, 100000); }},
        {"guid count past the block", [&](Bytes& b) { Put(b, a + 300, 0xFFFFFFF0u); }},
        {"scene count past the quest", [&](Bytes& b) { Put(b, q + 96, 3); }},
        {"block count not the scenes' sum", [&](Bytes& b) { Put(b, q + 100, 14); }},
        {"block count of a kind past the scene", [&](Bytes& b) { Put(b, s + 68, 3); }},
        {"leaf argument count past its slots", [&](Bytes& b) { Put(b, say + 104, 4); }},
        {"leaf argument count short of its slots", [&](Bytes& b) { Put(b, say + 104, 2); }},
        {"minigame argument count past its block", [&](Bytes& b) { Put(b, minigame + 216, 1000); }},
        {"container child count past its size", [&](Bytes& b) { Put(b, tree + 8, 3); }},
        {"item response count past the block", [&](Bytes& b) { Put(b, a + 312, 3); }},
        {"text length at its capacity", [&](Bytes& b) { b[id] = 88; }},
        {"text without terminator", [&](Bytes& b) { b[id] = 3; }},
        {"text with a wrong hash", [&](Bytes& b) { b[id + 4] ^= 1; }},
        {"text of another capacity", [&](Bytes& b) { b[id + 2] = 87; }},
    };
    // The XML beside the cache is never compiled in place of it.
    m_Dir.Write("properties/quest.xml", kQuestXml);
    for (const Case& c : cases)
    {
        // A fresh copy for each case, so that damage does not add up and each refusal has a single
        // cause.
        Bytes image = good;
        c.Damage(image);
        const char* reason = nullptr;
        EXPECT_FALSE(ValidateScriptImage(image.data(), image.size(), &reason)) << c.Name;
        EXPECT_NE(reason, nullptr) << c.Name;
        WriteCache(image);
        // The same message is logged case after case, so the search must begin here; otherwise an
        // earlier case's report would satisfy it.
        m_Log.Mark();
        EXPECT_FALSE(m_Database.Load()) << c.Name;
        EXPECT_EQ(m_Database.GetImage(), nullptr) << c.Name;
        EXPECT_NE(m_Log.Since().find("message: quest_script.bindump has incompatible version."), std::string::npos)
            << c.Name;
    }

    // Every cut refuses the image, but at the end of the magic or of a quest.
    const size_t firstQuestEnd = 4 + quest.GetSize();
    // The header stores no count of quests, so an image that ends exactly after a quest is
    // complete in itself. The full size is left out of the loop because it was accepted at the top
    // of the test.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_EQ(ValidateScriptImage(good.data(), size, nullptr), size == 4 || size == firstQuestEnd) << size;
}

TEST(ScriptImage, TreesNestAtMostSixtyFourDeep)
{
    // A lone leaf has depth 1 and each pass wraps it once more, so depth 3 is a parallel around a
    // sequence around x. Odd passes put a sibling in front of the deeper child, so the check must
    // also follow a child that is not the first.
    const auto imageOfDepth = [](int depth) {
        Bytes tree = Leaf("x");
        for (int i = 1; i < depth; ++i)
            tree = (i % 2) ? Sequence({Leaf("y"), tree}) : Parallel({tree});
        // No unblock inputs, and a tree is present. The block goes in the third list because auto
        // action blocks are the third kind.
        const Bytes block = Block("T", "deep", Cat({U32(0), U32(1), tree}));
        return Image({Quest("Q", 1, {Scene("S", {{}, {}, {block}})})});
    };
    const Bytes deepest = imageOfDepth(kMaxTreeDepth);
    EXPECT_TRUE(ValidateScriptImage(deepest.data(), deepest.size(), nullptr));
    const Bytes tooDeep = imageOfDepth(kMaxTreeDepth + 1);
    const char* reason = nullptr;
    EXPECT_FALSE(ValidateScriptImage(tooDeep.data(), tooDeep.size(), &reason));
    // The exact text matters, as it shows that the refusal came from the depth and not from some
    // other mistake in the hand-built image.
    EXPECT_STREQ(reason, "a command tree nests too deeply");

    // The deepest tree the XML reader lets through still compiles to an image the checks accept.
    Bytes compiled;
    // Counts down from a depth expected to be too much for the XML reader. A document that fails
    // to load compiles to the 4-byte magic alone, so the first larger result belongs to the
    // deepest tree that gets through.
    int depth = 80;
    for (; depth > 0; --depth)
    {
        std::string tree = "<x/>";
        for (int i = 1; i < depth; ++i)
            tree = "<sequence>" + tree + "</sequence>";
        const std::string block = "<auto_action_block guid=\"T\"><commands>" + tree + "</commands></auto_action_block>";
        compiled = Compile(QuestXml(block));
        if (compiled.size() > 4)
            break;
    }
    // If no depth had worked, the loop would end at 0 and the bare magic would pass the check
    // below; this keeps the test from succeeding on an empty image.
    EXPECT_GT(depth, 50);
    EXPECT_TRUE(ValidateScriptImage(compiled.data(), compiled.size(), nullptr));
}

} // namespace
