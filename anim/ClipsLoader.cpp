/*
 * Turns clip XML into the in-memory clip templates, one byte vector per clip, stored in m_Clips
 * under the clip's name. The parser callbacks share the loader's state: the start of an element
 * picks a Role, the Role decides which record its attributes fill, and the end of an object or
 * clip packs what was gathered. An open object collects its header, kind data and record lists
 * separately, since its size is known only at its end. Finished objects pile up in m_ClipObjects
 * until the clip ends and gets its header and terminator.
 */
#include "anim/ClipsLoader.h"

#include <cstring>

#include "anim/AttributeText.h"
#include "anim/ClipLibrary.h"
#include "core/Log.h"
#include "core/TextHelpers.h"

namespace mw::misc::anim
{

namespace
{

constexpr const char* kChannel = "anim";

std::string_view View(core::XmlText text)
{
    return std::string_view(text.m_Data, text.m_Length);
}

// Returns 0, which is no ObjectType, for any other element. A path is left out here because
// StartElement accepts it only at a certain depth.
uint32_t ObjectTypeOf(std::string_view element)
{
    if (element == "image")
        return ObjectImage;
    if (element == "text")
        return ObjectText;
    if (element == "particle")
        return ObjectParticle;
    if (element == "clip")
        return ObjectClip;
    return 0;
}

void SetName(TemplateName& name, std::string_view value)
{
    AssignName(name.Get(), value);
}

// The current values go in first, so a component that ReadNumbers does not write keeps what it
// had.
void ReadPair(std::string_view value, float& x, float& y)
{
    float v[2] = {x, y};
    ReadNumbers(value, v, 2);
    x = v[0];
    y = v[1];
}

void ReadPoint(std::string_view value, core::CPointF& point)
{
    ReadPair(value, point.x, point.y);
}

// Corners are flattened to x, y pairs in quad order, so the bottom right corner, quad[2], travels
// in v[4] and v[5]. As in ReadPair, numbers that are not written leave the old corner values in
// place.
void ReadQuad(std::string_view value, core::CPointF (&quad)[4])
{
    float v[8];
    for (int i = 0; i < 4; ++i)
    {
        v[2 * i] = quad[i].x;
        v[2 * i + 1] = quad[i].y;
    }
    ReadNumbers(value, v, 8);
    for (int i = 0; i < 4; ++i)
        quad[i] = {v[2 * i], v[2 * i + 1]};
}

// Copies the records byte for byte, so T must have exactly the layout of the stored image. A count
// of 0 adds nothing, which covers empty lists.
template <typename T>
void Append(std::vector<uint8_t>& out, const T* records, size_t count)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(records);
    out.insert(out.end(), bytes, bytes + count * sizeof(T));
}

} // namespace

bool ClipsLoader::Parse(const char* data, size_t size)
{
    // An earlier parse may have stopped inside a clip, so both flags are reset. m_Clips is not
    // cleared here: clips from an earlier call stay unless one of the same name replaces them.
    m_ClipOpen = false;
    m_ObjectOpen = false;
    return core::ParseXml(data, size, this, &OnStartElement, &OnAttribute, nullptr, &OnEndElement, nullptr);
}

void ClipsLoader::OnStartElement(void* user, core::XmlStackEntry* stack, int depth)
{
    auto* self = static_cast<ClipsLoader*>(user);
    // The role is kept in the element's own stack entry, so its attributes and its end see the
    // same decision without looking at the name again, however deeply other elements nest inside
    // it.
    stack[depth].m_User0 = self->StartElement(std::string_view(stack[depth].m_Name, stack[depth].m_NameLength), depth);
}

void ClipsLoader::OnEndElement(void* user, core::XmlStackEntry* stack, int depth)
{
    static_cast<ClipsLoader*>(user)->EndElement(static_cast<Role>(stack[depth].m_User0));
}

