/*
 * Lays out cells read from XML in rows and columns, draws them with a grid cut from one strip
 * image, and scrolls and selects rows. Loading builds the cells with AddRow; SetSize then measures
 * them, shares the width among the columns and passes to UpdateScroll, which sets the scroll range
 * and ends in PlaceCells. A scroll event needs only PlaceCells. The cells are hidden children,
 * drawn by Render itself so that it controls their order and clipping. m_RowHeights and
 * m_ColumnWidths are refreshed only in SetSize, so a change to the cells must be followed by it.
 */
#include "gui/TableWidget.h"

#include <algorithm>
#include <optional>

#include "core/SettingsGroup.h"
#include "graphics/Renderer.h"
#include "gui/FrameworkWidgets.h"
#include "gui/LayoutBox.h"
#include "gui/ScrollWidget.h"
#include "gui/TemplateLoadGuard.h"
#include "gui/WidgetFactory.h"
#include "gui/WidgetMath.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{

namespace
{

constexpr uint32_t kLayerTop = 0xFFFFFFFFu;
// Used when a cell's back is made and again whenever SelectRow changes its image, so both states
// are drawn alike.
constexpr uint32_t kBackSpriteFlags = graphics::CSprite::kNinePatch | graphics::CSprite::kSnap;

bool IsElement(const core::CSettingsGroup& node, const char* name)
{
    return node.GetName().Equals(1, XmlName(name));
}

} // namespace

CTableWidget::CTableWidget() : CTableWidget(core::CFixedString88(), 0, 0) {}

CTableWidget::CTableWidget(const core::CFixedString& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask)
{
    // Rows past the shown count still have positions below the bottom edge, and scrolled rows move
    // above the top; clipping keeps both from showing.
    AddFlags(kFlagClip);
}

CTableWidget::~CTableWidget()
{
    m_RowSettings.clear();
    m_Scroll.Reset();
    m_ColumnWidths.clear();
    m_RowHeights.clear();
    m_Rows.clear();
}

void CTableWidget::ClearCells()
{
    const bool hasCells = std::any_of(m_Rows.begin(), m_Rows.end(), [](const Row& row) { return !row.empty(); });
    // The focused widget may sit inside a cell, so the focus is dropped before the cells are
    // closed.
    if (hasCells)
        SetFocusedWidget(nullptr);
    for (Row& row : m_Rows)
    {
        for (CCell& cell : row)
        {
            CloseChild(cell.widget.Get());
            CloseChild(cell.back.Get());
        }
    }
    // The stored row heights and column widths are not cleared here; the next SetSize replaces
    // them.
    m_Rows.clear();
    m_Columns = 0;
    m_RowCount = 0;
    m_Selected = -1;
}

// Adds one row without measuring or placing it. Rows may differ in length: m_Columns keeps the
// longest, and LoadFromXml pads the shorter ones once the last row is in.
void CTableWidget::AddRow(const core::CSettingsGroup& rowElement, const core::CSettingsGroup& templates)
{
    Row row;
    for (const core::CSettingsGroup* child = rowElement.FirstChild(); child; child = child->NextSibling())
    {
        if (!IsElement(*child, "cell"))
            continue;
        CCell cell;
        cell.widget = misc::CCountedRef<CWidget>(new CWidget(core::CFixedString88(), 0, 0));
        cell.widget->LoadFromXml(*child, templates);
        // Hidden takes the cell out of the ordinary drawing of children; RenderCell draws it
        // instead.
        cell.widget->AddFlags(kFlagHidden);

        // The name is kept in the cell as well as in the image, because SelectRow needs it to
        // restore the back when the selection moves on.
        cell.back_image = ReadName(*child, "back_image");
        if (cell.back_image.IsEmpty())
            cell.back_image = m_DefaultBackImage;
        cell.back = misc::CCountedRef<CImageWidget>(new CImageWidget(cell.back_image, core::CFixedString88(), 0, 0));
        cell.back->AddFlags(kFlagHidden);
        cell.back->GetSprite().SetFlags(kBackSpriteFlags);

        // A negative weight could cancel the others out and leave nothing to share by.
        cell.flex = std::max(0, ReadIntegerValue("flex", GetValueText(*child, "flex")));

        AddChild(misc::CCountedRef<CWidget>(cell.back));
        AddChild(cell.widget);
        row.push_back(std::move(cell));
    }
    m_Columns = std::max(m_Columns, int32_t(row.size()));
    m_Rows.push_back(std::move(row));
    // Goes up with each row pushed to m_Rows, so the two agree until ClearCells resets both.
    ++m_RowCount;
}

