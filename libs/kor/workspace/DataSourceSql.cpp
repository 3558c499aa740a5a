/*
 * Turns a data source into SQL and runs it. The stored objects are first copied into plain models;
 * from these the join tree becomes a row source called "base" whose columns carry full display
 * names, custom fields are added around it as expressions, and the result is "v", on which
 * filters, sorting, projection and paging work. A SqlFragment carries its text and its bound
 * values together, so values must be appended in the order of their placeholders. Builders report
 * failure through an empty result and an error text, and runOnServer executes a finished
 * statement.
 */
#include "DataSourceSql.h"
#include "JoinConditions.h"

#include "Formula.h"
#include "KorInterface.h"
#include "WorkspaceKinds.h"
#include "WorkspaceService.h"
#include "drivers/DriverRegistry.h"
#include "filters/DynamicDates.h"
#include "text/Trimming.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <unordered_map>
#include <optional>
#include <set>
#include <shared_mutex>

namespace korlib::workspace {

using namespace libkorInterface;

// ---- Models --------------------------------------------------------------------------------------------

CustomFieldModel customFieldModelOf(const KorObject &field)
{
    CustomFieldModel model;
    model.type = field.type();
    // The properties that hold the identifier and the name depend on the kind of field, so the
    // layout is looked up before either is read.
    const CustomFieldLayout layout = customFieldLayout(model.type);
    model.uuid = textValue(field, layout.uuid);
    model.name = textValue(field, layout.displayName);
    switch (model.type) {
    case ChartsDataSourceCustomConcatField:
        model.body = textValue(field, ConcatProp::Body);
        model.nullIfAllEmpty = boolValue(field, ConcatProp::SetNullIfAllEmpty);
        break;
    case ChartsDataSourceCustomMappedField:
        model.source = textValue(field, MappedProp::SrcField);
        model.caseSensitive = boolValue(field, MappedProp::CaseSensitive);
        model.useDefault = boolValue(field, MappedProp::UseCustomDefault);
        model.defaultValue = textValue(field, MappedProp::CustomDefault);
        model.defaultIsNull = boolValue(field, MappedProp::IsCustomDefaultNull);
        if (const ObjectElements *rules = listValue(field, MappedProp::Rules)) {
            for (const auto &rule : *rules) {
                MappingRuleModel item;
                item.method = std::int32_t(intValue(*rule, MappedRuleProp::Method));
                item.values = textListValue(*rule, MappedRuleProp::SourceValues);
                item.includeLower = boolValue(*rule, MappedRuleProp::IncludeLower);
                item.includeUpper = boolValue(*rule, MappedRuleProp::IncludeUpper);
                item.mapped = textValue(*rule, MappedRuleProp::MappedValue);
                model.rules.push_back(std::move(item));
            }
        }
        break;
    case ChartsDataSourceCustomChangeTypeField:
        model.source = textValue(field, ChangeTypeProp::SrcField);
        model.targetType = std::int32_t(intValue(field, ChangeTypeProp::FieldType));
        // Only the first element of the data format type is read; elements of other types are
        // passed over. Without one, the model's format keeps its initial values.
        if (const ObjectElements *held = listValue(field, ChangeTypeProp::HeldDataFormat)) {
            for (const auto &format : *held) {
                if (format->type() != ChartsFieldDataFormat)
                    continue;
                model.format.dateOrder = std::int32_t(intValue(*format, FieldDataFormatProp::DateOrder));
                model.format.dateTimeOrder = std::int32_t(intValue(*format, FieldDataFormatProp::DateTimeOrder));
                model.format.dateDelimiter = textValue(*format, FieldDataFormatProp::DateDelimiter);
                model.format.timeDelimiter = textValue(*format, FieldDataFormatProp::TimeDelimiter);
                model.format.decimalSymbol = textValue(*format, FieldDataFormatProp::DecimalSymbol);
                model.format.thousandSeparator = textValue(*format, FieldDataFormatProp::ThousandSeparator);
                break;
            }
        }
        break;
    case ChartsDataSourceCustomSortedField:
        model.source = textValue(field, SortedProp::SrcField);
        model.sortedValues = textListValue(field, SortedProp::SortedValues);
        model.isSortByField = boolValue(field, SortedProp::IsSortByField);
        model.sortByField = textValue(field, SortedProp::SortByField);
        break;
    case ChartsDataSourceCustomCalculatedField:
        model.body = textValue(field, CalculatedProp::Body);
        break;
    default:
        break;
    }
    return model;
}

namespace {

// Selects the rewrite that formatted() applies before the cast and the pattern that
// appliedDataFormatText shows. None means the source goes to the cast untouched.
enum class FormatKind { None, Date, Time, DateTime, Number };

// Which part of the data format the target type reads, when the format
// departs from the database's own reading.
FormatKind appliedFormatKind(const CustomFieldModel &custom)
{
    const FieldDataFormatModel &f = custom.format;
    switch (custom.targetType) {
    case 1: case 2: case 3: case 4: case 5: case 6:
        // A decimal symbol of "." is what the database reads anyway, so on its own it needs no
        // rewrite. A "," as decimal symbol, or a thousand separator of whatever kind, does.
        return !f.thousandSeparator.empty() || (!f.decimalSymbol.empty() && f.decimalSymbol != ".") ? FormatKind::Number
                                                                                                     : FormatKind::None;
    // The date order counts only together with a delimiter: without one there is nothing to split
    // the text on, so the order has no effect.
    case 9: return f.dateDelimiter.empty() ? FormatKind::None : FormatKind::Date;
    case 10: case 11:
        return f.timeDelimiter.empty() || f.timeDelimiter == ":" ? FormatKind::None : FormatKind::Time;
    // One half that departs from the database's form is enough for a rewrite; formatted() then
    // passes the other half through as it is.
    case 12: case 13:
        return f.dateDelimiter.empty() && (f.timeDelimiter.empty() || f.timeDelimiter == ":") ? FormatKind::None
                                                                                              : FormatKind::DateTime;
    default: return FormatKind::None;
    }
}

// Where year, month and day stand (0 to 2) in each TCMDateOrder.
struct DatePositions {
    int year, month, day;
};
// Gives zero-based positions for the order number. Order 1 gives {2, 1, 0}: in 31/12/2024 the year
// is piece 2, the month piece 1 and the day piece 0. Numbers not listed are read as month, day,
// year.
DatePositions datePositions(std::int32_t order)
{
    switch (order) {
    case 1: return {2, 1, 0}; // DMY
    case 2: return {0, 1, 2}; // YMD
    case 3: return {0, 2, 1}; // YDM
    case 4: return {1, 2, 0}; // DYM
    case 5: return {1, 0, 2}; // MYD
    default: return {2, 0, 1}; // MDY
    }
}

// Whether a date-time's text starts with its date: the orders with a time
// zone are read as the same order without it.
bool dateComesFirst(std::int32_t dateTimeOrder) { return dateTimeOrder == 0 || dateTimeOrder == 2; }

// Puts each part's pattern at its position and joins them with the delimiter, so order 1 with "/"
// gives "dd/mm/yyyy". With an empty delimiter the date is not rewritten, so the ISO pattern is
// given whatever the order says.
std::string dateFormatText(const FieldDataFormatModel &f)
{
    if (f.dateDelimiter.empty())
        return "yyyy-mm-dd";
    const DatePositions at = datePositions(f.dateOrder);
    std::string pieces[3];
    pieces[at.year] = "yyyy";
    pieces[at.month] = "mm";
    pieces[at.day] = "dd";
    return pieces[0] + f.dateDelimiter + pieces[1] + f.dateDelimiter + pieces[2];
}

} // namespace

// Describes the expected form of the source text, using the same decision as formatted(), so that
// a message names the form the statement really tried to read. The text is empty when no rewrite
// applies, and noteCustomFieldRowErrors then leaves the format out of its message.
std::string appliedDataFormatText(const CustomFieldModel &custom)
{
    const FieldDataFormatModel &f = custom.format;
    switch (appliedFormatKind(custom)) {
    case FormatKind::Date: return dateFormatText(f);
    case FormatKind::Time: return "hh" + f.timeDelimiter + "nn" + f.timeDelimiter + "ss";
    case FormatKind::DateTime: {
        // Seconds may follow the minutes.
        const std::string time = "hh" + (f.timeDelimiter.empty() ? std::string(":") : f.timeDelimiter) + "nn";
        return dateComesFirst(f.dateTimeOrder) ? dateFormatText(f) + " " + time : time + " " + dateFormatText(f);
    }
    case FormatKind::Number:
        // A sample number shows both symbols in use: separator "." with decimal symbol "," gives
        // "1.234,5".
        return "1" + f.thousandSeparator + "234" + (f.decimalSymbol.empty() ? std::string(".") : f.decimalSymbol) + "5";
    case FormatKind::None: break;
    }
    return {};
}

namespace {

// Pairs the placeholder {{Name}} with the parameter's current value. The value starts as text and
// becomes a number only when the declared type is numeric and the whole text parses: "42" of an
// integer type is bound as the number 42, while "42 " or an empty text stays text.
ParameterValueModel parameterValueOf(const KorObject &parameter)
{
    const std::string name = textValue(parameter, ParameterProp::Name);
    const std::string text = textValue(parameter, ParameterProp::CurrentValue);
    ParameterValueModel item{"{{" + name + "}}", text};
    switch (std::uint32_t(intValue(parameter, ParameterProp::DataType))) {
    case ChartsFieldTypeInt:
    case ChartsFieldTypeUInt:
    case ChartsFieldTypeInt64:
    case ChartsFieldTypeUInt64:
    case ChartsFieldTypeBit: {
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // A number outside the signed 64-bit range gives an error here and so stays text, for the
        // unsigned types as well.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            item.value = number;
        break;
    }
    case ChartsFieldTypeDouble:
    case ChartsFieldTypeFloat: {
        char *end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        if (!text.empty() && end == text.c_str() + text.size())
            item.value = number;
        break;
    }
    default:
        break;
    }
    return item;
}

// Climbs from the data source to the Charts object around it, which holds the parameters. The
// result is null when there is no such ancestor, and callers have to test for that.
const ObjectElements *parametersOf(const KorObject &dataSource)
{
    const KorObject *charts = dataSource.parent();
    while (charts && charts->type() != libkorInterface::Charts)
        charts = charts->parent();
    return charts ? listValue(*charts, ChartsProp::Parameters) : nullptr;
}

// The model of a data source, the parameters of its queries and
// concatenations from parameters (asked once at most).
DataSourceModel modelWith(const KorObject &dataSource,
                          const std::function<std::vector<ParameterValueModel>()> &parameters)
{
    std::optional<std::vector<ParameterValueModel>> values;
    // Hands out a reference to the one stored list. The query nodes and the model each take a
    // copy, so nothing refers to this local once the function returns.
    const auto parameterValues = [&]() -> const std::vector<ParameterValueModel> & {
        if (!values)
            values = parameters();
        return *values;
    };
    DataSourceModel model;
    // These three are kept as handles, not copied. The list contents are read again when a
    // statement is built, so the model alone does not freeze the filters, sorts or projections.
    model.filters = appliedListLocked(dataSource, DataSourceProp::Filters);
    model.sorts = appliedListLocked(dataSource, DataSourceProp::Sorts);
    model.projections = appliedListLocked(dataSource, DataSourceProp::Projections);
    if (const ObjectElements *nodes = listValue(dataSource, DataSourceProp::Nodes)) {
        for (const auto &node : *nodes) {
            NodeModel item;
            item.id = textValue(*node, NodeProp::DatasetUUID);
            item.name = textValue(*node, NodeProp::DisplayName);
            item.parent = textValue(*node, NodeProp::ParentUUID);
            item.server = textValue(*node, NodeProp::ServerName);
            item.nodeType = std::int32_t(intValue(*node, NodeProp::NodeType));
            item.schema = textValue(*node, NodeProp::SchemaName);
            item.object = textValue(*node, NodeProp::ObjectName);
            item.sql = textValue(*node, NodeProp::Sql);
            // Only the first held join counts. A node without one has no conditions, which
            // joinedTables accepts for the first table alone.
            if (const ObjectElements *join = listValue(*node, NodeProp::HeldJoin); join && !join->empty()) {
                const KorObject &held = *join->front();
                item.joinType = std::int32_t(intValue(held, JoinProp::JoinType));
                if (const ObjectElements *conditions = listValue(held, JoinProp::Conditions)) {
                    for (const auto &condition : *conditions) {
                        item.conditions.push_back({textValue(*condition, JoinConditionProp::LeftTableName),
                                                   textValue(*condition, JoinConditionProp::LeftFieldName),
                                                   textValue(*condition, JoinConditionProp::LeftCustomCondition),
                                                   textValue(*condition, JoinConditionProp::CompareOperator),
                                                   textValue(*condition, JoinConditionProp::RightTableName),
                                                   textValue(*condition, JoinConditionProp::RightFieldName),
                                                   textValue(*condition, JoinConditionProp::RightCustomCondition)});
                    }
                }
            }
            if (const ObjectElements *fields = listValue(*node, NodeProp::Fields)) {
                for (const auto &field : *fields) {
                    FieldModel column;
                    column.name = textValue(*field, FieldProp::Name);
                    // A node "Orders" with a column "id" gives "Orders.id". This is the column's
                    // name in "base" and "v", and the one that filters, sorts and projections
                    // refer to.
                    column.fullName = item.name + "." + column.name;
                    column.uuid = textValue(*field, FieldProp::FieldUUID);
                    column.type = std::int32_t(intValue(*field, FieldProp::FieldType));
                    column.numberTexts = boolValue(*field, FieldProp::NumberTexts);
                    item.fields.push_back(std::move(column));
                }
            }
            // Placeholders are replaced in query text, so table and view nodes do not need a copy
            // of the values.
            if (item.nodeType == ChartsDataSourceJoinTreeNodeTypeQuery)
                item.parameters = parameterValues();
            if (intValue(*node, NodeProp::ServerConnType) == ccMONGODB) {
                const ObjectElements *held = listValue(*node, NodeProp::Setting);
                // Set for every MongoDB node, with default choices when no setting is held,
                // because nodeSource tests whether a structure is present to decide how the node
                // is named in SQL.
                item.structure = held && !held->empty() ? structureChoicesOf(*held->front()) : StructureChoices();
            }
            model.nodes.push_back(std::move(item));
        }
    }
    if (const ObjectElements *fields = listValue(dataSource, DataSourceProp::CustomFields)) {
        for (const auto &field : *fields)
            model.customFields.push_back(customFieldModelOf(*field));
    }
    // Needed even when no node is a query: calculated and concatenated fields look up their
    // placeholders in the model's own list.
    model.parameters = parameterValues();
    return model;
}

} // namespace

// Chooses between the list being edited and its applied copy. While the criteria are pending, the
// copy is the element of AppliedCriteria that has the same type as the edited list. With nothing
// pending, no copy of that type, or an edited handle that leads to no object, the edited handle
// itself comes back. It takes no lock, so the caller must hold the store's lock, as
// projectedFields does around the same kind of lookup.
void *appliedListLocked(const KorObject &dataSource, std::int32_t which)
{
    void *edited = handleValue(dataSource, which);
    const ObjectElements *applied = boolValue(dataSource, DataSourceProp::CriteriaPending)
                                        ? listValue(dataSource, DataSourceProp::AppliedCriteria)
                                        : nullptr;
    const KorObject *list = ObjectStore::instance().findLocked(edited);
    if (!applied || !list)
        return edited;
    for (const std::shared_ptr<KorObject> &copy : *applied)
        if (copy->type() == list->type())
            return copy.get();
    return edited;
}

// Keeps the stored order, which matters when two parameters share a name: parameterOf and
// withBoundParameters both take the first match. A data source outside a Charts object gives an
// empty list.
std::vector<ParameterValueModel> parameterValuesOf(const KorObject &dataSource)
{
    std::vector<ParameterValueModel> values;
    if (const ObjectElements *parameters = parametersOf(dataSource)) {
        values.reserve(parameters->size());
        for (const auto &parameter : *parameters)
            values.push_back(parameterValueOf(*parameter));
    }
    return values;
}

ParameterValues parameterValuesByPlaceholder(const KorObject &charts)
{
    ParameterValues values;
    if (const ObjectElements *parameters = listValue(charts, ChartsProp::Parameters)) {
        for (const auto &parameter : *parameters) {
            ParameterValueModel value = parameterValueOf(*parameter);
            std::string placeholder = value.identifier;
            // Counts the braces too, so "{{Year}}" has length 8. The lookup in modelOf relies on
            // this when it adds 4 to a bare name.
            values.longest = std::max(values.longest, placeholder.size());
            values.byPlaceholder.emplace(std::move(placeholder), std::move(value));
        }
    }
    return values;
}

DataSourceModel modelOf(const KorObject &dataSource)
{
    return modelWith(dataSource, [&] { return parameterValuesOf(dataSource); });
}

DataSourceModel modelOf(const KorObject &dataSource, const ParameterValues &parameters,
                        const std::vector<std::string_view> &references)
{
    // Only the parameters named in references end up in the model. A placeholder whose name is
    // missing from references is therefore unknown later on and is handled like one that has no
    // parameter.
    return modelWith(dataSource, [&] {
        // Each named once (the references are), in the order the texts name
        // them.
        std::vector<ParameterValueModel> values;
        for (std::string_view name : references) {
            // A bare name gains two braces on either side. With a longest placeholder of 8, a name
            // of five characters would need 9 and cannot match, so no string is built for it.
            if (name.size() + 4 > parameters.longest)
                continue;
            const auto found = parameters.byPlaceholder.find("{{" + std::string(name) + "}}");
            if (found != parameters.byPlaceholder.end())
                values.push_back(found->second);
        }
        return values;
    });
}

namespace {

// A value typed by the user: a number when it reads as one, else text.
SqlParameter typedValue(const std::string &text)
{
    std::int64_t integer = 0;
    const char *begin = text.data();
    const char *end = begin + text.size();
    if (!text.empty()) {
        // The whole text must be used up: "12" becomes an integer, "12.5" goes on to the test for
        // a real, and "12a" fails both and stays text.
        const auto [at, error] = std::from_chars(begin, end, integer);
        if (error == std::errc() && at == end)
            return integer;
        char *stop = nullptr;
        const double real = std::strtod(text.c_str(), &stop);
        // strtod skips leading blanks, so the first character is tested to keep " 5" as text. A
        // whole number too large for 64 bits failed the integer test above and becomes a real
        // here.
        if (stop && !*stop && !std::isspace(static_cast<unsigned char>(text.front())))
            return real;
    }
    return text;
}

// Compiles custom fields into SQL expressions over "base". field() resolves a name and, when it
// belongs to another custom field, calls expression(), which calls build(), which may call field()
// again. m_visiting holds the fields on that path, so a circle ends in an error and not in endless
// recursion. The model and the dialect are held by reference and must outlive the builder.
class Builder {
public:
    Builder(const DataSourceModel &model, const sql::SqlDialect &dialect) : m_model(model), m_dialect(dialect) {}

