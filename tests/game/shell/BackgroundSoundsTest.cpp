// Background sounds heard through the loopback output: loops that never
// restart, sounds that come back after a pause within their range, the
// volumes of a miniscene (and its silencing), the 0.3 factor of the brewing
// level, the play/stop switches, cut-scene silence, the saved section both
// ways and the file's faults (a missing level, more than 255 entries, text
// for a number).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "game/shell/BackgroundSounds.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "sound/SoundRegistry.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/sound/AudioManagerFixture.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;

// Three types: 2 s loops at 440 and 660 Hz, and a tenth of a second at 440 Hz.
constexpr const char* kToneDeclarations = R"(<?xml version="1.0"?>
<sounds>
  <sound id="loop440" file="tone.ogg" group_template="sound" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="loop660" file="tone660.ogg" group_template="sound" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="short440" file="short.ogg" group_template="sound" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
</sounds>
)";

// Plays two levels built in memory through the loopback output. Level1 has the main scenes s_yard
// and s_hall and the miniscenes ms_box and ms_quiet, and Progress has s_brew. A test loads its
// entries from XML text, moves time on with Run or Heard, and judges by the entries' state and by
// the level of a tone in the samples played.
class BackgroundSoundsTest : public mw::test::AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so it is asked for
        // here; otherwise the lines below would use a manager that may not have been made.
        if (HasFatalFailure())
            return;
        m_Dir.Write("tone660.ogg", mw::test::AsString(mw::test::MakeOgg({"tone:660:2"}, 1, kRate)));
        WriteDeclarations(kToneDeclarations);
        const std::vector<uint8_t> image = mw::test::ImageOfQuests(
            {mw::test::QuestDesc{"Level1",
                                 {mw::test::SceneOf("s_yard", {}), mw::test::SceneOf("s_hall", {}),
                                  mw::test::SizedScene("ms_box", 800, 600, {0, 0, 800, 600}, 2),
                                  mw::test::SizedScene("ms_quiet", 800, 600, {0, 0, 800, 600}, 2)}},
             mw::test::QuestDesc{"Progress", {mw::test::SceneOf("s_brew", {})}}});
        ASSERT_TRUE(m_Database.LoadImage(image.data(), image.size()));
        m_Level = m_Database.CreateQuest(CFixedString88("Level1"), nullptr, nullptr);
        m_Progress = m_Database.CreateQuest(CFixedString88("Progress"), nullptr, nullptr);
        ASSERT_TRUE(m_Level && m_Progress);
        m_Sounds = std::make_unique<CBackgroundSounds>(m_Manager.get());
    }
    void TearDown() override
    {
        // The sounds were given a plain pointer to the manager in SetUp, so they are destroyed
        // before the base takes its own parts down.
        m_Sounds.reset();
        AudioManagerFixture::TearDown();
    }

    // Looks in Level1 first and in Progress only when that finds nothing, so an id used in both
    // levels would give Level1's scene.
    qe::CScene& Scene(const char* id)
    {
        qe::CScene* scene = m_Level->FindScene(CFixedString88(id));
        if (!scene)
            scene = m_Progress->FindScene(CFixedString88(id));
        EXPECT_NE(scene, nullptr) << id;
        return *scene;
    }

    // Loads the levels' entries (Level1's and Progress's bodies given) at the scene.
    void Load(const std::string& level, const std::string& progress = "", const char* scene = "s_yard")
    {
        // Both levels are written even when a body is empty, because a level element that is
        // absent makes LoadLevel keep no sounds at all.
        const std::string xml = "<?xml version=\"1.0\"?>\n<background_sounds>\n<level id=\"Level1\">" + level +
                                "</level>\n<level id=\"Progress\">" + progress + "</level>\n</background_sounds>\n";
        mw::core::CSettings document;
        ASSERT_TRUE(document.LoadXmlFromMemory(xml.data(), xml.size()));
        m_Sounds->LoadLevel(document, *m_Level, m_Progress.get(), Scene(scene));
    }

    // Frames of 20 ms: the sounds' update, then what the output played.
    std::vector<float> Run(int ms)
    {
        std::vector<float> heard;
        // Time moves in whole steps, so a length that is no multiple of kStepMs is rounded up:
        // with 20 ms steps, Run(50) plays 60 ms.
        for (int t = 0; t < ms; t += kStepMs)
        {
            // The update comes before the output's step, so what it starts, stops or makes louder
            // is already in place when this step's samples are taken.
            m_Sounds->Update(kStepMs);
            const std::vector<float> part = Step(kStepMs);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        return heard;
    }
    // Measuring also moves time on: each call runs the sounds for ms, which counts towards start
    // delays and pauses.
    double Heard(int ms, double hz) { return mw::test::ToneLevel(Run(ms), hz, kRate); }

    const CBackgroundSounds::SEntry& Entry(size_t index) const { return m_Sounds->GetEntries().at(index); }

    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Level;
    std::unique_ptr<qe::CQuest> m_Progress;
    std::unique_ptr<CBackgroundSounds> m_Sounds;
};