// Divides the strip into kGridPieceCount equal pieces side by side, each with a one-pixel gutter
// left and right. With a pitch of 10 a piece is 8 wide, and the first two start at x = 1 and x =
// 11. Pixels left over by the division stay unused at the right end.
void CTableWidget::CutGrid(const core::CFixedString& surface)
{
    graphics::CSprite strip(surface);
    strip.SetFlags(graphics::CSprite::kSnap);
    uint16_t width = 0;
    uint16_t height = 0;
    strip.GetSize(width, height);
    const int pitch = width / kGridPieceCount;
    // A strip narrower than two gutters per piece gives empty pieces, not negative ones.
    const int pieceWidth = std::max(0, pitch - 2);
    for (int i = 0; i < kGridPieceCount; ++i)
    {
        m_Grid[size_t(i)] = strip;
        // Without a surface no source rectangle is set, and Render then takes the line thickness
        // as 0.
        if (strip.GetSurface())
            m_Grid[size_t(i)].SetSourceRect(1 + i * pitch, 0, pieceWidth, height);
    }
}

void CTableWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    ClearCells();
    m_Templates = &templates;
    // The scroll loads itself from the template element, child widgets
    // included; a table of this template in there gets none. The rows come
    // later, outside the guard: a table in a cell may share the template.
    std::optional<CTemplateLoadGuard> guard(std::in_place, FindWidgetTemplate(templates, "table_template", element),
                                            "Table template");
    const core::CSettingsGroup& look = guard->GetTemplate();
    m_DefaultBackImage = ReadName(look, "default_back_image");
    CutGrid(ReadName(look, "lines_image"));

    // These settings change only when the element has them; otherwise a reload keeps the earlier
    // value.
    if (const std::string* tableHeight = FindValueText(element, "table_height"))
        m_TableHeight = ReadIntegerValue("table_height", *tableHeight);
    if (const std::string* hasTitle = FindValueText(element, "has_title"))
        m_HasTitle = ReadFlagValue(*hasTitle);
    if (const std::string* selection = FindValueText(element, "enable_selection"))
        m_EnableSelection = ReadFlagValue(*selection);
    // The element's own image wins over the template's default.
    m_SelectionBack = ReadName(element, "selection_back");
    if (m_SelectionBack.IsEmpty())
        m_SelectionBack = ReadName(look, "default_selection_back");

    if (!GetValueText(look, "scroll_template").empty())
    {
        // A reloaded table drops the scroll of the last load, which would
        // otherwise stay behind as a stray child.
        if (m_Scroll)
            CloseChild(m_Scroll.Get());
        m_Scroll = misc::CCountedRef<CScrollWidget>(new CScrollWidget(graphics::CSprite(), graphics::CSprite(),
                                                                      graphics::CSprite(), graphics::CSprite(), true,
                                                                      core::CFixedString88(), 0, 0));
        m_Scroll->LoadFromXml(look, templates);
        // The scroll starts switched off. UpdateScroll enables it once the row count is known to
        // exceed the table height.
        m_Scroll->AddFlags(kFlagHidden | kFlagDisabled);
        m_Scroll->SetButtonValue(kScrollButtonStep);
    }

    // From here on the template must not be read through look; what the rows need from it, the
    // default back image, was copied above.
    guard.reset();

    m_RowSettings.clear();
    const core::CSettingsGroup& rows = element.GetChild(XmlName("rows"));
    for (const core::CSettingsGroup* child = rows.FirstChild(); child; child = child->NextSibling())
    {
        if (!IsElement(*child, "row"))
            continue;
        // The table owns copies of the row elements, and the cells are built from these and not
        // from the caller's tree.
        auto copy = std::make_unique<core::CSettingsGroup>(child->GetName());
        child->CopyTo(*copy);
        m_RowSettings.push_back(std::move(copy));
    }
    m_Rows.reserve(rows.GetChildCount(core::CFixedString88()));
    for (const auto& row : m_RowSettings)
    {
        AddRow(*row, templates);
        // True only right after the first row was added. Its cells go to the top layer, because
        // body rows scroll underneath them.
        if (m_HasTitle && m_RowCount == 1)
        {
            for (CCell& cell : m_Rows.front())
            {
                cell.widget->SetLayer(kLayerTop);
                cell.back->SetLayer(kLayerTop);
            }
        }
    }
    // Short rows are padded with empty cells, which have neither widget nor back. This is why
    // other methods test both pointers before use.
    for (Row& row : m_Rows)
        row.resize(size_t(m_Columns));

    // The natural size can be taken only now, with the rows complete and the scroll made, since
    // its width is part of the sum.
    const CSizeF content = GetContentSize();
    SetSize(content.width, content.height);

    if (m_Scroll)
    {
        m_Scroll->SetValue(0.0f);
        m_Scroll->SetAnchorFlags(kAnchorRight | kAnchorTop | kAnchorBottom);
        m_Scroll->SetPosition(GetWidth() - m_Scroll->GetWidth(), 0.0f);
        m_Scroll->SetSize(m_Scroll->GetWidth(), GetHeight());
        AddChild(misc::CCountedRef<CWidget>(m_Scroll));
        UpdateScroll();
    }

    CWidget::LoadFromXml(element, templates);
}

