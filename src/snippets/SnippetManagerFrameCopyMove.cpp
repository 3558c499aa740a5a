// The snippet panel's copy and move of a snippet to another project: the
// two submenus, the operation on a worker, and the stack of bars that
// report the running operations and their outcomes at the bottom of the
// list (the newest lowest).
#include "SnippetManagerFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CMSnippet.h"
#include "Localization.h"
#include "SnippetCopyTargets.h"
#include "SnippetPanelHooks.h"
#include "ZelmoraRoutines_LibKor.h"
#include "SnippetThreads.h"

#include <QListWidget>
#include <QMenu>

using namespace libkorInterface;

namespace {

// The message with the snippet's name for the first %s and the project's
// for the second.
QString withNames(QString message, const QString &snippetName, const QString &projectName)
{
    const qsizetype first = message.indexOf(QStringLiteral("%s"));
    if (first >= 0)
        message.replace(first, 2, snippetName);
    const qsizetype second = message.indexOf(QStringLiteral("%s"), first < 0 ? 0 : first + snippetName.size());
    if (second >= 0)
        message.replace(second, 2, projectName);
    return message;
}

} // namespace

void TSnippetManagerFrame::SetupPopupCopyMoveSnippetToProject(QMenu *Item, bool isMove)
{
    Item->clear();
    TCMContext *context = Context();
    if (!context || !FSelectedSnippet) {
        Item->setEnabled(false);
        return;
    }
    if (!context->FLocalProjectHandle_Cache) {
        TCMAccessBracket bracket(*context, TCMAccessBracket::Read);
        context->fetchProperties();
    }
    const QList<TSnippetTargetEntry> entries = SnippetCopyTargetEntries(
        FSelectedSnippet->CCProject(), context->FLocalProjectHandle_Cache, SignedInSnippetClouds(context));
    for (const TSnippetTargetEntry &entry : entries) {
        if (entry.Kind == TSnippetTargetEntry::Separator) {
            Item->addSeparator();
            continue;
        }
        QAction *action = Item->addAction(entry.Caption);
        if (entry.Kind == TSnippetTargetEntry::Header) {
            action->setEnabled(false);
            continue;
        }
        void *project = entry.Handle;
        connect(action, &QAction::triggered, this,
                [this, project, isMove] { CopyMoveSnippetToProject(project, isMove); });
    }
    Item->setEnabled(!Item->actions().isEmpty());
}

void TSnippetManagerFrame::CopyMoveSnippetToProject(void *ProjectHandle, bool isMove)
{
    if (!ProjectHandle || ObtainObjectTypeOfHandle(ProjectHandle) != Project || !FSelectedSnippet)
        return;
    void *snippetHandle = FSelectedSnippet->FCCHandle;
    const QString projectName = GetCMBaseNameByHandle(ProjectHandle);
    const QString snippetName = GetCMBaseNameByHandle(snippetHandle);
    const QString running = withNames(isMove ? Localization::rsSnipMoving : Localization::rsSnipCopying,
                                      snippetName, projectName);
    QPointer<QWidget> bar;
    if (SnippetPanelHooks().StartResponseBar)
        bar = SnippetPanelHooks().StartResponseBar(vtSnippets, running);
    if (bar) {
        FCopyMoveResponseBars.append(bar);
        ArrangeResponseBars();
    }
    const quint32 formID = FOwnerFormID;
    QPointer<TSnippetManagerFrame> self(this);
    const auto work = [=] {
        const QList<void *> objects{snippetHandle};
        const QStringList files;
        const bool success = CoreFacade && CoreFacade->copyFiles(&objects, &files, ProjectHandle, isMove);
        const auto finish = [=] {
            if (!self || (formID != 0 && !IsFormAlive(formID)) || !bar)
                return;
            QString outcome;
            if (success)
                outcome = isMove ? Localization::rsSnipMoved : Localization::rsSnipCopied;
            else
                outcome = isMove ? Localization::rsSnipMoveFailed : Localization::rsSnipCopyFailed;
            if (SnippetPanelHooks().FinishResponseBar)
                SnippetPanelHooks().FinishResponseBar(bar, success, withNames(outcome, snippetName, projectName),
                                                      [self, bar] {
                                                          if (self)
                                                              self->ResponseBarAutoHide(bar);
                                                      });
        };
        SnippetRunOnMain(finish, false);
    };
    SnippetRunOnWorker(work);
}

QList<QWidget *> TSnippetManagerFrame::ResponseBars() const
{
    QList<QWidget *> bars;
    for (const QPointer<QWidget> &bar : FCopyMoveResponseBars)
        if (bar)
            bars.append(bar);
    return bars;
}

void TSnippetManagerFrame::ArrangeResponseBars()
{
    int y = vtSnippets->height();
    for (qsizetype i = FCopyMoveResponseBars.size() - 1; i >= 0; --i) {
        QWidget *bar = FCopyMoveResponseBars[i];
        if (!bar)
            continue;
        bar->setGeometry(0, y - bar->height(), vtSnippets->width(), bar->height());
        bar->raise();
        y = bar->y();
    }
}

void TSnippetManagerFrame::ResponseBarAutoHide(QWidget *Bar)
{
    FCopyMoveResponseBars.removeAll(QPointer<QWidget>(Bar));
    FCopyMoveResponseBars.removeAll(QPointer<QWidget>());
    ArrangeResponseBars();
}