void ClipsLoader::OnAttribute(void* user, core::XmlStackEntry* stack, int depth, core::XmlText name,
                              core::XmlText value, bool)
{
    auto* self = static_cast<ClipsLoader*>(user);
    const std::string_view key = View(name);
    const std::string_view text = BoundAttributeValue(key, View(value), kMaxValueBytes, kChannel);
    switch (static_cast<Role>(stack[depth].m_User0))
    {
    case RoleClip: self->SetClipAttribute(key, text); break;
    case RoleObject: self->SetObjectAttribute(key, text); break;
    // The back() calls here rely on StartElement, which returns these roles only after it has
    // pushed the new record. Surplus records get RoleIgnored, so their attributes cannot overwrite
    // the last one kept.
    case RoleKeypoint: self->SetKeypointAttribute(self->m_Keypoints.back(), key, text); break;
    case RoleSoundPoint: self->SetSoundPointAttribute(self->m_SoundPoints.back(), key, text); break;
    case RoleKeypointName: self->SetSoundPointAttribute(self->m_KeypointNames.back(), key, text); break;
    case RolePathPoint: self->SetPathPointAttribute(self->m_PathPoints.back(), key, text); break;
    case RoleIgnored: break;
    }
}

ClipsLoader::Role ClipsLoader::StartElement(std::string_view name, int depth)
{
    if (name == "Clip")
    {
        // A Clip inside an open clip gets RoleIgnored, so its end tag does not close the outer
        // clip.
        if (m_ClipOpen)
            return RoleIgnored;
        StartClip(depth);
        return RoleClip;
    }
    if (!m_ClipOpen)
        return RoleIgnored;
    // Object elements are recognised only while no object is open. One nested in another object
    // falls through to RoleIgnored below and leaves m_Object untouched.
    if (!m_ObjectOpen)
    {
        if (const uint32_t type = ObjectTypeOf(name))
        {
            StartObject(type);
            return RoleObject;
        }
        // Only a direct child of the clip counts as a path: with the clip at depth 1, the path
        // must be at depth 2. The other object elements are accepted at any depth inside the clip.
        if (name == "path" && depth == m_ClipDepth + 1)
        {
            StartObject(ObjectPath);
            return RoleObject;
        }
        return RoleIgnored;
    }
    if (name == "kp")
    {
        if (!HasRoom(m_Keypoints.size(), m_KeypointsReported,
                     "ClipsLoader - clip can't have more than 255 keypoints, aborting"))
            return RoleIgnored;
        // Value initialisation leaves Time and Interpolate at 0, so a keypoint without those
        // attributes sits at the start and is not interpolated.
        m_Keypoints.push_back(Keypoint{});
        return RoleKeypoint;
    }
    if (name == "sd" || name == "kpid")
    {
        // Sound points and keypoint names share a record type but have separate lists, each with
        // its own limit of 255. They share one reported flag, so a single message covers both.
        std::vector<SoundPoint>& list = name == "sd" ? m_SoundPoints : m_KeypointNames;
        if (!HasRoom(list.size(), m_SoundPointsReported,
                     "ClipsLoader - clip can't have more than 255 soundpoints, aborting"))
            return RoleIgnored;
        SoundPoint point{};
        InitImageName(point.Name.Bytes);
        list.push_back(point);
        return name == "sd" ? RoleSoundPoint : RoleKeypointName;
    }
    if (name == "p" && m_Object.Type == ObjectPath)
    {
        if (!HasRoom(m_PathPoints.size(), m_PathPointsReported,
                     "ClipsLoader - path can't have more than 255 points, aborting"))
            return RoleIgnored;
        m_PathPoints.push_back(PathPoint{});
        return RolePathPoint;
    }
    return RoleIgnored;
}

void ClipsLoader::EndElement(Role role)
{
    if (role == RoleClip)
        EndClip();
    else if (role == RoleObject)
        EndObject();
}

// A count of 254 still admits the 255th record; at 255 the answer is false. The limit is also the
// largest count that the uint8_t fields set in EndObject can hold. StartObject resets the flags,
// so each object can report anew.
bool ClipsLoader::HasRoom(size_t count, bool& reported, const char* message)
{
    if (count < kMaxRecordsPerList)
        return true;
    // The surplus records of this object are left out; the clip goes on.
    if (!reported)
        core::ShowMessageText(message);
    reported = true;
    return false;
}

