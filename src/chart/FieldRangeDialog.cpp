/*
 * Edits how one chart field is split into ranges, either by a fixed bin size or by a list of
 * custom stops. PrepareShow lets a worker thread fetch a working copy from the core library; the
 * results come back through ThreadCenter and are used only if the form is still alive. The grid is
 * kept sorted and has at most one pending row, which PostPendingRow checks, sorts in and writes to
 * the working copy for the preview. OK stores everything in the copy and commits it, and closing
 * in another way cancels it. Two counters run alongside: the announcements still awaited and the
 * nested disabling of the controls.
 */
#include "FieldRangeDialog.h"

#include "ChartsFormSessionInfoSaveLoadManager.h"

#include "CCZelmora.h"
#include "CMChartsChart.h"
#include "CMObject.h"
#include "ChartFieldProperties.h"
#include "CONotificationCenter.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "RangeDateTimeEditor.h"
#include "RangeStopCellDelegate.h"
#include "ThemeColors.h"
#include "UIRoutines.h"
#include "UITextsMore.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>

using namespace Localization;
using namespace libkorInterface;

namespace {

// The first three number the properties of the range object, the next two are the codes an
// announcement carries, and the last three are byte offsets into the time record the core library
// allocates. Nothing here checks them, so they have to agree with that library.
constexpr qint32 RangeInfoIsCustom = 0;
constexpr qint32 RangeInfoBinSize = 1;
constexpr qint32 RangeInfoStops = 2;
constexpr qint32 DistinctCountAnnounced = 1;
constexpr qint32 MinMaxAnnounced = 2;
constexpr int TimeRecordMonthOffset = 32;
constexpr int TimeRecordYearOffset = 36;
constexpr int TimeRecordQuarterOffset = 44;

// One value for all dialogs, in milliseconds. PrepareShow reads it when it starts its timer, so a
// change affects only dialogs prepared afterwards.
std::atomic<int> announcementTimeout{20000};

bool isTimeType(TCMChartsFieldType type)
{
    return type == ChartsFieldTypeTime || type == ChartsFieldTypeTimeWithTimeZone;
}
bool isDateTimeType(TCMChartsFieldType type)
{
    return type == ChartsFieldTypeDateTime || type == ChartsFieldTypeDateTimeWithTimeZone;
}

// Copies the bytes instead of casting the pointer, which asks nothing of the alignment. The record
// must hold at least four bytes from the offset on.
qint32 readRecord(void *record, int offset)
{
    qint32 value = 0;
    std::memcpy(&value, static_cast<char *>(record) + offset, sizeof value);
    return value;
}
void writeRecord(void *record, int offset, qint32 value)
{
    std::memcpy(static_cast<char *>(record) + offset, &value, sizeof value);
}

// The number before ".1" is appended, so that "-0" keeps its sign.
double hourOf(const QString &text)
{
    bool ok = false;
    // "5" becomes 5.1, "-3" becomes -3.1 and "-0" becomes -0.1, which is below zero where a plain
    // -0 would not be. An empty text gives 0.1, and so does one that is no whole number, such as
    // "1.5", because "1.5.1" does not parse.
    const double value = (text.trimmed() + QStringLiteral(".1")).toDouble(&ok);
    return ok ? value : 0.1;
}

// The data layer's wording for a refused value, so that the grid's refusals
// read like those of every other table of the program.
QString requiredText(const QString &field) { return Localization::rsRangeFieldNeedsAValue.arg(field); }
QString rangeText(double value, const QString &field, double minimum, double maximum)
{
    // Fifteen significant digits keep binary rounding out of the message: 0.1 reads 0.1, and 9999
    // has no decimals.
    auto number = [](double v) { return QString::number(v, 'g', 15); };
    return Localization::rsRangeValueOutsideTheAllowedRange.arg(number(value), field, number(minimum), number(maximum));
}

} // namespace

// The quarter or month column: its allowed numbers to pick from; typing
// stays possible, and a typed value is checked when the row is taken.
class TRangePickListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The highest number offered. SetupGrid sets it from the grid choice: 4 for quarters, 12 for
    // months.
    int Maximum = 12;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("PickList"));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        for (int value = 1; value <= Maximum; ++value)
            box->addItem(QString::number(value));
        // A value picked from the list is written at once.
        auto *self = const_cast<TRangePickListDelegate *>(this);
        // createEditor is const while emitting commitData needs a non-const object, hence the cast
        // above. activated reports only the user's choice, so the setCurrentIndex in setEditorData
        // writes nothing back.
        connect(box, &QComboBox::activated, self, [self, box] { emit self->commitData(box); });
        return box;
    }
    // The text is set after the index, so a cell value that is not in the list, such as 15, is
    // still shown for correction.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        const int at = box->findText(text);
        if (at >= 0)
            box->setCurrentIndex(at);
        box->setEditText(text);
    }
    // Takes the text of the box and not its index, because a typed value may match no entry.
    // RowError judges it later.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText().trimmed(), Qt::EditRole);
    }
};

// Decides which columns the grid gets and which values they may hold. The date part is looked at
// first: a year needs one number, a quarter or month needs a year and a second column. For the
// other parts the field type decides. A combination that fits no case, such as a date field read
// by hour, keeps the grid that TRangeGridChoice starts with.
TRangeGridChoice ChooseRangeGrid(TCMChartsAggregateType aggregateType, TCMChartsFieldType fieldType)
{
    TRangeGridChoice choice;
    choice.Title = rsRangeValue;
    switch (aggregateType) {
    case ChartsAggregateTypeYear:
        choice.Title = rsRangeYear;
        choice.ValueMin = 0;
        choice.ValueMax = 9999;
        return choice;
    case ChartsAggregateTypeQuarter:
    case ChartsAggregateTypeMonth:
        choice.Title = rsRangeYear;
        choice.ValueMin = 0;
        choice.ValueMax = 9999;
        choice.SubTitle = aggregateType == ChartsAggregateTypeQuarter ? rsRangeQuarter : rsRangeMonth;
        choice.SubMax = aggregateType == ChartsAggregateTypeQuarter ? 4 : 12;
        return choice;
    default:
        break;
    }
    const bool noneWeekDay = aggregateType == ChartsAggregateTypeNone || aggregateType == ChartsAggregateTypeWeek ||
                             aggregateType == ChartsAggregateTypeDay;
    const bool clock = aggregateType == ChartsAggregateTypeHour || aggregateType == ChartsAggregateTypeMinute ||
                       aggregateType == ChartsAggregateTypeSecond;
    if (fieldType == ChartsFieldTypeDate && noneWeekDay)
        choice.Grid = TRangeGrid::Date;
    else if (isDateTimeType(fieldType) && (noneWeekDay || clock))
        choice.Grid = TRangeGrid::DateTime;
    else if (isTimeType(fieldType) && (aggregateType == ChartsAggregateTypeNone || clock))
        choice.Grid = TRangeGrid::Time;
    return choice;
}

bool TTimeSortKey::operator<(const TTimeSortKey &other) const
{
    if (Hour != other.Hour)
        return Hour < other.Hour;
    if (Minute != other.Minute)
        return Minute < other.Minute;
    return Second < other.Second;
}

// Turns a typed time into a key that sorts by time and not by text, so "9:30" (9.1, 30, 0) comes
// before "10:00" (10.1, 0, 0). Parts that cannot be read count as 0. Negative times need their
// minutes and seconds mirrored, because within a negative hour more minutes mean an earlier time.
TTimeSortKey TimeSortKeyOf(const QString &text)
{
    TTimeSortKey key;
    const QStringList parts = text.split(QLatin1Char(':'));
    key.Hour = hourOf(parts.at(0));
    const bool negative = key.Hour < 0;
    if (parts.size() >= 3) {
        bool ok = false;
        key.Minute = parts.at(1).trimmed().toInt(&ok);
        if (!ok)
            key.Minute = 0;
        key.Second = parts.at(2).trimmed().toDouble(&ok);
        if (!ok)
            key.Second = 0;
        if (negative) {
            // Like a subtraction that borrows a minute for the seconds: "-1:30:15" becomes minute
            // 29 and second 45, "-1:20:15" minute 39 and second 45, so the first sorts before the
            // second.
            key.Minute = 60 - key.Minute - (key.Second >= 0 ? 1 : 0);
            key.Second = 60 - key.Second;
        }
    } else if (parts.size() == 2) {
        bool ok = false;
        key.Minute = parts.at(1).trimmed().toInt(&ok);
        if (!ok)
            key.Minute = 0;
        key.Second = 0;
        if (negative) {
            key.Minute = 60 - key.Minute;
            key.Second = 60;
        }
    } else if (negative) {
        key.Minute = 60;
        key.Second = 60;
    }
    return key;
}

