#include "SnowflakeCatalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <unordered_map>

namespace korlib::drivers {

// Named, not anonymous: the library is built in unity files, where another
// file's helpers of the same names would meet these.
namespace snowflakeshow {

// A SHOW statement's rows at most; Snowflake itself gives 10,000 a call.
constexpr std::uint64_t MaxShownRows = 100000;
// The seconds a SHOW statement may take before the listing goes on
// without its figures.
constexpr std::uint32_t ShowTimeoutMs = 30000;
// The words of a view's statement looked at for RECURSIVE before VIEW.
constexpr int MaxHeadWords = 16;

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The columns of an answer by their names, as SHOW writes them (lower case).
class Columns {
public:
    explicit Columns(const resultset::ResultStore &answer) : m_answer(answer)
    {
        for (int c = 0; c < answer.columnCount(); ++c) {
            std::string name = answer.column(c).name;
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char ch) { return char(std::tolower(ch)); });
            m_index.emplace(std::move(name), c);
        }
    }
    bool has(const char *name) const { return m_index.count(name) != 0; }
    // The text of the named column in row; empty for NULL or a column the
    // answer lacks.
    std::string text(std::int32_t row, const char *name) const
    {
        const auto found = m_index.find(name);
        if (found == m_index.end() || m_answer.isNull(row, found->second))
            return {};
        return m_answer.text(row, found->second, resultset::TextForm::Full);
    }
    // A count or size; 0 when it is none (negative, fractional, not a
    // number or beyond 64 bits).
    std::uint64_t number(std::int32_t row, const char *name) const
    {
        const std::string value = text(row, name);
        std::uint64_t parsed = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        return error == std::errc() && end == value.data() + value.size() ? parsed : 0;
    }
    // ON, Y, true: SHOW's three ways to say yes.
    bool truth(std::int32_t row, const char *name) const
    {
        const std::string value = upper(text(row, name));
        return value == "ON" || value == "Y" || value == "YES" || value == "TRUE" || value == "1";
    }

private:
    const resultset::ResultStore &m_answer;
    std::unordered_map<std::string, int> m_index;
};

// The model's duration of SHOW TABLES' kind; -1 for a kind it does not know.
std::int32_t durationOf(const std::string &kind)
{
    const std::string k = upper(kind);
    if (k == "TABLE")
        return 1;
    if (k == "TRANSIENT")
        return 2;
    if (k == "TEMPORARY" || k == "LOCAL TEMPORARY" || k == "GLOBAL TEMPORARY")
        return 3;
    return -1;
}

// Whether a view's statement makes it recursive: CREATE [OR REPLACE]
// [SECURE] [RECURSIVE] VIEW.
bool recursiveStatement(const std::string &sql)
{
    std::istringstream words(upper(sql.substr(0, 512)));
    std::string word;
    for (int i = 0; i < MaxHeadWords && words >> word; ++i) {
        if (word == "RECURSIVE")
            return true;
        if (word == "VIEW")
            return false;
    }
    return false;
}

// Calls read(columns, row, item) for each row of a SHOW answer that names
// one of the items listed already; rows of other names are left alone.
template <class Info, class Read>
void readShownRows(const resultset::ResultStore &answer, std::vector<Info> &items, const Read &read)
{
    const Columns columns(answer);
    if (!columns.has("name"))
        return;
    std::unordered_map<std::string, Info *> named;
    for (Info &item : items)
        named.emplace(item.name, &item);
    for (std::int32_t r = 0; r < answer.rowCount(); ++r)
        if (const auto found = named.find(columns.text(r, "name")); found != named.end())
            read(columns, r, *found->second);
}

} // namespace snowflakeshow

void readSnowflakeTables(const resultset::ResultStore &answer, std::vector<TableInfo> &tables)
{
    using namespace snowflakeshow;
    readShownRows(answer, tables, [](const Columns &columns, std::int32_t r, TableInfo &table) {
        SnowflakeTableFacts &facts = table.snowflake;
        facts.duration = durationOf(columns.text(r, "kind"));
        facts.clusterBy = columns.text(r, "cluster_by");
        facts.createdOn = columns.text(r, "created_on");
        facts.owner = columns.text(r, "owner");
        facts.retentionTime = columns.text(r, "retention_time");
        facts.ownerRoleType = columns.text(r, "owner_role_type");
        facts.rows = columns.number(r, "rows");
        facts.bytes = columns.number(r, "bytes");
        facts.automaticClustering = columns.truth(r, "automatic_clustering");
        facts.changeTracking = columns.truth(r, "change_tracking");
        facts.schemaEvolution = columns.truth(r, "enable_schema_evolution");
        facts.searchOptimization = columns.truth(r, "search_optimization");
        facts.searchOptimizationProgress = std::min<std::uint64_t>(columns.number(r, "search_optimization_progress"), 100);
        facts.searchOptimizationBytes = columns.number(r, "search_optimization_bytes");
        if (table.comment.empty())
            table.comment = columns.text(r, "comment");
    });
}

void readSnowflakeViews(const resultset::ResultStore &answer, std::vector<ViewInfo> &views)
{
    using namespace snowflakeshow;
    readShownRows(answer, views, [](const Columns &columns, std::int32_t r, ViewInfo &view) {
        SnowflakeViewFacts &facts = view.facts.snowflake;
        facts.secure = columns.truth(r, "is_secure");
        facts.changeTracking = columns.truth(r, "change_tracking");
        facts.createdOn = columns.text(r, "created_on");
        facts.ownerRoleType = columns.text(r, "owner_role_type");
        view.facts.owner = columns.text(r, "owner");
        if (view.facts.comment.empty())
            view.facts.comment = columns.text(r, "comment");
        // A secure view's statement is shown to its owner only.
        if (view.sql.empty())
            view.sql = columns.text(r, "text");
        facts.recursive = recursiveStatement(view.sql);
    });
}

Status SnowflakeConnection::listSchema(const std::string &schema, SchemaContents &contents)
{
    if (Status status = OdbcConnection::listSchema(schema, contents); !status)
        return status;
    QueryOptions options;
    options.maxRows = snowflakeshow::MaxShownRows;
    options.timeoutMs = snowflakeshow::ShowTimeoutMs;
    const std::string database = currentCatalog();
    const std::string place = " IN SCHEMA " + (database.empty() ? std::string() : quotedName(database) + ".") +
                              quotedName(schema);
    if (!contents.tables.empty())
        if (QueryResult shown = run("SHOW TABLES" + place, options); shown.status && shown.store)
            readSnowflakeTables(*shown.store, contents.tables);
    if (!contents.views.empty())
        if (QueryResult shown = run("SHOW VIEWS" + place, options); shown.status && shown.store)
            readSnowflakeViews(*shown.store, contents.views);
    return Status::success();
}

} // namespace korlib::drivers
