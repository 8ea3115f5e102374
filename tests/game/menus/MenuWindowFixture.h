#pragma once

// The menus' windows on the demo's data, opened over a parent window that
// records the GUI events they send it, with the process's profile manager
// on the test program's saves folder.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "core/StringTable.h"
#include "core/TextHelpers.h"
#include "game/menus/GameWidgets.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "gui/BaseWindow.h"
#include "gui/WidgetFactory.h"
#include "tests/game/hud/HudDemoFixture.h"
#include "tests/game/shell/GameDataFixture.h"
#include "tests/support/LogFile.h"

namespace game::test
{

// A parent window that keeps the names of the events it is sent.
class CEventRecorder : public mw::gui::CBaseWindow
{
public:
    CEventRecorder() : mw::gui::CBaseWindow(mw::core::CFixedString88("recorder")) {}
    void OnEvent(std::string_view name, mw::gui::CBaseWidget*) override { events.emplace_back(name); }

    std::vector<std::string> events;
};

class MenuWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_App = std::make_unique<mw::core::CApplication>();
        ASSERT_TRUE(m_App->m_Settings.LoadXml("properties/guitemplates.xml"));
        ASSERT_TRUE(m_App->m_Settings.LoadXml("properties/gui.xml"));
        CGameWindow::SetSettingsRoot(&m_App->m_Settings);
        RegisterKinds();
        LoadSurfacesAndFonts();
        m_App->m_Renderer.SetSourceSize(1920, 1080);
        CProfileManager::CreateInstance(mw::test::WidePath(SavesFolder()));
        m_Profiles = CProfileManager::GetInstance();
        ASSERT_NE(m_Profiles, nullptr);
        m_Parent = mw::misc::CCountedRef<CEventRecorder>(new CEventRecorder());
        m_Parent->SetSize(1920, 1080);
    }

    void TearDown() override
    {
        m_Parent = {};
        CGameWindow::SetSettingsRoot(nullptr);
        m_App.reset();
    }

    static void RegisterKinds()
    {
        mw::gui::CWidgetFactory& factory = mw::gui::CWidgetFactory::GetInstance();
        factory.RegisterStandardWidgets();
        RegisterGameWidgets();
    }

    // Once per process, as the game does: a second load of the surface
    // declarations would leave the fonts on freed ones.
    static void LoadSurfacesAndFonts()
    {
        static const bool surfaces = mw::test::LoadDemoResources();
        ASSERT_TRUE(surfaces);
        ASSERT_TRUE(LoadDemoTexts());
    }

    // Opens the window over the recording parent, as a menu opens it.
    template <class T>
    T& Open(T* window)
    {
        m_Parent->OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(window));
        return *window;
    }

    template <class T>
    static T* Child(const mw::gui::CBaseWidget& window, const char* id)
    {
        T* widget = dynamic_cast<T*>(window.FindChild(mw::core::CFixedString88(id), true).Get());
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    static void Press(mw::gui::CBaseWidget& window, const char* id)
    {
        window.OnEvent("pressed", window.FindChild(mw::core::CFixedString88(id), true).Get());
    }

    // The modal child the window opened, as the kind expected, or null.
    template <class T>
    static T* ModalOf(const mw::gui::CBaseWindow& window)
    {
        return dynamic_cast<T*>(window.GetModalWindow().Get());
    }

    CProfile* AddProfile(const char16_t* name)
    {
        return m_Profiles->CreateProfile(mw::core::CFixedStringW<16>(name));
    }

    static std::string Narrow(std::u16string_view text) { return mw::core::WideToUtf8(text); }

    static std::string Text(int id)
    {
        const char16_t* text = mw::core::CStringTable::GetInstance().GetString(id);
        return text ? Narrow(text) : std::string();
    }

    CGameDataFolder m_Data;
    std::unique_ptr<mw::core::CApplication> m_App;
    CProfileManager* m_Profiles = nullptr;
    mw::misc::CCountedRef<CEventRecorder> m_Parent;
};

} // namespace game::test
