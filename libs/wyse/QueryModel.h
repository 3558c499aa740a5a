// The engine's query model: one statement per layer, its clauses, and the
// components every clause is made of. A statement owns everything it holds;
// references between components (a column's parent source, a referenced
// column) are plain pointers into the same statement tree.
#pragma once

#include "WyseAbi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wyse {

// Kinds beyond the ten the interface numbers; qb_getComponentType answers 0
// for them.
enum : std::int32_t {
    KindStatement = 100,
    KindSelectList = 101,
    KindFromExpression = 102,
    KindWhereClause = 103,
    KindLimit = 104,
    KindExtraData = 105,
};

// Whether two names are the same, ASCII case aside.
bool NamesEqual(const std::string &a, const std::string &b);

// Instance IDs of everything a caller may hold on to after it is gone.
std::int32_t NewInstanceID();
void ReleaseInstanceID(std::int32_t id);
bool IsInstanceAlive(std::int32_t id);

struct Component {
    explicit Component(std::int32_t k);
    virtual ~Component();
    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;

    const std::int32_t kind;
    const std::int32_t instanceID;
    // Raised by the engine's selection and focus; drawn by the panes.
    bool selected = false;
};

using ComponentVector = std::vector<Component *>;
using StringVector = std::vector<std::string>;

struct ExtraData : Component {
    ExtraData() : Component(KindExtraData) {}
    std::uint8_t order = OrderDirectionDEFAULT;
};

struct ColumnBase : Component {
    using Component::Component;
    ~ColumnBase() override;
    std::string alias;
    ExtraData *extra = nullptr; // owned
};

struct FieldColumn : ColumnBase {
    FieldColumn() : ColumnBase(QBKindFieldColumn) {}
    Component *parentRef = nullptr;        // a source of the same statement
    StringVector *qualifiers = new StringVector; // owned; schema and object, or the object alone
    Component *referencedColumn = nullptr; // a column of another clause
    bool lostColumn = false;               // the SELECT column it stood for is gone
    bool isWildcard = false;
    std::string fieldName;
    std::string aggregateFunc;
    ~FieldColumn() override { delete qualifiers; }
};

struct AnyExpressionColumn : ColumnBase {
    AnyExpressionColumn() : ColumnBase(QBKindAnyExpressionColumn) {}
    std::string expression;
};

struct Statement;
struct Condition;

struct Join;

struct Source : Component {
    using Component::Component;
    ~Source() override;
    std::string alias;
    // How this item meets the items before it; nil for the first item.
    Join *join = nullptr; // owned
};

struct ObjectSource : Source {
    ObjectSource() : Source(QBKindObjectSource) {}
    ~ObjectSource() override { delete qualifiers; }
    StringVector *qualifiers = new StringVector; // owned; the last item is the schema
    std::string objectName;
    // The identifier candidate it stands for, when known and still there: a
    // reload of the candidates may have freed it.
    Component *liveCandidate() const { return candidate && IsInstanceAlive(candidateID) ? candidate : nullptr; }
    void setCandidate(Component *c)
    {
        candidate = c;
        candidateID = c ? c->instanceID : 0;
    }
    std::string schema() const { return qualifiers->empty() ? std::string() : qualifiers->back(); }

private:
    Component *candidate = nullptr;
    std::int32_t candidateID = 0;
};

struct SubquerySource : Source {
    SubquerySource() : Source(QBKindSubquerySource) {}
    ~SubquerySource() override;
    Statement *statement = nullptr; // owned
    // The derived table's column list, "AS x (c1, c2)": new names for its
    // first columns.
    StringVector columnNames;
};

// The names a subquery source's columns have outside it: its column list
// takes the place of the first names the statement gives.
void RenameByColumnList(const SubquerySource &source, StringVector &names);

struct SourceBracket : Source {
    SourceBracket() : Source(QBKindSourceBracket) {}
    ~SourceBracket() override;
    ComponentVector items; // owned
};

struct AnyExpressionSource : Source {
    AnyExpressionSource() : Source(QBKindAnyExpressionSource) {}
    std::string expression;
};

struct Join : Component {
    Join() : Component(QBKindJoin) {}
    ~Join() override;
    std::string alias;
    std::uint8_t joinType = JoinTypeCOMMA_SEPERATED;
    std::string joinTypeText; // the custom join's own text
    Condition *condition = nullptr; // owned; ON chain, or the USING names
    bool isUsingMode = false;
    Source *right = nullptr; // the item this join brings in
};

