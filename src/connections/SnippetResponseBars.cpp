/*
 * Fills the snippet panel's two hooks: one opens a loading bar and returns it as a plain QWidget,
 * the other takes that widget back and turns it into a success or error bar that hides and frees
 * itself after five seconds.
 */
#include "SnippetResponseBars.h"

#include "BaseForm.h"
#include "NotificationBar.h"
#include "SnippetPanelHooks.h"
#include "ThemeColors.h"

#include <cmath>

namespace {

QWidget *startBar(QWidget *parent, const QString &message)
{
    auto *bar = new TBufferNotificationBar(parent);
    bar->SetMessageColor(clWindowText);
    // Nine tenths of opaque, rounded up.
    bar->SetAlpha(quint8(std::ceil(255 * 0.9)));
    const TBaseForm *form = qobject_cast<TBaseForm *>(parent->window());
    bar->resize(parent->width(), form ? form->ScaleValue(32) : 32);
    bar->SetStyle(nbsLoading);
    bar->SetMessage(message);
    bar->SetBufferInterval(500);
    // Buffering starts only after the loading look is set, because from here on the buffered
    // setters merely remember their values.
    bar->SetBufferEnabled(true);
    bar->show();
    return bar;
}

void finishBar(QWidget *widget, bool success, const QString &message, std::function<void()> onHidden)
{
    // The cast also gives null for a null widget; onHidden is then dropped without being run.
    auto *bar = qobject_cast<TBufferNotificationBar *>(widget);
    if (!bar)
        return;
    bar->SetCanEndBuffer(true);
    bar->SetStyle(success ? nbsReady : nbsError);
    bar->SetMessage(message);
    bar->SetAutoHideAndFree(true);
    bar->SetAutoHideInterval(5000);
    bar->SetAutoHideEnabled(true);
    bar->SetOnAutoHide(std::move(onHidden));
}

} // namespace

void InstallSnippetResponseBars()
{
    SnippetPanelHooks().StartResponseBar = startBar;
    SnippetPanelHooks().FinishResponseBar = finishBar;
}
