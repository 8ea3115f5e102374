#include "game/menus/ExtrasWindow.h"

#include "game/menus/ArtWidget.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/SoundWidget.h"
#include "game/menus/WidgetLookups.h"
#include "game/menus/WindowPlacement.h"
#include "game/menus/Z83ButtonWidget.h"
#include "game/shell/GameWindow.h"
#include "gui/WindowTemplates.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
constexpr const char* kPageIds[CExtrasWindow::kTabCount - 1] = {"art_wallpaper", "art_concept", "book_story"};
constexpr const char* kTabButtonIds[CExtrasWindow::kTabCount] = {"music_button", "wallpaper_button",
                                                                 "concept_art_button", "story_button"};

void SetShown(mw::gui::CWidget* widget, bool shown)
{
    if (!widget)
        return;
    const uint32_t bits = mw::gui::kFlagHidden | mw::gui::kFlagDisabled;
    widget->SetFlags(shown ? widget->GetFlags() & ~bits : widget->GetFlags() | bits);
}

} // namespace

CExtrasWindow::CExtrasWindow()
{
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), "extras_window", kChannel);
    m_SoundPlayer = LoadWidgetOfKind<CSoundWidget>(*this, "sound_player");
    for (int i = 0; i < kTabCount - 1; ++i)
        if ((m_Pages[i] = LoadWidgetOfKind<CArtWidget>(*this, kPageIds[i])))
            m_Pages[i]->SetOwner(this);
    if (mw::misc::CCountedRef<mw::gui::CWidget> group = FindChild(mw::core::CFixedString88("left_group"), false))
        for (int i = 0; i < kTabCount; ++i)
            m_TabButtons[i] = LoadWidgetOfKind<CZ83ButtonWidget>(*group, kTabButtonIds[i]);
    SelectTab(kMusicTab);
}

CExtrasWindow::~CExtrasWindow() = default;

CArtWidget* CExtrasWindow::GetPage(int tab) const
{
    return tab >= 1 && tab < kTabCount ? m_Pages[tab - 1] : nullptr;
}

CZ83ButtonWidget* CExtrasWindow::GetTabButton(int tab) const
{
    return tab >= 0 && tab < kTabCount ? m_TabButtons[tab] : nullptr;
}

void CExtrasWindow::SelectTab(int index)
{
    if (index < 0 || index >= kTabCount)
        return;
    m_SelectedTab = index;
    for (int i = 0; i < kTabCount; ++i)
        if (m_TabButtons[i])
            m_TabButtons[i]->SetDisabled(i == index);
    if (index == kMusicTab)
    {
        if (m_SoundPlayer)
            m_SoundPlayer->Show();
    }
    else if (m_SoundPlayer)
    {
        m_SoundPlayer->Hide();
    }
    for (int i = 0; i < kTabCount - 1; ++i)
        SetShown(m_Pages[i], i + 1 == index);
}

void CExtrasWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    if (name == "play_sound")
    {
        SetMenuSoundsEnabled(false);
        return;
    }
    if (name == "stop_sound")
    {
        SetMenuSoundsEnabled(true);
        return;
    }
    if (name != "pressed" || !sender)
        return;
    if (mw::gui::WidgetName(sender) == "close_button")
    {
        if (m_SoundPlayer)
            m_SoundPlayer->Hide();
        else
            SetMenuSoundsEnabled(true);
        AddFlags(mw::gui::kFlagClosing);
        return;
    }
    for (int i = 0; i < kTabCount; ++i)
        if (m_TabButtons[i] && sender == m_TabButtons[i])
            SelectTab(i);
}

void CExtrasWindow::OnOpen()
{
    mw::gui::CWindow::OnOpen();
    CenterWindowUnscaled(this);
    AlignWindowGroups(this);
    if (m_ModalChild)
        m_ModalChild->OnOpen();
}

void CExtrasWindow::SetMenuSoundsEnabled(bool enabled)
{
    m_MenuSoundsEnabled = enabled;
    if (auto* menu = dynamic_cast<CMainMenuWindow*>(GetParentWindow()))
        menu->SetSoundsEnabled(enabled);
}

} // namespace game
