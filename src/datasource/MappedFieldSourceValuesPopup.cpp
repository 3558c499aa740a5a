#include "MappedFieldSourceValuesPopup.h"

#include "ControlImages.h"
#include "ImageLoadFunctions.h"
#include "KorInterface.h"
#include "Localization.h"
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

TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm(
    QWidget *AOwner)
    : TPopupForm(AOwner)
{
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::FormCreate()
{
    resize(ScaleValue(280), ScaleValue(240));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(ScaleValue(8), ScaleValue(8), ScaleValue(8), ScaleValue(8));

    plSet = new QWidget(this);
    auto *set = new QVBoxLayout(plSet);
    set->setContentsMargins(0, 0, 0, 0);
    // One column of values with the row numbers beside it; a value is typed
    // or picked from the source field's samples.
    ngSourceValues = new QTableWidget(0, 1, plSet);
    ngSourceValues->setObjectName(QStringLiteral("ngSourceValues"));
    ngSourceValues->setHorizontalHeaderLabels({rsCFValue});
    ngSourceValues->horizontalHeader()->setStretchLastSection(true);
    ngSourceValues->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ngSourceValues->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    ngSourceValues->setItemDelegateForColumn(0, new TRulePickDelegate(ngSourceValues, [this] { return FPickList; }, true));
    SetOneTextLineRows(ngSourceValues, ScaleValue(4));
    ngSourceValues->installEventFilter(this);
    set->addWidget(ngSourceValues, 1);
    auto *setButtons = new QHBoxLayout;
    auto *btAdd = new QToolButton(plSet);
    btAdd->setObjectName(QStringLiteral("btAdd"));
    btAdd->setText(QStringLiteral("+"));
    btAdd->setToolTip(rsMFAdd);
    ApplyButtonGlyph(btAdd, QStringLiteral("BB2_ADD"), float(ControlScaleFactor(this)));
    auto *btDelete = new QToolButton(plSet);
    btDelete->setObjectName(QStringLiteral("btDelete"));
    btDelete->setText(QStringLiteral("-"));
    btDelete->setToolTip(rsMFRemove);
    ApplyButtonGlyph(btDelete, QStringLiteral("BB2_DELETE"), float(ControlScaleFactor(this)));
    connect(btAdd, &QToolButton::clicked, this, [this] { btAddClick(); });
    connect(btDelete, &QToolButton::clicked, this, [this] { btDeleteClick(); });
    setButtons->addWidget(btAdd);
    setButtons->addWidget(btDelete);
    setButtons->addStretch(1);
    set->addLayout(setButtons);
    rows->addWidget(plSet, 1);

    plRange = new TMappedFieldRangeEditor(this);
    plRange->SetBoundEditWidths(0, ScaleValue(172));
    rows->addWidget(plRange, 1);
    connect(plRange, &TMappedFieldRangeEditor::BoundGrewALine, this,
            [this] { resize(width(), height() + ScaleValue(26)); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOK = new QPushButton(rsOK, this);
    btOK->setDefault(true);
    auto *btCancel = new QPushButton(rsCancel, this);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    rows->addLayout(buttons);
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { close(); });
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::PrepareShow_Set(const QStringList &AValuePickList,
                                                                                  const QStringList &CurrentValues)
{
    FMappingMethod = ChartsDataSourceCustomFieldMappingMethodSet;
    FPickList = AValuePickList;
    plRange->hide();
    plSet->show();
    ngSourceValues->setRowCount(0);
    for (const QString &value : CurrentValues)
        AppendValueRow(value);
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::AppendValueRow(const QString &value)
{
    const int row = ngSourceValues->rowCount();
    ngSourceValues->insertRow(row);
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
    plRange->SetSourceFieldType(SourceFieldType);
    plRange->SetRange(LowerBound, UpperBound, IncludeLowerBound, IncludeUpperBound);
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::btAddClick()
{
    AppendValueRow(QString());
    const int row = ngSourceValues->rowCount() - 1;
    ngSourceValues->setCurrentCell(row, 0);
    if (isVisible())
        ngSourceValues->editItem(ngSourceValues->item(row, 0));
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::btDeleteClick()
{
    if (ngSourceValues->currentRow() >= 0)
        ngSourceValues->removeRow(ngSourceValues->currentRow());
}

// Tab leaves the value grid for OK instead of walking its cells.
bool TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ngSourceValues && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        btOK->setFocus(Qt::TabFocusReason);
        return true;
    }
    return TPopupForm::eventFilter(watched, event);
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::btOKClick()
{
    QStringList values;
    if (FMappingMethod == ChartsDataSourceCustomFieldMappingMethodRange) {
        values << plRange->LowerBound() << plRange->UpperBound();
    } else {
        // A value still being typed counts.
        if (QWidget *editor = ngSourceValues->indexWidget(ngSourceValues->currentIndex()))
            emit ngSourceValues->itemDelegateForColumn(0)->commitData(editor);
        for (int i = 0; i < ngSourceValues->rowCount(); ++i)
            values << (ngSourceValues->item(i, 0) ? ngSourceValues->item(i, 0)->text() : QString());
    }
    // Once: the event is dropped before it runs.
    if (const auto event = std::exchange(OnEditSourceValuesEvent, {}))
        event(FMappingMethod, values, plRange->IncludeLowerBound(), plRange->IncludeUpperBound());
    close();
}
