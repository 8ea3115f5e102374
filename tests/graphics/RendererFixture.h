/*
 * Opens a hidden SDL OpenGL window, starts a renderer on it and gives tests ways to make textures,
 * read the render target and count draws. CRendererWindow owns both the window and the renderer;
 * its constructor does the whole setup, and Ready reports whether the screen mode was set, so
 * tests check it before drawing. The device is reached through a singleton, which is why the
 * helpers that need only the device are static. ReadPixels stores the row width that At uses, so
 * At belongs to the latest read.
 */
#pragma once

// A headless window with a renderer on it, for tests that draw and read the
// pixels back from the device.

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "graphics/D3DDevice.h"
#include "graphics/PixelShader.h"
#include "graphics/Renderer.h"
#include "platform/sdl/SdlHandles.h"

namespace mw::test
{

// An SDL OpenGL window (offscreen driver) of the given client size.
class CGlWindow
{
public:
    CGlWindow(int width, int height)
    {
        // SDL counts these calls, so each object pairs one init with the quit in its destructor,
        // and several windows can exist at once.
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        m_Window = SDL_CreateWindow("renderer test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }
    ~CGlWindow()
    {
        // Null if creation failed or Destroy has already run.
        if (m_Window)
            SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The destructor destroys the window, so a copy would destroy it a second time.
    CGlWindow(const CGlWindow&) = delete;
    CGlWindow& operator=(const CGlWindow&) = delete;

    HWND Handle() const { return HwndFromSdl(m_Window); }
    SDL_Window* Sdl() const { return m_Window; }
    // Takes the window away before the object's lifetime ends; clearing the pointer keeps the
    // destructor from destroying it again.
    void Destroy()
    {
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
    }

private:
    SDL_Window* m_Window = nullptr;
};

// The renderer as the application wires it: shaders resolve through GetDeviceShader.
inline void WireShaders(graphics::CRenderer& renderer)
{
    // The constructor of CRendererWindow does not call this, so a test that needs these hooks must
    // do so itself.
    graphics::CRenderer::DeviceResourceHooks hooks;
    hooks.ReleaseAllPixelShaders = graphics::ReleaseAllPixelShaders;
    hooks.GetDeviceShader = [](graphics::CPixelShader* shader) { return shader->GetDeviceShader(); };
    renderer.SetDeviceResourceHooks(hooks);
}

// A renderer drawing a virtual screen of sourceWidth x sourceHeight into a
// window of width x height.
class CRendererWindow
{
public:
    CRendererWindow(int width, int height, int sourceWidth, int sourceHeight, bool keepAspect = true)
        : m_Window(width, height)
    {
        // Window, aspect and source size are handed over before SetScreenMode, so they are already
        // in place when the mode is set.
        m_Renderer.SetWindow(m_Window.Handle());
        m_Renderer.SetKeepAspectRatio(keepAspect);
        m_Renderer.SetSourceSize(sourceWidth, sourceHeight);
        m_Ready = m_Renderer.SetScreenMode(false, 1, static_cast<unsigned>(width), static_cast<unsigned>(height));
    }
    // Runs before any member is destroyed, so device resources are released while the window still
    // exists.
    ~CRendererWindow() { m_Renderer.ReleaseDeviceResources(false); }

    bool Ready() const { return m_Ready; }
    graphics::CRenderer& Renderer() { return m_Renderer; }
    CGlWindow& Window() { return m_Window; }
    static IDirect3DDevice9* Device() { return graphics::CD3DDevice::GetInstance().GetDevice(); }

    // The pixels of render target 0 (0xAARRGGBB, rows from the top), after
    // sending what is batched.
    std::vector<uint32_t> ReadPixels(unsigned* widthOut = nullptr)
    {
        m_Renderer.GetRenderContext().Flush();
        std::vector<uint32_t> pixels;
        IDirect3DDevice9* device = Device();
        IDirect3DSurface9* target = nullptr;
        // On failure the result is empty, and At then throws through its range check instead of
        // reading stray memory.
        if (!device || FAILED(device->GetRenderTarget(0, &target)))
            return pixels;
        D3DSURFACE_DESC desc{};
        target->GetDesc(&desc);
        IDirect3DSurface9* copy = nullptr;
        // GetRenderTargetData needs a system-memory surface of the same size and format as the
        // target; that copy can then be locked for reading.
        if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                          &copy, nullptr)) &&
            SUCCEEDED(device->GetRenderTargetData(target, copy)))
        {
            D3DLOCKED_RECT locked{};
            if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
            {
                pixels.resize(static_cast<size_t>(desc.Width) * desc.Height);
                // Rows are copied singly because the surface's Pitch may be larger than Width * 4,
                // while the result has no padding. Pixels are taken to be four bytes.
                for (UINT y = 0; y < desc.Height; ++y)
                    std::memcpy(&pixels[static_cast<size_t>(y) * desc.Width],
                                static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                                desc.Width * 4);
                copy->UnlockRect();
            }
        }
        if (copy)
            copy->Release();
        // GetRenderTarget added a reference, which must be given back on each read.
        target->Release();
        m_ReadWidth = desc.Width;
        if (widthOut)
            *widthOut = desc.Width;
        return pixels;
    }

    // One pixel of the last ReadPixels, as 0xRRGGBB (alpha dropped).
    uint32_t At(const std::vector<uint32_t>& pixels, unsigned x, unsigned y) const
    {
        // In a target 32 wide, (24, 8) is index 8 * 32 + 24 = 280. Keep x below the width: a
        // larger one lands in a later row.
        return pixels.at(static_cast<size_t>(y) * m_ReadWidth + x) & 0xFFFFFFu;
    }

    // A managed A8R8G8B8 texture whose texel (x, y) is colour(x, y).
    static IDirect3DTexture9* MakeTexture(unsigned width, unsigned height,
                                          const std::function<uint32_t(unsigned, unsigned)>& colour,
                                          DWORD usage = 0)
    {
        IDirect3DTexture9* texture = nullptr;
        // Direct3D 9 accepts render targets only in the default pool. Such a texture cannot be
        // locked here, so it is returned unfilled and colour is not called.
        const D3DPOOL pool = (usage & D3DUSAGE_RENDERTARGET) ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
        if (FAILED(Device()->CreateTexture(width, height, 1, usage, D3DFMT_A8R8G8B8, pool, &texture, nullptr)))
            return nullptr;
        if (usage & D3DUSAGE_RENDERTARGET)
            return texture;
        D3DLOCKED_RECT locked{};
        if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0)))
        {
            for (unsigned y = 0; y < height; ++y)
                for (unsigned x = 0; x < width; ++x)
                {
                    const uint32_t c = colour(x, y);
                    std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &c, 4);
                }
            texture->UnlockRect(0);
        }
        return texture;
    }

    // A running count: take it before and after the draws and compare the difference.
    static uint64_t DrawCalls() { return mw::platform::d3d9::GetDeviceStats(Device()).Draws; }

private:
    // Declared before the renderer, so it is destroyed after it.
    CGlWindow m_Window;
    graphics::CRenderer m_Renderer;
    bool m_Ready = false;
    unsigned m_ReadWidth = 0;
};

} // namespace mw::test
