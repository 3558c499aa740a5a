// TZelmoraGrid: the program's grid for tabular data. It shows one dataset,
// normally a TCCDataset, one grid column per field and one grid row per
// record, on top of the program's data-aware grid (DBGrid.h), and adds
// frozen columns, row shading, a title row with field-type and comment
// lines, sort and sorting-popup buttons, cell colours by record and cell
// state, and its own cell painting (NULL-like markers, grouped numbers,
// reformatted dates, check boxes, pictures).
//
// Sizes named "scaled n" are n pixels at 96 pixels per inch at the grid's
// current pixels per inch (ScaleValue). Colours are 0x00BBGGRR values.
//
// Main thread only.
#pragma once

#include "CCDataset.h"
#include "DBGrid.h"
#include "ThemeColors.h"
#include "ZelmoraInplaceEdit.h"
#include "ZelmoraOptions.h" // TGridRowShadingStyle

#include <QHash>
#include <QImage>
#include <QListWidget>
#include <QPoint>
#include <QTimer>

class QMimeData;
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QMenu;
class TZelmoraGrid;

enum THighlightMode { hmCell, hmRow, hmNone };
enum THighlightFindMode {
    hlNone,
    hlColumnWithCaseSensitive,
    hlColumnWithCaseInSensitive,
    hlDataWithCaseSensitive,
    hlDataWithCaseInSensitive,
    hlDataWithColumn
};
enum TGridHeaderInfo { ghiFieldTypeIcon, ghiFieldTypeString, ghiComment, ghiCustomControl };
// A set of TGridHeaderInfo: bit (1 << info).
using TGridHeaderInfos = unsigned;
inline constexpr TGridHeaderInfos HeaderInfoBit(TGridHeaderInfo info) { return 1u << unsigned(info); }
enum TSortMarker { smNone, smDown, smUp, smFilter, smFilterDown, smFilterUp };
enum TCustomCellProperty { cpBackgroundColor, cpTextColor, cpTextBold };
// The button that the current cell of a column offers: cbsAuto none of its
// own (a pick list drops down from the editor), cbsEllipsis a "..." button
// at the cell's right edge that fires OnEditButtonClick, cbsNone nothing.
enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };

// The codes of vertical scrolling, in the order of the system's scroll bar.
enum TGridScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scThumbPosition, scThumbTrack, scTop, scBottom };

// Left grid column, top record number, right grid column, bottom record
// number; -1 is unset.
using TSelectedCellsCoordinate = std::array<qint32, 4>;

// Field Tag bits that steer painting and editing.
inline constexpr int FieldTagStateImage = 1;
inline constexpr int FieldTagMasked = 2;
inline constexpr int FieldTagCustomDrawn = 4;

// The font parameters of a cell are the canvas's Font and FontColor.
using TGetBtnParamsEvent = std::function<void(TZelmoraGrid *sender, TField *field, TGridCanvas &font,
                                              TColor &background, TSortMarker &sortMarker, bool isDown)>;
using TGetCellParamsEvent =
    std::function<void(TZelmoraGrid *sender, TField *field, TGridCanvas &font, TColor &background, bool highlight)>;
using TGetCellPropsEvent =
    std::function<void(TZelmoraGrid *sender, TField *field, TGridCanvas &font, TColor &background)>;
