// The quest image: the compiler against an independent writer of the
// layout, guid texts, the compiler's defaults, the walk by record sizes,
// and the checks that refuse a damaged image whole.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "qe/QuestCompiler.h"
#include "qe/QuestImage.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using namespace mw::test;

// Replaces four bytes in place, low byte first, without growing the image; the whole range must
// lie inside it.
void Patch(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// Adds the XML declaration when the text doesn't start with one, so tests can pass bare elements.
// A failed load is reported but does not stop the helper.
std::vector<uint8_t> Compile(std::string xml)
{
    if (xml.rfind("<?xml", 0) != 0)
        xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + xml;
    mw::core::CSettings document;
    EXPECT_TRUE(document.LoadXmlFromMemory(xml.data(), xml.size()));
    return qe::CompileQuestXml(document);
}

TEST(QuestImage, CompiledXmlIsTheLayoutByteForByte)
{
    const std::vector<QuestDesc> world = SampleQuestWorld();
    const std::vector<uint8_t> compiled = Compile(XmlOfQuests(world));
    const std::vector<uint8_t> expected = ImageOfQuests(world);
    // Sizes are compared first, so that the loop can't run past the shorter vector. The loop then
    // stops at the first differing byte, whose offset leads to the field that went wrong.
    ASSERT_EQ(compiled.size(), expected.size());
    for (size_t i = 0; i < compiled.size(); ++i)
        ASSERT_EQ(compiled[i], expected[i]) << "byte " << i;
    EXPECT_TRUE(qe::ValidateQuestImage(compiled.data(), compiled.size(), nullptr));
}

// The first character is the lowest digit, so "01" is 1 + (2 << 6) = 129. At the eleventh place
// only four bits are left: '+' is 63 but adds 15 << 60, and whatever follows is ignored.
TEST(QuestImage, GuidTextsDecodeBySixBitDigits)
{
    struct Case
    {
        const char* text;
        uint64_t guid;
    } cases[] = {
        {"", 0},
        {"1", 2},
        {"01", 1 + (2 << 6)},
        {"+", 63},
        {"/", 0},
        {"9", 10},
        {"A", 11},
        {"Z", 36},
        {"a", 37},
        {"z", 62},
        {"-", 0},
        {"++++++++++++++", ~uint64_t(0)},
        {"0000000000+", uint64_t(1) * 0x041041041041041ull | uint64_t(15) << 60},
        {"0000000000+zzz", uint64_t(1) * 0x041041041041041ull | uint64_t(15) << 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qe::ParseGuidText(c.text), c.guid) << "'" << c.text << "'";
}

// The compiler's reading of one attribute set, as one object's body field.
TEST(QuestImage, CompilerDefaults)
{
    // Wraps one element as the sole object of one scene of one quest, so its header sits at the
    // same offset in each image tested.
    auto objectOf = [](const std::string& element) {
        const std::string xml = "<q><Structure><quest id=\"Q\"><scene id=\"s\" guid=\"g\"/></quest></Structure>"
                                "<scene_content guid=\"g\"><objects>" +
                                element + "</objects></scene_content></q>";
        return Compile(xml);
    };
    const size_t header = 4 + qe::kQuestRecordBytes + qe::kSceneRecordBytes;
    // Body fields are written as 212 plus their offset, 212 being the size of the object header.
    // That holds because those elements have no hint, which would otherwise lie between header and
    // body. Header fields are used without the 212.
    struct Case
    {
        const char* element;
        // Offset from the header start and the u32 expected there.
        size_t at;
        uint32_t value;
    } cases[] = {
        {"<clip id=\"c\"/>", 212 + qe::field::kClipPlaying, 1},
        {"<clip id=\"c\" animation_flags=\"\"/>", 212 + qe::field::kClipPlaying, 0},
        {"<clip id=\"c\" animation_flags=\"6\"/>", 212 + qe::field::kClipPlaying, 0},
        {"<video id=\"v\"/>", 212 + qe::field::kVideoPlaying, 0},
        {"<video id=\"v\"/>", 212 + qe::field::kVideoLoop, 0},
        {"<video id=\"v\" animation_flags=\"2\"/>", 212 + qe::field::kVideoLoop, 1},
        {"<image id=\"i\" flip_h=\"TRUE\"/>", 212 + qe::field::kImageFlipH, 0},
        {"<image id=\"i\" flip_h=\"true\"/>", 212 + qe::field::kImageFlipH, 1},
        {"<image id=\"i\" hint=\"abcd\"/>", qe::field::kObjectHintLength, 8},
        {"<image id=\"i\" hint=\"abcde\"/>", qe::field::kObjectHintLength, 8},
        {"<image id=\"i\" hint=\"abc\"/>", qe::field::kObjectHintLength, 4},
        {"<image id=\"i\"/>", qe::field::kObjectHintLength, 0},
        {"<image id=\"i\" object_flags=\"5\"/>", qe::field::kObjectFlags, 5},
        {"<image id=\"i\" object_flags=\"\"/>", qe::field::kObjectFlags, 0},
        {"<image id=\"i\"/>", 212 + qe::field::kImageColor, 0},
        {"<picture id=\"p\"/>", qe::field::kObjectType, 0},
        {"<area id=\"a\"><point offset=\"1 2\"/><other/><point/></area>", 212 + qe::field::kAreaPointCount, 2},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> image = objectOf(c.element);
        // Stops the test before the read below could go past the end of an image that came out too
        // short.
        ASSERT_GE(image.size(), header + c.at + 4) << c.element;
        EXPECT_EQ(qe::ReadU32(image.data() + header + c.at), c.value) << c.element << " at " << c.at;
        EXPECT_TRUE(qe::ValidateQuestImage(image.data(), image.size(), nullptr)) << c.element;
    }
    // Ids are cut after their 87th character.
    const std::vector<uint8_t> image = objectOf("<image id=\"" + std::string(100, 'x') + "\"/>");
    // The id is the first field of the header, so the name can be read from the header's start.
    EXPECT_EQ(qe::ReadName(image.data() + header).Length(), 87);
}

// Walks an image by record sizes, counting the records of each level.
struct WalkCounts
{
    int quests = 0, scenes = 0, objects = 0;
    size_t end = 0;
};

// Moves the caller's cursor past exactly `count` records. Nested objects are counted too, but the
// step past a group relies on the group's own record size and not on where the recursion ended.
void WalkObjects(const uint8_t*& at, uint32_t count, WalkCounts& counts)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* header = at;
        ++counts.objects;
        if (qe::ReadU32(header + qe::field::kObjectType) == qe::ObjectTypeGroup)
        {
            // The recursion gets a cursor of its own, starting behind the group's size and child
            // count, so the outer one is left on the group's header.
            const uint8_t* children = qe::ObjectBody(header) + qe::kGroupBodyBytes;
            WalkObjects(children, qe::ReadU32(qe::ObjectBody(header) + qe::field::kGroupChildCount), counts);
        }
        at = header + qe::ObjectRecordBytes(header);
    }
}

