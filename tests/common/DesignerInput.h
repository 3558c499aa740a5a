// Input as the mouse gives it to the data-source designer, shared by the
// designer's own tests and the road test: source-tree objects dropped on the
// join diagram, a click at a point of the diagram, and an entry picked from
// the drop-down list of a join-condition cell.
#pragma once

#include "ChartsDataSourceDesignTypes.h"
#include "ChartsJoinPopup.h"
#include "InplaceEditList.h"
#include "VFView.h"
#include "ZelmoraGrid.h"
#include "libmeru.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>

#include <memory>

namespace designerinput {

// Drags the objects onto the view and drops them there; whether the view
// took the drop.
inline bool DropSourceObjects(TVFView *view, const QList<void *> &handles, QPointF at)
{
    const std::unique_ptr<QMimeData> data(NewSourceObjectsMimeData(handles));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &dropped);
    return dropped.isAccepted();
}

// A press and a release of a button at a point of the diagram (diagram
// units), as the mouse gives them to the view.
inline void ClickDiagram(TVFView *view, QPoint diagramPoint, Qt::MouseButton button = Qt::LeftButton)
{
    TVFControlPoint at{{}, diagramPoint.x(), diagramPoint.y()};
    TVFControlPoint control{};
    if (meru::vf_controlDiagramSpaceToControlSpacePoint)
        meru::vf_controlDiagramSpaceToControlSpacePoint(view->VFControlHandle(), &at, &control);
    const QPointF local(control.x, control.y);
    QMouseEvent press(QEvent::MouseButtonPress, local, view->mapToGlobal(local), button, button, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, view->mapToGlobal(local), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

// Picks an entry of a field or operator column of the current condition row
// from the cell's drop-down list; false when the cell has no such list or
// the entry is not in it.
inline bool PickInJoinCell(TChartsJoinPopupForm *editor, int column, const QString &entry)
{
    TZelmoraGrid *grid = editor->ConditionGrid();
    grid->setFocus();
    grid->SetCol(grid->IndicatorOffset() + column);
    grid->ShowEditor();
    auto *cell = qobject_cast<TInplaceEditList *>(grid->InplaceEditor());
    if (!cell || !cell->PickList().contains(entry))
        return false;
    cell->DropDown();
    if (!cell->ListVisible())
        return false;
    QListWidget *list = cell->ListBox();
    const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
    if (found.size() != 1)
        return false;
    list->setCurrentItem(found.front());
    cell->CloseUp(true);
    grid->HideEditor();
    return true;
}

} // namespace designerinput
