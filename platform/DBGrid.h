// The data-aware grid of the program: a table view of one dataset on a
// scroll area, one grid column per column object (made from the dataset's
// visible fields) and one grid row per record of the data link's window.
//
// Grid coordinates. Grid column 0 is the indicator column when dgIndicator
// is set (IndicatorOffset 1, else 0); data column i is grid column
// i + IndicatorOffset. Grid row 0 is the title row when dgTitles is set
// (TitleOffset 1); the rows below show the records of the data link's
// window, so a grid never holds more rows than fit on the screen and reads
// the cells of those records only, however long the dataset is. The grid's
// fixed columns (the indicator and any frozen columns after it) do not
// scroll horizontally; LeftCol is the first scrollable column shown.
//
// Vertical scrolling moves the dataset's cursor (the scroll bar spans the
// records by their numbers); horizontal scrolling moves LeftCol.
//
// Drawing. Every visible cell goes through the virtual DrawCell with its
// rectangle (grid lines excluded) and draw state. The base draws titles
// through the title-layout hooks (text and top padding, type-icon and
// sort-marker width, custom font colour), which answer 0 and false here;
// indicator cells with the cursor glyph; data cells through the virtual
// DrawColumnCell on a canvas whose brush and font are preset. Cell
// backgrounds of fixed cells go through DrawCellBackground.
//
// Colours are 0x00BBGGRR values; a value with high byte 0xFF names a system
// colour (clWindow ...), turned into a Qt colour by ToQColor.
//
// Main thread only.
#pragma once

#include "DataSet.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TCustomDBGrid;

#include "ColorTypes.h"

// Draw state of a cell, a combination of these bits.
enum TGridDrawStateFlag : unsigned {
    gdSelected = 1,
    gdFocused = 2,
    gdFixed = 4,
    gdRowSelected = 8,
    gdHotTrack = 16,
    gdPressed = 32,
};
using TGridDrawState = unsigned;

enum TDBGridOption : unsigned {
    dgEditing = 1u << 0,
    dgAlwaysShowEditor = 1u << 1,
    dgTitles = 1u << 2,
    dgIndicator = 1u << 3,
    dgColumnResize = 1u << 4,
    dgColLines = 1u << 5,
    dgRowLines = 1u << 6,
    dgTabs = 1u << 7,
    dgRowSelect = 1u << 8,
    dgAlwaysShowSelection = 1u << 9,
    dgConfirmDelete = 1u << 10,
    dgCancelOnExit = 1u << 11,
    dgMultiSelect = 1u << 12,
    dgTitleClick = 1u << 13,
    dgTitleHotTrack = 1u << 14,
};
using TDBGridOptions = unsigned;

// Options of the grid below the data layer.
enum TGridOption : unsigned {
    goRowSizing = 1u << 0,
    goColSizing = 1u << 1,
};
using TGridOptions = unsigned;

// ---------------------------------------------------------------------------
// Canvas
// ---------------------------------------------------------------------------

// What a drawing hook draws with: a brush colour that fills, a font with
// its colour, and the painter of the paint in progress (none outside a
// paint; measuring works then too).
class TGridCanvas {
public:
    explicit TGridCanvas(const TCustomDBGrid *grid) : Grid(grid) {}

    QPainter *Painter = nullptr;
    TColor BrushColor = 0xFFFFFF;
    QFont Font;
    TColor FontColor = 0;
    // Text is drawn without filling its rectangle.
    bool BrushClear = false;

    void FillRect(const QRect &rect);
    void FillRoundRect(const QRect &rect, int radiusX, int radiusY);
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;
    // Fills rect (unless BrushClear), then writes text at (x, y) (its top
    // left) clipped to rect.
    void TextRect(const QRect &rect, int x, int y, const QString &text);
    // Text in rect with Qt alignment flags; elide cuts it with an ellipsis.
    void DrawText(const QRect &rect, const QString &text, int flags, bool elide = false);
    void Draw(int x, int y, const QImage &image);
    void StretchDraw(const QRect &rect, const QImage &image);

private:
    const TCustomDBGrid *Grid;
};

// ---------------------------------------------------------------------------
// Columns
// ---------------------------------------------------------------------------

