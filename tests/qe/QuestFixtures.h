/*
 * Describes quest worlds as plain structs and writes them out as XML text or as the bytes of a
 * cache image. Small helper functions fill in object descriptions, which are nested into scenes
 * and quests. XmlOfQuests and ImageOfQuests then walk that tree in the same order, recursing into
 * groups, so a field added to one writer needs its counterpart in the other. The image writer
 * appends records to a CQuestImageBuilder and fills in record sizes afterwards, once the contents
 * are known. BuildQuest goes one step further and loads such an image to return a live quest.
 */
#pragma once

// Quest worlds as plain data, and the two forms the program reads them in:
// the XML source and the "QST" cache image. The image writer puts every field
// at its offset byte by byte, independently of the compiler, so comparing the
// two checks the layout as well.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/FixedString.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"

namespace mw::test
{

struct PointDesc
{
    float X = 0, Y = 0;
};

// One struct serves all kinds, and the writers pick the fields that a kind uses. Points belong on
// areas and Children on groups: the XML writer would emit them for any kind, but the image writer
// would not, and the two forms would then differ.
struct QuestObjectDesc
{
    // Element name: group, area, image, clip, video, or any other.
    std::string Kind = "image";
    std::string Id;
    // Kept as text: the XML carries it as it stands, and the image carries the number GuidOf makes
    // of it.
    std::string Guid;
    std::string Hint;
    std::string Ctype;
    // Zero leaves the object_flags attribute out of the XML, which must read back as 0.
    uint32_t Flags = 0;
    // The resource: image_id, clip_id or video_id.
    std::string Resource;
    std::string AlphaVideo;
    // "#a r g b"; empty: no color attribute.
    std::string Color = "#255 255 255 255";
    float X = 0, Y = 0, W = 0, H = 0, Angle = 0;
    bool FlipH = false, FlipV = false, UseAlpha = false;
    // -1: no animation_flags attribute.
    int AnimationFlags = -1;
    std::vector<PointDesc> Points;
    // A vector of the struct inside itself is allowed because std::vector accepts an incomplete
    // element type since C++17.
    std::vector<QuestObjectDesc> Children;
};

// Tests fill this struct by position, as in {"first", "a", 0, 1, 1, {0, 0, 1, 1}, {}, false}.
// Inserting or reordering members would silently shift those values or break the build.
struct QuestSceneDesc
{
    std::string Id;
    std::string Guid;
    uint32_t Flags = 0;
    int W = 1920, H = 1080;
    int Area[4] = {0, 0, 1920, 1080};
    // In record order, which is also the depth order: the first object is the front-most.
    std::vector<QuestObjectDesc> Objects;
    // Written inside a quest-level group instead of as a direct scene.
    bool InGroup = false;
};

struct QuestDesc
{
    std::string Id;
    std::vector<QuestSceneDesc> Scenes;
};

// Leaves the colour at its opaque white default and AnimationFlags at -1. The clip and video
// helpers start from this one and then change the kind.
inline QuestObjectDesc ImageDesc(const std::string& id, const std::string& guid, const std::string& surface, float x,
                                 float y, float w, float h)
{
    QuestObjectDesc o;
    o.Kind = "image";
    o.Id = id;
    o.Guid = guid;
    o.Resource = surface;
    o.X = x;
    o.Y = y;
    o.W = w;
    o.H = h;
    return o;
}

// The bounds stay 0 unless the caller sets them; they are not derived from the points.
inline QuestObjectDesc AreaDesc(const std::string& id, const std::string& guid, std::vector<PointDesc> points)
{
    QuestObjectDesc o;
    o.Kind = "area";
    o.Id = id;
    o.Guid = guid;
    o.Color.clear();
    o.Points = std::move(points);
    return o;
}

inline QuestObjectDesc GroupDesc(const std::string& id, const std::string& guid, std::vector<QuestObjectDesc> children)
{
    QuestObjectDesc o;
    o.Kind = "group";
    o.Id = id;
    o.Guid = guid;
    o.Color.clear();
    o.Children = std::move(children);
    return o;
}

// With AnimationFlags left at -1 the clip counts as playing, in contrast to a video.
inline QuestObjectDesc ClipObjectDesc(const std::string& id, const std::string& guid, const std::string& clip,
                                      float x, float y, float w, float h)
{
    QuestObjectDesc o = ImageDesc(id, guid, clip, x, y, w, h);
    o.Kind = "clip";
    return o;
}

// animationFlags: bit 0 playing, bit 1 looping; -1 writes none.
inline QuestObjectDesc VideoObjectDesc(const std::string& id, const std::string& guid, const std::string& path,
                                       float x, float y, float w, float h, int animationFlags)
{
    QuestObjectDesc o = ImageDesc(id, guid, path, x, y, w, h);
    o.Kind = "video";
    o.AnimationFlags = animationFlags;
    return o;
}

// ---- XML

inline std::string QuestNumber(float v)
{
    // The XML carries the value rounded to six decimals, while the image carries its exact bits.
    // Test values must survive that rounding for the byte comparison to hold: 0.5 becomes
    // "0.500000" and reads back unchanged.
    char text[32];
    std::snprintf(text, sizeof(text), "%.6f", double(v));
    return text;
}

// Texts are put in without escaping, so ids, hints and paths must not contain quotes, ampersands
// or angle brackets.
inline std::string XmlOfObject(const QuestObjectDesc& o)
{
    std::string x = "<" + o.Kind + " id=\"" + o.Id + "\" guid=\"" + o.Guid + "\"";
    // Empty or zero values are left out instead of written as empty attributes, so the compiler's
    // handling of absent attributes is exercised as well.
    if (o.Flags)
        x += " object_flags=\"" + std::to_string(o.Flags) + "\"";
    if (!o.Hint.empty())
        x += " hint=\"" + o.Hint + "\"";
    if (!o.Ctype.empty())
        x += " ctype=\"" + o.Ctype + "\"";
    auto pair = [](float a, float b) { return QuestNumber(a) + " " + QuestNumber(b); };
    if (o.Kind == "image" || o.Kind == "clip" || o.Kind == "video")
    {
        const char* resource = o.Kind == "image" ? "image_id" : o.Kind == "clip" ? "clip_id" : "video_id";
        x += std::string(" ") + resource + "=\"" + o.Resource + "\" offset=\"" + pair(o.X, o.Y) + "\" size=\"" +
             pair(o.W, o.H) + "\" angle=\"" + QuestNumber(o.Angle) + "\"";
        if (!o.Color.empty())
            x += " color=\"" + o.Color + "\"";
        x += std::string(" flip_h=\"") + (o.FlipH ? "true" : "false") + "\" flip_v=\"" + (o.FlipV ? "true" : "false") +
             "\"";
        if (o.Kind == "clip")
            x += std::string(" use_alpha=\"") + (o.UseAlpha ? "true" : "false") + "\"";
        if (o.Kind == "video")
            x += " alpha_video_id=\"" + o.AlphaVideo + "\"";
        // An absent attribute and a written 0 are different cases: a clip plays without the
        // attribute but stands still with 0.
        if (o.AnimationFlags >= 0)
            x += " animation_flags=\"" + std::to_string(o.AnimationFlags) + "\"";
    }
    if (o.Kind == "area")
        x += " offset=\"" + pair(o.X, o.Y) + "\" size=\"" + pair(o.W, o.H) + "\" angle=\"" + QuestNumber(o.Angle) + "\"";
    x += ">";
    for (const PointDesc& p : o.Points)
        x += "<point offset=\"" + pair(p.X, p.Y) + "\"/>";
    // Children are nested inside the group's element, to any depth, by recursion.
    for (const QuestObjectDesc& c : o.Children)
        x += XmlOfObject(c);
    return x + "</" + o.Kind + ">";
}

inline std::string XmlOfQuests(const std::vector<QuestDesc>& quests)
{
    // The XML keeps the list of scenes apart from their objects. Two strings grow side by side in
    // one pass, and the guid ties each scene element to its scene_content, so guids must be unique
    // among the scenes of a world.
    std::string structure, contents;
    for (const QuestDesc& q : quests)
    {
        structure += "<quest id=\"" + q.Id + "\">";
        for (const QuestSceneDesc& s : q.Scenes)
        {
            std::string scene = "<scene id=\"" + s.Id + "\" guid=\"" + s.Guid + "\" flags=\"" +
                                std::to_string(s.Flags) + "\" size=\"" + std::to_string(s.W) + " " +
                                std::to_string(s.H) + "\" work_area=\"" + std::to_string(s.Area[0]) + " " +
                                std::to_string(s.Area[1]) + " " + std::to_string(s.Area[2]) + " " +
                                std::to_string(s.Area[3]) + "\"/>";
            // The wrapping group changes the XML alone; the image has no trace of it, so the
            // compiler has to look through it.
            structure += s.InGroup ? "<group>" + scene + "</group>" : scene;
            contents += "<scene_content guid=\"" + s.Guid + "\"><objects>";
            for (const QuestObjectDesc& o : s.Objects)
                contents += XmlOfObject(o);
            contents += "</objects></scene_content>";
        }
        structure += "</quest>";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<quest_data><Structure>" + structure + "</Structure>" +
           contents + "</quest_data>";
}

// ---- the cache image, field by field

class CQuestImageBuilder
{
public:
    std::vector<uint8_t> bytes;

    // Low byte first, whatever the byte order of the machine: 0x02545351 is appended as 51 53 54
    // 02.
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void U64(uint64_t v)
    {
        U32(uint32_t(v));
        U32(uint32_t(v >> 32));
    }
    // Keeps the low 16 bits, low byte first. Colour channels are stored this way.
    void I16(int v)
    {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    void F32(float v)
    {
        // Copies the bit pattern instead of converting the number, so 1.0f is stored as
        // 0x3F800000, that is 00 00 80 3F.
        uint32_t b;
        std::memcpy(&b, &v, 4);
        U32(b);
    }
    // A name takes 96 bytes: 8 of header, with length, capacity and hash, then 88 of text. The
    // hash must be updated before the copy, because validation refuses an id whose hash does not
    // match. This is the one field copied from the program's own type and not laid out by hand.
    void Name(const std::string& text)
    {
        core::CFixedString88 name(text.c_str());
        name.UpdateHash();
        const auto* raw = reinterpret_cast<const uint8_t*>(&name);
        bytes.insert(bytes.end(), raw, raw + 96);
    }
    // Overwrites four bytes already appended, so the place must have been reserved with U32 first.
    void PatchU32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
};

// The guid text as the XML stores it, decoded by the table (independent of the compiler's).
inline uint64_t GuidOf(const std::string& text)
{
    // A character's position in this table is its six-bit value: '/' is 0, '0' is 1, 'A' is 11 and
    // '+' is 63.
    static const std::string digits = "/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+";
    uint64_t guid = 0;
    // Ten characters fill 60 bits and the eleventh adds its low four, which makes 64. A twelfth
    // would need a shift by 66, which is undefined for a 64-bit value.
    for (size_t i = 0; i < text.size() && i < 11; ++i)
    {
        const size_t d = digits.find(text[i]);
        // The first character takes the lowest bits: "01" gives 1 | 2 << 6 = 129. A character
        // outside the table counts as 0, the same as '/'.
        guid |= uint64_t(d == std::string::npos ? 0 : d) << (6 * i);
    }
    return guid;
}

// Writes a header of 96 + 96 + 4 + 8 + 4 + 4 = 212 bytes, then the padded hint, then a body that
// depends on the type. An element of another kind still gets a header and hint, with type 0 and no
// body.
inline void ImageOfObject(CQuestImageBuilder& b, const QuestObjectDesc& o)
{
    const uint32_t type = o.Kind == "group" ? 1 : o.Kind == "area" ? 2 : o.Kind == "image" ? 3 : o.Kind == "clip" ? 4 : o.Kind == "video" ? 5 : 0;
    b.Name(o.Id);
    b.Name(o.Ctype);
    b.U32(o.Flags);
    b.U64(GuidOf(o.Guid));
    // Rounds the length down to a multiple of 4 and adds 4, so there is room for at least one
    // terminating zero: 3 characters take 4 bytes, while 4 and 5 both take 8. An empty hint takes
    // none.
    const uint32_t hint = o.Hint.empty() ? 0 : uint32_t((o.Hint.size() & ~size_t(3)) + 4);
    b.U32(hint);
    b.U32(type);
    for (uint32_t i = 0; i < hint; ++i)
        b.bytes.push_back(i < o.Hint.size() ? uint8_t(o.Hint[i]) : 0);
    // Stays all zero when the color text is empty. The text is in the order a r g b and the record
    // in r g b a, so "#128 10 20 30" is stored as 10, 20, 30, 128.
    int color[4] = {0, 0, 0, 0};
    if (!o.Color.empty())
    {
        int a = 0, r = 0, g = 0, bl = 0;
        std::sscanf(o.Color.c_str(), "#%d %d %d %d", &a, &r, &g, &bl);
        color[0] = r;
        color[1] = g;
        color[2] = bl;
        color[3] = a;
    }
    auto colour = [&] {
        for (int c : color)
            b.I16(c);
    };
    switch (type)
    {
    case 1:
    {
        // The group's size counts from this field on: 4 for itself, 4 for the child count, then
        // the child records, so an empty group has 8. An offset is kept, not a pointer, since
        // appending may move the buffer.
        const size_t body = b.bytes.size();
        b.U32(0);
        b.U32(uint32_t(o.Children.size()));
        for (const QuestObjectDesc& c : o.Children)
            ImageOfObject(b, c);
        b.PatchU32(body, uint32_t(b.bytes.size() - body));
        break;
    }
    case 2:
        // The comma operator evaluates from left to right, so the fields land in the order
        // written.
        b.F32(o.X), b.F32(o.Y), b.F32(o.W), b.F32(o.H), b.F32(o.Angle);
        b.U32(uint32_t(o.Points.size()));
        for (const PointDesc& p : o.Points)
            b.F32(p.X), b.F32(p.Y);
        break;
    case 3:
        b.Name(o.Resource);
        colour();
        b.F32(o.X), b.F32(o.Y), b.F32(o.W), b.F32(o.H), b.F32(o.Angle);
        b.U32(o.FlipH), b.U32(o.FlipV);
        break;
    case 4:
        b.Name(o.Resource);
        colour();
        b.F32(o.X), b.F32(o.Y), b.F32(o.W), b.F32(o.H), b.F32(o.Angle);
        b.U32(o.UseAlpha);
        // Bit 0 alone decides whether a clip plays, so 2 gives 0. Without the attribute the value
        // is 1.
        b.U32(o.AnimationFlags < 0 ? 1 : uint32_t(o.AnimationFlags & 1));
        b.U32(o.FlipH), b.U32(o.FlipV);
        break;
    case 5:
        b.Name(o.Resource);
        b.Name(o.AlphaVideo);
        colour();
        b.F32(o.X), b.F32(o.Y), b.F32(o.W), b.F32(o.H);
        // Unlike for a clip, a missing attribute means neither playing nor looping. A value of 2
        // gives playing 0 and loop 1.
        b.U32(o.AnimationFlags < 0 ? 0 : uint32_t(o.AnimationFlags & 1));
        b.U32(o.AnimationFlags < 0 ? 0 : uint32_t(o.AnimationFlags >> 1 & 1));
        // In a video the angle comes after the two animation fields; in the other kinds it follows
        // the size directly.
        b.F32(o.Angle);
        b.U32(o.FlipH), b.U32(o.FlipV);
        break;
    default: break;
    }
}

inline std::vector<uint8_t> ImageOfQuests(const std::vector<QuestDesc>& quests)
{
    CQuestImageBuilder b;
    b.U32(0x02545351);
    for (const QuestDesc& q : quests)
    {
        const size_t quest = b.bytes.size();
        b.Name(q.Id);
        b.U32(uint32_t(q.Scenes.size()));
        // Reserves the quest's record size at offset 100, after the 96 bytes of the id and the 4
        // of the scene count.
        b.U32(0);
        for (const QuestSceneDesc& s : q.Scenes)
        {
            const size_t scene = b.bytes.size();
            b.Name(s.Id);
            b.U64(GuidOf(s.Guid));
            b.U32(s.Flags);
            b.U32(uint32_t(s.W)), b.U32(uint32_t(s.H));
            for (int v : s.Area)
                b.U32(uint32_t(v));
            b.U32(uint32_t(s.Objects.size()));
            b.U32(0);
            for (const QuestObjectDesc& o : s.Objects)
                ImageOfObject(b, o);
            // A scene's header is 96 + 8 + 4 + 8 + 16 + 4 + 4 = 140 bytes, and its last field, at
            // 136, is the record size. The size includes the header, so a scene without objects
            // has 140.
            b.PatchU32(scene + 136, uint32_t(b.bytes.size() - scene));
        }
        // Patched last, since it spans the quest's 104-byte header and all its scenes. Readers
        // step to the next quest by this number.
        b.PatchU32(quest + 100, uint32_t(b.bytes.size() - quest));
    }
    return b.bytes;
}

// One quest of every object kind, a scene inside a quest-level group, hints
// of 4 and 5 characters, and objects with and without animation flags.
inline std::vector<QuestDesc> SampleQuestWorld()
{
    QuestObjectDesc clip;
    clip.Kind = "clip";
    clip.Id = "lamp";
    clip.Guid = "c1";
    clip.Resource = "lamp_clip";
    clip.X = 100, clip.Y = 50, clip.W = 64, clip.H = 32, clip.Angle = 0.5f;
    clip.UseAlpha = true;
    clip.FlipV = true;
    // Copied once the clip is filled in, so the two differ only in id, guid and animation flags.
    QuestObjectDesc stopped = clip;
    stopped.Id = "lamp_off";
    stopped.Guid = "c2";
    // Looping without playing: the value is present, but bit 0 is clear, so the clip is stopped.
    stopped.AnimationFlags = 2;
    QuestObjectDesc video;
    video.Kind = "video";
    video.Id = "river";
    video.Guid = "v1";
    video.Resource = "videos/river.ogv";
    video.AlphaVideo = "videos/river_alpha.ogv";
    video.AnimationFlags = 3;
    video.X = 10, video.Y = 20, video.W = 30, video.H = 40, video.Angle = -1;
    QuestObjectDesc silent = video;
    silent.Id = "river2";
    silent.Guid = "v2";
    silent.AlphaVideo.clear();
    // Covers the video defaults: no attribute and no alpha video.
    silent.AnimationFlags = -1;
    QuestObjectDesc key = ImageDesc("key", "k1", "key_surface", 5, 6, 7, 8);
    key.Hint = "$123";
    key.Flags = 3;
    key.FlipH = true;
    key.Color = "#128 10 20 30";
    QuestObjectDesc inv = ImageDesc("__inv", "k2", "key_inv", 0, 0, 64, 64);
    inv.Hint = "$1234";
    QuestObjectDesc door = AreaDesc("door", "d1", {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    door.Ctype = "custom";
    // A kind the program does not know. It keeps a record of type 0 in the image but makes no
    // object when the quest is built, so hall has six records and five objects.
    QuestObjectDesc other;
    other.Kind = "note";
    other.Id = "ignored";
    other.Guid = "n1";
    other.Hint = "x";

    QuestSceneDesc hall{"hall", "s1", 1, 2400, 1080, {240, 0, 1920, 1080}, {}, false};
    hall.Objects = {GroupDesc("key_group", "g1", {key, inv, GroupDesc("inner", "g2", {silent})}), door, clip, stopped,
                    video, other};
    // The same door, guid included, is used in two scenes.
    QuestSceneDesc mini{"mini", "s2", 2, 800, 600, {0, 0, 800, 600}, {door}, true};
    QuestSceneDesc empty{"empty", "s3", 0, 1920, 1080, {0, 0, 1920, 1080}, {}, false};
    // Progress has no scenes, which covers a quest whose record is its header alone.
    return {QuestDesc{"Level1", {hall, mini, empty}}, QuestDesc{"Progress", {}}};
}

// A quest "Q" of the scenes, built from the independent image into the database.
inline std::unique_ptr<qe::CQuest> BuildQuest(qe::CQuestDatabase& database, const std::vector<QuestSceneDesc>& scenes,
                                              const std::string& id = "Q")
{
    // Returns null if the image is refused or the quest can't be made, so tests should check the
    // result before using it.
    const std::vector<uint8_t> image = ImageOfQuests({QuestDesc{id, scenes}});
    if (!database.LoadImage(image.data(), image.size()))
        return nullptr;
    return database.CreateQuest(core::CFixedString88(id.c_str()), nullptr, nullptr);
}

// One main scene of the objects, with the placeholder flag.
inline QuestSceneDesc SceneOf(const std::string& id, std::vector<QuestObjectDesc> objects)
{
    // The guid is made from the id, and just its first 11 characters count. Ids that agree in
    // those 11 characters would give two scenes the same guid.
    QuestSceneDesc scene{id, id + "guid", 1, 1920, 1080, {0, 0, 1920, 1080}, std::move(objects), false};
    return scene;
}

} // namespace mw::test
