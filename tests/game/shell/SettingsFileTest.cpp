/*
 * Runs the profile manager against real files on disk and checks what it takes from settings.xml,
 * what it writes back, and which screen-mode calls and renderer settings follow. A test writes
 * profile and settings files through the fixture's helpers, lets Load build a manager that reads
 * them, then compares the manager's state, the calls recorded in m_App->changing and the bytes on
 * disk. The application has to be started before a manager loads, because the mode changes are
 * recorded there. Files must be in place before Load, since LoadSettings reads them once.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/shell/ProfileManager.h"
#include "sound/AudioManager.h"
#include "tests/app/AppFixture.h"
#include "tests/game/shell/ProfileFixtures.h"

namespace game::test
{
namespace
{

namespace fs = std::filesystem;
using mw::test::SetModeCall;

// The two calls the manager is expected to make: full screen passes no size (0 x 0), a window asks
// for 1920 x 1080. Mode lists are compared in order, so a wrong sequence fails as well as a wrong
// call.
const SetModeCall kFullScreen{true, true, 0, 0};
const SetModeCall kWindow{false, true, 1920, 1080};

// An application with a window, and a saves folder of the test's own.
class SettingsFile : public mw::test::CAppFixture
{
protected:
    void SetUp() override
    {
        CAppFixture::SetUp();
        m_App = &Start();
        // Room for every window size the tests ask for.
        m_Platform->workArea = mw::core::CRectI{0, 0, 4000, 4000};
        // Drops mode calls recorded while the application started, so that a test sees just those
        // its manager causes.
        m_App->changing.clear();
    }

    fs::path Folder() const { return m_Dir.Path() / "saves"; }
    void WriteFile(const std::string& name, const std::string& text) const { m_Dir.Write("saves/" + name, text); }
    std::string ReadFile(const std::string& name) const { return mw::test::ReadFileBytes(Folder() / name); }
    // A valid profile file "<uid>.prf".
    void WriteProfile(const std::string& uid, const std::string& name, const std::string& ceUid = "ce000000") const
    {
        WriteFile(uid + ".prf", ProfileXml(ProfileAttributes(uid, ceUid, name)));
    }
    // Attributes and profile entries go in verbatim. The spacing and line breaks are the ones
    // SaveSettings writes, so the same layout serves as input and as the expected output.
    static std::string Settings(const std::string& attributes, const std::string& profiles = "")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings " + attributes + " >\n<Profiles >\n" +
               profiles + "</Profiles>\n</GameSettings>\n";
    }
    static std::string Listed(const std::vector<std::string>& uids)
    {
        std::string text;
        for (const std::string& uid : uids)
            text += "<profile uid=\"" + uid + "\" />\n";
        return text;
    }
    // A fresh manager (its first screen-mode call still to come) that has read the settings.
    CProfileManager& Load()
    {
        // The new manager is constructed before the old one is destroyed. References and profile
        // pointers taken from an earlier Load dangle from here on.
        m_Manager = std::make_unique<CProfileManager>(Wide(Folder()));
        m_App->changing.clear();
        m_Manager->LoadSettings();
        return *m_Manager;
    }
    static std::string NameOf(const CProfile* profile)
    {
        // Null becomes "(none)", so a missing profile can be compared as text and shows up
        // readably in a failure.
        return profile ? Narrow(profile->m_Name.view()) : std::string("(none)");
    }

    mw::test::CTestApplication* m_App = nullptr;
    std::unique_ptr<CProfileManager> m_Manager;
};

// A manager's first load goes to full screen, and a stored mode other than 1 then adds a second
// call for the window. Without a readable file the mode stays 1. In a readable file, a missing,
// empty or non-numeric screen_mode counts as 0, so "1x" is not taken as 1. Mode 2 also opens the
// window but is kept as 2.
TEST_F(SettingsFile, ScreenModeAndProportionsFromTheFile)
{
    struct Case
    {
        const char* what;
        // Null: no settings file.
        const char* attributes;
        std::vector<SetModeCall> modes;
        int32_t screenMode;
        bool keep;
    };
    const Case cases[] = {
        {"no settings file", nullptr, {kFullScreen}, 1, false},
        {"not XML", "", {kFullScreen}, 1, false},
        {"no screen_mode", "aspect_ratio=\"true\"", {kFullScreen, kWindow}, 0, true},
        {"screen_mode 1", "screen_mode=\"1\" aspect_ratio=\"false\"", {kFullScreen}, 1, false},
        {"screen_mode 2", "screen_mode=\"2\"", {kFullScreen, kWindow}, 2, false},
        {"empty screen_mode", "screen_mode=\"\"", {kFullScreen, kWindow}, 0, false},
        {"screen_mode that is no number", "screen_mode=\"1x\"", {kFullScreen, kWindow}, 0, false},
        {"aspect_ratio only for \"true\"", "screen_mode=\"1\" aspect_ratio=\"TRUE\"", {kFullScreen}, 1, false},
    };
    for (const Case& c : cases)
    {
        // The file of the previous case would otherwise be read by a case that wants none.
        // Removing a file that does not exist is no error.
        fs::remove(Folder() / "settings.xml");
        // Null writes no file, an empty string writes text that is not XML, and anything else
        // becomes the attributes of a valid file.
        if (c.attributes)
            WriteFile("settings.xml", *c.attributes ? Settings(c.attributes) : "not xml at all");
        CProfileManager& manager = Load();
        EXPECT_EQ(m_App->changing, c.modes) << c.what;
        EXPECT_EQ(manager.GetScreenMode(), c.screenMode) << c.what;
        EXPECT_EQ(manager.GetKeepAspectRatio(), c.keep) << c.what;
        // The manager keeps its own copy of the flag, so the renderer is checked separately to
        // prove that the value was passed on.
        EXPECT_EQ(m_App->m_Renderer.GetKeepAspectRatio(), c.keep) << c.what;
        EXPECT_EQ(manager.GetProfileCount(), 0) << c.what;
        EXPECT_EQ(manager.GetCurrentProfile(), nullptr) << c.what;
        EXPECT_FALSE(manager.HasDamagedProfiles()) << c.what;
    }
}

TEST_F(SettingsFile, ASavesFolderTooLongForItsPathsStillOpensTheScreen)
{
    CLogFile log;
    std::u16string folder = Wide(m_Dir.Path()) + u"/";
    // Each step adds 17 characters, so a shorter start ends between 242 and 258 characters,
    // however long the test's own path is.
    while (folder.size() < 242)
        folder += u"long-folder-name/";
    CProfileManager manager(folder);
    // This goes to the ordinary saves folder, not to the manager's long one. If its mode 0 were
    // read, a window call would follow the full-screen call below.
    WriteFile("settings.xml", Settings("screen_mode=\"0\""));
    manager.LoadSettings();
    EXPECT_EQ(m_App->changing, (std::vector<SetModeCall>{kFullScreen})) << "the stored mode applies";
    EXPECT_EQ(manager.GetProfileCount(), 0);
    manager.CreateProfile(mw::core::CFixedStringW<16>(u"Ann"));
    EXPECT_FALSE(manager.SaveSettings());
    EXPECT_NE(log.Read().find("[game][3]: Saves folder is too long: "), std::string::npos);
}

// The full-screen call that comes first belongs to the initial load. Afterwards one SetScreenMode
// gives one call, so mode 0 leads to the window directly.
TEST_F(SettingsFile, LaterScreenModeChangesGoStraightToTheMode)
{
    CProfileManager& manager = Load();
    m_App->changing.clear();
    manager.SetScreenMode(0);
    manager.SetScreenMode(1);
    EXPECT_EQ(m_App->changing, (std::vector<SetModeCall>{kWindow, kFullScreen}));
}

// Length decides before the lookup: a uid of 8 characters that matches no profile falls back to
// the first one listed, while an empty uid or the 7 characters of "bbbb000" select nobody.
TEST_F(SettingsFile, TheCurrentProfileIsChosenByItsUid)
{
    WriteProfile("aaaa0001", "A");
    WriteProfile("bbbb0002", "B");
    struct Case
    {
        const char* what;
        const char* attributes;
        const char* current;
    };
    const Case cases[] = {
        {"its uid", "current_profile_uid=\"bbbb0002\"", "B"},
        {"an unknown uid of 8 characters", "current_profile_uid=\"zzzz9999\"", "A"},
        {"an empty uid", "current_profile_uid=\"\"", "(none)"},
        {"a uid of another length", "current_profile_uid=\"bbbb000\"", "(none)"},
        {"no uid", "", "(none)"},
    };
    for (const Case& c : cases)
    {
        WriteFile("settings.xml", Settings(std::string("screen_mode=\"1\" ") + c.attributes,
                                           Listed({"aaaa0001", "bbbb0002"})));
        // A known volume is set before loading, so finding 55 again afterwards shows that choosing
        // a current profile leaves the sound groups alone.
        mw::sound::CAudioManager::GetInstance().SetGroupVolume(mw::core::CFixedString88("sound"), 55);
        CProfileManager& manager = Load();
        EXPECT_EQ(manager.GetProfileCount(), 2) << c.what;
        EXPECT_EQ(NameOf(manager.GetCurrentProfile()), c.current) << c.what;
        EXPECT_EQ(mw::sound::CAudioManager::GetInstance().GetGroupVolume(mw::core::CFixedString88("sound")), 55.0f)
            << c.what << ": the current profile is not applied yet";
    }
}

TEST_F(SettingsFile, ProfilesThatDoNotLoadAreReportedAndLeftAlone)
{
    CLogFile log;
    WriteProfile("aaaa0001", "A");
    WriteProfile("bbbb0002", "B");
    WriteFile("bbbb0002.save", "saved game without its checksum file");
    WriteFile("broken01.prf", "<?xml version=\"1.0\"?>\n<Profile name=\"Broken\" uid=\"short\" ce_uid=\"ce000000\" />");
    // A valid profile file outside the saves folder, which a uid with ".." would reach.
    m_Dir.Write("aaaaa.prf", ProfileXml(ProfileAttributes("aaaaa000", "ce000000", "Outside")));
    // Five profile entries give two loaded profiles: "missing1" has no file and "broken01" holds a
    // uid of 5 characters. "../aaaaa" has the usual 8 characters, so a length check alone would
    // accept it. The "other" element is skipped although cccc0003 has a valid file.
    WriteFile("settings.xml", Settings("screen_mode=\"1\" current_profile_uid=\"aaaa0001\"",
                                       Listed({"aaaa0001", "missing1", "broken01", "../aaaaa", "bbbb0002"}) +
                                           "<other uid=\"cccc0003\" />\n"));
    WriteProfile("cccc0003", "C");
    CProfileManager& manager = Load();
    ASSERT_EQ(manager.GetProfileCount(), 2);
    EXPECT_EQ(NameOf(manager.GetProfile(0)), "A");
    EXPECT_EQ(NameOf(manager.GetProfile(1)), "B");
    EXPECT_TRUE(manager.HasDamagedProfiles());
    const std::vector<mw::core::CFixedStringW<16>> names = manager.GetDamagedProfileNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(Narrow(names[0].view()), "B") << "its saved game has no checksum file";
    EXPECT_EQ(Narrow(names[1].view()), "") << "one empty name for the profiles that did not load";
    EXPECT_NE(log.Read().find("[game][2]: settings.xml lists a profile of no valid id"), std::string::npos);
    // Nothing was removed.
    for (const char* file : {"bbbb0002.save", "broken01.prf"})
        EXPECT_TRUE(fs::exists(Folder() / file)) << file;

    // The next write lists only the loaded profiles.
    ASSERT_TRUE(manager.SaveSettings());
    // B stays listed because its profile loaded, even though its saved game is reported as
    // damaged. The attribute aspect_ratio is written although the file read had none.
    EXPECT_EQ(ReadFile("settings.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<GameSettings screen_mode=\"1\" aspect_ratio=\"false\" current_profile_uid=\"aaaa0001\" >\n"
              "<Profiles >\n<profile uid=\"aaaa0001\" />\n<profile uid=\"bbbb0002\" />\n</Profiles>\n"
              "</GameSettings>\n");
}

TEST_F(SettingsFile, AtMostFourteenProfilesAreRead)
{
    CLogFile log;
    std::vector<std::string> uids;
    for (int i = 0; i < 16; ++i)
    {
        // One letter, seven digits and the terminator fill the 9 bytes exactly, for example
        // "p0000013" for i = 13.
        char uid[9];
        std::snprintf(uid, sizeof(uid), "p%07d", i);
        uids.push_back(uid);
        WriteProfile(uid, "P" + std::to_string(i));
    }
    WriteFile("settings.xml", Settings("screen_mode=\"1\"", Listed(uids)));
    CProfileManager& manager = Load();
    // Entries 0 to 13 load, p0000014 is refused with one log line, and p0000015 is not tried, or
    // the line would appear twice. Profiles over the limit do not count as damaged.
    EXPECT_EQ(manager.GetProfileCount(), 14);
    EXPECT_EQ(NameOf(manager.GetProfile(13)), "P13");
    const std::string text = log.Read();
    const std::string line = "[game][2]: Can't load profile: maximum number of profiles reached.";
    ASSERT_NE(text.find(line), std::string::npos);
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << "reading stops at the first refusal";
    EXPECT_FALSE(manager.HasDamagedProfiles());
}

TEST_F(SettingsFile, SettingsAndProfilesRoundTrip)
{
    CProfileManager& written = Load();
    CProfile* profiles[3];
    for (int i = 0; i < 3; ++i)
        profiles[i] = written.CreateProfile(mw::core::CFixedStringW<16>(i == 0 ? u"Ann" : i == 1 ? u"Bo" : u"Cy"));
    profiles[1]->GetSettings().musicVolume = 12;
    profiles[1]->m_GameCompleted = profiles[1]->m_UnlockPending = true;
    // The middle profile is chosen because a fallback to the first would give "Ann" instead of
    // "Bo" after reloading.
    written.SetCurrentProfile(profiles[1]);
    written.SetScreenMode(0);
    written.SetKeepAspectRatio(true);
    ASSERT_TRUE(written.SaveSettings());
    const std::string text = ReadFile("settings.xml");
    // The ids are copied as strings because the profiles belong to the first manager, which the
    // next Load destroys.
    std::vector<std::string> uids, ceUids;
    for (const CProfile* p : profiles)
    {
        uids.push_back(p->m_Uid.text);
        ceUids.push_back(p->m_CeUid.text);
    }
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<GameSettings screen_mode=\"0\" aspect_ratio=\"true\" current_profile_uid=\"" +
                        uids[1] + "\" >\n<Profiles >\n" + Listed(uids) +
                        "</Profiles>\n</GameSettings>\n");

    // The writing manager goes; a new one reads what it wrote.
    CProfileManager& read = Load();
    EXPECT_EQ(m_App->changing, (std::vector<SetModeCall>{kFullScreen, kWindow}));
    EXPECT_TRUE(read.GetKeepAspectRatio());
    ASSERT_EQ(read.GetProfileCount(), 3);
    EXPECT_FALSE(read.HasDamagedProfiles());
    // Asserted, since the lines below dereference the current profile. NameOf turns null into
    // "(none)", so a missing profile fails here without a crash.
    ASSERT_EQ(NameOf(read.GetCurrentProfile()), "Bo");
    EXPECT_EQ(read.GetCurrentProfile()->GetSettings().musicVolume, 12);
    EXPECT_TRUE(read.GetCurrentProfile()->m_GameCompleted);
    EXPECT_TRUE(read.GetCurrentProfile()->m_UnlockPending);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(read.GetProfile(i)->m_Uid.text, uids[i]);
        EXPECT_EQ(read.GetProfile(i)->m_CeUid.text, ceUids[i]);
    }

    // Without a current profile the attribute is left out.
    read.SetCurrentProfile(nullptr);
    ASSERT_TRUE(read.SaveSettings());
    EXPECT_EQ(ReadFile("settings.xml").find("current_profile_uid"), std::string::npos);
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldSettingsFile)
{
    CLogFile log;
    CProfileManager& manager = Load();
    manager.CreateProfile(mw::core::CFixedStringW<16>(u"Ann"));
    WriteFile("settings.xml", "old settings");
    // On Linux /dev/full can be opened but refuses written data as if the disk were full. Linking
    // the temporary name to it makes the save fail midway, before settings.xml may be replaced.
    fs::create_symlink("/dev/full", Folder() / "settings.xml.tmp");
    EXPECT_FALSE(manager.SaveSettings());
    EXPECT_EQ(ReadFile("settings.xml"), "old settings");
    // symlink_status looks at the link itself. A plain exists would follow it to /dev/full and
    // report true even for a leftover link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Folder() / "settings.xml.tmp")));
    EXPECT_NE(log.Read().find("Cannot open file to save (\"" + (Folder() / "settings.xml").string() + "\")"),
              std::string::npos);
    EXPECT_TRUE(manager.SaveSettings());
    EXPECT_NE(ReadFile("settings.xml").find("<GameSettings "), std::string::npos);
}

TEST_F(SettingsFile, TheVirtualScreenIsFittedToTheWindow)
{
    struct Case
    {
        int width;
        int height;
        int designHeight;
        bool keep;
    };
    // The design width equals the window width. Below 4:3 the height is width / 4 x 3, above 16:9
    // it is width x 9 / 16, so 2560 gives 1440. Near either ratio the window's own height stays:
    // 1340 x 1000 keeps 1000, not 1005. For 1302 the division comes first, 325 x 3 = 975, where
    // multiplying first would give 976. Of these cases, the portrait window alone turns the aspect
    // flag on.
    const Case cases[] = {
        {1280, 1024, 960, false},  // 1.25: narrower than 4:3
        {2560, 1080, 1440, false}, // 2.37: wider than 16:9
        {1366, 768, 768, false},   // 1.7786: within the tolerance of 16:9
        {800, 1000, 600, true},    // portrait
        {1024, 768, 768, false},   // 4:3 exactly
        {1340, 1000, 1000, false}, // 1.34: within the tolerance of 4:3
        {1302, 1000, 975, false},  // 1.302: (1302 / 4) x 3 with an integer division
    };
    CProfileManager& manager = Load();
    int layouts = 0;
    manager.SetLayoutHandler([&layouts] { ++layouts; });
    for (const Case& c : cases)
    {
        // The player's choice is replaced by the fit.
        manager.SetKeepAspectRatio(!c.keep);
        m_App->ChangeScreenMode(false, true, c.width, c.height);
        // Asserted because the expected heights hold just for this exact size. A window cut down
        // to a smaller work area would make them meaningless.
        ASSERT_EQ(m_App->m_Renderer.GetWidth(), unsigned(c.width));
        ASSERT_EQ(m_App->m_Renderer.GetHeight(), unsigned(c.height));
        // Counted after the flag and mode changes, so a layout they may cause is not credited to
        // FitDesignSize, which must call the handler exactly once.
        const int before = layouts;
        manager.FitDesignSize();
        int width = 0;
        int height = 0;
        m_App->m_Renderer.GetSourceSize(width, height);
        EXPECT_EQ(width, c.width) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.designHeight) << c.width << "x" << c.height;
        EXPECT_EQ(manager.GetKeepAspectRatio(), c.keep) << c.width << "x" << c.height;
        EXPECT_EQ(m_App->m_Renderer.GetKeepAspectRatio(), c.keep) << c.width << "x" << c.height;
        EXPECT_EQ(layouts, before + 1);
    }
}

} // namespace
} // namespace game::test
