// The start screen's search box, its event handling and pane widths, the
// status bar and the switches between list, tiles and the side panes.
#include "StartScreenFrame.h"

#include "CCZelmoraOperationTexts.h"
#include "CMCloud.h"
#include "CMProject.h"
#include "Localization.h"
#include "ZelmoraSyncActivityLog.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace {

QString countText(const QString &pattern, int count)
{
    QString text = pattern;
    return text.replace(QLatin1String("%s"), QString::number(count));
}

} // namespace

// ---- Search ----------------------------------------------------------------------

void TStartupScreenFrame::searchTextChanged(const QString &text)
{
    if (text.isEmpty()) {
        searchTimerTimer();
        return;
    }
    FSearchTimer->start();
}

void TStartupScreenFrame::searchTimerTimer()
{
    FSearchTimer->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FApplyFilter = beSearch->text().trimmed().isEmpty() ? TCMBaseFilter() : FFilter;
    RefreshObjectList();
    QApplication::restoreOverrideCursor();
}

void TStartupScreenFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!FPaneWidthsMoved)
        applyPaneWidths();
}

void TStartupScreenFrame::applyPaneWidths()
{
    // Until the user drags a splitter the panes keep their stored widths (by
    // default 230 and 200 design pixels), whatever the frame's first
    // sizes were: a window that grows after its first layout would otherwise
    // leave the panes at the shares of that layout.
    const int left = FLastLeftPanelWidth;
    const int right = FLastRightPanelWidth;
    int handles = 0;
    for (int i = 1; i < plMain->count(); ++i)
        if (!plMain->widget(i)->isHidden())
            handles += plMain->handleWidth();
    const int client = std::max(0, plMain->width() - handles - (plLeft->isHidden() ? 0 : left) -
                                       (plRight->isHidden() ? 0 : right));
    plMain->setSizes({left, client, right});
}

