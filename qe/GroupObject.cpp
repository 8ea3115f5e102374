/*
 * Makes a list of owned scene objects behave as a single one by forwarding calls to them. Changes
 * go to every child, while position, size and angle are read from the first one. Child order
 * carries meaning: hit tests and lookups run from the front, drawing runs from the back, and saved
 * state follows the list, so the order must be the same when saving and loading.
 */
#include "qe/GroupObject.h"

#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Placeholders.h"
#include "qe/QuestImage.h"
#include "qe/StateBuffer.h"
#include "qe/VideoObject.h"

namespace qe
{

CGroupObject::CGroupObject(CScene* scene, const uint8_t* record) : CSceneObject(scene, record)
{
    if (!record)
        return;
    const uint8_t* body = ObjectBody(record);
    const uint32_t count = ReadU32(body + field::kGroupChildCount);
    // The child records start right after the group's fixed part. The loop never moves the cursor
    // itself and relies on CreateSceneObject to step it past each record.
    const uint8_t* cursor = body + kGroupBodyBytes;
    m_Children.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        // A record that yields no object is skipped, so m_Children can hold fewer entries than the
        // record's count.
        if (auto child = CreateSceneObject(scene, cursor))
            m_Children.push_back(std::move(child));
    }
}

// A deep copy: each child is cloned, so the two groups share no child objects.
CGroupObject::CGroupObject(const CGroupObject& other) : CSceneObject(other)
{
    m_Children.reserve(other.m_Children.size());
    for (const auto& child : other.m_Children)
        m_Children.push_back(child->Clone());
}

std::unique_ptr<CSceneObject> CGroupObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CGroupObject(*this));
}

void CGroupObject::Update()
{
    for (const auto& child : m_Children)
        child->Update();
}

bool CGroupObject::HitTest(int x, int y)
{
    for (const auto& child : m_Children)
    {
        // Stricter than drawing: any state flag blocks the hit, while DrawSelf leaves out only
        // hidden or removed children.
        if (child->GetStateFlags() == 0 && child->HitTest(x, y))
            return true;
    }
    return false;
}

// Distances between children are not kept: children at (10,10) and (50,20) both end up at the new
// point. An area child ignores the call.
void CGroupObject::SetPosition(float x, float y)
{
    for (const auto& child : m_Children)
        child->SetPosition(x, y);
}

mw::core::CPointF CGroupObject::GetPosition() const
{
    return m_Children.empty() ? mw::core::CPointF{} : m_Children.front()->GetPosition();
}

mw::core::CPointF CGroupObject::GetSize() const
{
    return m_Children.empty() ? mw::core::CPointF{} : m_Children.front()->GetSize();
}

void CGroupObject::SetSize(float width, float height)
{
    for (const auto& child : m_Children)
        child->SetSize(width, height);
}

float CGroupObject::GetAngle() const
{
    return m_Children.empty() ? 0.0f : m_Children.front()->GetAngle();
}

void CGroupObject::SetAngle(float radians)
{
    for (const auto& child : m_Children)
        child->SetAngle(radians);
}

void CGroupObject::DrawSelf(mw::graphics::CRenderer& renderer)
{
    // Drawn back to front, so the first child ends up on top, matching the order in which HitTest
    // asks them.
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it)
    {
        if (!(*it)->HasStateFlag(StateHidden | StateRemoved))
            (*it)->Draw(renderer);
    }
}

size_t CGroupObject::GetStateSize() const
{
    // The 4 bytes are the child count that SaveState writes after the base state. A group holding
    // one empty group takes 2 * kStateBytes + 8.
    size_t size = kStateBytes + 4;
    for (const auto& child : m_Children)
        size += child->GetStateSize();
    return size;
}

void CGroupObject::SaveState(CStateWriter& writer) const
{
    CSceneObject::SaveState(writer);
    writer.WriteUInt(uint32_t(m_Children.size()));
    for (const auto& child : m_Children)
        child->SaveState(writer);
}

bool CGroupObject::LoadState(CStateReader& reader)
{
    if (!CSceneObject::LoadState(reader))
        return false;
    const uint32_t count = reader.ReadUInt();
    // Compared with the children actually built, not with the count in the record.
    if (reader.Failed() || count != m_Children.size())
        return false;
    for (const auto& child : m_Children)
    {
        // Failure stops the loop without undoing anything: the base state and the earlier children
        // keep what they have loaded.
        if (!child->LoadState(reader))
            return false;
    }
    return true;
}

// Looks at direct children only and does not search inside nested groups.
CSceneObject* CGroupObject::FindChild(const mw::core::CFixedString& id) const
{
    for (const auto& child : m_Children)
    {
        if (child->GetId().Equals(1, id))
            return child.get();
    }
    return nullptr;
}

CSceneObject* CGroupObject::GetFirstActiveChild() const
{
    for (const auto& child : m_Children)
    {
        if (child->GetStateFlags() == 0)
            return child.get();
    }
    return nullptr;
}

CAreaObject* CGroupObject::GetAreaObject(const mw::core::CFixedString& id) const
{
    // The id is matched before the kind, so when two children share an id, a later one of the
    // right kind is not found. The other typed lookups work the same way.
    return GetTypedOrReport<CAreaObject>(FindChild(id), m_Scene, id, GetId());
}

CClipObject* CGroupObject::GetClipObject(const mw::core::CFixedString& id) const
{
    return GetTypedOrReport<CClipObject>(FindChild(id), m_Scene, id, GetId());
}

CImageObject* CGroupObject::GetImageObject(const mw::core::CFixedString& id) const
{
    return GetTypedOrReport<CImageObject>(FindChild(id), m_Scene, id, GetId());
}

bool CGroupObject::TryGetAreaObject(const mw::core::CFixedString& id, CAreaObject*& out) const
{
    return LookUpTyped(FindChild(id), m_Scene, out);
}

bool CGroupObject::TryGetClipObject(const mw::core::CFixedString& id, CClipObject*& out) const
{
    return LookUpTyped(FindChild(id), m_Scene, out);
}

bool CGroupObject::TryGetImageObject(const mw::core::CFixedString& id, CImageObject*& out) const
{
    return LookUpTyped(FindChild(id), m_Scene, out);
}

bool CGroupObject::TryGetVideoObject(const mw::core::CFixedString& id, CVideoObject*& out) const
{
    return LookUpTyped(FindChild(id), m_Scene, out);
}

} // namespace qe
