#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "core/FixedString.h"
#include "graphics/Color.h"
#include "graphics/TextRender.h"
#include "gui/ImageWidget.h"
#include "gui/Widget.h"

namespace mw::graphics
{
class CFont;
}

namespace mw::gui
{

class CScrollWidget;

// A text field: one line or several lines of editable UTF-16 text in a
// bitmap font, over a back image, with a caret image, a selection, keyboard
// and mouse editing, an undo history, optional scroll bars and a maximum
// length. Typing accepts letters and digits (by the user's locale), the
// space and, when multi-line, line feeds, and only characters the font has
// glyphs for. The parent hears "text_changed" after every change of the text
// (even to the same text), "got_focus" and "lost_focus". Clipboard keys are
// not offered. Factory kind "edit_widget".
class CEditWidget : public CWidget
{
public:
    // Text layout flags of the layout mode and the justification.
    static constexpr uint32_t kSingleLineMode = graphics::TextAlignMiddle;
    static constexpr uint32_t kMultiLineMode = graphics::TextAlignTop;
    // Text states the undo history keeps besides the current one.
    static constexpr size_t kMaxUndo = 40;
    // The arrow step of the scroll bars, in units.
    static constexpr float kScrollStep = 20.0f;
    // The text cursor shown over the field.
    static constexpr int32_t kTextCursor = 102;

    // The factory's field: no images, no text, no font, no insets, empty id,
    // layer 0, event mask 0 (mouse moves and releases are always added).
    CEditWidget();
    // The event mask gets mouse move and button release added, so that a
    // drag goes on outside the field. The images are made from the surface
    // names; the field is sized to hold them and one line of the text; the
    // caret stands at 0, its image hidden.
    CEditWidget(const core::CFixedString& backImage, const core::CFixedString& caretImage, const std::u16string& text,
                graphics::CFont* font, const CInsets& insets, const core::CFixedString& id, uint32_t layer,
                uint32_t eventMask);
    ~CEditWidget() override;

    // The base forwarding, and "value_changed" from one of the field's own
    // scroll bars re-places the caret image.
    void OnEvent(std::string_view name, CBaseWidget* sender) override;
    bool OnChar(char16_t character, uint32_t modifiers, uint32_t keyData, int phase) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase) override;
    // The text cursor over the field; while dragging, the selection follows.
    // Never taken.
    bool OnMouseMove(CPoint point, uint32_t modifiers, int phase) override;
    // Unless a child takes it: the focus, the caret at the point, a drag
    // starts (Shift extends the selection). Taken.
    bool OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase) override;
    // Ends a drag; not taken.
    bool OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase) override;
    // Element "edit_template", "text", "max_chars", "multiline",
    // "horz_scroll", "vert_scroll"; template "font", "justification",
    // "color_text", "color_selected_text", "color_selection", "insets",
    // "cursor_image", "back_image", "horizontal_scroll", "vertical_scroll";
    // then the common keys. Ends with the caret at the end of the text.
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // The children clipped to the field, then (with a font) the text clipped
    // to the text area, the selection highlighted while focused.
    void Render(graphics::CRenderer& renderer) override;
    // Shows the caret image while focused; losing the focus ends a drag and
    // collapses the selection onto the caret.
    void OnFocusChanged(bool focused) override;

    // ---- added operation
    // Sends "text_changed" to the parent.
    virtual void OnTextChanged();

    // ---- text
    // Replaces the text (cut to the maximum length), records it for undo,
    // puts the caret at the end.
    void SetText(const std::u16string& text);
    // The same, keeping the caret and selection where they are (clamped).
    void ReplaceText(const std::u16string& text);
    const std::u16string& GetText() const { return m_Text; }
    // 0: no maximum. The text is not cut until it next changes.
    void SetMaxChars(uint32_t count) { m_MaxChars = count; }
    uint32_t GetMaxChars() const { return m_MaxChars; }

    // ---- caret and selection (character indices, clamped to [0, length])
    // Moves the caret and its image; with scroll, the scroll bars bring it
    // into view.
    void SetCaretPosition(int index, bool scroll);
    int GetCaretPosition() const { return m_Caret; }
    // Stores the ordered range; when neither end is at the caret, the caret
    // moves to the range's end.
    void SetSelection(int a, int b);
    int GetSelectionStart() const { return m_SelectionStart; }
    int GetSelectionEnd() const { return m_SelectionEnd; }
    bool HasSelection() const { return m_SelectionStart != m_SelectionEnd; }
    // The caret index for a point of the widget's space: before the
    // character under it when the point is in its leading half, else after
    // it (in multi-line mode never past a line feed); 0 when no character.
    int GetCharIndexAt(CPoint point) const;
    // OnTextChanged, then the scroll bars' ranges for the new text.
    void UpdateAfterTextChange();

    // ---- look
    void SetFont(graphics::CFont* font) { m_Font = font; }
    graphics::CFont* GetFont() const { return m_Font; }
    // Multi-line also switches the layout mode (top-aligned lines instead
    // of one vertically centred line).
    void SetMultiLine(bool multiLine);
    bool IsMultiLine() const { return m_MultiLine; }
    // TextAlignLeft, TextAlignCenter or TextAlignRight.
    void SetJustification(uint32_t flags) { m_Justification = flags; }
    uint32_t GetJustification() const { return m_Justification; }
    uint32_t GetLayoutMode() const { return m_LayoutMode; }
    void SetTextColors(const graphics::CColor& text, const graphics::CColor& selectedText,
                       const graphics::CColor& selection);
    const graphics::CColor& GetTextColor() const { return m_TextColor; }
    const graphics::CColor& GetSelectedTextColor() const { return m_SelectedTextColor; }
    const graphics::CColor& GetSelectionColor() const { return m_SelectionColor; }
    const CInsets& GetTextInsets() const { return m_TextInsets; }
    const misc::CCountedRef<CImageWidget>& GetBackImage() const { return m_BackImage; }
    const misc::CCountedRef<CImageWidget>& GetCaretImage() const { return m_CaretImage; }
    CScrollWidget* GetHorizontalScroll() const;
    CScrollWidget* GetVerticalScroll() const;
    bool IsDragging() const { return m_Dragging; }
    // The box the text is laid out, hit-tested and drawn in: the rectangle
    // less the insets and the scroll bars, moved by the scroll values.
    graphics::TextBox GetTextArea() const;

