// The saved game: the image's layout byte by byte, the checks a file passes
// before anything of it is used, a round trip of the demo's quests, and the
// file pair on disk, also when the saving process is killed at any moment.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "core/FileHelpers.h"
#include "core/MappedFile.h"
#include "game/shell/ProfileManager.h"
#include "qe/SceneObject.h"
#include "tests/game/shell/ProfileFixtures.h"
#include "tests/game/shell/SaveFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace game;
using namespace game::test;
using mw::test::CTempDir;

// Built from pointer and length, so the result does not rely on a terminator.
std::string Text(const mw::core::CFixedString& id)
{
    return std::string(static_cast<const char*>(id.RawChars()), id.Length());
}

// Copied with memcpy because an offset into the byte vector need not be aligned for an int32_t.
// The caller must leave four bytes from the offset on; nothing is checked here.
int32_t I32(const std::vector<uint8_t>& bytes, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t v)
{
    std::memcpy(bytes.data() + at, &v, 4);
}

// The low byte comes first: the bytes 88 and 0 give 88.
uint16_t U16(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// A 96-byte name record read field by field: length, capacity 88, the
// characters and the terminator; zero padding after it.
void ExpectNameRecord(const std::vector<uint8_t>& bytes, size_t at, const std::string& text)
{
    // Within a record the length is at offset 0, the capacity at 2 and the characters at 8. The
    // hash at offset 4 is not compared here.
    EXPECT_EQ(U16(bytes, at), text.size());
    EXPECT_EQ(U16(bytes, at + 2), 88);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + at + 8), text.size()), text);
    // The loop starts at the terminator: for "Level1" with 6 characters, bytes 14 to 95 must be
    // zero.
    for (size_t i = 8 + text.size(); i < 96; ++i)
        ASSERT_EQ(bytes[at + i], 0) << "byte " << i << " of the record at " << at;
}

// A file that cannot be opened gives an empty vector, which then fails the comparison with the
// expected image.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream is a temporary and closes at the end of the statement,
// so the bytes can be read back right after the call.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The checksum is written as a signed decimal, as ReadSaveChecksum hands it back in an int32_t:
// 0xFFFFFFFF becomes "-1".
std::string CrcText(const std::vector<uint8_t>& bytes)
{
    return std::to_string(int32_t(mw::core::Crc32(bytes.data(), bytes.size())));
}

TEST(SaveImage, LayoutByteByByte)
{
    CSaveGameFixture game;
    ASSERT_TRUE(game.ready);
    // Sections 3 to 9 write less than their budgets: they follow each other, not the budgets.
    for (int i = 0; i < CSaveFileReader::kOwnerSections; ++i)
        game.owners[i].m_Bytes.assign(size_t(3 + i), uint8_t(0xA0 + i));
    // The three values are the unlocked chapters, the guide page and whether the guide is open;
    // they are expected at offsets 4, 8 and 12.
    ASSERT_TRUE(game.Serialize({3, 7, true}));
    ASSERT_TRUE(game.image.IsReady());
    const std::vector<uint8_t> bytes = game.Image();

    const int32_t levelSize = int32_t(game.level->GetStateSize());
    const int32_t progressSize = int32_t(game.progress->GetStateSize());
    // The first two budgets are the state sizes of the loaded quests and are only known at run
    // time; the other seven are constants. The order is the order of the sections in the file.
    const int32_t budgets[9] = {levelSize,         progressSize,          kHudSaveSize,
                                kMinigamesSaveSize, kBrewingSaveSize,      kSceneEffectsSaveSize,
                                kEventListenersSaveSize, kTutorialSaveSize, kBackgroundSoundsSaveSize};
    // The header is 16 bytes of numbers, two name records of 96 and nine budgets of 4: 16 + 192 +
    // 36 = 244.
    size_t full = 244;
    for (int32_t b : budgets)
        full += size_t(b);
    // The image has its full size even though the owners wrote less than they may; the unused room
    // gathers at the end.
    ASSERT_EQ(bytes.size(), full);

    EXPECT_EQ(I32(bytes, 0), 10);
    EXPECT_EQ(I32(bytes, 4), 3);
    EXPECT_EQ(I32(bytes, 8), 7);
    EXPECT_EQ(I32(bytes, 12), 1);
    ExpectNameRecord(bytes, 16, "Level1");
    ExpectNameRecord(bytes, 112, Text(game.StartScene()));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(I32(bytes, 208 + 4 * size_t(i)), budgets[i]) << "budget " << i + 1;

    size_t at = 244;
    const std::vector<uint8_t> level = QuestState(*game.level);
    const std::vector<uint8_t> progress = QuestState(*game.progress);
    // The two quest states stand without a count in front, since each fills its budget exactly.
    // Only the owners' sections begin with one.
    EXPECT_TRUE(std::equal(level.begin(), level.end(), bytes.begin() + at));
    at += size_t(levelSize);
    EXPECT_TRUE(std::equal(progress.begin(), progress.end(), bytes.begin() + at));
    at += size_t(progressSize);
    // Each owner's section is a 4-byte count and then that many bytes. Section 3 is the count 3
    // and three bytes of 0xA0, so section 4 begins 7 bytes further on, whatever the budget of
    // section 3 is.
    for (int i = 0; i < CSaveFileReader::kOwnerSections; ++i)
    {
        EXPECT_EQ(I32(bytes, at), 3 + i) << "section " << i + 3;
        at += 4;
        for (int b = 0; b < 3 + i; ++b, ++at)
            ASSERT_EQ(bytes[at], 0xA0 + i) << "section " << i + 3;
    }
    for (; at < bytes.size(); ++at)
        ASSERT_EQ(bytes[at], 0) << "tail byte at " << at;

    // A page of none and a closed guide.
    ASSERT_TRUE(game.Serialize({1, SSaveHeader::kNoGuidePage, false}));
    // The same image object is serialised again, so the page 7 and the open guide of the first run
    // must be overwritten. No page is stored as -2.
    EXPECT_EQ(I32(game.Image(), 8), -2);
    EXPECT_EQ(I32(game.Image(), 12), 0);
}

