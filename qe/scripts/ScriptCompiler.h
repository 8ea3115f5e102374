#pragma once

#include <cstdint>
#include <vector>

namespace mw::core
{
class CSettingsGroup;
}

namespace qe::scripts
{

// Compiles the scripts of a quest document ("properties/quest.xml" loaded
// into a settings document; the document node itself, whose first child is
// the root element) into a script image: the magic, then one quest record per
// quest of the shared quest walk (qe/QuestXml.h), each with one scene record
// per scene, whose blocks come from the `scripts` child of the scene's
// `scene_content`. A document without quests gives the magic alone. Command
// trees nest as deep as the XML reader allows, which stays within
// kMaxTreeDepth, so every compiled image passes ValidateScriptImage.
std::vector<uint8_t> CompileScriptImage(const mw::core::CSettingsGroup& document);

// Compiles the document and writes the image as a script cache file
// ("properties/quest_script.bindump" for the game), through "<path>.tmp"
// committed and renamed over the path. False when the file cannot be written
// (logged on "scripts"; the old file is left as it was).
bool WriteScriptCache(const mw::core::CSettingsGroup& document, const char* path);

} // namespace qe::scripts
