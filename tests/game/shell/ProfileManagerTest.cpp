/*
 * Runs the profile manager on real files in a temporary folder and checks its table of players,
 * the settings it passes on and the files it keeps. A profile takes a slot of a fixed table and
 * has two ids: one names its profile file and main saved game, the other the bonus chapter's save.
 * A checksum file beside a save tells whether the save is damaged. Deleting a profile moves later
 * ones down, so a profile pointer stands for a place in the table, not for a player. Volumes and
 * the cursor go to managers shared by the whole process, so their state outlives a test.
 */
#include "game/shell/ProfileManager.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FileHelpers.h"
#include "gui/CursorManager.h"
#include "sound/AudioManager.h"
#include "tests/game/shell/ProfileFixtures.h"

namespace game::test
{
namespace
{

namespace fs = std::filesystem;

mw::core::CFixedStringW<16> Name(const char16_t* text)
{
    return mw::core::CFixedStringW<16>(text);
}

float GroupVolume(const char* group)
{
    return mw::sound::CAudioManager::GetInstance().GetGroupVolume(mw::core::CFixedString88(group));
}

// Four bytes that, appended to bytes of the given CRC, make the CRC of the
// whole the target: the CRC of four bytes is a 32-step shift of the state
// xor the bytes, and that shift can be run backwards.
std::string ForceCrc(uint32_t crcSoFar, uint32_t target)
{
    // A forward step shifts right and xors in the polynomial when the bit shifted out was 1. The
    // polynomial has its top bit set, so a set top bit here shows that this happened: undo the
    // xor, shift left and put the 1 back.
    uint32_t state = target;
    for (int i = 0; i < 32; ++i)
        state = (state & 0x80000000u) ? ((state ^ 0xEDB88320u) << 1) | 1u : state << 1;
    // The CRC so far is used as the register itself, which is right only because this CRC starts
    // at 0 and is not inverted at the end.
    const uint32_t word = state ^ crcSoFar;
    // The low byte goes first, because the CRC takes in its lowest eight bits first.
    return std::string{char(word & 0xFF), char((word >> 8) & 0xFF), char((word >> 16) & 0xFF), char(word >> 24)};
}

class ProfileManager : public ::testing::Test
{
protected:
    fs::path Folder() const { return m_Dir.Path() / "saves"; }
    fs::path File(const std::string& name) const { return Folder() / name; }
    fs::path SaveOf(const CProfile* profile, bool bonus = false) const
    {
        // The bonus chapter's save is named by the second id, so the two games of one player never
        // share a file.
        return File(std::string(bonus ? profile->m_CeUid.text : profile->m_Uid.text) + ".save");
    }
    // The temporary folder's own Write is given a path relative to it, so the full path is cut
    // back first.
    void Write(const fs::path& path, const std::string& bytes) const { m_Dir.Write(fs::relative(path, m_Dir.Path()), bytes); }

