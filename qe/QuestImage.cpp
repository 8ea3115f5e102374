/*
 * Checks a quest image before it is read in place, and also turns guid text into numbers and
 * object headers into record sizes. The check descends from quests to scenes to objects, handing
 * each level the end of the enclosing record as its limit, and the children must end exactly
 * there. The first fault stops the descent and leaves its message for the caller.
 * ObjectRecordBytes tests no bounds itself, so it may run only on an image that passed.
 */
#include "qe/QuestImage.h"

namespace qe
{
namespace
{

// Digit value of one guid character.
uint64_t GuidDigit(char c)
{
    if (c >= '/' && c <= '9')
        return uint64_t(c - 47);
    if (c >= 'A' && c <= 'Z')
        return uint64_t(c - 54);
    if (c >= 'a' && c <= 'z')
        return uint64_t(c - 60);
    // An unknown character counts as 0, just like '/', so a mistyped guid is not reported and may
    // equal another one.
    return c == '+' ? 63 : 0;
}

// The checks of one image; every walk is bounded by the end it is given.
class CImageChecker
{
public:
    CImageChecker(const uint8_t* image, size_t size) : m_Image(image), m_Size(size) {}

    bool Check()
    {
        // The size is tested first, so a null image of size 0 is refused without being read.
        // Exactly 4 bytes with the right magic pass as an image without quests.
        if (m_Size < kImageHeaderBytes || ReadU32(m_Image) != kQuestMagic)
            return Fail("the magic is not \"QST\" version 2");
        size_t at = kImageHeaderBytes;
        while (at < m_Size)
        {
            if (!CheckQuest(at))
                return false;
            // CheckQuest has proved this size to be at least 104 and inside the image, so the walk
            // moves forward and ends exactly at m_Size.
            at += ReadU32(m_Image + at + field::kQuestRecordSize);
        }
        return true;
    }

    const char* Reason() const { return m_Reason; }

private:
    bool Fail(const char* reason)
    {
        // Only the pointer is kept. The callers pass string literals, so the reason outlives the
        // checker.
        m_Reason = reason;
        return false;
    }

    // Whether [at, at + bytes) lies inside [at, end).
    static bool Fits(size_t at, size_t bytes, size_t end) { return at <= end && bytes <= end - at; }

    // Reads all 96 bytes of the name without a bounds test, so callers must first have checked
    // that the enclosing record or body fits.
    bool CheckName(size_t at, const char* reason)
    {
        if (!mw::core::CFixedString::IsValidInImage(m_Image + at, kNameBytes, 1, kNameCapacity, true))
            return Fail(reason);
        return true;
    }

    bool CheckQuest(size_t at)
    {
        if (!Fits(at, kQuestRecordBytes, m_Size))
            return Fail("a quest record is cut off");
        const uint32_t recordSize = ReadU32(m_Image + at + field::kQuestRecordSize);
        // Fits compares with the space left instead of adding, so a huge stored size cannot wrap
        // around. A size of 0 would keep the walk in Check from advancing.
        if (recordSize < kQuestRecordBytes || !Fits(at, recordSize, m_Size))
            return Fail("a quest record size is out of range");
        if (!CheckName(at, "a quest id is not a sound fixed string"))
            return false;
        const size_t end = at + recordSize;
        const uint32_t sceneCount = ReadU32(m_Image + at + field::kQuestSceneCount);
        size_t scene = at + kQuestRecordBytes;
        // A wrong count cannot run past the record. With a record of 244 bytes (104 + one scene of
        // 140), a count of 2 fails on the second scene, and a count of 0 fails the fill test
        // below.
        for (uint32_t i = 0; i < sceneCount; ++i)
        {
            if (!CheckScene(scene, end))
                return false;
            scene += ReadU32(m_Image + scene + field::kSceneRecordSize);
        }
        if (scene != end)
            return Fail("a quest's scenes do not fill its record");
        return true;
    }

    bool CheckScene(size_t at, size_t end)
    {
        if (!Fits(at, kSceneRecordBytes, end))
            return Fail("a scene record is cut off");
        const uint32_t recordSize = ReadU32(m_Image + at + field::kSceneRecordSize);
        if (recordSize < kSceneRecordBytes || !Fits(at, recordSize, end))
            return Fail("a scene record size is out of range");
        if (!CheckName(at, "a scene id is not a sound fixed string"))
            return false;
        const size_t sceneEnd = at + recordSize;
        size_t object = at + kSceneRecordBytes;
        if (!CheckObjects(object, ReadU32(m_Image + at + field::kSceneObjectCount), sceneEnd, 1))
            return false;
        if (object != sceneEnd)
            return Fail("a scene's objects do not fill its record");
        return true;
    }

