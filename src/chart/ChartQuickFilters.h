// Quick filters and quick sorts of a chart field: the operator codes the
// core library takes and which value editor a field gets. The value itself
// is typed or picked in the filter panes' value popup.
#pragma once

#include "FilterValuePopupEditForm.h"
#include "KorInterface.h"

#include <QList>
#include <QString>

using nestedlists::TFilterPopupEditType;
using nestedlists::TFilterPopupEditValueContent;

// Operator codes of a quick filter.
inline constexpr qint32 QuickFilterEqual = 1;
inline constexpr qint32 QuickFilterNotEqual = 2;
inline constexpr qint32 QuickFilterLessOrEqual = 4;
inline constexpr qint32 QuickFilterGreaterOrEqual = 6;
inline constexpr qint32 QuickFilterLike = 7;
inline constexpr qint32 QuickFilterUnlike = 9;
inline constexpr qint32 QuickFilterInList = 24;
inline constexpr qint32 QuickFilterNotInList = 25;

// The editor a field of fieldType with aggregateType gets: an aggregated
// value is a number whatever the field holds.
TFilterPopupEditType QuickFilterEditType(quint32 fieldType, quint32 aggregateType);
// Several values may be picked for equality and containment only.
bool QuickFilterAllowsMultipleValues(qint32 criteria);
// The code sent for the user's operator: a list of values turns equality
// and containment into their list forms.
qint32 QuickFilterCriteriaToSend(qint32 criteria, TFilterPopupEditValueContent content);

// One quick-sort action: its name, caption, direction and sort category.
struct TQuickSortEntry {
    const char *ActionName;
    bool Ascending;
    quint32 Category;
    QString Caption() const;
};
const QList<TQuickSortEntry> &QuickSortEntries();
