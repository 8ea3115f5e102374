#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/SettingsGroup.h"

namespace qe
{

// The walk over "properties/quest.xml" that the world compiler and the script
// compiler share. The document's first element is the root (its name is not
// examined); its child `Structure` lists the quests, one child each whatever
// its name; a quest lists its scenes as `scene` children, and every child of a
// quest-level `group` child is a scene too, whatever its name. What a scene
// holds (objects, scripts) lies in the root-level `scene_content` element whose
// `guid` attribute has the same text as the scene's `guid`.
class CQuestXml
{
public:
    // root: the document's first element (may be the shared empty node).
    explicit CQuestXml(const mw::core::CSettingsGroup& root);

    // The quest elements in document order.
    const std::vector<const mw::core::CSettingsGroup*>& GetQuests() const { return m_Quests; }
    // The scene elements of a quest element, in document order.
    static std::vector<const mw::core::CSettingsGroup*> GetScenes(const mw::core::CSettingsGroup& quest);
    // The `scene_content` element of a scene element (the first one whose guid
    // text equals the scene's), or null.
    const mw::core::CSettingsGroup* FindSceneContent(const mw::core::CSettingsGroup& scene) const;

    // The document's first element: the first child of a loaded document node.
    static const mw::core::CSettingsGroup& GetRoot(const mw::core::CSettingsGroup& document);

    // A guid written as text: each character gives 6 bits ("/" to "9" 0 to
    // 10, "A" to "Z" 11 to 36, "a" to "z" 37 to 62, "+" 63, anything else 0),
    // the character at index i shifted left by 6 * i; bits past 64 are lost,
    // so only the first 11 characters count. The empty text gives 0.
    static uint64_t ParseGuid(std::string_view text); // qe::ParseGuidText

private:
    std::vector<const mw::core::CSettingsGroup*> m_Quests;
    // scene_content elements by their guid text; the first of equal texts wins.
    std::unordered_map<std::string, const mw::core::CSettingsGroup*> m_Contents;
};

} // namespace qe
