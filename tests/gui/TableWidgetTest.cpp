/*
 * Checks the table widget through its layout numbers, its events and, in the last test, the pixels
 * it draws. The fixture parses a template document, loads a table from an XML element against it
 * and then adds the table to a parent that records events. Input goes in through the mouse
 * methods, SelectRow or the scroll's SetValue, and the results are read back from the cells, the
 * scroll and the event log. TakeEvents empties that log as it reads it, so a test that scrolls or
 * selects first has to clear it before the step it measures.
 */
#include "gui/TableWidget.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/BaseWindow.h"
#include "gui/ScrollWidget.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/ProgramSurfaces.h"
#include "tests/gui/WidgetFrame.h"
#include "tests/gui/WidgetKindFixtures.h"

namespace mw::test
{
namespace
{

using gui::CTableWidget;

// Red, green and blue without alpha. The surfaces below add an opaque alpha, while pixels read
// back from the screen are compared with these values as they stand.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// The surfaces every test here uses: red grid lines, green cells, blue cells
// of their own. Button strips hold four looks, so the 64-pixel arrows make a
// 16-pixel scroll.
bool Surfaces()
{
    // The colours let the drawing test tell the grid, the shared cell background and a cell's own
    // background apart. The 150-pixel strip gives grid pieces 10 pixels apart, while narrow_lines
    // is too small to leave a piece any width.
    return DeclareProgramSurfaces({{"lines", 150, 6, 0xFF000000u | kRed},
                                   {"narrow_lines", 20, 6},
                                   {"cell", 8, 8, 0xFF000000u | kGreen},
                                   {"own", 8, 8, 0xFF000000u | kBlue},
                                   {"picked", 8, 8},
                                   {"chosen", 8, 8},
                                   {"sb_back", 16, 16},
                                   {"sb_thumb", 64, 16},
                                   {"sb_arrow", 64, 16}});
}

// "plain" is "scrolled" without the scroll_template, so the same rows can be laid out with no
// scroll added to the width. "narrow" names neither a cell background nor a selection background.
constexpr const char* kTemplates = R"(<t>
    <scroll_template id="sb" back_image="sb_back" thumb_image="sb_thumb" top_image="sb_arrow" bottom_image="sb_arrow"/>
    <table_template id="scrolled" default_back_image="cell" lines_image="lines" default_selection_back="picked"
        scroll_template="sb"/>
    <table_template id="plain" default_back_image="cell" lines_image="lines" default_selection_back="picked"/>
    <table_template id="narrow" lines_image="narrow_lines"/>
  </t>)";

// n "row" elements of the same cells.
std::string RowElements(int n, const std::string& cells)
{
    std::string rows;
    for (int i = 0; i < n; ++i)
        rows += "<row>" + cells + "</row>";
    return rows;
}

// Kept apart from RowElements so that one rows element can also mix different kinds of row, as the
// drawing test does with its title and body.
std::string Rows(int n, const std::string& cells)
{
    return "<rows>" + RowElements(n, cells) + "</rows>";
}

// The tables have no position of their own, so they stand at the parent's origin, and a point
// given to the parent is also a point of the table.
struct TableFixture : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(Surfaces());
        parent.SetSize(1000, 1000);
    }

    // A table loaded from the element and then added to the parent.
    misc::CCountedRef<CTableWidget> Load(const std::string& xml)
    {
        // The table has no parent while it loads, so nothing it sends then can reach the parent's
        // log, and tests start with an empty one.
        const auto element = Document(xml);
        auto table = Make<CTableWidget>();
        table->LoadFromXml(element->GetFirstChild(), templates->GetFirstChild());
        parent.AddChild(misc::CCountedRef<gui::CWidget>(table));
        return table;
    }

    // Ten rows 30 high of a 100 and a 60 wide cell, four shown, row 0 the title.
    misc::CCountedRef<CTableWidget> TitledTable(const char* templateId = "scrolled")
    {
        // The ten rows stand 300 high in all, a title of 30 and a body of 270. Four shown rows
        // make 120, which leaves 120 - 30 = 90 for the body.
        return Load(std::string(R"(<table_widget table_template=")") + templateId +
                    R"(" table_height="4" has_title="true" enable_selection="true">)" +
                    Rows(10, R"(<cell width="100" height="30"/><cell width="60" height="30"/>)") +
                    "</table_widget>");
    }

    // Not const, because one test replaces the document. Load uses whatever is stored here at the
    // time of the call.
    std::unique_ptr<core::CSettings> templates = Document(kTemplates);
    CEventParent parent;
};