int TChartsChartFieldRangeForm::AnnouncementTimeout() { return announcementTimeout; }
void TChartsChartFieldRangeForm::SetAnnouncementTimeout(int milliseconds) { announcementTimeout = milliseconds; }

TChartsChartFieldRangeForm::TChartsChartFieldRangeForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
}

TChartsChartFieldRangeForm::~TChartsChartFieldRangeForm()
{
    // A plain delete skips FormDestroy: the open edit is still cancelled.
    ReleaseRangeEdit();
}

// The build steps have an order: both panels must exist before they are moved into plMain, and
// ConnectControls needs every control. The two panels share one layout, and since only one of them
// is shown at a time, that one fills the space.
void TChartsChartFieldRangeForm::FormCreate()
{
    setMinimumSize(ScaleValue(520), ScaleValue(480));
    resize(ScaleValue(520), ScaleValue(480));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    BuildTopPanel(rows);
    BuildFixedPanel();
    BuildCustomPanel();
    plMain = new QWidget(this);
    auto *main = new QVBoxLayout(plMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    plFixed->setParent(plMain);
    plCustom->setParent(plMain);
    main->addWidget(plFixed, 1);
    main->addWidget(plCustom, 1);
    rows->addWidget(plMain, 1);
    BuildButtonBar(rows);
    ConnectControls();
    SetLocalization();
}

// The field's name and values and the kind of range.
void TChartsChartFieldRangeForm::BuildTopPanel(QVBoxLayout *rows)
{
    auto *plTop = new QWidget(this);
    auto *top = new QGridLayout(plTop);
    top->setContentsMargins(ScaleValue(16), ScaleValue(12), ScaleValue(16), ScaleValue(4));
    top->setColumnMinimumWidth(0, ScaleValue(144));
    auto caption = [&](const QString &text, int row) {
        auto *label = new QLabel(text + QStringLiteral(":"), plTop);
        top->addWidget(label, row, 0);
        FCaptionLabels << label;
    };
    caption(rsRangeFieldName, 0);
    caption(rsRangeFieldValues, 1);
    caption(rsRangeRangeType, 2);
    laFieldNameValue = new QLabel(plTop);
    laFieldValueValue = new QLabel(plTop);
    laFieldValueValue->setObjectName(QStringLiteral("laFieldValueValue"));
    top->addWidget(laFieldNameValue, 0, 1);
    top->addWidget(laFieldValueValue, 1, 1);
    auto *radios = new QHBoxLayout;
    rbFixed = new QRadioButton(rsRangeFixed, plTop);
    rbCustom = new QRadioButton(rsRangeCustom, plTop);
    radios->addWidget(rbFixed);
    radios->addSpacing(ScaleValue(6));
    radios->addWidget(rbCustom);
    radios->addStretch(1);
    top->addLayout(radios, 2, 1);
    rows->addWidget(plTop);
}

// A fixed range: the size of its bins.
void TChartsChartFieldRangeForm::BuildFixedPanel()
{
    plFixed = new QWidget(this);
    auto *fixed = new QHBoxLayout(plFixed);
    fixed->setContentsMargins(ScaleValue(16), ScaleValue(6), ScaleValue(16), 0);
    auto *laBinSize = new QLabel(rsRangeBinSize + QStringLiteral(":"), plFixed);
    laBinSize->setFixedWidth(ScaleValue(144));
    edBinSize = new QLineEdit(plFixed);
    btCalculate = new QPushButton(rsRangeCalculate, plFixed);
    fixed->addWidget(laBinSize);
    fixed->addWidget(edBinSize, 1);
    fixed->addWidget(btCalculate);
    fixed->setAlignment(Qt::AlignTop);
}

// A custom range: its stop values, their commands and the preview.
void TChartsChartFieldRangeForm::BuildCustomPanel()
{
    plCustom = new QWidget(this);
    auto *custom = new QVBoxLayout(plCustom);
    custom->setContentsMargins(ScaleValue(16), ScaleValue(6), ScaleValue(16), ScaleValue(8));
    custom->addWidget(new QLabel(rsRangeStopValues, plCustom));
    FGrid = new QTableWidget(0, 2, plCustom);
    FGrid->setObjectName(QStringLiteral("ngCustomRanges"));
    FGrid->verticalHeader()->hide();
    FGrid->installEventFilter(this);
    // The grid does not take ownership of a delegate set for a column; the parent given here is
    // what deletes it. Both delegates are installed once, and SetupGrid later adapts them to the
    // kind of field.
    FStopCellDelegate = new TRangeStopCellDelegate(FGrid);
    FStopCellDelegate->OnEllipsisClick = [this](int row) { ShowDateTimeEditor(row); };
    FGrid->setItemDelegateForColumn(0, FStopCellDelegate);
    FPickListDelegate = new TRangePickListDelegate(FGrid);
    FGrid->setItemDelegateForColumn(1, FPickListDelegate);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    acInsert = new QAction(rsRangeInsert, this);
    acInsert->setObjectName(QStringLiteral("acInsert"));
    FGridMenu = new QMenu(this);
    FGridMenu->setObjectName(QStringLiteral("GridMenu"));
    FGridMenu->addAction(acInsert);
    custom->addWidget(FGrid, 1);
    auto *buttons = new QHBoxLayout;
    const bool dark = AppDarkMode();
    auto pictureButton = [&](const char *name) {
        auto *button = new QToolButton(plCustom);
        button->setAutoRaise(true);
        button->setFixedSize(ScaleValue(23), ScaleValue(22));
        TImageLoadFunctions::LoadImageFromResourceName(
            this, button, ObtainThemedResourceName(QString::fromLatin1(name), dark), false, true);
        return button;
    };
    btAdd = pictureButton("BB2_ADD");
    btDelete = pictureButton("BB2_DELETE");
    buttons->addWidget(btAdd);
    buttons->addWidget(btDelete);
    buttons->addStretch(1);
    custom->addLayout(buttons);
    custom->addWidget(new QLabel(rsRangePreview, plCustom));
    mePreview = new QPlainTextEdit(plCustom);
    mePreview->setReadOnly(true);
    mePreview->setFrameShape(QFrame::NoFrame);
    // The grid takes what the window grows by; the preview keeps its height.
    mePreview->setFixedHeight(ScaleValue(120));
    custom->addWidget(mePreview);
}

// OK and Cancel under a separator line.
void TChartsChartFieldRangeForm::BuildButtonBar(QVBoxLayout *rows)
{
    plSeparator2 = new QWidget(this);
    plSeparator2->setObjectName(QStringLiteral("plSeparator2"));
    plSeparator2->setFixedHeight(1);
    SetControlColor(plSeparator2, clBtnShadow);
    rows->addWidget(plSeparator2);
    plBottom = new QWidget(this);
    plBottom->setFixedHeight(ScaleValue(41));
    auto *bottom = new QHBoxLayout(plBottom);
    bottom->addStretch(1);
    btOK = new QPushButton(rsRangeOK, plBottom);
    btOK->setDefault(true);
    btCancel = new QPushButton(rsRangeCancel, plBottom);
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    rows->addWidget(plBottom);
}

// The radio buttons are connected through clicked, which a setChecked in code does not emit. Code
// that checks them, as PrepareShow and PreparedStep do, therefore has to switch the panels itself.
void TChartsChartFieldRangeForm::ConnectControls()
{
    connect(rbFixed, &QRadioButton::clicked, this, [this] {
        plCustom->hide();
        plFixed->show();
    });
    connect(rbCustom, &QRadioButton::clicked, this, [this] {
        plFixed->hide();
        plCustom->show();
        if (FGrid->isEnabled())
            FGrid->setFocus();
    });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(btCalculate, &QPushButton::clicked, this, [this] { btCalculateClick(); });
    connect(btAdd, &QToolButton::clicked, this, [this] { btAddClick(); });
    connect(btDelete, &QToolButton::clicked, this, [this] { btDeleteClick(); });
    connect(acInsert, &QAction::triggered, this, [this] { acInsertExecute(); });
    connect(FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (FGrid->isEnabled())
            FGridMenu->popup(FGrid->viewport()->mapToGlobal(at));
    });
    // A typed value makes its row pending; it is taken when the row is left.
    connect(FGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // FMovingRows masks changes the dialog makes itself. A row that is already pending stays
        // the pending one until it is posted or dropped, so a later change elsewhere does not
        // replace it.
        if (!FMovingRows && item && FPendingRow < 0)
            FPendingRow = item->row();
    });
    connect(FGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int previousColumn) {
                CurrentCellChanged(row, previousRow, previousColumn);
            });
    // In a number grid ShowDateTimeEditor returns at once, and the double click opens the text
    // editor of the cell as the edit triggers allow.
    connect(FGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ShowDateTimeEditor(row); });
}