TEST(QuestImage, WalkByRecordSizesVisitsEveryRecordOnceAndEndsAtTheEnd)
{
    const std::vector<uint8_t> image = Compile(XmlOfQuests(SampleQuestWorld()));
    WalkCounts counts;
    // The first quest record follows the 4 bytes of magic.
    size_t at = 4;
    while (at < image.size())
    {
        const uint8_t* quest = image.data() + at;
        ++counts.quests;
        const uint8_t* scene = quest + qe::kQuestRecordBytes;
        for (uint32_t s = 0; s < qe::ReadU32(quest + qe::field::kQuestSceneCount); ++s)
        {
            ++counts.scenes;
            const uint8_t* object = scene + qe::kSceneRecordBytes;
            WalkObjects(object, qe::ReadU32(scene + qe::field::kSceneObjectCount), counts);
            // After the scene's objects the cursor must stand exactly where the scene's own size
            // says it ends, which ties the object sizes to the scene size.
            EXPECT_EQ(object, scene + qe::ReadU32(scene + qe::field::kSceneRecordSize));
            scene += qe::ReadU32(scene + qe::field::kSceneRecordSize);
        }
        // A wrong quest size would either skip records or miss the end, and the checks on the
        // counts and the final position would fail.
        at += qe::ReadU32(quest + qe::field::kQuestRecordSize);
    }
    EXPECT_EQ(at, image.size());
    EXPECT_EQ(counts.quests, 2);
    EXPECT_EQ(counts.scenes, 3);
    // hall: group (key, __inv, inner (river2)), door, two clips, video, note; mini: door.
    EXPECT_EQ(counts.objects, 11);
}

