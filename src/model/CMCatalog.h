// TCMCatalog: the model object of a database of the systems that have
// databases between the connection and its schemas (PostgreSQL, SQL Server,
// Snowflake, ODBC sources), with one locked list of core handles per kind of
// database-wide object and a database picture that follows the open state.
// TCMCatalog() binds no property; each system's numbers are a row
// of CMCatalogBindings.h, which its class hands to the constructor, and the
// class adds its own database properties.
#pragma once

#include "CMHolder.h"

#include <QStringList>

// A forward declaration is enough here because this header names the row only by reference. Code
// that reads a row's fields must include CMCatalogBindings.h, which also brings in the
// compile-time table.
struct TCatalogBindings;

// Each kind of database-wide object has four parts that belong together: a locked list, its
// accessor, a property index and a pair of count and at-index getters. A new kind also needs a
// column in TCatalogBindings::Lists and a value in each row of the table, since the rows are
// filled by position and a value left out in the middle would shift those after it.
class TCMCatalog : public TCMHolder {
public:
    // Leaves the list indexes below at -1, so an object made this way has no database-wide lists
    // to read. The classes for real systems go through the protected constructor instead.
    TCMCatalog();
    ~TCMCatalog() override;

    // Hands out the member itself and not a copy, so callers share one lock with the model. The
    // reference is valid only as long as this object lives. The elements are untyped, so the list
    // a handle came from is what tells its kind.
    TThreadList<void *> &ApplicationRoleList() { return FApplicationRoleList; }
    TThreadList<void *> &AssemblyList() { return FAssemblyList; }
    TThreadList<void *> &CastList() { return FCastList; }
    TThreadList<void *> &DatabaseRoleList() { return FDatabaseRoleList; }
    TThreadList<void *> &DatabaseUserList() { return FDatabaseUserList; }
    TThreadList<void *> &ForeignServerList() { return FForeignServerList; }
    TThreadList<void *> &LanguageList() { return FLanguageList; }
    TThreadList<void *> &PartitionFunctionList() { return FPartitionFunctionList; }
    TThreadList<void *> &PartitionSchemeList() { return FPartitionSchemeList; }
    TThreadList<void *> &SQLServerBackupList() { return FSQLServerBackupList; }
    // The getters for this kind shorten the name to VGroup, while the list and the property index
    // spell out VirtualGroup. Search for both when changing it.
    TThreadList<void *> &SQLServerBackupVirtualGroupList() { return FSQLServerBackupVirtualGroupList; }
    TThreadList<void *> &SQLServerBackupProfileList() { return FSQLServerBackupProfileList; }
    TThreadList<void *> &DatabaseTriggerList() { return FDatabaseTriggerList; }

    // 139 and "DATABASE_64" while open or closing, 137 and
    // "DATABASE_CLOSE_64" while closed or opening.
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    QString GetImagePaneStr() override;
    // The UI text "Database".
    QString GetObjectTypeString() override;
    // A non-virtual front for GetImageIndexOpened(). A subclass that wants another picture
    // overrides the virtual method; redefining this one would only hide it from callers that hold
    // a TCMCatalog.
    qint32 ImageIndexOpened() { return GetImageIndexOpened(); }
    virtual qint32 GetImageIndexOpened();

