/*
 * Sits between the query builder's interface and the engine: it turns engine values into display
 * texts and image names, copies engine records into Qt types, and makes engine components out of
 * typed text. Typed text is judged by wrapping it in a small SELECT, parsing that, and checking
 * that the resulting statement has exactly the expected shape. Strings cross the border as UTF-8,
 * and those the engine hands over are freed once decoded. A parsed statement is freed here unless
 * it is returned or placed in a source. Most functions call engine entries directly, so libwyse
 * must be loaded first.
 */
#include "libwyseRoutines.h"

#include "CodePage.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "SqlScanner.h"
#include "libwyseDLL.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

namespace {

QByteArray utf8(const QString &text) { return EncodeToCodePage(text, CodePageUTF8); }

// For text that still belongs to the engine, such as the fields of its records: it is decoded but
// not freed. Null gives an empty string.
QString fromEngine(const char *text) { return DecodeFromCodePage(QByteArray(text ? text : ""), CodePageUTF8); }

// An engine string handed over to the caller: decoded, then freed.
QString takeEngineString(char *text)
{
    // Decoding must come before the free, since the result is an own copy of text that is gone
    // afterwards.
    const QString result = fromEngine(text);
    if (text)
        wyse::qb_freeString(text);
    return result;
}

// The name and the base image name of a join type; the functions below add suffixes to the image
// name for its variants.
struct JoinTypeTexts {
    const char *name;
    const char *image;
};

const JoinTypeTexts *joinTypeTexts(qint32 joinType)
{
    // Indexed by the join type's value, so the rows must keep the order of the enumeration. The
    // first row has no name: ObtainJoinTypeName returns the translated custom text for it and must
    // not read the null.
    static const JoinTypeTexts texts[] = {
        {nullptr, "EDIT_JOIN_CUSTOM"},          {"Comma Seperated", "EDIT_JOIN_COMMA"},
        {"INNER JOIN", "EDIT_JOIN_INNER"},       {"LEFT JOIN", "EDIT_JOIN_LEFT"},
        {"RIGHT JOIN", "EDIT_JOIN_RIGHT"},       {"CROSS JOIN", "EDIT_JOIN_CROSS"},
        {"FULL OUTER JOIN", "EDIT_JOIN_FULL_OUTER"},
    };
    // A value outside the table gives null, which the callers turn into an empty text.
    return joinType >= 0 && joinType <= JoinTypeFULL_OUTER_JOIN ? &texts[joinType] : nullptr;
}

} // namespace

int ObtainObjectImageIndex(qint32 identifierType)
{
    switch (identifierType) {
    case IdentifierTypeTABLE:
        return 455;
    case IdentifierTypeVIEW:
        return 503;
    case IdentifierTypeMATERIALIZED_VIEW:
        return 268;
    // The other identifier types, such as schemas and fields, have no image here.
    default:
        return -1;
    }
}

QString ObtainLogicRelationText(qint32 relation)
{
    switch (relation) {
    case LogicRelationOR:
        return Localization::rsFilterOr;
    case LogicRelationAND:
        return Localization::rsFilterAnd;
    default:
        return {};
    }
}

QString ObtainCompareOpText(qint32 op)
{
    // Two tables cover the operators: symbols is indexed by the operator itself, words by its
    // distance from CompareOpLike. CompareOpGreaterOrEqual picks ">=", and CompareOpLike picks
    // words[0]. A new operator has to go into the table at the place its value demands.
    static const char *const symbols[] = {"=", "<>", "<", "<=", ">", ">="};
    // Holds pointers to the localized strings, not copies, so each call returns the text as it is
    // at that time.
    static const QString *const words[] = {&Localization::rsIsLike,     &Localization::rsIsNotLike,    &Localization::rsContains,   &Localization::rsDoesNotContain,
                                        &Localization::rsBeginWith,  &Localization::rsDoesNotBeginWith, &Localization::rsEndWith, &Localization::rsDoesNotEndWith,
                                        &Localization::rsIsNull,     &Localization::rsIsNotNull,    &Localization::rsIsEmpty,   &Localization::rsIsNotEmpty,
                                        &Localization::rsIsBetween,  &Localization::rsIsNotBetween, &Localization::rsIsInList, &Localization::rsIsNotInList};
    // The custom operator lies outside both ranges below and is shown in square brackets to set it
    // apart from the real operators.
    if (op == CompareOpCustom)
        return QStringLiteral("[") + Localization::rsFilterCustom + QStringLiteral("]");
    if (op >= CompareOpEqual && op <= CompareOpGreaterOrEqual)
        return QString::fromLatin1(symbols[op]);
    if (op >= CompareOpLike && op <= CompareOpNotInList)
        return *words[op - CompareOpLike];
    return {};
}

