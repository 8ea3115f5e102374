#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FixedString.h"
#include "game/shell/Profile.h"

namespace game
{

// The players' profiles and the installation's settings, one manager per
// process. It keeps up to 14 profiles in a fixed table (used slots first),
// the current profile, the profiles found damaged at start-up, and the screen
// mode and keep-proportions choice of "settings.xml". Every file lives in the
// saves folder: "<uid>.prf" per profile, "<uid>.save" and "<ce_uid>.save"
// for the saved games with their "<save>.crc" checksum files, and
// "settings.xml". Every file it writes replaces the old one only once the
// new one is whole on the disk. Log channel "game". Main thread only.
class CProfileManager
{
public:
    static constexpr int kMaxProfiles = 14;
    // Characters of the saves folder, terminator included.
    static constexpr size_t kFolderCapacity = 256;
    // A path is built only when the folder's length plus this fits the buffer.
    static constexpr size_t kPathReserve = 14;
    // Buffer of the paths of profile files, deletions and "settings.xml".
    static constexpr size_t kPathCapacity = 256;
    // Buffer of the saved-game paths that IsSaveDamaged checks.
    static constexpr size_t kCheckPathCapacity = 512;

    // Builds the process's manager on the first call; later calls do nothing.
    static void CreateInstance(std::u16string_view savesFolder);
    // Null before CreateInstance.
    static CProfileManager* GetInstance();

    // Screen mode 1, keep proportions off, every slot free with default
    // values, no current profile. Creates the folder and any missing parent
    // folders when it does not exist.
    explicit CProfileManager(std::u16string_view savesFolder);
    CProfileManager(const CProfileManager&) = delete;
    CProfileManager& operator=(const CProfileManager&) = delete;

    // ---- table
    // The first free slot, named, with new ids and default settings; not made
    // current. Null when the table is full.
    CProfile* CreateProfile(const mw::core::CFixedString& name);
    CProfile* FindFreeSlot();
    int GetProfileCount() const { return m_Count; }
    // The n-th used slot; null when n is not below the count.
    CProfile* GetProfile(int n);
    // Deletes the profile's files and frees its slot, closing the gap. When
    // it was current the first remaining profile becomes current (and is
    // applied); otherwise the current player stays current. Nothing when no
    // used slot matches.
    void DeleteProfile(const CProfile* profile);
    // The same for the first used slot of that name (exact comparison).
    void DeleteProfileByName(const mw::core::CFixedString& name);
    // Deletes every profile's files and frees every slot; no current profile.
    void ClearProfiles();

    // ---- files
    // Writes "<uid>.prf"; false when the path cannot be built or the file
    // cannot be written (the old file stays).
    bool SaveProfile(const CProfile* profile);
    // Deletes the profile file, then the bonus chapter's saved game and its
    // checksum file, then the main game's. Missing files are no error.
    void DeleteProfileFiles(const CProfile* profile);
    // Deletes the saved game of the main game (uid) or of the bonus chapter
    // (ce_uid) and its checksum files.
    void DeleteSaveFiles(const CProfile* profile, bool bonus);
    // Writes "<folder>/<id>.save" into the buffer (capacity in characters,
    // terminator included); false when it does not fit or the id is not a
    // valid profile id.
    bool GetSaveFilePath(const CProfile* profile, char16_t* buffer, size_t capacity, bool bonus) const;
    // Replaces "<savePath>.crc" with the saved game's CRC-32 as a signed
    // decimal ("-1" when the saved game cannot be read); false, logged and
    // the old checksum file kept when it cannot be written.
    bool WriteSaveChecksum(const char16_t* savePath) const;
    // Whether the saved game disagrees with its checksum files: always when
    // the path cannot be built; when a checksum file opens, when neither
    // "<save>.crc" nor the "<save>.crc.new" a save in progress leaves holds
    // the CRC-32 (-1 for an unreadable saved game); without a checksum file,
    // exactly when the saved game exists (see IsSavePairWhole).
    bool IsSaveDamaged(const CProfile* profile, bool bonus) const;

