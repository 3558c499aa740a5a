// TChartsChartFieldRangeForm: groups the values of one field of a chart's
// field well into ranges, either fixed bins of one size or custom stops in
// ascending order. The range lives in the core library: the dialog opens an
// edit of it (a range-info working copy), writes the user's choices into
// that copy and commits it on OK; any other way of closing cancels it.
//
// While it prepares, the dialog waits for the core library's announcements
// of the field's minimum and maximum and, when adding, its distinct count;
// it is disabled with "Preparing" in its caption meanwhile. An announcement
// that never comes ends the wait after AnnouncementTimeout: the dialog then
// becomes usable with what it has.
#pragma once

#include "BaseForm.h"
#include "KorInterface.h"

#include <QDateTime>
#include <QStringList>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TRangeDateTimeEditor;
class TRangeStopCellDelegate;

// The grid that edits the stops, by aggregation and field type.
enum class TRangeGrid { Number, Date, DateTime, Time };

struct TRangeGridChoice {
    TRangeGrid Grid = TRangeGrid::Number;
    // Title of the first column; the second column (quarter or month) is
    // shown when SubTitle is not empty.
    QString Title;
    QString SubTitle;
    double ValueMin = -1e100;
    double ValueMax = 1e100;
    int SubMax = 12;
};
TRangeGridChoice ChooseRangeGrid(libkorInterface::TCMChartsAggregateType aggregateType,
                                 libkorInterface::TCMChartsFieldType fieldType);

// Sort keys of a time stop ("h:m:s", "h:m" or "h"), which order negative
// durations chronologically: -1:30:00 before -1:00:00 before 0:30:00.
struct TTimeSortKey {
    double Hour = 0;
    int Minute = 0;
    double Second = 0;
    bool operator<(const TTimeSortKey &other) const;
};
TTimeSortKey TimeSortKeyOf(const QString &text);

class TChartsChartFieldRangeForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TChartsChartFieldRangeForm(QWidget *AOwner = nullptr);
    ~TChartsChartFieldRangeForm() override;

    void PrepareShow(void *WorkspaceDesignFormHandle, void *ChartHandle, void *DataSourceHandle, qint32 MetricIndex,
                     qint32 FieldIndex, const QString &FieldName, bool IsAddRange);

    // The store that keeps the dialog's size while the workspace window is
    // open; set before PrepareShow, which takes the size kept there.
    void SetFormSessionInfoSaveLoadManager(class TChartsFormSessionInfoSaveLoadManager *Manager)
    {
        FFormSessionInfoSaveLoadManager = Manager;
    }
    // How long the dialog waits for an announcement; 20 s unless changed.
    static int AnnouncementTimeout();
    static void SetAnnouncementTimeout(int milliseconds);

    bool IsPreparing() const { return FDisableCount > 0; }
    TRangeGrid Grid() const { return FGridChoice.Grid; }
    const TRangeGridChoice &GridChoice() const { return FGridChoice; }
    QTableWidget *StopGrid() const { return FGrid; }
    TRangeStopCellDelegate *StopCellDelegate() const { return FStopCellDelegate; }
    // The stops as they would go to the core library, in row order.
    QStringList StopValues();
    // Appends a stop (as the core library writes it) and sorts the rows.
    void AddStopRow(const QString &stopValue);
    // The grid's pop-up menu and its "Insert" command.
    QMenu *GridMenu() const { return FGridMenu; }
    QAction *InsertAction() const { return acInsert; }
    QToolButton *AddButton() const { return btAdd; }
    QToolButton *DeleteButton() const { return btDelete; }
    QRadioButton *FixedButton() const { return rbFixed; }
    QRadioButton *CustomButton() const { return rbCustom; }
    QLineEdit *BinSizeEdit() const { return edBinSize; }
    QPushButton *OKButton() const { return btOK; }
    QPushButton *CalculateButton() const { return btCalculate; }
    QLabel *FieldValueLabel() const { return laFieldValueValue; }
    QPlainTextEdit *PreviewMemo() const { return mePreview; }
    void *RangeInfoHandle() const { return FChartFieldRangeInfoHandle; }

    // The date/time editor for a stop of the date, date-time or time grid,
    // popped up under its cell; nil for the number grid. It starts from the
    // cell's own value, else from its neighbours' values as of the last
    // rebuild, else from now; OK writes the picked value into the cell.
    TRangeDateTimeEditor *ShowDateTimeEditor(int row);
    // The date-time of a row: the parsed date, date-time or time; today when
    // the row has no value that parses, and for the number grid.
    QDateTime ObtainRowDateTime(int row) const;
    // One date-time per row, as of the last rebuild of the preview.
    const QList<QDateTime> &CurrentDateTimes() const { return FCurrentDateTimes; }

    void ApplyTheme() override;

    void btOKClick();
    void btCalculateClick();
    void btAddClick();
    void acInsertExecute();
    void btDeleteClick();

    Q_INVOKABLE void OnChartsChartFieldMiscInfoUpdated(QObject *observer, const QString &notificationName,
                                                       void *subject, void *ccUserInfo, void *uiUserInfo);