// Collects the largest preferred height per row and the largest width and weight per column,
// without changing the table. Cells 40 and 60 wide with weights 0 and 2 make a column 60 wide of
// weight 2. Only columns of weight 0 add to fixed.
CTableWidget::Measures CTableWidget::Measure() const
{
    Measures m;
    m.rowHeights.assign(m_Rows.size(), 0.0f);
    m.columnWidths.assign(size_t(m_Columns), 0.0f);
    m.columnFlex.assign(size_t(m_Columns), 0);
    for (size_t i = 0; i < m_Rows.size(); ++i)
    {
        const Row& row = m_Rows[i];
        for (size_t j = 0; j < row.size() && j < m.columnWidths.size(); ++j)
        {
            const CCell& cell = row[j];
            if (!cell.widget)
                continue;
            const auto& box = cell.widget->GetLayoutBox();
            // A cell without a layout box counts as 0 by 0.
            const CSizeF size = box ? box->GetPreferredSize() : CSizeF{};
            m.rowHeights[i] = std::max(m.rowHeights[i], size.height);
            m.columnWidths[j] = std::max(m.columnWidths[j], size.width);
            m.columnFlex[j] = std::max(m.columnFlex[j], cell.flex);
        }
    }
    for (size_t j = 0; j < m.columnWidths.size(); ++j)
    {
        m.flexTotal += m.columnFlex[j];
        if (m.columnFlex[j] == 0)
            m.fixed += m.columnWidths[j];
    }
    return m;
}

// m_TableHeight is a number of rows, the title included. With 12 rows a height of 5 shows 5, while
// 0, a negative number or 20 shows all 12.
int32_t CTableWidget::ShownRowCount() const
{
    return m_TableHeight > 0 && m_TableHeight < m_RowCount ? m_TableHeight : m_RowCount;
}

// A count beyond the stored heights adds up what there is; zero or less gives 0.
float CTableWidget::SumRowHeights(int32_t count) const
{
    float sum = 0.0f;
    for (size_t i = 0; i < m_RowHeights.size() && int64_t(i) < count; ++i)
        sum += m_RowHeights[i];
    return sum;
}