bool TStartupScreenFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (dragEventFilter(watched, event))
        return true;
    if (watched == beSearch && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !beSearch->text().isEmpty()) {
        beSearch->clear();
        return true;
    }
    if (watched == lbViewTarget && event->type() == QEvent::KeyPress && viewTargetKeyPress(static_cast<QKeyEvent *>(event)))
        return true;
    if (lbViewTarget && watched == lbViewTarget->viewport() && event->type() == QEvent::Resize)
        placePinnedViewTargets();
    // A click below the last entry changes nothing: the list would otherwise
    // drop its selection and leave the object area without a target.
    if (lbViewTarget && watched == lbViewTarget->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && !lbViewTarget->itemAt(mouse->position().toPoint()))
            return true;
    }
    // The wheel over the pinned entries scrolls the list below them.
    if (lbPinViewTarget && watched == lbPinViewTarget->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // The pinned box lies on the list, beside its scrolling part.
        const QPointF at = lbViewTarget->viewport()->mapFromGlobal(wheel->globalPosition());
        QWheelEvent forwarded(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                              wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
        QCoreApplication::sendEvent(lbViewTarget->viewport(), &forwarded);
        return true;
    }
    // Enter opens the selected entry of a list.
    if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractItemView *>(watched) &&
        watched == GetCurrentListControl()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const Qt::KeyboardModifiers modifiers = static_cast<QKeyEvent *>(event)->modifiers();
        // A key that a caption editor let through (Enter ends the edit, which
        // commits later) is the editor's, not the list's.
        auto *view = static_cast<QAbstractItemView *>(watched);
        if (QWidget *focus = QApplication::focusWidget(); focus && focus != view && view->isAncestorOf(focus))
            return QWidget::eventFilter(watched, event);
        if (key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_D && modifiers == Qt::ControlModifier)) {
            OpenSelectedObject();
            return true;
        }
        if (key == Qt::Key_Delete && modifiers == Qt::NoModifier) {
            deleteObject();
            return true;
        }
        if (key == Qt::Key_C && modifiers == Qt::ControlModifier) {
            copyMenuExecute();
            return true;
        }
        if (key == Qt::Key_V && modifiers == Qt::ControlModifier) {
            pasteMenuExecute();
            return true;
        }
        if (key == Qt::Key_F5 && modifiers == Qt::NoModifier) {
            RefreshCurrentHolder();
            return true;
        }
        // Ctrl+F, also with Shift, moves to the search box.
        if (key == Qt::Key_F && (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) {
            if (beSearch->isVisible() && beSearch->isEnabled())
                beSearch->setFocus();
            return true;
        }
    }
    if ((watched == plObjectInfo || watched == plCloudAllProjectsInfo) && event->type() == QEvent::Resize)
        layoutOverlays();
    // The splitter shares out its new width only after its filters ran, so
    // the pane widths are set once it has done so.
    if (watched == plMain && event->type() == QEvent::Resize && !FPaneWidthsMoved)
        QMetaObject::invokeMethod(this, [this] {
            if (!FPaneWidthsMoved)
                applyPaneWidths();
        }, Qt::QueuedConnection);
    if (watched == sbPath && event->type() == QEvent::Resize) {
        const bool overflow = plPathClient->width() > sbPath->viewport()->width();
        btnPathLeft->setVisible(overflow);
        btnPathRight->setVisible(overflow);
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const QVariant intro = watched->property(IntroIndexProperty);
        auto *picture = qobject_cast<QWidget *>(watched);
        if (intro.isValid() && picture && picture->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()) &&
            intro.toInt() < FIntroInfoList.size()) {
            // The action may rebuild the page that holds the picture: it
            // runs once the click is done with it.
            const std::function<void()> action = FIntroInfoList.at(intro.toInt()).imgAction;
            if (action)
                QMetaObject::invokeMethod(this, action, Qt::QueuedConnection);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (QTreeView *view : {lvObjectInfo, lvCloudObjectInfo, lvCloudAllProjectsInfo})
            if (watched == view->header()->viewport())
                columnDragEnded(view);
        if (watched == imInformationGeneral)
            SwitchInformationTab(imInformationGeneral, QStringLiteral("INFO_GENERAL"),
                                 QStringLiteral("INFO_GENERAL_SELECTED"), plRightGeneral);
        else if (watched == imInformationProject)
            SwitchInformationTab(imInformationProject, QStringLiteral("INFO_PROJECT"),
                                 QStringLiteral("INFO_PROJECT_SELECTED"), plRightProject);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Status bar and view state ---------------------------------------------------

QString TStartupScreenFrame::GetOperationText(TCMBase *base) const
{
    return base ? GetHolderOperationText(base->FCCHandle) : QString();
}

void TStartupScreenFrame::UpdateStatusBar()
{
    QAbstractItemView *view = GetCurrentListControl();
    const int selected = view ? int(view->selectionModel()->selectedRows().size()) : 0;
    TCMBase *base = GetCurrentViewBase();
    const bool group = IsVirtualGroupObject(base);
    // A running operation of the shown holder says what is going on.
    const QString operation = GetOperationText(base);
    QString text;
    if (!operation.isEmpty()) {
        text = operation;
    } else if (selected == 1) {
        text = countText(Localization::rsStartItemSelected, 1);
    } else if (selected > 1) {
        text = countText(Localization::rsStartItemsSelected, selected);
    } else if (!beSearch->text().isEmpty()) {
        const int n = view ? view->model()->rowCount() : 0;
        if (n == 0)
            text = group ? Localization::rsStartNoItemsFoundInGroup : Localization::rsStartNoItemsFound;
        else if (n == 1)
            text = countText(group ? Localization::rsStartItemFoundInGroup : Localization::rsStartItemFound, 1);
        else
            text = countText(group ? Localization::rsStartItemsFoundInGroup : Localization::rsStartItemsFound, n);
    } else if (dynamic_cast<TCMCloud *>(base)) {
        const qsizetype projects = FProjectList ? FProjectList->size() : 0;
        text = FormatUIText(
            Localization::rsStartCountObjects,
            {QString::number(projects), projects == 1 ? Localization::rsProject : Localization::rsStartProjects});
    } else {
        text = FormatUIText(group ? Localization::rsStartCountObjectsInGroup
                                                : Localization::rsStartCountObjects,
                                          {QString::number(FObjectCount),
                                           FObjectCount == 1 && !FObjectCaptionSingular.isEmpty()
                                               ? FObjectCaptionSingular
                                               : FObjectCaption});
    }
    laStatus->setText(text);
}

void TStartupScreenFrame::UpdateInformationPane()
{
    // With no list shown (the introduction of empty recents, say) the pane
    // still follows: it must not keep an object the user has left, such as
    // a project of an account that signed out.
    if (!FGeneralActivityLog || !FProjectActivityLog)
        return;
    TCMBaseList selected;
    ObtainSelectedObjects(selected);
    TCMBase *subject = selected.isEmpty() ? GetCurrentViewBase() : selected.first();
    auto *project = subject ? dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(subject->CCProject(), false)) : nullptr;
    if (!subject) {
        FGeneralActivityLog->SetEmptyObject();
    } else if (selected.size() <= 1) {
        FGeneralActivityLog->SetObject(subject);
        FGeneralActivityLog->ReloadActivities();
    } else {
        FGeneralActivityLog->SetMultipleObject(selected);
    }
    if (!project || project->FProjectType_Cache != libkorInterface::ProjectTypeCloud) {
        FProjectActivityLog->SetEmptyProject();
    } else if (!FProjectActivityLog->IsShowingProjectLog(project)) {
        FProjectActivityLog->SetProject(project);
        FProjectActivityLog->ReloadActivities();
    }
}

bool TStartupScreenFrame::getShowListView() const { return btListView->isChecked(); }
bool TStartupScreenFrame::getShowGridView() const { return btGridView->isChecked(); }
void TStartupScreenFrame::showListView() { btListView->click(); }
void TStartupScreenFrame::showGridView() { btGridView->click(); }
bool TStartupScreenFrame::getShowViewTarget() const { return btShowViewTarget->isChecked(); }
void TStartupScreenFrame::showViewTarget(bool show)
{
    btShowViewTarget->setChecked(show);
    SavePaneVisibility();
}
bool TStartupScreenFrame::getShowInfoPane() const { return btShowInfoPane->isChecked(); }
void TStartupScreenFrame::showInfoPane(bool show)
{
    btShowInfoPane->setChecked(show);
    SavePaneVisibility();
}
