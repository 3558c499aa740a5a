#include "ChartQuickFilters.h"

#include "KorInterface.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace libkorInterface;

TFilterPopupEditType QuickFilterEditType(quint32 fieldType, quint32 aggregateType)
{
    // An aggregate that counts, sums, averages or takes a date part yields
    // a number whatever the field's own type.
    if (aggregateType == ChartsAggregateTypeSum || aggregateType == ChartsAggregateTypeAverage ||
        (aggregateType >= ChartsAggregateTypeCount && aggregateType <= ChartsAggregateTypeExtractSecond))
        return fetNumber;
    switch (fieldType) {
    case ChartsFieldTypeInt:
    case ChartsFieldTypeUInt:
    case ChartsFieldTypeInt64:
    case ChartsFieldTypeUInt64:
    case ChartsFieldTypeDouble:
    case ChartsFieldTypeFloat:
    case ChartsFieldTypeInterval:
        return fetNumber;
    case ChartsFieldTypeDate:
        return fetDate;
    case ChartsFieldTypeTime:
    case ChartsFieldTypeTimeWithTimeZone:
        return fetTime;
    case ChartsFieldTypeDateTime:
    case ChartsFieldTypeDateTimeWithTimeZone:
        return fetDateTime;
    default:
        return fetText;
    }
}

bool QuickFilterAllowsMultipleValues(qint32 criteria)
{
    return criteria == QuickFilterEqual || criteria == QuickFilterNotEqual || criteria == QuickFilterLike ||
           criteria == QuickFilterUnlike;
}

qint32 QuickFilterCriteriaToSend(qint32 criteria, TFilterPopupEditValueContent content)
{
    if (content != fvcList)
        return criteria;
    switch (criteria) {
    case QuickFilterEqual:
    case QuickFilterLike:
        return QuickFilterInList;
    case QuickFilterNotEqual:
    case QuickFilterUnlike:
        return QuickFilterNotInList;
    default:
        return criteria;
    }
}

QString TQuickSortEntry::Caption() const
{
    switch (Category) {
    case ChartsSortCategoryRowGrandTotal:
    case ChartsSortCategoryColumnGrandTotal:
    case ChartsSortCategoryGroupValue: {
        const QString base = Category == ChartsSortCategoryRowGrandTotal      ? QStringLiteral("Sort Row Total")
                             : Category == ChartsSortCategoryColumnGrandTotal ? QStringLiteral("Sort Column Total")
                                                                              : QStringLiteral("Sort Group Value");
        return base + QStringLiteral(" (") + (Ascending ? QStringLiteral("Ascending") : QStringLiteral("Descending")) +
               QStringLiteral(")");
    }
    default:
        return Ascending ? QStringLiteral("Sort Ascending") : QStringLiteral("Sort Descending");
    }
}

const QList<TQuickSortEntry> &QuickSortEntries()
{
    static const QList<TQuickSortEntry> entries{
        {"acSortAsc", true, ChartsSortCategoryDefault},
        {"acSortDesc", false, ChartsSortCategoryDefault},
        {"acSortRowTotalAsc", true, ChartsSortCategoryRowGrandTotal},
        {"acSortRowTotalDesc", false, ChartsSortCategoryRowGrandTotal},
        {"acSortColumnTotalAsc", true, ChartsSortCategoryColumnGrandTotal},
        {"acSortColumnTotalDesc", false, ChartsSortCategoryColumnGrandTotal},
        {"acSortGroupValueAsc", true, ChartsSortCategoryGroupValue},
        {"acSortGroupValueDesc", false, ChartsSortCategoryGroupValue},
    };
    return entries;
}

QString JoinFilterListValues(const QStringList &values)
{
    QStringList parts;
    for (const QString &value : values) {
        if (value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\'')) ||
            value.trimmed() != value)
            parts << QLatin1Char('"') + value + QLatin1Char('"');
        else
            parts << value;
    }
    return parts.join(QStringLiteral(","));
}

// ---- the value editor --------------------------------------------------------

namespace {

TFilterValuePopupEditForm::THook &popupHook()
{
    static TFilterValuePopupEditForm::THook hook;
    return hook;
}

QString placeholderOf(TFilterPopupEditType type)
{
    switch (type) {
    case fetNumber:
        return QStringLiteral("0");
    case fetDate:
        return QStringLiteral("yyyy-mm-dd");
    case fetTime:
        return QStringLiteral("hh:mm:ss");
    case fetDateTime:
        return QStringLiteral("yyyy-mm-dd hh:mm:ss");
    default:
        return QString();
    }
}

} // namespace

TFilterValuePopupEditForm::TFilterValuePopupEditForm(QWidget *AOwner) : TPopupForm(AOwner)
{
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(8, 8, 8, 8);
    FEdit = new QLineEdit(this);
    FEdit->setObjectName(QStringLiteral("edValue"));
    rows->addWidget(FEdit);
    FSamples = new QListWidget(this);
    FSamples->setObjectName(QStringLiteral("lbSampleValues"));
    rows->addWidget(FSamples, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    rows->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(2); });
    connect(FEdit, &QLineEdit::returnPressed, this, [this] { Confirm(); });
    // A single pick takes the sample value into the edit; with several
    // allowed the items are ticked instead.
    connect(FSamples, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (!AllowMultipleSelection)
            FEdit->setText(item->text());
    });
    resize(260, 240);
}

void TFilterValuePopupEditForm::PrepareShow(const QString &FieldName, const QString &Value, bool IsListValue,
                                            const QList<TCMFilterValueType> &, TCMFilterValueType)
{
    FFieldName = FieldName;
    FEdit->setText(IsListValue ? QString() : Value);
    FEdit->setPlaceholderText(placeholderOf(EditType));
    FSamples->clear();
    const QStringList samples = ObtainSampleValueListEvent ? ObtainSampleValueListEvent(FieldName) : QStringList();
    for (const QString &sample : samples) {
        auto *item = new QListWidgetItem(sample, FSamples);
        if (AllowMultipleSelection)
            item->setCheckState(Qt::Unchecked);
    }
    FSamples->setVisible(!samples.isEmpty());
}

void TFilterValuePopupEditForm::Confirm()
{
    QStringList picked;
    for (int i = 0; AllowMultipleSelection && i < FSamples->count(); ++i)
        if (FSamples->item(i)->checkState() == Qt::Checked)
            picked << FSamples->item(i)->text();
    const QString typed = FEdit->text();
    if (!typed.isEmpty() && !picked.contains(typed) && AllowMultipleSelection && !picked.isEmpty())
        picked.prepend(typed);
    QString value;
    TFilterPopupEditValueContent content = fvcEmpty;
    if (picked.size() > 1) {
        value = JoinFilterListValues(picked);
        content = fvcList;
    } else if (picked.size() == 1) {
        value = picked.first();
        content = fvcSingle;
    } else if (!typed.isEmpty()) {
        value = typed;
        content = fvcSingle;
    }
    if (ValueEditEvent && !ValueEditEvent(value, content))
        return;
    SetModalResult(1);
}

void TFilterValuePopupEditForm::SetPopupHook(THook hook) { popupHook() = std::move(hook); }

int TFilterValuePopupEditForm::PopupModal(int PosLeft, int PosTop)
{
    if (popupHook())
        return popupHook()(*this);
    return TPopupForm::PopupModal(PosLeft, PosTop);
}
