/*
 * Serves MySQL and MariaDB tables with one shared body. Each constructor supplies what differs:
 * the property numbers, the first list column, the engines whose row counts are estimates, and the
 * bindings. fetchProperties then reads through those numbers into caches, inside the caller's
 * bracket, and the list, the sorting and the information pane draw on the caches. A list column is
 * handled by its distance from the first one, so the same code fits both column ranges.
 */
#include "CMTable_MYSQL.h"

#include "Localization.h"
#include "ZelmoraRoutines_Texts.h"

#include <QLocale>

namespace {

// name, old name, display name, group; comment, fields, primary key,
// indexes, triggers, foreign keys, rules, uniques, checks, excludes;
// dimensional role, data-vault component.
constexpr TCMTableBindings MySQLBindings{0, 1, 2, 3, 17, 4, 10, 5, 8, 6, -1, -1, 7, -1, 57, 58};
// Differs from the MySQL bindings only in the last two numbers, 58 and 59 instead of 57 and 58.
constexpr TCMTableBindings MariaDBBindings{0, 1, 2, 3, 17, 4, 10, 5, 8, 6, -1, -1, 7, -1, 58, 59};

// The entries are matched by position with the fields of TMySqlTableNumbers, and -1 fills a place
// for which this server has no number. A new field needs an entry at the same place in both
// tables, or the entries after it shift.
constexpr TMySqlTableNumbers MySQLNumbers{
    18, 19, 20, 21, 22, -1, -1, 23, 24, 25, 26, 27, 28, 44, 29, 30, 31, 32, 33, 34, 35, 46,
    36, 37, 38, 39, 40, 41, 42, 43, 45, 47, 49, 50, 51, 52, 53, 54, 55, 56, 59, -1, -1, -1};
// No constant shift leads from one table to the other: the second entry is 19 for MySQL and 18
// here, the fourteenth 44 against 30.
constexpr TMySqlTableNumbers MariaDBNumbers{
    -1, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,
    39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 50, 51, 52, 53, 54, 55, 56, 57, 60, 61, 62, 63};

// The columns of a twin, counted from its group column.
enum Column { ColGroup, ColRows, ColDataLength, ColIndexLength, ColMaxDataLength, ColDataFree, ColType,
              // The order has to follow the TLvMainColumn values that start at loTableGroupMYSQL
              // and at loTableGroupMARIADB, since columns are matched by offset alone.
              ColRowFormat, ColUpdateTime, ColCreateTime, ColAutoIncValue, ColCheckTime, ColCollation,
              // ColumnCount is no column but the bound for the range check; it is 15, with the
              // offsets running from 0 to 14.
              ColCreateOptions, ColComment, ColumnCount };

} // namespace

TCMTable_MySqlFamily::TCMTable_MySqlFamily(const TMySqlTableNumbers &numbers, TLvMainColumn firstColumn,
                                           std::initializer_list<const char *> estimatingEngines)
    : FNumbers(numbers), FFirstColumn(firstColumn)
{
    // The spelling of the names may differ in case between the two constructors, because RowsText
    // looks them up without regard to case.
    for (const char *engine : estimatingEngines)
        FEstimatingEngines << QString::fromLatin1(engine);
}

// The MySQL class answers its name bindings through its own overrides; its
// binding fields stay unbound.
TCMTable_MYSQL::TCMTable_MYSQL() : TCMTable_MySqlFamily(MySQLNumbers, loTableGroupMYSQL, {"innodb", "ndbcluster"})
{
    // Sets the pointer alone, without bind. The constant has static storage, so the pointer stays
    // valid for the life of the table.
    FBindings = &MySQLBindings;
}

TCMTable_MARIADB::TCMTable_MARIADB()
    : TCMTable_MySqlFamily(MariaDBNumbers, loTableGroupMARIADB, {"InnoDB", "ColumnStore", "Spider", "CONNECT"})
{
    bind(MariaDBBindings);
}

void TCMTable_MySqlFamily::fetchProperties()
{
    TCMBase::fetchProperties();
    FEngine_Cache = Engine();
    FAutoIncrement_Cache = AutoIncrement();
    FRowFormat_Cache = RowFormat();
    FCreateTime_Cache = CreateTime();
    FUpdateTime_Cache = UpdateTime();
    FIndexLength_Cache = IndexLength();
    FDataLength_Cache = DataLength();
    FRows_Cache = Rows();
    FRowsLastUpdate_Cache = RowsLastUpdate();
    FComment_Cache = Comment();
    FMaxDataLength_Cache = MaxDataLength();
    FDataFree_Cache = DataFree();
    FCheckTime_Cache = CheckTime();
    FCollation_Cache = Collation();
    FCreateOptions_Cache = CreateOptions();
    // Keys that differ between the servers come from N(), while 11, 12, 16 and 17 are the same for
    // both.
    addObjectInfoDict(N().Rows, &FRows_Cache);
    addObjectInfoDict(11, &FEngine_Cache);
    addObjectInfoDict(12, &FAutoIncrement_Cache);
    addObjectInfoDict(N().RowFormat, &FRowFormat_Cache);
    addObjectInfoDict(N().UpdateTime, &FUpdateTime_Cache);
    addObjectInfoDict(N().CreateTime, &FCreateTime_Cache);
    addObjectInfoDict(N().CheckTime, &FCheckTime_Cache);
    addObjectInfoDict(N().IndexLength, &FIndexLength_Cache);
    addObjectInfoDict(N().DataLength, &FDataLength_Cache);
    addObjectInfoDict(N().MaxDataLength, &FMaxDataLength_Cache);
    addObjectInfoDict(N().DataFree, &FDataFree_Cache);
    addObjectInfoDict(16, &FCollation_Cache);
    addObjectInfoDict(N().CreateOptions, &FCreateOptions_Cache);
    addObjectInfoDict(17, &FComment_Cache);
}