CSizeF CTableWidget::GetContentSize() const
{
    const Measures m = Measure();
    float flexible = 0.0f;
    // Finds the smallest flexible room in which each weighted column still fits its content.
    // Widths 50 and 60 with weights 1 and 3 ask for 200 and 80; the larger, 200, gives shares of
    // 50 and 150.
    for (size_t j = 0; j < m.columnWidths.size(); ++j)
        if (m.columnFlex[j] > 0)
            flexible = std::max(flexible, float(double(m.columnWidths[j]) * double(m.flexTotal) / m.columnFlex[j]));
    CSizeF size;
    // The scroll's width is counted even while it is disabled, unlike in SetSize.
    size.width = m.fixed + flexible + (m_Scroll ? m_Scroll->GetWidth() : 0.0f);
    const int32_t shown = ShownRowCount();
    for (size_t i = 0; i < m.rowHeights.size() && int64_t(i) < shown; ++i)
        size.height += m.rowHeights[i];
    return size;
}

void CTableWidget::SetSize(float width, float height)
{
    // The base class goes first because the column shares below are taken from GetWidth().
    CWidget::SetSize(width, height);
    const Measures m = Measure();
    m_RowHeights = m.rowHeights;
    const float scrollWidth = m_Scroll && !m_Scroll->HasFlags(kFlagDisabled) ? m_Scroll->GetWidth() : 0.0f;
    const float room = GetWidth() - m.fixed - scrollWidth;
    m_ColumnWidths.assign(m.columnWidths.size(), 0.0f);
    // Fixed columns keep their measured width and the others split the remaining room by weight:
    // width 340, fixed 100 and scroll 20 leave 220, which weights 1 and 3 share as 55 and 165. The
    // division is reached only for a weight above 0, so flexTotal cannot be 0 there.
    for (size_t j = 0; j < m.columnWidths.size(); ++j)
        m_ColumnWidths[j] = m.columnFlex[j] == 0
                                ? m.columnWidths[j]
                                : float(double(room) * m.columnFlex[j] / double(m.flexTotal));
    for (size_t i = 0; i < m_Rows.size(); ++i)
    {
        for (size_t j = 0; j < m_Rows[i].size() && j < m_ColumnWidths.size(); ++j)
        {
            CCell& cell = m_Rows[i][j];
            cell.width = m_ColumnWidths[j];
            cell.height = m_RowHeights[i];
            if (cell.widget)
                cell.widget->SetSize(cell.width, cell.height);
            if (cell.back)
                cell.back->SetSize(cell.width, cell.height);
        }
    }
    // Cells have sizes but no positions yet; this call places them as well as setting up the
    // scroll.
    UpdateScroll();
}

void CTableWidget::UpdateScroll()
{
    if (m_Columns == 0 || m_RowCount == 0)
        return;
    if (m_Scroll)
    {
        if (m_TableHeight > 0 && m_TableHeight < m_RowCount)
        {
            // The title row does not scroll, so it is taken out of both the range and the page.
            // With 12 rows of 20, a title and a table height of 5, the range is 220, the page 80
            // and the wheel factor 16.
            const float title = m_HasTitle && !m_RowHeights.empty() ? m_RowHeights.front() : 0.0f;
            const float total = SumRowHeights(m_RowCount) - title;
            const float shown = SumRowHeights(m_TableHeight) - title;
            m_Scroll->SetFlags(m_Scroll->GetFlags() & ~(kFlagHidden | kFlagDisabled));
            m_Scroll->SetMaxValue(total);
            m_Scroll->SetPageSize(shown);
            m_Scroll->SetMouseWheelK(shown * 0.2f);
            // The scroll starts below the title. The position must be set before the size, which
            // reads GetY() to reach down to the table's bottom edge.
            m_Scroll->SetPosition(GetWidth() - m_Scroll->GetWidth(), title);
            m_Scroll->SetSize(m_Scroll->GetWidth(), GetHeight() - m_Scroll->GetY());
        }
        else
        {
            m_Scroll->SetMaxValue(0.0f);
            m_Scroll->SetPageSize(0.0f);
            m_Scroll->AddFlags(kFlagHidden | kFlagDisabled);
        }
    }
    // Needed without a scroll too, since this is how SetSize gets the cells placed.
    PlaceCells();
}

