#include "WorkspaceShortCutSheet.h"

#include "CCZelmora.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DarkTheme.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"

#include <QAction>
#include <QMetaObject>

TShortCutSheet WorkspaceShortCutSheet(const TWorkspaceActions *actions, void *formService)
{
    TShortCutSheet sheet = ShortCutSheetOfVariant(
        formService && CoreFacade ? CoreFacade->designFormGetShortcutVariant(formService) : nullptr);
    if (sheet.Title.isEmpty())
        sheet.Title = QStringLiteral("Keyboard Shortcuts");
    QList<QAction *> list;
    for (const QString &name : actions->ActionNames())
        list.append(actions->Action(name));
    const TShortCutSheet own = ShortCutSheetOfActions(
        list, [actions](QAction *action) { return actions->Category(action->objectName()); },
        QStringLiteral("General"));
    sheet.Sections.append(own.Sections);
    return sheet;
}

void ShowWorkspaceShortCutSheet(TChartsWorkspaceDesignForm *window)
{
    // A designer tab with a sheet of its own shows that one.
    if (TWorkspaceDesignerTabs *tabs = window->DesignerTabs())
        if (IWorkspaceDesigner *designer = tabs->TabDesigner(tabs->ActiveTab()))
            if (QWidget *form = designer->DesignerWidget();
                form && form->metaObject()->indexOfMethod("ShowShortCutOverlay()") >= 0) {
                QMetaObject::invokeMethod(form, "ShowShortCutOverlay");
                return;
            }
    const QString name = QStringLiteral("WorkspaceShortCutOverlay");
    auto *overlay = window->findChild<TShortCutOverlay *>(name, Qt::FindDirectChildrenOnly);
    if (!overlay) {
        overlay = new TShortCutOverlay(
            window, WorkspaceShortCutSheet(window->WorkspaceActions(), window->FormServiceHandle()),
            CurrentTheme() == themeDark, nullptr);
        overlay->setObjectName(name);
    }
    overlay->ShowOverParent();
}
