/*
 * Runs the clip library in a temporary folder against clips made from the fixtures' descriptions.
 * A description goes out both as XML for the library to compile and as a binary cache made by the
 * fixtures, so two separately built images can be compared byte for byte. Each load goes through
 * m_Library, which reads relative to the current folder, so a test places or removes files first,
 * then calls Load, then looks up records. Later tests feed misplaced, surplus, oversized and
 * cut-off XML, and the last one damages a good cache in one place at a time and expects both
 * validation and loading to refuse it.
 */
#include "anim/ClipLibrary.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/anim/ClipFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/TempDir.h"

using mw::misc::anim::CClipLibrary;
using mw::misc::anim::ClipTemplate;
using mw::misc::anim::ObjectTemplate;
using mw::test::ClipDesc;
using mw::test::KeyAt;
using mw::test::NamedClip;
using mw::test::ObjectDesc;

namespace
{

// Goes through a string because the fixture's Write takes one. The iterator range keeps zero
// bytes, which a conversion from a C string would stop at.
std::string AsText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Takes a copy, so the result stays comparable after the library has loaded something else.
std::vector<uint8_t> ImageOf(const CClipLibrary& library)
{
    return std::vector<uint8_t>(library.GetImage(), library.GetImage() + library.GetSize());
}

// Builds the fixed string the lookup compares with. The result points at a record in the library's
// own image, so look the clip up again after another Load.
const ClipTemplate* Find(const CClipLibrary& library, const char* name)
{
    mw::core::CFixedString88 key(name);
    return library.FindClip(key);
}

// Collects pointers, not copies: an object's keypoints, sound points and names lie behind it
// within its Size, and a copied header would be cut off from them.
std::vector<const ObjectTemplate*> Objects(const ClipTemplate& clip)
{
    std::vector<const ObjectTemplate*> list;
    mw::misc::anim::ForEachObject(clip, [&](const ObjectTemplate& o) { list.push_back(&o); });
    return list;
}

// The quad is four x, y pairs, here the corners (0, 0), (64, 0), (64, 32) and (0, 32). Only the
// four non-zero values are set, so the rest rely on the description starting at zero.
ObjectDesc Object(uint32_t type, const char* id, const char* resource = "")
{
    ObjectDesc o;
    o.Type = type;
    o.Id = id;
    o.Resource = resource;
    o.Quad[2] = o.Quad[4] = 64;
    o.Quad[5] = o.Quad[7] = 32;
    return o;
}

// NamedClip supplies the defaults, and the placement is then overwritten, so a clip with a given
// size still has valid values everywhere else.
ClipDesc Clip(const char* id, float x, float y, float w, float h)
{
    ClipDesc clip = NamedClip(id, x);
    clip.Y = y;
    clip.W = w;
    clip.H = h;
    return clip;
}

// Clips using every object kind, repeat mode and direction, sound points
// (timed and continuous), keypoint names and path points.
std::vector<ClipDesc> DemoClips()
{
    // The route comes first in this clip and the image object names it through Path, so the clip
    // covers a reference from one object to another.
    ClipDesc flight = Clip("fairy_flight", 10, 20, 300, 200);
    flight.Absolute = true;
    ObjectDesc path = Object(1, "route");
    path.Closed = true;
    // The third pair of each point is its anchor: the last point's anchor is (1.0, 0.5), which the
    // cache test reads back as Anchor.y.
    path.Points = {{{0.1f, 0.2f}, {0.3f, 0.4f}, {0.0f, 0.5f}},
                   {{0.5f, 0.1f}, {0.6f, 0.1f}, {0.5f, 0.0f}},
                   {{0.9f, 0.8f}, {1.0f, 0.9f}, {1.0f, 0.5f}}};
    ObjectDesc fairy = Object(2, "fairy", "flame");
    fairy.Path = "route";
    fairy.Snap = true;
    fairy.Repeat = 1;
    // Alpha is the top byte: 0x80FF4020 becomes red 255, green 64, blue 32, alpha 128 in the
    // compiled record.
    fairy.Argb = 0x80FF4020;
    fairy.Keypoints = {KeyAt(0), KeyAt(1500, 5, 6), KeyAt(3000)};
    fairy.Keypoints[0].Quad[2] = fairy.Keypoints[0].Quad[4] = 64;
    fairy.Keypoints[0].Argb = 0xFFFFFFFF;
    fairy.Keypoints[0].Interpolate = fairy.Keypoints[1].Interpolate = true;
    fairy.Keypoints[1].K = 0.5f;
    fairy.Keypoints[1].Rotation = 1.25f;
    fairy.Keypoints[1].Flip = 1;
    fairy.Keypoints[2].K = 1;
    fairy.Keypoints[2].Rotation = 6.25f;
    fairy.Keypoints[2].Argb = 0x00FFFFFF;
    fairy.Keypoints[2].Flip = 3;
    // A time of -1 marks the continuous sound, while 0 is an ordinary time at the start. Both must
    // survive compiling unchanged.
    fairy.Sounds = {{0, "wing_flap"}, {-1, "hum"}};
    fairy.Names = {{1500, "halfway"}};
    flight.Objects = {path, fairy};

    ClipDesc candle = Clip("candle", 0, 0, 128, 256);
    ObjectDesc label = Object(5, "label", "main_font");
    label.TextFlags = 0x1492;
    label.Bounds[2] = 100;
    label.Bounds[3] = 20;
    label.Background = "panel_body";
    label.BackgroundArgb = 0xC0102030;
    label.Insets[0] = label.Insets[1] = 4;
    // The two escaped bytes are one UTF-8 character. They have to pass through XML and the cache
    // untouched, which the read-back of this text compares byte by byte.
    label.Text = "Zaubertr\xC3\xA4nke";
    label.Repeat = 2;
    label.Direction = 1;
    label.Keypoints = {KeyAt(0, 1, 2), KeyAt(800, 3, 4)};
    label.Keypoints[1].Argb = 0xFF000000;
    label.Keypoints[1].Interpolate = true;
    ObjectDesc flame = Object(2, "flame", "flame_pingpong");
    flame.Additive = true;
    flame.Flip = 2;
    flame.UserFlags = 9;
    candle.Objects = {label, flame};

    ClipDesc burst = Clip("sparkle_burst", -50, -50, 100, 100);
    ObjectDesc sparks = Object(3, "sparks", "sparkle");
    sparks.PreRun = 500;
    sparks.Attached = true;
    sparks.Scale = true;
    sparks.Rotation = -0.5f;
    sparks.Keypoints = {KeyAt(0), KeyAt(400), KeyAt(900)};
    sparks.Keypoints[0].UserFlags = 1;
    sparks.Keypoints[1].UserFlags = 4;
    sparks.Keypoints[2].UserFlags = 2;
    sparks.Sounds = {{400, "sparkle"}};
    burst.Objects = {sparks};

    ClipDesc nested = Clip("nested_candle", 0, 0, 128, 256);
    ObjectDesc inner = Object(4, "inner", "candle");
    ObjectDesc hidden = Object(2, "hidden", "checker");
    hidden.Visible = false;
    nested.Objects = {inner, hidden};

    // A clip without objects is the smallest template, and walking it must yield nothing.
    const ClipDesc empty = NamedClip("empty");
    // The ids are not in alphabetical order here, yet both ways of building the image must end in
    // the same directory order, since validation refuses a directory whose names are swapped.
    return {flight, candle, burst, nested, empty};
}

// Runs each test in a fresh folder with the log opened there.
class ClipLibraryFiles : public testing::Test
{
protected:
    ClipLibraryFiles() : m_Cwd(m_Dir.Path()) {}

