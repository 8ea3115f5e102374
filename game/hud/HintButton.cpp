/*
 * Runs the HUD's hint button: its charge, its clicks and the markers that show where to act next.
 * A click starts a timed state; with a full charge ShowHint runs partway through it and the charge
 * is spent at its end. ShowHint picks a target, places the markers and launches a tail, and
 * StepMarkers switches the area marker on once the tail has finished. A hint that leads to another
 * scene stays pending until OnSceneChanged asks for a rescan and Update resumes it.
 * SetSceneAndInventory has to come first, as ShowHint does nothing without both pointers.
 */
#include "game/hud/HintButton.h"

#include <algorithm>

#include "anim/Clip.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "game/hud/HintHost.h"
#include "game/hud/HudLog.h"
#include "game/hud/InventoryInterface.h"
#include "game/hud/SelfScalingSceneRect.h"
#include "game/shell/AttributeReaders.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameEvent.h"
#include "game/shell/SceneViewManager.h"
#include "game/story/Tutorial.h"
#include "graphics/Renderer.h"
#include "gui/CursorManager.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

using mw::core::CFixedString88;
using mw::core::CPointF;

// The order is fixed: CurrentStateClip takes entries 0 and 1 for the idle and hovered button, and
// indexes the rest with the state's own value.
constexpr const char* kStateClipNames[5] = {"hint_normal", "hint_normal_over", "hint_normal_apply",
                                            "hint_normal_apply_no_energy", "hint_dragon_eat_energy"};
constexpr CPointF kDesignCentre{960.0f, 540.0f};
constexpr int32_t kHandCursor = 101;
constexpr int32_t kHintShownEvent = 9;

constexpr uint32_t kApplyMs = 2100;
constexpr uint32_t kNoChargeMs = 2300;
constexpr uint32_t kManaMs = 3000;
// Counts down only while the state is Applying, so it has to stay shorter than kApplyMs or the
// charge would be spent with no hint shown.
constexpr uint32_t kHintDelayMs = 1500;
constexpr uint32_t kMarkerMs = 5300;
constexpr uint32_t kMarkerRenewAtMs = 2650;
constexpr uint32_t kInventoryMarkerMs = 4300;
constexpr uint32_t kMarkerFadeMs = 1000;
// Where the marker points in a full-screen miniscene with nothing to hint:
// its close button.
constexpr CPointF kMinisceneClosePoint{1610.0f, 40.0f};
constexpr CPointF kTailOffset{-70.0f, -55.0f};
constexpr CPointF kTakeFlightStart{20.0f, -180.0f};
constexpr CPointF kTakeFlightOffset{20.0f, 15.0f};

CFixedString88 Hashed(const char* text)
{
    CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

void PlaySoundType(const char* type)
{
    mw::sound::CAudioManager::GetInstance().Play(Hashed(type));
}

void LoadClip(CSelfScalingClip& clip, int32_t kind, const char* name)
{
    clip.CreateRect(kind, nullptr);
    clip.Load(Hashed(name));
}

// A clip at a point relative to the design centre.
void PlaceRelative(CSelfScalingRenderObject& object, CPointF relative)
{
    object.SetPosition(relative + kDesignCentre);
}

void StopClip(CSelfScalingClip& clip)
{
    if (mw::misc::anim::CClip* anim = clip.GetClip())
        anim->Stop();
}

// A missing, unreadable, zero or negative value leaves time as it was. The result must stay above
// zero, because SetDifficulty makes it m_MaxCharge, which is a divisor.
bool ReadRefreshTime(const mw::core::CSettingsGroup& node, const char* key, uint32_t& time)
{
    int32_t value = 0;
    if (!node.HasValue(Hashed(key)) || !ReadIntAttribute(node, key, value) || value <= 0)
    {
        mw::core::CLog::GetInstance().Print("game", 3, "hint_refresh_time %s is not a positive number of ms; %u is kept",
                                            key, time);
        return false;
    }
    time = uint32_t(value);
    return true;
}

} // namespace