    // ---- the current profile and its settings
    CProfile* GetCurrentProfile() const { return m_Current; }
    // Null clears it without applying anything; a used slot becomes current
    // and is applied; anything else changes nothing.
    void SetCurrentProfile(CProfile* profile);
    // The current profile's volumes and cursor choice to the sound and cursor managers.
    void ApplyProfileSettings();
    // 0 without a current profile.
    uint16_t GetSoundVolume() const { return GetVolume(&CProfile::Settings::soundVolume); }
    uint16_t GetMusicVolume() const { return GetVolume(&CProfile::Settings::musicVolume); }
    uint16_t GetVoiceVolume() const { return GetVolume(&CProfile::Settings::voiceVolume); }
    // Clamped to 100, set as the volume of the group "sound", "music" or
    // "voice" and stored; nothing without a current profile.
    void SetSoundVolume(uint16_t volume) { SetVolume(&CProfile::Settings::soundVolume, "sound", volume); }
    void SetMusicVolume(uint16_t volume) { SetVolume(&CProfile::Settings::musicVolume, "music", volume); }
    void SetVoiceVolume(uint16_t volume) { SetVolume(&CProfile::Settings::voiceVolume, "voice", volume); }
    // False without a current profile.
    bool GetCustomCursors() const;
    // The cursor manager draws its own cursors or the system's; stored.
    void SetCustomCursors(bool custom);
    // 0 without a current profile.
    uint16_t GetDifficulty() const;
    // Stored only.
    void SetDifficulty(uint16_t difficulty);

    // ---- damaged profiles, found by LoadSettings for the main menu
    bool HasDamagedProfiles() const { return m_HasDamagedProfiles; }
    std::vector<mw::core::CFixedStringW<16>> GetDamagedProfileNames() const { return m_DamagedNames; }
    void SetDamagedProfilesFlag(bool flag) { m_HasDamagedProfiles = flag; }

    // ---- "settings.xml" and the screen (ProfileManagerSettings.cpp)
    // Reads the settings file once at start-up: the screen mode (applied),
    // the keep-proportions flag, every listed profile, the damaged-profile
    // list and the current profile (set without applying it). Without a
    // readable file the stored screen mode and flag are applied and no
    // profile is loaded.
    void LoadSettings();
    // Writes every used profile's file in table order, then the settings
    // file. False when any of them could not be written (old files stay).
    bool SaveSettings();
    int32_t GetScreenMode() const { return m_ScreenMode; }
    // Stores the mode and switches the application: 1 full screen at the
    // screen's own size, anything else a 1920x1080 window (the very first
    // call goes through full screen first).
    void SetScreenMode(int32_t mode);
    bool GetKeepAspectRatio() const { return m_KeepAspectRatio; }
    // Stored and passed to the renderer.
    void SetKeepAspectRatio(bool keep);
    // After a change of the window's mode or size: the virtual screen becomes
    // the window's width by its height limited to between 4:3 and 16:9,
    // proportions are kept exactly for a portrait window, and the screen is
    // laid out again through the layout handler.
    void FitDesignSize();
    // What FitDesignSize calls last: the game application lays out the game
    // window when there is one, else its root window as the main menu.
    void SetLayoutHandler(std::function<void()> layout) { m_Layout = std::move(layout); }

    // "<folder>/<name>" (no separator added after a folder ending in "/" or
    // "\"); false when the folder's length plus kPathReserve does not fit
    // the capacity.
    bool BuildFolderPath(std::u16string_view name, size_t capacity, std::u16string& path) const;
    const mw::core::CFixedStringW<kFolderCapacity>& GetSavesFolder() const { return m_SavesFolder; }

private:
    uint16_t GetVolume(uint16_t CProfile::Settings::*volume) const;
    void SetVolume(uint16_t CProfile::Settings::*volume, const char* group, uint16_t value);
    // The path of "<id><suffix>"; false when it cannot be built or the id is
    // not a valid profile id (no path is ever made from another text).
    bool BuildIdPath(const ProfileId& id, std::u16string_view suffix, size_t capacity, std::u16string& path) const;
    // The slot's index when it is a used slot of this table, else -1.
    int IndexOfUsed(const CProfile* profile) const;
    // Deletes the used slot at the index (see DeleteProfile).
    void DeleteAt(int index);
    // Whether an existing profile uses the id as uid or ce_uid, or files of that name exist.
    bool IsIdTaken(const ProfileId& id) const;

    std::vector<mw::core::CFixedStringW<16>> m_DamagedNames;
    mw::core::CFixedStringW<kFolderCapacity> m_SavesFolder;
    int32_t m_ScreenMode = 1;
    std::array<CProfile, kMaxProfiles> m_Profiles;
    // Used slots; they are the first m_Count of the table.
    int m_Count = 0;
    // A used slot or null.
    CProfile* m_Current = nullptr;
    bool m_HasDamagedProfiles = false;
    bool m_KeepAspectRatio = false;
    // SetScreenMode has not been called yet (one manager per process).
    bool m_FirstScreenModeCall = true;
    std::function<void()> m_Layout;
};

} // namespace game
