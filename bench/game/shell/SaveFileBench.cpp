// One save of the running game as the frame makes it: the image serialised
// from the demo's two quests and the other owners at their real budgets
// (each filled close to its budget), then written with its checksum file,
// every file synced. The folder is on the same disk as the build, as a
// player's saves folder is on a real disk. The image is about 150 KB.

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "core/TextHelpers.h"
#include "tests/game/shell/SaveFixtures.h"

namespace
{

using namespace game;
using namespace game::test;

struct SBenchGame
{
    SBenchGame()
    {
        folder = std::filesystem::current_path() / ("save-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = mw::core::Utf8ToWide((folder / "abcd1234.save").string());
        // Every owner writes nearly its whole budget: the heaviest image of this size.
        for (CFakeSection& owner : fixture.owners)
            owner.m_Bytes.assign(size_t(owner.m_Budget - 4), 0x5A);
    }
    ~SBenchGame() { std::filesystem::remove_all(folder); }

    CSaveGameFixture fixture;
    std::filesystem::path folder;
    std::u16string path;
};

SBenchGame& Game()
{
    static SBenchGame game;
    return game;
}

void SetCounters(benchmark::State& state)
{
    state.counters["image_bytes"] = double(Game().fixture.image.GetSize());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Game().fixture.image.GetSize()));
}

void BM_SaveSerialise(benchmark::State& state)
{
    SBenchGame& game = Game();
    for (auto _ : state)
        if (!game.fixture.Serialize())
            state.SkipWithError("serialisation failed");
    SetCounters(state);
}
BENCHMARK(BM_SaveSerialise)->Unit(benchmark::kMicrosecond);

void BM_SaveWriteAndSync(benchmark::State& state)
{
    SBenchGame& game = Game();
    if (!game.fixture.Serialize())
        state.SkipWithError("serialisation failed");
    for (auto _ : state)
        if (!WriteSaveFile(game.path, game.fixture.image.GetData(), game.fixture.image.GetSize()))
            state.SkipWithError("write failed");
    SetCounters(state);
}
BENCHMARK(BM_SaveWriteAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the frame that saves spends: serialise, write, sync.
void BM_SaveWhole(benchmark::State& state)
{
    SBenchGame& game = Game();
    for (auto _ : state)
        if (!game.fixture.Serialize() ||
            !WriteSaveFile(game.path, game.fixture.image.GetData(), game.fixture.image.GetSize()))
            state.SkipWithError("save failed");
    SetCounters(state);
}
BENCHMARK(BM_SaveWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
