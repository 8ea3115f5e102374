// A program's start-up as a player meets it, shown on the framework's
// showcase: a second copy hands over to the running one without touching
// its files, and damaged data in a copy of its folder is named, once, in the
// log or on standard error; data it cannot start from ends it with a report
// and exit code 1. And it runs from one pack made by the data tools, with
// only the movie loose.

#include <algorithm>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/app/ProgramFixtures.h"

namespace mw::test
{
namespace
{

constexpr const char* kRunning = "change screen mode complete";

// The names of the files in a folder.
std::set<std::string> FileNames(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// Starts the program headless, lets it run until it draws frames and ends it
// with a termination signal: its exit code, -2 when it never ran that far.
int RunHeadlessUntilRunning(const CProgramFolders& folders)
{
    const pid_t pid = Spawn(folders.Command("offscreen"));
    if (pid <= 0)
        return -1;
    const bool running = folders.WaitForLog(kRunning);
    const int exitCode = Terminate(pid);
    return running ? exitCode : -2;
}

// Warning and error lines of the text that name the file.
int CountReports(const std::string& text, const std::string& file)
{
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
        if (line.find(file) != std::string::npos &&
            (line.find("][2]: ") != std::string::npos || line.find("][3]: ") != std::string::npos ||
             line.rfind("Error: ", 0) == 0))
            ++count;
    return count;
}

TEST(ProgramStartup, SecondCopyHandsOverAndLeavesTheRunningCopysFilesAlone)
{
    ASSERT_TRUE(std::filesystem::exists(kShowcase)) << kShowcase;
    CProgramFolders folders(kShowcase);
    const pid_t first = Spawn(folders.Command("offscreen"));
    ASSERT_GT(first, 0);
    ASSERT_TRUE(folders.WaitForLog(kRunning)) << folders.Log();
    const std::string before = folders.Log();
    const std::set<std::string> files = FileNames(folders.DataFolder());

    const Finished second = RunAndWait(folders.Command("offscreen"));
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.output, "Elderwyn is already running; the running copy was asked to come to the front\n");
    // Nothing of the first copy's was opened for writing, made or removed.
    const std::string during = folders.Log();
    EXPECT_EQ(during.substr(0, before.size()), before);
    EXPECT_EQ(FileNames(folders.DataFolder()), files);

    EXPECT_EQ(Terminate(first), 0);
    const std::string after = folders.Log();
    EXPECT_GT(after.size(), before.size());
    EXPECT_EQ(after.substr(0, before.size()), before);
    // One log, begun by the first copy.
    EXPECT_EQ(after.rfind("[log][1]: log created"), std::string("[00:00:00:000]").size()) << after;
    for (const char* line : {"[app][1]: app created", "[app][1]: app init complete...", "[app][1]: app destroyed"})
        EXPECT_NE(after.find(line), std::string::npos) << line;
}

TEST(ProgramStartup, ConfigurationThatCannotBeReadEndsTheProgramWithAReport)
{
    ASSERT_TRUE(std::filesystem::exists(kShowcase)) << kShowcase;
    // A pack that claims more bytes than it has, as a cut download does.
    const std::string cutPack = std::string("MWP\x01", 4) + std::string("\0\0\0\0", 4) + std::string("\0\x10\0\0", 4);
    struct Case
    {
        const char* what;
        std::function<void(const CProgramFolders&)> damage;
        const char* report;
    };
    const Case cases[] = {
        {"cut short",
         [](const CProgramFolders& f) { f.Damage("game.xml", "<?xml version=\"1.0\"?><settings company=\"Bri"); },
         "game.xml is damaged: it is not a well-formed XML document"},
        {"not XML", [](const CProgramFolders& f) { f.Damage("game.xml", "company=Brivora\nproduct=Elderwyn\n"); },
         "game.xml is damaged: it is not a well-formed XML document"},
        {"a folder", [](const CProgramFolders& f) {
             f.Damage("game.xml", "");
             std::filesystem::remove(f.Game() / "game.xml");
             std::filesystem::create_directory(f.Game() / "game.xml");
         },
         "game.xml cannot be read"},
        {"only in a refused pack", [&cutPack](const CProgramFolders& f) {
             std::filesystem::remove(f.Game() / "game.xml");
             f.Damage("game.pack", cutPack);
         },
         "game.xml was not found: game.pack is invalid (the size in its header is not the file's size (a cut or "
         "grown file))"},
        {"a company that leaves the data folder",
         [](const CProgramFolders& f) {
             f.Damage("game.xml", "<?xml version=\"1.0\"?><settings company=\"..\" product=\"Elderwyn\"/>");
         },
         "game.xml: the company \"..\" cannot be the name of a folder"},
        {"a product with a separator",
         [](const CProgramFolders& f) {
             f.Damage("game.xml", "<?xml version=\"1.0\"?><settings company=\"Brivora\" product=\"a/b\"/>");
         },
         "game.xml: the product \"a/b\" cannot be the name of a folder"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CProgramFolders folders(kShowcase);
        folders.CopyDemo();
        c.damage(folders);
        const Finished run = RunAndWait(folders.Command("offscreen"));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, std::string("Error: The game cannot start: ") + c.report + ".\n");
        // No folder was made and no log written for a configuration not read.
        EXPECT_FALSE(std::filesystem::exists(folders.Dir().Path() / "appdata"));
    }
}

TEST(ProgramStartup, RefusedPackIsNamedInTheLogAndTheLooseFilesCarryOn)
{
    ASSERT_TRUE(std::filesystem::exists(kShowcase)) << kShowcase;
    CProgramFolders folders(kShowcase);
    folders.CopyDemo();
    folders.Damage("game.pack", "MWP\x01 not a pack at all");
    EXPECT_EQ(RunHeadlessUntilRunning(folders), 0) << folders.Log();
    // Mounted before the log could be opened, and in it all the same.
    const std::string log = folders.Log();
    EXPECT_NE(log.find("[gamepack][3]: game.pack is invalid\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[gamepack][3]: game.pack: the size in its header is not the file's size"), std::string::npos);
    EXPECT_NE(log.find("[app][1]: shutdown complete..."), std::string::npos);
}

TEST(ProgramStartup, EachDamagedDataFileIsNamedOnce)
{
    ASSERT_TRUE(std::filesystem::exists(kShowcase)) << kShowcase;
    const char* files[] = {
        "properties/strings.xml",       "properties/fonts.xml",    "properties/resources.xml",
        "properties/sounds.xml",        "properties/clips.xml",    "properties/particles/magic.xml",
        "showcase_gui.xml",             "properties/guitemplates.xml", "fonts/body.xml",
    };
    struct Run
    {
        std::unique_ptr<CProgramFolders> folders;
        pid_t pid = -1;
        std::string output;
    };
    std::vector<Run> runs;
    // All at once: each copy has its own data and per-user folders.
    for (const char* file : files)
    {
        Run run;
        run.folders = std::make_unique<CProgramFolders>(kShowcase);
        run.folders->CopyDemo();
        run.folders->Damage(file, "<?xml version=\"1.0\"?><resources><item id=\"cut");
        run.output = (run.folders->Dir().Path() / "output.txt").string();
        run.pid = Spawn("export LC_ALL=C LANG=C; " + run.folders->Command("offscreen") + " >'" + run.output + "' 2>&1");
        runs.push_back(std::move(run));
    }
    for (size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE(files[i]);
        const Run& run = runs[i];
        ASSERT_GT(run.pid, 0);
        EXPECT_TRUE(run.folders->WaitForLog(kRunning)) << run.folders->Log();
        EXPECT_EQ(Terminate(run.pid), 0);
        const std::string reports = run.folders->Log() + ReadFileBytes(run.output);
        EXPECT_EQ(CountReports(reports, files[i]), 1) << reports;
    }
}

TEST(ProgramStartup, PackWithTheCompiledCachesRunsTheDemoAlone)
{
    ASSERT_TRUE(std::filesystem::exists(kShowcase)) << kShowcase;
    CProgramFolders folders(kShowcase);
    const std::filesystem::path stage = folders.Dir().Path() / "stage";
    const std::filesystem::path alone = folders.Dir().Path() / "alone";
    std::filesystem::copy(std::filesystem::path(MW_SOURCE_DIR) / "data", stage,
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(kShowcase.parent_path() / "showcase_gui.xml", stage / "showcase_gui.xml");
    const std::string properties = (stage / "properties").string();
    const Finished caches = RunAndWait(std::string("'") + MW_ANIMCACHE_TOOL + "' '" + stage.string() + "' '" +
                                       properties + "/clips.bindump' '" + properties + "/particles.bindump'");
    ASSERT_EQ(caches.exitCode, 0) << caches.output;
    std::filesystem::create_directories(alone / "movies");
    const Finished pack = RunAndWait(std::string("'") + MW_PACK_TOOL + "' '" + stage.string() + "' '" +
                                     (alone / "game.pack").string() + "'");
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    std::filesystem::copy_file(stage / "movies" / "demo.swf", alone / "movies" / "demo.swf");
    std::filesystem::remove_all(stage);
    // The copy's own data is the pack and the movie alone.
    folders.CopyDemo();
    for (const auto& entry : std::filesystem::directory_iterator(folders.Game()))
        if (entry.path().filename() != kShowcase.filename())
            std::filesystem::remove_all(entry.path());
    std::filesystem::copy(alone, folders.Game(), std::filesystem::copy_options::recursive);

    EXPECT_EQ(RunHeadlessUntilRunning(folders), 0) << folders.Log();
    const std::string log = folders.Log();
    EXPECT_EQ(log.find("][3]: "), std::string::npos) << log;
    EXPECT_EQ(log.find("][2]: "), std::string::npos) << log;
    EXPECT_NE(log.find("[anim][1]: Clips loaded"), std::string::npos) << log;
}

} // namespace
} // namespace mw::test
