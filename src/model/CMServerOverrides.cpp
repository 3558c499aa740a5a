/*
 * Each system's override values are reached through virtual getters and setters that hold no state
 * of their own. A public accessor on the base class calls the virtual of the same purpose, so code
 * holding a base pointer lands either in a neutral body or in a system's body. The system bodies
 * pass a fixed property number to the inherited read and write calls on every use, so a value is
 * neither cached nor checked here.
 */
#include "CMServerOverrides.h"

using namespace libkorInterface;

// A caller has to look at the switch before the value: the 0, false or empty value returned by
// these bodies means nothing by itself, and the false switch is what says that no override
// applies.
bool TCMServerCompatibility::GetOverrideLowerCaseTableNames() { return false; }
qint32 TCMServerCompatibility::GetLowerCaseTableNames() { return 0; }
bool TCMServerCompatibility::GetOverrideSQLMode() { return false; }
// The braces build a default QString, which is both null and empty, so isEmpty() holds for it.
QString TCMServerCompatibility::GetSQLMode() { return {}; }
bool TCMServerCompatibility::GetOverrideIsSupportNDB() { return false; }
bool TCMServerCompatibility::GetIsSupportNDB() { return false; }
bool TCMServerCompatibility::GetOverrideDatabaseListingMethod() { return false; }
TCMServerDatabaseListingMethod_MYSQL TCMServerCompatibility::GetDatabaseListingMethod()
{
    return ServerDatabaseListingMethodDefault_MYSQL;
}
bool TCMServerCompatibility::GetOverrideViewListingMethod() { return false; }
TCMServerViewListingMethod_MYSQL TCMServerCompatibility::GetViewListingMethod()
{
    return ServerViewListingMethodDefault_MYSQL;
}
bool TCMServerCompatibility::GetOverrideServerVersion() { return false; }
qint32 TCMServerCompatibility::GetServerVersion() { return 0; }
// A write that a system's class does not override ends in one of these bodies. For example,
// setServerVersion(7) on the MySQL class changes nothing, and ServerVersion() still answers 0
// afterwards.
void TCMServerCompatibility::SetOverrideLowerCaseTableNames(bool) {}
void TCMServerCompatibility::SetLowerCaseTableNames(qint32) {}
void TCMServerCompatibility::SetOverrideSQLMode(bool) {}
void TCMServerCompatibility::SetSQLMode(const QString &) {}
void TCMServerCompatibility::SetOverrideIsSupportNDB(bool) {}
void TCMServerCompatibility::SetIsSupportNDB(bool) {}
void TCMServerCompatibility::SetOverrideDatabaseListingMethod(bool) {}
void TCMServerCompatibility::SetDatabaseListingMethod(TCMServerDatabaseListingMethod_MYSQL) {}
void TCMServerCompatibility::SetOverrideViewListingMethod(bool) {}
void TCMServerCompatibility::SetViewListingMethod(TCMServerViewListingMethod_MYSQL) {}
void TCMServerCompatibility::SetOverrideServerVersion(bool) {}
void TCMServerCompatibility::SetServerVersion(qint32) {}

// ---- MySQL

