/*
 * Builds a fresh error bar in a panel and wires its buttons. A click with an action runs the
 * core-library call on a thread, then returns through Synchronize to close the bar. A click
 * without an action, or without ThreadCenter, closes it at once.
 */
#include "ErrorNotificationBar.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "NotificationBar.h"
#include "ZelmoraThreadCenter.h"

#include <QLayout>
#include <QWidget>

TNotificationBar *RebuildErrorNotificationBar(QWidget *Panel, TNotificationBar *Old, const QString &Message,
                                              const QString &Url, const QString &UrlCaption,
                                              const TErrorBarActionList &Actions, void *FormService, quint32 FormID,
                                              const std::function<void()> &Close)
{
    Panel->hide();
    delete Old;
    auto *bar = new TNotificationBar(Panel);
    bar->SetStyle(nbsError);
    bar->SetWordWrap(true);
    Panel->layout()->addWidget(bar);
    bar->SetMessage(Message);
    bar->SetURL(Url);
    bar->SetURLCaption(UrlCaption);
    for (const auto &[caption, action] : Actions) {
        void *const chosen = action;
        // Captured by value, because the click comes after this function has returned and its
        // reference parameters are gone.
        bar->AddButton(caption, [chosen, FormService, FormID, Close] {
            if (!chosen || !ThreadCenter) {
                Close();
                return;
            }
            ThreadCenter->StartThread([chosen, FormService, FormID, Close] {
                if (TCCZelmora *core = CoreFacade)
                    core->chartsWorkspaceFormRunUIResponseAction(FormService, chosen);
                ThreadCenter->Synchronize([FormID, Close] {
                    // The designer may have been closed while the action ran, so its ID is checked
                    // before Close.
                    if (IsFormAlive(FormID))
                        Close();
                });
            });
        });
    }
    // An empty message keeps the bar hidden, whatever buttons it has.
    Panel->setVisible(!Message.isEmpty());
    return bar;
}