protected:
    void FormCreate() override;
    void FormDestroy() override;
    class TChartsFormSessionInfoSaveLoadManager *FFormSessionInfoSaveLoadManager = nullptr;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildTopPanel(QVBoxLayout *rows);
    void BuildFixedPanel();
    void BuildCustomPanel();
    void BuildButtonBar(QVBoxLayout *rows);
    void ConnectControls();
    void SetLocalization();
    void SetupGrid();
    void DisableDialogControls();
    void EnableDialogControls();
    // One preparation step ended; the caption loses "Preparing" at the last.
    void StepDone();
    void RestoreCaption();
    void PreparedStep(void *rangeInfo, libkorInterface::TCMChartsFieldType fieldType,
                      libkorInterface::TCMChartsAggregateType aggregateType);
    void MinMaxReady(const QString &minimum, const QString &maximum, const QString &minimumText,
                     const QString &maximumText);
    void UpdateBinSize();
    void AnnouncementsOverdue();
    void UpdatePreview(bool rewriteRanges);
    // Sorts the rows by the grid's key; answers where row landed.
    int SortRows(int row = -1);
    // A stop row is taken ("posted") when the user leaves it, presses Enter,
    // adds or inserts a row, or presses OK; until then it is pending. A new
    // row left untouched is dropped when the user moves on, but refused like
    // any empty row when refuseUntouched is set (OK). false, after the
    // message, when the row is refused.
    bool PostPendingRow(bool refuseUntouched = false);
    // The reason a row cannot be taken; empty when it can. A row that holds
    // the stop of another row is refused too: a stop given twice would make
    // an empty range.
    QString RowError(int row) const;
    // The row's cells, and whether two rows' cells stand for one stop.
    QStringList RowCells(int row) const;
    bool SameStop(const QStringList &left, const QStringList &right) const;
    bool StopLess(const QStringList &left, const QStringList &right) const;
    // Stops that come in (a range made under another date part, defaults)
    // may fall onto one row of this grid: the sorted rows keep one of each.
    void MergeRepeatedRows();
    // A new empty row at position row, pending, with the focus.
    void NewRowAt(int row);
    void EnterPressed();
    void CurrentCellChanged(int row, int previousRow, int previousColumn);
    QString ObtainRowStopValue(int row);
    // The stops of every row but a pending one.
    QStringList PostedStopValues();
    void SetRowFromStopValue(int row, const QString &stopValue);
    bool IsYearQuarterMonth() const;
    // Ends the observation and cancels a range edit still open.
    void ReleaseRangeEdit();

    void *FWorkspaceDesignFormHandle = nullptr;
    void *FChartHandle = nullptr;
    void *FDataSourceHandle = nullptr;
    void *FChartFieldRangeInfoHandle = nullptr;
    qint32 FMetricIndex = -1;
    qint32 FFieldIndex = -1;
    libkorInterface::TCMChartsFieldType FFieldType = libkorInterface::TCMChartsFieldType(0);
    libkorInterface::TCMChartsAggregateType FFieldAggregateType = libkorInterface::TCMChartsAggregateType(0);
    bool FIsAddRange = false;
    int FDisableCount = 0;
    int FControlsDisabled = 0;
    bool FObserving = false;
    TRangeGridChoice FGridChoice;
    QWidget *FLastActiveControl = nullptr;

    QLabel *laFieldNameValue = nullptr;
    QLabel *laFieldValueValue = nullptr;
    QRadioButton *rbFixed = nullptr;
    QRadioButton *rbCustom = nullptr;
    QWidget *plFixed = nullptr;
    QWidget *plCustom = nullptr;
    QLineEdit *edBinSize = nullptr;
    QPushButton *btCalculate = nullptr;
    QTableWidget *FGrid = nullptr;
    TRangeStopCellDelegate *FStopCellDelegate = nullptr;
    class TRangePickListDelegate *FPickListDelegate = nullptr;
    QMenu *FGridMenu = nullptr;
    QAction *acInsert = nullptr;
    int FPendingRow = -1;
    bool FPendingIsNew = false;
    // Set while the dialog itself moves the current cell or rebuilds rows.
    bool FMovingRows = false;
    QToolButton *btAdd = nullptr;
    QToolButton *btDelete = nullptr;
    QPlainTextEdit *mePreview = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QList<QLabel *> FCaptionLabels;
    QWidget *plMain = nullptr;
    QWidget *plSeparator2 = nullptr;
    QWidget *plBottom = nullptr;
    QList<QDateTime> FCurrentDateTimes;
};