// Each case changes one thing in an image that passes, and validation must refuse the whole image
// and give a reason.
TEST(QuestImage, DamagedImagesAreRefusedWhole)
{
    const std::vector<uint8_t> good = Compile(XmlOfQuests(SampleQuestWorld()));
    ASSERT_TRUE(qe::ValidateQuestImage(good.data(), good.size(), nullptr));
    // These offsets lead to the first record of each level: quest Level1, scene hall and object
    // key_group. The group's body directly follows its header because key_group has no hint.
    const size_t quest = 4;
    const size_t scene = quest + qe::kQuestRecordBytes;
    const size_t object = scene + qe::kSceneRecordBytes;
    const size_t groupBody = object + qe::kObjectHeaderBytes;
    // The values are picked against the sample world: Level1 has 3 scenes, so 4 is one too many;
    // hall has 6 records, so 7; key_group has 3 children, so 4. A scene size of 139 is one byte
    // short of the scene header alone.
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"other magic", [](auto& b) { b[3] = 3; }},
        {"cut in a quest header", [](auto& b) { b.resize(50); }},
        {"cut in the last record", [](auto& b) { b.pop_back(); }},
        {"quest record size 0", [&](auto& b) { Patch(b, quest + 100, 0); }},
        {"quest record size past the end", [&](auto& b) { Patch(b, quest + 100, 0xFFFFFFF0u); }},
        {"one scene more", [&](auto& b) { Patch(b, quest + 96, 4); }},
        {"scene record size short", [&](auto& b) { Patch(b, scene + 136, 139); }},
        {"one object more", [&](auto& b) { Patch(b, scene + 132, 7); }},
        {"group body size short", [&](auto& b) { Patch(b, groupBody, 4); }},
        {"group with a child more", [&](auto& b) { Patch(b, groupBody + 4, 4); }},
        {"unknown type", [&](auto& b) { Patch(b, object + 208, 9); }},
        {"hint length not a multiple of 4", [&](auto& b) { Patch(b, object + 204, 2); }},
        {"id length past its capacity", [&](auto& b) { b[quest] = 90; }},
        {"id without terminator", [&](auto& b) { b[quest + 8 + 6] = 'x'; }},
        {"id with a wrong hash", [&](auto& b) { b[quest + 4] ^= 1; }},
        {"id capacity other than 88", [&](auto& b) { b[quest + 2] = 87; }},
    };
    for (const Case& c : cases)
    {
        // A fresh copy for each case keeps the damage from adding up.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        // Starts as null, so the check below shows that the validator set it.
        const char* reason = nullptr;
        EXPECT_FALSE(qe::ValidateQuestImage(bytes.data(), bytes.size(), &reason)) << c.name;
        EXPECT_NE(reason, nullptr) << c.name;
    }
}

