#pragma once

// The extras' windows on a copy of the demo's data, as the game's widget
// kinds are tested, with a time manager the test drives, a Documents folder
// of the test's own, and a window the extras open over.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "anim/ClipObject.h"
#include "core/FixedString.h"
#include "core/TimeManager.h"
#include "gui/BaseWindow.h"
#include "tests/game/menus/MenuWidgetFixtures.h"
#include "tests/support/TempDir.h"

namespace game::test
{

class CExtrasTest : public CMenuWidgetTest
{
protected:
    void SetUp() override
    {
        CMenuWidgetTest::SetUp();
        if (HasFatalFailure())
            return;
        m_App->m_Renderer.SetSourceSize(1920, 1080);
        m_Time = std::make_unique<mw::core::CTimeManager>([this] { return m_ClockMs; });
        m_Time->Update();
        // Clips play on the same clock.
        mw::misc::anim::SetClipTimeManager(m_Time.get());
        m_Window = mw::misc::CCountedRef<mw::gui::CBaseWindow>(
            new mw::gui::CBaseWindow(mw::core::CFixedString88("menu")));
        m_Window->SetSize(1920, 1080);

        // The Documents folder the platform answers: named in the user's
        // folder settings of a configuration folder of this test.
        std::filesystem::create_directories(m_Home.Path() / "config");
        std::filesystem::create_directories(Documents());
        std::ofstream(m_Home.Path() / "config" / "user-dirs.dirs")
            << "XDG_DOCUMENTS_DIR=\"" << Documents().string() << "\"\n";
        const char* before = std::getenv("XDG_CONFIG_HOME");
        m_ConfigBefore = before ? before : "";
        m_HadConfig = before != nullptr;
        setenv("XDG_CONFIG_HOME", (m_Home.Path() / "config").c_str(), 1);
    }

    void TearDown() override
    {
        m_Window = nullptr;
        mw::misc::anim::SetClipTimeManager(nullptr);
        if (m_HadConfig)
            setenv("XDG_CONFIG_HOME", m_ConfigBefore.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    std::filesystem::path Documents() const { return m_Home.Path() / "My Documents"; }

    // Time moves on by ms, and the window's tree has one update.
    void Step(int ms)
    {
        m_ClockMs += ms;
        m_Time->Update();
        m_Window->UpdateTree();
    }

    mw::test::CTempDir m_Home;
    std::unique_ptr<mw::core::CTimeManager> m_Time;
    double m_ClockMs = 1000.0;
    // The window the extras open over, as the main menu holds them.
    mw::misc::CCountedRef<mw::gui::CBaseWindow> m_Window;

private:
    std::string m_ConfigBefore;
    bool m_HadConfig = false;
};

} // namespace game::test
