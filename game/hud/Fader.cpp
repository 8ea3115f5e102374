/*
 * Runs a fade by moving the alpha in Update until it reaches 0 or 255, where Hide or Show ends it.
 */
#include "game/hud/Fader.h"

#include <algorithm>

namespace game
{

void CFader::FadeIn(int32_t timeMs)
{
    if (timeMs == 0)
        return Show();
    m_FadeTimeMs = timeMs;
    m_State = FadingIn;
}

void CFader::FadeOut(int32_t timeMs)
{
    if (timeMs == 0)
        return Hide();
    m_FadeTimeMs = timeMs;
    m_State = FadingOut;
}

void CFader::Update(uint32_t elapsedMs)
{
    if (!IsFading())
        return;
    if (float(m_FadeTimeMs) < 0.0001f)
        return m_State == FadingIn ? Show() : Hide();
    // Computed in 64 bits so the product cannot overflow: 16 ms of a 500 ms fade gives 4080 / 500
    // = 8.
    const int64_t step = std::max<int64_t>(1, int64_t(elapsedMs) * 255 / m_FadeTimeMs);
    const int64_t alpha = m_State == FadingIn ? m_Alpha + step : m_Alpha - step;
    if (alpha <= 0)
        Hide();
    else if (alpha >= 255)
        Show();
    else
        m_Alpha = int32_t(alpha);
}

} // namespace game
