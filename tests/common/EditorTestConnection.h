// Test Connection in the connection editor as a user runs it: the button
// clicked, and the event loop turned until the editor's bar says how the
// test went.
#pragma once

#include "Connection.h"
#include "NotificationBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

// False when the bar said nothing within the time.
inline bool ClickTestConnection(TConnectionForm &editor, int milliseconds = 30000)
{
    QTest::mouseClick(editor.btTestConnection, Qt::LeftButton);
    QElapsedTimer timer;
    timer.start();
    const auto told = [&editor] {
        const TNotificationBarStyle style = editor.NotificationBar()->GetStyle();
        return style == nbsReady || style == nbsError;
    };
    while (!told() && timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return told();
}