void TChartsChartFieldRangeForm::SetLocalization()
{
    setWindowTitle(rsRangeEditRange);
}

// Shows the dialog's first state, fixed and disabled, and leaves the slow calls to a worker
// thread. The caption says that the dialog is preparing until the awaited steps have been counted
// off.
void TChartsChartFieldRangeForm::PrepareShow(void *WorkspaceDesignFormHandle, void *ChartHandle,
                                             void *DataSourceHandle, qint32 MetricIndex, qint32 FieldIndex,
                                             const QString &FieldName, bool IsAddRange)
{
    if (FFormSessionInfoSaveLoadManager)
        FFormSessionInfoSaveLoadManager->LoadRect(this);
    laFieldNameValue->setText(FieldName);
    FWorkspaceDesignFormHandle = WorkspaceDesignFormHandle;
    FChartHandle = ChartHandle;
    FDataSourceHandle = DataSourceHandle;
    FMetricIndex = MetricIndex;
    FFieldIndex = FieldIndex;
    rbFixed->setChecked(true);
    plCustom->hide();
    plFixed->show();

    FIsAddRange = IsAddRange;
    setWindowTitle((IsAddRange ? rsRangeAddRange : rsRangeEditRange) + QStringLiteral(" (") + rsPreparing +
                   QStringLiteral("...)"));
    // The number of announcements to wait for: the smallest and largest value in any case, and the
    // distinct count when a range is added. This is not the nesting count of
    // DisableDialogControls, which is raised only once here.
    FDisableCount = IsAddRange ? 2 : 1;
    DisableDialogControls();

    // The observer is registered before the worker starts, so that an announcement coming quickly
    // is not missed. FObserving remembers that there is something to remove later.
    FObserving = NotificationCenter && ChartHandle;
    if (FObserving)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnChartsChartFieldMiscInfoUpdated"),
                                        QStringLiteral("ChartsChartFieldMiscInfoUpdated"), ChartHandle, nullptr);

    // An announcement that never comes must not keep the dialog preparing.
    const quint32 formID = FormID();
    QTimer::singleShot(AnnouncementTimeout(), this, [this, formID] {
        if (IsFormAlive(formID))
            AnnouncementsOverdue();
    });

    // The worker gets copies of the handles and indexes, since the form may be gone while it runs.
    // It passes the form pointer on, and that pointer is used only after IsFormAlive has confirmed
    // the form.
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    const qint32 metricIndex = FMetricIndex;
    const qint32 fieldIndex = FFieldIndex;
    void *const dataSource = FDataSourceHandle ? FDataSourceHandle : FChartHandle;
    ThreadCenter->StartThread([this, formID, formService, chart, dataSource, metricIndex, fieldIndex, IsAddRange] {
        TCCZelmora *core = CoreFacade;
        // No step is reported in this case; the timer started above is what ends the preparing.
        if (!core)
            return;
        void *rangeInfo = core->chartsWorkspaceFormEditMetricChartFieldRange(formService, chart, metricIndex,
                                                                             fieldIndex);
        void *field = core->chartsWorkspaceFormObtainMetricChartField(formService, chart, metricIndex, fieldIndex);
        const TChartFieldKind kind = ReadChartFieldKind(field);
        const TCMChartsFieldType fieldType = TCMChartsFieldType(kind.FieldType);
        const TCMChartsAggregateType aggregateType = TCMChartsAggregateType(kind.AggregateType);
        // The working copy must end up with an owner: either the live dialog stores it in
        // PreparedStep, or it is cancelled straight away on another worker thread.
        ThreadCenter->Queue([this, formID, rangeInfo, fieldType, aggregateType, formService, chart, metricIndex,
                             fieldIndex] {
            if (IsFormAlive(formID)) {
                PreparedStep(rangeInfo, fieldType, aggregateType);
                return;
            }
            // Closed before the edit arrived: it is still cancelled.
            if (rangeInfo)
                ThreadCenter->StartThread([formService, chart, metricIndex, fieldIndex] {
                    if (TCCZelmora *core = CoreFacade)
                        core->chartsWorkspaceFormCancelUpdateMetricChartFieldRange(formService, chart, metricIndex,
                                                                                   fieldIndex);
                });
        });
        // When nothing will be announced, the step ends here.
        auto nothingFollows = [this, formID] {
            // Counts off one awaited step. When a range is added and both calls below fail, this
            // runs twice and brings the count from 2 to 0.
            ThreadCenter->Synchronize([this, formID] {
                if (IsFormAlive(formID))
                    StepDone();
            });
        };
        // The core library answers for the data source the chart draws from.
        if (!field || !core->chartsWorkspaceFormChartUpdateRangeFieldMinMaxValues(formService, dataSource, field))
            nothingFollows();
        if (IsAddRange && !core->chartsWorkspaceFormFetchChartFieldDistinctCount(formService, chart, metricIndex,
                                                                                  fieldIndex))
            nothingFollows();
    });
}

// Takes over the working copy and fills the controls from it. The controls are enabled for this
// and disabled again at the end while announcements are still due, which keeps the nesting count
// balanced. If all steps have ended before, the count is already 0, the first call does nothing
// and the controls stay enabled.
void TChartsChartFieldRangeForm::PreparedStep(void *rangeInfo, TCMChartsFieldType fieldType,
                                              TCMChartsAggregateType aggregateType)
{
    EnableDialogControls();
    FChartFieldRangeInfoHandle = rangeInfo;
    FFieldType = fieldType;
    FFieldAggregateType = aggregateType;
    // The grid choice comes first: SetupGrid takes the columns from it, and SetRowFromStopValue,
    // the sort and the checks all branch on it.
    FGridChoice = ChooseRangeGrid(aggregateType, fieldType);
    SetupGrid();

    bool custom = false;
    QString binSize;
    QStringList stops;
    if (rangeInfo) {
        TCMObject info;
        info.FCCHandle = rangeInfo;
        // The properties are read while the bracket is open; it closes at the end of this block,
        // before the grid is filled.
        TCMAccessBracket bracket(info, TCMAccessBracket::Read);
        custom = info.GetBoolProp(RangeInfoIsCustom);
        binSize = info.GetStringProp(RangeInfoBinSize);
        const qint32 count = info.readListCount(RangeInfoStops);
        for (qint32 i = 0; i < count; ++i)
            stops << info.readString(RangeInfoStops, i);
    }
    rbFixed->setChecked(!custom);
    rbCustom->setChecked(custom);
    edBinSize->setText(binSize);
    {
        // Without the blocker each cell written here would report itemChanged and make its row
        // pending, as if the user had typed it.
        const QSignalBlocker blocker(FGrid);
        FGrid->setRowCount(0);
        FPendingRow = -1;
        FPendingIsNew = false;
        for (const QString &stop : std::as_const(stops)) {
            const int row = FGrid->rowCount();
            FGrid->insertRow(row);
            SetRowFromStopValue(row, stop);
        }
        // The sort has to come before the merge, which compares only neighbouring rows.
        SortRows();
        MergeRepeatedRows();
    }
    mePreview->clear();
    plFixed->setVisible(!custom);
    plCustom->setVisible(custom);
    // Stops kept under another date part (months, now read by quarter) may
    // have become one row: the working copy then holds the merged stops, so
    // that its preview has no empty ranges.
    UpdatePreview(FGrid->rowCount() < stops.size());
    if (FDisableCount > 0)
        DisableDialogControls();
}

