/*
 * Runs CResourceFileSystem inside a temporary program folder that holds packs and loose files, and
 * checks which of them answers a path. A path is looked for in the mounted packs first and then on
 * the disk, and in both the version for the user's language comes before the plain one. The tests
 * also count mapped files after FreeFile, refused mounts and repeated mounts, to show which
 * mappings stay, and read the log the fixture opened to see what was reported.
 */
#include "core/ResourceFileSystem.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/MappedFile.h"
#include "core/TextHelpers.h"
#include "tests/core/PackFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::core;
using mw::test::BuildPack;
using mw::test::PackFiles;

// Null becomes a text of its own, so that a file that was not found differs from an empty one.
std::string Bytes(const uint8_t* data, uint32_t size)
{
    return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string("(null)");
}

// A program folder of its own: the test runs inside it, with the log open on
// a file there.
class ResourceFileSystem : public testing::Test
{
protected:
    // m_Before is set before the body changes the folder, so it holds the folder the test program
    // was started in or last returned to.
    ResourceFileSystem() : m_Before(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_Dir.Path());
        CLog::GetInstance().Open(Utf8ToWide((m_Dir.Path() / "log.mwlog").string()));
    }
    // Runs before the members are destroyed, so the temporary folder is no longer the current one
    // when m_Dir goes.
    ~ResourceFileSystem() override { std::filesystem::current_path(m_Before); }

    void Write(const std::string& path, const std::string& bytes) { m_Dir.Write(path, bytes); }
    void WritePack(const std::string& path, const PackFiles& files) { Write(path, BuildPack(files)); }
    std::string Log()
    {
        // Lines may still be waiting in memory, so they are flushed before the file is read.
        CLog::GetInstance().Flush();
        return mw::test::ReadFileBytes(m_Dir.Path() / "log.mwlog");
    }
    static std::string Load(CResourceFileSystem& files, const std::string& path)
    {
        uint32_t size = 0;
        const uint8_t* data = files.LoadFile(path, size);
        std::string bytes = Bytes(data, size);
        // The bytes have been copied by now, so the data can be released and a loose file leaves
        // no mapping behind.
        files.FreeFile(data);
        return bytes;
    }

    mw::test::CTempDir m_Dir;
    std::filesystem::path m_Before;
};

TEST_F(ResourceFileSystem, PackLanguageThenPackThenDiskLanguageThenDisk)
{
    // Every combination of the four places holding "ui/menu.xml", for the
    // language the places are written in, another one and none.
    const char* sources[] = {"pack language", "pack", "disk language", "disk"};
    // The bits 1, 2, 4 and 8 of held stand for the four sources in order, and 1 to 15 covers all
    // combinations but the empty one. With held = 12, both disk places, "de" gets "disk language"
    // while "fr" and no language get "disk".
    for (const char* language : {"de", "fr", static_cast<const char*>(nullptr)})
        for (int held = 1; held < 16; ++held)
        {
            SCOPED_TRACE(std::string(language ? language : "(none)") + " " + std::to_string(held));
            std::filesystem::remove_all("game.pack");
            std::filesystem::remove_all("ui");
            std::filesystem::remove_all("!langs");
            // Keeps an entry in the pack when neither of its two bits is set, so that a mounted
            // pack without the file is tested too.
            PackFiles pack = {{"other.xml", "o"}};
            if (held & 1)
                pack.push_back({"!langs/de/ui/menu.xml", sources[0]});
            if (held & 2)
                pack.push_back({"ui/menu.xml", sources[1]});
            WritePack("game.pack", pack);
            if (held & 4)
                Write("!langs/de/ui/menu.xml", sources[2]);
            if (held & 8)
                Write("ui/menu.xml", sources[3]);

            std::string expected = "(null)";
            for (int i = 0; i < 4; ++i)
            {
                const bool localized = i == 0 || i == 2;
                // The first place that is held and open to this language wins; a language place
                // counts just for "de".
                if ((held & (1 << i)) && (!localized || (language && std::string(language) == "de")))
                {
                    expected = sources[i];
                    break;
                }
            }
            CResourceFileSystem files(language);
            ASSERT_TRUE(files.MountPack("game.pack"));
            EXPECT_EQ(Load(files, "ui/menu.xml"), expected);
            EXPECT_EQ(files.FileExists("ui/menu.xml"), expected != "(null)");
            // 5 is bits 1 and 4, the language places in the pack and on the disk. A plain version
            // alone does not count as localized.
            EXPECT_EQ(files.HasLocalizedFile("ui/menu.xml"), language && std::string(language) == "de" && (held & 5));
        }
}