TEST(SaveImage, AFailedSerialisationLeavesNoImage)
{
    struct Case
    {
        const char* name;
        // Runs on a fixture that has already serialised well once.
        std::function<void(CSaveGameFixture&)> spoil;
    };
    // Filling an owner with as many bytes as its budget is already too much, because the 4-byte
    // count in front of them is part of the budget.
    const Case cases[] = {
        {"an owner writes past its budget",
         [](CSaveGameFixture& g) { g.owners[4].m_Bytes.assign(size_t(kEventListenersSaveSize), 1); }},
        {"the last owner writes past the buffer",
         [](CSaveGameFixture& g) { g.owners[6].m_Bytes.assign(size_t(kBackgroundSoundsSaveSize), 1); }},
        {"a budget changed since the buffer was made", [](CSaveGameFixture& g) { g.owners[0].m_Budget += 4; }},
        {"a quest is missing", [](CSaveGameFixture& g) { g.progressSection.SetQuest(nullptr); }},
    };
    for (const Case& c : cases)
    {
        CSaveGameFixture spoilt;
        ASSERT_TRUE(spoilt.ready);
        // This first run has to succeed: only then does the later check show that a failure
        // withdraws an image that was ready before.
        ASSERT_TRUE(spoilt.Serialize());
        c.spoil(spoilt);
        EXPECT_FALSE(spoilt.Serialize()) << c.name;
        EXPECT_FALSE(spoilt.image.IsReady()) << c.name;
    }
}

