#pragma once

// The demo's data as the framework's showcase loads it at start-up (strings,
// widget kinds, the GUI's looks, the showcase's windows, surfaces, fonts,
// sounds, particles and clips), with the source tree's data folder as the
// current directory for the whole run: textures load from it when first
// drawn. Loaded once per benchmark program, on first use.

#include <filesystem>

#include "anim/ClipLibrary.h"
#include "anim/ParticleLibrary.h"
#include "core/DeclarationRegistry.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "graphics/FontManager.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "gui/WidgetFactory.h"
#include "sound/AudioManager.h"
#include "sound/SoundRegistry.h"

namespace mw::bench
{

// The showcase's windows, kept beside the showcase's source.
inline const std::filesystem::path kShowcaseGui =
    std::filesystem::path(MW_SOURCE_DIR) / "tests" / "app" / "showcase" / "showcase_gui.xml";

struct CDemoData
{
    CDemoData()
    {
        std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
        core::CStringTable::GetInstance().Load();
        gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
        ready = settings.LoadXml("properties/guitemplates.xml") &&
                settings.LoadXmlFromFile(kShowcaseGui.u16string().c_str());
        core::CResourceRegistry& surfaces = core::CResourceRegistry::GetInstance();
        ready = surfaces.Load() && ready;
        fonts.Load("properties/fonts.xml", nullptr);
        sound::CSoundRegistry sounds;
        ready = sounds.Load() && ready;
        graphics::CTextureManager::GetInstance().LoadTextureInformation(surfaces);
        sound::CAudioManager::GetInstance().LoadSoundTypes(sounds);
        core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
        ready = core::CFontManager::GetInstance().FindFont("body") != nullptr && ready;
        misc::anim::CParticleLibrary::GetInstance().Load();
        ready = misc::anim::CClipLibrary::GetInstance().Load() && ready;
    }

    const core::CSettingsGroup& Templates() const { return settings.GetChild(core::CFixedString88("GUITemplates")); }
    // The showcase's menu window element, the first window it opens.
    const core::CSettingsGroup* Menu() const
    {
        return settings.GetChild(core::CFixedString88("GUI"))
            .FindChildByValue(core::CFixedString88("window"), core::CFixedString88("id"), "demo_menu");
    }

    core::CSettings settings;
    core::CDeclarationRegistry fonts;
    bool ready = false;
};

inline CDemoData& DemoData()
{
    static CDemoData s_Data;
    return s_Data;
}

} // namespace mw::bench
