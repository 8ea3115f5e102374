#pragma once

#include <cstddef>
#include <cstdint>

#include "core/FixedString.h"

namespace mw::graphics
{

// A frame rectangle in texture coordinates (0 to 1 spans the texture).
struct FrameRect
{
    float Left = 0.0f;
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;
};
static_assert(sizeof(FrameRect) == 16);

// How the frames of an animated surface follow each other.
enum SurfaceAnimMode : uint32_t
{
    AnimNone = 0,
    AnimOnce = 1,
    AnimLoop = 2,
    AnimPingPong = 3,
    AnimBackwardLoop = 4,
    AnimBackwardPingPong = 5,
};

// The description of a surface: the part of a texture that makes up an
// image, possibly several frames of an animation. The same 220 bytes,
// little-endian, in memory and inside the surface-declaration image, followed
// by RectCount frame rectangles (use ByteSize for the whole record). Records
// inside a loaded image are read in place and never written.
struct SurfaceInfo
{
    static constexpr int kMaxFrames = 32;
    // Flag bits.
    static constexpr uint32_t kFlagLoadOnDemand = 1;
    // A surface that refers to a shared record neither copies nor frees it.
    static constexpr uint32_t kFlagShared = 2;

    // Narrow fixed string of capacity 88.
    alignas(4) uint8_t NameBytes[96];
    uint32_t AnimMode;
    uint32_t Flags;
    // Pixels as shown.
    uint16_t Width;
    uint16_t Height;
    // Milliseconds by animation frame index; -1 ends a shorter list.
    int16_t FrameDelays[kMaxFrames];
    // Animation frame indices in playing order; -1 ends a shorter list.
    int8_t FrameMap[kMaxFrames];
    // Offsets inside the declaration image (0: none).
    uint32_t GroupOffset;
    uint32_t ImageOffset;
    uint8_t Columns;
    uint8_t Rows;
    uint8_t FrameCount;
    uint8_t FrameMapLength;
    // As stored: the sum of the delays of the frame map's entries, cut to 16
    // bits. GetTotalLength gives the true sum.
    int16_t TotalLength;
    uint16_t RectCount;

    const core::CFixedString& Name() const { return *core::CFixedString::FromImage(NameBytes); }
    core::CFixedString& Name() { return *reinterpret_cast<core::CFixedString*>(NameBytes); }
    const FrameRect* Rects() const { return reinterpret_cast<const FrameRect*>(this + 1); }
    FrameRect* Rects() { return reinterpret_cast<FrameRect*>(this + 1); }

    static size_t ByteSize(unsigned rectCount) { return sizeof(SurfaceInfo) + size_t(rectCount) * sizeof(FrameRect); }
    size_t ByteSize() const { return ByteSize(RectCount); }
    bool IsAnimated() const { return FrameCount > 1; }

    // The frame-map length and entries as far as they can be trusted: at most
    // 32 entries, the list ending at the first -1.
    unsigned UsableMapLength() const;
    // The sum of the delays of the frame map's entries, in 32 bits.
    int32_t GetTotalLength() const;
    // The frame index to show at t milliseconds, or -1.
    int GetFrameAtTime(int32_t t) const;

    // A zeroed record for rectCount rectangles with an empty name of capacity
    // 88, every delay and map entry -1; the caller frees it with Free.
    static SurfaceInfo* Allocate(unsigned rectCount);
    // A copy of the whole record (rectangles included), freed with Free.
    static SurfaceInfo* Clone(const SurfaceInfo& other);
    static void Free(const SurfaceInfo* info);
    // A one-frame record covering the whole texture: rectangle (0, 0, 1, 1),
    // delay 0, no frame map, the given shown size.
    static SurfaceInfo* MakeWhole(uint16_t width, uint16_t height);
};
static_assert(sizeof(SurfaceInfo) == 220);
static_assert(offsetof(SurfaceInfo, AnimMode) == 96);
static_assert(offsetof(SurfaceInfo, Width) == 104);
static_assert(offsetof(SurfaceInfo, FrameDelays) == 108);
static_assert(offsetof(SurfaceInfo, FrameMap) == 172);
static_assert(offsetof(SurfaceInfo, GroupOffset) == 204);
static_assert(offsetof(SurfaceInfo, ImageOffset) == 208);
static_assert(offsetof(SurfaceInfo, Columns) == 212);
static_assert(offsetof(SurfaceInfo, TotalLength) == 216);
static_assert(offsetof(SurfaceInfo, RectCount) == 218);

} // namespace mw::graphics
