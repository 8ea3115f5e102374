// The scripts of a generated quest of 300 scenes and 5,100 blocks (17 a
// scene, of every kind, inputs across scenes) run as the game runs them:
// the hover query of one scene, as every mouse move asks it, over its
// objects and between them with the hand and with an item; and one frame of
// script updates of the whole quest, at rest and with a command tree running
// in every scene.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/FixedString.h"
#include "tests/qe/scripts/ScriptedQuest.h"

namespace
{

constexpr int kScenes = 300;

std::string N(int value)
{
    return std::to_string(value);
}

std::string Guid(const char* prefix, int scene, int index)
{
    return std::string(prefix) + N(scene) + "x" + N(index);
}

// A square area of 80 units at column i of row `row`.
std::string Area(const std::string& id, int scene, int row, int i)
{
    return mw::test::AreaXml(id, Guid("O", scene, row * 10 + i), 100 + 120 * i, 100 + 200 * row, 80, 80);
}

std::string Objects(int s)
{
    std::string x = "<objects>";
    for (int i = 0; i < 8; ++i)
        x += Area("obj_" + N(i), s, 0, i);
    for (int i = 0; i < 2; ++i)
        x += Area("wall_" + N(i), s, 1, i) + Area("exit_" + N(i), s, 2, i);
    return x + "</objects>";
}

std::string SceneScripts(int s)
{
    const std::string item = "s" + N(s) + "/item_";
    std::string x = "<scripts>";
    for (int i = 0; i < 8; ++i)
    {
        // Two hand clicks, the rest want an item; every third waits for a block of the scene before.
        x += "<action_block guid=\"" + Guid("a", s, i) + "\" id=\"use_" + N(i) + "\" object=\"obj_" + N(i) +
             "\" active_object=\"" + (i < 2 ? std::string() : item + N(i)) + "\">";
        if (i % 3 == 2)
            x += "<condition_inputs><i guid=\"" + Guid("a", (s + kScenes - 1) % kScenes, i) + "\"/></condition_inputs>";
        x += "<correct_commands><sequence><play_sound sound=\"pick\"/><hide object=\"obj_" + N(i) +
             "\" time=\"300\"/><take object=\"item_" + N(i) + "\"/></sequence></correct_commands>"
             "<incorrect_commands><say id=\"" + N(100 + i) + "\"/></incorrect_commands>"
             "<commands active_object=\"s0/key\"><say id=\"7\"/></commands></action_block>";
    }
    for (int i = 0; i < 2; ++i)
        x += "<environment_block guid=\"" + Guid("e", s, i) + "\" id=\"env\" object=\"wall_" + N(i) +
             "\"><block_inputs><i guid=\"" + Guid("a", s, i) + "\"/></block_inputs><commands active_object=\"\">"
             "<parallel><play_sound sound=\"knock\"/><sleep time=\"200\"/></parallel></commands></environment_block>";
    x += "<auto_action_block guid=\"" + Guid("t", s, 0) + "\" id=\"auto\"><unblock_inputs><i guid=\"" +
         Guid("a", s, 3) + "\"/></unblock_inputs><commands><show object=\"obj_3\" time=\"500\"/></commands>"
         "</auto_action_block>";
    for (int i = 0; i < 2; ++i)
        x += "<scene_block guid=\"" + Guid("p", s, i) + "\" id=\"go\" object=\"exit_" + N(i) + "\" scene=\"s" +
             N((s + 1 + i) % kScenes) + "\"><postopen_commands><sleep time=\"1\"/></postopen_commands></scene_block>";
    x += "<minigame_block guid=\"" + Guid("m", s, 0) + "\" minigame=\"puzzle\">"
         "<arguments><a key=\"size\" value=\"4\"/></arguments>"
         "<condition_inputs><i guid=\"" + Guid("a", s, 5) + "\"/></condition_inputs></minigame_block>";
    // Runs a long tree each time the scene is opened.
    x += "<scene_event_block guid=\"" + Guid("v", s, 0) + "\" id=\"enter\" event=\"open\"><commands>"
         "<sleep time=\"100000000\"/></commands></scene_event_block>";
    x += "<group guid=\"" + Guid("g", s, 0) + "\" id=\"grp\"><block_inputs><i guid=\"" + Guid("a", s, 1) +
         "\"/></block_inputs><column><or_block guid=\"" + Guid("o", s, 0) + "\" id=\"either\"><inputs><i guid=\"" +
         Guid("a", s, 0) + "\"/><i guid=\"" + Guid("e", s, 0) + "\"/></inputs></or_block></column></group>";
    return x + "</scripts>";
}

std::string QuestXml()
{
    std::string structure, contents;
    for (int s = 0; s < kScenes; ++s)
    {
        structure += "<scene id=\"s" + N(s) + "\" guid=\"" + Guid("S", s, 0) + "\" size=\"1920 1080\"/>";
        contents += "<scene_content guid=\"" + Guid("S", s, 0) + "\">" + Objects(s) + SceneScripts(s) +
                    "</scene_content>";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<quest_data><Structure><quest id=\"Level1\">" + structure +
           "</quest></Structure>" + contents + "</quest_data>";
}

// The quest built once from its own data folder, on a hand-moved clock.
struct Running
{
    std::filesystem::path Root =
        std::filesystem::temp_directory_path() / ("mw-scriptrunbench-" + std::to_string(getpid()));
    std::filesystem::path Previous = std::filesystem::current_path();
    mw::test::CManualClipTime Clock;
    std::unique_ptr<mw::test::CScriptedQuest> Quest;

    Running()
    {
        std::filesystem::create_directories(Root / "properties");
        std::ofstream(Root / "properties/quest.xml", std::ios::binary) << QuestXml();
        std::filesystem::current_path(Root);
        mw::test::RegisterStandIns({"puzzle"});
        Quest = std::make_unique<mw::test::CScriptedQuest>();
        if (Quest->Valid())
            Quest->Frame(Clock, 16.0);
    }
    ~Running()
    {
        Quest.reset();
        std::filesystem::current_path(Previous);
        std::error_code error;
        std::filesystem::remove_all(Root, error);
    }
};

Running& GetRunning()
{
    static Running running;
    return running;
}

void BM_HoverQuery(benchmark::State& state)
{
    Running& running = GetRunning();
    if (!running.Quest->Valid())
        return state.SkipWithError("no quest");
    qe::CScene& scene = *running.Quest->Scene("s7");
    // A pointer path across the rows of objects and the gaps between them.
    std::vector<std::pair<int, int>> points;
    for (int y = 60; y < 700; y += 37)
        for (int x = 60; x < 1100; x += 53)
            points.emplace_back(x, y);
    const mw::core::CFixedString88 items[] = {mw::core::CFixedString88(), mw::core::CFixedString88("s7/item_4")};
    size_t at = 0;
    int hits = 0;
    for (auto _ : state)
    {
        const auto& [x, y] = points[at % points.size()];
        scene.UpdateHover(x, y, items[(at / points.size()) & 1]);
        qe::CSceneObject* object = nullptr;
        hits += scene.GetHoverTarget(object) != 0;
        benchmark::DoNotOptimize(object);
        ++at;
    }
    state.counters["hit_share"] = double(hits) / double(at ? at : 1);
}
BENCHMARK(BM_HoverQuery);

void Frames(benchmark::State& state)
{
    Running& running = GetRunning();
    for (auto _ : state)
        running.Quest->Frame(running.Clock, 16.0);
    state.counters["blocks"] = double(running.Quest->Scripts().GetBlockCount());
    state.counters["running_trees"] = double(running.Quest->Scripts().GetRunningTreeCount());
}

void BM_ScriptFrameAtRest(benchmark::State& state)
{
    if (!GetRunning().Quest->Valid() || GetRunning().Quest->Quest().IsScriptRunning())
        return state.SkipWithError("the quest is not at rest");
    Frames(state);
}
BENCHMARK(BM_ScriptFrameAtRest)->Unit(benchmark::kMicrosecond);

// Every scene opened once: each scene-event block runs its long tree.
void BM_ScriptFrameTreesRunning(benchmark::State& state)
{
    Running& running = GetRunning();
    if (!running.Quest->Valid())
        return state.SkipWithError("no quest");
    for (size_t s = 0; s < running.Quest->Quest().GetSceneCount(); ++s)
        running.Quest->Quest().GetScene(s)->OnEnter();
    if (running.Quest->Scripts().GetRunningTreeCount() < kScenes)
        return state.SkipWithError("the trees did not start");
    Frames(state);
}
BENCHMARK(BM_ScriptFrameTreesRunning)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
