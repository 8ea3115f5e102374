#pragma once

// Inside platform/ only: how the Windows-shaped handles map onto SDL objects.
// A window handle is the SDL window id, so every layer (window, device,
// input) finds the same SDL window from it without sharing any state.

#include <cstdint>

#include <SDL2/SDL.h>

#include "platform/win32/Base.h"

inline HWND HwndFromSdl(SDL_Window* window)
{
    return window ? reinterpret_cast<HWND>(static_cast<uintptr_t>(SDL_GetWindowID(window))) : nullptr;
}

inline SDL_Window* SdlFromHwnd(HWND hwnd)
{
    return hwnd ? SDL_GetWindowFromID(static_cast<Uint32>(reinterpret_cast<uintptr_t>(hwnd))) : nullptr;
}
