/*
 * Turns the profiling library's notifications into steps on the viewer's widgets. A handler
 * converts the C string it gets at once and gives QueueStep a lambda, which ThreadCenter runs
 * later if this object and the host form still exist. Subscribe and SubscribeDiagram register this
 * object as an observer; Unsubscribe, which the destructor also calls, takes the registrations
 * back.
 */
#include "DataProfilingNotifications.h"

#include "BaseForm.h"
#include "CONotificationCenter.h"
#include "DataEditFrame.h"
#include "ZDPControls.h"
#include "ZelmoraControls.h"
#include "ZelmoraThreadCenter.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>

namespace {

QString utf8(void *text) { return text ? QString::fromUtf8(static_cast<const char *>(text)) : QString(); }

} // namespace

TDataProfilingNotifications::TDataProfilingNotifications(TDataEditFrame *frame)
    : QObject(frame), FFrame(frame), bhDataProfilingTop(new TZelmoraBalloonHint(this))
{
}

TDataProfilingNotifications::~TDataProfilingNotifications() { Unsubscribe(); }

void TDataProfilingNotifications::Subscribe(void *dataProfiling)
{
    if (!NotificationCenter)
        return;
    // The handlers are named by strings, so a renamed method needs its string here changed too;
    // the compiler does not notice a mismatch.
    NotificationCenter->addObserver(this, this, QStringLiteral("OnDataProfilingWritePasteboard"),
                                    QStringLiteral("DataProfilingWritePasteboard"), nullptr, nullptr);
    NotificationCenter->addObserver(
        this, this, QStringLiteral("OnDataProfilingColumnQualityAndDistributionDiagramLayoutChanged"),
        QStringLiteral("DataProfilingColumnQualityAndDistributionDiagramLayoutChanged"), dataProfiling, nullptr);
}

void TDataProfilingNotifications::SubscribeDiagram(void *diagram)
{
    if (NotificationCenter && diagram)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnDataProfilingDiagramHintChanged"),
                                        QStringLiteral("DataProfilingDiagramHintChanged"), diagram, nullptr);
}

void TDataProfilingNotifications::Unsubscribe()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserverWithMethodInstance(this);
    bhDataProfilingTop->HideHint();
}

void TDataProfilingNotifications::QueueStep(std::function<void(TDataProfilingNotifications *)> step)
{
    if (!ThreadCenter)
        return;
    // Read before queueing, so that the later check of the host form does not have to go through
    // the frame, which may be gone by then.
    const quint32 formID = FFrame->ParentFormID;
    const QPointer<TDataProfilingNotifications> self(this);
    ThreadCenter->Queue([self, formID, step = std::move(step)] {
        // Checked when the step runs, not when it is queued, because the viewer can close in
        // between. A form ID of 0 skips the form check.
        if (self && (formID == 0 || IsFormAlive(formID)))
            step(self.data());
    });
}

void TDataProfilingNotifications::OnDataProfilingDiagramHintChanged(QObject *, const QString &, void *subject,
                                                                    void *ccUserInfo, void *)
{
    const QString hint = utf8(ccUserInfo);
    // An empty hint is queued as well, since it is the order to hide the balloon. The subject
    // serves only as a key to find the diagram's control.
    QueueStep([subject, hint](TDataProfilingNotifications *self) { self->ShowDiagramHint(subject, hint); });
}

void TDataProfilingNotifications::OnDataProfilingWritePasteboard(QObject *, const QString &, void *,
                                                                 void *ccUserInfo, void *)
{
    const QString text = utf8(ccUserInfo);
    // An empty text is dropped here, so it does not wipe what the clipboard holds.
    if (!text.isEmpty())
        QueueStep([text](TDataProfilingNotifications *self) { self->WritePasteboard(text); });
}

void TDataProfilingNotifications::OnDataProfilingColumnQualityAndDistributionDiagramLayoutChanged(
    QObject *, const QString &, void *, void *, void *)
{
    QueueStep([](TDataProfilingNotifications *self) { self->FFrame->UpdateGridHeaderDiagramsHeight(); });
}

void TDataProfilingNotifications::ShowDiagramHint(void *diagram, const QString &hint)
{
    if (hint.isEmpty()) {
        bhDataProfilingTop->HideHint();
        return;
    }
    // The control may have been removed or hidden since the step was queued.
    TZDPDiagramControl *control = FFrame->HeaderDiagramControlOf(diagram);
    if (!control || !control->isVisible())
        return;
    bhDataProfilingTop->Description = hint;
    bhDataProfilingTop->ShowHint(QCursor::pos());
}

void TDataProfilingNotifications::WritePasteboard(const QString &text)
{
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}
