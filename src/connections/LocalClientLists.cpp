/*
 * Gathers names from two local sources: a tnsnames.ora text, cut into entries by counting
 * parentheses, and the ODBC driver manager, walked with its enumeration calls. The two ODBC
 * readers take the same path: load ODBC on demand, check that the entry point exists, make an
 * environment, then fetch first and next until the manager gives no more. The environment is freed
 * when the reader returns. A failure ends a reader silently, so its caller sees a shorter or empty
 * list and no error.
 */
#include "LocalClientLists.h"

#include "libvask.h"
#include "odbc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringConverter>
#include <QTextStream>

namespace {

// A negative length is raised to 0 because fromUtf16 takes a negative size to mean "up to the
// terminating null".
QString FromWide(const SQLWCHAR *AText, SQLSMALLINT ALength)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(AText), qMax<SQLSMALLINT>(0, ALength));
}

// An ODBC 3 environment, freed when it goes; null when none could be made.
class TOdbcEnvironment
{
public:
    // With ARequireSuccess, any result but SQL_SUCCESS, even SQL_SUCCESS_WITH_INFO, leaves the
    // handle null. Without it the results are ignored and the caller's test of Handle() decides.
    explicit TOdbcEnvironment(bool ARequireSuccess)
    {
        const odbc::TOdbcEntries &e = odbc::Entries();
        // SQLFreeHandle is checked here too, so the destructor can call it unchecked: a handle
        // exists only if this test passed.
        if (!e.SQLAllocHandle || !e.SQLSetEnvAttr || !e.SQLFreeHandle)
            return;
        const SQLRETURN allocated = e.SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &FHandle);
        if (allocated != SQL_SUCCESS && ARequireSuccess) {
            FHandle = SQL_NULL_HANDLE;
            return;
        }
        // The ODBC version has to be declared before the environment is used for anything else.
        // The number travels in the pointer argument itself.
        const SQLRETURN set = e.SQLSetEnvAttr(FHandle, SQL_ATTR_ODBC_VERSION,
                                              reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), SQL_IS_INTEGER);
        if (set != SQL_SUCCESS && ARequireSuccess) {
            e.SQLFreeHandle(SQL_HANDLE_ENV, FHandle);
            // Null again, so that the destructor does not free the handle a second time.
            FHandle = SQL_NULL_HANDLE;
        }
    }
    ~TOdbcEnvironment()
    {
        if (FHandle)
            odbc::Entries().SQLFreeHandle(SQL_HANDLE_ENV, FHandle);
    }
    TOdbcEnvironment(const TOdbcEnvironment &) = delete;
    TOdbcEnvironment &operator=(const TOdbcEnvironment &) = delete;
    SQLHENV Handle() const { return FHandle; }

private:
    SQLHENV FHandle = SQL_NULL_HANDLE;
};

void EnsureOdbcLoaded()
{
    if (!odbc::IsOdbcLoaded())
        odbc::LoadOdbc();
}

} // namespace

QStringList ParseTNSNames(const QString &AText)
{
    QStringList names;
    QString collected;
    int open = 0, close = 0;
    for (const QString &rawLine : AText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        collected += line;
        open += int(line.count(QLatin1Char('(')));
        close += int(line.count(QLatin1Char(')')));
        // The open > 0 test keeps a line such as "ORCL =" from ending an entry, as both counts are
        // still 0 there. With "(DESCRIPTION=(HOST=a))" on the next line the counts reach 2 and 2,
        // and the text before the first "=" gives "ORCL".
        if (open == close && open > 0) {
            const qsizetype equals = collected.indexOf(QLatin1Char('='));
            QString name = equals < 0 ? QString() : collected.left(equals);
            while (!name.isEmpty() && name.back().isSpace())
                name.chop(1);
            names.append(name);
            collected.clear();
            open = close = 0;
        }
    }
    return names;
}