// The delays are raw attribute text and the scenes raw child elements, so a test can leave them
// out or put faulty values in them. An entry starts enabled unless fromStart is false.
std::string Sound(const char* id, const char* delays, const char* scenes, bool fromStart = true)
{
    return std::string("<sound id=\"") + id + "\" " + delays + " play_from_start=\"" + (fromStart ? "true" : "false") +
           "\">" + scenes + "</sound>";
}

TEST_F(BackgroundSoundsTest, ALoopPlaysEndlesslyWhileItsSceneIsShownAndIsNeverRestarted)
{
    // Two ways to write a loop: all delays 0, or an empty start delay with -1 for both pauses. The
    // same checks hold for either.
    for (const char* delays : {"start_delay=\"0\" min_delay=\"0\" max_delay=\"0\"",
                               "start_delay=\"\" min_delay=\"-1\" max_delay=\"-1\""})
    {
        SCOPED_TRACE(delays);
        Load(Sound("loop440", delays, "<scene id=\"s_yard\" vol=\"1\"/>"));
        // The handle is not 0 as soon as the level is loaded, before any update, since there is no
        // start delay to wait for. It is kept to compare with later.
        const int handle = Entry(0).handle;
        ASSERT_NE(handle, 0);
        EXPECT_TRUE(Entry(0).IsLooping());
        const double first = Heard(200, kToneHz);
        EXPECT_GT(first, 0.05);
        // Past the file's 2 s the same sound goes on.
        Run(2400);
        // By now 200 + 2400 = 2600 ms have been played, more than the file's 2000 ms. The
        // unchanged handle shows that the sound was carried on and not started a second time.
        EXPECT_EQ(Entry(0).handle, handle);
        EXPECT_NEAR(Heard(200, kToneHz), first, first * 0.2);

        // Another main scene silences it; back in the yard it plays anew.
        m_Sounds->SetScene(Scene("s_hall"));
        // The change of scene takes effect inside SetScene: the entry is inactive and its handle 0
        // before the next update runs.
        EXPECT_FALSE(Entry(0).active);
        EXPECT_EQ(Entry(0).handle, 0);
        EXPECT_LT(Heard(200, kToneHz), 0.01);
        m_Sounds->SetScene(Scene("s_yard"));
        EXPECT_NE(Entry(0).handle, 0);
        EXPECT_GT(Heard(200, kToneHz), first * 0.8);
    }
}

TEST_F(BackgroundSoundsTest, ASoundWithDelaysWaitsItsStartThenComesBackWithinItsPauseRange)
{
    // A fixed seed makes draws from std::rand the same in each run. The checks below accept the
    // whole pause range, so they do not rest on particular values.
    std::srand(7);
    Load(Sound("short440", "start_delay=\"500\" min_delay=\"2000\" max_delay=\"5000\"",
               "<scene id=\"s_yard\" vol=\"1\"/>"));
    // Active and playing are separate states: the entry is active because the shown scene lists
    // it, while its handle stays 0 until the start delay has run down.
    EXPECT_TRUE(Entry(0).active);
    EXPECT_EQ(Entry(0).handle, 0);
    // 440 ms are 22 steps, still short of the delay of 500 ms. The 80 ms that follow bring the
    // time to 520 ms, just past it.
    EXPECT_LT(Heard(440, kToneHz), 0.01);
    Run(80);
    ASSERT_NE(Entry(0).handle, 0);
    EXPECT_GT(Heard(100, kToneHz), 0.02);
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        // The sound ends; the pause is drawn from 2000 to 4999 ms.
        int t = 0;
        // The file lasts a tenth of a second; the limit of 1000 ms lets a sound that never ends
        // fail at the assertion below instead of looping forever.
        while (Entry(0).handle && t < 1000)
        {
            Run(kStepMs);
            t += kStepMs;
        }
        ASSERT_EQ(Entry(0).handle, 0);
        // Read right after the step in which the handle fell to 0, so the countdown still holds
        // the full pause that was drawn. A few steps later it could be below 2000 with nothing
        // wrong.
        const int32_t pause = Entry(0).countdown;
        EXPECT_GE(pause, 2000);
        EXPECT_LE(pause, 4999);
        // Silent until the pause has run down, then heard again.
        int waited = 0;
        while (!Entry(0).handle && waited < 6000)
        {
            Run(kStepMs);
            waited += kStepMs;
        }
        // Waiting is counted in whole steps, so a pause can end a little early or late. For a
        // pause of 2010 ms, 1990 to 2050 are accepted, which lets 2000, 2020 and 2040 pass.
        EXPECT_GE(waited, pause - kStepMs);
        EXPECT_LE(waited, pause + 2 * kStepMs);
        EXPECT_NE(Entry(0).handle, 0);
    }
}

