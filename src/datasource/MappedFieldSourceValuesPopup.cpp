#include "MappedFieldSourceValuesPopup.h"

#include "KorInterface.h"
#include "Localization.h"
#include "MappedFieldRangeEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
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
    ngSourceValues = new QListWidget(plSet);
    ngSourceValues->setObjectName(QStringLiteral("ngSourceValues"));
    ngSourceValues->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
    set->addWidget(ngSourceValues, 1);
    auto *setButtons = new QHBoxLayout;
    auto *btAdd = new QToolButton(plSet);
    btAdd->setText(QStringLiteral("+"));
    btAdd->setToolTip(rsMFAdd);
    auto *btDelete = new QToolButton(plSet);
    btDelete->setText(QStringLiteral("-"));
    btDelete->setToolTip(rsMFRemove);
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
    auto *btOK = new QPushButton(rsOK, this);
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
    ngSourceValues->clear();
    for (const QString &value : CurrentValues) {
        auto *item = new QListWidgetItem(value, ngSourceValues);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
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
    auto *item = new QListWidgetItem(QString(), ngSourceValues);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    ngSourceValues->setCurrentItem(item);
    if (isVisible())
        ngSourceValues->editItem(item);
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::btDeleteClick()
{
    delete ngSourceValues->currentItem();
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::btOKClick()
{
    QStringList values;
    if (FMappingMethod == ChartsDataSourceCustomFieldMappingMethodRange) {
        values << plRange->LowerBound() << plRange->UpperBound();
    } else {
        for (int i = 0; i < ngSourceValues->count(); ++i)
            values << ngSourceValues->item(i)->text();
    }
    // Once: the event is dropped before it runs.
    if (const auto event = std::exchange(OnEditSourceValuesEvent, {}))
        event(FMappingMethod, values, plRange->IncludeLowerBound(), plRange->IncludeUpperBound());
    close();
}
