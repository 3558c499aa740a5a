#include "ColumnOwners.h"

#include "Engine.h"

#include <algorithm>

namespace wyse {

namespace {

// The name a SELECT column gives its output: the alias, else the field's
// name; empty for an expression without alias and for "*".
std::string outputName(const Component *c)
{
    const auto *column = static_cast<const ColumnBase *>(c);
    if (!column->alias.empty())
        return column->alias;
    if (c->kind == QBKindFieldColumn && !static_cast<const FieldColumn *>(c)->isWildcard)
        return static_cast<const FieldColumn *>(c)->fieldName;
    return {};
}

} // namespace

bool SourceLacksColumn(const Component *source, const std::string &field)
{
    if (source->kind == QBKindObjectSource) {
        auto *candidate = static_cast<Candidate *>(static_cast<const ObjectSource *>(source)->liveCandidate());
        if (!candidate || !candidate->childrenLoaded)
            return false;
        return std::none_of(candidate->children.begin(), candidate->children.end(), [&](Component *child) {
            return NamesEqual(static_cast<Candidate *>(child)->name, field);
        });
    }
    if (source->kind == QBKindSubquerySource) {
        const auto *subquery = static_cast<const SubquerySource *>(source);
        const Statement *inner = subquery->statement;
        if (!inner)
            return false;
        const StringVector &renamed = subquery->columnNames;
        if (std::any_of(renamed.begin(), renamed.end(), [&](const std::string &n) { return NamesEqual(n, field); }))
            return false;
        const ComponentVector &columns = *inner->selectList.columns;
        for (std::size_t i = std::min(renamed.size(), columns.size()); i < columns.size(); ++i) {
            const Component *c = columns[i];
            const std::string name = outputName(c);
            if (name.empty() || NamesEqual(name, field))
                return false;
        }
        return true;
    }
    return false;
}

bool SourceHasColumn(const Component *source, const std::string &field)
{
    if (source->kind == QBKindObjectSource) {
        auto *candidate = static_cast<Candidate *>(static_cast<const ObjectSource *>(source)->liveCandidate());
        return candidate && candidate->childrenLoaded &&
               std::any_of(candidate->children.begin(), candidate->children.end(), [&](Component *child) {
                   return NamesEqual(static_cast<Candidate *>(child)->name, field);
               });
    }
    if (source->kind == QBKindSubquerySource) {
        const auto *subquery = static_cast<const SubquerySource *>(source);
        const StringVector &renamed = subquery->columnNames;
        if (std::any_of(renamed.begin(), renamed.end(), [&](const std::string &n) { return NamesEqual(n, field); }))
            return true;
        if (!subquery->statement)
            return false;
        const ComponentVector &columns = *subquery->statement->selectList.columns;
        for (std::size_t i = std::min(renamed.size(), columns.size()); i < columns.size(); ++i)
            if (NamesEqual(outputName(columns[i]), field))
                return true;
    }
    return false;
}

bool QualifyBeforeNewSource(Statement &statement)
{
    bool qualified = false;
    ComponentVector all;
    CollectSources(*statement.from.items, all);
    ComponentVector owners;
    // A subquery without alias cannot qualify anything.
    for (Component *c : all)
        if (c->kind == QBKindObjectSource ||
            (c->kind == QBKindSubquerySource && !static_cast<Source *>(c)->alias.empty()))
            owners.push_back(c);
    if (owners.empty())
        return false;
    auto isSelectAlias = [&](const std::string &name) {
        const ComponentVector &select = *statement.selectList.columns;
        return std::any_of(select.begin(), select.end(), [&](const Component *c) {
            return AliasRenames(c) && NamesEqual(static_cast<const ColumnBase *>(c)->alias, name);
        });
    };
    ForEachFieldColumn(statement, [&](FieldColumn &column, ColumnPlace place) {
        if (place == ColumnPlace::UsingName || column.parentRef || !column.qualifiers->empty() || column.isWildcard ||
            column.referencedColumn || column.lostColumn || column.fieldName.empty())
            return;
        if ((place == ColumnPlace::GroupBy || place == ColumnPlace::OrderBy) && isSelectAlias(column.fieldName))
            return;
        Component *owner = nullptr;
        if (owners.size() == 1) {
            if (!SourceLacksColumn(owners.front(), column.fieldName))
                owner = owners.front();
        } else {
            for (Component *source : owners)
                if (SourceHasColumn(source, column.fieldName)) {
                    if (owner)
                        return; // already ambiguous: the user's to settle
                    owner = source;
                }
        }
        column.parentRef = owner;
        qualified = qualified || owner;
    });
    return qualified;
}

} // namespace wyse