TEST_F(BackgroundSoundsTest, AMiniscenePlaysAtItsOwnVolumeOrSilencesTheMainScenesSound)
{
    Load(Sound("loop440", "start_delay=\"300\" min_delay=\"0\" max_delay=\"0\"",
               "<scene id=\"s_yard\" vol=\"0.8\"/><scene id=\"ms_box\" vol=\"0.4\"/><scene id=\"ms_quiet\" vol=\"0\"/>"));
    // 400 ms take the sound past its start delay of 300 ms, so the level measured next is that of
    // the yard's volume 0.8.
    Run(400);
    const double main = Heard(200, kToneHz);
    ASSERT_GT(main, 0.05);

    m_Sounds->SetMiniscene(Scene("ms_box"));
    // The miniscene's 0.4 against the yard's 0.8 gives 0.5. Dividing by the level measured in the
    // yard keeps the tone's own loudness out of the check.
    EXPECT_NEAR(Heard(200, kToneHz) / main, 0.5, 0.08);
    m_Sounds->ClearMiniscene();
    EXPECT_NEAR(Heard(200, kToneHz) / main, 1.0, 0.1);

    // A record below 0.001 stops the sound; closing the miniscene starts it
    // again after its start delay.
    m_Sounds->SetMiniscene(Scene("ms_quiet"));
    EXPECT_EQ(Entry(0).handle, 0);
    EXPECT_LT(Heard(200, kToneHz), 0.01);
    m_Sounds->ClearMiniscene();
    // Closing the miniscene does not bring the sound back at once; the start delay of 300 ms is
    // waited again from its beginning.
    EXPECT_EQ(Entry(0).handle, 0);
    // 260 ms are 13 steps and still silent; the next 60 ms bring the wait to 320 ms, past the
    // delay of 300.
    EXPECT_LT(Heard(260, kToneHz), 0.01);
    Run(60);
    EXPECT_NE(Entry(0).handle, 0);
    EXPECT_NEAR(Heard(200, kToneHz) / main, 1.0, 0.1);
}

TEST_F(BackgroundSoundsTest, WhileBrewingIsShownTheLevelsSoundsPlayAtThreeTenthsAndBrewingsAtFull)
{
    const char* loop = "start_delay=\"0\" min_delay=\"0\" max_delay=\"0\"";
    // Both entries list s_yard, although the second belongs to Progress. The shown scene is
    // matched by its id whichever level an entry comes from, so the two tones play together and
    // can be compared.
    Load(Sound("loop440", loop, "<scene id=\"s_yard\" vol=\"1\"/>"),
         Sound("loop660", loop, "<scene id=\"s_yard\" vol=\"1\"/>"));
    ASSERT_EQ(m_Sounds->GetEntries().size(), 2u);
    // The helper writes Level1 first in the file, so this order comes from LoadLevel. Tests that
    // give Progress entries of its own must count them before Level1's.
    EXPECT_TRUE(Entry(0).fromProgress) << "the brewing level's entries come first";
    EXPECT_EQ(Entry(0).id.view(), "loop660");
    // One run is measured at both frequencies, so the two levels come from the same samples.
    std::vector<float> heard = Run(200);
    const double level = mw::test::ToneLevel(heard, kToneHz, kRate);
    const double brewing = mw::test::ToneLevel(heard, 660, kRate);
    ASSERT_GT(level, 0.05);
    ASSERT_GT(brewing, 0.05);

    // The factor reaches sounds that are already playing, without a new load or a change of scene.
    m_Sounds->SetVolumeFactor(0.3f);
    heard = Run(200);
    // Only the entry that is not fromProgress is scaled: loop440 falls to 0.3 of its earlier level
    // while loop660 keeps its own.
    EXPECT_NEAR(mw::test::ToneLevel(heard, kToneHz, kRate) / level, 0.3, 0.05);
    EXPECT_NEAR(mw::test::ToneLevel(heard, 660, kRate) / brewing, 1.0, 0.1);
    m_Sounds->SetVolumeFactor(1.0f);
    EXPECT_NEAR(Heard(200, kToneHz) / level, 1.0, 0.1);
}

