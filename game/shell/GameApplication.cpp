#include "game/shell/GameApplication.h"

#include <memory>

#include "app/StandaloneApplicationWindows.h"
#include "core/FileHelpers.h"
#include "game/menus/GameWidgets.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/CustomBlockRouting.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/ScriptCommands.h"
#include "qe/QuestDatabase.h"
#include "qe/scripts/CommandFactory.h"
#include "qe/scripts/ScriptDatabase.h"
#include "sound/AudioManager.h"

namespace game
{

CGameApplication::~CGameApplication()
{
    CGameWindow::SetSettingsRoot(nullptr);
}

bool CGameApplication::Init()
{
    SetSystemIntegration(std::make_unique<mw::core::CStandaloneApplicationWindows>(false));
    m_Renderer.SetKeepAspectRatio(false);
    m_Renderer.SetSourceSize(kDesignWidth, kDesignHeight);
    SetFrameRate(kFramesPerSecond);
    if (!CApplication::Init())
        return false;

    // Every loader below reports its own failures; none of them stops start-up.
    m_Settings.LoadXml("properties/guitemplates.xml");
    m_Settings.LoadXml("properties/gui.xml");

    CProfileManager::CreateInstance(mw::core::PathJoin(m_DataFolder, u"saves"));
    CProfileManager* profiles = CProfileManager::GetInstance();
    profiles->SetLayoutHandler([this] { LayoutRootWindow(); });
    // Applies the stored screen mode: the window and the device exist from here on.
    profiles->LoadSettings();

    LoadStartupData();

    // The current profile, else the first one; with none, none is applied.
    CProfile* profile = profiles->GetCurrentProfile();
    if (!profile)
        profile = profiles->GetProfile(0);
    profiles->SetCurrentProfile(profile);

    // The engine's own commands register themselves with the command factory;
    // the game adds its own keywords, custom-block types and widget kinds.
    RegisterScriptCommands();
    RegisterCustomBlocks();
    // The GUI data names the game's own widget kinds too.
    RegisterGameWidgets();

    qe::CQuestDatabase::GetInstance().Load();
    qe::scripts::CScriptDatabase::GetInstance().Load();

    // Game windows are laid out by the GUI data loaded above.
    CGameWindow::SetSettingsRoot(&m_Settings);
    SetActiveWindow(mw::misc::CCountedRef<mw::gui::CBaseWindow>(new CMainMenuWindow()));
    return true;
}

void CGameApplication::OnQuit()
{
    const mw::misc::CCountedRef<mw::gui::CBaseWindow> root = GetActiveWindow();
    if (auto* game = dynamic_cast<CGameWindow*>(root.Get()))
    {
        game->WriteSaveFile();
        SetActiveWindow(nullptr);
    }
    if (CProfileManager* profiles = CProfileManager::GetInstance())
        profiles->SaveSettings();
}

void CGameApplication::OnScreenModeChanged(bool, bool, int, int)
{
    if (CProfileManager* profiles = CProfileManager::GetInstance())
        profiles->FitDesignSize();
}

void CGameApplication::LayoutRootWindow()
{
    const mw::misc::CCountedRef<mw::gui::CBaseWindow> root = GetActiveWindow();
    if (auto* game = dynamic_cast<CGameWindow*>(root.Get()))
        game->Layout();
    else if (auto* menu = dynamic_cast<CMainMenuWindow*>(root.Get()))
        menu->Layout();
}

} // namespace game