// Adapts the one grid to the current choice: one or two columns, their titles and widths, the
// ellipsis button for dates and times, and the upper limit of the pick list. Signals are blocked
// so that changing the columns is not taken for an edit.
void TChartsChartFieldRangeForm::SetupGrid()
{
    const QSignalBlocker blocker(FGrid);
    const bool sub = !FGridChoice.SubTitle.isEmpty();
    FGrid->setColumnCount(sub ? 2 : 1);
    QStringList titles{FGridChoice.Title};
    if (sub)
        titles << FGridChoice.SubTitle;
    FGrid->setHorizontalHeaderLabels(titles);
    const int width = FGridChoice.Grid == TRangeGrid::DateTime ? 180 : 120;
    FStopCellDelegate->SetEllipsisShown(FGridChoice.Grid != TRangeGrid::Number);
    for (int c = 0; c < FGrid->columnCount(); ++c)
        FGrid->setColumnWidth(c, ScaleValue(width));
    FPickListDelegate->Maximum = FGridChoice.SubMax;
    // Rows as high as a line of text and a little air.
    const int rowHeight = FGrid->fontMetrics().size(0, QStringLiteral("Wp")).height() + ScaleValue(4);
    FGrid->verticalHeader()->setMinimumSectionSize(rowHeight);
    FGrid->verticalHeader()->setDefaultSectionSize(rowHeight);
    FGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A double click on a date or time opens the date/time editor instead
    // of the text editor; typing still edits the text.
    FGrid->setEditTriggers(FGridChoice.Grid == TRangeGrid::Number
                               ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed
                               : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

// Reads a row as a moment for the date/time editor; the stop itself stays the text in the cell.
// Whatever cannot be read gives today at midnight. That includes a date and time whose time part
// is unreadable: the date is then dropped too. A time alone is put on today's date.
QDateTime TChartsChartFieldRangeForm::ObtainRowDateTime(int row) const
{
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    const QTableWidgetItem *item = FGrid->item(row, 0);
    const QString text = item ? item->text().trimmed() : QString();
    if (text.isEmpty())
        return today;
    auto time = [](const QString &part) {
        // fromString accepts a text only if all of it fits the format, so each way of writing a
        // time has its own: "9:05:30.5", "9:05:30" and "9:05".
        for (const char *format : {"H:mm:ss.z", "H:mm:ss", "H:mm"}) {
            const QTime value = QTime::fromString(part, QString::fromLatin1(format));
            if (value.isValid())
                return value;
        }
        return QTime();
    };
    switch (FGridChoice.Grid) {
    case TRangeGrid::Date: {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? QDateTime(date, QTime(0, 0)) : today;
    }
    case TRangeGrid::DateTime: {
        // The first ten characters are the date and the trimmed rest the time: "2024-03-05 9:07"
        // splits into "2024-03-05" and "9:07".
        const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            return today;
        const QString rest = text.mid(10).trimmed();
        if (rest.isEmpty())
            return QDateTime(date, QTime(0, 0));
        const QTime value = time(rest);
        return value.isValid() ? QDateTime(date, value) : today;
    }
    case TRangeGrid::Time: {
        const QTime value = time(text);
        return value.isValid() ? QDateTime(QDate::currentDate(), value) : today;
    }
    case TRangeGrid::Number:
        break;
    }
    return today;
}

// Opens the picker below the cell and returns it. The result is null in a number grid, for a row
// that does not exist, or when another pending row was refused and so has to be corrected first.
TRangeDateTimeEditor *TChartsChartFieldRangeForm::ShowDateTimeEditor(int row)
{
    if (FGridChoice.Grid == TRangeGrid::Number || row < 0 || row >= FGrid->rowCount())
        return nullptr;
    // Another row being edited is taken before this one is picked for.
    if (FPendingRow >= 0 && FPendingRow != row) {
        // The cells are kept before posting, because posting can sort the rows or drop a blank new
        // one: if blank row 0 goes, row 3 becomes row 2. The row is then found again by the text
        // of its first cell.
        QStringList cells;
        for (int c = 0; c < FGrid->columnCount(); ++c)
            cells << (FGrid->item(row, c) ? FGrid->item(row, c)->text() : QString());
        if (!PostPendingRow())
            return nullptr;
        // The sort may have moved the row the editor is for.
        row = -1;
        for (int r = 0; r < FGrid->rowCount() && row < 0; ++r)
            if (FGrid->item(r, 0) ? FGrid->item(r, 0)->text() == cells.value(0) : cells.value(0).isEmpty())
                row = r;
        if (row < 0)
            return nullptr;
    }
    const TRangeDateTimeEditor::TKind kind = FGridChoice.Grid == TRangeGrid::Date   ? TRangeDateTimeEditor::Date
                                             : FGridChoice.Grid == TRangeGrid::Time ? TRangeDateTimeEditor::Time
                                                                                    : TRangeDateTimeEditor::DateTime;
    auto *editor = new TRangeDateTimeEditor(kind, this);
    const QTableWidgetItem *item = FGrid->item(row, 0);
    // The start value when the cell is empty and no row has been recorded by UpdatePreview yet.
    QDateTime start = QDateTime::currentDateTime();
    if (item && !item->text().trimmed().isEmpty())
        start = ObtainRowDateTime(row);
    else if (!FCurrentDateTimes.isEmpty())
        // An empty row starts from its neighbour: the first stop on the
        // first row, the stop above while there is one, else the last.
        start = row == 0                          ? FCurrentDateTimes.first()
                : FCurrentDateTimes.size() >= row ? FCurrentDateTimes.at(row - 1)
                                                  : FCurrentDateTimes.last();
    editor->SetValue(start);
    // The callback runs at some later time, so it holds a guarded pointer to the form and checks
    // that the row still exists.
    const QPointer<TChartsChartFieldRangeForm> self = this;
    editor->OnApply = [self, row](const QString &text) {
        if (!self || row >= self->FGrid->rowCount())
            return;
        // A picked value is a finished one: its row is taken at once.
        self->FGrid->setItem(row, 0, new QTableWidgetItem(text));
        // The itemChanged handler would leave an older pending row in place, so the picked row is
        // named outright before it is posted.
        self->FPendingRow = row;
        self->PostPendingRow();
    };
    // At this point either no row is pending or it is this one, so moving the current cell here
    // posts nothing.
    FGrid->setCurrentCell(row, 0);
    const QRect cell = FGrid->visualRect(FGrid->model()->index(row, 0));
    // bottom() is the last pixel inside the cell, so adding 1 gives the first one below it; the
    // scaled pixel is a small gap.
    editor->Popup(FGrid->viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 1 + ScaleValue(1))));
    return editor;
}

// Returns early while the controls have not been built, and in light mode, where the base class
// does all the work. The base class goes first because the preview copies the background that
// plMain has afterwards.
void TChartsChartFieldRangeForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    if (!plBottom || !AppDarkMode())
        return;
    auto paint = [](QWidget *widget, TColor color) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, ColorToQColor(color));
        palette.setColor(QPalette::Base, ColorToQColor(color));
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    };
    paint(plBottom, 0x404040);
    SetControlColor(plSeparator2, 0x505050);
    // The preview lies flat on the panel around it.
    const QColor main = plMain->palette().color(QPalette::Window);
    QPalette palette = mePreview->palette();
    palette.setColor(QPalette::Base, main);
    palette.setColor(QPalette::Window, main);
    mePreview->setPalette(palette);
}

// True when the cells hold a year, alone or with a quarter or month. Such a row has no stop value
// of its own text; it goes through the core library's time record in both directions.
bool TChartsChartFieldRangeForm::IsYearQuarterMonth() const
{
    return FGridChoice.Grid == TRangeGrid::Number &&
           (FFieldAggregateType == ChartsAggregateTypeYear || FFieldAggregateType == ChartsAggregateTypeQuarter ||
            FFieldAggregateType == ChartsAggregateTypeMonth);
}

