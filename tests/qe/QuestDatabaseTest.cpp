// The quest database: the cache and the XML build the same world, a refused
// cache leaves the database empty with the report, and quests find their
// scenes and objects, hand out placeholders and size their state.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ResourceFileSystem.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/VideoObject.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/QuestCompare.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;

// The iterator range keeps embedded zero bytes, which an image is full of; going through a C
// string would cut it at the first one.
std::string Bytes(const std::vector<uint8_t>& image)
{
    return std::string(image.begin(), image.end());
}

// A database loaded in a folder holding the given files.
class CLoadedDatabase
{
public:
    // An empty string means the file is not written at all, so a test chooses whether the cache,
    // the XML, both or neither is present. An empty file therefore can't be set up through this
    // class.
    CLoadedDatabase(const std::string& cache, const std::string& xml)
    {
        if (!cache.empty())
            m_Dir.Write(qe::CQuestDatabase::kCachePath, cache);
        if (!xml.empty())
            m_Dir.Write(qe::CQuestDatabase::kXmlPath, xml);
        // The guard lives until the constructor returns, so Load has to run inside this body to
        // see the folder just filled.
        CWorkingDir cwd(m_Dir.Path());
        database.Load();
    }
    // Declared before m_Dir, so it is destroyed after it. The tests query it only once Load has
    // finished with the folder.
    qe::CQuestDatabase database;

private:
    CTempDir m_Dir;
};

// Loads one world three ways and compares the resulting quests. Agreement alone would not catch an
// error common to both routes, so the second half checks fixed values from SampleQuestWorld on the
// XML-built quest.
TEST(QuestDatabase, CacheAndXmlBuildTheSameWorld)
{
    const auto world = SampleQuestWorld();
    CLoadedDatabase fromCache(Bytes(ImageOfQuests(world)), "");
    CLoadedDatabase fromXml("", XmlOfQuests(world));
    // With both files the cache is taken and the XML never read.
    CLoadedDatabase both(Bytes(ImageOfQuests(world)), "<not xml");
    for (const qe::CQuestDatabase* database : {&fromCache.database, &fromXml.database, &both.database})
        EXPECT_EQ(database->GetQuestCount(), 2u);
    for (const char* id : {"Level1", "Progress"})
    {
        // The quest from the cache is the reference for the other two. If both comparisons hold,
        // the XML quest and the one loaded with both files agree as well.
        auto a = fromCache.database.CreateQuest(CFixedString88(id), nullptr, nullptr);
        auto b = fromXml.database.CreateQuest(CFixedString88(id), nullptr, nullptr);
        auto c = both.database.CreateQuest(CFixedString88(id), nullptr, nullptr);
        // ASSERT, not EXPECT, because the pointers are dereferenced next.
        ASSERT_TRUE(a && b && c) << id;
        ExpectSameQuest(*a, *b);
        ExpectSameQuest(*a, *c);
    }
    // Three scenes are expected although "mini" is written inside a quest-level group in the XML,
    // so the group must not hide or reorder it: hall is 0, mini is 1, empty is 2.
    auto level = fromXml.database.CreateQuest(CFixedString88("Level1"), nullptr, nullptr);
    ASSERT_EQ(level->GetSceneCount(), 3u);
    const qe::CScene& hall = *level->GetScene(0);
    EXPECT_EQ(hall.GetWidth(), 2400);
    EXPECT_EQ(hall.GetWorkArea().x, 240);
    // The note element makes no object; the first record is the front-most.
    ASSERT_EQ(hall.GetObjectCount(), 5u);
    EXPECT_EQ(IdText(hall.GetObjects()[0]->GetId()), "key_group");
    // Depth follows the record's position as -(index + 1): record 0 gives -1 and record 4 gives
    // -5.
    EXPECT_EQ(hall.GetObjects()[0]->GetDepth(), -1.0f);
    EXPECT_EQ(hall.GetObjects()[4]->GetDepth(), -5.0f);
    // These static_casts are unchecked and rely on the record order of hall: key_group, door,
    // lamp, lamp_off, river. Reordering the objects in SampleQuestWorld means changing the indices
    // here too.
    const auto& group = static_cast<const qe::CGroupObject&>(*hall.GetObjects()[0]);
    ASSERT_EQ(group.GetChildCount(), 3u);
    EXPECT_STREQ(group.GetChildren()[0]->GetHint(), "$123");
    EXPECT_EQ(group.GetChildren()[0]->GetStateFlags(), 3);
    // The fixture writes "#128 10 20 30", alpha first, while CColor takes alpha last.
    EXPECT_EQ(static_cast<const qe::CImageObject&>(*group.GetChildren()[0]).GetColor(),
              (mw::graphics::CColor{10, 20, 30, 128}));
    const auto& lamp = static_cast<const qe::CClipObject&>(*hall.GetObjects()[2]);
    const auto& lampOff = static_cast<const qe::CClipObject&>(*hall.GetObjects()[3]);
    // lamp has no animation_flags attribute, and a clip then plays by default. lamp_off has the
    // value 2, whose bit 0 is clear, so it stands still.
    EXPECT_TRUE(lamp.IsPlaying());
    EXPECT_FALSE(lampOff.IsPlaying());
    const auto& river = static_cast<const qe::CVideoObject&>(*hall.GetObjects()[4]);
    EXPECT_TRUE(river.IsLooping());
    // The comparison is exact, so any further bit in the flags fails it. The loop setting, given
    // by bit 1 of the fixture's value 3, is asked for separately above.
    EXPECT_EQ(river.GetVideoFlags(), qe::CVideoObject::kTranslucent | qe::CVideoObject::kPlaying);
    EXPECT_TRUE(level->GetScene(1)->HasFlag(qe::SceneFlagMiniscene));
}

