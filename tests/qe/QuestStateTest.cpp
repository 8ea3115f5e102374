// A quest's saved state: what a save restores into a fresh quest, the
// order depths are saved in, states of other data refused whole with the
// live quest left as it was, and the bounds of the state buffers.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/ClipLibrary.h"
#include "core/Settings.h"
#include "qe/QuestCompiler.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/Quest.h"
#include "qe/QuestImage.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "tests/anim/ClipFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/QuestCompare.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;

// Two scenes: "hall" with a clip (a one-second template), a group of two
// areas and an area; "mini" with two areas.
std::vector<QuestSceneDesc> World()
{
    QuestObjectDesc lamp;
    lamp.Kind = "clip";
    lamp.Id = "lamp";
    lamp.Guid = "L";
    lamp.Resource = "second";
    lamp.W = 10, lamp.H = 10;
    lamp.AnimationFlags = 0;
    // The tests index by these positions: lamp, group and door are objects 0, 1 and 2 of scene 0
    // until a resort moves them.
    QuestSceneDesc hall = SceneOf("hall", {lamp, GroupDesc("group", "G", {AreaDesc("a1", "A1", {}), AreaDesc("a2", "A2", {})}),
                                           AreaDesc("door", "D", {})});
    QuestSceneDesc mini = SceneOf("mini", {AreaDesc("m1", "M1", {}), AreaDesc("m2", "M2", {})});
    mini.Flags = qe::SceneFlagMiniscene;
    return {hall, mini};
}

class QuestState : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Dir = new CTempDir();
        // The clip file is written and loaded while the working directory is the temporary one,
        // since it lies under a relative path there. The library is a singleton, so one load
        // serves the whole suite.
        CWorkingDir cwd(s_Dir->Path());
        ObjectDesc dot;
        dot.Type = 2;
        dot.Id = "dot";
        // The last key at 1000 is the end time that the restored lamp is checked against.
        dot.Keypoints = {KeyAt(0), KeyAt(1000)};
        ClipDesc second = NamedClip("second");
        second.W = second.H = 10;
        second.Objects = {dot};
        s_Dir->Write("properties/clips.xml", XmlClips({second}));
        ASSERT_TRUE(mw::misc::anim::CClipLibrary::GetInstance().Load());
    }
    static void TearDownTestSuite() { delete s_Dir; }

    std::unique_ptr<qe::CQuest> Fresh(const std::vector<QuestSceneDesc>& scenes)
    {
        // Each quest gets a database of its own, kept in the fixture so that it outlives the
        // quests in the test's local variables. Holding pointers keeps earlier databases in place
        // when the vector grows.
        m_Databases.push_back(std::make_unique<qe::CQuestDatabase>());
        return BuildQuest(*m_Databases.back(), scenes);
    }
    static std::vector<uint8_t> Save(qe::CQuest& quest)
    {
        qe::CStateWriter writer;
        // The buffer has exactly the size the quest announces, and the written length must equal
        // it. A field added to SaveState but not to GetStateSize makes the save fail; the reverse
        // leaves the length short.
        writer.Allocate(quest.GetStateSize());
        EXPECT_TRUE(quest.SaveState(writer));
        EXPECT_EQ(writer.GetLength(), quest.GetStateSize());
        return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
    }
    static std::vector<std::string> Order(const qe::CScene& scene)
    {
        std::vector<std::string> ids;
        for (const auto& object : scene.GetObjects())
            ids.push_back(IdText(object->GetId()));
        return ids;
    }

    static CTempDir* s_Dir;
    std::vector<std::unique_ptr<qe::CQuestDatabase>> m_Databases;
};

CTempDir* QuestState::s_Dir = nullptr;