CHintButton::CHintButton(bool bonusChapter)
    : m_Tail(1400.0f), m_TakeFlight(1000.0f), m_Unlocked(bonusChapter), m_Regeneration(bonusChapter)
{
    for (int i = 0; i < 5; ++i)
        LoadClip(m_StateClips[i], CSelfScalingRenderObject::PlacementGUI, kStateClipNames[i]);
    LoadClip(m_ChargeClip, CSelfScalingRenderObject::PlacementGUI, "hint_normal_refreshing");
    m_Panel.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    m_Panel.Load(Hashed("screens_hud_right_panel"));
    LoadClip(m_AreaMarker.clip, CSelfScalingRenderObject::PlacementScene, "show_hint_area");
    LoadClip(m_InventoryMarker.clip, CSelfScalingRenderObject::PlacementGUI, "show_hint_inv");
    m_Placement.GetLogical().width = 200.0f;
    m_Placement.GetLogical().height = 300.0f;
    m_Placement.SetSizeKnown();

    mw::core::CSettings constants;
    if (constants.LoadXml("properties/constants.xml") && constants.FirstChild())
        ReadRefreshTimes(*constants.FirstChild());
    else
        mw::core::CLog::GetInstance().Print("game", 3, "properties/constants.xml did not load; the hint's refresh times "
                                                       "stay 45000 and 90000");

    // Fixed amounts, 45000 or 15000, not the times just read: SetDifficulty copies those into
    // m_MaxCharge and rescales the charge to match.
    m_Charge = bonusChapter ? 45000 : 45000 / 3;
    if (mw::misc::anim::CClip* clip = m_ChargeClip.GetClip())
        clip->SetTime(int32_t(kChargeClipMs));
    m_Caption.SetText("font20_sign", 694);
    m_State = bonusChapter ? Ready : Recharging;
    Layout();
}

CHintButton::~CHintButton() = default;

void CHintButton::ReadRefreshTimes(const mw::core::CSettingsGroup& root)
{
    const mw::core::CSettingsGroup& node = root.GetChild(Hashed("hint_refresh_time"));
    ReadRefreshTime(node, "easy", m_RefreshEasy);
    ReadRefreshTime(node, "hard", m_RefreshHard);
}

void CHintButton::SetSceneAndInventory(CSceneViewManager* views, CInventoryInterface* inventory)
{
    m_Views = views;
    m_Inventory = inventory;
}

// Keeps everything at the right edge of the visible width, in design units from the centre. With
// 1920 units visible the clips shift by 0 and the placement sits at x 880; with 2560 they shift by
// 320 and it sits at 1200; docked, the width counts as 1440, giving -240 and 640.
void CHintButton::Layout()
{
    const float visibleWidth = m_Docked ? 1440.0f : float(m_ScreenWidth) / m_Scale;
    const CPointF clipPoint{visibleWidth / 2.0f - 960.0f, 0.0f};
    for (auto& clip : m_StateClips)
        PlaceRelative(clip, clipPoint);
    PlaceRelative(m_ChargeClip, clipPoint);
    m_Caption.SetPosition({visibleWidth / 2.0f - 960.0f + 865.0f, 513.0f});
    if (CSelfScalingRect* rect = m_Panel.GetRect())
    {
        const CScreenPlacement& panel = rect->GetLogical();
        const float right = m_Docked ? 0.0f : 4.0f;
        // Half the panel's own size is taken off, so its lower right corner meets the corner of
        // the visible area, 4 units further right when not docked. This needs the panel loaded
        // before Layout runs.
        PlaceRelative(m_Panel, {visibleWidth / 2.0f - panel.width / 2.0f + right, 540.0f - panel.height / 2.0f});
    }
    m_Placement.SetRelativePosition({visibleWidth / 2.0f - 80.0f, 400.0f});
    m_Placement.SetPositionKnown();
    m_Placement.Recompute();
}

void CHintButton::Resize(int32_t width, int32_t height, float scale)
{
    // Layout divides by the scale, so a size or scale of zero or less is ignored and the last good
    // values stay.
    if (width <= 0 || height <= 0 || scale <= 0.0f)
        return;
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    m_Caption.Resize(width, height, scale);
    Layout();
    for (auto& clip : m_StateClips)
        clip.SetScreen(width, height, scale);
    m_ChargeClip.SetScreen(width, height, scale);
    m_Panel.SetScreen(width, height, scale);
    m_Placement.SetScreen(width, height, scale);
    m_AreaMarker.clip.SetScreen(width, height, scale);
    m_InventoryMarker.clip.SetScreen(width, height, scale);
    // Both effects take a point from GetButtonPoint, so the placement must have its new layout and
    // screen before this.
    m_Tail.Resize(width, height, scale, GetButtonPoint() + kTailOffset);
    m_TakeFlight.Resize(width, height, scale, GetButtonPoint() + kTakeFlightOffset);
    LogBox();
}

void CHintButton::LogBox() const
{
    LogHudBox("hud hint_button", m_Placement.GetDrawn());
}