void ClipsLoader::StartClip(int depth)
{
    m_ClipOpen = true;
    m_ClipDepth = depth;
    m_ClipTooLarge = false;
    m_ObjectOpen = false;
    m_ClipObjects.clear();
    // Clearing must come before InitImageName, or it would wipe the prepared name. It also gives 0
    // to the flags, position and size when their attributes are absent.
    std::memset(&m_ClipHeader, 0, sizeof(m_ClipHeader));
    m_ClipHeader.Size = sizeof(ClipTemplate);
    InitImageName(m_ClipHeader.Name.Bytes);
}

void ClipsLoader::EndClip()
{
    m_ClipOpen = false;
    m_ObjectOpen = false;
    // An oversized clip is dropped whole, never cut short. A clip of the same name stored earlier
    // stays in m_Clips.
    if (m_ClipTooLarge)
    {
        core::CLog::GetInstance().Print(kChannel, 3, "Clip '%s' is larger than %zu bytes and is left out",
                                        m_ClipHeader.Name.c_str(), CClipLibrary::kMaxClipBytes);
        return;
    }
    const uint32_t terminator = 0;
    // The size counts the terminator. A clip without objects takes 120 + 4 = 124 bytes; one image
    // object without records adds 276 + 96 = 372, giving 496. ForEachObject reads the final 0 as
    // the Size of a next object and stops there.
    m_ClipHeader.Size = uint32_t(sizeof(ClipTemplate) + m_ClipObjects.size() + sizeof(terminator));
    std::vector<uint8_t> bytes;
    bytes.reserve(m_ClipHeader.Size);
    Append(bytes, &m_ClipHeader, 1);
    bytes.insert(bytes.end(), m_ClipObjects.begin(), m_ClipObjects.end());
    Append(bytes, &terminator, 1);
    core::CFixedString88 key;
    key.AssignN(m_ClipHeader.Name.c_str(), m_ClipHeader.Name.Get().Length());
    key.UpdateHash();
    // When two clips have the same name, the later one replaces the earlier.
    m_Clips.insert_or_assign(key, std::move(bytes));
}

void ClipsLoader::StartObject(uint32_t type)
{
    m_ObjectOpen = true;
    m_Object = ObjectTemplate{};
    // The buffer is shared by all object types, so bytes left by the previous object must go
    // before the names of the new type are set up.
    std::memset(m_KindData, 0, sizeof(m_KindData));
    m_Object.Type = type;
    InitImageName(m_Object.Name.Bytes);
    InitImageName(m_Object.PathName.Bytes);
    m_Object.Color = graphics::kColorWhite;
    // Image, clip and particle kind data each begin with their name, so the start of the buffer
    // can be initialised directly. Text data has several strings, and its text has the smaller
    // capacity of 56, which has to be passed explicitly.
    switch (type)
    {
    case ObjectImage: InitImageName(m_KindData); break;
    case ObjectClip: InitImageName(m_KindData); break;
    case ObjectParticle: InitImageName(m_KindData); break;
    case ObjectText:
    {
        auto& text = *reinterpret_cast<TextKindData*>(m_KindData);
        InitImageName(text.Font.Bytes);
        InitImageName(text.Background.Bytes);
        InitImageName(text.TextBytes, kTemplateTextCapacity);
        text.BackgroundColor = graphics::kColorWhite;
        break;
    }
    default: break;
    }
    m_PathPoints.clear();
    m_Keypoints.clear();
    m_SoundPoints.clear();
    m_KeypointNames.clear();
    m_KeypointsReported = m_SoundPointsReported = m_PathPointsReported = false;
}

