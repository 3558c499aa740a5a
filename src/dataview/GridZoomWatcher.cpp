/*
 * Hides a viewer's zoom panel when the mouse is used outside the watched controls. Register fills
 * the shared list and puts one event filter on qApp; the filter passes press and release positions
 * to MouseAt, which tests them against the visible controls. Unregister deletes the filter once
 * the list is empty.
 */
#include "GridZoomWatcher.h"

#include "DataEditFrame.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

class TMouseFilter : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease: {
            // An ignored press travels up to the parents and passes here
            // once for each of them; it counts once.
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The address alone would not do, as a later event can be built at the same place;
            // type and timestamp tell them apart.
            const Seen seen{event, event->type(), mouse->timestamp()};
            if (seen == FLast)
                break;
            FLast = seen;
            GridZoomWatcher::MouseAt(mouse->globalPosition().toPoint());
            break;
        }
        default:
            break;
        }
        // The filter only looks on: the event still reaches its receiver.
        return false;
    }

private:
    struct Seen {
        const QEvent *event = nullptr;
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        bool operator==(const Seen &) const = default;
    };
    Seen FLast;
};

QList<QPointer<QWidget>> &watchedList()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

TMouseFilter *&filter()
{
    static TMouseFilter *made = nullptr;
    return made;
}

TDataEditFrame *frameOf(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget())
        if (auto *frame = qobject_cast<TDataEditFrame *>(w))
            return frame;
    return nullptr;
}

} // namespace

namespace GridZoomWatcher {

void Register(const QList<QWidget *> &controls)
{
    if (!filter() && qApp) {
        filter() = new TMouseFilter;
        qApp->installEventFilter(filter());
    }
    for (QWidget *control : controls)
        if (control && !watchedList().contains(control))
            watchedList().append(control);
}

void Unregister(const QList<QWidget *> &controls)
{
    QList<QPointer<QWidget>> &list = watchedList();
    // Entries whose widget is gone leave too, so a destroyed control cannot keep the filter
    // installed.
    list.removeIf([&](const QPointer<QWidget> &w) { return !w || controls.contains(w.data()); });
    if (list.isEmpty() && filter()) {
        if (qApp)
            qApp->removeEventFilter(filter());
        delete filter();
        filter() = nullptr;
    }
}

QList<QPointer<QWidget>> Watched() { return watchedList(); }

bool Installed() { return filter() != nullptr; }

void MouseAt(const QPoint &globalPosition)
{
    QWidget *last = nullptr;
    const QList<QPointer<QWidget>> list = watchedList();
    for (const QPointer<QWidget> &control : list) {
        if (!control || !control->isVisible())
            continue;
        // Ends up as the last visible control if none is hit. With no visible control it stays
        // null, frameOf finds no frame and nothing happens.
        last = control;
        const QRect screen(control->mapToGlobal(QPoint(0, 0)), control->size());
        if (screen.contains(globalPosition))
            return;
    }
    if (TDataEditFrame *frame = frameOf(last))
        frame->HideGridZoomPanel();
}

} // namespace GridZoomWatcher
