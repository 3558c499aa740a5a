// Kinds of the core library's option lists (obtainMiscList) that name the
// databases a server holds, as the connection editor's custom database list
// asks for them, beside the kinds KorInterface.h names. Each item is one
// database name, its object nil; the list is asked of the server afresh.
#pragma once

#include "KorInterface.h"

namespace libkorInterface {

inline constexpr TCMMiscInfo MiscSchema_MYSQL = TCMMiscInfo(95);
inline constexpr TCMMiscInfo MiscSchema_MARIADB = TCMMiscInfo(150);
inline constexpr TCMMiscInfo MiscSchema_MONGODB = TCMMiscInfo(201);
inline constexpr TCMMiscInfo MiscCatalog_PGSQL = TCMMiscInfo(222);
inline constexpr TCMMiscInfo MiscSchema_ORA = TCMMiscInfo(380);
inline constexpr TCMMiscInfo MiscCatalog_MSSQL = TCMMiscInfo(434);
inline constexpr TCMMiscInfo MiscSchema_REDIS = TCMMiscInfo(530);

} // namespace libkorInterface