QString TCMTable_MySqlFamily::RowsText() const
{
    // Uses the default locale's group separators: 1234567 reads "1,234,567" under an English one.
    const QString rows = QLocale().toString(FRows_Cache);
    // A null time means that no update time is known, and only then does the engine matter: 1234
    // rows give "1,234 (Est.)" for InnoDB and plain "1,234" for MyISAM.
    if (FRowsLastUpdate_Cache.isNull()) {
        const bool estimated = FEstimatingEngines.contains(FEngine_Cache, Qt::CaseInsensitive);
        return estimated ? rows + QStringLiteral(" (Est.)") : rows;
    }
    // A known update time replaces the estimate mark, even for an estimating engine. The time
    // pattern is fixed and uses the 24-hour clock, whatever the locale.
    return rows + QStringLiteral(" (") + Localization::rsLastUpdate + QStringLiteral(": ") +
           FRowsLastUpdate_Cache.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(')');
}

bool TCMTable_MySqlFamily::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (!objectPointer)
        return false;
    // Compared with if and not in a switch, because the numbers depend on the server and are no
    // compile-time constants. The text comes from the caches, not from the pointer.
    if (objectEnum == N().Rows) {
        HandledString = RowsText();
        return true;
    }
    for (qint32 size : {N().DataLength, N().DataFree, N().IndexLength, N().MaxDataLength}) {
        if (objectEnum == size) {
            // The pointer is read as quint64, so a cache registered under one of these four
            // numbers must have that type.
            HandledString = FormatByteSizeWithBytes(qint64(*static_cast<const quint64 *>(objectPointer)));
            return true;
        }
    }
    return false;
}

void TCMTable_MySqlFamily::getObjectInfo(StringObjectList &AInfo)
{
    // An unreadable definition leaves the list unchanged.
    if (!DefinitionUnreadable())
        getObjectInfoGeneral(AInfo);
}

QVariant TCMTable_MySqlFamily::DetailSortValue(TLvMainColumn column)
{
    // For example, the column three after the group column gives offset 3, the index length. The
    // range test comes before the cast to Column, so columns of other table types end in an
    // invalid QVariant.
    const int offset = int(column) - FFirstColumn;
    if (offset < 0 || offset >= ColumnCount)
        return {};
    switch (Column(offset)) {
    case ColGroup: return GroupName();
    case ColRows: return FRows_Cache;
    case ColDataLength: return FDataLength_Cache;
    case ColIndexLength: return FIndexLength_Cache;
    case ColMaxDataLength: return FMaxDataLength_Cache;
    case ColDataFree: return FDataFree_Cache;
    case ColType: return FEngine_Cache;
    case ColRowFormat: return FRowFormat_Cache;
    case ColUpdateTime: return FUpdateTime_Cache;
    case ColCreateTime: return FCreateTime_Cache;
    case ColAutoIncValue: return FAutoIncrement_Cache;
    case ColCheckTime: return FCheckTime_Cache;
    case ColCollation: return FCollation_Cache;
    case ColCreateOptions: return FCreateOptions_Cache;
    case ColComment: return FComment_Cache;
    // Cannot be reached after the range test. It is listed so that the switch names every
    // enumerator without a default, which lets a compiler warn when a new column is forgotten.
    case ColumnCount: break;
    }
    return {};
}

QString TCMTable_MySqlFamily::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    const QVariant value = DetailSortValue(ALvMainColumn);
    // Switches on the plain int because the offset is not range-checked here. A foreign column
    // falls to the default, where the invalid value becomes an empty text.
    switch (int(ALvMainColumn) - FFirstColumn) {
    case ColDataLength:
    case ColIndexLength:
    case ColMaxDataLength:
    case ColDataFree: return FormatSizeInKB(qint64(value.toULongLong()));
    default: return value.isValid() ? value.toString() : QString();
    }
}

qint32 TCMTable_MySqlFamily::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    // A dynamic_cast to the family class would let a MySQL table and a MariaDB table through as a
    // pair, so typeEquals decides instead. The null test has to come first, and the static_cast
    // relies on both tests having passed; otherwise the result is 0, meaning equal.
    return AObject && typeEquals(AObject) ? CompareDetails(*static_cast<TCMTable_MySqlFamily *>(AObject), ASortColumn)
                                          : 0;
}
