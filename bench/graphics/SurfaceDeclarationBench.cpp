// The demo's surface declarations read from the cache file in place against
// compiling them from "properties/resources.xml" (which reads the headers of
// the textures sized from their files). Each run loads and then looks up
// every declared surface once. The demo's data folder and a cache compiled
// from it are copied into a temporary folder first.

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/FixedString.h"
#include "graphics/ResourceRegistry.h"
#include "tools/texgen/TextureWriters.h"

namespace
{

namespace fs = std::filesystem;

class CDemoFolder
{
public:
    CDemoFolder()
    {
        m_Folder = fs::temp_directory_path() / ("mw-declaration-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_Folder);
        fs::copy(fs::path(MW_SOURCE_DIR) / "data", m_Folder, fs::copy_options::recursive);
        m_Old = fs::current_path();
        fs::current_path(m_Folder);
        mw::core::CResourceRegistry compiler;
        if (compiler.LoadXml("properties/resources.xml"))
            mw::tools::WriteFile("properties/resources.bindump",
                                 std::vector<uint8_t>(compiler.GetImage(), compiler.GetImage() + compiler.GetSize()));
        const mw::core::ResourceSurfaceRecord* records = compiler.GetSurfaceRecords();
        for (uint32_t i = 0; i < compiler.GetSurfaceCount(); ++i)
            m_Names.emplace_back(static_cast<const char*>(records[i].Name().RawChars()));
    }
    ~CDemoFolder()
    {
        fs::current_path(m_Old);
        std::error_code error;
        fs::remove_all(m_Folder, error);
    }
    const std::vector<mw::core::CFixedString88>& Names() const { return m_Names; }

private:
    fs::path m_Folder;
    fs::path m_Old;
    std::vector<mw::core::CFixedString88> m_Names;
};

const CDemoFolder& Demo()
{
    static const CDemoFolder folder;
    return folder;
}

void LookUpAll(benchmark::State& state, const mw::core::CResourceRegistry& registry)
{
    for (const mw::core::CFixedString88& name : Demo().Names())
        if (!registry.FindSurface(name))
            state.SkipWithError("a declared surface was not found");
}

void BM_FromCache(benchmark::State& state)
{
    Demo();
    mw::core::CResourceRegistry registry;
    for (auto _ : state)
    {
        if (!registry.LoadBindump("properties/resources.bindump"))
            state.SkipWithError("cache not loaded");
        LookUpAll(state, registry);
    }
}

void BM_FromXml(benchmark::State& state)
{
    Demo();
    mw::core::CResourceRegistry registry;
    for (auto _ : state)
    {
        if (!registry.LoadXml("properties/resources.xml"))
            state.SkipWithError("XML not compiled");
        LookUpAll(state, registry);
    }
}

BENCHMARK(BM_FromCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FromXml)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