    // Checks count object records from at, which is moved past them.
    bool CheckObjects(size_t& at, uint32_t count, size_t end, int depth)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!CheckObject(at, end, depth))
                return false;
        }
        return true;
    }

    // Moves at past the record only on success. The header must fit before its names and lengths
    // are read, and the hint length must be checked before the body can be located.
    bool CheckObject(size_t& at, size_t end, int depth)
    {
        if (!Fits(at, kObjectHeaderBytes, end))
            return Fail("an object header is cut off");
        const uint8_t* header = m_Image + at;
        if (!CheckName(at, "an object id is not a sound fixed string") ||
            !CheckName(at + field::kObjectCtype, "an object ctype is not a sound fixed string"))
            return false;
        const uint32_t hintLength = ReadU32(header + field::kObjectHintLength);
        // Lengths are multiples of 4, so a 5-character hint with its zero needs at least 8 stored
        // bytes.
        if (hintLength % 4 != 0 || !Fits(at + kObjectHeaderBytes, hintLength, end))
            return Fail("an object hint length is out of range");
        // A final zero is enough to stop a string read inside the hint. Without the length test,
        // an empty hint would look at byte 211, which belongs to the type code.
        if (hintLength > 0 && header[kObjectHeaderBytes + hintLength - 1] != 0)
            return Fail("an object hint is not terminated");
        const size_t body = at + kObjectHeaderBytes + hintLength;
        switch (ReadU32(header + field::kObjectType))
        {
        case ObjectTypeOther: at = body; return true;
        case ObjectTypeGroup: return CheckGroup(at, body, end, depth);
        case ObjectTypeArea: return CheckArea(at, body, end);
        case ObjectTypeImage: return CheckBody(at, body, kImageBodyBytes, end, {field::kImageId});
        case ObjectTypeClip: return CheckBody(at, body, kClipBodyBytes, end, {field::kClipId});
        case ObjectTypeVideo:
            return CheckBody(at, body, kVideoBodyBytes, end, {field::kVideoId, field::kVideoAlphaId});
        default: return Fail("an object has an unknown type code");
        }
    }

    bool CheckGroup(size_t& at, size_t body, size_t end, int depth)
    {
        // A scene's objects start at depth 1, so the deepest group accepted is at 31 and its
        // children at 32 cannot be groups. This bounds the recursion between CheckObjects and
        // CheckGroup.
        if (depth >= kMaxObjectNesting)
            return Fail("groups are nested too deep");
        if (!Fits(body, kGroupBodyBytes, end))
            return Fail("a group body is cut off");
        // The stored size includes these 8 bytes: a group with one hintless object of type 0
        // stores 8 + 212 = 220.
        const uint32_t bodySize = ReadU32(m_Image + body + field::kGroupBodySize);
        if (bodySize < kGroupBodyBytes || !Fits(body, bodySize, end))
            return Fail("a group body size is out of range");
        const size_t groupEnd = body + bodySize;
        size_t child = body + kGroupBodyBytes;
        if (!CheckObjects(child, ReadU32(m_Image + body + field::kGroupChildCount), groupEnd, depth + 1))
            return false;
        if (child != groupEnd)
            return Fail("a group's children do not fill its body");
        at = groupEnd;
        return true;
    }

    bool CheckArea(size_t& at, size_t body, size_t end)
    {
        if (!Fits(body, kAreaBodyBytes, end))
            return Fail("an area body is cut off");
        const uint64_t points = ReadU32(m_Image + body + field::kAreaPointCount);
        // The product is 64-bit, but the cast may cut it where size_t has 32 bits: 0x20000000
        // points make 2^32 bytes, which would become 0. The second test catches that, and refuses
        // no area that fits, since end counts from the image start.
        if (!Fits(body + kAreaBodyBytes, size_t(points * 8), end) || points * 8 > end)
            return Fail("an area's points are cut off");
        at = body + kAreaBodyBytes + size_t(points * 8);
        return true;
    }

    bool CheckBody(size_t& at, size_t body, size_t bytes, size_t end, std::initializer_list<size_t> names)
    {
        if (!Fits(body, bytes, end))
            return Fail("an object body is cut off");
        for (size_t name : names)
        {
            if (!CheckName(body + name, "an object's resource name is not a sound fixed string"))
                return false;
        }
        at = body + bytes;
        return true;
    }

    const uint8_t* m_Image;
    size_t m_Size;
    const char* m_Reason = nullptr;
};

} // namespace

uint64_t ParseGuidText(std::string_view text)
{
    uint64_t guid = 0;
    // Stops after 11 characters, because a shift of 64 or more is undefined. The eleventh is
    // shifted by 60 and keeps only its low 4 bits. "1A" gives 2 + 11 * 64 = 706.
    for (size_t i = 0; i < text.size() && 6 * i < 64; ++i)
        guid |= GuidDigit(text[i]) << (6 * i);
    return guid;
}

size_t ObjectRecordBytes(const uint8_t* header)
{
    const uint8_t* body = ObjectBody(header);
    const size_t head = size_t(body - header);
    switch (ReadU32(header + field::kObjectType))
    {
    // The stored size already covers all descendants, so no recursion is needed.
    case ObjectTypeGroup: return head + ReadU32(body + field::kGroupBodySize);
    // An area with 3 points and no hint takes 212 + 24 + 24 = 260 bytes.
    case ObjectTypeArea: return head + kAreaBodyBytes + 8 * size_t(ReadU32(body + field::kAreaPointCount));
    case ObjectTypeImage: return head + kImageBodyBytes;
    case ObjectTypeClip: return head + kClipBodyBytes;
    case ObjectTypeVideo: return head + kVideoBodyBytes;
    default: return head;
    }
}

bool ValidateQuestImage(const uint8_t* image, size_t size, const char** reason)
{
    CImageChecker checker(image, size);
    const bool sound = checker.Check();
    // On success the caller's reason is left untouched, so it has to be set beforehand if it is
    // read either way.
    if (!sound && reason)
        *reason = checker.Reason();
    return sound;
}

} // namespace qe
