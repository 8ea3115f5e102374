#pragma once

// Inside platform/ only: Windows virtual keys and scan codes for SDL's keys.

#include <SDL2/SDL.h>

namespace mw::platform
{

struct WindowsKey
{
    // The key in key messages (VK_SHIFT, VK_CONTROL, VK_MENU for either
    // modifier key); 0 when Windows has no code for the key.
    int vk = 0;
    // VK_LSHIFT, VK_RCONTROL, ... for a modifier key, else 0.
    int sideVk = 0;
    // The keyboard's scan code (set 1) and whether it is an extended key.
    int scanCode = 0;
    bool extended = false;
};

// Letters and digits by the character the key types (the layout's), other
// keys by position; the numeric keypad by Num Lock as Windows does.
WindowsKey WindowsKeyFromSdl(const SDL_Keysym& key);

} // namespace mw::platform