private:
    // The flags of every layout call.
    uint32_t TextFlags() const { return m_LayoutMode | m_Justification; }
    // Sizes the field and its images to the images and one line of text,
    // and adds the images as children.
    void PlaceChildren();
    // The rectangle of the character the caret is drawn against and which
    // of its edges: see SetCaretPosition. False when nothing was measured.
    bool MeasureCaret(int caret, int rect[4], bool& leftEdge) const;
    // Records the text as the newest undo state (unless it is the current one).
    void RecordUndo(const std::u16string& text);
    // Stores the text (cut to the maximum), records it, clamps caret and
    // selection, updates, places the caret.
    void StoreText(std::u16string text);
    // Moves the caret to the index and sets the selection for a caret key
    // or a click: collapsed, or with extend from the end that was not at
    // the old caret.
    void MoveCaret(int index, bool extend);
    // Inserts a typed character at the caret (replacing a selection); false
    // for a character the field refuses.
    bool TypeCharacter(char16_t character);
    // The caret index one line up or down from the caret.
    int VerticalTarget(bool down) const;
    // Erases the selection from the text (the caret at its start); false
    // when there is none.
    bool EraseSelection(std::u16string& text);
    void Undo();
    void Redo();
    void RaiseEvent(std::string_view name);
    // A part of the template: registered under the name as a named object,
    // or a plain child of that name as other templates write their insets;
    // null when neither.
    static const core::CSettingsGroup* FindLookPart(const core::CSettingsGroup& look, const char* name);
    // The scroll bars made from the template when the element asks for them.
    void LoadScrollBars(const core::CSettingsGroup& look, const core::CSettingsGroup& element,
                        const core::CSettingsGroup& templates);
    // The scroll value (0 without that bar) and the room a bar takes.
    float ScrollValue(bool horizontal) const;
    float ScrollThickness(bool horizontal) const;
    // The ranges of the scroll bars for the current text.
    void UpdateScrollRanges();
    // Scrolls a bar by delta (positive: toward the text's end).
    void ScrollBy(bool horizontal, float delta);
    void ScrollTo(bool horizontal, float value);

    // Text states, oldest first; m_UndoPosition counts from 1 (the oldest
    // is current) to the size (the newest is current); 0 while empty.
    std::deque<std::u16string> m_Undo;
    size_t m_UndoPosition = 0;
    // Owned by the font manager; null draws no text.
    graphics::CFont* m_Font = nullptr;
    std::u16string m_Text;
    uint32_t m_Justification = graphics::TextAlignLeft;
    uint32_t m_LayoutMode = kSingleLineMode;
    // The text's margins inside the widget.
    CInsets m_TextInsets;
    // Characters; 0 = no maximum.
    uint32_t m_MaxChars = 0;
    graphics::CColor m_TextColor{255, 255, 255, 255};
    graphics::CColor m_SelectedTextColor{64, 64, 64, 255};
    graphics::CColor m_SelectionColor{192, 192, 192, 255};
    misc::CCountedRef<CImageWidget> m_BackImage;
    misc::CCountedRef<CImageWidget> m_CaretImage;
    // Each present only when asked for; children.
    misc::CCountedRef<CWidget> m_HorzScroll;
    misc::CCountedRef<CWidget> m_VertScroll;
    bool m_MultiLine = false;
    // The caret stands before the character of this index.
    int m_Caret = 0;
    // start <= end; no selection when equal.
    int m_SelectionStart = 0;
    int m_SelectionEnd = 0;
    // From a press in the field until the release or the loss of focus.
    bool m_Dragging = false;
};

} // namespace mw::gui