    // A field by full display name, custom field name or identifier, or a
    // column name that only one node has.
    std::optional<SqlFragment> field(const std::string &name, std::string &error)
    {
        // The search goes from exact to loose: full names and identifiers of node columns, then
        // custom fields, then bare column names. A custom field called "id" therefore hides a
        // table column "id", which can still be reached as "Orders.id".
        for (const NodeModel &node : m_model.nodes) {
            for (const FieldModel &column : node.fields) {
                if (column.fullName == name || (!column.uuid.empty() && column.uuid == name))
                    return quotedColumn(column.fullName);
            }
        }
        for (const CustomFieldModel &custom : m_model.customFields) {
            if (custom.name == name || (!custom.uuid.empty() && custom.uuid == name)) {
                // If A uses B and B uses A, then the path holds both keys when A is asked for the
                // second time, and the search stops here.
                if (m_visiting.count(custom.uuid + "\n" + custom.name)) {
                    error = "The custom field \"" + custom.name + "\" refers to itself.";
                    return std::nullopt;
                }
                // The other field's whole expression is put in place of its name, because SQL does
                // not let one entry of a SELECT list use the alias of another in the same list.
                return expression(custom, error);
            }
        }
        const FieldModel *only = nullptr;
        int matches = 0;
        for (const NodeModel &node : m_model.nodes) {
            for (const FieldModel &column : node.fields) {
                if (column.name == name) {
                    only = &column;
                    ++matches;
                }
            }
        }
        if (matches == 1)
            return quotedColumn(only->fullName);
        error = matches > 1 ? "The field name \"" + name + "\" is ambiguous; name it with its table."
                            : "The field \"" + name + "\" does not exist.";
        return std::nullopt;
    }

