/*
 * Turns connection details into the tail of a help key, and a whole help key into an address. Both
 * halves meet in one shared table, which FillOfficialDocList fills and which is sorted on first
 * use: a tail has to be spelled just as the rows spell it, or the lookup ends at a start page.
 * Sorting and searching go through the same comparison, CompareOfficialDocKeys, so a change to it
 * affects both together.
 */
#include "OfficialDoc.h"

#include "KorInterface.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

using namespace libkorInterface;

namespace {

// Only a to z change, by their fixed distance of 32 from the capitals, so the key order does not
// depend on the locale.
QChar upper(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c; }

QString upperKey(const QString &key)
{
    QString result = key;
    for (QChar &c : result)
        c = upper(c);
    return result;
}

// Binary search, so the table must be sorted by CompareOfficialDocKeys. The result points into the
// vector and holds only while that stays unchanged. The indexes are signed because high starts at
// -1 for an empty table, which skips the loop and gives nullptr.
const TDocURL *find(const std::vector<TDocURL> &table, const QString &key)
{
    qsizetype low = 0, high = qsizetype(table.size()) - 1;
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        const int order = CompareOfficialDocKeys(table[size_t(middle)].ID, key);
        if (order < 0)
            low = middle + 1;
        else if (order > 0)
            high = middle - 1;
        else
            return &table[size_t(middle)];
    }
    return nullptr;
}

struct VersionRange {
    qint32 upTo; // the last server version number of the range
    const char *name;
};

// The system part and the version of the first range that holds version.
QString versioned(const char *system, std::initializer_list<VersionRange> ranges, qint32 version)
{
    // The ranges must rise by upTo, and there must be at least one, since chosen is dereferenced
    // after the loop. With the Oracle list, 90200 passes 90199 and stops at 100099, which gives
    // ORA_92; a version of 0 stops at the first range.
    const VersionRange *chosen = nullptr;
    for (const VersionRange &range : ranges) {
        chosen = &range;
        if (version <= range.upTo)
            break;
    }
    return QString::fromLatin1(system) + QString::fromLatin1(chosen->name);
}

constexpr qint32 Above = std::numeric_limits<qint32>::max();

} // namespace

int CompareOfficialDocKeys(const QString &ALeft, const QString &ARight)
{
    const qsizetype common = std::min(ALeft.size(), ARight.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t l = upper(ALeft[i]).unicode(), r = upper(ARight[i]).unicode();
        if (l != r)
            return l < r ? -1 : 1;
    }
    return ALeft.size() == ARight.size() ? 0 : (ALeft.size() < ARight.size() ? -1 : 1);
}

void AddOfficialDocURL(std::vector<TDocURL> &ATable, const QString &AID, const QString &AURL)
{
    ATable.push_back({AID, AURL});
}

const std::vector<TDocURL> &OfficialDocURLs()
{
    // The initializer of a static local runs once, even if several threads arrive together, so the
    // later reads need no lock.
    static const std::vector<TDocURL> table = [] {
        std::vector<TDocURL> rows;
        FillOfficialDocList(rows);
        std::sort(rows.begin(), rows.end(),
                  [](const TDocURL &a, const TDocURL &b) { return CompareOfficialDocKeys(a.ID, b.ID) < 0; });
        return rows;
    }();
    return table;
}

QString ObtainOfficialDocVersionSuffix(qint32 AConnType, qint32 AServerVersion, qint32 AMSSQLVariant,
                                       qint32 AServiceProvider)
{
    switch (AConnType) {
    case ccMYSQL: {
        // The provider is tested before the version because these tails carry no version. No topic
        // row ends in OCEANBASE, so such a key resolves to DEFAULT_OCEANBASE.
        if (AServiceProvider == 9 || AServiceProvider == 10 || AServiceProvider == 11)
            return QStringLiteral("OCEANBASE");
        return versioned("MYSQL_", {{49999, "41"}, {50099, "50"}, {50399, "51"}, {50499, "54"}, {Above, "55"}},
                         AServerVersion);
    }
    case ccPGSQL: {
        if (AServiceProvider == 2)
            return QStringLiteral("REDSHIFT");
        if (AServiceProvider == 9 || AServiceProvider == 10 || AServiceProvider == 12 || AServiceProvider == 13)
            return QStringLiteral("GAUSSDB");
        return versioned("PGSQL_",
                         {{70399, "73"}, {79999, "74"}, {80099, "80"}, {80199, "81"}, {80299, "82"}, {80399, "83"},
                          {89999, "84"}, {90099, "90"}, {90199, "91"}, {Above, "92"}},
                         AServerVersion);
    }
    case ccORA: {
        if (AServiceProvider == 3 || AServiceProvider == 4)
            return QStringLiteral("OCEANBASE");
        return versioned("ORA_",
                         {{80099, "80"}, {89999, "81"}, {90199, "90"}, {100099, "92"}, {100199, "101"},
                          {110099, "102"}, {110199, "111"}, {Above, "112"}},
                         AServerVersion);
    }
    case ccSQLITE: return AServerVersion <= 29999 ? QStringLiteral("SQLITE_2") : QStringLiteral("SQLITE_3");
    case ccMSSQL: {
        if (AMSSQLVariant == 14)
            return QStringLiteral("MSSQL_AZURE_1025");
        // Version 10.50 is 105000 and falls past 104999 into MSSQL_105, while 10.0 is 100000 and
        // gives MSSQL_100.
        return versioned("MSSQL_", {{89999, "80"}, {99999, "90"}, {104999, "100"}, {Above, "105"}}, AServerVersion);
    }
    case ccMARIADB: return QStringLiteral("MARIADB");
    case ccMONGODB: return QStringLiteral("MONGODB");
    case ccREDIS: return QStringLiteral("REDIS");
    default: return {};
    }
}

QString ObtainOfficialDocURL(const QString &AKey, qint32 AMSSQLVariant)
{
    const std::vector<TDocURL> &table = OfficialDocURLs();
    if (const TDocURL *row = find(table, AKey))
        return row->URL;
    // Not in the table: the start page of the first system the key names.
    static const char *const codes[] = {"MYSQL",  "PGSQL",    "ORA",      "SQLITE",     "MSSQL",  "MARIADB",
                                        "MONGODB", "REDIS",    "SNOWFLAKE", "REDSHIFT",  "GARNET", "GAUSSDB",
                                        "OCEANBASE", "TIDB",   "KINGBASEES", "DAMENG",   "FEP",    "IVORYSQL",
                                        "HIGHGODB"};
    const QString key = upperKey(AKey);
    // The order of codes decides, not the position in the key. TABLEDESIGN_RULE_MYSQL_55 has no
    // row but contains MYSQL, so it ends at DEFAULT_MYSQL.
    for (const char *code : codes) {
        if (!key.contains(QLatin1String(code)))
            continue;
        QString fallback = QStringLiteral("DEFAULT_") + QLatin1String(code);
        // The variant passed in picks the Azure start page; the word AZURE in the key has no
        // influence here.
        if (qstrcmp(code, "MSSQL") == 0 && AMSSQLVariant == 14)
            fallback = QStringLiteral("DEFAULT_MSSQL_AZURE");
        const TDocURL *row = find(table, fallback);
        return row ? row->URL : QString();
    }
    return {};
}
