/*
 * Keeps the table of profiles, builds the file paths that belong to them, and passes the current
 * profile's settings on to the sound and cursor managers. Used slots stay packed at the front of
 * the table, so m_Count alone tells used from free, and m_Current points straight into the table.
 * Deleting therefore moves later profiles down and has to correct that pointer; a profile pointer
 * held by a caller may name another player afterwards. File names come from ids that pass
 * IsValidProfileId, so a slot with empty ids touches no files.
 */
#include "game/shell/ProfileManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/DecimalText.h"
#include "core/FileHelpers.h"
#include "core/Log.h"
#include "core/TextHelpers.h"
#include "core/XmlWriter.h"
#include "game/shell/SaveFile.h"
#include "gui/CursorManager.h"
#include "sound/AudioManager.h"

namespace game
{

namespace
{

constexpr char kChannel[] = "game";
constexpr uint16_t kMaxVolume = 100;

// The static inside the function is built on first use, so the holder exists whenever it is asked
// for, and it destroys the manager at process exit.
std::unique_ptr<CProfileManager>& Instance()
{
    static std::unique_ptr<CProfileManager> instance;
    return instance;
}

std::u16string IdText(const ProfileId& id)
{
    return mw::core::AnsiToWide(id.text);
}

} // namespace

void CProfileManager::CreateInstance(std::u16string_view savesFolder)
{
    if (!Instance())
        Instance() = std::make_unique<CProfileManager>(savesFolder);
}

CProfileManager* CProfileManager::GetInstance()
{
    return Instance().get();
}

CProfileManager::CProfileManager(std::u16string_view savesFolder)
{
    m_SavesFolder.AssignN(savesFolder.data(), savesFolder.size());
    if (!savesFolder.empty() && !mw::core::PathExists(savesFolder))
        mw::core::CreateFolder(savesFolder);
}

// ---- paths

bool CProfileManager::BuildFolderPath(std::u16string_view name, size_t capacity, std::u16string& path) const
{
    const std::u16string_view folder = m_SavesFolder.view();
    // For a capacity of 256 the longest folder accepted has 241 characters: a separator, 8 id
    // characters and ".save" add 14, which makes 255 and leaves one for the terminator.
    if (folder.size() + kPathReserve >= capacity)
        return false;
    path.assign(folder);
    if (!folder.empty() && folder.back() != u'/' && folder.back() != u'\\')
        path += u'/';
    path += name;
    return true;
}

bool CProfileManager::BuildIdPath(const ProfileId& id, std::u16string_view suffix, size_t capacity,
                                  std::u16string& path) const
{
    // A default-constructed id is empty and fails here, so a reset slot never yields a path such
    // as "/.save".
    if (!IsValidProfileId(id.text))
        return false;
    return BuildFolderPath(IdText(id) + std::u16string(suffix), capacity, path);
}

bool CProfileManager::GetSaveFilePath(const CProfile* profile, char16_t* buffer, size_t capacity, bool bonus) const
{
    std::u16string path;
    if (!profile || !buffer || !BuildIdPath(bonus ? profile->m_CeUid : profile->m_Uid, u".save", capacity, path) ||
        path.size() >= capacity)
        return false;
    std::copy(path.begin(), path.end(), buffer);
    buffer[path.size()] = 0;
    return true;
}

// ---- table

bool CProfileManager::IsIdTaken(const ProfileId& id) const
{
    const std::string_view text(id.text);
    for (int i = 0; i < m_Count; ++i)
        if (text == m_Profiles[i].m_Uid.text || text == m_Profiles[i].m_CeUid.text)
            return true;
    // Files of a profile that failed to load may still carry the id.
    std::u16string path;
    for (const char16_t* suffix : {u".prf", u".save"})
        if (BuildIdPath(id, suffix, kPathCapacity, path) && mw::core::PathExists(path))
            return true;
    return false;
}

CProfile* CProfileManager::CreateProfile(const mw::core::CFixedString& name)
{
    CProfile* slot = FindFreeSlot();
    if (!slot)
        return nullptr;
    slot->Reset();
    slot->CopyFrom(name);
    // The new slot is not counted until both ids are set, so IsIdTaken does not see it. That is
    // why the second loop also compares the bonus id with the uid just drawn.
    do
        slot->m_Uid = MakeProfileId();
    while (IsIdTaken(slot->m_Uid));
    do
        slot->m_CeUid = MakeProfileId();
    while (IsIdTaken(slot->m_CeUid) || std::string_view(slot->m_CeUid.text) == slot->m_Uid.text);
    slot->m_Free = false;
    ++m_Count;
    return slot;
}

CProfile* CProfileManager::FindFreeSlot()
{
    return m_Count < kMaxProfiles ? &m_Profiles[m_Count] : nullptr;
}

CProfile* CProfileManager::GetProfile(int n)
{
    return n >= 0 && n < m_Count ? &m_Profiles[n] : nullptr;
}

int CProfileManager::IndexOfUsed(const CProfile* profile) const
{
    for (int i = 0; i < m_Count; ++i)
        if (&m_Profiles[i] == profile)
            return i;
    return -1;
}

void CProfileManager::DeleteAt(int index)
{
    // The files go first, while the slot still holds the ids that name them.
    DeleteProfileFiles(&m_Profiles[index]);
    // The index is taken before the move, since the pointer keeps its address while the slot's
    // contents change. Deleting slot 1 of 4 with slot 3 current moves 2 and 3 down to 1 and 2,
    // resets slot 3 and makes slot 2 current. Without a current profile the index is -1 and
    // neither branch below applies.
    const int current = IndexOfUsed(m_Current);
    std::move(m_Profiles.begin() + index + 1, m_Profiles.begin() + m_Count, m_Profiles.begin() + index);
    --m_Count;
    m_Profiles[m_Count].Reset();
    if (current == index)
        SetCurrentProfile(m_Count > 0 ? &m_Profiles[0] : nullptr);
    else if (current > index)
        m_Current = &m_Profiles[current - 1];
}

void CProfileManager::DeleteProfile(const CProfile* profile)
{
    const int index = IndexOfUsed(profile);
    if (index >= 0)
        DeleteAt(index);
}

void CProfileManager::DeleteProfileByName(const mw::core::CFixedString& name)
{
    for (int i = 0; i < m_Count; ++i)
        if (m_Profiles[i].m_Name.Equals(name))
        {
            // The loop must end here, because the deletion has shifted the later slots and lowered
            // m_Count.
            DeleteAt(i);
            return;
        }
}

void CProfileManager::ClearProfiles()
{
    for (int i = 0; i < m_Count; ++i)
        DeleteProfileFiles(&m_Profiles[i]);
    for (CProfile& slot : m_Profiles)
        slot.Reset();
    m_Count = 0;
    m_Current = nullptr;
}

// ---- files

bool CProfileManager::SaveProfile(const CProfile* profile)
{
    std::u16string path;
    if (!profile || !BuildIdPath(profile->m_Uid, u".prf", kPathCapacity, path))
        return false;
    const CProfile::Settings& settings = profile->GetSettings();
    mw::core::CXmlWriter writer(true);
    mw::core::CXmlWriter::CElement element(writer, "Profile");
    element.WriteAttributeW("name", profile->m_Name.c_str());
    element.WriteAttribute("uid", profile->m_Uid.text);
    element.WriteAttribute("ce_uid", profile->m_CeUid.text);
    element.WriteAttribute("sound_vol", mw::core::IntToString(settings.soundVolume));
    element.WriteAttribute("music_vol", mw::core::IntToString(settings.musicVolume));
    element.WriteAttribute("voice_vol", mw::core::IntToString(settings.voiceVolume));
    element.WriteAttribute("custom_cursors", mw::core::BoolToString(settings.customCursors));
    element.WriteAttribute("difficulty", mw::core::IntToString(settings.difficulty));
    element.WriteAttribute("d", mw::core::IntToString(profile->EncodeIntegrity()));
    // The element is closed before saving, so that the document is complete when it is written.
    element.Close();
    return writer.SaveToFile(path.c_str());
}

void CProfileManager::DeleteProfileFiles(const CProfile* profile)
{
    if (!profile)
        return;
    std::u16string path;
    if (BuildIdPath(profile->m_Uid, u".prf", kPathCapacity, path))
        mw::core::DeleteReplacedFile(path);
    DeleteSaveFiles(profile, true);
    DeleteSaveFiles(profile, false);
}

void CProfileManager::DeleteSaveFiles(const CProfile* profile, bool bonus)
{
    char16_t save[kPathCapacity];
    // An unbuildable path means there is nothing to delete: the buffer is then unset and must not
    // be passed on.
    if (!GetSaveFilePath(profile, save, kPathCapacity, bonus))
        return;
    DeleteSavePair(save);
}

bool CProfileManager::WriteSaveChecksum(const char16_t* savePath) const
{
    if (!savePath)
        return false;
    const std::u16string path = std::u16string(savePath) + u".crc";
    // Written signed, so that 2^31 and more appear negative.
    const int32_t crc = static_cast<int32_t>(mw::core::CalcFileCrc32(savePath));
    if (!mw::core::ReplaceDiskFile(path, mw::core::IntToString(crc)))
    {
        mw::core::CLog::GetInstance().PrintW(kChannel, 3, u"Cannot write checksum file (\"%ls\")", path.c_str());
        return false;
    }
    return true;
}

bool CProfileManager::IsSaveDamaged(const CProfile* profile, bool bonus) const
{
    // Larger than the buffer used for deletions: a saves folder of up to 255 characters passes the
    // length check here, so only a null profile or an invalid id leads to the early result.
    char16_t save[kCheckPathCapacity];
    if (!GetSaveFilePath(profile, save, kCheckPathCapacity, bonus))
        return true;
    return !IsSavePairWhole(save);
}

// ---- the current profile

void CProfileManager::SetCurrentProfile(CProfile* profile)
{
    if (!profile)
    {
        m_Current = nullptr;
        return;
    }
    // Refuses pointers to free slots or to profiles outside the table, which keeps m_Current
    // either null or on a used slot.
    if (IndexOfUsed(profile) < 0)
        return;
    m_Current = profile;
    ApplyProfileSettings();
}

void CProfileManager::ApplyProfileSettings()
{
    if (!m_Current)
        return;
    // A copy, because the setters below write back into the same settings. They also limit them: a
    // volume of 150 read from a file is stored as 100 once the profile is applied.
    const CProfile::Settings settings = m_Current->GetSettings();
    SetSoundVolume(settings.soundVolume);
    SetMusicVolume(settings.musicVolume);
    SetVoiceVolume(settings.voiceVolume);
    SetCustomCursors(settings.customCursors);
}

uint16_t CProfileManager::GetVolume(uint16_t CProfile::Settings::*volume) const
{
    return m_Current ? m_Current->GetSettings().*volume : 0;
}

// The member pointer picks which volume is stored and the group name which sounds it affects, so
// the two must be passed as a matching pair.
void CProfileManager::SetVolume(uint16_t CProfile::Settings::*volume, const char* group, uint16_t value)
{
    if (!m_Current)
        return;
    uint16_t& stored = m_Current->GetSettings().*volume;
    stored = std::min(value, kMaxVolume);
    mw::sound::CAudioManager::GetInstance().SetGroupVolume(mw::core::CFixedString88(group), float(stored));
}

bool CProfileManager::GetCustomCursors() const
{
    return m_Current && m_Current->GetSettings().customCursors;
}

void CProfileManager::SetCustomCursors(bool custom)
{
    if (!m_Current)
        return;
    mw::gui::CCursorManager::GetInstance().SetCustomCursor(custom);
    m_Current->GetSettings().customCursors = custom;
}

uint16_t CProfileManager::GetDifficulty() const
{
    return m_Current ? m_Current->GetSettings().difficulty : 0;
}

// Unlike the volumes, the value is stored without a limit and no other manager is told.
void CProfileManager::SetDifficulty(uint16_t difficulty)
{
    if (m_Current)
        m_Current->GetSettings().difficulty = difficulty;
}

} // namespace game
