/*
 * Resolves a textual object path by choosing the scene first, then looking up in it either a plain
 * object or a group's child.
 */
#include "qe/scripts/CommandBase.h"

#include <string_view>

#include "qe/GroupObject.h"
#include "qe/Quest.h"
#include "qe/Scene.h"

namespace qe::scripts
{

CSceneObject* CCommandBase::FindObject(const char* text) const
{
    if (!text || !m_Scene)
        return nullptr;
    using Id = mw::core::CFixedString88;
    const CScene* scene = m_Scene;
    std::string_view rest(text);
    // The slash is cut before the dot is sought, so "a.b/box.lid" gives scene "a.b", group "box"
    // and child "lid".
    if (const size_t slash = rest.find('/'); slash != std::string_view::npos)
    {
        const CQuest* quest = m_Scene->GetQuest();
        scene = quest ? quest->FindScene(Id(rest.substr(0, slash))) : nullptr;
        if (!scene)
            return nullptr;
        rest.remove_prefix(slash + 1);
    }
    if (const size_t dot = rest.find('.'); dot != std::string_view::npos)
    {
        CSceneObject* group = scene->FindObject(Id(rest.substr(0, dot)));
        // The downcast below is valid only for this kind.
        if (!group || group->GetKind() != KindGroup)
            return nullptr;
        return static_cast<CGroupObject*>(group)->FindChild(Id(rest.substr(dot + 1)));
    }
    return scene->FindObject(Id(rest));
}

} // namespace qe::scripts
