/*
 * Joins a label, a box image and a check mark as child widgets and keeps the check state apart
 * from what is on screen. The constructor, LoadFromXml and a press all go through SetChecked,
 * which stores the state and either shows or hides the mark or turns the direction of the fade
 * clock. Update then makes the clock's position into the mark's alpha, and Render picks normal or
 * grey images just before drawing. Layout has to be called again after a new text location or
 * indent, as those setters only store the value.
 */
#include "gui/CheckboxWidget.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/TextHelpers.h"
#include "core/TimeManager.h"
#include "graphics/FontManager.h"
#include "graphics/Surface.h"
#include "gui/WidgetMath.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{
namespace
{

misc::CCountedRef<CImageWidget> MakeImage(const graphics::CSprite& sprite)
{
    return misc::CCountedRef<CImageWidget>(new CImageWidget(sprite, core::CFixedString88(), 0, 0));
}

// Changes the hidden bit alone and keeps the other flags. Null is accepted because the grey images
// do not exist before LoadFromXml.
void Show(CImageWidget* image, bool shown)
{
    if (image)
        image->SetFlags(shown ? image->GetFlags() & ~kFlagHidden : image->GetFlags() | kFlagHidden);
}

} // namespace

CCheckboxWidget::CCheckboxWidget()
    : CCheckboxWidget(graphics::CSprite(), graphics::CSprite(), nullptr, u"", core::CFixedString88(), 0, 0)
{
}

CCheckboxWidget::CCheckboxWidget(const graphics::CSprite& box, const graphics::CSprite& checkMark,
                                 graphics::CFont* font, const std::u16string& text, const core::CFixedString& id,
                                 uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask | kEventMouseMove), m_Box(MakeImage(box)), m_CheckMark(MakeImage(checkMark)),
      m_Label(new CLabelWidget(font, text, core::CFixedString88(), 0, 0)), m_FadeClock(core::CreateClock())
{
    // The clock stands still until SetFadeTime gets a time above 0; without a fade time SetChecked
    // works by the hidden flag alone.
    m_FadeClock->Pause(true);
    Layout();
    AddChild(misc::CCountedRef<CWidget>(m_Label));
    AddChild(misc::CCountedRef<CWidget>(m_Box));
    AddChild(misc::CCountedRef<CWidget>(m_CheckMark));
    SetChecked(false, true);
}

CCheckboxWidget::~CCheckboxWidget()
{
    core::ResetClock(m_FadeClock);
}

void CCheckboxWidget::SetSounds(const core::CFixedString88& click, const core::CFixedString88& checked,
                                const core::CFixedString88& unchecked)
{
    m_ClickSound = click;
    m_CheckedSound = checked;
    m_UncheckedSound = unchecked;
}

void CCheckboxWidget::SetFadeTime(int32_t ms)
{
    m_FadeTime = ms;
    if (m_FadeTime > 0 && m_FadeClock && m_FadeClock->IsPaused())
        m_FadeClock->Pause(false);
}

CImageWidget* CCheckboxWidget::MarkInUse() const
{
    return HasFlags(kFlagDisabled) ? m_GreyCheckMark.Get() : m_CheckMark.Get();
}

void CCheckboxWidget::SetChecked(bool checked, bool notify)
{
    Show(m_CheckMark.Get(), true);
    Show(m_GreyCheckMark.Get(), false);
    Show(m_GreyBox.Get(), false);
    CImageWidget* mark = MarkInUse();
    // With a fade the mark stays visible and only the clock's direction changes, so a toggle in
    // mid-fade turns round from the current alpha. The first setting has nothing to fade from and
    // jumps to the end: checked with 200 ms puts the clock at 200, which Update turns into full
    // alpha.
    if (m_FadeTime > 0)
    {
        m_FadeClock->m_SpeedFactor = checked ? 1 : -1;
        if (m_Checked == kNeverSet)
            m_FadeClock->m_Elapsed = checked ? m_FadeTime : 0;
    }
    else
        Show(mark, checked);
    m_Checked = checked ? 1 : 0;
    if (notify)
        FireCheckChanged();
}

void CCheckboxWidget::Raise(const char* event)
{
    if (m_Parent)
        m_Parent->OnEvent(event, this);
}

void CCheckboxWidget::FireCheckChanged()
{
    Raise("check_changed");
}

bool CCheckboxWidget::OnMouseDown(CPoint, int, uint32_t, int phase)
{
    // A press can come again in the broadcast phase, and toggling there as well would undo the
    // first toggle.
    if (phase == kPhaseBroadcast)
        return false;
    SetChecked(m_Checked != 1, true);
    PlayWidgetSound(m_ClickSound);
    PlayWidgetSound(m_Checked == 1 ? m_CheckedSound : m_UncheckedSound);
    return true;
}

bool CCheckboxWidget::OnMouseMove(CPoint point, uint32_t modifiers, int phase)
{
    CWidget::OnMouseMove(point, modifiers, phase);
    // The point is relative to the widget and the far edges are outside: a width of 20.7 is cut to
    // 20, so x runs from 0 to 19.
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < TruncToInt32(GetWidth()) &&
                        point.y < TruncToInt32(GetHeight());
    // Leaving is noticed only by a broadcast move outside the rectangle. m_Over ties the events to
    // a change, so repeated moves inside send "overed" once.
    if (phase == kPhaseBroadcast && !inside)
    {
        if (m_Over)
            Raise("lost_over");
        m_Over = 0;
        return false;
    }
    if (!m_Over)
    {
        m_Over = 1;
        Raise("overed");
    }
    return true;
}

