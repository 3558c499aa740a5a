#include "AfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

// Watches the application's events for the window's first paint; lives
// until the action is queued.
class TFirstPaintWatch : public QObject {
public:
    TFirstPaintWatch(QWidget *AWindow, std::function<void()> AAction, int AWaitMs)
        : FWindow(AWindow), FAction(std::move(AAction))
    {
        QCoreApplication::instance()->installEventFilter(this);
        connect(AWindow, &QObject::destroyed, this, &TFirstPaintWatch::Release);
        QTimer::singleShot(AWaitMs, this, &TFirstPaintWatch::Release);
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Paint && AWatched->isWidgetType() && FWindow &&
            static_cast<QWidget *>(AWatched)->window() == FWindow)
            Release();
        return false;
    }

private:
    // Two turns of the loop later: the first ends the paint pass and what it
    // queued (the rest of the window paints in the same pass), the second
    // runs the work.
    void Release()
    {
        if (!FAction)
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, QCoreApplication::instance(), [action = std::exchange(FAction, nullptr)] {
            QTimer::singleShot(0, QCoreApplication::instance(), action);
        });
        deleteLater();
    }

    QPointer<QWidget> FWindow;
    std::function<void()> FAction;
};

} // namespace

void RunAfterFirstPaint(QWidget *AWindow, std::function<void()> AAction, int AWaitMs)
{
    // A window that is already on the screen has nothing to wait for; one
    // that is not shown would never paint.
    if (!AWindow || !AWindow->isVisible() || AWindow->testAttribute(Qt::WA_Mapped)) {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(AAction));
        return;
    }
    new TFirstPaintWatch(AWindow, std::move(AAction), AWaitMs);
}
