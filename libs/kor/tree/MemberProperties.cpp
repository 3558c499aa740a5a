/*
 * Defines and fills the properties of views, triggers, checks, exclusion constraints and rules
 * that go beyond the common ones. addMemberKinds() declares property numbers and their value
 * kinds, memberInfoRows() says which of them an information panel shows, and the fill functions
 * write what the driver loaded. Rules and exclusion constraints take two steps: a plan pairs
 * loaded names with tree objects, then a fill writes the values and swaps the lists in. The plan
 * and the fill must get the same info, because they are joined by index. The number enums tie the
 * parts together, so a changed number or kind has to fit in each of them.
 */
#include "MemberProperties.h"

#include <utility>

namespace korlib::dbtree {

using namespace libkorInterface;

namespace {

using K = PropertyKind;
using Properties = std::vector<PropertyDefinition>;

// Appends without looking for a number already present, so callers keep the numbers of one kind
// distinct.
void add(Properties &properties, std::initializer_list<std::int32_t> numbers, K kind)
{
    for (std::int32_t number : numbers)
        properties.push_back({number, kind});
}

// The three text properties that setAllNames() fills with one and the same name.
Properties names() { return {{0, K::Text}, {1, K::Text}, {2, K::Text}}; }

void setAllNames(KorObject &object, const std::string &name)
{
    for (std::int32_t property : {0, 1, 2})
        setText(object, property, name);
}

void setList(KorObject &owner, std::int32_t property, Matched &matched, ObjectElements &garbage)
{
    // The list takes over the matched objects in their new order. Those left without a match go to
    // garbage, which keeps them alive until the caller drops it instead of ending them in the
    // middle of the update.
    if (ObjectElements *list = listOf(owner, property))
        *list = matched.elements;
    garbage.insert(garbage.end(), matched.left.begin(), matched.left.end());
}

// Keeps the order of items, duplicates included, so that position i in the result is still
// items[i]; the plans below build on this.
template <class Info> std::vector<std::string> namesOf(const std::vector<Info> &items)
{
    std::vector<std::string> made;
    for (const Info &item : items)
        made.push_back(item.name);
    return made;
}

// PostgreSQL's numbers.
namespace pgview {
// Each kind has a namespace of its own because one word has different numbers: Owner is 6 for a
// plain view but 4 for a materialized one. Numbers 0 to 2 are the names.
enum : std::int32_t { Comment = 4, Owner = 6, SecurityBarrier = 7, CheckOption = 8, OID = 10, IsSystem = 11, ACL = 12 };
}
namespace pgmview {
enum : std::int32_t {
    Owner = 4, Tablespace = 5, FillFactor = 6, IsWithData = 7, Definition = 8, Comment = 9, OID = 10, IsSystem = 11,
    ACL = 12,
};
}
namespace pgtrigger {
enum : std::int32_t {
    OID = 4, Comment = 6, IsConstraint = 8, UpdateColumns = 16, Arguments = 20, IsDeferrable = 22, IsEnabled = 26,
};
}
namespace pgexclude {
enum : std::int32_t { Method = 4, Buffering = 5, FillFactor = 6, Tablespace = 7, Predicate = 8, IsDeferrable = 9,
                      IsDeferred = 10, Comment = 11 };
}
namespace pgrule {
// TableName holds the view's name when the rule belongs to a view.
enum : std::int32_t { TableName = 3, Comment = 4, Event = 5, DoInstead = 6, Condition = 7, Command = 8,
                      IsEnabled = 9, OID = 10 };
}
// MySQL and MariaDB views.
namespace myview {
enum : std::int32_t { Security = 4, Definer = 5, Algorithm = 6, CheckOption = 7, IsUpdatable = 9, Rows = 11,
                      RowsLastUpdate = 12 };
}

// SQL Server views.
namespace msview {
enum : std::int32_t {
    Comment = 4, OID = 6, CreateTime = 7, ModifyTime = 8, Encrypted = 9, SchemaBound = 10, ViewMetadata = 11,
    WithCheckOption = 12, HasIndex = 13, HasReplicationFilter = 14, Indexable = 15, IsSystem = 16, Replicated = 17,
    UsesAnsiNulls = 18, UsesQuotedIdentifier = 19,
};
}
// Snowflake views.
namespace sfview {
enum : std::int32_t { IsSecure = 6, IsRecursive = 7, ChangeTracking = 8, CreatedOn = 9, Owner = 11,
                      OwnerRoleType = 12, Comment = 13 };
}

// PostgreSQL's index access methods in the order of the exclusion
// constraint's method property.
std::int32_t methodNumber(const std::string &method)
{
    // The position is the stored value ("gist" gives 2), so entries must not be reordered. The
    // comparison is exact, and an unknown or empty method gives -1.
    static const char *const methods[] = {"btree", "hash", "gist", "spgist", "gin", "brin"};
    for (std::int32_t i = 0; i < std::int32_t(std::size(methods)); ++i)
        if (method == methods[i])
            return i;
    return -1;
}

// The function's arguments as a trigger's statement writes them: the text
// between the brackets after EXECUTE FUNCTION (or PROCEDURE) name.
std::string triggerArguments(const std::string &sql)
{
    // A statement ending in EXECUTE FUNCTION log('a', 'b') gives 'a', 'b'. Both spellings are
    // tried, the newer one first.
    for (const char *execute : {"EXECUTE FUNCTION ", "EXECUTE PROCEDURE "}) {
        const std::size_t at = sql.find(execute);
        if (at == std::string::npos)
            continue;
        // Searching from the keyword on skips brackets that come earlier, such as those of a WHEN
        // condition.
        const std::size_t open = sql.find('(', at);
        // The last bracket of the statement is taken, not the next one, so an argument like 'x(1)'
        // stays whole.
        const std::size_t close = sql.rfind(')');
        if (open != std::string::npos && close != std::string::npos && close > open)
            return sql.substr(open + 1, close - open - 1);
    }
    // Reached when no call is found; the caller cannot tell this from a function called with empty
    // brackets.
    return {};
}

} // namespace

void addMemberKinds(std::map<std::uint32_t, Properties> &made)
{
    // The three view kinds here are extended through a reference into the map: what is listed for
    // them already stays. Assigning a whole list to one of these keys afterwards would lose the
    // additions. The kinds further down are assigned complete and replace any earlier entry.
    Properties &view = made[View_PGSQL];
    add(view, {pgview::OID}, K::Int64);
    add(view, {pgview::IsSystem}, K::Bool);
    add(view, {PostgresViewRules}, K::ObjectList);

    // The earlier reference stays valid, since inserting into a std::map does not move its
    // elements.
    Properties &sqlServerView = made[View_MSSQL];
    add(sqlServerView, {msview::OID}, K::Int64);
    add(sqlServerView, {msview::CreateTime, msview::ModifyTime}, K::Text);
    add(sqlServerView,
        {msview::Encrypted, msview::SchemaBound, msview::ViewMetadata, msview::WithCheckOption, msview::HasIndex,
         msview::HasReplicationFilter, msview::Indexable, msview::IsSystem, msview::Replicated, msview::UsesAnsiNulls,
         msview::UsesQuotedIdentifier},
        K::Bool);

    Properties &snowflakeView = made[View_SNOWFLAKE];
    add(snowflakeView, {sfview::IsSecure, sfview::IsRecursive, sfview::ChangeTracking}, K::Bool);
    add(snowflakeView, {sfview::CreatedOn, sfview::Owner, sfview::OwnerRoleType}, K::Text);

    Properties mview = names();
    mview.push_back({3, K::Handle});
    add(mview, {pgmview::Owner, pgmview::Tablespace, pgmview::FillFactor, pgmview::Definition, pgmview::Comment,
                pgmview::ACL},
        K::Text);
    add(mview, {pgmview::IsWithData, pgmview::IsSystem}, K::Bool);
    // Declared as UInt32 here but as Int64 for the plain view; fillViewFacts() uses setUInt() and
    // setInt64() to match.
    add(mview, {pgmview::OID}, K::UInt32);
    mview.push_back({201, K::ObjectList}); // its fields, as a view's
    made[MaterializedView_PGSQL] = mview;

    Properties exclude = names();
    add(exclude, {PostgresExcludeElements}, K::ObjectList);
    // Method is a number because it stores the position from methodNumber(). FillFactor is a
    // number too, unlike the text of the same name on materialized views.
    add(exclude, {pgexclude::Method, pgexclude::FillFactor}, K::Int32);
    add(exclude, {pgexclude::Buffering, pgexclude::Tablespace, pgexclude::Predicate, pgexclude::Comment}, K::Text);
    add(exclude, {pgexclude::IsDeferrable, pgexclude::IsDeferred}, K::Bool);
    made[Exclude_PGSQL] = exclude;

    Properties element = names();
    // Property 4 receives the element's operator in fillPostgresMembers().
    add(element, {3, 4, 5, 6, 7, 8}, K::Text);
    made[ExcludeElement_PGSQL] = element;

    Properties rule = names();
    add(rule, {pgrule::TableName, pgrule::Comment, pgrule::Event, pgrule::Condition, pgrule::Command}, K::Text);
    add(rule, {pgrule::DoInstead, pgrule::IsEnabled}, K::Bool);
    add(rule, {pgrule::OID}, K::Int64);
    made[Rule_PGSQL] = rule;
}

std::vector<InfoRow> memberInfoRows(std::uint32_t type)
{
    // A row gives the label, the property number and how its value is read; that last part has to
    // suit the kind the property is stored as. Bare numbers are properties that have no name in
    // the enums above. Types not listed give no rows.
    switch (type) {
    case View_PGSQL:
        return {{"OID", pgview::OID, -1, InfoInt64},
                {"Owner", pgview::Owner, -1, InfoText},
                {"Definition", 5, -1, InfoText},
                {"ACL", pgview::ACL, -1, InfoText},
                {"Comment", pgview::Comment, -1, InfoText}};
    case MaterializedView_PGSQL:
        return {{"OID", pgmview::OID, -1, InfoInt64},
                {"Owner", pgmview::Owner, -1, InfoText},
                {"Tablespace", pgmview::Tablespace, -1, InfoText},
                {"Fill Factor", pgmview::FillFactor, -1, InfoText},
                {"With Data", pgmview::IsWithData, -1, InfoBool},
                {"ACL", pgmview::ACL, -1, InfoText},
                {"Definition", pgmview::Definition, -1, InfoText},
                {"Comment", pgmview::Comment, -1, InfoText}};
    case View_MYSQL:
    case View_MARIADB:
        return {{"Rows", myview::Rows, -1, InfoInt64},
                {"Algorithm", myview::Algorithm, -1, InfoText},
                {"Security", myview::Security, -1, InfoText},
                {"Definer", myview::Definer, -1, InfoText},
                {"Check Option", myview::CheckOption, -1, InfoText},
                {"Updatable", myview::IsUpdatable, -1, InfoBool}};
    case View_MSSQL:
        return {{"Object ID", msview::OID, -1, InfoInt64},
                {"Create Date", msview::CreateTime, -1, InfoText},
                {"Modified Date", msview::ModifyTime, -1, InfoText},
                {"System View", msview::IsSystem, -1, InfoBool},
                {"Encrypted", msview::Encrypted, -1, InfoBool},
                {"Schema Bound", msview::SchemaBound, -1, InfoBool},
                {"Uses Quoted Identifier", msview::UsesQuotedIdentifier, -1, InfoBool},
                {"Uses ANSI Nulls", msview::UsesAnsiNulls, -1, InfoBool},
                {"Has Index", msview::HasIndex, -1, InfoBool},
                {"Indexable", msview::Indexable, -1, InfoBool},
                {"Replicated", msview::Replicated, -1, InfoBool},
                {"Has Replication Filter", msview::HasReplicationFilter, -1, InfoBool},
                {"View Metadata", msview::ViewMetadata, -1, InfoBool},
                {"With Check Option", msview::WithCheckOption, -1, InfoBool},
                {"Comment", msview::Comment, -1, InfoText}};
    case View_SNOWFLAKE:
        return {{"Secure", sfview::IsSecure, -1, InfoBool},
                {"Recursive", sfview::IsRecursive, -1, InfoBool},
                {"Change Tracking", sfview::ChangeTracking, -1, InfoBool},
                {"Owner", sfview::Owner, -1, InfoText},
                {"Owner Role Type", sfview::OwnerRoleType, -1, InfoText},
                {"Created On", sfview::CreatedOn, -1, InfoText},
                {"Comment", sfview::Comment, -1, InfoText}};
    case Trigger_PGSQL:
        return {{"OID", pgtrigger::OID, -1, InfoInt64},
                {"Type", 9, -1, InfoText},
                {"Table", 10, -1, InfoText},
                {"Fires", 11, -1, InfoText},
                {"Events", 27, -1, InfoText},
                {"For Each", 17, -1, InfoText},
                {"Constraint", pgtrigger::IsConstraint, -1, InfoBool},
                {"Deferrable", pgtrigger::IsDeferrable, -1, InfoBool},
                {"Function", 18, -1, InfoText},
                {"Arguments", pgtrigger::Arguments, -1, InfoText},
                {"Comment", pgtrigger::Comment, -1, InfoText}};
    // The same labels sit on different numbers in the two systems: Timing is 9 for MySQL and 4 for
    // MariaDB, so these cases cannot be merged the way the views' are.
    case Trigger_MYSQL: return {{"Timing", 9, -1, InfoText}, {"Events", 7, -1, InfoText}};
    case Trigger_MARIADB: return {{"Timing", 4, -1, InfoText}, {"Events", 5, -1, InfoText}};
    case Trigger_SQLITE:
        return {{"Type", 4, -1, InfoText}, {"Table", 5, -1, InfoText}, {"Fires", 6, -1, InfoText},
                {"Event", 7, -1, InfoText}};
    case Check_PGSQL:
        return {{"Expression", 3, -1, InfoText}, {"No Inherit", 5, -1, InfoBool}, {"Comment", 4, -1, InfoText}};
    case Check_MYSQL:
    case Check_MARIADB:
    case Check_SQLITE: return {{"Expression", 3, -1, InfoText}};
    case Exclude_PGSQL: return {{"Comment", pgexclude::Comment, -1, InfoText}};
    case Rule_PGSQL:
        return {{"OID", pgrule::OID, -1, InfoInt64},
                {"Enabled", pgrule::IsEnabled, -1, InfoBool},
                {"Comment", pgrule::Comment, -1, InfoText}};
    default: return {};
    }
}

PostgresMemberPlan planPostgresMembers(KorObject &table, const drivers::TableInfo &info)
{
    PostgresMemberPlan plan;
    // The constraints are matched first because each one's object is the owner in which its
    // elements are matched next.
    plan.excludes = matchByName(table, PostgresTableExcludes, Exclude_PGSQL, namesOf(info.excludes));
    // Leaves one entry per constraint, in the same order: two constraints with one and three
    // elements give two entries, made from one and three names. excludeElements[e],
    // excludes.elements[e] and info.excludes[e] belong together.
    for (std::size_t e = 0; e < info.excludes.size(); ++e)
        plan.excludeElements.push_back(matchByName(*plan.excludes.elements[e], PostgresExcludeElements,
                                                   ExcludeElement_PGSQL, namesOf(info.excludes[e].elements)));
    plan.rules = matchByName(table, PostgresTableRules, Rule_PGSQL, namesOf(info.rules));
    return plan;
}

Matched planViewRules(KorObject &view, const drivers::ViewInfo &info)
{
    // A view has just this one list to plan, so the match is returned as it is, for
    // fillViewRules() to take.
    return matchByName(view, PostgresViewRules, Rule_PGSQL, namesOf(info.rules));
}

namespace {

// Shared by tables and views; owner is the name of whichever holds the rule.
void fillRule(KorObject &object, const drivers::RuleInfo &rule, const std::string &owner)
{
    using namespace pgrule;
    setAllNames(object, rule.name);
    setText(object, TableName, owner);
    setText(object, pgrule::Comment, rule.comment);
    setText(object, Event, rule.event);
    setBool(object, DoInstead, rule.doInstead);
    setText(object, Condition, rule.condition);
    setText(object, Command, rule.command);
    setBool(object, IsEnabled, rule.enabled);
    setInt64(object, pgrule::OID, rule.oid);
}

} // namespace

void fillPostgresMembers(KorObject &table, const drivers::TableInfo &info, PostgresMemberPlan &plan,
                         ObjectElements &garbage)
{
    // Indexes the plan by the loaded constraints, so info must be the one the plan was made from;
    // a longer list would read past the plan's end.
    for (std::size_t e = 0; e < info.excludes.size(); ++e) {
        using namespace pgexclude;
        const drivers::ExcludeInfo &exclude = info.excludes[e];
        KorObject &object = *plan.excludes.elements[e];
        setAllNames(object, exclude.name);
        // An access method outside the known six is stored as -1.
        setInt(object, Method, methodNumber(exclude.method));
        setText(object, Predicate, exclude.predicate);
        setBool(object, IsDeferrable, exclude.deferrable);
        setBool(object, IsDeferred, exclude.deferred);
        setText(object, pgexclude::Comment, exclude.comment);
        Matched &elements = plan.excludeElements[e];
        for (std::size_t i = 0; i < exclude.elements.size(); ++i) {
            setAllNames(*elements.elements[i], exclude.elements[i].name);
            setText(*elements.elements[i], 4, exclude.elements[i].op);
        }
        // Runs inside the loop, as each constraint has its own element list; elements that are
        // gone join the same garbage as constraints and rules.
        setList(object, PostgresExcludeElements, elements, garbage);
    }
    // The constraints are complete, elements included, by the time the table's list takes them.
    // With no constraints loaded the list becomes empty.
    setList(table, PostgresTableExcludes, plan.excludes, garbage);
    for (std::size_t r = 0; r < info.rules.size(); ++r)
        fillRule(*plan.rules.elements[r], info.rules[r], info.name);
    setList(table, PostgresTableRules, plan.rules, garbage);
}

void fillViewRules(KorObject &view, const drivers::ViewInfo &info, Matched &rules, ObjectElements &garbage)
{
    // rules must come from planViewRules() with this same info, as the two are walked by one
    // index.
    for (std::size_t r = 0; r < info.rules.size(); ++r)
        fillRule(*rules.elements[r], info.rules[r], info.name);
    setList(view, PostgresViewRules, rules, garbage);
}

void fillViewFacts(KorObject &view, const drivers::ViewInfo &info, TCCConnType connType)
{
    const drivers::ViewFacts &facts = info.facts;
    // Has to stand before the plain PostgreSQL branch, which would take materialized views as well
    // and write by the wrong numbers: its Owner, 6, is FillFactor on a materialized view. A system
    // without a branch, such as SQLite, gets nothing written.
    if (connType == ccPGSQL && info.materialized) {
        using namespace pgmview;
        setText(view, Owner, facts.owner);
        setText(view, Tablespace, facts.tablespace);
        setText(view, FillFactor, facts.fillFactor);
        setBool(view, IsWithData, facts.populated);
        setText(view, Definition, info.sql);
        setText(view, pgmview::Comment, facts.comment);
        setUInt(view, pgmview::OID, facts.oid);
        setBool(view, IsSystem, facts.system);
        setText(view, ACL, facts.acl);
    } else if (connType == ccPGSQL) {
        using namespace pgview;
        setText(view, pgview::Comment, facts.comment);
        setText(view, Owner, facts.owner);
        setInt64(view, pgview::OID, facts.oid);
        setBool(view, IsSystem, facts.system);
        setText(view, ACL, facts.acl);
    } else if (connType == ccMYSQL || connType == ccMARIADB) {
        using namespace myview;
        setText(view, Security, facts.security);
        setText(view, Definer, facts.definer);
        setText(view, Algorithm, facts.algorithm);
        setText(view, CheckOption, facts.checkOption);
        setBool(view, IsUpdatable, facts.updatable);
        // A count that did not finish leaves no time: the row count is
        // unknown, not 0.
        setUInt64(view, Rows, facts.rows.value_or(0));
        setText(view, RowsLastUpdate, facts.rows ? facts.rowsCounted : std::string());
    } else if (connType == ccMSSQL) {
        using namespace msview;
        const drivers::SqlServerViewFacts &f = facts.sqlServer;
        setInt64(view, msview::OID, f.objectId);
        setText(view, CreateTime, f.createTime);
        setText(view, ModifyTime, f.modifyTime);
        // Pairs each property with its value so that one loop writes all eleven. A new flag needs
        // an entry here and in the Bool list of addMemberKinds().
        const std::pair<std::int32_t, bool> flags[] = {
            {Encrypted, f.encrypted},         {SchemaBound, f.schemaBound},
            {ViewMetadata, f.viewMetadata},   {WithCheckOption, f.withCheckOption},
            {HasIndex, f.hasIndex},           {HasReplicationFilter, f.replicationFilter},
            {Indexable, f.indexable},         {msview::IsSystem, f.system},
            {Replicated, f.replicated},       {UsesAnsiNulls, f.ansiNulls},
            {UsesQuotedIdentifier, f.quotedIdentifier}};
        for (const auto &[property, value] : flags)
            setBool(view, property, value);
    } else if (connType == ccSNOWFLAKE) {
        using namespace sfview;
        const drivers::SnowflakeViewFacts &f = facts.snowflake;
        setBool(view, IsSecure, f.secure);
        setBool(view, IsRecursive, f.recursive);
        setBool(view, sfview::ChangeTracking, f.changeTracking);
        setText(view, CreatedOn, f.createdOn);
        // The owner comes from the facts shared by the systems, not from the Snowflake part that
        // supplies the other values here.
        setText(view, sfview::Owner, facts.owner);
        setText(view, OwnerRoleType, f.ownerRoleType);
    }
}

void fillTriggerFacts(KorObject &trigger, const drivers::TriggerInfo &info, TCCConnType connType)
{
    // The numbers hold for PostgreSQL triggers alone: 4 is the OID here, but the timing on MariaDB
    // and the type on SQLite, so writing them elsewhere would overwrite other facts.
    if (connType != ccPGSQL)
        return;
    using namespace pgtrigger;
    setUInt(trigger, OID, info.oid);
    setText(trigger, Comment, info.comment);
    setBool(trigger, IsConstraint, info.constraint);
    setBool(trigger, IsDeferrable, info.deferrable);
    setBool(trigger, IsEnabled, info.enabled);
    // Cut out of the statement's text, so a trigger loaded without its SQL gets empty arguments.
    setText(trigger, Arguments, triggerArguments(info.sql));
    setTexts(trigger, UpdateColumns, info.updateColumns);
}

void fillCheckFacts(KorObject &check, const drivers::CheckInfo &info, TCCConnType connType)
{
    // Other systems' checks show just their expression, property 3, which is not written here.
    if (connType != ccPGSQL)
        return;
    // Properties 4 and 5 are the ones memberInfoRows() reads for a PostgreSQL check as "Comment"
    // and "No Inherit".
    setText(check, 4, info.comment);
    setBool(check, 5, info.noInherit);
}

} // namespace korlib::dbtree
