/*
 * Builds a drop-down from four child widgets and steers them by their events. A press on the
 * button comes back through OnEvent and toggles the list, while a press on the field is handled in
 * OnMouseDown; both end in ShowList. A choice in the list also arrives in OnEvent, which closes
 * the list, copies the line into the label and tells the parent. Whether the list is open is
 * stored only in the list's own flags, and SetSize works out the height from them.
 */
#include "gui/ComboBoxWidget.h"

#include <algorithm>

#include "core/SettingsGroup.h"
#include "core/TextHelpers.h"
#include "graphics/Surface.h"
#include "gui/TemplateLoadGuard.h"
#include "gui/WidgetMath.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{
namespace
{

// A closed list carries both bits, and IsOpen tests for the pair. Clearing just one of them on a
// closed list would already make it count as open.
constexpr uint32_t kHiddenAndDisabled = kFlagHidden | kFlagDisabled;

misc::CCountedRef<CListWidget> MakeList(uint32_t eventMask)
{
    return misc::CCountedRef<CListWidget>(
        new CListWidget(graphics::CSprite(), nullptr, nullptr, core::CFixedString88(), 0, eventMask));
}

} // namespace

CComboBoxWidget::CComboBoxWidget() : CComboBoxWidget(core::CFixedString88(), 0, 0) {}

CComboBoxWidget::CComboBoxWidget(const core::CFixedString& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask | kEventMouseDown), m_List(MakeList(0))
{
}

CComboBoxWidget::~CComboBoxWidget() = default;

bool CComboBoxWidget::IsOpen() const
{
    return m_List && (m_List->GetFlags() & kHiddenAndDisabled) != kHiddenAndDisabled;
}

// The height passed in is replaced once a button exists: with a button 24 high and a list of 100
// it is 124 while open and 24 while closed.
void CComboBoxWidget::SetSize(float width, float height)
{
    // Before loading there is no button to take the height from.
    if (m_Button)
        height = ButtonHeight() + (IsOpen() ? m_List->GetHeight() : 0.0f);
    CWidget::SetSize(width, height);
}

CSizeF CComboBoxWidget::GetContentSize() const
{
    // The scroll bar's width is taken off because that part of the list lies below the button. A
    // list of 120 with a bar of 16 counts as 104; with back and label narrower and a button of 24
    // the result is 128.
    const float list = m_List ? m_List->GetContentSize().width - m_List->GetScrollWidth() : 0.0f;
    const graphics::CSurface* surface = m_Back ? m_Back->GetSprite().GetSurface() : nullptr;
    const float back = surface ? float(surface->GetWidth()) : 0.0f;
    const float label = m_Label ? m_Label->GetContentSize().width : 0.0f;
    const CSizeF button = m_Button ? m_Button->GetContentSize() : CSizeF{};
    return CSizeF{std::max({list, back, label}) + button.width, button.height};
}

void CComboBoxWidget::ShowList(bool show)
{
    if (!m_List)
        return;
    if (show)
    {
        // The flags have to change before SetSize, which asks IsOpen whether to add the list's
        // height.
        m_List->SetFlags(m_List->GetFlags() & ~kHiddenAndDisabled);
        SetSize(GetWidth(), ButtonHeight() + m_List->GetHeight());
        m_List->SetPosition(0.0f, ButtonHeight());
        Raise("list_showed");
    }
    else
    {
        m_List->SetFlags(m_List->GetFlags() | kHiddenAndDisabled);
        SetSize(GetWidth(), ButtonHeight());
    }
}

void CComboBoxWidget::SetSelected(int index, bool notify)
{
    if (m_List)
        m_List->SetSelected(index, notify);
}

std::u16string CComboBoxWidget::GetLineText(int index) const
{
    return m_List ? m_List->GetLineText(index) : std::u16string();
}

void CComboBoxWidget::Raise(const char* event)
{
    if (m_Parent)
        m_Parent->OnEvent(event, this);
}

void CComboBoxWidget::FireLineSelected()
{
    Raise("line_selected");
}

void CComboBoxWidget::OnEvent(std::string_view name, CBaseWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (!sender)
        return;
    if (m_List && sender == m_List.Get() && IsGuiEvent(name, "line_selected"))
    {
        // The list is closed and the field's text is set before the event goes out, so the
        // parent's handler finds both up to date.
        ShowList(false);
        if (m_Label)
            m_Label->SetText(m_List->GetLineText(m_List->GetSelectedIndex()));
        FireLineSelected();
    }
    else if (m_Button && sender == m_Button.Get() && IsGuiEvent(name, "pressed"))
        ShowList(!IsOpen());
}

