/*
 * Lights the fire with a click: a hit on the click area while the fire is out and the selected
 * recipe is cookable starts the working clip, Update counts its length down, and at zero the fire
 * fades in and the step is reported to the manager. A nonzero m_RemainingMs means the blowing is
 * under way, while the fire clip's fader is the record of whether the fire burns. The clips, the
 * tool image and the click area come from the script block, and each may be absent.
 */
#include "game/brewing/ProgressMinigameBlow.h"

#include <algorithm>
#include <string_view>

#include "anim/Clip.h"
#include "game/brewing/ProgressMinigamesManager.h"
#include "game/hud/DrawingHelpers.h"
#include "game/hud/SelfScalingSceneClip.h"
#include "game/hud/SelfScalingSceneImage.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/EventDispatcher.h"
#include "gui/CursorManager.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/scripts/ScriptRecords.h"

namespace game
{
namespace
{

constexpr uint32_t kFireFadeMs = 250;
constexpr int32_t kPointerCursor = 100;
constexpr int32_t kHandCursor = 101;

} // namespace

CProgressMinigameBlow::CProgressMinigameBlow() = default;
CProgressMinigameBlow::~CProgressMinigameBlow() = default;

void CProgressMinigameBlow::ReadBlockKeys()
{
    qe::CScene* scene = GetScene();
    if (!scene)
        return;
    const qe::scripts::CArgumentList arguments = GetArgumentList();
    for (uint32_t i = 0; i < arguments.GetCount(); ++i)
    {
        const std::string_view key = qe::scripts::CharsOf(arguments.GetKey(i));
        const mw::core::CFixedString88 value = NameOf(arguments.GetText(i));
        if (key == "click_area")
        {
            m_ClickArea = scene->GetAreaObject(value);
            // The base class hands this out through GetHintObject, so hints point at the spot to
            // click.
            m_HintObject = m_ClickArea;
        }
        else if (key == "clip_working" || key == "clip_fire")
        {
            if (qe::CClipObject* clip = scene->GetClipObject(value))
                (key == "clip_fire" ? m_Fire : m_Working) = std::make_unique<CSelfScalingSceneClip>(*clip);
        }
        else if (key == "tool_on_main_scene")
        {
            if (qe::CImageObject* image = scene->GetImageObject(value))
                m_Tool = std::make_unique<CSelfScalingSceneImage>(*image);
        }
    }
}

bool CProgressMinigameBlow::IsFireOut() const
{
    // Any fader state but Hidden counts as lit, and a station without a fire clip counts as out.
    return !m_Fire || m_Fire->GetFader().GetState() == CFader::Hidden;
}

bool CProgressMinigameBlow::IsAllDone() const
{
    return !IsFireOut();
}

bool CProgressMinigameBlow::OnMouseClick(mw::core::CPointF point)
{
    if (!IsFireOut() || !m_Manager)
        return false;
    if (!m_ClickArea || !HitsObject(m_ClickArea, m_Manager->ScreenToScene(point)))
        return false;
    if (!m_Manager->IsSelectedRecipeCookable())
        return false;
    StartBlowing();
    return true;
}

bool CProgressMinigameBlow::OnMouseMove(mw::core::CPointF point)
{
    if (!IsFireOut() || !m_Manager)
        return false;
    if (!m_ClickArea || !HitsObject(m_ClickArea, m_Manager->ScreenToScene(point)))
        return false;
    // The hand shows only for a cookable recipe with no blowing under way; over the area the move
    // is taken either way.
    if (m_Manager->IsSelectedRecipeCookable() && m_RemainingMs == 0)
        mw::gui::CCursorManager::GetInstance().SetCursor(kHandCursor);
    return true;
}

void CProgressMinigameBlow::StartBlowing()
{
    // Clears the active flag and hides the hint clips, so GetHintObject answers null during the
    // blowing.
    Deactivate();
    mw::misc::anim::CClip* clip = m_Working ? m_Working->GetAnimClip() : nullptr;
    if (!clip)
        return;
    if (m_Tool)
        m_Tool->Hide();
    m_Working->Show();
    // Rewound to the start, so the picture keeps step with a countdown of the full duration.
    clip->Stop();
    clip->Seek(0);
    clip->Play();
    // A working clip without a play-once part still ends, at the next frame.
    m_RemainingMs = uint32_t(std::max<int32_t>(GetClipDuration(*clip), 1));
    mw::gui::CCursorManager::GetInstance().SetCursor(kPointerCursor);
    PlayHudSound("progress_blow_bellows");
    CEventDispatcher::GetInstance().FireByName("progress_fire_lit");
}

void CProgressMinigameBlow::Update(uint32_t elapsedMs)
{
    if (m_Working)
        m_Working->Update(elapsedMs);
    if (m_Fire)
        m_Fire->Update(elapsedMs);
    // Zero means idle, so the completion below runs once per countdown.
    if (m_RemainingMs == 0)
        return;
    // Clamped because the counter is unsigned: with 30 ms left and a 50 ms frame it loses 30 and
    // lands on 0 instead of wrapping.
    m_RemainingMs -= std::min(elapsedMs, m_RemainingMs);
    if (m_RemainingMs != 0)
        return;
    if (m_Working)
        m_Working->Hide();
    if (m_Tool)
        m_Tool->Show();
    if (m_Fire)
        m_Fire->GetFader().FadeIn(int32_t(kFireFadeMs));
    CompleteMethod();
}

void CProgressMinigameBlow::CompleteMethod()
{
    if (!m_Manager)
        return;
    m_Manager->OnMethodCompleted(m_UniqueId, mw::core::CFixedString88());
    m_Manager->RequestSave();
}

} // namespace game