void CHintButton::Dock()
{
    if (m_Docked)
        return;
    m_Docked = true;
    Layout();
    LogBox();
}

void CHintButton::Undock()
{
    if (!m_Docked)
        return;
    m_Docked = false;
    Layout();
    LogBox();
}

CPointF CHintButton::GetButtonPoint() const
{
    return m_Placement.GetScreenPosition();
}

CPointF CHintButton::GetScreenCentre() const
{
    return m_Placement.GetDrawn().centre;
}

// Hovering changes the picture only in Ready; while recharging the idle clip is used, hovered or
// not.
CSelfScalingClip& CHintButton::CurrentStateClip()
{
    if (m_State == Ready && m_Hovered)
        return m_StateClips[1];
    if (m_State >= Applying && m_State <= TakingMana)
        return m_StateClips[m_State];
    return m_StateClips[0];
}

void CHintButton::SetChargeClipTime()
{
    // Maps the charge onto the clip's length: 15000 of 45000 lands a third of the way in. The
    // product is taken in 64 bits so that it can't wrap before the division; a zero maximum leaves
    // the clip alone.
    if (mw::misc::anim::CClip* clip = m_ChargeClip.GetClip(); clip && m_MaxCharge)
        clip->SetTime(int32_t(uint64_t(m_Charge) * kChargeClipMs / m_MaxCharge));
}

// Leaves the clip playing from 0. Callers then move it to the charge, through SetChargeClipTime or
// a step of the state machine.
void CHintButton::RestartChargeClip()
{
    if (mw::misc::anim::CClip* clip = m_ChargeClip.GetClip())
    {
        clip->Stop();
        clip->Seek(0);
        clip->Play();
    }
}

void CHintButton::BackToRecharging()
{
    m_State = Recharging;
    m_StateTimerMs = 0;
    RestartChargeClip();
    SetChargeClipTime();
}

// With no host the sound is allowed. Otherwise it is held back during a cutscene and while the top
// scene is a minigame.
bool CHintButton::MaySoundRestore() const
{
    if (!m_Host)
        return true;
    if (m_Host->IsCutScenePlaying())
        return false;
    if (m_Views)
        if (qe::CScene* top = m_Views->GetTopView().GetScene(); top && m_Host->IsMinigameScene(*top))
            return false;
    return true;
}

void CHintButton::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Docked)
        m_Panel.Render(renderer);
    if (m_Unlocked && !m_AwaitingTakeFlight)
    {
        CurrentStateClip().Render(renderer);
        if (m_State != Applying && m_State != ApplyingWithoutCharge && m_State != TakingMana)
            m_ChargeClip.Render(renderer);
        m_Caption.Render(renderer);
        renderer.PushColor();
        mw::graphics::CColor color = renderer.GetColor();
        // The fader's alpha is meant for the two markers alone, so the colour is pushed before and
        // popped ahead of the tail.
        color.a = int16_t(m_AreaFader.GetAlpha());
        renderer.SetColor(color);
        if (m_AreaMarker.active)
            m_AreaMarker.clip.Render(renderer);
        if (m_InventoryMarker.active && m_InventoryMarker.clip.GetRect() &&
            m_InventoryMarker.clip.GetRect()->GetDrawn().centre.x > 0.0001f)
            m_InventoryMarker.clip.Render(renderer);
        renderer.PopColor();
        m_Tail.Render(renderer);
    }
    // Drawn outside the condition above, because it runs exactly while m_AwaitingTakeFlight keeps
    // the button itself hidden.
    m_TakeFlight.Render(renderer);
}

bool CHintButton::OnMouseMove(CPointF point)
{
    if (!m_Unlocked)
        return false;
    const bool hovered = m_Placement.GetDrawn().Contains(point.x, point.y);
    if (hovered != m_Hovered)
    {
        m_Hovered = hovered;
        if (hovered)
            PlaySoundType("hint_over");
        // m_Hovered is already updated here, so this restarts the clip being switched to, not the
        // one being left.
        if (m_State == Ready)
            CurrentStateClip().Restart();
    }
    if (m_Hovered)
        mw::gui::CCursorManager::GetInstance().SetCursor(kHandCursor);
    return m_Hovered;
}

bool CHintButton::OnMouseUp(CPointF point)
{
    return m_Unlocked && m_Placement.GetDrawn().Contains(point.x, point.y);
}

