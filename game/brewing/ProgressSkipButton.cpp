/*
 * Runs the button through a cycle of four states. SetVisible starts a recharge, Update counts it
 * down to Ready, OnMouseMove switches between Ready and Overed, and a click starts the manager's
 * autoplay and drops back to Idle. m_State picks the clips, the text colour and the answer to
 * pointer input, so a change of state goes together with ApplyTextColor. Settings have to be
 * applied before SetDifficulty, which copies the recharge time into m_TotalMs. After a click the
 * button stays idle until StartRecharge or SetVisible is called again.
 */
#include "game/brewing/ProgressSkipButton.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "anim/Clip.h"
#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/brewing/ProgressMinigamesManager.h"
#include "game/hud/DrawingHelpers.h"
#include "game/minigames/MinigameKit.h"
#include "gui/CursorManager.h"
#include "qe/Scene.h"

namespace game
{

namespace
{

constexpr mw::core::CPointF kDesignCentre{960.0f, 540.0f};
// Clip 0 shows while idle, clip 1 is the recharge clip; both are the same template.
constexpr const char* kClipNames[4] = {"progress_button_skip_progress", "progress_button_skip_progress",
                                       "progress_button_skip", "progress_button_skip_overed"};

// A whole number of milliseconds or a string id: decimal digits only. Anything
// else is reported and read as 0.
uint32_t ReadDecimal(const mw::core::CSettingsGroup& group, const char* key)
{
    const std::string_view text = ValueOf(group, key);
    // A missing or empty value gives 0 without a log line; only text that fails to parse is
    // reported.
    if (text.empty())
        return 0;
    uint32_t value = 0;
    // The whole text has to be consumed and fit: "-1" fails at the sign, "12ms" stops before the
    // end and "5000000000" exceeds uint32_t, so all three end as 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
    {
        mw::core::CLog::GetInstance().Print("game", 2, "progress_skip_button.xml: %s \"%.*s\" is no decimal integer",
                                            key, int(text.size()), text.data());
        return 0;
    }
    return value;
}

mw::graphics::CColor ColorOf(const mw::core::CSettingsGroup& group, const char* key, mw::graphics::CColor fallback)
{
    const std::string_view text = ValueOf(group, key);
    return text.empty() ? fallback : ReadColor(text);
}

} // namespace

CProgressSkipButton::CSettings CProgressSkipButton::ReadSettings(const mw::core::CSettingsGroup& root)
{
    const mw::core::CSettingsGroup& group = root.GetChild(mw::core::CFixedString88("settings"));
    CSettings s;
    s.rechargeEasy = ReadDecimal(group, "recharge_easy");
    s.rechargeHard = ReadDecimal(group, "recharge_hard");
    s.rechargeClipTime = ReadDecimal(group, "recharge_clip_time");
    s.buttonPos = ReadFloatPair(ValueOf(group, "button_pos"));
    s.clickAreaPos = ReadFloatPair(ValueOf(group, "click_area_pos"));
    s.clickAreaSize = ReadFloatPair(ValueOf(group, "click_area_size"));
    s.fontId = NameOf(group, "font_id");
    // The id is parsed unsigned but stored signed; 3000000000 is capped to 2147483647 instead of
    // turning negative.
    s.textId = int32_t(std::min<uint32_t>(ReadDecimal(group, "text_id"), INT32_MAX));
    s.textOffset = ReadFloatPair(ValueOf(group, "text_offset"));
    s.textColorActive = ColorOf(group, "text_color_active", s.textColorActive);
    s.textColorOvered = ColorOf(group, "text_color_overed", s.textColorOvered);
    s.textColorRecharge = ColorOf(group, "text_color_recharge", s.textColorRecharge);
    s.soundOver = NameOf(group, "sound_over");
    s.soundPress = NameOf(group, "sound_press");
    return s;
}

CProgressSkipButton::CProgressSkipButton() = default;

bool CProgressSkipButton::Load()
{
    CMinigameSettings file;
    const bool loaded = file.LoadPath(kSettingsPath);
    // The layout is done even when the file did not load; only the return value tells the caller.
    Apply(ReadSettings(file.Root()));
    return loaded;
}

// Leaves the state and both recharge counters alone, so new recharge times count only from the
// next SetDifficulty.
void CProgressSkipButton::Apply(const CSettings& settings)
{
    m_Settings = settings;
    for (size_t i = 0; i < m_Clips.size(); ++i)
    {
        mw::core::CFixedString88 name(kClipNames[i]);
        name.UpdateHash();
        m_Clips[i].Load(name);
        m_Clips[i].CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
        m_Clips[i].SetPosition(settings.buttonPos);
        m_Clips[i].GetRect()->SetPositionKnown();
    }
    m_Rect.SetPosition(settings.clickAreaPos);
    m_Rect.SetPositionKnown();
    m_Rect.GetLogical().width = settings.clickAreaSize.x;
    m_Rect.GetLogical().height = settings.clickAreaSize.y;
    m_Rect.SetSizeKnown();
    m_Text.SetText(settings.fontId.c_str(), settings.textId);
    // The text is placed relative to the design centre, unlike the clips: buttonPos (1000, 600)
    // with offset (5, -10) gives (45, 50).
    m_Text.SetPosition(settings.buttonPos - kDesignCentre + settings.textOffset);
    ApplyTextColor();
}

void CProgressSkipButton::ApplyTextColor()
{
    switch (m_State)
    {
    case Ready: m_TextColor = m_Settings.textColorActive; break;
    case Overed: m_TextColor = m_Settings.textColorOvered; break;
    default: m_TextColor = m_Settings.textColorRecharge; break;
    }
    m_Text.SetColor(m_TextColor);
}

void CProgressSkipButton::SeekRechargeClip(bool restart, double fraction)
{
    // Stored before the clip is checked, so GetRechargeClipTime answers even without a clip. A
    // fraction of 0.75 with a clip time of 2000 gives 1500.
    m_RechargeClipMs = int32_t(fraction * double(m_Settings.rechargeClipTime));
    mw::misc::anim::CClip* clip = m_Clips[Recharging].GetClip();
    if (!clip)
        return;
    if (restart)
    {
        clip->Stop();
        clip->Seek(0);
        clip->Play();
    }
    clip->Seek(m_RechargeClipMs);
}

void CProgressSkipButton::SetDifficulty(int32_t difficulty)
{
    if (difficulty != 0 && difficulty != 1)
        return;
    const uint32_t oldTotal = m_TotalMs, oldRemaining = m_RemainingMs;
    m_TotalMs = difficulty == 0 ? m_Settings.rechargeEasy : m_Settings.rechargeHard;
    // A ready button has nothing left to rescale; the new total counts from its next recharge.
    if (m_State == Ready)
        return;
    // Whole milliseconds: what is left keeps its share of the recharge.
    const uint64_t elapsed = oldTotal > oldRemaining ? oldTotal - oldRemaining : 0;
    const double fraction = oldTotal ? double(elapsed) / double(oldTotal) : 0.0;
    // With 15000 of 60000 left and a new total of 120000, 30000 remain and the fraction is 0.75.
    // The product needs 64 bits, as 60000 * 120000 no longer fits in 32. Without an old total the
    // full new time is left.
    m_RemainingMs = oldTotal ? uint32_t(uint64_t(std::min(oldRemaining, oldTotal)) * m_TotalMs / oldTotal) : m_TotalMs;
    SeekRechargeClip(true, fraction);
}

void CProgressSkipButton::SetVisible(bool visible)
{
    m_Visible = visible;
    // StartRecharge works only from Idle, so the state is cleared first. Showing a button that is
    // already visible therefore restarts its recharge, while hiding leaves it idle.
    m_State = Idle;
    StartRecharge();
    ApplyTextColor();
}

void CProgressSkipButton::StartRecharge()
{
    if (!m_Visible || m_State != Idle)
        return;
    m_RemainingMs = m_TotalMs;
    m_State = Recharging;
    ApplyTextColor();
    SeekRechargeClip(true, 0.0);
}

void CProgressSkipButton::Reset()
{
    // The full time does not run down yet: Update skips an idle button until StartRecharge moves
    // it on.
    m_RemainingMs = m_TotalMs;
    m_State = Idle;
    ApplyTextColor();
    if (mw::misc::anim::CClip* clip = m_Clips[Idle].GetClip())
    {
        clip->Stop();
        clip->Seek(0);
        clip->Play();
    }
}

void CProgressSkipButton::UpdateRecharge(uint32_t elapsedMs)
{
    // Subtracting at most what is left keeps the unsigned counter from wrapping when a frame is
    // longer than the rest.
    m_RemainingMs -= std::min(m_RemainingMs, elapsedMs);
    if (m_RemainingMs == 0)
    {
        m_State = Ready;
        ApplyTextColor();
        return;
    }
    // The divisor is not 0 here: the remaining time is at most the total, and a remaining time of
    // 0 has already returned above.
    SeekRechargeClip(false, double(m_TotalMs - m_RemainingMs) / double(m_TotalMs));
}

void CProgressSkipButton::Update(uint32_t elapsedMs)
{
    // The recharge stands still while the book hides the button and goes on from the same time
    // afterwards.
    if (!m_Visible || m_HiddenByBook || m_State == Idle)
        return;
    if (m_State == Recharging)
        UpdateRecharge(elapsedMs);
    else
        m_Clips[size_t(m_State)].Update(elapsedMs);
}

void CProgressSkipButton::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Visible || m_HiddenByBook || (m_Manager && m_Manager->IsAutoplayRunning()))
        return;
    // Two clips are layered when the button can be used: the recharge clip or the overed clip lies
    // below, the button clip on top. The other states draw their own clip alone.
    switch (m_State)
    {
    case Ready:
        m_Clips[Recharging].Render(renderer);
        m_Clips[Ready].Render(renderer);
        break;
    case Overed:
        m_Clips[Overed].Render(renderer);
        m_Clips[Ready].Render(renderer);
        break;
    default: m_Clips[size_t(m_State)].Render(renderer); break;
    }
    m_Text.Render(renderer);
}

