#pragma once

// Small helpers shared by the HUD's tests.

#include <fstream>
#include <iterator>
#include <string>

#include "core/DeclarationRegistry.h"
#include "core/FixedString.h"
#include "core/StringTable.h"
#include "graphics/FontManager.h"

namespace mw::test
{

// A name as the lookups take it: hashed.
inline core::CFixedString88 HashedName(const char* text)
{
    core::CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

// The demo's fonts and English strings, loaded once for the test program
// from the current folder (the demo's data); true when both are there.
inline bool LoadDemoFontsAndStrings()
{
    static core::CDeclarationRegistry fonts;
    static const bool loaded = [] {
        fonts.Load("properties/fonts.xml", nullptr);
        core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
        std::ifstream file("properties/strings.xml", std::ios::binary);
        const std::string xml{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        return core::CStringTable::GetInstance().BuildFromXml(xml.data(), xml.size());
    }();
    return loaded;
}

} // namespace mw::test
