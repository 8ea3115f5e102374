#pragma once

#include <memory>

#include "core/FixedString.h"
#include "qe/SceneObject.h"

namespace qe
{

class CAreaObject;
class CClipObject;
class CGroupObject;
class CImageObject;
class CVideoObject;

// One plain object of each kind (no record: empty id, guid 0, no surface,
// clip, player, points or children) that typed lookups hand out when the
// asked object is missing or of another kind, so that a script or a game
// part with wrong data keeps running. They belong to no scene's object list:
// nothing draws, updates or clicks them.
class CPlaceholderObjects
{
public:
    // scene: the scene they stand in (their path's scene); may be null.
    explicit CPlaceholderObjects(CScene* scene);
    ~CPlaceholderObjects();
    CPlaceholderObjects(const CPlaceholderObjects&) = delete;
    CPlaceholderObjects& operator=(const CPlaceholderObjects&) = delete;

    CImageObject* GetImage() const { return m_Image.get(); }
    CClipObject* GetClip() const { return m_Clip.get(); }
    CVideoObject* GetVideo() const { return m_Video.get(); }
    CAreaObject* GetArea() const { return m_Area.get(); }
    CGroupObject* GetGroup() const { return m_Group.get(); }
    // The placeholder of a run-time kind (KindArea ... KindVideo), or null.
    CSceneObject* Get(int kind) const;

private:
    std::unique_ptr<CImageObject> m_Image;
    std::unique_ptr<CClipObject> m_Clip;
    std::unique_ptr<CVideoObject> m_Video;
    std::unique_ptr<CAreaObject> m_Area;
    std::unique_ptr<CGroupObject> m_Group;
};

// The typed lookups of scenes and groups: found is what an id lookup gave
// (may be null); owner is the scene the object was looked for in (its quest
// hands out the placeholders). True and found as T when it is of T's kind;
// else false and the placeholder of T's kind (null only for an object that
// belongs to no quest).
CSceneObject* GetPlaceholder(const CScene* owner, int kind);
template <typename T>
bool LookUpTyped(CSceneObject* found, const CScene* owner, T*& out)
{
    if (found && found->GetKind() == T::kKind)
    {
        out = static_cast<T*>(found);
        return true;
    }
    out = static_cast<T*>(GetPlaceholder(owner, T::kKind));
    return false;
}

// The "Error" report of a failed typed lookup: the asked id, the kind's name
// ("Area", "Clip", "Group", "Image", "Video") and the id of the place that
// was searched (a scene, or a group).
void ReportMissingObject(const mw::core::CFixedString& id, int kind, const mw::core::CFixedString& place);

// LookUpTyped, with the report when it fails.
template <typename T>
T* GetTypedOrReport(CSceneObject* found, const CScene* owner, const mw::core::CFixedString& id,
                    const mw::core::CFixedString& place)
{
    T* out = nullptr;
    if (!LookUpTyped(found, owner, out))
        ReportMissingObject(id, T::kKind, place);
    return out;
}

} // namespace qe
