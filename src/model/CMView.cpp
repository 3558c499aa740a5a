#include "CMView.h"

#include "Localization.h"

using namespace libkorInterface;

namespace {

// name, old name, display name, group; definition, comment.
constexpr TCMViewBindings SQLiteBindings{0, 1, 2, 3, 4, -1};
constexpr TCMViewBindings PostgreSQLBindings{0, 1, 2, 3, 5, -1};
constexpr TCMViewBindings MySQLBindings{0, 1, 2, 3, 8, -1};
// The systems whose catalogue this program does not read bind their names.
constexpr TCMViewBindings NameBindings{0, 1, 2, 3, -1, -1};
constexpr TCMViewBindings PostgreSQLMaterializedBindings{0, 1, 2, 3, 4, -1};

} // namespace

TCMView::TCMView() = default;

void TCMView::bind(const TCMViewBindings &row)
{
    FBindings = &row;
    FNamePropertyIndex = row.Name;
    FOldNamePropertyIndex = row.OldName;
    FDisplayNamePropertyIndex = row.DisplayName;
    FVirtualGroupPropertyIndex = row.VirtualGroup;
}

qint32 TCMView::GetPropertyIndex(qint32 index) const
{
    if (!FBindings)
        return TCMBase::GetPropertyIndex(index);
    switch (index) {
    case 0: return FBindings->Definition;
    case 6: return FBindings->Comment;
    default: return TCMBase::GetPropertyIndex(index);
    }
}

void TCMView::fetchProperties()
{
    TCMBase::fetchProperties();
    FDefinition_Cache = GetMappedStringProp(0);
    FComment_Cache = GetMappedStringProp(6);
}

qint32 TCMView::GetImageIndex()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? 496 : 503;
}

QString TCMView::GetImage64Str()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? QStringLiteral("UNKNOWN_64")
                                                                       : QStringLiteral("VIEW_64");
}

QString TCMView::GetObjectTypeString()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? Localization::rsUnknown : Localization::rsView;
}

TCMView_SQLITE::TCMView_SQLITE() { bind(SQLiteBindings); }
TCMView_PGSQL::TCMView_PGSQL() { bind(PostgreSQLBindings); }
TCMView_MYSQL::TCMView_MYSQL() { bind(MySQLBindings); }
TCMView_MARIADB::TCMView_MARIADB() { bind(MySQLBindings); }
TCMView_ORA::TCMView_ORA() { bind(NameBindings); }
TCMView_MSSQL::TCMView_MSSQL() { bind(NameBindings); }
TCMView_DAMENG::TCMView_DAMENG() { bind(NameBindings); }
TCMView_ODBC::TCMView_ODBC() { bind(NameBindings); }
TCMView_SNOWFLAKE::TCMView_SNOWFLAKE() { bind(NameBindings); }
TCMView_MONGODB::TCMView_MONGODB() { bind(NameBindings); }

qint32 TCMMaterializedView::GetImageIndex()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? 496 : 268;
}

QString TCMMaterializedView::GetImage64Str()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? QStringLiteral("UNKNOWN_64")
                                                                       : QStringLiteral("MATERIALIZED_VIEW_64");
}

QString TCMMaterializedView::GetObjectTypeString()
{
    return ForwardCompatibleState == JsonForwardCompatibleStateUnknown ? Localization::rsUnknown
                                                                       : Localization::rsMaterializedView;
}

TCMMaterializedView_PGSQL::TCMMaterializedView_PGSQL() { bind(PostgreSQLMaterializedBindings); }
TCMMaterializedView_DAMENG::TCMMaterializedView_DAMENG() { bind(NameBindings); }
TCMMaterializedView_SNOWFLAKE::TCMMaterializedView_SNOWFLAKE() { bind(NameBindings); }
