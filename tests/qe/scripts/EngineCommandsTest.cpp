// The engine's six commands on a small world of every object kind, built
// through the process-wide factory and run on a hand-moved clock: fades,
// sleeps and their timing inside sequences and parallels, object arguments
// across scenes and into groups, wrong argument counts, and sounds heard on
// the loopback output.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "anim/ClipLibrary.h"
#include "core/TimeManager.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/VideoObject.h"
#include "qe/scripts/CommandFactory.h"
#include "qe/scripts/EngineCommands.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/anim/ClipFixtures.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/VideoFixtures.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/qe/scripts/CommandTreeBuilder.h"
#include "tests/qe/scripts/ScriptFixtures.h"
#include "tests/sound/AudioManagerFixture.h"
#include "tests/support/LogFile.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;
using qe::scripts::CCommandBase;
using qe::scripts::CCommandFactory;

// Two scenes: "hall" with an image of each kind of animation, a hidden
// image, an area, a group, a clip of 1000 ms and two videos (one looping);
// "yard" with its own "key". Frame time moves by hand for the commands and
// the videos alike.
class EngineCommands : public testing::Test
{
protected:
    // Builds what all tests of the suite share: the window, a temporary data folder with textures,
    // a clip and a video, and the loaded registries. The order matters: each file must be written
    // before the library that reads it loads, and the relative data paths resolve only once the
    // current folder has moved.
    static void SetUpTestSuite()
    {
        // Made before any texture is loaded and deleted last in TearDownTestSuite, so that the
        // renderer outlives the rest of the suite's data.
        s_Window = new CRendererWindow(64, 64, 64, 64);
        s_Dir = new CTempDir();
        // Data loads from the current folder.
        s_Cwd = new std::filesystem::path(std::filesystem::current_path());
        // The paths in the XML below, such as textures/solid.pvr, are relative, so they are looked
        // up in the temporary folder from here on.
        std::filesystem::current_path(s_Dir->Path());
        // "solid", and "flame": a two-frame animation of 100 + 150 ms.
        WriteFileBelow(s_Dir->Path(), "textures/solid.pvr", PvrFile(16, 16, 0xFFFFFFFF));
        // 32 pixels wide with cols="2" below, so each of the two frames is 16 by 16.
        WriteFileBelow(s_Dir->Path(), "textures/flame.pvr", PvrFile(32, 16, 0xFFFFFFFF));
        WriteFileBelow(s_Dir->Path(), "properties/resources.xml",
                       R"(<?xml version="1.0"?>
<resources><surfaces><surface path="textures/flame.pvr"/><surface path="textures/solid.pvr"/></surfaces>
<group id="g"><image id="solid" path="textures/solid.pvr"/>
<image id="flame" path="textures/flame.pvr" cols="2" rows="1" frame_delay="100 150" anim_type="loop"/></group>
</resources>)");
        // The registry has to hold the parsed resources.xml before the texture manager can take
        // the texture information from it.
        mw::core::CResourceRegistry& registry = mw::core::CResourceRegistry::GetInstance();
        ASSERT_TRUE(registry.Load());
        mw::graphics::CTextureManager::GetInstance().LoadTextureInformation(registry);

        ObjectDesc picture;
        picture.Type = 2;
        picture.Id = "picture";
        picture.Resource = "solid";
        // Both keypoints have the same position: the picture stands still, and the second one at
        // 1000 only gives the clip its length of 1000 ms.
        for (int32_t t : {0, 1000})
            picture.Keypoints.push_back(KeyAt(t, 25, 25));
        ClipDesc lamp = NamedClip("lamp");
        lamp.W = 50;
        lamp.H = 50;
        lamp.Objects = {picture};
        s_Dir->Write("properties/clips.xml", XmlClips({lamp}));
        ASSERT_TRUE(mw::misc::anim::CClipLibrary::GetInstance().Load());
        // copy_file does not create missing folders, so the target folder has to exist first.
        std::filesystem::create_directories(s_Dir->Path() / "videos");
        std::filesystem::copy_file(std::filesystem::path(MW_SOURCE_DIR) / "data/videos/demo.ogv",
                                   s_Dir->Path() / "videos/demo.ogv");
    }
    // Undoes SetUpTestSuite in reverse. The current folder is restored first, so that the process
    // no longer stands in the temporary folder when its owner is deleted.
    static void TearDownTestSuite()
    {
        std::filesystem::current_path(*s_Cwd);
        delete s_Cwd;
        delete s_Dir;
        delete s_Window;
    }

