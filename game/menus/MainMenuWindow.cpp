#include "game/menus/MainMenuWindow.h"

#include "app/Application.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "game/shell/ProfileManager.h"
#include "gui/EditWidget.h"
#include "gui/LabelWidget.h"
#include "gui/ListWidget.h"
#include "gui/WindowTemplates.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
// Sounds fade out over this many milliseconds when a game starts.
constexpr int kFadeOutMs = 500;

template <class T>
T* FindWidget(const mw::gui::CBaseWidget& window, const char* id)
{
    return dynamic_cast<T*>(window.FindChild(mw::core::CFixedString88(id), true).Get());
}

std::u16string_view TrimBlanks(std::u16string_view text)
{
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

CMainMenuWindow::CMainMenuWindow()
{
    if (mw::core::CApplication* application = mw::core::GetApplication())
        mw::gui::LoadWindowTemplate(*this, application->m_Settings, "main_menu", kChannel);
    m_ProfileList = FindWidget<mw::gui::CListWidget>(*this, "profile_list");
    m_NameEdit = FindWidget<mw::gui::CEditWidget>(*this, "name_edit");
    m_WelcomeLabel = FindWidget<mw::gui::CLabelWidget>(*this, "welcome_label");
    m_PromptLabel = FindWidget<mw::gui::CLabelWidget>(*this, "prompt_label");
    m_Levels = ReadLevels(kLevelsPath);
    m_BonusLevels = ReadLevels(kBonusLevelsPath);
    ShowPrompt(0);
    Layout();
}

std::vector<SLevelEntry> CMainMenuWindow::ReadLevels(const char* path)
{
    std::vector<SLevelEntry> levels;
    // A missing file gives an empty list: a game without the bonus chapter
    // ships no list for it. One that cannot be read is reported by the loader.
    mw::core::CSettings document;
    if (!mw::core::CResourceFileSystem::GetInstance().FileExists(path) || !document.LoadXml(path))
        return levels;
    const mw::core::CSettingsGroup* list = document.FindChild(mw::core::CFixedString88("GameStruct"), true);
    if (!list)
        return levels;
    const mw::core::CFixedString88 level("level");
    const mw::core::CFixedString88 id("id");
    const mw::core::CFixedString88 scene("scene");
    for (const auto& child : list->GetChildren())
    {
        if (!level.Equals(child->GetName()))
            continue;
        SLevelEntry entry;
        entry.levelId = mw::core::CFixedString88(std::string_view(child->GetValue(id)));
        entry.sceneId = mw::core::CFixedString88(std::string_view(child->GetValue(scene)));
        levels.push_back(entry);
    }
    return levels;
}

void CMainMenuWindow::Layout()
{
    mw::core::CApplication* application = mw::core::GetApplication();
    if (!application)
        return;
    int width = 0;
    int height = 0;
    application->m_Renderer.GetSourceSize(width, height);
    SetPosition(float(int((float(width) - GetWidth()) / 2.0f)), float(int((float(height) - GetHeight()) / 2.0f)));
}

void CMainMenuWindow::OnOpen()
{
    CWindow::OnOpen();
    ShowProfiles();
    mw::gui::LogWidgetLayout(*this, kChannel);
}

void CMainMenuWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    const std::string id = mw::gui::WidgetName(sender);
    if (name == "pressed" && id == "play_button")
        Play();
    else if (name == "pressed" && id == "quit_button")
    {
        if (mw::core::CApplication* application = mw::core::GetApplication())
            application->Quit();
    }
    else if (name == "pressed" && id == "new_profile_button" && m_NameEdit)
        CreateProfile(m_NameEdit->GetText());
    else if (name == "line_selected" && sender == m_ProfileList && m_ProfileList)
        ChooseProfile(m_ProfileList->GetSelectedIndex());
    else
        CWindow::OnEvent(name, sender);
}

void CMainMenuWindow::Play()
{
    CProfileManager* profiles = CProfileManager::GetInstance();
    mw::core::CApplication* application = mw::core::GetApplication();
    if (!profiles || !application)
        return;
    if (profiles->GetProfileCount() == 0)
    {
        m_PlayPending = true;
        ShowPrompt(kAskNameString);
        if (m_NameEdit)
            SetFocusedWidget(m_NameEdit);
        return;
    }
    m_PlayPending = false;
    if (!profiles->GetCurrentProfile())
        profiles->SetCurrentProfile(profiles->GetProfile(0));

    mw::sound::CAudioManager::GetInstance().StopAll(kFadeOutMs);
    const auto game = mw::misc::CCountedRef<CGameWindow>(new CGameWindow(false));
    game->SetLevels(m_Levels);
    application->SetActiveWindow(game);
    game->Start();
    AddFlags(mw::gui::kFlagDisabled);
}

bool CMainMenuWindow::CreateProfile(std::u16string_view name)
{
    CProfileManager* profiles = CProfileManager::GetInstance();
    const std::u16string_view trimmed = TrimBlanks(name);
    if (!profiles || trimmed.empty())
    {
        ShowPrompt(kAskNameString);
        return false;
    }
    CProfile* profile = profiles->CreateProfile(mw::core::CFixedStringW<16>(trimmed));
    if (!profile)
    {
        ShowPrompt(kProfilesFullString);
        return false;
    }
    profiles->SetCurrentProfile(profile);
    profiles->SaveSettings();
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print(kChannel, 1, "profile created %s", profile->m_Uid.text);
    log.Flush();
    if (m_NameEdit)
        m_NameEdit->SetText(u"");
    ShowPrompt(0);
    ShowProfiles();
    if (m_PlayPending)
        Play();
    return true;
}

void CMainMenuWindow::ChooseProfile(int index)
{
    CProfileManager* profiles = CProfileManager::GetInstance();
    if (!profiles || index < 0 || index >= profiles->GetProfileCount())
        return;
    profiles->SetCurrentProfile(profiles->GetProfile(index));
    ShowProfiles();
}

void CMainMenuWindow::ShowProfiles()
{
    CProfileManager* profiles = CProfileManager::GetInstance();
    const CProfile* current = profiles ? profiles->GetCurrentProfile() : nullptr;
    if (m_WelcomeLabel)
        m_WelcomeLabel->SetText(current ? std::u16string(current->m_Name.view()) : std::u16string());
    if (!m_ProfileList || !profiles)
        return;
    m_ProfileList->Clear();
    int selected = -1;
    for (int i = 0; i < profiles->GetProfileCount(); ++i)
    {
        const CProfile* profile = profiles->GetProfile(i);
        m_ProfileList->AddLine(std::u16string(profile->m_Name.view()));
        if (profile == current)
            selected = i;
    }
    m_ProfileList->SetSelected(selected, false);
}

void CMainMenuWindow::ShowPrompt(int stringId)
{
    if (!m_PromptLabel)
        return;
    const mw::core::CStringTable& strings = mw::core::CStringTable::GetInstance();
    const char16_t* text = stringId != 0 ? strings.GetString(stringId) : nullptr;
    m_PromptLabel->SetText(text ? strings.Expand(text) : std::u16string());
    if (text)
        m_PromptLabel->SetFlags(m_PromptLabel->GetFlags() & ~uint32_t(mw::gui::kFlagHidden));
    else
        m_PromptLabel->AddFlags(mw::gui::kFlagHidden);
}

} // namespace game
