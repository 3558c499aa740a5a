/*
 * Edits the source values of one rule in a popup that holds two layouts, a value grid and a range
 * editor. FormCreate builds both; PrepareShow_Set or PrepareShow_Range then shows one, hides the
 * other and stores the method, which btOKClick reads to know where the result comes from. Both
 * prepare calls end by restoring the kept size and column width, so FormSessionInfoSaveLoadManager
 * has to be set before them. FormClose stores the same two again.
 */
#include "MappedFieldSourceValuesPopup.h"

#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "ControlImages.h"
#include "DBGrid.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "KorInterface.h"
#include "Localization.h"
#include "MappedFieldButtonBar.h"
#include "MappedFieldRangeEditor.h"
#include "RulePickDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Localization;
using namespace libkorInterface;

// Makes no widgets itself: members such as plRange and ngSourceValues stay null until FormCreate
// has run.
TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm(
    QWidget *AOwner)
    : TPopupForm(AOwner)
{
}

namespace {

// The key of the value column's width and of the popup's bounds.
const QString ValuesKey = QStringLiteral("values");

} // namespace

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::FormCreate()
{
    resize(ScaleValue(280), ScaleValue(240));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(ScaleValue(8), ScaleValue(8), ScaleValue(8), ScaleValue(8));
    rows->addLayout(content, 1);

    plSet = new QWidget(this);
    auto *set = new QVBoxLayout(plSet);
    set->setContentsMargins(0, 0, 0, 0);
    // One column of values with the row numbers beside it; a value is typed
    // or picked from the source field's samples. The column keeps the width
    // the user gives it.
    ngSourceValues = new QTableWidget(0, 1, plSet);
    ngSourceValues->setObjectName(QStringLiteral("ngSourceValues"));
    ngSourceValues->setHorizontalHeaderLabels({rsCFValue});
    ngSourceValues->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ngSourceValues->setColumnWidth(0, ScaleValue(200));
    ngSourceValues->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ngSourceValues->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // The delegate gets a function and not the list, because FPickList is filled only later, in
    // PrepareShow_Set.
    ngSourceValues->setItemDelegateForColumn(0, new TRulePickDelegate(ngSourceValues, [this] { return FPickList; }, true));
    SetOneTextLineRows(ngSourceValues, ScaleValue(4));
    // Lets eventFilter see the grid's keys before the table handles them.
    ngSourceValues->installEventFilter(this);
    set->addWidget(ngSourceValues, 1);
    auto *PanelButton2 = new QWidget(plSet);
    PanelButton2->setObjectName(QStringLiteral("PanelButton2"));
    auto *setButtons = new QHBoxLayout(PanelButton2);
    setButtons->setContentsMargins(0, 0, 0, 0);
    auto *btAdd = new QToolButton(PanelButton2);
    btAdd->setObjectName(QStringLiteral("btAdd"));
    btAdd->setText(QStringLiteral("+"));
    btAdd->setToolTip(rsMFAdd);
    ApplyButtonGlyph(btAdd, QStringLiteral("BB2_ADD"), float(ControlScaleFactor(this)));
    auto *btDelete = new QToolButton(PanelButton2);
    btDelete->setObjectName(QStringLiteral("btDelete"));
    btDelete->setText(QStringLiteral("-"));
    btDelete->setToolTip(rsMFRemove);
    ApplyButtonGlyph(btDelete, QStringLiteral("BB2_DELETE"), float(ControlScaleFactor(this)));
    connect(btAdd, &QToolButton::clicked, this, [this] { btAddClick(); });
    connect(btDelete, &QToolButton::clicked, this, [this] { btDeleteClick(); });
    setButtons->addWidget(btAdd);
    setButtons->addWidget(btDelete);
    setButtons->addStretch(1);
    set->addWidget(PanelButton2);
    content->addWidget(plSet, 1);

    plRange = new TMappedFieldRangeEditor(this);
    plRange->SetBoundEditWidths(0, ScaleValue(172));
    content->addWidget(plRange, 1);
    // A bound that shows both pickers needs one more line, so the popup grows by that much and the
    // rest of the layout keeps its height.
    connect(plRange, &TMappedFieldRangeEditor::BoundGrewALine, this,
            [this] { resize(width(), height() + ScaleValue(26)); });

    const TMappedFieldButtonBar bar = AddMappedFieldButtonBar(this, rows, ScaleValue(8), ScaleValue(8));
    // Kept as a whole because ApplyTheme needs the bar again each time the theme is applied.
    ButtonBar = bar;
    btOK = bar.btOK;
    btCancel = bar.btCancel;
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { close(); });
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::ApplyTheme()
{
    TPopupForm::ApplyTheme();
    ApplyMappedFieldButtonBarTheme(ButtonBar);
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::LoadLayout()
{
    if (!FormSessionInfoSaveLoadManager)
        return;
    FormSessionInfoSaveLoadManager->LoadRect(this);
    // This column exists only to carry a width, since the manager takes a TColumn and not a table.
    // It starts with the grid's present width, and whatever it holds after the call goes back to
    // the grid.
    TColumn kept(nullptr);
    kept.Width = ngSourceValues->columnWidth(0);
    FormSessionInfoSaveLoadManager->LoadGridColumnWidth(this, ValuesKey, kept);
    ngSourceValues->setColumnWidth(0, kept.Width);
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::FormClose(TCloseAction &Action)
{
    // Runs before the base class handles the close, while the grid and the popup's bounds can
    // still be read. The column width is stored for a range too, where the hidden grid still has
    // the width that LoadLayout gave it.
    if (FormSessionInfoSaveLoadManager) {
        FormSessionInfoSaveLoadManager->SaveRect(this);
        TColumn kept(nullptr);
        kept.Width = ngSourceValues->columnWidth(0);
        FormSessionInfoSaveLoadManager->SaveGridColumnWidth(this, ValuesKey, kept);
    }
    TPopupForm::FormClose(Action);
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape counts; with a modifier the key goes to the base class. Clicking the
    // button keeps Escape and Cancel on one path.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btCancel->click();
        event->accept();
        return;
    }
    TPopupForm::keyPressEvent(event);
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::PrepareShow_Set(const QStringList &AValuePickList,
                                                                                  const QStringList &CurrentValues)
{
    FMappingMethod = ChartsDataSourceCustomFieldMappingMethodSet;
    FPickList = AValuePickList;
    plRange->hide();
    plSet->show();
    // Drops the rows of an earlier call, so preparing the popup again does not add to the old set.
    ngSourceValues->setRowCount(0);
    for (const QString &value : CurrentValues)
        AppendValueRow(value);
    LoadLayout();
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::AppendValueRow(const QString &value)
{
    const int row = ngSourceValues->rowCount();
    ngSourceValues->insertRow(row);
    // insertRow leaves the cell without an item; btAddClick needs one to open the editor on.
    ngSourceValues->setItem(row, 0, new QTableWidgetItem(value));
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::PrepareShow_Range(const QString &LowerBound,
                                                                                    const QString &UpperBound,
                                                                                    bool IncludeLowerBound,
                                                                                    bool IncludeUpperBound,
                                                                                    qint32 SourceFieldType)
{
    FMappingMethod = ChartsDataSourceCustomFieldMappingMethodRange;
    FSourceFieldType = SourceFieldType;
    plSet->hide();
    plRange->show();
    // A date and time range reads on two lines.
    plRange->SetSplitPreview(SourceFieldType == ChartsFieldTypeDateTime ||
                             SourceFieldType == ChartsFieldTypeDateTimeWithTimeZone);
    // This call goes back to the plain text edits, so it comes before SetRange fills in the
    // bounds.
    plRange->SetSourceFieldType(SourceFieldType);
    plRange->SetRange(LowerBound, UpperBound, IncludeLowerBound, IncludeUpperBound);
    LoadLayout();
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::btAddClick()
{
    AppendValueRow(QString());
    const int row = ngSourceValues->rowCount() - 1;
    ngSourceValues->setCurrentCell(row, 0);
    // While the popup is hidden the row is only added and made current; no editor is opened on it.
    if (isVisible())
        ngSourceValues->editItem(ngSourceValues->item(row, 0));
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::btDeleteClick()
{
    // Takes out the current row alone, even when the selection covers several. With no current
    // cell currentRow() is -1 and nothing happens.
    if (ngSourceValues->currentRow() >= 0)
        ngSourceValues->removeRow(ngSourceValues->currentRow());
}

// Tab leaves the value grid for OK instead of walking its cells; Ctrl+Delete
// deletes the current value once the user agrees.
bool TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ngSourceValues && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true ends the key here, so the table does not move its current cell as well.
        if (key->key() == Qt::Key_Tab) {
            btOK->setFocus(Qt::TabFocusReason);
            return true;
        }
        // The question takes the activation; the popup stays open for it
        // and gets the activation back.
        FAskingToDelete = true;
        // Each key but Tab passes through this call. A true result means the key has been dealt
        // with; otherwise it goes on to the base class below.
        const bool deleteKey =
            ConfirmedDeleteKey(key, ngSourceValues->currentRow() >= 0, [this] { btDeleteClick(); });
        FAskingToDelete = false;
        if (deleteKey) {
            activateWindow();
            return true;
        }
    }
    return TPopupForm::eventFilter(watched, event);
}

bool TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::event(QEvent *event)
{
    // While the question is up, the deactivation skips TPopupForm's handling and goes straight to
    // TBaseForm. At any other time TPopupForm gets it as usual.
    if (FAskingToDelete && event->type() == QEvent::WindowDeactivate)
        return TBaseForm::event(event);
    return TPopupForm::event(event);
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::btOKClick()
{
    QStringList values;
    // The method decides only where the values come from. The include flags are read from the
    // range editor in both cases, so for a value set they are just what the hidden editor holds.
    if (FMappingMethod == ChartsDataSourceCustomFieldMappingMethodRange) {
        // A range hands back two entries, lower bound first, with an empty string for an open one:
        // Value >= 10 gives {"10", ""}. TMappedFieldRules reads the bounds by these positions.
        values << plRange->LowerBound() << plRange->UpperBound();
    } else {
        // A value still being typed counts.
        if (QWidget *editor = ngSourceValues->indexWidget(ngSourceValues->currentIndex()))
            emit ngSourceValues->itemDelegateForColumn(0)->commitData(editor);
        // Comes after the commit above, so the text just typed is already in its item. A cell
        // without an item counts as an empty string, which keeps one entry for each row.
        for (int i = 0; i < ngSourceValues->rowCount(); ++i)
            values << (ngSourceValues->item(i, 0) ? ngSourceValues->item(i, 0)->text() : QString());
    }
    // Once: the event is dropped before it runs.
    if (const auto event = std::exchange(OnEditSourceValuesEvent, {}))
        event(FMappingMethod, values, plRange->IncludeLowerBound(), plRange->IncludeUpperBound());
    // Has to stay last: the popup frees itself on closing, and the lines above still use its
    // widgets and members.
    close();
}
