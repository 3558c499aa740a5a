// Snowflake's catalogue: a schema's tables, views, fields and keys as its
// ODBC driver's catalogue calls list them, and then what SHOW TABLES and
// SHOW VIEWS add to each: a table's duration, clustering, figures, owner,
// retention, change tracking, schema evolution and search optimization, a
// view's security, change tracking, owner and statement.
//
// The two SHOW statements are extras: a role that may not run them, or a
// server that does not know them, still gets the schema's objects, without
// their figures. Their answers are read by column name, as Snowflake adds
// columns over its releases; what an answer lacks or gives unreadably stays
// unknown.
#pragma once

#include "OdbcDriver.h"
#include "resultset/ResultStore.h"

#include <string>
#include <vector>

namespace korlib::drivers {

// Reads an answer of SHOW TABLES into the tables of the same name; rows
// that name no listed table are passed over.
void readSnowflakeTables(const resultset::ResultStore &answer, std::vector<TableInfo> &tables);
// Reads an answer of SHOW VIEWS into the views of the same name.
void readSnowflakeViews(const resultset::ResultStore &answer, std::vector<ViewInfo> &views);

class SnowflakeConnection : public OdbcConnection {
public:
    Status listSchema(const std::string &schema, SchemaContents &contents) override;

private:
    friend class OdbcConnection;
    friend class OdbcVendorDriver;
    using OdbcConnection::OdbcConnection;
};

} // namespace korlib::drivers
