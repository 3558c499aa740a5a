/*
 * Turns integer ids into cursors and shows the current one through a single entry on Qt's override
 * cursor stack. CurrentId and OverrideSet change together in SetCursor: the first forced id pushes
 * the entry, a later one replaces it, and crDefault pops it again.
 */
#include "ScreenCursor.h"

#include <QGuiApplication>
#include <QHash>

namespace {
int CurrentId = ScreenCursor::crDefault;
bool OverrideSet = false;

QHash<int, QCursor> &Stored()
{
    static QHash<int, QCursor> cursors;
    return cursors;
}
} // namespace

namespace ScreenCursor {

int Cursor()
{
    return CurrentId;
}

QCursor CursorOf(int AId)
{
    // A stored cursor wins over the stock shape of the same id; an id that is neither stored nor
    // stock gets the arrow.
    if (Stored().contains(AId))
        return Stored().value(AId);
    switch (AId) {
    case crNo:
        return QCursor(Qt::ForbiddenCursor);
    case crHourGlass:
        return QCursor(Qt::WaitCursor);
    case crDrag:
        return QCursor(Qt::DragMoveCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

void SetCursor(int AId)
{
    CurrentId = AId;
    if (AId == crDefault) {
        if (OverrideSet) {
            QGuiApplication::restoreOverrideCursor();
            OverrideSet = false;
        }
        return;
    }
    const QCursor cursor = CursorOf(AId);
    if (OverrideSet) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        OverrideSet = true;
    }
}

void StoreCursor(int AId, const QCursor &ACursor)
{
    Stored().insert(AId, ACursor);
}

void DestroyCursor(int AId)
{
    Stored().remove(AId);
}

bool HasCursor(int AId)
{
    return Stored().contains(AId);
}

} // namespace ScreenCursor