TEST(SaveFile, RoundTripRestoresTheQuestsAndEveryOwner)
{
    CTempDir dir;
    CSaveGameFixture game;
    ASSERT_TRUE(game.ready);
    // A changed world: an object hidden and moved to the back, a Progress object see-through.
    qe::CSceneObject& moved = *game.level->GetScene(0)->GetObjects().front();
    // The bit 2 is the one that hides an object; it is checked again on the loaded object below.
    moved.SetStateFlags(uint16_t(moved.GetStateFlags() | 2));
    moved.SetDepth(-5.0f);
    game.level->GetScene(0)->SetResort(true);
    qe::CSceneObject* faded = nullptr;
    // Scenes may be empty, so the search goes on to the first one with an object. The assertion
    // after it stops the test before a null object is used.
    for (size_t s = 0; s < game.progress->GetSceneCount() && !faded; ++s)
        if (!game.progress->GetScene(s)->GetObjects().empty())
            faded = game.progress->GetScene(s)->GetObjects().front().get();
    ASSERT_NE(faded, nullptr);
    faded->SetAlpha(0.25f);
    game.FillOwners(5);
    // The last scene is saved as the current one, so with several scenes a loader that just opened
    // the first would be noticed.
    const mw::core::CFixedString88 scene = game.level->GetScene(game.level->GetSceneCount() - 1)->GetId();
    ASSERT_TRUE(game.image.Serialize({4, 2, true}, game.level->GetId(), scene, game.Sections()));
    const std::u16string path = Wide(dir.Path() / "abcd1234.save");
    ASSERT_TRUE(WriteSaveFile(path, game.image.GetData(), game.image.GetSize()));
    EXPECT_TRUE(IsSavePairWhole(path));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "abcd1234.save.crc.new"));

    SRunningGame loaded;
    ASSERT_TRUE(game.LoadFile(path, loaded));
    // The loader must have let go of its file mapping by the time it returns.
    EXPECT_EQ(mw::core::CountMappedFiles(), 0);
    // Comparing the serialised states covers the hidden flag, the depth and the alpha as far as
    // the state holds them, without naming each property.
    EXPECT_EQ(QuestState(*loaded.level), QuestState(*game.level));
    EXPECT_EQ(QuestState(*loaded.progress), QuestState(*game.progress));
    ASSERT_NE(loaded.scene, nullptr);
    EXPECT_TRUE(loaded.scene->GetId().Equals(scene));
    EXPECT_EQ(loaded.guide.unlockedChapters, 4);
    EXPECT_EQ(loaded.guide.page, 2);
    EXPECT_TRUE(loaded.guide.opened);
    // The object is looked up by scene id and object id, not by its place in the list, because its
    // new depth may have moved it.
    const qe::CSceneObject* hidden = loaded.level->FindObjectByPath(
        mw::core::CFixedString88((Text(game.level->GetScene(0)->GetId()) + "/" + Text(moved.GetId())).c_str()));
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->GetStateFlags() & 2);
    for (int i = 0; i < CSaveFileReader::kOwnerSections; ++i)
        EXPECT_EQ(game.owners[i].m_Loaded, game.owners[i].m_Bytes) << "section " << i + 3;
}

// A file changed after it was made, and what must come of loading it.
struct RefusedCase
{
    const char* name;
    // Gets the image and the fixture, as a case may damage either: the last one leaves the bytes
    // alone and makes an owner refuse them.
    std::function<void(std::vector<uint8_t>&, CSaveGameFixture&)> spoil;
    // The owners of sections 3 to 9 may have read their bytes before the refusal.
    bool ownersRead = false;
};

