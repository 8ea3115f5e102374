#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TextHelpers.h"
#include "graphics/Renderer.h"
#include "gui/CursorManager.h"
#include "gui/EditWidget.h"
#include "gui/FrameworkWidgets.h"
#include "gui/ScrollWidget.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/graphics/FontFixtures.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/GuiMessageFixture.h"
#include "tests/gui/ProgramSurfaces.h"
#include "tests/gui/WidgetFrame.h"
#include "tests/gui/WidgetKindFixtures.h"

namespace mw::test
{
namespace
{

using gui::CEditWidget;
using gui::CPoint;
using misc::CCountedRef;

// The measuring font (every character 10 wide, lines 20 high and 25 apart)
// with "é" added; "ж" stays without a glyph.
graphics::CFont& Font()
{
    static CImageFont* s_Font = [] {
        TestFont font = MeasuringFont();
        TestGlyph accented;
        accented.Code = u'\u00E9';
        accented.Advance = 10;
        font.Glyphs.push_back(accented);
        return new CImageFont(font);
    }();
    return s_Font->Font;
}

std::string Narrow(const std::u16string& text)
{
    return core::WideToUtf8(text);
}

// A window holding an event-recording container holding the field: insets
// of 5 all round, a 2 x 20 caret image, 200 x 30 (single line) or 200 x 100
// (multi-line). The text area's corner is (5, 5); character i spans
// x = 5 + 10 i to 15 + 10 i on the line whose top is 5 + 25 line.
class EditField
{
public:
    explicit EditField(bool multiLine = false, uint32_t eventMask = 0)
    {
        edit = Make<CEditWidget>(core::CFixedString88(), core::CFixedString88(), std::u16string(), &Font(),
                                 gui::CInsets{5, 5, 5, 5}, Name("edit"), 0u, eventMask);
        edit->SetMultiLine(multiLine);
        edit->SetSize(200, multiLine ? 100.0f : 30.0f);
        edit->GetCaretImage()->SetSize(2, 20);
        window->SetSize(400, 300);
        parent->SetSize(400, 300);
        window->AddChild(parent);
        parent->AddChild(edit);
    }

    void Focus() { window->SetFocusedWidget(edit.Get()); }
    // Key events as the window hands them on.
    void Key(uint32_t key, uint32_t modifiers = 0) { window->OnKeyDown(key, modifiers, 0, gui::kPhaseHitTest); }
    void Type(const std::u16string& text)
    {
        for (char16_t c : text)
            window->OnChar(c, 0, 0, gui::kPhaseHitTest);
    }
    std::string Text() const { return Narrow(edit->GetText()); }
    // Puts the text in and the caret at the index, forgetting the events.
    void Start(const std::u16string& text, int caret)
    {
        edit->SetText(text);
        edit->SetCaretPosition(caret, false);
        edit->SetSelection(caret, caret);
        parent->TakeEvents();
    }