struct Condition : Component {
    using Component::Component;
    ~Condition() override;
    std::int32_t logicRelation = LogicRelationNone;
    bool isNegated = false;
    Condition *next = nullptr; // owned
};

// A custom condition, or a value made of elements (columns, most often).
struct Expression : Condition {
    Expression() : Condition(QBKindExpression) {}
    ~Expression() override;
    ComponentVector *elements = new ComponentVector; // owned, and its items
};

struct CompareCondition : Condition {
    CompareCondition() : Condition(QBKindCompareCondition) {}
    ~CompareCondition() override;
    Component *left = nullptr;  // owned
    Component *right = nullptr; // owned
    std::int32_t op = CompareOpEqual;
    std::string customOp; // the operator's text when op is -1
};

struct ConditionBracket : Condition {
    ConditionBracket() : Condition(QBKindConditionBracket) {}
    ~ConditionBracket() override;
    Condition *first = nullptr; // owned
};

struct SelectList : Component {
    SelectList() : Component(KindSelectList) {}
    ~SelectList() override;
    std::string option;          // "DISTINCT" or empty
    ComponentVector *columns = new ComponentVector; // owned, and its items
};

struct FromExpression : Component {
    FromExpression() : Component(KindFromExpression) {}
    ~FromExpression() override;
    ComponentVector *items = new ComponentVector; // owned, and its items
};

struct WhereClause : Component {
    WhereClause() : Component(KindWhereClause) {}
    ~WhereClause() override;
    Condition *first = nullptr; // owned
};

struct Limit : Component {
    Limit() : Component(KindLimit) {}
    std::int32_t offset = -1;
    std::int32_t count = -1;
    // T-SQL's TOP beyond a plain row count: a count that is no whole number
    // (an expression in brackets, or a share such as 12.5 for PERCENT), kept
    // as its text without the brackets; the count is -1 then. PERCENT and
    // WITH TIES can only be written with TOP.
    std::string countExpression;
    bool percent = false;
    bool withTies = false;
    // Whether the limit can only be written as TOP.
    bool needsTop() const { return percent || withTies || !countExpression.empty(); }
};

struct Statement : Component {
    Statement() : Component(KindStatement) {}
    ~Statement() override;
    SelectList selectList;
    FromExpression from;
    WhereClause where;
    ComponentVector *groupBy = new ComponentVector; // owned, and its items
    WhereClause having;
    ComponentVector *orderBy = new ComponentVector; // owned, and its items
    Limit limit;
};

void FreeComponents(ComponentVector &items);
// Empties every clause of the statement.
void ResetStatement(Statement &statement);

// Every source of a FROM list, depth first (brackets opened).
void CollectSources(const ComponentVector &items, ComponentVector &out);
// Whether a SELECT column's alias is a name of its own: any alias but that
// of a plain field under the field's own name.
bool AliasRenames(const Component *column);

// Where a field column stands in its statement: Condition is a WHERE or
// join condition.
enum class ColumnPlace { Select, GroupBy, OrderBy, Condition, Having, UsingName };
// Every field column of the statement's own clauses (not those of its
// subqueries): the column lists, the WHERE and HAVING conditions and the
// join conditions.
void ForEachFieldColumn(Statement &statement, const std::function<void(FieldColumn &, ColumnPlace)> &visit);
// Every expression of the same clauses that is held as its text.
void ForEachExpressionText(Statement &statement,
                           const std::function<void(AnyExpressionColumn &, ColumnPlace)> &visit);

// Columns of the statement that name the source keep their names but no
// longer point at it: it is about to go.
void ForgetSource(Statement &statement, const Component *source);

// The SELECT columns with their aliases, taken before the SELECT list is
// edited.
using SelectAliases = std::vector<std::pair<const Component *, std::string>>;
SelectAliases TakeSelectAliases(const Statement &statement);
// After an edit of the SELECT list: a GROUP BY or ORDER BY item that stood
// for a column no longer in the list stands for the column that carries its
// alias now (a replaced column keeps its alias), or, when none does, has lost
// its column: it is reported invalid and left out of the written SQL, where
// its name would name nothing, until the user mends or removes it.
void FollowSelectColumns(Statement &statement, const SelectAliases &before);
// The subquery statements directly inside a statement (FROM, and values).
void CollectSubqueries(Statement *statement, std::vector<Statement *> &out);

} // namespace wyse
