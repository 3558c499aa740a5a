/*
 * Copies a Dameng table's properties into caches and then answers the object list, the sorting and
 * the information pane mainly from those copies. fetchProperties therefore has to run first,
 * inside the caller's bracket. DetailSortValue supplies the typed value of a column and
 * getDetailViewValue turns it into text, while both text paths blank the row count of a table
 * without an analyse time.
 */
#include "CMTable_DAMENG.h"

namespace {

// name, old name, display name, group; comment, fields, primary key,
// indexes, triggers, foreign keys, rules, uniques, checks, excludes;
// dimensional role, data-vault component.
constexpr TCMTableBindings DamengBindings{0, 1, 2, 3, 15, 4, 6, 5, 10, 7, -1, 8, 9, -1, -1, -1};

} // namespace

TCMTable_DAMENG::TCMTable_DAMENG() { bind(DamengBindings); }

void TCMTable_DAMENG::fetchProperties()
{
    TCMBase::fetchProperties();
    FIsSystemItem_Cache = IsSystemItem();
    FOwner_Cache = Owner();
    FTablespaceName_Cache = TablespaceName();
    FComment_Cache = Comment();
    FHasTableLock_Cache = HasTableLock();
    FHasRowMovement_Cache = HasRowMovement();
    FIsPartitioned_Cache = IsPartitioned();
    FRows_Cache = Rows();
    FBlocks_Cache = Blocks();
    FLastAnalyzeTime_Cache = LastAnalyzeTime();
    // Hands over the addresses of the caches, each under the number its getter reads: 12 is the
    // owner in both places.
    addObjectInfoDicts({
        {12, &FOwner_Cache},
        {16, &FTablespaceName_Cache},
        {38, &FIsPartitioned_Cache},
        {23, &FRows_Cache},
        {24, &FBlocks_Cache},
        {37, &FLastAnalyzeTime_Cache},
        {15, &FComment_Cache},
    });
}

bool TCMTable_DAMENG::formatToStringHandle(qint32 objectEnum, void *, QString &HandledString)
{
    // True with an empty text means handled and blank; false leaves HandledString untouched. A
    // table never analysed gives true for 23 and false for 12.
    if ((objectEnum != 23 && objectEnum != 24) || !NeverAnalysed())
        return false;
    HandledString.clear();
    return true;
}

void TCMTable_DAMENG::getObjectInfo(StringObjectList &AInfo)
{
    if (!DefinitionUnreadable())
        getObjectInfoGeneral(AInfo);
}

QVariant TCMTable_DAMENG::DetailSortValue(TLvMainColumn column)
{
    switch (column) {
    case loTableGroupDAMENG: return GroupName();
    case loTableRowsDAMENG: return FRows_Cache;
    case loTableTablespaceNameDAMENG: return FTablespaceName_Cache;
    case loTableCommentDAMENG: return FComment_Cache;
    default: return {};
    }
}

QString TCMTable_DAMENG::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    // Tested before the lookup, since a cached 0 is a valid QVariant and would show as "0".
    if (ALvMainColumn == loTableRowsDAMENG && NeverAnalysed())
        return {};
    const QVariant value = DetailSortValue(ALvMainColumn);
    return value.isValid() ? value.toString() : QString();
}

qint32 TCMTable_DAMENG::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    // The cast gives null for a null pointer or another class, and such a pair compares as equal.
    auto *other = dynamic_cast<TCMTable_DAMENG *>(AObject);
    return other ? CompareDetails(*other, ASortColumn) : 0;
}
