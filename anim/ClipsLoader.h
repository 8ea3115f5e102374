#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "anim/ClipTemplate.h"
#include "core/FixedString.h"
#include "core/XmlReader.h"

namespace mw::misc::anim
{

// The compiler of clip XML descriptions into clip templates of the "CLP"
// image. One document may hold several "Clip" elements; each becomes one
// template, kept by name until the library lays the image out (a later clip
// of a name replaces an earlier one).
//
// An object's path points, keypoints, sound points and keypoint names are
// gathered apart and laid out in that fixed order when the object ends, so
// their order in the document does not matter. Records outside an object
// (or path points outside a path), objects outside a clip and a 256th record
// of one list are left out; the last is reported once per object and list.
class ClipsLoader
{
public:
    using ClipMap = std::map<core::CFixedString88, std::vector<uint8_t>, core::CFixedStringLess>;

    // Bytes an attribute value may take; longer ones are cut (logged).
    static constexpr size_t kMaxValueBytes = 1024;

    // Compiles the clips of one document. False when the XML reader stopped
    // at one of its limits; the clips completed before that are kept.
    bool Parse(const char* data, size_t size);

    // The compiled templates by name, each complete with its terminator.
    ClipMap& GetClips() { return m_Clips; }
    void Clear() { m_Clips.clear(); }

private:
    // What an open element is, kept in its stack entry's first user word.
    enum Role : uintptr_t
    {
        RoleIgnored = 0,
        RoleClip,
        RoleObject,
        RoleKeypoint,
        RoleSoundPoint,
        RoleKeypointName,
        RolePathPoint,
    };

    static void OnStartElement(void* user, core::XmlStackEntry* stack, int depth);
    static void OnAttribute(void* user, core::XmlStackEntry* stack, int depth, core::XmlText name,
                            core::XmlText value, bool utf8);
    static void OnEndElement(void* user, core::XmlStackEntry* stack, int depth);

    Role StartElement(std::string_view name, int depth);
    void EndElement(Role role);
    void StartClip(int depth);
    void EndClip();
    void StartObject(uint32_t type);
    void EndObject();
    // Whether one more record fits a list of the open object; reports once when not.
    bool HasRoom(size_t count, bool& reported, const char* message);

    void SetClipAttribute(std::string_view name, std::string_view value);
    void SetObjectAttribute(std::string_view name, std::string_view value);
    void SetKeypointAttribute(Keypoint& keypoint, std::string_view name, std::string_view value);
    void SetSoundPointAttribute(SoundPoint& point, std::string_view name, std::string_view value);
    void SetPathPointAttribute(PathPoint& point, std::string_view name, std::string_view value);

    ClipMap m_Clips;

    // The clip being compiled.
    bool m_ClipOpen = false;
    // Depth of its element (paths are its direct children only).
    int m_ClipDepth = 0;
    ClipTemplate m_ClipHeader{};
    // Its object templates so far.
    std::vector<uint8_t> m_ClipObjects;
    // Set when an object would take the clip past CClipLibrary::kMaxClipBytes.
    bool m_ClipTooLarge = false;

    // The object being compiled, with its records gathered per list.
    bool m_ObjectOpen = false;
    ObjectTemplate m_Object{};
    alignas(4) uint8_t m_KindData[sizeof(TextKindData)] = {};
    std::vector<PathPoint> m_PathPoints;
    std::vector<Keypoint> m_Keypoints;
    std::vector<SoundPoint> m_SoundPoints;
    std::vector<KeypointName> m_KeypointNames;
    // The overflow of each list was reported for this object.
    bool m_KeypointsReported = false;
    bool m_SoundPointsReported = false;
    bool m_PathPointsReported = false;
};

} // namespace mw::misc::anim
