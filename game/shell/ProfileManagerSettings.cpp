// The settings file "settings.xml" and the screen settings of the profile manager.

#include <algorithm>
#include <string>

#include "app/Application.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/XmlWriter.h"
#include "game/shell/AttributeReaders.h"
#include "game/shell/ProfileManager.h"
#include "gui/XmlValues.h"

namespace game
{

namespace
{

constexpr char kChannel[] = "game";
constexpr char16_t kSettingsFile[] = u"settings.xml";
// The windowed client size of every mode but full screen.
constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;
// How far the window's proportions may pass 4:3 or 16:9 before the height is refitted.
constexpr double kAspectTolerance = 0.01;

} // namespace

// The screen settings are applied on both paths: the file's values when it loads, otherwise the
// ones already in the members. Profiles are then read into free slots, their saves are checked,
// and the current profile is picked last, because it may only point at a slot that did load.
void CProfileManager::LoadSettings()
{
    std::u16string path;
    mw::core::CSettings document;
    if (!BuildFolderPath(kSettingsFile, kPathCapacity, path))
    {
        // The window still has to open: the stored choices apply, as without a file.
        mw::core::CLog::GetInstance().PrintW(kChannel, 3, u"Saves folder is too long: %ls", m_SavesFolder.c_str());
    }
    if (path.empty() || !document.LoadXmlFromFile(path.c_str()))
    {
        // The values do not change here; the calls are made because the setters also pass them on
        // to the application.
        SetScreenMode(m_ScreenMode);
        SetKeepAspectRatio(m_KeepAspectRatio);
        return;
    }
    const mw::core::CSettingsGroup& root = document.GetFirstChild();

    int32_t screenMode = 0;
    if (!ReadIntAttribute(root, "screen_mode", screenMode))
    {
        mw::core::CLog::GetInstance().Print(kChannel, 2, "settings.xml: screen_mode is no number, a window is used");
        // Set again in case the failed read left something in the variable. Any value but 1 gives
        // a window.
        screenMode = 0;
    }
    SetScreenMode(screenMode);
    bool keep = false;
    ReadBoolAttribute(root, "aspect_ratio", keep);
    SetKeepAspectRatio(keep);
    const std::string currentUid = mw::gui::GetValueText(root, "current_profile_uid");

    bool profileFailed = false;
    if (const mw::core::CSettingsGroup* list = root.FindChild(mw::gui::XmlName("Profiles")))
    {
        const mw::core::CFixedString88 profileName = mw::gui::XmlName("profile");
        for (const mw::core::CSettingsGroup* entry = list->FirstChild(); entry; entry = entry->NextSibling())
        {
            if (!entry->GetName().Equals(1, profileName))
                continue;
            // The slot counts as taken only once m_Free is cleared below, so an entry that fails
            // to load leaves it free for the next one.
            CProfile* slot = FindFreeSlot();
            if (!slot)
            {
                mw::core::CLog::GetInstance().Print(kChannel, 2,
                                                    "Can't load profile: maximum number of profiles reached.");
                break;
            }
            const std::string& uid = mw::gui::GetValueText(*entry, "uid");
            ProfileId id;
            std::u16string file;
            bool loaded = false;
            // The id is checked before the copy because std::copy knows nothing of the size of
            // id.text.
            if (IsValidProfileId(uid))
            {
                std::copy(uid.begin(), uid.end(), id.text);
                // When no path can be built, LoadXml is skipped and the entry is handled like a
                // profile file that failed to load.
                loaded = BuildIdPath(id, u".prf", kPathCapacity, file) && slot->LoadXml(file.c_str());
            }
            else
                mw::core::CLog::GetInstance().Print(kChannel, 2, "settings.xml lists a profile of no valid id");
            if (loaded)
            {
                slot->m_Free = false;
                ++m_Count;
            }
            else
            {
                // Clears what a load that stopped halfway may have put into the slot. The loop
                // goes on, so one bad entry does not cost the profiles listed after it.
                slot->Reset();
                profileFailed = true;
                m_HasDamagedProfiles = true;
            }
        }
    }

    // The test stops at the first damaged save, so a profile with both saves damaged is still
    // named once.
    for (int i = 0; i < m_Count; ++i)
        if (IsSaveDamaged(&m_Profiles[i], true) || IsSaveDamaged(&m_Profiles[i], false))
            m_DamagedNames.push_back(m_Profiles[i].m_Name);
    // Profiles that failed to load have been reset and have no name to list. One empty entry
    // stands for all of them: three failures add one entry, not three.
    if (profileFailed)
        m_DamagedNames.emplace_back();
    if (!m_DamagedNames.empty())
        m_HasDamagedProfiles = true;

    m_Current = nullptr;
    // A stored id of the wrong length leaves no current profile, even when some loaded. An id of
    // the right length that matches none of them falls back to the first profile.
    if (currentUid.size() == size_t(kProfileIdLength))
    {
        for (int i = 0; i < m_Count && !m_Current; ++i)
            if (currentUid == m_Profiles[i].m_Uid.text)
                m_Current = &m_Profiles[i];
        if (!m_Current && m_Count > 0)
            m_Current = &m_Profiles[0];
    }
}

bool CProfileManager::SaveSettings()
{
    bool saved = true;
    // SaveProfile stands before the && so that it runs for every profile; the other way round, the
    // first failure would keep the remaining ones from being saved.
    for (int i = 0; i < m_Count; ++i)
        saved = SaveProfile(&m_Profiles[i]) && saved;
    std::u16string path;
    // The profiles are already written at this point; only the settings file is given up.
    if (!BuildFolderPath(kSettingsFile, kPathCapacity, path))
        return false;
    mw::core::CXmlWriter writer(true);
    mw::core::CXmlWriter::CElement settings(writer, "GameSettings");
    settings.WriteAttribute("screen_mode", mw::core::IntToString(m_ScreenMode));
    settings.WriteAttribute("aspect_ratio", mw::core::BoolToString(m_KeepAspectRatio));
    if (m_Current)
        settings.WriteAttribute("current_profile_uid", m_Current->m_Uid.text);
    mw::core::CXmlWriter::CElement profiles(settings, "Profiles");
    for (int i = 0; i < m_Count; ++i)
    {
        mw::core::CXmlWriter::CElement profile(profiles, "profile");
        profile.WriteAttribute("uid", m_Profiles[i].m_Uid.text);
        profile.Close();
    }
    // Closed by hand, inner element first, because these two objects live until the function
    // returns, which is after SaveToFile has run.
    profiles.Close();
    settings.Close();
    return writer.SaveToFile(path.c_str()) && saved;
}

// Mode 1 is full screen and every other value a window. The first call passes through full screen
// whatever the mode: a first call with 0 switches to full screen and then to 1920 by 1080, a later
// one only to the window. The mode is stored before the application is looked up, so SaveSettings
// writes it even when there is none.
void CProfileManager::SetScreenMode(int32_t mode)
{
    m_ScreenMode = mode;
    const bool first = m_FirstScreenModeCall;
    m_FirstScreenModeCall = false;
    mw::core::CApplication* application = mw::core::GetApplication();
    if (!application)
        return;
    // Width and height 0: full screen at the size the platform reports.
    if (mode == 1 || first)
        application->ChangeScreenMode(true, true, 0, 0);
    if (mode != 1)
        application->ChangeScreenMode(false, true, kWindowWidth, kWindowHeight);
}

void CProfileManager::SetKeepAspectRatio(bool keep)
{
    m_KeepAspectRatio = keep;
    if (mw::core::CApplication* application = mw::core::GetApplication())
        application->m_Renderer.SetKeepAspectRatio(keep);
}

void CProfileManager::FitDesignSize()
{
    mw::core::CApplication* application = mw::core::GetApplication();
    if (!application)
        return;
    const int width = int(application->m_Renderer.GetWidth());
    const int height = int(application->m_Renderer.GetHeight());
    // No window yet: there are no proportions to fit.
    if (width <= 0 || height <= 0)
        return;
    // Between 4:3 and 16:9 the design height is the window's own. Outside, it is refitted from the
    // width: 1280 by 1024 (1.25) gets 960, and 2560 by 1080 (2.37) gets 1440. The division comes
    // first and drops the remainder, so a width of 1366 gives 85 * 9 = 765.
    const double ratio = double(width) / double(height);
    int designHeight = height;
    if (4.0 / 3.0 - ratio > kAspectTolerance)
        designHeight = (width / 4) * 3;
    else if (ratio - 16.0 / 9.0 > kAspectTolerance)
        designHeight = (width / 16) * 9;
    application->m_Renderer.SetSourceSize(width, designHeight);
    // Going through the setter also changes m_KeepAspectRatio, the value that SaveSettings writes.
    SetKeepAspectRatio(width < height);
    // The layout callback is optional and runs last, when the renderer already has the new source
    // size.
    if (m_Layout)
        m_Layout();
}

} // namespace game
