/*
 * Maps one set of check-constraint accessors onto the property numbers of seven database systems.
 * Each system's constructor calls bind with its row, GetPropertyIndex then translates the common
 * numbers 0 to 3, and fetchProperties copies the values into caches. Binding has to come before
 * the first fetch, because the four numbers declared here start at -1, which means unbound.
 */
#include "CMCheck.h"

#include "CMDetailValues.h"
#include "Localization.h"

TCMCheck::TCMCheck() = default;

// Rows are written by position, so the order of the seven numbers matters: swapping two still
// compiles but reads the wrong property.
void TCMCheck::bind(const TCMCheckBindings &row)
{
    FNamePropertyIndex = row.Name;
    FDisplayNamePropertyIndex = row.DisplayName;
    FOldNamePropertyIndex = row.OldName;
    FExpressionPropertyIndex = row.Expression;
    FCommentPropertyIndex = row.Comment;
    FIsNoInheritPropertyIndex = row.IsNoInherit;
    FIsEnabledPropertyIndex = row.IsEnabled;
}

// Common number 1, the comment, becomes 4 for PostgreSQL and SQL Server but -1 for Oracle. Numbers
// outside 0 to 3 go to the base class.
qint32 TCMCheck::GetPropertyIndex(qint32 index) const
{
    switch (index) {
    case 0: return FExpressionPropertyIndex;
    case 1: return FCommentPropertyIndex;
    case 2: return FIsNoInheritPropertyIndex;
    case 3: return FIsEnabledPropertyIndex;
    default: return TCMBase::GetPropertyIndex(index);
    }
}

void TCMCheck::fetchProperties()
{
    TCMBase::fetchProperties();
    FExpression_Cache = Expression();
    FComment_Cache = Comment();
    FIsNoInherit_Cache = IsNoInherit();
    FIsEnabled_Cache = IsEnabled();
}

QString TCMCheck::GetObjectTypeString() { return Localization::rsCheck; }

void TCMCheck::getResourceIconInfo(StringObjectList &AInfo) { AddMemberTableLine(*this, AInfo); }

// ---- The systems: name, display name, old name; expression, comment,
// no-inherit, enabled.

TCMCheck_MYSQL::TCMCheck_MYSQL() { bind({0, 2, 1, 3, -1, -1, -1}); }

void TCMCheck_MYSQL::fetchProperties()
{
    TCMCheck::fetchProperties();
    // Uses property 4 directly, since the common row has no slot for this flag.
    FNotEnforced_Cache = NotEnforced();
    addObjectInfoDict(3, &FExpression_Cache);
    addObjectInfoDict(4, &FNotEnforced_Cache);
}

TCMCheck_MARIADB::TCMCheck_MARIADB()
{
    bind({0, 2, 1, 3, -1, -1, -1});
    addObjectInfoDict(3, &FExpression_Cache);
}

TCMCheck_PGSQL::TCMCheck_PGSQL()
{
    bind({0, 2, 1, 3, 4, 5, -1});
    addObjectInfoDict(3, &FExpression_Cache);
    addObjectInfoDict(5, &FIsNoInherit_Cache);
    addObjectInfoDict(4, &FComment_Cache);
}

TCMCheck_ORA::TCMCheck_ORA()
{
    // Display name is 1 and old name 2 here, the reverse of the MySQL, MariaDB, PostgreSQL and
    // Dameng rows.
    bind({0, 1, 2, 3, -1, -1, 4});
    addObjectInfoDict(3, &FExpression_Cache);
    addObjectInfoDict(4, &FIsEnabled_Cache);
}

TCMCheck_MSSQL::TCMCheck_MSSQL() { bind({0, 1, 2, 3, 4, -1, 6}); }

void TCMCheck_MSSQL::fetchProperties()
{
    TCMCheck::fetchProperties();
    FIsNotForReplication_Cache = IsNotForReplication();
    addObjectInfoDict(3, &FExpression_Cache);
    addObjectInfoDict(6, &FIsEnabled_Cache);
    addObjectInfoDict(5, &FIsNotForReplication_Cache);
    addObjectInfoDict(4, &FComment_Cache);
}

TCMCheck_SQLITE::TCMCheck_SQLITE()
{
    bind({0, 1, 2, 3, -1, -1, -1});
    addObjectInfoDict(3, &FExpression_Cache);
}

TCMCheck_DAMENG::TCMCheck_DAMENG()
{
    // The three name numbers follow the MySQL row, while enabled is 4 as for Oracle.
    bind({0, 2, 1, 3, -1, -1, 4});
    addObjectInfoDict(3, &FExpression_Cache);
    addObjectInfoDict(4, &FIsEnabled_Cache);
}
