/*
 * Turns the attached handles of a chat into plain text for the AI and into grouped names for
 * display. Each handle is first resolved to a schema and perhaps a relation under the tree's
 * reading lock; the catalogue is then read over a connection, after that lock is let go. What was
 * read is kept per schema for the length of one call, so ten tables of one schema cost one
 * listing. A failed read becomes a sentence in the text, and the remaining handles are still
 * described.
 */
#include "ChatAttachments.h"

#include "KorInterface.h"
#include "drivers/Catalogue.h"
#include "drivers/Driver.h"
#include "store/ObjectKinds.h"
#include "tree/CatalogueSync.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"

#include <algorithm>
#include <map>

namespace korlib::aicenter {

using namespace libkorInterface;

namespace {

// A type without a case here, such as the ccUnknown left when no connection was made, reads as the
// plain word "database".
const char *systemName(TCCConnType type)
{
    switch (type) {
    case ccSQLITE: return "SQLite";
    case ccPGSQL: return "PostgreSQL";
    case ccMYSQL: return "MySQL";
    case ccMARIADB: return "MariaDB";
    case ccORA: return "Oracle";
    case ccMSSQL: return "SQL Server";
    case ccSNOWFLAKE: return "Snowflake";
    case ccDAMENG: return "Dameng";
    default: return "database";
    }
}

// One attached object: the schema it lies in, and the relation's name
// (empty for a whole schema).
struct Target {
    void *schema = nullptr;
    std::string schemaName;
    std::string relation;
};

// Resolves a handle while the reading lock is held and copies the names out, so the caller can
// work on without the lock. Gives nothing for a handle that is no longer live, for an object that
// holds no fields, and for a relation with no schema above it.
std::optional<Target> targetOf(void *handle)
{
    auto lock = reading();
    KorObject *object = dbtree::liveObject(handle);
    if (!object)
        return std::nullopt;
    Target target;
    if (kinds::isSchema(object->type())) {
        target.schema = object;
        target.schemaName = dbtree::textOf(*object, dbtree::SchemaProp::Name);
        return target;
    }
    if (!dbtree::holdsFields(object->type()))
        return std::nullopt;
    target.relation = dbtree::textOf(*object, dbtree::TableProp::Name);
    // The schema need not be the direct parent, so the walk goes up until the nearest one.
    for (KorObject *up = object->parent(); up; up = up->parent()) {
        if (kinds::isSchema(up->type())) {
            target.schema = up;
            target.schemaName = dbtree::textOf(*up, dbtree::SchemaProp::Name);
            return target;
        }
    }
    return std::nullopt;
}

std::string joined(const std::vector<std::string> &items)
{
    std::string text;
    for (const std::string &item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

void describeColumns(std::string &text, const std::vector<drivers::FieldInfo> &fields, bool withTypes)
{
    text += "Columns:\n";
    for (const drivers::FieldInfo &field : fields) {
        text += "  " + field.name;
        if (withTypes && !field.declaredType.empty())
            text += " " + field.declaredType;
        if (withTypes && field.notNull)
            text += " NOT NULL";
        text += "\n";
    }
}

// Appends one table as a block closed by an empty line. The flags drop the types, the primary key
// or the foreign keys, but the column names are written in any case.
void describeTable(std::string &text, const std::string &qualified, const char *system,
                   const drivers::TableInfo &table, const ChatAttachments &flags)
{
    text += "Table " + qualified + " (" + system + ")\n";
    describeColumns(text, table.fields, flags.includesType);
    if (flags.includesPkey) {
        std::vector<const drivers::FieldInfo *> key;
        for (const drivers::FieldInfo &field : table.fields)
            if (field.primaryKeyPosition > 0)
                key.push_back(&field);
        // Key columns go in key order, not column order: with position 2 on "id" and position 1 on
        // "region" the line reads "Primary key: region, id".
        std::sort(key.begin(), key.end(),
                  [](const auto *a, const auto *b) { return a->primaryKeyPosition < b->primaryKeyPosition; });
        std::vector<std::string> names;
        for (const drivers::FieldInfo *field : key)
            names.push_back(field->name);
        // A table without a key says "none", while the foreign key part is left out when there are
        // none.
        text += "Primary key: " + (names.empty() ? std::string("none") : joined(names)) + "\n";
    }
    if (flags.includesFkey && !table.foreignKeys.empty()) {
        text += "Foreign keys:\n";
        for (const drivers::ForeignKeyInfo &key : table.foreignKeys)
            text += "  (" + joined(key.columns) + ") references " + key.referencedTable + " (" +
                    joined(key.referencedColumns) + ")\n";
    }
    text += "\n";
}

void describeView(std::string &text, const std::string &qualified, const char *system, const drivers::ViewInfo &view,
                  const ChatAttachments &flags)
{
    text += std::string(view.materialized ? "Materialized view " : "View ") + qualified + " (" + system + ")\n";
    describeColumns(text, view.fields, flags.includesType);
    text += "\n";
}

// A linear search over a vector keeps the groups in the order of their first use; a sorted map
// would lose that order.
void addTo(AttachmentDescription &description, const std::string &group, const std::string &name)
{
    for (auto &[key, names] : description.groups) {
        if (key == group) {
            names.push_back(name);
            return;
        }
    }
    description.groups.emplace_back(group, std::vector<std::string>{name});
}

} // namespace

AttachmentDescription describeAttachments(const void *, const ChatAttachments &attachments)
{
    AttachmentDescription description;
    std::string body;
    // The schemas' contents, each read once.
    std::map<void *, std::pair<drivers::Status, drivers::SchemaContents>> read;
    std::map<void *, TCCConnType> systems;
    for (void *handle : attachments.objects) {
        const std::optional<Target> target = targetOf(handle);
        if (!target)
            continue;
        // The status is kept beside the contents, so a schema that failed to read is not tried
        // again for its other attached tables.
        auto found = read.find(target->schema);
        if (found == read.end()) {
            drivers::SchemaContents contents;
            // Set from inside the connection callback; it stays ccUnknown when that callback never
            // runs.
            TCCConnType type = ccUnknown;
            const drivers::Status status =
                dbtree::withDatabaseConnection(target->schema, [&](drivers::DriverConnection &connection) {
                    type = connection.connType();
                    return connection.listSchema(target->schemaName, contents);
                });
            systems[target->schema] = type;
            found = read.emplace(target->schema, std::make_pair(status, std::move(contents))).first;
        }
        const drivers::Status &status = found->second.first;
        const drivers::SchemaContents &contents = found->second.second;
        const char *system = systemName(systems[target->schema]);
        // With schema "sales" the table "orders" becomes "sales.orders"; with an empty schema name
        // it stays "orders".
        const std::string prefix = target->schemaName.empty() ? std::string() : target->schemaName + ".";
        if (target->relation.empty()) {
            addTo(description, "Schemas", target->schemaName);
            if (!status) {
                body += "Schema " + target->schemaName + ": its structure could not be read: " + status.message +
                        "\n\n";
                continue;
            }
            // System tables are left out of a whole schema, but one that was attached by itself is
            // still described by the lookup further down.
            for (const drivers::TableInfo &table : contents.tables)
                if (!table.system)
                    describeTable(body, prefix + table.name, system, table, attachments);
            for (const drivers::ViewInfo &view : contents.views)
                describeView(body, prefix + view.name, system, view, attachments);
            continue;
        }
        const std::string qualified = prefix + target->relation;
        // Without the contents a table cannot be told from a view, so the name is listed under
        // "Tables".
        if (!status) {
            addTo(description, "Tables", qualified);
            body += qualified + ": its structure could not be read: " + status.message + "\n\n";
            continue;
        }
        const auto table = std::find_if(contents.tables.begin(), contents.tables.end(),
                                        [&](const drivers::TableInfo &t) { return t.name == target->relation; });
        if (table != contents.tables.end()) {
            addTo(description, "Tables", qualified);
            describeTable(body, qualified, system, *table, attachments);
            continue;
        }
        // What is not among the tables is listed under "Views", also when the name is found in
        // neither list and the text says that it is gone.
        const auto view = std::find_if(contents.views.begin(), contents.views.end(),
                                       [&](const drivers::ViewInfo &v) { return v.name == target->relation; });
        addTo(description, "Views", qualified);
        if (view != contents.views.end())
            describeView(body, qualified, system, *view, attachments);
        else
            body += qualified + ": it no longer exists in the database.\n\n";
    }
    // Windows are only counted, as in "3 attached"; they add nothing to the text for the AI.
    if (!attachments.forms.empty())
        addTo(description, "Windows", std::to_string(attachments.forms.size()) + " attached");
    // The text stays empty when no object was described, and callers test for that before they add
    // it to the instructions.
    if (!body.empty()) {
        while (!body.empty() && body.back() == '\n')
            body.pop_back();
        description.text = "The user attached these database objects; use them when you answer.\n\n" + body;
    }
    return description;
}

} // namespace korlib::aicenter
