// TNotificationBar: a one-line strip over its parent that tells the state of
// a piece of work (loading, ready, error ...) with a title, a message, an
// optional link, buttons, and a dismiss button; it can hide itself after an
// interval.
#pragma once

#include <QFrame>
#include <QList>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

enum TNotificationBarStyle { nbsError = 0, nbsInfo = 1, nbsLoading = 2, nbsReady = 3, nbsWarning = 4, nbsUnknown = 5 };

class TNotificationBar : public QFrame
{
    Q_OBJECT

public:
    explicit TNotificationBar(QWidget *AParent = nullptr);

    int AddButton(const QString &ACaption, std::function<void()> AOnClick);
    void SetButtonVisible(int AIndex, bool AVisible);
    void SetStyle(TNotificationBarStyle AStyle);
    TNotificationBarStyle GetStyle() const { return FStyle; }
    void SetTitle(const QString &ATitle);
    void SetMessage(const QString &AMessage);
    void SetURL(const QString &AURL);
    void SetURLCaption(const QString &ACaption);
    void SetShowCopyButton(bool AShow);
    void SetShowDismissButton(bool AShow);
    void SetAutoHideEnabled(bool AEnabled);
    void SetAutoHideInterval(int AMilliseconds);
    void SetWordWrap(bool AWordWrap);
    void SetAlpha(int AAlpha);
    void SetOnDismiss(std::function<void()> AOnDismiss) { FOnDismiss = std::move(AOnDismiss); }

    QString Title() const;
    QString Message() const;
    QString URL() const { return FURL; }
    QPushButton *Button(int AIndex) const { return FButtons.value(AIndex); }

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void UpdateLink();

    TNotificationBarStyle FStyle = nbsUnknown;
    QLabel *FTitleLabel;
    QLabel *FMessageLabel;
    QLabel *FLinkLabel;
    QToolButton *FCopyButton;
    QToolButton *FDismissButton;
    QList<QPushButton *> FButtons;
    QTimer *FAutoHideTimer;
    bool FAutoHide = false;
    QString FURL;
    QString FURLCaption;
    int FAlpha = 255;
    std::function<void()> FOnDismiss;
};
