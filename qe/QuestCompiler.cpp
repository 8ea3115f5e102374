/*
 * Compiles the quest XML tree into the binary image that the quest classes read. The image is a
 * magic number followed by quest records, which hold their scenes, which in turn hold their
 * objects; groups nest further objects. The writer appends to one buffer: it reserves a zeroed
 * fixed part, fills it, appends the children behind it and then patches sizes or counts that were
 * not known before. A broken limit returns false up through all levels, and the caller then gets
 * an image without quests.
 */
#include "qe/QuestCompiler.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/DecimalText.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "core/TextHelpers.h"
#include "graphics/Color.h"
#include "qe/QuestImage.h"
#include "qe/QuestXml.h"

namespace qe
{
namespace
{

using mw::core::CFixedString88;
using mw::core::CSettingsGroup;

// The names the compiler looks up, made once.
struct Names
{
    CFixedString88 id{"id"}, guid{"guid"}, flags{"flags"}, size{"size"}, workArea{"work_area"};
    CFixedString88 objects{"objects"}, objectFlags{"object_flags"}, ctype{"ctype"}, hint{"hint"};
    CFixedString88 offset{"offset"}, angle{"angle"}, point{"point"}, color{"color"};
    CFixedString88 imageId{"image_id"}, clipId{"clip_id"}, videoId{"video_id"}, alphaVideoId{"alpha_video_id"};
    CFixedString88 useAlpha{"use_alpha"}, flipH{"flip_h"}, flipV{"flip_v"}, animationFlags{"animation_flags"};
    CFixedString88 group{"group"}, area{"area"}, image{"image"}, clip{"clip"}, video{"video"};
};

const Names& GetNames()
{
    static const Names names;
    return names;
}

// The image being written: a growable buffer, so no piece has a size limit
// of its own; sizes and counts are patched once their records are complete.
class CImageWriter
{
public:
    // The walk is kept by reference and must outlive the writer.
    explicit CImageWriter(const CQuestXml& walk) : m_Walk(walk), m_Names(GetNames()) {}

    // False when the data broke a limit (already reported).
    bool Write(const std::vector<const CSettingsGroup*>& quests)
    {
        // Quest records follow these four bytes directly, with no count in front of them.
        PutU32(Grow(4), kQuestMagic);
        for (const CSettingsGroup* quest : quests)
        {
            if (!WriteQuest(*quest))
                return false;
        }
        return true;
    }

    std::vector<uint8_t>& Bytes() { return m_Bytes; }

private:
    // Appends zeroed bytes and returns the offset of the first.
    size_t Grow(size_t bytes)
    {
        // Callers get an offset, not a pointer, because a later resize may move the buffer. The
        // added bytes are zero, so a field that is never written reads as 0.
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + bytes);
        return at;
    }