    CCountedRef<CRecordingWindow> window = Make<CRecordingWindow>("window");
    CCountedRef<CEventParent> parent = Make<CEventParent>();
    CCountedRef<CEditWidget> edit;
};

TEST(EditWidget, UndoAndRedoWalkTheRecordedTextsAndNewTypingDropsTheRedo)
{
    EditField field;
    field.Focus();
    field.Type(u"abc");
    field.Key('Z', gui::kModCtrl);
    field.Key('Z', gui::kModCtrl);
    EXPECT_EQ(field.Text(), "a");
    field.Key('Z', gui::kModCtrl);
    EXPECT_EQ(field.Text(), "a") << "the first typed text is the oldest state";
    field.Key('Y', gui::kModCtrl);
    EXPECT_EQ(field.Text(), "ab");
    field.Type(u"x");
    const std::string typed = field.Text();
    field.Key('Y', gui::kModCtrl);
    EXPECT_EQ(field.Text(), typed) << "typing dropped the redo states";
    field.Key('Z', gui::kModCtrl);
    EXPECT_EQ(field.Text(), "ab");
    // A selection reaching past the restored text is cut back with it.
    field.Type(u"c");
    field.Key('A', gui::kModCtrl);
    field.Key('Z', gui::kModCtrl);
    EXPECT_EQ(field.Text(), "ab");
    EXPECT_LE(field.edit->GetSelectionEnd(), 2);
    EXPECT_LE(field.edit->GetCaretPosition(), 2);
    // Without Ctrl the letters are no commands.
    EXPECT_FALSE(field.edit->OnKeyDown('Z', 0, 0, gui::kPhaseHitTest));
    EXPECT_EQ(field.Text(), "ab");
}

TEST(EditWidget, TheHistoryKeepsTheNewest41States)
{
    EditField field;
    field.Focus();
    for (int i = 0; i < 50; ++i)
        field.edit->SetText(core::AnsiToWide("s" + std::to_string(i)));
    for (int i = 0; i < 60; ++i)
        field.Key('Z', gui::kModCtrl);
    EXPECT_EQ(field.Text(), "s9");
    // Setting the text that is current records nothing.
    field.edit->SetText(u"s9");
    field.Key('Y', gui::kModCtrl);
    EXPECT_EQ(field.Text(), "s10");
}

TEST(EditWidget, TheMaximumLengthRefusesTypingAndCutsSetText)
{
    EditField field;
    field.Focus();
    field.edit->SetMaxChars(3);
    field.Type(u"abcd");
    EXPECT_EQ(field.Text(), "abc");
    field.edit->SetText(u"abcdef");
    EXPECT_EQ(field.Text(), "abc");
    EXPECT_EQ(field.edit->GetCaretPosition(), 3);
    // A selection typed over makes room for its replacement.
    field.Key(gui::kKeyLeft, gui::kModShift);
    field.Type(u"x");
    EXPECT_EQ(field.Text(), "abx");
    // A lower maximum cuts only at the next change.
    field.edit->SetMaxChars(2);
    EXPECT_EQ(field.Text(), "abx");
    field.Key(gui::kKeyHome);
    field.Key(gui::kKeyDelete);
    EXPECT_EQ(field.Text(), "bx");
    field.edit->SetMaxChars(0);
    field.Type(u"12345");
    EXPECT_EQ(field.Text(), "12345bx");
}

TEST(EditWidget, TypingAcceptsLettersDigitsAndSpacesTheFontCanDraw)
{
    const struct
    {
        char16_t c;
        bool multiLine;
        bool accepted;
    } cases[] = {
        {u'a', false, true},      {u'Z', false, true},   {u'7', false, true},      {u' ', false, true},
        {u'\u00E9', false, true}, {u',', false, false},  {u'!', false, false},     {u'\t', false, false},
        {0, false, false},        {u'\n', false, false}, {u'\n', true, true},      {u'\u0436', false, false},
        {0xD83D, false, false},   {u'_', false, false},
    };
    for (const auto& c : cases)
    {
        EditField field(c.multiLine);
        field.Focus();
        EXPECT_EQ(field.edit->OnChar(c.c, 0, 0, gui::kPhaseHitTest), c.accepted) << int(c.c);
        EXPECT_EQ(field.edit->GetText().size(), c.accepted ? 1u : 0u) << int(c.c);
    }
}

TEST(EditWidget, ReturnInsertsALineFeedOnlyInMultiLineMode)
{
    EditField single;
    single.Focus();
    single.Type(u"ab");
    EXPECT_TRUE(single.edit->OnKeyDown(gui::kKeyEnter, 0, 0, gui::kPhaseHitTest));
    EXPECT_EQ(single.Text(), "ab");
    EXPECT_EQ(single.window->GetFocusedWidget(), single.edit.Get());

    EditField multi(true);
    multi.Focus();
    multi.Type(u"ab");
    EXPECT_EQ(multi.edit->GetCaretImage()->GetY(), 5.0f);
    multi.Key(gui::kKeyEnter);
    EXPECT_EQ(multi.Text(), "ab\n");
    EXPECT_EQ(multi.edit->GetCaretPosition(), 3);
    // The caret stands at the start of the new, still empty line.
    EXPECT_EQ(multi.edit->GetCaretImage()->GetX(), 4.0f);
    EXPECT_EQ(multi.edit->GetCaretImage()->GetY(), 30.0f);
    multi.Type(u"c");
    EXPECT_EQ(multi.Text(), "ab\nc");
    EXPECT_EQ(multi.edit->GetCaretImage()->GetX(), 14.0f);
}

TEST(EditWidget, DeleteAndBackspaceEraseCharactersWordsOrTheSelection)
{
    const struct
    {
        const char* name;
        int caret;
        int selectFrom; // -1: no selection
        uint32_t key;
        uint32_t modifiers;
        const char* text;
        int caretAfter;
    } cases[] = {
        {"backspace at the end", 11, -1, gui::kKeyBackspace, 0, "hello worl", 10},
        {"ctrl+backspace at the end", 11, -1, gui::kKeyBackspace, gui::kModCtrl, "hello", 5},
        {"ctrl+backspace in a word", 8, -1, gui::kKeyBackspace, gui::kModCtrl, "hellorld", 5},
        {"ctrl+backspace without a break", 3, -1, gui::kKeyBackspace, gui::kModCtrl, "lo world", 0},
        {"backspace at 0", 0, -1, gui::kKeyBackspace, 0, "hello world", 0},
        {"delete at 0", 0, -1, gui::kKeyDelete, 0, "ello world", 0},
        {"ctrl+delete at 0", 0, -1, gui::kKeyDelete, gui::kModCtrl, " world", 0},
        {"ctrl+delete on the space", 5, -1, gui::kKeyDelete, gui::kModCtrl, "hello", 5},
        {"delete at the end", 11, -1, gui::kKeyDelete, 0, "hello world", 11},
        {"delete a selection, caret at its end", 5, 0, gui::kKeyDelete, 0, " world", 0},
        {"backspace a selection, caret at its start", 6, 11, gui::kKeyBackspace, gui::kModCtrl, "hello ", 6},
    };
    for (const auto& c : cases)
    {
        EditField field;
        field.Focus();
        field.Start(u"hello world", c.caret);
        if (c.selectFrom >= 0)
            field.edit->SetSelection(c.selectFrom, c.caret);
        EXPECT_TRUE(field.edit->OnKeyDown(c.key, c.modifiers, 0, gui::kPhaseHitTest)) << c.name;
        EXPECT_EQ(field.Text(), c.text) << c.name;
        EXPECT_EQ(field.edit->GetCaretPosition(), c.caretAfter) << c.name;
        EXPECT_FALSE(field.edit->HasSelection()) << c.name;
        const bool changed = std::string(c.text) != "hello world";
        EXPECT_EQ(field.parent->TakeEvents(), changed ? Strings{"text_changed"} : Strings{}) << c.name;
    }
}

TEST(EditWidget, ShiftExtendsTheSelectionFromItsFixedEndAndTypingReplacesIt)
{
    EditField field;
    field.Focus();
    field.Type(u"abc");
    field.Key(gui::kKeyLeft, gui::kModShift);
    field.Key(gui::kKeyLeft, gui::kModShift);
    EXPECT_EQ(field.edit->GetSelectionStart(), 1);
    EXPECT_EQ(field.edit->GetSelectionEnd(), 3);
    field.Type(u"x");
    EXPECT_EQ(field.Text(), "ax");
    EXPECT_EQ(field.edit->GetCaretPosition(), 2);

    // Extending past the fixed end flips the range; a key without Shift collapses it.
    field.Start(u"abcd", 2);
    field.Key(gui::kKeyRight, gui::kModShift);
    field.Key(gui::kKeyHome, gui::kModShift);
    EXPECT_EQ(field.edit->GetSelectionStart(), 0);
    EXPECT_EQ(field.edit->GetSelectionEnd(), 2);
    field.Key(gui::kKeyRight);
    EXPECT_FALSE(field.edit->HasSelection());
    EXPECT_EQ(field.edit->GetCaretPosition(), 1);

    // Ctrl+A selects everything with the caret at the end; nothing on an empty text.
    field.Key('A', gui::kModCtrl);
    EXPECT_EQ(field.edit->GetSelectionStart(), 0);
    EXPECT_EQ(field.edit->GetSelectionEnd(), 4);
    EXPECT_EQ(field.edit->GetCaretPosition(), 4);
    field.Start(u"", 0);
    EXPECT_TRUE(field.edit->OnKeyDown('A', gui::kModCtrl, 0, gui::kPhaseHitTest));
    EXPECT_FALSE(field.edit->HasSelection());
}

TEST(EditWidget, CaretKeysMoveByCharactersLinesAndWholeText)
{
    // Lines "ab", "cd", "ef" at tops 5, 30 and 55.
    const struct
    {
        int from;
        uint32_t key;
        int to;
    } cases[] = {
        {4, gui::kKeyLeft, 3},     {4, gui::kKeyRight, 5},    {0, gui::kKeyLeft, 0},   {8, gui::kKeyRight, 8},
        {4, gui::kKeyHome, 3},     {4, gui::kKeyEnd, 5},      {1, gui::kKeyHome, 0},   {7, gui::kKeyEnd, 8},
        {4, gui::kKeyUp, 1},       {4, gui::kKeyDown, 7},     {5, gui::kKeyDown, 8},   {7, gui::kKeyDown, 8},
        {1, gui::kKeyUp, 1},       {4, gui::kKeyPageUp, 0},   {4, gui::kKeyPageDown, 8},
    };
    for (const auto& c : cases)
    {
        EditField field(true);
        field.Focus();
        field.Start(u"ab\ncd\nef", c.from);
        EXPECT_TRUE(field.edit->OnKeyDown(c.key, 0, 0, gui::kPhaseHitTest)) << c.from << " key " << c.key;
        EXPECT_EQ(field.edit->GetCaretPosition(), c.to) << c.from << " key " << c.key;
        EXPECT_TRUE(field.parent->TakeEvents().empty()) << "moving the caret changes no text";
    }
}

TEST(EditWidget, TheCaretImageIsCentredOnTheEdgeItStandsAt)
{
    EditField field;
    const struct
    {
        const char16_t* text;
        int caret;
        float x;
    } cases[] = {
        {u"", 0, 4},      // an empty line: where a space would start
        {u"abc", 0, 4},   // before the first character
        {u"abc", 2, 24},  // after the second
        {u"abc", 3, 34},  // at the end
        {u"abc", 9, 34},  // clamped to the end
        {u"abc", -4, 4},  // clamped to 0
    };
    for (const auto& c : cases)
    {
        field.Start(c.text, c.caret);
        EXPECT_EQ(field.edit->GetCaretImage()->GetX(), c.x) << Narrow(c.text) << " " << c.caret;
        EXPECT_EQ(field.edit->GetCaretImage()->GetY(), 5.0f) << Narrow(c.text) << " " << c.caret;
    }
    // A centred line moves the caret with it.
    field.edit->SetJustification(graphics::TextAlignCenter);
    field.Start(u"ab", 0);
    EXPECT_EQ(field.edit->GetCaretImage()->GetX(), 5 + (190 - 20) / 2 - 1);
    // Without a font the caret image waits at the corner.
    field.edit->SetFont(nullptr);
    field.edit->SetCaretPosition(1, true);
    EXPECT_EQ(field.edit->GetCaretImage()->GetX(), 0.0f);
    EXPECT_EQ(field.edit->GetCaretImage()->GetY(), 0.0f);
}

TEST(EditWidget, APointGivesTheNearerEdgeOfTheCharacterUnderIt)
{
    EditField single;
    single.Start(u"abc", 0);
    const struct
    {
        CPoint point;
        int index;
    } cases[] = {
        {{8, 15}, 0},   {{12, 15}, 1}, {{18, 15}, 1}, {{24, 15}, 2}, {{33, 15}, 3},
        {{190, 15}, 3}, {{0, 15}, 0},  {{20, 90}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(single.edit->GetCharIndexAt(c.point), c.index) << c.point.x << "," << c.point.y;

    // Right of a line's end the caret stops before its line feed.
    EditField multi(true);
    multi.Start(u"ab\ncd", 0);
    EXPECT_EQ(multi.edit->GetCharIndexAt(CPoint{150, 15}), 2);
    EXPECT_EQ(multi.edit->GetCharIndexAt(CPoint{150, 40}), 5);
    EXPECT_EQ(multi.edit->GetCharIndexAt(CPoint{12, 40}), 4);

    single.Start(u"", 0);
    EXPECT_EQ(single.edit->GetCharIndexAt(CPoint{50, 15}), 0);
}

TEST(EditWidget, AClickFocusesTheFieldAndADragSelectsEvenOutsideIt)
{
    EditField field;
    field.Start(u"abcdef", 6);
    field.edit->SetPosition(20, 40);
    // Presses go to the widgets under the point; moves and releases to
    // everybody who asks (the field always does).
    auto press = [&](CPoint p, uint32_t modifiers = 0) {
        field.window->OnMouseDown(p, gui::kButtonLeft, modifiers, gui::kPhaseHitTest);
        field.window->OnMouseDown(p, gui::kButtonLeft, modifiers, gui::kPhaseBroadcast);
    };
    auto move = [&](CPoint p) {
        field.window->OnMouseMove(p, 0, gui::kPhaseHitTest);
        field.window->OnMouseMove(p, 0, gui::kPhaseBroadcast);
    };
    auto release = [&](CPoint p) {
        field.window->OnMouseUp(p, gui::kButtonLeft, 0, gui::kPhaseHitTest);
        field.window->OnMouseUp(p, gui::kButtonLeft, 0, gui::kPhaseBroadcast);
    };
    EXPECT_TRUE(field.edit->GetCaretImage()->HasFlags(gui::kFlagHidden));
    // In the right half of "b": after it.
    press({20 + 5 + 17, 50});
    EXPECT_EQ(field.window->GetFocusedWidget(), field.edit.Get());
    EXPECT_EQ(field.parent->TakeEvents(), Strings{"got_focus"});
    EXPECT_FALSE(field.edit->GetCaretImage()->HasFlags(gui::kFlagHidden));
    EXPECT_EQ(field.edit->GetCaretPosition(), 2);
    EXPECT_TRUE(field.edit->IsDragging());
    move({20 + 5 + 31, 50});
    EXPECT_EQ(field.edit->GetSelectionStart(), 2);
    EXPECT_EQ(field.edit->GetSelectionEnd(), 3);
    // Far left of the field: the selection runs back to 0.
    move({-100, 200});
    EXPECT_EQ(field.edit->GetSelectionStart(), 0);
    EXPECT_EQ(field.edit->GetSelectionEnd(), 2);
    release({-100, 200});
    EXPECT_FALSE(field.edit->IsDragging());
    move({20 + 5 + 51, 50});
    EXPECT_EQ(field.edit->GetSelectionEnd(), 2) << "no drag after the release";
    // Shift+click extends from the fixed end.
    press({20 + 5 + 43, 50}, gui::kModShift);
    EXPECT_EQ(field.edit->GetSelectionStart(), 2);
    EXPECT_EQ(field.edit->GetSelectionEnd(), 4);
    release({20 + 5 + 43, 50});
    // A press elsewhere does not move the caret, even in the broadcast.
    field.edit->SetEventMask(field.edit->GetOwnEventMask() | gui::kEventMouseDown);
    press({300, 250});
    EXPECT_EQ(field.edit->GetCaretPosition(), 4);
    EXPECT_TRUE(field.parent->TakeEvents().empty());
}

TEST(EditWidget, LosingTheFocusHidesTheCaretEndsTheDragAndCollapsesTheSelection)
{
    EditField field;
    field.Start(u"abcdef", 6);
    field.edit->OnMouseDown(CPoint{8, 15}, gui::kButtonLeft, gui::kModShift, gui::kPhaseHitTest);
    EXPECT_EQ(field.edit->GetSelectionEnd(), 6);
    EXPECT_TRUE(field.edit->IsDragging());
    field.window->SetFocusedWidget(nullptr);
    EXPECT_EQ(field.parent->TakeEvents(), (Strings{"got_focus", "lost_focus"}));
    EXPECT_TRUE(field.edit->GetCaretImage()->HasFlags(gui::kFlagHidden));
    EXPECT_FALSE(field.edit->IsDragging());
    EXPECT_FALSE(field.edit->HasSelection());
    EXPECT_EQ(field.edit->GetCaretPosition(), 0);
}

TEST(EditWidget, EveryChangeOfTheTextIsReportedAndNothingElse)
{
    EditField field;
    field.Focus();
    field.parent->TakeEvents();
    field.edit->SetText(u"ab");
    field.edit->SetText(u"ab");
    field.edit->ReplaceText(u"abc");
    field.Type(u"d,");
    field.Key(gui::kKeyLeft);
    field.Key('Z', gui::kModCtrl);
    EXPECT_EQ(field.parent->TakeEvents(), Strings(5, "text_changed"));
    // ReplaceText keeps the caret; SetText puts it at the end.
    field.edit->SetCaretPosition(1, false);
    field.edit->ReplaceText(u"wxyz");
    EXPECT_EQ(field.edit->GetCaretPosition(), 1);
    field.edit->ReplaceText(u"");
    EXPECT_EQ(field.edit->GetCaretPosition(), 0);
    field.edit->SetText(u"pqr");
    EXPECT_EQ(field.edit->GetCaretPosition(), 3);
}

TEST(EditWidget, ClipboardKeysAreNotOffered)
{
    EditField field;
    field.Focus();
    field.Start(u"abc", 3);
    field.Key('A', gui::kModCtrl);
    for (uint32_t key : {'C', 'X', 'V'})
    {
        EXPECT_FALSE(field.edit->OnKeyDown(key, gui::kModCtrl, 0, gui::kPhaseHitTest)) << char(key);
        EXPECT_EQ(field.Text(), "abc");
    }
    // Delete with a selection only erases.
    field.Key(gui::kKeyDelete);
    EXPECT_EQ(field.Text(), "");
}

TEST(EditWidget, AFocusedFieldThatAlsoAsksForKeysTypesThemOnce)
{
    EditField field(false, gui::kEventChar | gui::kEventKeyDown);
    field.Focus();
    field.Type(u"ab");
    field.Key(gui::kKeyBackspace);
    EXPECT_EQ(field.Text(), "a");
}

TEST(EditWidget, LoadsItsKeysFromTheElementAndTheLookFromTheTemplate)
{
    const auto templates = Document(
        "<templates>"
        "<edit_template id='name' justification='center' color_text='#255 1 2 3' color_selection=''"
        " cursor_image='missing_caret' back_image='missing_back'>"
        "<named_object name='insets'><insets left='4' top='3' right='' bottom='2'/></named_object>"
        "</edit_template>"
        "</templates>");
    const auto element = Document(
        "<widget type='edit_widget' edit_template='name' text='Anna' max_chars='12' multiline='true' id='field'/>");
    gui::RegisterFrameworkWidgets(gui::CWidgetFactory::GetInstance());
    CCountedRef<gui::CWidget> made(gui::CWidgetFactory::GetInstance().Create(Name("edit_widget")));
    ASSERT_TRUE(made);
    auto* edit = dynamic_cast<CEditWidget*>(made.Get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetOwnEventMask(), gui::kEventMouseMove | gui::kEventMouseUp);
    edit->LoadFromXml(element->GetFirstChild(), templates->GetFirstChild());
    EXPECT_EQ(Narrow(edit->GetText()), "Anna");
    EXPECT_EQ(edit->GetMaxChars(), 12u);
    EXPECT_TRUE(edit->IsMultiLine());
    EXPECT_EQ(edit->GetLayoutMode(), CEditWidget::kMultiLineMode);
    EXPECT_EQ(edit->GetJustification(), uint32_t(graphics::TextAlignCenter));
    EXPECT_EQ(edit->GetTextInsets(), (gui::CInsets{4, 0, 3, 2}));
    EXPECT_EQ(edit->GetTextColor(), (graphics::CColor{1, 2, 3, 255}));
    EXPECT_EQ(edit->GetSelectionColor(), (graphics::CColor{0, 0, 0, 0})) << "an empty colour text parses";
    EXPECT_EQ(edit->GetSelectedTextColor(), (graphics::CColor{64, 64, 64, 255})) << "an absent one keeps the default";
    EXPECT_EQ(edit->GetFont(), nullptr);
    EXPECT_EQ(edit->GetCaretPosition(), 4);
    EXPECT_EQ(edit->GetId(), Name("field"));
    EXPECT_TRUE(edit->GetCaretImage()->HasFlags(gui::kFlagHidden));
    // Back image first, caret image above it.
    ASSERT_EQ(edit->GetChildren().size(), 2u);
    EXPECT_EQ(edit->GetChildren()[0].Get(), edit->GetCaretImage().Get());
    EXPECT_EQ(edit->GetChildren()[1].Get(), edit->GetBackImage().Get());
    EXPECT_EQ(edit->GetBackImage()->GetAnchorFlags(), 15u);

    // Without a template: the defaults, and "max_chars" empty means none.
    const auto plain = Document("<widget max_chars='' text='x'/>");
    auto other = Make<CEditWidget>();
    other->SetMaxChars(5);
    other->SetFont(&Font());
    other->SetJustification(graphics::TextAlignRight);
    other->LoadFromXml(plain->GetFirstChild(), templates->GetFirstChild());
    EXPECT_EQ(other->GetMaxChars(), 0u);
    EXPECT_FALSE(other->IsMultiLine());
    EXPECT_EQ(other->GetLayoutMode(), CEditWidget::kSingleLineMode);
    EXPECT_EQ(other->GetJustification(), uint32_t(graphics::TextAlignLeft));
    EXPECT_EQ(other->GetTextColor(), graphics::kColorWhite);
    EXPECT_EQ(other->GetFont(), nullptr) << "a look without a font has none";
}

// Scroll-bar surfaces, declared once for the program (the texture manager
// builds its surfaces once): a vertical bar 16 wide, a horizontal one 12
// high (button strips hold four looks).
bool ScrollSurfaces()
{
    return DeclareProgramSurfaces({{"vb_back", 16, 100},
                                   {"vb_thumb", 64, 20},
                                   {"vb_arrow", 64, 16},
                                   {"hb_back", 100, 12},
                                   {"hb_thumb", 80, 12},
                                   {"hb_arrow", 40, 12}});
}

// A field of 200 x 60 with insets of 5 loaded with the bars its element
// asks for; the horizontal bar's look is a plain child of the template, the
// vertical one's a named object.
CCountedRef<CEditWidget> LoadScrolled(EditField& field, const char* bars, bool multiLine)
{
    const auto templates = Document(
        "<t>"
        "<scroll_template id='v' back_image='vb_back' thumb_image='vb_thumb' top_image='vb_arrow'"
        " bottom_image='vb_arrow'/>"
        "<scroll_template id='h' vertical='false' back_image='hb_back' thumb_image='hb_thumb'"
        " top_image='hb_arrow' bottom_image='hb_arrow'/>"
        "<edit_template id='e'>"
        "<insets left='5' top='5' right='5' bottom='5'/>"
        "<horizontal_scroll scroll_template='h'/>"
        "<named_object name='vertical_scroll'><scroll scroll_template='v'/></named_object>"
        "</edit_template></t>");
    const auto element = Document(std::string("<widget edit_template='e' ") + bars +
                                  (multiLine ? " multiline='true'/>" : "/>"));
    CCountedRef<CEditWidget> edit = field.edit;
    edit->LoadFromXml(element->GetFirstChild(), templates->GetFirstChild());
    edit->SetFont(&Font());
    edit->SetSize(200, 60);
    edit->GetCaretImage()->SetSize(2, 20);
    field.Focus();
    field.parent->TakeEvents();
    return edit;
}

TEST(EditWidgetScroll, BarsAreMadeOnlyWhenAskedForAndTakeTheirRoomFromTheTextArea)
{
    ASSERT_TRUE(ScrollSurfaces());
    {
        EditField field;
        auto edit = LoadScrolled(field, "", false);
        EXPECT_EQ(edit->GetHorizontalScroll(), nullptr);
        EXPECT_EQ(edit->GetVerticalScroll(), nullptr);
        EXPECT_EQ(edit->GetTextArea().width, 190);
    }
    EditField field;
    auto edit = LoadScrolled(field, "horz_scroll='true' vert_scroll='true'", false);
    gui::CScrollWidget* horizontal = edit->GetHorizontalScroll();
    gui::CScrollWidget* vertical = edit->GetVerticalScroll();
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_FALSE(horizontal->IsVertical());
    EXPECT_TRUE(vertical->IsVertical());
    EXPECT_EQ(horizontal->GetParent(), edit.Get());
    EXPECT_EQ(horizontal->GetAnchorFlags(), 11u);
    EXPECT_EQ(vertical->GetAnchorFlags(), 14u);
    EXPECT_EQ(horizontal->GetButtonValue(), 20.0f);
    EXPECT_EQ(vertical->GetButtonValue(), 20.0f);
    // Along the bottom and the right edge, each leaving the corner to the other.
    EXPECT_EQ(horizontal->GetHeight(), 12.0f);
    EXPECT_EQ(horizontal->GetY(), 48.0f);
    EXPECT_EQ(horizontal->GetWidth(), 184.0f);
    EXPECT_EQ(vertical->GetWidth(), 16.0f);
    EXPECT_EQ(vertical->GetX(), 184.0f);
    EXPECT_EQ(vertical->GetHeight(), 48.0f);
    const graphics::TextBox area = edit->GetTextArea();
    EXPECT_EQ(area.width, 200 - 10 - 16);
    EXPECT_EQ(area.height, 60 - 10 - 12);
}

TEST(EditWidgetScroll, TheCaretIsKeptInViewAndFollowsTheBar)
{
    ASSERT_TRUE(ScrollSurfaces());
    EditField field;
    auto edit = LoadScrolled(field, "horz_scroll='true'", false);
    gui::CScrollWidget* bar = edit->GetHorizontalScroll();
    ASSERT_NE(bar, nullptr);
    // 30 characters are 300 wide in a text area of 190.
    field.Type(std::u16string(30, u'm'));
    EXPECT_EQ(bar->GetMaxValue(), 300.0f);
    EXPECT_EQ(bar->GetPageSize(), 190.0f);
    EXPECT_EQ(bar->GetValue(), 110.0f);
    EXPECT_EQ(edit->GetTextArea().x, 5 - 110);
    // The caret at the area's right edge (5 + 190), its image centred on it.
    EXPECT_EQ(edit->GetCaretImage()->GetX(), 194.0f);
    // Left of the area the bar moves back by the overhang; at 0 it returns to 0.
    field.Key(gui::kKeyLeft);
    for (int i = 0; i < 20; ++i)
        field.Key(gui::kKeyLeft);
    EXPECT_EQ(edit->GetCaretPosition(), 9);
    EXPECT_EQ(bar->GetValue(), 80.0f);
    EXPECT_EQ(edit->GetCaretImage()->GetX(), 4.0f + 90 - 80);
    field.Key(gui::kKeyHome);
    EXPECT_EQ(bar->GetValue(), 0.0f);
    EXPECT_EQ(edit->GetCaretImage()->GetX(), 4.0f);
    // The bar moved by its own input: the caret image moves with the text.
    bar->SetValue(50);
    EXPECT_EQ(edit->GetCaretImage()->GetX(), 4.0f - 50);
    EXPECT_EQ(edit->GetCharIndexAt(CPoint{8, 20}), 5) << "points map through the scrolled area";
    // The parent hears the bar's events as well.
    const Strings events = field.parent->TakeEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "value_changed"), events.end());
    // A shorter text shrinks the range; the value stays within it.
    edit->SetText(u"abc");
    EXPECT_EQ(bar->GetMaxValue(), 30.0f);
    EXPECT_EQ(bar->GetPageSize(), 30.0f) << "the page is at most the whole";
    EXPECT_EQ(bar->GetValue(), 0.0f);
}

TEST(EditWidgetScroll, AVerticalBarScrollsMultiLineTextByLines)
{
    ASSERT_TRUE(ScrollSurfaces());
    EditField field;
    auto edit = LoadScrolled(field, "vert_scroll='true'", true);
    gui::CScrollWidget* bar = edit->GetVerticalScroll();
    ASSERT_NE(bar, nullptr);
    // Area 50 high; three lines reach 5 + 50 + 20.
    field.Type(u"a");
    field.Key(gui::kKeyEnter);
    field.Type(u"b");
    field.Key(gui::kKeyEnter);
    field.Type(u"c");
    EXPECT_EQ(edit->GetTextArea().height, 50);
    EXPECT_EQ(bar->GetValue(), 20.0f);
    // The last line's top, 5 + 50 before the scroll, now ends at the area's bottom.
    EXPECT_EQ(edit->GetCaretImage()->GetY(), 5.0f + 50 - 20);
    field.Key(gui::kKeyPageUp);
    EXPECT_EQ(bar->GetValue(), 0.0f);
    EXPECT_EQ(edit->GetCaretImage()->GetY(), 5.0f);
}

// A 256 x 128 window showing a 256 x 128 virtual screen, and the measuring
// font on a texture whose glyph cells hold opaque white 8 x 12 blocks
// (drawn 4 below the line's top).
class EditPixels : public ::testing::Test
{
protected:
    EditPixels()
    {
        if (!m_Window.Ready())
            return;
        std::vector<uint32_t> pixels(256 * 256, 0);
        for (const TestGlyph& g : MeasuringFont().Glyphs)
            for (int y = g.Y; y < g.Y + g.Height; ++y)
                for (int x = g.X; x < g.X + g.Width; ++x)
                    pixels[size_t(y) * 256 + size_t(x)] = 0xFFFFFFFFu;
        graphics::CTexture* texture = m_Textures.CreateTexture(256, 256);
        if (texture && texture->UploadPixels(pixels.data()))
            m_Surface = graphics::CSurface(texture);
        m_Font.Font.SetSurface(&m_Surface);
        m_Field.edit->SetFont(&m_Font.Font);
    }