    // This must be declared before the manager, whose initializer calls Folder() and so needs the
    // temporary folder to exist already.
    mw::test::CTempDir m_Dir;
    CProfileManager m_Manager{Wide(Folder())};
};

TEST(ProfileManagerInstance, IsMadeOnceForTheProcess)
{
    mw::test::CTempDir dir;
    // This holds only as long as nothing earlier in the process has called CreateInstance. The
    // other tests therefore work on managers of their own.
    EXPECT_EQ(CProfileManager::GetInstance(), nullptr);
    CProfileManager::CreateInstance(Wide(dir.Path() / "first"));
    CProfileManager* instance = CProfileManager::GetInstance();
    ASSERT_NE(instance, nullptr);
    // The second call is ignored altogether: the instance keeps its first folder and the other
    // folder is not even made.
    CProfileManager::CreateInstance(Wide(dir.Path() / "second"));
    EXPECT_EQ(CProfileManager::GetInstance(), instance);
    EXPECT_EQ(Narrow(instance->GetSavesFolder().view()), (dir.Path() / "first").string());
    EXPECT_FALSE(fs::exists(dir.Path() / "second"));
}

TEST_F(ProfileManager, TheFolderIsMadeWithItsParents)
{
    // The fixture's manager has made this folder in its constructor, before the test body runs.
    EXPECT_TRUE(fs::is_directory(Folder()));
    CProfileManager nested(Wide(m_Dir.Path() / "a" / "b" / "c"));
    EXPECT_TRUE(fs::is_directory(m_Dir.Path() / "a" / "b" / "c"));
}

TEST_F(ProfileManager, FourteenProfilesFitAndTheFifteenthIsRefused)
{
    std::vector<std::string> ids;
    for (int i = 0; i < CProfileManager::kMaxProfiles; ++i)
    {
        // All the profiles get the same name, which is allowed; only the ids tell them apart.
        CProfile* profile = m_Manager.CreateProfile(Name(u"P"));
        ASSERT_NE(profile, nullptr) << i;
        EXPECT_EQ(profile, m_Manager.GetProfile(i));
        EXPECT_EQ(profile->GetSettings().soundVolume, 70);
        EXPECT_EQ(profile->GetSettings().voiceVolume, 90);
        EXPECT_EQ(profile->GetSettings().difficulty, 2);
        EXPECT_TRUE(profile->GetSettings().customCursors);
        ids.push_back(profile->m_Uid.text);
        ids.push_back(profile->m_CeUid.text);
    }
    EXPECT_EQ(m_Manager.GetCurrentProfile(), nullptr) << "a new profile is not made current";
    EXPECT_EQ(m_Manager.FindFreeSlot(), nullptr);
    EXPECT_EQ(m_Manager.CreateProfile(Name(u"Q")), nullptr);
    EXPECT_EQ(m_Manager.GetProfileCount(), 14);
    EXPECT_EQ(m_Manager.GetProfile(14), nullptr);
    EXPECT_EQ(m_Manager.GetProfile(-1), nullptr);
    // After sorting, equal ids would be neighbours, so adjacent_find reaching the end proves all
    // 28 distinct.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "no id is shared";
}

TEST_F(ProfileManager, DeletingClosesTheGapAndKeepsOrMovesTheCurrentPlayer)
{
    CProfile* a = m_Manager.CreateProfile(Name(u"A"));
    m_Manager.CreateProfile(Name(u"B"));
    m_Manager.CreateProfile(Name(u"C"));
    a->GetSettings().soundVolume = 11;
    a->GetSettings().musicVolume = 22;
    a->GetSettings().voiceVolume = 33;
    a->GetSettings().customCursors = false;
    // The second slot, B, is made current so that deleting the slot before it forces the current
    // player to move.
    m_Manager.SetCurrentProfile(m_Manager.GetProfile(1));

    // Deleting A (not current) leaves B current, now in the first slot.
    m_Manager.DeleteProfileByName(Name(u"A"));
    ASSERT_EQ(m_Manager.GetProfileCount(), 2);
    EXPECT_EQ(Narrow(m_Manager.GetCurrentProfile()->m_Name.view()), "B");
    EXPECT_EQ(m_Manager.GetCurrentProfile(), m_Manager.GetProfile(0));
    EXPECT_EQ(Narrow(m_Manager.GetProfile(1)->m_Name.view()), "C");
    // The freed slot is at the end of the table again and marked free, so the next profile goes
    // there.
    EXPECT_TRUE(m_Manager.GetProfile(2) == nullptr && m_Manager.FindFreeSlot()->m_Free);

    // With A, B, C again and B current, deleting B makes A current and applies A.
    CProfile* a2 = m_Manager.CreateProfile(Name(u"A"));
    // The values stand for sound, music, voice, custom cursors and difficulty, and differ from a
    // new profile's defaults so that applying them shows in the managers.
    a2->GetSettings() = CProfile::Settings{11, 22, 33, false, 0};
    m_Manager.SetCurrentProfile(m_Manager.GetProfile(0)); // B
    m_Manager.DeleteProfile(m_Manager.GetProfile(1));      // C: B stays
    EXPECT_EQ(Narrow(m_Manager.GetCurrentProfile()->m_Name.view()), "B");
    m_Manager.DeleteProfile(m_Manager.GetCurrentProfile());
    ASSERT_EQ(m_Manager.GetProfileCount(), 1);
    EXPECT_EQ(Narrow(m_Manager.GetCurrentProfile()->m_Name.view()), "A");
    EXPECT_EQ(GroupVolume("sound"), 11.0f);
    EXPECT_EQ(GroupVolume("music"), 22.0f);
    EXPECT_EQ(GroupVolume("voice"), 33.0f);
    EXPECT_FALSE(mw::gui::CCursorManager::GetInstance().IsCustomCursor());

    // Deleting the last one leaves no current profile; an unknown one changes nothing.
    CProfile stranger;
    m_Manager.DeleteProfile(&stranger);
    m_Manager.DeleteProfileByName(Name(u"Nobody"));
    EXPECT_EQ(m_Manager.GetProfileCount(), 1);
    m_Manager.DeleteProfile(m_Manager.GetProfile(0));
    EXPECT_EQ(m_Manager.GetProfileCount(), 0);
    EXPECT_EQ(m_Manager.GetCurrentProfile(), nullptr);
}

TEST_F(ProfileManager, SettingsReachTheSoundAndCursorManagersOnlyWithACurrentProfile)
{
    // Without a current profile nothing is stored or applied.
    mw::sound::CAudioManager::GetInstance().SetGroupVolume(mw::core::CFixedString88("sound"), 55);
    m_Manager.SetSoundVolume(20);
    m_Manager.SetDifficulty(1);
    EXPECT_EQ(GroupVolume("sound"), 55.0f);
    // Without a current profile the getters answer 0 or false, not the defaults of a new profile.
    EXPECT_EQ(m_Manager.GetSoundVolume(), 0);
    EXPECT_EQ(m_Manager.GetDifficulty(), 0);
    EXPECT_FALSE(m_Manager.GetCustomCursors());

    CProfile* p = m_Manager.CreateProfile(Name(u"P"));
    CProfile notInTable;
    m_Manager.SetCurrentProfile(&notInTable);
    EXPECT_EQ(m_Manager.GetCurrentProfile(), nullptr) << "only a used slot becomes current";
    m_Manager.SetCurrentProfile(p);
    EXPECT_EQ(GroupVolume("sound"), 70.0f) << "making it current applies it";
    EXPECT_EQ(GroupVolume("voice"), 90.0f);
    EXPECT_TRUE(mw::gui::CCursorManager::GetInstance().IsCustomCursor());

    // Volumes are held to at most 100, both in the profile and in what the audio manager receives.
    m_Manager.SetSoundVolume(250);
    EXPECT_EQ(m_Manager.GetSoundVolume(), 100);
    EXPECT_EQ(GroupVolume("sound"), 100.0f);
    m_Manager.SetMusicVolume(40);
    EXPECT_EQ(p->GetSettings().musicVolume, 40);
    EXPECT_EQ(GroupVolume("music"), 40.0f);
    m_Manager.SetCustomCursors(false);
    EXPECT_FALSE(m_Manager.GetCustomCursors());
    EXPECT_FALSE(mw::gui::CCursorManager::GetInstance().IsCustomCursor());
    m_Manager.SetDifficulty(1);
    EXPECT_EQ(m_Manager.GetDifficulty(), 1);

    m_Manager.SetCurrentProfile(nullptr);
    EXPECT_EQ(m_Manager.GetCurrentProfile(), nullptr);
    // The cursor manager is shared by the process, so the custom cursor is switched on again for
    // whatever runs next.
    mw::gui::CCursorManager::GetInstance().SetCustomCursor(true);
}

TEST_F(ProfileManager, ProfileFilesRoundTrip)
{
    // The name mixes a letter outside ASCII with characters that XML must escape, so both
    // encodings have to survive the round trip.
    CProfile* p = m_Manager.CreateProfile(Name(u"Zo\u00eb <&> \"x\""));
    // None of these values is a default of a new profile, so a field lost on the way could not
    // pass by chance.
    p->GetSettings() = CProfile::Settings{5, 6, 7, false, 1};
    p->m_GameCompleted = true;
    p->m_UnlockPending = false;
    ASSERT_TRUE(m_Manager.SaveProfile(p));
    const fs::path file = File(std::string(p->m_Uid.text) + ".prf");
    const std::string text = mw::test::ReadFileBytes(file);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profile name=", 0), 0u) << text;
    // The attributes stand in this order.
    size_t at = 0;
    for (const char* key : {"name=", "uid=", "ce_uid=", "sound_vol=\"5\"", "music_vol=\"6\"", "voice_vol=\"7\"",
                            "custom_cursors=\"false\"", "difficulty=\"1\"", "d=\""})
    {
        // Each search starts where the last key was found, so a key out of order is not found. The
        // leading space keeps "uid=" from matching inside "ce_uid=" and "d=" from matching the end
        // of another key.
        const size_t found = text.find(std::string(" ") + key, at);
        ASSERT_NE(found, std::string::npos) << key << " in " << text;
        at = found;
    }

    CProfile read;
    ASSERT_TRUE(read.LoadXml(Wide(file).c_str()));
    ExpectSameProfile(read, *p);
}

TEST_F(ProfileManager, PathsJoinWithOneSlashAndRespectTheFolderLimit)
{
    CProfile* p = m_Manager.CreateProfile(Name(u"P"));
    char16_t buffer[512];
    ASSERT_TRUE(m_Manager.GetSaveFilePath(p, buffer, 512, false));
    EXPECT_EQ(Narrow(buffer), (Folder() / (std::string(p->m_Uid.text) + ".save")).string());
    ASSERT_TRUE(m_Manager.GetSaveFilePath(p, buffer, 512, true));
    EXPECT_EQ(Narrow(buffer), (Folder() / (std::string(p->m_CeUid.text) + ".save")).string());
    const size_t length = Wide(Folder()).size();
    // The slash, the 8 characters of the id and ".save" make 14, and the closing null needs one
    // more. A buffer of the folder's length plus 15 is therefore the smallest that does.
    EXPECT_FALSE(m_Manager.GetSaveFilePath(p, buffer, length + 14, false)) << "the folder plus 14 must fit";
    EXPECT_TRUE(m_Manager.GetSaveFilePath(p, buffer, length + 15, false));

    // A folder ending in a separator gets none added.
    CProfileManager slashed(Wide(Folder()) + u"/");
    std::u16string path;
    ASSERT_TRUE(slashed.BuildFolderPath(u"settings.xml", 256, path));
    EXPECT_EQ(Narrow(path), (Folder() / "settings.xml").string());

    // 241 characters are the longest folder for the 256-character paths.
    for (size_t size : {241u, 242u})
    {
        // The path is padded with 'f' to the exact length wanted, which requires the temporary
        // folder's path to be shorter than 241 characters.
        std::u16string folder = Wide(m_Dir.Path()) + u"/";
        folder.append(size - folder.size(), u'f');
        CProfileManager deep(folder);
        // The same 14 characters are reserved whatever the file name: 241 + 14 = 255 leaves room
        // for the null in 256, while 242 is refused although "settings.xml" itself is one
        // character shorter.
        EXPECT_EQ(deep.BuildFolderPath(u"settings.xml", 256, path), size == 241) << size;
    }

    // A slot whose id is not a profile id gives no path at all.
    CProfile forged = *p;
    // Nine characters are copied, the eight of the id and its closing null; the length is right
    // and only the characters are wrong.
    std::copy_n("../../xy", 9, forged.m_Uid.text);
    EXPECT_FALSE(m_Manager.GetSaveFilePath(&forged, buffer, 512, false));
    // With no path to look at, the save counts as damaged and not as absent.
    EXPECT_TRUE(m_Manager.IsSaveDamaged(&forged, false));
}

TEST_F(ProfileManager, ChecksumFilesHoldTheSignedCrc)
{
    const fs::path save = File("abcd1234.save");
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* text;
    };
    // The check value is 0x2DFD2D88, not the 0xCBF43926 of the common CRC-32, because the register
    // starts at 0 and is not inverted. For "ab" the CRC is 3747240594, which less 2^32 gives
    // -547726702.
    const Case cases[] = {
        {"the check value", "123456789", "771566984"},
        {"a CRC of 2^31 and more is negative", "ab", "-547726702"},
        {"all 32 bits set", "xyz" + ForceCrc(mw::core::Crc32("xyz", 3), 0xFFFFFFFFu), "-1"},
        {"empty file", "", "0"},
    };
    for (const Case& c : cases)
    {
        Write(save, c.bytes);
        ASSERT_TRUE(m_Manager.WriteSaveChecksum(Wide(save).c_str())) << c.what;
        EXPECT_EQ(mw::test::ReadFileBytes(File("abcd1234.save.crc")), c.text) << c.what;
    }
    fs::remove(save);
    // A missing save does not make the call fail: -1 is written in place of a CRC.
    ASSERT_TRUE(m_Manager.WriteSaveChecksum(Wide(save).c_str()));
    EXPECT_EQ(mw::test::ReadFileBytes(File("abcd1234.save.crc")), "-1") << "an unreadable saved game";
}

TEST_F(ProfileManager, ASaveIsDamagedWhenItsChecksumFileDisagrees)
{
    CProfile* p = m_Manager.CreateProfile(Name(u"P"));
    const fs::path save = SaveOf(p);
    const fs::path crc = save.string() + ".crc";
    struct Case
    {
        const char* what;
        const char* save;    // null: no saved game
        const char* checksum; // null: no checksum file
        bool damaged;
    };
    // An absent save counts as a CRC of -1, which is why a lone checksum file of -1 agrees and one
    // of 0 does not. Only the number at the start of the file is compared, so a line break after
    // it does no harm. A save without a readable number beside it is damaged.
    const Case cases[] = {
        {"neither file", nullptr, nullptr, false},
        {"saved game without checksum file", "data", nullptr, true},
        {"checksum file of -1 without saved game", nullptr, "-1", false},
        {"checksum file of another number without saved game", nullptr, "0", true},
        {"matching checksum", "123456789", "771566984", false},
        {"matching checksum, text after the number", "123456789", "771566984\n", false},
        {"other checksum", "123456780", "771566984", true},
        {"no number in the checksum file", "123456789", "abc", true},
    };
    for (const Case& c : cases)
    {
        // Both files are removed first, so no case sees what the one before it left.
        fs::remove(save);
        fs::remove(crc);
        if (c.save)
            Write(save, c.save);
        if (c.checksum)
            Write(crc, c.checksum);
        EXPECT_EQ(m_Manager.IsSaveDamaged(p, false), c.damaged) << c.what;
        EXPECT_FALSE(m_Manager.IsSaveDamaged(p, true)) << c.what << ": the bonus chapter has no files";
    }

    // A checksum written for the saved game makes it sound.
    Write(save, "a saved game");
    char16_t path[512];
    ASSERT_TRUE(m_Manager.GetSaveFilePath(p, path, 512, false));
    ASSERT_TRUE(m_Manager.WriteSaveChecksum(path));
    EXPECT_FALSE(m_Manager.IsSaveDamaged(p, false));
}

TEST_F(ProfileManager, DeletingAProfileDeletesItsFilesOnly)
{
    CProfile* a = m_Manager.CreateProfile(Name(u"A"));
    CProfile* b = m_Manager.CreateProfile(Name(u"B"));
    // Each list holds the profile file at 0, the main save and its checksum at 1 and 2, and the
    // bonus save and its checksum at 3 and 4; the checks below rely on this order. The paths are
    // collected beforehand because deleting a profile moves the slots they come from.
    std::vector<fs::path> aFiles, bFiles;
    for (CProfile* p : {a, b})
    {
        ASSERT_TRUE(m_Manager.SaveProfile(p));
        std::vector<fs::path>& files = p == a ? aFiles : bFiles;
        files.push_back(File(std::string(p->m_Uid.text) + ".prf"));
        for (bool bonus : {false, true})
        {
            Write(SaveOf(p, bonus), "save");
            Write(SaveOf(p, bonus).string() + ".crc", "1");
            files.push_back(SaveOf(p, bonus));
            files.push_back(SaveOf(p, bonus).string() + ".crc");
        }
    }
    // What a crash in the middle of a write leaves beside the files goes with them.
    std::vector<fs::path> leftovers;
    for (CProfile* p : {a, b})
    {
        const std::string save = SaveOf(p, false).string();
        for (const std::string& file : {File(std::string(p->m_Uid.text) + ".prf.tmp").string(), save + ".tmp", save + ".crc.tmp",
                                        save + ".crc.new"})
        {
            // B's leftovers join the files that must survive the deletion of A, while A's are kept
            // apart to be checked as gone.
            Write(file, "half");
            (p == a ? leftovers : bFiles).push_back(file);
        }
    }
    // The flag picks the bonus chapter, so only the files named by the second id go.
    m_Manager.DeleteSaveFiles(a, true);
    EXPECT_FALSE(fs::exists(aFiles[3]));
    EXPECT_FALSE(fs::exists(aFiles[4]));
    EXPECT_TRUE(fs::exists(aFiles[1])) << "the main game's save stays";

    m_Manager.DeleteProfile(a);
    for (const fs::path& file : aFiles)
        EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : leftovers)
        EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : bFiles)
        EXPECT_TRUE(fs::exists(file)) << file;

    // Clearing the table deletes the files of the remaining profile too, its leftovers included,
    // but keeps the folder itself.
    m_Manager.ClearProfiles();
    EXPECT_EQ(m_Manager.GetProfileCount(), 0);
    for (const fs::path& file : bFiles)
        EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::is_empty(Folder()));
}