void CCheckboxWidget::Update()
{
    if (m_FadeTime <= 0 || !m_CheckMark)
        return;
    // The running clock passes both ends; without the clamp a reversed fade would first have to
    // work off the overshoot. At 50 of 200 ms the alpha is 0.25 * 255 = 63.75, cut to 63.
    m_FadeClock->m_Elapsed = std::clamp(m_FadeClock->m_Elapsed, 0, m_FadeTime);
    graphics::CColor color = m_CheckMark->GetColor();
    color.a = int16_t(float(m_FadeClock->m_Elapsed) / float(m_FadeTime) * 255);
    m_CheckMark->SetColor(color);
}

void CCheckboxWidget::Render(graphics::CRenderer& renderer)
{
    UpdateLooks();
    CWidget::Render(renderer);
}

void CCheckboxWidget::UpdateLooks()
{
    const bool disabled = HasFlags(kFlagDisabled);
    CImageWidget* enabledLook = m_Checked == 1 ? m_CheckMark.Get() : m_Box.Get();
    CImageWidget* greyLook = m_Checked == 1 ? m_GreyCheckMark.Get() : m_GreyBox.Get();
    CImageWidget* wanted = disabled ? greyLook : enabledLook;
    CImageWidget* unwanted = disabled ? enabledLook : greyLook;
    // A grey image without a surface is not swapped in, so the normal look stays on while
    // disabled. If the wanted image is already visible, both are left as they are.
    if (wanted && wanted->GetSprite().GetSurface() && wanted->HasFlags(kFlagHidden))
    {
        Show(wanted, true);
        Show(unwanted, false);
    }
}

void CCheckboxWidget::Layout()
{
    if (!m_Box || !m_Label)
        return;
    if (m_TextLocation == kTextLeft)
    {
        m_Label->SetPosition(0, 0);
        m_Box->SetPosition(m_Indent + m_Label->GetWidth(), 0);
    }
    else
    {
        m_Box->SetPosition(0, 0);
        m_Label->SetPosition(m_Indent + m_Box->GetWidth(), 0);
    }
    // Box and mark are siblings, so the box's own position is added. A box at 85, 20 wide, with a
    // mark 12 wide gives 85 + 4 = 89; a mark larger than the box overhangs evenly.
    if (m_CheckMark)
        m_CheckMark->SetPosition(m_Box->GetX() + (m_Box->GetWidth() - m_CheckMark->GetWidth()) / 2,
                                 m_Box->GetY() + (m_Box->GetHeight() - m_CheckMark->GetHeight()) / 2);
}

CSizeF CCheckboxWidget::GetContentSize() const
{
    const graphics::CSurface* surface = m_Box ? m_Box->GetSprite().GetSurface() : nullptr;
    const float boxWidth = surface ? float(surface->GetWidth()) : 0.0f;
    const float boxHeight = surface ? float(surface->GetHeight()) : 0.0f;
    return CSizeF{boxWidth + (m_Label ? m_Label->GetWidth() : 0.0f), boxHeight};
}

void CCheckboxWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    for (const auto& child : ChildList(GetChildren()))
        CloseChild(child.Get());
    const core::CSettingsGroup& look = FindWidgetTemplate(templates, "checkbox_template", element);
    const auto image = [&look](const char* key) {
        return MakeImage(graphics::CSprite(ReadName(look, key)));
    };
    m_Box = image("box_image");
    m_CheckMark = image("check_image");
    m_GreyBox = image("gray_box_image");
    m_GreyCheckMark = image("gray_check_image");
    if (const std::string* indent = FindValueText(look, "indent"))
        m_Indent = ReadNumberValue("indent", *indent);
    m_ClickSound = ReadName(look, "sound_on_check");
    m_CheckedSound = ReadName(look, "sound_on_check_true");
    m_UncheckedSound = ReadName(look, "sound_on_check_false");
    const std::string& fontName = GetValueText(look, "font");
    graphics::CFont* font = fontName.empty() ? nullptr : core::CFontManager::GetInstance().FindFont(fontName.c_str());
    m_Label = misc::CCountedRef<CLabelWidget>(
        new CLabelWidget(font, core::AnsiToWide(GetValueText(element, "text")), core::CFixedString88(), 0, 0));
    m_Label->SetJustification(-1, 0);
    const std::string& location = GetValueText(look, "text_loc");
    if (location == "left")
        m_TextLocation = kTextLeft;
    else if (location == "right")
        m_TextLocation = kTextRight;
    Layout();
    if (const std::string* fade = FindValueText(look, "check_time"))
        SetFadeTime(int32_t(ReadNumberValue("check_time", *fade)));
    AddChild(misc::CCountedRef<CWidget>(m_Label));
    AddChild(misc::CCountedRef<CWidget>(m_Box));
    AddChild(misc::CCountedRef<CWidget>(m_CheckMark));
    AddChild(misc::CCountedRef<CWidget>(m_GreyCheckMark));
    AddChild(misc::CCountedRef<CWidget>(m_GreyBox));
    // Back to kNeverSet so that the loaded state appears at once instead of fading in. The fade
    // time has to be set before this, or SetChecked would not place the clock.
    m_Checked = kNeverSet;
    SetChecked(ReadFlagValue(GetValueText(element, "checked")), true);
    CWidget::LoadFromXml(element, templates);
}

} // namespace mw::gui