bool CComboBoxWidget::OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase)
{
    if (!m_List || !m_Label || !m_Button)
        return CWidget::OnMouseDown(point, button, modifiers, phase);
    // The children always get the press as in the hit-tested phase, so that
    // an open list reaching out of the parent still hears it; but once only.
    const bool offeredAlready = phase == kPhaseBroadcast && m_PressOffered && point == m_PressPoint;
    // Stored after the test above, so one hit-tested press suppresses one broadcast repeat at the
    // same point. A further broadcast press there reaches the children again.
    m_PressOffered = phase == kPhaseHitTest;
    m_PressPoint = point;
    // Kept from before the children see the press, since a choice closes the list during that call
    // through OnEvent. Changed flags with the point on the list are what the select sound goes by.
    const uint32_t listFlags = m_List->GetFlags();
    const bool childTook = !offeredAlready && CWidget::OnMouseDown(point, button, modifiers, kPhaseHitTest);

    const bool inLabel = QuadContainsPoint(*m_Label, point);
    bool labelPressed = false;
    if (phase == kPhaseHitTest)
    {
        if (inLabel)
        {
            if (IsOpen())
                ShowList(false);
            else
            {
                PlayWidgetSound(m_SoundOnOpen);
                ShowList(true);
            }
            labelPressed = true;
        }
        else if (m_List->GetFlags() != listFlags && QuadContainsPoint(*m_List, point) &&
                 !QuadContainsPoint(*m_Button, point))
            PlayWidgetSound(m_SoundOnSelect);
    }
    // This runs in both phases. The field is left out because the broadcast repeat of the press
    // that opened the list would otherwise close it again. Closing here does not take the press,
    // so it can still act on what lies under the pointer.
    if (!inLabel && !QuadContainsPoint(*m_List, point) && !QuadContainsPoint(*m_Button, point))
        ShowList(false);
    return childTook || labelPressed;
}

void CComboBoxWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const CTemplateLoadGuard guard(FindWidgetTemplate(templates, "combobox_template", element), "Combo box template");
    const core::CSettingsGroup& look = guard.GetTemplate();
    m_SoundOnOpen = ReadName(look, "sound_on_open");
    m_SoundOnSelect = ReadName(look, "sound_on_select");
    for (CWidget* child : {static_cast<CWidget*>(m_Back.Get()), static_cast<CWidget*>(m_Label.Get()),
                           static_cast<CWidget*>(m_Button.Get()), static_cast<CWidget*>(m_List.Get())})
        if (child)
            CloseChild(child);
    RemoveClosedChildren();

    m_Button = misc::CCountedRef<CButtonWidget>(
        new CButtonWidget(graphics::CSprite(), nullptr, core::CFixedString88(), 0, 0));
    m_Button->LoadFromXml(look, templates);
    // A button of images only is not sized by its loading; the field's
    // height comes from it.
    if (m_Button->GetWidth() == 0.0f || m_Button->GetHeight() == 0.0f)
    {
        const CSizeF button = m_Button->GetContentSize();
        m_Button->SetSize(button.width, button.height);
    }
    m_Label = misc::CCountedRef<CLabelWidget>(new CLabelWidget());
    m_Label->LoadFromXml(look, templates);
    const core::CSettingsGroup* labelInsets = look.FindChild(XmlName("label_insets"));
    m_Label->SetInsets(labelInsets ? ReadInsets(*labelInsets) : CInsets{});
    m_Back = misc::CCountedRef<CImageWidget>(
        new CImageWidget(graphics::CSprite(ReadName(look, "back_image")), core::CFixedString88(), 0, 0));
    m_Back->GetSprite().SetFlags(graphics::CSprite::kNinePatch | graphics::CSprite::kSnap);
    // An open list scrolls with the wheel wherever the pointer is.
    m_List = MakeList(kEventWheel);
    m_List->LoadFromXml(look, templates);
    m_List->SetListHeight(ReadIntegerValue("list_height", GetValueText(element, "list_height")));
    // Closed before the sizing below, so that the combo box starts at the button's height alone.
    m_List->SetFlags(m_List->GetFlags() | kHiddenAndDisabled);
    m_Label->SetColor(m_List->GetColor(CListWidget::kColorTextNormal));
    if (const core::CSettingsGroup* strings = element.FindChild(XmlName("strings")))
        for (const core::CSettingsGroup* line = strings->FirstChild(); line; line = line->NextSibling())
            if (line->GetName().CompareText(1, "string") == 0)
                m_List->AddLine(core::AnsiToWide(GetValueText(*line, "text")));

    const CSizeF content = GetContentSize();
    SetSize(content.width, content.height);
    const float width = GetWidth();
    const float height = GetHeight();
    // With a width of 128 and a button of 24, label and back get 104, the button sits at x = 104,
    // and a list with a 16 wide scroll bar gets 16 + 104 = 120, its bar ending below the button.
    const float buttonWidth = m_Button->GetWidth();
    m_Label->SetSize(width - buttonWidth, height);
    m_Label->SetAnchorFlags(kAnchorLeft | kAnchorRight | kAnchorTop);
    m_Back->SetSize(m_Label->GetWidth(), height);
    m_Back->SetAnchorFlags(kAnchorLeft | kAnchorRight | kAnchorTop);
    m_Button->SetAnchorFlags(kAnchorRight | kAnchorTop);
    m_Button->SetPosition(m_Label->GetWidth(), 0.0f);
    m_List->SetSize(m_List->GetScrollWidth() + width - buttonWidth, m_List->GetContentSize().height);
    m_List->SetAnchorFlags(kAnchorLeft | kAnchorRight | kAnchorTop);
    AddChild(misc::CCountedRef<CWidget>(m_Back));
    AddChild(misc::CCountedRef<CWidget>(m_Label));
    AddChild(misc::CCountedRef<CWidget>(m_Button));
    AddChild(misc::CCountedRef<CWidget>(m_List));

    // Comes after AddChild because the list's "line_selected" has to reach OnEvent, which puts the
    // chosen text into the field.
    m_List->SetSelected(ReadIntegerValue("selected", GetValueText(element, "selected")), true);
    CWidget::LoadFromXml(element, templates);
}

} // namespace mw::gui