void FillCompareOpList(QList<qint32> &list)
{
    list.clear();
    // Relies on the operators being numbered without gaps from CompareOpEqual to
    // CompareOpNotInList. The custom one is not in that range and is added last.
    for (qint32 op = CompareOpEqual; op <= CompareOpNotInList; ++op)
        list.append(op);
    list.append(CompareOpCustom);
}

QString ObtainOrderDirectionText(qint32 direction)
{
    switch (direction) {
    case OrderDirectionASC:
        return Localization::rsDSDAscending;
    case OrderDirectionDESC:
        return Localization::rsDSDDescending;
    default:
        return {};
    }
}

QString ObtainInvalidReasonText(qint32 reason)
{
    // Indexed by the reason's value, so the order must follow the enumeration; the range check
    // below has to come before the access.
    static const QString *const texts[] = {&Localization::rsReferencedColumnAliasDoesNotExist,
                                        &Localization::rsReferencedIdentifierAliasDoesNotExist,
                                        &Localization::rsParentDoesNotExist,
                                        &Localization::rsColumnDoesNotExistInReferencedIdentifier,
                                        &Localization::rsReferencedSubqueryHasNoAlias,
                                        &Localization::rsSubqueryMustHaveAlias,
                                        &Localization::rsConditionIsEmpty,
                                        &Localization::rsJoinTypeIsEmpty};
    if (reason < InvalidReasonColumnAliasMissing || reason > InvalidReasonEmptyJoinType)
        return {};
    return *texts[reason];
}

QString ObtainInvalidReasonSummary(void *invalidReasonMap)
{
    if (!invalidReasonMap || !LibwyseUsable())
        return {};
    // Counts how often each reason occurs. A missing key starts at 0, and QMap keeps its keys
    // sorted, so the lines come in the order of the reasons: the reasons 6, 0 and 6 give one line
    // with 1 for reason 0, then one with 2 for reason 6.
    QMap<qint32, int> counts;
    const qint32 count = wyse::qb_getInvalidReasonMapCount(invalidReasonMap);
    for (qint32 i = 0; i < count; ++i)
        ++counts[wyse::qb_getInvalidReasonAt(invalidReasonMap, i)];
    QStringList lines;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        lines << QString::number(it.value()) + QLatin1Char(' ') + ObtainInvalidReasonText(it.key());
    return lines.join(QStringLiteral("\r\n"));
}

QString ObtainJoinTypeName(qint32 joinType)
{
    const JoinTypeTexts *texts = joinTypeTexts(joinType);
    if (!texts)
        return {};
    // Only the custom join's name is translated; the others are SQL.
    return joinType == JoinTypeUNDEF ? Localization::rsFilterCustom : QString::fromLatin1(texts->name);
}

QString ObtainJoinTypeImageName(qint32 joinType)
{
    const JoinTypeTexts *texts = joinTypeTexts(joinType);
    return texts ? QString::fromLatin1(texts->image) : QString();
}

QString ObtainJoinTypeImageName16(qint32 joinType)
{
    const JoinTypeTexts *texts = joinTypeTexts(joinType);
    // An inner join gives "EDIT_JOIN_INNER_16"; an unknown type gives an empty name, not a bare
    // suffix.
    return texts ? QString::fromLatin1(texts->image) + QStringLiteral("_16") : QString();
}

bool WriteJoinType(void *join, quint8 joinType, const QByteArray &customJoinText)
{
    TQBSQLJoinSourceNodeComponent record{};
    // The record is read first and written back whole, so that the join's other values survive the
    // change of these two.
    wyse::qb_getJoinInfo(join, &record);
    record.joinType = joinType;
    // Points into the caller's array, which therefore has to stay alive until qb_setJoinInfo
    // returns.
    record.joinTypeStr = customJoinText.constData();
    wyse::qb_setJoinInfo(join, &record);
    return true;
}

