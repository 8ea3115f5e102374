#pragma once

// Sound types for the HUD's tests: each name a short click in the process's
// audio manager, and how many sounds of a type have started and not ended.
// The audio manager opens its sound files when they start, so the folder
// stays the current one for the whole run.

#include <filesystem>
#include <initializer_list>
#include <string>

#include "core/Log.h"
#include "sound/AudioManager.h"
#include "sound/SoundRegistry.h"
#include "sound/SoundType.h"
#include "tests/game/hud/HudFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/TempDir.h"

namespace mw::test
{

inline bool DeclareHudSounds(const CTempDir& dir, std::initializer_list<const char*> names)
{
    std::filesystem::create_directories(dir.Path() / "sounds");
    std::filesystem::copy_file(std::filesystem::path(MW_SOURCE_DIR) / "data/sounds/click.ogg",
                               dir.Path() / "sounds/click.ogg", std::filesystem::copy_options::overwrite_existing);
    std::string sounds = "<?xml version=\"1.0\"?>\n<sounds>";
    for (const char* type : names)
        sounds += std::string("<sound id=\"") + type +
                  "\" file=\"sounds/click.ogg\" group_template=\"sound\" volume=\"50\" repeat=\"1\" "
                  "max_concurrent_sound_play=\"-1\" concurrent_sound_play_delay=\"-1\"/>";
    dir.Write("properties/sounds.xml", sounds + "</sounds>\n");
    sound::CSoundRegistry registry;
    if (!registry.Load())
        return false;
    sound::CAudioManager::GetInstance().LoadSoundTypes(registry);
    return true;
}

// A folder of the test program's own, current for the whole run, with the
// sound types declared in it; message boxes are suppressed.
struct CHudSoundFolder
{
    explicit CHudSoundFolder(std::initializer_list<const char*> names)
    {
        core::SetMessageBoxesSuppressed(true);
        ready = DeclareHudSounds(dir, names);
    }
    CTempDir dir;
    CWorkingDir here{dir.Path()};
    bool ready = false;
};

// Sounds of the type that started and have not been removed (the tests do
// not run the audio manager's update); -1 for an unknown type.
inline int Playing(const char* type)
{
    const sound::CSoundType* found = sound::CAudioManager::GetInstance().FindType(HashedName(type));
    return found ? found->GetPlaying() : -1;
}

} // namespace mw::test