TEST_F(BackgroundSoundsTest, ScriptsSwitchEntriesOnAndOffAndCutScenesSilenceTheShownOnes)
{
    const char* loop = "start_delay=\"0\" min_delay=\"0\" max_delay=\"0\"";
    // The two entries are silent for different reasons: loop440 is listed in the yard but starts
    // disabled, and loop660 is enabled but lists only the hall.
    Load(Sound("loop440", loop, "<scene id=\"s_yard\" vol=\"1\"/>", false) +
         Sound("loop660", loop, "<scene id=\"s_hall\" vol=\"1\"/>"));
    EXPECT_FALSE(Entry(0).enabled);
    EXPECT_LT(Heard(200, kToneHz), 0.01);
    // An id that no entry has makes both switches return false.
    EXPECT_FALSE(m_Sounds->Enable(CFixedString88("no_such")));
    EXPECT_FALSE(m_Sounds->Disable(CFixedString88("no_such")));
    ASSERT_TRUE(m_Sounds->Enable(CFixedString88("loop440")));
    EXPECT_GT(Heard(200, kToneHz), 0.05);

    // Enabled but not listed here: it waits for its scene.
    EXPECT_FALSE(Entry(1).active);

    // With true, as during a cut scene, the playing sound is stopped and its handle goes back to
    // 0; with false it is started again. The entry's enabled state is left alone in between.
    m_Sounds->Refresh(true);
    EXPECT_EQ(Entry(0).handle, 0);
    EXPECT_LT(Heard(200, kToneHz), 0.01);
    m_Sounds->Refresh(false);
    EXPECT_GT(Heard(200, kToneHz), 0.05);

    // Disabling stops the sound at once and clears active as well, though the yard still lists the
    // entry.
    ASSERT_TRUE(m_Sounds->Disable(CFixedString88("loop440")));
    EXPECT_FALSE(Entry(0).active);
    EXPECT_LT(Heard(200, kToneHz), 0.01);
    // Leaving and coming back makes the entries be decided anew for the scene, which is where a
    // disabled one could wrongly start.
    m_Sounds->SetScene(Scene("s_hall"));
    m_Sounds->SetScene(Scene("s_yard"));
    EXPECT_LT(Heard(200, kToneHz), 0.01) << "a disabled entry stays off in its scene";

    // StopAll empties the list besides silencing it, so indexes into the entries are no longer
    // valid afterwards.
    m_Sounds->StopAll();
    EXPECT_TRUE(m_Sounds->GetEntries().empty());
}

