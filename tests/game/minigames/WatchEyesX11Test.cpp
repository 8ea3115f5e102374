// The owls in the loft's rafters in the real program: the pointer goes to
// the lower left of the room and then up to the right of the owls, and the
// pupils in the window dumps look that way. The dumps stay beside the test
// (owls-lower-left.png, owls-upper-right.png). Runs where an X display is set
// and xdotool and xwd are installed; skipped elsewhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/minigames/Level2X11Fixture.h"

namespace game::test
{
namespace
{

// The eye centres of the owls' settings, in the loft's units.
std::vector<std::pair<float, float>> EyeCentres(const mw::test::CProgramFolders& folders)
{
    const std::string settings = ReadFileBytes(folders.Game() / "properties/minigames/owl_eyes.xml");
    std::vector<std::pair<float, float>> centres;
    const std::regex centre("center_pos=\"([0-9.]+) ([0-9.]+)\"");
    for (auto it = std::sregex_iterator(settings.begin(), settings.end(), centre); it != std::sregex_iterator(); ++it)
        centres.emplace_back(std::stof((*it)[1]), std::stof((*it)[2]));
    return centres;
}

// Where the pupil of an eye stands in a dump, from its centre: the middle
// of the near-black pixels within the iris (radius 22); {0, 0} when none.
std::pair<float, float> PupilOffset(const CGameRun& run, const Screenshot& shot, std::pair<float, float> centre)
{
    float sumX = 0, sumY = 0;
    int count = 0;
    for (int dy = -22; dy <= 22; ++dy)
        for (int dx = -22; dx <= 22; ++dx)
        {
            if (dx * dx + dy * dy > 22 * 22)
                continue;
            const uint32_t rgb = run.At(shot, centre.first + float(dx), centre.second + float(dy));
            if (((rgb >> 16) & 0xFF) < 40 && ((rgb >> 8) & 0xFF) < 40 && (rgb & 0xFF) < 40)
            {
                sumX += float(dx);
                sumY += float(dy);
                ++count;
            }
        }
    return count ? std::pair{sumX / float(count), sumY / float(count)} : std::pair{0.0f, 0.0f};
}

// Dumps of the window until the region differs from the earlier dump (the
// frame after the pointer moved); the last one when it never does.
Screenshot ShootWhenChanged(const CGameRun& run, const Screenshot& before, const SBox& region, const std::string& png)
{
    Screenshot shot;
    for (int i = 0; i < 20; ++i)
    {
        shot = run.Shoot(png);
        if (ChangedPixels(run, before, shot, region) > 20)
            break;
    }
    return shot;
}

class WatchEyesX11 : public Level2X11Test
{
};

TEST_F(WatchEyesX11, TheOwlsLookWhereThePointerGoes)
{
    CGameRun& run = Run();
    ASSERT_TRUE(run.Await("minigame part owls")) << run.Log();
    const SBox owls = run.BoxOf("minigame part owls");
    ASSERT_GT(owls.w, 0) << run.Log();
    const std::vector<std::pair<float, float>> eyes = EyeCentres(Level().Folders());
    ASSERT_EQ(eyes.size(), 3u);
    // The loft fills the virtual screen at its design size.
    const float scale = float(run.VirtualWidth()) / 1920.0f;
    for (const auto& [x, y] : eyes)
    {
        EXPECT_GT(x * scale, float(owls.x));
        EXPECT_LT(x * scale, float(owls.x + owls.w));
    }

    const auto pointAt = [&](float x, float y) {
        const auto [px, py] = run.Pixel(std::clamp(x, 10.0f, float(run.VirtualWidth() - 10)),
                                        std::clamp(y, 10.0f, float(run.VirtualHeight() - 10)));
        return run.Do("mousemove --sync --window %w " + std::to_string(px) + " " + std::to_string(py));
    };
    const Screenshot start = run.Shoot("owls-start.png");
    // Far down to the left of the owls, then above and right of them.
    ASSERT_TRUE(pointAt(float(owls.x) - 900, float(owls.y + owls.h) + 500));
    const Screenshot lowerLeft = ShootWhenChanged(run, start, owls, "owls-lower-left.png");
    ASSERT_TRUE(pointAt(float(owls.x + owls.w) + 150, float(owls.y) - 40));
    const Screenshot upperRight = ShootWhenChanged(run, lowerLeft, owls, "owls-upper-right.png");

    for (size_t i = 0; i < eyes.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "eye " << i);
        const std::pair<float, float> centre{eyes[i].first * scale, eyes[i].second * scale};
        const auto [leftX, leftY] = PupilOffset(run, lowerLeft, centre);
        const auto [rightX, rightY] = PupilOffset(run, upperRight, centre);
        EXPECT_LT(leftX, -2.0f) << "looks left";
        EXPECT_GT(leftY, 1.5f) << "looks down";
        EXPECT_GT(rightX, 1.5f) << "looks right";
        EXPECT_LT(rightY, leftY - 1.5f) << "looks higher than before";
    }
    EXPECT_EQ(run.Count("game ended"), 0) << run.Log();
    EXPECT_EQ(run.Close(), 0) << ReadFileBytes(run.Output());
}

} // namespace
} // namespace game::test