TEST_F(TableFixture, ShortRowsGetFillerCellsThatAreNeitherMeasuredNorHit)
{
    // The note element is not a cell, so row 0 has two cells and one filler. Row 1, with three
    // cells, sets the column count.
    const auto table = Load(R"(<table_widget table_template="plain" enable_selection="true"><rows>
        <row><cell width="40" height="20"/><cell width="50" height="25"/><note/></row>
        <row><cell width="30" height="10"/><cell width="20" height="10"/><cell width="70" height="15"/></row>
        <row/>
      </rows></table_widget>)");
    EXPECT_EQ(table->GetColumns(), 3);
    EXPECT_EQ(table->GetRowCount(), 3);
    ASSERT_EQ(table->GetRows().size(), 3u);
    for (const auto& row : table->GetRows())
        EXPECT_EQ(row.size(), 3u) << "every row is as long as the longest";
    const CTableWidget::CCell& filler = table->GetRows()[0][2];
    EXPECT_FALSE(filler.widget);
    EXPECT_FALSE(filler.back);
    EXPECT_EQ(filler.flex, 0);
    EXPECT_TRUE(filler.back_image.IsEmpty());
    EXPECT_FALSE(table->GetRows()[2][0].widget) << "a row without cells is all filler";

    // A column is as wide as its widest cell and a row as high as its highest: max(40, 30) = 40,
    // max(50, 20) = 50 and 70 across, max(20, 25) = 25 and max(10, 10, 15) = 15 down.
    EXPECT_EQ(table->GetColumnWidths(), (std::vector<float>{40, 50, 70}));
    EXPECT_EQ(table->GetRowHeights(), (std::vector<float>{25, 15, 0})) << "fillers do not count";
    EXPECT_EQ(table->GetSize(), (gui::CSizeF{160, 40}));
    EXPECT_EQ(table->GetContentSize(), (gui::CSizeF{160, 40}));
    EXPECT_FLOAT_EQ(filler.width, 70) << "a filler still stores its column's size";

    // Cells stand at the running sums, sized to their column and row; backs with them.
    const struct
    {
        size_t row, column;
        float x, y, width, height;
    } cells[] = {{0, 0, 0, 0, 40, 25}, {0, 1, 40, 0, 50, 25}, {1, 0, 0, 25, 40, 15}, {1, 2, 90, 25, 70, 15}};
    // Cell (1, 2), for example, starts at 40 + 50 = 90 across and 25 down. Cell (0, 0) is only 20
    // high in the document but is stretched to its row's 25, and its back with it.
    for (const auto& c : cells)
    {
        const CTableWidget::CCell& cell = table->GetRows()[c.row][c.column];
        for (const gui::CWidget* widget : {cell.widget.Get(), static_cast<gui::CWidget*>(cell.back.Get())})
        {
            EXPECT_EQ((std::vector<float>{widget->GetX(), widget->GetY(), widget->GetWidth(), widget->GetHeight()}),
                      (std::vector<float>{c.x, c.y, c.width, c.height}))
                << c.row << "," << c.column;
            EXPECT_TRUE(widget->HasFlags(gui::kFlagHidden)) << "only the table draws its cells";
        }
        EXPECT_EQ(cell.back->GetSprite().GetSurface(), NamedSurface("cell"));
        EXPECT_EQ(cell.back->GetSprite().GetFlags(), 3u);
    }

    // Where row 0 has only its filler the press selects nothing.
    EXPECT_TRUE(table->HasFlags(gui::kFlagClip));
    // x = 120 lies in column 2, which spans 90 to 160. y = 10 is in row 0, where that column holds
    // only a filler; y = 30, pressed next, is in row 1, which has a real cell there.
    parent.OnMouseDown({120, 10}, 0, 0, gui::kPhaseHitTest);
    EXPECT_EQ(table->GetSelected(), -1);
    EXPECT_TRUE(parent.TakeEvents().empty());
    parent.OnMouseDown({120, 30}, 0, 0, gui::kPhaseHitTest);
    EXPECT_EQ(table->GetSelected(), 1);
    EXPECT_EQ(parent.TakeEvents(), Strings{"row_selected"});
}

