#pragma once

// The program's renderer on a hidden SDL window of the given size, for
// benchmarks that draw or upload through the real device.

#include <utility>

#include <SDL2/SDL.h>

#include "graphics/PixelShader.h"
#include "graphics/Renderer.h"
#include "platform/sdl/SdlHandles.h"

namespace mw::bench
{

struct CHiddenDevice
{
    CHiddenDevice(const char* title, int width, int height)
    {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        renderer.PrepareDevice();
        window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        renderer.SetWindow(HwndFromSdl(window));
        renderer.SetSourceSize(width, height);
        // Pixel shaders reach the device as the application wires them.
        graphics::CRenderer::DeviceResourceHooks hooks;
        hooks.ReleaseAllPixelShaders = [] { graphics::ReleaseAllPixelShaders(); };
        hooks.GetDeviceShader = [](graphics::CPixelShader* shader) {
            return shader ? shader->GetDeviceShader() : nullptr;
        };
        renderer.SetDeviceResourceHooks(std::move(hooks));
        ready = window && renderer.SetScreenMode(false, 1, width, height);
    }
    ~CHiddenDevice()
    {
        renderer.ReleaseDeviceResources(false);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    CHiddenDevice(const CHiddenDevice&) = delete;
    CHiddenDevice& operator=(const CHiddenDevice&) = delete;

    graphics::CRenderer renderer;
    SDL_Window* window = nullptr;
    bool ready = false;
};

} // namespace mw::bench