using TDoActionOnClickEvent = std::function<void(int aCol, int aRow)>;
using TGetStateImageEvent = std::function<void(TZelmoraGrid *sender, TField *field, TMemoryStream &stateImage)>;
using TCUAfterDatasetDoneEvent = std::function<void(bool success, bool usedDataset)>;
using TCUAfterDatasetDoneRef = std::function<void(bool success, bool usedDataset)>;
using TUpdateStatusBar = std::function<void(const QString &updateMessage)>;
// The end of a save started with CloseAfterFinish: closeDecision says whether
// the owner may close its window now.
using TCUCloseEvent = std::function<void(bool closeDecision)>;
using TObtainStatementAtIndex = std::function<QString(int rowIndex)>;
using TObtainCopyStringAtIndex = std::function<QString(int columnIndex, int rowIndex)>;
using TObtainBatchStatement = std::function<QString(const QList<int> &rows)>;
using TObtainCustomTitleFontColor = std::function<bool(TColumn *col, int aRow, TColor &aFontColor)>;
using TObtainCustomTitleHints = std::function<bool(TColumn *col, QString &hints)>;
using TObtainCustomHeaderFieldType = std::function<QString(TColumn *col)>;
using TObtainCustomHeaderControl = std::function<QWidget *(TColumn *col)>;
using TObtainCustomHeaderControlMinWidth = std::function<int(TColumn *col)>;
using TObtainCustomCellPropertyValue = std::function<QVariant(int aCol, int aRow, TCustomCellProperty aProperty)>;
using TObtainCustomCellHints = std::function<bool(TColumn *col, int aRow, QString &hints)>;
using TCanEditShow = std::function<bool(TZelmoraGrid *sender, TField *field)>;
using TObtainFieldIsSelection = std::function<bool(TZelmoraGrid *sender, TField *field)>;
using TObtainLogicallyFocused = std::function<bool(TZelmoraGrid *sender)>;