qint32 FindLayoutRowOf(void *layout, void *component)
{
    const qint32 count = wyse::qb_getLayoutItemCount(layout);
    for (qint32 i = 0; i < count; ++i) {
        TQBLayoutItemInfo info{};
        wyse::qb_getLayoutItemInfo(wyse::qb_getLayoutItem(layout, i), &info);
        // Rows are matched by the component's address, not by its content, so two equal components
        // remain distinct. Without a match the result is -1.
        if (info.component == component)
            return i;
    }
    return -1;
}

QString ObtainJoinTypeArrowImageName(qint32 joinType)
{
    const JoinTypeTexts *texts = joinTypeTexts(joinType);
    return texts ? QString::fromLatin1(texts->image) + QStringLiteral("_ARROW") : QString();
}

QString ObtainJoinTypeDescription(qint32 joinType)
{
    // In the order of the join types, with the custom join first; the range check below guards the
    // access.
    static const QString *const texts[] = {
        &Localization::rsFilterCustom,
        &Localization::rsSelectEveryRecordFromTableBeforeCommaCrossin,
        &Localization::rsSelectAllRecordsFromTableLAndTableRWhereTheJ,
        &Localization::rsSelectAllRecordsFromTableLAlongWithRecordsFr,
        &Localization::rsSelectAllRecordsFromTableRAlongWithRecordsFr,
        &Localization::rsSelectEveryRecordFromTableLCrossingWithAllTh,
        &Localization::rsSelectAllRecordsFromTableLAndTableRRegardles,
    };
    if (joinType < JoinTypeUNDEF || joinType > JoinTypeFULL_OUTER_JOIN)
        return {};
    return *texts[joinType];
}

TQBIdentifierInfo ObtainIdentifierInfo(void *source)
{
    TQBIdentifierInfo info;
    // Set before the check, so the caller gets its reference back even when nothing else can be
    // read.
    info.IdentifierRef = source;
    if (!source || !LibwyseUsable())
        return info;
    TQBSQLObjectSourceComponent record{};
    wyse::qb_getObjectSourceInfo(source, &record);
    info.IdentifierName = fromEngine(record.objectName);
    info.IdentifierAlias = fromEngine(record.alias);
    // The last qualifier is taken as the schema: for the qualifiers db and shop the count is 2 and
    // item 1, "shop", is used. Without qualifiers the schema name stays empty.
    if (const qint32 count = wyse::qb_getStringVectorCount(record.qualifiers); count > 0)
        info.SchemaName = fromEngine(wyse::qb_getStringVectorItem(record.qualifiers, count - 1));
    return info;
}

TQBFieldInfo ObtainFieldInfo(void *column)
{
    TQBFieldInfo info;
    info.FieldComponentRef = column;
    if (!column || !LibwyseUsable())
        return info;
    TQBSQLFieldColumnComponent own{};
    wyse::qb_getFieldColumnInfo(column, &own);
    // Two records are kept: named supplies the field, alias and source, and is replaced when this
    // column refers to another; own remains the column itself.
    TQBSQLFieldColumnComponent named = own;
    // A column standing for a column of another clause takes that one's names.
    if (own.referencedColumn && wyse::qb_getComponentType(own.referencedColumn) == QBKindFieldColumn)
        wyse::qb_getFieldColumnInfo(own.referencedColumn, &named);
    info.IsWildcard = named.isWildcard != 0;
    info.FieldName = fromEngine(named.fieldName);
    info.FieldAlias = fromEngine(named.definedAlias);
    info.ObjectComponentRef = named.parentRef;
    if (named.parentRef) {
        // The kind of the source decides which names exist. A table or view gives object, alias
        // and schema; a subquery or a free expression has only an alias.
        const qint32 kind = wyse::qb_getComponentType(named.parentRef);
        if (kind == QBKindObjectSource) {
            const TQBIdentifierInfo identifier = ObtainIdentifierInfo(named.parentRef);
            info.ObjectName = identifier.IdentifierName;
            info.ObjectAlias = identifier.IdentifierAlias;
            info.SchemaName = identifier.SchemaName;
        } else if (kind == QBKindSubquerySource || kind == QBKindAnyExpressionSource) {
            TQBSQLAbstractSourceComponent source{};
            wyse::qb_getSourceInfo(named.parentRef, &source);
            info.ObjectAlias = fromEngine(source.alias);
        }
    } else {
        // A column not tied to a source is named by its written qualifiers: shop.orders.id has
        // two, schema and object, while orders.id has one, the object. Any other count leaves both
        // names empty.
        const qint32 count = wyse::qb_getStringVectorCount(named.qualifiers);
        if (count == 2) {
            info.SchemaName = fromEngine(wyse::qb_getStringVectorItem(named.qualifiers, 0));
            info.ObjectName = fromEngine(wyse::qb_getStringVectorItem(named.qualifiers, 1));
        } else if (count == 1) {
            info.ObjectName = fromEngine(wyse::qb_getStringVectorItem(named.qualifiers, 0));
        }
    }
    // Taken from the column itself even when its names come from another, because the function is
    // applied here and not in the referenced column.
    info.AggregateFunc = fromEngine(own.aggregateFunc);
    return info;
}

