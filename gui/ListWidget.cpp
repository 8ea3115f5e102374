/*
 * Shows rows of text over a stretched back image, with an optional scroll bar, hover and
 * selection. The back and the bar are child widgets, but the rows are labels kept in a separate
 * list, so this code lays them out, hit-tests them and draws them itself. UpdateScroll decides
 * whether the bar is needed, sets the width of the back and ends in LayoutLines, which places the
 * rows from that width and the scroll offset. Moving the bar comes back through OnEvent as a new
 * offset. Clicks go through HitLine to the selection, and the parent is then told with
 * "line_selected".
 */
#include "gui/ListWidget.h"

#include <algorithm>
#include <array>

#include "core/SettingsGroup.h"
#include "core/TextHelpers.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "gui/ComboBoxWidget.h"
#include "gui/FrameworkWidgets.h"
#include "gui/WidgetFactory.h"
#include "gui/WidgetMath.h"
#include "gui/TemplateLoadGuard.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{
namespace
{

constexpr uint32_t kHiddenAndDisabled = kFlagHidden | kFlagDisabled;

// Anchored to all four sides to follow the list's size, and drawn as a nine-patch so that
// stretching leaves its corners unscaled.
misc::CCountedRef<CImageWidget> MakeBack(const graphics::CSprite& sprite)
{
    auto back = misc::CCountedRef<CImageWidget>(new CImageWidget(sprite, core::CFixedString88(), 0, 0));
    back->GetSprite().SetFlags(graphics::CSprite::kNinePatch | graphics::CSprite::kSnap);
    back->SetAnchorFlags(kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom);
    return back;
}

// The size of the picture, not of the widget that shows it: the back is stretched with the list,
// and its current size would feed back into the content size. Zero without an image or a surface.
CSizeF SurfaceSize(const misc::CCountedRef<CImageWidget>& image)
{
    const graphics::CSurface* surface = image ? image->GetSprite().GetSurface() : nullptr;
    return surface ? CSizeF{float(surface->GetWidth()), float(surface->GetHeight())} : CSizeF{};
}

void Show(CWidget& widget, bool shown)
{
    widget.SetFlags(shown ? widget.GetFlags() & ~kHiddenAndDisabled : widget.GetFlags() | kHiddenAndDisabled);
}

} // namespace

CListWidget::CListWidget() : CListWidget(graphics::CSprite(), nullptr, nullptr, core::CFixedString88(), 0, 0) {}

CListWidget::CListWidget(const graphics::CSprite& back, const misc::CCountedRef<CScrollWidget>& scroll,
                         graphics::CFont* font, const core::CFixedString& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask | kEventMouseMove | kEventMouseUp), m_Scroll(scroll), m_Font(font)
{
    m_Back = MakeBack(back);
    const float scrollWidth = m_Scroll ? m_Scroll->GetWidth() : 0.0f;
    const float scrollHeight = m_Scroll ? m_Scroll->GetHeight() : 0.0f;
    // The back must exist by now, as its size is read here and SetSize lays out the lines against
    // its width. The bar stands beside the back, so widths add up while the taller of the two
    // gives the height.
    SetSize(m_Back->GetWidth() + scrollWidth, std::max(m_Back->GetHeight(), scrollHeight));
    LayoutLines();
    AddChild(misc::CCountedRef<CWidget>(m_Back));
    if (m_Scroll)
        AttachScroll();
    UpdateScroll();
}

CListWidget::~CListWidget() = default;

// Call this after the list has its final size, because the bar is placed against the right edge
// and given the full height. It starts hidden, and the UpdateScroll that follows decides whether
// it shows.
void CListWidget::AttachScroll()
{
    m_Scroll->SetFlags(m_Scroll->GetFlags() | kHiddenAndDisabled);
    m_Scroll->SetValue(0.0f);
    m_Scroll->SetAnchorFlags(kAnchorRight | kAnchorTop | kAnchorBottom);
    m_Scroll->SetPosition(GetWidth() - m_Scroll->GetWidth(), 0.0f);
    m_Scroll->SetSize(m_Scroll->GetWidth(), GetHeight());
    AddChild(misc::CCountedRef<CWidget>(m_Scroll));
}

