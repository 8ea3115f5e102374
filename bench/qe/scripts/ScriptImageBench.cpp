// The script image of a generated quest of 300 scenes and 5,100 blocks (17 a
// scene, of every kind, with command trees and item responses): taken from
// the cache file, against compiled from quest.xml (read, parsed and
// compiled); the compile alone and the validation alone beside them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Settings.h"
#include "qe/scripts/ScriptCompiler.h"
#include "qe/scripts/ScriptDatabase.h"
#include "qe/scripts/ScriptValidator.h"

namespace
{

// Also the modulus for the exits in SceneScripts, so every exit leads to a scene that exists.
constexpr int kScenes = 300;

// The x parts scene from index: scene 1 with index 12 gives a1x12, scene 11 with index 2 gives
// a11x2. Callers use a different prefix for each kind of element, so equal numbers do not collide.
std::string Guid(const char* prefix, int scene, int index)
{
    return std::string(prefix) + std::to_string(scene) + "x" + std::to_string(index);
}

// The condition of each block names the block before it in the same scene, closing in a ring of
// eight: block 1 of scene 0 names a0x0, and block 0 names a0x7. Three separate command lists give
// the compiler a correct, an incorrect and an item response to handle in every block.
std::string Action(int s, int i)
{
    const std::string g = Guid("a", s, i);
    return "<action_block guid=\"" + g + "\" id=\"use_" + std::to_string(i) + "\" object=\"obj_" + std::to_string(i) +
           "\" active_object=\"s" + std::to_string(s) + "/item_" + std::to_string(i) + "\">" +
           "<condition_inputs><i guid=\"" + Guid("a", s, (i + 7) % 8) + "\"/></condition_inputs>" +
           "<correct_commands><sequence><play_sound name=\"pick\"/><hide object=\"obj_" + std::to_string(i) +
           "\" time=\"300\"/><take object=\"item_" + std::to_string(i) + "\"/></sequence></correct_commands>" +
           "<incorrect_commands><say id=\"" + std::to_string(100 + i) + "\"/></incorrect_commands>" +
           "<commands active_object=\"s0/key\"><say id=\"7\"/></commands></action_block>";
}

// Adds 8 action, 2 environment, 1 automatic, 2 scene, 1 minigame and 1 event block, then a group
// with an or block inside, which count as two: 17 in all. Inputs name action blocks by index,
// which must stay below 8 to match a block that Action wrote.
std::string SceneScripts(int s)
{
    std::string x = "<scripts>";
    for (int i = 0; i < 8; ++i)
        x += Action(s, i);
    for (int i = 0; i < 2; ++i)
        x += "<environment_block guid=\"" + Guid("e", s, i) + "\" id=\"env\" object=\"wall_" + std::to_string(i) +
             "\"><block_inputs><i guid=\"" + Guid("a", s, i) + "\"/></block_inputs><commands active_object=\"\">"
             "<parallel><play_sound name=\"knock\"/><sleep time=\"200\"/></parallel></commands></environment_block>";
    x += "<auto_action_block guid=\"" + Guid("t", s, 0) + "\" id=\"auto\"><unblock_inputs><i guid=\"" +
         Guid("a", s, 3) + "\"/></unblock_inputs><commands><show object=\"door\" time=\"500\"/></commands>"
         "</auto_action_block>";
    // The exits lead to the next two scenes and wrap at the end: scene 299 leads to s0 and s1.
    for (int i = 0; i < 2; ++i)
        x += "<scene_block guid=\"" + Guid("p", s, i) + "\" id=\"go\" object=\"exit_" + std::to_string(i) +
             "\" scene=\"s" + std::to_string((s + 1 + i) % kScenes) + "\"><postopen_commands><sleep time=\"1\"/>"
             "</postopen_commands></scene_block>";
    x += "<minigame_block guid=\"" + Guid("m", s, 0) + "\" id=\"mg\" pos=\"1 2\" minigame=\"puzzle\">"
         "<arguments><a key=\"size\" value=\"4\"/><a key=\"mode\" value=\"hard\"/></arguments>"
         "<condition_inputs><i guid=\"" + Guid("a", s, 5) + "\"/></condition_inputs></minigame_block>";
    x += "<scene_event_block guid=\"" + Guid("v", s, 0) + "\" id=\"enter\" event=\"open\"><commands>"
         "<play_sound name=\"ambience\"/></commands></scene_event_block>";
    x += "<group guid=\"" + Guid("g", s, 0) + "\" id=\"grp\"><column><or_block guid=\"" + Guid("o", s, 0) +
         "\" id=\"either\"><inputs><i guid=\"" + Guid("a", s, 1) + "\"/><i guid=\"" + Guid("a", s, 2) +
         "\"/></inputs></or_block></column></group>";
    return x + "</scripts>";
}

// The structure and the contents grow side by side in one loop but are joined one after the other,
// because the Structure element precedes all the scene_content elements.
std::string QuestXml()
{
    std::string structure, contents;
    for (int s = 0; s < kScenes; ++s)
    {
        // The same guid, such as S4x0, stands here and on the scene_content element and is what
        // ties the two together.
        structure += "<scene id=\"s" + std::to_string(s) + "\" guid=\"" + Guid("S", s, 0) + "\"/>";
        contents += "<scene_content guid=\"" + Guid("S", s, 0) + "\"><objects/>" + SceneScripts(s) + "</scene_content>";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<quest_data><Structure><quest id=\"Level1\">" + structure +
           "</quest></Structure>" + contents + "</quest_data>";
}

// Two data folders, one with quest.xml and one with the cache compiled from it.
struct Folders
{
    // Must stay declared before Xml and Cache: members are initialised in order of declaration,
    // and both paths are built from this one.
    std::filesystem::path Root =
        std::filesystem::temp_directory_path() / ("mw-scriptbench-" + std::to_string(getpid()));
    std::filesystem::path Xml = Root / "xml";
    std::filesystem::path Cache = Root / "cache";
    // Kept in memory as well as on disk, so the compile benchmark can parse it without reading a
    // file.
    std::string Document = QuestXml();
    std::vector<uint8_t> Image;

    Folders()
    {
        std::filesystem::create_directories(Xml / "properties");
        std::filesystem::create_directories(Cache / "properties");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything loads it. Binary mode writes the line breaks of the text unchanged.
        std::ofstream(Xml / "properties/quest.xml", std::ios::binary) << Document;
        mw::core::CSettings document;
        document.LoadXmlFromMemory(Document.data(), Document.size());
        // The image is compiled from the same text that goes to quest.xml, so cache and XML
        // describe the same scripts. The validation benchmark reads this copy directly.
        Image = qe::scripts::CompileScriptImage(document);
        std::ofstream(Cache / "properties/quest_script.bindump", std::ios::binary)
            .write(reinterpret_cast<const char*>(Image.data()), std::streamsize(Image.size()));
    }
    ~Folders()
    {
        std::error_code error;
        // The overload with an error code reports a failed removal without throwing, which in a
        // destructor would end the program.
        std::filesystem::remove_all(Root, error);
    }
};

Folders& GetFolders()
{
    // The first caller pays for generating, compiling and writing. Each benchmark calls this
    // before its loop, so none of that is timed.
    static Folders folders;
    return folders;
}

// Shared by the cache and XML benchmarks, which differ only in the folder made current here. The
// database is one instance for the whole process, so the loop loads into the same object again and
// again.
void Load(benchmark::State& state, const std::filesystem::path& folder)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    qe::scripts::CScriptDatabase& database = qe::scripts::CScriptDatabase::GetInstance();
    for (auto _ : state)
    {
        if (!database.Load())
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(database.GetImage());
    }
    // Read before Clear, while the last image is still loaded.
    state.counters["image_bytes"] = double(database.GetSize());
    // The instance outlives this benchmark, so it is emptied here and does not carry its image
    // into the next one.
    database.Clear();
    std::filesystem::current_path(previous);
}

void BM_ScriptImageFromCache(benchmark::State& state)
{
    Load(state, GetFolders().Cache);
}
BENCHMARK(BM_ScriptImageFromCache)->Unit(benchmark::kMillisecond);

void BM_ScriptImageFromXml(benchmark::State& state)
{
    Load(state, GetFolders().Xml);
}
BENCHMARK(BM_ScriptImageFromXml)->Unit(benchmark::kMillisecond);

// The compile step alone, from a document already parsed.
void BM_ScriptImageCompileOnly(benchmark::State& state)
{
    mw::core::CSettings document;
    // Parsed once before the loop, so the time covers compiling and the release of each resulting
    // image, but no parsing.
    document.LoadXmlFromMemory(GetFolders().Document.data(), GetFolders().Document.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(qe::scripts::CompileScriptImage(document));
}
BENCHMARK(BM_ScriptImageCompileOnly)->Unit(benchmark::kMillisecond);

// The whole-image check that the cache path pays.
void BM_ScriptImageValidate(benchmark::State& state)
{
    // A reference, so the image is not copied; it belongs to the static folders and lasts until
    // the program exits.
    const std::vector<uint8_t>& image = GetFolders().Image;
    for (auto _ : state)
        benchmark::DoNotOptimize(qe::scripts::ValidateScriptImage(image.data(), image.size(), nullptr));
    // The 17 is the number of blocks SceneScripts writes and must be changed with it; 17 times 300
    // gives 5,100.
    state.counters["blocks"] = 17 * kScenes;
}
BENCHMARK(BM_ScriptImageValidate)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