    // Gives each test a fresh quest, since the commands change flags, alphas and playback of the
    // objects they act on.
    void SetUp() override
    {
        ASSERT_TRUE(s_Window->Ready());
        // The only object that starts hidden; the show tests need one, and hiding it again has to
        // change nothing.
        QuestObjectDesc ghost = ImageDesc("ghost", "gh", "solid", 10, 10, 16, 16);
        ghost.Flags = qe::StateHidden;
        const QuestObjectDesc lamp = ClipObjectDesc("lamp", "lp", "lamp", 0, 0, 50, 50);
        // The last argument tells the two videos apart: river, with 0, plays once, while falls,
        // with 2, loops.
        const QuestObjectDesc river = VideoObjectDesc("river", "rv", "videos/demo.ogv", 0, 0, 64, 32, 0);
        const QuestObjectDesc falls = VideoObjectDesc("falls", "fl", "videos/demo.ogv", 0, 0, 64, 32, 2);
        // Used twice below, as an object of the hall and as a child of the group, so "door" and
        // "box.door" are different objects.
        const QuestObjectDesc door = AreaDesc("door", "dr", {{0, 0}, {10, 0}, {10, 10}});
        QuestSceneDesc hall = SceneOf(
            "hall", {ImageDesc("key", "k1", "solid", 10, 10, 16, 16), ImageDesc("flame", "fm", "flame", 50, 50, 16, 16),
                     ghost, door, GroupDesc("box", "bx", {ImageDesc("lid", "ld", "solid", 1, 1, 4, 4), door}), lamp,
                     river, falls});
        // Shares the id "key" with an object of the hall, so a lookup in the wrong scene gives a
        // wrong pointer rather than none.
        QuestSceneDesc yard = SceneOf("yard", {ImageDesc("key", "k2", "solid", 5, 5, 16, 16)});
        yard.Flags = 0;
        m_Quest = BuildQuest(m_Database, {hall, yard});
        ASSERT_TRUE(m_Quest);
    }

    // The indices follow the order in which SetUp hands the scenes to BuildQuest: hall, then yard.
    qe::CScene& Hall() { return *m_Quest->GetScene(0); }
    qe::CScene& Yard() { return *m_Quest->GetScene(1); }
    // The id must name an object placed directly in the scene, because the result is dereferenced
    // unchecked. Children of a group are reached through FindChild instead.
    qe::CSceneObject& Object(qe::CScene& scene, const char* id) { return *scene.FindObject(CFixedString88(id)); }
    qe::CSceneObject& Hall(const char* id) { return Object(Hall(), id); }

    // Builds the command for the hall, which is thus the scene for object ids without a scene
    // part. Creating a command already starts it: one that needs no time has acted and is finished
    // on return. The result is null for an unknown keyword.
    std::unique_ptr<CCommandBase> Run(const std::string& command) { return m_Trees.Build(command, &Hall()); }

    // One frame of ms milliseconds; updates the tree unless it is finished.
    void Advance(CCommandBase& tree, int ms)
    {
        // Both clocks move before the update, so the command and any video it started see the same
        // frame.
        m_Clock.Advance(ms);
        m_VideoClock.Step(ms);
        // Guards the tests' arithmetic: the commands have to measure exactly the milliseconds
        // given here, or the checks one millisecond before and at the end would mean nothing.
        ASSERT_EQ(qe::scripts::GetCommandTimeManager().GetLastDelta(), ms);
        if (!tree.IsFinished())
            tree.Update();
    }

    // Pointers, because the suite's objects are created and deleted at set times by the two suite
    // functions, not at program start and exit.
    static CRendererWindow* s_Window;
    static CTempDir* s_Dir;
    static std::filesystem::path* s_Cwd;
    CManualClipTime m_Clock;
    CManualVideoTime m_VideoClock;
    // Declared before the quest and the trees. Members are destroyed in reverse order, so the
    // trees' images go first, then the quest, then the database it was built from.
    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
    CTreeBuilder m_Trees;
    CLogFile m_Log;
};