// Tries two kinds of refusal: a version the reader does not support, and a supported version whose
// records run past the end of the data.
TEST(QuestDatabase, ARefusedCacheLeavesTheDatabaseEmptyWithTheReport)
{
    const auto world = SampleQuestWorld();
    std::vector<uint8_t> otherVersion = ImageOfQuests(world);
    // The magic is stored low byte first, so byte 3 is its top byte and holds the version:
    // 0x02545351 becomes 51 53 54 02.
    otherVersion[3] = 7;
    std::vector<uint8_t> cut = ImageOfQuests(world);
    // Cutting the tail leaves the first four bytes alone, so the report still names version 2 on
    // both sides although the image is refused.
    cut.resize(cut.size() - 10);
    for (const auto& [bytes, version] : {std::pair{otherVersion, 7}, std::pair{cut, 2}})
    {
        // The capture has to exist before the database is loaded, since the report is written
        // during Load.
        CLogCapture log;
        // The XML beside it is not tried.
        CLoadedDatabase loaded(Bytes(bytes), XmlOfQuests(world));
        // Level1 is present in the XML as well, so a null quest here also shows that the XML was
        // not used as a fallback.
        EXPECT_EQ(loaded.database.GetQuestCount(), 0u);
        EXPECT_EQ(loaded.database.GetImage(), nullptr);
        EXPECT_EQ(loaded.database.CreateQuest(CFixedString88("Level1"), nullptr, nullptr), nullptr);
        EXPECT_TRUE(log.Contains("quest.bindump is corrupted or has incompatible version.Supported version 2, "
                                 "version in bindump " +
                                 std::to_string(version) + "."))
            << log.Text();
    }
    // Neither file: only the magic, no quests.
    CLoadedDatabase nothing("", "");
    // This differs from a refusal, where GetImage is null: with no files there is an image, just
    // one without records.
    EXPECT_EQ(nothing.database.GetImageSize(), 4u);
    EXPECT_EQ(nothing.database.GetQuestCount(), 0u);
}

// The two quests differ in the id of their scene, which tells which record was used. The last
// check shows that ids are matched with regard to case.
TEST(QuestDatabase, TheFirstOfTwoQuestsOfOneIdIsBuilt)
{
    QuestDesc first{"Q", {QuestSceneDesc{"first", "a", 0, 1, 1, {0, 0, 1, 1}, {}, false}}};
    QuestDesc second{"Q", {QuestSceneDesc{"second", "b", 0, 1, 1, {0, 0, 1, 1}, {}, false}}};
    qe::CQuestDatabase database;
    const auto image = ImageOfQuests({first, second});
    ASSERT_TRUE(database.LoadImage(image.data(), image.size()));
    auto quest = database.CreateQuest(CFixedString88("Q"), nullptr, nullptr);
    ASSERT_TRUE(quest);
    EXPECT_EQ(IdText(quest->GetScene(0)->GetId()), "first");
    EXPECT_EQ(database.CreateQuest(CFixedString88("q"), nullptr, nullptr), nullptr);
}

