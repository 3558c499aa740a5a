/*
 * Edits one join of a charts data source: its kind, and its conditions, which live in an in-memory
 * table that the grid shows. The constructor builds the table and the controls, FormCreate adds
 * texts and pictures, and PrepareShow takes the handles and sends a worker for compare operators
 * and field names. Loaded then copies the old join into the window on the main thread. Editing
 * changes only the window and its table; OK builds a new join from them and has a worker ask the
 * core library to put it in place of the old one. FLoading and FConfirming mark those two waits,
 * during which the dialog stays open and refuses OK and a new kind.
 */
#include "ChartsJoinPopup.h"

#include "CCZelmora.h"
#include "CMChartsDataSourceJoin.h"
#include "CMChartsDataSourceJoinCondition.h"
#include "ClientDataSet.h"
#include "DarkThemeControls.h"
#include "ImageLoadFunctions.h"
#include "JoinTypeList.h"
#include "LibkorBaseForm.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "ZelmoraGrid.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace libkorInterface;

namespace {

// The design size in pixels, used both as the first size and, in PrepareShow, as the least size;
// the column widths set there are measured to fit it.
constexpr int ClientWidth = 494;
constexpr int ClientHeight = 298;
// These names only address the table's fields. The user reads the localized labels that FormCreate
// sets, where both field columns carry the same text, so a label could not serve as a key.
const QString LeftFieldName = QStringLiteral("LeftField");
const QString OperatorFieldName = QStringLiteral("CompareOperator");
const QString RightFieldName = QStringLiteral("RightField");

// Sets two colour roles because the widgets read different ones: a plain widget fills its
// background with Window, while TArrowComboBox paints itself with Button.
void Paint(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// What a condition's side shows: the field as the data source names it.
// A side that compares with a value shows the value as written; OK writes
// it back where a field goes, and the core library knows it for a value.
QString SideText(const QString &table, const QString &field, const QString &custom)
{
    // The custom text counts only while the field is empty; with both present the field wins.
    if (field.isEmpty() && !custom.isEmpty())
        return custom;
    // Table "orders" and field "id" give "orders.id". Without a table the bare field comes back,
    // and an empty field stays empty instead of turning into "orders.".
    return table.isEmpty() || field.isEmpty() ? field : table + QLatin1Char('.') + field;
}

// The arrow beside the kind's picture: a combo box that draws nothing but
// its drop-down arrow on the colour of the click area.
class TArrowComboBox : public QComboBox {
public:
    explicit TArrowComboBox(QWidget *parent) : QComboBox(parent) {}

protected:
    // Replaces the whole drawing of the combo box, so frame, text and style arrow do not appear;
    // what is not painted here is not seen.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        // The combo box is kept disabled, so the colour is asked from the Active group; the
        // current group would give the disabled text colour.
        painter.setBrush(palette().color(QPalette::Active, QPalette::WindowText));
        const QPointF centre = QRectF(rect()).center();
        // A triangle 8 pixels wide and 5 high, pointing down: its flat side lies 2 above the
        // centre and its tip 3 below.
        painter.drawPolygon(QPolygonF({centre + QPointF(-4, -2), centre + QPointF(4, -2), centre + QPointF(0, 3)}));
    }
};

// One condition as plain text, detached from the table's cursor. MoveCondition needs that to hold
// two rows at once, and Loaded to gather rows before the table is touched.
struct TConditionRow {
    QString Left, Operator, Right;
};

TConditionRow ReadRow(TDataSet &data)
{
    return {data.FieldByName(LeftFieldName)->AsString(), data.FieldByName(OperatorFieldName)->AsString(),
            data.FieldByName(RightFieldName)->AsString()};
}

// Writes to whichever row the cursor is on and posts it. Loaded calls it right after Append, so it
// fills the new row; MoveCondition calls it on rows that exist already.
void WriteRow(TDataSet &data, const TConditionRow &row)
{
    data.Edit();
    data.FieldByName(LeftFieldName)->SetAsString(row.Left);
    data.FieldByName(OperatorFieldName)->SetAsString(row.Operator);
    data.FieldByName(RightFieldName)->SetAsString(row.Right);
    data.Post();
}

} // namespace