    // The caller holds a bracket; an unbound list counts 0 and gives nil.
    virtual quint32 getApplicationRolesCount();
    // Counts are unsigned and indexes signed throughout these pairs. With a count of 0, count - 1
    // is 4294967295 in quint32, so a loop that runs downwards must test for 0 first or convert to
    // qint32 before subtracting.
    virtual void *getApplicationRoleAtIndex(qint32 index);
    // In the bindings table only the SQL Server row has a number for assemblies, 48; for the other
    // systems this pair describes an empty list.
    virtual quint32 getAssembliesCount();
    virtual void *getAssemblyAtIndex(qint32 index);
    // Casts are bound for PostgreSQL alone, as property 23.
    virtual quint32 getCastCount();
    virtual void *getCastAtIndex(qint32 index);
    // Bound for two systems under different numbers, 57 for SQL Server and 7 for Snowflake. That
    // is why the getters go through a member index and not a literal.
    virtual quint32 getDatabaseRolesCount();
    virtual void *getDatabaseRoleAtIndex(qint32 index);
    virtual quint32 getDatabaseUsersCount();
    virtual void *getDatabaseUserAtIndex(qint32 index);
    // Foreign servers and languages are bound only in the PostgreSQL row, as 24 and 25.
    virtual quint32 getForeignServerCount();
    virtual void *getForeignServerAtIndex(qint32 index);
    virtual quint32 getLanguageCount();
    virtual void *getLanguageAtIndex(qint32 index);
    // Partition functions and schemes come as 50 and 51 and, like the backups and database
    // triggers below, only from the SQL Server row.
    virtual quint32 getPartitionFunctionCount();
    virtual void *getPartitionFunctionAtIndex(qint32 index);
    virtual quint32 getPartitionSchemeCount();
    virtual void *getPartitionSchemeAtIndex(qint32 index);
    virtual quint32 getSQLServerBackupCount();
    virtual void *getSQLServerBackupAtIndex(qint32 index);
    virtual quint32 getSQLServerBackupVGroupCount();
    virtual void *getSQLServerBackupVGroupAtIndex(qint32 index);
    virtual quint32 getSQLServerBackupProfileCount();
    virtual void *getSQLServerBackupProfileAtIndex(qint32 index);
    virtual quint32 getDatabaseTriggerCount();
    virtual void *getDatabaseTriggerAtIndex(qint32 index);

protected:
    // Every number of the system's row.
    explicit TCMCatalog(const TCatalogBindings &bindings);

    // Each list has its property index in the block below, in the same order. The columns of
    // TCatalogBindings::Lists follow that order too, so keep all three in step.
    TThreadList<void *> FApplicationRoleList;
    TThreadList<void *> FAssemblyList;
    TThreadList<void *> FCastList;
    TThreadList<void *> FDatabaseRoleList;
    TThreadList<void *> FDatabaseUserList;
    TThreadList<void *> FForeignServerList;
    TThreadList<void *> FLanguageList;
    TThreadList<void *> FPartitionFunctionList;
    TThreadList<void *> FPartitionSchemeList;
    TThreadList<void *> FSQLServerBackupList;
    TThreadList<void *> FSQLServerBackupVirtualGroupList;
    TThreadList<void *> FSQLServerBackupProfileList;
    TThreadList<void *> FDatabaseTriggerList;

    // -1 stands for unbound because 0 is a real property number, the name in each row. The
    // PostgreSQL row, for example, sets casts, foreign servers and languages to 23, 24 and 25 and
    // has no number for the other ten lists.
    qint32 FApplicationRolesPropertyIndex = -1;
    qint32 FAssembliesPropertyIndex = -1;
    qint32 FCastPropertyIndex = -1;
    qint32 FDatabaseRolesPropertyIndex = -1;
    qint32 FDatabaseUsersPropertyIndex = -1;
    qint32 FForeignServersPropertyIndex = -1;
    qint32 FLanguagesPropertyIndex = -1;
    qint32 FPartitionFunctionsPropertyIndex = -1;
    qint32 FPartitionSchemesPropertyIndex = -1;
    qint32 FSQLServerBackupsPropertyIndex = -1;
    // The numbers do not rise in declaration order here: SQL Server has 58 for backups, 60 for
    // their folders and 59 for their profiles. Deriving one from its neighbour would read the
    // wrong list.
    qint32 FSQLServerBackupVirtualGroupsPropertyIndex = -1;
    qint32 FSQLServerBackupProfilesPropertyIndex = -1;
    qint32 FDatabaseTriggersPropertyIndex = -1;
};

// ---- The systems' database classes

class TCMCatalog_PGSQL : public TCMCatalog {
public:
    // The PostgreSQL row takes the numbers 0 to 6 and 23 to 25. The accessors below write theirs
    // as literals from the same numbering, so a new one must avoid those as well as the literals
    // already used.
    TCMCatalog_PGSQL();

