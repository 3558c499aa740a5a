// What the catalogue of a server says of a schema's views, materialized
// views and table members beyond their names: the view's owner, access
// list, algorithm and security, a trigger's object id, comment and flags, a
// check's comment, and PostgreSQL's exclusion constraints and rules with
// their elements. Each kind's typed properties and information rows are
// described here, and the objects filled from a listing.
//
// The fill routines run while the caller holds the store's lock
// exclusively; the plan routines before it, as matchByName wants.
#pragma once

#include "KorInterface.h"
#include "TreeObjects.h"
#include "drivers/Catalogue.h"
#include "store/ObjectKinds.h"

#include <cstdint>
#include <map>
#include <vector>

namespace korlib::dbtree {

// The lists of a PostgreSQL table and view that hold its members.
inline constexpr std::int32_t PostgresTableExcludes = 21;
inline constexpr std::int32_t PostgresTableRules = 24;
inline constexpr std::int32_t PostgresViewRules = 9;
inline constexpr std::int32_t PostgresExcludeElements = 3;

// Adds or completes the kinds of views, materialized views and members of
// the server systems the tree lists.
void addMemberKinds(std::map<std::uint32_t, std::vector<PropertyDefinition>> &made);
// The information rows of a view, materialized view or member type; none
// for any other type.
std::vector<InfoRow> memberInfoRows(std::uint32_t type);

// PostgreSQL's members of one table: its exclusion constraints with their
// elements, and its rules.
struct PostgresMemberPlan {
    Matched excludes;
    std::vector<Matched> excludeElements;
    Matched rules;
};
PostgresMemberPlan planPostgresMembers(KorObject &table, const drivers::TableInfo &info);
Matched planViewRules(KorObject &view, const drivers::ViewInfo &info);
// Fills the members and sets the owner's lists; what left them goes to
// garbage.
void fillPostgresMembers(KorObject &table, const drivers::TableInfo &info, PostgresMemberPlan &plan,
                         ObjectElements &garbage);
void fillViewRules(KorObject &view, const drivers::ViewInfo &info, Matched &rules, ObjectElements &garbage);

void fillViewFacts(KorObject &view, const drivers::ViewInfo &info, libkorInterface::TCCConnType connType);
void fillTriggerFacts(KorObject &trigger, const drivers::TriggerInfo &info, libkorInterface::TCCConnType connType);
void fillCheckFacts(KorObject &check, const drivers::CheckInfo &info, libkorInterface::TCCConnType connType);

} // namespace korlib::dbtree