class TColumnTitle {
public:
    QString Caption;
    TAlignment Alignment = taLeftJustify;
    QFont Font;
    TColor Color = 0;
};

// One grid column: the field it shows and how.
class TColumn {
public:
    explicit TColumn(TCustomDBGrid *grid) : Grid(grid) {}
    TCustomDBGrid *Grid;
    TField *Field = nullptr;
    QString FieldName;
    int Width = 64;
    bool Visible = true;
    TAlignment Alignment = taLeftJustify;
    TColumnTitle Title;
    QStringList PickList;
    // Nesting of object-view columns; 0 for plain fields.
    int Depth = 0;
    bool Showing() const { return Visible; }
    int Index() const;
};

// ---------------------------------------------------------------------------
// Selected rows
// ---------------------------------------------------------------------------

// The bookmarks of the records selected in a multi-select grid, kept in the
// dataset's bookmark order.
class TBookmarkList {
public:
    explicit TBookmarkList(TCustomDBGrid *grid) : Grid(grid) {}
    int Count() const { return int(Items.size()); }
    const TBookmark &Item(int index) const { return Items[std::size_t(index)]; }
    // Whether the bookmark is in the list; index is where it is or belongs.
    bool Find(const TBookmark &bookmark, int &index) const;
    bool Contains(const TBookmark &bookmark) const;
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool value);
    void Clear();

private:
    TCustomDBGrid *Grid;
    std::vector<TBookmark> Items;
};

// ---------------------------------------------------------------------------
// The in-place editor
// ---------------------------------------------------------------------------

class TInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TCustomDBGrid *grid);
    TCustomDBGrid *Grid() const { return FGrid; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TCustomDBGrid *FGrid;
};

// ---------------------------------------------------------------------------
// The grid
// ---------------------------------------------------------------------------

// Hands the grid what its dataset does.
class TGridDataLink : public TDataLink {
public:
    explicit TGridDataLink(TCustomDBGrid *grid) : Grid(grid) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void RecordChanged(TField *field) override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void UpdateData() override;

private:
    TCustomDBGrid *Grid;
};

using TDrawColumnCellEvent =
    std::function<void(TCustomDBGrid *sender, const QRect &rect, int dataCol, TColumn *column, TGridDrawState state)>;
using TDBGridClickEvent = std::function<void(TColumn *column)>;

class TCustomDBGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TCustomDBGrid(QWidget *parent = nullptr);
    ~TCustomDBGrid() override;

    // --- Data -------------------------------------------------------------------
    TDataSet *DataSet() const { return FDataLink->DataSet(); }
    void SetDataSet(TDataSet *dataSet);
    TGridDataLink *DataLink() const { return FDataLink.get(); }

    TDBGridOptions Options() const { return FOptions; }
    void SetOptions(TDBGridOptions value);
    TGridOptions GridOptions() const { return FGridOptions; }
    void SetGridOptions(TGridOptions value) { FGridOptions = value; }

    // --- Columns and rows ---------------------------------------------------------
    int ColumnCount() const { return int(FColumns.size()); }
    TColumn *Column(int index) const;
    // Moves a data column; ColumnMoved follows.
    void MoveColumn(int fromIndex, int toIndex);
    int IndicatorOffset() const { return (FOptions & dgIndicator) ? 1 : 0; }
    virtual int TitleOffset() const { return (FOptions & dgTitles) ? 1 : 0; }
    int ColCount() const { return int(FColWidths.size()); }
    int RowCount() const { return int(FRowHeights.size()); }
    // Fixed columns of the grid, the indicator included.
    int GridFixedCols() const { return FFixedCols; }
    void SetGridFixedCols(int value);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int value);
    bool TabStops(int col) const;
    void SetTabStops(int col, bool value);

    // --- Position -------------------------------------------------------------------
    int Col() const { return FCol; }
    void SetCol(int value);
    int Row() const;
    // Moves the dataset so that the record of grid row value is current.
    void SetRow(int value);
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int value);
    int TopRow() const { return TitleOffset(); }
    // Scrollable columns fully shown from LeftCol; data rows fully shown.
    int VisibleColCount() const;
    int VisibleRowCount() const;
    // Width of the scrollable area: the client width less the fixed columns.
    int ScrollableWidth() const;
    // The cell in viewport coordinates, grid lines excluded; empty when the
    // cell is not shown.
    QRect CellRect(int col, int row) const;
    // The cell under a viewport point; (-1, -1) outside the cells.
    QPoint MouseCoord(const QPoint &point) const;
    // The title rectangle of a column at a title row: the cell rectangle of
    // its title; a frozen column left of the first scrollable column that
    // is on screen keeps its own position.
    virtual QRect CalcTitleRect(TColumn *column, int row);

    // --- Selection and editing ----------------------------------------------------
    TBookmarkList &SelectedRows() { return FSelectedRows; }
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool value);
    TInplaceEdit *InplaceEditor() const { return FInplaceEdit; }
    void ShowEditor(const QString &startText = QString(), bool replaceText = false);
    void HideEditor();
    // The editor's text goes into the field of the current cell.
    void UpdateEditorData();
    // The grid or its editor has the keyboard focus.
    bool GridFocused() const;

    // --- Look ----------------------------------------------------------------------
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor value);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);
    QFont TitleFont() const { return FTitleFont; }
    void SetTitleFont(const QFont &value);
    TColor TitleFontColor() const { return FTitleFontColor; }
    void SetTitleFontColor(TColor value) { FTitleFontColor = value; viewport()->update(); }
    // The colour of the lines between cells; by default derived from Color.
    TColor GridLineColor() const;
    // Lines between fixed cells.
    TColor FixedLineColor() const;
    // The grid's class takes the program's own grid rules (dark colours
    // derived from Color, frozen title rectangles, title font colour).
    bool OwnGridClass() const;
    // Color is an RGB value below 0x404040.
    bool HasDarkColor() const;
    void SetGridLineColor(TColor value) { FGridLineColor = value; viewport()->update(); }
    bool UseRightToLeftAlignment() const { return layoutDirection() == Qt::RightToLeft; }
    TGridCanvas &Canvas() { return FCanvas; }
    virtual QColor ToQColor(TColor color) const;
    // Pixels per inch the grid is drawn at; ChangeScale changes it.
    int CurrentPPI() const { return FCurrentPPI; }
    // n pixels at 96 pixels per inch at the current pixels per inch.
    int ScaleValue(int n) const;

    // --- Painting control --------------------------------------------------------
    void BeginUpdate() { ++FUpdateLock; }
    void EndUpdate();
    int UpdateLock() const { return FUpdateLock; }
    void InvalidateCell(int col, int row);
    void InvalidateRow(int row);
    void InvalidateCol(int col);
    void InvalidateTitles();
    void InvalidateGrid() { viewport()->update(); }
    // Applies a DPI change of factor m / d.
    virtual void ChangeScale(int m, int d);

    // Writes text into rect at offsets (dx, dy) with the alignment, filling
    // rect with the canvas brush and clipping the text to it.
    static void WriteText(TGridCanvas &canvas, const QRect &rect, int dx, int dy, const QString &text,
                          TAlignment alignment, bool rightToLeft);

    // --- Scroll actions ----------------------------------------------------------
    void ScrollRows(int distance);
    void ScrollToFirst();
    void ScrollToLast();

    // Kept for hosts that show result-set datasets; the grid only holds it.
    bool PreventCCDatasetFrequentlyRepaint = false;

    TDrawColumnCellEvent OnDrawColumnCell;
    TDBGridClickEvent OnTitleClick;
    TDBGridClickEvent OnCellClick;
    std::function<void()> OnColEnter;

