/*
 * Compiles XML declarations of images, groups and surfaces into one flat block whose records refer
 * to each other by offsets from its start. The parser's callbacks feed CCompiler: Start opens a
 * record and sets the flags that tell Attribute where a value belongs, and End closes it. When an
 * image element ends, FinishImage works out size, frames, delays and play order and stores the
 * surface by name. After a successful parse, Layout copies the tables into the block and fills in
 * the offsets. An image must be declared before a surface that uses it is finished.
 */
#include "graphics/ResourceCompiler.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

#include "core/Log.h"
#include "core/XmlReader.h"
#include "graphics/ImageDecoder.h"
#include "graphics/PvrReader.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/Texture.h"

namespace mw::graphics
{

namespace
{

using core::CFixedString;
using core::CFixedString88;
using core::ResourceGroupRecord;
using core::ResourceImageRecord;
using core::ResourceSurfaceRecord;
using core::XmlStackEntry;
using core::XmlText;

constexpr const char* kChannel = "texman";
constexpr int kMaxFrames = SurfaceInfo::kMaxFrames;

std::string_view View(XmlText text)
{
    return std::string_view(text.m_Data, text.m_Length);
}

bool NameIs(const XmlStackEntry& entry, std::string_view name)
{
    return std::string_view(entry.m_Name, entry.m_NameLength) == name;
}

// A leading decimal number (optional sign), 0 when there is none.
long ParseDecimal(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long value = 0;
    // Stops at the first character that is not a digit, so "12px" reads as 12 and "abc" as 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 0x7FFFFFFFL);
    return negative ? -value : value;
}

// Decimal numbers separated by commas or blanks, at most kMaxFrames; the
// number of entries read, or -1 when the list was longer.
int ParseList(std::string_view text, int16_t* out)
{
    int count = 0;
    size_t i = 0;
    while (i < text.size())
    {
        // Skips a whole run of separators, so "10,,20" holds two entries and a trailing comma adds
        // none.
        while (i < text.size() &&
               (text[i] == ',' || text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
        if (i == text.size())
            break;
        const size_t start = i;
        while (i < text.size() && text[i] != ',' && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' &&
               text[i] != '\r')
            ++i;
        // Tested after another entry has been found, so a list of exactly kMaxFrames entries is
        // not taken for too long.
        if (count == kMaxFrames)
            return -1;
        // An entry without a leading number counts as 0 and keeps its place in the list.
        out[count++] = static_cast<int16_t>(std::clamp(ParseDecimal(text.substr(start, i - start)), -32768L, 32767L));
    }
    return count;
}

// Folds just the letters A to Z, so the result does not depend on the locale.
bool EqualsIgnoringCase(char a, char b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
}

// The mode named by the value, compared without regard to case over the
// value's length (so a leading part of a name selects it); -1 for none.
int ParseAnimType(std::string_view value)
{
    // The order matters twice: the result is the index plus one, and the first match wins among
    // names with a common start, so "back" selects "backward loop" and gives 4.
    static constexpr std::string_view kNames[] = {"once", "loop", "pingpong", "backward loop", "backward pingpong"};
    if (value.empty())
        return -1;
    for (int i = 0; i < 5; ++i)
    {
        const std::string_view name = kNames[i];
        // A longer value cannot be a leading part, and std::equal would read past the end of name.
        if (value.size() > name.size())
            continue;
        if (std::equal(value.begin(), value.end(), name.begin(), EqualsIgnoringCase))
            return i + 1;
    }
    return -1;
}

struct Part
{
    int16_t X = 0, Y = 0, Width = 0, Height = 0;
};

// The surface being declared by the current `image` element.
struct ScratchSurface
{
    CFixedString88 Name;
    std::string Path;
    uint32_t Mode = 0;
    int Columns = 0;
    int Rows = 0;
    int16_t Delays[kMaxFrames];
    int DelayCount = 0;
    int16_t Map[kMaxFrames];
    int MapCount = 0;
    // Index into the group list, -1 for none.
    int Group = -1;
    std::vector<Part> Parts;
};

// A finished surface, waiting for the layout.
struct FinishedSurface
{
    // The bytes of one SurfaceInfo followed by its frame rectangles, whose number varies.
    std::vector<uint8_t> Info;
    int Group = -1;
    // Kept as a path and not as an index, because sorting m_Images would make an index point to
    // another image.
    std::string Path;
};

// Lives for one compilation. Records refer to one another by index or path during the parse, since
// growing vectors would break pointers; Layout turns these into offsets.
class CCompiler
{
public:
    bool Run(const char* xml, size_t size, std::vector<uint8_t>& image);

private:
    static void OnStart(void* user, XmlStackEntry* stack, int depth);
    static void OnAttribute(void* user, XmlStackEntry* stack, int depth, XmlText name, XmlText value, bool utf8);
    static void OnEnd(void* user, XmlStackEntry* stack, int depth);

    void Start(XmlStackEntry* stack, int depth);
    void Attribute(XmlStackEntry* stack, int depth, std::string_view name, std::string_view value);
    void End(XmlStackEntry* stack, int depth);
    void FinishImage();
    ResourceImageRecord* FindImage(std::string_view path);
    bool Layout(std::vector<uint8_t>& image);

    std::vector<ResourceImageRecord> m_Images;
    std::vector<ResourceGroupRecord> m_Groups;
    // Runs parallel to m_Groups: the index of the enclosing group, or -1 at the top. Layout needs
    // it for ParentOffset.
    std::vector<int> m_GroupParents;
    // Open groups, innermost last.
    std::vector<int> m_GroupStack;
    // The map's order is also the order in which the surface table is written.
    std::map<CFixedString88, FinishedSurface, core::CFixedStringLess> m_Surfaces;
    ScratchSurface m_Scratch;
    // Which element the attributes belong to.
    bool m_InImageRecord = false;
    bool m_InGroup = false;
    bool m_InSurface = false;
    bool m_InPart = false;
    bool m_PartsCut = false;
};

void CCompiler::OnStart(void* user, XmlStackEntry* stack, int depth)
{
    static_cast<CCompiler*>(user)->Start(stack, depth);
}

void CCompiler::OnAttribute(void* user, XmlStackEntry* stack, int depth, XmlText name, XmlText value, bool)
{
    static_cast<CCompiler*>(user)->Attribute(stack, depth, View(name), View(value));
}

void CCompiler::OnEnd(void* user, XmlStackEntry* stack, int depth)
{
    static_cast<CCompiler*>(user)->End(stack, depth);
}

void CCompiler::Start(XmlStackEntry* stack, int depth)
{
    const XmlStackEntry& element = stack[depth];
    // m_InSurface is left alone, because the part elements that start inside an image still belong
    // to it.
    m_InImageRecord = m_InGroup = m_InPart = false;
    if (depth == 2 && NameIs(element, "surface") && NameIs(stack[1], "surfaces"))
    {
        ResourceImageRecord record{};
        // The string is built inside the record's own bytes, so the record can later be copied
        // into the block with memcpy. It has to exist before Attribute assigns to it.
        CFixedString::CreateAt(record.PathBytes, 1, 120);
        m_Images.push_back(record);
        m_InImageRecord = true;
    }
    else if (NameIs(element, "group"))
    {
        ResourceGroupRecord record{};
        CFixedString::CreateAt(record.IdBytes, 1, 88);
        m_Groups.push_back(record);
        // Read before this group is pushed; afterwards the back of the stack would be the group
        // itself.
        m_GroupParents.push_back(m_GroupStack.empty() ? -1 : m_GroupStack.back());
        m_GroupStack.push_back(static_cast<int>(m_Groups.size() - 1));
        m_InGroup = true;
    }
    else if (NameIs(element, "image"))
    {
        m_Scratch = ScratchSurface{};
        // -1 marks the end of a list when FinishImage walks it. The zeros of a fresh
        // ScratchSurface would read as real delays and frame numbers.
        std::fill(std::begin(m_Scratch.Delays), std::end(m_Scratch.Delays), int16_t(-1));
        std::fill(std::begin(m_Scratch.Map), std::end(m_Scratch.Map), int16_t(-1));
        m_Scratch.Group = m_GroupStack.empty() ? -1 : m_GroupStack.back();
        m_InSurface = true;
        m_PartsCut = false;
    }
    else if (NameIs(element, "part") && depth > 0 && NameIs(stack[depth - 1], "image") && m_InSurface)
    {
        // A part over the limit leaves m_InPart false, so Attribute drops its values instead of
        // writing them to the last kept part. m_PartsCut holds the message to one for each image.
        if (m_Scratch.Parts.size() < kMaxSurfaceParts)
        {
            m_Scratch.Parts.emplace_back();
            m_InPart = true;
        }
        else if (!m_PartsCut)
        {
            m_PartsCut = true;
            core::CLog::GetInstance().Print(kChannel, 3, "Surface \"%s\" has more than %zu parts; the rest are ignored",
                                            m_Scratch.Name.c_str(), kMaxSurfaceParts);
        }
    }
}

// Tries the flags in turn and returns after the first that fits, so names such as path and id,
// which occur in several elements, reach the right record.
void CCompiler::Attribute(XmlStackEntry* stack, int depth, std::string_view name, std::string_view value)
{
    if (m_InImageRecord && !m_Images.empty())
    {
        ResourceImageRecord& record = m_Images.back();
        if (name == "path")
        {
            record.Path().AssignN(1, value.data(), value.size());
            record.Path().UpdateHash(1);
            // This default stands for files that are not PVR and for PVR files whose header cannot
            // be read.
            record.Format = FormatArgb8888;
            if (value.find(".pvr") != std::string_view::npos)
            {
                uint8_t format = 0;
                if (ReadPvrInfo(value, nullptr, nullptr, &format))
                    record.Format = format;
            }
        }
        else if (name == "width")
            record.Width = static_cast<uint16_t>(std::clamp(ParseDecimal(value), 0L, 65535L));
        else if (name == "height")
            record.Height = static_cast<uint16_t>(std::clamp(ParseDecimal(value), 0L, 65535L));
        return;
    }
    if (m_InGroup && !m_Groups.empty() && NameIs(stack[depth], "group"))
    {
        ResourceGroupRecord& group = m_Groups.back();
        if (name == "id")
        {
            group.Id().AssignN(1, value.data(), value.size());
            group.Id().UpdateHash(1);
        }
        else if (name == "flags")
            group.Flags = value.find("load_on_demand") != std::string_view::npos ? 1 : 0;
        return;
    }
    if (m_InPart && !m_Scratch.Parts.empty())
    {
        Part& part = m_Scratch.Parts.back();
        // Signed, so a part may begin left of or above the texture; larger values are clamped to
        // the range of int16_t.
        const auto v = static_cast<int16_t>(std::clamp(ParseDecimal(value), -32768L, 32767L));
        if (name == "rect_x")
            part.X = v;
        else if (name == "rect_y")
            part.Y = v;
        else if (name == "rect_w")
            part.Width = v;
        else if (name == "rect_h")
            part.Height = v;
        return;
    }
    // Attributes of other elements nested in an image end here, so they cannot overwrite the
    // surface's own.
    if (!m_InSurface || !NameIs(stack[depth], "image"))
        return;
    if (name == "id")
        m_Scratch.Name.AssignN(value.data(), value.size());
    else if (name == "anim_type")
    {
        // An unknown name leaves the mode as it was. The mode starts at 0, and a surface with mode
        // 0 is not animated.
        const int mode = ParseAnimType(value);
        if (mode > 0)
            m_Scratch.Mode = static_cast<uint32_t>(mode);
    }
    else if (name == "cols")
        m_Scratch.Columns = static_cast<uint8_t>(ParseDecimal(value));
    else if (name == "rows")
        m_Scratch.Rows = static_cast<uint8_t>(ParseDecimal(value));
    else if (name == "frame_map" || name == "frame_delay")
    {
        const bool isMap = name == "frame_map";
        int16_t* out = isMap ? m_Scratch.Map : m_Scratch.Delays;
        // On -1 the array already holds the first kMaxFrames entries, so the list is kept and the
        // count is set to match.
        int count = ParseList(value, out);
        if (count < 0)
        {
            core::CLog::GetInstance().Print(kChannel, 3,
                                            "Surface \"%s\": more than %d entries in %s; the rest are ignored",
                                            m_Scratch.Name.c_str(), kMaxFrames, isMap ? "frame_map" : "frame_delay");
            count = kMaxFrames;
        }
        // Places past the list go back to -1, the end mark FinishImage looks for.
        for (int i = count; i < kMaxFrames; ++i)
            out[i] = -1;
        (isMap ? m_Scratch.MapCount : m_Scratch.DelayCount) = count;
    }
    else if (name == "path")
        m_Scratch.Path.assign(value);
}

// Searches from the front, so of several images with the same path the first declared is found;
// the stable sort in End keeps it ahead. The pointer holds until m_Images next changes.
ResourceImageRecord* CCompiler::FindImage(std::string_view path)
{
    for (ResourceImageRecord& record : m_Images)
        if (std::string_view(static_cast<const char*>(record.Path().RawChars()), record.Path().Length()) == path)
            return &record;
    return nullptr;
}

void CCompiler::End(XmlStackEntry* stack, int depth)
{
    const XmlStackEntry& element = stack[depth];
    m_InImageRecord = m_InGroup = m_InPart = false;
    if (NameIs(element, "group"))
    {
        if (!m_GroupStack.empty())
            m_GroupStack.pop_back();
    }
    else if (NameIs(element, "surfaces"))
        std::stable_sort(m_Images.begin(), m_Images.end(),
                         [](const ResourceImageRecord& a, const ResourceImageRecord& b) {
                             return a.Path().Compare(1, b.Path()) < 0;
                         });
    else if (NameIs(element, "image") && m_InSurface)
    {
        m_InSurface = false;
        // Waits for the end tag because the result depends on attributes in any order and on the
        // nested parts.
        FinishImage();
    }
}

// Works in steps: image and cell size, frame rectangles, delays, frame map, then the record. Only
// an undeclared path drops the surface; an unreadable file still leaves one of size 0.
void CCompiler::FinishImage()
{
    auto& log = core::CLog::GetInstance();
    ScratchSurface& s = m_Scratch;
    // Storing just surfaces whose path is found here is what lets Layout use its own lookup
    // without a null check.
    ResourceImageRecord* record = FindImage(s.Path);
    if (!record)
    {
        log.Print(kChannel, 3, "Surface \"%s\" names no declared image: \"%s\"", s.Name.c_str(), s.Path.c_str());
        return;
    }
    // The first part decides for the whole list: if it has no area, the parts are ignored and the
    // grid is used.
    const bool hasParts = !s.Parts.empty() && s.Parts[0].Width != 0 && s.Parts[0].Height != 0;
    // With parts, the declared image size stands and the file is not measured here; otherwise the
    // measured size replaces it below.
    unsigned textureWidth = record->Width;
    unsigned textureHeight = record->Height;
    // A grid of no columns or rows is one cell wide or high.
    const int columns = s.Columns > 0 ? s.Columns : 1;
    const int rows = s.Rows > 0 ? s.Rows : 1;
    uint16_t width = 0;
    uint16_t height = 0;
    if (hasParts)
    {
        width = static_cast<uint16_t>(s.Parts[0].Width);
        height = static_cast<uint16_t>(s.Parts[0].Height);
    }
    else
    {
        const char* path = static_cast<const char*>(record->Path().RawChars());
        uint32_t w = 0;
        uint32_t h = 0;
        uint8_t format = FormatArgb8888;
        // PVR files have their own reader, which also gives the format; other images report just a
        // size and stay FormatArgb8888.
        const bool read =
            std::strstr(path, ".pvr") ? ReadPvrInfo(path, &w, &h, &format) : misc::imagelib::GetImageSize(path, w, h);
        // The size fields are 16 bits wide, so a larger image counts as a failure too. In that
        // case a PVR format that could be read is kept.
        if (!read || w > 0xFFFF || h > 0xFFFF)
        {
            log.Print(kChannel, 3, "Cannot load surface dimensions: \"%s\"", path);
            w = h = 0;
            if (!read)
                format = FormatArgb8888;
        }
        record->Width = static_cast<uint16_t>(w);
        record->Height = static_cast<uint16_t>(h);
        record->Format = format;
        record->Flags = std::strstr(path, "!nearest") ? 0x10 : 0;
        textureWidth = w;
        textureHeight = h;
        // Rounded down to whole pixels: 100 pixels in 3 columns give 33, with one pixel left over.
        width = static_cast<uint16_t>(w / unsigned(columns));
        height = static_cast<uint16_t>(h / unsigned(rows));
    }

    int frames = columns * rows;
    // delays and map have kMaxFrames places, so the count must be limited before the loops below
    // fill them.
    if (frames > kMaxFrames)
    {
        log.Print(kChannel, 3, "Surface \"%s\" has %d frames; only %d are kept", s.Name.c_str(), frames, kMaxFrames);
        frames = kMaxFrames;
    }
    // A single frame or a missing mode makes the surface still, whatever delays and map were
    // declared.
    const bool animated = frames >= 2 && s.Mode != 0;

    // Frame rectangles: the parts, else the grid cells (one cell when still).
    std::vector<FrameRect> rects;
    // A size of 0, as an unreadable file leaves it, gives 0 instead of a division by zero.
    // Otherwise 64 pixels of 256 give 0.25.
    auto toUv = [](long pixels, unsigned size) { return size ? static_cast<float>(pixels) / float(size) : 0.0f; };
    if (hasParts)
        for (const Part& p : s.Parts)
            rects.push_back({toUv(p.X, textureWidth), toUv(p.Y, textureHeight), toUv(long(p.X) + p.Width, textureWidth),
                             toUv(long(p.Y) + p.Height, textureHeight)});
    else if (animated)
    {
        // Rounded down in the same way as width and height above, so a rectangle covers exactly
        // the size the record states.
        const long cellWidth = textureWidth / unsigned(columns);
        const long cellHeight = textureHeight / unsigned(rows);
        for (int i = 0; i < frames; ++i)
        {
            // Frames run along a row first: with 4 columns, frame 6 lies in column 2 of row 1.
            const long c = i % columns;
            const long r = i / columns;
            rects.push_back({toUv(c * cellWidth, textureWidth), toUv(r * cellHeight, textureHeight),
                             toUv((c + 1) * cellWidth, textureWidth), toUv((r + 1) * cellHeight, textureHeight)});
        }
    }
    else
        rects.push_back({0.0f, 0.0f, 1.0f, 1.0f});

    int16_t delays[kMaxFrames];
    int8_t map[kMaxFrames];
    // A still surface keeps these values: one frame with delay 0 and a map of one entry that shows
    // it.
    int delayCount = 1;
    int mapCount = 1;
    delays[0] = 0;
    map[0] = 0;
    if (animated)
    {
        delayCount = frames;
        int16_t last = 0;
        // Once the list ends or holds -1, the last delay is repeated: "100,50" over 4 frames gives
        // 100, 50, 50, 50. Without a list the delays are 0.
        bool listGoing = true;
        for (int i = 0; i < frames; ++i)
        {
            if (listGoing && i < s.DelayCount && s.Delays[i] != -1)
                last = s.Delays[i];
            else
                listGoing = false;
            delays[i] = last;
        }
        mapCount = 0;
        bool mapCut = false;
        // Keeps entries within the size of map; what does not fit is dropped and reported once,
        // after the map is built.
        auto add = [&](int frame) {
            if (mapCount < kMaxFrames)
                map[mapCount++] = static_cast<int8_t>(frame);
            else
                mapCut = true;
        };
        if (s.MapCount > 0)
        {
            // A declared map takes precedence over the mode. A frame number out of range becomes
            // 0, so that delays[map[i]] below stays within the filled entries.
            for (int i = 0; i < s.MapCount && s.Map[i] != -1; ++i)
                add(s.Map[i] >= 0 && s.Map[i] < frames ? s.Map[i] : 0);
        }
        else if (s.Mode == AnimBackwardLoop)
            for (int i = frames - 1; i >= 0; --i)
                add(i);
        else if (s.Mode == AnimPingPong && frames >= 3)
        {
            // The way back leaves out both end frames, so they do not play twice in a row when the
            // map repeats: 4 frames give 0 1 2 3 2 1. Two frames have nothing between the ends, so
            // they take the plain order below.
            for (int i = 0; i < frames; ++i)
                add(i);
            for (int i = frames - 2; i >= 1; --i)
                add(i);
        }
        else if (s.Mode == AnimBackwardPingPong && frames >= 3)
        {
            // The same path from the far end: 4 frames give 3 2 1 0 1 2.
            for (int i = frames - 1; i >= 0; --i)
                add(i);
            for (int i = 1; i <= frames - 2; ++i)
                add(i);
        }
        else
            for (int i = 0; i < frames; ++i)
                add(i);
        // A declared map that begins with -1 ends up here; one entry is needed for a frame to
        // show.
        if (mapCount == 0)
            add(0);
        // Generated ping-pong maps of more than 17 frames would not fit.
        if (mapCut)
            log.Print(kChannel, 3, "Surface \"%s\": frame map cut to %d entries", s.Name.c_str(), kMaxFrames);
    }

    FinishedSurface finished;
    // The record's length depends on the number of rectangles, so it is built in a zeroed byte
    // buffer of that size. GroupOffset, ImageOffset and Flags stay 0 until Layout.
    finished.Info.assign(SurfaceInfo::ByteSize(static_cast<unsigned>(rects.size())), 0);
    auto* info = reinterpret_cast<SurfaceInfo*>(finished.Info.data());
    CFixedString::CreateAt(info->NameBytes, 1, 88);
    info->Name().AssignN(1, s.Name.RawChars(), s.Name.Length());
    info->Name().UpdateHash(1);
    info->AnimMode = s.Mode;
    info->Width = width;
    info->Height = height;
    // Unused places hold -1, so they cannot be taken for frame 0 or a delay of 0.
    std::fill(std::begin(info->FrameDelays), std::end(info->FrameDelays), int16_t(-1));
    std::fill(std::begin(info->FrameMap), std::end(info->FrameMap), int8_t(-1));
    std::copy(delays, delays + delayCount, info->FrameDelays);
    std::copy(map, map + mapCount, info->FrameMap);
    // Stored as declared: a 0 stays 0 here, although the calculations above used 1.
    info->Columns = static_cast<uint8_t>(s.Columns);
    info->Rows = static_cast<uint8_t>(s.Rows);
    info->FrameCount = static_cast<uint8_t>(delayCount);
    info->FrameMapLength = static_cast<uint8_t>(mapCount);
    // Summed over the map and not over the frames, so a repeated frame counts each time: delays
    // 100, 50, 50, 50 with map 0 1 2 3 2 1 make 350.
    int32_t total = 0;
    for (int i = 0; i < mapCount; ++i)
        total += delays[map[i]];
    info->TotalLength = static_cast<int16_t>(total);
    info->RectCount = static_cast<uint16_t>(rects.size());
    std::copy(rects.begin(), rects.end(), info->Rects());
    finished.Group = s.Group;
    finished.Path = s.Path;
    // A later surface of the same name replaces the earlier one.
    m_Surfaces.insert_or_assign(s.Name, std::move(finished));
}

// Writes header, images, groups, surface table and the surfaces' infos back to back. The sizes are
// summed first, so a block over the limit is refused before image is touched.
bool CCompiler::Layout(std::vector<uint8_t>& image)
{
    const size_t groupsAt = core::kTexHeaderBytes + m_Images.size() * sizeof(ResourceImageRecord);
    const size_t surfacesAt = groupsAt + m_Groups.size() * sizeof(ResourceGroupRecord);
    size_t total = surfacesAt + m_Surfaces.size() * sizeof(ResourceSurfaceRecord);
    for (const auto& [name, surface] : m_Surfaces)
        total += surface.Info.size();
    if (total > kMaxDeclarationImageBytes)
    {
        core::CLog::GetInstance().Print(kChannel, 3, "Surface declarations need %zu bytes, more than %zu", total,
                                        kMaxDeclarationImageBytes);
        return false;
    }
    // Offset 0 can stand for no group, because the header lies there.
    auto groupOffset = [&](int index) {
        return index < 0 ? 0u : uint32_t(groupsAt + size_t(index) * sizeof(ResourceGroupRecord));
    };

    image.assign(total, 0);
    const core::ResourceImageHeader header{core::kTexMagic, uint32_t(m_Images.size()), uint32_t(m_Groups.size()),
                                           uint32_t(m_Surfaces.size())};
    std::memcpy(image.data(), &header, sizeof header);
    if (!m_Images.empty())
        std::memcpy(image.data() + core::kTexHeaderBytes, m_Images.data(),
                    m_Images.size() * sizeof(ResourceImageRecord));
    for (size_t i = 0; i < m_Groups.size(); ++i)
    {
        // The parent's offset goes into a copy; m_Groups keeps its records as parsed.
        ResourceGroupRecord group = m_Groups[i];
        group.ParentOffset = groupOffset(m_GroupParents[i]);
        std::memcpy(image.data() + groupsAt + i * sizeof group, &group, sizeof group);
    }
    // Starts right behind the surface table and moves on by the length of each info, which differs
    // from surface to surface.
    size_t infoAt = surfacesAt + m_Surfaces.size() * sizeof(ResourceSurfaceRecord);
    size_t index = 0;
    for (auto& [name, surface] : m_Surfaces)
    {
        auto* info = reinterpret_cast<SurfaceInfo*>(surface.Info.data());
        info->GroupOffset = groupOffset(surface.Group);
        // Taken from the group directly around the surface; the flags of outer groups are not
        // added.
        info->Flags = surface.Group >= 0 ? m_Groups[size_t(surface.Group)].Flags : 0;
        const ResourceImageRecord* record = FindImage(surface.Path);
        // The image table was copied in the order of m_Images, so the index there gives the
        // position in the block.
        info->ImageOffset =
            uint32_t(core::kTexHeaderBytes + size_t(record - m_Images.data()) * sizeof(ResourceImageRecord));
        ResourceSurfaceRecord entry{};
        CFixedString::CreateAt(entry.NameBytes, 1, 88);
        entry.Name().AssignN(1, name.RawChars(), name.Length());
        entry.Name().UpdateHash(1);
        entry.InfoOffset = uint32_t(infoAt);
        entry.GroupOffset = info->GroupOffset;
        std::memcpy(image.data() + surfacesAt + index * sizeof entry, &entry, sizeof entry);
        // Has to follow the assignments to info above, since the copy in the block is not changed
        // afterwards.
        std::memcpy(image.data() + infoAt, surface.Info.data(), surface.Info.size());
        infoAt += surface.Info.size();
        ++index;
    }
    return true;
}

// Layout needs the complete declarations, so a failed parse ends here and what was collected goes
// away with the compiler.
bool CCompiler::Run(const char* xml, size_t size, std::vector<uint8_t>& image)
{
    if (!core::ParseXml(xml, size, this, OnStart, OnAttribute, nullptr, OnEnd, nullptr))
        return false;
    return Layout(image);
}

} // namespace

// Returns false for XML that cannot be parsed or a block over the size limit, and image then keeps
// its old content. A new compiler for each call means nothing carries over.
bool CompileSurfaceDeclarations(const char* xml, size_t size, std::vector<uint8_t>& image)
{
    CCompiler compiler;
    return compiler.Run(xml, size, image);
}

} // namespace mw::graphics
