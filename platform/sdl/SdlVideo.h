#pragma once

// Inside platform/ only: SDL's video and event subsystems, started on first
// use by every Windows-shaped call that needs them.

#include <SDL2/SDL.h>

#include "platform/win32/Base.h"

namespace mw::platform
{

// Starts SDL's video and events once (main thread), with the hints that make
// SDL behave like a Windows desktop: closing the last window does not quit,
// and the screen saver runs unless asked to stay off. False when SDL cannot
// start video.
bool EnsureSdlVideo();

// An SDL event's time stamp (SDL_GetTicks) as a GetTickCount value.
DWORD TickCountFromSdl(Uint32 sdlTicks);

} // namespace mw::platform
