#pragma once

// Surfaces with pixels of their own, a parent that records the GUI events
// of its children, and a recorder of widget sounds, for the tests of the
// framework's widget kinds.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/Surface.h"
#include "graphics/SurfaceInfo.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/Widget.h"
#include "gui/WidgetSound.h"

namespace mw::test
{

// A named whole-texture surface of a manager of its own, its pixel copy
// filled by alpha(x, y) (colour white).
class CPixelSurface
{
public:
    CPixelSurface(const char* name, uint16_t width, uint16_t height,
                  const std::function<uint8_t(int x, int y)>& alpha = [](int, int) { return uint8_t(255); })
    {
        graphics::CTexture& texture = m_Manager.AddTexture(width, height, 0);
        texture.CreatePixelBuffer();
        auto* pixels = reinterpret_cast<uint32_t*>(texture.GetPixelCopy());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y) * width + size_t(x)] = (uint32_t(alpha(x, y)) << 24) | 0x00FFFFFF;
        graphics::SurfaceInfo* info = graphics::SurfaceInfo::MakeWhole(width, height);
        info->Name().Assign(1, name);
        info->Name().UpdateHash(1);
        surface.SetTexture(&texture);
        surface.SetInfo(info, true);
    }

private:
    graphics::CTextureManager m_Manager;

public:
    graphics::CSurface surface;
};

// A container that records the GUI events its children raise.
class CEventParent : public gui::CWidget
{
public:
    CEventParent() : CWidget(core::CFixedString88("parent"), 0, 0) {}
    void OnEvent(std::string_view name, gui::CBaseWidget*) override { events.emplace_back(name); }
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};

// Records the widget sounds played while it lives.
struct CSoundLog
{
    CSoundLog()
    {
        gui::SetWidgetSoundPlayer([this](const core::CFixedString& name) {
            sounds.emplace_back(static_cast<const char*>(name.RawChars()), name.Length());
        });
    }
    ~CSoundLog() { gui::SetWidgetSoundPlayer(nullptr); }
    std::vector<std::string> Take() { return std::exchange(sounds, {}); }

    std::vector<std::string> sounds;
};

using Strings = std::vector<std::string>;

} // namespace mw::test