// A click inside the placement is taken, and true returned, even in a state that ignores it. The
// charge is only tested here; StepStateMachine spends it when Applying ends.
bool CHintButton::OnClick(CPointF point)
{
    if (!m_Unlocked || !m_Placement.GetDrawn().Contains(point.x, point.y))
        return false;
    if (m_State == Ready || m_State == Recharging)
    {
        // The charge decides, not the state, since Reset and LoadState can set Ready without
        // filling the charge.
        if (m_Charge >= m_MaxCharge)
        {
            // Takes a mark left from earlier, because StepMarkers answers one by removing both
            // markers and would end the new hint at once.
            if (m_Inventory)
                m_Inventory->ConsumeRemovalMark();
            m_HintDelayMs = kHintDelayMs;
            m_StateClips[Applying].Restart();
            m_State = Applying;
        }
        else
        {
            m_StateClips[ApplyingWithoutCharge].Restart();
            m_State = ApplyingWithoutCharge;
        }
        m_StateTimerMs = 0;
    }
    return true;
}

void CHintButton::Update(uint32_t elapsedMs)
{
    // Set by ShowHint for a full-screen miniscene without GUI. The click on its close point comes
    // one update later, and the search then starts again from whatever scene is on top.
    if (m_CloseClickPending)
    {
        m_CloseClickPending = false;
        if (m_Views)
        {
            // Design point to screen pixels, measured from the centre. At 2560 by 1440 the scale
            // is 1.333, so (1610, 40) becomes about (2147, 53).
            const CPointF click = CPointF{float(m_ScreenWidth) * 0.5f, float(m_ScreenHeight) * 0.5f} +
                                  (kMinisceneClosePoint - kDesignCentre) * m_Scale;
            m_Views->OnClick(click.x, click.y, CFixedString88());
        }
        ShowHint(false);
    }
    // Goes on with a hint that leads through several scenes, once the host is idle. If the
    // expected scene is on top but the button is in a timed state, the flags stay set and later
    // updates try again; with another scene on top the hint is dropped.
    if (m_Rescan && m_HintPending && m_Host && !m_Host->IsBusy() && !m_Host->IsCutScenePlaying())
    {
        qe::CScene* top = m_Views ? m_Views->GetTopView().GetScene() : nullptr;
        if (top && top == m_PendingScene)
        {
            if (m_State == Ready || m_State == Recharging)
                ShowHint(true);
        }
        else
        {
            m_HintPending = m_Rescan = false;
            m_PendingScene = nullptr;
        }
        m_CloseClickPending = false;
    }
    StepStateMachine(elapsedMs);
    CurrentStateClip().Update(elapsedMs);
    StepMarkers(elapsedMs);
}

void CHintButton::StepStateMachine(uint32_t elapsedMs)
{
    switch (m_State)
    {
    case Applying:
        m_StateTimerMs += elapsedMs;
        if (m_StateTimerMs >= kApplyMs)
        {
            // Takes one full charge without going below zero. A charge loaded above the maximum
            // keeps the rest: 60000 with a maximum of 45000 leaves 15000.
            m_Charge -= std::min(m_Charge, m_MaxCharge);
            BackToRecharging();
        }
        else if (m_HintDelayMs > 0)
        {
            // Clamped to land on exactly 0, and entered only while above 0, so ShowHint runs once
            // per click.
            m_HintDelayMs -= std::min(m_HintDelayMs, elapsedMs);
            if (m_HintDelayMs == 0)
                ShowHint(false);
        }
        break;
    case ApplyingWithoutCharge:
        m_StateTimerMs += elapsedMs;
        if (m_StateTimerMs >= kNoChargeMs)
            BackToRecharging();
        break;
    case TakingMana:
        m_StateTimerMs += elapsedMs;
        if (m_StateTimerMs >= kManaMs)
            BackToRecharging();
        break;
    case Recharging:
    {
        const uint32_t before = m_Charge;
        // Adds at most the room left: 44990 of 45000 gains 10 from a 16 ms step. The inner min
        // keeps the unsigned subtraction from wrapping when the charge is already above the
        // maximum.
        if (m_Regeneration)
            m_Charge += std::min(elapsedMs, m_MaxCharge - std::min(m_Charge, m_MaxCharge));
        if (m_Charge < m_MaxCharge)
            SetChargeClipTime();
        else
        {
            m_State = Ready;
            m_StateTimerMs = 0;
            m_Charge = m_MaxCharge;
            mw::core::CLog& log = mw::core::CLog::GetInstance();
            log.Print("game", 1, "hint button ready");
            log.Flush();
        }
        // Compared across the whole step, so the sound comes only when the result of Refills
        // changes and not on each frame.
        if (Refills(before) != Refills(m_Charge) && MaySoundRestore())
            PlaySoundType("hint_restore");
        break;
    }
    case Ready:
        // Only in Ready does the charge clip run on elapsed time; while recharging its time is set
        // from the charge.
        m_ChargeClip.Update(elapsedMs);
        break;
    }
}