CRendererWindow* EngineCommands::s_Window = nullptr;
CTempDir* EngineCommands::s_Dir = nullptr;
std::filesystem::path* EngineCommands::s_Cwd = nullptr;

TEST_F(EngineCommands, FindObjectResolvesSceneGroupAndPlainForms)
{
    // Any command would do; it only supplies a FindObject to call, bound to the hall.
    auto tree = Run(R"(<sleep time="1000"/>)");
    ASSERT_TRUE(tree);
    // Fetched through the group itself, so the expected pointer does not depend on the lookup
    // being tested.
    const qe::CSceneObject* lid =
        static_cast<qe::CGroupObject&>(Hall("box")).FindChild(CFixedString88("lid"));
    struct Case
    {
        const char* text;
        const qe::CSceneObject* expected;
    };
    const Case cases[] = {
        {"key", &Hall("key")},
        // Another scene of the quest, whatever scene the command runs in.
        {"yard/key", &Object(Yard(), "key")},
        {"hall/key", &Hall("key")},
        {"box.lid", lid},
        {"hall/box.lid", lid},
        {"box", &Hall("box")},
        {"nothing", nullptr},
        {"cellar/key", nullptr},
        {"yard/lamp", nullptr},
        {"box.none", nullptr},
        // Only a group has children.
        {"key.lid", nullptr},
        {"none.lid", nullptr},
        {"", nullptr},
        // The scene part ends at the first "/", the group part at the first ".".
        {"hall/box.lid.x", nullptr},
        {"yard/hall/key", nullptr},
    };
    // Pointers are compared, not ids, which is what separates the hall's key from the yard's.
    for (const Case& c : cases)
        EXPECT_EQ(tree->FindObject(c.text), c.expected) << c.text;
}

// The alpha falls linearly with the time passed: 1 - 500/1000 = 0.5, then 1 - 750/1000 = 0.25.
// Only at the full 1000 ms does the command set the hidden flag and put the alpha back to -1, the
// value objects have when no fade is running.
TEST_F(EngineCommands, HideFadesTheAlphaThenHides)
{
    qe::CSceneObject& key = Hall("key");
    auto tree = Run(R"(<hide object="key" time="1000"/>)");
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->IsFinished());
    EXPECT_FLOAT_EQ(key.GetAlpha(), 1.0f);
    EXPECT_FALSE(key.HasStateFlag(qe::StateHidden));
    Advance(*tree, 500);
    EXPECT_FLOAT_EQ(key.GetAlpha(), 0.5f);
    Advance(*tree, 250);
    EXPECT_FLOAT_EQ(key.GetAlpha(), 0.25f);
    EXPECT_FALSE(tree->IsFinished());
    Advance(*tree, 250);
    EXPECT_TRUE(tree->IsFinished());
    EXPECT_FLOAT_EQ(key.GetAlpha(), -1.0f);
    EXPECT_TRUE(key.HasStateFlag(qe::StateHidden));
    EXPECT_FALSE(key.HasStateFlag(qe::StateNotClickable | qe::StateRemoved));
}

// The flag is cleared and the alpha set to 0 as soon as the command is built, so the object is not
// seen at full strength for a frame. After 100 of 400 ms the alpha is 0.25.
TEST_F(EngineCommands, ShowFadesTheAlphaInAfterClearingTheFlag)
{
    qe::CSceneObject& ghost = Hall("ghost");
    auto tree = Run(R"(<show object="ghost" time="400"/>)");
    EXPECT_FALSE(ghost.HasStateFlag(qe::StateHidden));
    EXPECT_FLOAT_EQ(ghost.GetAlpha(), 0.0f);
    Advance(*tree, 100);
    EXPECT_FLOAT_EQ(ghost.GetAlpha(), 0.25f);
    // A frame longer than the time left ends the fade.
    Advance(*tree, 1000);
    EXPECT_TRUE(tree->IsFinished());
    EXPECT_FLOAT_EQ(ghost.GetAlpha(), -1.0f);
}

