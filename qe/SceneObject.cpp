/*
 * Gives scene objects their identity, saved state, drawing and creation. Id, guid and hint are
 * read from the quest image at each call, so the image must outlive the objects, while flags,
 * alpha and depth live in the object. CreateSceneObject picks the class from a record's type code.
 * WriteState and ReadState define the common part of the saved state, and CheckObjectState walks
 * the same bytes without changing anything, so the three must be changed together.
 */
#include "qe/SceneObject.h"

#include <cmath>

#include "graphics/Renderer.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/PlacedObject.h"
#include "qe/QuestImage.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "qe/VideoObject.h"

namespace qe
{
namespace
{

const mw::core::CFixedString88& EmptyName()
{
    // Static, because the getters return references that must outlive the call.
    static const mw::core::CFixedString88 empty;
    return empty;
}

} // namespace

CSceneObject::CSceneObject(CScene* scene, const uint8_t* record)
    : m_StateFlags(record ? uint16_t(ReadU32(record + field::kObjectFlags)) : 0), m_Scene(scene), m_Record(record)
{
}

const mw::core::CFixedString& CSceneObject::GetId() const
{
    return m_Record ? ReadName(m_Record) : EmptyName();
}

uint64_t CSceneObject::GetGuid() const
{
    return m_Record ? ReadU64(m_Record + field::kObjectGuid) : 0;
}

const mw::core::CFixedString& CSceneObject::GetCtype() const
{
    return m_Record ? ReadName(m_Record + field::kObjectCtype) : EmptyName();
}

const char* CSceneObject::GetHint() const
{
    // With length 0 the bytes after the header are not a hint and must not be handed out. A real
    // hint is returned without its length, so readers rely on a terminating zero in the image.
    if (!m_Record || ReadU32(m_Record + field::kObjectHintLength) == 0)
        return "";
    return reinterpret_cast<const char*>(m_Record + kObjectHeaderBytes);
}

mw::core::CFixedString88 CSceneObject::GetPath() const
{
    // Scene "hall" and object "door" give "hall/door"; without a scene the result is "/door".
    mw::core::CFixedString88 path;
    if (m_Scene)
        path.Append(m_Scene->GetId());
    path.AppendText("/");
    path.Append(GetId());
    return path;
}

void CSceneObject::WriteState(CStateWriter& writer, uint32_t extraBits) const
{
    writer.WriteInt64(GetGuid());
    // The flags fill the low 16 bits, so extra bits must lie above them, as kSavedPlayingBit does.
    writer.WriteUInt(uint32_t(m_StateFlags) | extraBits);
}

bool CSceneObject::ReadState(CStateReader& reader, uint32_t& word)
{
    if (reader.ReadInt64() != GetGuid() || reader.Failed())
        return false;
    word = reader.ReadUInt();
    if (reader.Failed())
        return false;
    // Assigned only after both reads succeeded. A word of 0x40000002 leaves flags 2, and the
    // caller finds the playing bit in the full word.
    m_StateFlags = uint16_t(word);
    return true;
}

void CSceneObject::SaveState(CStateWriter& writer) const
{
    WriteState(writer, 0);
}

bool CSceneObject::LoadState(CStateReader& reader)
{
    uint32_t word = 0;
    return ReadState(reader, word);
}

bool CSceneObject::OnClick(int, int)
{
    return false;
}

void CSceneObject::Draw(mw::graphics::CRenderer& renderer)
{
    // Push and pop keep the changed alpha from reaching whatever is drawn next.
    renderer.PushColor();
    if (m_Alpha > -1.0f)
    {
        const int k = int(m_Alpha * 255.0f);
        const mw::graphics::CColor current = renderer.GetColor();
        // A factor of 255 leaves red, green and blue unchanged. Alpha 0.5 gives k = 127, which
        // turns a current alpha of 200 into 99; fractions are cut off, not rounded.
        auto scaled = [](int component, int factor) { return int16_t(int(double(component) * factor / 255.0)); };
        mw::graphics::CColor color{scaled(current.r, 255), scaled(current.g, 255), scaled(current.b, 255),
                                   scaled(current.a, k)};
        color.Clamp();
        renderer.SetColor(color);
    }
    DrawSelf(renderer);
    renderer.PopColor();
}

std::unique_ptr<CSceneObject> CreateSceneObject(CScene* scene, const uint8_t*& cursor)
{
    const uint8_t* record = cursor;
    // Moved before the type is looked at, so the caller can go on to the next record even when
    // null is returned.
    cursor += ObjectRecordBytes(record);
    switch (ReadU32(record + field::kObjectType))
    {
    case ObjectTypeGroup: return std::make_unique<CGroupObject>(scene, record);
    case ObjectTypeArea: return std::make_unique<CAreaObject>(scene, record);
    case ObjectTypeImage: return std::make_unique<CImageObject>(scene, record);
    case ObjectTypeClip: return std::make_unique<CClipObject>(scene, record);
    case ObjectTypeVideo: return std::make_unique<CVideoObject>(scene, record);
    default: return nullptr;
    }
}

// The last four arguments are byte offsets from body, not values.
void CPlacedObject::ReadPlacement(const uint8_t* body, size_t centre, size_t size, size_t angle, size_t color)
{
    m_Centre = ReadPoint(body + centre);
    m_Size = ReadPoint(body + size);
    m_Angle = ReadF32(body + angle);
    m_Color = ReadColor(body + color);
}

bool CheckObjectState(const CSceneObject& object, CStateReader& reader)
{
    if (reader.ReadInt64() != object.GetGuid())
        return false;
    reader.ReadUInt();
    if (reader.Failed())
        return false;
    // Other kinds end after the guid and the state word; a kind that saves more needs its own
    // branch here, or the next object is read from the wrong place.
    if (object.GetKind() != KindGroup)
        return true;
    const auto& children = static_cast<const CGroupObject&>(object).GetChildren();
    if (reader.ReadUInt() != children.size() || reader.Failed())
        return false;
    for (const auto& child : children)
    {
        if (!CheckObjectState(*child, reader))
            return false;
    }
    return true;
}

mw::core::CPointF ToLocalPoint(float x, float y, mw::core::CPointF centre, float angle, mw::core::CPointF size)
{
    mw::core::CPointF d{x - centre.x, y - centre.y};
    if (std::fabs(angle) >= kMinAngle)
    {
        const float c = std::cos(-angle);
        const float s = std::sin(-angle);
        // Both components are computed from the old d before it is assigned. With centre (100,
        // 50), size (40, 20) and a quarter turn, the point (100, 60) has offset (0, 10), turns
        // back to (10, 0) and ends at (30, 10).
        d = {d.x * c - d.y * s, d.x * s + d.y * c};
    }
    return {d.x + size.x / 2.0f, d.y + size.y / 2.0f};
}

} // namespace qe
