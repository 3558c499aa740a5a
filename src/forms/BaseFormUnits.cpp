/*
 * Searches the application's live widgets for the recorded address; a frameless top-level window
 * gives null, while a child widget passes whatever its flags.
 */
#include "BaseFormUnits.h"

#include "BaseForm.h"

#include <QApplication>

QWidget *STFocusModeInfo::TryAndGetOriginalTopForm() const
{
    if (!originalTopForm)
        return nullptr;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget != originalTopForm)
            continue;
        const bool framed = widget->isWindow() && !widget->windowFlags().testFlag(Qt::FramelessWindowHint);
        const bool docked = !widget->isWindow();
        return framed || docked ? originalTopForm : nullptr;
    }
    return nullptr;
}