void CTableWidget::PlaceCells()
{
    const float offset = m_Scroll ? m_Scroll->GetValue() : 0.0f;
    float y = 0.0f;
    for (size_t i = 0; i < m_Rows.size(); ++i)
    {
        // The title stays at 0 while the others shift up by the scroll value. Its height still
        // counts in y, so with rows of 20 and an offset of 30 the row at index 3 lands at 60 - 30
        // = 30.
        const float rowY = i == 0 && m_HasTitle ? 0.0f : y - offset;
        float x = 0.0f;
        for (size_t j = 0; j < m_Rows[i].size(); ++j)
        {
            CCell& cell = m_Rows[i][j];
            if (cell.widget)
                cell.widget->SetPosition(x, rowY);
            if (cell.back)
                cell.back->SetPosition(x, rowY);
            // The stored widths and heights may be shorter than the rows when SetSize has not run
            // since the rows changed, hence both size tests.
            if (j < m_ColumnWidths.size())
                x += m_ColumnWidths[j];
        }
        if (i < m_RowHeights.size())
            y += m_RowHeights[i];
    }
}

// Moves the selection by swapping back images. An index out of range, the row already selected and
// the title row are ignored, and no event is sent for them.
void CTableWidget::SelectRow(int32_t row)
{
    if (row < 0 || row >= m_RowCount || size_t(row) >= m_Rows.size() || row == m_Selected ||
        (row == 0 && m_HasTitle))
        return;
    if (m_Selected >= 0 && size_t(m_Selected) < m_Rows.size())
    {
        for (CCell& cell : m_Rows[size_t(m_Selected)])
        {
            if (!cell.back)
                continue;
            cell.back->SetImage(cell.back_image);
            // The sprite flags are applied again after each SetImage, so nine-patch drawing and
            // snapping hold for the new image.
            cell.back->GetSprite().SetFlags(kBackSpriteFlags);
        }
    }
    m_Selected = row;
    for (CCell& cell : m_Rows[size_t(row)])
    {
        if (!cell.back)
            continue;
        cell.back->SetImage(m_SelectionBack);
        cell.back->GetSprite().SetFlags(kBackSpriteFlags);
    }
    // Sent last, when m_Selected and the images already show the new row.
    RaiseChangeEvent();
}

void CTableWidget::RaiseChangeEvent()
{
    if (m_Parent)
        m_Parent->OnEvent("row_selected", this);
}

void CTableWidget::OnEvent(std::string_view name, CBaseWidget* sender)
{
    CWidget::OnEvent(name, sender);
    // The scroll's range depends on the rows and not on its value, so moving the cells is enough.
    if (m_Scroll && sender == m_Scroll.Get() && IsGuiEvent(name, "value_changed"))
        PlaceCells();
}

bool CTableWidget::CellContains(const CCell& cell, CPoint point)
{
    if (!cell.widget)
        return false;
    return QuadContainsPoint(*cell.widget, point);
}

// A body row scrolled up can share its place with the title. With a title 20 high and an offset of
// 30, row 1 spans y = -10 to 10, and a press at y = 5 belongs to the title alone.
bool CTableWidget::IsUnderTitle(size_t row, CPoint point) const
{
    return m_HasTitle && row > 0 && !m_RowHeights.empty() && float(point.y) < m_RowHeights.front();
}

bool CTableWidget::OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase)
{
    if (m_EnableSelection)
    {
        // The selection does not use up the press: the base class still gets it and its answer is
        // returned. SelectRow itself refuses the title row.
        for (size_t i = 0; i < m_Rows.size(); ++i)
        {
            if (IsUnderTitle(i, point))
                continue;
            for (const CCell& cell : m_Rows[i])
                if (CellContains(cell, point))
                    SelectRow(int32_t(i));
        }
    }
    return CWidget::OnMouseDown(point, button, modifiers, phase);
}