// The counterpart of SetRowFromStopValue: turns the cells of a row into the text the core library
// stores. Numbers are written in the shortest form that reads back the same, so "1.50" becomes
// "1.5"; a text that is no number is passed on unchanged. Without the core library or a time
// record, a calendar row gives an empty string.
QString TChartsChartFieldRangeForm::ObtainRowStopValue(int row)
{
    auto text = [&](int column) {
        const QTableWidgetItem *item = FGrid->item(row, column);
        return item ? item->text().trimmed() : QString();
    };
    if (IsYearQuarterMonth()) {
        TCCZelmora *core = CoreFacade;
        if (!core)
            return QString();
        void *record = core->chartsWorkspaceFormObtainNewSTChartsTimeStructure();
        if (!record)
            return QString();
        // The year is rounded down, as in StopLess, so 2023.5 is stored as 2023. Next to the year
        // only the field that belongs to the current date part is written.
        writeRecord(record, TimeRecordYearOffset, qint32(std::floor(text(0).toDouble())));
        if (FFieldAggregateType == ChartsAggregateTypeQuarter)
            writeRecord(record, TimeRecordQuarterOffset, text(1).toInt());
        else if (FFieldAggregateType == ChartsAggregateTypeMonth)
            writeRecord(record, TimeRecordMonthOffset, text(1).toInt());
        const QString iso = core->chartsWorkspaceFormConvertISODateTimeFromSTChartsTimeStructure(
            FWorkspaceDesignFormHandle, FFieldType, FFieldAggregateType, record);
        // The record comes from the core library and is given back to it, never deleted here.
        core->chartsWorkspaceFormFreeSTChartsTimeStructure(record);
        return iso;
    }
    if (FGridChoice.Grid == TRangeGrid::Number) {
        bool ok = false;
        const double value = text(0).toDouble(&ok);
        return ok ? QString::number(value, 'g', QLocale::FloatingPointShortest) : text(0);
    }
    return text(0);
}

// Fills the cells from a stored stop. A calendar stop that cannot be converted leaves the row
// blank, an unreadable number becomes 0, and an unreadable date becomes an empty cell. Callers
// block the grid's signals around it, since the new items would otherwise make the row pending.
void TChartsChartFieldRangeForm::SetRowFromStopValue(int row, const QString &stopValue)
{
    auto set = [&](int column, const QString &text) { FGrid->setItem(row, column, new QTableWidgetItem(text)); };
    if (IsYearQuarterMonth()) {
        TCCZelmora *core = CoreFacade;
        void *record = core ? core->chartsWorkspaceFormObtainNewSTChartsTimeStructure() : nullptr;
        if (!record)
            return;
        if (core->chartsWorkspaceFormConvertISODateTimeToSTChartsTimeStructure(FWorkspaceDesignFormHandle,
                                                                               FFieldType, stopValue, record)) {
            set(0, QString::number(readRecord(record, TimeRecordYearOffset)));
            if (FFieldAggregateType == ChartsAggregateTypeQuarter)
                set(1, QString::number(readRecord(record, TimeRecordQuarterOffset)));
            else if (FFieldAggregateType == ChartsAggregateTypeMonth)
                set(1, QString::number(readRecord(record, TimeRecordMonthOffset)));
        }
        core->chartsWorkspaceFormFreeSTChartsTimeStructure(record);
        return;
    }
    if (FGridChoice.Grid == TRangeGrid::Number) {
        bool ok = false;
        const double value = stopValue.toDouble(&ok);
        set(0, QString::number(ok ? value : 0, 'g', QLocale::FloatingPointShortest));
        return;
    }
    if (FGridChoice.Grid == TRangeGrid::Date) {
        // A stored date may have a time behind it: of "2024-03-05T00:00:00" only "2024-03-05" is
        // read.
        const QDate date = QDate::fromString(stopValue.left(10), QStringLiteral("yyyy-MM-dd"));
        set(0, date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString());
        return;
    }
    set(0, stopValue);
}

// Sorts the cell texts and writes them back into the same rows instead of moving items. The return
// value says where the given row ended up, so that a caller can let the current cell follow it.
int TChartsChartFieldRangeForm::SortRows(int row)
{
    // The rows stay ordered by the grid's key, so the stops leave the dialog
    // ascending.
    QList<QStringList> cells;
    for (int r = 0; r < FGrid->rowCount(); ++r)
        cells << RowCells(r);
    QList<int> order(cells.size());
    std::iota(order.begin(), order.end(), 0);
    // order[r] is the old row that belongs at r. For the stops 10, 30, 20 it becomes 0, 2, 1, so
    // old row 2 lands at 1. The stable sort leaves equal stops in the order they had.
    std::stable_sort(order.begin(), order.end(),
                     [&](int left, int right) { return StopLess(cells[left], cells[right]); });
    const QSignalBlocker blocker(FGrid);
    int landed = row;
    for (int r = 0; r < order.size(); ++r) {
        if (order[r] == row)
            landed = r;
        const QStringList &line = cells[order[r]];
        // Only cells whose text differs get a new item; the rest stay untouched.
        for (int c = 0; c < line.size(); ++c)
            if (!FGrid->item(r, c) || FGrid->item(r, c)->text() != line[c])
                FGrid->setItem(r, c, new QTableWidgetItem(line[c]));
    }
    return landed;
}

// Gives one entry per column. A cell that has no item yet counts as an empty text, so callers need
// no null checks.
QStringList TChartsChartFieldRangeForm::RowCells(int row) const
{
    QStringList line;
    for (int c = 0; c < FGrid->columnCount(); ++c)
        line << (FGrid->item(row, c) ? FGrid->item(row, c)->text() : QString());
    return line;
}

// The order of the grid, used for sorting and, through SameStop, for finding repeats. Numbers are
// compared by value, times by their key, and dates as text, which is also their order in time
// because year, month and day come in that order with fixed widths. An empty date sorts first.
bool TChartsChartFieldRangeForm::StopLess(const QStringList &left, const QStringList &right) const
{
    switch (FGridChoice.Grid) {
    case TRangeGrid::Number: {
        double a = left.value(0).toDouble(), b = right.value(0).toDouble();
        // A year's stop is its whole year: 2023.5 stands for 2023.
        if (IsYearQuarterMonth()) {
            a = std::floor(a);
            b = std::floor(b);
        }
        if (a != b)
            return a < b;
        // Decides between equal years by quarter or month. In a grid with one column both sides
        // read 0 here, so equal numbers count as equal.
        return left.value(1).toInt() < right.value(1).toInt();
    }
    case TRangeGrid::Time:
        return TimeSortKeyOf(left.value(0)) < TimeSortKeyOf(right.value(0));
    case TRangeGrid::Date:
    case TRangeGrid::DateTime:
        return left.value(0).trimmed() < right.value(0).trimmed();
    }
    return false;
}

// Equality is derived from the order, so sorting and the search for repeats cannot disagree. "1"
// and "1.0" are the same number, "9:00" and "09:00" the same time, and 2023 and 2023.5 the same
// year.
bool TChartsChartFieldRangeForm::SameStop(const QStringList &left, const QStringList &right) const
{
    return !StopLess(left, right) && !StopLess(right, left);
}

// Needs sorted rows, because only neighbours are compared. It runs from the bottom so that a
// removal does not shift the rows still to be looked at. The rows 2024/1, 2024/1 and 2024/2 become
// two; rows with an empty first cell are kept.
void TChartsChartFieldRangeForm::MergeRepeatedRows()
{
    const QSignalBlocker blocker(FGrid);
    for (int r = FGrid->rowCount() - 1; r > 0; --r) {
        const QStringList line = RowCells(r);
        if (!line.value(0).trimmed().isEmpty() && SameStop(line, RowCells(r - 1)))
            FGrid->removeRow(r);
    }
}