    std::vector<uint32_t> Draw() { return DrawWidgetFrame(m_Window, *m_Field.window); }
    uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return m_Window.At(pixels, x, y); }

    CRendererWindow m_Window{256, 128, 256, 128};
    graphics::CTextureManager m_Textures;
    graphics::CSurface m_Surface;
    CImageFont m_Font{MeasuringFont()};
    EditField m_Field;
};

TEST_F(EditPixels, TheSelectionIsDrawnOnlyWhileFocusedAndTheTextOnlyInsideItsArea)
{
    ASSERT_TRUE(m_Window.Ready());
    ASSERT_NE(m_Surface.GetTexture(), nullptr);
    m_Field.Start(u"ABCDEF", 6);
    m_Field.edit->SetSelection(0, 2);
    // Unfocused: white glyphs on black, no highlight.
    auto pixels = Draw();
    EXPECT_EQ(At(pixels, 8, 14), 0xFFFFFFu);
    EXPECT_EQ(At(pixels, 8, 6), 0x000000u);
    m_Field.Focus();
    m_Field.edit->SetSelection(0, 2);
    pixels = Draw();
    // "A" and "B" in the selected-text colour on the selection colour; "C" as before.
    EXPECT_EQ(At(pixels, 8, 14), 0x404040u);
    EXPECT_EQ(At(pixels, 18, 14), 0x404040u);
    EXPECT_EQ(At(pixels, 8, 6), 0xC0C0C0u);
    EXPECT_EQ(At(pixels, 28, 14), 0xFFFFFFu);
    EXPECT_EQ(At(pixels, 28, 6), 0x000000u);
    // A field 50 wide shows four characters: its area ends at 45.
    m_Field.edit->SetSize(50, 30);
    pixels = Draw();
    EXPECT_EQ(At(pixels, 38, 14), 0xFFFFFFu);
    EXPECT_EQ(At(pixels, 48, 14), 0x000000u);
    // Without a font nothing of the text is drawn.
    m_Field.edit->SetFont(nullptr);
    pixels = Draw();
    EXPECT_EQ(At(pixels, 8, 14), 0x000000u);
}

// Through the GUI manager's message path: SDL events become window
// messages (WM_CHAR per UTF-16 unit, WM_KEYDOWN with virtual keys), the
// manager turns them into widget input for the root window.
class EditThroughMessages : public CGuiMessageFixture
{
protected:
    void SetUp() override
    {
        CGuiMessageFixture::SetUp();
        m_Window = Create(kWindowed, RECT{100, 50, 420, 290});
        Drain();
        m_Manager.SetWindow(m_Window);
        m_Manager.SetViewport(graphics::RectF{0, 0, 320, 240}, graphics::Vector2{1.0f, 1.0f});
        m_Field.window->SetSize(320, 240);
        m_Field.edit->SetPosition(20, 40);
        m_Manager.SetRootWindow(m_Field.window);
        m_Manager.Update();
        Recorded().clear();
    }