void CHintButton::StepMarkers(uint32_t elapsedMs)
{
    m_AreaFader.Update(elapsedMs);
    SMarker& inventory = m_InventoryMarker;
    if (inventory.active && inventory.countdownMs > 0 && m_Inventory)
    {
        // The mark ends the whole hint: both countdowns go to 0, which also keeps the area
        // marker's block below from running.
        if (m_Inventory->ConsumeRemovalMark())
        {
            m_AreaMarker.active = inventory.active = false;
            m_AreaMarker.countdownMs = inventory.countdownMs = 0;
            StopClip(m_AreaMarker.clip);
            StopClip(inventory.clip);
            m_Inventory->Hide(false);
        }
        else
        {
            // The inventory's marker runs at twice the frame time.
            inventory.countdownMs -= std::min(inventory.countdownMs, 2 * elapsedMs);
            // Until EndHintDisplay is called, a countdown that falls to 2650 jumps back to 5300,
            // so the marker doesn't run out. Afterwards it runs down to 0 and the inventory is
            // hidden. The area marker below is renewed in the same way.
            if (!m_DisplayEnded && inventory.countdownMs <= kMarkerRenewAtMs)
                inventory.countdownMs = kMarkerMs;
            inventory.clip.Update(elapsedMs);
            if (inventory.countdownMs == 0)
                m_Inventory->Hide(false);
            inventory.clip.SetPosition(m_Inventory->ScrollTo(m_InventoryHintIndex));
        }
    }
    SMarker& area = m_AreaMarker;
    if (area.active && area.countdownMs > 0)
    {
        area.countdownMs -= std::min(area.countdownMs, elapsedMs);
        if (!m_DisplayEnded && area.countdownMs <= kMarkerRenewAtMs)
            area.countdownMs = kMarkerMs;
        // The fade gets the time that is left, so it ends together with the countdown: with 990 ms
        // remaining it lasts 990 ms. The alpha test keeps a fade that has begun from being started
        // again.
        if (m_AreaFader.GetAlpha() >= 255 && area.countdownMs <= kMarkerFadeMs)
            m_AreaFader.FadeOut(int32_t(area.countdownMs));
        area.clip.Update(elapsedMs);
        if (area.countdownMs == 0)
            PlaySoundType("hint_post_apply");
    }
    // Comparing IsRunning before and after Update catches the one step in which the tail ends. The
    // area marker's countdown was set by ShowHint but starts to run only after this, since it
    // needs the active flag.
    if (m_Tail.IsRunning())
    {
        m_Tail.Update(elapsedMs);
        if (!m_Tail.IsRunning())
            area.active = true;
    }
    else
        m_Tail.Update(elapsedMs);
    if (m_TakeFlight.IsRunning())
    {
        m_TakeFlight.Update(elapsedMs);
        // The flight has ended, so Render may now show the button itself.
        if (!m_TakeFlight.IsRunning())
            m_AwaitingTakeFlight = false;
    }
    else
        m_TakeFlight.Update(elapsedMs);
}

void CHintButton::AddCharge(int32_t amount)
{
    // The difficulty scales the gain: 1000 adds 1500 at a factor of 1.5. Negative amounts count as
    // 0, so the cast to unsigned is in range.
    const uint32_t add = uint32_t(std::max(0.0f, float(amount) * m_ChargeFactor));
    // Also keeps m_MaxCharge - m_Charge below from wrapping.
    if (m_Charge >= m_MaxCharge)
        return;
    const uint32_t before = m_Charge;
    m_Charge += std::min(add, m_MaxCharge - m_Charge);
    // Needed because the Recharging step sets the clip's time only while the charge is below the
    // maximum. That same step, not this method, changes the state to Ready.
    if (m_Charge == m_MaxCharge)
        if (mw::misc::anim::CClip* clip = m_ChargeClip.GetClip())
            clip->SetTime(int32_t(kChargeClipMs));
    if (Refills(before) != Refills(m_Charge) && MaySoundRestore())
        PlaySoundType("hint_restore");
}