// Commands with no usable time, or whose object is already in the wanted state, finish while
// built. The time is cut to whole milliseconds, so 0.9 counts as 0, and a negative time acts at
// once too.
TEST_F(EngineCommands, HideAndShowWithoutTimeActAtOnceAndLeaveWhatIsAlreadySo)
{
    qe::CSceneObject* key = &Hall("key");
    qe::CSceneObject* lid = static_cast<qe::CGroupObject&>(Hall("box")).FindChild(CFixedString88("lid"));
    struct Case
    {
        const char* command;
        qe::CSceneObject* object;
        bool hiddenAfter;
    };
    // Each row runs on the state the rows before it left; none leaves an alpha.
    const Case cases[] = {
        {R"(<hide object="key"/>)", key, true},
        {R"(<hide object="key" time="0"/>)", key, true},
        {R"(<show object="key"/>)", key, false},
        {R"(<hide object="key" time="-200"/>)", key, true},
        // Less than a millisecond is no time.
        {R"(<show object="key" time="0.9"/>)", key, false},
        // Already shown: a fade would leave the alpha at 0; nothing happens.
        {R"(<show object="key" time="500"/>)", key, false},
        {R"(<hide object="ghost" time="500"/>)", &Hall("ghost"), true},
        // A child of a group and an object of another scene.
        {R"(<hide object="box.lid"/>)", lid, true},
        {R"(<hide object="yard/key"/>)", &Object(Yard(), "key"), true},
    };
    for (const Case& c : cases)
    {
        auto tree = Run(c.command);
        ASSERT_TRUE(tree) << c.command;
        // No Advance is called in this test, so whatever a row changes, it changed during Run.
        EXPECT_TRUE(tree->IsFinished()) << c.command;
        EXPECT_EQ(c.object->HasStateFlag(qe::StateHidden), c.hiddenAfter) << c.command;
        EXPECT_FLOAT_EQ(c.object->GetAlpha(), -1.0f) << c.command;
    }
    // Rows five and six left the hall's key shown, and the last row hid the yard's; this would
    // fail if "yard/key" had resolved to the hall.
    EXPECT_FALSE(Hall("key").HasStateFlag(qe::StateHidden)) << "the yard's key is another object";
}

// A wrong number of arguments still yields a command, not null, but one that is finished at once
// and has touched nothing. The same holds for an object that is not found, even when a fade time
// is given.
TEST_F(EngineCommands, WrongArgumentCountsAndMissingObjectsDoNothing)
{
    auto& lamp = static_cast<qe::CClipObject&>(Hall("lamp"));
    // Brings the clip to its end at 1000 ms. A play_animation that wrongly acted would set it back
    // to 0, which the last check would notice.
    Hall().Update();
    const char* commands[] = {
        "<hide/>",
        R"(<hide object="key" time="100" z="1"/>)",
        R"(<hide object="nothing" time="100"/>)",
        R"(<show object="ghost" time="100" z="1"/>)",
        "<show/>",
        "<sleep/>",
        R"(<sleep a="500" b="500"/>)",
        "<play_sound/>",
        R"(<play_sound a="100" b="tone" c="x"/>)",
        "<play_animation/>",
        R"(<play_animation object="lamp" time="100" z="1"/>)",
        R"(<play_animation object="nothing"/>)",
        "<stop_video/>",
        R"(<stop_video a="river" b="x"/>)",
    };
    for (const char* command : commands)
    {
        auto tree = Run(command);
        ASSERT_TRUE(tree) << command;
        EXPECT_TRUE(tree->IsFinished()) << command;
    }
    EXPECT_FALSE(Hall("key").HasStateFlag(qe::StateHidden));
    EXPECT_FLOAT_EQ(Hall("key").GetAlpha(), -1.0f);
    EXPECT_TRUE(Hall("ghost").HasStateFlag(qe::StateHidden));
    EXPECT_EQ(lamp.GetClip().GetObjects()[0]->GetObjectTime(), 1000) << "the clip was not started again";
}

// The threshold is tested on the time as written, before it is cut: 0.05 finishes while built, but
// 0.1 waits for an update although it is less than a millisecond. For 300.9 the fraction is
// dropped, so the sleep ends at exactly 300 ms.
TEST_F(EngineCommands, SleepWaitsItsTimeAndBelowATenthNotAtAll)
{
    auto none = Run(R"(<sleep time="0.05"/>)");
    EXPECT_TRUE(none->IsFinished());
    auto tenth = Run(R"(<sleep time="0.1"/>)");
    EXPECT_FALSE(tenth->IsFinished());
    Advance(*tenth, 16);
    EXPECT_TRUE(tenth->IsFinished());

    auto sleep = Run(R"(<sleep time="300.9"/>)");
    Advance(*sleep, 299);
    EXPECT_FALSE(sleep->IsFinished());
    Advance(*sleep, 1);
    EXPECT_TRUE(sleep->IsFinished());
}

