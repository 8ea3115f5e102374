// The clip cache reader: the bytes as "properties/clips.bindump". A cache
// the checks accept must be safe to walk in place: every template found by
// name, every object, path point, keypoint, sound point and keypoint name.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "anim/ClipLibrary.h"
#include "fuzz/anim/AnimFuzzSupport.h"

namespace
{

float g_Sink = 0;

void Walk(const mw::misc::anim::CClipLibrary& library)
{
    using namespace mw::misc::anim;
    for (uint32_t i = 0; i < library.GetCount(); ++i)
    {
        const ClipTemplate* clip = library.FindClip(library.GetEntry(i)->Name.Get());
        if (!clip)
            std::abort(); // a sorted directory finds each of its names
        ForEachObject(*clip, [](const ObjectTemplate& o) {
            g_Sink += o.X + float(o.Name.Get().Length());
            for (unsigned k = 0; k < o.PathPointCount(); ++k)
                g_Sink += o.PathPoints()[k].Anchor.x;
            for (unsigned k = 0; k < o.KeypointCount; ++k)
                g_Sink += o.Keypoints()[k].Rotation;
            for (unsigned k = 0; k < unsigned(o.SoundPointCount) + o.KeypointNameCount; ++k)
                g_Sink += float(o.SoundPoints()[k].Name.Get().Length());
        });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::fuzz::CDataFolder folder("properties/clips.bindump", data, size);
    mw::misc::anim::CClipLibrary library;
    const bool loaded = library.Load();
    if (loaded != (library.GetImage() != nullptr))
        std::abort();
    Walk(library);
    return 0;
}