// Replaces whatever state the button is in; StepStateMachine goes back to Recharging after 3000
// ms.
void CHintButton::OnManaArriving()
{
    m_StateClips[TakingMana].Restart();
    m_State = TakingMana;
    m_StateTimerMs = 0;
}

void CHintButton::Unlock()
{
    m_TakeFlight.Launch(kTakeFlightStart, GetButtonPoint() + kTakeFlightOffset);
    m_Unlocked = true;
    m_State = Recharging;
    // Starts two thirds full: 30000 of 45000.
    m_Charge = (m_MaxCharge / 3) * 2;
    RestartChargeClip();
    m_AwaitingTakeFlight = true;
    // One short step moves the charge clip, just restarted at 0, to the charge.
    StepStateMachine(1);
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print("game", 1, "hint button unlocked");
    log.Flush();
}

// The charge, the lock and the regeneration flag carry over; only the state, the markers and the
// pending hint are cleared.
void CHintButton::Reset()
{
    m_State = Ready;
    m_StateTimerMs = 0;
    // A new level: the scenes the markers and a pending hint pointed into
    // go with the old one.
    m_AreaMarker.active = m_InventoryMarker.active = false;
    m_AreaMarker.countdownMs = m_InventoryMarker.countdownMs = 0;
    StopClip(m_AreaMarker.clip);
    m_AreaMarker.clip.SetScene(nullptr);
    m_HintPending = m_Rescan = false;
    m_PendingScene = nullptr;
}

// Keeps the filled share when the maximum changes: 15000 of 45000 becomes about 30000 of 90000.
// Values other than 0 and 1 leave the factor and the maximum as they are.
void CHintButton::SetDifficulty(int32_t difficulty)
{
    // A charge loaded beside a smaller maximum counts as full.
    const float fraction = std::min(1.0f, float(m_Charge) / float(m_MaxCharge));
    if (difficulty == 0)
    {
        m_ChargeFactor = 1.0f;
        m_MaxCharge = m_RefreshEasy;
    }
    else if (difficulty == 1)
    {
        m_ChargeFactor = 1.5f;
        m_MaxCharge = m_RefreshHard;
    }
    m_Charge = uint32_t(float(m_MaxCharge) * fraction);
    RestartChargeClip();
    SetChargeClipTime();
}

// Stops the renewal in StepMarkers, so markers run out their present countdown, or just 100 ms
// when fast.
void CHintButton::EndHintDisplay(bool fast)
{
    m_DisplayEnded = true;
    if (fast)
        m_AreaMarker.countdownMs = m_InventoryMarker.countdownMs = 100;
}

void CHintButton::CancelPendingHint()
{
    m_HintPending = m_Rescan = false;
    m_PendingScene = nullptr;
}

// Takes the markers down but keeps m_HintPending and m_PendingScene, because Update compares the
// new top scene with them before resuming.
void CHintButton::OnSceneChanged(qe::CSceneView& view)
{
    m_AreaMarker.active = false;
    if (m_InventoryMarker.active)
    {
        m_InventoryMarker.active = false;
        if (m_Inventory)
            m_Inventory->Hide(false);
    }
    m_Rescan = true;
    m_Tail.OnSceneChanged(&view);
    m_TakeFlight.OnSceneChanged(&view);
}

qe::CSceneObject* CHintButton::FindHintObject(qe::CScene& scene, const mw::core::CFixedString& item,
                                              bool thisSceneOnly) const
{
    qe::CSceneObject* target = scene.FindHintTarget(item, thisSceneOnly);
    if (!target)
        return nullptr;
    // An object whose id is the target's with a "*" in front is preferred: for "key" it looks for
    // "*key". The hash is renewed after the append, before the lookup.
    CFixedString88 companionId("*");
    companionId.Append(1, target->GetId());
    companionId.UpdateHash();
    if (qe::CSceneObject* companion = scene.FindObject(companionId))
        return companion;
    return target;
}

// Prepares the marker without making it active. The caller sets the flag for an immediate marker;
// otherwise StepMarkers does so when the tail ends.
void CHintButton::ActivateAreaMarker(qe::CScene* scene, CPointF point)
{
    m_AreaMarker.countdownMs = kMarkerMs;
    m_AreaMarker.clip.SetScene(scene);
    m_AreaMarker.clip.SetPosition(point);
    m_AreaMarker.clip.Restart();
}

CPointF CHintButton::GetAreaMarkerPoint() const
{
    const CSelfScalingRect* rect = m_AreaMarker.clip.GetRect();
    return rect ? rect->GetLogical().centre : CPointF{};
}