    std::optional<SqlFragment> expression(const CustomFieldModel &custom, std::string &error)
    {
        // Identifier and name together form the key, so two fields that share just one of them are
        // still told apart.
        const std::string key = custom.uuid + "\n" + custom.name;
        m_visiting.insert(key);
        std::optional<SqlFragment> result = build(custom, error);
        // The key has to go again whether the build worked or not. A field used twice side by side
        // is no circle, and the second use must find the path without it.
        m_visiting.erase(key);
        return result;
    }

private:
    // The full name is a single identifier here, dot included: the column is "Orders.id" of
    // "base", exactly as joinedRows named it, and not a column id of a table Orders.
    SqlFragment quotedColumn(const std::string &fullName) const
    {
        SqlFragment out;
        return out.text(m_dialect.quoteIdentifier("base")).text(".").text(m_dialect.quoteIdentifier(fullName));
    }

    std::optional<SqlFragment> build(const CustomFieldModel &custom, std::string &error)
    {
        const FieldResolver resolve = [this](const std::string &name, std::string &why) { return field(name, why); };
        switch (custom.type) {
        case ChartsDataSourceCustomCalculatedField:
            if (custom.body.empty()) {
                error = "The calculated field \"" + custom.name + "\" has no formula.";
                return std::nullopt;
            }
            // A known placeholder yields the parameter's value as a SqlParameter. For an unknown
            // one the lookup returns nothing and compileFormula decides what follows.
            return compileFormula(custom.body, resolve, error, m_dialect, [this](const std::string &placeholder) {
                const ParameterValueModel *known = parameterOf(placeholder);
                return known ? std::optional<SqlParameter>(known->value) : std::nullopt;
            });
        case ChartsDataSourceCustomConcatField:
            return concatenation(custom, error);
        case ChartsDataSourceCustomMappedField:
            return mapping(custom, error);
        case ChartsDataSourceCustomChangeTypeField: {
            std::optional<SqlFragment> source = field(custom.source, error);
            if (!source)
                return std::nullopt;
            // The rewrite comes before the cast: a text such as 31/12/2024 must already be in ISO
            // form when the cast reads it.
            const SqlFragment written = formatted(custom, *source);
            const auto cast = [&](sql::SqlType type) {
                return SqlFragment::composed(m_dialect.castOrNull(std::string(SqlFragment::Slot), type), {written});
            };
            switch (custom.targetType) {
            case 1: case 2: case 3: case 4: case 17: return cast(sql::SqlType::Integer);
            case 5: case 6: return cast(sql::SqlType::Real);
            case 9: return cast(sql::SqlType::Date);
            case 10: case 11: return cast(sql::SqlType::Time);
            case 12: case 13: return cast(sql::SqlType::DateTime);
            case 14: case 19: return cast(sql::SqlType::Blob);
            // Type 0 returns the source itself, with neither the cast nor the rewrite.
            case 0: return source;
            default: return cast(sql::SqlType::Text);
            }
        }
        case ChartsDataSourceCustomSortedField:
            // A sorted field has the same value as its source. Its list of sorted values plays no
            // part in this expression.
            return field(custom.source, error);
        default:
            error = "The custom field \"" + custom.name + "\" is of a kind this version does not know.";
            return std::nullopt;
        }
    }