// Returns the message for the first thing wrong with a row, or an empty string when it can be
// taken. The order is missing value, then form and limits, then repetition. It changes nothing, so
// PostPendingRow and btOKClick can both ask it.
QString TChartsChartFieldRangeForm::RowError(int row) const
{
    auto cell = [&](int c) { return FGrid->item(row, c) ? FGrid->item(row, c)->text().trimmed() : QString(); };
    auto title = [&](int c) {
        const QTableWidgetItem *header = FGrid->horizontalHeaderItem(c);
        return header ? header->text() : rsRangeValue;
    };
    const QString value = cell(0);
    if (value.isEmpty())
        return requiredText(title(0));
    switch (FGridChoice.Grid) {
    case TRangeGrid::Number: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return Localization::rsNotAValidFloat.arg(value);
        // The limits come from ChooseRangeGrid: for a year they are 0 and 9999, so 10000 is
        // refused with both limits named.
        if (number < FGridChoice.ValueMin || number > FGridChoice.ValueMax)
            return rangeText(number, title(0), FGridChoice.ValueMin, FGridChoice.ValueMax);
        if (FGrid->columnCount() > 1) {
            const QString subText = cell(1);
            if (subText.isEmpty())
                return requiredText(title(1));
            // Read as a whole number, so "2.5" is refused as no integer before the limits are
            // looked at.
            const int sub = subText.toInt(&ok);
            if (!ok)
                return Localization::rsNotAValidInteger.arg(subText);
            if (sub < 1 || sub > FGridChoice.SubMax)
                return rangeText(sub, title(1), 1, FGridChoice.SubMax);
        }
        break;
    }
    case TRangeGrid::Date:
        if (!QDate::fromString(value, QStringLiteral("yyyy-MM-dd")).isValid())
            return Localization::rsNotAValidDate.arg(value);
        break;
    case TRangeGrid::DateTime:
    case TRangeGrid::Time:
        // Read by the core library as typed.
        break;
    }
    // The rows that are taken are in order, so a repeat of one of them is
    // its neighbour; only the row being taken may stand anywhere.
    const QStringList line = RowCells(row);
    // For a settled row 4 only rows 3 and 5 are compared; for a pending row 4 it is the whole
    // grid. The ends are clamped for the first and last row.
    const int first = row == FPendingRow ? 0 : qMax(0, row - 1);
    const int last = row == FPendingRow ? FGrid->rowCount() - 1 : qMin(FGrid->rowCount() - 1, row + 1);
    for (int r = first; r <= last; ++r) {
        if (r == row || !SameStop(line, RowCells(r)))
            continue;
        // With two columns the year alone would not name the stop, so the message gives both
        // titles with their values.
        QString stop = line.value(0).trimmed();
        if (FGrid->columnCount() > 1)
            stop = title(0) + QLatin1Char(' ') + stop + QStringLiteral(", ") + title(1) + QLatin1Char(' ') +
                   line.value(1).trimmed();
        return Localization::rsRangeStopGivenTwice.arg(stop);
    }
    return QString();
}

// Tries to settle the row being edited. True means that no row is pending any more, also when
// there was none; false means that the user has seen a message and the row is still pending, so
// the caller must stop what it was doing. refuseUntouched makes a blank new row an error instead
// of dropping it.
bool TChartsChartFieldRangeForm::PostPendingRow(bool refuseUntouched)
{
    const int row = FPendingRow;
    if (row < 0 || row >= FGrid->rowCount()) {
        FPendingRow = -1;
        FPendingIsNew = false;
        return true;
    }
    // Noted before anything moves, so that the current cell can follow the row to the place the
    // sort gives it.
    const bool wasCurrent = FGrid->currentRow() == row;
    bool blank = true;
    for (int c = 0; c < FGrid->columnCount(); ++c)
        if (FGrid->item(row, c) && !FGrid->item(row, c)->text().trimmed().isEmpty())
            blank = false;
    if (FPendingIsNew && blank && !refuseUntouched) {
        // A new row nothing was typed into is dropped when the user moves
        // on, not refused.
        FPendingRow = -1;
        FPendingIsNew = false;
        // Removing a row can move the current cell. The flag keeps CurrentCellChanged from posting
        // again out of this call.
        FMovingRows = true;
        FGrid->removeRow(row);
        FMovingRows = false;
        return true;
    }
    const QString error = RowError(row);
    if (!error.isEmpty()) {
        ShowErrorMessage(error);
        return false;
    }
    // Has to be cleared before the preview is updated: PostedStopValues leaves out the pending
    // row, and the stop just accepted would be missing from the working copy.
    FPendingRow = -1;
    FPendingIsNew = false;
    const int landed = SortRows(row);
    if (wasCurrent && landed != row) {
        FMovingRows = true;
        FGrid->setCurrentCell(landed, qMax(0, FGrid->currentColumn()));
        FMovingRows = false;
    }
    UpdatePreview(true);
    return true;
}

// Acts only when the user really leaves the pending row; a move within it, or one made under
// FMovingRows, is ignored.
void TChartsChartFieldRangeForm::CurrentCellChanged(int row, int previousRow, int previousColumn)
{
    if (FMovingRows || FPendingRow < 0 || previousRow != FPendingRow || row == previousRow)
        return;
    // The row being left is taken; the cell the user went to is followed
    // through the sort by its stop. A refused row gets the cell back.
    QStringList target;
    for (int c = 0; row >= 0 && c < FGrid->columnCount(); ++c)
        target << (FGrid->item(row, c) ? FGrid->item(row, c)->text() : QString());
    const int column = qMax(0, FGrid->currentColumn());
    const bool posted = PostPendingRow();
    // After a refusal this is still the refused row, and the cursor goes back to the column it
    // left. After a success both are replaced by the place where the user was heading.
    int goTo = FPendingRow;
    int goColumn = previousColumn;
    if (posted) {
        goTo = -1;
        // The destination is found by comparing all its cells, since its row number may have
        // changed in the sort. If it is not found, the current cell stays where it is.
        for (int r = 0; r < FGrid->rowCount() && goTo < 0 && !target.isEmpty(); ++r) {
            bool same = true;
            for (int c = 0; c < FGrid->columnCount(); ++c)
                same = same && (FGrid->item(r, c) ? FGrid->item(r, c)->text() : QString()) == target.value(c);
            if (same)
                goTo = r;
        }
        goColumn = column;
    }
    if (goTo < 0)
        return;
    // After the event that moved the cell has ended, so that it does not
    // move the cell again.
    const quint32 formID = FormID();
    QTimer::singleShot(0, this, [this, formID, goTo, goColumn] {
        // Between the event and this call rows may have gone, so the row number is checked again.
        if (!IsFormAlive(formID) || goTo >= FGrid->rowCount())
            return;
        FMovingRows = true;
        FGrid->setCurrentCell(goTo, qMax(0, goColumn));
        FMovingRows = false;
        FGrid->setFocus();
    });
}

// All rows, the pending one included; btOKClick calls it once that row has been posted.
QStringList TChartsChartFieldRangeForm::StopValues()
{
    QStringList stops;
    for (int r = 0; r < FGrid->rowCount(); ++r)
        stops << ObtainRowStopValue(r);
    return stops;
}

// Leaves out the pending row, so that a half-typed stop does not reach the working copy or its
// preview.
QStringList TChartsChartFieldRangeForm::PostedStopValues()
{
    QStringList stops;
    for (int r = 0; r < FGrid->rowCount(); ++r)
        if (r != FPendingRow)
            stops << ObtainRowStopValue(r);
    return stops;
}

// Adds a stop given as a value in the same way as one that was typed: the row is made pending and
// then posted, with the same checks and sorting. A refused stop therefore stays in the grid as the
// pending row, and one that leaves the row blank is dropped.
void TChartsChartFieldRangeForm::AddStopRow(const QString &stopValue)
{
    if (!PostPendingRow())
        return;
    const int row = FGrid->rowCount();
    {
        const QSignalBlocker blocker(FGrid);
        FGrid->insertRow(row);
        SetRowFromStopValue(row, stopValue);
    }
    FPendingRow = row;
    FPendingIsNew = true;
    PostPendingRow();
}

