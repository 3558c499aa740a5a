// The table viewer's form record: page and limit, the selected row, the
// filters, sorts and profile, the transaction state, the fetched rows, the
// columns and the history of the statements it ran. TCMTableViewHistoryItems
// and TCMTableViewHistoryItem are short-lived views of that history.
#pragma once

#include "CMForm.h"
#include "CMObject.h"

// Turns fixed property numbers into typed reads and writes through the accessors inherited from
// TCMForm. The class declares no field of its own, so each getter call asks again and a caller
// that needs a stable value must keep it. Object properties come back as untyped pointers, and the
// caller has to know which wrapper fits. For the history, HistoryItems gives the object that
// TCMTableViewHistoryItems reads, and its GetHistoryItem gives the one that
// TCMTableViewHistoryItem reads. Each of the three classes numbers its properties on its own: 0 is
// the page here, the list in the second and the query text in the third.
class TCMTableViewForm : public TCMForm {
public:
    // Each value is written out because it is the number handed to the property accessors:
    // renumbering one would make its getter read another property. The values 6 and 16 have no
    // name here, so a new entry must not be numbered by counting the lines.
    enum : qint32 {
        PageProperty = 0,
        LimitProperty = 1,
        LimitCacheProperty = 2,
        SelectedRowProperty = 3,
        UseLimitProperty = 4,
        UseLimitCacheProperty = 5,
        ObjectPathProperty = 7,
        DatasetProperty = 8,
        IsStoppedProperty = 9,
        SortsProperty = 10,
        SortsScriptProperty = 11,
        IsFilterAppliedProperty = 12,
        FilterProfileNamesProperty = 13,
        CurrentProfileNameProperty = 14,
        FiltersProperty = 15,
        FiltersScriptProperty = 17,
        IsAutoCommitProperty = 18,
        StartedTransactionProperty = 19,
        SupportTransactionProperty = 20,
        HasPrimaryKeyProperty = 21,
        ForeignKeyFlagsProperty = 22,
        RawModeProperty = 23,
        FetchedRowsProperty = 24,
        CurrentDatasetSQLProperty = 25,
        CurrentDatasetRefreshTimeProperty = 26,
        AddToRecentProperty = 27,
        DataProfilingModeProperty = 28,
        ProfileProperty = 29,
        ColumnsProperty = 30,
        QuickModeProperty = 31,
        NoLockModeProperty = 32,
        FilterSortTextModeProperty = 33,
        AppliedFilterFieldsProperty = 34,
        NavigationColumnsProperty = 35,
        HistoryItemsProperty = 36,
        ShortcutVariantProperty = 37,
    };