TEST_F(QuestState, ASavedStateComesBackInAFreshQuest)
{
    auto live = Fresh(World());
    ASSERT_TRUE(live);
    qe::CScene& hall = *live->GetScene(0);
    // Two visits here and one in the other scene, so counts swapped between scenes would show.
    hall.OnEnter();
    hall.OnEnter();
    live->GetScene(1)->OnEnter();
    hall.FindObject(CFixedString88("door"))->SetDepth(3.0f);
    // No frame runs between this request and the save, so the new order has to come out of the
    // save without one. The door's 3 puts it ahead of lamp and group, whose depths are negative.
    hall.SetResort(true);
    hall.FindObject(CFixedString88("door"))->SetStateFlags(qe::StateHidden | qe::StateRemoved);
    auto& group = static_cast<qe::CGroupObject&>(*hall.FindObject(CFixedString88("group")));
    group.GetChildren()[1]->SetStateFlags(qe::StateNotClickable);
    auto& lamp = static_cast<qe::CClipObject&>(*hall.FindObject(CFixedString88("lamp")));
    lamp.Play();
    const std::vector<uint8_t> state = Save(*live);
    EXPECT_EQ(Order(hall), (std::vector<std::string>{"door", "lamp", "group"}));

    auto restored = Fresh(World());
    ASSERT_TRUE(restored);
    ASSERT_TRUE(restored->LoadState(state.data(), state.size()));
    const qe::CScene& back = *restored->GetScene(0);
    EXPECT_EQ(back.GetVisitCount(), 2u);
    EXPECT_EQ(restored->GetScene(1)->GetVisitCount(), 1u);
    EXPECT_EQ(Order(back), (std::vector<std::string>{"door", "lamp", "group"}));
    EXPECT_EQ(back.GetObjects()[0]->GetDepth(), 3.0f);
    EXPECT_EQ(back.GetObjects()[0]->GetStateFlags(), qe::StateHidden | qe::StateRemoved);
    const auto& backGroup = static_cast<const qe::CGroupObject&>(*back.GetObjects()[2]);
    EXPECT_EQ(backGroup.GetChildren()[1]->GetStateFlags(), qe::StateNotClickable);
    // The casts here and above rely on the restored order door, lamp, group; in the order the
    // quest is built with, index 1 would be the group.
    auto& backLamp = static_cast<qe::CClipObject&>(*back.GetObjects()[1]);
    EXPECT_TRUE(backLamp.IsPlaying());
    EXPECT_EQ(backLamp.GetClip().GetObjects()[0]->GetObjectTime(), 1000) << "a playing clip comes back at its end";
    // Saving again compares every saved byte, including fields that have no check of their own
    // above.
    EXPECT_EQ(Save(*restored), state);
}

TEST_F(QuestState, DepthsAreSavedInDepthOrder)
{
    auto quest = Fresh({SceneOf("s", {AreaDesc("first", "F", {}), AreaDesc("second", "S", {})})});
    ASSERT_TRUE(quest);
    auto pairsOf = [&] {
        const std::vector<uint8_t> state = Save(*quest);
        // Quest: scene count, scene guid; scene: count, visits; then the pairs.
        const uint8_t* pairs = state.data() + 4 + 8 + 8;
        // A pair takes 12 bytes, a 64-bit guid and a 32-bit depth. The first starts at byte 20 of
        // the state, so the second guid is at 32 and its depth at 40.
        return std::vector<std::pair<uint64_t, float>>{{qe::ReadU64(pairs), qe::ReadF32(pairs + 8)},
                                                       {qe::ReadU64(pairs + 12), qe::ReadF32(pairs + 20)}};
    };
    // Without a depth of their own, objects get -1, -2 and so on by position, and higher depths
    // are saved first.
    EXPECT_EQ(pairsOf(), (std::vector<std::pair<uint64_t, float>>{{GuidOf("F"), -1.0f}, {GuidOf("S"), -2.0f}}));
    qe::CScene& scene = *quest->GetScene(0);
    // Zero lies above the -1 of the other object, so the two pairs must change places.
    scene.GetObjects()[1]->SetDepth(0.0f);
    scene.SetResort(true);
    EXPECT_EQ(pairsOf(), (std::vector<std::pair<uint64_t, float>>{{GuidOf("S"), 0.0f}, {GuidOf("F"), -1.0f}}));
}