    // A copy that can be read without a bracket. setOID() writes only the property, so this value
    // stays as it was until fetchProperties() runs again.
    quint32 FOID_Cache = 0;
    // Starts as true so that a database that has not been fetched yet is not displayed as
    // "(Disallowed)".
    bool FAllowConn_Cache = true;
    QString FComment_Cache;
    QString FOwner_Cache;
    QString FEncodingName_Cache;
    QString FCollationOrder_Cache;
    QString FTablespace_Cache;
    // -1: no limit.
    qint32 FConnectionLimit_Cache = -1;
    // Holds the default until a fetch, the same enum type that DBCompatibility() returns, so the
    // cache and the property can be compared directly.
    libkorInterface::TCMCompatibleDatabaseType_PGSQL FDBCompatibility_Cache =
        libkorInterface::CompatibleDatabaseTypeDefault_PGSQL;

    // ---- Properties (the caller holds a bracket)
    quint32 OID() { return GetUIntProp(15); }
    void setOID(quint32 value) { SetUIntProp(15, value); }
    // There is no setter, so for this class the flag is a fact to read and not something to edit.
    // SQL Server keeps its flag of the same name under 8.
    bool IsSystemItem() { return GetBoolProp(16); }
    QString Owner() { return GetStringProp(7); }
    void setOwner(const QString &value) { SetStringProp(7, value); }
    QString Tablespace() { return GetStringProp(8); }
    void setTablespace(const QString &value) { SetStringProp(8, value); }
    QString Location() { return GetStringProp(9); }
    void setLocation(const QString &value) { SetStringProp(9, value); }
    QString EncodingName() { return GetStringProp(11); }
    void setEncodingName(const QString &value) { SetStringProp(11, value); }
    qint32 ConnectionLimit() { return GetIntProp(12); }
    // Negative values are meaningful: -1 lifts the limit, so do not clamp the argument to 0, which
    // would be a different setting.
    void setConnectionLimit(qint32 value) { SetIntProp(12, value); }
    QString Comment() { return GetStringProp(14); }
    void setComment(const QString &value) { SetStringProp(14, value); }
    QString CollationOrder() { return GetStringProp(17); }
    void setCollationOrder(const QString &value) { SetStringProp(17, value); }
    QString CharacterClassification() { return GetStringProp(18); }
    void setCharacterClassification(const QString &value) { SetStringProp(18, value); }
    bool AllowConn() { return GetBoolProp(19); }
    void setAllowConn(bool value) { SetBoolProp(19, value); }
    bool IsTemplate() { return GetBoolProp(20); }
    void setIsTemplate(bool value) { SetBoolProp(20, value); }
    QString Template() { return GetStringProp(21); }
    void setTemplate(const QString &value) { SetStringProp(21, value); }
    libkorInterface::TCMCompatibleDatabaseType_PGSQL DBCompatibility()
    {
        // The cast does not check the number. A value outside the known range travels on as an
        // enum, and enumToString() answers it with an empty text.
        return static_cast<libkorInterface::TCMCompatibleDatabaseType_PGSQL>(GetEnumProp(28));
    }
    void setDBCompatibility(libkorInterface::TCMCompatibleDatabaseType_PGSQL value) { SetEnumProp(28, qint32(value)); }
    // Available extensions are list 26 and extensions list 27 in all four operations: count, read,
    // insert and remove. An index taken from one list means nothing in the other.
    qint32 AvailableExtensionsCount() { return GetListCountProp(26); }
    qint32 ExtensionsCount() { return GetListCountProp(27); }
    void *GetAvailableExtension(qint32 Index) { return readObject(26, Index); }
    void *GetExtension(qint32 Index) { return readObject(27, Index); }
    // These need a read-write bracket.
    void insertAvailableExtension(void *extension, qint32 index) { insertObject(26, extension, index); }
    void insertExtension(void *extension, qint32 index) { insertObject(27, extension, index); }
    // Removal goes by position, so later entries move down by one. To remove several, work from
    // the highest index to the lowest: removing 1 and then 2 would skip the entry that was at 2.
    void removeAvailableExtensionAtIndex(qint32 index) { removeObjectAtIndex(26, index, true); }
    void removeExtensionAtIndex(qint32 index) { removeObjectAtIndex(27, index, true); }

