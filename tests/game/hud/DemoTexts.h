#pragma once

// The demo's fonts and English strings for the HUD's tests that draw or
// measure texts; loaded once per process, from the data folder (the current
// folder of the game window's tests).

#include <fstream>
#include <iterator>
#include <string>

#include "core/DeclarationRegistry.h"
#include "core/StringTable.h"
#include "graphics/FontManager.h"

namespace game::test
{

inline bool LoadDemoTexts()
{
    static mw::core::CDeclarationRegistry fonts;
    static const bool loaded = [] {
        fonts.Load("properties/fonts.xml", nullptr);
        mw::core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
        std::ifstream file("properties/strings.xml", std::ios::binary);
        const std::string xml{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        return mw::core::CStringTable::GetInstance().BuildFromXml(xml.data(), xml.size());
    }();
    return loaded;
}

} // namespace game::test
