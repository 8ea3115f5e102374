#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/FixedString.h"
#include "graphics/Sprite.h"
#include "gui/ImageWidget.h"
#include "gui/Widget.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace mw::gui
{

class CScrollWidget;

// A grid of cells in rows and columns. Each cell holds a widget subtree
// loaded from the cell's element and an image widget as its background;
// the grid lines are cut from one strip image of 15 pieces. Row 0 can be a
// title row that stays in place while the other rows scroll (in pixels)
// under a vertical scroll bar; presses can select rows (the selected row's
// cells show the selection background) and double clicks are reported.
// Column widths and row heights follow the cells' preferred layout sizes,
// flexible columns sharing the room that is left.
//
// The cells are children of the table, so that they get input, but they
// are hidden: only the table's own Render draws them, clipped to the table.
// GUI events raised to the parent: "row_selected" and "table_double_click",
// the table as sender. Factory kind "table_widget".
class CTableWidget : public CWidget
{
public:
    // Indices of the grid pieces of the lines strip.
    enum GridPiece : int
    {
        kTopLeft = 0,
        kTopRight = 1,
        kBottomLeft = 2,
        kBottomRight = 3,
        kLeftT = 4,
        kTopT = 5,
        kRightT = 6,
        kBottomT = 7,
        kCrossing = 8,
        kTopBorder = 9,
        kBottomBorder = 10,
        kLeftBorder = 11,
        kRightBorder = 12,
        kRowSeparator = 13,
        kColumnSeparator = 14,
        kGridPieceCount = 15,
    };
    // The step of the scroll's arrow buttons, in pixels.
    static constexpr float kScrollButtonStep = 35.0f;

    // One cell. A filler cell (added so that every row has `columns` cells)
    // has no widget and no back, flex 0, an empty name and size 0.
    struct CCell
    {
        // The cell's content; null for filler cells.
        misc::CCountedRef<CWidget> widget;
        // The cell background.
        misc::CCountedRef<CImageWidget> back;
        // The column weight the cell asks for; 0 is a fixed column.
        int32_t flex = 0;
        // The cell's own background surface.
        core::CFixedString88 back_image;
        // The size last given to the cell.
        float width = 0.0f;
        float height = 0.0f;
    };
    using Row = std::vector<CCell>;

    // The factory's table: empty id, layer 0, mask 0.
    CTableWidget();
    CTableWidget(const core::CFixedString& id, uint32_t layer, uint32_t eventMask);
    ~CTableWidget() override;

    // Column widths and row heights from the cells, then the cells are sized and placed.
    void SetSize(float width, float height) override;
    // Fixed columns plus the room the flexible ones need at their shares
    // (plus the scroll's width), by the shown rows' heights.
    CSizeF GetContentSize() const override;
    // Forwards to the parent; a "value_changed" of the table's own scroll moves the rows.
    void OnEvent(std::string_view name, CBaseWidget* sender) override;
    // With selection on, any button selects the rows under the point; then the children.
    bool OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase) override;
    // "table_double_click" for each cell under the point outside the title row; then the children.
    bool OnMouseDoubleClick(CPoint point, uint32_t modifiers, int phase) override;
    // The children first, else the scroll (taken when there is one).
    bool OnMouseWheel(CPoint point, int notches, uint32_t modifiers, int phase) override;
    // "table_template" (its "default_back_image", "lines_image",
    // "default_selection_back", "scroll_template"), then the element's
    // "table_height", "has_title", "enable_selection", "selection_back" and
    // "rows" of "row" of "cell" elements ("back_image", "flex" and the cell's
    // own widget keys and children); then the common widget keys.
    void LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // The visible children (the scroll), then the cells of the shown rows
    // and the grid; a title row is drawn fixed above the clipped body.
    void Render(graphics::CRenderer& renderer) override;

    // ---- added operation
    // Raises "row_selected" to the parent.
    virtual void RaiseChangeEvent();

    // Drops every cell (their widgets and backs are closed), the focus
    // first when there were cells; no rows, no columns, no selection.
    void ClearCells();
    // Appends a row of the "cell" children of the row element.
    void AddRow(const core::CSettingsGroup& row, const core::CSettingsGroup& templates);
    // Selects a row: nothing for a row out of range, the selected row or the
    // title row; the old row's backs return to their own images, the new
    // row's show the selection background, "row_selected" is raised.
    void SelectRow(int32_t row);
    // Positions of the cells: rows stacked from the scroll offset up, the title row fixed at 0.
    void PlaceCells();
    // Shows and sets up the scroll when not all rows are shown, else hides it; then PlaceCells.
    void UpdateScroll();

    // ---- state
    const std::vector<Row>& GetRows() const { return m_Rows; }
    int32_t GetColumns() const { return m_Columns; }
    int32_t GetRowCount() const { return m_RowCount; }
    const std::vector<float>& GetColumnWidths() const { return m_ColumnWidths; }
    const std::vector<float>& GetRowHeights() const { return m_RowHeights; }
    int32_t GetSelected() const { return m_Selected; }
    int32_t GetTableHeight() const { return m_TableHeight; }
    bool HasTitle() const { return m_HasTitle; }
    bool IsSelectionEnabled() const { return m_EnableSelection; }
    const core::CFixedString88& GetDefaultBackImage() const { return m_DefaultBackImage; }
    const core::CFixedString88& GetSelectionBack() const { return m_SelectionBack; }
    // Null without a "scroll_template".
    CScrollWidget* GetScroll() const { return m_Scroll.Get(); }
    const graphics::CSprite& GetGridPiece(int index) const { return m_Grid[size_t(index)]; }

private:
    // The cells' preferred sizes folded into rows and columns.
    struct Measures
    {
        std::vector<float> rowHeights;
        std::vector<float> columnWidths;
        std::vector<int32_t> columnFlex;
        // Sum of the column flexes.
        int64_t flexTotal = 0;
        // Sum of the widths of the columns of flex 0.
        float fixed = 0.0f;
    };
    Measures Measure() const;
    // Rows shown at once: table_height when it lies between 1 and
    // row_count - 1, else all rows.
    int32_t ShownRowCount() const;
    // Sum of the heights of the first count rows.
    float SumRowHeights(int32_t count) const;
    // Whether the point of the table's space is strictly inside the cell's widget.
    static bool CellContains(const CCell& cell, CPoint point);
    // Whether the point lies in the band of a fixed title row, which covers
    // the other rows scrolled up under it: they take no selection or double
    // click there.
    bool IsUnderTitle(size_t row, CPoint point) const;
    // Cuts the 15 grid pieces from the strip (empty pieces without a surface).
    void CutGrid(const core::CFixedString& surface);
    void RenderCell(graphics::CRenderer& renderer, const CCell& cell);
    void RenderGrid(graphics::CRenderer& renderer, bool titleBand);
    void DrawPiece(graphics::CRenderer& renderer, int piece, float x, float y, float width, float height) const;

    std::vector<Row> m_Rows;
    int32_t m_Columns = 0;
    int32_t m_RowCount = 0;
    // Computed by SetSize, one per column and per row.
    std::vector<float> m_ColumnWidths;
    std::vector<float> m_RowHeights;
    core::CFixedString88 m_DefaultBackImage;
    // Rows shown at once (see ShownRowCount); 0 shows all.
    int32_t m_TableHeight = 0;
    misc::CCountedRef<CScrollWidget> m_Scroll;
    bool m_HasTitle = false;
    bool m_EnableSelection = false;
    core::CFixedString88 m_SelectionBack;
    // The selected row, or -1.
    int32_t m_Selected = -1;
    std::array<graphics::CSprite, kGridPieceCount> m_Grid;
    // Deep copies of the "row" elements, kept for the life of the table.
    std::vector<std::unique_ptr<core::CSettingsGroup>> m_RowSettings;
    // The templates group of the last load; not owned, only read while loading.
    const core::CSettingsGroup* m_Templates = nullptr;
};

} // namespace mw::gui
