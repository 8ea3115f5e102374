// Time per lookup in a pack of 10,000 entries: the directory search alone
// (hits and misses), and a whole LoadFile through the resource file system
// with a known language, which first tries the language version.

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/PackFile.h"
#include "core/ResourceFileSystem.h"
#include "tools/pack/PackWriter.h"

namespace
{

constexpr int kEntries = 10000;

struct Fixture
{
    Fixture()
    {
        path = (std::filesystem::temp_directory_path() / ("mw-packbench-" + std::to_string(getpid()) + ".pack")).string();
        mw::tools::CPackWriter writer;
        char name[128];
        for (int i = 0; i < kEntries; ++i)
        {
            // Realistic data paths; every 20th file has a German version.
            std::snprintf(name, sizeof(name), "textures/scene_%03d/object_%04d.png", i / 100, i);
            names.push_back(name);
            writer.AddFile(name, "x");
            if (i % 20 == 0)
                writer.AddFile(std::string("!langs/de/") + name, "d");
            std::snprintf(name, sizeof(name), "textures/scene_%03d/absent_%04d.png", i / 100, i);
            misses.push_back(name);
        }
        writer.Write(path);
        pack = std::make_unique<mw::core::CPackFile>(path, nullptr);
        files = std::make_unique<mw::core::CResourceFileSystem>("de");
        files->MountPack(path);
    }
    ~Fixture() { std::filesystem::remove(path); }

    std::string path;
    std::vector<std::string> names, misses;
    std::unique_ptr<mw::core::CPackFile> pack;
    std::unique_ptr<mw::core::CResourceFileSystem> files;
};

Fixture& Get()
{
    static Fixture fixture;
    return fixture;
}

// Directory searches for the fixture's names (hits) or its absent names (misses).
void BM_PackLookup(benchmark::State& state, std::vector<std::string> Fixture::*which)
{
    Fixture& f = Get();
    const std::vector<std::string>& names = f.*which;
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(f.pack->Find(names[i]));
        i = (i + 7919) % names.size();
    }
}
BENCHMARK_CAPTURE(BM_PackLookup, Hit, &Fixture::names);
BENCHMARK_CAPTURE(BM_PackLookup, Miss, &Fixture::misses);

void BM_ResourceLoadFromPackWithLanguage(benchmark::State& state)
{
    Fixture& f = Get();
    size_t i = 0;
    uint32_t size = 0;
    for (auto _ : state)
    {
        const uint8_t* data = f.files->LoadFile(f.names[i], size);
        benchmark::DoNotOptimize(data);
        f.files->FreeFile(data);
        i = (i + 7919) % f.names.size();
    }
}
BENCHMARK(BM_ResourceLoadFromPackWithLanguage);

} // namespace

BENCHMARK_MAIN();
