#pragma once

#include <cstdint>
#include <string_view>

#include "gui/Window.h"

namespace game
{

// Asks for the difficulty: "easy" sends "difficulty_easy" to the parent,
// "hard" "difficulty_hard". A press locks the buttons for 300 ms, so a
// double click answers once. The parent stores the choice and closes the
// window; it never closes itself.
class CChooseDifficultyWnd : public mw::gui::CWindow
{
public:
    static constexpr int32_t kPressLockMs = 300;

    // Loads "choose_difficulty_window" and adds the frame's decorations.
    CChooseDifficultyWnd();

    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    // Runs the press lock down; nothing else.
    void Update() override;
    // Centred in design units; logs the buttons' boxes.
    void OnOpen() override;

    // -1 when a press is taken.
    int32_t GetPressLock() const { return m_PressLock; }

private:
    // Direct children; null when the data lacks them.
    mw::gui::CWidget* m_Easy = nullptr;
    mw::gui::CWidget* m_Hard = nullptr;
    int32_t m_PressLock = -1;
};

} // namespace game