TEST_F(TableFixture, ACellOfDeeplyNestedFlexibleBoxesIsMeasuredInOnePass)
{
    // Each box level asks its children's preferred sizes once; asking twice
    // per flexible child took 2^40 steps here.
    RegisterTestKind();
    std::string nested = R"(<test_widget content_width="30" content_height="12" flex="1"/>)";
    for (int i = 0; i < 40; ++i)
        nested = R"(<vbox flex="1">)" + nested + "</vbox>";
    const auto table = Load(R"(<table_widget table_template="plain"><rows><row><cell>)" + nested +
                            R"(</cell><cell width="10" height="5"/></row></rows></table_widget>)");
    // The forty boxes add nothing to the 30 by 12 they wrap, and the neighbour, 5 high, does not
    // raise the row.
    EXPECT_EQ(table->GetColumnWidths(), (std::vector<float>{30, 10}));
    EXPECT_EQ(table->GetRowHeights(), (std::vector<float>{12}));
}

TEST_F(TableFixture, FlexibleColumnsShareTheRoomTheFixedOnesLeave)
{
    // Column 0 has no weight and stays fixed at 100. Column 1 weighs 1 and column 2 weighs 3,
    // although the second row gives it only 2, so the weights add up to 4.
    const auto table = Load(R"(<table_widget table_template="plain"><rows>
        <row><cell width="100" height="20"/><cell width="50" height="20" flex="1"/><cell width="80" height="20" flex="3"/></row>
        <row><cell width="60" height="10"/><cell width="10" height="10"/><cell width="10" height="10" flex="2"/></row>
      </rows></table_widget>)");
    // 100 + max(50 x 4 / 1, 80 x 4 / 3).
    EXPECT_EQ(table->GetContentSize(), (gui::CSizeF{300, 30}));
    // The flexible part has to be 200 wide for column 1 to get its 50 from a quarter of it. Column
    // 2 then gets 150, more than the 80 it asked for.
    EXPECT_EQ(table->GetColumnWidths(), (std::vector<float>{100, 50, 150}));

    table->SetSize(400, 30);
    // The fixed 100 is kept and the other 300 is shared 1 to 3, as 75 and 225. Column 2 therefore
    // starts at 100 + 75 = 175.
    EXPECT_EQ(table->GetColumnWidths(), (std::vector<float>{100, 75, 225}));
    EXPECT_FLOAT_EQ(table->GetRows()[1][2].widget->GetX(), 175);
    EXPECT_FLOAT_EQ(table->GetRows()[1][2].widget->GetWidth(), 225);

    // A negative weight counts as a fixed column instead of cancelling the others.
    const auto negative = Load(R"(<table_widget table_template="plain"><rows>
        <row><cell width="40" height="20" flex="-1"/><cell width="30" height="20" flex="1"/></row>
      </rows></table_widget>)");
    EXPECT_EQ(negative->GetRows()[0][0].flex, 0);
    // 40 + 30. After the resize the first column keeps its 40 and the flexible one takes the
    // remaining 60.
    EXPECT_EQ(negative->GetContentSize(), (gui::CSizeF{70, 20}));
    negative->SetSize(100, 20);
    EXPECT_EQ(negative->GetColumnWidths(), (std::vector<float>{40, 60}));
}

