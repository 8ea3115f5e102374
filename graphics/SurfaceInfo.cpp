/*
 * Chooses animation frames by time and makes the variable-size records that describe surfaces.
 * Timing reads the frame map through UsableMapLength, MapEntry and DelayOf, which bound every
 * index and delay taken from a record. A record and its rectangles are one block of memory, so
 * Allocate, Clone and Free handle them together.
 */
#include "graphics/SurfaceInfo.h"

#include <cstring>
#include <new>

namespace mw::graphics
{

namespace
{

// A frame-map entry as an index that can be used: entries outside the
// animation's frames stand for frame 0.
int MapEntry(const SurfaceInfo& info, unsigned i)
{
    const int entry = info.FrameMap[i];
    // FrameCount can be as high as 255, so the kMaxFrames test is what keeps the index inside
    // FrameDelays.
    return entry >= 0 && entry < info.FrameCount && entry < SurfaceInfo::kMaxFrames ? entry : 0;
}

int32_t DelayOf(const SurfaceInfo& info, int frame)
{
    const int16_t delay = info.FrameDelays[frame];
    return delay > 0 ? delay : 0;
}

} // namespace

unsigned SurfaceInfo::UsableMapLength() const
{
    unsigned length = FrameMapLength < kMaxFrames ? FrameMapLength : kMaxFrames;
    for (unsigned i = 0; i < length; ++i)
        if (FrameMap[i] == -1)
            return i;
    return length;
}

int32_t SurfaceInfo::GetTotalLength() const
{
    int32_t total = 0;
    const unsigned length = UsableMapLength();
    for (unsigned i = 0; i < length; ++i)
        total += DelayOf(*this, MapEntry(*this, i));
    return total;
}

int SurfaceInfo::GetFrameAtTime(int32_t t) const
{
    if (FrameCount == 0)
        return -1;
    if (FrameCount == 1)
        return 0;
    const unsigned length = UsableMapLength();
    if (length == 0)
        return -1;
    if (length == 1 || t < 0)
        return MapEntry(*this, 0);
    const int32_t total = GetTotalLength();
    // Past the end, AnimOnce holds the last entry and any other mode wraps: with delays 100 and
    // 200, t = 350 becomes 50.
    if (t >= total)
    {
        if (AnimMode == AnimOnce)
            return MapEntry(*this, length - 1);
        // The modulo below would divide by zero.
        if (total == 0)
            return -1;
        t %= total;
    }
    for (unsigned i = 0; i < length; ++i)
    {
        const int frame = MapEntry(*this, i);
        // With delays 100 and 200, t = 150 leaves 50, then -150, which picks the second entry. An
        // entry with delay 0 cannot turn t negative and is passed over.
        t -= DelayOf(*this, frame);
        if (t < 0)
            return frame;
    }
    return -1;
}

SurfaceInfo* SurfaceInfo::Allocate(unsigned rectCount)
{
    void* memory = ::operator new(ByteSize(rectCount));
    std::memset(memory, 0, ByteSize(rectCount));
    auto* info = static_cast<SurfaceInfo*>(memory);
    core::CFixedString::CreateAt(info->NameBytes, 1, 88);
    std::memset(info->FrameDelays, 0xFF, sizeof info->FrameDelays);
    // Bytes of 0xFF read as -1 in both the 16-bit delays and the 8-bit map.
    std::memset(info->FrameMap, 0xFF, sizeof info->FrameMap);
    info->RectCount = static_cast<uint16_t>(rectCount);
    return info;
}

SurfaceInfo* SurfaceInfo::Clone(const SurfaceInfo& other)
{
    const size_t size = other.ByteSize();
    void* memory = ::operator new(size);
    std::memcpy(memory, &other, size);
    return static_cast<SurfaceInfo*>(memory);
}

void SurfaceInfo::Free(const SurfaceInfo* info)
{
    ::operator delete(const_cast<SurfaceInfo*>(info));
}

SurfaceInfo* SurfaceInfo::MakeWhole(uint16_t width, uint16_t height)
{
    // The map length stays 0, which is fine because GetFrameAtTime answers for a single frame
    // before it looks at the map.
    SurfaceInfo* info = Allocate(1);
    info->Width = width;
    info->Height = height;
    info->FrameCount = 1;
    info->FrameDelays[0] = 0;
    info->Rects()[0] = FrameRect{0.0f, 0.0f, 1.0f, 1.0f};
    return info;
}

} // namespace mw::graphics
