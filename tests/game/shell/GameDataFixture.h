#pragma once

// The game's tests in a folder of the demo's data: a copy of "data" as the
// current folder (a test may change its files), per-user folders of the
// whole test program (the profile manager is one per process, so its saves
// folder must not move between tests), and the profiles of that folder
// emptied between tests.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "game/shell/ProfileManager.h"
#include "tests/support/TempDir.h"

namespace game::test
{

// The per-user folders of the test program, set in the environment on first use.
inline const mw::test::CTempDir& UserFolders()
{
    static const mw::test::CTempDir folders;
    static const bool set = [] {
        std::filesystem::create_directories(folders.Path() / "run");
        chmod((folders.Path() / "run").c_str(), 0700);
        setenv("XDG_DATA_HOME", (folders.Path() / "appdata").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folders.Path() / "run").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        return true;
    }();
    (void)set;
    return folders;
}

// Where the game built on the demo's "game.xml" keeps its profiles, settings and saves.
inline std::filesystem::path SavesFolder()
{
    return UserFolders().Path() / "appdata" / "Brivora" / "Elderwyn" / "saves";
}

inline std::filesystem::path GameLog()
{
    return UserFolders().Path() / "appdata" / "Brivora" / "Elderwyn" / "log.mwlog";
}

// Deletes every profile the process's manager holds, with its files, and the settings file.
inline void ForgetProfiles()
{
    if (CProfileManager* profiles = CProfileManager::GetInstance())
    {
        profiles->ClearProfiles();
        profiles->SetCurrentProfile(nullptr);
    }
    std::filesystem::remove_all(SavesFolder());
    std::filesystem::create_directories(SavesFolder());
}

// A copy of the demo's data as the current folder for the object's life.
class CGameDataFolder
{
public:
    CGameDataFolder() : m_Previous(std::filesystem::current_path())
    {
        UserFolders();
        std::filesystem::copy(std::filesystem::path(MW_SOURCE_DIR) / "data", m_Dir.Path(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::current_path(m_Dir.Path());
        ForgetProfiles();
    }
    ~CGameDataFolder()
    {
        std::filesystem::current_path(m_Previous);
        ForgetProfiles();
    }
    CGameDataFolder(const CGameDataFolder&) = delete;
    CGameDataFolder& operator=(const CGameDataFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Dir.Path(); }
    void Write(const std::string& relative, const std::string& bytes) const { m_Dir.Write(relative, bytes); }

private:
    mw::test::CTempDir m_Dir;
    std::filesystem::path m_Previous;
};

} // namespace game::test
