#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "anim/ClipLibrary.h"
#include "anim/ImageObject.h"
#include "game/minigames/MinigameTypes.h"
#include "game/minigames/WatchEyes.h"
#include "qe/Scene.h"
#include "tests/game/minigames/MinigameFixtures.h"
#include "tests/game/minigames/WatchEyesFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/LogFile.h"
#include "tests/support/TempDir.h"

namespace game::test
{
namespace
{

using mw::core::CPointF;

std::string Eye(const char* centre, const char* radius, const char* maxRadius, const char* pupil,
                const char* element = "eye")
{
    return std::string("<") + element + " center_pos=\"" + centre + "\" radius=\"" + radius + "\" max_radius=\"" +
           maxRadius + "\" eye_clip_id=\"" + pupil + "\"/>";
}

std::string SettingsFile(const std::string& inside, const char* clip = "owl")
{
    return std::string("<?xml version=\"1.0\"?><watch_eyes><settings object_id=\"") + clip + "\"/>" + inside +
           "</watch_eyes>";
}

// The third eye sits half a unit off the whole numbers, and its pupil goes
// all the way at a pointer one unit off: a pointer that is not truncated
// sends it the other way.
const std::string kGoodEyes = Eye("100 100", "10", "200", "p1") + Eye("300 100", "20", "100", "p2") +
                              Eye("500.5 100", "40", "1", "p3", "third_eye");

class WatchEyesTest : public MinigamesFixture
{
protected:
    void SetUp() override
    {
        MinigamesFixture::SetUp();
        // The real eyes, in place of the manager tests' stand-in.
        RegisterMinigameTypes(qe::CMinigameFactory::GetInstance());
        m_Dir.Write("properties/clips.xml", kWatchEyesClips);
        ASSERT_TRUE(mw::misc::anim::CClipLibrary::GetInstance().Load());
    }

    // A world whose scene s_a holds the eyes of that settings file (block
    // "MEyes", name "eyes") and the scripts given; the view shows it at half size.
    void StartEyes(const std::string& settings, const std::string& more = "",
                   const mw::test::Arguments& arguments = {})
    {
        m_Dir.Write("properties/minigames/eyes.xml", settings);
        mw::test::Arguments all = {{"settings", "eyes.xml"}, {"description", "501"}};
        all.insert(all.end(), arguments.begin(), arguments.end());
        View().SetViewSize(500, 500);
        Start({{"SA", TestGame("MEyes", "eyes", all, "", "watch_eyes") + more}}, kWatchEyesObjects);
    }
    CWatchEyes* Eyes() const { return dynamic_cast<CWatchEyes*>(m_World->Block("MEyes").GetCustomBlock()); }
    // Moves the pointer to a scene point through the view.
    bool MoveTo(CPointF scene)
    {
        const CPointF screen = View().SceneToScreen(scene.x, scene.y);
        return Manager().OnMouseMove(screen);
    }
    CPointF Pupil(size_t eye) const { return Eyes()->GetEye(eye).pupil->GetPosition(); }

