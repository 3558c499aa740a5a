/*
 * Builds the shortcut sheet of a workspace window and shows it as an overlay.
 * WorkspaceShortCutSheet puts the core library's sections first and those made from the window's
 * actions after them. The key watch is an application-wide event filter that triggers a command,
 * while ShowWorkspaceShortCutSheet prefers the active designer's sheet and otherwise keeps one
 * overlay as a child of the window.
 */
#include "WorkspaceShortCutSheet.h"

#include "Localization.h"

#include "CCZelmora.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DarkTheme.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QMetaObject>

TShortCutSheet WorkspaceShortCutSheet(const TWorkspaceActions *actions, void *formService)
{
    TShortCutSheet sheet = ShortCutSheetOfVariant(
        formService && CoreFacade ? CoreFacade->designFormGetShortcutVariant(formService) : nullptr);
    if (sheet.Title.isEmpty())
        sheet.Title = Localization::rsKeyboardShortcuts;
    QList<QAction *> list;
    for (const QString &name : actions->ActionNames())
        list.append(actions->Action(name));
    const TShortCutSheet own = ShortCutSheetOfActions(
        list, [actions](QAction *action) { return actions->Category(action->objectName()); },
        Localization::rsWAGeneral);
    sheet.Sections.append(own.Sections);
    return sheet;
}

namespace {

// Filters at the application because key events go to the focused child and not to the window. As
// a child of the window it is destroyed together with it.
class TShortCutSheetKeyWatch : public QObject
{
public:
    TShortCutSheetKeyWatch(QWidget *window, QAction *command) : QObject(window), FWindow(window), FCommand(command)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != FWindow || !IsShortCutOverlayKey(static_cast<QKeyEvent *>(event)))
            return false;
        // Accepting ShortcutOverride makes Qt deliver the key as an ordinary KeyPress, and that
        // second event triggers the command. The key is consumed even when the command is
        // disabled.
        event->accept();
        if (event->type() == QEvent::KeyPress && FCommand && FCommand->isEnabled())
            FCommand->trigger();
        return true;
    }

private:
    QWidget *FWindow;
    QPointer<QAction> FCommand;
};

} // namespace

void WatchShortCutSheetKey(QWidget *window, QAction *command)
{
    new TShortCutSheetKeyWatch(window, command);
}

void ShowWorkspaceShortCutSheet(TChartsWorkspaceDesignForm *window)
{
    // A designer tab with a sheet of its own shows that one.
    if (TWorkspaceDesignerTabs *tabs = window->DesignerTabs())
        if (IWorkspaceDesigner *designer = tabs->TabDesigner(tabs->ActiveTab()))
            if (QWidget *form = designer->DesignerWidget();
                form && form->metaObject()->indexOfMethod("ShowShortCutOverlay()") >= 0) {
                // Found by its signature through the meta-object, so a designer needs no common
                // base class to offer a sheet.
                QMetaObject::invokeMethod(form, "ShowShortCutOverlay");
                return;
            }
    const QString name = QStringLiteral("WorkspaceShortCutOverlay");
    auto *overlay = window->findChild<TShortCutOverlay *>(name, Qt::FindDirectChildrenOnly);
    // A sheet built in the other theme is built again.
    const bool dark = CurrentTheme() == themeDark;
    if (overlay && overlay->property("DarkSheet").toBool() != dark) {
        // Deleted at once, so that the name leads to a single overlay when the new one is made.
        delete overlay;
        overlay = nullptr;
    }
    if (!overlay) {
        overlay = new TShortCutOverlay(
            window, WorkspaceShortCutSheet(window->WorkspaceActions(), window->FormServiceHandle()),
            dark, nullptr);
        overlay->setObjectName(name);
        overlay->setProperty("DarkSheet", dark);
    }
    overlay->ShowOverParent();
}