// Has the core library describe the ranges of the working copy. With rewriteRanges the copy's
// stops are first replaced by those of the grid; without it the copy is shown as it is. Until the
// working copy has arrived, only the list of row times is renewed.
void TChartsChartFieldRangeForm::UpdatePreview(bool rewriteRanges)
{
    // The date/time editor starts an empty row from these.
    FCurrentDateTimes.clear();
    for (int r = 0; r < FGrid->rowCount(); ++r)
        FCurrentDateTimes << ObtainRowDateTime(r);
    TCCZelmora *core = CoreFacade;
    if (!core || !FChartFieldRangeInfoHandle)
        return;
    if (rewriteRanges) {
        const QStringList stops = PostedStopValues();
        TCMObject info;
        info.FCCHandle = FChartFieldRangeInfoHandle;
        // The bracket closes with this block, before the core library reads the same object for
        // the preview.
        TCMAccessBracket bracket(info, TCMAccessBracket::ReadWrite);
        info.removeAllStrings(RangeInfoStops);
        for (const QString &stop : stops)
            info.insertString(RangeInfoStops, stop, -1);
    }
    mePreview->setPlainText(core->chartsWorkspaceFormPreviewMetricChartFieldCustomRanges(
        FWorkspaceDesignFormHandle, FChartHandle, FFieldType, FFieldAggregateType, FChartFieldRangeInfoHandle));
}

// Inserts an empty row and makes it the pending one. It overwrites FPendingRow, so callers post
// the previous row first. The position is clamped, which gives row 0 in an empty grid.
void TChartsChartFieldRangeForm::NewRowAt(int row)
{
    row = qBound(0, row, FGrid->rowCount());
    {
        const QSignalBlocker blocker(FGrid);
        FGrid->insertRow(row);
    }
    FPendingRow = row;
    FPendingIsNew = true;
    FMovingRows = true;
    FGrid->setCurrentCell(row, 0);
    FMovingRows = false;
    FGrid->setFocus();
}

void TChartsChartFieldRangeForm::btAddClick()
{
    // Like every move off a row, adding one takes the row being edited.
    if (PostPendingRow())
        NewRowAt(FGrid->rowCount());
    FGrid->setFocus();
}

void TChartsChartFieldRangeForm::acInsertExecute()
{
    // The current row is asked for only after posting, which can sort or drop rows. With no
    // current row, -1 becomes 0 and the row goes to the top.
    if (PostPendingRow())
        NewRowAt(qMax(0, FGrid->currentRow()));
    FGrid->setFocus();
}

void TChartsChartFieldRangeForm::btDeleteClick()
{
    const int row = FGrid->currentRow();
    if (row >= 0) {
        // Deleting the row being edited drops its edit with it.
        const bool unposted = row == FPendingRow && FPendingIsNew;
        if (row == FPendingRow) {
            FPendingRow = -1;
            FPendingIsNew = false;
        }
        FMovingRows = true;
        FGrid->removeRow(row);
        FMovingRows = false;
        // A new row that was never posted is not in the working copy, so removing it leaves the
        // preview right. Any other row is, and the stops are written again without it.
        if (!unposted)
            UpdatePreview(true);
    }
    FGrid->setFocus();
}

void TChartsChartFieldRangeForm::EnterPressed()
{
    // Enter on the last row adds a row; elsewhere it moves down. Either way
    // the row being left is taken first.
    const int row = FGrid->currentRow();
    // In an empty grid this compares -1 with -1 and so adds the first row. btAddClick posts the
    // row being left itself; in the other branch the change of the current cell does it through
    // CurrentCellChanged.
    if (row >= FGrid->rowCount() - 1)
        btAddClick();
    else
        FGrid->setCurrentCell(row + 1, qMax(0, FGrid->currentColumn()));
}

bool TChartsChartFieldRangeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FGrid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // From an open cell editor the key arrives before the editor has
            // handed its text over (that is queued): act once it has.
            if (FGrid->indexWidget(FGrid->currentIndex())) {
                const quint32 formID = FormID();
                QTimer::singleShot(0, this, [this, formID] {
                    if (IsFormAlive(formID))
                        EnterPressed();
                });
            } else {
                EnterPressed();
            }
            // The key is used up here; passed on, it could reach the dialog's default button and
            // press OK.
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, event);
}

// ---- Preparation -------------------------------------------------------------------------------------------------

void TChartsChartFieldRangeForm::RestoreCaption()
{
    setWindowTitle(FIsAddRange ? rsRangeAddRange : rsRangeEditRange);
}

// Counts off one awaited step, and the last one brings the caption and the controls back. When a
// range is being added it then asks for a bin size. Steps that report after the time has run out
// find the count at 0 and change nothing.
void TChartsChartFieldRangeForm::StepDone()
{
    if (FDisableCount <= 0)
        return;
    --FDisableCount;
    if (FDisableCount <= 0) {
        RestoreCaption();
        EnableDialogControls();
        if (FIsAddRange)
            UpdateBinSize();
    }
}

// Opens the dialog for use with whatever has arrived. Setting the count to 0 turns later StepDone
// calls into no-ops. No bin size is worked out here; the Calculate button still does it.
void TChartsChartFieldRangeForm::AnnouncementsOverdue()
{
    if (FDisableCount <= 0)
        return;
    FDisableCount = 0;
    RestoreCaption();
    EnableDialogControls();
}

void TChartsChartFieldRangeForm::OnChartsChartFieldMiscInfoUpdated(QObject *, const QString &, void *, void *ccUserInfo,
                                                                   void *)
{
    // The user info is not a pointer to data but the code itself, so it is converted by way of an
    // integer as wide as a pointer.
    const qint32 code = qint32(reinterpret_cast<quintptr>(ccUserInfo));
    const quint32 formID = FormID();
    if (code == DistinctCountAnnounced) {
        ThreadCenter->Queue([this, formID] {
            if (IsFormAlive(formID))
                StepDone();
        });
        return;
    }
    if (code != MinMaxAnnounced)
        return;
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    const TCMChartsFieldType fieldType = FFieldType;
    const TCMChartsAggregateType aggregateType = FFieldAggregateType;
    ThreadCenter->StartThread([this, formID, formService, chart, fieldType, aggregateType] {
        TCCZelmora *core = CoreFacade;
        QString minimum, maximum;
        {
            TCMChartsChart wrapper;
            wrapper.FCCHandle = chart;
            TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
            minimum = wrapper.FieldMinValue();
            maximum = wrapper.FieldMaxValue();
        }
        // The raw values are the texts to fall back on when the core library is not there to
        // format them.
        QString minimumText = minimum, maximumText = maximum;
        if (core) {
            core->chartsWorkspaceFormObtainFormattedRangeValueFromISODateTime(formService, fieldType, aggregateType,
                                                                            minimum, minimumText);
            core->chartsWorkspaceFormObtainFormattedRangeValueFromISODateTime(formService, fieldType, aggregateType,
                                                                            maximum, maximumText);
        }
        ThreadCenter->Queue([this, formID, minimum, maximum, minimumText, maximumText] {
            if (IsFormAlive(formID))
                MinMaxReady(minimum, maximum, minimumText, maximumText);
        });
    });
}

// Shows the span of the field's values and, if the grid is still empty, proposes stops for it.
// Stops that came with the range, or that were entered before, are never replaced.
void TChartsChartFieldRangeForm::MinMaxReady(const QString &minimum, const QString &maximum,
                                             const QString &minimumText, const QString &maximumText)
{
    laFieldValueValue->setText(minimumText + QStringLiteral(" - ") + maximumText);
    if (FGrid->rowCount() == 0)
        if (TCCZelmora *core = CoreFacade) {
            const QStringList stops = core->chartsWorkspaceFormObtainDefaultCustomRangeStopValues(
                FWorkspaceDesignFormHandle, FFieldType, FFieldAggregateType, minimum, maximum);
            {
                const QSignalBlocker blocker(FGrid);
                for (const QString &stop : stops) {
                    if (stop.isEmpty())
                        continue;
                    const int row = FGrid->rowCount();
                    FGrid->insertRow(row);
                    SetRowFromStopValue(row, stop);
                }
                SortRows();
                MergeRepeatedRows();
            }
            // The proposed stops go into the working copy too, so that the preview describes what
            // the grid shows.
            UpdatePreview(true);
        }
    // Counted off whether or not stops were proposed; otherwise a range that already has stops
    // would keep the dialog preparing until the timeout.
    StepDone();
}