TEST_F(QuestState, AStateOfOtherDataIsRefusedWholeAndTheQuestStaysAsItWas)
{
    auto saved = Fresh(World());
    ASSERT_TRUE(saved);
    saved->GetScene(0)->OnEnter();
    saved->GetScene(0)->GetObjects()[2]->SetStateFlags(qe::StateHidden);
    const std::vector<uint8_t> good = Save(*saved);

    std::vector<QuestSceneDesc> reordered = World();
    // The same scenes swapped give a state of the same length, so a check of the total size alone
    // would not catch this case; the changed guid below is alike in that.
    std::swap(reordered[0], reordered[1]);
    std::vector<QuestSceneDesc> extra = World();
    extra[1].Objects.push_back(AreaDesc("m3", "M3", {}));
    std::vector<QuestSceneDesc> otherGuid = World();
    otherGuid[1].Objects[1].Guid = "XX";
    std::vector<QuestSceneDesc> biggerGroup = World();
    // Object 1 is the group. The scene still has three objects of its own, so the difference shows
    // only inside the group's state.
    biggerGroup[0].Objects[1].Children.push_back(AreaDesc("a3", "A3", {}));
    std::vector<QuestSceneDesc> otherQuest = {SceneOf("yard", {AreaDesc("well", "W", {})}),
                                              SceneOf("barn", {AreaDesc("hay", "Y", {})})};
    std::vector<QuestSceneDesc> oneScene = World();
    oneScene.pop_back();
    // The inner lambda copies bytes because it runs long after cut has returned.
    auto cut = [](size_t bytes) { return [bytes](std::vector<uint8_t>& s) { s.resize(bytes); }; };
    // The last scene's second pair names no object: m2 gets depth 0, stands before m1, and
    // the object states no longer come in its order.
    auto unknownPair = [](std::vector<uint8_t>& s) { s[s.size() - 2 * 12 - 12] ^= 0x55; };
    struct Case
    {
        const char* name;
        std::vector<QuestSceneDesc> data;
        // Null where intact bytes meet different data. The unknown pair is found from the end: two
        // area states of 12 bytes each, then the 12 bytes of the second pair, whose first guid
        // byte gets flipped.
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"another quest's scenes", otherQuest, nullptr},
        {"scenes in another order", reordered, nullptr},
        {"a scene with one object more", extra, nullptr},
        {"an object of another guid", otherGuid, nullptr},
        {"a group with a child more", biggerGroup, nullptr},
        {"one scene less", oneScene, nullptr},
        {"cut in the last object", World(), cut(good.size() - 1)},
        {"cut in a scene header", World(), cut(4 + 8 + 5)},
        {"empty", World(), cut(0)},
        {"a pair of an unknown guid", World(), unknownPair},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> state = good;
        // Calling an empty std::function would throw, hence the test.
        if (c.damage)
            c.damage(state);
        auto live = Fresh(c.data);
        ASSERT_TRUE(live) << c.name;
        live->GetScene(0)->OnEnter();
        // Depth 9 and the visit give the live quest values of its own to lose. Object 0 exists in
        // each data set and already stands first, so raising it needs no resort.
        live->GetScene(0)->GetObjects()[0]->SetDepth(9.0f);
        const std::vector<uint8_t> before = Save(*live);
        EXPECT_FALSE(live->LoadState(state.data(), state.size())) << c.name;
        // Several cases differ only in the last scene or the last byte. A loader that applied what
        // it read as it went would have changed scene 0 by then, and this comparison would show
        // it.
        EXPECT_EQ(Save(*live), before) << c.name;
        EXPECT_EQ(live->GetScene(0)->GetObjects()[0]->GetDepth(), 9.0f) << c.name;
    }
    // The same state loads into the data it was saved from.
    auto same = Fresh(World());
    // Without this check a loader that refuses everything would pass all the cases above.
    EXPECT_TRUE(same->LoadState(good.data(), good.size()));
}

// Objects without guids (all 0) between others: each takes its own saved depth back.
TEST_F(QuestState, ObjectsThatShareAGuidComeBackInTheirOrder)
{
    QuestObjectDesc plain = AreaDesc("plain", "", {});
    QuestObjectDesc group = GroupDesc("group", "", {AreaDesc("child", "C", {})});
    // Three objects share the empty guid, with a named one between them. If each took the first
    // saved pair of its guid, all three would get the group's depth and plain and other would move
    // ahead of named.
    auto quest = Fresh({SceneOf("s", {group, AreaDesc("named", "N", {}), plain, AreaDesc("other", "", {})})});
    ASSERT_TRUE(quest);
    const std::vector<uint8_t> state = Save(*quest);
    auto fresh = Fresh({SceneOf("s", {group, AreaDesc("named", "N", {}), plain, AreaDesc("other", "", {})})});
    ASSERT_TRUE(fresh->LoadState(state.data(), state.size()));
    EXPECT_EQ(Order(*fresh->GetScene(0)), (std::vector<std::string>{"group", "named", "plain", "other"}));
    EXPECT_EQ(Save(*fresh), state);
}

// The fuzzer's finding: a document whose scenes hold objects of one guid.
TEST_F(QuestState, TheSharedGuidFindingSavesAndLoadsBack)
{
    const std::string xml =
        ReadFileBytes(std::filesystem::path(MW_SOURCE_DIR) / "fuzz/seeds/qe_QuestXmlFuzz/regression-shared-guids.xml");
    // A missing or empty seed must fail here, as otherwise the loop below might find no quest and
    // the test would pass without checking anything.
    ASSERT_FALSE(xml.empty());
    mw::core::CSettings document;
    document.LoadXmlFromMemory(xml.data(), xml.size());
    const std::vector<uint8_t> image = qe::CompileQuestXml(document);
    qe::CQuestDatabase database;
    ASSERT_TRUE(database.LoadImage(image.data(), image.size()));
    // Quest records start at byte 4 and each holds its own size, which leads to the next one. A
    // record begins with the quest's name, which CreateQuest looks it up by.
    for (size_t at = 4; at < image.size(); at += qe::ReadU32(image.data() + at + qe::field::kQuestRecordSize))
    {
        auto quest = database.CreateQuest(qe::ReadName(image.data() + at), nullptr, nullptr);
        ASSERT_TRUE(quest);
        const std::vector<uint8_t> state = Save(*quest);
        // The state goes back into the quest that wrote it, so this checks that shared guids are
        // accepted, not that values are restored.
        EXPECT_TRUE(quest->LoadState(state.data(), state.size())) << IdText(quest->GetId());
    }
}