namespace {

// Whether the statement is exactly "SELECT 1 WHERE dummy IN (...)": one
// condition, nothing else in any clause. The elements of its list, or nil.
// The statement's only condition, when the statement is one column and a
// WHERE of that one condition, and nothing else.
void *onlyCondition(void *statement)
{
    TQBStatementInfo info{};
    wyse::qb_getStatementInfo(statement, &info);
    TQBSQLSelectColumnExpressionInfo select{};
    wyse::qb_getSelectColumnExpressionInfo(info.selectList, &select);
    TQBSQLLimitInfo limit{};
    wyse::qb_getLimitInfo(info.limit, &limit);
    TQBFromExpressionInfo from{};
    wyse::qb_getFromExpressionInfo(info.fromExpression, &from);
    // This catches typed text that closes the wrapping bracket and goes on with another clause:
    // "1) ORDER BY (2" parses, but leaves one ORDER BY item. A negative offset or limit means none
    // is given, so even LIMIT 0 counts as a clause.
    if (wyse::qb_getComponentVectorCount(select.columns) != 1 || wyse::qb_getComponentVectorCount(from.root) != 0 ||
        wyse::qb_getComponentVectorCount(info.groupByItems) != 0 || info.havingRoot ||
        wyse::qb_getComponentVectorCount(info.orderByItems) != 0 || limit.offset >= 0 || limit.limit >= 0)
        return nullptr;
    TQBWhereClauseInfo where{};
    wyse::qb_getWhereClauseInfo(info.whereClause, &where);
    if (!where.firstCondition)
        return nullptr;
    TQBSQLAbstractConditionComponent node{};
    wyse::qb_getConditionNodeInfo(where.firstCondition, &node);
    // A following node means a second condition, as the text "a) OR (b" produces inside the
    // brackets.
    return node.nextNode ? nullptr : where.firstCondition;
}

void *wholeValueList(void *statement)
{
    void *condition = onlyCondition(statement);
    if (!condition || wyse::qb_getComponentType(condition) != QBKindCompareCondition)
        return nullptr;
    TQBSQLCompareConditionComponent compare{};
    wyse::qb_getCompareConditionInfo(condition, &compare);
    // The right side is tested for null before its type is read. A negated condition is refused,
    // so text cannot turn the IN into something else.
    if (compare.isNegated || compare.compareOp != CompareOpInList || !compare.rightValue ||
        wyse::qb_getComponentType(compare.rightValue) != QBKindExpression)
        return nullptr;
    // The list is still part of the statement, so it must be used or emptied before the statement
    // is freed.
    return compare.rightValue;
}

// A detached statement of the engine's dialect parsed from the text between
// the opening and the closing; nil when it does not parse. The closing stands
// on a line of its own, so that no comment in the text can swallow it.
void *parseWrapped(void *engine, const QString &opening, const QString &text, const QString &closing)
{
    void *statement = wyse::qb_createEmptyStatement();
    char *error = nullptr;
    char *schema = wyse::qb_getCurrentSchema(engine);
    const QByteArray sql = utf8(opening + text + QLatin1Char('\n') + closing);
    const bool parsed =
        wyse::qb_parseIntoStatement(statement, sql.constData(), wyse::qb_getDatabaseType(engine), schema, 0, &error);
    // The parser's message is dropped because it would speak of the wrapped statement; the callers
    // that report an error use a text of their own.
    if (error)
        wyse::qb_freeString(error);
    if (schema)
        wyse::qb_freeString(schema);
    if (parsed)
        return statement;
    // Only a parsed statement leaves this function, and the caller then has to free it.
    wyse::qb_freeStatement(statement);
    return nullptr;
}

// Whether the text ends a statement or holds a comment outside its quoted
// texts, by the lexical rules of the dialect.
bool hasStatementEndOrComment(const QByteArray &text, qint32 databaseType)
{
    // These rules decide what counts as quoted or as a comment. With # opening a comment in MySQL
    // and MariaDB only, the same text can be refused there and accepted elsewhere.
    const bool mysql = databaseType == QBDatabaseMySQL || databaseType == QBDatabaseMariaDB;
    zsql::Rules rules;
    rules.hashComments = mysql;
    rules.backticks = mysql;
    rules.backslashEscapes = mysql;
    rules.brackets = databaseType == QBDatabaseSQLServer || databaseType == QBDatabaseSQLite;
    rules.dollarQuotes = databaseType == QBDatabasePostgreSQL;
    rules.delimiterCommand = false;
    rules.runComments = false;
    const std::string_view view(text.constData(), std::size_t(text.size()));
    for (zsql::Size at = 0; at < view.size();) {
        // Quoted pieces are jumped over as a whole below, so a semicolon seen here stands outside
        // quotes: 'a;b' passes, a;b does not.
        if (view[at] == ';')
            return true;
        zsql::Size end = at + 1;
        // The scanner is also told whether the character before belongs to a word, since that can
        // change how the piece at this place is read.
        const zsql::Piece piece = zsql::pieceAt(view, at, at > 0 && zsql::isWordChar(view[at - 1]), rules, end);
        if (piece == zsql::Piece::LineComment || piece == zsql::Piece::BlockComment || piece == zsql::Piece::RunComment)
            return true;
        // Only a quoted piece is skipped to its end. Everything else moves on by one character, so
        // that a comment starting right behind it is not missed.
        at = piece == zsql::Piece::Quoted ? end : at + 1;
    }
    return false;
}

QString typedExpressionRule()
{
    return Localization::rsTypeOneSQLExpressionWithoutAndWithoutComment;
}

} // namespace

