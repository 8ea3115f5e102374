// The edit widget's construction, loading, text, caret placement and drawing;
// its input handlers are in EditWidgetInput.cpp, its scroll bars in
// EditWidgetScroll.cpp.

#include "gui/EditWidget.h"

#include <algorithm>
#include <climits>

#include "core/SettingsGroup.h"
#include "core/TextHelpers.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/TextDraw.h"
#include "gui/FrameworkWidgets.h"
#include "gui/WidgetFactory.h"
#include "gui/WidgetMath.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{

// A field made here has no font and no images until LoadFromXml fills them in.
void RegisterEditWidget(CWidgetFactory& factory)
{
    factory.Register(core::CFixedString88("edit_widget"), [] { return new CEditWidget(); });
}

CEditWidget::CEditWidget()
    : CEditWidget(core::CFixedString88(), core::CFixedString88(), std::u16string(), nullptr, CInsets{},
                  core::CFixedString88(), 0, 0)
{
}

CEditWidget::CEditWidget(const core::CFixedString& backImage, const core::CFixedString& caretImage,
                         const std::u16string& text, graphics::CFont* font, const CInsets& insets,
                         const core::CFixedString& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask | kEventMouseMove | kEventMouseUp), m_Font(font), m_Text(text),
      m_TextInsets(insets),
      m_BackImage(new CImageWidget(backImage, core::CFixedString88(), 0, 0)),
      m_CaretImage(new CImageWidget(caretImage, core::CFixedString88(), 0, 0))
{
    // Needs the font, text, insets and both images, which the initialisers have set by now. The
    // caret comes after it because its place depends on the field's size.
    PlaceChildren();
    SetCaretPosition(0, false);
    m_CaretImage->AddFlags(kFlagHidden);
}

CEditWidget::~CEditWidget() = default;

// The size only grows: each side is the largest of the present size, the back image and the text
// with its insets. A text 80 wide with insets 4 and 6 needs 90, but a back image 120 wide makes
// the field 120.
void CEditWidget::PlaceChildren()
{
    float width = std::max(m_Width, m_BackImage->GetWidth());
    float height = std::max(m_Height, m_BackImage->GetHeight());
    if (m_Font)
    {
        width = std::max(width, float(m_Font->GetTextWidth(m_Text)) + m_TextInsets.left + m_TextInsets.right);
        height = std::max(height, float(m_Font->GetLineHeight()) + m_TextInsets.top + m_TextInsets.bottom);
    }
    SetSize(width, height);
    m_BackImage->SetPosition(0.0f, 0.0f);
    m_BackImage->SetSize(width, height);
    // Anchored to all four edges so that the background follows the field when it is resized
    // later.
    m_BackImage->SetAnchorFlags(kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom);
    // Nine-patch with whole pixels, as a window's background.
    m_BackImage->GetSprite().SetFlags(1 | 2);
    AddChild(m_BackImage);
    AddChild(m_CaretImage);
}

// The order matters: font, insets, image sizes and text come first because PlaceChildren measures
// them, and the caret comes last because its place depends on the final size, text and layout
// mode.
void CEditWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& look = FindWidgetTemplate(templates, "edit_template", element);
    const std::string* font = FindValueText(look, "font");
    // Unlike the colours, the font does not keep its earlier value: a template without one leaves
    // the field without a font, so no text is drawn or measured.
    m_Font = font ? core::CFontManager::GetInstance().FindFont(font->c_str()) : nullptr;
    const std::string& justification = GetValueText(look, "justification");
    // Left alignment also covers an absent or unknown value.
    m_Justification = justification == "right"    ? graphics::TextAlignRight
                      : justification == "center" ? graphics::TextAlignCenter
                                                  : graphics::TextAlignLeft;
    // A colour the template does not give keeps its default: an absent
    // text colour would otherwise make the text invisible.
    if (const std::string* color = FindValueText(look, "color_text"))
        m_TextColor = graphics::ParseColor(*color);
    if (const std::string* color = FindValueText(look, "color_selected_text"))
        m_SelectedTextColor = graphics::ParseColor(*color);
    if (const std::string* color = FindValueText(look, "color_selection"))
        m_SelectionColor = graphics::ParseColor(*color);
    if (const core::CSettingsGroup* insets = FindLookPart(look, "insets"))
        m_TextInsets = ReadInsets(*insets);
    for (const auto& [image, key] : {std::pair{&m_CaretImage, "cursor_image"}, std::pair{&m_BackImage, "back_image"}})
    {
        (*image)->SetImage(ReadName(look, key));
        // Each image takes its sprite's own size here, before PlaceChildren uses the back image's
        // size as a minimum for the field.
        uint16_t width = 0;
        uint16_t height = 0;
        (*image)->GetSprite().GetSize(width, height);
        (*image)->SetSize(float(width), float(height));
    }

    // Assigned directly instead of through StoreText, so loading sends no "text_changed". Without
    // the key the present text stays.
    if (const std::string* text = FindValueText(element, "text"))
        m_Text = core::AnsiToWide(*text);
    // A negative number becomes 0, which means no maximum; cast unclamped, it would turn into a
    // huge limit.
    if (const std::string* maxChars = FindValueText(element, "max_chars"))
        m_MaxChars = uint32_t(std::max(0, ReadIntegerValue("max_chars", *maxChars)));
    SetMultiLine(ReadFlagValue(GetValueText(element, "multiline")));

    PlaceChildren();
    LoadScrollBars(look, element, templates);
    CWidget::LoadFromXml(element, templates);
    // Both ends are put where the caret goes next, so the loaded field starts without a selection.
    m_SelectionStart = m_SelectionEnd = int(m_Text.size());
    SetCaretPosition(int(m_Text.size()), false);
    m_CaretImage->AddFlags(kFlagHidden);
}

