// The edit widget's keyboard, mouse and focus handling.

#include <algorithm>
#include <locale>

#include "graphics/Font.h"
#include "graphics/TextDraw.h"
#include "gui/CursorManager.h"
#include "gui/EditWidget.h"
#include "gui/WidgetMath.h"

namespace mw::gui
{

namespace
{

// The character classes of the user's locale. A locale without classes
// beyond ASCII (the plain C locale of an unset environment) is replaced by
// the UTF-8 one, so that the letters of the user's language count as
// letters as they do on systems whose default locale always knows them.
const std::ctype<wchar_t>& UserCharClasses()
{
    // The locale is chosen once, on the first call. It must outlive every reference handed out,
    // because use_facet returns a reference into it.
    static const std::locale s_Locale = [] {
        // The probe is U+00E9 (é): a locale that does not class it as a letter knows ASCII letters
        // at best and is passed over.
        const auto knowsLetters = [](const std::locale& locale) {
            return std::use_facet<std::ctype<wchar_t>>(locale).is(std::ctype_base::alpha, wchar_t(0xE9));
        };
        // The names are tried in order and the first that passes the probe wins. If none does, the
        // classic locale is used.
        for (const char* name : {"", "C.UTF-8", "C.utf8", "en_US.UTF-8"})
        {
            try
            {
                const std::locale locale(name);
                if (knowsLetters(locale))
                    return locale;
            }
            catch (...)
            {
                // Not installed here: try the next one.
            }
        }
        return std::locale::classic();
    }();
    return std::use_facet<std::ctype<wchar_t>>(s_Locale);
}

bool IsLetterOrDigit(char16_t c)
{
    return UserCharClasses().is(std::ctype_base::alnum, wchar_t(c));
}

// Where Ctrl+Delete and Ctrl+Backspace stop.
bool IsWordBreak(char16_t c)
{
    return UserCharClasses().is(std::ctype_base::space | std::ctype_base::punct, wchar_t(c));
}

} // namespace

void CEditWidget::OnEvent(std::string_view name, CBaseWidget* sender)
{
    // The base handles the event first. The null check on sender matters because an absent bar's
    // Get() is null too, so an event without a sender would otherwise match it. The caret keeps
    // its index and is only placed again for the new scroll value.
    CWidget::OnEvent(name, sender);
    if (sender && (sender == m_HorzScroll.Get() || sender == m_VertScroll.Get()) &&
        IsGuiEvent(name, "value_changed"))
        SetCaretPosition(m_Caret, false);
}

// The result says whether the key was used up, not whether the text changed: a full field returns
// true and drops the character, while a refused one returns false so that OnChar passes it to the
// base.
bool CEditWidget::TypeCharacter(char16_t character)
{
    if (character == 0 || (character == u'\n' && !m_MultiLine))
        return false;
    if (character != u'\n' && character != u' ' && !IsLetterOrDigit(character))
        return false;
    // A character the font cannot draw is refused. The line feed needs no glyph, and without a
    // font this check is skipped.
    if (character != u'\n' && m_Font && !m_Font->FindGlyph(character))
        return false;
    // Edits are made on a copy. Here and in OnKeyDown, the caret and selection are moved to fit
    // the new text before ReplaceText receives it.
    std::u16string text = m_Text;
    const bool erased = EraseSelection(text);
    // A limit of 0 means no limit. The length is tested after the selection is gone, so typing
    // over a selection works in a full field: with a limit of 5, "hello" with two characters
    // selected shrinks to 3 and takes the new one.
    if (m_MaxChars != 0 && text.size() >= m_MaxChars)
    {
        // The typed character is dropped; an erased selection still counts.
        if (erased)
            ReplaceText(text);
        return true;
    }
    // With the caret at 2 in "abcd", typing x gives "abxcd" and leaves the caret and the empty
    // selection at 3.
    text.insert(size_t(m_Caret), 1, character);
    ++m_Caret;
    m_SelectionStart = m_SelectionEnd = m_Caret;
    ReplaceText(text);
    return true;
}

bool CEditWidget::OnChar(char16_t character, uint32_t modifiers, uint32_t keyData, int phase)
{
    // The window hands the focused widget its keys before the children; a
    // field whose mask asks for them too must not type them twice.
    if (!(phase == kPhaseBroadcast && IsFocused()) && TypeCharacter(character))
        return true;
    return CWidget::OnChar(character, modifiers, keyData, phase);
}

// Cuts the selection out of the caller's copy, but moves the widget's own caret and selection, so
// a caller that gets true must go on to ReplaceText. With 1 to 4 selected in "abcdef" the copy
// becomes "aef" and the caret 1. The start must not lie past the end.
bool CEditWidget::EraseSelection(std::u16string& text)
{
    if (!HasSelection())
        return false;
    text.erase(size_t(m_SelectionStart), size_t(m_SelectionEnd - m_SelectionStart));
    m_Caret = m_SelectionStart;
    m_SelectionEnd = m_SelectionStart;
    return true;
}

void CEditWidget::MoveCaret(int index, bool extend)
{
    // The anchor is the selection end away from the caret, and must be read before the caret
    // moves. With 2 to 5 selected and the caret at 5 the anchor is 2; extending to 7 selects 2 to
    // 7. An empty selection must sit at the caret for this to work, which the callers arrange
    // first.
    const int anchor = m_SelectionStart == m_Caret ? m_SelectionEnd : m_SelectionStart;
    SetCaretPosition(index, true);
    // The selection takes m_Caret as SetCaretPosition left it, not index, which can be -1 or one
    // past the length when an arrow key is pressed at either end of the text.
    if (extend)
        SetSelection(anchor, m_Caret);
    else
        SetSelection(m_Caret, m_Caret);
}

// Finds the index on the neighbouring line by aiming a point at that line's middle, at the caret's
// x. With line height 16, gap 2 and a caret top of 36, up aims at y = 36 - 8 - 2 = 26 and down at
// 36 + 16 + 2 + 8 = 62.
int CEditWidget::VerticalTarget(bool down) const
{
    int rect[4] = {};
    bool leftEdge = true;
    if (!m_Font || !MeasureCaret(m_Caret, rect, leftEdge))
        return m_Caret;
    const int lineHeight = m_Font->GetLineHeight();
    const int spacing = m_Font->GetLineGap();
    const int x = rect[0] + rect[2] / 2;
    if (!down)
        return GetCharIndexAt(CPoint{x, rect[1] - lineHeight / 2 - spacing});
    // Down on the last line goes to the end of the text. The caret is on that line when its top is
    // not above the top of the last character. The empty test comes first because length - 1 would
    // be -1.
    const int length = int(m_Text.size());
    int last[4] = {};
    if (m_Text.empty() ||
        !graphics::GetDrawTextRender().GetCharPosition(m_Font, m_Text.c_str(), GetTextArea(), TextFlags(),
                                                       unsigned(length), unsigned(length - 1), last) ||
        rect[1] >= last[1])
        return length;
    return GetCharIndexAt(CPoint{x, rect[1] + lineHeight + spacing + lineHeight / 2});
}

bool CEditWidget::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase)
{
    // A focused field already had this key in the earlier phase; handling it again would move the
    // caret or delete twice.
    if (phase == kPhaseBroadcast && IsFocused())
        return CWidget::OnKeyDown(key, modifiers, keyData, phase);
    const bool ctrl = (modifiers & kModCtrl) != 0;
    const int length = int(m_Text.size());
    switch (key)
    {
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown:
    case kKeyHome:
    case kKeyEnd:
    case kKeyPageUp:
    case kKeyPageDown:
    {
        // MoveCaret takes its anchor from the selection, so an empty one is first brought to the
        // caret.
        if (!HasSelection())
            m_SelectionStart = m_SelectionEnd = m_Caret;
        // Left and Right may step outside the text here. Page Up and Page Down go to the start and
        // end of the whole text.
        int target = m_Caret;
        if (key == kKeyLeft)
            target = m_Caret - 1;
        else if (key == kKeyRight)
            target = m_Caret + 1;
        else if (key == kKeyUp || key == kKeyDown)
            target = VerticalTarget(key == kKeyDown);
        else if (key == kKeyHome)
        {
            // The search starts before the caret, so a caret already at a line start stays: in
            // "ab\ncd" both 3 and 5 give 3. At 0 the subtraction would wrap round and search the
            // whole text.
            const size_t lineFeed = m_Caret > 0 ? m_Text.rfind(u'\n', size_t(m_Caret) - 1) : std::u16string::npos;
            target = lineFeed == std::u16string::npos ? 0 : int(lineFeed) + 1;
        }
        else if (key == kKeyEnd)
        {
            const size_t lineFeed = m_Text.find(u'\n', size_t(m_Caret));
            target = lineFeed == std::u16string::npos ? length : int(lineFeed);
        }
        else
            target = key == kKeyPageUp ? 0 : length;
        MoveCaret(target, (modifiers & kModShift) != 0);
        return true;
    }
    case kKeyDelete:
    {
        std::u16string text = m_Text;
        if (!EraseSelection(text))
        {
            if (m_Caret >= length)
                return true;
            // The character at the caret goes in either case. Ctrl then runs up to the next word
            // break and leaves it: "one two" from 0 becomes " two", and a second press removes the
            // rest, since the space is taken as the first character.
            size_t end = size_t(m_Caret) + 1;
            if (ctrl)
                while (end < text.size() && !IsWordBreak(text[end]))
                    ++end;
            text.erase(size_t(m_Caret), end - size_t(m_Caret));
        }
        ReplaceText(text);
        return true;
    }
    case kKeyBackspace:
    {
        std::u16string text = m_Text;
        if (!EraseSelection(text))
        {
            if (m_Caret == 0 || text.empty())
                return true;
            size_t start = size_t(m_Caret) - 1;
            if (ctrl)
            {
                // Ctrl takes the nearest break before the caret along with the word: "one two"
                // from 7 finds the space at 3 and leaves "one". Without a break everything before
                // the caret goes.
                start = 0;
                for (size_t i = size_t(m_Caret); i > 0; --i)
                    if (IsWordBreak(text[i - 1]))
                    {
                        start = i - 1;
                        break;
                    }
            }
            // The erased length needs the old caret, so the caret moves only afterwards.
            text.erase(start, size_t(m_Caret) - start);
            m_Caret = int(start);
            m_SelectionStart = m_SelectionEnd = m_Caret;
        }
        ReplaceText(text);
        return true;
    }
    case kKeyEnter:
        if (m_MultiLine)
            TypeCharacter(u'\n');
        else
            CWidget::SetFocusedWidget(this);
        return true;
    case 'A':
    case 'Z':
    case 'Y':
        // Without Ctrl these are ordinary letters, whose text arrives through OnChar.
        if (!ctrl)
            break;
        if (key == 'A' && length > 0)
        {
            SetCaretPosition(length, true);
            SetSelection(0, length);
        }
        else if (key == 'Z')
            Undo();
        else if (key == 'Y')
            Redo();
        return true;
    default:
        break;
    }
    return CWidget::OnKeyDown(key, modifiers, keyData, phase);
}

