/*
 * Settles whether the player takes the tutorial, then completes the block. The block decides in
 * LoadSettings whether a question is needed, and if so creates the window and hands it to the game
 * window as a modal child. A button press comes in through OnEvent, goes to the block's
 * OnModeChosen, which stores the mode and finishes, and then on to the game window. The two
 * objects know each other: the block holds a counted reference to the window, the window a plain
 * pointer back, which has to be cleared before the block goes away.
 */
#include "game/minigames/TutorialModeChoice.h"

#include <array>
#include <utility>

#include "core/FixedString.h"
#include "core/Log.h"
#include "game/menus/WindowPlacement.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/story/Tutorial.h"
#include "gui/ImageWidget.h"
#include "gui/Widget.h"
#include "gui/WindowTemplates.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
// The profile's difficulty that never gets the tutorial.
constexpr uint16_t kHardDifficulty = 1;

// The frame's patches, in the order they are added.
constexpr std::array<const char*, 7> kDecorations = {
    "windows_patch_button", "windows_patch_simple_right", "windows_patch_top",        "windows_patch_left",
    "windows_patch_right",  "windows_patch_bottom_left",  "windows_patch_bottom_right"};

mw::gui::CWidget* FindDirectChild(const mw::gui::CBaseWidget& window, const char* id)
{
    // The result is a borrowed pointer, good while the child stays in the window; callers test it
    // for null.
    return window.FindChild(mw::core::CFixedString88(id), false).Get();
}

} // namespace

CTutorialModeChoiceWindow::CTutorialModeChoiceWindow(CGameWindow* gameWindow, CTutorialModeChoiceCustomBlock* block)
    : m_GameWindow(gameWindow), m_Block(block)
{
    // The template comes first because "yes" and "no" are looked up among the children it creates.
    // OnEvent and OnOpen both cope with a button that was not found.
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), "tutorial_mode", kChannel);
    m_Yes = FindDirectChild(*this, "yes");
    m_No = FindDirectChild(*this, "no");
    for (const char* surface : kDecorations)
    {
        // Above the template's background, below nothing that takes input.
        auto patch = mw::misc::CCountedRef<mw::gui::CWidget>(
            new mw::gui::CImageWidget(mw::core::CFixedString88(surface), mw::core::CFixedString88(surface), 2, 0));
        // The same string was given for both names, and PlaceDecorations finds the patch by it, so
        // placing has to wait until the loop is done.
        AddChild(patch);
    }
    PlaceDecorations();
}

void CTutorialModeChoiceWindow::PlaceDecorations()
{
    const float width = GetWidth();
    const float height = GetHeight();
    auto place = [&](const char* id, float x, float y) {
        if (mw::gui::CWidget* patch = FindDirectChild(*this, id))
        {
            const mw::gui::CSizeF size = patch->GetSize();
            // Centres the patch on the given point, so half of it hangs over the edge. In a window
            // 800 wide, a top patch of 200 by 40 lands at x = 400 - 100 = 300, y = 0 - 20 = -20.
            patch->SetPosition(x - size.width * 0.5f, y - size.height * 0.5f);
        }
    };
    place("windows_patch_top", width * 0.5f, 0.0f);
    // Despite its name this patch sits in the middle of the bottom edge.
    place("windows_patch_button", width * 0.5f, height);
    place("windows_patch_left", 0.0f, height * 0.5f);
    place("windows_patch_right", width, height * 0.5f);
    // The top right corner; the top left one gets no patch.
    place("windows_patch_simple_right", width, 0.0f);
    place("windows_patch_bottom_left", 0.0f, height);
    place("windows_patch_bottom_right", width, height);
}

void CTutorialModeChoiceWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    if (name != "pressed" || !sender)
        return;
    int32_t mode = 0;
    // The sender is not null here, so a button missing from the template cannot match by accident.
    if (sender == m_Yes)
        mode = CTutorial::ModeOn;
    else if (sender == m_No)
        mode = CTutorial::ModeOff;
    else
        return;
    // A block gone with its level leaves nothing to answer, but the window
    // must not stay in the way.
    if (CTutorialModeChoiceCustomBlock* block = std::exchange(m_Block, nullptr))
        block->OnModeChosen(mode);
    // The game window closes its modal child, this window.
    if (m_GameWindow)
        m_GameWindow->OnEvent("tutorial_mode_chosen", this);
}

