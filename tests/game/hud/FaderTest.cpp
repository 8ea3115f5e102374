/*
 * Drives one fader through a table of fades and checks its state and alpha after each update. The
 * rows run in order on the same object, so each expected alpha builds on the row before.
 */
#include <gtest/gtest.h>

#include "game/hud/Fader.h"

namespace game
{
namespace
{

TEST(Fader, StepsByElapsedTimeAtLeastOneUnitAndEndsAtEitherEnd)
{
    CFader fader;
    EXPECT_EQ(fader.GetState(), CFader::Shown);
    EXPECT_EQ(fader.GetAlpha(), 255);

    const struct
    {
        const char* what;
        // Null lets the fade already running, or the resting state, carry on into this row.
        void (*start)(CFader&);
        uint32_t ms;
        CFader::EState state;
        // Whole units of 255 * ms / duration: 100 of 1000 ms gives 25.5, counted as 25, so 255
        // drops to 230.
        int32_t alpha;
    } steps[] = {
        {"fade out over 1000 ms: 100 ms is 25 units", [](CFader& f) { f.FadeOut(1000); }, 100, CFader::FadingOut, 230},
        {"a frame of 1 ms still moves one unit", nullptr, 1, CFader::FadingOut, 229},
        {"past the end: hidden", nullptr, 2000, CFader::Hidden, 0},
        {"hidden stays put", nullptr, 100, CFader::Hidden, 0},
        {"fade in starts from where the alpha stands", [](CFader& f) { f.FadeIn(510); }, 100, CFader::FadingIn, 50},
        {"turned back midway", [](CFader& f) { f.FadeOut(255); }, 10, CFader::FadingOut, 40},
        {"fade in of no time: shown at once", [](CFader& f) { f.FadeIn(0); }, 0, CFader::Shown, 255},
        {"fade out of no time: hidden at once", [](CFader& f) { f.FadeOut(0); }, 0, CFader::Hidden, 0},
        {"a negative time ends at the next update", [](CFader& f) { f.FadeIn(-5); }, 1, CFader::Shown, 255},
    };
    for (const auto& s : steps)
    {
        if (s.start)
            s.start(fader);
        fader.Update(s.ms);
        EXPECT_EQ(fader.GetState(), s.state) << s.what;
        EXPECT_EQ(fader.GetAlpha(), s.alpha) << s.what;
    }
    // The last row left the fader shown, so both calls must change the alpha without an update.
    fader.Hide();
    EXPECT_EQ(fader.GetAlpha(), 0);
    fader.Show();
    EXPECT_EQ(fader.GetState(), CFader::Shown);
    EXPECT_EQ(fader.GetAlpha(), 255);
}

} // namespace
} // namespace game