    // Paths are relative to the temporary folder, which is also the current folder, so the library
    // finds the files under the same relative names.
    void Write(const std::string& path, const std::string& bytes) { m_Dir.Write(path, bytes); }
    void Remove(const std::string& path) { std::filesystem::remove(m_Dir.Path() / path); }
    void WriteCache(const std::vector<uint8_t>& image) { Write("properties/clips.bindump", AsText(image)); }

    // The declaration order matters: m_Cwd is built from m_Dir.Path(), and the log must open after
    // the folder has changed. Destruction runs the other way, so the library goes first and the
    // folder last.
    mw::test::CTempDir m_Dir;
    mw::test::CWorkingDir m_Cwd;
    mw::test::CLogCapture m_Log;
    CClipLibrary m_Library;
};

TEST_F(ClipLibraryFiles, CacheAndXmlGiveTheSameImage)
{
    const std::vector<ClipDesc> clips = DemoClips();
    // The expected bytes come from the fixture's writer, not from the library, so a layout mistake
    // in the compiler cannot confirm itself.
    const std::vector<uint8_t> expected = mw::test::WriteClipCache(clips);

    Write("properties/clips.xml", mw::test::XmlClips(clips));
    ASSERT_TRUE(m_Library.Load());
    EXPECT_EQ(ImageOf(m_Library), expected);
    EXPECT_TRUE(CClipLibrary::ValidateImage(m_Library.GetImage(), m_Library.GetSize()));
    EXPECT_TRUE(m_Log.Contains("[anim][1]: Clips loaded"));

    // Without the XML the second load can draw on nothing but the cache, so equal bytes show that
    // the cache is taken over unaltered.
    Remove("properties/clips.xml");
    WriteCache(expected);
    ASSERT_TRUE(m_Library.Load());
    EXPECT_EQ(ImageOf(m_Library), expected);
    ASSERT_EQ(m_Library.GetCount(), clips.size());

    // The records read in place hold what the descriptions gave.
    const ClipTemplate* flight = Find(m_Library, "fairy_flight");
    ASSERT_NE(flight, nullptr);
    EXPECT_TRUE(flight->IsAbsoluteTransform());
    EXPECT_FLOAT_EQ(flight->Width, 300);
    const auto flightObjects = Objects(*flight);
    ASSERT_EQ(flightObjects.size(), 2u);
    EXPECT_EQ(flightObjects[0]->PathPointCount(), 3u);
    EXPECT_FLOAT_EQ(flightObjects[0]->PathPoints()[2].Anchor.y, 0.5f);
    const ObjectTemplate& fairy = *flightObjects[1];
    EXPECT_STREQ(fairy.Image().Surface.c_str(), "flame");
    EXPECT_EQ(fairy.Color, (mw::graphics::CColor{255, 64, 32, 128}));
    ASSERT_EQ(fairy.KeypointCount, 3);
    EXPECT_EQ(fairy.Keypoints()[1].Time, 1500);
    EXPECT_EQ(fairy.Keypoints()[1].Color, (mw::graphics::CColor{0, 0, 0, 0})); // no colour given
    EXPECT_EQ(fairy.SoundPoints()[1].Time, -1);
    EXPECT_STREQ(fairy.KeypointNames()[0].Name.c_str(), "halfway");

    // The vector from Objects is gone after this statement, but the reference stays good because
    // it refers to the record in the image, not to the vector's element.
    const ObjectTemplate& sparks = *Objects(*Find(m_Library, "sparkle_burst"))[0];
    EXPECT_EQ(sparks.Particle().PreRun, 500);
    EXPECT_EQ(sparks.Particle().Attached, 1);
    const ObjectTemplate& label = *Objects(*Find(m_Library, "candle"))[0];
    EXPECT_STREQ(static_cast<const char*>(label.Text().Text().RawChars()), "Zaubertr\xC3\xA4nke");
    EXPECT_EQ(Objects(*Find(m_Library, "empty")).size(), 0u);
}

// Checks the last source in the order of preference. Two files define the id "shared", so the test
// also shows what happens to duplicates.
TEST_F(ClipLibraryFiles, WithoutCacheAndClipsXmlEveryClipFileButGroupsAndStateIsCompiled)
{
    const ClipDesc one = NamedClip("one", 1);
    const ClipDesc sharedA = NamedClip("shared", 1);
    const ClipDesc sharedB = NamedClip("shared", 2);
    Write("clips/a.xml", mw::test::XmlClips({one, sharedA}));
    Write("clips/b.xml", mw::test::XmlClips({sharedB}));
    Write("clips/groups.xml", mw::test::XmlClips({NamedClip("from_groups")}));
    Write("clips/state.xml", mw::test::XmlClips({NamedClip("from_state")}));
    // The pack and the language folders never hold clip sources.
    Write("!langs/en/properties/clips.xml", mw::test::XmlClips({NamedClip("localized")}));

    ASSERT_TRUE(m_Library.Load());
    // The logged 4 matches the four files in clips/, groups.xml and state.xml included, although
    // no clip from those two is found afterwards.
    EXPECT_TRUE(m_Log.Contains("Found 4 clips"));
    EXPECT_NE(Find(m_Library, "one"), nullptr);
    ASSERT_NE(Find(m_Library, "shared"), nullptr);
    EXPECT_FLOAT_EQ(Find(m_Library, "shared")->X, 2); // the file compiled later wins
    EXPECT_EQ(Find(m_Library, "from_groups"), nullptr);
    EXPECT_EQ(Find(m_Library, "from_state"), nullptr);
    EXPECT_EQ(Find(m_Library, "localized"), nullptr);
    // Three clips were compiled, but the two named "shared" end as one entry, which leaves two.
    EXPECT_EQ(m_Library.GetCount(), 2u);

    // With clips.xml present the folder is not read.
    Write("properties/clips.xml", mw::test::XmlClips({NamedClip("only")}));
    // The files in clips/ are still there, so a count of 1 shows that clips.xml replaces the
    // folder and is not merged with it. The reload also drops the earlier clips.
    ASSERT_TRUE(m_Library.Load());
    EXPECT_EQ(m_Library.GetCount(), 1u);
    EXPECT_NE(Find(m_Library, "only"), nullptr);
}

// A cache that is present but refused ends the load. The valid clips.xml beside it is not used as
// a fallback, so the library stays empty.
TEST_F(ClipLibraryFiles, CacheOfAnotherVersionIsReportedAndFindsNothing)
{
    std::vector<uint8_t> image = mw::test::WriteClipCache(DemoClips());
    // Byte 3 carries the format version. Setting it to 1 leaves all other bytes valid, so the
    // version alone causes the refusal, and the message quotes it.
    image[3] = 1;
    WriteCache(image);
    Write("properties/clips.xml", mw::test::XmlClips(DemoClips()));
    EXPECT_FALSE(m_Library.Load());
    EXPECT_TRUE(m_Log.Contains("'properties/clips.bindump' has wrong format version or is corrupted.\n"
                               "Supported format: 2, format in bindump: 1"));
    EXPECT_FALSE(m_Log.Contains("Clips loaded"));
    EXPECT_EQ(m_Library.GetCount(), 0u);
    EXPECT_EQ(Find(m_Library, "candle"), nullptr);
}

// Looks for keys at the edges of the sorted directory, where a search is most likely to go one
// step too far.
TEST_F(ClipLibraryFiles, FindClipFindsFirstLastAndOnlyEntries)
{
    struct Case
    {
        std::vector<std::string> names;
        std::vector<std::string> absent;
    };
    // The absent keys fall before the first name (""), after the last ("zeta") and between
    // neighbours ("c" lies between "beta" and "delta"). "onl" and "only2" differ from a stored
    // name only in length, so a prefix must not count as a match. The first case is an image with
    // no clips, which still loads.
    const Case cases[] = {
        {{}, {"", "a"}},
        {{"only"}, {"", "onl", "only2"}},
        {{"alpha", "beta", "delta", "gamma", "omega"}, {"", "a", "c", "epsilon", "zeta"}},
        {{"a", "b"}, {"", "ab", "c"}},
    };
    for (const Case& c : cases)
    {
        std::vector<ClipDesc> clips;
        for (const std::string& name : c.names)
            clips.push_back(NamedClip(name));
        WriteCache(mw::test::WriteClipCache(clips));
        ASSERT_TRUE(m_Library.Load());
        for (const std::string& name : c.names)
        {
            const ClipTemplate* clip = Find(m_Library, name.c_str());
            ASSERT_NE(clip, nullptr) << name;
            EXPECT_STREQ(clip->Name.c_str(), name.c_str());
        }
        for (const std::string& name : c.absent)
            EXPECT_EQ(Find(m_Library, name.c_str()), nullptr) << name;
    }
}

// Records of one kind keep their document order, but the kinds are grouped in the image. The XML
// below interleaves them and must still give the bytes of the plain description.
TEST_F(ClipLibraryFiles, RecordsCompileInFixedOrderWhateverTheDocumentOrder)
{
    // A path is used because it can hold all four kinds of record: path points, keypoints, sound
    // points and names.
    ObjectDesc route = Object(1, "route");
    route.Points = {{{0, 0}, {0, 0}, {0.25f, 0.5f}}, {{0, 0}, {0, 0}, {0.75f, 0.5f}}};
    route.Keypoints = {KeyAt(0, 1, 2), KeyAt(100, 3, 4)};
    route.Sounds = {{0, "a"}, {100, "b"}};
    route.Names = {{50, "n"}};
    ClipDesc mixed = Clip("mixed", 0, 0, 10, 10);
    mixed.Objects = {route};
    const std::vector<uint8_t> expected = mw::test::WriteClipCache({mixed});
    // Keypoints, names and sound points before and between the path points.
    Write("properties/clips.xml", "<?xml version=\"1.0\"?>\n<Clip id=\"mixed\" w=\"10\" h=\"10\">"
                                  "<path id=\"route\" vis=\"true\" py=\"0 0 64 0 64 32 0 32\">"
                                  "<kpid k=\"50\" id=\"n\"/><kp t=\"0\" p=\"1 2\"/><sd k=\"0\" id=\"a\"/>"
                                  "<p a=\"0.25 0.5\"/><kp t=\"100\" p=\"3 4\"/><sd k=\"100\" id=\"b\"/>"
                                  "<p a=\"0.75 0.5\"/></path></Clip>\n");
    ASSERT_TRUE(m_Library.Load());
    EXPECT_EQ(ImageOf(m_Library), expected);
}

// Only the clip "c", its image "img" and the keypoint at 7 are in a valid place. The rest is
// dropped without failing the load.
TEST_F(ClipLibraryFiles, MisplacedRecordsAreLeftOut)
{
    // Records outside an object, path points outside a path, objects outside a
    // clip or inside another object, and paths below the clip's children.
    Write("properties/clips.xml", "<?xml version=\"1.0\"?>\n"
                                  "<image id=\"stray\"/><kp t=\"5\"/>\n"
                                  "<Clip id=\"c\"><kp t=\"1\"/><sd id=\"x\"/><p a=\"1 1\"/>"
                                  "<image id=\"img\" vis=\"true\"><p a=\"1 1\"/><image id=\"inner\"/>"
                                  "<kp t=\"7\"/></image><group><path id=\"deep\"/></group>"
                                  "<Clip id=\"nested\"/></Clip>\n");
    ASSERT_TRUE(m_Library.Load());
    EXPECT_EQ(m_Library.GetCount(), 1u);
    const ClipTemplate* clip = Find(m_Library, "c");
    ASSERT_NE(clip, nullptr);
    const auto objects = Objects(*clip);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_STREQ(objects[0]->Name.c_str(), "img");
    // The keypoint at 7 comes after the nested image has closed. Skipping that element must not
    // end "img", or this keypoint would be lost too.
    EXPECT_EQ(objects[0]->KeypointCount, 1);
    EXPECT_EQ(objects[0]->Keypoints()[0].Time, 7);
    // With one keypoint kept, the size is 372 + 72 = 444 bytes. A dropped record that still took
    // up room would show here.
    EXPECT_EQ(objects[0]->Size, 372u + 72u);
}

// Builds a document of one clip with one object holding count records of an element.
std::string ManyRecords(const char* object, const char* record, int count)
{
    // Each record gets both t and k, because keypoints carry their time in t while sound points
    // and names use k. One builder can then serve all the kinds.
    std::string x = std::string("<?xml version=\"1.0\"?>\n<Clip id=\"many\"><") + object + " id=\"o\">";
    for (int i = 0; i < count; ++i)
        x += std::string("<") + record + " t=\"" + std::to_string(i) + "\" k=\"" + std::to_string(i) + "\"/>";
    return x + "</" + object + "></Clip>\n";
}

// Of 300 records the first 255 are kept and 45 dropped. Despite the word "aborting" in the
// messages, the load succeeds and the clip stays usable.
TEST_F(ClipLibraryFiles, SurplusRecordsAreReportedOnceAndLeftOut)
{
    const struct
    {
        const char* object;
        const char* record;
        const char* message;
    } cases[] = {
        {"image", "kp", "ClipsLoader - clip can't have more than 255 keypoints, aborting"},
        {"image", "sd", "ClipsLoader - clip can't have more than 255 soundpoints, aborting"},
        {"text", "kpid", "ClipsLoader - clip can't have more than 255 soundpoints, aborting"},
        {"path", "p", "ClipsLoader - path can't have more than 255 points, aborting"},
    };
    for (const auto& c : cases)
    {
        // The mark limits Since to this case's output. Two cases expect the same text, so without
        // it the later one could match the earlier one's line.
        m_Log.Mark();
        Write("properties/clips.xml", ManyRecords(c.object, c.record, 300));
        ASSERT_TRUE(m_Library.Load()) << c.record;
        const std::string log = m_Log.Since();
        const size_t first = log.find(c.message);
        EXPECT_NE(first, std::string::npos) << c.record;
        // Searching on from just behind the first hit finds a repeated message. If there was no
        // hit, first + 1 wraps to 0 and the search simply covers the whole log.
        EXPECT_EQ(log.find(c.message, first + 1), std::string::npos) << c.record; // once
        const ClipTemplate* clip = Find(m_Library, "many");
        ASSERT_NE(clip, nullptr) << c.record;
        const ObjectTemplate& o = *Objects(*clip)[0];
        // Each document holds a single kind of record, so the other three counts are 0 and the sum
        // is the number kept of that kind.
        const unsigned kept = o.KeypointCount + o.SoundPointCount + o.KeypointNameCount + o.PathPointCount();
        EXPECT_EQ(kept, 255u) << c.record;
        EXPECT_TRUE(CClipLibrary::ValidateImage(m_Library.GetImage(), m_Library.GetSize())) << c.record;
    }
}

// Separates two outcomes: a clip that is too large disappears as a whole, while an overlong name,
// text or value is shortened and its clip stays. Neither makes Load fail.
TEST_F(ClipLibraryFiles, OversizedClipsAndValuesAreLeftOutOrCut)
{
    // Four objects of 255 keypoints, sound points and names each pass 262,144 bytes.
    std::string big = "<Clip id=\"big\">";
    // Each object stays within its limit of 255 per kind, so only the total is too large.
    // Keypoints alone would give 4 * 255 * 72 = 73,440 bytes, well under the limit, which is why
    // the sound points and names are needed.
    for (int o = 0; o < 4; ++o)
    {
        big += "<text id=\"t\">";
        for (const char* record : {"kp", "sd", "kpid"})
            for (int i = 0; i < 255; ++i)
                big += std::string("<") + record + "/>";
        big += "</text>";
    }
    big += "</Clip>";
    const std::string longName(100, 'n');
    const std::string longValue(2000, '7');
    Write("properties/clips.xml", "<?xml version=\"1.0\"?>\n" + big + "<Clip id=\"" + longName + "\" x=\"" +
                                      longValue + "\"><text id=\"t\" tx=\"" + std::string(80, 'x') +
                                      "\"/></Clip><Clip id=\"small\"/>");
    ASSERT_TRUE(m_Library.Load());
    EXPECT_EQ(Find(m_Library, "big"), nullptr);
    EXPECT_TRUE(m_Log.Contains("Clip 'big' is larger than 262144 bytes and is left out"));
    // This clip follows the oversized and the cut one in the file, so finding it shows that
    // reading went on past both.
    EXPECT_NE(Find(m_Library, "small"), nullptr);
    // Names and texts are cut to their capacity, values to 1023 bytes.
    const ClipTemplate* cut = Find(m_Library, std::string(87, 'n').c_str());
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(m_Log.Contains("Attribute 'x' is longer than 1023 bytes"));
    // The 80 characters written end as 55. The shortened text must also pass validation, which the
    // next check covers.
    EXPECT_EQ(Objects(*cut)[0]->Text().Text().Length(), 55);
    EXPECT_TRUE(CClipLibrary::ValidateImage(m_Library.GetImage(), m_Library.GetSize()));
}

// A fault costs the clip being read and what follows it, not the clips already finished, and Load
// still reports success.
TEST_F(ClipLibraryFiles, BrokenDocumentsKeepTheClipsReadBeforeTheFault)
{
    const std::string good = mw::test::XmlClips({NamedClip("complete")});
    // Cut inside the second clip's attribute value.
    Write("properties/clips.xml", good + "<Clip id=\"cut\"><image id=\"i\" p=\"1 2");
    ASSERT_TRUE(m_Library.Load());
    EXPECT_NE(Find(m_Library, "complete"), nullptr);
    EXPECT_EQ(Find(m_Library, "cut"), nullptr);
    EXPECT_TRUE(m_Log.Contains("Clip file 'properties/clips.xml' is malformed"));

    // A file that cannot be read is logged and the next one compiled.
    Remove("properties/clips.xml");
    // A folder with an .xml name is listed among the clip files but cannot be read as one, which
    // provokes a read failure without touching permissions.
    std::filesystem::create_directories(m_Dir.Path() / "clips" / "folder.xml");
    Write("clips/z.xml", good);
    ASSERT_TRUE(m_Library.Load());
    EXPECT_TRUE(m_Log.Contains("[anim][3]: Can't load clip: 'clips/folder.xml'"));
    EXPECT_NE(Find(m_Library, "complete"), nullptr);
}

// Offsets of interesting fields in the demo image, found by walking it.
struct ImageMap
{
    // All offsets count from the start of the image. Zero means not found for soundPointName,
    // which is unambiguous because offset 0 lies in the header.
    size_t firstTemplate = 0;
    size_t firstObject = 0;
    size_t soundPointName = 0;
    size_t count = 0;
};

// The image starts with 8 bytes of header, the count at byte 4. Then come directory entries of 100
// bytes, a 96-byte name and a 4-byte offset, and behind them the templates, each with 120 bytes
// before its first object. Call it on a valid image only, as the walk trusts the stored offsets
// and sizes.
ImageMap MapImage(const std::vector<uint8_t>& image)
{
    ImageMap map;
    // Reads just the low byte of the count, which is enough for fewer than 256 clips. The five
    // demo clips put the first template at 8 + 500 = 508 and its first object at 628.
    map.count = image[4];
    map.firstTemplate = 8 + 100 * map.count;
    map.firstObject = map.firstTemplate + 120;
    // Walk the clips for the first object with a sound point.
    for (size_t i = 0; i < map.count && !map.soundPointName; ++i)
    {
        uint32_t offset;
        // Copied bytewise into a local, so the read needs no particular alignment of the vector's
        // memory.
        std::memcpy(&offset, &image[8 + 100 * i + 96], 4);
        const auto& clip = *reinterpret_cast<const ClipTemplate*>(&image[offset]);
        mw::misc::anim::ForEachObject(clip, [&](const ObjectTemplate& o) {
            if (o.SoundPointCount && !map.soundPointName)
                map.soundPointName = size_t(reinterpret_cast<const uint8_t*>(&o.SoundPoints()[0].Name) - image.data());
        });
    }
    return map;
}

// Writes the low byte first, as the image stores its numbers: 0x7FFFFFFF becomes FF FF FF 7F. The
// caller must leave four bytes from at inside the image.
void Put32(std::vector<uint8_t>& image, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[at + i] = uint8_t(value >> (8 * i));
}

TEST_F(ClipLibraryFiles, CorruptedCachesAreRefusedWithALoggedLine)
{
    const std::vector<uint8_t> good = mw::test::WriteClipCache(DemoClips());
    // Copied into 4-byte aligned memory, as the library reads images.
    auto validate = [](const std::vector<uint8_t>& bytes) {
        // Rounds up to whole words, so 6 bytes get 2 words. The true byte count is still what the
        // validator receives, otherwise the padding would hide a short image.
        std::vector<uint32_t> aligned((bytes.size() + 3) / 4);
        std::memcpy(aligned.data(), bytes.data(), bytes.size());
        return CClipLibrary::ValidateImage(reinterpret_cast<const uint8_t*>(aligned.data()), bytes.size());
    };
    ASSERT_TRUE(validate(good));
    const ImageMap map = MapImage(good);
    // Were this 0, the sound point mutation below would damage the header instead, and the case
    // would pass for the wrong reason.
    ASSERT_NE(map.soundPointName, 0u);
    using Mutation = std::function<void(std::vector<uint8_t>&)>;
    // Each case breaks one rule of the image. The name cases rely on the layout of a stored name:
    // its length at byte 0, its capacity at byte 2 and its hash from byte 4.
    const struct
    {
        const char* name;
        Mutation mutate;
    } cases[] = {
        {"shorter than the header", [](auto& b) { b.resize(6); }},
        {"cut inside the last template", [](auto& b) { b.resize(b.size() - 40); }},
        {"count past the directory", [](auto& b) { Put32(b, 4, 0x7FFFFFFF); }},
        {"offset past the end", [&](auto& b) { Put32(b, 8 + 96, uint32_t(b.size())); }},
        {"offset inside the directory", [](auto& b) { Put32(b, 8 + 96, 8); }},
        {"offset not aligned", [&](auto& b) { Put32(b, 8 + 96, uint32_t(map.firstTemplate + 2)); }},
        {"template size past the end", [&](auto& b) { Put32(b, map.firstTemplate, 0x10000000); }},
        {"template size below its header", [&](auto& b) { Put32(b, map.firstTemplate, 100); }},
        {"template without room for its terminator", [&](auto& b) {
             uint32_t size;
             // Shrinking the stored size by 4 keeps it a multiple of 4, so the missing room for
             // the terminator is what gets refused, not the alignment.
             std::memcpy(&size, &b[map.firstTemplate], 4);
             Put32(b, map.firstTemplate, size - 4);
         }},
        {"object size below its header", [&](auto& b) { Put32(b, map.firstObject, 8); }},
        {"object size past the template", [&](auto& b) { Put32(b, map.firstObject, 0x00FFFFF0); }},
        {"object size not aligned", [&](auto& b) { Put32(b, map.firstObject, 373); }},
        {"object type unknown", [&](auto& b) { Put32(b, map.firstObject + 4, 9); }},
        {"object type 0", [&](auto& b) { Put32(b, map.firstObject + 4, 0); }},
        {"keypoints past the object", [&](auto& b) { b[map.firstObject + 271] = 255; }},
        {"name length past its capacity", [](auto& b) { b[8] = 200; }},
        {"name without hash", [](auto& b) { b[12] = b[13] = 0; }},
        {"name with a wrong hash", [](auto& b) { b[12] ^= 1; }},
        {"name of another capacity", [&](auto& b) { b[map.firstObject + 8 + 2] = 120; }},
        {"sound point name broken", [&](auto& b) { b[map.soundPointName + 4] ^= 0x40; }},
        {"directory out of order", [](auto& b) {
             // Swaps only the names of the first two entries, bytes 8 to 104 and 108 to 204. The
             // offsets at 104 and 204 stay, so every single name and offset is still well formed
             // and just the order is wrong.
             std::vector<uint8_t> first(b.begin() + 8, b.begin() + 104);
             std::copy(b.begin() + 108, b.begin() + 204, b.begin() + 8);
             std::copy(first.begin(), first.end(), b.begin() + 108);
         }},
    };
    for (const auto& c : cases)
    {
        // Starts from the good image each time, so the damage of one case never adds to the next.
        std::vector<uint8_t> bad = good;
        c.mutate(bad);
        // The validator is asked directly first, then the same bytes go through a file, so the
        // test also shows that Load acts on the verdict.
        EXPECT_FALSE(validate(bad)) << c.name;
        m_Log.Mark();
        WriteCache(bad);
        EXPECT_FALSE(m_Library.Load()) << c.name;
        EXPECT_EQ(m_Library.GetCount(), 0u) << c.name;
        EXPECT_EQ(Find(m_Library, "candle"), nullptr) << c.name;
        EXPECT_NE(m_Log.Since().find("has wrong format version or is corrupted"), std::string::npos) << c.name;
    }
}

} // namespace
