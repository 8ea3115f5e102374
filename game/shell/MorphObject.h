#pragma once

#include <cstdint>

#include "game/hud/Fader.h"
#include "qe/MinigameBase.h"

namespace qe
{
class CAreaObject;
class CImageObject;
} // namespace qe

namespace game
{

class CCustomBlockHost;

// A scene detail that changes its look now and then (custom block
// "morph_object"): two image objects of the block's scene cross-fade into
// each other after `first_time` ms, then again and again after waits of
// `min_time` plus a random part below `max_time` - `min_time`, each
// cross-fade lasting `fade_time` ms. The scene's script completes the block
// when the player finds the spot (`area`); the object never takes clicks.
//
// The fader shown means the first image is visible, hidden the second.
class CMorphObject : public qe::CMinigameBase
{
public:
    void Init() override;
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString&) override { return nullptr; }
    void Skip() override {}

    // Advances the wait or the cross-fade by ms.
    void Update(int32_t ms);

    void SetGameWindow(CCustomBlockHost* window) { m_Window = window; }
    int32_t GetFirstTime() const { return m_FirstTimeMs; }
    int32_t GetMinTime() const { return m_MinTimeMs; }
    int32_t GetMaxTime() const { return m_MaxTimeMs; }
    int32_t GetFadeTime() const { return m_FadeTimeMs; }
    int32_t GetCountdown() const { return m_CountdownMs; }
    bool IsMorphed() const { return m_Morphed; }
    const CFader& GetFader() const { return m_Fader; }
    qe::CImageObject* GetFirstImage() const { return m_First; }
    qe::CImageObject* GetSecondImage() const { return m_Second; }
    qe::CAreaObject* GetArea() const { return m_Area; }

    // The next number 0 to 32767 of the sequence the particle systems share.
    static uint32_t DrawSharedRandom();

private:
    // The first image takes the fader's alpha, the second the rest of 255.
    void ApplyAlpha();
    // The wait after a cross-fade.
    int32_t NextWait() const;

    // Not owned; set when the list takes the object.
    CCustomBlockHost* m_Window = nullptr;
    int32_t m_FirstTimeMs = 0;
    int32_t m_MinTimeMs = 0;
    int32_t m_MaxTimeMs = 0;
    int32_t m_FadeTimeMs = 0;
    // Before the next cross-fade starts.
    int32_t m_CountdownMs = 0;
    // A cross-fade has started.
    bool m_Morphed = false;
    // Objects of the block's scene (a missing id gives the scene's placeholder); not owned.
    qe::CImageObject* m_First = nullptr;
    qe::CImageObject* m_Second = nullptr;
    // Kept for the scene's scripts; the morph object does not use it.
    qe::CAreaObject* m_Area = nullptr;
    CFader m_Fader;
};

} // namespace game
