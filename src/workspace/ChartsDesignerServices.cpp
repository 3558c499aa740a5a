/*
 * Gives the charts designers their mouse cursors and a prompt for several values. A cursor is
 * found in two steps: a cursor kind becomes a screen cursor number, and the number becomes a
 * QCursor, negative numbers standing for stock shapes and positive ones for the program's own.
 * InputValue wraps the list dialog so that a cancelled prompt differs from accepted values.
 */
#include "ChartsDesignerServices.h"

#include "MessageDialogs.h"
#include "ZelmoraRoutines_Images.h"

namespace {

constexpr qint16 StockHandPoint = -18;
constexpr qint16 StockSizeNESW = -6;
constexpr qint16 StockSizeNS = -7;
constexpr qint16 StockSizeNWSE = -8;
constexpr qint16 StockSizeWE = -9;

} // namespace

// Listed kinds go through the table, 40 to 47 map in a row onto 46 to 53 (43 gives 46 + 43 - 40 =
// 49), and any other kind is returned as its own number.
qint16 ChartsScreenCursorNumber(qint32 cursorKind)
{
    switch (cursorKind) {
    case 5: return StockHandPoint;
    case 32: return 3;
    case 33: return 4;
    case 34: return StockSizeNS;
    case 35: return StockSizeWE;
    case 36: return StockSizeNESW;
    case 37: return StockSizeNWSE;
    case 38: return 5;
    case 39: return 6;
    case 64: return 13;
    case 65: return 11;
    case 66: return 25;
    case 69: return 14;
    case 70: return 15;
    case 71: return 37;
    case 72: return 38;
    case 73: return 39;
    case 74: return 16;
    case 75: return 17;
    case 76: return 19;
    case 77: return 20;
    case 78: return 18;
    case 79: return 21;
    case 80: return 22;
    case 81: return 23;
    case 82: return 32;
    case 83: return 24;
    case 84: return 33;
    case 85: return 34;
    case 86: return 43;
    case 87: return 44;
    case 88: return 45;
    default: break;
    }
    // The eight rotation handles, in order.
    if (cursorKind >= 40 && cursorKind <= 47)
        return qint16(46 + cursorKind - 40);
    return qint16(cursorKind);
}

QCursor ChartsScreenCursor(qint16 number)
{
    switch (number) {
    case StockHandPoint: return QCursor(Qt::PointingHandCursor);
    case StockSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case StockSizeNS: return QCursor(Qt::SizeVerCursor);
    case StockSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case StockSizeWE: return QCursor(Qt::SizeHorCursor);
    default: break;
    }
    // Zero and negative numbers without a case above become the arrow, before any custom cursor is
    // loaded.
    if (number <= 0)
        return QCursor(Qt::ArrowCursor);
    // The program's own cursors are loaded once per run, on first use.
    RegisterCustomCursors();
    return CustomCursor(number);
}

// Kind 34 becomes -7 and so the vertical size cursor; kind 42 becomes 48, a custom cursor.
QCursor DVCursorToCursor(qint32 cursorKind) { return ChartsScreenCursor(ChartsScreenCursorNumber(cursorKind)); }

std::optional<QStringList> InputValue(const QString &title, const QString &msg, const QStringList &labelList,
                                      const QStringList &defaultValueList, qint32 focusIndex)
{
    // With no labels there is nothing to ask, so no dialog opens and the result is the same as for
    // a cancel.
    if (labelList.isEmpty())
        return std::nullopt;
    // The dialog works on this copy, so the caller's defaults stay unchanged; only a result of 1
    // hands the values back.
    QStringList values = defaultValueList;
    if (InputValueFromList(title, msg, &labelList, &values, focusIndex) != 1)
        return std::nullopt;
    return values;
}