TEST_F(TableFixture, ATitledTableScrollsItsBodyInPixelsUnderAFixedTitle)
{
    const auto table = TitledTable();
    gui::CScrollWidget* scroll = table->GetScroll();
    ASSERT_NE(scroll, nullptr);
    const float scrollWidth = scroll->GetWidth();
    // With a scroll of zero width the size check below would pass even if the table kept no room
    // for it.
    EXPECT_GT(scrollWidth, 0);
    EXPECT_EQ(table->GetSize(), (gui::CSizeF{160 + scrollWidth, 120})) << "four rows shown, room for the scroll";
    EXPECT_FALSE(scroll->HasFlags(gui::kFlagHidden));
    EXPECT_FALSE(scroll->HasFlags(gui::kFlagDisabled));
    EXPECT_EQ(scroll->GetParent(), table.Get());
    // Both values are in pixels and leave out the title: nine body rows of 30 make 270, and three
    // of them fit into the 90 below it.
    EXPECT_FLOAT_EQ(scroll->GetMaxValue(), 270);
    EXPECT_FLOAT_EQ(scroll->GetPageSize(), 90);
    EXPECT_FLOAT_EQ(scroll->GetMouseWheelK(), 18);
    EXPECT_FLOAT_EQ(scroll->GetButtonValue(), 35);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 0);
    EXPECT_EQ((std::vector<float>{scroll->GetX(), scroll->GetY(), scroll->GetHeight()}),
              (std::vector<float>{160, 30, 90}))
        << "beside the body, below the title";
    EXPECT_EQ(scroll->GetAnchorFlags(), gui::kAnchorRight | gui::kAnchorTop | gui::kAnchorBottom);

    // The scroll's own "value_changed" moves the rows; the title stays.
    scroll->SetValue(45);
    // Looks the cell up again on each call, so it reports the layout as it is after the latest
    // scroll.
    const auto rowY = [&](size_t row) { return table->GetRows()[row][1].widget->GetY(); };
    EXPECT_FLOAT_EQ(rowY(0), 0);
    EXPECT_FLOAT_EQ(rowY(1), 30 - 45);
    // Unscrolled, row 9 starts at 9 x 30 = 270. The 45 is one and a half rows, so these checks
    // would fail if the offset were rounded to whole rows.
    EXPECT_FLOAT_EQ(rowY(9), 270 - 45);
    EXPECT_FLOAT_EQ(table->GetRows()[9][1].back->GetY(), 270 - 45);
    EXPECT_EQ(parent.TakeEvents(), Strings{"value_changed"}) << "forwarded to the parent";

    // A wheel turn over the cells goes to the scroll and is taken.
    EXPECT_TRUE(parent.OnMouseWheel({50, 60}, -1, 0, gui::kPhaseHitTest));
    // Only the fact of a change is asserted, not its size. The rows must follow whatever value the
    // scroll took.
    const float turned = scroll->GetValue();
    EXPECT_NE(turned, 45);
    EXPECT_FLOAT_EQ(rowY(1), 30 - turned);
    EXPECT_FLOAT_EQ(rowY(0), 0);

    // The selection survives scrolling and resizing.
    table->SelectRow(3);
    table->SetSize(table->GetWidth(), table->GetHeight());
    scroll->SetValue(0);
    EXPECT_EQ(table->GetSelected(), 3);
}

TEST_F(TableFixture, TheScrollStaysHiddenWhenEveryRowIsShown)
{
    const struct
    {
        const char* tableHeight;
        float height;
    } cases[] = {{"0", 90}, {"3", 90}, {"7", 90}, {"-2", 90}, {"", 90}, {"2", 60}};
    // There are three rows of 30. Zero, a negative number, an empty value and counts of three or
    // more all show the full 90, and only "2" leaves a row out. With nothing to scroll, the range
    // and the page are both 1 rather than 0.
    for (const auto& c : cases)
    {
        const auto table = Load(std::string(R"(<table_widget table_template="scrolled" table_height=")") +
                                c.tableHeight + R"(">)" + Rows(3, R"(<cell width="50" height="30"/>)") +
                                "</table_widget>");
        gui::CScrollWidget* scroll = table->GetScroll();
        ASSERT_NE(scroll, nullptr);
        EXPECT_FLOAT_EQ(table->GetHeight(), c.height) << c.tableHeight;
        const bool shown = c.height < 90;
        EXPECT_EQ(scroll->HasFlags(gui::kFlagHidden), !shown) << c.tableHeight;
        EXPECT_EQ(scroll->HasFlags(gui::kFlagDisabled), !shown) << c.tableHeight;
        EXPECT_FLOAT_EQ(scroll->GetMaxValue(), shown ? 90 : 1) << c.tableHeight;
        EXPECT_FLOAT_EQ(scroll->GetPageSize(), shown ? 60 : 1) << c.tableHeight;
    }

    // Without a scroll template the wheel is not taken.
    const auto plain = Load(R"(<table_widget table_template="plain" table_height="2">)" +
                            Rows(3, R"(<cell width="50" height="30"/>)") + "</table_widget>");
    EXPECT_EQ(plain->GetScroll(), nullptr);
    EXPECT_FLOAT_EQ(plain->GetHeight(), 60);
    // The table is asked directly, so the answer is its own and not the parent's. One of the three
    // rows is out of view, so the refusal is due to the absent scroll and not to a lack of rows.
    EXPECT_FALSE(plain->OnMouseWheel({10, 10}, 1, 0, gui::kPhaseHitTest));
}

