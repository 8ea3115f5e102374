/*
 * Turns one set of clip descriptions into either input form, so that a test can feed both to the
 * program and compare the results. A test fills ClipDesc values, by hand or from NamedClip and
 * KeyAt, and passes them to XmlClips for text or to WriteClipCache for bytes. Both walk clip,
 * object, then the object's points, keypoints, sounds and names in the same order. The cache side
 * appends to a CByteWriter and patches each size in once the bytes it covers are written.
 */
#pragma once

// Clip descriptions as plain data, and the two forms the program reads them
// in: the XML source and the "CLP" cache image. The cache writer puts every
// field at its offset byte by byte, independently of the library's records,
// so comparing its output with the compiled image checks the layout too.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/FixedString.h"

namespace mw::test
{

// Takes 72 bytes in the cache image, whatever the object's type.
struct KeyDesc
{
    int32_t Time = 0;
    float X = 0, Y = 0, K = 0;
    float Quad[8] = {};
    float Rotation = 0;
    // Not given: all components 0.
    std::optional<uint32_t> Argb;
    uint32_t Flip = 0;
    uint32_t UserFlags = 0;
    bool Interpolate = false;
};

// A sound point or keypoint name.
struct TimedName
{
    int32_t Time = 0;
    std::string Id;
};

// Written as six floats, 24 bytes, in the order P1, P2, Anchor.
struct PathPointDesc
{
    float P1[2] = {};
    float P2[2] = {};
    float Anchor[2] = {};
};

// One flat struct serves all five types, and Type selects which of the kind fields are written;
// the others are ignored. Points must stay empty unless Type is 1: the XML writer emits them for
// any type, the cache writer only for a path, so the two forms would differ. Keypoints, Sounds and
// Names are counted in one byte each in the cache, as Points are, which limits each list to 255
// entries.
struct ObjectDesc
{
    // 1 path, 2 image, 3 particle, 4 clip, 5 text.
    uint32_t Type = 2;
    std::string Id;
    float X = 0, Y = 0;
    float Quad[8] = {};
    float Rotation = 0;
    uint32_t Argb = 0xFFFFFFFF;
    uint32_t Flip = 0;
    uint32_t UserFlags = 0;
    uint32_t Repeat = 0;
    uint32_t Direction = 0;
    // When empty, the XML leaves the attribute out, while the cache still holds a full name field
    // of length 0.
    std::string Path;
    bool Snap = false;
    bool Additive = false;
    bool Visible = true;
    // Surface, nested clip, particle description or font name.
    std::string Resource;
    int32_t PreRun = 0;
    bool Attached = false;
    bool Scale = false;
    uint32_t TextFlags = 0;
    float Bounds[4] = {};
    std::string Background;
    uint32_t BackgroundArgb = 0xFFFFFFFF;
    float Insets[4] = {};
    std::string Text;
    bool Closed = false;
    std::vector<PathPointDesc> Points;
    std::vector<KeyDesc> Keypoints;
    std::vector<TimedName> Sounds;
    std::vector<TimedName> Names;
};

// The objects keep their order in both forms; only the clips themselves are reordered, and only in
// the cache.
struct ClipDesc
{
    std::string Id;
    bool Absolute = false;
    float X = 0, Y = 0, W = 0, H = 0;
    std::vector<ObjectDesc> Objects;
};

// A clip of that name with nothing in it.
inline ClipDesc NamedClip(const std::string& id, float x = 0)
{
    ClipDesc clip;
    clip.Id = id;
    clip.X = x;
    return clip;
}

// A keypoint at a time and position; the rest as set afterwards.
inline KeyDesc KeyAt(int32_t time, float x = 0, float y = 0)
{
    KeyDesc k;
    k.Time = time;
    k.X = x;
    k.Y = y;
    return k;
}

// ---- XML

inline std::string XmlNumber(float value)
{
    // Nine significant digits are enough to read any finite float back to the same bits, so the
    // XML and the cache can carry equal values. For example, 0.1f becomes 0.100000001.
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", double(value));
    return text;
}

inline std::string XmlNumbers(const float* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        if (i)
            text += ' ';
        text += XmlNumber(values[i]);
    }
    return text;
}