// Two scenes, each of 3 plain objects and a group of 2.
std::unique_ptr<qe::CQuest> SmallQuest(qe::CQuestDatabase& database, qe::CSavableState* savable = nullptr)
{
    // Both scenes use the same object ids, so a lookup that ignored the scene would be caught. The
    // guid prefix keeps the guids apart: "A1" to "A6" and "B1" to "B6". The id "a/b" holds a slash
    // on purpose, for the path lookups.
    auto sceneOf = [](const std::string& id, const std::string& guid, uint32_t flags) {
        QuestSceneDesc s{id, guid, flags, 1920, 1080, {0, 0, 1920, 1080}, {}, false};
        s.Objects = {ImageDesc("a", guid + "1", "", 0, 0, 1, 1), AreaDesc("b", guid + "2", {}),
                     ImageDesc("a/b", guid + "3", "", 0, 0, 1, 1),
                     GroupDesc("g", guid + "4", {ImageDesc("c1", guid + "5", "", 0, 0, 1, 1),
                                                 ImageDesc("c2", guid + "6", "", 0, 0, 1, 1)})};
        return s;
    };
    // Scene "two" carries flag 1 and "one" carries none, which is what makes "two" the placeholder
    // scene in the typed lookup test.
    const auto image = ImageOfQuests({QuestDesc{"Q", {sceneOf("one", "A", 0), sceneOf("two", "B", 1)}}});
    // ASSERT can't be used in a function that returns a value, so callers check the returned
    // pointer themselves.
    EXPECT_TRUE(database.LoadImage(image.data(), image.size()));
    return database.CreateQuest(CFixedString88("Q"), nullptr, savable);
}

TEST(Quest, FindsScenesAndObjectsByPath)
{
    qe::CQuestDatabase database;
    auto quest = SmallQuest(database);
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->FindScene(CFixedString88("two")), quest->GetScene(1));
    EXPECT_EQ(quest->FindScene(CFixedString88("three")), nullptr);
    EXPECT_EQ(quest->FindSceneByGuid(GuidOf("B")), quest->GetScene(1));
    EXPECT_EQ(quest->FindSceneByGuid(12345), nullptr);
    // The scene name ends at the first slash and the rest is the object id, slashes included:
    // "one/a/b" finds "a/b" in "one". A path lacking either part finds nothing, and "one/c1" fails
    // because c1 is a child of the group, not an object of the scene itself.
    struct Case
    {
        const char* path;
        const char* found;
    } cases[] = {
        {"one/a", "a"},      {"two/b", "b"},   {"one/a/b", "a/b"}, {"one", nullptr},
        {"one/", nullptr},   {"/a", nullptr},  {"one/c1", nullptr}, {"three/a", nullptr},
    };
    for (const Case& c : cases)
    {
        qe::CSceneObject* object = quest->FindObjectByPath(CFixedString88(c.path));
        // A null object becomes "(none)", so misses and hits go through one string comparison and
        // a failure prints a readable name.
        EXPECT_EQ(object ? IdText(object->GetId()) : "(none)", c.found ? c.found : "(none)") << c.path;
    }
    EXPECT_EQ(IdText(quest->GetScene(0)->FindObject(CFixedString88("a"))->GetPath()), "one/a");
}

// Both scenes have the same make-up, so they add the same amount: 8 + 72 + 12 + 16 + 24 = 132
// each, and 4 + 16 + 264 = 284. Changing the objects in SmallQuest changes this number.
TEST(Quest, StateSizeIsTheSumOfItsScenes)
{
    qe::CQuestDatabase database;
    auto quest = SmallQuest(database);
    ASSERT_TRUE(quest);
    // 4 + 2 x 8 + 2 x (8 + 3 x 24 + 12 + 16 + 2 x 12).
    EXPECT_EQ(quest->GetStateSize(), 284u);
    EXPECT_FALSE(quest->IsScriptRunning());
    EXPECT_EQ(quest->GetScripts(), nullptr);
}