    // The holder's refresh, then the database's facts and information keys.
    void fetchProperties() override;
    // The name, with " (Disallowed)" while connections are not allowed.
    QString GetDisplayName() override;
    // Answers from the cache and so needs no bracket, unlike OID(). It gives 0 until the first
    // fetch, and the two can differ after setOID().
    quint32 GetOID() override { return FOID_Cache; }
    void getObjectInfo(StringObjectList &AInfo) override;
    // Connection limit ("N/A" when negative), OID, compatibility.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    // The compatibility's product name (1 to 5); empty otherwise.
    static QString enumToString(qint32 objectEnum, qint32 convertEnum);
};

// Here the row takes 0 to 6, 47 to 51 and 56 to 60, and the literals below use other numbers.
// Properties with the same name have different numbers in each system: Comment is 10 here, 14 for
// PostgreSQL and 25 for Snowflake. Such accessors therefore cannot simply move up into TCMCatalog
// with their literals.
class TCMCatalog_MSSQL : public TCMCatalog {
public:
    TCMCatalog_MSSQL();

    // This flag and the next two caches start at writable, online and multi-user, the values for
    // which GetDisplayName() adds nothing. A database not fetched yet therefore shows its bare
    // name.
    bool FIsReadOnly_Cache = false;
    libkorInterface::TCMCatalogState_MSSQL FCatalogState_Cache = libkorInterface::CatalogStateOnline_MSSQL;
    libkorInterface::TCMCatalogUserAccess_MSSQL FUserAccess_Cache = libkorInterface::CatalogUserAccessMultiUser_MSSQL;
    libkorInterface::TCMCatalogRecoveryModel_MSSQL FRecoveryModel_Cache =
        libkorInterface::CatalogRecoveryModelDefault_MSSQL;

