#pragma once

#include <string_view>

#include "game/minigames/Minigame.h"
#include "gui/CountedRef.h"
#include "gui/Window.h"

namespace mw::gui
{
class CWidget;
}

namespace game
{

class CGameWindow;
class CTutorialModeChoiceCustomBlock;

// The question whether to play with the tutorial: the GUI window
// "tutorial_mode" with the buttons "yes" and "no", framed by the window
// patches, opened as the game window's modal child.
class CTutorialModeChoiceWindow : public mw::gui::CWindow
{
public:
    CTutorialModeChoiceWindow(CGameWindow* gameWindow, CTutorialModeChoiceCustomBlock* block);

    // "pressed" by "yes" (mode 2) or "no" (mode 1); other senders do nothing.
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    // Centres and scales the window, logs where its buttons lie.
    void OnOpen() override;

    mw::gui::CWidget* GetYesButton() const { return m_Yes; }
    mw::gui::CWidget* GetNoButton() const { return m_No; }
    // The block that waits for the answer; null once answered.
    CTutorialModeChoiceCustomBlock* GetBlock() const { return m_Block; }
    // The block answered; the window no longer reports to it.
    void ForgetBlock() { m_Block = nullptr; }

private:
    // Puts the frame's patches on the window's edges.
    void PlaceDecorations();

    // Not owned.
    CGameWindow* m_GameWindow;
    CTutorialModeChoiceCustomBlock* m_Block;
    // Children of the window; not owned.
    mw::gui::CWidget* m_Yes = nullptr;
    mw::gui::CWidget* m_No = nullptr;
};

// The block "tutorial_mode_choice": asks the player once whether to take the
// tutorial and completes when the mode is set. A mode already chosen, or a
// profile on the hard difficulty (which never gets the tutorial), completes
// it at once. It draws nothing and takes no scene input.
class CTutorialModeChoiceCustomBlock : public CMinigame
{
public:
    CTutorialModeChoiceCustomBlock() = default;
    // Leaves an open window without its block.
    ~CTutorialModeChoiceCustomBlock() override;

    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override {}
    void Attach(qe::CSceneView& view) override { (void)view; }
    void Detach() override {}
    void Update(int32_t ms) override { (void)ms; }
    void Render(mw::graphics::CRenderer& renderer) override { (void)renderer; }
    bool OnMouseClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    // Lays the open window out again and centres it.
    void Resize(int32_t width, int32_t height, float scale) override;
    bool IsOnFullScreenScene() const override { return false; }
    // Only a question: its answer is no progress of the level.
    bool IsPuzzle() const override { return false; }

    // The window's answer: sets the tutorial mode, completes the block and
    // tells the game window, which closes the window.
    void OnModeChosen(int32_t mode);

    CTutorialModeChoiceWindow* GetWindow() const { return m_Window.Get(); }

protected:
    void LoadSettings() override;

private:
    // Forgets the window and completes the block.
    void Finish();

    // Not owned.
    CGameWindow* m_GameWindow = nullptr;
    mw::misc::CCountedRef<CTutorialModeChoiceWindow> m_Window;
};

} // namespace game