// Colours are written the way data files do: as a signed 32-bit decimal.
inline std::string XmlColor(uint32_t argb)
{
    // 0xFFFFFFFF is written as -1 and 0xFF000000 as -16777216.
    return std::to_string(int32_t(argb));
}

// Names and text go into the attributes unescaped, so they must not contain quotes, ampersands or
// angle brackets.
inline std::string XmlObject(const ObjectDesc& o)
{
    // Indexed directly by Type, which must therefore lie within 1 to 5; entry 0 only fills the
    // unused place.
    static const char* const kElements[] = {"", "path", "image", "particle", "clip", "text"};
    const std::string element = kElements[o.Type];
    std::string x = "<" + element + " id=\"" + o.Id + "\" p=\"" + XmlNumber(o.X) + " " + XmlNumber(o.Y) +
                    "\" py=\"" + XmlNumbers(o.Quad, 8) + "\" a=\"" + XmlNumber(o.Rotation) + "\" c=\"" +
                    XmlColor(o.Argb) + "\" flip=\"" + std::to_string(o.Flip) + "\" uflags=\"" +
                    std::to_string(o.UserFlags) + "\" at=\"" + std::to_string(o.Repeat) + "\" ad=\"" +
                    std::to_string(o.Direction) + "\" vis=\"" + (o.Visible ? "true" : "false") + "\"";
    if (!o.Path.empty())
        x += " path=\"" + o.Path + "\"";
    if (o.Snap)
        x += " snap=\"true\"";
    if (o.Additive)
        x += " add_b=\"true\"";
    switch (o.Type)
    {
    case 1: x += std::string(" closed=\"") + (o.Closed ? "1" : "0") + "\""; break;
    case 2: x += " i_id=\"" + o.Resource + "\""; break;
    case 4: x += " clip_id=\"" + o.Resource + "\""; break;
    case 3:
        x += " p_id=\"" + o.Resource + "\" adv_time=\"" + std::to_string(o.PreRun) + "\" fix_emit=\"" +
             (o.Attached ? "true" : "false") + "\" scale=\"" + (o.Scale ? "true" : "false") + "\"";
        break;
    case 5:
        x += " ft=\"" + o.Resource + "\" tx_fl=\"" + std::to_string(o.TextFlags) + "\" bnd=\"" +
             XmlNumbers(o.Bounds, 4) + "\" bk=\"" + o.Background + "\" bk_c=\"" + XmlColor(o.BackgroundArgb) +
             "\" ins=\"" + XmlNumbers(o.Insets, 4) + "\" tx=\"" + o.Text + "\"";
        break;
    default: break;
    }
    x += ">\n";
    for (const PathPointDesc& p : o.Points)
        x += "  <p p1=\"" + XmlNumbers(p.P1, 2) + "\" p2=\"" + XmlNumbers(p.P2, 2) + "\" a=\"" +
             XmlNumbers(p.Anchor, 2) + "\"/>\n";
    for (const KeyDesc& k : o.Keypoints)
    {
        x += "  <kp t=\"" + std::to_string(k.Time) + "\" p=\"" + XmlNumber(k.X) + " " + XmlNumber(k.Y) +
             "\" k=\"" + XmlNumber(k.K) + "\" py=\"" + XmlNumbers(k.Quad, 8) + "\" a=\"" + XmlNumber(k.Rotation) +
             "\" fl=\"" + std::to_string(k.Flip) + "\" cf=\"" + std::to_string(k.UserFlags) + "\"";
        // Left out when no colour is given, which is different from writing a colour of 0: the
        // reader then has to supply the default itself.
        if (k.Argb)
            x += " c=\"" + XmlColor(*k.Argb) + "\"";
        if (k.Interpolate)
            x += " itpl=\"true\"";
        x += "/>\n";
    }
    for (const TimedName& s : o.Sounds)
        x += "  <sd k=\"" + std::to_string(s.Time) + "\" id=\"" + s.Id + "\"/>\n";
    for (const TimedName& n : o.Names)
        x += "  <kpid k=\"" + std::to_string(n.Time) + "\" id=\"" + n.Id + "\"/>\n";
    return x + "</" + element + ">\n";
}