TEST_F(TableFixture, SelectRowIsBoundedAndSwapsTheRowBackgrounds)
{
    // enable_selection is not set here: that key governs mouse presses, while SelectRow works
    // without it.
    const auto table = Load(R"(<table_widget table_template="plain" has_title="true" selection_back="chosen">)" +
                            Rows(5, R"(<cell width="50" height="30" back_image="own"/><cell width="50" height="30"/>)") +
                            "</table_widget>");
    EXPECT_EQ(table->GetSelectionBack().view(), "chosen") << "the element's wins over the template's";
    const auto backOf = [&](size_t row, size_t column) {
        return table->GetRows()[row][column].back->GetSprite().GetSurface();
    };
    // Row 0 is the title and 5 equals the row count, so only 1 to 4 can be selected. A refused
    // index leaves the selection alone and sends nothing.
    for (int row : {0, -1, 5, 99})
    {
        table->SelectRow(row);
        EXPECT_EQ(table->GetSelected(), -1) << row;
    }
    EXPECT_TRUE(parent.TakeEvents().empty());

    table->SelectRow(2);
    EXPECT_EQ(table->GetSelected(), 2);
    EXPECT_EQ(backOf(2, 0), NamedSurface("chosen"));
    EXPECT_EQ(backOf(2, 1), NamedSurface("chosen"));
    // Selecting the current row again sends no event, which is why three accepted calls end in two
    // "row_selected" below.
    table->SelectRow(2);
    table->SelectRow(3);
    EXPECT_EQ(table->GetSelected(), 3);
    EXPECT_EQ(backOf(2, 0), NamedSurface("own")) << "the cell's own background comes back";
    // This cell named no background of its own, so it goes back to the template's default.
    EXPECT_EQ(backOf(2, 1), NamedSurface("cell"));
    EXPECT_EQ(backOf(3, 0), NamedSurface("chosen"));
    EXPECT_EQ(table->GetRows()[2][0].back->GetSprite().GetFlags(), 3u);
    EXPECT_EQ(table->GetRows()[3][0].back->GetSprite().GetFlags(), 3u);
    EXPECT_EQ(parent.TakeEvents(), (Strings{"row_selected", "row_selected"}));
    EXPECT_EQ(backOf(0, 0), NamedSurface("own")) << "the title row keeps its look";
}

TEST_F(TableFixture, PressesSelectAndDoubleClicksReportWithoutSelecting)
{
    const auto table = TitledTable("plain");
    // A double click arrives as down, up, double click, up.
    const auto doubleClick = [&](gui::CPoint p) {
        // The second press of a double click arrives only as OnMouseDoubleClick, so the whole
        // sequence holds a single down and can select at most once.
        parent.OnMouseDown(p, gui::kButtonLeft, 0, gui::kPhaseHitTest);
        parent.OnMouseUp(p, gui::kButtonLeft, 0, gui::kPhaseHitTest);
        parent.OnMouseDoubleClick(p, 0, gui::kPhaseHitTest);
        parent.OnMouseUp(p, gui::kButtonLeft, 0, gui::kPhaseHitTest);
    };
    // x = 120 is in column 1, which spans 100 to 160, and y = 75 is in row 2, which spans 60 to
    // 90. The first down selects that row and the double click is then reported on its own.
    doubleClick({120, 75});
    EXPECT_EQ(table->GetSelected(), 2);
    EXPECT_EQ(parent.TakeEvents(), (Strings{"row_selected", "table_double_click"}));

    // The title row takes neither; a right press selects like any button.
    doubleClick({20, 10});
    EXPECT_EQ(table->GetSelected(), 2);
    EXPECT_TRUE(parent.TakeEvents().empty());
    parent.OnMouseDown({20, 100}, gui::kButtonRight, 0, gui::kPhaseHitTest);
    // y = 100 falls in row 3, which spans 90 to 120.
    EXPECT_EQ(table->GetSelected(), 3);
    EXPECT_EQ(parent.TakeEvents(), Strings{"row_selected"});

    // A double click alone reports the cell but leaves the selection.
    parent.OnMouseDoubleClick({20, 40}, 0, gui::kPhaseHitTest);
    // The point is in row 1, so a double click that selected would have changed the 3 to 1.
    EXPECT_EQ(table->GetSelected(), 3);
    EXPECT_EQ(parent.TakeEvents(), Strings{"table_double_click"});

    // On a cell edge the point is in no cell.
    parent.OnMouseDoubleClick({100, 40}, 0, gui::kPhaseHitTest);
    // The double click at x = 100 met the edge between the columns, and this press at y = 60 meets
    // the edge between rows 1 and 2. A shared edge belongs to neither neighbour, so neither point
    // may select or report anything.
    parent.OnMouseDown({50, 60}, 0, 0, gui::kPhaseHitTest);
    EXPECT_EQ(table->GetSelected(), 3);
    EXPECT_TRUE(parent.TakeEvents().empty());
}

