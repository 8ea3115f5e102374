// A cut-scene player over a made-up "properties/cutscenes.xml": each of the
// first cut scenes the file names is played, the pointer moves over and
// clicks the skip text and each choice area, and the videos run on a
// hand-moved clock, then the cut scene is stopped.
//
// Whatever the file, nothing throws or crashes, a cut scene holds at most 7
// videos of at most 3 choices, the current video is one of them (or none),
// and after Stop nothing plays.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Settings.h"
#include "core/TimeManager.h"
#include "fuzz/game/hud/HudFuzzSupport.h"
#include "fuzz/support/DataFolder.h"
#include "game/story/CutScenePlayer.h"
#include "graphics/Video.h"

namespace
{

constexpr size_t kMaxPlayed = 4;

void CheckPlayer(const game::CCutScenePlayer& player)
{
    game::fuzz::Check(player.GetEntryCount() >= 0 && player.GetEntryCount() <= game::CCutScenePlayer::kMaxVideos);
    for (int32_t i = 0; i < player.GetEntryCount(); ++i)
        game::fuzz::Check(player.GetEntry(i).choiceCount >= 0 &&
                          player.GetEntry(i).choiceCount <= game::CCutScenePlayer::kMaxChoices);
    game::fuzz::Check(player.GetCurrentIndex() >= -1 && player.GetCurrentIndex() < player.GetEntryCount());
    game::fuzz::Check(!player.IsPlaying() || player.GetCurrentIndex() >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (mw::core::SetMessageBoxesSuppressed(true), true);
    (void)quiet;
    const std::filesystem::path root = mw::fuzz::FreshFuzzFolder();
    mw::fuzz::WriteFuzzFile(root / "properties/cutscenes.xml", data, size);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root);

    double clockMs = 0;
    mw::core::CTimeManager time([&clockMs] { return clockMs; });
    time.Update();
    mw::graphics::SetVideoTimeManager(&time);

    // The ids the file gives its cut scenes, read as the player reads them.
    std::vector<std::string> ids{"none"};
    mw::core::CSettings document;
    if (document.LoadXmlFromMemory(reinterpret_cast<const char*>(data), size))
        if (const mw::core::CSettingsGroup* top = document.FirstChild())
            for (const auto& child : top->GetChildren())
                if (ids.size() <= kMaxPlayed)
                    ids.push_back(child->GetValue(mw::core::CFixedString88("id")));
    {
        game::CCutScenePlayer player;
        player.Resize(1920, 1080, 1.0f);
        for (const std::string& id : ids)
        {
            player.Play(mw::core::CFixedString88(id.c_str()));
            CheckPlayer(player);
            for (int frame = 0; frame < 12 && player.IsPlaying(); ++frame)
            {
                const game::CCutScenePlayer::SRect& skip = player.GetSkipRect();
                const mw::core::CPointF points[] = {{skip.x + skip.width / 2, skip.y + skip.height / 2},
                                                    {960.0f, 540.0f}};
                const int32_t k = frame % game::CCutScenePlayer::kMaxChoices;
                const game::CCutScenePlayer::SRect& choice = player.GetChoiceRect(k);
                const mw::core::CPointF target = frame % 2 ? points[frame % 4 / 2]
                                                           : mw::core::CPointF{choice.x + choice.width / 2,
                                                                               choice.y + choice.height / 2};
                game::fuzz::Check(player.OnMouseMove(target));
                if (frame % 3 == 0)
                    game::fuzz::Check(player.OnMouseClick(target));
                clockMs += 250;
                time.Update();
                player.Update(250);
                CheckPlayer(player);
            }
            player.Stop();
            game::fuzz::Check(!player.IsPlaying() && player.GetCurrentIndex() == -1);
        }
    }
    mw::graphics::SetVideoTimeManager(nullptr);
    std::filesystem::current_path(previous);
    return 0;
}
