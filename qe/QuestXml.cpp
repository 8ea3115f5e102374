/*
 * Indexes the top level of a parsed quest document once, then answers which scenes a quest has and
 * which content node shares a scene's guid. The index holds plain pointers into the settings tree,
 * so the document must outlive this object and keep its nodes.
 */
#include "qe/QuestXml.h"

#include "gui/XmlValues.h"
#include "qe/QuestImage.h"

namespace qe
{
namespace
{

using mw::gui::XmlName;

bool IsNamed(const mw::core::CSettingsGroup& node, const char* name)
{
    return node.GetName().Equals(1, XmlName(name));
}

} // namespace

CQuestXml::CQuestXml(const mw::core::CSettingsGroup& root)
{
    for (const auto& child : root.GetChildren())
    {
        if (IsNamed(*child, "scene_content"))
            m_Contents.emplace(child->GetValue(XmlName("guid")), child.get());
    }
    const mw::core::CSettingsGroup* structure = root.FindChild(XmlName("Structure"));
    // Without this node the quest list stays empty, though the scene contents are already indexed.
    if (!structure)
        return;
    for (const auto& quest : structure->GetChildren())
        m_Quests.push_back(quest.get());
}

std::vector<const mw::core::CSettingsGroup*> CQuestXml::GetScenes(const mw::core::CSettingsGroup& quest)
{
    std::vector<const mw::core::CSettingsGroup*> scenes;
    for (const auto& child : quest.GetChildren())
    {
        if (IsNamed(*child, "scene"))
            scenes.push_back(child.get());
        else if (IsNamed(*child, "group"))
        {
            // Only one level is opened, and names are not checked here: a group inside a group is
            // itself returned as a scene.
            for (const auto& inner : child->GetChildren())
                scenes.push_back(inner.get());
        }
    }
    return scenes;
}

const mw::core::CSettingsGroup* CQuestXml::FindSceneContent(const mw::core::CSettingsGroup& scene) const
{
    auto it = m_Contents.find(scene.GetValue(XmlName("guid")));
    return it == m_Contents.end() ? nullptr : it->second;
}

const mw::core::CSettingsGroup& CQuestXml::GetRoot(const mw::core::CSettingsGroup& document)
{
    return document.GetFirstChild();
}

uint64_t CQuestXml::ParseGuid(std::string_view text)
{
    return ParseGuidText(text);
}

} // namespace qe