void ClipsLoader::EndObject()
{
    m_ObjectOpen = false;
    // The counts must be stored before the header is copied out below. The casts to uint8_t lose
    // nothing, because HasRoom stops each list at 255.
    if (m_Object.Type == ObjectPath)
        reinterpret_cast<PathKindData*>(m_KindData)->PointCount = uint8_t(m_PathPoints.size());
    m_Object.KeypointCount = uint8_t(m_Keypoints.size());
    m_Object.SoundPointCount = uint8_t(m_SoundPoints.size());
    m_Object.KeypointNameCount = uint8_t(m_KeypointNames.size());
    const size_t kindBytes = ObjectTemplate::KindDataBytes(m_Object.Type);
    // For a path with 2 points and 3 keypoints this is 276 + 4 + 2 * 24 + 3 * 72 = 544 bytes.
    // Next() steps by this value, so it must equal exactly what is appended below.
    const size_t size = sizeof(ObjectTemplate) + kindBytes + m_PathPoints.size() * sizeof(PathPoint) +
                        m_Keypoints.size() * sizeof(Keypoint) + m_SoundPoints.size() * sizeof(SoundPoint) +
                        m_KeypointNames.size() * sizeof(KeypointName);
    // The sum includes the clip header and the 4 terminator bytes still to come. Once the flag is
    // set, later objects are skipped even if they would fit, since EndClip discards the clip
    // anyway.
    if (m_ClipTooLarge ||
        sizeof(ClipTemplate) + m_ClipObjects.size() + size + sizeof(uint32_t) > CClipLibrary::kMaxClipBytes)
    {
        m_ClipTooLarge = true;
        return;
    }
    m_Object.Size = uint32_t(size);
    // The order is fixed by the accessors of ObjectTemplate: each list is found by skipping the
    // ones before it, so swapping two appends would make readers take one record type for another.
    Append(m_ClipObjects, &m_Object, 1);
    m_ClipObjects.insert(m_ClipObjects.end(), m_KindData, m_KindData + kindBytes);
    Append(m_ClipObjects, m_PathPoints.data(), m_PathPoints.size());
    Append(m_ClipObjects, m_Keypoints.data(), m_Keypoints.size());
    Append(m_ClipObjects, m_SoundPoints.data(), m_SoundPoints.size());
    Append(m_ClipObjects, m_KeypointNames.data(), m_KeypointNames.size());
}

// Names that match nothing are ignored. The transform attribute changes only its own bit and
// leaves any other flag bits as they are.
void ClipsLoader::SetClipAttribute(std::string_view name, std::string_view value)
{
    if (name == "id")
        SetName(m_ClipHeader.Name, value);
    else if (name == "absolute_transform")
        m_ClipHeader.Flags = ReadFlag(value) ? (m_ClipHeader.Flags | kClipAbsoluteTransform)
                                             : (m_ClipHeader.Flags & ~kClipAbsoluteTransform);
    else if (name == "x")
        m_ClipHeader.X = ReadNumber(value);
    else if (name == "y")
        m_ClipHeader.Y = ReadNumber(value);
    else if (name == "w")
        m_ClipHeader.Width = ReadNumber(value);
    else if (name == "h")
        m_ClipHeader.Height = ReadNumber(value);
}