protected:
    friend class TGridDataLink;
    friend class TInplaceEdit;

    // The width a column of the layout starts with: room for its field's
    // display width in digits and for its title.
    virtual int DefaultColumnWidth(TColumn *column);

    // --- Drawing hooks -------------------------------------------------------------
    virtual void DrawCell(int col, int row, const QRect &rect, TGridDrawState state);
    // Data coordinates: col - IndicatorOffset, row - TitleOffset.
    virtual void DrawCellBackground(const QRect &rect, TColor color, TGridDrawState state, int dataCol, int dataRow);
    virtual void DrawColumnCell(const QRect &rect, int dataCol, TColumn *column, TGridDrawState state);
    void DefaultDrawColumnCell(const QRect &rect, int dataCol, TColumn *column, TGridDrawState state);
    // The title caption with the title-layout hooks.
    void DrawTitleCaption(int col, int row, const QRect &rect, TGridDrawState state);
    void DrawIndicator(const QRect &rect, int row);
    virtual int ObtainTitleMargin(TColumn *column, int row) { return 0; }
    virtual int ObtainTitleTopOffset(TColumn *column, int row) { return 0; }
    virtual int ObtainTitleLeftIndent(TColumn *column, int row) { return 0; }
    virtual int ObtainTitleRightIndent(TColumn *column, int row) { return 0; }
    virtual bool ObtainCustomTitleFontColor(TColumn *column, int row, TColor &color) { return false; }
    virtual bool IsCellHighlighted(int dataCol, int dataRow, const QString &value, TGridDrawState state);

    // --- Notifications -------------------------------------------------------------
    virtual void LayoutChanged();
    virtual void SetColumnAttributes();
    virtual void TopLeftChanged();
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void ColumnMoved(int fromIndex, int toIndex);
    virtual void CellClick(TColumn *column);
    virtual void TitleClick(TColumn *column);
    virtual void ColEnter();
    virtual void LinkActive(bool value);
    virtual void DataChanged();
    virtual void Scroll(int distance);
    virtual void RecordChanged(TField *field);
    virtual void EditingChanged();

    // --- Editing hooks ---------------------------------------------------------------
    virtual TInplaceEdit *CreateEditor();
    // The editor has been placed on the current cell and is about to show.
    virtual void EditorPlaced() {}
    // The entries the editor of a column's cells drops down; the column's
    // pick list here.
    virtual QStringList EditorPickList(TColumn *column) const;
    virtual bool CanEditShow();
    virtual QString GetEditText(int col, int row);
    virtual void SetEditText(int col, int row, const QString &value);
    // Whether Tab and Shift+Tab move between the cells instead of moving the
    // focus on to the next control.
    virtual bool WantsTabKey() const { return FOptions & dgTabs; }

    // --- Qt ------------------------------------------------------------------------------
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;

    // The grid's own re-layout: columns from the fields, counts, widths,
    // then SetColumnAttributes, rows and scroll bars.
    void InternalLayout();
    void UpdateRowCount();
    void UpdateScrollBars();
    // The horizontal position that keeps Col on screen.
    void ClampInView();
    int MaxLeftCol() const;
    // The data link's active record is the buffer row's record while fn
    // runs; Row stays the current row meanwhile.
    void WithBufferRow(int bufferRow, const std::function<void()> &fn);

protected:
    // A vertical scroll-bar action (QAbstractSlider::SliderAction).
    virtual void onVerticalAction(int action);

private:
    void onHorizontalAction(int action);
    int columnX(int col) const; // left edge in viewport coordinates, -1 hidden
    void paintGridLines(QPainter &painter, int gridRight, int gridBottom);

    std::unique_ptr<TGridDataLink> FDataLink;
    TDBGridOptions FOptions;
    TGridOptions FGridOptions = 0;
    std::vector<std::unique_ptr<TColumn>> FColumns;
    std::vector<int> FColWidths;
    std::vector<int> FRowHeights;
    std::vector<bool> FTabStops;
    int FFixedCols = 0;
    int FDefaultRowHeight = 24;
    int FCol = 0;
    int FLeftCol = 0;
    bool FEditorMode = false;
    QPointer<TInplaceEdit> FInplaceEdit;
    TBookmarkList FSelectedRows;
    TColor FColor;
    TColor FFixedColor;
    TColor FFontColor;
    TColor FTitleFontColor;
    TColor FGridLineColor;
    QFont FTitleFont;
    TGridCanvas FCanvas;
    int FCurrentPPI = 96;
    int FUpdateLock = 0;
    bool FLayingOut = false;
    // Mouse sizing of a column (grid column) or a row (grid row).
    int FSizingCol = -1;
    int FSizingRow = -1;
    int FSizingStart = 0;
    int FSizingOrigin = 0;
    int FPressedTitle = -1;
    // Row while the data link shows another buffer row; -1 otherwise.
    int FRowWhileSwitched = -1;
};
