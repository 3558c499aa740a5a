// One list of activities under a title, with a load-more strip below it:
// the project's or the selected object's activities in the activity log.
// Each activity is a panel with the user's round avatar, the filled
// sentence with clickable links and a line with the relative time, which
// is rewritten every 15 seconds. Pages come from the owner, which fetches
// them in the background; a load-more request is out at most once at a
// time. Main thread only.
#pragma once

#include "ActivityRecord.h"

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QVBoxLayout;
class TMDLabel;

class TZelmoraSyncActivityLogActivityPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TZelmoraSyncActivityLogActivityPanel(QWidget *parent = nullptr);

    void SetEntry(const TActivityEntry &entry, const QPixmap &avatar);
    void SetAvatar(const QPixmap &avatar);
    void RefreshElapsedTime();
    void ApplyTheme();
    const TActivityEntry &Entry() const { return FEntry; }
    QString Sentence() const;
    QString ElapsedTimeText() const { return FElapsedTime->text(); }
    QRect SentenceGeometry() const;
    QRect TimeLineGeometry() const { return FElapsedTime->geometry(); }

    // Link k of the sentence (from 1) with its action entry; not called for
    // user links, which do nothing.
    std::function<void(const QString &actionJson)> OnAction;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TActivityEntry FEntry;
    QLabel *FAvatar = nullptr;
    TMDLabel *FActivity = nullptr;
    QLabel *FElapsedTime = nullptr;
};

class TZelmoraSyncActivityLogActivityFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TZelmoraSyncActivityLogActivityFrame(QWidget *parent = nullptr);
    ~TZelmoraSyncActivityLogActivityFrame() override;

    void SetTitle(const QString &title);
    QString Title() const;

    // Shows a page. An empty text, no or an empty template list, or text
    // that is no JSON array changes nothing. An item that cannot be read is
    // skipped; the rest of the page still shows.
    void LoadJson(const QString &json, const QList<libkorInterface::STCloudActivityTemplate> *templates,
                  TActivityTime activityTime);
    void Clear();
    void EnableLoadMore();
    void DisableLoadMore();
    // Asks the owner for the next older page, unless one is out already or
    // no older activity exists.
    void DoLoadMore();
    // The answer to DoLoadMore; a failed fetch passes an empty text, no list
    // and false, and the button comes back.
    void LoadMoreDone(const QString &json, const QList<libkorInterface::STCloudActivityTemplate> *templates,
                      bool noMoreActivity);
    void ReloadAvatars();
    void ApplyTheme();

    qint64 LastTimeStamp() const { return FLastTimeStamp; }
    bool IsLoadMoreEnabled() const { return FLoadMoreEnabled; }
    bool IsLoadMoreLoading() const { return FLoadMoreLoading; }
    int PanelCount() const { return int(FActivityPanels.size()); }
    TZelmoraSyncActivityLogActivityPanel *Panel(int index) const { return FActivityPanels.at(std::size_t(index)); }

    // The owner: fetches the next older page from LastTimeStamp.
    std::function<void()> OnLoadMoreActivities;
    // The owner's avatar pool: the picture of a user, by UUID.
    std::function<QPixmap(const QString &userUUID)> OnObtainAvatar;
    std::function<void(const QString &actionJson)> OnAction;

private:
    void RefreshLoadMoreStrip();
    void LoadingTick();

    QLabel *laTitle = nullptr;
    QWidget *plContent = nullptr;
    QVBoxLayout *FContentLayout = nullptr;
    QWidget *plLoadMore = nullptr;
    QPushButton *plLoadMoreButton = nullptr;
    QLabel *plLoadMoreLoading = nullptr;
    QTimer FElapsedTimer;
    QTimer FLoadingTimer;
    int FLoadingIndex = 0;
    qint64 FLastTimeStamp = -1;
    bool FLoadMoreEnabled = true;
    bool FLoadMoreLoading = false;
    std::vector<TZelmoraSyncActivityLogActivityPanel *> FActivityPanels; // top to bottom
};
