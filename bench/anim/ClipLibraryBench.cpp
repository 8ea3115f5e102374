// The clip library loaded from its cache file against compiled from the same
// clips' XML description: 300 clips of four objects (an image, a text, a
// particle emitter and a path of 8 points), each with 10 keypoints and 2
// sound points.

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "anim/ClipLibrary.h"
#include "tests/anim/ClipFixtures.h"
#include "tests/anim/SurfaceFixtures.h"

namespace
{

std::vector<mw::test::ClipDesc> ManyClips()
{
    std::vector<mw::test::ClipDesc> clips;
    for (int c = 0; c < 300; ++c)
    {
        // 7919 and 1000 share no factor, so the 300 names are distinct but out of order: clip_0,
        // clip_919, clip_838, clip_757 and so on.
        mw::test::ClipDesc clip = mw::test::NamedClip("clip_" + std::to_string(c * 7919 % 1000));
        clip.W = 400;
        clip.H = 300;
        for (uint32_t type : {2u, 5u, 3u, 1u})
        {
            mw::test::ObjectDesc o;
            o.Type = type;
            o.Id = "object_" + std::to_string(type);
            o.Resource = "resource_" + std::to_string(c);
            o.Text = "Text of clip " + std::to_string(c);
            for (int k = 0; k < 10; ++k)
            {
                mw::test::KeyDesc key = mw::test::KeyAt(k * 100, float(k * 10), float(k * 5));
                key.Quad[2] = key.Quad[4] = 64;
                key.Quad[5] = key.Quad[7] = 32;
                key.Interpolate = true;
                // Gives each keypoint of an object its own colour; adding at most 9 changes only
                // the lowest byte.
                key.Argb = 0xFF808080u + uint32_t(k);
                o.Keypoints.push_back(key);
            }
            o.Sounds = {{0, "click"}, {500, "voice_hello"}};
            // Only objects of type 1 carry path points.
            if (type == 1)
                for (int p = 0; p < 8; ++p)
                    o.Points.push_back({{0.1f * float(p), 0.2f}, {0.1f * float(p), 0.8f}, {0.125f * float(p), 0.5f}});
            clip.Objects.push_back(o);
        }
        clips.push_back(clip);
    }
    return clips;
}

// Two data folders, one with the XML source and one with the cache.
struct Folders
{
    Folders()
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char pattern[] = "/tmp/mw-clipbench-XXXXXX";
        Root = mkdtemp(pattern);
        // Both files are made from this one list, so the two benchmarks load the same clips.
        const std::vector<mw::test::ClipDesc> clips = ManyClips();
        mw::test::WriteFileBelow(Root / "xml", "properties/clips.xml", mw::test::XmlClips(clips));
        const std::vector<uint8_t> image = mw::test::WriteClipCache(clips);
        mw::test::WriteFileBelow(Root / "cache", "properties/clips.bindump", std::string(image.begin(), image.end()));
    }
    ~Folders()
    {
        // Load leaves a folder below Root as the current directory, so the process steps out of it
        // before the tree is removed.
        std::filesystem::current_path("/");
        std::filesystem::remove_all(Root);
    }
    std::filesystem::path Root;
};

Folders& TheFolders()
{
    // Built at the first call, shared by both benchmarks and removed when the program ends.
    static Folders folders;
    return folders;
}

void Load(benchmark::State& state, const char* folder)
{
    // The library finds its files relative to the current directory, so the folder decides which
    // source is read. The first call also builds the folders, here outside the timed loop.
    std::filesystem::current_path(TheFolders().Root / folder);
    // One object serves all iterations, so passes after the first measure loading again into a
    // library that has been loaded before.
    mw::misc::anim::CClipLibrary library;
    for (auto _ : state)
    {
        library.Load();
        // Keeps the compiler from dropping a load whose result is otherwise unused.
        benchmark::DoNotOptimize(library.GetImage());
    }
    // A load that found nothing would show up as a very fast time, so a wrong count is reported as
    // an error.
    if (library.GetCount() != 300)
        state.SkipWithError("the clips did not load");
    state.counters["bytes"] = double(library.GetSize());
}

void FromCache(benchmark::State& state)
{
    Load(state, "cache");
}
BENCHMARK(FromCache)->Unit(benchmark::kMicrosecond);

void FromXml(benchmark::State& state)
{
    Load(state, "xml");
}
BENCHMARK(FromXml)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
