// The model objects of a table's members that lists and panes name on their
// own: triggers, checks, the fields of an index, and PostgreSQL's rules and
// exclusion constraints with their elements. Each binds its system's name
// properties (the name, old name and display name at 0, 1 and 2 on every
// system) and gives its type text; the picture of each kind is the object
// icon of its type.
#pragma once

#include "CMBase.h"

#include <QString>

class TCMTableMember : public TCMBase {
public:
    // Binds the three name properties.
    TCMTableMember();
    // The object icon of the handle's type; -1 without a handle.
    qint32 GetImageIndex() override;
    QString GetObjectTypeString() override;

protected:
    explicit TCMTableMember(QString typeText);

private:
    QString FTypeText;
};

#define ZELMORA_MEMBER_CLASS(Name)                                                                                   \
    class Name : public TCMTableMember {                                                                             \
    public:                                                                                                          \
        Name();                                                                                                      \
    };
ZELMORA_MEMBER_CLASS(TCMTrigger_DAMENG)
ZELMORA_MEMBER_CLASS(TCMTrigger_MARIADB)
ZELMORA_MEMBER_CLASS(TCMTrigger_MYSQL)
ZELMORA_MEMBER_CLASS(TCMTrigger_ORA)
ZELMORA_MEMBER_CLASS(TCMTrigger_PGSQL)
ZELMORA_MEMBER_CLASS(TCMTrigger_SQLITE)
ZELMORA_MEMBER_CLASS(TCMTrigger_MSSQL)
ZELMORA_MEMBER_CLASS(TCMCheck_MARIADB)
ZELMORA_MEMBER_CLASS(TCMCheck_MSSQL)
ZELMORA_MEMBER_CLASS(TCMCheck_MYSQL)
ZELMORA_MEMBER_CLASS(TCMCheck_ORA)
ZELMORA_MEMBER_CLASS(TCMCheck_PGSQL)
ZELMORA_MEMBER_CLASS(TCMCheck_SQLITE)
ZELMORA_MEMBER_CLASS(TCMCheck_DAMENG)
ZELMORA_MEMBER_CLASS(TCMIndexField_MARIADB)
ZELMORA_MEMBER_CLASS(TCMIndexField_MYSQL)
ZELMORA_MEMBER_CLASS(TCMIndexField_ORA)
ZELMORA_MEMBER_CLASS(TCMIndexField_PGSQL)
ZELMORA_MEMBER_CLASS(TCMIndexField_SQLITE)
ZELMORA_MEMBER_CLASS(TCMIndexField_MSSQL)
ZELMORA_MEMBER_CLASS(TCMIndexField_MONGODB)
ZELMORA_MEMBER_CLASS(TCMIndexField_SNOWFLAKE)
ZELMORA_MEMBER_CLASS(TCMRule_PGSQL)
ZELMORA_MEMBER_CLASS(TCMExclude_PGSQL)
ZELMORA_MEMBER_CLASS(TCMExcludeElement_PGSQL)
#undef ZELMORA_MEMBER_CLASS