    void Press(SDL_Keycode key, bool down = true)
    {
        Push(Key(m_Window, down, SDL_GetScancodeFromKey(key), key));
    }
    void Tap(SDL_Keycode key)
    {
        Press(key);
        Press(key, false);
    }
    void Click(int x, int y)
    {
        Push(Button(m_Window, true, SDL_BUTTON_LEFT, x, y));
        Push(Button(m_Window, false, SDL_BUTTON_LEFT, x, y));
    }

    HWND m_Window = nullptr;
    EditField m_Field;
};

TEST_F(EditThroughMessages, TypingArrowsAndEditingKeysEditTheFocusedField)
{
    // Text typed before the field has the focus goes nowhere.
    Push(Text(m_Window, "q"));
    Click(40, 55);
    Pump();
    EXPECT_EQ(m_Field.Text(), "");
    EXPECT_EQ(m_Field.window->GetFocusedWidget(), m_Field.edit.Get());

    Push(Text(m_Window, "abc, d"));
    Pump();
    EXPECT_EQ(m_Field.Text(), "abc d");
    Press(SDLK_LSHIFT);
    Tap(SDLK_LEFT);
    Tap(SDLK_LEFT);
    Tap(SDLK_LEFT);
    Press(SDLK_LSHIFT, false);
    Push(Text(m_Window, "x"));
    Tap(SDLK_HOME);
    Tap(SDLK_DELETE);
    Pump();
    EXPECT_EQ(m_Field.Text(), "bx");
    Tap(SDLK_END);
    Tap(SDLK_BACKSPACE);
    Pump();
    EXPECT_EQ(m_Field.Text(), "b");
    Press(SDLK_LCTRL);
    Tap(SDLK_z);
    Press(SDLK_LCTRL, false);
    Pump();
    EXPECT_EQ(m_Field.Text(), "bx");
    EXPECT_EQ(m_Field.edit->GetCaretPosition(), 1);
    // An accented letter arrives as one UTF-16 unit and is typed.
    Push(Text(m_Window, "\xC3\xA9"));
    Pump();
    EXPECT_EQ(m_Field.Text(), "b\xC3\xA9x");
}

TEST_F(EditThroughMessages, ADragShowsTheTextCursorAndSelectsPastTheFieldsEdge)
{
    m_Field.Start(u"abcdef", 6);
    gui::CCursorManager::GetInstance().SetCursor(100);
    Push(Motion(m_Window, 60, 55));
    Pump();
    EXPECT_EQ(gui::CCursorManager::GetInstance().GetCursor(), 102);
    // Press in "b", drag out to the right of the window's content, release there.
    Push(Button(m_Window, true, SDL_BUTTON_LEFT, 20 + 5 + 13, 55));
    Push(Motion(m_Window, 300, 200));
    Push(Button(m_Window, false, SDL_BUTTON_LEFT, 300, 200));
    Pump();
    EXPECT_EQ(m_Field.edit->GetSelectionStart(), 1);
    EXPECT_EQ(m_Field.edit->GetSelectionEnd(), 6);
    EXPECT_FALSE(m_Field.edit->IsDragging());
    Push(Text(m_Window, "Z"));
    Pump();
    EXPECT_EQ(m_Field.Text(), "aZ");
}

TEST_F(EditThroughMessages, ARemovedFocusedFieldIsForgottenByItsWindow)
{
    Click(40, 55);
    Pump();
    ASSERT_EQ(m_Field.window->GetFocusedWidget(), m_Field.edit.Get());
    gui::CEditWidget* removed = m_Field.edit.Get();
    m_Field.edit.Reset();
    m_Field.parent->CloseChild(removed);
    m_Manager.Update();
    EXPECT_TRUE(m_Field.parent->GetChildren().empty());
    EXPECT_EQ(m_Field.window->GetFocusedWidget(), nullptr);
    // Keys and clicks afterwards reach nobody (a dangling focus would be
    // used here, which the sanitizer run reports).
    Push(Text(m_Window, "abc"));
    Tap(SDLK_BACKSPACE);
    Click(40, 55);
    Pump();
    EXPECT_EQ(m_Field.window->GetFocusedWidget(), nullptr);
}

} // namespace
} // namespace mw::test
