// mwanimcache <data folder> <clips cache> <particles cache>
//
// Compiles the folder's clip descriptions ("properties/clips.xml" or
// "clips/*.xml") and particle descriptions ("properties/particle.xml" or
// "properties/particles/*.xml") and writes the "CLP" and "PAR" images the
// program loads from "properties/clips.bindump" and
// "properties/particles.bindump". Caches already in the folder are ignored.

#include <cstdio>
#include <filesystem>
#include <string>

#include "anim/ClipLibrary.h"
#include "anim/ParticleLibrary.h"

namespace
{

bool WriteImage(const std::filesystem::path& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: mwanimcache <data folder> <clips cache> <particles cache>\n");
        return 2;
    }
    const std::filesystem::path clipsOut = std::filesystem::absolute(argv[2]);
    const std::filesystem::path particlesOut = std::filesystem::absolute(argv[3]);
    std::error_code error;
    std::filesystem::current_path(argv[1], error);
    if (error)
    {
        std::fprintf(stderr, "mwanimcache: cannot enter %s\n", argv[1]);
        return 1;
    }
    // Compile from the sources even where caches exist beside them.
    for (const char* cache : {"properties/clips.bindump", "properties/particles.bindump"})
        if (std::filesystem::exists(cache))
        {
            std::fprintf(stderr, "mwanimcache: %s/%s exists; move it away first\n", argv[1], cache);
            return 1;
        }
    mw::misc::anim::CParticleLibrary& particles = mw::misc::anim::CParticleLibrary::GetInstance();
    mw::misc::anim::CClipLibrary& clips = mw::misc::anim::CClipLibrary::GetInstance();
    if (!particles.Load() || !clips.Load())
        return 1;
    if (!WriteImage(clipsOut, clips.GetImage(), clips.GetSize()) ||
        !WriteImage(particlesOut, particles.GetImage(), particles.GetSize()))
    {
        std::fprintf(stderr, "mwanimcache: cannot write the caches\n");
        return 1;
    }
    std::printf("%u clips, %u particle descriptions\n", clips.GetCount(), particles.GetCount());
    return 0;
}