bool TCMServerCompatibility_MYSQL::GetOverrideLowerCaseTableNames()
{
    // The -1 fills the place where a list property takes an element index; these properties hold a
    // single value.
    return readBool(OverrideLowerCaseTableNamesProperty, -1);
}
// The value is read whether or not its switch is on.
qint32 TCMServerCompatibility_MYSQL::GetLowerCaseTableNames() { return readInt(LowerCaseTableNamesProperty, -1); }
bool TCMServerCompatibility_MYSQL::GetOverrideSQLMode() { return readBool(OverrideSQLModeProperty, -1); }
QString TCMServerCompatibility_MYSQL::GetSQLMode() { return readString(SQLModeProperty, -1); }
bool TCMServerCompatibility_MYSQL::GetOverrideIsSupportNDB() { return readBool(OverrideIsSupportNDBProperty, -1); }
bool TCMServerCompatibility_MYSQL::GetIsSupportNDB() { return readBool(IsSupportNDBProperty, -1); }
bool TCMServerCompatibility_MYSQL::GetOverrideDatabaseListingMethod()
{
    return readBool(OverrideDatabaseListingMethodProperty, -1);
}
TCMServerDatabaseListingMethod_MYSQL TCMServerCompatibility_MYSQL::GetDatabaseListingMethod()
{
    // The stored number is cast without a range check, so a number outside the enumerators reaches
    // the caller as it is.
    return static_cast<TCMServerDatabaseListingMethod_MYSQL>(readInt(DatabaseListingMethodProperty, -1));
}
bool TCMServerCompatibility_MYSQL::GetOverrideViewListingMethod()
{
    return readBool(OverrideViewListingMethodProperty, -1);
}
TCMServerViewListingMethod_MYSQL TCMServerCompatibility_MYSQL::GetViewListingMethod()
{
    return static_cast<TCMServerViewListingMethod_MYSQL>(readInt(ViewListingMethodProperty, -1));
}

void TCMServerCompatibility_MYSQL::SetOverrideLowerCaseTableNames(bool value)
{
    // Only the switch is written. Switch and value are separate properties, so setting up an
    // override takes two calls, and turning the switch off leaves the value as it was.
    writeBool(OverrideLowerCaseTableNamesProperty, value, -1);
}
void TCMServerCompatibility_MYSQL::SetLowerCaseTableNames(qint32 value)
{
    writeInt(LowerCaseTableNamesProperty, value, -1);
}
void TCMServerCompatibility_MYSQL::SetOverrideSQLMode(bool value) { writeBool(OverrideSQLModeProperty, value, -1); }
void TCMServerCompatibility_MYSQL::SetSQLMode(const QString &value) { writeString(SQLModeProperty, value, -1); }
void TCMServerCompatibility_MYSQL::SetOverrideIsSupportNDB(bool value)
{
    writeBool(OverrideIsSupportNDBProperty, value, -1);
}
void TCMServerCompatibility_MYSQL::SetIsSupportNDB(bool value) { writeBool(IsSupportNDBProperty, value, -1); }
void TCMServerCompatibility_MYSQL::SetOverrideDatabaseListingMethod(bool value)
{
    writeBool(OverrideDatabaseListingMethodProperty, value, -1);
}
void TCMServerCompatibility_MYSQL::SetDatabaseListingMethod(TCMServerDatabaseListingMethod_MYSQL value)
{
    // Stored as the plain number that GetDatabaseListingMethod casts back, so renumbering the
    // enumerators would change what stored settings mean.
    writeInt(DatabaseListingMethodProperty, qint32(value), -1);
}
void TCMServerCompatibility_MYSQL::SetOverrideViewListingMethod(bool value)
{
    writeBool(OverrideViewListingMethodProperty, value, -1);
}
void TCMServerCompatibility_MYSQL::SetViewListingMethod(TCMServerViewListingMethod_MYSQL value)
{
    writeInt(ViewListingMethodProperty, qint32(value), -1);
}

// ---- Redis

bool TCMServerCompatibility_REDIS::GetOverrideServerVersion() { return readBool(OverrideServerVersionProperty, -1); }
// Property numbers start again at 0 for each system: number 1 is the server version here but the
// table-name case value in the MySQL class. A class that does not fit the handle would therefore
// address a different property.
qint32 TCMServerCompatibility_REDIS::GetServerVersion() { return readInt(ServerVersionProperty, -1); }
void TCMServerCompatibility_REDIS::SetOverrideServerVersion(bool value)
{
    writeBool(OverrideServerVersionProperty, value, -1);
}
void TCMServerCompatibility_REDIS::SetServerVersion(qint32 value) { writeInt(ServerVersionProperty, value, -1); }
