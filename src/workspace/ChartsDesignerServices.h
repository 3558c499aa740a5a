// What the workspace window offers the diagram views of its data-source,
// chart and dashboard designers: the screen cursor of each cursor kind the
// charts library reports, and the dialog that asks the user for a list of
// values. Main thread only.
#pragma once

#include <QCursor>
#include <QStringList>

#include <optional>

class QWidget;

// The program's screen cursor number of a charts-library cursor kind:
// negative numbers are stock cursors, positive ones the program's own
// pictures; a kind the program has no cursor for is passed on unchanged.
qint16 ChartsScreenCursorNumber(qint32 cursorKind);
// The cursor a screen cursor number stands for; unknown numbers give the
// arrow.
QCursor ChartsScreenCursor(qint16 number);
// The two above in one, as the designers' views ask.
QCursor DVCursorToCursor(qint32 cursorKind);

// One edit per label, filled from the defaults (the caller's list is not
// touched); the answered values on OK, nothing on any other answer or when
// there is no label to ask for.
std::optional<QStringList> InputValue(const QString &title, const QString &msg, const QStringList &labelList,
                                      const QStringList &defaultValueList, qint32 focusIndex);
