/*
 * Holds the decisions behind quick filters and quick sorts, apart from any widget. For a filter,
 * the field's types choose the popup's editor and the operator decides whether several values may
 * be picked; once the value is known, the operator is translated into the code to send. For sorts,
 * a fixed table pairs action names with direction and category, and captions are put together from
 * the localized texts on request.
 */
#include "ChartQuickFilters.h"

#include "Localization.h"

#include "KorInterface.h"

using namespace libkorInterface;
using namespace nestedlists;

// The aggregate is looked at first and the field's own type only if the aggregate does not settle
// it. The range test relies on the numeric order of the library's constants: whatever lies between
// Count and ExtractSecond is edited as a number.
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
    // Types not listed, including ones added to the library later, are edited as text.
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
    // Only a picked list changes the operator: Like (7) becomes InList (24) and Unlike (9) becomes
    // NotInList (25).
    if (content != fvcList)
        return criteria;
    switch (criteria) {
    case QuickFilterEqual:
    case QuickFilterLike:
        return QuickFilterInList;
    case QuickFilterNotEqual:
    case QuickFilterUnlike:
        return QuickFilterNotInList;
    // Operators without a list form pass unchanged, such as LessOrEqual (4).
    default:
        return criteria;
    }
}

// The total and group categories get their own text with the direction in brackets; any other
// category gets a plain ascending or descending caption.
QString TQuickSortEntry::Caption() const
{
    switch (Category) {
    case ChartsSortCategoryRowGrandTotal:
    case ChartsSortCategoryColumnGrandTotal:
    case ChartsSortCategoryGroupValue: {
        const QString base = Category == ChartsSortCategoryRowGrandTotal      ? Localization::rsFMSortRowTotal
                             : Category == ChartsSortCategoryColumnGrandTotal ? Localization::rsFMSortColumnTotal
                                                                              : Localization::rsFMSortGroupValue;
        return base + QStringLiteral(" (") + (Ascending ? Localization::rsFMAscending : Localization::rsFMDescending) +
               QStringLiteral(")");
    }
    default:
        return Ascending ? Localization::rsFMSortAscending : Localization::rsFMSortDescending;
    }
}

const QList<TQuickSortEntry> &QuickSortEntries()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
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