const core::CSettingsGroup* CEditWidget::FindLookPart(const core::CSettingsGroup& look, const char* name)
{
    // The named object wins when the template has both forms.
    const core::CFixedString88 key = XmlName(name);
    if (const core::CSettingsGroup* part = look.FindNamedObject(key))
        return part;
    return look.FindChild(key);
}

void CEditWidget::SetMultiLine(bool multiLine)
{
    // Changes only the flags. The caret image stays where the old layout put it until
    // SetCaretPosition runs again.
    m_MultiLine = multiLine;
    m_LayoutMode = multiLine ? kMultiLineMode : kSingleLineMode;
}

void CEditWidget::SetTextColors(const graphics::CColor& text, const graphics::CColor& selectedText,
                                const graphics::CColor& selection)
{
    m_TextColor = text;
    m_SelectedTextColor = selectedText;
    m_SelectionColor = selection;
}

void CEditWidget::OnTextChanged()
{
    RaiseEvent("text_changed");
}

void CEditWidget::RaiseEvent(std::string_view name)
{
    // Without a parent the event is dropped.
    if (m_Parent)
        m_Parent->OnEvent(name, this);
}

// ---- text and undo

void CEditWidget::SetText(const std::u16string& text)
{
    // INT_MAX lies beyond the end of the text, so the clamp in StoreText turns it into the new
    // length: after setting "abc", caret and selection are all at 3.
    m_Caret = INT_MAX;
    m_SelectionStart = m_SelectionEnd = INT_MAX;
    StoreText(text);
}

void CEditWidget::ReplaceText(const std::u16string& text)
{
    StoreText(text);
}

// Takes its own copy of the text, since Undo and Redo pass a reference into m_Undo, which
// RecordUndo may change. The steps are ordered: the text is cut before it is recorded, the indices
// are clamped before the parent hears of the change, and the scroll ranges are updated before the
// caret is scrolled into view.
void CEditWidget::StoreText(std::u16string text)
{
    if (m_MaxChars != 0 && text.size() > m_MaxChars)
        text.resize(m_MaxChars);
    m_Text = std::move(text);
    RecordUndo(m_Text);
    const int length = int(m_Text.size());
    m_Caret = std::clamp(m_Caret, 0, length);
    m_SelectionStart = std::clamp(m_SelectionStart, 0, length);
    m_SelectionEnd = std::clamp(m_SelectionEnd, 0, length);
    UpdateAfterTextChange();
    SetCaretPosition(m_Caret, true);
}

void CEditWidget::RecordUndo(const std::u16string& text)
{
    // This is also how Undo and Redo keep the history: they move m_UndoPosition first, so the text
    // they store equals the current state, unless the maximum length cuts it, and the states to
    // redo survive.
    if (!m_Undo.empty() && m_Undo[m_UndoPosition - 1] == text)
        return;
    // A new text after an undo drops the states that could be redone: with a, b, c at position 2,
    // recording d leaves a, b, d at position 3.
    m_Undo.resize(m_UndoPosition);
    // Checked before the push, so the deque holds at most kMaxUndo + 1 states, the current one
    // included.
    if (m_Undo.size() > kMaxUndo)
        m_Undo.pop_front();
    m_Undo.push_back(text);
    m_UndoPosition = m_Undo.size();
}

