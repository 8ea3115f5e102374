#include "qe/Placeholders.h"

#include "core/Log.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/VideoObject.h"

namespace qe
{

CPlaceholderObjects::CPlaceholderObjects(CScene* scene)
    : m_Image(std::make_unique<CImageObject>(scene, nullptr)), m_Clip(std::make_unique<CClipObject>(scene, nullptr)),
      m_Video(std::make_unique<CVideoObject>(scene, nullptr)), m_Area(std::make_unique<CAreaObject>(scene, nullptr)),
      m_Group(std::make_unique<CGroupObject>(scene, nullptr))
{
}

// Defined here because the header only forward-declares the object classes, and unique_ptr needs
// the complete types to destroy them.
CPlaceholderObjects::~CPlaceholderObjects() = default;

CSceneObject* CPlaceholderObjects::Get(int kind) const
{
    switch (kind)
    {
    case KindArea: return m_Area.get();
    case KindGroup: return m_Group.get();
    case KindImage: return m_Image.get();
    case KindClip: return m_Clip.get();
    case KindVideo: return m_Video.get();
    default: return nullptr;
    }
}

CSceneObject* GetPlaceholder(const CScene* owner, int kind)
{
    const CQuest* quest = owner ? owner->GetQuest() : nullptr;
    // Null while the quest has no placeholders yet, as during the early part of CQuest::Build.
    return quest && quest->GetPlaceholders() ? quest->GetPlaceholders()->Get(kind) : nullptr;
}

void ReportMissingObject(const mw::core::CFixedString& id, int kind, const mw::core::CFixedString& place)
{
    // Indexed by the run-time kind, so the order must follow the kind values 0 to 4; other values
    // print an empty type.
    static const char* const kNames[] = {"Area", "Group", "Image", "Clip", "Video"};
    mw::core::ShowMessageFormat("Error", "Can't find object or object has different type.\nId: '%s'  Type: '%s'  Scene: '%s'.",
                                static_cast<const char*>(id.RawChars()), kind >= 0 && kind <= 4 ? kNames[kind] : "",
                                static_cast<const char*>(place.RawChars()));
}

} // namespace qe