TEST_F(TableFixture, RowsScrolledUnderTheTitleAreCoveredByIt)
{
    const auto table = TitledTable();
    table->GetScroll()->SetValue(45);
    // Scrolling has just put a "value_changed" into the log. It is dropped here so that the check
    // for an empty log below covers the mouse input alone.
    parent.TakeEvents();
    // Row 1 now spans -15 to 15 and row 2 15 to 45; the title covers 0 to 30.
    parent.OnMouseDown({20, 20}, 0, 0, gui::kPhaseHitTest);
    parent.OnMouseDoubleClick({20, 20}, 0, gui::kPhaseHitTest);
    EXPECT_EQ(table->GetSelected(), -1);
    EXPECT_TRUE(parent.TakeEvents().empty());
    // This point is in row 2 as well, but below the title's edge at 30. That it selects shows that
    // the refusal above came from the title and not from the row.
    parent.OnMouseDown({20, 40}, 0, 0, gui::kPhaseHitTest);
    EXPECT_EQ(table->GetSelected(), 2);
}

TEST_F(TableFixture, WithoutEnableSelectionPressesSelectNothing)
{
    const auto table = Load(R"(<table_widget table_template="plain">)" +
                            Rows(3, R"(<cell width="50" height="30"/>)") + "</table_widget>");
    EXPECT_FALSE(table->IsSelectionEnabled());
    // y = 40 is in row 1, a row that could be selected if the key were set. The double click that
    // follows is still reported, since that does not depend on the key.
    parent.OnMouseDown({10, 40}, 0, 0, gui::kPhaseHitTest);
    EXPECT_EQ(table->GetSelected(), -1);
    parent.OnMouseDoubleClick({10, 40}, 0, gui::kPhaseHitTest);
    EXPECT_EQ(parent.TakeEvents(), Strings{"table_double_click"});
}

TEST_F(TableFixture, GridPiecesAreCutFromTheStripWithAGutterOnEachSide)
{
    const auto table = TitledTable();
    // Piece i starts one pixel into its 10-pixel slot and is 8 wide, so piece 3 covers x 31 to 38.
    // The height is the full 6 of the strip.
    for (int i = 0; i < CTableWidget::kGridPieceCount; ++i)
    {
        const graphics::CSprite& piece = table->GetGridPiece(i);
        EXPECT_EQ(piece.GetSurface(), NamedSurface("lines"));
        EXPECT_EQ(piece.GetFlags(), graphics::CSprite::kSnap);
        ASSERT_TRUE(piece.HasSourceRect());
        EXPECT_EQ(*piece.GetSourceRect(), (graphics::CSprite::SourceRect{int16_t(1 + 10 * i), 0, 8, 6})) << i;
    }
    // A strip narrower than 30 pixels gives empty pieces, never negative widths.
    const auto narrow = Load(R"(<table_widget table_template="narrow">)" + Rows(1, R"(<cell width="5"/>)") +
                             "</table_widget>");
    // Of 20 pixels a piece gets 20 / 15 = 1 in whole numbers. Less a gutter on each side that
    // would be -1, so the width is held at 0, and piece 14 starts at 1 + 14 x 1 = 15.
    EXPECT_EQ((*narrow->GetGridPiece(14).GetSourceRect())[2], 0);
    EXPECT_EQ((*narrow->GetGridPiece(14).GetSourceRect())[0], 15);
}