    // The source text of a type change rewritten into the form the database
    // reads (ISO dates, ":" in times, "." as the only number symbol) by the
    // data format; the format's symbols are bound values, never SQL text.
    SqlFragment formatted(const CustomFieldModel &custom, const SqlFragment &source) const
    {
        const std::string slot(SqlFragment::Slot);
        const auto of = [](std::string_view shape, const std::vector<SqlFragment> &parts) {
            return SqlFragment::composed(shape, parts);
        };
        // The text goes in first and the two symbols after it, which keeps the bound values in the
        // order of their placeholders even when one replacement is nested in another.
        const auto replaced = [](const SqlFragment &text, const std::string &from, const std::string &to) {
            SqlFragment out;
            return out.text("REPLACE(").append(text).text(", ").value(from).text(", ").value(to).text(")");
        };
        // The cast lets TRIM and REPLACE work on a source column that is not text. Trimming
        // matters for date-times too, since an outer blank would otherwise count as the space
        // between date and time.
        const SqlFragment text = of("TRIM(" + m_dialect.cast(slot, sql::SqlType::Text) + ")", {source});
        const FieldDataFormatModel &f = custom.format;
        // Three pieces between the delimiters, month and day made two digits,
        // put together as yyyy-mm-dd; any other count of pieces is no date.
        const auto isoDate = [&](const SqlFragment &date) {
            if (f.dateDelimiter.empty())
                return date;
            // From here on "-" is the delimiter, so the splitting and the counting below need not
            // know which one the format uses.
            const SqlFragment dashed = replaced(date, f.dateDelimiter, "-");
            const DatePositions at = datePositions(f.dateOrder);
            // Positions start at 0 and the parts of textPart at 1, hence the addition.
            const auto piece = [&](int index) { return of(m_dialect.textPart(slot, '-', index + 1), {dashed}); };
            // Only a piece of one character gets a zero in front: 7 becomes 07, while 12 stays as
            // it is.
            const auto twoDigits = [&](const SqlFragment &value) {
                return of("CASE WHEN LENGTH(" + slot + ") = 1 THEN " + m_dialect.concat({"'0'", slot}) + " ELSE " +
                              slot + " END",
                          {value});
            };
            // For 31/12/2024 in order 1 the dashed text is 31-12-2024, and the pieces at positions
            // 2, 1 and 0 give 2024-12-31.
            const SqlFragment iso = of(m_dialect.concat({slot, "'-'", slot, "'-'", slot}),
                                       {piece(at.year), twoDigits(piece(at.month)), twoDigits(piece(at.day))});
            // Two dashes mean three pieces: 2024-7-1 has 8 characters and 6 without its dashes.
            // For a different count the CASE has no branch and gives NULL, so the row ends as a
            // failed conversion.
            return of("CASE WHEN LENGTH(" + slot + ") - LENGTH(REPLACE(" + slot + ", '-', '')) = 2 THEN " + slot +
                          " END",
                      {dashed, dashed, iso});
        };
        // With "." as delimiter 13.45.10 becomes 13:45:10. Unlike for dates, the number of pieces
        // is not checked here, so a time without seconds passes as well.
        const auto colonTime = [&](const SqlFragment &time) {
            return f.timeDelimiter.empty() || f.timeDelimiter == ":" ? time : replaced(time, f.timeDelimiter, ":");
        };
        switch (appliedFormatKind(custom)) {
        case FormatKind::Number: {
            SqlFragment number = text;
            // The separator must go before the decimal symbol is replaced. With "." and "," the
            // text 1.234,5 becomes 1234,5 and then 1234.5. In the other order the new decimal
            // point would be removed as a separator and leave 12345.
            if (!f.thousandSeparator.empty())
                number = replaced(number, f.thousandSeparator, std::string());
            if (!f.decimalSymbol.empty() && f.decimalSymbol != ".")
                number = replaced(number, f.decimalSymbol, ".");
            return number;
        }
        case FormatKind::Time: return colonTime(text);
        case FormatKind::Date: return isoDate(text);
        case FormatKind::DateTime: {
            // The date and the time on either side of the one space, each
            // read as above, put together as "yyyy-mm-dd hh:nn[:ss]"; a text
            // without exactly one space is no date-time.
            const bool dateFirst = dateComesFirst(f.dateTimeOrder);
            const auto side = [&](int part) { return of(m_dialect.textPart(slot, ' ', part), {text}); };
            // In "13:45 31/12/2024" the time is part 1 and the date part 2. Whichever comes first
            // in the source, the date is put first in the result.
            const SqlFragment joined = of(m_dialect.concat({slot, "' '", slot}),
                                          {isoDate(side(dateFirst ? 1 : 2)), colonTime(side(dateFirst ? 2 : 1))});
            // The difference in length is the number of spaces. "31/12/2024 1:45 PM" has two and
            // gives NULL.
            return of("CASE WHEN LENGTH(" + slot + ") - LENGTH(REPLACE(" + slot + ", ' ', '')) = 1 THEN " + slot +
                          " END",
                      {text, text, joined});
        }
        case FormatKind::None: break;
        }
        // This is the source as it came, not the trimmed text, so without a format the cast works
        // on the column's own type.
        return source;
    }

    // The workspace parameter of a placeholder ("{{Year}}"), or null.
    const ParameterValueModel *parameterOf(const std::string &placeholder) const
    {
        // The pointer leads into the model's list and is valid as long as the model is. The empty
        // text that concatenation passes for an unclosed "{{" finds nothing, because identifiers
        // made by parameterValueOf carry their braces.
        const auto known = std::find_if(m_model.parameters.begin(), m_model.parameters.end(),
                                        [&](const ParameterValueModel &p) { return p.identifier == placeholder; });
        return known == m_model.parameters.end() ? nullptr : &*known;
    }

    // The template of a concatenated field: text, fields in brackets ("[["
    // for a bracket as text) and workspace parameters as {{Name}}, each
    // value bound; a placeholder of no parameter stays text.
    std::optional<SqlFragment> concatenation(const CustomFieldModel &custom, std::string &error)
    {
        // segments holds the parts in template order, while fields holds just the column parts for
        // the test on emptiness at the end. Plain characters gather in literal until another kind
        // of part begins, and flush then turns them into one bound value.
        std::vector<SqlFragment> segments;
        std::vector<SqlFragment> fields;
        std::string literal;
        const std::string &body = custom.body;
        auto flush = [&] {
            if (!literal.empty()) {
                SqlFragment segment;
                segments.push_back(segment.value(literal));
                literal.clear();
            }
        };
        // The template "No. [Orders.id]/{{Year}}" gives four segments: the text "No. ", the
        // column, the text "/" and the parameter's value.
        for (std::size_t i = 0; i < body.size(); ++i) {
            // Tested before a field can open. "[[x]" gives the text "[x]", since a "]" that closes
            // no field is plain text.
            if (body[i] == '[' && i + 1 < body.size() && body[i + 1] == '[') {
                literal += '[';
                ++i;
                continue;
            }
            if (body.compare(i, 2, "{{") == 0) {
                const std::size_t end = body.find("}}", i + 2);
                const std::string placeholder = end == std::string::npos ? std::string() : body.substr(i, end + 2 - i);
                if (const ParameterValueModel *known = parameterOf(placeholder)) {
                    flush();
                    SqlFragment mark;
                    mark.value(known->value);
                    // A numeric parameter is bound as a number, so it is cast before it is joined
                    // with text.
                    segments.push_back(SqlFragment::composed(
                        m_dialect.cast(std::string(SqlFragment::Slot), sql::SqlType::Text), {mark}));
                    // This is the second closing brace; the loop's own step then moves past it.
                    i = end + 1;
                    continue;
                }
            }
            if (body[i] != '[') {
                literal += body[i];
                continue;
            }
            const std::size_t close = body.find(']', i + 1);
            // Text after an unclosed bracket could not be told from a field name, so the whole
            // field fails and the bracket is not kept as text.
            if (close == std::string::npos) {
                error = "A field in the concatenation is not closed with \"]\".";
                return std::nullopt;
            }
            flush();
            std::optional<SqlFragment> value = field(body.substr(i + 1, close - i - 1), error);
            if (!value)
                return std::nullopt;
            SqlFragment segment;
            // In standard SQL one NULL makes a whole concatenation NULL, so a missing value counts
            // as an empty text.
            segment.text("coalesce(CAST(").append(*value).text(" AS TEXT), '')");
            segments.push_back(segment);
            fields.push_back(segment);
            i = close;
        }
        flush();
        SqlFragment joined;
        // An empty template gives an empty text, and the dialect is never asked to join zero
        // parts.
        if (segments.empty())
            return joined.value(std::string());
        joined = SqlFragment::composed(
            m_dialect.concat(std::vector<std::string>(segments.size(), std::string(SqlFragment::Slot))), segments);
        // Fixed text does not count as content: "Mr. [Name]" gives NULL when Name is empty,
        // although "Mr. " is always there. A template without fields is never turned into NULL.
        if (!custom.nullIfAllEmpty || fields.empty())
            return joined;
        SqlFragment out;
        out.text("CASE WHEN ");
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i)
                out.text(" AND ");
            out.append(fields[i]).text(" = ''");
        }
        return out.text(" THEN NULL ELSE ").append(joined).text(" END");
    }

    // "(NULL)" in the value pick lists and "(Null)" of the add-rule choice.
    static bool isNullStandIn(const std::string &value) { return value == "(NULL)" || value == "(Null)"; }

    static void mappedValue(SqlFragment &out, const std::string &value)
    {
        isNullStandIn(value) ? void(out.text("NULL")) : void(out.value(value));
    }