// The pick-list search list of the grid: a popup that never takes the
// keyboard from the editor it serves.
class TZelmoraPopupListbox : public QListWidget {
    Q_OBJECT
public:
    explicit TZelmoraPopupListbox(QWidget *parent = nullptr);
    bool IntegralHeight = false;
    TZelmoraInplaceEdit *InplaceEdit = nullptr;

protected:
    // A release inside the list takes the item; outside it only closes.
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class TZelmoraGrid : public TCustomDBGrid {
    Q_OBJECT
    // Read and written by name by the theme code and the scroll-bar hooks.
    Q_PROPERTY(uint Color READ Color WRITE SetColor)
    Q_PROPERTY(uint FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(uint Color1 MEMBER Color1)
    Q_PROPERTY(uint Color2 MEMBER Color2)
    Q_PROPERTY(uint Color3 MEMBER Color3)
    Q_PROPERTY(uint EditColor MEMBER EditColor)
    Q_PROPERTY(uint FindHighlightColor MEMBER FindHighlightColor)
    Q_PROPERTY(uint NullFontColor MEMBER NullFontColor)
    Q_PROPERTY(uint CachedUpdateDeleteColor MEMBER CachedUpdateDeleteColor)
    Q_PROPERTY(uint CachedUpdateDeleteFontColor MEMBER CachedUpdateDeleteFontColor)
    Q_PROPERTY(bool HeaderBoldTitle MEMBER HeaderBoldTitle)
    Q_PROPERTY(bool DarkTheme READ DarkTheme)
    Q_PROPERTY(bool ScrollBarHighlightOn READ ScrollBarHighlightOn WRITE SetScrollBarHighlightOn)
    Q_PROPERTY(QString ScrollBarHighlightColorsListStr READ ScrollBarHighlightColorsListStr)
    Q_PROPERTY(bool ScrollBarHighlightNeedRepaint MEMBER ScrollBarHighlightNeedRepaint)

public:
    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit TZelmoraGrid(QWidget *owner = nullptr);
    ~TZelmoraGrid() override;

    // --- Published ----------------------------------------------------------------
    TColor Color1 = clWindow;
    TColor Color2 = clWindow;
    TColor Color3 = clWindow;
    TColor EditColor = clWindow;
    int FixedCols() const;
    void SetFixedCols(int value);
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int value);
    bool AllowRowResize = false;
    bool ShowNull = true;
    bool ShowImage = false;
    TGridRowShadingStyle RowShading = grsNone;
    bool AutoFillPickList = true;
    bool HeaderBoldTitle = false;
    // The grid font; setting it also copies its size into the default font.
    void SetFont(const QFont &value);
    const QList<TColumn *> &SelectedCols() const { return FSelectedCols; }
    TInplaceEdit *InplaceEditorW() const { return InplaceEditor(); }
    TGetBtnParamsEvent OnGetBtnParams;
    TGetCellParamsEvent OnGetCellParams;
    TGetCellPropsEvent OnGetCellProps;
    TObtainStatementAtIndex OnObtainInsertStatment;
    TObtainStatementAtIndex OnObtainUpdateStatment;
    TObtainBatchStatement OnObtainInsertBatchStatement;
    TObtainCopyStringAtIndex OnObtainCopyStringForStringBlob;
    TObtainCustomTitleFontColor OnObtainCustomTitleFontColor;
    TObtainCustomTitleHints OnObtainCustomTitleHints;
    TObtainCustomCellHints OnObtainCustomCellHints;
    TObtainCustomHeaderFieldType OnObtainCustomHeaderFieldType;
    TObtainCustomHeaderControl OnObtainCustomHeaderControl;
    TObtainCustomHeaderControlMinWidth OnObtainCustomHeaderControlMinWidth;
    TObtainCustomCellPropertyValue OnObtainCustomCellPropertyValue;
    TCanEditShow OnCanEditShow;
    TObtainFieldIsSelection OnObtainFieldIsSelection;
    TObtainLogicallyFocused OnObtainLogicallyFocused;
    bool ScrollBarHighlightOn() const { return FScrollBarHighlightOn; }
    void SetScrollBarHighlightOn(bool value);
    QString ScrollBarHighlightColorsListStr() const { return FScrollBarHighlightColorsListStr; }
    bool ScrollBarHighlightNeedRepaint = false;
    QString ColResizeKey = QStringLiteral("dummyColResizeKey");

    // --- Public ---------------------------------------------------------------------
    TSelectedCellsCoordinate SelectedCellsCoordinate{-1, -1, -1, -1};
    int TitleOffset() const override;
    bool ShowMemo = false;
    QString IntegerFormat, FloatFormat, DateFormat, TimeFormat, DateTimeFormat;
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    bool ShowThousandsSeparator = false;
    TNotifyEvent OnEditingChanged;
    bool HighlightOn = false;
    THighlightMode HighlightMode = hmNone;
    bool FixedHighlightOn = true;
    TZelmoraPopupListbox *SearchListbox() const { return FSearchListbox; }
    bool TabStopInCell = true;
    bool TransparentImage = false;
    QHash<int, TColor> ValueTypeColorsMap; // key: a TCMDatasetValueType
    QHash<int, TColor> ColumnColorsMap;    // key: root column index + 1
    QList<std::pair<int, TColor>> ScrollBarHighlightColorsList;
    TDoActionOnClickEvent DoActionOnClick;
    QString FindString;
    QString FindStringIgnoreValue;
    QString FindInColumn;
    bool HighlightFind = false;
    THighlightFindMode HighlightFindMode = hlNone;
    TGetStateImageEvent OnGetStateImage;
    bool SortingPopup = false;
    int SortingPopupColumn = -1;
    QPoint SortingPopupPoint{-1, -1};
    TNotifyEvent OnSortingPopupClick;
    bool AllowMouseDrag = false;
    TNotifyEvent CUDisableUIEvent, CUEnableUIEvent;
    TCUCloseEvent CUCloseEvent;
    TCUAfterDatasetDoneEvent CUAfterDatasetDoneEvent;
    TCUAfterDatasetDoneRef CUAfterDatasetDoneRef;
    bool CUClosing = false;
    bool CUForceClose = false;
    void SetCUForceClose(bool value);
    bool CUUIDisabled = false;
    TUpdateStatusBar UpdateStatusBar;
    std::function<qint64()> ObtainCurrentPageForStatusBar;
    TNotifyEvent InplaceEditExit;
    // Color is an RGB value from 0 to 0x40403F.
    bool DarkTheme() const;
    TColor HighlightColor = clHighlight;
    TColor HighlightFontColor = clHighlightText;
    TColor FindHighlightColor = 0xC8FFFF;
    TColor NullFontColor = 0xD0BCB4;
    TColor CachedUpdateDeleteColor = 0xEEEEEE;
    TColor CachedUpdateDeleteFontColor = 0xD3D3D3;
    bool RowHighlight = false;
    bool ShowSelectionIndicator = true;
    QString NullDisplayStr;
    bool ClickBlankAreaToFocus = false;
    bool EnableAddRow = true;
    TDBGridClickEvent OnColSelect;
    TNotifyEvent OnColResize;
    // A column was moved (by a title drag or in code), in data indexes.
    std::function<void(int fromIndex, int toIndex)> OnColumnMoved;
    TNotifyEvent OnHScroll;
    TGridHeaderInfos HeaderInfos() const { return FHeaderInfos; }
    void SetHeaderInfos(TGridHeaderInfos value);
    bool HasHeaderInfo(TGridHeaderInfo info) const { return FHeaderInfos & HeaderInfoBit(info); }
    int HeaderCustomControlHeight() const { return FHeaderCustomControlHeight; }
    void SetHeaderCustomControlHeight(int value);
    QWidget *HeaderPopupMenu = nullptr;
    QWidget *IndicatorPopupMenu = nullptr;
    int RowTopPadding = 2;
    int PopupFreezedCol = 0;
    bool EnableZoom = false;
    double DefaultZoomRatio = 1.0;
    double ZoomRatio = 1.0;
    TNotifyEvent OnZoomRatioChange;
    // A column keeps its button style while the grid shows its field, also
    // when the columns are laid out again; a new result starts without.
    TColumnButtonStyle ColumnButtonStyle(const TColumn *column) const;
    void SetColumnButtonStyle(const TColumn *column, TColumnButtonStyle style);
    // The ellipsis button of the current cell; empty when it shows none.
    QRect EditButtonRect() const;
    // A click on the current cell's ellipsis button.
    TNotifyEvent OnEditButtonClick;
    // A double click anywhere but on a title border.
    TNotifyEvent OnDblClick;

    // --- Operations --------------------------------------------------------------------
    // Moves the current column right behind the frozen ones and freezes it.
    void FreezeSelectedCol();
    void UnFreezeCol();
    void ScrollToColumn(int aIndex);
    QRect CurrentRect() const { return CellRect(Col(), Row()); }
    void ResetSortingPopup();
    void UpdateHeaderCustomControl(int index);
    void UpdateHeaderCustomControls();
    // The best width in pixels of data column aIndex.
    int CalcColWidth(int aIndex);
    // What a column's title needs: the caption with its icons, margins and
    // header lines.
    int TitleWidth(TColumn *column);
    // The widest date or time value a cell of the field shows; empty for a
    // field of another kind.
    QString DateTimeSampleText(TField *field);
    // Fits data column aIndex to its best width, or every selected column
    // when aIndex is one of them; a best width of 0 keeps the width.
    void FitColumnWidths(int aIndex);
    // One column step left or right, as the horizontal scroll bar's arrows.
    void ScrollColumnStep(bool right);
    void TriggerUpdateStatusBar();
    // --- Selection (ZelmoraGridInput.cpp) ------------------------------------------
    // Adds the columns from the anchor column to Col to the column selection.
    void SelectCol();
    // Marks the rows from the anchor record to the current record.
    void SelectFT();
    void SelectAll();
    void UpdateSelectedCellsCoordinate();
    void ResetCellRectangle() { SelectedCellsCoordinate = {-1, -1, -1, -1}; }
    void ResetMouseDrag();
    // The anchor of Shift gestures: grid column and record number.
    QPoint SelectionAnchor() const { return {FOldColNo, FOldRecNo}; }
    // Asked before Esc discards two or more modified records; the default
    // asks the user.
    std::function<bool()> ConfirmDiscardChanges;
    // Clears selected columns, the cell rectangle and, when more than one,
    // the selected rows; then reports the selection.
    void ClearSelection();

    // --- Zoom (ZelmoraGridStatus.cpp) ----------------------------------------------------
    static constexpr std::array<double, 8> ZoomSteps{0.5, 0.75, 0.9, 1.0, 1.1, 1.25, 1.5, 2.0};
    void SetZoomRatio(double aRatio);
    // One step up or down in ZoomSteps; a ratio between two steps goes to
    // the neighbouring step in that direction.
    void SetZoomRatio(bool aNextZoomStep);

    // --- Saving cached updates (ZelmoraGridStatus.cpp) --------------------------------
    // True when a save must run; the owner's controls are then disabled.
    bool DisableUIBeforeCUDatasetThreadStart();
    bool CUSaveDataset(bool closeAfterFinish);
    bool CUDeleteRecordsInDataset(bool closeAfterFinish);
    // The owner calls this on the main thread when its save thread ends.
    void DatasetPostAllDoneHandler(bool success);
    void CUDisableUI();
    void CUEnableUI();
    // Fires the continuation: the event, else the closure.
    void CUAfterDatasetDone(bool success, bool usedDataset);

    // --- Editing gates and scrolling (ZelmoraGridGates.cpp) ---------------------------
    // A vertical scroll with its posting rules: a thumb drag holds back the
    // posting of cached updates; the release of the thumb posts them for a
    // root set whose current row is not being edited. Line and page
    // scrolling never post.
    void VScrollMessage(TGridScrollCode code);
    // Whether the current cell may be edited in place.
    bool CanEditModify();
    // Right-click menus: the title's, the indicator's; false when the
    // point has neither.
    bool ShowContextMenuAt(const QPoint &viewportPoint);
    // For a host that takes the grid's right-clicks: the title's or the
    // indicator's menu under the mouse, else the host's cell menu.
    void PopupMenuAtCursor(QMenu *cellMenu);

    // --- Multi-cell editing (ZelmoraGridMultiEdit.cpp) ---------------------------------
    // Checks never touch the core library; writes go in as cached updates.
    bool ValidCharsForCUMultiEditFields(QChar key, bool checkSelectedFieldBlobType);
    bool ValidCharsForCUMultiEditFields(const QString &str, bool checkSelectedFieldBlobType);
    bool AllowSetValueForCUMultiEditField(TField *field, const QString &inputStr);
    bool AllowSetValueForCUMultiEditFields(const QString &value, bool checkSelectedFieldBlobType);
    bool ValidCharsAndAllowSetValueForCUMultiEditFields(const QString &value, bool checkSelectedFieldBlobType);
    bool AllowSetBlobForCUMultiEditFields();
    void UpdateSelectedCellsForCUMultiEdit(const QString &value, bool useActiveBufferData,
                                           bool skipCurrentEditingCell);
    // Writes one value with its value type into every cell multi-cell
    // editing would write: a document's value pasted with the kind it was
    // copied with.
    void UpdateSelectedCellsWithValueType(const QString &value, libkorInterface::TCMDatasetValueType type);
    void RestoreSelectedCellsForCUMultiEdit();
    bool IsSelectedCellsChanged();

    // The editor's kill-focus handler: InplaceEditExit, and a repaint for
    // row highlighting.
    void InplaceEditKillFocus(QObject *editor);
    // After an edit or a cancel: the host hears of it, the column repaints.
    void NotifyEditingChanged();
    // Esc in the in-place editor, after the editor closed and the record's
    // edit was cancelled: what was typed into the cells goes too.
    void EditorEscaped();
    // Fills the search list with the pick-list values holding the editor's
    // text and completes the text with the first value starting with it.
    void UpdatePickListSearch(bool complete);

    // --- Copying (ZelmoraGridCopy.cpp) ------------------------------------------------
    // The name of the grid's private clipboard format.
    static QString GridClipboardFormat();
    // The private clipboard block of lines of values: line count, value
    // count of the last line, then each value as byte length and UTF-16LE.
    // A value marked in nulls (same shape as lines, may be empty) is NULL
    // and is written as the text "(NULL)".
    static QByteArray GridCopyBlock(const QList<QStringList> &lines, const QList<QList<bool>> &nulls = {});
    // The block's companion format: one byte per value of the block, in the
    // block's order, 1 for NULL. With it a pasted "(NULL)" that was a text
    // stays a text; a block without it reads every "(NULL)" as NULL.
    static QString GridClipboardNullsFormat();
    static QByteArray GridCopyNullMarks(const QList<QStringList> &lines, const QList<QList<bool>> &nulls);
    // The second companion of a copy from documents: one byte per value of
    // the block, in the block's order, the value type the cell had
    // (TCMDatasetValueType), or GridCopyAbsentKind for a field the document
    // does not have. A paste into documents gives each value that type back.
    static QString GridClipboardKindsFormat();
    static constexpr quint8 GridCopyAbsentKind = 0xFF;
    // Puts the block, its NULL marks, the value kinds (when there are any:
    // one list of bytes per line) and the text on the mime data.
    static void SetGridCopyMimeData(QMimeData &mime, const QList<QStringList> &lines,
                                    const QList<QList<bool>> &nulls, const QString &text,
                                    const QList<QByteArray> &kinds = {});
    // The cells of a private block, row after row; nullopt is NULL. Kinds
    // holds one byte per cell, in the same order, or nothing.
    struct TGridCopyBlockCells {
        qint32 Rows = 0;
        qint32 Columns = 0;
        QList<QList<std::optional<QString>>> Cells;
        QByteArray Kinds;
    };
    // Reads a private block after checking its counts and every length
    // (even, inside the block; 0 or less is an empty value); false for a
    // malformed block. nullMarks and kinds are the companion formats, empty
    // when the clipboard has none; companions of the wrong size are not
    // used.
    static bool ReadGridCopyBlock(const QByteArray &block, TGridCopyBlockCells &cells,
                                  const QByteArray &nullMarks = {}, const QByteArray &kinds = {});
    void Copy(bool copyData, bool copyFieldName, bool copyBlobFieldAsConstant);
    void CUCopy(bool copyData, bool copyFieldName, bool copyBlobFieldAsConstant);
    // After a walk over the records: back to the bookmark, in the same
    // visible grid row it had (row and rowCount noted before the walk).
    void RestoreRecordRow(const TBookmark &bookmark, int row, int rowCount);
    // Appends the selection to records as delimited lines: a line of field
    // names, then one line per selected record; each value stands between
    // fieldEnclosed as it is (never escaped), NULL as empty text. The
    // current cell alone gives nothing.
    void GetData(QStringList &records, const QString &fieldEnclosed, const QString &fieldDel, bool copyData,
                 bool copyFieldName, bool copyBlobFieldAsConstant);
    // The statements of the selected rows, as the owner's events write
    // them, on the clipboard; hForm belongs to the owner and is not used
    // here. Without a result-set dataset or the event nothing changes.
    void CopyAsInsertStatement(void *hForm = nullptr);
    void CopyAsUpdateStatement(void *hForm = nullptr);
    void CopyAsInsertBatchStatement(void *hForm = nullptr);
    // The 0-based rows a statement copy asks for; single is set when there
    // is no selection (or no record) and the one row is the current or the
    // new one.
    QList<int> StatementRowIndexes(bool &single);
    void CopyAsTabSeparatedValuesWithData() { Copy(true, false, true); }
    void CopyAsTabSeparatedValuesWithFieldName() { Copy(false, true, true); }
    void CopyAsTabSeparatedValuesWithFieldNameAndData() { Copy(true, true, true); }
    int FirstScrollableColumn() const;
    int LastVisibleColumn() const;

    // --- Colours and title support ------------------------------------------------------
    // The background of the cell of record rn (1-based) and field fn.
    TColor GetCellBackgroundColor(int rn, int fn);
    void ObtainCellParams(TField *field, TGridCanvas &font, TColor &background, bool highlight);
    void MarkFixedCellSelected(int dataCol, int dataRow, TGridDrawState &state);
    QRect SortingPopupButtonRect(int gridCol) const;
    int TitleTextAreaHeight() const;
    int RecNoOfBufferRow(int bufferRow);
    TBookmark BookmarkOfBufferRow(int bufferRow);
    // The current record is in the selected-rows list.
    bool IsCurrentRowSelected();
    // Title and cell icons, loaded on first use (index 0 .. 11).
    QImage &GetCachedIconImage(int index);
    void FreeCachedIconImages();
    // The grid, its editor or the host's logical focus.
    bool LogicallyFocused();
    // The grid column whose title is under the mouse, or -1.
    int MouseOverTitleColumn() const { return FMouseOverTitleColumn; }

    QColor ToQColor(TColor color) const override;
    void ChangeScale(int m, int d) override;

protected:
    void DrawCell(int col, int row, const QRect &rect, TGridDrawState state) override;
    void DrawCellBackground(const QRect &rect, TColor color, TGridDrawState state, int dataCol,
                            int dataRow) override;
    void DrawColumnCell(const QRect &rect, int dataCol, TColumn *column, TGridDrawState state) override;
    // Room for the field's usual value, a whole date or time, and the title.
    int DefaultColumnWidth(TColumn *column) override;
    int ObtainTitleMargin(TColumn *column, int row) override;
    int ObtainTitleTopOffset(TColumn *column, int row) override;
    int ObtainTitleLeftIndent(TColumn *column, int row) override;
    int ObtainTitleRightIndent(TColumn *column, int row) override;
    bool ObtainCustomTitleFontColor(TColumn *column, int row, TColor &color) override;
    bool IsCellHighlighted(int dataCol, int dataRow, const QString &value, TGridDrawState state) override;
    void LayoutChanged() override;
    void SetColumnAttributes() override;
    void TopLeftChanged() override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    bool CanEditShow() override;
    // A column with its own ellipsis button drops no list.
    QStringList EditorPickList(TColumn *column) const override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void onVerticalAction(int action) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    TInplaceEdit *CreateEditor() override;
    void EditorPlaced() override;
    void SetEditText(int col, int row, const QString &value) override;
    bool WantsTabKey() const override;
    void ShowEditedColourInEditor(TZelmoraInplaceEdit *editor);
    void ColumnMoved(int fromIndex, int toIndex) override;
    void LinkActive(bool value) override;
    void leaveEvent(QEvent *event) override;
    void GridMouseLeave();

private:
    // Title drawing.
    TSortMarker titleSortMarker(TColumn *column, bool isDown);
    bool sortingPopupShows(int gridCol, TSortMarker marker) const;
    void drawIndicatorStrip(const QRect &rect, int row, bool focused);
    void drawTypeIcon(TColumn *column, const QRect &titleRect, TGridDrawState state);
    void drawFieldTypeLine(TColumn *column, const QRect &titleRect, TGridDrawState state);
    void drawCommentLine(TColumn *column, const QRect &titleRect, TGridDrawState state);
    void drawTitleSelectionBar(int gridCol, TColumn *column, const QRect &titleRect, bool focused);
    void drawTitleButton(int gridCol, const QRect &rect, const QImage &icon);
    void drawSeparatorLine(const QRect &rect);
    TColor selectionStripColor(bool focused);
    bool rowsSelected() { return SelectedRows().Count() > 0; }
    bool editorModified() const;
    TCCDataset *ccDataset() const;

    // Cell painting.
    TAlignment cellTextAlignment(TField *field, TColumn *column);
    bool isNumericCell(TField *field);
    bool isDateTimeCell(TField *field);
    void writeCellText(const QRect &rect, TField *field, TColumn *column, const QString &text);
    void drawCheckBox(const QRect &rect, bool checked);
    void drawStateImage(const QRect &rect, TField *field);
    void drawBlobImage(const QRect &rect, TField *field);
    void drawFormattedValue(const QRect &rect, TField *field, TColumn *column);
    void SetColumnCellColors(const QRect &rect, int dataCol, TColumn *column, TGridDrawState state, int recNo);
    bool DrawPlaceholderCell(const QRect &rect, TColumn *column, int recNo, bool &isNull);
    void DrawCellValue(const QRect &rect, TColumn *column, int recNo, bool isNull);

    // Multi-cell editing: the target cells, per column.
    struct TMultiEditTarget {
        TColumn *Column = nullptr;
        QList<int> RecNos;
    };
    // Empty with single set: only the selected field's cell of the current record.
    QList<TMultiEditTarget> multiEditTargets(bool &single);
    TField *selectedField() const;
    bool multiEditPrecheck(bool checkSelectedFieldBlobType);
    void repaintRecordCell(int recNo, int gridCol, bool withIndicator);

    // Input (ZelmoraGridInput.cpp).
    void selectionMousePress(QMouseEvent *event);
    // What a press found under the mouse, for the steps of selectionMousePress.
    struct MousePress {
        QPoint point;
        int c;
        int r;
        bool shift;
        bool ctrl;
        int offset;
        bool active;
        bool dataRow;
        bool onTitle;
        bool border;
        int frozenEnd;
    };
    void leftPressOnTitle(const MousePress &p);
    void leftPressOnCells(QMouseEvent *event, const MousePress &p, TDataSet *dataset);
    void otherButtonPress(QMouseEvent *event, const MousePress &p, TDataSet *dataset);
    void extendSelectionAndFinish(const MousePress &p, TDataSet *dataset);
    void trackMouseDrag(const QPoint &point);
    void moveWhileDragging(int distance);
    void selectOneColumn(TColumn *column);
    void toggleColumn(TColumn *column);
    void clearColumnSelection();
    void sortSelectedCols();
    void spanCellRectangle(int gridCol);
    void selectWholeRowRectangle();
    bool onTitleBorder(const QPoint &point, const QPoint &cell) const;
    // The grid column whose right title border is at point; -1 for none.
    int titleBorderColumn(const QPoint &point) const;
    // Whether a click on grid column c of the current record may open the
    // in-place editor there.
    bool editableInPlace(int c);
    static bool isBlockedValueType(libkorInterface::TCMDatasetValueType type);
    // Moving a column by its title: armed by a title press, started after
    // more than 3 pixels, dropped on the title under the release.
    void startColumnDrag(const QPoint &point);
    void trackColumnDrag(const QPoint &point);
    bool dropColumnDrag(const QPoint &point);
    int columnDropTarget(const QPoint &point) const;
    bool postAllRunning();
    void dragRowTimerTick();
    void dragColTimerTick();

    // The statements of the selected rows: one per row, or one batch.
    void copyStatements(const TObtainStatementAtIndex &perRow, const TObtainBatchStatement &batch);
    void drawEditButton(const QRect &cellRect);
    QRect editButtonIn(const QRect &cellRect) const;

    QHash<QString, TColumnButtonStyle> FColumnButtonStyles; // by field name
    int FRowHeight = 17;
    int FFixedColsRequest = 0;
    TGridHeaderInfos FHeaderInfos = 0;
    int FHeaderCustomControlHeight = 100;
    bool FScrollBarHighlightOn = false;
    QString FScrollBarHighlightColorsListStr;
    QList<TColumn *> FSelectedCols;
    TZelmoraPopupListbox *FSearchListbox = nullptr;

    int FOldRecNo = 1;
    int FOldColNo = 0;
    bool FMoveLeftClick = false;
    int FMoveX = 0;
    int FColumnDragFrom = -1; // grid column whose title is dragged
    QWidget *FColumnDropMark = nullptr;
    QHash<int, TColumn *> FSelectedColIndexes;
    int FMouseOverTitleColumn = -1;
    bool FIsSortingPopupShow = false;
    bool FMouseDown = false;
    bool FDataCellDrag = false;
    bool FIndicatorDrag = false;
    bool FMouseDragging = false;
    QPoint FMouseDragPoint;
    QTimer *FExternalDragRowTimer = nullptr;
    QTimer *FExternalDragColTimer = nullptr;
    bool FExternalDragDown = false;
    bool FExternalDragLeft = false;
    int FExternalDragRowTimerInterval = 0;
    int FExternalDragColTimerInterval = 0;
    QPoint FPreviousCursorPos{-1, -1};
    bool FCUDisableUIByMouseDown = false;
    bool FVScrolling = false; // a thumb drag runs
    std::array<std::unique_ptr<QImage>, 12> FCachedIconImages;
    QImage FCacheDrawBMP;
    bool FIsScaling = false;
    bool FDestroying = false;
    bool FEscapeDown = false; // an Esc from the in-place editor is being handled
    QFont FDefaultFont;
};
