// The routines and texts that several query-builder panes share: display
// texts of compare operators, logic relations, order directions, join types
// and invalid reasons; the readers of field columns and object sources; the
// parsers of a value list and of a subquery; candidate requests.
#pragma once

#include "WyseAbi.h"

#include <QList>
#include <QPoint>
#include <QString>

class QWidget;

struct TQBFieldInfo {
    bool IsWildcard = false;
    QString FieldName;
    QString FieldAlias;
    void *FieldComponentRef = nullptr;
    QString ObjectName;
    QString ObjectAlias;
    void *ObjectComponentRef = nullptr;
    QString SchemaName;
    QString AggregateFunc;
};

struct TQBIdentifierInfo {
    void *IdentifierRef = nullptr;
    QString IdentifierName;
    QString IdentifierAlias;
    QString SchemaName;
};

QString ObtainLogicRelationText(qint32 relation);
// The picture in the 16x16 image list of a table, view or materialized
// view; -1 for an identifier of any other type.
int ObtainObjectImageIndex(qint32 identifierType);
QString ObtainCompareOpText(qint32 op);
// 0, 1, ... 21 and then -1: 23 operators, the order of the operator menus.
void FillCompareOpList(QList<qint32> &list);
QString ObtainOrderDirectionText(qint32 direction);
QString ObtainInvalidReasonText(qint32 reason);
// One line per distinct reason: the count, a blank and the reason's text;
// lines joined by CR LF. Empty for a nil map.
QString ObtainInvalidReasonSummary(void *invalidReasonMap);

QString ObtainJoinTypeName(qint32 joinType);
QString ObtainJoinTypeImageName(qint32 joinType);
QString ObtainJoinTypeImageName16(qint32 joinType);
QString ObtainJoinTypeArrowImageName(qint32 joinType);
// Writes a join's type and custom keyword into its record; the body of the
// modifiers that change a join's type.
bool WriteJoinType(void *join, quint8 joinType, const QByteArray &customJoinText);
// The row of a FROM layout that shows the component, or -1.
qint32 FindLayoutRowOf(void *layout, void *component);
QString ObtainJoinTypeDescription(qint32 joinType);

TQBFieldInfo ObtainFieldInfo(void *column);
TQBIdentifierInfo ObtainIdentifierInfo(void *source);

// The values of an "is in list" condition as a new component vector the
// caller owns. Only when the whole text is the list are its elements taken;
// otherwise (and for an empty or blank text) the vector holds one
// any-expression column with the text exactly as given, so that no text can
// reach beyond the list.
void *ParseValueListText(void *engine, const QString &text);
// Whether a text typed as a condition or a value can be taken: it must be
// one SQL expression of the engine's dialect, with no ";" and no comment
// outside its quoted texts. A blank text is taken (validation marks it
// empty). Otherwise error says why, fit to show.
bool CheckTypedExpression(void *engine, const QString &text, QString &error);
// The same for the values of an "is in list" condition: the text is taken
// when it is wholly a list of values, or else one expression.
bool CheckTypedValueList(void *engine, const QString &text, QString &error);
// The column names of a USING join: names, plain or quoted, separated by
// commas, optionally in one pair of brackets; nothing else. A blank text is
// taken (the join then has no condition).
bool CheckTypedColumnList(const QString &text, QString &error);
// An engine string handed over to the caller: decoded, then freed.
QString TakeEngineString(char *text);
// The SQL text of a component in the engine's dialect and current schema,
// without a value-list mode.
QString ObtainComponentSQL(void *engine, void *component);
// A new statement of the engine's dialect, or nil; a text in brackets that
// does not parse is tried once more without them. With showError, a failure
// is shown in one error box.
void *ParseSubqueryStatement(void *engine, const QString &text, bool showError);
void *CreateSubquerySourceFromSQL(void *engine, const QString &text, bool showError);

void RequestIdentifierCandidateChildren(void *engine, void *candidate, bool refresh);
void RequestComponentIdentifierChildren(void *engine, void *component, bool refresh);

bool ControlContainsScreenPoint(const QWidget *control, const QPoint &screenPoint);