// The distance from one row to the next, and the factor between scroll values (in lines) and
// offsets. A line height of 16 with label insets of 2 above and below gives 20.
float CListWidget::GetLinePitch() const
{
    return m_Font ? float(m_Font->GetLineHeight()) + m_LabelInsets.top + m_LabelInsets.bottom : 0.0f;
}

float CListWidget::GetScrollWidth() const
{
    return m_Scroll ? m_Scroll->GetWidth() : 0.0f;
}

graphics::CColor CListWidget::GetColor(int key) const
{
    const auto found = m_Colors.find(key);
    return found != m_Colors.end() ? found->second : graphics::kColorWhite;
}

// A negative index becomes a huge size_t, so the one comparison rejects both ends and -1 for "no
// line" gives null.
CLabelWidget* CListWidget::GetLine(int index) const
{
    return size_t(index) < m_Lines.size() ? m_Lines[size_t(index)].Get() : nullptr;
}

void CListWidget::SetSize(float width, float height)
{
    // The base call comes first, since the two steps after it read the new width and height.
    CWidget::SetSize(width, height);
    LayoutLines();
    UpdateScroll();
}

// The height comes from the configured number of visible rows, not from how many lines there are:
// 5 rows at a pitch of 20 with insets of 3 and 3 need 106. The bar's width counts even while it is
// hidden, so the width does not depend on whether it shows.
CSizeF CListWidget::GetContentSize() const
{
    float widest = 0.0f;
    for (const auto& line : m_Lines)
        widest = std::max(widest, line->GetContentSize().width);
    const CSizeF scroll = m_Scroll ? m_Scroll->GetContentSize() : CSizeF{};
    const CSizeF back = SurfaceSize(m_Back);
    const CInsets insets = GetInsets();
    CSizeF size{std::max(widest + scroll.width + insets.left + insets.right, back.width),
                std::max(back.height, scroll.height)};
    if (m_Font)
        size.height = std::max(size.height, GetLinePitch() * float(m_ListHeight) + insets.top + insets.bottom);
    return size;
}

void CListWidget::LayoutLines()
{
    if (!m_Font)
        return;
    const CInsets insets = GetInsets();
    const float pitch = GetLinePitch();
    // The back is already narrowed when the bar shows, so rows of its width end where the bar
    // begins.
    const float width = m_Back ? m_Back->GetWidth() : 0.0f;
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        CLabelWidget& line = *m_Lines[i];
        // The list's side insets move into the label, which itself spans the whole back from x =
        // 0. The top inset goes into the position instead.
        line.SetInsets(CInsets{insets.left + m_LabelInsets.left, insets.right + m_LabelInsets.right,
                               m_LabelInsets.top, m_LabelInsets.bottom});
        line.SetSize(width, pitch);
        // Row 3 at a pitch of 20 with a top inset of 4 and an offset of 40 lands at y = 24. Rows
        // scrolled out of view keep positions outside the inner area.
        line.SetPosition(0.0f, float(i) * pitch + insets.top - m_ScrollOffset);
    }
}

void CListWidget::UpdateScroll()
{
    const float pitch = GetLinePitch();
    // A font whose lines have no height gives no count of visible lines.
    if (m_Scroll && m_Font && pitch > 0.0f)
    {
        const CInsets insets = GetInsets();
        // Usually a fraction: a height of 124 with insets of 5 and 5 at a pitch of 20 has room for
        // 5.7 rows.
        const float visible = (GetHeight() - insets.top - insets.bottom) / pitch;
        if (m_Lines.empty())
        {
            m_ScrollOffset = 0.0f;
            m_Scroll->SetValue(0.0f);
            m_Scroll->SetMaxValue(0.0f);
        }
        // The comparison is strict, so five lines in room for exactly five still show the bar.
        // Without the bar the back takes over its width.
        if (visible > float(m_Lines.size()))
        {
            Show(*m_Scroll, false);
            if (m_Back)
                m_Back->SetSize(GetWidth(), m_Back->GetHeight());
        }
        else
        {
            if (m_Back)
                m_Back->SetSize(GetWidth() - m_Scroll->GetWidth(), m_Back->GetHeight());
            Show(*m_Scroll, true);
            // The range is counted in lines, which is what OnEvent expects when it multiplies the
            // value by the pitch. The page is cut to whole rows, so 5.7 visible rows make a page
            // of 5.
            m_Scroll->SetMaxValue(float(m_Lines.size()));
            m_Scroll->SetPageSize(float(TruncToInt32(visible)));
        }
    }
    // Runs without a scroll bar too, because AddLine relies on it to size and place the new row.
    LayoutLines();
}

