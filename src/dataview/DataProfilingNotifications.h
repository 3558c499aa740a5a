// What the data viewer does when the profiling library reports a user's
// action on its diagrams: a header diagram's hint shows in a balloon at the
// pointer (an empty hint hides it), copied text goes to the clipboard, and
// a changed layout of the column diagrams re-sizes the grid's title area.
//
// The handlers run on whatever thread the core library posts from: they copy
// the text and queue their step to the main thread, where it runs only while
// the viewer's host window lives. One of these belongs to each viewer.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class TDataEditFrame;
class TZelmoraBalloonHint;

class TDataProfilingNotifications : public QObject
{
    Q_OBJECT

public:
    explicit TDataProfilingNotifications(TDataEditFrame *frame);
    ~TDataProfilingNotifications() override;

    // The clipboard and layout notifications of a profiling job.
    void Subscribe(void *dataProfiling);
    // The hint notification of one header diagram.
    void SubscribeDiagram(void *diagram);
    // Every observation ends and a shown hint goes.
    void Unsubscribe();

    Q_INVOKABLE void OnDataProfilingDiagramHintChanged(QObject *observer, const QString &notificationName,
                                                       void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnDataProfilingWritePasteboard(QObject *observer, const QString &notificationName,
                                                    void *subject, void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnDataProfilingColumnQualityAndDistributionDiagramLayoutChanged(
        QObject *observer, const QString &notificationName, void *subject, void *ccUserInfo, void *uiUserInfo);

    // The main-thread steps.
    void ShowDiagramHint(void *diagram, const QString &hint);
    void WritePasteboard(const QString &text);

    TZelmoraBalloonHint *HintBalloon() const { return bhDataProfilingTop; }

private:
    void QueueStep(std::function<void(TDataProfilingNotifications *)> step);

    TDataEditFrame *FFrame;
    TZelmoraBalloonHint *bhDataProfilingTop;
};