void CProgressSkipButton::Resize(int32_t width, int32_t height, float scale)
{
    if (width <= 0 || height <= 0 || scale <= 0.0f)
        return;
    m_Rect.SetScreen(width, height, scale);
    for (CSelfScalingClip& clip : m_Clips)
    {
        clip.SetScreen(width, height, scale);
        clip.OnPlacementChanged();
    }
    m_Text.Resize(width, height, scale);
}

bool CProgressSkipButton::IsInside(mw::core::CPointF point) const
{
    return m_Rect.GetDrawn().Contains(point.x, point.y);
}

void CProgressSkipButton::PlaySound(const mw::core::CFixedString88& name) const
{
    if (name.Length() != 0)
        PlayHudSound(name.c_str());
}

bool CProgressSkipButton::OnMouseMove(mw::core::CPointF point)
{
    if (!m_Visible || m_HiddenByBook)
        return false;
    if (IsInside(point))
    {
        // The point is taken without setting m_Hovered, so the first move after the recharge ends
        // still plays the hover sound.
        if (m_State == Idle || m_State == Recharging)
            return true;
        if (!m_Hovered)
            PlaySound(m_Settings.soundOver);
        m_Hovered = true;
        m_State = Overed;
        ApplyTextColor();
        mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kHand);
        return true;
    }
    if (m_State == Overed)
    {
        m_State = Ready;
        ApplyTextColor();
    }
    m_Hovered = false;
    return false;
}

