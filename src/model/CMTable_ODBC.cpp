#include "CMTable_ODBC.h"

namespace {

// name, old name, display name, group; comment, fields, primary key,
// indexes, triggers, foreign keys, rules, uniques, checks, excludes;
// dimensional role, data-vault component.
constexpr TCMTableBindings ODBCBindings{0, 1, 2, -1, 6, 3, 4, -1, -1, 5, -1, -1, -1, -1, -1, -1};

} // namespace

TCMTable_ODBC::TCMTable_ODBC() { bind(ODBCBindings); }

void TCMTable_ODBC::fetchProperties()
{
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    FVirtualGroupHandle_Cache = GetVirtualGroup();
    FComment_Cache = Comment();
}