TEST_F(ProfileManager, FailedWritesKeepTheOldFileAndAreLogged)
{
    // The log is opened before the failing writes, whose messages are read from it further down.
    CLogFile log;
    CProfile* p = m_Manager.CreateProfile(Name(u"P"));
    const fs::path prf = File(std::string(p->m_Uid.text) + ".prf");
    const fs::path save = SaveOf(p);
    const fs::path crc = save.string() + ".crc";
    Write(prf, "old profile");
    Write(save, "new save");
    Write(crc, "old crc");
    // The disk fills up while the temporary files are written.
    fs::create_symlink("/dev/full", prf.string() + ".tmp");
    fs::create_symlink("/dev/full", crc.string() + ".tmp");
    // On Linux /dev/full can be opened but refuses written data for lack of space, so the
    // temporary file fails before it could replace the old one.
    EXPECT_FALSE(m_Manager.SaveProfile(p));
    EXPECT_FALSE(m_Manager.WriteSaveChecksum(Wide(save).c_str()));
    EXPECT_EQ(mw::test::ReadFileBytes(prf), "old profile");
    EXPECT_EQ(mw::test::ReadFileBytes(crc), "old crc");
    // symlink_status looks at the link itself and not at the device behind it. The link has to be
    // gone, or the next attempt would write to the full device again.
    EXPECT_FALSE(fs::exists(fs::symlink_status(prf.string() + ".tmp")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(crc.string() + ".tmp")));
    const std::string text = log.Read();
    // The messages name the final file and not the temporary one.
    EXPECT_NE(text.find("[xmlwriter][3]: Cannot open file to save (\"" + prf.string() + "\")"), std::string::npos);
    EXPECT_NE(text.find("[game][3]: Cannot write checksum file (\"" + crc.string() + "\")"), std::string::npos);

    // Once the disk has room again both are replaced whole.
    EXPECT_TRUE(m_Manager.SaveProfile(p));
    EXPECT_TRUE(m_Manager.WriteSaveChecksum(Wide(save).c_str()));
    EXPECT_FALSE(m_Manager.IsSaveDamaged(p, false));
}

} // namespace
} // namespace game::test