qe::CScene* CHintButton::GetAreaMarkerScene() const
{
    const CSelfScalingRect* rect = m_AreaMarker.clip.GetRect();
    // The cast relies on the constructor creating this clip with PlacementScene; the inventory
    // marker's cast to the GUI type relies on PlacementGUI in the same way.
    return rect ? static_cast<const CSelfScalingSceneRect*>(rect)->GetScene() : nullptr;
}

CPointF CHintButton::GetInventoryMarkerPoint() const
{
    const CSelfScalingRect* rect = m_InventoryMarker.clip.GetRect();
    return rect ? static_cast<const CSelfScalingGUIRect*>(rect)->GetOffset() + kDesignCentre : CPointF{};
}

void CHintButton::SendTutorialEvent()
{
    CEventDispatcher& dispatcher = CEventDispatcher::GetInstance();
    CGameEvent& event = dispatcher.GetLastEvent();
    event.SetId(kHintShownEvent);
    if (CTutorial* tutorial = dispatcher.GetTutorial())
        tutorial->OnGameEvent(event);
}

// Searches in a fixed order: the host's pot hint, a target in the top scene that needs no item, a
// target for an inventory item, the way to another scene, and last the way out of a miniscene.
// When resuming, the marker appears at once instead of after the tail.
void CHintButton::ShowHint(bool resuming)
{
    if (!m_Inventory || !m_Views)
        return;
    m_HintPending = m_Rescan = false;
    m_DisplayEnded = false;
    m_AreaMarker.active = m_InventoryMarker.active = false;
    m_AreaFader.Show();
    const uint32_t itemCount = m_Inventory->GetItemCount();
    int32_t itemIndex = -1;
    const qe::CSceneObject* shown = nullptr;
    bool overridden = false;
    CPointF overridePoint;
    // Repeats only after a smaller miniscene has been closed, to search the scene then on top.
    // Every other path returns.
    for (;;)
    {
        qe::CScene* top = m_Views->GetTopView().GetScene();
        CPointF point;
        CPointF potCentre;
        const bool pot = m_Host && m_Host->GetPotHint(potCentre);
        if (!pot)
        {
            if (!top)
                return;
            qe::CSceneObject* target = FindHintObject(*top, CFixedString88(), true);
            // Stops at the first item with a target here, so the inventory's order decides between
            // several.
            for (uint32_t i = 0; !target && i < itemCount; ++i)
            {
                qe::CSceneObject* item = m_Inventory->GetItem(int32_t(i));
                if (!item)
                    continue;
                CFixedString88 path = item->GetPath();
                path.UpdateHash();
                target = FindHintObject(*top, path, true);
                if (target)
                {
                    itemIndex = int32_t(i);
                    m_InventoryHintIndex = int32_t(i);
                    m_Inventory->Show(true);
                    m_InventoryMarker.active = true;
                    m_InventoryMarker.countdownMs = kInventoryMarkerMs;
                    m_InventoryMarker.clip.SetPosition(m_Inventory->ScrollTo(int32_t(i)));
                    m_InventoryMarker.clip.Restart();
                }
            }
            if (!target)
            {
                // The way to another scene: the candidate with the shortest
                // route, a miniscene winning a tie.
                CFixedString88 bestName;
                qe::CScene* best = nullptr;
                int32_t bestDistance = 0;
                // Pass 0 asks without an item and pass i with item i - 1, so three items give four
                // passes.
                for (uint32_t i = 0; i <= itemCount; ++i)
                {
                    CFixedString88 name;
                    if (i > 0)
                    {
                        qe::CSceneObject* item = m_Inventory->GetItem(int32_t(i - 1));
                        if (!item)
                            continue;
                        name = item->GetPath();
                    }
                    name.UpdateHash();
                    int32_t distance = 0;
                    qe::CScene* scene = top->FindHintScene(name, &distance);
                    if (!scene)
                        continue;
                    if (!best || distance < bestDistance ||
                        (distance == bestDistance && scene->HasFlag(qe::SceneFlagMiniscene) &&
                         !best->HasFlag(qe::SceneFlagMiniscene)))
                    {
                        best = scene;
                        bestDistance = distance;
                        bestName = name;
                    }
                }
                qe::CScene* next = best ? top->FindHintScene(bestName) : nullptr;
                const bool topIsMiniscene = top->HasFlag(qe::SceneFlagMiniscene);
                // From a miniscene, a route to the main scene or the one just below means leaving
                // it, so no target is looked up and the exit code below takes over.
                const bool backwards = topIsMiniscene && next &&
                                       (next == m_Views->GetMainView().GetScene() ||
                                        next == m_Views->GetViewBelowTop().GetScene());
                if (next && !backwards)
                {
                    // Remembered so that Update can carry on with the hint once this scene is on
                    // top.
                    m_HintPending = true;
                    m_PendingScene = next;
                    if (!next->HasFlag(qe::SceneFlagMiniscene) && m_Host)
                        overridden = m_Host->GetArrowPoint(*next, overridePoint);
                    target = FindHintObject(*top, bestName, false);
                }
                if (!target)
                {
                    // Leaving the miniscene.
                    if (!topIsMiniscene)
                        return;
                    // A full-screen miniscene is left by the player, who is shown its close point,
                    // or by the delayed click when it has no GUI. A smaller one is closed right
                    // here.
                    const qe::SceneRect& area = top->GetWorkArea();
                    if (area.width == 1920 && area.height == 1080)
                    {
                        if (top->HasFlag(qe::SceneFlagNoGuiMiniscene))
                        {
                            m_CloseClickPending = true;
                            return;
                        }
                        m_AreaMarker.active = true;
                        ActivateAreaMarker(top, kMinisceneClosePoint);
                        m_Tail.Launch(GetButtonPoint() + kTailOffset, kMinisceneClosePoint);
                        SendTutorialEvent();
                        m_HintPending = true;
                        m_PendingScene = m_Views->GetViewBelowTop().GetScene();
                        return;
                    }
                    m_Views->CloseMiniscene(*top);
                    // Clears a rescan raised through OnSceneChanged by the closing, as the loop
                    // searches again by itself.
                    m_Rescan = false;
                    continue;
                }
            }
            shown = target;
            if (target->GetKind() != qe::KindGroup)
                point = target->GetPosition();
        }
        if (overridden && m_Host && top && !top->HasFlag(qe::SceneFlagMiniscene))
            point = overridePoint;
        if (pot)
        {
            m_HintPending = true;
            point = potCentre;
            qe::CSceneView& topView = m_Views->GetTopView();
            // Moves the point into a smaller view centred on the screen by taking off its margins:
            // a view of 960 by 540 pixels at scale 1 takes off (480, 270).
            if (&topView != &m_Views->GetMainView())
                point = point - CPointF{(1920.0f - float(topView.GetViewWidth()) / m_Scale) * 0.5f,
                                        (1080.0f - float(topView.GetViewHeight()) / m_Scale) * 0.5f};
        }
        ActivateAreaMarker(top, point);
        LogHint(top, shown, itemIndex);
        if (resuming)
            m_AreaMarker.active = true;
        else
            m_Tail.Launch(GetButtonPoint() + kTailOffset, point);
        SendTutorialEvent();
        return;
    }
}