    void PutU32(size_t at, uint32_t value)
    {
        // Lowest byte first whatever the host: 0x11223344 is stored as 44 33 22 11.
        for (int i = 0; i < 4; ++i)
            m_Bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
    void PutI32(size_t at, int32_t value) { PutU32(at, uint32_t(value)); }
    void PutU64(size_t at, uint64_t value)
    {
        PutU32(at, uint32_t(value));
        PutU32(at + 4, uint32_t(value >> 32));
    }
    void PutF32(size_t at, float value)
    {
        uint32_t bits;
        // Copies the bit pattern; a pointer cast would break the aliasing rules.
        std::memcpy(&bits, &value, sizeof(bits));
        PutU32(at, bits);
    }
    void PutI16(size_t at, int16_t value)
    {
        // Going through uint16_t keeps the bits of negative values: -2 is stored as FE FF.
        m_Bytes[at] = uint8_t(uint16_t(value));
        m_Bytes[at + 1] = uint8_t(uint16_t(value) >> 8);
    }
    // A fixed string of capacity 88 with its hash; longer texts are cut.
    void PutName(size_t at, const std::string& text)
    {
        CFixedString88 name;
        name.AssignN(text.data(), text.size());
        // The whole object is copied as raw bytes, so its hash must be up to date first. This also
        // makes the memory layout of CFixedString88 part of the image format: CQuest::Build copies
        // the id back the same way.
        name.UpdateHash();
        std::memcpy(&m_Bytes[at], &name, sizeof(name));
    }
    void PutColor(size_t at, const std::string& text)
    {
        // Four 16-bit channels in the order red, green, blue, alpha take 8 bytes.
        const mw::graphics::CColor color = mw::graphics::ParseColor(text);
        PutI16(at, color.r);
        PutI16(at + 2, color.g);
        PutI16(at + 4, color.b);
        PutI16(at + 6, color.a);
    }
    void PutPoint(size_t at, const CSettingsGroup& element, const CFixedString88& name)
    {
        const mw::core::CPointF point = element.GetPointF(name);
        PutF32(at, point.x);
        PutF32(at + 4, point.y);
    }
    void PutFlag(size_t at, const CSettingsGroup& element, const CFixedString88& name)
    {
        // Only the exact text "true" sets the flag; "True" or "1" gives 0.
        PutU32(at, element.GetValue(name) == "true" ? 1 : 0);
    }
    // The size of the record that starts at start, from start to the end of the buffer.
    bool PatchSize(size_t at, size_t start)
    {
        // Must run after the last child is appended, since everything up to the end of the buffer
        // counts as part of the record. The fixed part is included, so start plus size is where
        // the next record begins.
        const size_t bytes = m_Bytes.size() - start;
        if (bytes > UINT32_MAX)
        {
            mw::core::CLog::GetInstance().Print("qe", 3, "quest.xml makes a record of more than 4 GiB");
            return false;
        }
        PutU32(at, uint32_t(bytes));
        return true;
    }

    static int32_t Decimal(const std::string& text) { return mw::core::ReadLeadingInt32(text); }
    static float Real(const std::string& text)
    {
        float value = 0.0f;
        // Text that does not begin with a number gives 0.
        return std::sscanf(text.c_str(), "%f", &value) == 1 ? value : 0.0f;
    }

    bool WriteQuest(const CSettingsGroup& quest)
    {
        // The scenes are appended right behind this fixed part, so its count and size can be
        // filled in only after the loop.
        const size_t start = Grow(kQuestRecordBytes);
        PutName(start, quest.GetValue(m_Names.id));
        uint32_t sceneCount = 0;
        for (const CSettingsGroup* scene : CQuestXml::GetScenes(quest))
        {
            if (!WriteScene(*scene))
                return false;
            ++sceneCount;
        }
        PutU32(start + field::kQuestSceneCount, sceneCount);
        return PatchSize(start + field::kQuestRecordSize, start);
    }

    bool WriteScene(const CSettingsGroup& scene)
    {
        const size_t start = Grow(kSceneRecordBytes);
        PutName(start, scene.GetValue(m_Names.id));
        PutU64(start + field::kSceneGuid, ParseGuidText(scene.GetValue(m_Names.guid)));
        PutU32(start + field::kSceneFlags, uint32_t(Decimal(scene.GetValue(m_Names.flags))));
        int size[2] = {0, 0};
        // Numbers that are missing keep their 0: "800" gives width 800 and height 0. The %i format
        // also takes hexadecimal and octal, so "0x10" reads as 16 and "010" as 8.
        std::sscanf(scene.GetValue(m_Names.size).c_str(), "%i %i", &size[0], &size[1]);
        PutI32(start + field::kSceneWidth, size[0]);
        PutI32(start + field::kSceneHeight, size[1]);
        int area[4] = {0, 0, 0, 0};
        std::sscanf(scene.GetValue(m_Names.workArea).c_str(), "%i %i %i %i", &area[0], &area[1], &area[2], &area[3]);
        for (int i = 0; i < 4; ++i)
            PutI32(start + field::kSceneWorkArea + 4 * size_t(i), area[i]);
        const CSettingsGroup* content = m_Walk.FindSceneContent(scene);
        const CSettingsGroup* objects = content ? content->FindChild(m_Names.objects) : nullptr;
        // A scene without content or without an objects element is still valid: its object count
        // stays at the 0 that Grow wrote.
        if (objects)
        {
            // Can be written before the loop because WriteObject appends one record per child,
            // whatever the child's name.
            PutU32(start + field::kSceneObjectCount, uint32_t(objects->GetChildren().size()));
            for (const auto& object : objects->GetChildren())
            {
                if (!WriteObject(*object, 1))
                    return false;
            }
        }
        return PatchSize(start + field::kSceneRecordSize, start);
    }

    uint32_t TypeOf(const CSettingsGroup& element) const
    {
        const mw::core::CFixedString& name = element.GetName();
        if (name.Equals(1, m_Names.group))
            return ObjectTypeGroup;
        if (name.Equals(1, m_Names.area))
            return ObjectTypeArea;
        if (name.Equals(1, m_Names.image))
            return ObjectTypeImage;
        if (name.Equals(1, m_Names.clip))
            return ObjectTypeClip;
        if (name.Equals(1, m_Names.video))
            return ObjectTypeVideo;
        // An element with another name still gets an object header, though no body, which keeps
        // the parent's child count true.
        return ObjectTypeOther;
    }

    bool WriteObject(const CSettingsGroup& element, int depth)
    {
        const uint32_t type = TypeOf(element);
        // Top-level objects have depth 1. With a limit of 4, groups at depths 1 to 3 pass and one
        // at depth 4 is refused, so the message names the limit minus 1. Other objects may still
        // stand at the limit, as they hold no children.
        if (type == ObjectTypeGroup && depth >= kMaxObjectNesting)
        {
            mw::core::ShowMessageFormat("Error", "quest.xml: groups are nested more than %i deep at object '%s'.",
                                        kMaxObjectNesting - 1, element.GetValue(m_Names.id).c_str());
            return false;
        }
        const std::string hint = mw::core::Utf8ToAnsi(element.GetValue(m_Names.hint));
        // Rounds up to a multiple of 4 with at least one zero byte after the text: 3 characters
        // take 4 bytes, while 4 or 5 take 8. An empty hint takes none.
        const size_t hintBytes = hint.empty() ? 0 : (hint.size() & ~size_t(3)) + 4;
        if (hintBytes > UINT32_MAX)
            return false;
        // Header and hint are reserved together, so the hint lies right behind the header and the
        // zero fill ends and pads it.
        const size_t header = Grow(kObjectHeaderBytes + hintBytes);
        PutName(header, element.GetValue(m_Names.id));
        PutName(header + field::kObjectCtype, element.GetValue(m_Names.ctype));
        PutU32(header + field::kObjectFlags, uint32_t(Decimal(element.GetValue(m_Names.objectFlags))));
        PutU64(header + field::kObjectGuid, ParseGuidText(element.GetValue(m_Names.guid)));
        // This is the padded byte count, not the text length, so a reader can add it to the header
        // size to reach the body.
        PutU32(header + field::kObjectHintLength, uint32_t(hintBytes));
        PutU32(header + field::kObjectType, type);
        if (!hint.empty())
            std::memcpy(&m_Bytes[header + kObjectHeaderBytes], hint.data(), hint.size());
        // The body follows the hint, and the type in the header tells which layout it has. Only a
        // group can fail here, because it writes further objects.
        switch (type)
        {
        case ObjectTypeGroup: return WriteGroup(element, depth);
        case ObjectTypeArea: WriteArea(element); break;
        case ObjectTypeImage: WriteImage(element); break;
        case ObjectTypeClip: WriteClip(element); break;
        case ObjectTypeVideo: WriteVideo(element); break;
        default: break;
        }
        return true;
    }

    bool WriteGroup(const CSettingsGroup& element, int depth)
    {
        // The size patched below is counted from this body, not from the object header, and covers
        // the nested children.
        const size_t body = Grow(kGroupBodyBytes);
        PutU32(body + field::kGroupChildCount, uint32_t(element.GetChildren().size()));
        for (const auto& child : element.GetChildren())
        {
            if (!WriteObject(*child, depth + 1))
                return false;
        }
        return PatchSize(body + field::kGroupBodySize, body);
    }

    void WriteArea(const CSettingsGroup& element)
    {
        const size_t body = Grow(kAreaBodyBytes);
        PutPoint(body + field::kAreaOffset, element, m_Names.offset);
        PutPoint(body + field::kAreaSize, element, m_Names.size);
        PutF32(body + field::kAreaAngle, Real(element.GetValue(m_Names.angle)));
        // Counted during the walk because children that are not points are skipped, so the number
        // of children would be too high.
        uint32_t count = 0;
        for (const auto& child : element.GetChildren())
        {
            if (!child->GetName().Equals(1, m_Names.point))
                continue;
            // Two floats, 8 bytes a point, lie directly behind the area body: 3 points add 24
            // bytes. Growing the buffer here is harmless to body, which is an offset.
            PutPoint(Grow(8), *child, m_Names.offset);
            ++count;
        }
        PutU32(body + field::kAreaPointCount, count);
    }

    // Where a picture, clip or video body keeps its common fields.
    struct Placement
    {
        // Callers fill these by position. All six have the same type, so a swapped pair would
        // compile and write fields to the wrong places.
        size_t color, offset, size, angle, flipH, flipV;
    };

    void PutPlacement(size_t body, const CSettingsGroup& element, const Placement& at)
    {
        // The three body layouts hold the same fields at different offsets, so the offsets come
        // from the caller and the conversions stay in one place.
        PutColor(body + at.color, element.GetValue(m_Names.color));
        PutPoint(body + at.offset, element, m_Names.offset);
        PutPoint(body + at.size, element, m_Names.size);
        PutF32(body + at.angle, Real(element.GetValue(m_Names.angle)));
        PutFlag(body + at.flipH, element, m_Names.flipH);
        PutFlag(body + at.flipV, element, m_Names.flipV);
    }

    void WriteImage(const CSettingsGroup& element)
    {
        const size_t body = Grow(kImageBodyBytes);
        PutName(body + field::kImageId, element.GetValue(m_Names.imageId));
        PutPlacement(body, element,
                     {field::kImageColor, field::kImageCentre, field::kImageSize, field::kImageAngle,
                      field::kImageFlipH, field::kImageFlipV});
    }

    void WriteClip(const CSettingsGroup& element)
    {
        const size_t body = Grow(kClipBodyBytes);
        PutName(body + field::kClipId, element.GetValue(m_Names.clipId));
        PutPlacement(body, element,
                     {field::kClipColor, field::kClipPosition, field::kClipSize, field::kClipAngle,
                      field::kClipFlipH, field::kClipFlipV});
        PutFlag(body + field::kClipUseAlpha, element, m_Names.useAlpha);
        // A clip without animation flags plays.
        const int32_t animation =
            element.HasValue(m_Names.animationFlags) ? Decimal(element.GetValue(m_Names.animationFlags)) : 1;
        // Bit 0 alone decides, so 3 plays and 2 does not.
        PutU32(body + field::kClipPlaying, uint32_t(animation & 1));
    }

    void WriteVideo(const CSettingsGroup& element)
    {
        const size_t body = Grow(kVideoBodyBytes);
        PutName(body + field::kVideoId, element.GetValue(m_Names.videoId));
        PutName(body + field::kVideoAlphaId, element.GetValue(m_Names.alphaVideoId));
        PutPlacement(body, element,
                     {field::kVideoColor, field::kVideoCentre, field::kVideoSize, field::kVideoAngle,
                      field::kVideoFlipH, field::kVideoFlipV});
        const int32_t animation = Decimal(element.GetValue(m_Names.animationFlags));
        // Bit 0 is playing and bit 1 is looping: 3 sets both, 1 plays without looping, and 2 sets
        // the loop without playing. Unlike a clip, a video gets no default of 1 when the value is
        // absent.
        PutU32(body + field::kVideoPlaying, uint32_t(animation & 1));
        PutU32(body + field::kVideoLoop, uint32_t(animation >> 1 & 1));
    }

    const CQuestXml& m_Walk;
    const Names& m_Names;
    std::vector<uint8_t> m_Bytes;
};

} // namespace

std::vector<uint8_t> CompileQuestXml(const CSettingsGroup& document)
{
    // Declared before the writer, which refers to it, so it is destroyed after it.
    const CQuestXml walk(CQuestXml::GetRoot(document));
    CImageWriter writer(walk);
    // The bytes are moved out, which leaves the writer's buffer unusable for further writing.
    if (writer.Write(walk.GetQuests()))
        return std::move(writer.Bytes());
    // The partly written buffer is dropped, and the result is a header that holds just the magic
    // number, in the same byte order as PutU32. Callers therefore get an image with no quests, not
    // a cut-off record.
    std::vector<uint8_t> empty(kImageHeaderBytes);
    for (int i = 0; i < 4; ++i)
        empty[size_t(i)] = uint8_t(kQuestMagic >> (8 * i));
    return empty;
}

} // namespace qe