    // Builds one CASE expression in which each usable rule adds a WHEN and the default or the
    // source itself forms the ELSE. SQL takes the first branch that matches, so the order of the
    // rules counts: a value found in two rules gets the result of the earlier one.
    std::optional<SqlFragment> mapping(const CustomFieldModel &custom, std::string &error)
    {
        std::optional<SqlFragment> source = field(custom.source, error);
        if (!source)
            return std::nullopt;
        // Folding is applied to the column here and to each text value in the IN list below. The
        // two must go together, or a value in capitals would not match its own row.
        const SqlFragment compared =
            custom.caseSensitive
                ? *source
                : SqlFragment::composed(m_dialect.caseFolded(std::string(SqlFragment::Slot)), {*source});
        SqlFragment out;
        out.text("CASE");
        bool any = false;
        for (const MappingRuleModel &rule : custom.rules) {
            SqlFragment condition;
            if (rule.method == 2) { // a range; an empty bound is open
                const std::string lower = rule.values.size() > 0 ? rule.values[0] : std::string();
                const std::string upper = rule.values.size() > 1 ? rule.values[1] : std::string();
                // A range without bounds has no condition to write, so the rule is skipped and
                // leaves no empty WHEN behind.
                if (lower.empty() && upper.empty())
                    continue;
                // Bounds 10 and 20 with the lower one included give source >= 10 AND source < 20;
                // with an empty upper bound just the first half is written. The range compares the
                // source itself, without case folding.
                if (!lower.empty())
                    condition.append(*source).text(rule.includeLower ? " >= " : " > ").value(typedValue(lower));
                if (!upper.empty()) {
                    if (!lower.empty())
                        condition.text(" AND ");
                    condition.append(*source).text(rule.includeUpper ? " <= " : " < ").value(typedValue(upper));
                }
            } else {
                if (rule.values.empty())
                    continue;
                // Method 0 compares with the first value even when more are stored; the remaining
                // methods use the whole list.
                const std::size_t count = rule.method == 0 ? 1 : rule.values.size();
                // The pick lists' stand-ins for NULL match a missing value.
                std::vector<std::string> values;
                bool matchesNull = false;
                for (std::size_t i = 0; i < count; ++i)
                    isNullStandIn(rule.values[i]) ? void(matchesNull = true) : values.push_back(rule.values[i]);
                // IN never matches NULL in SQL, so a missing value needs a test of its own.
                if (matchesNull)
                    condition.append(*source).text(" IS NULL");
                if (values.empty()) {
                    out.text(" WHEN ").append(condition).text(" THEN ");
                    mappedValue(out, rule.mapped);
                    any = true;
                    continue;
                }
                if (matchesNull)
                    condition.text(" OR ");
                condition.append(compared).text(" IN (");
                for (std::size_t i = 0; i < values.size(); ++i) {
                    if (i)
                        condition.text(", ");
                    SqlParameter value = typedValue(values[i]);
                    // Numbers have no case and are bound directly. Only a text in a rule that
                    // ignores case goes through the dialect's folding.
                    if (custom.caseSensitive || !std::holds_alternative<std::string>(value)) {
                        condition.value(std::move(value));
                    } else {
                        SqlFragment mark;
                        mark.value(std::move(value));
                        condition.append(
                            SqlFragment::composed(m_dialect.caseFoldedValue(std::string(SqlFragment::Slot)), {mark}));
                    }
                }
                condition.text(")");
            }
            out.text(" WHEN ").append(condition).text(" THEN ");
            mappedValue(out, rule.mapped);
            any = true;
        }
        SqlFragment fallback;
        if (custom.useDefault)
            custom.defaultIsNull ? void(fallback.text("NULL")) : mappedValue(fallback, custom.defaultValue);
        else
            fallback.append(*source); // a value no rule maps keeps its own value
        // A CASE needs at least one WHEN. When no rule gave a branch, the fallback is the whole
        // expression.
        if (!any)
            return fallback;
        return out.text(" ELSE ").append(fallback).text(" END");
    }

    const DataSourceModel &m_model;
    const sql::SqlDialect &m_dialect;
    std::set<std::string> m_visiting;
};

const NodeModel *nodeNamed(const DataSourceModel &model, const std::string &name)
{
    for (const NodeModel &node : model.nodes) {
        if (node.name == name)
            return &node;
    }
    return nullptr;
}

} // namespace