inline std::string XmlClip(const ClipDesc& clip)
{
    std::string x = "<Clip id=\"" + clip.Id + "\" x=\"" + XmlNumber(clip.X) + "\" y=\"" + XmlNumber(clip.Y) +
                    "\" w=\"" + XmlNumber(clip.W) + "\" h=\"" + XmlNumber(clip.H) + "\"" +
                    (clip.Absolute ? " absolute_transform=\"true\"" : "") + ">\n";
    for (const ObjectDesc& o : clip.Objects)
        x += XmlObject(o);
    return x + "</Clip>\n";
}

// One document with every clip at depth 0, as clip files hold them.
inline std::string XmlClips(const std::vector<ClipDesc>& clips)
{
    std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    for (const ClipDesc& clip : clips)
        x += XmlClip(clip);
    return x;
}

// ---- the cache image

class CByteWriter
{
public:
    // Also the offset at which the next value will land, which is how WriteObject remembers where
    // its size field is.
    size_t Size() const { return m_Bytes.size(); }
    std::vector<uint8_t>& Bytes() { return m_Bytes; }
    void U8(uint8_t v) { m_Bytes.push_back(v); }
    void U16(uint16_t v)
    {
        // The low byte goes first whatever the host's byte order: 0x1234 is stored as 34 12. U32
        // builds on this, low half first.
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void I16(int16_t v) { U16(uint16_t(v)); }
    void F32(float v)
    {
        uint32_t bits;
        // Copies the bit pattern instead of converting the value, so 1.0f is stored as 00 00 80
        // 3F.
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void F32s(const float* v, int count)
    {
        for (int i = 0; i < count; ++i)
            F32(v[i]);
    }
    // A narrow fixed string as stored: length, capacity, true hash, reserved, characters.
    void Name(const std::string& text, uint16_t capacity = 88)
    {
        // The text must fit the capacity: its length is written in full, but the characters stop
        // at the capacity. Shorter text is padded with zeros, so a name always takes 8 bytes plus
        // its capacity, 96 for the default 88.
        U16(uint16_t(text.size()));
        U16(capacity);
        U16(core::CFixedString::CalcHash(text.data(), text.size()));
        U16(0);
        for (uint16_t i = 0; i < capacity; ++i)
            U8(i < text.size() ? uint8_t(text[i]) : 0);
    }
    // A colour as 0xAARRGGBB: red, green, blue, alpha as signed 16-bit.
    void Color(uint32_t argb)
    {
        // 0x80FF4020 gives 255, 64, 32, 128, eight bytes in all. The mask keeps every component
        // within 0 to 255, so none turns negative in the signed field.
        I16(int16_t((argb >> 16) & 0xFF));
        I16(int16_t((argb >> 8) & 0xFF));
        I16(int16_t(argb & 0xFF));
        I16(int16_t(argb >> 24));
    }
    void PatchU32(size_t at, uint32_t v)
    {
        // Overwrites bytes in place and never grows the buffer, so the four bytes at this offset
        // must have been written before.
        for (int i = 0; i < 4; ++i)
            m_Bytes[at + i] = uint8_t(v >> (8 * i));
    }

private:
    std::vector<uint8_t> m_Bytes;
};

// Appends one object record: a common part of 276 bytes, the data of its type, then the keypoints,
// sounds and names that the counts in the common part announce.
inline void WriteObject(CByteWriter& w, const ObjectDesc& o)
{
    const size_t start = w.Size();
    w.U32(0); // size, patched below
    w.U32(o.Type);
    w.Name(o.Id);
    w.F32(o.X);
    w.F32(o.Y);
    w.F32s(o.Quad, 8);
    w.F32(o.Rotation);
    w.Color(o.Argb);
    w.U32(o.Flip);
    w.U32(o.UserFlags);
    w.U32(o.Repeat);
    w.U32(o.Direction);
    w.Name(o.Path);
    w.U8(o.Snap);
    w.U8(o.Additive);
    w.U8(o.Visible);
    w.U8(uint8_t(o.Keypoints.size()));
    w.U8(uint8_t(o.Sounds.size()));
    w.U8(uint8_t(o.Names.size()));
    // Two zero bytes round the three flags and three counts up to eight, which keeps the following
    // data on a 4-byte boundary.
    w.U16(0);
    switch (o.Type)
    {
    case 1:
        w.U8(o.Closed);
        w.U8(uint8_t(o.Points.size()));
        w.U16(0);
        for (const PathPointDesc& p : o.Points)
        {
            w.F32s(p.P1, 2);
            w.F32s(p.P2, 2);
            w.F32s(p.Anchor, 2);
        }
        break;
    case 2:
    case 4: w.Name(o.Resource); break;
    case 3:
        w.Name(o.Resource);
        w.U32(uint32_t(o.PreRun));
        w.U8(o.Attached);
        w.U8(o.Scale);
        w.U16(0);
        break;
    case 5:
        w.Name(o.Resource);
        w.U32(o.TextFlags);
        w.F32s(o.Bounds, 4);
        w.Name(o.Background);
        w.Color(o.BackgroundArgb);
        w.F32s(o.Insets, 4);
        // The text has its own capacity of 56, so this field takes 64 bytes, not 96.
        w.Name(o.Text, 56);
        break;
    default: break;
    }
    for (const KeyDesc& k : o.Keypoints)
    {
        w.U32(uint32_t(k.Time));
        w.F32(k.X);
        w.F32(k.Y);
        w.F32(k.K);
        w.F32s(k.Quad, 8);
        w.F32(k.Rotation);
        if (k.Argb)
            w.Color(*k.Argb);
        else
            for (int i = 0; i < 4; ++i)
                w.I16(0);
        w.U32(k.Flip);
        w.U32(k.UserFlags);
        w.U8(k.Interpolate);
        w.U8(0);
        w.U16(0);
    }
    // Both lists share one record shape of 100 bytes, a time and a name. Sounds come first, and
    // only the two counts tell where the names begin.
    for (const std::vector<TimedName>* list : {&o.Sounds, &o.Names})
        for (const TimedName& s : *list)
        {
            w.U32(uint32_t(s.Time));
            w.Name(s.Id);
        }
    // The size counts its own four bytes, so adding it to the record's start gives the start of
    // the next record.
    w.PatchU32(start, uint32_t(w.Size() - start));
}

// The "CLP" image of the clips: the directory sorted by name, the templates
// in the same order right after it.
inline std::vector<uint8_t> WriteClipCache(std::vector<ClipDesc> clips)
{
    // The clips were passed by value, so the caller's order is untouched. The stable sort leaves
    // clips of equal name in the order given.
    std::stable_sort(clips.begin(), clips.end(), [](const ClipDesc& a, const ClipDesc& b) { return a.Id < b.Id; });
    // Templates are built in separate buffers first, because the directory ahead of them needs
    // their sizes to compute offsets.
    std::vector<CByteWriter> templates(clips.size());
    for (size_t i = 0; i < clips.size(); ++i)
    {
        CByteWriter& t = templates[i];
        const ClipDesc& clip = clips[i];
        t.U32(0);
        t.Name(clip.Id);
        t.U32(clip.Absolute ? 1 : 0);
        t.F32(clip.X);
        t.F32(clip.Y);
        t.F32(clip.W);
        t.F32(clip.H);
        for (const ObjectDesc& o : clip.Objects)
            WriteObject(t, o);
        // A zero word closes the template, standing where another object's size would be. A clip
        // with no objects is thus 124 bytes: 120 of header and this word.
        t.U32(0);
        t.PatchU32(0, uint32_t(t.Size()));
    }
    CByteWriter w;
    // Stored low byte first, this puts the letters CLP and a byte of 2 at the start of the image.
    w.U32(0x02504C43);
    w.U32(uint32_t(clips.size()));
    // Offsets count from the start of the image, past 8 header bytes and 100 bytes per directory
    // entry, a 96-byte name and the offset. Two empty clips get offsets 208 and 332.
    uint32_t offset = uint32_t(8 + 100 * clips.size());
    for (size_t i = 0; i < clips.size(); ++i)
    {
        w.Name(clips[i].Id);
        w.U32(offset);
        offset += uint32_t(templates[i].Size());
    }
    // Must append in the order the offsets were handed out, with nothing in between, or the
    // directory would point into the wrong template.
    for (CByteWriter& t : templates)
        w.Bytes().insert(w.Bytes().end(), t.Bytes().begin(), t.Bytes().end());
    return w.Bytes();
}

} // namespace mw::test
