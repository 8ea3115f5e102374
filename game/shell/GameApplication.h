#pragma once

#include "app/Application.h"

namespace game
{

// The game's application: the framework's application with the game's
// start-up, which brings up every registry and data set the game needs in a
// fixed order and opens the main menu, and its quit handling, which writes a
// running game to disk before the profiles and the settings. The per-frame
// work of a running game is the game window's, which the framework updates
// and draws as its root window. Exactly one exists; the program's entry owns
// it. Main thread only.
class CGameApplication : public mw::core::CApplication
{
public:
    // The virtual screen at start-up, before the first refit to the window.
    static constexpr int kDesignWidth = 1920;
    static constexpr int kDesignHeight = 1080;
    static constexpr uint32_t kFramesPerSecond = 60;

    CGameApplication() = default;
    // Game windows made later no longer read this application's settings.
    ~CGameApplication() override;

    // The platform layer, the 1920x1080 virtual screen without letterboxing
    // at 60 frames per second, the framework's Init, then the GUI data, the
    // profiles and settings (which open the window), the surfaces, fonts,
    // sounds, particles and clips, the current profile's settings, the
    // custom-block types, the quest and script data, and the main menu as
    // the pending root. False only when the framework's Init fails; missing
    // data is reported by its loader and start-up goes on.
    bool Init() override;
    // With a game window as the root, its newest save image is written and
    // the pending root cleared; then every profile and "settings.xml".
    void OnQuit() override;
    // Refits the virtual screen to the window and lays the root window out again.
    void OnScreenModeChanged(bool fullscreen, bool is32BitColor, int width, int height) override;
    // Nothing: a running game updates in the game window, under the GUI manager.
    void Update() override {}

private:
    // What the profile manager calls after a refit: the root window, a game
    // window or the main menu, places itself for the new virtual screen.
    void LayoutRootWindow();
};

} // namespace game
