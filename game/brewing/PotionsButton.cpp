/*
 * Keeps one clip per state and lets m_State pick which is drawn and updated, while a single
 * rectangle, the same for all states, decides hover and click. Scene events switch between
 * Disabled and Normal, mouse moves between Normal and Overed. A click tells the tutorial, then the
 * other listeners, and last opens the stand.
 */
#include "game/brewing/PotionsButton.h"

#include "game/hud/DrawingHelpers.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/SceneViewManager.h"
#include "game/story/Tutorial.h"
#include "qe/Scene.h"

namespace game
{
namespace
{

// The row is the chapter and the column the EState value, so the names must keep the enum's order.
constexpr const char* kClipNames[2][3] = {
    {"potions_button_disabled", "potions_button_normal", "potions_button_overed"},
    {"ce_potions_button_disabled", "ce_potions_button_normal", "ce_potions_button_overed"},
};
constexpr mw::core::CPointF kClipOffset{-583.5f, 416.0f};
constexpr mw::core::CPointF kRectOffset{-577.0f, 417.0f};
constexpr float kRectWidth = 230.0f;
constexpr float kRectHeight = 174.0f;
constexpr int32_t kOpenAreaEvent = 7;
constexpr std::string_view kBrewingSceneId = "ms_witches_house_fireplace";

} // namespace

CPotionsButton::CPotionsButton(bool bonusChapter) : m_BonusChapter(bonusChapter)
{
    for (int32_t state = Disabled; state <= Overed; ++state)
    {
        CSelfScalingClip& clip = m_Clips[size_t(state)];
        LoadGuiClip(clip, GetClipName(state));
        clip.GetRect()->SetRelativePosition(kClipOffset);
    }
    PlaceGuiRect(m_Rect, kRectOffset, kRectWidth, kRectHeight);
    // Gives the clips and the hit area a placement before the first real Resize.
    Resize(1920, 1080, 1.0f);
}

const char* CPotionsButton::GetClipName(int32_t state) const
{
    return kClipNames[m_BonusChapter ? 1 : 0][size_t(state)];
}

void CPotionsButton::Render(mw::graphics::CRenderer& renderer)
{
    m_Clips[size_t(m_State)].Render(renderer);
}

void CPotionsButton::Update(uint32_t elapsedMs)
{
    m_Clips[size_t(m_State)].Update(elapsedMs);
}

void CPotionsButton::Resize(int32_t width, int32_t height, float scale)
{
    // A size or scale of zero or less is ignored and the last good placement stays.
    if (width <= 0 || height <= 0 || scale <= 0.0f)
        return;
    for (CSelfScalingClip& clip : m_Clips)
    {
        clip.SetScreen(width, height, scale);
        clip.OnPlacementChanged();
    }
    m_Rect.SetScreen(width, height, scale);
}

void CPotionsButton::OnSceneOpened(const qe::CScene& scene)
{
    m_State = scene.GetId().view() == kBrewingSceneId ? Normal : Disabled;
}

bool CPotionsButton::OnMouseMove(mw::core::CPointF point)
{
    if (m_State == Disabled)
        return false;
    if (m_Rect.GetDrawn().Contains(point.x, point.y))
    {
        // The sound plays on entering only, not on each move within the rectangle.
        if (m_State != Overed)
            PlayHudSound("shelf_over");
        m_State = Overed;
    }
    else
    {
        m_State = Normal;
    }
    return false;
}

bool CPotionsButton::OnMouseClick(mw::core::CPointF point)
{
    if (m_State == Disabled || !m_Rect.GetDrawn().Contains(point.x, point.y))
        return false;
    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    dispatcher.GetLastEvent().SetId(kOpenAreaEvent);
    // A copy is taken, so the tutorial and the listeners get the same event even if a handler
    // changes the dispatcher's last one.
    const CGameEvent event = dispatcher.GetLastEvent();
    if (CTutorial* tutorial = dispatcher.GetTutorial())
        tutorial->OnGameEvent(event);
    dispatcher.Fire(event);
    PlayHudSound("shelf_click");
    if (m_Views)
        m_Views->OpenSceneByName(mw::core::CFixedString88(kStandSceneId), false);
    return true;
}

} // namespace game
