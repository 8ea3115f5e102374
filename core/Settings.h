#pragma once

#include <cstddef>

#include "core/SettingsGroup.h"

namespace mw::core
{

// A settings document: a node with an empty name that loads XML files into
// itself. Each file's outermost elements become its children, after those of
// files loaded before (loading never clears the node). Elements become nodes,
// attributes their values; a `named_object name="x"` element creates no node
// itself: its child elements join the element around it and are registered
// there as named objects under "x". Texts, end tags and comments add nothing.
class CSettings : public CSettingsGroup
{
public:
    CSettings();

    // Loads a data file through the resource file system (packs and language
    // folders first). Logs "CSettings::LoadXml loading <path>" (channel
    // "core", level 0); when the file is missing or not XML, logs
    // "CSettings::LoadXml failed on file <path>" (level 3) and returns false,
    // keeping whatever the parse had added.
    bool LoadXml(const char* path);
    // Loads one of the user's own files (settings, profiles) from the disk,
    // never from a pack; a relative path is taken from the current folder.
    // Logs as LoadXml does.
    bool LoadXmlFromFile(const char16_t* path);
    // Loads a document held in memory (it need not end with a zero); false
    // when it is not XML (mw::core::ParseXml's result). Logs nothing itself.
    bool LoadXmlFromMemory(const char* data, size_t size);
};

} // namespace mw::core
