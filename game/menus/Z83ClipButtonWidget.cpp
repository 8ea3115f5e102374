/*
 * Draws a button as one of four state clips and turns mouse input into state changes and events.
 * The mouse handlers set the state, which picks the clip to draw and tells Update whether the
 * sideways sway runs on or returns to rest. Mouse messages come in a hit phase and a broadcast
 * phase: entering is handled in the first, leaving in the second. OnPressed sets a flag that
 * OnMouseUp consumes in the broadcast of the same release, so the hit phase has to come first.
 */
#include "game/menus/Z83ClipButtonWidget.h"

#include <cstdio>
#include <utility>

#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/SettingsGroup.h"
#include "anim/ClipObject.h"
#include "core/TimeManager.h"
#include "gui/CursorManager.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace game
{

using mw::gui::kPhaseBroadcast;

namespace
{

constexpr const char* kClipKeys[4] = {"clip_normal", "clip_overed", "clip_press", "clip_disabled"};
// 1500 ms out to the full shift and 1500 ms back.
constexpr int32_t kHalfSwayMs = CZ83ClipButtonWidget::kSwayPeriodMs / 2;

} // namespace

CZ83ClipButtonWidget::CZ83ClipButtonWidget() = default;

CZ83ClipButtonWidget::~CZ83ClipButtonWidget() = default;

bool CZ83ClipButtonWidget::HitTest(mw::gui::CPoint point) const
{
    // The far edges are exclusive: with "10 5 100 40", x from 10 to 109 and y from 5 to 44 hit. A
    // width or height of 0 can't hit at all.
    return point.x >= m_HitArea[0] && point.x < m_HitArea[0] + m_HitArea[2] && point.y >= m_HitArea[1] &&
           point.y < m_HitArea[1] + m_HitArea[3];
}

void CZ83ClipButtonWidget::SetSelected(bool selected)
{
    if (m_Selectable)
        m_Selected = selected;
}

void CZ83ClipButtonWidget::LayoutBottom()
{
    // The base has to run first: it places the bottom clip, whose position the four state clips
    // copy.
    CZ83ButtonWidget::LayoutBottom();
    for (mw::misc::anim::CClip& clip : m_Clips)
        clip.SetPosition(m_BottomClip.GetPosition());
}

bool CZ83ClipButtonWidget::OnMouseMove(mw::gui::CPoint point, uint32_t modifiers, int phase)
{
    CWidget::OnMouseMove(point, modifiers, phase);
    // A disabled button, or a selected one in its pressed state, ignores the pointer in both
    // phases.
    if (IsDisabled() || (m_State == kPressed && m_Selected))
        return false;
    const bool inside = HitTest(point);
    if (phase == kPhaseBroadcast)
    {
        if (inside)
            return false;
        // A button pressed and then left with the pointer stays pressed and sends no "lost_over".
        if (m_State != kPressed)
        {
            if (m_State == kOver)
                Raise("lost_over");
            m_State = kNormal;
        }
        SetFadeDirection(1);
        m_OverSoundPlayed = false;
        return false;
    }
    if (!inside)
        return false;
    mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kHand);
    SetFadeDirection(-1);
    // Only the change from normal to over rewinds the clip and sends "overed", so further moves on
    // the button don't repeat them.
    if (m_State == kNormal)
    {
        if (!m_OverSoundPlayed)
            mw::gui::PlayWidgetSound(m_OverSound);
        m_State = kOver;
        m_Clips[kOver].Seek(0);
        Raise("overed");
    }
    m_OverSoundPlayed = true;
    return true;
}

bool CZ83ClipButtonWidget::OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    if (!HitTest(point))
        return false;
    CWidget::OnMouseDown(point, button, modifiers, phase);
    if (IsDisabled() || phase == kPhaseBroadcast || (m_State == kPressed && m_Selected))
        return false;
    m_State = kPressed;
    m_Clips[kPressed].Seek(0);
    SetFadePair(kOver, kPressed);
    // With the state no longer over, Update leaves a sway time of 0 alone, so the pressed clip is
    // drawn unshifted.
    m_SwayMs = 0;
    m_OverSoundPlayed = false;
    return true;
}

bool CZ83ClipButtonWidget::OnMouseUp(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    // The flag is read and cleared only in the broadcast phase, so it outlives the hit phase that
    // set it and serves one broadcast. The text button's release is bypassed then, which keeps the
    // state that OnPressed left.
    if (phase == kPhaseBroadcast && std::exchange(m_ClickEnded, false))
        return CWidget::OnMouseUp(point, button, modifiers, phase);
    return CZ83ButtonWidget::OnMouseUp(point, button, modifiers, phase);
}