TEST_F(TableFixture, AMissingTemplateLeavesAnEmptyGridNoScrollAndNoBackgrounds)
{
    // The rows load and are laid out all the same: table_height still cuts the two rows to one,
    // giving 50 by 30 with no width added for a scroll. The cell's back widget exists too, but has
    // no surface.
    const auto table = Load(R"(<table_widget table_template="missing" table_height="1">)" +
                            Rows(2, R"(<cell width="50" height="30"/>)") + "</table_widget>");
    EXPECT_EQ(table->GetScroll(), nullptr);
    EXPECT_EQ(table->GetGridPiece(0).GetSurface(), nullptr);
    EXPECT_EQ(table->GetRows()[0][0].back->GetSprite().GetSurface(), nullptr);
    EXPECT_EQ(table->GetSize(), (gui::CSizeF{50, 30}));
}

TEST_F(TableFixture, ATemplateHoldingATableOfItselfLoadsOnce)
{
    // The scroll loads from the table's template element, child widgets
    // included: here that child is a table of the same template.
    gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
    // Load reads the templates member, so replacing it makes both loads below use this document.
    templates = Document(R"(<t>
        <scroll_template id="sb" back_image="sb_back" thumb_image="sb_thumb" top_image="sb_arrow"
            bottom_image="sb_arrow"/>
        <table_template id="self" lines_image="lines" scroll_template="sb">
          <table_widget table_template="self"><rows><row><cell width="5" height="5"/></row></rows></table_widget>
        </table_template>
      </t>)");
    const auto table = Load(R"(<table_widget table_template="self">)" + Rows(2, R"(<cell width="50" height="30"/>)") +
                            "</table_widget>");
    ASSERT_NE(table->GetScroll(), nullptr);
    // The template's table comes first among the children, ahead of the four parts, and the cast
    // below relies on that order.
    ASSERT_EQ(table->GetScroll()->GetChildren().size(), 5u) << "four parts and the template's table";
    const auto* inner = dynamic_cast<CTableWidget*>(table->GetScroll()->GetChildren()[0].Get());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetScroll(), nullptr) << "the nested table loads without the template";
    EXPECT_EQ(inner->GetRowCount(), 1);
    EXPECT_EQ(table->GetRowCount(), 2);

    // A table in a cell may still use its outer table's template.
    const auto outer = Load(R"(<table_widget table_template="self"><rows><row><cell width="50" height="30">)"
                            R"(<table_widget table_template="self"><rows><row><cell width="20" height="10"/></row></rows>)"
                            R"(</table_widget></cell></row></rows></table_widget>)");
    // This inner table is loaded as the child of a cell and not while a scroll is reading the
    // template, so it gets a scroll and a grid of its own.
    const gui::CWidget* cell = outer->GetRows()[0][0].widget.Get();
    ASSERT_EQ(cell->GetChildren().size(), 1u);
    const auto* inCell = dynamic_cast<CTableWidget*>(cell->GetChildren()[0].Get());
    ASSERT_NE(inCell, nullptr);
    EXPECT_NE(inCell->GetScroll(), nullptr);
    EXPECT_EQ(inCell->GetGridPiece(0).GetSurface(), NamedSurface("lines"));
}

TEST_F(TableFixture, ReloadingClosesTheOldCellsAndScrollAndClearsTheSelection)
{
    const auto table = TitledTable();
    table->SelectRow(4);
    // These references keep the old cell and the old scroll alive through the reload. Their flags
    // can then still be read, and the new scroll cannot turn up at the old one's address, which
    // would spoil the pointer comparison below.
    const misc::CCountedRef<gui::CWidget> oldCell = table->GetRows()[4][0].widget;
    const misc::CCountedRef<gui::CWidget> oldScroll(table->GetScroll());
    parent.TakeEvents();

    const auto element = Document(R"(<table_widget table_template="scrolled">)" +
                                  Rows(2, R"(<cell width="20" height="10"/>)") + "</table_widget>");
    table->LoadFromXml(element->GetFirstChild(), templates->GetFirstChild());
    EXPECT_EQ(table->GetSelected(), -1);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetColumns(), 1);
    EXPECT_TRUE(oldCell->HasFlags(gui::kFlagClosing));
    EXPECT_TRUE(oldScroll->HasFlags(gui::kFlagClosing)) << "the old scroll does not linger as a child";
    EXPECT_NE(table->GetScroll(), oldScroll.Get());
    // Closing children leave the list during the tree update, so the counts are taken only after
    // it.
    table->UpdateTree();
    size_t scrolls = 0;
    for (const auto& child : table->GetChildren())
        scrolls += dynamic_cast<gui::CScrollWidget*>(child.Get()) != nullptr;
    EXPECT_EQ(scrolls, 1u);
    // Two rows of one column, with a widget and a back for each cell, plus the one scroll.
    EXPECT_EQ(table->GetChildren().size(), 2u * 2u + 1u);
    // Both rows are shown, 2 x 10 high, and the scroll's width is still kept beside them although
    // there is nothing to scroll.
    EXPECT_EQ(table->GetSize(), (gui::CSizeF{20 + table->GetScroll()->GetWidth(), 20}));
}