// A chain of groups n deep, each holding the next.
std::string NestedGroups(int depth)
{
    // Opens all the groups first and then closes them all, which leaves each one inside the one
    // before.
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<group id=\"g" + std::to_string(i) + "\">";
    for (int i = 0; i < depth; ++i)
        xml += "</group>";
    return "<q><Structure><quest id=\"Q\"><scene id=\"s\" guid=\"g\"/></quest></Structure>"
           "<scene_content guid=\"g\"><objects>" +
           xml + "</objects></scene_content></q>";
}

// Checks both sides of the limit: a chain of kMaxObjectNesting - 1 groups compiles and validates,
// and one more group is an error that leaves just the magic.
TEST(QuestImage, GroupsNestedTooDeepAreADataError)
{
    CLogCapture log;
    const std::vector<uint8_t> deepest = Compile(NestedGroups(qe::kMaxObjectNesting - 1));
    EXPECT_GT(deepest.size(), 4u);
    EXPECT_TRUE(qe::ValidateQuestImage(deepest.data(), deepest.size(), nullptr));

    const std::vector<uint8_t> refused = Compile(NestedGroups(qe::kMaxObjectNesting));
    EXPECT_EQ(refused.size(), 4u);
    EXPECT_TRUE(log.Contains("groups are nested more than")) << log.Text();

    // The same depth in a cache image is refused by its checks.
    QuestObjectDesc chain = GroupDesc("g", "", {});
    // The chain begins with one group and gains one on each pass, so it ends at kMaxObjectNesting
    // groups, the depth the compiler refused above. The writer in the fixtures has no limit, which
    // is what lets such an image be made.
    for (int i = 1; i < qe::kMaxObjectNesting; ++i)
        chain = GroupDesc("g", "", {chain});
    const std::vector<uint8_t> image = ImageOfQuests({QuestDesc{"Q", {QuestSceneDesc{"s", "g", 0, 1, 1, {}, {chain}, false}}}});
    const char* reason = nullptr;
    EXPECT_FALSE(qe::ValidateQuestImage(image.data(), image.size(), &reason));
    EXPECT_STREQ(reason, "groups are nested too deep");
}

// No piece of the output has a size limit of its own.
TEST(QuestImage, LongHintsAndAreasOfManyCornersCompile)
{
    // Each point's x is its own index, so the last point read back shows that none was lost or
    // moved.
    std::string points;
    for (int i = 0; i < 20000; ++i)
        points += "<point offset=\"" + std::to_string(i) + " 1\"/>";
    const std::string hint(200000, 'h');
    const std::vector<uint8_t> image =
        Compile("<q><Structure><quest id=\"Q\"><scene id=\"s\" guid=\"g\"/></quest></Structure>"
                "<scene_content guid=\"g\"><objects><area id=\"a\" hint=\"" +
                hint + "\">" + points + "</area></objects></scene_content></q>");
    ASSERT_TRUE(qe::ValidateQuestImage(image.data(), image.size(), nullptr));
    const uint8_t* header = image.data() + 4 + qe::kQuestRecordBytes + qe::kSceneRecordBytes;
    // 200000 is already a multiple of 4, so 4 more bytes are added to hold the terminating zero.
    EXPECT_EQ(qe::ReadU32(header + qe::field::kObjectHintLength), 200004u);
    EXPECT_EQ(qe::ReadU32(qe::ObjectBody(header) + qe::field::kAreaPointCount), 20000u);
    // Points take 8 bytes each, so the last of the 20000 starts at 8 * 19999, and its x must be
    // 19999. The body itself lies behind the long hint.
    EXPECT_EQ(qe::ReadF32(qe::ObjectBody(header) + qe::field::kAreaPoints + 8 * 19999), 19999.0f);
}

// Covers settings that were never loaded and a document whose structure has no quests. Both give a
// valid start of an image with no records, not an empty vector.
TEST(QuestImage, MissingOrUnreadableXmlGivesTheMagicOnly)
{
    mw::core::CSettings empty;
    EXPECT_EQ(qe::CompileQuestXml(empty).size(), 4u);
    EXPECT_EQ(Compile("<q><Structure/></q>").size(), 4u);
}

} // namespace