    // ---- Properties (the caller holds a bracket)
    qint32 Page() { return GetIntProp(PageProperty); }
    // Passes the number on as given; no range check against the limit or the fetched rows is made
    // here.
    void setPage(qint32 value) { SetIntProp(PageProperty, value); }
    qint32 Limit() { return GetIntProp(LimitProperty); }
    void setLimit(qint32 value) { SetIntProp(LimitProperty, value); }
    // Has its own number, 2, beside the 1 of Limit. This class copies neither into the other, and
    // the same holds for UseLimit and UseLimitCache.
    qint32 LimitCache() { return GetIntProp(LimitCacheProperty); }
    void setLimitCache(qint32 value) { SetIntProp(LimitCacheProperty, value); }
    qint32 SelectedRow() { return GetIntProp(SelectedRowProperty); }
    void setSelectedRow(qint32 value) { SetIntProp(SelectedRowProperty, value); }
    bool UseLimit() { return GetBoolProp(UseLimitProperty); }
    void setUseLimit(bool value) { SetBoolProp(UseLimitProperty, value); }
    bool UseLimitCache() { return GetBoolProp(UseLimitCacheProperty); }
    void setUseLimitCache(bool value) { SetBoolProp(UseLimitCacheProperty, value); }
    void *ObjectPath() { return GetObjectProp(ObjectPathProperty); }
    void *Dataset() { return GetObjectProp(DatasetProperty); }
    bool IsStopped() { return GetBoolProp(IsStoppedProperty); }
    void setIsStopped(bool value) { SetBoolProp(IsStoppedProperty, value); }
    void *Sorts() { return GetObjectProp(SortsProperty); }
    QString SortsScript() { return GetStringProp(SortsScriptProperty); }
    // Writes the text under 11, while Sorts reads the object under 10. Nothing in this class
    // parses the text or brings the two into line; filters follow the same pattern.
    void setSortsScript(const QString &value) { SetStringProp(SortsScriptProperty, value); }
    bool IsFilterApplied() { return GetBoolProp(IsFilterAppliedProperty); }
    void setIsFilterApplied(bool value) { SetBoolProp(IsFilterAppliedProperty, value); }
    // A new list at each read.
    QStringList FilterProfileNameList() { return readStringList(FilterProfileNamesProperty); }
    QString CurrentProfileName() { return GetStringProp(CurrentProfileNameProperty); }
    // The name is not looked up in FilterProfileNameList before it is written.
    void setCurrentProfileName(const QString &value) { SetStringProp(CurrentProfileNameProperty, value); }
    void *Filters() { return GetObjectProp(FiltersProperty); }
    QString FiltersScript() { return GetStringProp(FiltersScriptProperty); }
    void setFiltersScript(const QString &value) { SetStringProp(FiltersScriptProperty, value); }
    bool IsAutoCommit() { return GetBoolProp(IsAutoCommitProperty); }
    // This class offers no setter for the transaction state, so a caller can read it here but has
    // to change it elsewhere.
    bool StartedTransaction() { return GetBoolProp(StartedTransactionProperty); }
    bool SupportTransaction() { return GetBoolProp(SupportTransactionProperty); }
    bool HasPrimaryKey() { return GetBoolProp(HasPrimaryKeyProperty); }
    // The index goes to the core library as it is, beyond the list too.
    bool isFieldHavingForeignKey(qint32 columnIndex) { return readBool(ForeignKeyFlagsProperty, columnIndex); }
    bool RawMode() { return GetBoolProp(RawModeProperty); }
    // Unsigned, so a subtraction must be guarded: 0 - 1 gives 18446744073709551615, not -1.
    quint64 FetchedRows() { return GetUInt64Prop(FetchedRowsProperty); }
    QString CurrentDatasetSQL() { return GetStringProp(CurrentDatasetSQLProperty); }
    qint64 CurrentDatasetRefreshTime() { return GetInt64Prop(CurrentDatasetRefreshTimeProperty); }
    bool AddToRecent() { return GetBoolProp(AddToRecentProperty); }
    void setAddToRecent(bool value) { SetBoolProp(AddToRecentProperty, value); }
    bool DataProfilingMode() { return GetBoolProp(DataProfilingModeProperty); }
    void *Profile() { return GetObjectProp(ProfileProperty); }
    // The one object property with a setter. The parameter is a plain void pointer, so the
    // compiler accepts a pointer of the wrong kind without a word.
    void setProfile(void *value) { SetObjectProp(ProfileProperty, value); }
    // The column list (TCMColumns).
    void *Columns() { return GetObjectProp(ColumnsProperty); }
    bool QuickMode() { return GetBoolProp(QuickModeProperty); }
    bool NoLockMode() { return GetBoolProp(NoLockModeProperty); }
    bool FilterSortTextMode() { return GetBoolProp(FilterSortTextModeProperty); }
    void setFilterSortTextMode(bool value) { SetBoolProp(FilterSortTextModeProperty, value); }
    // A new list at each read.
    QStringList AppliedFilterFields() { return readStringList(AppliedFilterFieldsProperty); }
    void *NavigationColumns() { return GetObjectProp(NavigationColumnsProperty); }
    // A TCMTableViewHistoryItems object.
    void *HistoryItems() { return GetObjectProp(HistoryItemsProperty); }
    // Read as a variant reference and not through GetObjectProp like the other pointers. Both
    // kinds are void pointers, so the compiler will not notice when they are mixed up.
    void *ShortcutVariant() { return readVariantRef(ShortcutVariantProperty); }
};

// The statements the viewer ran, oldest first.
class TCMTableViewHistoryItems : public TCMObject {
public:
    // A negative count becomes 0 before the cast; without qMax, -1 would turn into 4294967295 and
    // a loop over the history would run far past its end.
    quint32 HistoryItemsCount() { return quint32(qMax(0, readListCount(0))); }
    // The index is not checked here. Test the count for zero before computing the newest entry
    // from it, because the count is unsigned and 0 - 1 wraps around.
    void *GetHistoryItem(qint32 Index) { return readObject(0, Index); }
};

// What a history item says of one statement.
class TCMTableViewHistoryItem : public TCMObject {
public:
    QString Query() { return GetStringProp(0); }
    libkorInterface::TCMTableViewHistoryQueryType QueryType()
    {
        // The cast checks nothing: an integer without a matching enumerator passes through, so a
        // switch on the result needs a default.
        return static_cast<libkorInterface::TCMTableViewHistoryQueryType>(GetIntProp(1));
    }
    QString Message() { return GetStringProp(2); }
    // Read separately from Message; ask this flag, not whether the message is empty.
    bool IsError() { return GetBoolProp(3); }
    // Arrives as text, so take the order of the statements from the list and not from comparing
    // these strings.
    QString Timestamp() { return GetStringProp(4); }
};