bool CEditWidget::OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase)
{
    if (CWidget::OnMouseDown(point, button, modifiers, phase))
        return true;
    // Presses reach the field in the hit-tested phase when they are on it;
    // a mask that asks for them in the broadcast too would see presses
    // anywhere.
    if (phase != kPhaseHitTest)
        return false;
    if (!IsFocused())
        CWidget::SetFocusedWidget(this);
    // A plain press collapses the selection at the pressed character, which becomes the anchor of
    // the drag; with Shift the old anchor is kept.
    m_Dragging = true;
    if (!HasSelection())
        m_SelectionStart = m_SelectionEnd = m_Caret;
    MoveCaret(GetCharIndexAt(point), (modifiers & kModShift) != 0);
    return true;
}

bool CEditWidget::OnMouseMove(CPoint point, uint32_t modifiers, int phase)
{
    const bool taken = CWidget::OnMouseMove(point, modifiers, phase);
    if (!taken && HitTest(point))
        CCursorManager::GetInstance().SetCursor(kTextCursor);
    // The drag goes on outside the field and even when the base took the move.
    if (m_Dragging)
        MoveCaret(GetCharIndexAt(point), true);
    return taken;
}

bool CEditWidget::OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase)
{
    const bool taken = CWidget::OnMouseUp(point, button, modifiers, phase);
    m_Dragging = false;
    return taken;
}

void CEditWidget::OnFocusChanged(bool focused)
{
    // Losing the focus ends a drag and drops the selection, but the caret keeps its index. The
    // event is raised last, so its listeners see the finished state.
    CWidget::OnFocusChanged(focused);
    if (focused)
        m_CaretImage->SetFlags(m_CaretImage->GetFlags() & ~uint32_t(kFlagHidden));
    else
    {
        m_CaretImage->AddFlags(kFlagHidden);
        m_Dragging = false;
        m_SelectionStart = m_SelectionEnd = m_Caret;
    }
    RaiseEvent(focused ? "got_focus" : "lost_focus");
}

} // namespace mw::gui