// Spreads a change of the window's width over the two field columns. A growth of 5 gives each
// column 2, and the odd pixel goes to the side that did not get the last one; the caller keeps the
// flag between calls, so many one-pixel steps while dragging do not favour one column.
TJoinFieldColumnWidths RedistributeJoinFieldColumns(TJoinFieldColumnWidths widths, int delta,
                                                    bool &isLastResizeLeftField)
{
    constexpr int least = JoinFieldColumnMinWidth;
    if (delta > 0) {
        widths.Left += delta / 2;
        widths.Right += delta / 2;
        if (delta % 2) {
            if (isLastResizeLeftField)
                ++widths.Right;
            else
                ++widths.Left;
            isLastResizeLeftField = !isLastResizeLeftField;
        }
        return widths;
    }
    // From here delta is zero or negative. Zero makes shrink and missing zero, so the widths
    // return unchanged.
    const int shrink = -delta;
    // Takes at most the wanted pixels from a column, never going below the least width, and
    // returns what it really took. A column already narrower than the least gives nothing.
    const auto give = [least](int &width, int wanted) {
        const int given = std::clamp(width - least, 0, wanted);
        width -= given;
        return given;
    };
    // Each column is asked for half. If the left one has 10 pixels to spare, the right one 100 and
    // 60 must go, they give 10 and 30, and 20 are still missing.
    int missing = shrink - give(widths.Left, shrink / 2) - give(widths.Right, shrink / 2);
    if (missing <= 0)
        return widths;
    // A column that has reached the least width can give no more, so the other takes the rest: the
    // 20 missing pixels in that example. What it cannot give either is dropped, and the columns
    // together then shrink less than the window.
    if (widths.Left <= least) {
        give(widths.Right, missing);
    } else if (widths.Right <= least) {
        give(widths.Left, missing);
    } else {
        // Both still above the least width: the odd pixel alternates.
        give(isLastResizeLeftField ? widths.Right : widths.Left, missing);
        // This branch is reached only when both columns gave their full half, so exactly one pixel
        // was missing. Turning the flag makes the other side pay next time.
        isLastResizeLeftField = !isLastResizeLeftField;
    }
    return widths;
}

// ---- Construction --------------------------------------------------------------------------------------

TChartsJoinPopupForm::TChartsJoinPopupForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ChartsJoinPopupForm"));
    resize(ClientWidth, ClientHeight);
    // The table has to exist before BuildControls, because the grid is attached to it while it is
    // built.
    BuildConditions();
    BuildControls();
    FLastWindowWidth = width();
    FIsLastResizeLeftField = false;
}

// The table is a member and the grid a child widget. Members are destroyed before the base class
// deletes the child widgets, so without this detaching the grid would outlive the table it points
// to.
TChartsJoinPopupForm::~TChartsJoinPopupForm()
{
    // The grid lets go of the table before the table goes.
    if (ngConditions)
        ngConditions->SetDataSet(nullptr);
}

void TChartsJoinPopupForm::BuildConditions()
{
    // The order of the three fields matters: the grid's columns are addressed by number elsewhere,
    // 0 for the left field, 1 for the operator and 2 for the right field.
    mdConditions = std::make_unique<TClientDataSet>();
    mdConditions->FieldDefs().Add(LeftFieldName, ftWideString, 255);
    mdConditions->FieldDefs().Add(OperatorFieldName, ftWideString, 255);
    mdConditions->FieldDefs().Add(RightFieldName, ftWideString, 255);
    // Every new row compares with "=" until told otherwise, also the rows
    // the grid appends itself.
    mdConditions->OnNewRecord = [](TDataSet *data) {
        data->FieldByName(OperatorFieldName)->SetAsString(QStringLiteral("="));
    };
    mdConditions->CreateDataSet();
    mdConditions->FieldByName(LeftFieldName)->DisplayWidthValue = 33;
    mdConditions->FieldByName(OperatorFieldName)->DisplayWidthValue = 11;
    mdConditions->FieldByName(OperatorFieldName)->Alignment = taCenter;
    mdConditions->FieldByName(RightFieldName)->DisplayWidthValue = 33;
}

void TChartsJoinPopupForm::BuildControls()
{
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The three bars are added from top to bottom. The connections come after them because the tab
    // order links widgets from all three.
    BuildTablesBar(rows);
    BuildConditions(rows);
    BuildButtonBar(rows);
    ConnectControls();
    CreateJoinTypeMenu();
}