TEST_F(BackgroundSoundsTest, TheSavedEnabledStatesComeBackAtTheNextLoadAndDamagedSectionsAreRefused)
{
    const char* loop = "start_delay=\"0\" min_delay=\"0\" max_delay=\"0\"";
    // The file enables loop440 and disables loop660. Both are then switched the other way, so each
    // restored state differs from what the file says and cannot be right by chance.
    const std::string level = Sound("loop440", loop, "<scene id=\"s_yard\" vol=\"1\"/>") +
                              Sound("loop660", loop, "<scene id=\"s_yard\" vol=\"1\"/>", false);
    Load(level);
    ASSERT_TRUE(m_Sounds->Disable(CFixedString88("loop440")));
    ASSERT_TRUE(m_Sounds->Enable(CFixedString88("loop660")));
    qe::CStateWriter writer;
    // The buffer is given exactly the size that GetSaveSize promises; a larger section would set
    // the writer's failure flag.
    writer.Allocate(size_t(m_Sounds->GetSaveSize()));
    m_Sounds->Save(writer);
    ASSERT_FALSE(writer.Failed());
    // A count of 4 bytes is followed by 100 bytes for each entry, here 204 in all. Within a record
    // the name's 88 bytes start at byte 8 and the enabled flag is at byte 96.
    ASSERT_EQ(writer.GetLength(), 4u + 2 * 100u);
    const std::vector<uint8_t> saved(writer.GetData(), writer.GetData() + writer.GetLength());

    // A fresh game restores the section; the disabled loop stays silent
    // although it plays from the start.
    m_Sounds = std::make_unique<CBackgroundSounds>(m_Manager.get());
    // The section is read before the level is loaded: it only fills the restore list, which
    // LoadLevel then applies to the entries it makes.
    qe::CStateReader reader(saved.data(), saved.size());
    ASSERT_TRUE(m_Sounds->Load(reader));
    Load(level);
    EXPECT_FALSE(Entry(0).enabled);
    EXPECT_TRUE(Entry(1).enabled);
    std::vector<float> heard = Run(200);
    EXPECT_LT(mw::test::ToneLevel(heard, kToneHz, kRate), 0.01);
    EXPECT_GT(mw::test::ToneLevel(heard, 660, kRate), 0.05);
    // Until the level is completed the restore list applies at every load.
    Load(level);
    EXPECT_FALSE(Entry(0).enabled);
    // Without the restore list, play_from_start from the file decides again, so loop440 is enabled
    // at the next load.
    m_Sounds->ClearRestoreList();
    Load(level);
    EXPECT_TRUE(Entry(0).enabled);

    // One way to spoil the good section: bytes are written over it at offset, and size is how much
    // of it the reader is given. The count is little-endian, so 0, 1, 0, 0 reads as 256 and four
    // 0xff as -1.
    struct Damage
    {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
        size_t size;
    } damages[] = {
        {"a count past 255", 0, {0, 1, 0, 0}, saved.size()},
        {"a negative count", 0, {0xff, 0xff, 0xff, 0xff}, saved.size()},
        {"a flag that is not 0 or 1", 4 + 96, {2}, saved.size()},
        {"a name without its terminator", 4 + 8, std::vector<uint8_t>(88, 'x'), saved.size()},
        {"a section cut short", 0, {}, saved.size() - 50},
    };
    for (const Damage& d : damages)
    {
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> bytes = saved;
        // The section cut short has no bytes to write; it is spoilt by its size alone. 204 - 50 =
        // 154 bytes end inside the second record, which starts at 104.
        std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + long(d.offset));
        qe::CStateReader damaged(bytes.data(), d.size);
        // The list is emptied first, so anything found in it afterwards was left by the refused
        // load.
        m_Sounds->ClearRestoreList();
        EXPECT_FALSE(m_Sounds->Load(damaged));
        EXPECT_TRUE(m_Sounds->GetRestoreList().empty());
    }
}

