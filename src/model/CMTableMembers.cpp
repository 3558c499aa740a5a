#include "CMTableMembers.h"

#include "Localization.h"
#include "ZelmoraRoutines_LibKor.h"

#include <utility>

TCMTableMember::TCMTableMember() : TCMTableMember(QString()) {}

TCMTableMember::TCMTableMember(QString typeText) : FTypeText(std::move(typeText))
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
}

qint32 TCMTableMember::GetImageIndex() { return FCCHandle ? ObtainObjectImageIndex(FCCHandle) : -1; }

QString TCMTableMember::GetObjectTypeString() { return FTypeText; }

#define ZELMORA_MEMBER_CLASS(Name, Text)                                                                             \
    Name::Name() : TCMTableMember(Text) {}
ZELMORA_MEMBER_CLASS(TCMTrigger_DAMENG, Localization::rsTrigger)
ZELMORA_MEMBER_CLASS(TCMTrigger_MARIADB, Localization::rsTrigger)
ZELMORA_MEMBER_CLASS(TCMTrigger_MYSQL, Localization::rsTrigger)
ZELMORA_MEMBER_CLASS(TCMTrigger_ORA, Localization::rsTrigger)
ZELMORA_MEMBER_CLASS(TCMTrigger_PGSQL, Localization::rsTrigger)
ZELMORA_MEMBER_CLASS(TCMTrigger_SQLITE, Localization::rsTrigger)
ZELMORA_MEMBER_CLASS(TCMTrigger_MSSQL, Localization::rsTrigger)
ZELMORA_MEMBER_CLASS(TCMCheck_MARIADB, Localization::rsCheck)
ZELMORA_MEMBER_CLASS(TCMCheck_MSSQL, Localization::rsCheck)
ZELMORA_MEMBER_CLASS(TCMCheck_MYSQL, Localization::rsCheck)
ZELMORA_MEMBER_CLASS(TCMCheck_ORA, Localization::rsCheck)
ZELMORA_MEMBER_CLASS(TCMCheck_PGSQL, Localization::rsCheck)
ZELMORA_MEMBER_CLASS(TCMCheck_SQLITE, Localization::rsCheck)
ZELMORA_MEMBER_CLASS(TCMCheck_DAMENG, Localization::rsCheck)
ZELMORA_MEMBER_CLASS(TCMIndexField_MARIADB, Localization::rsIndexField)
ZELMORA_MEMBER_CLASS(TCMIndexField_MYSQL, Localization::rsIndexField)
ZELMORA_MEMBER_CLASS(TCMIndexField_ORA, Localization::rsIndexField)
ZELMORA_MEMBER_CLASS(TCMIndexField_PGSQL, Localization::rsIndexField)
ZELMORA_MEMBER_CLASS(TCMIndexField_SQLITE, Localization::rsIndexField)
ZELMORA_MEMBER_CLASS(TCMIndexField_MSSQL, Localization::rsIndexField)
ZELMORA_MEMBER_CLASS(TCMIndexField_MONGODB, Localization::rsIndexField)
ZELMORA_MEMBER_CLASS(TCMIndexField_SNOWFLAKE, Localization::rsIndexField)
// Rules and exclusion constraints have no type text of their own.
ZELMORA_MEMBER_CLASS(TCMRule_PGSQL, QString())
ZELMORA_MEMBER_CLASS(TCMExclude_PGSQL, QString())
ZELMORA_MEMBER_CLASS(TCMExcludeElement_PGSQL, QString())
#undef ZELMORA_MEMBER_CLASS
