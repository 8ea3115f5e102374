#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/FixedString.h"
#include "core/Point.h"
#include "graphics/Color.h"

namespace qe
{

// The layout of the quest image: the whole game world as one read-only,
// little-endian byte image ("properties/quest.bindump", or "properties/quest.xml"
// compiled into the same bytes). After the 32-bit magic come quest records,
// each followed by its scene records, each followed by its object records.
// Every string is a raw narrow fixed string of capacity 88 (96 bytes) with its
// hash stored. Records are read in place; ValidateQuestImage has checked
// every size, count and string before anything else walks an image.

// "QST" and the version byte 2.
inline constexpr uint32_t kQuestMagic = 0x02545351;
inline constexpr int kQuestVersion = 2;

inline constexpr size_t kImageHeaderBytes = 4;
inline constexpr size_t kNameBytes = 96;
inline constexpr uint16_t kNameCapacity = 88;
// Quest record: id, u32 scene count, u32 record size.
inline constexpr size_t kQuestRecordBytes = 104;
// Scene record: id, u64 guid, u32 flags, i32 width and height, four i32 work
// area, u32 top-level object count, u32 record size.
inline constexpr size_t kSceneRecordBytes = 140;
// Object header: id, ctype, u32 state flags, u64 guid, u32 hint length, u32 type.
inline constexpr size_t kObjectHeaderBytes = 212;
// Bodies (without a group's children or an area's points).
inline constexpr size_t kGroupBodyBytes = 8;
inline constexpr size_t kAreaBodyBytes = 24;
inline constexpr size_t kImageBodyBytes = 132;
inline constexpr size_t kClipBodyBytes = 140;
inline constexpr size_t kVideoBodyBytes = 236;

// Groups hold groups at most this deep (a top-level object is at depth 1).
// Deeper data is refused as a data error: every walk over objects recurses.
inline constexpr int kMaxObjectNesting = 32;

// Type codes of object records.
enum ObjectType : uint32_t
{
    ObjectTypeOther = 0,
    ObjectTypeGroup = 1,
    ObjectTypeArea = 2,
    ObjectTypeImage = 3,
    ObjectTypeClip = 4,
    ObjectTypeVideo = 5,
};

// Field offsets that readers of records use.
namespace field
{
inline constexpr size_t kQuestSceneCount = 96;
inline constexpr size_t kQuestRecordSize = 100;

inline constexpr size_t kSceneGuid = 96;
inline constexpr size_t kSceneFlags = 104;
inline constexpr size_t kSceneWidth = 108;
inline constexpr size_t kSceneHeight = 112;
inline constexpr size_t kSceneWorkArea = 116;
inline constexpr size_t kSceneObjectCount = 132;
inline constexpr size_t kSceneRecordSize = 136;

inline constexpr size_t kObjectCtype = 96;
inline constexpr size_t kObjectFlags = 192;
inline constexpr size_t kObjectGuid = 196;
inline constexpr size_t kObjectHintLength = 204;
inline constexpr size_t kObjectType = 208;

inline constexpr size_t kGroupBodySize = 0;
inline constexpr size_t kGroupChildCount = 4;

inline constexpr size_t kAreaOffset = 0;
inline constexpr size_t kAreaSize = 8;
inline constexpr size_t kAreaAngle = 16;
inline constexpr size_t kAreaPointCount = 20;
inline constexpr size_t kAreaPoints = 24;

inline constexpr size_t kImageId = 0;
inline constexpr size_t kImageColor = 96;
inline constexpr size_t kImageCentre = 104;
inline constexpr size_t kImageSize = 112;
inline constexpr size_t kImageAngle = 120;
inline constexpr size_t kImageFlipH = 124;
inline constexpr size_t kImageFlipV = 128;

inline constexpr size_t kClipId = 0;
inline constexpr size_t kClipColor = 96;
inline constexpr size_t kClipPosition = 104;
inline constexpr size_t kClipSize = 112;
inline constexpr size_t kClipAngle = 120;
inline constexpr size_t kClipUseAlpha = 124;
inline constexpr size_t kClipPlaying = 128;
inline constexpr size_t kClipFlipH = 132;
inline constexpr size_t kClipFlipV = 136;

inline constexpr size_t kVideoId = 0;
inline constexpr size_t kVideoAlphaId = 96;
inline constexpr size_t kVideoColor = 192;
inline constexpr size_t kVideoCentre = 200;
inline constexpr size_t kVideoSize = 208;
inline constexpr size_t kVideoPlaying = 216;
inline constexpr size_t kVideoLoop = 220;
inline constexpr size_t kVideoAngle = 224;
inline constexpr size_t kVideoFlipH = 228;
inline constexpr size_t kVideoFlipV = 232;
} // namespace field

// Little-endian reads at any alignment.
inline uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t ReadI32(const uint8_t* p)
{
    return int32_t(ReadU32(p));
}
inline int16_t ReadI16(const uint8_t* p)
{
    return int16_t(uint16_t(p[0] | p[1] << 8));
}
inline uint64_t ReadU64(const uint8_t* p)
{
    return uint64_t(ReadU32(p)) | uint64_t(ReadU32(p + 4)) << 32;
}
inline float ReadF32(const uint8_t* p)
{
    const uint32_t bits = ReadU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
// Two floats: x, y or width, height.
inline mw::core::CPointF ReadPoint(const uint8_t* p)
{
    return {ReadF32(p), ReadF32(p + 4)};
}
// Four i16: red, green, blue, alpha.
inline mw::graphics::CColor ReadColor(const uint8_t* p)
{
    return {ReadI16(p), ReadI16(p + 2), ReadI16(p + 4), ReadI16(p + 6)};
}
// A validated string of the image, used in place.
inline const mw::core::CFixedString& ReadName(const uint8_t* p)
{
    return *mw::core::CFixedString::FromImage(p);
}

// The guid text of the XML: each character is a 6-bit digit ("/".."9" 0..10,
// "A".."Z" 11..36, "a".."z" 37..62, "+" 63, anything else 0), the digit at
// index i ORed in at bit 6 i; digits past bit 63 are lost.
uint64_t ParseGuidText(std::string_view text);

// The bytes an object record takes: header, hint and body with every child
// or point. The record must lie inside a validated image.
size_t ObjectRecordBytes(const uint8_t* header);
// The start of an object's body.
inline const uint8_t* ObjectBody(const uint8_t* header)
{
    return header + kObjectHeaderBytes + ReadU32(header + field::kObjectHintLength);
}

// Whether the bytes are a sound quest image: the magic, then quest records
// that fill the image exactly, each holding its scenes exactly, each scene its
// objects, each group its children; every hint zero-terminated inside its
// stored length, every type code known, every string a fixed string of
// capacity 88 with its hash, groups nested at most kMaxObjectNesting deep.
// On a fault reason (when given) describes it.
bool ValidateQuestImage(const uint8_t* image, size_t size, const char** reason);

} // namespace qe