TEST(SaveFile, ARefusedFileIsRefusedWholeAndNothingOfItApplied)
{
    CSaveGameFixture game;
    ASSERT_TRUE(game.ready);
    game.FillOwners(9);
    ASSERT_TRUE(game.Serialize({5, 3, true}));
    const std::vector<uint8_t> good = game.Image();
    const size_t levelSize = game.level->GetStateSize();
    // The offset of the first owner's count: the header and both quest states lie before it.
    const size_t owners = 244 + levelSize + game.progress->GetStateSize();
    // Sections count from 1, so section 3 has its budget at 208 + 8 = 216.
    auto setBudget = [](std::vector<uint8_t>& b, int section, int32_t v) { PutI32(b, 208 + 4 * size_t(section - 1), v); };
    // Takes a signed change. Bytes added at the end are zero, like the tail of a real image.
    auto resize = [](std::vector<uint8_t>& b, ptrdiff_t by) { b.resize(size_t(ptrdiff_t(b.size()) + by)); };

    // Most budget cases keep the file size equal to the header plus the budgets, so the size check
    // alone cannot catch them. The negative budget is balanced the same way: -100 and the two
    // budgets plus 100 add up to the old sum. Twice 0x7FFFFFFF would wrap to -2 in 32 bits. Length
    // 3 for "Level1" puts an "e" where the terminator belongs. The cases with an unknown level or
    // scene also zero the hash, so that the lookup is what refuses them.
    const RefusedCase cases[] = {
        {"empty", [](auto& b, auto&) { b.clear(); }},
        {"243 bytes", [](auto& b, auto&) { b.resize(243); }},
        {"the header alone", [](auto& b, auto&) { b.resize(244); }},
        {"one byte shorter", [&](auto& b, auto&) { resize(b, -1); }},
        {"one byte longer", [&](auto& b, auto&) { resize(b, 1); }},
        {"the HUD's budget of another build, the file sized to it",
         [&](auto& b, auto&) { setBudget(b, 3, kHudSaveSize + 8); resize(b, 8); }},
        {"brewing's budget of another build, the file sized to it",
         [&](auto& b, auto&) { setBudget(b, 5, kBrewingSaveSize - 4); resize(b, -4); }},
        {"a negative budget that another one makes up for",
         [&](auto& b, auto&) { setBudget(b, 9, -100); setBudget(b, 8, kTutorialSaveSize + kBackgroundSoundsSaveSize + 100); }},
        {"budgets that pass 32 bits together",
         [&](auto& b, auto&) { setBudget(b, 1, 0x7FFFFFFF); setBudget(b, 2, 0x7FFFFFFF); }},
        {"a level quest budget that is not its state size",
         [&](auto& b, auto&) { setBudget(b, 1, int32_t(levelSize) + 4); resize(b, 4); }},
        {"a level id of another capacity", [](auto& b, auto&) { b[18] = 87; }},
        {"a level id as long as its capacity", [](auto& b, auto&) { b[16] = 88; b[17] = 0; }},
        {"a level id without its terminator", [](auto& b, auto&) { b[16] = 3; }},
        {"a level id whose hash is wrong", [](auto& b, auto&) { b[20] = 1; b[21] = 0; }},
        {"a scene id of length past the record", [](auto& b, auto&) { b[112] = 0xFF; b[113] = 0xFF; }},
        {"a level that is not in the quest data", [](auto& b, auto&) { b[24 + 5] = '9'; b[20] = b[21] = 0; }},
        {"a scene that is not in the level", [](auto& b, auto&) { b[120] = '#'; b[116] = b[117] = 0; }},
        {"a level quest state of another scene count", [](auto& b, auto&) { PutI32(b, 244, I32(b, 244) + 1); }},
        {"a Progress state of another scene guid",
         [&](auto& b, auto&) { b[244 + levelSize + 4] ^= 0xFF; }},
        {"an owner's count past its budget", [&](auto& b, auto&) { PutI32(b, owners, kHudSaveSize); }, true},
        {"the last owner's count past the file", [&](auto& b, auto& g) {
             // Steps over the six sections before the last one, each a count and its bytes, and
             // ends on the count of section 9.
             size_t at = owners;
             for (int i = 0; i < 6; ++i)
                 at += 4 + g.owners[i].m_Bytes.size();
             // The largest int32_t: added to an offset in 32 bits it would wrap, so the count must
             // be held against the bytes that are left.
             PutI32(b, at, 0x7FFFFFFF);
         }, true},
        {"an owner refuses its bytes", [](auto&, auto& g) { g.owners[3].m_Refuse = true; }, true},
    };
    for (const RefusedCase& c : cases)
    {
        // Every case spoils its own copy, and the owners are reset because an earlier case may
        // have let them read.
        std::vector<uint8_t> bytes = good;
        for (CFakeSection& owner : game.owners)
        {
            owner.m_Loads = 0;
            owner.m_Refuse = false;
        }
        c.spoil(bytes, game);
        SRunningGame running;
        // These values differ from the 5, 3 and true in the file, so anything taken from its
        // header would show.
        running.guide = {1, -2, false};
        EXPECT_FALSE(game.LoadMemory(bytes, running)) << c.name;
        EXPECT_FALSE(running.level || running.progress || running.scene) << c.name;
        EXPECT_EQ(running.guide.unlockedChapters, 1) << c.name;
        EXPECT_EQ(running.guide.page, -2) << c.name;
        EXPECT_FALSE(running.guide.opened) << c.name;
        // A refusal in the owners' sections can come after some owners have read theirs, so their
        // load counts are not checked then. The quests, the scene and the guide must be untouched
        // all the same.
        if (!c.ownersRead)
        {
            for (const CFakeSection& owner : game.owners)
                EXPECT_EQ(owner.m_Loads, 0) << c.name;
        }
    }
    // The unspoilt file loads.
    game.owners[3].m_Refuse = false;
    SRunningGame running;
    // Shows that the refusals above came from the damage and not from the fixture. The refusing
    // owner had to be reset first, as the last case leaves it set.
    EXPECT_TRUE(game.LoadMemory(good, running));
}

TEST(SaveFile, AFileThatIsNotThereOrCannotBeReadIsRefused)
{
    CTempDir dir;
    CSaveGameFixture game;
    ASSERT_TRUE(game.ready);
    SRunningGame running;
    EXPECT_FALSE(game.LoadFile(Wide(dir.Path() / "missing.save"), running));
    // A folder exists under its path but cannot be read as a file.
    EXPECT_FALSE(game.LoadFile(Wide(dir.Path()), running));
    EXPECT_EQ(mw::core::CountMappedFiles(), 0);
}

