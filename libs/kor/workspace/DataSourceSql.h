// A data source as one statement in the SQL of its connection's system.
//
// The join tree becomes the inner SELECT: the base node, then each other
// node joined to its parent by its join (inner, left, right or full; the
// conditions compare a field of one node with a field of another, or take a
// custom condition as it was written). Every field comes out under its full
// display name, "<node>.<column>". Around it, the custom fields are added
// as expressions, the filters become the WHERE condition, the sorts the
// ORDER BY, the projections the list of columns, and a page the LIMIT.
// Identifiers are always quoted by the dialect's rule and every value is
// bound; only the SQL of a query node and custom join conditions, which are
// SQL by definition, are taken as they stand.
#pragma once

#include "DocumentStructure.h"
#include "SqliteQuery.h"
#include "drivers/Driver.h"
#include "sqldialect/SqlDialect.h"

#include <memory>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

namespace korlib {
class KorObject;
}

namespace korlib::workspace {

struct FieldModel {
    std::string name;     // the column
    std::string fullName; // "<node>.<column>"
    std::string uuid;
    std::int32_t type = 0; // TCMChartsFieldType
    bool numberTexts = false; // numbers kept as their texts (FieldProp::NumberTexts)
};

struct ConditionModel {
    std::string leftTable, leftField, leftCustom;
    std::string op;
    std::string rightTable, rightField, rightCustom;
};

// A workspace parameter as a query's placeholder ({{Name}}) stands for it.
struct ParameterValueModel {
    std::string identifier;
    SqlParameter value;
};

struct NodeModel {
    std::string id;
    std::string name;
    std::string parent;
    std::string server;
    std::int32_t nodeType = 0; // TCMChartsDataSourceJoinTreeNodeType
    // The database above the schema, where the system has one: a query's
    // or a table's.
    std::string catalog;
    std::string schema;
    std::string object;
    std::string sql;
    std::string runOptions; // a pipeline's, as a JSON document; empty for none
    std::int32_t joinType = 0; // TCMChartsDataSourceJoinType
    std::vector<ConditionModel> conditions;
    std::vector<FieldModel> fields;
    // The workspace's parameters, for the placeholders of a query's text.
    std::vector<ParameterValueModel> parameters;
    // A collection of documents (schema is its database): how its documents
    // become rows. Its rows are read into a table named by the node's id.
    std::optional<StructureChoices> structure;
};

struct MappingRuleModel {
    std::int32_t method = 0; // TCMChartsDataSourceCustomFieldMappingMethod
    std::vector<std::string> values;
    bool includeLower = true;
    bool includeUpper = false;
    std::string mapped;
};

// How the text of a type change's source writes dates, times and numbers.
// Empty texts and the first order mean "as the database reads it".
struct FieldDataFormatModel {
    std::int32_t dateOrder = 0;     // TCMDateOrder
    std::int32_t dateTimeOrder = 0; // TCMDateTimeOrder
    std::string dateDelimiter;
    std::string timeDelimiter;
    std::string decimalSymbol;
    std::string thousandSeparator;
};

struct CustomFieldModel {
    std::uint32_t type = 0; // the custom field's TCMObjectType
    std::string uuid;
    std::string name;
    std::string body; // concatenation template or formula
    bool nullIfAllEmpty = false;
    std::string source; // full display name of the source field
    std::vector<MappingRuleModel> rules;
    bool caseSensitive = true;
    bool useDefault = false;
    bool defaultIsNull = false;
    std::string defaultValue;
    std::int32_t targetType = 0; // changed type: TCMChartsFieldType
    FieldDataFormatModel format;     // changed type: how the source text is written
    // Sorted field: the values in the order the user laid down, unless the
    // order is that of another field (sortByField names it).
    std::vector<std::string> sortedValues;
    bool isSortByField = false;
    std::string sortByField;
};

struct DataSourceModel {
    std::vector<NodeModel> nodes;
    std::vector<CustomFieldModel> customFields;
    // The workspace's parameters, for the placeholders of concatenations.
    std::vector<ParameterValueModel> parameters;
    void *filters = nullptr;
    void *sorts = nullptr;
    void *projections = nullptr;
};

// The model of a data source object (the caller holds the store's lock).
DataSourceModel modelOf(const KorObject &dataSource);
// The list of dataSource (which: DataSourceProp::Filters, Sorts or
// Projections) that its rows read: while edits of its lists wait to be
// applied, the list as last applied (the caller holds the store's lock).
void *appliedListLocked(const KorObject &dataSource, std::int32_t which);
// The full names of the fields that the model's projection list keeps, in
// the data source's order; empty when it keeps all.
std::vector<std::string> projectedFields(const DataSourceModel &model);
// The workspace's parameters by their placeholder ("{{name}}"; the first
// parameter of a name), as parameterValuesOf gives them, for a pass over
// many data sources (the caller holds the store's lock).
struct ParameterValues {
    std::unordered_map<std::string, ParameterValueModel> byPlaceholder;
    // The longest placeholder.
    std::size_t longest = 0;
};
ParameterValues parameterValuesByPlaceholder(const KorObject &charts);
// The model as modelOf gives it, with only the parameters a placeholder of
// the data source's texts names (references: referencesIn(dataSource)): a
// pass over every data source of a workspace with many parameters then costs
// no more than their texts, and their walk serves other questions too.
DataSourceModel modelOf(const KorObject &dataSource, const ParameterValues &parameters,
                        const std::vector<std::string_view> &references);
// The current values of the workspace's parameters, found through the data
// source's charts container (the caller holds the store's lock). A numeric
// parameter whose value reads as a number is bound as one, any other as text.
std::vector<ParameterValueModel> parameterValuesOf(const KorObject &dataSource);
// The model of one custom-field object (the caller holds the store's lock).
CustomFieldModel customFieldModelOf(const KorObject &field);
// The data format a type change applies for its target, as the user reads
// it ("dd.mm.yyyy", "1.234,5", "hh.nn.ss"); empty when the database's own
// reading applies.
std::string appliedDataFormatText(const CustomFieldModel &custom);

// Whether the field of that full name keeps numbers as their texts, which
// sort and compare as numbers only as the dialect's numberValue.
bool keepsNumberTexts(const DataSourceModel &model, std::string_view fullName);

struct Page {
    std::int64_t offset = 0;
    std::int64_t limit = 0;
};

struct BuiltQuery {
    bool ok = false;
    std::string error;
    SqlFragment statement;
    // The connection every node runs on.
    std::string server;
};

// The rows of the data source, one page of them when page is given. The
// filters, sorts and projections are read from their lists (without the
// store's lock held by the caller).
// The statements keep "?" for their values; dialect.numberedPlaceholders
// makes them the system's marks before they run.
BuiltQuery buildQuery(const DataSourceModel &model, std::optional<Page> page,
                      const sql::SqlDialect &dialect = sql::sqliteDialect());
// The data source's rows as tables that a statement reads itself, with no
// level of its own around them: what follows FROM (the joined tables), the
// data source's filter as a condition on their columns (empty when nothing
// filters), and the column of each field its projection keeps, by the
// field's full name. Only for a data source whose rows are its join and
// nothing more (no custom field, no custom expression in its filter);
// nullopt for any other, whose rows are read as buildQuery's statement.
// Sorts play no part.
struct DirectRows {
    SqlFragment from;
    SqlFragment where;
    std::map<std::string, std::string> columns;
};
std::optional<DirectRows> directRows(const DataSourceModel &model,
                                     const sql::SqlDialect &dialect = sql::sqliteDialect());
// The number of rows the data source gives in all.
BuiltQuery buildCount(const DataSourceModel &model, const sql::SqlDialect &dialect = sql::sqliteDialect());
// The rows of the whole result after a fetch of fetched rows (one page of
// them when page is given): the count when there is one, else what the
// fetch shows of it; -1 when a page cut the rows off and nothing counted
// them.
std::int64_t totalRows(std::optional<std::int64_t> counted, std::optional<Page> page, std::int64_t fetched);
// The expression of one custom field over the joined fields; nullopt with
// a message when it cannot be made.
std::optional<SqlFragment> customFieldExpression(const DataSourceModel &model, const CustomFieldModel &field,
                                                 std::string &error,
                                                 const sql::SqlDialect &dialect = sql::sqliteDialect());
// The query's text with each placeholder of a known parameter ({{Name}}
// outside quotes and comments) made a bound value: a value never becomes
// part of the statement's text. Unknown placeholders stay as written.
SqlFragment withBoundParameters(std::string_view sql, const std::vector<ParameterValueModel> &parameters);
// sql without the semicolons that close it, trimmed of blanks: a ";" counts
// as closing when nothing but blanks, comments and further closing ";" come
// after it. A ";" inside a string literal, a quoted name or a comment of
// connType's system is never taken. Comments after the statement stay.
std::string withoutClosingSemicolons(std::string_view sql, std::uint32_t connType);
// The SELECT of the columns of one table, view or query node.
std::optional<SqlFragment> nodeColumnsStatement(const NodeModel &node, std::string &error,
                                                const sql::SqlDialect &dialect = sql::sqliteDialect());
// The statement whose columns are a node's own: a query node's query as it
// stands (its repeated names unchanged), else nodeColumnsStatement.
std::optional<SqlFragment> nodeOwnColumnsStatement(const NodeModel &node, std::string &error,
                                                   const sql::SqlDialect &d);
// columns with every name told apart as a dataset's fields are: an empty
// name becomes "field" and its position (1, 2 ...), a repeated one gets the
// first free number of 1, 2 ... after it ("name", "name1").
std::vector<ColumnInfo> withUniqueNames(std::vector<ColumnInfo> columns);

// The rows of statement (built in the dialect of server's system) on that
// server, through its driver: the marks numbered as the system's and the
// values bound. nullptr with a message fit to show when it fails.
std::unique_ptr<resultset::ResultStore> runOnServer(const drivers::ConnectionSettings &server,
                                                    const SqlFragment &statement, std::string &error);

} // namespace korlib::workspace