void CEditWidget::Undo()
{
    // Position 1 is the oldest state, with nothing before it to go back to.
    if (m_Undo.empty() || m_UndoPosition <= 1)
        return;
    // The position counts from 1 and the index from 0: going from 3 to 2 restores m_Undo[1].
    --m_UndoPosition;
    ReplaceText(m_Undo[m_UndoPosition - 1]);
}

void CEditWidget::Redo()
{
    // True at the newest state and also for an empty history, where both sides are 0.
    if (m_UndoPosition >= m_Undo.size())
        return;
    ++m_UndoPosition;
    ReplaceText(m_Undo[m_UndoPosition - 1]);
}

void CEditWidget::UpdateAfterTextChange()
{
    // The event goes first, so a handler that changes the text again is done before the ranges are
    // computed.
    OnTextChanged();
    UpdateScrollRanges();
}

// ---- caret and selection

graphics::TextBox CEditWidget::GetTextArea() const
{
    graphics::TextBox box;
    // Scrolling moves the origin against the scroll value: inset 4 and scroll 20 give x = -16.
    // Width and height do not depend on the scroll.
    box.x = TruncToInt32(m_TextInsets.left - ScrollValue(true));
    box.y = TruncToInt32(m_TextInsets.top - ScrollValue(false));
    // The vertical bar takes room from the width, and the horizontal one from the height below.
    box.width = TruncToInt32(m_Width - m_TextInsets.left - m_TextInsets.right - ScrollThickness(false));
    box.height = TruncToInt32(m_Height - m_TextInsets.top - m_TextInsets.bottom - ScrollThickness(true));
    return box;
}

// Normally the caret stands at the right edge of the character before it; at 0 and after a line
// feed it stands at the left edge of the one that follows. In "ab\ncd", caret 2 uses the right
// edge of b and caret 3 the left edge of c. The caret must lie within [0, length]. The rectangle
// is x, y, width, height.
bool CEditWidget::MeasureCaret(int caret, int rect[4], bool& leftEdge) const
{
    if (!m_Font)
        return false;
    graphics::CTextRender& render = graphics::GetDrawTextRender();
    const graphics::TextBox box = GetTextArea();
    const unsigned length = unsigned(m_Text.size());
    leftEdge = true;
    // An empty text has no character to measure, so a space gives the caret its place and height.
    if (m_Text.empty())
        return render.GetCharPosition(m_Font, u" ", box, TextFlags(), 1, 0, rect);
    // The line feed itself belongs to the line above, so its right edge would put the caret on the
    // wrong line.
    if (caret > 0 && m_Text[size_t(caret) - 1] == u'\n')
    {
        if (unsigned(caret) < length)
            return render.GetCharPosition(m_Font, m_Text.c_str(), box, TextFlags(), length, unsigned(caret), rect);
        // After a line feed at the very end the caret stands on a line
        // that has no character yet: measure one there.
        const std::u16string measured = m_Text + u'\n';
        // For "ab\n" with caret 3 this measures index 3 of "ab\n\n", a text of length 4.
        return render.GetCharPosition(m_Font, measured.c_str(), box, TextFlags(), length + 1, unsigned(caret), rect);
    }
    if (caret == 0)
        return render.GetCharPosition(m_Font, m_Text.c_str(), box, TextFlags(), length, 0, rect);
    leftEdge = false;
    return render.GetCharPosition(m_Font, m_Text.c_str(), box, TextFlags(), length, unsigned(caret) - 1, rect);
}

