#include "core/Log.h"
#include "graphics/TheoraVideo.h"
#include "graphics/Video.h"

#include <cstring>

namespace mw::graphics
{
namespace
{

bool IsTheoraPath(const char* path)
{
    return path && std::strstr(path, ".ogv") != nullptr;
}

} // namespace

CVideo* CreateOpaqueVideo(const char* path, bool* ok)
{
    if (ok)
        *ok = true;
    const char* shown = path ? path : "";
    if (IsTheoraPath(path))
    {
        auto* video = new CTheoraOpaqueVideo();
        if (!video->Open(path))
        {
            core::ShowMessageFormat("Error", "Can't load opaque Theora video: %s", shown);
            if (ok)
                *ok = false;
        }
        return video;
    }
    core::ShowMessageFormat("Error", "Can't load opaque WebM video: %s", shown);
    if (ok)
        *ok = false;
    return nullptr;
}

CVideo* CreateTranslucentVideo(const char* colourPath, const char* alphaPath, bool* ok)
{
    if (ok)
        *ok = true;
    const char* colourShown = colourPath ? colourPath : "";
    const char* alphaShown = alphaPath ? alphaPath : "";
    if (IsTheoraPath(colourPath))
    {
        auto* video = new CTheoraTranslucentVideo();
        if (!video->Open(colourPath, alphaPath))
        {
            core::ShowMessageFormat("Error", "Can't load translucent Theora video: '%s' and '%s'", colourShown,
                                    alphaShown);
            if (ok)
                *ok = false;
        }
        return video;
    }
    core::ShowMessageFormat("Error", "Can't load translucent WebM video: '%s' and '%s'", colourShown, alphaShown);
    if (ok)
        *ok = false;
    return nullptr;
}

} // namespace mw::graphics