TEST_F(TableFixture, TheTitleBandStaysDrawnOverTheScrolledBodyAndItsGrid)
{
    // The screen is 150 high and the table 120, which leaves a strip below the table where rows
    // that were not clipped would show.
    CRendererWindow screen{200, 150, 200, 150};
    // GTEST_SKIP returns from the function it stands in, so the check has to be in the test body
    // itself, ahead of any drawing.
    if (!screen.Ready())
        GTEST_SKIP() << "no device";
    // A blue title row over nine green rows of 30, four rows shown; the grid
    // pieces are 8 x 6 and red.
    const auto table = Load(R"(<table_widget table_template="scrolled" table_height="4" has_title="true"><rows>)" +
                            RowElements(1, R"(<cell width="100" height="30" back_image="own"/>)"
                                           R"(<cell width="60" height="30" back_image="own"/>)") +
                            RowElements(9, R"(<cell width="100" height="30"/><cell width="60" height="30"/>)") +
                            "</rows></table_widget>");
    auto root = Make<gui::CBaseWindow>(Name("root"));
    root->SetSize(200, 150);
    root->AddChild(misc::CCountedRef<gui::CWidget>(table));
    // Each call draws a new frame, so the pixels taken before a scroll have to be fetched again
    // after it.
    const auto draw = [&] { return DrawWidgetFrame(screen, *root); };

    auto pixels = draw();
    // y = 15 and y = 45 are the middles of the title and of row 1, well away from the 6-pixel
    // separators.
    EXPECT_EQ(screen.At(pixels, 50, 15), kBlue);
    EXPECT_EQ(screen.At(pixels, 50, 45), kGreen);
    // A separator lies on both sides of its boundary: 29 is just above the one at 30, and 61,
    // probed next, just below the one at 60.
    EXPECT_EQ(screen.At(pixels, 50, 29), kRed) << "the separator under the title";
    EXPECT_EQ(screen.At(pixels, 50, 61), kRed) << "a row separator";
    EXPECT_EQ(screen.At(pixels, 100, 50), kRed) << "the column separator";
    EXPECT_EQ(screen.At(pixels, 2, 50), kRed) << "the left border";
    EXPECT_EQ(screen.At(pixels, 50, 118), kRed) << "the bottom border";
    EXPECT_EQ(screen.At(pixels, 50, 135), 0u) << "rows below the shown ones are clipped";

    // Scrolled by 45 the row boundaries stand at 45, 75 and 105; the rows
    // going under the title are cut at its edge.
    table->GetScroll()->SetValue(45);
    pixels = draw();
    // The boundary between rows 1 and 2 now stands at 60 - 45 = 15. Its red separator must not
    // show through the title, so this pixel has to stay blue.
    EXPECT_EQ(screen.At(pixels, 50, 15), kBlue);
    // Row 2 now spans 15 to 45, so this pixel would be green if the title were not drawn over it.
    EXPECT_EQ(screen.At(pixels, 50, 22), kBlue);
    EXPECT_EQ(screen.At(pixels, 50, 45), kRed);
    // Halfway between the boundaries at 45 and 75. The same pixel was red before the scroll, so
    // the grid has moved along with the rows.
    EXPECT_EQ(screen.At(pixels, 50, 61), kGreen);
    // The column line is drawn over the title as well, so covering the scrolled body does not cost
    // the title its own grid.
    EXPECT_EQ(screen.At(pixels, 100, 15), kRed) << "the title's column separator";
}

} // namespace
} // namespace mw::test