TEST(StateBuffers, WritesAndReadsStopAtTheirBoundsForGood)
{
    qe::CStateWriter writer;
    writer.WriteInt(1);
    EXPECT_TRUE(writer.Failed()) << "no buffer";
    writer.Allocate(16);
    EXPECT_FALSE(writer.Failed());
    writer.WriteInt(-2);
    writer.WriteFloat(1.5f);
    // The writes add up to 4 + 4 + 8 = 16 bytes, so the buffer is exactly full and not yet failed.
    // One more byte must fail and leave the length at 16.
    writer.WriteInt64(0x0102030405060708ull);
    EXPECT_EQ(writer.GetLength(), 16u);
    EXPECT_FALSE(writer.Failed());
    writer.WriteByte(9);
    EXPECT_TRUE(writer.Failed());
    EXPECT_EQ(writer.GetLength(), 16u);
    const std::vector<uint8_t> bytes(writer.GetData(), writer.GetData() + 16);
    writer.Reset();
    EXPECT_FALSE(writer.Failed());
    // Reset cleared both the failure and the length, so all 16 bytes are free again. The text
    // alone is longer than that, and a refused name must leave no partial bytes behind.
    writer.WriteString(CFixedString88("too long for what is left"));
    EXPECT_TRUE(writer.Failed());
    EXPECT_EQ(writer.GetLength(), 0u);

    qe::CStateReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(reader.ReadInt(), -2);
    EXPECT_EQ(reader.ReadFloat(), 1.5f);
    EXPECT_EQ(reader.GetRemaining(), 8u);
    // The 8 bytes left cannot hold a name, so the result is null and the position does not move.
    EXPECT_EQ(reader.ReadString(), nullptr);
    EXPECT_TRUE(reader.Failed());
    // Those 8 bytes would be enough for this read, so the 0 comes from the earlier failure and not
    // from the bounds.
    EXPECT_EQ(reader.ReadInt64(), 0u) << "a failed reader stays failed";
    EXPECT_EQ(reader.GetPosition(), 8u);

    qe::CStateWriter names;
    // Room for a name of 96 bytes and a bool of 4, with nothing to spare.
    names.Allocate(96 + 4);
    names.WriteString(CFixedString88("Level1"));
    names.WriteBool(true);
    qe::CStateReader back(names.GetData(), names.GetLength());
    EXPECT_EQ(IdText(*mw::core::CFixedString::FromImage(back.ReadString())), "Level1");
    EXPECT_TRUE(back.ReadBool());
    EXPECT_FALSE(back.Failed());
}

// A name that once held a longer text, cleared or given a shorter one,
// saves the same bytes as a fresh name of that text: nothing left over
// past its terminator reaches the save.
TEST(StateBuffers, ANameSavesNothingOfAnEarlierLongerText)
{
    const auto saved = [](const CFixedString88& name) {
        qe::CStateWriter writer;
        // The buffer takes one whole name, so the comparisons below cover the bytes after the
        // terminator as well.
        writer.Allocate(qe::CStateWriter::kNameBytes);
        writer.WriteString(name);
        return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
    };
    CFixedString88 reused("a recipe of a long and winding name");
    reused.Clear();
    EXPECT_EQ(saved(reused), saved(CFixedString88()));
    // Clear and a shorter Assign are separate ways to leave old text behind, so each is tried on a
    // name that held the long one.
    reused.Assign("a recipe of a long and winding name");
    reused.Assign("rust");
    EXPECT_EQ(saved(reused), saved(CFixedString88("rust")));
}

TEST_F(QuestState, ASaveThatDoesNotFitFails)
{
    auto quest = Fresh(World());
    ASSERT_TRUE(quest);
    qe::CStateWriter writer;
    // One byte too few lets nearly the whole save go through, so the failure must be reported even
    // when it comes at the very end.
    writer.Allocate(quest->GetStateSize() - 1);
    EXPECT_FALSE(quest->SaveState(writer));
    EXPECT_TRUE(writer.Failed());
    // Where the length stops depends on the write that failed; the rule is only that it stays
    // within the buffer.
    EXPECT_LE(writer.GetLength(), quest->GetStateSize() - 1);
}

} // namespace
