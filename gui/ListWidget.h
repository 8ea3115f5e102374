#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/FixedString.h"
#include "graphics/Color.h"
#include "graphics/Sprite.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/ScrollWidget.h"
#include "gui/Widget.h"

namespace mw::graphics
{
class CFont;
}

namespace mw::gui
{

// A vertical list of one-line texts in one font over a back image, with an
// optional vertical scroll bar (hidden while every line fits), a selected
// line and a hovered line in colours of their own, and a filled highlight
// behind the selected line. A press on a line selects it and sends
// "line_selected" to the parent; the wheel scrolls one line per notch.
// The line labels belong to the list but are not its children: it lays
// them out, hit-tests and draws them itself. Factory kind "list_widget".
class CListWidget : public CWidget
{
public:
    // Keys of the colour map.
    enum ColorKey : int
    {
        kColorTextNormal = 0,
        kColorTextSelected = 1,
        kColorTextOver = 2,
        kColorSelection = 3,
    };
    static constexpr int kDefaultListHeight = 5;

    // The factory's list: no back image, no scroll, no font.
    CListWidget();
    // The scroll (may be null) becomes a child, hidden until the lines
    // overflow; without a font no line can be added.
    CListWidget(const graphics::CSprite& back, const misc::CCountedRef<CScrollWidget>& scroll, graphics::CFont* font,
                const core::CFixedString& id, uint32_t layer, uint32_t eventMask);
    ~CListWidget() override;

    // The base, then the lines and the scroll bar follow the new size.
    void SetSize(float width, float height) override;
    // The widest line plus the scroll bar and the insets (at least the back
    // surface), by list_height lines (at least the back surface and the scroll).
    CSizeF GetContentSize() const override;
    // Forwards to the parent; "value_changed" from the own scroll scrolls the lines.
    void OnEvent(std::string_view name, CBaseWidget* sender) override;
    // The hovered line follows the pointer.
    bool OnMouseMove(CPoint point, uint32_t modifiers, int phase) override;
    // Selects the line under the pointer (any button); always taken unless
    // the scroll bar's column was hit beside it.
    bool OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase) override;
    // Handed to the scroll bar, also while it is hidden; not taken without one.
    bool OnMouseWheel(CPoint point, int notches, uint32_t modifiers, int phase) override;
    // "list_template" (sounds, insets, colours, font, scroll bar, back
    // image, justification) and the element's "list_height", "strings" and
    // "selected".
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // The children, then clipped to the inner area: the highlight and the lines.
    void Render(graphics::CRenderer& renderer) override;

    // ---- added operation
    // Sends "line_selected" to the parent.
    virtual void FireLineSelected();

    // A line in the list's font with its justification; nothing without a font.
    void AddLine(const std::u16string& text);
    // Drops every line; the selected index is kept (and may now lie past the end).
    void Clear();
    int GetLineCount() const { return int(m_Lines.size()); }
    // The line's text; empty for an index outside the lines.
    std::u16string GetLineText(int index) const;
    int GetSelectedIndex() const { return m_Selected; }
    // -1 clears the selection; an index at or past the end, or below -1, is
    // ignored. Sends "line_selected" when notify is true.
    void SetSelected(int index, bool notify);
    // Lines the content size holds; values below 1 give 5.
    void SetListHeight(int lines);
    int GetListHeight() const { return m_ListHeight; }

    using CBaseWidget::GetColor;
    // The colour of a key; white for a key never set.
    graphics::CColor GetColor(int key) const;
    // The scroll bar's width; 0 without one.
    float GetScrollWidth() const;
    // Line height of the font plus the label insets' top and bottom; 0 without a font.
    float GetLinePitch() const;
    const CInsets& GetLabelInsets() const { return m_LabelInsets; }

    // The line label at the index, or null.
    CLabelWidget* GetLine(int index) const;
    int GetOverIndex() const { return m_Over; }
    // Units by which the lines are moved up.
    float GetScrollOffset() const { return m_ScrollOffset; }
    graphics::CFont* GetFont() const { return m_Font; }
    const misc::CCountedRef<CScrollWidget>& GetScroll() const { return m_Scroll; }
    const misc::CCountedRef<CImageWidget>& GetBack() const { return m_Back; }

private:
    // Places every line below the previous one, moved up by the scroll offset.
    void LayoutLines();
    // Shows the scroll bar when the lines do not fit and gives it the range;
    // then lays the lines out.
    void UpdateScroll();
    // Hover colour, else selected colour, else normal, on every line.
    void ApplyLineColors();
    // The first line under the point (list space), or -1.
    int HitLine(CPoint point) const;
    // The inner area's right edge: the width minus the right inset and the
    // scroll bar while it is shown.
    float InnerRight() const;
    bool IsScrollShown() const;
    // Makes the scroll bar a hidden, disabled child at the right edge, at
    // value 0 and as high as the list.
    void AttachScroll();

    misc::CCountedRef<CScrollWidget> m_Scroll;
    misc::CCountedRef<CImageWidget> m_Back;
    // Owned by the font manager; null: no lines.
    graphics::CFont* m_Font = nullptr;
    std::vector<misc::CCountedRef<CLabelWidget>> m_Lines;
    std::map<int, graphics::CColor> m_Colors;
    int m_ListHeight = kDefaultListHeight;
    int m_JustificationH = 0;
    int m_JustificationV = 0;
    // -1: none. May lie past the end after Clear.
    int m_Selected = -1;
    // The hovered line, -1: none.
    int m_Over = -1;
    float m_ScrollOffset = 0.0f;
    core::CFixedString88 m_SoundOnSelect;
    CInsets m_LabelInsets;
    // The last wheel turn this list took in the hit-tested phase: the same
    // turn arrives again in the broadcast phase when the list asks for
    // wheel events, and must not scroll twice.
    bool m_WheelTaken = false;
    CPoint m_WheelPoint;
};

} // namespace mw::gui