void CHintButton::LogHint(const qe::CScene* scene, const qe::CSceneObject* target, int32_t itemIndex) const
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    const mw::core::CFixedString88 none("-");
    const mw::core::CFixedString& object = target ? target->GetId() : none;
    log.Print("game", 1, "hint shown %s %.*s item %d", scene ? scene->GetId().c_str() : "-", int(object.Length()),
              static_cast<const char*>(object.RawChars()), int(itemIndex));
    log.Flush();
}

// LoadState reads these four values in the same order and with the same types, so both must change
// together. Timers and markers are not stored.
void CHintButton::SaveState(qe::CStateWriter& writer) const
{
    writer.WriteBool(m_Unlocked);
    writer.WriteInt(m_State);
    writer.WriteUInt(m_Charge);
    writer.WriteBool(m_Regeneration);
}

bool CHintButton::LoadState(qe::CStateReader& reader)
{
    const bool unlocked = reader.ReadBool();
    const int32_t state = reader.ReadInt();
    const uint32_t charge = reader.ReadUInt();
    const bool regeneration = reader.ReadBool();
    // Everything is read into locals first, so a failed read leaves the button unchanged.
    if (reader.Failed())
        return false;
    m_Unlocked = unlocked;
    m_Charge = charge;
    // The timed states are not resumed. A save made during Applying still holds the unspent
    // charge, so the button recharges from there and a full one becomes Ready on the next step.
    m_State = state == Ready ? Ready : Recharging;
    if (m_State != Ready)
    {
        RestartChargeClip();
        SetChargeClipTime();
    }
    m_Regeneration = regeneration;
    return true;
}

} // namespace game