// The states a crash can leave between the steps of a write, and whether the
// save on disk then counts as whole.
TEST(SaveFile, EveryStateACrashLeavesIsAWholePair)
{
    CTempDir dir;
    const std::filesystem::path save = dir.Path() / "abcd1234.save";
    const std::filesystem::path crc = dir.Path() / "abcd1234.save.crc";
    const std::filesystem::path pending = dir.Path() / "abcd1234.save.crc.new";
    // Both images have the same size, so only their checksums can tell them apart.
    const std::vector<uint8_t> oldImage(300, 1), newImage(300, 2);
    struct Case
    {
        const char* name;
        bool hasSave;
        const std::vector<uint8_t>* saveImage;
        // Null means that the file is not made at all, unlike "junk", which makes one with a
        // checksum that fits neither image.
        const char* crcOf; // "old", "new", "junk" or null
        const char* pendingOf;
        bool whole;
    };
    // The rows follow the steps of a write: the new checksum is put aside, the save is replaced,
    // then the checksum takes its final name. A save counts as whole if either checksum fits it,
    // which covers a crash between any two steps. Having no files at all is whole too.
    const Case cases[] = {
        {"the old pair", true, &oldImage, "old", nullptr, true},
        {"the new checksum written aside", true, &oldImage, "old", "new", true},
        {"the save replaced, its checksum still aside", true, &newImage, "old", "new", true},
        {"the first save, its checksum still aside", true, &newImage, nullptr, "new", true},
        {"nothing saved yet", false, nullptr, nullptr, nullptr, true},
        {"a checksum aside without its save", false, nullptr, nullptr, "new", false},
        {"a save that neither checksum vouches for", true, &newImage, "old", "junk", false},
        {"a save without any checksum", true, &newImage, nullptr, nullptr, false},
    };
    // Must not be given null, since a std::string is built from it; the calls below test the
    // pointer first.
    auto text = [&](const char* of) {
        return std::string(of) == "old" ? CrcText(oldImage) : std::string(of) == "new" ? CrcText(newImage) : "12";
    };
    for (const Case& c : cases)
    {
        // Each row starts from an empty folder. Removing a file that is not there is no error, so
        // the first row needs no special care.
        std::filesystem::remove(save);
        std::filesystem::remove(crc);
        std::filesystem::remove(pending);
        if (c.hasSave)
            WriteFile(save, *c.saveImage);
        if (c.crcOf)
            WriteText(crc, text(c.crcOf));
        if (c.pendingOf)
            WriteText(pending, text(c.pendingOf));
        EXPECT_EQ(IsSavePairWhole(Wide(save)), c.whole) << c.name;
        if (!c.whole || !c.hasSave)
            continue;
        // The next write settles what the crash left and makes a whole new pair.
        const std::vector<uint8_t> next(400, 3);
        // The new image differs from both earlier ones in size and content, so nothing left over
        // from them can pass for it.
        ASSERT_TRUE(WriteSaveFile(Wide(save), next.data(), next.size())) << c.name;
        EXPECT_EQ(ReadFile(save), next) << c.name;
        int32_t stored = 0;
        ASSERT_TRUE(ReadSaveChecksum(Wide(crc), stored));
        EXPECT_EQ(std::to_string(stored), CrcText(next)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(pending)) << c.name;
    }
}

TEST(SaveFile, AWriteThatFailsKeepsTheOldPair)
{
    CTempDir dir;
    const std::filesystem::path save = dir.Path() / "abcd1234.save";
    const std::vector<uint8_t> oldImage(300, 1), newImage(300, 2);
    // Puts a whole pair in place first, so there is something the failed write could harm.
    ASSERT_TRUE(WriteSaveFile(Wide(save), oldImage.data(), oldImage.size()));
    // The save's temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory(dir.Path() / "abcd1234.save.tmp");
    // Has to exist before the failing write, whose message is looked for in it.
    CLogFile log;
    EXPECT_FALSE(WriteSaveFile(Wide(save), newImage.data(), newImage.size()));
    EXPECT_NE(log.Read().find("Cannot write saved game"), std::string::npos);
    EXPECT_EQ(ReadFile(save), oldImage);
    EXPECT_TRUE(IsSavePairWhole(Wide(save)));
    // The checksum of the image that was never saved must not stay behind either.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "abcd1234.save.crc.new"));
}