void CEditWidget::SetCaretPosition(int index, bool scroll)
{
    // The index is stored before any early return, so it is valid even when no font or measurement
    // is available to place the image.
    m_Caret = std::clamp(index, 0, int(m_Text.size()));
    if (!m_Font)
    {
        m_CaretImage->SetPosition(0.0f, 0.0f);
        return;
    }
    int rect[4] = {};
    bool leftEdge = true;
    if (!MeasureCaret(m_Caret, rect, leftEdge))
        return;
    if (scroll && (m_HorzScroll || m_VertScroll))
    {
        const graphics::TextBox area = GetTextArea();
        const float visible[2] = {float(area.width), float(area.height)};
        // The measured rectangle already includes the scroll, so these are distances from the edge
        // of the visible area; a negative one lies before it.
        const float start[2] = {float(rect[0]) - m_TextInsets.left, float(rect[1]) - m_TextInsets.top};
        const float extent[2] = {float(rect[2]), float(rect[3])};
        for (int axis = 0; axis < 2; ++axis)
        {
            const bool horizontal = axis == 0;
            // Caret 0 goes back to the very start. Otherwise the bar moves just far enough: with
            // 100 visible, a character at 95 that is 12 wide scrolls by 7, and one at -8 scrolls
            // back by 8.
            if (m_Caret == 0)
                ScrollTo(horizontal, 0.0f);
            else if (start[axis] < 0.0f)
                ScrollBy(horizontal, start[axis]);
            else if (start[axis] + extent[axis] > visible[axis])
                ScrollBy(horizontal, start[axis] + extent[axis] - visible[axis]);
        }
        // Scrolling moved the text box, so the first rectangle no longer matches the screen.
        if (!MeasureCaret(m_Caret, rect, leftEdge))
            return;
    }
    // The image is centred on the edge and on the character's height: for x 50, width 8 and a
    // caret image 2 wide, the right edge 58 gives position 57.
    const float edge = leftEdge ? float(rect[0]) : float(rect[0] + rect[2]);
    m_CaretImage->SetPosition(edge - m_CaretImage->GetWidth() / 2.0f,
                              float(rect[1]) + float(rect[3]) / 2.0f - m_CaretImage->GetHeight() / 2.0f);
}

void CEditWidget::SetSelection(int a, int b)
{
    const int length = int(m_Text.size());
    a = std::clamp(a, 0, length);
    b = std::clamp(b, 0, length);
    m_SelectionStart = std::min(a, b);
    m_SelectionEnd = std::max(a, b);
    // A caret at either end stays there, so a selection extended backwards keeps it at the start.
    // With the caret at 2, SetSelection(7, 4) stores 4 to 7 and moves the caret to 7.
    if (m_SelectionStart != m_Caret && m_SelectionEnd != m_Caret)
        SetCaretPosition(m_SelectionEnd, true);
}

int CEditWidget::GetCharIndexAt(CPoint point) const
{
    if (!m_Font || m_Text.empty())
        return 0;
    const graphics::TextBox box = GetTextArea();
    int index = -1;
    bool leftHalf = false;
    bool upperHalf = false;
    // The point is made relative to the text box, which adds the scroll back in: x 30 with the box
    // at -16 is 46 within the text.
    if (!graphics::GetDrawTextRender().HitTest(m_Font, m_Text.c_str(), box, TextFlags(), unsigned(m_Text.size()),
                                               point.x - box.x, point.y - box.y, false, index, leftHalf, upperHalf) ||
        index < 0)
        return 0;
    if (leftHalf)
        return index;
    // The index after a line feed is on the next line, so a click past a line's end stays before
    // the feed.
    if (m_MultiLine && m_Text[size_t(index)] == u'\n')
        return index;
    return index + 1;
}

// ---- drawing

void CEditWidget::Render(graphics::CRenderer& renderer)
{
    {
        // The children, caret image included, are drawn in a block of their own, so that this clip
        // ends before the text sets its narrower one. The text then lies over them.
        renderer.PushState();
        graphics::CRenderStateScope scope(renderer);
        const core::CPointF field[4] = {{0.0f, 0.0f}, {m_Width, 0.0f}, {m_Width, m_Height}, {0.0f, m_Height}};
        renderer.SetClipRect(field);
        CWidget::Render(renderer);
    }
    if (!m_Font)
        return;
    renderer.PushState();
    graphics::CRenderStateScope scope(renderer);
    // The visible part of the text area: the area before the scroll moves it.
    const graphics::TextBox box = GetTextArea();
    const float left = m_TextInsets.left;
    const float top = m_TextInsets.top;
    const float right = left + float(box.width);
    const float bottom = top + float(box.height);
    const core::CPointF area[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    renderer.SetClipRect(area);
    const bool selected = IsFocused() && HasSelection();
    // The drawing call takes the last selected index, while m_SelectionEnd is one past it: a
    // selection from 2 to 5 passes 2 and 4. Without focus or selection both are -1 and the
    // highlight colours are null.
    graphics::DrawTextString(renderer, m_Font, m_Text, box, TextFlags(), &m_TextColor, nullptr,
                             selected ? &m_SelectedTextColor : nullptr, selected ? &m_SelectionColor : nullptr,
                             selected ? m_SelectionStart : -1, selected ? m_SelectionEnd - 1 : -1);
}

} // namespace mw::gui
