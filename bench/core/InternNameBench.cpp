#include "core/InternName.h"

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace
{

using mw::core::CFixedString88;
using mw::core::InternName;

// Names shaped like ids and keys of the data files.
std::vector<CFixedString88> MakeNames(const std::string& prefix, size_t count)
{
    std::vector<CFixedString88> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const std::string text = prefix + std::to_string(i * 7919 % 100003) + "_button_background";
        names.emplace_back(text.c_str());
    }
    return names;
}

// A name already in the pool: the common case of settings nodes and values.
void BM_InternExistingName(benchmark::State& state)
{
    const std::vector<CFixedString88> names = MakeNames("hit" + std::to_string(state.range(0)) + "_",
                                                        size_t(state.range(0)));
    for (const CFixedString88& n : names)
        InternName(n);
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(InternName(names[i]));
        if (++i == names.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InternExistingName)->Arg(1000)->Arg(10000);

// A name seen for the first time: search, arena copy, hash and insertion.
void BM_InternNewName(benchmark::State& state)
{
    static int round = 0;
    const std::vector<CFixedString88> names = MakeNames("new" + std::to_string(round++) + "_", 100000);
    size_t i = 0;
    for (auto _ : state)
    {
        if (i == names.size())
        {
            state.SkipWithError("ran out of fresh names");
            break;
        }
        benchmark::DoNotOptimize(InternName(names[i++]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InternNewName)->Iterations(100000);

} // namespace

BENCHMARK_MAIN();
