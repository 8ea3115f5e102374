#pragma once

// Inside platform/ only: the SDL window and OpenGL context behind a device,
// for platform code that must draw with GL itself (a video or movie layer)
// or read the window's state. GL calls made this way leave the device's
// state cache stale unless they restore what they change; the device binds
// its own framebuffer, program, textures and vertex state before each draw.

#include <SDL2/SDL.h>

#include "platform/d3d9/D3D9.h"

namespace mw::platform::d3d9
{

// Null when the device is null or its window has been destroyed.
SDL_Window* GetDeviceWindow(IDirect3DDevice9* device);
SDL_GLContext GetDeviceContext(IDirect3DDevice9* device);
// Makes the device's context current on its window; false when that is not possible.
bool MakeDeviceCurrent(IDirect3DDevice9* device);

} // namespace mw::platform::d3d9
