// Types shared by the program and libwyse, the query-builder engine: the
// enumerations, the records that its get and set entries exchange, and the
// procedure types of its callbacks.
//
// Conventions of every entry (WyseEntries.inc):
// - Handles (engines, statements, components, vectors, candidates, layouts,
//   formatters, ranges, maps, drawers) are opaque pointers.
// - Texts are zero-terminated UTF-8. A text an entry hands out is freed with
//   qb_freeString, except the ones named otherwise in the list (the query
//   text of qb_obtainQuery, join keywords and string-vector items). A text in
//   a record filled by a get entry stays the component's and lives until the
//   component changes; a set entry copies every text it is given.
// - Booleans are one byte (ZBool).
// - Function objects (modifiers, predicates) and procedure objects (the
//   answer of qb_callIfInstanceAlive) are the program's own: the engine runs
//   them only through the invokers registered with qb_setGlobalCallbacks.
#pragma once

#include "ZAbi.h"

#include <cstdint>

extern "C" {

// ---------------------------------------------------------------- numbers

enum TIdentifierType : std::uint8_t {
    IdentifierTypeUNDEF = 0,
    IdentifierTypeSCHEMA = 1,
    IdentifierTypeTABLE = 2,
    IdentifierTypeVIEW = 3,
    IdentifierTypeMATERIALIZED_VIEW = 4,
    IdentifierTypeSUBQUERY = 5,
    IdentifierTypeFIELD = 6,
};

enum TJoinType : std::uint8_t {
    JoinTypeUNDEF = 0,
    JoinTypeCOMMA_SEPERATED = 1,
    JoinTypeINNER_JOIN = 2,
    JoinTypeLEFT_JOIN = 3,
    JoinTypeRIGHT_JOIN = 4,
    JoinTypeCROSS_JOIN = 5,
    JoinTypeFULL_OUTER_JOIN = 6,
};

enum TOrderDirection : std::uint8_t {
    OrderDirectionDEFAULT = 0,
    OrderDirectionASC = 1,
    OrderDirectionDESC = 2,
};

// The compare operator of a compare condition; -1 is a free-text operator.
enum : std::int32_t {
    CompareOpCustom = -1,
    CompareOpEqual = 0,
    CompareOpNotEqual = 1,
    CompareOpLess = 2,
    CompareOpLessOrEqual = 3,
    CompareOpGreater = 4,
    CompareOpGreaterOrEqual = 5,
    CompareOpLike = 6,
    CompareOpNotLike = 7,
    CompareOpContains = 8,
    CompareOpNotContains = 9,
    CompareOpBeginsWith = 10,
    CompareOpNotBeginsWith = 11,
    CompareOpEndsWith = 12,
    CompareOpNotEndsWith = 13,
    CompareOpIsNull = 14,
    CompareOpIsNotNull = 15,
    CompareOpIsEmpty = 16,
    CompareOpIsNotEmpty = 17,
    CompareOpBetween = 18,
    CompareOpNotBetween = 19,
    CompareOpInList = 20,
    CompareOpNotInList = 21,
    CompareOpCount = 22,
};

// Why a component is invalid; -1 none.
enum : std::int32_t {
    InvalidReasonNone = -1,
    InvalidReasonColumnAliasMissing = 0,
    InvalidReasonIdentifierAliasMissing = 1,
    InvalidReasonParentMissing = 2,
    InvalidReasonColumnMissing = 3,
    InvalidReasonSubqueryAliasMissingRef = 4,
    InvalidReasonSubqueryWithoutAlias = 5,
    InvalidReasonEmptyCondition = 6,
    InvalidReasonEmptyJoinType = 7,
};

// The relation of a condition to the one before it.
enum : std::int32_t { LogicRelationNone = -1, LogicRelationOR = 0, LogicRelationAND = 1 };

// Component kinds, as qb_getComponentType answers.
enum : std::int32_t {
    QBKindNone = 0,
    QBKindFieldColumn = 1,
    QBKindAnyExpressionColumn = 2,
    QBKindObjectSource = 3,
    QBKindJoin = 4,
    QBKindSubquerySource = 5,
    QBKindSourceBracket = 6,
    QBKindAnyExpressionSource = 7,
    QBKindExpression = 8,
    QBKindCompareCondition = 9,
    QBKindConditionBracket = 10,
};

// Clause numbers of the editing entries and of element-modified sets.
enum : std::int32_t {
    QBClauseSELECT = 0,
    QBClauseFROM = 1,
    QBClauseWHERE = 2,
    QBClauseGROUPBY = 3,
    QBClauseHAVING = 4,
    QBClauseORDERBY = 5,
    QBClauseLIMIT = 6,
};

// Database types: the core library's connection-type numbers; 0 any other.
enum : std::int32_t {
    QBDatabaseOther = 0,
    QBDatabaseMySQL = 1,
    QBDatabasePostgreSQL = 2,
    QBDatabaseOracle = 3,
    QBDatabaseSQLite = 4,
    QBDatabaseSQLServer = 5,
    QBDatabaseMariaDB = 6,
    QBDatabaseMongoDB = 8,
    QBDatabaseSnowflake = 12,
    QBDatabaseDameng = 13,
};

// Element codes of qb_findComponentRange: the whole component, a join's
// keyword, a join's ON or USING part, a compare condition's operator.
enum : std::int32_t {
    QBElementWhole = 0,
    QBElementJoinKeyword = 10000,
    QBElementJoinCondition = 10003,
    QBElementCompareOperator = 11000,
};

// ---------------------------------------------------------------- records

struct TQBSQLAbstractColumnComponent {
    const char *definedAlias;
    void *extraDataHandle;
};

struct TQBSQLAbstractSourceComponent {
    const char *alias;
};

struct TQBSQLJoinSourceNodeComponent {
    const char *alias;
    std::uint8_t joinType; // TJoinType
    const char *joinTypeStr;
    void *joinCondition;
    ZBool isUsingMode;
};

struct TQBSQLAbstractConditionComponent {
    std::int32_t logicRelationToPrevNode;
    ZBool isNegated;
    void *nextNode;
};

struct TQBVFMenuParamContext {
    void *clickedObject;
    void *selectedObjects;
};

struct TQBSQLFieldColumnComponent {
    const char *definedAlias;
    void *extraData;
    void *parentRef;
    void *qualifiers; // string vector
    void *referencedColumn;
    ZBool isWildcard;
    const char *fieldName;
    const char *aggregateFunc;
};

struct TQBSQLAnyExpressionColumnComponent {
    const char *definedAlias;
    void *extraDataHandle;
    const char *expression;
};

struct TQBSQLAnyExpressionSourceComponent {
    const char *alias;
    const char *expression;
};

struct TQBSQLObjectSourceComponent {
    const char *alias;
    void *qualifiers; // string vector, last item the schema
    const char *objectName;
};

struct TQBSQLSubquerySourceComponent {
    const char *alias;
    void *statement;
};

struct TQBSQLCompareConditionComponent {
    std::int32_t logicRelationToPrevNode;
    ZBool isNegated;
    void *nextNode;
    void *leftValue;
    void *rightValue;
    std::int32_t compareOp;
};

struct TQBSQLConditionBracketComponent {
    std::int32_t logicRelationToPrevNode;
    ZBool isNegated;
    void *nextNode;
    void *firstCondition;
};

struct TQBSQLExpressionComponent {
    std::int32_t logicRelationToPrevNode;
    ZBool isNegated;
    void *nextNode;
    void *elements; // component vector
};

struct TQBSQLOrderExtraInfo {
    std::uint8_t order; // TOrderDirection
};

// A negative value means not set.
struct TQBSQLLimitInfo {
    std::int32_t offset;
    std::int32_t limit;
};

struct TQBSQLSelectColumnExpressionInfo {
    const char *selectOption; // options separated by line feeds ("DISTINCT")
    void *columns;            // component vector
};

struct TQBIdentifierCandidateInfo {
    void *parent;
    const char *name;
    std::int32_t identifierType; // TIdentifierType
    void *reference;
    void *children; // candidate vector
};

struct TQBLayoutItemInfo {
    void *component;
    std::int32_t indentLevel;
    void *partnerItem;
    ZBool isPlaceholder;
    ZBool showAddButtons;
};

struct TQBFieldReferenceInfo {
    void *source; // a source component or an object identifier
    const char *fieldName;
};

struct TQBObjectIdentifierInfo {
    const char *schemaName;
    const char *objectName;
};

struct TQBStatementInfo {
    void *selectList;
    void *fromExpression;
    void *whereClause;
    void *groupByItems; // component vector
    void *havingRoot;
    void *orderByItems; // component vector
    void *limit;
};

struct TQBWhereClauseInfo {
    void *firstCondition;
};

struct TQBFromExpressionInfo {
    void *root; // component vector of the FROM items in order
};

struct TQBFromItemJoinInfo {
    void *join;
};

// The question qb_findFromItem and qb_collectFromItemPath ask of each FROM
// item, depth first: brackets before the items they hold.
struct TQBFromItemPredicate {
    ZBool (*accepts)(void *context, void *fromItem);
    void *context;
};

// ---------------------------------------------------------------- callbacks

// Process-wide (qb_setGlobalCallbacks, in this order).
using TQBThreadOperationCallback = void (*)(void *operation);
using TQBMainThreadOperationCallback = void (*)(void *operation);
// The formatted text stays the program's; the engine copies it before the
// next call.
using TQBFormatIdentifierCallback = void (*)(const char *identifier, std::int32_t databaseType,
                                             std::int32_t serverVersion, const char **result);
using TQBIsDarkThemeCallback = ZBool (*)();
using TQBShowErrorCallback = void (*)(void *unused, const char *message);
using TQBInvokeFunctionCallback = ZBool (*)(void *functionObject, void *argument);
using TQBInvokeProcedureCallback = void (*)(void *procedureObject, ZBool argument);

// Engine events (qb_setEngineEventCallbacks, in this order); context is the
// engine's owner given to qb_createEngine.
using TQBDatabaseTypeChangedEvent = void (*)(void *context, std::int32_t databaseType);
using TQBCurrentSchemaChangedEvent = void (*)(void *context, const char *schema);
using TQBCandidateChildrenEvent = void (*)(void *context, void *candidate);
using TQBElementModifiedEvent = void (*)(void *context, void *sender, void *elementSet, std::int32_t layer);
using TQBLayerChangedEvent = void (*)(void *context, void *poppedLayer);
using TQBComponentIdentifierUpdatedEvent = void (*)(void *context, void *component);
using TQBComponentFocusChangedEvent = void (*)(void *context, void *component, ZBool focused);

using TQBParseCompletion = void (*)(void *context, ZBool success, std::int32_t offset, std::int32_t length);
using TQBSubqueryFieldsCallback = void (*)(std::int32_t instanceID, void *uiHandle, void *subqueryComponent,
                                           void *fieldNames);
using TQBCandidateProvider = void (*)(void *holder, ZBool showSystemItems, void *providerContext,
                                      void *parentCandidate);
using TQBRelationProvider = void *(*)(void *holder, void *newSource, void *sourceList);
using TQBImageResourceLoader = std::int64_t (*)(const char *resourceID, void **data);

// The diagram drawer's requests to the pane that owns it, in the order of
// the table qb_drawerSetCallbacks takes; the first argument is the UI handle
// given to qb_createDiagramDrawer. Join-line pairs (removeJoins) are a
// component vector of (join, compare condition or nil) pairs. A field-parent
// map is the drawer's own: it carries the boxes a condition's fields may
// belong to, and qb_fillJoinConditionFieldParents fills it. The item-side
// vectors are component vectors.
enum : std::int32_t {
    QBDrawerChangeHintVisibility = 0,
    QBDrawerRemoveComponents,
    QBDrawerFindJoinDisplayInfo,
    QBDrawerEditComponentAlias,
    QBDrawerJumpIntoSubquery,
    QBDrawerStringifySubquery,
    QBDrawerEditSubquery,
    QBDrawerChangeFieldSelection,
    QBDrawerAddWhereComparison,
    QBDrawerAddGroupByField,
    QBDrawerAddOrderByField,
    QBDrawerRefreshItemFields,
    QBDrawerFindJoinFieldParents,
    QBDrawerMakeJoinLink,
    QBDrawerEditJoin,
    QBDrawerRemoveJoins,
    QBDrawerCheckItemSides,
    QBDrawerChangeObjectSelection,
    QBDrawerCallbackCount
};
using TQBDrawerHintVisibility = void (*)(void *ui, ZBool visible);
using TQBDrawerComponents = void (*)(void *ui, void *componentVector);
using TQBDrawerJoinDisplayInfo = void (*)(void *ui, void *join, void **leftItem, void **rightItem, void *warnings);
using TQBDrawerEditRect = void (*)(void *ui, void *component, std::int32_t x, std::int32_t y, std::int32_t w,
                                   std::int32_t h);
using TQBDrawerComponent = void (*)(void *ui, void *component);
using TQBDrawerStringify = char *(*)(void *ui, void *component);
using TQBDrawerFieldSelection = void (*)(void *ui, void *component, const char *field, ZBool selected);
using TQBDrawerFieldNumber = void (*)(void *ui, void *component, const char *field, std::int32_t number);
using TQBDrawerField = void (*)(void *ui, void *component, const char *field);
using TQBDrawerJoinFieldParents = void (*)(void *ui, void *join, void *fieldParentMap);
using TQBDrawerJoinLink = void (*)(void *ui, void *fromItem, const char *fromField, void *toItem, const char *toField);
using TQBDrawerEditJoin = void (*)(void *ui, void *join, void *compareCondition, std::int32_t x, std::int32_t y,
                                   ZBool inDetail);
using TQBDrawerItemSides = void (*)(void *ui, void *join, void *items, void *leftItems, void *rightItems);
using TQBDrawerObjectSelection = void (*)(void *ui, void *component, ZBool selected);

} // extern "C"
