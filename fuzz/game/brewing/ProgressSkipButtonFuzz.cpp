// The brewing window's skip button with a made-up
// "properties/progress_skip_button.xml": it is laid out on screens of several
// shapes, recharged on both difficulties, switched between them halfway,
// hovered, clicked and hidden by the recipe book's scene.
//
// Whatever the file, nothing throws or crashes, what is left of a recharge
// never exceeds its total, and a full recharge's time makes the button ready.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/Log.h"
#include "fuzz/support/DataFolder.h"
#include "game/brewing/ProgressSkipButton.h"

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::core::SetMessageBoxesSuppressed(true);
    mw::fuzz::CDataFolder folder(game::CProgressSkipButton::kSettingsPath, data, size);
    game::CProgressSkipButton button;
    button.Load();
    for (const auto& screen : {std::pair{1920, 1080}, std::pair{1280, 1024}, std::pair{2560, 1080}})
    {
        button.Resize(screen.first, screen.second, float(screen.second) / 1080.0f);
        for (const int32_t difficulty : {0, 1})
        {
            button.SetDifficulty(difficulty);
            button.SetVisible(true);
            Check(button.GetState() == game::CProgressSkipButton::Recharging);
            Check(button.GetRemaining() == button.GetTotal());
            button.Update(button.GetTotal() / 2);
            button.SetDifficulty(1 - difficulty);
            Check(button.GetRemaining() <= button.GetTotal());
            button.OnMouseMove({1700.0f, 900.0f});
            button.OnMouseClick({1700.0f, 900.0f});
            button.Update(button.GetRemaining());
            const int32_t state = button.GetState();
            Check(state == game::CProgressSkipButton::Ready || state == game::CProgressSkipButton::Overed);
            button.OnMouseMove({1700.0f, 900.0f});
            button.OnMouseMove({10.0f, 10.0f});
            // Without the brewing minigames a ready button only swallows the click.
            button.OnMouseClick({1700.0f, 900.0f});
            Check(button.GetState() == game::CProgressSkipButton::Ready ||
                  button.GetState() == game::CProgressSkipButton::Overed);
        }
    }
    return 0;
}
