// The click-outside watcher of the data viewers' zoom panels: one list of
// watched controls for the whole program, and one application-wide mouse
// filter that exists exactly while the list is not empty. A mouse press or
// release outside every visible watched control hides the zoom panel of
// the data viewer that holds the last visible control of the list. Main
// thread only.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class TDataEditFrame;

namespace GridZoomWatcher {

// Adds the controls not yet watched; the filter comes with the first.
void Register(const QList<QWidget *> &controls);
// Removes the controls; the filter goes with the last.
void Unregister(const QList<QWidget *> &controls);
// The watched controls, in order (gone ones are skipped by the filter).
QList<QPointer<QWidget>> Watched();
bool Installed();
// What the filter does with a press or release at a global position.
void MouseAt(const QPoint &globalPosition);

} // namespace GridZoomWatcher