// A lookup by type never has to return null to its caller: on a miss it gives the shared
// placeholder of that type. The Get forms also log the miss, while the TryGet forms return false
// silently.
TEST(Quest, TypedLookupsReportAndHandOutPlaceholders)
{
    qe::CQuestDatabase database;
    auto quest = SmallQuest(database);
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->GetPlaceholderScene(), quest->GetScene(1));
    const qe::CPlaceholderObjects& placeholders = *quest->GetPlaceholders();
    qe::CScene& scene = *quest->GetScene(0);
    CLogCapture log;
    EXPECT_EQ(scene.GetImageObject(CFixedString88("a")), scene.FindObject(CFixedString88("a")));
    EXPECT_FALSE(log.Contains("Can't find object"));

    // "a" exists but is an image, so a wrong type counts as a miss just like an unknown id.
    EXPECT_EQ(scene.GetGroupObject(CFixedString88("a")), placeholders.GetGroup());
    EXPECT_TRUE(log.Contains("Can't find object or object has different type.\nId: 'a'  Type: 'Group'  Scene: 'one'."))
        << log.Text();
    EXPECT_EQ(scene.GetVideoObject(CFixedString88("none")), placeholders.GetVideo());
    EXPECT_TRUE(log.Contains("Id: 'none'  Type: 'Video'  Scene: 'one'."));

    // The lookups above have already logged misses, so the silence of the TryGet calls can be
    // checked only on the text written after this mark.
    log.Mark();
    qe::CAreaObject* area = nullptr;
    EXPECT_FALSE(scene.TryGetAreaObject(CFixedString88("a"), area));
    // The output pointer is set even when the call returns false, so the result must be judged by
    // the return value and not by a null test.
    EXPECT_EQ(area, placeholders.GetArea());
    EXPECT_TRUE(scene.TryGetAreaObject(CFixedString88("b"), area));
    EXPECT_EQ(area, scene.FindObject(CFixedString88("b")));
    EXPECT_EQ(log.Since().find("Can't find"), std::string::npos);

    auto* group = scene.GetGroupObject(CFixedString88("g"));
    ASSERT_NE(group, placeholders.GetGroup());
    // A group searches its own children, which the scene's lookup does not reach.
    EXPECT_EQ(group->GetImageObject(CFixedString88("c2")), group->GetChildren()[1].get());
    EXPECT_EQ(group->GetClipObject(CFixedString88("c2")), placeholders.GetClip());
    // For a lookup inside a group the report puts the group's id in the "Scene" place.
    EXPECT_TRUE(log.Contains("Id: 'c2'  Type: 'Clip'  Scene: 'g'."));
    qe::CVideoObject* video = nullptr;
    EXPECT_FALSE(group->TryGetVideoObject(CFixedString88("c1"), video));
    EXPECT_EQ(video, placeholders.GetVideo());
    // Placeholders are plain: no record, never hit.
    EXPECT_EQ(placeholders.GetImage()->GetGuid(), 0u);
    EXPECT_TRUE(placeholders.GetImage()->GetId().IsEmpty());
    EXPECT_FALSE(placeholders.GetArea()->HitTest(0, 0));
}

// Counts the calls, so the test can tell exactly when the quest asks for serialising.
class CCountingSavable : public qe::CSavableState
{
public:
    bool Serialize() override
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

TEST(Quest, IdleScriptsSerialiseTheSavableState)
{
    qe::CQuestDatabase database;
    // Declared before the quest and so destroyed after it, because the quest keeps the pointer, as
    // GetSavableState shows.
    CCountingSavable savable;
    auto quest = SmallQuest(database, &savable);
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->GetSavableState(), &savable);
    quest->OnScriptsIdle();
    EXPECT_EQ(savable.calls, 1);
    // Starting scripts, updating and showing the overlay must leave the count at 1; OnScriptsIdle
    // alone raised it.
    quest->StartScripts();
    quest->Update();
    quest->SetOverlayVisible(true);
    EXPECT_EQ(savable.calls, 1);
}

} // namespace