TEST_F(BackgroundSoundsTest, FileFaultsAreReportedAndNeverOverrunTheSavedSection)
{
    // A level the file lacks: reported, and no sounds at all.
    const std::string xml = "<?xml version=\"1.0\"?>\n<background_sounds><level id=\"Level1\">" +
                            Sound("loop440", "", "<scene id=\"s_yard\" vol=\"1\"/>") +
                            "</level></background_sounds>\n";
    // LoadLevel is called directly here, because the helper would add the Progress element whose
    // absence is being tested.
    mw::core::CSettings document;
    ASSERT_TRUE(document.LoadXmlFromMemory(xml.data(), xml.size()));
    m_Sounds->LoadLevel(document, *m_Level, m_Progress.get(), Scene("s_yard"));
    // Level1's own entry is well formed and is dropped too: one missing level empties the whole
    // list.
    EXPECT_TRUE(m_Sounds->GetEntries().empty());
    EXPECT_NE(Log().find("Can't find level 'Progress' in background_sounds.xml"), std::string::npos);

    // 300 entries: 255 are kept, the rest reported, and the section fits its budget.
    std::string many;
    // All of these list the hall while the yard is shown, so they fill the list without having to
    // be played.
    for (int i = 0; i < 300; ++i)
        many += Sound(("s" + std::to_string(i)).c_str(), "", "<scene id=\"s_hall\" vol=\"1\"/>");
    Load(many, Sound("loop660", "", ""));
    // Progress's entry takes the first place and leaves 254 for Level1, so s0 to s253 are kept and
    // s254 to s299 are dropped.
    ASSERT_EQ(m_Sounds->GetEntries().size(), CBackgroundSounds::kMaxEntries);
    EXPECT_EQ(m_Sounds->GetEntries().back().id.view(), "s253");
    EXPECT_NE(Log().find("More than 255 sounds in background_sounds.xml for level 'Level1'"), std::string::npos);
    qe::CStateWriter writer;
    writer.Allocate(size_t(m_Sounds->GetSaveSize()));
    m_Sounds->Save(writer);
    EXPECT_FALSE(writer.Failed());
    // A full list fills the budget exactly: with the record size seen in the saved section, 4 +
    // 255 * 100 = 25504 bytes.
    EXPECT_EQ(writer.GetLength(), size_t(CBackgroundSounds::kSaveSize));

    // Text for a number reads as 0 (and is reported): the sound loops from the start.
    Load(Sound("loop440", "start_delay=\"soon\" min_delay=\"0\" max_delay=\"0x10\"",
               "<scene id=\"s_yard\" vol=\"loud\"/><scene id=\"s_yard\" vol=\"1\"/>"));
    EXPECT_EQ(Entry(0).startDelay, 0);
    // Hexadecimal text is not accepted as a number either: 0x10 gives 0, not 16. With both pauses
    // at 0 the entry counts as a loop.
    EXPECT_EQ(Entry(0).maxDelay, 0);
    EXPECT_FLOAT_EQ(Entry(0).scenes[0].volume, 0.0f);
    EXPECT_NE(Log().find("start_delay=\"soon\" is not a whole number"), std::string::npos);
    // The yard is listed twice. Its first record reads as 0, yet the sound plays, so that record
    // does not silence the second one with volume 1.
    EXPECT_NE(Entry(0).handle, 0);
}

TEST_F(BackgroundSoundsTest, TheDemoLevelsSoundsAreDeclaredListTheirLevelsScenesAndAreHeard)
{
    const std::filesystem::path here = std::filesystem::current_path();
    // The registry and the database are loaded without a path, and the sounds' file is named by a
    // relative one, so the current directory has to be the demo's data folder first.
    std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
    mw::sound::CSoundRegistry registry;
    ASSERT_TRUE(registry.Load());
    // The manager knew only the test's tones until now; the demo's entries need their own types to
    // be found and heard.
    m_Manager->LoadSoundTypes(registry);
    qe::CQuestDatabase database;
    database.Load();
    std::unique_ptr<qe::CQuest> level = database.CreateQuest(CFixedString88("Level1"), nullptr, nullptr);
    std::unique_ptr<qe::CQuest> progress = database.CreateQuest(CFixedString88("Progress"), nullptr, nullptr);
    ASSERT_TRUE(level && progress);
    qe::CScene* yard = level->FindScene(CFixedString88("s_mill_yard"));
    ASSERT_NE(yard, nullptr);
    m_Sounds->LoadLevel("properties/background_sounds.xml", *level, progress.get(), *yard);

    ASSERT_FALSE(m_Sounds->GetEntries().empty());
    for (const CBackgroundSounds::SEntry& entry : m_Sounds->GetEntries())
    {
        SCOPED_TRACE(entry.id.c_str());
        EXPECT_NE(m_Manager->FindType(entry.id), nullptr) << "declared in sounds.xml with its file";
        EXPECT_FALSE(entry.scenes.empty());
        for (const CBackgroundSounds::SSceneVolume& scene : entry.scenes)
        {
            // Each scene is looked up in the level its entry came from, so in the demo's data an
            // entry may list only scenes of its own level.
            qe::CQuest& quest = entry.fromProgress ? *progress : *level;
            EXPECT_NE(quest.FindScene(scene.sceneId), nullptr) << scene.sceneId.c_str();
            EXPECT_GE(scene.volume, 0.0f);
            EXPECT_LE(scene.volume, 1.0f);
        }
    }
    // The yard's wind is heard at once.
    EXPECT_GT(mw::test::Rms(Run(300)), 0.005);
    // The current directory belongs to the whole process, and tests that run later expect the
    // earlier one.
    std::filesystem::current_path(here);
}

} // namespace
} // namespace game::test