TEST_F(EngineCommands, SequenceAndParallelTimeTheirChildren)
{
    // The hide is reached only when the sleep is over.
    auto sequence = Run(R"(<sequence><sleep time="500"/><hide object="key"/></sequence>)");
    // One millisecond short of the sleep, then exactly on it: the hide acts in the same update
    // that ends the sleep, without waiting for another frame.
    Advance(*sequence, 499);
    EXPECT_FALSE(Hall("key").HasStateFlag(qe::StateHidden));
    Advance(*sequence, 1);
    EXPECT_TRUE(Hall("key").HasStateFlag(qe::StateHidden));
    EXPECT_TRUE(sequence->IsFinished());

    // Together: the fade runs beside the sleep, then the show follows it.
    auto parallel = Run(R"(<parallel><sleep time="200"/><sequence><hide object="box.lid" time="400"/>
                           <show object="box.lid"/></sequence><show object="key"/></parallel>)");
    // The lid fades for 400 ms, so 200 ms leave it at 0.5. The sleep beside it is over by then,
    // but the parallel runs on until its longest child ends.
    qe::CSceneObject& lid = *static_cast<qe::CGroupObject&>(Hall("box")).FindChild(CFixedString88("lid"));
    EXPECT_FALSE(Hall("key").HasStateFlag(qe::StateHidden)) << "the show acted while built";
    Advance(*parallel, 200);
    EXPECT_FLOAT_EQ(lid.GetAlpha(), 0.5f);
    EXPECT_FALSE(parallel->IsFinished());
    // At 400 ms the fade ends, and the show after it acts in the same update, so the lid is
    // already visible again when the parallel finishes.
    Advance(*parallel, 200);
    EXPECT_TRUE(parallel->IsFinished());
    EXPECT_FALSE(lid.HasStateFlag(qe::StateHidden));
    EXPECT_FLOAT_EQ(lid.GetAlpha(), -1.0f);

    // Children that all act while built leave nothing to run.
    auto instant = Run(R"(<parallel><hide object="key"/><sleep time="0"/><stop_video object="river"/></parallel>)");
    EXPECT_TRUE(instant->IsFinished());
    EXPECT_TRUE(Hall("key").HasStateFlag(qe::StateHidden));
}

// Without a time the wait is the object's own duration: 1000 ms for the clip, 100 + 150 = 250 ms
// for the image. A given time replaces it, cut to whole milliseconds, so 40.7 waits 40. Areas and
// groups have nothing to play and finish while built.
TEST_F(EngineCommands, PlayAnimationWaitsTheLengthOfWhatItStarted)
{
    auto& lamp = static_cast<qe::CClipObject&>(Hall("lamp"));
    auto& flame = static_cast<qe::CImageObject&>(Hall("flame"));
    ASSERT_EQ(lamp.GetDuration(), 1000);
    ASSERT_EQ(flame.GetDuration(), 250);
    Hall().Update();
    const auto clipTime = [&] { return lamp.GetClip().GetObjects()[0]->GetObjectTime(); };
    ASSERT_EQ(clipTime(), 1000) << "a clip built playing stands at its end";
    // The image's animation runs on the quest's clock, which real time moves.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Two updates with real time between them, so the quest's clock has surely advanced. The
    // image's animation is then past 0, and the check for 0 at the end proves a restart.
    mw::core::CTimeManager::GetInstance().Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    mw::core::CTimeManager::GetInstance().Update();
    flame.Update();
    ASSERT_GT(flame.GetAnimationTime(), 0);

    struct Case
    {
        const char* command;
        // Frame time until the command finishes; 0: finished while built.
        int lastsMs;
    };
    const Case cases[] = {
        {R"(<play_animation object="lamp"/>)", 1000},
        {R"(<play_animation object="lamp" time="300"/>)", 300},
        {R"(<play_animation object="flame"/>)", 250},
        {R"(<play_animation object="flame" time="40.7"/>)", 40},
        {R"(<play_animation object="door"/>)", 0},
        {R"(<play_animation object="box"/>)", 0},
        {R"(<play_animation object="box.lid" time="10"/>)", 10},
        // No time to wait is over at the first update.
        {R"(<play_animation object="lamp" time="-50"/>)", 1},
    };
    for (const Case& c : cases)
    {
        auto tree = Run(c.command);
        ASSERT_TRUE(tree) << c.command;
        // A row with 0 must be finished on return from Run, and every other row must not be,
        // including the one with a negative time.
        EXPECT_EQ(tree->IsFinished(), c.lastsMs == 0) << c.command;
        if (c.lastsMs == 0)
            continue;
        // A row lasting 1 ms has no earlier frame to look at; for the others this checks that the
        // command does not end a millisecond early.
        if (c.lastsMs > 1)
        {
            Advance(*tree, c.lastsMs - 1);
            EXPECT_FALSE(tree->IsFinished()) << c.command;
        }
        Advance(*tree, 1);
        EXPECT_TRUE(tree->IsFinished()) << c.command;
    }
    // Started from the beginning: the clip plays again, the image's animation restarted.
    auto clip = Run(R"(<play_animation object="lamp"/>)");
    EXPECT_TRUE(lamp.IsPlaying());
    EXPECT_EQ(clipTime(), 0);
    auto image = Run(R"(<play_animation object="flame"/>)");
    EXPECT_EQ(flame.GetAnimationTime(), 0);
}