// The two tables with the kind of join between them.
void TChartsJoinPopupForm::BuildTablesBar(QVBoxLayout *rows)
{
    plTop = new QWidget(this);
    plTop->setObjectName(QStringLiteral("plTop"));
    plTop->setFixedHeight(52);
    auto *top = new QGridLayout(plTop);
    top->setContentsMargins(8, 0, 8, 0);
    top->setHorizontalSpacing(4);
    laLeftTable = new TLabel(plTop);
    laLeftTable->setObjectName(QStringLiteral("laLeftTable"));
    laLeftTable->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    laRightTable = new TLabel(plTop);
    laRightTable->setObjectName(QStringLiteral("laRightTable"));
    laRightTable->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    plCenter = new QWidget(plTop);
    plCenter->setObjectName(QStringLiteral("plCenter"));
    plCenter->setFixedSize(80, 50);
    plClickable = new QWidget(plCenter);
    plClickable->setObjectName(QStringLiteral("plClickable"));
    plClickable->setGeometry(0, 0, 80, 50);
    plClickable->setCursor(Qt::PointingHandCursor);
    // A plain widget takes no focus by itself; this lets Tab and a click reach it, so that
    // eventFilter gets its keys.
    plClickable->setFocusPolicy(Qt::StrongFocus);
    // Lets the widget draw the style sheet border that eventFilter sets while the area has the
    // focus.
    plClickable->setAttribute(Qt::WA_StyledBackground);
    plClickable->installEventFilter(this);
    imgJoinType = new QLabel(plClickable);
    imgJoinType->setObjectName(QStringLiteral("imgJoinType"));
    imgJoinType->setGeometry(12, 4, 42, 42);
    plRestrictArea = new QWidget(plClickable);
    plRestrictArea->setObjectName(QStringLiteral("plRestrictArea"));
    plRestrictArea->setGeometry(58, 16, 14, 18);
    cbJoinTypeIcon = new TArrowComboBox(plRestrictArea);
    cbJoinTypeIcon->setObjectName(QStringLiteral("cbJoinTypeIcon"));
    // The combo box serves only as a drawn arrow. Disabled and without focus, it does not open a
    // list of its own or add a stop to the tab order.
    cbJoinTypeIcon->setEnabled(false);
    cbJoinTypeIcon->setFocusPolicy(Qt::NoFocus);
    // The picture and the arrow belong to the click area.
    for (QWidget *part : {static_cast<QWidget *>(imgJoinType), plRestrictArea, static_cast<QWidget *>(cbJoinTypeIcon)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    top->addWidget(laLeftTable, 0, 0);
    top->addWidget(plCenter, 0, 1, Qt::AlignCenter);
    top->addWidget(laRightTable, 0, 2);
    // The outer columns share the spare width equally, while the middle one keeps the fixed width
    // of the picture area.
    top->setColumnStretch(0, 1);
    top->setColumnStretch(2, 1);
    rows->addWidget(plTop);
}

// The join's conditions between two separator lines.
void TChartsJoinPopupForm::BuildConditions(QVBoxLayout *rows)
{
    plSeparator1 = new QWidget(this);
    plSeparator1->setObjectName(QStringLiteral("plSeparator1"));
    plSeparator1->setFixedHeight(1);
    rows->addWidget(plSeparator1);

    plConditions = new QWidget(this);
    plConditions->setObjectName(QStringLiteral("plConditions"));
    auto *conditions = new QVBoxLayout(plConditions);
    conditions->setContentsMargins(0, 0, 0, 0);
    ngConditions = new TZelmoraGrid(plConditions);
    ngConditions->setObjectName(QStringLiteral("ngConditions"));
    ngConditions->setFrameShape(QFrame::NoFrame);
    ngConditions->ShowNull = false;
    ngConditions->SetDataSet(mdConditions.get());
    conditions->addWidget(ngConditions);
    // Only this part stretches. The other bars have fixed heights of 52, 1, 1 and 40 pixels, so at
    // the design height of 298 the conditions get 204.
    rows->addWidget(plConditions, 1);

    plSeparator2 = new QWidget(this);
    plSeparator2->setObjectName(QStringLiteral("plSeparator2"));
    plSeparator2->setFixedHeight(1);
    rows->addWidget(plSeparator2);
}

// The condition row commands, OK and Cancel.
void TChartsJoinPopupForm::BuildButtonBar(QVBoxLayout *rows)
{
    plBottom = new QWidget(this);
    plBottom->setObjectName(QStringLiteral("plBottom"));
    plBottom->setFixedHeight(40);
    auto *bottom = new QHBoxLayout(plBottom);
    bottom->setContentsMargins(12, 0, 12, 0);
    bottom->setSpacing(5);
    // Adds each button to the bar as it makes it, so the order of the four calls below is the
    // order on screen.
    const auto smallButton = [&](const char *name) {
        auto *button = new QToolButton(plBottom);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setFixedSize(16, 16);
        button->setIconSize(QSize(16, 16));
        bottom->addWidget(button);
        return button;
    };
    btAdd = smallButton("btAdd");
    btDelete = smallButton("btDelete");
    btUp = smallButton("btUp");
    btDown = smallButton("btDown");
    bottom->addStretch(1);
    btOK = new TButton(plBottom);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setFixedSize(75, 25);
    btOK->setDefault(true);
    btCancel = new TButton(plBottom);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setFixedSize(75, 25);
    bottom->addWidget(btOK);
    bottom->addSpacing(3);
    bottom->addWidget(btCancel);
    rows->addWidget(plBottom);
}

void TChartsJoinPopupForm::ConnectControls()
{
    connect(btAdd, &QToolButton::clicked, this, &TChartsJoinPopupForm::btAddClick);
    connect(btDelete, &QToolButton::clicked, this, &TChartsJoinPopupForm::btDeleteClick);
    connect(btUp, &QToolButton::clicked, this, &TChartsJoinPopupForm::btUpClick);
    connect(btDown, &QToolButton::clicked, this, &TChartsJoinPopupForm::btDownClick);
    connect(btOK, &QPushButton::clicked, this, &TChartsJoinPopupForm::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Each pair starts with the widget that ended the one before, which makes a single chain; a
    // new control has to be put between two links, not added as a separate pair.
    setTabOrder(plClickable, ngConditions);
    setTabOrder(ngConditions, btAdd);
    setTabOrder(btAdd, btDelete);
    setTabOrder(btDelete, btUp);
    setTabOrder(btUp, btDown);
    setTabOrder(btDown, btOK);
    setTabOrder(btOK, btCancel);
}

// The kinds of join; the list offers them, the menu holds them.
void TChartsJoinPopupForm::CreateJoinTypeMenu()
{
    PopupMenuJoinType = new QMenu(this);
    PopupMenuJoinType->setObjectName(QStringLiteral("PopupMenuJoinType"));
    // An action group is exclusive by default, so checking one kind unchecks the others.
    auto *kinds = new QActionGroup(this);
    // The kind is captured by value, so each action keeps its own and passes it to ShowJoinType
    // when triggered.
    const auto kindAction = [&](const char *name, TCMChartsDataSourceJoinType kind) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        kinds->addAction(action);
        PopupMenuJoinType->addAction(action);
        connect(action, &QAction::triggered, this, [this, kind] { ShowJoinType(kind); });
        return action;
    };
    acInnerJoin = kindAction("acInnerJoin", ChartsDataSourceJoinTypeInner);
    acLeftJoin = kindAction("acLeftJoin", ChartsDataSourceJoinTypeLeft);
    acRightJoin = kindAction("acRightJoin", ChartsDataSourceJoinTypeRight);
    acFullOuterJoin = kindAction("acFullOuterJoin", ChartsDataSourceJoinTypeFull);
}

void TChartsJoinPopupForm::FormCreate()
{
    setWindowTitle(Localization::rsJoinConfigureJoin);
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
    acInnerJoin->setText(Localization::rsJoinInnerJoin);
    acLeftJoin->setText(Localization::rsJoinLeftJoin);
    acRightJoin->setText(Localization::rsJoinRightJoin);
    acFullOuterJoin->setText(Localization::rsJoinFullOuterJoin);
    mdConditions->FieldByName(LeftFieldName)->SetDisplayLabel(Localization::rsJoinField);
    mdConditions->FieldByName(OperatorFieldName)->SetDisplayLabel(Localization::rsJoinOperator);
    mdConditions->FieldByName(RightFieldName)->SetDisplayLabel(Localization::rsJoinField);
    // The grid takes the titles anew.
    mdConditions->DataEvent(deLayoutChange);
    // Centres the operator's title to match its cells, which BuildConditions centres through the
    // field.
    if (TColumn *column = ngConditions->Column(1))
        column->Title.Alignment = taCenter;
    LoadImageFromResourceName(this, btAdd, QStringLiteral("CHARTS_BTN_ADD"), false, true);
    LoadImageFromResourceName(this, btDelete, QStringLiteral("CHARTS_BTN_REMOVE"), false, true);
    LoadImageFromResourceName(this, btUp, QStringLiteral("CHARTS_BTN_MOVE_UP"), false, true);
    LoadImageFromResourceName(this, btDown, QStringLiteral("CHARTS_BTN_MOVE_DOWN"), false, true);
    SetComboItemHeight();
}

// Sizes the arrow to the area around it. An area 18 high gives 16 at top 1; from 192 PPI on one
// pixel is added, so an area 36 high gives 35 at top 0. It is called again after a DPI change.
void TChartsJoinPopupForm::SetComboItemHeight()
{
    const int height = plRestrictArea->height() - 2 + (CurrentPPI() >= 192 ? 1 : 0);
    cbJoinTypeIcon->setGeometry(0, (plRestrictArea->height() - height) / 2, plRestrictArea->width(), height);
}

void TChartsJoinPopupForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    const bool dark = IsDarkThemeActive();
    const QColor separator = dark ? QColor(80, 80, 80) : QColor(227, 227, 227);
    Paint(plSeparator1, separator);
    Paint(plSeparator2, separator);
    if (dark) {
        Paint(plTop, QColor(40, 40, 40));
        Paint(plBottom, QColor(64, 64, 64));
    }
}

// A kind outside the four gives nullptr, which equals none of the actions, so ShowJoinType then
// leaves all of them unchecked.
QAction *TChartsJoinPopupForm::KindAction(TCMChartsDataSourceJoinType joinType) const
{
    switch (joinType) {
    case ChartsDataSourceJoinTypeInner: return acInnerJoin;
    case ChartsDataSourceJoinTypeLeft: return acLeftJoin;
    case ChartsDataSourceJoinTypeRight: return acRightJoin;
    case ChartsDataSourceJoinTypeFull: return acFullOuterJoin;
    default: return nullptr;
    }
}

// ---- Loading -------------------------------------------------------------------------------------------

void TChartsJoinPopupForm::PrepareShow(void *joinHandle, void *formServiceHandle, void *dataSourceHandle)
{
    Paint(cbJoinTypeIcon, plClickable->palette().color(QPalette::Window));
    // The design size is the least the conditions need.
    setMinimumSize(ClientWidth, ClientHeight);

    // Keeps FormResize from moving the field columns while their starting widths are being set.
    FResizeAttached = false;
    // Added to a data column's number wherever the grid counts its own columns, as SetColWidths
    // does; Column(i) takes the data column's number without it.
    const int offset = ngConditions->IndicatorOffset();
    // The three widths come to 476 of the window's 494 pixels, which leaves 18 for the rest of the
    // grid.
    ngConditions->SetColWidths(offset + 0, 202);
    ngConditions->SetColWidths(offset + 1, 72);
    ngConditions->SetColWidths(offset + 2, 202);
    FResizeAttached = true;
    // The widths just set belong to this window width. FormResize measures the next change from
    // here, so the two must be recorded together.
    FLastWindowWidth = width();
    // "Wp" has both a tall letter and one that reaches below the line, so its height stands for a
    // full line of text; 4 pixels are added as spacing.
    ngConditions->SetRowHeight(QFontMetrics(ngConditions->font()).boundingRect(QStringLiteral("Wp")).height() + 4);

    FOldJoinHandle = joinHandle;
    FFormServiceHandle = formServiceHandle;
    FDataSourceHandle = dataSourceHandle;

    // Shared, because the state that DisableUI fills in must live until EnableUI gets it back on
    // the main thread, long after this method has returned.
    auto bookmark = std::make_shared<TEnableDisableBookmark>();
    DisableUI(bookmark.get());
    FLoading = true;

    const quint32 formID = FormID();
    QPointer<TChartsJoinPopupForm> self = this;
    if (!ThreadCenter)
        return;
    // The worker carries copies of the handles and a guarded pointer instead of using the form's
    // members. The form may be gone when an answer comes, so the answers test for it before they
    // touch it.
    ThreadCenter->StartThread([self, formID, bookmark, formServiceHandle, dataSourceHandle] {
        ObtainMiscListForThread(nullptr, MiscChartsDataSourceJoinConditionCompareOperator, nullptr, true, false,
                                formID, [self](bool, const StringObjectList &operators) {
                                    if (!self)
                                        return;
                                    QStringList items;
                                    for (qsizetype i = 0; i < operators.Count(); ++i)
                                        items << operators.Strings(i);
                                    if (TColumn *column = self->ngConditions->Column(1))
                                        column->PickList = items;
                                });
        QStringList fields;
        if (TCCZelmora *facade = CoreFacade) {
            // A list that does not come leaves fields empty; the dialog still loads, with nothing
            // to pick from in the field columns.
            if (const auto list = facade->chartsWorkspaceFormObtainAllFieldsFromDataSource(formServiceHandle,
                                                                                            dataSourceHandle)) {
                for (qsizetype i = 0; i < list->Count(); ++i)
                    fields << list->Strings(i);
            }
        }
        // Passes the finished list to the main thread, where the controls are enabled again and
        // Loaded fills them.
        ThreadCenter->Synchronize([self, formID, bookmark, fields] {
            if (!self || !IsFormAlive(formID))
                return;
            self->EnableUI(bookmark.get());
            self->Loaded(fields);
        });
    });
}

void TChartsJoinPopupForm::Loaded(const QStringList &fields)
{
    FLoading = false;
    // Both sides get the same list, since it holds the fields of the whole data source and not
    // those of one table.
    for (int i : {0, 2}) {
        if (TColumn *column = ngConditions->Column(i))
            column->PickList = fields;
    }
    // The conditions are first gathered as plain text, so that read access to the join ends before
    // the table and the controls are filled.
    QList<TConditionRow> read;
    QString leftTable;
    QString rightTable;
    TCMChartsDataSourceJoinType joinType = ChartsDataSourceJoinTypeNone;
    // With no old join the table names stay empty, no rows are added, and the kind falls back to
    // an inner join below.
    if (FOldJoinHandle) {
        TCMChartsDataSourceJoin join;
        join.FCCHandle = FOldJoinHandle;
        TCMAccessBracket bracket(join, TCMAccessBracket::Read);
        joinType = join.JoinType();
        leftTable = join.LeftObjectDisplayName();
        rightTable = join.RightObjectDisplayName();
        for (qint32 i = 0; i < join.JoinConditionsCount(); ++i) {
            TCMChartsDataSourceJoinCondition condition;
            condition.FCCHandle = join.GetJoinCondition(i);
            TCMAccessBracket conditionBracket(condition, TCMAccessBracket::Read);
            // A field shows as the pick lists name it, with its table, so
            // that it names the same field again when written back.
            read.append({SideText(condition.LeftTableName(), condition.LeftFieldName(), condition.LeftCustomCondition()),
                         condition.CompareOperator(),
                         SideText(condition.RightTableName(), condition.RightFieldName(),
                                  condition.RightCustomCondition())});
        }
    }
    laLeftTable->setText(leftTable);
    laRightTable->setText(rightTable);
    // A join of no kind yet becomes an inner join, which OK then writes.
    ShowJoinType(joinType == ChartsDataSourceJoinTypeNone ? ChartsDataSourceJoinTypeInner : joinType);
    // Keeps the grid from following each appended row. The cursor goes back to the first row
    // before the controls are enabled, so the grid shows the list from its top.
    mdConditions->DisableControls();
    for (const TConditionRow &condition : read) {
        // Appending first fills in "=" through OnNewRecord; WriteRow then puts the stored operator
        // over it.
        mdConditions->Append();
        WriteRow(*mdConditions, condition);
    }
    mdConditions->First();
    mdConditions->EnableControls();
}

// ---- The kind of join ----------------------------------------------------------------------------------

void TChartsJoinPopupForm::ShowJoinType(TCMChartsDataSourceJoinType joinType)
{
    // The value that OK writes, the picture and the check marks change together here, so a new way
    // to choose a kind has to go through this method. setChecked does not fire triggered, so the
    // loop below does not call back into it.
    FJoinType = joinType;
    ShowJoinTypeImage(imgJoinType, joinType);
    for (QAction *action : {acInnerJoin, acLeftJoin, acRightJoin, acFullOuterJoin})
        action->setChecked(action == KindAction(joinType));
}

void TChartsJoinPopupForm::ShowJoinTypeImage(QLabel *image, TCMChartsDataSourceJoinType joinType)
{
    const QString name = ::JoinTypeImageName(joinType);
    // The name is remembered only for the form's own picture; drawing into another label leaves it
    // alone.
    if (image == imgJoinType)
        FShownImageName = name;
    if (name.isEmpty())
        image->clear();
    else
        LoadImageFromResourceName(this, image, name, false, true);
}

// The pop-up list reports its choice here. It shows in the window at once but reaches the join
// only through OK.
void TChartsJoinPopupForm::ChangeJoinType(TCMChartsDataSourceJoinType joinType) { ShowJoinType(joinType); }

// Opens the list of kinds under the picture; eventFilter calls it for a click as well as for the
// keys.
void TChartsJoinPopupForm::plClickableClick()
{
    if (FLoading || FConfirming)
        return;
    // Override cursors are stacked, so this one needs its restore below; an early return put
    // between them would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FJoinTypeList = TBaseForm::Create<TJoinTypeList>(this);
    FJoinTypeList->PrepareShow(FJoinType);
    QPointer<TChartsJoinPopupForm> self = this;
    FJoinTypeList->FChangeJoinTypeCallback = [self](TCMChartsDataSourceJoinType joinType) {
        if (self)
            self->ChangeJoinType(joinType);
    };
    // The list is created anew for each opening, and its pointer is cleared when it closes, so
    // that it does not point to a closed list.
    FJoinTypeList->SetFormCloseEvent([self](QObject *) {
        if (self)
            self->FJoinTypeList = nullptr;
    });
    // Centred under the picture.
    const int left = plCenter->x() + int(std::lround(plCenter->width() / 2.0)) -
                     int(std::lround(FJoinTypeList->width() / 2.0));
    // The lower edge of the picture: at the design size 0 + 4 + 42, so 46 pixels below the top of
    // plCenter. The sum is in the coordinates of plTop, which is why plTop maps it to the screen.
    const int top = plCenter->y() + plClickable->y() + imgJoinType->y() + imgJoinType->height();
    const QPoint at = plTop->mapToGlobal(QPoint(left, top));
    QApplication::restoreOverrideCursor();
    FJoinTypeList->Popup(at.x(), at.y());
}

// ---- Conditions ----------------------------------------------------------------------------------------

void TChartsJoinPopupForm::PostPendingEdit()
{
    // Text still in the open cell editor goes to the table first. The state is read after that, so
    // an edit begun by this step is posted too.
    ngConditions->UpdateEditorData();
    if (mdConditions->State() == dsEdit || mdConditions->State() == dsInsert)
        mdConditions->Post();
}

void TChartsJoinPopupForm::btAddClick()
{
    PostPendingEdit();
    mdConditions->Append();
    // The first offered operator replaces the "=" of OnNewRecord. While no operators have arrived,
    // the "=" stays.
    const TColumn *operators = ngConditions->ColumnCount() > 1 ? ngConditions->Column(1) : nullptr;
    if (operators && !operators->PickList.isEmpty())
        mdConditions->FieldByName(OperatorFieldName)->SetAsString(operators->PickList.first());
    // Posted at once, so the new row is an ordinary one for moving, deleting and OK even if
    // nothing is typed into it.
    mdConditions->Post();
    ngConditions->SetCol(ngConditions->IndicatorOffset());
    ngConditions->setFocus();
}

void TChartsJoinPopupForm::btDeleteClick()
{
    if (mdConditions->State() == dsInsert) {
        // A row not yet in the table is only dropped.
        ngConditions->HideEditor();
        mdConditions->Cancel();
        return;
    }
    // The editor is closed and a pending edit cancelled before the deletion, so that unfinished
    // text is not written into a row that is about to go.
    ngConditions->HideEditor();
    if (mdConditions->State() == dsEdit)
        mdConditions->Cancel();
    if (!mdConditions->IsEmpty())
        mdConditions->Delete();
}

void TChartsJoinPopupForm::btUpClick() { MoveCondition(-1); }

void TChartsJoinPopupForm::btDownClick() { MoveCondition(1); }

// Swaps the contents of two neighbouring rows while the rows themselves stay. With A, B, C, the
// cursor on A and a step of 1, A is written over B, then B over the first row, which gives B, A,
// C; the last move puts the cursor back on A, so repeated clicks carry the same condition along.
void TChartsJoinPopupForm::MoveCondition(int step)
{
    PostPendingEdit();
    if (mdConditions->IsEmpty())
        return;
    const TConditionRow moving = ReadRow(*mdConditions);
    // MoveBy returns how far the cursor really went. On the first row going up, or the last going
    // down, that is not the step, and nothing is changed.
    if (mdConditions->MoveBy(step) != step)
        return;
    const TConditionRow other = ReadRow(*mdConditions);
    WriteRow(*mdConditions, moving);
    mdConditions->MoveBy(-step);
    WriteRow(*mdConditions, other);
    mdConditions->MoveBy(step);
}

// ---- Confirming ----------------------------------------------------------------------------------------

void TChartsJoinPopupForm::btOKClick()
{
    if (FLoading || FConfirming)
        return;
    TCCZelmora *facade = CoreFacade;
    if (!facade || !ThreadCenter)
        return;
    PostPendingEdit();
    // The conditions are written into a new join and the old one is not altered here, so a refusal
    // by the core library leaves nothing to undo in it.
    void *newJoin = facade->chartsWorkspaceFormObtainNewJoin();
    if (!newJoin)
        return;
    TCMChartsDataSourceJoin join;
    join.FCCHandle = newJoin;
    {
        TCMAccessBracket bracket(join, TCMAccessBracket::ReadWrite);
        join.setJoinType(FJoinType);
    }
    // Remembers the user's row, since the loop walks through the whole table and the dialog stays
    // open after a refusal. An empty bookmark stands for an empty table.
    const TBookmark current = mdConditions->IsEmpty() ? TBookmark() : mdConditions->GetBookmark();
    mdConditions->DisableControls();
    for (mdConditions->First(); !mdConditions->Eof(); mdConditions->Next()) {
        const TConditionRow row = ReadRow(*mdConditions);
        void *handle = nullptr;
        {
            // Write access to the join lasts only for adding the condition and ends before access
            // to the condition itself is opened.
            TCMAccessBracket bracket(join, TCMAccessBracket::ReadWrite);
            handle = join.addJoinCondition(-1);
        }
        TCMChartsDataSourceJoinCondition condition;
        condition.FCCHandle = handle;
        TCMAccessBracket bracket(condition, TCMAccessBracket::ReadWrite);
        condition.setLeftFieldName(row.Left);
        condition.setCompareOperator(row.Operator);
        condition.setRightFieldName(row.Right);
    }
    if (!current.isEmpty())
        mdConditions->GotoBookmark(current);
    mdConditions->EnableControls();

    // Set before the worker starts, so that a second click on OK cannot send another join while
    // the first is being decided.
    FConfirming = true;
    const quint32 formID = FormID();
    // Copied to locals so that the worker does not read the form, which may be gone by then.
    void *oldJoin = FOldJoinHandle;
    void *service = FFormServiceHandle;
    void *dataSource = FDataSourceHandle;
    QPointer<TChartsJoinPopupForm> self = this;
    ThreadCenter->StartThread([self, formID, oldJoin, newJoin, service, dataSource] {
        const bool updated =
            CoreFacade && CoreFacade->chartsWorkspaceFormUpdateJoinTreeNodeJoin(service, dataSource, oldJoin, newJoin);
        ThreadCenter->Synchronize([self, formID, updated] {
            if (!self || !IsFormAlive(formID))
                return;
            // Cleared before the result is set, because FormCloseQuery refuses to close while it
            // is true; after a refusal it also makes OK work again.
            self->FConfirming = false;
            // A refusal keeps the dialog as it is; the core library has said why.
            if (updated)
                self->SetModalResult(mrOk);
        });
    });
}

void TChartsJoinPopupForm::FormCloseQuery(bool &CanClose)
{
    // Nothing may close the dialog while it loads or waits for the core
    // library's answer.
    CanClose = !FLoading && !FConfirming;
}

// ---- Size ----------------------------------------------------------------------------------------------

void TChartsJoinPopupForm::FormResize()
{
    // Resize events can come before the grid has its three columns. Returning here leaves
    // FLastWindowWidth as it was, so whoever sets FResizeAttached again must also renew that
    // width.
    if (!FResizeAttached || !ngConditions || ngConditions->ColumnCount() < 3)
        return;
    const int delta = width() - FLastWindowWidth;
    FLastWindowWidth = width();
    if (delta == 0)
        return;
    const int offset = ngConditions->IndicatorOffset();
    // Only the field columns change and the operator keeps its width. From 494 to 505 the delta is
    // 11: columns of 202 each become 208 and 207 when the odd pixel falls to the left.
    const TJoinFieldColumnWidths widths = RedistributeJoinFieldColumns(
        {ngConditions->Column(0)->Width, ngConditions->Column(2)->Width}, delta, FIsLastResizeLeftField);
    ngConditions->SetColWidths(offset + 0, widths.Left);
    ngConditions->SetColWidths(offset + 2, widths.Right);
}

void TChartsJoinPopupForm::resizeEvent(QResizeEvent *event)
{
    TBaseForm::resizeEvent(event);
    FormResize();
}

void TChartsJoinPopupForm::DoBeforeMonitorDpiChanged(int AOldDPI, int ANewDPI)
{
    // Switched off before the base class acts, because the width now changes through scaling, and
    // that difference is not one to spread over the columns.
    FResizeAttached = false;
    TBaseForm::DoBeforeMonitorDpiChanged(AOldDPI, ANewDPI);
}

void TChartsJoinPopupForm::DoAfterMonitorDpiChanged(int AOldDPI, int ANewDPI)
{
    TBaseForm::DoAfterMonitorDpiChanged(AOldDPI, ANewDPI);
    FResizeAttached = true;
    // Takes the scaled width as the new starting point. Had the window gone from 494 to 741
    // pixels, the next resize would otherwise hand the columns 247 pixels too many.
    FLastWindowWidth = width();
    SetComboItemHeight();
}

// ---- Keys and clicks of the kind area ------------------------------------------------------------------

bool TChartsJoinPopupForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == plClickable) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Acts on release and only inside the area, so a press can still be called off by
            // dragging the mouse away.
            if (mouse->button() == Qt::LeftButton && plClickable->rect().contains(mouse->position().toPoint())) {
                plClickableClick();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Alt+Down, Space and F4 open the list, as they do for a combo box; other keys go on
            // to the base class, so Tab still moves the focus.
            const bool altDown = key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier);
            if (altDown || key->key() == Qt::Key_Space || key->key() == Qt::Key_F4) {
                plClickableClick();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // The area shows that it has the keyboard.
            plClickable->setStyleSheet(event->type() == QEvent::FocusIn
                                           ? QStringLiteral("#plClickable { border: 1px dotted palette(text); }")
                                           : QString());
            // The focus events are not used up here: they go on, so the widget still handles them
            // itself.
            break;
        default:
            break;
        }
    }
    return TBaseForm::eventFilter(watched, event);
}
