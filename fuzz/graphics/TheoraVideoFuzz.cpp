// Feeds arbitrary bytes to the Theora players as a video file (and as both
// halves of a translucent pair): each opens or refuses it, and an opened
// video is decoded forward, back to the start and to its end by seeks, each
// picture converted as when it is shown. A refusal is fine; a crash or a
// read out of bounds is not.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "graphics/TextureManager.h"
#include "graphics/TheoraVideo.h"

namespace
{

// Videos are data files, opened by paths relative to the current folder:
// the input goes to a file of this process's own there, removed at exit.
char g_Path[64];

const char* VideoPath()
{
    if (!g_Path[0])
    {
        std::snprintf(g_Path, sizeof(g_Path), "mw-theora-fuzz-%d.ogv", int(getpid()));
        std::atexit([] { std::remove(g_Path); });
    }
    return g_Path;
}

template <typename Video> void Play(Video& video)
{
    const uint32_t duration = video.GetDuration();
    for (uint32_t t : {duration / 3, duration / 2, 0u, duration, duration - 1, 40u})
        video.Seek(t);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = VideoPath();
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    {
        mw::graphics::CTheoraOpaqueVideo video;
        if (video.Open(path))
            Play(video);
    }
    {
        mw::graphics::CTheoraTranslucentVideo video;
        if (video.Open(path, path))
            Play(video);
    }
    // Without a device every texture the players asked for waits unused.
    mw::graphics::CTextureManager::GetInstance().ReleaseUnusedTextures();
    return 0;
}