// Works out the bin size on a worker thread for a range being added. It follows the last StepDone,
// which has just enabled the controls, and disables them again until the result is there.
void TChartsChartFieldRangeForm::UpdateBinSize()
{
    const quint32 formID = FormID();
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    const qint32 metricIndex = FMetricIndex;
    const qint32 fieldIndex = FFieldIndex;
    DisableDialogControls();
    ThreadCenter->StartThread([this, formID, formService, chart, metricIndex, fieldIndex] {
        TCCZelmora *core = CoreFacade;
        const QString binSize =
            core ? core->chartsWorkspaceFormCalculateBinSizeOfChartField(formService, chart, metricIndex, fieldIndex)
                 : QString();
        ThreadCenter->Queue([this, formID, binSize] {
            if (!IsFormAlive(formID))
                return;
            EnableDialogControls();
            edBinSize->setText(binSize);
        });
    });
}

void TChartsChartFieldRangeForm::btCalculateClick()
{
    DisableDialogControls();
    const quint32 formID = FormID();
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    const qint32 metricIndex = FMetricIndex;
    const qint32 fieldIndex = FFieldIndex;
    ThreadCenter->StartThread([this, formID, formService, chart, metricIndex, fieldIndex] {
        TCCZelmora *core = CoreFacade;
        const QString binSize =
            core ? core->chartsWorkspaceFormCalculateBinSizeOfChartField(formService, chart, metricIndex, fieldIndex)
                 : QString();
        ThreadCenter->Synchronize([this, formID, binSize] {
            if (!IsFormAlive(formID))
                return;
            EnableDialogControls();
            // An empty result leaves what the user typed, whereas UpdateBinSize writes its result
            // in any case.
            if (!binSize.isEmpty())
                edBinSize->setText(binSize);
        });
    });
}

// Settles the grid, checks it, and commits on a worker thread. Any refusal returns before
// something is disabled or sent, and the dialog stays open. Nothing happens while announcements
// are awaited or when no working copy has arrived.
void TChartsChartFieldRangeForm::btOKClick()
{
    if (FDisableCount > 0 || !FChartFieldRangeInfoHandle)
        return;
    // A cell still in its editor hands its text over first; then the row
    // being edited is taken, and no stop that its table would refuse goes to
    // the core library.
    if (QWidget *editor = FGrid->indexWidget(FGrid->currentIndex()))
        if (QAbstractItemDelegate *delegate = FGrid->itemDelegateForIndex(FGrid->currentIndex())) {
            // Committing writes the text into the cell, which makes its row pending through
            // itemChanged. Only then does PostPendingRow below see the typed value.
            emit delegate->commitData(editor);
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    // Posting an added row that nothing was typed into refuses it like any
    // empty stop; with fixed bins chosen the hidden grid's empty row only
    // goes away.
    if (!PostPendingRow(rbCustom->isChecked()))
        return;
    // PostPendingRow has checked only the row being edited. Rows loaded from the stored range have
    // not been through it, so each one is checked here; with fixed bins the stops are not checked.
    for (int r = 0; rbCustom->isChecked() && r < FGrid->rowCount(); ++r) {
        const QString error = RowError(r);
        if (!error.isEmpty()) {
            FMovingRows = true;
            FGrid->setCurrentCell(r, 0);
            FMovingRows = false;
            ShowErrorMessage(error);
            return;
        }
    }
    // The grid and the edit field are read here, before the worker starts, and the worker is given
    // only copies. The stops are collected for fixed bins as well, so a later change back to
    // custom finds them.
    const QStringList stops = StopValues();
    const QString binSize = edBinSize->text();
    const bool custom = rbCustom->isChecked();
    DisableDialogControls();
    const quint32 formID = FormID();
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    void *const rangeInfo = FChartFieldRangeInfoHandle;
    const qint32 metricIndex = FMetricIndex;
    const qint32 fieldIndex = FFieldIndex;
    ThreadCenter->StartThread([this, formID, formService, chart, rangeInfo, metricIndex, fieldIndex, stops, binSize,
                               custom] {
        {
            TCMObject info;
            info.FCCHandle = rangeInfo;
            // The working copy gets bin size, kind and stops under one bracket, which ends before
            // the library is asked to commit it.
            TCMAccessBracket bracket(info, TCMAccessBracket::ReadWrite);
            info.SetStringProp(RangeInfoBinSize, binSize);
            info.SetBoolProp(RangeInfoIsCustom, custom);
            info.removeAllStrings(RangeInfoStops);
            for (const QString &stop : stops)
                info.insertString(RangeInfoStops, stop, -1);
        }
        TCCZelmora *core = CoreFacade;
        const bool success =
            core && core->chartsWorkspaceFormUpdateMetricChartFieldRange(formService, chart, metricIndex, fieldIndex);
        ThreadCenter->Synchronize([this, formID, success] {
            if (!IsFormAlive(formID))
                return;
            if (success) {
                // Committed: closing must not cancel it.
                FChartFieldRangeInfoHandle = nullptr;
                SetModalResult(mrOk);
            }
            // Runs after a failure too: the working copy is then still held, so the user can press
            // OK again or cancel.
            EnableDialogControls();
        });
    });
}

// Calls nest, and only the first one acts, so overlapping waits do not enable the controls too
// early. Each call needs one EnableDialogControls to match it.
void TChartsChartFieldRangeForm::DisableDialogControls()
{
    if (FControlsDisabled++ > 0)
        return;
    // Disabling a control takes the focus from it, so the focused one is remembered before the
    // loop.
    QWidget *focused = focusWidget();
    if (focused && isAncestorOf(focused))
        FLastActiveControl = focused;
    for (QWidget *control : {static_cast<QWidget *>(btOK), static_cast<QWidget *>(btCancel),
                             static_cast<QWidget *>(rbFixed), static_cast<QWidget *>(rbCustom),
                             static_cast<QWidget *>(edBinSize), static_cast<QWidget *>(btCalculate),
                             static_cast<QWidget *>(FGrid), static_cast<QWidget *>(btAdd),
                             static_cast<QWidget *>(btDelete), static_cast<QWidget *>(mePreview)})
        control->setEnabled(false);
}

// Acts only when the last matching call comes in; a call too many is ignored and does not take the
// count below zero. The list of controls has to stay the same as in DisableDialogControls.
void TChartsChartFieldRangeForm::EnableDialogControls()
{
    if (FControlsDisabled == 0 || --FControlsDisabled > 0)
        return;
    for (QWidget *control : {static_cast<QWidget *>(btOK), static_cast<QWidget *>(btCancel),
                             static_cast<QWidget *>(rbFixed), static_cast<QWidget *>(rbCustom),
                             static_cast<QWidget *>(edBinSize), static_cast<QWidget *>(btCalculate),
                             static_cast<QWidget *>(FGrid), static_cast<QWidget *>(btAdd),
                             static_cast<QWidget *>(btDelete), static_cast<QWidget *>(mePreview)})
        control->setEnabled(true);
    // The remembered control may have been hidden meanwhile, for instance by a change of panel, so
    // it gets the focus only if it can take it.
    if (FLastActiveControl && CanFocusControlIn(this, FLastActiveControl))
        FLastActiveControl->setFocus();
}

void TChartsChartFieldRangeForm::FormDestroy()
{
    // The size the user gave the dialog comes back when it opens again in
    // this workspace.
    if (FFormSessionInfoSaveLoadManager)
        FFormSessionInfoSaveLoadManager->SaveRect(this);
    ReleaseRangeEdit();
}

// Called from FormDestroy and again from the destructor. The flag and the handle are cleared on
// the way, so a second call does nothing. After a successful OK the handle is already null, and
// nothing is cancelled.
void TChartsChartFieldRangeForm::ReleaseRangeEdit()
{
    if (NotificationCenter && FObserving)
        NotificationCenter->removeAllObserver(this);
    FObserving = false;
    if (!FChartFieldRangeInfoHandle || !ThreadCenter)
        return;
    FChartFieldRangeInfoHandle = nullptr;
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    const qint32 metricIndex = FMetricIndex;
    const qint32 fieldIndex = FFieldIndex;
    // Captures only the handles and indexes and not the form, which may be deleted before this
    // runs.
    ThreadCenter->StartThread([formService, chart, metricIndex, fieldIndex] {
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormCancelUpdateMetricChartFieldRange(formService, chart, metricIndex, fieldIndex);
    });
}
