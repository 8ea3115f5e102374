#pragma once

#include <cstddef>
#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"
#include "graphics/Color.h"

namespace mw::misc::anim
{

// The records of the "CLP" clip image, read in place (little-endian, every
// offset counted from the start of the image):
//   0  u32 magic "CLP" + version byte 2       4  u32 clip count
//   8  count directory entries (100 bytes each), sorted by name
//   .. the clip templates, each 4-byte aligned.
// A clip template is a 120-byte header, its object templates one after the
// other, and a u32 0 that ends the chain. An object template is a 276-byte
// header, the kind data of its type, then its keypoints, sound points and
// keypoint names. Records inside a loaded image are never written; the
// library checks every size, count and name before it hands one out.
constexpr uint32_t kClipMagic = 0x02504C43;
constexpr uint32_t kClipVersion = 2;
constexpr size_t kClipHeaderBytes = 8;

// Clip template flag bits.
constexpr uint32_t kClipAbsoluteTransform = 0x1;

// Object template types.
enum ObjectType : uint32_t
{
    ObjectPath = 1,
    ObjectImage = 2,
    ObjectParticle = 3,
    ObjectClip = 4,
    ObjectText = 5,
};

// Repeat modes and directions of objects.
enum RepeatMode : uint32_t
{
    RepeatOnce = 0,
    RepeatLoop = 1,
    RepeatPingPong = 2,
};
enum PlayDirection : uint32_t
{
    DirectionForward = 0,
    DirectionBackward = 1,
};

// Flip flag bits of objects and keypoints.
constexpr uint32_t kFlipHorizontal = 0x1;
constexpr uint32_t kFlipVertical = 0x2;

// Sound points and keypoint names with this time are continuous.
constexpr int32_t kContinuousTime = -1;

// At most this many keypoints, sound points, keypoint names or path points per object.
constexpr unsigned kMaxRecordsPerList = 255;

// Bytes of a fixed string of capacity 88 as stored (names of every kind).
constexpr size_t kNameBytes = 96;
// A text object's text: a narrow fixed string of capacity 56.
constexpr uint16_t kTemplateTextCapacity = 56;
constexpr size_t kTemplateTextBytes = 64;

// A stored fixed string of capacity 88.
struct TemplateName
{
    alignas(2) uint8_t Bytes[kNameBytes];

    const core::CFixedString& Get() const { return *core::CFixedString::FromImage(Bytes); }
    core::CFixedString& Get() { return *reinterpret_cast<core::CFixedString*>(Bytes); }
    const char* c_str() const { return static_cast<const char*>(Get().RawChars()); }
};
static_assert(sizeof(TemplateName) == 96);

struct ClipDirectoryEntry
{
    TemplateName Name;
    // Offset of the clip template from the start of the image.
    uint32_t Offset;
};
static_assert(sizeof(ClipDirectoryEntry) == 100);

// A point of a path: two control points and the anchor, in the unit square.
struct PathPoint
{
    core::CPointF Control1;
    core::CPointF Control2;
    core::CPointF Anchor;
};
static_assert(sizeof(PathPoint) == 24);

struct Keypoint
{
    // Milliseconds of object time.
    int32_t Time;
    float X;
    float Y;
    // Path parameter, 0..1 along the object's path.
    float K;
    // Corners top left, top right, bottom right, bottom left, relative to the position.
    core::CPointF Quad[4];
    // Radians.
    float Rotation;
    // All components 0 when the keypoint gives no colour.
    graphics::CColor Color;
    uint32_t FlipFlags;
    uint32_t UserFlags;
    // 1: the pose is interpolated towards the next keypoint.
    uint8_t Interpolate;
    uint8_t Reserved[3];
};
static_assert(sizeof(Keypoint) == 72);

// A sound point (Name: a sound type) or a keypoint name (Name: the name).
struct SoundPoint
{
    // Milliseconds of object time; kContinuousTime for continuous ones.
    int32_t Time;
    TemplateName Name;
};
static_assert(sizeof(SoundPoint) == 100);
using KeypointName = SoundPoint;

// Kind data of each object type, directly after the 276-byte header.
struct PathKindData
{
    uint8_t Closed;
    uint8_t PointCount;
    uint8_t Reserved[2];
    // PointCount PathPoint records follow.
};
static_assert(sizeof(PathKindData) == 4);

struct ImageKindData
{
    TemplateName Surface;
};
static_assert(sizeof(ImageKindData) == 96);

struct ClipKindData
{
    TemplateName Clip;
};
static_assert(sizeof(ClipKindData) == 96);

struct ParticleKindData
{
    TemplateName Particle;
    // Milliseconds simulated at once when the emitter starts.
    int32_t PreRun;
    // 1: the emitter moves with the object (default); 0: it stays put.
    uint8_t Attached;
    // 1: the quad scales the drawing instead of the emission.
    uint8_t Scale;
    uint8_t Reserved[2];
};
static_assert(sizeof(ParticleKindData) == 104);

struct TextKindData
{
    TemplateName Font;
    uint32_t TextFlags;
    // x, y, width, height.
    float Bounds[4];
    TemplateName Background;
    graphics::CColor BackgroundColor;
    // Left, top, right, bottom.
    float Insets[4];
    // Narrow fixed string of capacity 56, in the ANSI code page.
    alignas(2) uint8_t TextBytes[kTemplateTextBytes];