bool CProgressSkipButton::OnMouseClick(mw::core::CPointF point)
{
    if (!m_Visible || m_HiddenByBook)
        return false;
    // The order of these checks decides who gets the click. During autoplay or a running minigame
    // it is passed on, even over the button.
    if (m_Manager && (m_Manager->IsAutoplayRunning() || m_Manager->IsMinigameRunning()))
        return false;
    // A busy manager swallows the click wherever it lands, because this comes before the area
    // check.
    if (m_Manager && m_Manager->IsAnyBusy())
        return true;
    if (!IsInside(point))
        return false;
    // A click on a button that is not ready is taken but does nothing, so it does not reach what
    // lies behind.
    if ((m_State != Ready && m_State != Overed) || !m_Manager)
        return true;
    // Double speed only for an autoplay that really plays.
    if (m_Manager->GetAutoplay().Start())
        m_Manager->SetTimeFactor(2);
    mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kPointer);
    PlaySound(m_Settings.soundPress);
    // The button returns to Idle whether or not Start began an autoplay.
    Reset();
    return true;
}

void CProgressSkipButton::OnSceneOpened(qe::CScene& scene)
{
    if (std::string_view(scene.GetId().c_str()) == kBookSceneId)
        m_HiddenByBook = true;
}

void CProgressSkipButton::OnSceneClosed(qe::CScene& scene)
{
    if (std::string_view(scene.GetId().c_str()) == kBookSceneId)
        m_HiddenByBook = false;
}

} // namespace game