TEST_F(ResourceFileSystem, FileExistsAgreesWithLoadFile)
{
    WritePack("game.pack", {{"Pack/Upper.xml", "pack"}, {"empty.bin", ""}});
    Write("loose/File.xml", "loose");
    Write("loose/empty.xml", "");
    // A folder name of 150 characters is longer than a pack key can hold, so the path must reach
    // the disk search uncut.
    Write(std::string(150, 'x') + "/deep.xml", "deep");
    // A folder with a file's name must neither exist as a file nor load.
    std::filesystem::create_directories("folder.xml");
    CResourceFileSystem files("de");
    ASSERT_TRUE(files.MountPack("game.pack"));
    struct Case
    {
        std::string path;
        std::string bytes;
    };
    const Case cases[] = {
        {"Pack/Upper.xml", "pack"},
        {"pack/upper.xml", "(null)"},  // packs are exact and the disk does not hold it
        {"loose/File.xml", "loose"},
        {"LOOSE/file.XML", "loose"},   // the disk ignores case
        {"loose\\File.xml", "loose"},
        {"loose/empty.xml", ""},        // an empty file exists and loads
        {"empty.bin", ""},
        {std::string(150, 'X') + "/deep.xml", "deep"},
        {"folder.xml", "(null)"},
        {"missing.xml", "(null)"},
        {"", "(null)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.substr(0, 40));
        uint32_t size = 99;
        const uint8_t* data = files.LoadFile(c.path, size);
        EXPECT_EQ(Bytes(data, size), c.bytes);
        EXPECT_EQ(files.FileExists(c.path), data != nullptr);
        if (!data)
        {
            EXPECT_EQ(size, 0u);
        }
        files.FreeFile(data);
    }
    // The loose files were released one by one in the loop, so the pack's mapping is the one left.
    EXPECT_EQ(CountMappedFiles(), 1);
}

TEST_F(ResourceFileSystem, InvalidPackIsRefusedAndFilesComeFromDisk)
{
    std::string pack = BuildPack({{"a/b.xml", "from pack"}});
    // Byte 8 of the header holds the file size; one too many is enough for the pack to be refused.
    mw::test::PatchU32(pack, 8, uint32_t(pack.size() + 1));
    Write("game.pack", pack);
    Write("a/b.xml", "from disk");
    CResourceFileSystem files("de");
    EXPECT_FALSE(files.MountPack("game.pack"));
    const std::string log = Log();
    EXPECT_NE(log.find("[gamepack][3]: game.pack is invalid\n"), std::string::npos);
    // The next line says which pack and why.
    EXPECT_NE(log.find("[gamepack][3]: game.pack: the size in its header is not the file's size (a cut or grown "
                       "file); files are read from the disk\n"),
              std::string::npos)
        << log;
    ASSERT_NE(files.GetPackFault("game.pack"), nullptr);
    EXPECT_EQ(Load(files, "a/b.xml"), "from disk");
    EXPECT_EQ(CountMappedFiles(), 0);
    // A pack that is not there is not refused: the data is simply loose.
    EXPECT_FALSE(files.MountPack("missing.pack"));
    EXPECT_EQ(files.GetPackFault("missing.pack"), nullptr);
}

TEST_F(ResourceFileSystem, MountingTwiceMapsOnceAndPacksAreSearchedByPath)
{
    // b.pack is mounted first, yet once a.pack is mounted its "x.xml" answers: packs are searched
    // in the order of their paths, not of their mounting.
    WritePack("b.pack", {{"x.xml", "b"}, {"only-b.xml", "ob"}});
    WritePack("a.pack", {{"x.xml", "a"}});
    CResourceFileSystem files(nullptr);
    EXPECT_TRUE(files.MountPack("b.pack"));
    // The second mount of the same path succeeds without mapping the file again.
    EXPECT_TRUE(files.MountPack("b.pack"));
    EXPECT_EQ(CountMappedFiles(), 1);
    EXPECT_EQ(Load(files, "x.xml"), "b");
    EXPECT_TRUE(files.MountPack("a.pack"));
    EXPECT_EQ(CountMappedFiles(), 2);
    EXPECT_EQ(Load(files, "x.xml"), "a");
    // a.pack doesn't hold this file, so the search goes on to the next pack.
    EXPECT_EQ(Load(files, "only-b.xml"), "ob");
}

TEST_F(ResourceFileSystem, FreeFileKeepsPackDataAndReleasesLooseFiles)
{
    WritePack("game.pack", {{"packed.txt", "packed bytes"}});
    Write("loose.txt", "loose bytes");
    CResourceFileSystem files(nullptr);
    ASSERT_TRUE(files.MountPack("game.pack"));
    uint32_t size = 0;
    const uint8_t* packed = files.LoadFile("packed.txt", size);
    ASSERT_NE(packed, nullptr);
    // Pack data belongs to the pack's mapping, so FreeFile must leave it alone; the bytes are read
    // again below to prove it.
    files.FreeFile(packed);
    EXPECT_EQ(Bytes(packed, size), "packed bytes");
    EXPECT_EQ(CountMappedFiles(), 1);

    const uint8_t* loose = files.LoadFile("loose.txt", size);
    ASSERT_NE(loose, nullptr);
    // One mapping for the pack and one for the loose file; freeing the loose file takes the count
    // back to 1.
    EXPECT_EQ(CountMappedFiles(), 2);
    files.FreeFile(loose);
    EXPECT_EQ(CountMappedFiles(), 1);
    files.FreeFile(nullptr);
    EXPECT_EQ(CountMappedFiles(), 1);
}

TEST_F(ResourceFileSystem, FindInPacksOpensThePackAtTheFilesRange)
{
    WritePack("game.pack", {{"video/intro.webm", "webm-bytes"}, {"!langs/de/video/intro.webm", "de-webm"}});
    Write("video/loose.webm", "loose");
    CResourceFileSystem files("de");
    ASSERT_TRUE(files.MountPack("game.pack"));
    uint32_t offset = 0, size = 0;
    // The language version is preferred here as well, so the range is that of the German file. The
    // caller closes the stream.
    std::FILE* stream = files.FindInPacks("video/intro.webm", offset, size);
    ASSERT_NE(stream, nullptr);
    std::string bytes(size, '\0');
    ASSERT_EQ(std::fseek(stream, long(offset), SEEK_SET), 0);
    ASSERT_EQ(std::fread(bytes.data(), 1, size, stream), size);
    std::fclose(stream);
    EXPECT_EQ(bytes, "de-webm");
    // The file exists on the disk, but this search looks in packs alone and sets the size to zero
    // on a miss.
    EXPECT_EQ(files.FindInPacks("video/loose.webm", offset, size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(ResourceFileSystem, PrefetchReadsThePackWithoutChangingIt)
{
    WritePack("game.pack", {{"big.bin", std::string(100000, 'b')}});
    CResourceFileSystem files(nullptr);
    // Set before the mount, so that it is in force when the pack is opened.
    files.SetPrefetch(true);
    ASSERT_TRUE(files.MountPack("game.pack"));
    EXPECT_EQ(Load(files, "big.bin"), std::string(100000, 'b'));
}

TEST_F(ResourceFileSystem, DefaultSystemTakesTheUsersLanguageAndMountsGamePack)
{
    WritePack("game.pack", {{"a.xml", "plain"}, {"!langs/de/a.xml", "deutsch"}});
    const char* old = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the text getenv returned; afterwards old just tells
    // whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    {
        // The constructor takes the language from the environment and mounts game.pack itself, so
        // LC_ALL and the pack must both be in place by now.
        CResourceFileSystem files;
        EXPECT_TRUE(files.IsLanguageKnown());
        EXPECT_STREQ(files.GetLanguage(), "de");
        EXPECT_EQ(Load(files, "a.xml"), "deutsch");
        EXPECT_EQ(CountMappedFiles(), 1);
    }
    // A variable that was not set is removed again; setting it to an empty text would leave a
    // different environment.
    old ? setenv("LC_ALL", saved.c_str(), 1) : unsetenv("LC_ALL");
    const std::string log = Log();
    const std::string line = "[gamepack][1]: User preferred language: de\n";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    // Once when the system starts, once more when it mounts the pack.
    EXPECT_NE(log.find(line, first + 1), std::string::npos);
}

} // namespace