    // ---- Properties (the caller holds a bracket)
    bool IsSystemItem() { return GetBoolProp(8); }
    QString Owner() { return GetStringProp(9); }
    void setOwner(const QString &value) { SetStringProp(9, value); }
    QString Comment() { return GetStringProp(10); }
    void setComment(const QString &value) { SetStringProp(10, value); }
    QString Collation() { return GetStringProp(12); }
    void setCollation(const QString &value) { SetStringProp(12, value); }
    libkorInterface::TCMCatalogRecoveryModel_MSSQL RecoveryModel()
    {
        return static_cast<libkorInterface::TCMCatalogRecoveryModel_MSSQL>(GetEnumProp(13));
    }
    void setRecoveryModel(libkorInterface::TCMCatalogRecoveryModel_MSSQL value) { SetEnumProp(13, qint32(value)); }
    // A plain integer here, whereas PostgreSQL's DBCompatibility() is an enum, so no range is
    // imposed on the value at this level.
    qint32 CompatibilityLevel() { return GetIntProp(14); }
    void setCompatibilityLevel(qint32 value) { SetIntProp(14, value); }
    bool IsReadOnly() { return GetBoolProp(22); }
    // Changes the property alone. The read-only mark in the display name follows
    // FIsReadOnly_Cache, so it appears after the next fetch.
    void setIsReadOnly(bool value) { SetBoolProp(22, value); }
    // Database options.
    bool IsAutoClose() { return GetBoolProp(15); }
    void setIsAutoClose(bool value) { SetBoolProp(15, value); }
    bool IsAutoCreateStats() { return GetBoolProp(16); }
    void setIsAutoCreateStats(bool value) { SetBoolProp(16, value); }
    bool IsAutoShrink() { return GetBoolProp(17); }
    void setIsAutoShrink(bool value) { SetBoolProp(17, value); }
    bool IsAutoUpdateStats() { return GetBoolProp(18); }
    void setIsAutoUpdateStats(bool value) { SetBoolProp(18, value); }
    // SQL Server heeds this option only while automatic statistics updates are on, so it depends
    // on IsAutoUpdateStats().
    bool IsAutoUpdateStatsAsync() { return GetBoolProp(19); }
    void setIsAutoUpdateStatsAsync(bool value) { SetBoolProp(19, value); }
    bool IsCursorCloseOnCommit() { return GetBoolProp(20); }
    void setIsCursorCloseOnCommit(bool value) { SetBoolProp(20, value); }
    // One flag for a choice of two: true makes cursors local by default, false makes them global.
    bool IsLocalCursorDefault() { return GetBoolProp(21); }
    void setIsLocalCursorDefault(bool value) { SetBoolProp(21, value); }
    bool IsEncrypted() { return GetBoolProp(25); }
    void setIsEncrypted(bool value) { SetBoolProp(25, value); }
    bool IsANSINullDefault() { return GetBoolProp(27); }
    void setIsANSINullDefault(bool value) { SetBoolProp(27, value); }
    bool IsANSINulls() { return GetBoolProp(28); }
    void setIsANSINulls(bool value) { SetBoolProp(28, value); }
    bool IsANSIPadding() { return GetBoolProp(29); }
    void setIsANSIPadding(bool value) { SetBoolProp(29, value); }
    bool IsANSIWarnings() { return GetBoolProp(30); }
    void setIsANSIWarnings(bool value) { SetBoolProp(30, value); }
    bool IsArithAbort() { return GetBoolProp(31); }
    void setIsArithAbort(bool value) { SetBoolProp(31, value); }
    bool IsConcatNullYieldsNull() { return GetBoolProp(32); }
    void setIsConcatNullYieldsNull(bool value) { SetBoolProp(32, value); }
    bool IsNumericRoundabort() { return GetBoolProp(33); }
    void setIsNumericRoundabort(bool value) { SetBoolProp(33, value); }
    bool IsQuotedIdentifier() { return GetBoolProp(34); }
    void setIsQuotedIdentifier(bool value) { SetBoolProp(34, value); }
    bool IsRecursiveTriggers() { return GetBoolProp(35); }
    void setIsRecursiveTriggers(bool value) { SetBoolProp(35, value); }
    bool IsBrokerEnabled() { return GetBoolProp(36); }
    void setIsBrokerEnabled(bool value) { SetBoolProp(36, value); }
    bool IsHonorBrokerPriority() { return GetBoolProp(37); }
    void setIsHonorBrokerPriority(bool value) { SetBoolProp(37, value); }
    // Change tracking spans four properties, 38 to 41: this switch, the retention period, its unit
    // and automatic cleanup. They describe one setting of the database and are best read and
    // written together.
    bool IsChangeTrackingEnabled() { return GetBoolProp(38); }
    void setIsChangeTrackingEnabled(bool value) { SetBoolProp(38, value); }
    bool IsAutoCleanupEnabled() { return GetBoolProp(41); }
    void setIsAutoCleanupEnabled(bool value) { SetBoolProp(41, value); }
    bool IsDateCorrelation() { return GetBoolProp(42); }
    void setIsDateCorrelation(bool value) { SetBoolProp(42, value); }
    bool IsDatabaseChaining() { return GetBoolProp(43); }
    void setIsDatabaseChaining(bool value) { SetBoolProp(43, value); }
    bool IsTrustworthy() { return GetBoolProp(44); }
    void setIsTrustworthy(bool value) { SetBoolProp(44, value); }
    // False does not mean that parameterization is off; it stands for SQL Server's simple mode,
    // the alternative to forced.
    bool IsParameterizationForced() { return GetBoolProp(45); }
    void setIsParameterizationForced(bool value) { SetBoolProp(45, value); }
    bool IsVarDecimalStorageFormat() { return GetBoolProp(46); }
    void setIsVarDecimalStorageFormat(bool value) { SetBoolProp(46, value); }
    // An enum and not a flag because SQL Server has three exclusive choices: none, torn page
    // detection and checksum.
    libkorInterface::TCMCatalogPageVerifyOption_MSSQL PageVerifyOption() { return static_cast<libkorInterface::TCMCatalogPageVerifyOption_MSSQL>(GetEnumProp(26)); }
    void setPageVerifyOption(libkorInterface::TCMCatalogPageVerifyOption_MSSQL value) { SetEnumProp(26, qint32(value)); }
    libkorInterface::TCMCatalogRetentionPeriodUnit_MSSQL RetentionPeriodUnit() { return static_cast<libkorInterface::TCMCatalogRetentionPeriodUnit_MSSQL>(GetEnumProp(40)); }
    void setRetentionPeriodUnit(libkorInterface::TCMCatalogRetentionPeriodUnit_MSSQL value) { SetEnumProp(40, qint32(value)); }
    libkorInterface::TCMCatalogAzureEdition_MSSQL AzureEdition() { return static_cast<libkorInterface::TCMCatalogAzureEdition_MSSQL>(GetEnumProp(61)); }
    void setAzureEdition(libkorInterface::TCMCatalogAzureEdition_MSSQL value) { SetEnumProp(61, qint32(value)); }
    // The value is a member of a fixed set of sizes, not an amount of bytes or gigabytes, so do
    // not calculate with its number.
    libkorInterface::TCMCatalogAzureMaximumSize_MSSQL AzureMaximumSize() { return static_cast<libkorInterface::TCMCatalogAzureMaximumSize_MSSQL>(GetEnumProp(62)); }
    void setAzureMaximumSize(libkorInterface::TCMCatalogAzureMaximumSize_MSSQL value) { SetEnumProp(62, qint32(value)); }
    // Has no meaning without RetentionPeriodUnit(): a period of 2 is two days or two hours
    // depending on the unit stored in property 40. Changing one without the other changes the
    // length of time.
    quint32 RetentionPeriod() { return GetUIntProp(39); }
    void setRetentionPeriod(quint32 value) { SetUIntProp(39, value); }
    libkorInterface::TCMCatalogState_MSSQL CatalogState()
    {
        return static_cast<libkorInterface::TCMCatalogState_MSSQL>(GetEnumProp(23));
    }
    // FCatalogState_Cache keeps its old value after this call, and with it the state shown in the
    // display name, until fetchProperties() runs.
    void setCatalogState(libkorInterface::TCMCatalogState_MSSQL value) { SetEnumProp(23, qint32(value)); }
    libkorInterface::TCMCatalogUserAccess_MSSQL UserAccess()
    {
        return static_cast<libkorInterface::TCMCatalogUserAccess_MSSQL>(GetEnumProp(24));
    }
    void setUserAccess(libkorInterface::TCMCatalogUserAccess_MSSQL value) { SetEnumProp(24, qint32(value)); }
    qint32 FilesCount() { return GetListCountProp(52); }
    qint32 FileGroupsCount() { return GetListCountProp(53); }
    // Filestream file groups have their own list, 54, and are not counted by FileGroupsCount().
    qint32 FileStreamFileGroupsCount() { return GetListCountProp(54); }
    void *GetFile(qint32 Index) { return readObject(52, Index); }
    void *GetFileGroup(qint32 Index) { return readObject(53, Index); }
    void *GetFileStreamFileGroup(qint32 Index) { return readObject(54, Index); }
    // A new file or file group of the database at index (-1 appends); its
    // handle. A read-write bracket.
    void *insertFile(qint32 index) { return insertNewObject(52, libkorInterface::CatalogFile_MSSQL, index); }
    // Creates the same core type as insertFileStreamFileGroup(); only the list, 53 or 54,
    // separates the two kinds. Choosing the wrong method still yields a file group, but in the
    // wrong list.
    void *insertFileGroup(qint32 index) { return insertNewObject(53, libkorInterface::CatalogFileGroup_MSSQL, index); }
    void *insertFileStreamFileGroup(qint32 index)
    {
        return insertNewObject(54, libkorInterface::CatalogFileGroup_MSSQL, index);
    }
    // Removal is by handle here, not by position as for PostgreSQL's extensions, so a handle from
    // GetFile() or insertFile() still names the right entry after others have moved.
    void removeFile(void *value) { removeObject(52, value, true); }
    void removeFileGroup(void *value) { removeObject(53, value, true); }
    // The handle must come from list 54. One from GetFileGroup() belongs to list 53 and has to go
    // through removeFileGroup().
    void removeFileStreamFileGroup(void *value) { removeObject(54, value, true); }

