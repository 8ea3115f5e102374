// Feeds arbitrary bytes to the profile reader as a "<uid>.prf" file in a
// saves folder, and checks that whatever it accepts is a profile the game
// can use: ids of the game's own form (they become file names), a name
// within its capacity, and paths that stay in the saves folder.

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/TextHelpers.h"
#include "fuzz/game/shell/ShellFuzzSupport.h"
#include "game/shell/ProfileManager.h"

namespace
{

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = game::fuzz::MakeFolder("fuzz-profile-file");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path file = Folder() / "abcd1234.prf";
    if (!game::fuzz::WriteInput(file, data, size))
        return 0;

    static game::CProfileManager manager(mw::core::Utf8ToWide(Folder().string()));
    game::CProfile profile;
    if (!profile.LoadXml(mw::core::Utf8ToWide(file.string()).c_str()))
        return 0;
    if (!game::IsValidProfileId(profile.m_Uid.text) || !game::IsValidProfileId(profile.m_CeUid.text) ||
        profile.m_Name.Length() > 15)
        __builtin_trap();
    char16_t path[512];
    for (bool bonus : {false, true})
        if (!manager.GetSaveFilePath(&profile, path, 512, bonus) ||
            std::filesystem::path(mw::core::WideToUtf8(path)).parent_path() != Folder())
            __builtin_trap();
    // The integrity value written for the profile reads back as the same flags.
    game::CProfile copy = profile;
    copy.m_GameCompleted = !profile.m_GameCompleted;
    copy.DecodeIntegrity(profile.EncodeIntegrity());
    if (copy.m_GameCompleted != profile.m_GameCompleted || copy.m_UnlockPending != profile.m_UnlockPending)
        __builtin_trap();
    return 0;
}
