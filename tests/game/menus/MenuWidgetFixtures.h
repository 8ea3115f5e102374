#pragma once

// The game's widget kinds on the demo's data: the application with the GUI
// templates, the surfaces, fonts, strings and clips of the demo (loaded once
// per process), the game's kinds registered, and widgets loaded from an
// element written in the test against the demo's templates.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "anim/ClipLibrary.h"
#include "app/Application.h"
#include "core/FixedString.h"
#include "core/SettingsGroup.h"
#include "game/menus/GameWidgets.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "gui/WidgetFactory.h"
#include "tests/game/hud/HudDemoFixture.h"
#include "tests/game/shell/GameDataFixture.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/WidgetKindFixtures.h"

namespace game::test
{

class CMenuWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_App = std::make_unique<mw::core::CApplication>();
        ASSERT_TRUE(m_App->m_Settings.LoadXml("properties/guitemplates.xml"));
        ASSERT_TRUE(m_App->m_Settings.LoadXml("properties/gui.xml"));
        static const bool loaded = [] {
            mw::core::CResourceRegistry& registry = mw::core::CResourceRegistry::GetInstance();
            registry.Load();
            mw::graphics::CTextureManager::GetInstance().LoadTextureInformation(registry);
            return mw::misc::anim::CClipLibrary::GetInstance().Load();
        }();
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(LoadDemoTexts());
        mw::gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
        RegisterGameWidgets();
        m_Parent.SetSize(1920, 1080);
    }

    const mw::core::CSettingsGroup& Templates() const
    {
        return m_App->m_Settings.GetChild(mw::core::CFixedString88("GUITemplates"));
    }

    // A widget of kind T loaded from the element's XML with the demo's
    // templates, as a child of the event-recording parent.
    template <class T>
    mw::misc::CCountedRef<T> Load(const std::string& xml)
    {
        const auto element = mw::test::Document(xml);
        auto widget = mw::test::Make<T>();
        m_Parent.AddChild(mw::misc::CCountedRef<mw::gui::CWidget>(widget));
        widget->LoadFromXml(element->GetFirstChild(), Templates());
        return widget;
    }

    CGameDataFolder m_Data;
    std::unique_ptr<mw::core::CApplication> m_App;
    mw::test::CEventParent m_Parent;
    mw::test::CSoundLog m_Sounds;
};

} // namespace game::test