// Works whether or not selection is enabled. The event carries the table but no row, and double
// clicks on the title do not send it.
bool CTableWidget::OnMouseDoubleClick(CPoint point, uint32_t modifiers, int phase)
{
    for (size_t i = 0; i < m_Rows.size(); ++i)
    {
        if ((i == 0 && m_HasTitle) || IsUnderTitle(i, point))
            continue;
        for (const CCell& cell : m_Rows[i])
            if (CellContains(cell, point) && m_Parent)
                m_Parent->OnEvent("table_double_click", this);
    }
    return CWidget::OnMouseDoubleClick(point, modifiers, phase);
}

bool CTableWidget::OnMouseWheel(CPoint point, int notches, uint32_t modifiers, int phase)
{
    // The base class has the first chance at the wheel. If it declines, the scroll gets the
    // notches even when the pointer is over a cell, with the point converted to the scroll's own
    // space.
    if (CWidget::OnMouseWheel(point, notches, modifiers, phase))
        return true;
    if (!m_Scroll)
        return false;
    // Held: the wheel may change the children.
    const misc::CCountedRef<CScrollWidget> scroll = m_Scroll;
    scroll->OnMouseWheel(scroll->ParentToLocal(point), notches, modifiers, phase);
    return true;
}

// The back must be drawn before the content, which would otherwise be covered.
void CTableWidget::RenderCell(graphics::CRenderer& renderer, const CCell& cell)
{
    if (cell.back)
        cell.back->RenderChild(renderer);
    if (cell.widget)
        cell.widget->RenderChild(renderer);
}

void CTableWidget::DrawPiece(graphics::CRenderer& renderer, int piece, float x, float y, float width,
                             float height) const
{
    m_Grid[size_t(piece)].RenderAt(renderer, graphics::RectF{x, y, width, height});
}