void CListWidget::ApplyLineColors()
{
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        const int index = int(i);
        // Hover wins over selection, so a selected row under the mouse has the hover colour. An
        // index of -1 matches no row.
        const int key = index == m_Over ? kColorTextOver : index == m_Selected ? kColorTextSelected : kColorTextNormal;
        m_Lines[i]->SetColor(GetColor(key));
    }
}

// Without a font the text is dropped, not kept for later, so the font has to be set before lines
// are added.
void CListWidget::AddLine(const std::u16string& text)
{
    if (!m_Font)
        return;
    auto line = misc::CCountedRef<CLabelWidget>(new CLabelWidget(m_Font, text, core::CFixedString88(), 0, 0));
    line->SetJustification(m_JustificationH, m_JustificationV);
    m_Lines.push_back(line);
    UpdateScroll();
}

void CListWidget::Clear()
{
    if (CLabelWidget* hovered = GetLine(m_Over))
        hovered->SetColor(GetColor(kColorTextNormal));
    // The row under the mouse is gone, so hover ends. The selected index is left as it is, and
    // GetLine returns null for it as long as no such row exists.
    m_Over = -1;
    m_Lines.clear();
    UpdateScroll();
}

std::u16string CListWidget::GetLineText(int index) const
{
    const CLabelWidget* line = GetLine(index);
    return line ? line->GetText().GetText() : std::u16string();
}

// With three lines, -1 to 2 are accepted and -1 clears the selection. Any other index leaves the
// selection as it was and sends no event, even with notify set.
void CListWidget::SetSelected(int index, bool notify)
{
    // Below -1 is no line either: such an index would be read as one when drawn.
    if (index < -1 || index >= GetLineCount())
        return;
    m_Selected = index;
    ApplyLineColors();
    if (notify)
        FireLineSelected();
}

// Zero and negative counts fall back to the default. This only feeds GetContentSize, so the list
// keeps its size until someone applies the content size.
void CListWidget::SetListHeight(int lines)
{
    m_ListHeight = lines > 0 ? lines : kDefaultListHeight;
}

// The event carries no index; the receiver gets the list as sender. Without a parent nothing
// happens.
void CListWidget::FireLineSelected()
{
    if (m_Parent)
        m_Parent->OnEvent("line_selected", this);
}

void CListWidget::OnEvent(std::string_view name, CBaseWidget* sender)
{
    CWidget::OnEvent(name, sender);
    // Other children's events and other events of the bar do not touch the offset. A value of 2.5
    // at a pitch of 20 scrolls by 50 units.
    if (m_Scroll && sender == m_Scroll.Get() && m_Font && IsGuiEvent(name, "value_changed"))
    {
        m_ScrollOffset = std::max(0.0f, GetLinePitch() * m_Scroll->GetValue());
        LayoutLines();
    }
}

bool CListWidget::IsScrollShown() const
{
    return m_Scroll && !m_Scroll->HasFlags(kFlagHidden);
}

// The right edge of the area where rows are drawn and hit; Render and HitLine share it so that
// both agree. A width of 200 with a right inset of 4 and a bar 16 wide gives 180.
float CListWidget::InnerRight() const
{
    float right = GetWidth() - GetInsets().right;
    if (IsScrollShown())
        right -= m_Scroll->GetContentSize().width;
    return right;
}

int CListWidget::HitLine(CPoint point) const
{
    // Lines are hit only where they are drawn: inside the clipped inner
    // area, and in the same place as the highlight (moved right by the left
    // inset, not down).
    const CInsets insets = GetInsets();
    const float x = float(point.x);
    const float y = float(point.y);
    if (x < insets.left || x >= InnerRight() || y < insets.top || y >= GetHeight() - insets.bottom)
        return -1;
    // Moving the point left by the inset is the same as moving each row right by it. Scrolling
    // needs no correction, since the row positions already contain the offset.
    const CPoint shifted{point.x - TruncToInt32(insets.left), point.y};
    for (size_t i = 0; i < m_Lines.size(); ++i)
        if (QuadContainsPoint(*m_Lines[i], shifted))
            return int(i);
    return -1;
}

