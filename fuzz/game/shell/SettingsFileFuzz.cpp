// Feeds arbitrary bytes to the settings reader as "settings.xml" in a saves
// folder that holds a few profile files, and checks the table it leaves:
// at most 14 used slots first, every one with ids of the game's own form,
// and a current profile that is one of them.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/TextHelpers.h"
#include "fuzz/game/shell/ShellFuzzSupport.h"
#include "game/shell/ProfileManager.h"

namespace
{

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = game::fuzz::MakeFolder("fuzz-settings-file");
        // Profiles that the seeds list; one saved game without its checksum file.
        for (const char* uid : {"aaaa0001", "bbbb0002", "cccc0003"})
        {
            std::FILE* out = std::fopen((path / (std::string(uid) + ".prf")).c_str(), "wb");
            if (!out)
                continue;
            std::fprintf(out,
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profile name=\"%s\" uid=\"%s\" "
                         "ce_uid=\"ce%s\" sound_vol=\"50\" d=\"0\" />\n",
                         uid, uid, uid + 2);
            std::fclose(out);
        }
        if (std::FILE* out = std::fopen((path / "bbbb0002.save").c_str(), "wb"))
            std::fclose(out);
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path file = Folder() / "settings.xml";
    if (!game::fuzz::WriteInput(file, data, size))
        return 0;

    // No application: the screen mode is only stored.
    game::CProfileManager manager(mw::core::Utf8ToWide(Folder().string()));
    manager.LoadSettings();
    const int count = manager.GetProfileCount();
    if (count < 0 || count > game::CProfileManager::kMaxProfiles)
        __builtin_trap();
    bool currentFound = manager.GetCurrentProfile() == nullptr;
    for (int i = 0; i < count; ++i)
    {
        const game::CProfile* profile = manager.GetProfile(i);
        if (!profile || profile->m_Free || !game::IsValidProfileId(profile->m_Uid.text) ||
            !game::IsValidProfileId(profile->m_CeUid.text))
            __builtin_trap();
        currentFound = currentFound || profile == manager.GetCurrentProfile();
    }
    if (!currentFound || (count < game::CProfileManager::kMaxProfiles && !manager.FindFreeSlot()))
        __builtin_trap();
    if (manager.GetDamagedProfileNames().size() > size_t(count) + 1)
        __builtin_trap();
    return 0;
}