void CZ83ClipButtonWidget::OnPressed()
{
    CZ83ButtonWidget::OnPressed();
    if (m_Parent)
    {
        // Set after the base call, so that normal is the state that remains; the next move over
        // the button then enters the over state again.
        m_State = kNormal;
        m_ClickEnded = true;
    }
}

void CZ83ClipButtonWidget::LoadFromXml(const mw::core::CSettingsGroup& element,
                                       const mw::core::CSettingsGroup& templates)
{
    // The text button's loader is passed over because it reads another template; the calls below
    // load the look and the bottom parts instead.
    CWidget::LoadFromXml(element, templates);
    const mw::core::CSettingsGroup& look =
        mw::gui::FindWidgetTemplate(templates, "z83_clip_button_template", element);
    LoadBottom(look);
    for (size_t i = 0; i < m_Clips.size(); ++i)
    {
        // An empty name is allowed and leaves that state without a clip; only a name that fails to
        // load is reported.
        const mw::core::CFixedString88 name = mw::gui::ReadName(element, kClipKeys[i]);
        m_Clips[i].Clear();
        if (!name.IsEmpty() && !m_Clips[i].Load(name, true))
            mw::core::ShowMessageFormat("", "Can't load clip %s", mw::gui::GetValueText(element, kClipKeys[i]).c_str());
    }
    m_HitArea = {};
    const std::string& area = mw::gui::GetValueText(element, "area_size");
    int x = 0, y = 0, width = 0, height = 0;
    // With fewer than four numbers the area stays all 0. The %i format also takes octal and
    // hexadecimal, so "010" means 8.
    if (!area.empty() && std::sscanf(area.c_str(), "%i %i %i %i", &x, &y, &width, &height) == 4)
        m_HitArea = {x, y, width, height};
    m_SwayWidth = mw::gui::ReadIntegerValue("move_x", mw::gui::GetValueText(element, "move_x"));
    LoadLook(look, element, templates);
    // The button is as large as its normal clip; the label covers it.
    const mw::misc::anim::ClipSize& size = m_Clips[kNormal].GetSize();
    SetSize(size.Width, size.Height);
    if (GetContent())
    {
        GetContent()->SetSize(GetWidth(), GetHeight());
        GetContent()->SetAnchorFlags(mw::gui::kAnchorLeft | mw::gui::kAnchorRight | mw::gui::kAnchorTop |
                                     mw::gui::kAnchorBottom);
    }
    LayoutBottom();
    m_Selectable = mw::gui::ReadFlagValue(mw::gui::GetValueText(element, "selectable"));
    m_Selected = false;
}

float CZ83ClipButtonWidget::GetSwayOffset() const
{
    if (m_State != kOver && m_SwayMs == 0)
        return 0.0f;
    // For a sway width of 20, 750 ms gives 10, 1500 ms gives 20 and 2250 ms gives 20 - 10 = 10.
    const float shift = float(m_SwayMs % kHalfSwayMs) / float(kHalfSwayMs) * float(m_SwayWidth);
    // The way back starts at the half period itself, so the shift is the
    // full width there rather than dropping to 0 for a frame.
    return m_SwayMs >= kHalfSwayMs ? float(m_SwayWidth) - shift : shift;
}

void CZ83ClipButtonWidget::Render(mw::graphics::CRenderer& renderer)
{
    mw::misc::anim::CClip& clip = m_Clips[ShownClipIndex()];
    const float shift = GetSwayOffset();
    if (shift == 0.0f)
    {
        clip.Render(renderer);
        return;
    }
    renderer.PushTransform();
    renderer.MultiplyTransform(mw::core::MakeTranslationMatrix(shift, 0.0f));
    clip.Render(renderer);
    renderer.PopTransform();
}

void CZ83ClipButtonWidget::Update()
{
    for (mw::misc::anim::CClip& clip : m_Clips)
        clip.Update();
    const int32_t delta = mw::misc::anim::GetClipTimeManager().GetLastDelta();
    if (m_State == kOver)
        m_SwayMs = (m_SwayMs + delta) % kSwayPeriodMs;
    else if (m_SwayMs != 0)
    {
        // Off the over state the clip returns the shorter way: from 400 ms the time counts down to
        // 0, from 2000 ms it counts up to 3000. Both ends are the rest position and become 0,
        // which ends the sway.
        m_SwayMs += m_SwayMs >= kHalfSwayMs ? delta : -delta;
        if (m_SwayMs < 0 || m_SwayMs >= kSwayPeriodMs)
            m_SwayMs = 0;
    }
    CZ83ButtonWidget::Update();
}

} // namespace game
