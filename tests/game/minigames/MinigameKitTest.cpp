/*
 * Checks the helpers minigames are built on: reading numbers, names and colours from text, loading
 * settings files, mapping the pointer into a scene, hit tests, showing one child of a group,
 * easing and hover sounds. The text helpers run over tables of literals and need no world.
 * MinigameSettingsTest adds a temporary folder and a log, while MinigameSceneTest writes a quest
 * file, loads it and shows its scene. Order matters there: the databases load first, then come
 * quest, scene and view, and the view drops its scene before the quest is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/Settings.h"
#include "game/minigames/MinigameKit.h"
#include "gui/CursorManager.h"
#include "qe/GroupObject.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/scripts/ScriptDatabase.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/LogFile.h"
#include "tests/support/TempDir.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::core::CPointF;

// The readers differ on the same text: "1.5e2 .5" is 1 to ReadInt, which stops at the point, and
// 150 to ReadFloat. A pair goes on where its first number ended, so ReadIntPair meets ".5e2" next
// and gives {1, 0}, while ReadFloatPair gives {150, 0.5}.
TEST(MinigameKit, NumberReadersTakeTheLeadingNumberAndNeverFail)
{
    // Integers out of range clamp to the limits of int32_t. A float out of range reads as 0 but is
    // still stepped over, so "1e99 3" gives the pair {0, 3}. A lone or doubled sign, nan and inf
    // are not numbers, and reading ends at the first such text: "abc 5" gives {0, 0}.
    const struct
    {
        const char* text;
        // The lowest value is spelled -2147483647 - 1 in the rows because the literal 2147483648
        // does not fit an int32_t before the minus is applied.
        int32_t integer;
        float number;
        CPointF pair;
        CPointI integers;
    } cases[] = {
        {"", 0, 0.0f, {0, 0}, {0, 0}},
        {"12", 12, 12.0f, {12, 0}, {12, 0}},
        {"  -7 3", -7, -7.0f, {-7, 3}, {-7, 3}},
        {"+4.5 -0.25", 4, 4.5f, {4.5f, -0.25f}, {4, 0}},
        {"1.5e2 .5", 1, 150.0f, {150, 0.5f}, {1, 0}},
        {"abc 5", 0, 0.0f, {0, 0}, {0, 0}},
        {"8 x", 8, 8.0f, {8, 0}, {8, 0}},
        {"-", 0, 0.0f, {0, 0}, {0, 0}},
        {"+-3 4", 0, 0.0f, {0, 0}, {0, 0}},
        {"99999999999 2", 2147483647, 99999999999.0f, {99999999999.0f, 2}, {2147483647, 2}},
        {"-99999999999", -2147483647 - 1, -99999999999.0f, {-99999999999.0f, 0}, {-2147483647 - 1, 0}},
        {"1e99 3", 1, 0.0f, {0, 3}, {1, 0}},
        {"nan inf", 0, 0.0f, {0, 0}, {0, 0}},
        {"7\t\n9", 7, 7.0f, {7, 9}, {7, 9}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ReadInt(c.text), c.integer) << c.text;
        EXPECT_FLOAT_EQ(ReadFloat(c.text), c.number) << c.text;
        EXPECT_EQ(ReadFloatPair(c.text), c.pair) << c.text;
        EXPECT_EQ(ReadIntPair(c.text), c.integers) << c.text;
        // A list of two reads as the pair does.
        float two[2] = {-1.0f, -1.0f};
        // Starting from -1 shows that a slot without a number is written too: "12" must turn {-1,
        // -1} into {12, 0}.
        ReadFloats(c.text, two, 2);
        EXPECT_EQ((CPointF{two[0], two[1]}), c.pair) << c.text;
    }
    // Longer lists stop at the first text that is no number; the rest are 0.
    float four[4];
    // The size of the list is the limit: the 5 stays unread and the result is 4.
    EXPECT_EQ(ReadFloats("1 2.5 -3 4 5", four, 4), 4);
    EXPECT_EQ(four[3], 4.0f);
    // The result counts the numbers before the x. Slots 2 and 3 still hold -3 and 4 from the call
    // above, so the zeros below prove that the rest is cleared and not just left alone.
    EXPECT_EQ(ReadFloats("1 2 x 4", four, 4), 2);
    EXPECT_EQ(four[1], 2.0f);
    EXPECT_EQ(four[2], 0.0f);
    EXPECT_EQ(four[3], 0.0f);
    // Nothing past the view is read.
    EXPECT_EQ(ReadInt(std::string_view("123", 2)), 12);
    // The view ends after "0.7"; a reader that ran on to the terminating zero would return 0.75.
    EXPECT_FLOAT_EQ(ReadFloat(std::string_view("0.75", 3)), 0.7f);
}

// ReadTrue neither trims nor folds case, so " true" and "True" are both false, and so is "1".
TEST(MinigameKit, TruthIsOnlyTheExactWordAndColoursAreTheFrameworks)
{
    EXPECT_TRUE(ReadTrue("true"));
    for (const char* text : {"True", "TRUE", "1", "yes", " true", "true ", ""})
        EXPECT_FALSE(ReadTrue(text)) << text;
    // The number after the # is the alpha, red follows it and blue comes last. Text with no colour
    // gives alpha 0, which is fully transparent.
    const mw::graphics::CColor colour = ReadColor("#128 10 20 30");
    EXPECT_EQ(colour.a, 128);
    EXPECT_EQ(colour.r, 10);
    EXPECT_EQ(colour.b, 30);
    EXPECT_EQ(ReadColor("").a, 0);
}

// A CFixedString88 holds 87 characters and the terminator. Text that does not fit is refused whole
// and the target is emptied, so a caller that ignores the result finds neither a cut name nor the
// previous one.
TEST(MinigameKit, NamesAndIdsStayWithinTheirCapacityOrAreRefused)
{
    mw::test::CLogFile log;
    CFixedString88 name("old");
    const std::string longest(87, 'n');
    EXPECT_TRUE(ReadName(longest, name));
    EXPECT_EQ(name.view(), longest);
    EXPECT_FALSE(ReadName(longest + "x", name));
    EXPECT_TRUE(name.IsEmpty());

    CFixedString88 id;
    EXPECT_TRUE(FormatId(id, "%s%02i", "bell_", 3));
    EXPECT_EQ(id.view(), "bell_03");
    // 86 letters and one digit make 87, which just fits. With %02i below, the same 7 becomes "07"
    // and the 88 characters are refused.
    EXPECT_TRUE(FormatId(id, "%s%i", std::string(86, 'p').c_str(), 7));
    EXPECT_EQ(id.Length(), 87);
    EXPECT_FALSE(FormatId(id, "%s%02i", std::string(86, 'p').c_str(), 7));
    EXPECT_TRUE(id.IsEmpty());

    // Both refusals leave a line in the log. The one for ids quotes the format and not the text
    // that was too long.
    const std::string text = log.Read();
    EXPECT_NE(text.find("minigame name too long"), std::string::npos) << text;
    EXPECT_NE(text.find("minigame id too long from format %s%02i"), std::string::npos) << text;
}

// The second argument says how many characters at the end must be the number: "bell_03" with 2
// reads "03" and gives 3. If one of them is no digit, as in "1b" or "-1", or the text is shorter
// than the run, the result is -1.
TEST(MinigameKit, TrailingNumberReadsOnlyWholeDigitRuns)
{
    const struct
    {
        const char* text;
        // Zero and negative counts are refused. So is a run of ten digits, even though 1234567890
        // would fit an int32_t, while a run of six is read.
        int digits;
        int32_t number;
    } cases[] = {
        {"bell_03", 2, 3},   {"pic_12", 2, 12}, {"x7", 1, 7},    {"7", 2, -1},     {"", 2, -1},
        {"a_1b", 2, -1},     {"s_-1", 2, -1},   {"ab", 2, -1},   {"123456", 6, 123456},
        {"1234567890", 10, -1}, {"12", 0, -1},  {"12", -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrailingNumber(c.text, c.digits), c.number) << c.text << " " << c.digits;
}

// The path must begin with "properties/", slash included, and go on to a file name. Two dots are
// refused as a whole path step but allowed inside a name, as in "a..b.xml". Backslashes and colons
// are refused as well, since some platforms read them as separators or drives.
TEST(MinigameKit, SettingsPathsStayInsideTheProperties)
{
    const struct
    {
        const char* path;
        bool allowed;
    } cases[] = {
        {"properties/minigames/bell.xml", true},
        {"properties/bell.xml", true},
        {"properties/minigames/a..b.xml", true},
        {"properties/", false},
        {"properties/minigames/", false},
        {"", false},
        {"bell.xml", false},
        {"/properties/bell.xml", false},
        {"/etc/passwd", false},
        {"properties/../game.xml", false},
        {"properties/minigames/../../x.xml", false},
        {"properties/..", false},
        {"properties\\..\\x.xml", false},
        {"properties/c:/x.xml", false},
        {"textures/bell.xml", false},
        {"propertiesx/bell.xml", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMinigameSettings::IsAllowedPath(c.path), c.allowed) << c.path;
    // The explicit length carries the view past the embedded zero. Built from a plain C string,
    // the path would end at "properties/a" and the zero would not be tested.
    EXPECT_FALSE(CMinigameSettings::IsAllowedPath(std::string_view("properties/a\0.xml", 18)));
}

// Gives each test a folder for its settings files and a log in which to look for the messages. The
// paths under test are relative, so a test makes the folder its working directory before loading.
class MinigameSettingsTest : public ::testing::Test
{
protected:
    mw::test::CTempDir m_Dir;
    mw::test::CLogFile m_Log;
};

// LoadFile puts "properties/minigames/" before the name it is given, while LoadPath takes the
// whole path; both go through the same settings object here.
TEST_F(MinigameSettingsTest, LoadsAFileAndFindsItsElements)
{
    m_Dir.Write("properties/minigames/eyes.xml",
                "<?xml version=\"1.0\"?><watch><settings object_id=\"owl\"/><eye radius=\"4\"><inner radius=\"9\"/></eye></watch>");
    m_Dir.Write("properties/bell.xml", "<?xml version=\"1.0\"?><bells count=\"3\"/>");
    mw::test::CWorkingDir cwd(m_Dir.Path());
    CMinigameSettings settings;
    ASSERT_TRUE(settings.LoadFile("eyes.xml"));
    EXPECT_TRUE(settings.IsLoaded());
    EXPECT_EQ(settings.Root().GetName().Length(), 5);
    EXPECT_EQ(ValueOf(settings.Element("settings"), "object_id"), "owl");
    EXPECT_EQ(ValueOf(settings.Element("eye"), "radius"), "4");
    // Element also finds what is nested deeper than the root's children: inner sits inside eye,
    // and each answers with its own radius.
    EXPECT_EQ(ValueOf(settings.Element("inner"), "radius"), "9");
    // A name that is not in the document gives an empty element, so callers can go on asking it
    // without a check.
    EXPECT_EQ(settings.Element("nothing").GetChildCount(CFixedString88("")), 0u);

    // A second load replaces the first.
    ASSERT_TRUE(settings.LoadPath("properties/bell.xml"));
    EXPECT_EQ(ValueOf(settings.Root(), "count"), "3");
    EXPECT_TRUE(ValueOf(settings.Element("eye"), "radius").empty());
}

// The good file is loaded before each failing load, so the checks show that a failure also
// discards the earlier document. Were it kept, the attribute "a" would still read as 1 and a
// minigame could run on stale settings.
TEST_F(MinigameSettingsTest, RefusedMissingAndBrokenFilesLeaveAnEmptyDocument)
{
    m_Dir.Write("properties/minigames/good.xml", "<?xml version=\"1.0\"?><good a=\"1\"/>");
    // The text breaks off inside the tag of b, after good and its attribute have been read.
    // Nothing of that readable part may remain in the settings.
    m_Dir.Write("properties/minigames/broken.xml", "<?xml version=\"1.0\"?><good a=\"1\"><b c=\"2\"");
    // This file exists and is well formed, so the paths that lead to it can fail only by being
    // refused, not because there is nothing to load.
    m_Dir.Write("game.xml", "<?xml version=\"1.0\"?><secret a=\"1\"/>");
    mw::test::CWorkingDir cwd(m_Dir.Path());
    const struct
    {
        const char* what;
        // True goes through LoadFile, false through LoadPath.
        bool file;
        const char* name;
        // The message tells the two kinds of failure apart: a file that could not be read is
        // reported by CSettings, a path that breaks the rules by the minigame settings.
        const char* logged;
    } cases[] = {
        {"missing", true, "none.xml", "CSettings::LoadXml failed on file properties/minigames/none.xml"},
        {"broken", true, "broken.xml", "CSettings::LoadXml failed on file properties/minigames/broken.xml"},
        {"climbs out", true, "../../game.xml", "minigame settings path refused properties/minigames/../../game.xml"},
        {"outside", false, "game.xml", "minigame settings path refused game.xml"},
        {"absolute", false, "/properties/minigames/good.xml", "minigame settings path refused /properties"},
        {"empty name", true, "", "minigame settings path refused properties/minigames/"},
    };
    for (const auto& c : cases)
    {
        CMinigameSettings settings;
        ASSERT_TRUE(settings.LoadFile("good.xml"));
        EXPECT_FALSE(c.file ? settings.LoadFile(c.name) : settings.LoadPath(c.name)) << c.what;
        EXPECT_FALSE(settings.IsLoaded()) << c.what;
        EXPECT_EQ(settings.Root().GetChildCount(CFixedString88("")), 0u) << c.what;
        EXPECT_TRUE(ValueOf(settings.Root(), "a").empty()) << c.what;
        EXPECT_TRUE(ValueOf(settings.Element("b"), "c").empty()) << c.what;
        const std::string log = m_Log.Read();
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << "\n" << log;
    }
}

// A scene "s_k" of 1920x1080: a group "looks" of the areas l01..l03 side by
// side (l03 hidden), an area "knob" and an unnamed area, shown in a view of
// half the size.
class MinigameSceneTest : public ::testing::Test
{
protected:
    // Builds an area of 100 by 100 from its top left corner, with the points going round from
    // there. The flags text is pasted in straight after the guid, so it has to bring its own
    // leading space.
    static std::string Square(const char* id, const char* guid, int x, int y, const char* flags = "")
    {
        const std::string l = std::to_string(x), t = std::to_string(y), r = std::to_string(x + 100),
                          b = std::to_string(y + 100);
        return std::string("<area id=\"") + id + "\" guid=\"" + guid + "\"" + flags + "><point offset=\"" + l +
               " " + t + "\"/><point offset=\"" + r + " " + t + "\"/><point offset=\"" + r + " " + b +
               "\"/><point offset=\"" + l + " " + b + "\"/></area>";
    }
    void SetUp() override
    {
        const std::string xml =
            R"(<?xml version="1.0" encoding="utf-8"?><quest_data><Structure><quest id="Q">)"
            R"(<scene id="s_k" guid="SK" flags="1" size="1920 1080"/></quest></Structure>)"
            R"(<scene_content guid="SK"><objects><group id="looks" guid="GL">)" +
            Square("l01", "L1", 100, 100) + Square("l02", "L2", 200, 100) +
            Square("l03", "L3", 300, 100, " object_flags=\"2\"") + "</group>" + Square("knob", "K", 600, 400) +
            Square("", "U", 800, 400) + R"(</objects><scripts/></scene_content></quest_data>)";
        m_Dir.Write(qe::CQuestDatabase::kXmlPath, xml);
        {
            // The quest file was written under a relative path, so the temporary folder has to be
            // the working directory while the databases load. The inner block ends that before the
            // quest is made.
            mw::test::CWorkingDir cwd(m_Dir.Path());
            m_Database.Load();
            qe::scripts::CScriptDatabase::GetInstance().Load();
        }
        m_Quest = m_Database.CreateQuest(CFixedString88("Q"), nullptr, nullptr);
        ASSERT_TRUE(m_Quest);
        m_Scene = m_Quest->FindScene(CFixedString88("s_k"));
        ASSERT_TRUE(m_Scene);
        // 960x540 for a scene of 1920x1080 makes one screen unit two scene units, the factor
        // behind the numbers in the tests below.
        m_View.SetViewSize(960, 540);
        m_View.SetScene(m_Scene);
    }
    void TearDown() override
    {
        // The view points at a scene the quest owns, so it lets go first. The script database is
        // shared by the whole process and is cleared so that the next test does not find this
        // quest's scripts.
        m_View.SetScene(nullptr);
        m_Quest.reset();
        qe::scripts::CScriptDatabase::GetInstance().Clear();
    }
    qe::CSceneObject* Object(const char* id) const { return m_Scene->FindObject(CFixedString88(id)); }
    bool Hidden(qe::CSceneObject* object) const { return object->HasStateFlag(qe::StateHidden); }

    mw::test::CTempDir m_Dir;
    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
    // Borrowed from m_Quest and valid only as long as the quest lives.
    qe::CScene* m_Scene = nullptr;
    qe::CSceneView m_View;
};

TEST_F(MinigameSceneTest, ScreenPointsMapThroughTheViewTruncated)
{
    CPointF scene{-1, -1};
    EXPECT_TRUE(ToScene(&m_View, {100.9f, 50.4f}, scene));
    EXPECT_EQ(scene, (CPointF{201, 100}));
    EXPECT_TRUE(ToScene(&m_View, {-0.7f, -0.2f}, scene));
    EXPECT_EQ(scene, (CPointF{-1, 0}));

    // A value no real result gives here, so the last check can show that a failed mapping leaves
    // the output untouched. Failures are a null view, a view without a scene, and points that are
    // not finite or too large.
    scene = {-5, -5};
    qe::CSceneView empty;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(ToScene(nullptr, {1, 1}, scene));
    EXPECT_FALSE(ToScene(&empty, {1, 1}, scene));
    EXPECT_FALSE(ToScene(&m_View, {nan, 1}, scene));
    EXPECT_FALSE(ToScene(&m_View, {1, std::numeric_limits<float>::infinity()}, scene));
    EXPECT_FALSE(ToScene(&m_View, {1e30f, 1}, scene));
    EXPECT_EQ(scene, (CPointF{-5, -5}));
}

// Hiding a group does not stop it from being hit, but a hidden child does not count for its group:
// l03 covers {350, 150}, so the point hits l03 when asked directly and misses "looks".
TEST_F(MinigameSceneTest, HitsIgnoreTheObjectsOwnHiddenFlagButAGroupTestsOnlyClearChildren)
{
    qe::CSceneObject* looks = Object("looks");
    qe::CSceneObject* hidden = FindChildOf(looks, "l03");
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(HitsObject(looks, {150, 150}));
    EXPECT_FALSE(HitsObject(looks, {350, 150}));
    EXPECT_TRUE(HitsObject(hidden, {350, 150}));
    SetShown(looks, false);
    EXPECT_TRUE(HitsObject(looks, {150, 150}));
    EXPECT_FALSE(HitsObject(nullptr, {150, 150}));
    EXPECT_FALSE(HitsObject(looks, {std::numeric_limits<float>::quiet_NaN(), 150}));
    // 3e9 is finite but beyond the range of int32_t, and it counts as a miss just like the NaN.
    EXPECT_FALSE(HitsObject(looks, {3e9f, 150}));
}

TEST_F(MinigameSceneTest, LooksShowExactlyOneChild)
{
    qe::CSceneObject* looks = Object("looks");
    ASSERT_TRUE(AsGroup(looks));
    EXPECT_FALSE(AsGroup(Object("knob")));
    EXPECT_FALSE(FindChildOf(Object("knob"), "l01"));
    EXPECT_FALSE(FindChildOf(looks, "l04"));
    // A hundred letters exceed the 87 a CFixedString88 can hold; such an id finds nothing.
    EXPECT_FALSE(FindChildOf(looks, std::string(100, 'l')));

    qe::CSceneObject* children[] = {FindChildOf(looks, "l01"), FindChildOf(looks, "l02"), FindChildOf(looks, "l03")};
    EXPECT_TRUE(ShowOnly(looks, "l03"));
    EXPECT_TRUE(Hidden(children[0]));
    EXPECT_TRUE(Hidden(children[1]));
    EXPECT_FALSE(Hidden(children[2]));
    EXPECT_TRUE(ShowOnly(looks, "l01"));
    EXPECT_FALSE(Hidden(children[0]));
    EXPECT_TRUE(Hidden(children[2]));
    // An unknown id returns false, yet the children are hidden all the same: l01, shown just
    // before, is gone as well. A caller that wants to keep the old look must check the id first.
    EXPECT_FALSE(ShowOnly(looks, "nothing"));
    for (qe::CSceneObject* child : children)
        EXPECT_TRUE(Hidden(child));
    EXPECT_FALSE(ShowOnly(Object("knob"), "l01"));

    // Only the hidden flag changes.
    qe::CSceneObject* knob = Object("knob");
    // A second flag is set beforehand to show that hiding and showing add and remove one bit and
    // do not overwrite the whole set.
    knob->SetStateFlags(qe::StateNotClickable);
    SetShown(knob, false);
    EXPECT_EQ(knob->GetStateFlags(), qe::StateNotClickable | qe::StateHidden);
    SetShown(knob, true);
    EXPECT_EQ(knob->GetStateFlags(), qe::StateNotClickable);
    SetShown(nullptr, true);
}

// Positions and sizes are halved by the view: the knob at 600 400 with sides of 100 is logged as
// 300 200 50 50.
TEST_F(MinigameSceneTest, PartsAreLoggedInScreenUnits)
{
    mw::test::CLogFile log;
    LogMinigamePart(&m_View, Object("knob"));
    LogMinigamePart(&m_View, FindChildOf(Object("looks"), "l02"));
    // The last object is the area without an id. It writes no line, and neither do the null view
    // and the null object, which is why two lines are counted in the end.
    LogMinigamePart(&m_View, m_Scene->GetObjects().back().get());
    LogMinigamePart(nullptr, Object("knob"));
    LogMinigamePart(&m_View, nullptr);
    const std::string text = log.Read();
    EXPECT_NE(text.find("minigame part knob 300 200 50 50\n"), std::string::npos) << text;
    EXPECT_NE(text.find("minigame part l02 100 50 50 50\n"), std::string::npos) << text;
    size_t lines = 0;
    for (size_t at = text.find("minigame part"); at != std::string::npos; at = text.find("minigame part", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << text;
}

// The curve is the sine over a quarter turn, so half the time gives the sine of 45 degrees, about
// 0.707. Times outside the range are held at 0 and 1, and a duration of zero or less counts as
// finished.
TEST(MinigameKit, QuarterSineEasesFromZeroToOne)
{
    EXPECT_FLOAT_EQ(QuarterSine(-5, 100), 0.0f);
    EXPECT_FLOAT_EQ(QuarterSine(0, 100), 0.0f);
    EXPECT_NEAR(QuarterSine(50, 100), std::sqrt(0.5f), 1e-6f);
    EXPECT_FLOAT_EQ(QuarterSine(100, 100), 1.0f);
    EXPECT_FLOAT_EQ(QuarterSine(500, 100), 1.0f);
    EXPECT_FLOAT_EQ(QuarterSine(5, 0), 1.0f);
    EXPECT_FLOAT_EQ(QuarterSine(5, -1), 1.0f);
}

// A negative part means that the pointer is over nothing. Going straight from part 2 to part 3
// sounds again, and so does returning to 3 after a gap; staying on a part is silent.
TEST(MinigameKit, HoverSoundPlaysOnceUntilThePointerLeavesThePart)
{
    CHoverLatch latch;
    // part under the pointer, whether the sound plays
    const struct
    {
        int32_t part;
        bool plays;
    } moves[] = {{-1, false}, {2, true}, {2, false}, {2, false}, {3, true}, {-1, false}, {3, true}, {-7, false}};
    for (const auto& move : moves)
        EXPECT_EQ(latch.Hover(move.part), move.plays) << move.part;
    latch.Hover(1);
    // Without the reset, the repeated part 1 would be silent, as the second 2 in the table is.
    latch.Reset();
    EXPECT_TRUE(latch.Hover(1));
}

// The cursor manager is shared, so the test ends on the plain pointer.
TEST(MinigameKit, TheCursorIsTheHandOverClickableParts)
{
    mw::gui::CCursorManager& cursors = mw::gui::CCursorManager::GetInstance();
    SetMinigameCursor(true);
    EXPECT_EQ(cursors.GetCursor(), mw::gui::CCursorManager::kHand);
    SetMinigameCursor(false);
    EXPECT_EQ(cursors.GetCursor(), mw::gui::CCursorManager::kPointer);
}

} // namespace
} // namespace game::test
