// TCMCheck: a check constraint of a table, a named Boolean expression with
// a comment and, by system, flags such as no-inherit (PostgreSQL), enabled
// (Oracle, SQL Server, Dameng), not enforced (MySQL) or not for
// replication (SQL Server). The base numbers its four common properties per
// class (mapped accessors); each system's class binds them, adds its own
// and registers the information keys of its pane lines. Nothing here
// raises; an unbound property reads empty without a core-library call.
#pragma once

#include "CMBase.h"

#include <QString>

struct TCMCheckBindings {
    qint32 Name, DisplayName, OldName, Expression, Comment, IsNoInherit, IsEnabled;
};

class TCMCheck : public TCMBase {
public:
    TCMCheck();

    QString FExpression_Cache;
    QString FComment_Cache;
    bool FIsNoInherit_Cache = false;
    bool FIsEnabled_Cache = false;

    QString Expression() { return GetMappedStringProp(0); }
    void setExpression(const QString &value) { SetMappedStringProp(0, value); }
    QString Comment() { return GetMappedStringProp(1); }
    void setComment(const QString &value) { SetMappedStringProp(1, value); }
    bool IsNoInherit() { return GetMappedBoolProp(2); }
    void setIsNoInherit(bool value) { SetMappedBoolProp(2, value); }
    bool IsEnabled() { return GetMappedBoolProp(3); }
    void setIsEnabled(bool value) { SetMappedBoolProp(3, value); }

    // 0 expression, 1 comment, 2 no-inherit, 3 enabled.
    qint32 GetPropertyIndex(qint32 index) const override;
    void fetchProperties() override;
    qint32 GetImageIndex() override { return 116; }
    QString GetImage64Str() override { return QStringLiteral("CHECK_64"); }
    QString GetObjectTypeString() override;
    void getResourceIconInfo(StringObjectList &AInfo) override;
    void getObjectInfo(StringObjectList &AInfo) override { getObjectInfoGeneral(AInfo); }

protected:
    void bind(const TCMCheckBindings &row);

    qint32 FExpressionPropertyIndex = -1;
    qint32 FCommentPropertyIndex = -1;
    qint32 FIsNoInheritPropertyIndex = -1;
    qint32 FIsEnabledPropertyIndex = -1;
};

class TCMCheck_MYSQL : public TCMCheck {
public:
    TCMCheck_MYSQL();
    bool FNotEnforced_Cache = false;
    bool NotEnforced() { return GetBoolProp(4); }
    void setNotEnforced(bool value) { SetBoolProp(4, value); }
    void fetchProperties() override;
};

class TCMCheck_MARIADB : public TCMCheck {
public:
    TCMCheck_MARIADB();
};

class TCMCheck_PGSQL : public TCMCheck {
public:
    TCMCheck_PGSQL();
};

class TCMCheck_ORA : public TCMCheck {
public:
    TCMCheck_ORA();
    // TCMOracleTriStateBool values.
    qint32 IsRely() { return GetIntProp(5); }
    void setIsRely(qint32 value) { SetIntProp(5, value); }
    qint32 IsValidate() { return GetIntProp(6); }
    void setIsValidate(qint32 value) { SetIntProp(6, value); }
    qint32 IsDeferrable() { return GetIntProp(7); }
    void setIsDeferrable(qint32 value) { SetIntProp(7, value); }
    qint32 IsDeferred() { return GetIntProp(8); }
    void setIsDeferred(qint32 value) { SetIntProp(8, value); }
};

class TCMCheck_MSSQL : public TCMCheck {
public:
    TCMCheck_MSSQL();
    bool FIsNotForReplication_Cache = false;
    bool IsNotForReplication() { return GetBoolProp(5); }
    void setIsNotForReplication(bool value) { SetBoolProp(5, value); }
    void fetchProperties() override;
};

class TCMCheck_SQLITE : public TCMCheck {
public:
    TCMCheck_SQLITE();
};

class TCMCheck_DAMENG : public TCMCheck {
public:
    TCMCheck_DAMENG();
};