// A child process saves a new image again and again and is killed at a
// random moment; each time the pair on disk must be the last image the
// parent saw whole or one the child made after it, and it must load.
TEST(SaveFile, AProcessKilledWhileSavingLeavesAPairThatLoads)
{
    CTempDir dir;
    game::CProfileManager manager(Wide(dir.Path()));
    CProfile* profile = manager.CreateProfile(mw::core::CFixedStringW<16>(u"Kim"));
    ASSERT_NE(profile, nullptr);
    char16_t buffer[512];
    ASSERT_TRUE(manager.GetSaveFilePath(profile, buffer, 512, false));
    const std::u16string path(buffer);

    CSaveGameFixture game;
    ASSERT_TRUE(game.ready);
    // The image of number n: every owner's bytes made from n, the guide page n.
    auto make = [&](uint32_t n) {
        // The second argument runs from 200 to 249 with n, so images of different numbers differ
        // in more than their byte values.
        game.FillOwners(n, 200 + n % 50);
        return game.Serialize({1, int32_t(n), false});
    };
    // The kills fall within the first few saves of a child, however fast the disk is now.
    const auto start = std::chrono::steady_clock::now();
    // These writes are timed and also leave image 0 on disk, which is what the first round finds
    // if its child is killed before it saves anything.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(make(0) && WriteSaveFile(path, game.image.GetData(), game.image.GetSize()));
    const auto saveMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 5;
    // Four average saves plus 2 milliseconds: at 500 microseconds a save, the kill comes within
    // 4000. The fixed part also keeps the window above zero for the modulo below.
    const uint32_t window = uint32_t(4 * saveMicroseconds + 2000);
    uint32_t last = 0;

    // The seed is fixed, so the sequence of numbers repeats, but the moments of the kills still
    // vary with the measured window and the scheduler.
    std::mt19937 random(20261227);
    constexpr int kRounds = 60;
    int interrupted = 0;
    int advanced = 0;
    int midWrite = 0;
    for (int round = 1; round <= kRounds; ++round)
    {
        // Every round has its own range of numbers: round 3 saves 300001 to 399999. The page in a
        // loaded file thus tells which round wrote it, and the largest number still fits an
        // int32_t.
        const uint32_t base = uint32_t(round) * 100000;
        // The child works on its own copy of the fixture, so what it fills in does not change the
        // parent's.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // The child must leave through _exit: a normal return would run the destructors, among
            // them that of the temporary folder it shares with the parent, and go on with the test
            // run as a second process.
            for (uint32_t n = base + 1; n < base + 100000; ++n)
                if (!make(n) || !WriteSaveFile(path, game.image.GetData(), game.image.GetSize()))
                    _exit(2);
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % window));
        // SIGKILL cannot be caught, so the child gets no chance to tidy up its files.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure that the child is gone before the files are looked at; otherwise it
        // might still be writing.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that could not save ends with status 2 and is caught here instead of passing for
        // a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

        ASSERT_FALSE(manager.IsSaveDamaged(profile, false)) << "round " << round;
        SRunningGame loaded;
        ASSERT_TRUE(game.LoadFile(path, loaded)) << "round " << round;
        const uint32_t n = uint32_t(loaded.guide.page);
        // If the last image was 100007, round 2 accepts that one or 200001 to 299999. An older
        // image would mean that a finished save was lost.
        ASSERT_TRUE(n == last || (n > base && n < base + 100000)) << "round " << round << ": image " << n;
        // The whole file is that image, byte for byte.
        ASSERT_TRUE(make(n));
        // Works because make depends on n alone, so the parent can rebuild what the child wrote.
        // Matching the page alone would not show a file mixed from two images.
        ASSERT_EQ(ReadFile(std::filesystem::path(Narrow(path))), game.Image()) << "round " << round;
        // Files left aside are counted but not removed, so the next child has to start its saves
        // from whatever this kill left.
        if (std::filesystem::exists(Narrow(path) + ".crc.new"))
            ++interrupted;
        if (std::filesystem::exists(Narrow(path) + ".tmp"))
            ++midWrite;
        if (n != last)
            ++advanced;
        // Set only after the comparison above; the next round may fall back to this image but to
        // none before it.
        last = n;
    }
    // Some kills fell after a new image was whole, not all before the first.
    EXPECT_GT(advanced, 0);
    // How often a kill fell between the save and its checksum's rename.
    RecordProperty("KilledBetweenTheFiles", interrupted);
    std::printf("%d of %d kills left a new image, %d its checksum aside, %d a save half written\n", advanced, kRounds,
                interrupted, midWrite);
}

} // namespace