// The type was set by StartObject before any attribute arrives. Names common to all objects are
// tested first, so a type cannot reuse one of them for its kind data.
void ClipsLoader::SetObjectAttribute(std::string_view name, std::string_view value)
{
    ObjectTemplate& o = m_Object;
    if (name == "id")
        SetName(o.Name, value);
    else if (name == "snap")
        o.FollowsPath = ReadFlag(value);
    else if (name == "p")
        ReadPair(value, o.X, o.Y);
    else if (name == "py")
        ReadQuad(value, o.Quad);
    else if (name == "a")
        o.Rotation = ReadNumber(value);
    else if (name == "c")
        o.Color = ReadArgbColor(value);
    else if (name == "add_b")
        o.Additive = ReadFlag(value);
    else if (name == "flip")
        o.FlipFlags = uint32_t(ReadInteger(value));
    else if (name == "uflags")
        o.UserFlags = uint32_t(ReadInteger(value));
    else if (name == "vis")
        o.Visible = ReadFlag(value);
    else if (name == "at")
        o.Repeat = uint32_t(ReadInteger(value));
    else if (name == "ad")
        o.Direction = uint32_t(ReadInteger(value));
    else if (name == "path")
        SetName(o.PathName, value);
    else
    {
        // The type selects the struct laid over m_KindData, and the layouts overlap: PreRun of a
        // particle and TextFlags of a text both lie at offset 96. Handling an attribute under the
        // wrong type would therefore overwrite another field.
        switch (o.Type)
        {
        case ObjectPath:
            // Any nonzero integer closes the path and is stored as 1.
            if (name == "closed")
                reinterpret_cast<PathKindData*>(m_KindData)->Closed = ReadInteger(value) != 0;
            break;
        case ObjectImage:
            if (name == "i_id")
                SetName(reinterpret_cast<ImageKindData*>(m_KindData)->Surface, value);
            break;
        case ObjectClip:
            if (name == "clip_id")
                SetName(reinterpret_cast<ClipKindData*>(m_KindData)->Clip, value);
            break;
        case ObjectParticle:
        {
            auto& particle = *reinterpret_cast<ParticleKindData*>(m_KindData);
            if (name == "p_id")
                SetName(particle.Particle, value);
            else if (name == "adv_time")
                particle.PreRun = ReadInteger(value);
            else if (name == "fix_emit")
                particle.Attached = ReadFlag(value);
            else if (name == "scale")
                particle.Scale = ReadFlag(value);
            break;
        }
        case ObjectText:
        {
            // The displayed text is converted from UTF-8 because the template stores it in the
            // ANSI code page, while the font and background names are assigned unconverted.
            auto& text = *reinterpret_cast<TextKindData*>(m_KindData);
            if (name == "ft")
                SetName(text.Font, value);
            else if (name == "tx_fl")
                text.TextFlags = uint32_t(ReadInteger(value));
            else if (name == "bnd")
                ReadNumbers(value, text.Bounds, 4);
            else if (name == "bk")
                SetName(text.Background, value);
            else if (name == "bk_c")
                text.BackgroundColor = ReadArgbColor(value);
            else if (name == "ins")
                ReadNumbers(value, text.Insets, 4);
            else if (name == "tx")
                AssignName(text.Text(), core::Utf8ToAnsi(value));
            break;
        }
        default: break;
        }
    }
}

// The short names depend on the element: here "a" is the rotation and "k" the path parameter, but
// on a path point "a" is the anchor and on a sound point "k" is the time.
void ClipsLoader::SetKeypointAttribute(Keypoint& k, std::string_view name, std::string_view value)
{
    if (name == "t")
        k.Time = ReadInteger(value);
    else if (name == "p")
        ReadPair(value, k.X, k.Y);
    else if (name == "k")
        k.K = ReadNumber(value);
    else if (name == "py")
        ReadQuad(value, k.Quad);
    else if (name == "a")
        k.Rotation = ReadNumber(value);
    else if (name == "c")
        k.Color = ReadArgbColor(value);
    else if (name == "fl")
        k.FlipFlags = uint32_t(ReadInteger(value));
    else if (name == "cf")
        k.UserFlags = uint32_t(ReadInteger(value));
    else if (name == "itpl")
        k.Interpolate = ReadFlag(value);
}

// Serves both sound points and keypoint names. Without "k" the time stays 0, the start of the
// object; -1 makes the entry continuous.
void ClipsLoader::SetSoundPointAttribute(SoundPoint& point, std::string_view name, std::string_view value)
{
    if (name == "k")
        point.Time = ReadInteger(value);
    else if (name == "id")
        SetName(point.Name, value);
}

// An attribute that is absent leaves its point at the value it got when StartElement added the
// record; no control point is derived from the anchor.
void ClipsLoader::SetPathPointAttribute(PathPoint& point, std::string_view name, std::string_view value)
{
    if (name == "p1")
        ReadPoint(value, point.Control1);
    else if (name == "p2")
        ReadPoint(value, point.Control2);
    else if (name == "a")
        ReadPoint(value, point.Anchor);
}

} // namespace mw::misc::anim
