#pragma once

#include <cstdint>
#include <vector>

namespace mw::core
{
class CSettingsGroup;
}

namespace qe
{

// Compiles a parsed "properties/quest.xml" (the document node as the settings
// store loads it) into the quest image (qe/QuestImage.h): the magic, then a
// quest record for every child of `Structure`, its scenes and their objects
// from the matching `scene_content`. Missing attributes take their defaults;
// texts longer than 87 characters are cut. Groups nested deeper than
// kMaxObjectNesting are a data error: it is reported and the image holds the
// magic only, as does an image that would pass 4 GiB. The program and the
// quest cache tool share this compiler.
std::vector<uint8_t> CompileQuestXml(const mw::core::CSettingsGroup& document);

} // namespace qe
