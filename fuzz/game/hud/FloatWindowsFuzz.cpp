// The HUD with a made-up "properties/float_windows.xml": both windows load
// what they find, are laid out on screens of several shapes, shown again
// and again, clicked and run through their fade.
//
// Whatever the file, nothing throws or crashes, the windows stay at finite
// places, their display time stays within 6000 ms, the count grows by one
// per showing of an enabled window and a disabled one never counts.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "core/Log.h"
#include "fuzz/game/hud/HudFuzzSupport.h"
#include "fuzz/support/DataFolder.h"
#include "game/hud/FloatWindow.h"
#include "game/hud/Hud.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::core::SetMessageBoxesSuppressed(true);
    mw::fuzz::CDataFolder folder("properties/float_windows.xml", data, size);
    for (const bool bonus : {false, true})
    {
        game::CHud hud(bonus);
        hud.Resize(1920, 1080, 1.0f);
        hud.LoadFloatWindows();
        for (const int32_t index : {game::CHud::FloatWindowNotes, game::CHud::FloatWindowMorphs})
        {
            game::CFloatWindow& window = hud.GetFloatWindow(index);
            const bool enabled = window.IsEnabled();
            for (int i = 0; i < 3; ++i)
                hud.ShowFloatWindow(index);
            game::fuzz::Check(window.GetCount() == (enabled ? 3 : 0));
            for (const auto& screen : {std::pair{2560, 1080}, std::pair{1280, 1024}, std::pair{1920, 1080}})
            {
                hud.Resize(screen.first, screen.second, float(screen.second) / 1080.0f);
                const mw::core::CPointF at = window.GetCurrentPosition();
                game::fuzz::Check(std::isfinite(at.x) && std::isfinite(at.y));
                window.OnClick({960.0f, 100.0f});
                window.OnMouseMove({960.0f, 100.0f});
                for (int step = 0; step < 30; ++step)
                {
                    window.Update(250);
                    game::fuzz::Check(window.GetDisplayLeft() >= -1 &&
                                      window.GetDisplayLeft() <= game::CFloatWindow::kDisplayMs);
                }
            }
        }
    }
    return 0;
}
