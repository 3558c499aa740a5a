// The error bar of a designer: made anew for each message (the way to drop
// the buttons of the last one), with one button per core-library action. A
// button runs its action on a thread and closes the bar afterwards, while
// the designer is still alive; a button without an action only closes it.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QWidget;
class TNotificationBar;

using TErrorBarActionList = QList<QPair<QString, void *>>;

// Replaces Old (freed) in Panel with a new bar and shows Panel when the
// message is not empty; the new bar is returned. Close hides the bar.
TNotificationBar *RebuildErrorNotificationBar(QWidget *Panel, TNotificationBar *Old, const QString &Message,
                                              const QString &Url, const QString &UrlCaption,
                                              const TErrorBarActionList &Actions, void *FormService, quint32 FormID,
                                              const std::function<void()> &Close);