// Copies a query's text and puts a bound value in place of each known placeholder, leaving quoted
// parts and comments alone. at is the scanning position and copied marks the end of what is
// already in out, so text is written only when a placeholder is met and once more at the end. A
// placeholder with no parameter stays in the text.
SqlFragment withBoundParameters(std::string_view sql, const std::vector<ParameterValueModel> &parameters)
{
    SqlFragment out;
    std::size_t copied = 0;
    std::size_t at = 0;
    const std::size_t size = sql.size();
    // Gives the index just after the end mark, or the end of the text when the mark is missing, so
    // an unclosed comment runs to the end of the query.
    const auto skipTo = [&](std::string_view end, std::size_t from) {
        const std::size_t found = sql.find(end, from);
        return found == std::string_view::npos ? size : found + end.size();
    };
    while (at < size) {
        const char c = sql[at];
        if (c == '\'' || c == '"' || c == '`') {
            // A quoted text or name; a doubled quote stays inside it.
            std::size_t end = at + 1;
            while (end < size) {
                if (sql[end] == '\\' && c == '\'' && end + 1 < size) {
                    end += 2;
                    continue;
                }
                if (sql[end] == c) {
                    if (end + 1 < size && sql[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // end is on the closing quote, or at the end of the text when the quote is never
            // closed; the limit keeps the position within the text in that case.
            at = std::min(end + 1, size);
        } else if (c == '-' && at + 1 < size && sql[at + 1] == '-') {
            at = skipTo("\n", at + 2);
        } else if (c == '/' && at + 1 < size && sql[at + 1] == '*') {
            at = skipTo("*/", at + 2);
        } else if (c == '{' && sql.substr(at, 2) == "{{") {
            const std::size_t close = sql.find("}}", at + 2);
            const std::string_view placeholder =
                close == std::string_view::npos ? std::string_view() : sql.substr(at, close + 2 - at);
            const auto known = std::find_if(parameters.begin(), parameters.end(), [&](const ParameterValueModel &p) {
                return !placeholder.empty() && p.identifier == placeholder;
            });
            if (known == parameters.end()) {
                // Only the two opening braces are passed over. In "{{ {{Year}}" the first attempt
                // finds no parameter, and the scan still reaches the {{Year}} inside.
                at += 2;
                continue;
            }
            // For "y = {{Year}} AND z" this writes "y = " and the value; copied then moves behind
            // the braces, so " AND z" goes out with the next piece.
            out.text(sql.substr(copied, at - copied)).value(known->value);
            at = copied = close + 2;
        } else {
            ++at;
        }
    }
    return out.text(sql.substr(copied));
}

// Drops the semicolons after the last piece of statement text, since nodeSource puts the query in
// parentheses, where a semicolon would end the statement too early. The scan follows the quoting
// and comment rules of the connection's database, so a semicolon inside a literal or comment is
// left alone. "SELECT 1; SELECT 2;" loses just the last one.
std::string withoutClosingSemicolons(std::string_view sql, std::uint32_t connType)
{
    const bool mysql = connType == ccMYSQL || connType == ccMARIADB;
    const bool postgres = connType == ccPGSQL;
    const bool sqlite = connType == ccSQLITE;
    const auto isWordChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
    };
    const std::size_t size = sql.size();
    // The semicolons met since the last text that is part of the statement.
    std::vector<std::size_t> closing;
    // Index just past the quote that ends the literal or name opened at
    // open; size when it never ends.
    const auto quotedEnd = [&](std::size_t open, char quote, bool backslashes) {
        std::size_t i = open + 1;
        while (i < size) {
            if (backslashes && sql[i] == '\\') {
                // The step may go past the end when the backslash is the last character; the loop
                // then stops and size is returned.
                i += 2;
            } else if (sql[i] == quote) {
                // A bracketed name ends at its first "]", even when another follows.
                if (i + 1 < size && sql[i + 1] == quote && quote != ']')
                    i += 2; // a doubled quote stands for itself
                else
                    return i + 1;
            } else {
                ++i;
            }
        }
        return size;
    };
    std::size_t i = 0;
    while (i < size) {
        const char c = sql[i];
        const char next = i + 1 < size ? sql[i + 1] : '\0';
        // Blanks and comments do not clear the list of semicolons. In "SELECT 1; -- done" the
        // semicolon therefore still counts as closing and goes, while the comment stays in the
        // text.
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // Comments: nothing in them counts.
        const bool dashes = c == '-' && next == '-' &&
                            (!mysql || i + 2 >= size || std::isspace(static_cast<unsigned char>(sql[i + 2])));
        // MySQL and MariaDB see a comment in "--" only when a blank or the end of the text
        // follows, so 5--3 is arithmetic there. "#" starts a comment for these two alone.
        if (dashes || (mysql && c == '#')) {
            const std::size_t end = sql.find('\n', i);
            i = end == std::string_view::npos ? size : end + 1;
            continue;
        }
        if (c == '/' && next == '*') {
            // PostgreSQL nests block comments; the others end at the first "*/".
            int depth = 1;
            i += 2;
            while (i < size && depth > 0) {
                if (sql[i] == '*' && i + 1 < size && sql[i + 1] == '/') {
                    --depth;
                    i += 2;
                } else if (postgres && sql[i] == '/' && i + 1 < size && sql[i + 1] == '*') {
                    ++depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            continue;
        }
        if (c == ';') {
            closing.push_back(i++);
            continue;
        }
        // Anything else is part of the statement.
        closing.clear();
        // An e or a $ that continues a word opens no literal: in tab$x$ the dollar signs belong to
        // the name.
        const bool wordBefore = i > 0 && isWordChar(sql[i - 1]);
        if (c == '\'') {
            i = quotedEnd(i, '\'', mysql);
        } else if (c == '"') {
            i = quotedEnd(i, '"', mysql);
        } else if (c == '`' && !postgres) {
            i = quotedEnd(i, '`', mysql);
        } else if (c == '[' && sqlite) {
            i = quotedEnd(i, ']', false);
        } else if (postgres && (c == 'E' || c == 'e') && next == '\'' && !wordBefore) {
            i = quotedEnd(i + 1, '\'', true); // E'...' takes backslash escapes
        } else if (postgres && c == '$' && !wordBefore) {
            // A dollar-quoted text: $tag$ ... $tag$, the tag empty or a word.
            std::size_t tagEnd = i + 1;
            // A tag cannot start with a digit. For a numbered parameter such as $1 tagEnd stays on
            // the digit, the test for a closing "$" fails, and the scan moves on by one character.
            if (tagEnd < size && !std::isdigit(static_cast<unsigned char>(sql[tagEnd]))) {
                while (tagEnd < size && isWordChar(sql[tagEnd]))
                    ++tagEnd;
            }
            if (tagEnd < size && sql[tagEnd] == '$') {
                // The tag is taken with both of its dollar signs and must come back unchanged, so
                // $a$ x $$ y $a$ is a single literal.
                const std::string_view tag = sql.substr(i, tagEnd - i + 1);
                const std::size_t end = sql.find(tag, tagEnd + 1);
                i = end == std::string_view::npos ? size : end + tag.size();
            } else {
                ++i;
            }
        } else {
            ++i;
        }
    }
    std::string out(sql);
    // Erasing from the back keeps the positions still to come valid.
    for (auto it = closing.rbegin(); it != closing.rend(); ++it)
        out.erase(*it, 1);
    return std::string(trimmed(out));
}

namespace {

// Whether a field may carry a name the query's own column does not: the
// name withUniqueNames gives a repeated one (another field's name and a
// number) or a nameless one ("field" and a number). A column the query
// itself names so is taken as renamed too, which costs only the naming.
bool hasRenamedField(const std::vector<FieldModel> &fields)
{
    std::set<std::string> names;
    for (const FieldModel &field : fields)
        names.insert(field.name);
    for (const FieldModel &field : fields) {
        const std::string &name = field.name;
        // Strips the digits at the end of the name. With the fields id and id1 the second gives
        // the base "id", which is a field itself, so the answer is true. Year2024 gives "Year" and
        // counts only if a field Year exists too. Names made of digits alone or without digits at
        // the end are passed over.
        std::size_t digits = name.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
            --digits;
        if (digits == name.size() || digits == 0)
            continue;
        const std::string base = name.substr(0, digits);
        if (names.count(base) || base == "field")
            return true;
    }
    return false;
}

// Gives what stands for one node after FROM, without an alias: a quoted table name or a query in
// parentheses. A node with a structure is named by its identifier alone, and this is decided
// before its node type is looked at.
std::optional<SqlFragment> nodeSource(const NodeModel &node, const sql::SqlDialect &d, std::string &error)
{
    SqlFragment out;
    if (node.structure)
        return out.text(d.quoteIdentifier(node.id));
    switch (node.nodeType) {
    case ChartsDataSourceJoinTreeNodeTypeTable:
    case ChartsDataSourceJoinTreeNodeTypeView:
    case ChartsDataSourceJoinTreeNodeTypeMView:
        if (node.object.empty()) {
            error = "The table of \"" + node.name + "\" has no name.";
            return std::nullopt;
        }
    {
        // Without a schema on the node the dialect's default is used; when that is empty as well,
        // the table name stands alone.
        const std::string schema = node.schema.empty() ? d.defaultSchema() : node.schema;
        if (!schema.empty())
            out.text(d.quoteIdentifier(schema)).text(".");
        return out.text(d.quoteIdentifier(node.object));
    }
    case ChartsDataSourceJoinTreeNodeTypeQuery: {
        const std::string sql = withoutClosingSemicolons(node.sql, d.connType());
        if (sql.empty()) {
            error = "The query \"" + node.name + "\" is empty.";
            return std::nullopt;
        }
        // The line break before the closing parenthesis matters: a query may end in a "--"
        // comment, which would otherwise swallow the parenthesis.
        if (!hasRenamedField(node.fields))
            return out.text("(").append(withBoundParameters(sql, node.parameters)).text("\n)");
        // A query that repeats a column name gives a table around it that
        // cannot tell its columns apart (SQLite renames the second,
        // PostgreSQL finds it ambiguous, MariaDB refuses it): its columns
        // take the fields' own names, in order.
        out.text("(WITH ").text(d.quoteIdentifier("q")).text("(");
        // A query giving id twice, with the fields id and id1, is read through "q"("id", "id1").
        // The names are assigned by position, so the fields must stand in the order of the query's
        // columns.
        for (std::size_t i = 0; i < node.fields.size(); ++i)
            out.text(i ? ", " : "").text(d.quoteIdentifier(node.fields[i].name));
        out.text(") AS (").append(withBoundParameters(sql, node.parameters)).text("\n) SELECT * FROM ");
        return out.text(d.quoteIdentifier("q")).text(")");
    }
    default:
        error = "\"" + node.name + "\" is a kind of source that " + d.systemName() + " data sources cannot read.";
        return std::nullopt;
    }
}

// The tables of every node joined (what follows FROM), and each field's
// column in them by the field's full display name, in the nodes' order.
struct JoinedTables {
    SqlFragment from;
    std::vector<std::pair<std::string, std::string>> columns;
};

std::optional<JoinedTables> joinedTables(const DataSourceModel &model, const sql::SqlDialect &d, std::string &server,
                                         std::string &error)
{
    const auto quoteName = [&d](std::string_view name) { return d.quoteIdentifier(name); };
    if (model.nodes.empty()) {
        error = "The data source has no tables yet.";
        return std::nullopt;
    }
    // Parents before children.
    std::vector<const NodeModel *> ordered;
    std::set<std::string> placed;
    for (const NodeModel &node : model.nodes) {
        if (node.parent.empty())
            ordered.push_back(&node), placed.insert(node.id);
    }
    // A node without a parent is a starting point. There must be exactly one, since it is the one
    // table written without a join and the rest hang from it.
    if (ordered.size() != 1) {
        error = ordered.empty() ? "The join tree of the data source has no table to start from."
                                : "Every table of the data source but the first must be joined to another.";
        return std::nullopt;
    }
    // Children may be stored before their parents, so passes repeat until one adds nothing. For C
    // under B under A, stored in that order, the first pass places B and the second C. Nodes whose
    // parent does not exist, or whose parents form a circle, are never placed and fail the count
    // below.
    for (bool progress = true; progress && ordered.size() < model.nodes.size();) {
        progress = false;
        for (const NodeModel &node : model.nodes) {
            if (!placed.count(node.id) && placed.count(node.parent)) {
                ordered.push_back(&node);
                placed.insert(node.id);
                progress = true;
            }
        }
    }
    if (ordered.size() != model.nodes.size()) {
        error = "A table of the data source is joined to a table that is not in it.";
        return std::nullopt;
    }
    // The first table decides the connection. Its server also goes back to the caller as the one
    // on which the statement is to run.
    server = ordered.front()->server;
    std::map<std::string, std::string> aliases;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (ordered[i]->server != server) {
            error = "The tables of a data source must come from one connection to be joined.";
            return std::nullopt;
        }
        // Aliases follow the join order, with t0 for the first table. They are keyed by display
        // name because that is how join conditions name their tables.
        aliases[ordered[i]->name] = "t" + std::to_string(i);
    }

    JoinedTables joined;
    for (const NodeModel *node : ordered) {
        // Pairs the full name with the place to read it from, for example Orders.id with column
        // "id" of "t0". joinedRows uses the pair for its column list and directRows for its
        // lookup.
        for (const FieldModel &column : node->fields)
            joined.columns.emplace_back(column.fullName, quoteName(aliases[node->name]) + "." + quoteName(column.name));
    }
    if (joined.columns.empty()) {
        error = "The tables of the data source have no fields.";
        return std::nullopt;
    }
    SqlFragment &out = joined.from;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const NodeModel &node = *ordered[i];
        std::optional<SqlFragment> source = nodeSource(node, d, error);
        if (!source)
            return std::nullopt;
        // The first table opens the FROM part; its join type and conditions are not read.
        if (i == 0) {
            out.append(*source).text(" AS ").text(quoteName(aliases[node.name]));
            continue;
        }
        const char *join = " INNER JOIN ";
        switch (node.joinType) {
        case ChartsDataSourceJoinTypeLeft: join = " LEFT JOIN "; break;
        case ChartsDataSourceJoinTypeRight: join = " RIGHT JOIN "; break;
        case ChartsDataSourceJoinTypeFull: join = " FULL JOIN "; break;
        default: break;
        }
        if (node.joinType == ChartsDataSourceJoinTypeFull && !d.hasFullJoin()) {
            error = "\"" + node.name + "\" is joined FULL, which " + d.systemName() + " cannot do.";
            return std::nullopt;
        }
        // A join that does not say how its two nodes meet would pair every
        // row of one with every row of the other: it waits for a condition.
        if (node.conditions.empty()) {
            // The search cannot fail, as the ordering above places a node only after its parent.
            // That is why the result is used without a test.
            const auto parent = std::find_if(ordered.begin(), ordered.begin() + std::ptrdiff_t(i),
                                             [&](const NodeModel *p) { return p->id == node.parent; });
            error = "The join of \"" + (*parent)->name + "\" and \"" + node.name +
                    "\" needs a condition: open the join and choose the fields on which their rows meet.";
            return std::nullopt;
        }
        out.text(join).append(*source).text(" AS ").text(quoteName(aliases[node.name])).text(" ON ");
        for (std::size_t c = 0; c < node.conditions.size(); ++c) {
            const ConditionModel &condition = node.conditions[c];
            // Writes one operand of the comparison into target. A custom condition takes
            // precedence over the table and field names. On failure the lambda sets the error and
            // returns false, and the whole join is given up.
            auto side = [&](const std::string &table, const std::string &field, const std::string &custom,
                            SqlFragment &target) {
                // A value is bound; a custom condition that is none is
                // never made part of the statement.
                if (!custom.empty()) {
                    const std::optional<SqlParameter> value = joinConditionValue(custom);
                    if (!value) {
                        error = "A condition of the join of \"" + node.name + "\" compares with \"" + custom +
                                "\", which is no value: open the join and write a number, or text in single quotes.";
                        return false;
                    }
                    target.value(*value);
                    return true;
                }
                const auto alias = aliases.find(table);
                if (alias == aliases.end() || !nodeNamed(model, table)) {
                    error = "A join condition names \"" + table + "\", which is not a table of the data source.";
                    return false;
                }
                if (field.empty()) {
                    error = "A join condition of \"" + node.name + "\" has no field.";
                    return false;
                }
                target.text(quoteName(alias->second)).text(".").text(quoteName(field));
                return true;
            };
            const std::string op = condition.op.empty() ? "=" : condition.op;
            // The operator becomes part of the statement's text and cannot be bound, so only
            // operators that isJoinCompareOperator accepts may go on. An empty one was read as "="
            // above.
            if (!isJoinCompareOperator(op)) {
                error = "\"" + op + "\" cannot compare the fields of a join.";
                return std::nullopt;
            }
            if (c)
                out.text(" AND ");
            if (!side(condition.leftTable, condition.leftField, condition.leftCustom, out))
                return std::nullopt;
            out.text(" ").text(op).text(" ");
            if (!side(condition.rightTable, condition.rightField, condition.rightCustom, out))
                return std::nullopt;
        }
    }
    return joined;
}

// The joined rows of every node, each field under its full display name.
std::optional<SqlFragment> joinedRows(const DataSourceModel &model, const sql::SqlDialect &d, std::string &server,
                                      std::string &error)
{
    std::optional<JoinedTables> joined = joinedTables(model, d, server, error);
    if (!joined)
        return std::nullopt;
    SqlFragment out;
    out.text("SELECT ");
    for (std::size_t i = 0; i < joined->columns.size(); ++i) {
        const auto &[name, column] = joined->columns[i];
        // The alias turns the short column name into the full one, as in "t0"."id" AS "Orders.id".
        // Builder and the outer layers know a column by this name alone, and it keeps the id
        // columns of two tables apart.
        out.text(i ? ", " : "").text(column).text(" AS ").text(d.quoteIdentifier(name));
    }
    return out.text(" FROM ").append(joined->from);
}

} // namespace

// Gives the names of the columns to select, in the data source's own order: node fields first,
// then custom fields, whatever order the projection list has. An empty result makes buildQuery
// select everything, and that is the answer when there is no projection or none of its entries is
// enabled.
std::vector<std::string> projectedFields(const DataSourceModel &model)
{
    std::vector<std::string> all;
    for (const NodeModel &node : model.nodes) {
        for (const FieldModel &column : node.fields)
            all.push_back(column.fullName);
    }
    for (const CustomFieldModel &custom : model.customFields)
        all.push_back(custom.name);
    if (!model.projections)
        return {};
    std::set<std::string> listed;
    std::int64_t projectionType = 0;
    {
        // The lock is needed only while the stored list is read. The names are copied into listed,
        // so the comparison below runs without it.
        std::shared_lock locker(ObjectStore::instance().lock());
        const KorObject *list = ObjectStore::instance().findLocked(model.projections);
        if (!list)
            return {};
        projectionType = intValue(*list, ProjectionsPropertyProjectionType);
        if (const ObjectElements *items = listValue(*list, ProjectionsPropertyProjections)) {
            for (const auto &item : *items) {
                if (boolValue(*item, ProjectionPropertyEnable))
                    listed.insert(textValue(*item, ProjectionPropertyFieldName));
            }
        }
    }
    if (listed.empty())
        return {};
    std::vector<std::string> kept;
    for (const std::string &name : all) {
        // With A listed, Exclude gives true != true for A, which drops it, and true != false for
        // B, which keeps it. For the other type both results turn round and A alone is kept.
        if ((projectionType == ProjectionTypeExclude) != (listed.count(name) > 0))
            kept.push_back(name);
    }
    return kept;
}

namespace {

// Writes the ORDER BY part from the enabled sorts that name a field, with their order deciding
// which sort ranks first. The result is empty when there is none, and buildQuery uses that to tell
// the dialect whether the rows have an order. The store's lock is taken here, so the caller need
// not bring it.
SqlFragment orderBy(const DataSourceModel &model, const sql::SqlDialect &d)
{
    SqlFragment out;
    if (!model.sorts)
        return out;
    std::shared_lock locker(ObjectStore::instance().lock());
    const KorObject *list = ObjectStore::instance().findLocked(model.sorts);
    const ObjectElements *items = list ? listValue(*list, SortsPropertySorts) : nullptr;
    if (!items)
        return out;
    for (const auto &item : *items) {
        const std::string name = textValue(*item, SortPropertyFieldName);
        if (!boolValue(*item, SortPropertyEnable) || name.empty())
            continue;
        const std::string column = d.quoteIdentifier("v") + "." + d.quoteIdentifier(name);
        // out stays empty until the first usable sort, so skipped entries leave no stray comma. A
        // field that keeps numbers as text goes through numberValue, because as text "10" would
        // come before "9". Sort types other than descending count as ascending.
        out.text(out.sql.empty() ? " ORDER BY " : ", ")
            .text(d.orderTerm(keepsNumberTexts(model, name) ? d.numberValue(column) : column,
                              intValue(*item, SortPropertySortType) != cstDescending));
    }
    return out;
}

// The data source's own filter on "v", when it has one.
std::optional<SqlFragment> withFilters(const DataSourceModel &model, const sql::SqlDialect &d, SqlFragment out,
                                       std::string &error)
{
    if (model.filters) {
        const filters::WhereClause where = filters::buildWhereClause(model.filters, d, filters::localNow(), "v");
        if (!where.ok) {
            error = where.error;
            return std::nullopt;
        }
        if (!where.sql.empty()) {
            out.text(" WHERE ").text(where.sql);
            // The filter's text follows the rows' text, so its values must follow theirs. Putting
            // them elsewhere would bind values to the wrong placeholders.
            out.parameters.insert(out.parameters.end(), where.parameters.begin(), where.parameters.end());
        }
    }
    return out;
}

// The rows with the custom fields and the filters, as "v".
std::optional<SqlFragment> filteredRows(const DataSourceModel &model, const sql::SqlDialect &d, std::string &server,
                                        std::string &error)
{
    const auto quoteName = [&d](std::string_view name) { return d.quoteIdentifier(name); };
    std::optional<SqlFragment> joined = joinedRows(model, d, server, error);
    if (!joined)
        return std::nullopt;
    SqlFragment out;
    if (model.customFields.empty()) {
        // Nothing to add to the joined rows: they are "v" themselves.
        out.text("(").append(*joined).text(") AS ").text(quoteName("v"));
        return withFilters(model, d, std::move(out), error);
    }
    // The result has the form (SELECT "base".*, expression AS "Name" FROM (joined rows) AS "base")
    // AS "v". The extra level lets filters and sorts use a custom field like an ordinary column,
    // which a WHERE on the same level could not do.
    out.text("(SELECT ").text(quoteName("base")).text(".*");
    Builder builder(model, d);
    for (const CustomFieldModel &custom : model.customFields) {
        std::string why;
        std::optional<SqlFragment> expression = builder.expression(custom, why);
        out.text(", ");
        if (expression)
            out.append(*expression);
        else
            out.text("NULL"); // a broken field stays empty; its error is shown with it
        out.text(" AS ").text(quoteName(custom.name));
    }
    out.text(" FROM (").append(*joined).text(") AS ").text(quoteName("base")).text(") AS ").text(quoteName("v"));
    return withFilters(model, d, std::move(out), error);
}

} // namespace

// Compiles one custom field by itself and passes on the reason when that fails, which filteredRows
// does not do. The expression names its columns through "base", so it is valid only in a statement
// that has the joined rows under that alias.
std::optional<SqlFragment> customFieldExpression(const DataSourceModel &model, const CustomFieldModel &field,
                                                 std::string &error, const sql::SqlDialect &dialect)
{
    Builder builder(model, dialect);
    return builder.expression(field, error);
}

// Looks at node fields only. A custom field or an unknown name gives false, and orderBy then sorts
// it by the column as it is.
bool keepsNumberTexts(const DataSourceModel &model, std::string_view fullName)
{
    for (const NodeModel &node : model.nodes)
        for (const FieldModel &field : node.fields)
            if (field.fullName == fullName)
                return field.numberTexts;
    return false;
}

// Puts the full statement together: the projected columns, the filtered rows as "v", the order
// and, when a page is asked for, its limit. ok is set only at the very end, so after an early
// return the error text tells the caller what went wrong.
BuiltQuery buildQuery(const DataSourceModel &model, std::optional<Page> page, const sql::SqlDialect &d)
{
    const auto quoteName = [&d](std::string_view name) { return d.quoteIdentifier(name); };
    BuiltQuery query;
    std::optional<SqlFragment> rows = filteredRows(model, d, query.server, query.error);
    if (!rows)
        return query;
    SqlFragment &out = query.statement;
    out.text("SELECT ");
    const std::vector<std::string> columns = projectedFields(model);
    if (columns.empty()) {
        out.text("*");
    } else {
        for (std::size_t i = 0; i < columns.size(); ++i)
            out.text(i ? ", " : "").text(quoteName("v")).text(".").text(quoteName(columns[i]));
    }
    const SqlFragment order = orderBy(model, d);
    out.text(" FROM ").append(*rows).append(order);
    if (page) {
        // Limit and offset are bound values, so their list must follow the order in which the
        // dialect writes them. For a limit of 50 and an offset of 100, a dialect with the offset
        // first gets {100, 50} and the others {50, 100}.
        SqlFragment limit, offset;
        limit.value(std::int64_t(page->limit));
        offset.value(std::int64_t(page->offset));
        const std::string slot(SqlFragment::Slot);
        out.append(SqlFragment::composed(d.limitOffset(slot, slot, !order.sql.empty()),
                                         d.offsetFirst() ? std::vector<SqlFragment>{offset, limit}
                                                         : std::vector<SqlFragment>{limit, offset}));
    }
    query.ok = true;
    return query;
}

// Offers the joined tables without the "base" and "v" layers, for statements that can read the
// tables' columns directly. Custom fields, a join that cannot be built, a repeated name or a
// failing filter all give an empty result. The reason is kept in a local and not passed on;
// buildQuery on the same model reports errors of the join and the filter.
std::optional<DirectRows> directRows(const DataSourceModel &model, const sql::SqlDialect &d)
{
    if (!model.customFields.empty())
        return std::nullopt;
    std::string server, error;
    std::optional<JoinedTables> joined = joinedTables(model, d, server, error);
    if (!joined)
        return std::nullopt;
    DirectRows rows;
    rows.from = std::move(joined->from);
    for (const auto &[name, column] : joined->columns) {
        if (!rows.columns.emplace(name, column).second)
            return std::nullopt; // a repeated name: which one is meant is for the rows' statement to say
    }
    if (model.filters) {
        // There is no "v" here, so the column map takes the place of the alias and each field in
        // the filter leads to its column in a joined table.
        const filters::WhereClause where =
            filters::buildWhereClause(model.filters, d, filters::localNow(), rows.columns);
        if (!where.ok)
            return std::nullopt;
        rows.where.text(where.sql);
        rows.where.parameters.assign(where.parameters.begin(), where.parameters.end());
    }
    // The filter sees every field; a statement over the rows only those the
    // projection keeps.
    if (const std::vector<std::string> kept = projectedFields(model); !kept.empty()) {
        std::map<std::string, std::string> shown;
        for (const std::string &name : kept) {
            if (const auto column = rows.columns.find(name); column != rows.columns.end())
                shown.insert(*column);
        }
        rows.columns = std::move(shown);
    }
    return rows;
}

// Counts over the same joined and filtered rows as buildQuery. Projection, order and page are left
// out, because the first two do not change the number of rows and the page would hide the total.
BuiltQuery buildCount(const DataSourceModel &model, const sql::SqlDialect &d)
{
    BuiltQuery query;
    std::optional<SqlFragment> rows = filteredRows(model, d, query.server, query.error);
    if (!rows)
        return query;
    query.statement.text("SELECT count(*) FROM ").append(*rows);
    query.ok = true;
    return query;
}

// A separate count wins. Without one, the fetched number is the total only if nothing can have
// been cut off: no page was set, or the first page is not full, such as 30 rows for a limit of
// 100. A full first page, or a page with an offset, gives -1 for an unknown total.
std::int64_t totalRows(std::optional<std::int64_t> counted, std::optional<Page> page, std::int64_t fetched)
{
    if (counted)
        return *counted;
    if (!page || (page->offset == 0 && fetched < page->limit))
        return fetched;
    return -1;
}

// Selects a single node just as the join would see it, so a query with repeated columns shows the
// names of its fields here. The alias is there because some databases, MySQL among them, refuse a
// query in FROM that has no name.
std::optional<SqlFragment> nodeColumnsStatement(const NodeModel &node, std::string &error, const sql::SqlDialect &d)
{
    std::optional<SqlFragment> source = nodeSource(node, d, error);
    if (!source)
        return std::nullopt;
    SqlFragment out;
    return out.text("SELECT * FROM ").append(*source).text(" AS ").text(d.quoteIdentifier("t"));
}

// Returns a query's own text with its parameters bound and nothing wrapped around it, so the
// columns come back under the names the query gives them, repeats included. Tables, views and
// nodes with a structure have no such text and take the path of nodeColumnsStatement.
std::optional<SqlFragment> nodeOwnColumnsStatement(const NodeModel &node, std::string &error,
                                                   const sql::SqlDialect &d)
{
    if (node.nodeType != ChartsDataSourceJoinTreeNodeTypeQuery || node.structure)
        return nodeColumnsStatement(node, error, d);
    const std::string sql = withoutClosingSemicolons(node.sql, d.connType());
    if (sql.empty()) {
        error = "The query \"" + node.name + "\" is empty.";
        return std::nullopt;
    }
    return withBoundParameters(sql, node.parameters);
}

// Gives each column a name of its own and leaves the first use of a name as it is. The names id,
// id and an empty one become id, id1 and field3: a repeated name counts up until it is free, and a
// nameless column takes its position, counted from 1. hasRenamedField looks for names of these
// forms.
std::vector<ColumnInfo> withUniqueNames(std::vector<ColumnInfo> columns)
{
    std::set<std::string> taken;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::string &name = columns[i].name;
        if (name.empty())
            name = "field" + std::to_string(i + 1);
        const std::string base = name;
        for (int k = 1; taken.count(name); ++k)
            name = base + std::to_string(k);
        taken.insert(name);
    }
    return columns;
}

// Opens a connection for this one statement, runs it and closes the connection again. Null comes
// back with the error filled when the database has no dialect, the connection does not open, the
// statement fails or it gives no result set. The statement should have been built with the dialect
// of the same connection type, since only its placeholders are adapted here.
std::unique_ptr<resultset::ResultStore> runOnServer(const drivers::ConnectionSettings &server,
                                                    const SqlFragment &statement, std::string &error)
{
    const sql::SqlDialect *dialect = sql::dialectFor(server.connType);
    if (!dialect) {
        error = "Data sources cannot read " + drivers::systemName(server.connType) + " connections.";
        return nullptr;
    }
    drivers::Status status;
    const std::unique_ptr<drivers::DriverConnection> connection = drivers::DriverRegistry::open(server, status);
    if (!connection) {
        error = status.message.empty() ? std::string("The connection could not be opened.") : status.message;
        return nullptr;
    }
    drivers::QueryOptions options;
    options.parameters.assign(statement.parameters.begin(), statement.parameters.end());
    options.readOnly = true; // the statement holds the user's query text
    // The placeholders are converted on the finished text. Fragments are nested and joined while a
    // statement is built, so a number given to a placeholder earlier could end up out of order.
    drivers::QueryResult result = connection->run(dialect->numberedPlaceholders(statement.sql), options);
    // Closing before the status is tested covers a failed run as well. The result is already held
    // in a local, and its store is handed on after the connection is closed.
    connection->close();
    if (!result.status) {
        error = result.status.message;
        return nullptr;
    }
    if (!result.store) {
        error = "The statement gave no rows.";
        return nullptr;
    }
    return std::move(result.store);
}

} // namespace korlib::workspace
