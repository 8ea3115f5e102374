#pragma once

#include <memory>
#include <vector>

#include "qe/SceneObject.h"

namespace qe
{

class CAreaObject;
class CClipObject;
class CImageObject;
class CVideoObject;

// A group of scene objects of any kind (groups included) that act as one:
// it is hit where an active child is hit, drawn as its visible children from
// the last to the first, moved, resized and turned as a whole. The children
// belong to the group's scene but not to its object list.
class CGroupObject : public CSceneObject
{
public:
    static constexpr int kKind = KindGroup;

    // record: the header of a group record (its children are built from the
    // records that follow the body head), or null for an empty group.
    CGroupObject(CScene* scene, const uint8_t* record);

    void Update() override;
    // True when a child whose state flags are all clear is hit.
    bool HitTest(int x, int y) override;
    int GetKind() const override { return kKind; }
    std::unique_ptr<CSceneObject> Clone() const override;
    // Every child goes to the same point.
    void SetPosition(float x, float y) override;
    // The first child's; (0, 0) without children.
    mw::core::CPointF GetPosition() const override;
    mw::core::CPointF GetSize() const override;
    void SetSize(float width, float height) override;
    float GetAngle() const override;
    void SetAngle(float radians) override;
    // The base state, the child count, then every child's state.
    void SaveState(CStateWriter& writer) const override;
    // Fails when the guid or the child count differ, or a child fails.
    bool LoadState(CStateReader& reader) override;
    void DrawSelf(mw::graphics::CRenderer& renderer) override;
    size_t GetStateSize() const override;

    const std::vector<std::unique_ptr<CSceneObject>>& GetChildren() const { return m_Children; }
    size_t GetChildCount() const { return m_Children.size(); }
    // The first child of that id, or null.
    CSceneObject* FindChild(const mw::core::CFixedString& id) const;
    // The first child whose state flags are all clear, or null.
    CSceneObject* GetFirstActiveChild() const;

    // The child of that id and kind; otherwise an "Error" report naming the
    // id, the kind and this group, and the quest's placeholder of the kind.
    CAreaObject* GetAreaObject(const mw::core::CFixedString& id) const;
    CClipObject* GetClipObject(const mw::core::CFixedString& id) const;
    CImageObject* GetImageObject(const mw::core::CFixedString& id) const;
    // As above without the report: false and the placeholder when missing.
    bool TryGetAreaObject(const mw::core::CFixedString& id, CAreaObject*& out) const;
    bool TryGetClipObject(const mw::core::CFixedString& id, CClipObject*& out) const;
    bool TryGetImageObject(const mw::core::CFixedString& id, CImageObject*& out) const;
    bool TryGetVideoObject(const mw::core::CFixedString& id, CVideoObject*& out) const;

private:
    CGroupObject(const CGroupObject& other);

    // In record order; owned.
    std::vector<std::unique_ptr<CSceneObject>> m_Children;
};

} // namespace qe