    void fetchProperties() override;
    // The name, with its offline or emergency state, single or restricted
    // user access and read-only mark in brackets when any applies.
    QString GetDisplayName() override;
};

// The Snowflake row takes 0 to 6 and, for database roles, 7. The literals below start at 8.
class TCMCatalog_SNOWFLAKE : public TCMCatalog {
public:
    TCMCatalog_SNOWFLAKE();

    libkorInterface::TCMCatalogType_SNOWFLAKE FCatalogType_Cache = libkorInterface::CatalogTypeStandard_SNOWFLAKE;
    // Starts as true, so a database counts as a primary until a fetch says otherwise.
    bool FIsPrimaryReplication_Cache = true;
    // String copies of list 10, with those of list 11 in the next field, so the account names can
    // be used after the bracket is closed.
    QStringList FReplicationAllowedAccountNames_Cache;
    QStringList FFailoverAllowedAccountNames_Cache;

    // ---- Properties (the caller holds a bracket)
    libkorInterface::TCMCatalogType_SNOWFLAKE CatalogType()
    {
        // An unchecked cast: enumToString() has texts for 0 to 3, and a number beyond them gives
        // an empty text.
        return static_cast<libkorInterface::TCMCatalogType_SNOWFLAKE>(GetEnumProp(8));
    }
    void setCatalogType(libkorInterface::TCMCatalogType_SNOWFLAKE value) { SetEnumProp(8, qint32(value)); }
    bool IsPrimaryReplication() { return GetBoolProp(9); }
    void setIsPrimaryReplication(bool value) { SetBoolProp(9, value); }
    // The two account lists can be counted and read here, but this class has no method to insert
    // or remove a name.
    qint32 ReplicationAllowedAccountNamesCount() { return GetListCountProp(10); }
    qint32 FailoverAllowedAccountNamesCount() { return GetListCountProp(11); }
    // The entries are strings and not core objects, hence readString() where the file and
    // extension lists use readObject().
    QString GetReplicationAllowedAccountName(qint32 Index) { return readString(10, Index); }
    QString GetFailoverAllowedAccountName(qint32 Index) { return readString(11, Index); }
    bool IsTransient() { return GetBoolProp(15); }
    void setIsTransient(bool value) { SetBoolProp(15, value); }
    // Linked to IsTransient(): Snowflake allows a transient database at most 1 day of retention,
    // so a longer period does not fit one.
    qint32 DataRetentionTimeInDays() { return GetIntProp(16); }
    void setDataRetentionTimeInDays(qint32 value) { SetIntProp(16, value); }
    qint32 MaxDataExtensionTimeInDays() { return GetIntProp(17); }
    void setMaxDataExtensionTimeInDays(qint32 value) { SetIntProp(17, value); }
    QString ExternalVolume() { return GetStringProp(18); }
    void setExternalVolume(const QString &value) { SetStringProp(18, value); }
    QString CatalogIntegration() { return GetStringProp(19); }
    void setCatalogIntegration(const QString &value) { SetStringProp(19, value); }
    bool ReplaceInvalidCharacters() { return GetBoolProp(20); }
    void setReplaceInvalidCharacters(bool value) { SetBoolProp(20, value); }
    QString DefaultDDLCollation() { return GetStringProp(21); }
    void setDefaultDDLCollation(const QString &value) { SetStringProp(21, value); }
    QString LogLevel() { return GetStringProp(22); }
    void setLogLevel(const QString &value) { SetStringProp(22, value); }
    QString TraceLevel() { return GetStringProp(23); }
    void setTraceLevel(const QString &value) { SetStringProp(23, value); }
    QString StorageSerializationPolicy() { return GetStringProp(24); }
    void setStorageSerializationPolicy(const QString &value) { SetStringProp(24, value); }
    QString Comment() { return GetStringProp(25); }
    void setComment(const QString &value) { SetStringProp(25, value); }

    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    // The database's type; the replication line.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    // The type's text (0 to 3); empty otherwise.
    static QString enumToString(qint32 objectEnum, qint32 convertEnum);

protected:
    // Protected, whereas the PostgreSQL class has its comment cache public. Code outside the class
    // reads Comment() under a bracket.
    QString FComment_Cache;
};

// Adds no properties of its own. Its row binds only name, old name, display name and children, 0
// to 3, so saved queries and the thirteen database-wide lists stay unbound.
class TCMCatalog_ODBC : public TCMCatalog {
public:
    TCMCatalog_ODBC();
};
