#include "MappedFieldSourceValuesPopup.h"

#include "KorInterface.h"
#include "Localization.h"
#include "MappedFieldRules.h"

#include <QCheckBox>
#include <QGridLayout>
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

    plRange = new QWidget(this);
    auto *range = new QGridLayout(plRange);
    range->setContentsMargins(0, 0, 0, 0);
    edLowerBound = new QLineEdit(plRange);
    edUpperBound = new QLineEdit(plRange);
    ckIncludeLowerBound = new QCheckBox(rsMFInclusive, plRange);
    ckIncludeUpperBound = new QCheckBox(rsMFInclusive, plRange);
    laRangePreviewValue = new QLabel(plRange);
    laRangePreviewValue->setWordWrap(true);
    range->addWidget(new QLabel(rsMFLowerBound + QLatin1Char(':'), plRange), 0, 0);
    range->addWidget(edLowerBound, 0, 1);
    range->addWidget(ckIncludeLowerBound, 1, 1);
    range->addWidget(new QLabel(rsMFUpperBound + QLatin1Char(':'), plRange), 2, 0);
    range->addWidget(edUpperBound, 2, 1);
    range->addWidget(ckIncludeUpperBound, 3, 1);
    range->addWidget(new QLabel(rsMFRangePreview, plRange), 4, 0);
    range->addWidget(laRangePreviewValue, 4, 1);
    range->setRowStretch(5, 1);
    for (QLineEdit *edit : {edLowerBound, edUpperBound})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    for (QCheckBox *box : {ckIncludeLowerBound, ckIncludeUpperBound})
        connect(box, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    rows->addWidget(plRange, 1);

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
    const QSignalBlocker quiet1(edLowerBound), quiet2(edUpperBound), quiet3(ckIncludeLowerBound),
        quiet4(ckIncludeUpperBound);
    edLowerBound->setText(LowerBound);
    edUpperBound->setText(UpperBound);
    ckIncludeLowerBound->setChecked(IncludeLowerBound);
    ckIncludeUpperBound->setChecked(IncludeUpperBound);
    UpdatePreview();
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
        values << edLowerBound->text() << edUpperBound->text();
    } else {
        for (int i = 0; i < ngSourceValues->count(); ++i)
            values << ngSourceValues->item(i)->text();
    }
    // Once: the event is dropped before it runs.
    if (const auto event = std::exchange(OnEditSourceValuesEvent, {}))
        event(FMappingMethod, values, ckIncludeLowerBound->isChecked(), ckIncludeUpperBound->isChecked());
    close();
}

void TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm::UpdatePreview()
{
    const QString lower = edLowerBound->text(), upper = edUpperBound->text();
    QString text = TMappedFieldRules::SourceValuesText(ChartsDataSourceCustomFieldMappingMethodRange, {lower, upper},
                                                       ckIncludeLowerBound->isChecked(),
                                                       ckIncludeUpperBound->isChecked());
    // A date and time range is long: its upper part goes on a line of its own.
    const bool dateTime = FSourceFieldType == ChartsFieldTypeDateTime ||
                          FSourceFieldType == ChartsFieldTypeDateTimeWithTimeZone;
    if (dateTime && !lower.isEmpty() && !upper.isEmpty()) {
        const qsizetype at = text.lastIndexOf(QLatin1Char(' '), text.size() - upper.size() - 2);
        if (at > 0)
            text[at] = QLatin1Char('\n');
    }
    laRangePreviewValue->setText(text);
}
