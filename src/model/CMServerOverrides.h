// Compatibility overrides of a connection: values the core library takes
// instead of what it would ask the server, each with a switch that turns it
// on. MySQL overrides the table-name case rule, the SQL mode, NDB support and
// the ways of listing databases and views; Redis the server version. They
// live in a sub-object of the connection's settings (GetCompatibility), and
// the settings' UseCompatibilityMode turns them on as a whole.
//
// The base class answers every override with the empty value and ignores
// writes; each system's class reads and writes its own on fixed numbers.
// The factory has no class for these objects: the caller makes the class
// that fits the connection, gives it the handle (only a non-nil one), reads
// or writes inside a bracket and frees it.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

class TCMServerCompatibility : public TCMBase {
public:
    bool OverrideLowerCaseTableNames() { return GetOverrideLowerCaseTableNames(); }
    void setOverrideLowerCaseTableNames(bool value) { SetOverrideLowerCaseTableNames(value); }
    qint32 LowerCaseTableNames() { return GetLowerCaseTableNames(); }
    void setLowerCaseTableNames(qint32 value) { SetLowerCaseTableNames(value); }
    bool OverrideSQLMode() { return GetOverrideSQLMode(); }
    void setOverrideSQLMode(bool value) { SetOverrideSQLMode(value); }
    QString SQLMode() { return GetSQLMode(); }
    void setSQLMode(const QString &value) { SetSQLMode(value); }
    bool OverrideIsSupportNDB() { return GetOverrideIsSupportNDB(); }
    void setOverrideIsSupportNDB(bool value) { SetOverrideIsSupportNDB(value); }
    bool IsSupportNDB() { return GetIsSupportNDB(); }
    void setIsSupportNDB(bool value) { SetIsSupportNDB(value); }
    bool OverrideDatabaseListingMethod() { return GetOverrideDatabaseListingMethod(); }
    void setOverrideDatabaseListingMethod(bool value) { SetOverrideDatabaseListingMethod(value); }
    libkorInterface::TCMServerDatabaseListingMethod_MYSQL DatabaseListingMethod() { return GetDatabaseListingMethod(); }
    void setDatabaseListingMethod(libkorInterface::TCMServerDatabaseListingMethod_MYSQL value)
    {
        SetDatabaseListingMethod(value);
    }
    bool OverrideViewListingMethod() { return GetOverrideViewListingMethod(); }
    void setOverrideViewListingMethod(bool value) { SetOverrideViewListingMethod(value); }
    libkorInterface::TCMServerViewListingMethod_MYSQL ViewListingMethod() { return GetViewListingMethod(); }
    void setViewListingMethod(libkorInterface::TCMServerViewListingMethod_MYSQL value) { SetViewListingMethod(value); }
    bool OverrideServerVersion() { return GetOverrideServerVersion(); }
    void setOverrideServerVersion(bool value) { SetOverrideServerVersion(value); }
    qint32 ServerVersion() { return GetServerVersion(); }
    void setServerVersion(qint32 value) { SetServerVersion(value); }

    virtual bool GetOverrideLowerCaseTableNames();
    virtual qint32 GetLowerCaseTableNames();
    virtual bool GetOverrideSQLMode();
    virtual QString GetSQLMode();
    virtual bool GetOverrideIsSupportNDB();
    virtual bool GetIsSupportNDB();
    virtual bool GetOverrideDatabaseListingMethod();
    virtual libkorInterface::TCMServerDatabaseListingMethod_MYSQL GetDatabaseListingMethod();
    virtual bool GetOverrideViewListingMethod();
    virtual libkorInterface::TCMServerViewListingMethod_MYSQL GetViewListingMethod();
    virtual bool GetOverrideServerVersion();
    virtual qint32 GetServerVersion();
    virtual void SetOverrideLowerCaseTableNames(bool value);
    virtual void SetLowerCaseTableNames(qint32 value);
    virtual void SetOverrideSQLMode(bool value);
    virtual void SetSQLMode(const QString &value);
    virtual void SetOverrideIsSupportNDB(bool value);
    virtual void SetIsSupportNDB(bool value);
    virtual void SetOverrideDatabaseListingMethod(bool value);
    virtual void SetDatabaseListingMethod(libkorInterface::TCMServerDatabaseListingMethod_MYSQL value);
    virtual void SetOverrideViewListingMethod(bool value);
    virtual void SetViewListingMethod(libkorInterface::TCMServerViewListingMethod_MYSQL value);
    virtual void SetOverrideServerVersion(bool value);
    virtual void SetServerVersion(qint32 value);
};

class TCMServerCompatibility_MYSQL : public TCMServerCompatibility {
public:
    enum Property : qint32 {
        OverrideLowerCaseTableNamesProperty = 0,
        LowerCaseTableNamesProperty = 1,
        OverrideSQLModeProperty = 2,
        SQLModeProperty = 3,
        OverrideIsSupportNDBProperty = 4,
        IsSupportNDBProperty = 5,
        OverrideDatabaseListingMethodProperty = 6,
        DatabaseListingMethodProperty = 7,
        OverrideViewListingMethodProperty = 8,
        ViewListingMethodProperty = 9,
    };

    bool GetOverrideLowerCaseTableNames() override;
    qint32 GetLowerCaseTableNames() override;
    bool GetOverrideSQLMode() override;
    QString GetSQLMode() override;
    bool GetOverrideIsSupportNDB() override;
    bool GetIsSupportNDB() override;
    bool GetOverrideDatabaseListingMethod() override;
    libkorInterface::TCMServerDatabaseListingMethod_MYSQL GetDatabaseListingMethod() override;
    bool GetOverrideViewListingMethod() override;
    libkorInterface::TCMServerViewListingMethod_MYSQL GetViewListingMethod() override;
    void SetOverrideLowerCaseTableNames(bool value) override;
    void SetLowerCaseTableNames(qint32 value) override;
    void SetOverrideSQLMode(bool value) override;
    void SetSQLMode(const QString &value) override;
    void SetOverrideIsSupportNDB(bool value) override;
    void SetIsSupportNDB(bool value) override;
    void SetOverrideDatabaseListingMethod(bool value) override;
    void SetDatabaseListingMethod(libkorInterface::TCMServerDatabaseListingMethod_MYSQL value) override;
    void SetOverrideViewListingMethod(bool value) override;
    void SetViewListingMethod(libkorInterface::TCMServerViewListingMethod_MYSQL value) override;
};

class TCMServerCompatibility_REDIS : public TCMServerCompatibility {
public:
    enum Property : qint32 { OverrideServerVersionProperty = 0, ServerVersionProperty = 1 };

    bool GetOverrideServerVersion() override;
    qint32 GetServerVersion() override;
    void SetOverrideServerVersion(bool value) override;
    void SetServerVersion(qint32 value) override;
};