    const core::CFixedString& Text() const { return *core::CFixedString::FromImage(TextBytes); }
    core::CFixedString& Text() { return *reinterpret_cast<core::CFixedString*>(TextBytes); }
};
static_assert(sizeof(TextKindData) == 300);

struct ObjectTemplate
{
    // Bytes of this object template: header, kind data and variable part.
    uint32_t Size;
    // An ObjectType.
    uint32_t Type;
    TemplateName Name;
    float X;
    float Y;
    // Corners top left, top right, bottom right, bottom left, relative to the position.
    core::CPointF Quad[4];
    // Radians.
    float Rotation;
    // White when not given.
    graphics::CColor Color;
    uint32_t FlipFlags;
    uint32_t UserFlags;
    // A RepeatMode.
    uint32_t Repeat;
    // A PlayDirection.
    uint32_t Direction;
    // Empty: the object follows no path.
    TemplateName PathName;
    uint8_t FollowsPath;
    uint8_t Additive;
    // 0: the clip does not create the object.
    uint8_t Visible;
    uint8_t KeypointCount;
    uint8_t SoundPointCount;
    uint8_t KeypointNameCount;
    uint16_t Reserved;

    // Bytes of the kind data of a type (a path's without its points); 0 for an unknown type.
    static constexpr size_t KindDataBytes(uint32_t type)
    {
        switch (type)
        {
        case ObjectPath: return sizeof(PathKindData);
        case ObjectImage: return sizeof(ImageKindData);
        case ObjectParticle: return sizeof(ParticleKindData);
        case ObjectClip: return sizeof(ClipKindData);
        case ObjectText: return sizeof(TextKindData);
        default: return 0;
        }
    }
    // Header and kind data of this object, the path points included.
    size_t FixedBytes() const
    {
        return sizeof(ObjectTemplate) + KindDataBytes(Type) + size_t(PathPointCount()) * sizeof(PathPoint);
    }

    const uint8_t* KindData() const { return reinterpret_cast<const uint8_t*>(this) + sizeof(ObjectTemplate); }
    uint8_t* KindData() { return reinterpret_cast<uint8_t*>(this) + sizeof(ObjectTemplate); }
    // The kind data of each type; only the one matching Type is meaningful.
    const PathKindData& Path() const { return *reinterpret_cast<const PathKindData*>(KindData()); }
    const ImageKindData& Image() const { return *reinterpret_cast<const ImageKindData*>(KindData()); }
    const ClipKindData& ClipView() const { return *reinterpret_cast<const ClipKindData*>(KindData()); }
    const ParticleKindData& Particle() const { return *reinterpret_cast<const ParticleKindData*>(KindData()); }
    const TextKindData& Text() const { return *reinterpret_cast<const TextKindData*>(KindData()); }
    // Path points (a path object's only; PathPointCount() of them).
    const PathPoint* PathPoints() const
    {
        return reinterpret_cast<const PathPoint*>(KindData() + sizeof(PathKindData));
    }
    unsigned PathPointCount() const { return Type == ObjectPath ? Path().PointCount : 0; }
    // The variable part, in this order.
    const Keypoint* Keypoints() const
    {
        return reinterpret_cast<const Keypoint*>(reinterpret_cast<const uint8_t*>(this) + FixedBytes());
    }
    const SoundPoint* SoundPoints() const
    {
        return reinterpret_cast<const SoundPoint*>(Keypoints() + KeypointCount);
    }
    const KeypointName* KeypointNames() const { return SoundPoints() + SoundPointCount; }
    // The object template after this one in its clip (a Size of 0 there ends the chain).
    const ObjectTemplate* Next() const
    {
        return reinterpret_cast<const ObjectTemplate*>(reinterpret_cast<const uint8_t*>(this) + Size);
    }
};
static_assert(sizeof(ObjectTemplate) == 276);
static_assert(offsetof(ObjectTemplate, X) == 104);
static_assert(offsetof(ObjectTemplate, Rotation) == 144);
static_assert(offsetof(ObjectTemplate, Color) == 148);
static_assert(offsetof(ObjectTemplate, PathName) == 172);
static_assert(offsetof(ObjectTemplate, FollowsPath) == 268);
static_assert(offsetof(ObjectTemplate, KeypointCount) == 271);

struct ClipTemplate
{
    // Bytes of the whole template, the terminator included.
    uint32_t Size;
    TemplateName Name;
    // kClipAbsoluteTransform.
    uint32_t Flags;
    float X;
    float Y;
    float Width;
    float Height;

    bool IsAbsoluteTransform() const { return (Flags & kClipAbsoluteTransform) != 0; }
    // The first object template; its Size is 0 when the clip has none.
    const ObjectTemplate* FirstObject() const { return reinterpret_cast<const ObjectTemplate*>(this + 1); }
};
static_assert(sizeof(ClipTemplate) == 120);

// Calls visit(object) for every object template of a clip, in order. The
// library has checked the chain of every template it hands out.
template <typename F>
void ForEachObject(const ClipTemplate& clip, F&& visit)
{
    for (const ObjectTemplate* object = clip.FirstObject(); object->Size != 0; object = object->Next())
        visit(*object);
}

} // namespace mw::misc::anim