// A looping video has no end to wait for, so its command finishes while built and the video plays
// on. For the other one the wait is the given time or, without one, the video's duration.
TEST_F(EngineCommands, PlayAnimationOfAVideoWaitsItsLengthUnlessItLoops)
{
    auto& river = static_cast<qe::CVideoObject&>(Hall("river"));
    auto& falls = static_cast<qe::CVideoObject&>(Hall("falls"));
    auto looping = Run(R"(<play_animation object="falls"/>)");
    EXPECT_TRUE(looping->IsFinished());
    EXPECT_TRUE(falls.IsPlaying());
    EXPECT_TRUE(falls.HasPlayer());

    auto timed = Run(R"(<play_animation object="river" time="120"/>)");
    ASSERT_TRUE(river.HasPlayer());
    Advance(*timed, 119);
    EXPECT_FALSE(timed->IsFinished());
    Advance(*timed, 1);
    EXPECT_TRUE(timed->IsFinished());

    auto whole = Run(R"(<play_animation object="river"/>)");
    // Read after the command has started the video. It must exceed 1 so that the frame of length -
    // 1 below is a real one.
    const uint32_t length = river.GetDuration();
    ASSERT_GT(length, 1u);
    Advance(*whole, int(length) - 1);
    EXPECT_FALSE(whole->IsFinished());
    Advance(*whole, 1);
    EXPECT_TRUE(whole->IsFinished());

    // stop_video takes only an object id of its own scene, and only a video.
    auto stopFalls = Run(R"(<stop_video object="hall/falls"/>)");
    EXPECT_TRUE(stopFalls->IsFinished());
    EXPECT_TRUE(falls.IsPlaying());
    for (const char* other : {R"(<stop_video object="lamp"/>)", R"(<stop_video object="nothing"/>)"})
        EXPECT_TRUE(Run(other)->IsFinished()) << other;
    // The plain id does stop it, and the player is released along with the playback.
    auto stop = Run(R"(<stop_video object="falls"/>)");
    EXPECT_TRUE(stop->IsFinished());
    EXPECT_FALSE(falls.IsPlaying());
    EXPECT_FALSE(falls.HasPlayer());
}

// No test registers these keywords, so finding them shows that the factory brings them along.
// Without arguments they do nothing but are still created, hence the check for non-null only.
TEST_F(EngineCommands, TheFactoryKnowsTheEngineCommandsFromTheStart)
{
    for (const char* keyword : {"hide", "show", "sleep", "play_sound", "play_animation", "stop_video"})
        EXPECT_TRUE(Run(std::string("<") + keyword + "/>")) << keyword;
    // Checked before the failing build below, which writes this very text to the log.
    EXPECT_EQ(m_Log.Read().find("Command is not registered"), std::string::npos);
    // Keywords are matched with their case; an unknown one gives null and names itself in the log.
    EXPECT_FALSE(Run("<Hide/>"));
    EXPECT_NE(m_Log.Read().find("Command is not registered: 'Hide'"), std::string::npos);
}

