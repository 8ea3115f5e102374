#pragma once

#include <cstdint>

namespace game
{

// The fade state of a drawable: an alpha 0 to 255 that fades in or out over
// a time. Each update steps the alpha by elapsed x 255 / fade time, at
// least 1, so a fade of T ms from one end to the other takes about T ms.
class CFader
{
public:
    enum EState : int32_t
    {
        Hidden = 0,
        FadingIn = 1,
        Shown = 2,
        FadingOut = 3,
    };

    // Time 0: shown at once. Otherwise the fade starts from the current alpha.
    void FadeIn(int32_t timeMs);
    // Time 0: hidden at once. Otherwise the fade starts from the current alpha.
    void FadeOut(int32_t timeMs);
    void Show() { Set(Shown, 255); }
    void Hide() { Set(Hidden, 0); }
    // Advances a running fade; nothing in the other states.
    void Update(uint32_t elapsedMs);

    EState GetState() const { return m_State; }
    int32_t GetAlpha() const { return m_Alpha; }
    int32_t GetFadeTime() const { return m_FadeTimeMs; }
    bool IsFading() const { return m_State == FadingIn || m_State == FadingOut; }

private:
    void Set(EState state, int32_t alpha)
    {
        m_State = state;
        m_Alpha = alpha;
        m_FadeTimeMs = 0;
    }

    EState m_State = Shown;
    // 0 to 255.
    int32_t m_Alpha = 255;
    // Of the running fade.
    int32_t m_FadeTimeMs = 0;
};

} // namespace game