void *ParseValueListText(void *engine, const QString &text)
{
    // The vector returned belongs to the caller and holds one column at least, because text that
    // is no list is added whole further down. "1, 2" gives two elements; empty text gives one
    // column with an empty expression.
    void *result = wyse::qb_createComponentVector();
    if (!text.trimmed().isEmpty()) {
        if (void *statement = parseWrapped(engine, QStringLiteral("SELECT 1 WHERE dummy IN ("), text, QStringLiteral(")"))) {
            if (void *list = wholeValueList(statement)) {
                TQBSQLExpressionComponent expression{};
                wyse::qb_getExpressionInfo(list, &expression);
                wyse::qb_appendComponentVectorItems(result, expression.elements);
                // The elements now belong to the result. Without emptying the statement's vector,
                // freeing the statement would take them along.
                wyse::qb_clearComponentVector(expression.elements);
            }
            wyse::qb_freeStatement(statement);
        }
        if (wyse::qb_getComponentVectorCount(result) == 1) {
            void *only = wyse::qb_getComponentVectorItem(result, 0);
            if (wyse::qb_getComponentType(only) == QBKindAnyExpressionColumn) {
                TQBSQLAnyExpressionColumnComponent column{};
                wyse::qb_getAnyExpressionColumnInfo(only, &column);
                // A single element without text is no value. It is freed before the vector is
                // cleared, because clearing only forgets the items, and the fallback below then
                // takes over.
                if (!column.expression || !*column.expression) {
                    wyse::qb_freeColumnComponent(only);
                    wyse::qb_clearComponentVector(result);
                }
            }
        }
    }
    if (wyse::qb_getComponentVectorCount(result) == 0) {
        void *column = wyse::qb_createAnyExpressionColumn();
        TQBSQLAnyExpressionColumnComponent record{};
        wyse::qb_getAnyExpressionColumnInfo(column, &record);
        // Kept in a local because the record points into it until the column has been written.
        const QByteArray whole = utf8(text);
        record.expression = whole.constData();
        wyse::qb_setAnyExpressionColumnInfo(column, &record);
        wyse::qb_appendComponentVector(result, column);
    }
    return result;
}