// play_sound heard through the loopback output, with the commands' frame
// time moved by hand alongside the sound clocks.
class PlaySoundCommand : public AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        // A failed ASSERT in the base class returns only from the base SetUp, so it has to be
        // asked for here before the manager is used.
        if (HasFatalFailure())
            return;
        // The play_sound command gets no manager passed to it; it plays through the one set here.
        mw::misc::anim::SetClipAudioManager(m_Manager.get());
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so that the global pointer never outlives the
        // manager.
        mw::misc::anim::SetClipAudioManager(nullptr);
        AudioManagerFixture::TearDown();
    }

    // No scene is needed, since play_sound names a sound and not an object.
    std::unique_ptr<CCommandBase> Run(const std::string& command) { return m_Trees.Build(command, nullptr); }

    // Frames of 20 ms for ms milliseconds: the commands' clock, the tree, the sounds.
    void Advance(CCommandBase& tree, int ms)
    {
        // Moves in whole steps, so ms should be a multiple of kStepMs; anything else is rounded up
        // to the next one.
        for (int t = 0; t < ms; t += kStepMs)
        {
            m_Clock.Advance(kStepMs);
            if (!tree.IsFinished())
                tree.Update();
            // Last in the frame, so a sound started or faded out by the tree is affected from this
            // same step on.
            Step(kStepMs);
        }
    }

    CManualClipTime m_Clock;
    CTreeBuilder m_Trees;
};

TEST_F(PlaySoundCommand, OneArgumentPlaysTheSoundAndFinishes)
{
    auto tree = Run(R"(<play_sound sound="tone"/>)");
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->IsFinished());
    // The cast is valid because a single command is itself the root of the built tree.
    const int handle = static_cast<qe::scripts::CPlaySoundCommand&>(*tree).GetSoundHandle();
    EXPECT_NE(handle, 0);
    // Destroys the command to show that the sound does not depend on it; the handle was read
    // beforehand.
    tree.reset();
    EXPECT_GT(Level(200), 0.1);
    EXPECT_TRUE(m_Manager->IsPlaying(handle));
}

// The command counts only the frames passed to Advance: 100 + 80 = 180 ms leave it running, and
// the next 20 reach its 200. Level listens to the output and adds nothing to that count.
TEST_F(PlaySoundCommand, ATimePlaysItThatLongThenFadesItOut)
{
    auto tree = Run(R"(<play_sound duration="200" sound="tone"/>)");
    ASSERT_FALSE(tree->IsFinished());
    const int handle = static_cast<qe::scripts::CPlaySoundCommand&>(*tree).GetSoundHandle();
    Advance(*tree, 100);
    EXPECT_GT(Level(40), 0.1);
    Advance(*tree, 80);
    EXPECT_FALSE(tree->IsFinished());
    Advance(*tree, 20);
    EXPECT_TRUE(tree->IsFinished());
    // Faded out over 300 ms, then gone.
    Step(400);
    EXPECT_FALSE(m_Manager->IsPlaying(handle));
    EXPECT_LT(Level(100), 0.01);
}

// A duration of -1 means no waiting and no fade at the end: the command finishes while built, yet
// the sound is still heard a second later.
TEST_F(PlaySoundCommand, MinusOneLeavesTheSoundPlaying)
{
    auto tree = Run(R"(<play_sound duration="-1" sound="tone"/>)");
    EXPECT_TRUE(tree->IsFinished());
    const int handle = static_cast<qe::scripts::CPlaySoundCommand&>(*tree).GetSoundHandle();
    Step(1000);
    EXPECT_TRUE(m_Manager->IsPlaying(handle));
    EXPECT_GT(Level(200), 0.1);

    // An unknown sound plays nothing, and the command still keeps its time.
    auto unknown = Run(R"(<play_sound duration="100" sound="no_such_sound"/>)");
    // Handle 0 stands for no sound. The wait does not depend on it, so a sequence keeps its timing
    // even when a sound is missing.
    EXPECT_EQ(static_cast<qe::scripts::CPlaySoundCommand&>(*unknown).GetSoundHandle(), 0);
    EXPECT_FALSE(unknown->IsFinished());
    Advance(*unknown, 100);
    EXPECT_TRUE(unknown->IsFinished());
}

} // namespace