    mw::test::CTempDir m_Dir;
    mw::test::CWorkingDir m_Cwd{m_Dir.Path()};
    mw::test::CLogFile m_Log;
};

TEST_F(WatchEyesTest, PupilsTurnTowardThePointerAndStopAtTheirRadius)
{
    StartEyes(SettingsFile(kGoodEyes));
    ASSERT_NE(Eyes(), nullptr);
    ASSERT_EQ(Eyes()->GetEyeCount(), 3u);
    const struct
    {
        const char* what;
        CPointF pointer;
        CPointF pupils[3];
    } cases[] = {
        // Far beyond every max radius: each pupil its full radius out, toward the pointer.
        {"far right", {900, 100}, {{110, 100}, {320, 100}, {540.5f, 100}}},
        {"far below left", {-500, 900}, {{94, 108}, {285.86f, 114.14f}, {469.26f, 124.98f}}},
        // Within the max radius, in proportion: 50 of 200 is a quarter of 10.
        {"near the first", {100, 150}, {{100, 102.5f}, {280.6f, 104.85f}, {460.81f, 104.96f}}},
        // On a centre: that pupil rests on it.
        {"on the second", {300, 100}, {{110, 100}, {300, 100}, {460.5f, 100}}},
        // 500.9 is taken as 500: half a unit left of the third eye's centre.
        {"truncated", {500.9f, 100}, {{110, 100}, {320, 100}, {480.5f, 100}}},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(MoveTo(c.pointer)) << "the move goes on to the game: " << c.what;
        for (size_t i = 0; i < 3; ++i)
        {
            const CPointF pupil = Pupil(i);
            EXPECT_NEAR(pupil.x, c.pupils[i].x, 0.2f) << c.what << " eye " << i;
            EXPECT_NEAR(pupil.y, c.pupils[i].y, 0.2f) << c.what << " eye " << i;
            const CWatchEyes::SEye& eye = Eyes()->GetEye(i);
            EXPECT_LE(std::hypot(pupil.x - eye.centre.x, pupil.y - eye.centre.y), eye.radius + 0.01f);
        }
    }
    // Clicks pass through; detached, moves change nothing.
    EXPECT_FALSE(Click(View().SceneToScreen(100, 100).x, View().SceneToScreen(100, 100).y));
    const CPointF before = Pupil(0);
    Show("s_b");
    Eyes()->OnMouseMove(View().SceneToScreen(100, 900));
    EXPECT_EQ(Pupil(0), before);
}

TEST_F(WatchEyesTest, IsNoMinigameToTheHudTheSkipOrTheHints)
{
    // The eyes come first; a puzzle of the same scene after them.
    StartEyes(SettingsFile(kGoodEyes), TestGame("MPuzzle", "puzzle", {{"description", "502"}}), {{"hint_object", "plain"}});
    Frame();
    ASSERT_TRUE(Hud().IsInMinigameMode());
    EXPECT_EQ(Hud().GetHelpButton().GetTextId(), 502) << "the puzzle's description, not the eyes'";
    EXPECT_TRUE(Manager().HasMinigameOnScene(*World().Scene("s_a")));
    EXPECT_NE(Eyes()->GetHintObject(mw::core::CFixedString88("")), nullptr);

    Manager().SkipActiveMinigame();
    Frame(2);
    EXPECT_EQ(m_World->Block("MPuzzle").GetCustomBlock(), nullptr) << "the skip went to the puzzle";
    ASSERT_NE(Eyes(), nullptr);
    EXPECT_FALSE(Hud().IsInMinigameMode()) << "the eyes alone are no minigame";
    EXPECT_FALSE(Manager().HasMinigameOnScene(*World().Scene("s_a")));
    Manager().SkipActiveMinigame();
    Frame(2);
    ASSERT_NE(Eyes(), nullptr);

    // Only the script's skip by name ends them.
    Manager().SkipByName(mw::core::CFixedString88("eyes"));
    Frame(2);
    EXPECT_EQ(Eyes(), nullptr);
    EXPECT_EQ(Manager().GetMinigameCount(), 0u);
}

TEST_F(WatchEyesTest, BadSettingsAreReportedAndLeaveOnlyTheWholeEyes)
{
    const std::string long_id(100, 'o');
    const struct
    {
        const char* what;
        std::string settings;
        size_t eyes;
        const char* logged;
    } cases[] = {
        {"two eyes", SettingsFile(Eye("1 1", "5", "9", "p1") + Eye("2 2", "5", "9", "p2")), 2,
         "watch_eyes eyes.xml: eye 3 missing: three are wanted"},
        {"no eye", SettingsFile(""), 0, "eye 1 missing"},
        {"max_radius 0", SettingsFile(Eye("1 1", "5", "0", "p1") + Eye("2 2", "5", "9", "p2") + Eye("3 3", "5", "9", "p3")),
         2, "eye 1: max_radius must be above 0"},
        {"max_radius absent", SettingsFile(Eye("1 1", "5", "9", "p1") + Eye("2 2", "5", "", "p2") + Eye("3 3", "5", "9", "p3")),
         2, "eye 2: max_radius must be above 0"},
        {"max_radius below 0", SettingsFile(Eye("1 1", "5", "9", "p1") + Eye("2 2", "5", "9", "p2") + Eye("3 3", "5", "-4", "p3")),
         2, "eye 3: max_radius must be above 0"},
        {"pupil not found", SettingsFile(Eye("1 1", "5", "9", "nope") + Eye("2 2", "5", "9", "p2") + Eye("3 3", "5", "9", "p3")),
         2, "eye 1: no pupil 'nope' in the clip"},
        {"pupil no image", SettingsFile(Eye("1 1", "5", "9", "p1") + Eye("2 2", "5", "9", "t1") + Eye("3 3", "5", "9", "p3")),
         2, "eye 2: no pupil 't1' in the clip"},
        {"pupil id too long", SettingsFile(Eye("1 1", "5", "9", long_id.c_str()) + Eye("2 2", "5", "9", "p2")), 1,
         "minigame name too long"},
        {"no clip of that id", SettingsFile(kGoodEyes, "crow"), 0, "watch_eyes eyes.xml: no clip object 'crow' for the eyes"},
        {"object no clip", SettingsFile(kGoodEyes, "plain"), 0, "no clip object 'plain'"},
        {"clip id too long", SettingsFile(kGoodEyes, long_id.c_str()), 0, "minigame name too long"},
        {"not xml", "<watch_eyes><settings object_id=\"owl\"/>", 0, "CSettings::LoadXml failed on file properties/minigames/eyes.xml"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartEyes(c.settings);
        ASSERT_NE(Eyes(), nullptr);
        EXPECT_EQ(Eyes()->GetEyeCount(), c.eyes);
        for (size_t i = 0; i < Eyes()->GetEyeCount(); ++i)
        {
            EXPECT_NE(Eyes()->GetEye(i).pupil, nullptr);
            EXPECT_GT(Eyes()->GetEye(i).maxRadius, 0.0f);
        }
        // The pointer anywhere, on a centre too: nothing breaks.
        for (CPointF point : {CPointF{1, 1}, CPointF{2, 2}, CPointF{999, 0}})
            EXPECT_FALSE(MoveTo(point));
        Frame();
        EXPECT_FALSE(Hud().IsInMinigameMode());
        const std::string log = m_Log.Read();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

} // namespace
} // namespace game::test