void *ParseSubqueryStatement(void *engine, const QString &text, bool showError)
{
    void *statement = wyse::qb_createEmptyStatement();
    const qint32 databaseType = wyse::qb_getDatabaseType(engine);
    char *schema = wyse::qb_getCurrentSchema(engine);
    char *error = nullptr;
    // The text is tried as typed before any bracket is removed: "(SELECT 1) UNION (SELECT 2)" also
    // begins and ends with brackets, and stripping them would break it.
    bool parsed = wyse::qb_parseIntoStatement(statement, utf8(text).constData(), databaseType, schema, 0, &error);
    if (!parsed) {
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(QLatin1Char('(')) && trimmed.endsWith(QLatin1Char(')'))) {
            // The first message is freed before the pointer is used again, so what is shown in the
            // end comes from the second try.
            if (error)
                wyse::qb_freeString(error);
            error = nullptr;
            parsed = wyse::qb_parseIntoStatement(statement, utf8(trimmed.mid(1, trimmed.size() - 2)).constData(),
                                                 databaseType, schema, 0, &error);
        }
    }
    // Taken before the result is looked at, so that the engine's string is freed on success as
    // well as on failure.
    const QString message = takeEngineString(error);
    if (schema)
        wyse::qb_freeString(schema);
    if (parsed)
        return statement;
    if (showError && !message.isEmpty())
        ShowErrorMessage(message);
    wyse::qb_freeStatement(statement);
    return nullptr;
}

void *CreateSubquerySourceFromSQL(void *engine, const QString &text, bool showError)
{
    void *statement = ParseSubqueryStatement(engine, text, showError);
    if (!statement)
        return nullptr;
    void *source = wyse::qb_createSubquerySource();
    TQBSQLSubquerySourceComponent record{};
    // The new source's record is read first so that only the statement in it changes. The
    // statement is not freed here, since the source now refers to it.
    wyse::qb_getSubquerySourceInfo(source, &record);
    record.statement = statement;
    wyse::qb_setSubquerySourceInfo(source, &record);
    return source;
}

void RequestIdentifierCandidateChildren(void *engine, void *candidate, bool refresh)
{
    wyse::qb_requestCandidateChildren(engine, candidate, refresh ? 1 : 0);
    wyse::qb_flushRequests(engine);
}

void RequestComponentIdentifierChildren(void *engine, void *component, bool refresh)
{
    if (!component)
        return;
    // A component without a candidate in the engine's tree has no children to ask for, so nothing
    // happens.
    if (void *candidate = wyse::qb_getComponentIdentifierCandidate(component, engine, 0))
        RequestIdentifierCandidateChildren(engine, candidate, refresh);
}

bool ControlContainsScreenPoint(const QWidget *control, const QPoint &screenPoint)
{
    // The point is converted to the control's own coordinates because rect() starts at 0, 0 and
    // not at the control's place on the screen. A null or hidden control contains no point.
    return control && control->isVisible() && control->rect().contains(control->mapFromGlobal(screenPoint));
}

