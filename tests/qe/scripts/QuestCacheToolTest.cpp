// mwquestcache writes both caches of a quest.xml into a folder, each the
// image the program would compile from that XML, and refuses misuse without
// touching the folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "qe/QuestCompiler.h"
#include "qe/QuestImage.h"
#include "qe/scripts/ScriptCompiler.h"
#include "qe/scripts/ScriptRecords.h"
#include "qe/scripts/ScriptValidator.h"
#include "tests/support/TempDir.h"

using mw::test::CTempDir;
using mw::test::ReadFileBytes;

namespace
{

const std::filesystem::path kDemoQuest = std::filesystem::path(MW_SOURCE_DIR) / "data/properties/quest.xml";

// Runs the tool through the shell with its output discarded. The result is the status from
// std::system, not the exit code: 0 means success, and other values have to be decoded with
// WIFEXITED and WEXITSTATUS.
int RunTool(const std::string& arguments)
{
    return std::system((std::string(MWQUESTCACHE_PATH) + " " + arguments + " > /dev/null 2>&1").c_str());
}

// Single quotes keep spaces and shell characters in a path literal. The path itself must not
// contain a single quote, which would end the quoting early.
std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// Gives compiled bytes the same type as the file contents, so that EXPECT_EQ compares them whole,
// zero bytes included.
std::string AsString(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST(QuestCacheTool, WritesTheWorldAndScriptCachesOfTheDemo)
{
    CTempDir dir;
    ASSERT_EQ(RunTool(Quoted(kDemoQuest) + " " + Quoted(dir.Path())), 0);

    mw::core::CSettings document;
    ASSERT_TRUE(document.LoadXmlFromFile(kDemoQuest.u16string().c_str()));
    const std::string world = ReadFileBytes(dir.Path() / "quest.bindump");
    const std::string scripts = ReadFileBytes(dir.Path() / "quest_script.bindump");
    // The expected images are compiled in this process from the same XML, so a change of format
    // needs no stored copy to be updated.
    EXPECT_EQ(world, AsString(qe::CompileQuestXml(document)));
    EXPECT_EQ(scripts, AsString(qe::scripts::CompileScriptImage(document)));

    // Both are images the program takes, and the scripts are not the bare magic.
    const std::vector<uint8_t> worldBytes(world.begin(), world.end());
    const std::vector<uint8_t> scriptBytes(scripts.begin(), scripts.end());
    EXPECT_TRUE(qe::ValidateQuestImage(worldBytes.data(), worldBytes.size(), nullptr));
    EXPECT_TRUE(qe::scripts::ValidateScriptImage(scriptBytes.data(), scriptBytes.size(), nullptr));
    // The 4 bytes of magic and one quest header would be all of an image whose quest has no scene
    // records; more than that means scripts were really compiled.
    EXPECT_GT(scriptBytes.size(), 4u + qe::scripts::kQuestHeaderBytes);

    // Running again replaces both whole, leaving no temporary file behind.
    ASSERT_EQ(RunTool(Quoted(kDemoQuest) + " " + Quoted(dir.Path())), 0);
    EXPECT_EQ(ReadFileBytes(dir.Path() / "quest_script.bindump"), scripts);
    // The two caches and nothing else; a leftover temporary file would make it 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
              2);
}

TEST(QuestCacheTool, RefusesMisuseAndWritesNothing)
{
    CTempDir dir;
    // Kept in a folder of its own, so the output folder starts empty and any entry found there was
    // written by the tool.
    const std::filesystem::path empty = dir.Write("in/empty.xml", "<quest_data><Structure/></quest_data>");
    const std::filesystem::path out = dir.Path() / "out";
    // The folder has to exist, because is_empty throws for a missing path.
    std::filesystem::create_directory(out);
    // Exit code 2 stands for a wrong number of arguments, 1 for a run that had both arguments and
    // failed.
    const struct
    {
        const char* what;
        std::string arguments;
        int exitCode;
    } cases[] = {
        {"no arguments", "", 2},
        {"one argument", Quoted(kDemoQuest), 2},
        {"a file for the folder", Quoted(kDemoQuest) + " " + Quoted(out / "quest.bindump"), 1},
        {"a missing quest.xml", Quoted(dir.Path() / "none.xml") + " " + Quoted(out), 1},
        {"a quest.xml without quests", Quoted(empty) + " " + Quoted(out), 1},
    };
    for (const auto& c : cases)
    {
        const int status = RunTool(c.arguments);
        // The exit code has a meaning only if the process ended normally, so the test stops here
        // otherwise.
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.what;
        // Checked after each case, so a stray file is reported with the case that wrote it.
        EXPECT_TRUE(std::filesystem::is_empty(out)) << c.what;
    }
}

} // namespace