void CTableWidget::Render(graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);

    const graphics::CSprite& first = m_Grid[kTopLeft];
    // Elements 2 and 3 are the width and height given to SetSourceRect in CutGrid. They serve as
    // the thickness of vertical and horizontal lines; lines are centred on a boundary by
    // subtracting half of it.
    const float c = first.HasSourceRect() ? float((*first.GetSourceRect())[2]) : 0.0f;
    const float d = first.HasSourceRect() ? float((*first.GetSourceRect())[3]) : 0.0f;

    float gridWidth = 0.0f;
    std::vector<float> columnBounds;
    for (size_t j = 0; j < m_ColumnWidths.size(); ++j)
    {
        gridWidth += m_ColumnWidths[j];
        // Only inner boundaries are collected, so columns of 50, 70 and 30 give 50 and 120. The
        // outer edges are drawn as borders.
        if (j + 1 < m_ColumnWidths.size())
            columnBounds.push_back(gridWidth);
    }
    // The smaller count guards the index into m_RowHeights, which SetSize fills separately from
    // the row counter.
    const int32_t rowCount = std::min(m_RowCount, int32_t(m_RowHeights.size()));
    const float totalHeight = SumRowHeights(rowCount);
    const float shownHeight = SumRowHeights(ShownRowCount());
    std::vector<float> rowBounds;
    float rowsSoFar = 0.0f;
    for (int32_t i = 0; i + 1 < rowCount; ++i)
    {
        rowsSoFar += m_RowHeights[size_t(i)];
        rowBounds.push_back(rowsSoFar);
    }

    // The title is drawn apart only when body rows can scroll beneath it; otherwise it is drawn
    // like any other row further down.
    const bool titleBand = m_HasTitle && m_TableHeight > 0 && m_TableHeight < m_RowCount && !m_Rows.empty();
    const float titleHeight = titleBand && !m_RowHeights.empty() ? m_RowHeights.front() : 0.0f;
    if (titleBand)
    {
        for (const CCell& cell : m_Rows.front())
            RenderCell(renderer, cell);
        DrawPiece(renderer, kTopBorder, 0, 0, gridWidth, d);
        DrawPiece(renderer, kLeftBorder, 0, 0, c, shownHeight);
        DrawPiece(renderer, kRightBorder, gridWidth - c, 0, c, shownHeight);
        DrawPiece(renderer, kRowSeparator, 0, titleHeight - d / 2, gridWidth, d);
        for (float x : columnBounds)
        {
            DrawPiece(renderer, kColumnSeparator, x - c / 2, 0, c, titleHeight);
            DrawPiece(renderer, kCrossing, x - c / 2, titleHeight - d / 2, c, d);
        }
        DrawPiece(renderer, kLeftT, 0, titleHeight - d / 2, c, d);
        DrawPiece(renderer, kRightT, gridWidth - c, titleHeight - d / 2, c, d);
        renderer.PushState();
        // From here to PopState drawing is limited to the area below the title, so scrolled rows
        // and lines cannot paint over it. Both calls depend on titleBand, which keeps them paired.
        const core::CPointF body[4] = {
            {0, titleHeight}, {gridWidth, titleHeight}, {gridWidth, shownHeight}, {0, shownHeight}};
        renderer.SetClipRect(body);
    }

    const size_t lastDrawn = titleBand ? 1 : 0;
    // Rows are drawn from last to first, so an earlier row lies over a later one where they touch.
    // The decrement happens in the test: 4 rows with lastDrawn 1 give 3, 2, 1, and an empty table
    // gives no pass.
    for (size_t i = m_Rows.size(); i-- > lastDrawn;)
        for (const CCell& cell : m_Rows[i])
            RenderCell(renderer, cell);

    // The same shift PlaceCells gives the body rows, so the lines move with the cells. A boundary
    // at 40 with a scroll value of 30 is drawn around y = 10.
    const float m = m_Scroll && !m_Scroll->HasFlags(kFlagDisabled) ? -m_Scroll->GetValue() : 0.0f;
    for (float y : rowBounds)
        DrawPiece(renderer, kRowSeparator, 0, y + m - d / 2, gridWidth, d);
    for (float x : columnBounds)
        DrawPiece(renderer, kColumnSeparator, x - c / 2, m, c, totalHeight);
    for (float x : columnBounds)
        for (float y : rowBounds)
            DrawPiece(renderer, kCrossing, x - c / 2, y + m - d / 2, c, d);
    // The outer frame stays put and uses the shown height. Junction and corner pieces follow the
    // plain lines because they must cover the places where those meet.
    DrawPiece(renderer, kTopBorder, 0, 0, gridWidth, d);
    DrawPiece(renderer, kBottomBorder, 0, shownHeight - d, gridWidth, d);
    DrawPiece(renderer, kLeftBorder, 0, 0, c, shownHeight);
    DrawPiece(renderer, kRightBorder, gridWidth - c, 0, c, shownHeight);
    for (float x : columnBounds)
    {
        DrawPiece(renderer, kTopT, x - c / 2, 0, c, d);
        DrawPiece(renderer, kBottomT, x - c / 2, shownHeight - d, c, d);
    }
    for (float y : rowBounds)
    {
        // These side junctions belong to row boundaries, so they shift with the scroll although
        // the borders beneath them do not.
        DrawPiece(renderer, kLeftT, 0, y + m - d / 2, c, d);
        DrawPiece(renderer, kRightT, gridWidth - c, y + m - d / 2, c, d);
    }
    DrawPiece(renderer, kTopLeft, 0, 0, c, d);
    DrawPiece(renderer, kTopRight, gridWidth - c, 0, c, d);
    DrawPiece(renderer, kBottomLeft, 0, shownHeight - d, c, d);
    DrawPiece(renderer, kBottomRight, gridWidth - c, shownHeight - d, c, d);

    if (titleBand)
        renderer.PopState();
}

void RegisterTableWidget(CWidgetFactory& factory)
{
    // The factory gets a table without rows, which LoadFromXml fills.
    factory.Register(core::CFixedString88("table_widget"), [] { return new CTableWidget(); });
}

} // namespace mw::gui