bool CListWidget::OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase)
{
    // Children get the click first, so a press the bar takes does not select a row.
    if (CWidget::OnMouseDown(point, button, modifiers, phase))
        return true;
    // A press beside the back belongs to the bar's strip and is not swallowed here.
    if (IsScrollShown() && m_Back && float(point.x) >= m_Back->GetWidth())
        return false;
    // A miss inside the list keeps the selection and sends no event, but the press still counts as
    // taken. Hitting the row that is already selected sends the event again.
    const int hit = HitLine(point);
    if (hit >= 0)
    {
        PlayWidgetSound(m_SoundOnSelect);
        m_Selected = hit;
    }
    ApplyLineColors();
    if (hit >= 0)
        FireLineSelected();
    return true;
}

bool CListWidget::OnMouseMove(CPoint point, uint32_t modifiers, int phase)
{
    const bool childTook = CWidget::OnMouseMove(point, modifiers, phase);
    // Updated even when a child took the move, so hover ends once the mouse leaves the rows for
    // the bar or an inset.
    m_Over = HitLine(point);
    ApplyLineColors();
    return phase == kPhaseHitTest || childTook;
}

bool CListWidget::OnMouseWheel(CPoint point, int notches, uint32_t modifiers, int phase)
{
    // One wheel turn can arrive first in the hit-test phase and again as a broadcast at the same
    // point. The second is reported as taken without scrolling twice. The mark is cleared on every
    // call, so it suppresses one repeat at most.
    const bool repeated = phase == kPhaseBroadcast && m_WheelTaken && point == m_WheelPoint;
    m_WheelTaken = false;
    if (repeated)
        return true;
    bool taken = CWidget::OnMouseWheel(point, notches, modifiers, phase);
    if (!taken && m_Scroll)
    {
        // Lets the wheel scroll the list while the mouse is over the rows. The bar expects the
        // point in its own space, hence the conversion.
        m_Scroll->OnMouseWheel(m_Scroll->ParentToLocal(point), notches, modifiers, phase);
        taken = true;
    }
    if (taken && phase == kPhaseHitTest)
    {
        m_WheelTaken = true;
        m_WheelPoint = point;
    }
    return taken;
}

void CListWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const CTemplateLoadGuard guard(FindWidgetTemplate(templates, "list_template", element), "List template");
    const core::CSettingsGroup& look = guard.GetTemplate();
    m_SoundOnSelect = ReadName(look, "sound_on_select");
    const core::CSettingsGroup* insets = look.FindChild(XmlName("insets"));
    // A template without insets resets them to none, whereas the label insets keep their present
    // value for each side that is not given.
    SetInsets(insets ? ReadInsets(*insets) : CInsets{});
    if (const core::CSettingsGroup* labelInsets = look.FindChild(XmlName("label_insets")))
    {
        m_LabelInsets.left = ReadNumberOr(*labelInsets, "left", m_LabelInsets.left);
        m_LabelInsets.top = ReadNumberOr(*labelInsets, "top", m_LabelInsets.top);
        m_LabelInsets.right = ReadNumberOr(*labelInsets, "right", m_LabelInsets.right);
        m_LabelInsets.bottom = ReadNumberOr(*labelInsets, "bottom", m_LabelInsets.bottom);
    }
    // The position in this array becomes the key in m_Colors, so the order must match the colour
    // constants used with GetColor.
    const char* colorKeys[4] = {"color_text_normal", "color_text_selected", "color_text_over", "color_selection"};
    for (int key = 0; key < 4; ++key)
        m_Colors[key] = graphics::ParseColor(GetValueText(look, colorKeys[key]));
    const std::string& fontName = GetValueText(look, "font");
    // Must come before the strings are read, since AddLine ignores text while there is no font.
    m_Font = fontName.empty() ? nullptr : core::CFontManager::GetInstance().FindFont(fontName.c_str());
    SetListHeight(ReadIntegerValue("list_height", GetValueText(element, "list_height")));

    if (!GetValueText(look, "scroll_template").empty())
    {
        if (m_Scroll)
        {
            // The old bar is taken out of the children before the pointer is replaced; afterwards
            // nothing here would refer to it and it would stay beside the new one.
            CloseChild(m_Scroll.Get());
            RemoveClosedChildren();
        }
        m_Scroll = misc::CCountedRef<CScrollWidget>(new CScrollWidget());
        m_Scroll->LoadFromXml(look, templates);
        m_Scroll->SetFlags(m_Scroll->GetFlags() | kHiddenAndDisabled);
        m_Scroll->SetMouseWheelK(1.0f);
        // Scroll values count lines, so a button step of 1 moves the list by one row.
        if (m_Font)
            m_Scroll->SetButtonValue(1.0f);
    }

    // Read before the content size is taken, because the widest line helps to set the list's
    // width. Children with names other than "string" are skipped.
    if (const core::CSettingsGroup* strings = element.FindChild(XmlName("strings")))
        for (const core::CSettingsGroup* line = strings->FirstChild(); line; line = line->NextSibling())
            if (line->GetName().CompareText(1, "string") == 0)
                AddLine(core::AnsiToWide(GetValueText(*line, "text")));

    if (m_Back)
    {
        CloseChild(m_Back.Get());
        RemoveClosedChildren();
    }
    m_Back = MakeBack(graphics::CSprite(ReadName(look, "background")));

    // Needs the lines, the scroll bar and the new back, since all three contribute to the content
    // size.
    const CSizeF content = GetContentSize();
    SetSize(content.width, content.height);
    m_Back->SetSize(GetWidth() - GetScrollWidth(), GetHeight());
    AddChild(misc::CCountedRef<CWidget>(m_Back));
    if (m_Scroll)
        AttachScroll();
    // The back and the scroll bar are in place now: show or hide the bar
    // for the lines, as every later resize does.
    UpdateScroll();

    // The words may stand anywhere in the text, and "center" applies to each axis that has no word
    // of its own: "top center" gives top and horizontally centred. An axis without a matching word
    // keeps its value.
    const std::string& justification = GetValueText(look, "justification");
    const auto has = [&justification](const char* word) { return justification.find(word) != std::string::npos; };
    if (has("left"))
        m_JustificationH = -1;
    else if (has("right"))
        m_JustificationH = 1;
    else if (has("center"))
        m_JustificationH = 0;
    if (has("top"))
        m_JustificationV = -1;
    else if (has("bottom"))
        m_JustificationV = 1;
    else if (has("center"))
        m_JustificationV = 0;

    // Comes after the lines were added, because SetSelected rejects an index that has no line yet.
    SetSelected(ReadIntegerValue("selected", GetValueText(element, "selected")), true);
    ApplyLineColors();
    CWidget::LoadFromXml(element, templates);
}

void CListWidget::Render(graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);
    renderer.PushState();
    graphics::CRenderStateScope scope(renderer);
    const CInsets insets = GetInsets();
    const float right = InnerRight();
    const float bottom = GetHeight() - insets.bottom;
    const core::CPointF inner[4] = {{insets.left, insets.top}, {right, insets.top}, {right, bottom},
                                    {insets.left, bottom}};
    // Keeps half-scrolled rows and the highlight out of the insets and off the scroll bar.
    renderer.SetClipRect(inner);
    if (const CLabelWidget* selected = GetLine(m_Selected))
    {
        std::array<core::CPointF, 4> corners = selected->GetCorners();
        // Moves the highlight with its left edge onto the inner area. What then sticks out on the
        // right is cut off by the clip rectangle.
        for (core::CPointF& corner : corners)
            corner.x += insets.left;
        // Filled before the rows are drawn, so the selected text lies on top of its highlight.
        renderer.FillQuad(corners.data(), GetColor(kColorSelection));
    }
    for (const auto& line : m_Lines)
        line->RenderChild(renderer);
}

// Makes both kinds known by element name. Layout loading skips names that are not registered, so
// this has to run before any element that uses them is loaded. The objects start out empty and get
// their look from LoadFromXml.
void RegisterListAndComboWidgets(CWidgetFactory& factory)
{
    factory.Register(core::CFixedString88("list_widget"), [] { return new CListWidget(); });
    factory.Register(core::CFixedString88("combobox_widget"), [] { return new CComboBoxWidget(); });
}

} // namespace mw::gui