void FillTNSNameList(QStringList *AList, const QString &AClientLibraryPath)
{
    if (!AList)
        return;
    AList->clear();
    // For "/ora/bin/client.so" the folder is "/ora/bin", then "/ora", and the file looked for is
    // "/ora/network/admin/tnsnames.ora".
    QString folder = AClientLibraryPath.isEmpty() ? QString() : QFileInfo(AClientLibraryPath).path();
    // A client inside a bin folder keeps its configuration one level up.
    if (folder.right(4).toUpper() == QStringLiteral("/BIN"))
        folder.chop(4);
    const auto candidate = [&folder](const QString &relative) {
        return ObtainExtendedFilePath(folder + QLatin1Char('/') + relative);
    };
    QString path = candidate(QStringLiteral("network/admin/tnsnames.ora"));
    if (!QFileInfo::exists(path))
        path = candidate(QStringLiteral("net80/admin/tnsnames.ora"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    // A Unicode byte order mark in the file overrides the system encoding set on the next line.
    stream.setAutoDetectUnicode(true);
    stream.setEncoding(QStringConverter::System);
    AList->append(ParseTNSNames(stream.readAll()));
}

bool IsSQLServerDriverName(const QString &ADescription)
{
    // The pattern is matched against upper-case text: "ODBC Driver 17 for SQL Server" fits, while
    // the bare name "SQL Server" fits none of the three tests.
    static const QRegularExpression pattern(QStringLiteral("ODBC DRIVER[A-Za-z0-9 ]+SQL SERVER"));
    const QString upper = ADescription.toUpper();
    // FreeTDS registers its driver under its own name ("FreeTDS").
    return upper.startsWith(QStringLiteral("SQL SERVER NATIVE CLIENT ")) || pattern.match(upper).hasMatch() ||
           upper.contains(QStringLiteral("FREETDS"));
}

void FillSQLServerDriverList(QStringList *AList)
{
    if (!AList)
        return;
    AList->clear();
    EnsureOdbcLoaded();
    const odbc::TOdbcEntries &e = odbc::Entries();
    if (!e.SQLDriversW)
        return;
    TOdbcEnvironment env(true);
    if (!env.Handle())
        return;
    SQLWCHAR description[1024], attributes[1024];
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLSMALLINT descriptionLength = 0, attributesLength = 0;
        const SQLRETURN rc = e.SQLDriversW(env.Handle(), direction, description, 1024, &descriptionLength,
                                           attributes, 1024, &attributesLength);
        // SQL_SUCCESS_WITH_INFO does not end the loop, so a driver whose texts were cut to fit is
        // still looked at.
        if (rc == SQL_NO_DATA || rc == SQL_ERROR || rc == SQL_INVALID_HANDLE)
            break;
        direction = SQL_FETCH_NEXT;
        // The reported length can exceed the buffer when the text was cut, so it is capped at the
        // 1023 characters that fit before the terminator.
        const QString name = FromWide(description, qMin<SQLSMALLINT>(descriptionLength, 1023));
        if (IsSQLServerDriverName(name))
            AList->append(name);
    }
}

void FillODBCDataSourceList(QStringList *AList)
{
    if (!AList)
        return;
    EnsureOdbcLoaded();
    const odbc::TOdbcEntries &e = odbc::Entries();
    if (!e.SQLDataSourcesW)
        return;
    TOdbcEnvironment env(false);
    if (!env.Handle())
        return;
    SQLWCHAR server[33];
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLSMALLINT length = 0, descriptionLength = 0;
        // The description is not wanted, so it gets no buffer. The name buffer holds 32 characters
        // and a terminator, which is why the length is capped at 32 below.
        const SQLRETURN rc =
            e.SQLDataSourcesW(env.Handle(), direction, server, 33, &length, nullptr, 0, &descriptionLength);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        direction = SQL_FETCH_NEXT;
        AList->append(FromWide(server, qMin<SQLSMALLINT>(length, 32)));
    }
}