void CTutorialModeChoiceWindow::OnOpen()
{
    CWindow::OnOpen();
    UpdateLayout();
    // The patch positions come from the window's current size, so they are worked out again after
    // the layout.
    PlaceDecorations();
    CenterWindow(this);
    // Where the answers lie on the virtual screen, for the real-window tests.
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    for (const mw::gui::CWidget* button : {m_Yes, m_No})
    {
        if (!button)
            continue;
        const std::array<mw::core::CPointF, 4> corners = button->GetCorners();
        // Corners 0 and 2 are taken as opposite ones, so their difference is the button's size:
        // (700, 500) and (900, 560) are logged as 700 500 200 60.
        const mw::gui::CPoint a = LocalToParent({int32_t(corners[0].x), int32_t(corners[0].y)});
        const mw::gui::CPoint b = LocalToParent({int32_t(corners[2].x), int32_t(corners[2].y)});
        log.Print(kChannel, 1, "window button %s %d %d %d %d", mw::gui::WidgetName(button).c_str(), a.x, a.y, b.x - a.x,
                  b.y - a.y);
    }
    log.Flush();
}

// Others may still hold the window, and its plain pointer would dangle once the block is
// destroyed.
CTutorialModeChoiceCustomBlock::~CTutorialModeChoiceCustomBlock()
{
    if (m_Window)
        m_Window->ForgetBlock();
}

qe::CSceneObject* CTutorialModeChoiceCustomBlock::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return nullptr;
}

bool CTutorialModeChoiceCustomBlock::OnMouseClick(mw::core::CPointF point)
{
    (void)point;
    return false;
}

bool CTutorialModeChoiceCustomBlock::OnMouseMove(mw::core::CPointF point)
{
    (void)point;
    return false;
}

void CTutorialModeChoiceCustomBlock::Resize(int32_t width, int32_t height, float scale)
{
    (void)width;
    (void)height;
    (void)scale;
    if (!m_Window)
        return;
    m_Window->UpdateLayout();
    CenterWindow(m_Window.Get());
}

void CTutorialModeChoiceCustomBlock::LoadSettings()
{
    m_GameWindow = CGameWindow::GetInstance();
    if (!m_GameWindow)
    {
        Finish();
        return;
    }
    CTutorial& tutorial = m_GameWindow->GetTutorial();
    // The answer is kept in the tutorial, not in the block, so a later block of this kind
    // completes without asking.
    if (tutorial.GetMode() != CTutorial::ModeNotChosen)
    {
        Finish();
        return;
    }
    const CProfileManager* profiles = CProfileManager::GetInstance();
    // Without a profile manager the difficulty is unknown and the question is asked.
    if (profiles && profiles->GetDifficulty() == kHardDifficulty)
    {
        tutorial.SetMode(CTutorial::ModeOff);
        Finish();
        return;
    }
    m_Window = mw::misc::CCountedRef<CTutorialModeChoiceWindow>(new CTutorialModeChoiceWindow(m_GameWindow, this));
    // m_Window is set before the window opens, so an answer finds the block's side complete.
    m_GameWindow->OpenModal(m_Window);
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print(kChannel, 1, "tutorial mode window opened");
    log.Flush();
}

void CTutorialModeChoiceCustomBlock::OnModeChosen(int32_t mode)
{
    // The mode is stored before Finish, so whatever runs on completion already sees it.
    if (m_GameWindow)
        m_GameWindow->GetTutorial().SetMode(mode);
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print(kChannel, 1, "tutorial mode chosen %d", int(mode));
    log.Flush();
    Finish();
}

void CTutorialModeChoiceCustomBlock::Finish()
{
    // The early exits of LoadSettings come here with no window. Otherwise the back pointer is
    // cleared while the reference still holds the window, and Complete runs last, when neither
    // side refers to the other.
    if (m_Window)
        m_Window->ForgetBlock();
    m_Window = nullptr;
    Complete();
}

} // namespace game
