/*
 * Chooses the player class for a video from its path, creates the player and opens it. A failed
 * open shows a message and sets ok to false, but the player object is still returned, so the
 * caller must check ok and owns the pointer either way.
 */
#include "graphics/Video.h"

#include <cstring>

#include "core/Log.h"
#include "graphics/TheoraVideo.h"
#include "graphics/WebMVideo.h"

namespace mw::graphics
{
namespace
{

bool IsTheoraPath(const char* path)
{
    // Matches anywhere in the path and is case-sensitive; whatever does not match is opened as
    // WebM.
    return std::strstr(path, ".ogv") != nullptr;
}

template <typename Player> CVideo* OpenOpaque(const char* path, const char* failure, bool* ok)
{
    auto* video = new Player();
    if (!video->Open(path))
    {
        core::ShowMessageFormat("Error", failure, path);
        if (ok)
            *ok = false;
    }
    return video;
}

template <typename Player>
CVideo* OpenTranslucent(const char* colourPath, const char* alphaPath, const char* failure, bool* ok)
{
    auto* video = new Player();
    if (!video->Open(colourPath, alphaPath))
    {
        core::ShowMessageFormat("Error", failure, colourPath, alphaPath);
        if (ok)
            *ok = false;
    }
    return video;
}

} // namespace

CVideo* CreateOpaqueVideo(const char* path, bool* ok)
{
    // Set before the open, which then changes it on failure alone; ok may be null.
    if (ok)
        *ok = true;
    // strstr and the %s of the failure message both need a real string.
    if (!path)
        path = "";
    if (IsTheoraPath(path))
        return OpenOpaque<CTheoraOpaqueVideo>(path, "Can't load opaque Theora video: %s", ok);
    return OpenOpaque<CWebMOpaqueVideo>(path, "Can't load opaque WebM video: %s", ok);
}

CVideo* CreateTranslucentVideo(const char* colourPath, const char* alphaPath, bool* ok)
{
    if (ok)
        *ok = true;
    if (!colourPath)
        colourPath = "";
    if (!alphaPath)
        alphaPath = "";
    // The colour path alone decides; the alpha file is opened by the same kind of player.
    if (IsTheoraPath(colourPath))
        return OpenTranslucent<CTheoraTranslucentVideo>(colourPath, alphaPath,
                                                        "Can't load translucent Theora video: '%s' and '%s'", ok);
    return OpenTranslucent<CWebMTranslucentVideo>(colourPath, alphaPath,
                                                  "Can't load translucent WebM video: '%s' and '%s'", ok);
}

} // namespace mw::graphics
