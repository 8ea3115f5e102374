#pragma once

// An application for the developer aids' tests: its debug setting is what
// switches them on. It lives in a folder of its own (no "game.xml", so the
// defaults hold), or in the current one, with a virtual screen of 1920 x 1080.

#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "tests/game/shell/GameDataFixture.h"
#include "tests/support/TempDir.h"

namespace game::test
{

class CDeveloperApplication
{
public:
    explicit CDeveloperApplication(int32_t debugLevel, bool ownFolder = true)
        : m_Previous(std::filesystem::current_path())
    {
        UserFolders();
        if (ownFolder)
            std::filesystem::current_path(m_Dir.Path());
        m_App = std::make_unique<mw::core::CApplication>();
        m_ReadDebugLevel = m_App->m_DebugLevel;
        m_App->m_DebugLevel = debugLevel;
        m_App->m_Renderer.SetSourceSize(1920, 1080);
    }
    ~CDeveloperApplication()
    {
        m_App.reset();
        std::filesystem::current_path(m_Previous);
    }
    CDeveloperApplication(const CDeveloperApplication&) = delete;
    CDeveloperApplication& operator=(const CDeveloperApplication&) = delete;

    mw::core::CApplication& App() { return *m_App; }
    void SetDebugLevel(int32_t level) { m_App->m_DebugLevel = level; }
    const mw::test::CTempDir& Folder() const { return m_Dir; }
    // The debug setting as the application read it from "game.xml".
    int32_t GetReadDebugLevel() const { return m_ReadDebugLevel; }

private:
    std::filesystem::path m_Previous;
    mw::test::CTempDir m_Dir;
    std::unique_ptr<mw::core::CApplication> m_App;
    int32_t m_ReadDebugLevel = -1;
};

} // namespace game::test