bool CheckTypedExpression(void *engine, const QString &text, QString &error)
{
    error.clear();
    // Empty text is accepted and leaves the error empty; whether a value is required is for the
    // caller to decide.
    if (text.trimmed().isEmpty())
        return true;
    if (hasStatementEndOrComment(utf8(text), wyse::qb_getDatabaseType(engine))) {
        error = typedExpressionRule();
        return false;
    }
    // In brackets, the text must stay one bracketed condition: a text that
    // closes the bracket early or adds clauses gives another statement.
    void *statement = parseWrapped(engine, QStringLiteral("SELECT 1 WHERE ("), text, QStringLiteral(")"));
    // The condition is part of the statement, so its type is read before the statement is freed
    // and only the answer is kept. "a = 1 OR b = 2" stays inside one bracket and passes, while "a)
    // OR (b" gives two conditions and fails.
    void *condition = statement ? onlyCondition(statement) : nullptr;
    const bool one = condition && wyse::qb_getComponentType(condition) == QBKindConditionBracket;
    if (statement)
        wyse::qb_freeStatement(statement);
    if (!one)
        error = Localization::rsTheTextIsNotOneSQLExpression + QLatin1Char(' ') + typedExpressionRule();
    return one;
}

bool CheckTypedValueList(void *engine, const QString &text, QString &error)
{
    error.clear();
    if (text.trimmed().isEmpty())
        return true;
    if (!hasStatementEndOrComment(utf8(text), wyse::qb_getDatabaseType(engine))) {
        void *statement =
            parseWrapped(engine, QStringLiteral("SELECT 1 WHERE dummy IN ("), text, QStringLiteral(")"));
        // Turned into a bool at once, because the list itself disappears with the statement. "1,
        // 2" is accepted here.
        const bool list = statement && wholeValueList(statement);
        if (statement)
            wyse::qb_freeStatement(statement);
        if (list)
            return true;
    }
    // A text that is not wholly the list stays one expression, and must be one.
    return CheckTypedExpression(engine, text, error);
}

QString TakeEngineString(char *text) { return takeEngineString(text); }

QString ObtainComponentSQL(void *engine, void *component)
{
    if (!component)
        return {};
    // The formatter gets the engine's dialect, version and current schema, so the text is written
    // for the connection at hand. It is freed only after the text has been taken.
    void *formatter = wyse::qb_createFormatter(wyse::qb_getDatabaseType(engine), wyse::qb_getDatabaseVersion(engine));
    char *schema = wyse::qb_getCurrentSchema(engine);
    wyse::qb_setFormatterCurrentSchema(formatter, schema ? schema : "");
    if (schema)
        wyse::qb_freeString(schema);
    const QString text = takeEngineString(wyse::qb_formatComponent(formatter, component));
    wyse::qb_freeFormatter(formatter);
    return text;
}

bool CheckTypedColumnList(const QString &text, QString &error)
{
    QString list = text.trimmed();
    if (list.isEmpty())
        return true;
    // Removes one pair of outer brackets, so "(a, b)" is read as "a, b". The empty check came
    // earlier, so "()" leaves one empty name and is refused below.
    if (list.startsWith(QLatin1Char('(')) && list.endsWith(QLatin1Char(')')))
        list = list.mid(1, list.size() - 2).trimmed();
    // Plain names, or names in double quotes, back quotes or square brackets
    // (a doubled closing quote stands for itself).
    static const QRegularExpression name(QStringLiteral(
        R"(^\s*(?:[A-Za-z_\x{0080}-\x{FFFF}][A-Za-z0-9_$\x{0080}-\x{FFFF}]*|"(?:[^"]|"")+"|`(?:[^`]|``)+`|\[[^\]]+\])\s*$)"));
    // Commas inside quotes belong to the name.
    QStringList names{QString()};
    // The closing quote being waited for, or null outside quotes; an opening square bracket waits
    // for the closing one. A doubled quote closes and at once reopens the name, so a comma after
    // it still counts as quoted.
    QChar quote;
    for (const QChar c : list) {
        if (quote.isNull() && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')))
            quote = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        else if (!quote.isNull() && c == quote)
            quote = QChar();
        // Only a comma outside quotes starts a new name: a, "b,c" splits into two names. The space
        // left before the second is allowed by the pattern.
        if (quote.isNull() && c == QLatin1Char(','))
            names << QString();
        else
            names.last() += c;
    }
    for (const QString &one : names)
        if (!name.match(one).hasMatch()) {
            // Each part has to be a whole name, so "a,,b", a trailing comma or an unclosed quote
            // all end here. The error is written only on failure and is not cleared on success.
            error = Localization::rsQBUsingNeedsColumns;
            return false;
        }
    return true;
}
