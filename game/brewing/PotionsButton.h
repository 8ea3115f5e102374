#pragma once

#include <array>
#include <cstdint>

#include "core/Point.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingGUIRect.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CScene;
}

namespace game
{

class CSceneViewManager;

// The shelf of potions at the left of the brewing scene: clicking it opens
// the potion stand. It answers only while the brewing scene itself is on
// top; over any other miniscene it shows its disabled look and ignores the
// mouse. The bonus chapter has a shelf of its own.
class CPotionsButton
{
public:
    enum EState : int32_t
    {
        Disabled = 0,
        Normal = 1,
        Overed = 2,
    };
    static constexpr const char* kStandSceneId = "ms_witches_house_fireplace_potion_stand";

    explicit CPotionsButton(bool bonusChapter = false);

    // Not owned; null: a click opens nothing.
    void SetSceneViewManager(CSceneViewManager* views) { m_Views = views; }
    // Only the clip of the current state.
    void Render(mw::graphics::CRenderer& renderer);
    void Update(uint32_t elapsedMs);
    // Screen size in pixels and scale (screen height / 1080).
    void Resize(int32_t width, int32_t height, float scale);
    // Any scene closing makes the shelf usable again.
    void OnSceneClosed() { m_State = Normal; }
    // Usable only when the brewing scene itself opened.
    void OnSceneOpened(const qe::CScene& scene);
    // Screen points. A move never takes the pointer, so later members see it too.
    bool OnMouseMove(mw::core::CPointF point);
    // Opens the potion stand; true when taken.
    bool OnMouseClick(mw::core::CPointF point);

    int32_t GetState() const { return m_State; }
    // The clip template each state draws.
    const char* GetClipName(int32_t state) const;
    CSelfScalingClip& GetClip(int32_t state) { return m_Clips[size_t(state)]; }
    const CSelfScalingGUIRect& GetRect() const { return m_Rect; }

private:
    bool m_BonusChapter = false;
    int32_t m_State = Normal;
    // By state.
    std::array<CSelfScalingClip, 3> m_Clips;
    // The hit area.
    CSelfScalingGUIRect m_Rect;
    // Not owned.
    CSceneViewManager* m_Views = nullptr;
};

} // namespace game
