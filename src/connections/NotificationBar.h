// TNotificationBar: the strip that windows show above or below their content
// to report a state: an icon, an optional coloured title, the message, an
// optional link, push buttons and small picture buttons, and a dismiss
// button. Its look follows a style (error, information, loading, ready,
// warning, unknown) and the light or dark theme; the loading style animates
// its icon (20 frames, 40 ms each). It can hide itself after a delay, and
// free itself afterwards (later, never inside its own timer's tick).
//
// It is an overlay panel created opaque; a window may lower Alpha to let the
// content beneath show through. One line of text gives a bar 32 high (at 96
// DPI); a wrapped message makes it as high as the message plus 16.
//
// A link opens only web (http, https) and mail addresses, with the desktop's
// handler; anything else is refused with a message.
//
// TBufferNotificationBar holds back the changes of its state for at least
// BufferInterval after buffering starts, and until the owner allows the end
// (CanEndBuffer), so that a short-lived state does not flicker.
//
// Main thread only.
#pragma once

#include "OverlayPanel.h"

#include <QList>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class TBaseForm;

enum TNotificationBarStyle { nbsError = 0, nbsInfo = 1, nbsLoading = 2, nbsReady = 3, nbsWarning = 4, nbsUnknown = 5 };

class TNotificationBar : public TOverlayPanel
{
    Q_OBJECT

public:
    explicit TNotificationBar(QWidget *AParent = nullptr);
    ~TNotificationBar() override;

    // Push buttons, laid out left to right in the order they were added.
    int AddButton(const QString &ACaption, std::function<void()> AOnClick);
    void SetButtonCaption(int AIndex, const QString &ACaption);
    void SetButtonEnabled(int AIndex, bool AEnabled);
    void SetButtonVisible(int AIndex, bool AVisible);
    void ClearAllButtons();
    // Small picture buttons (pictures of the window's 16x16 list) between the
    // push buttons and the dismiss button.
    int AddPngSpeedButton(int AImageIndex, const QString &AHint, std::function<void()> AOnClick);
    void SetPngSpeedButtonEnabled(int AIndex, bool AEnabled);
    void SetPngSpeedButtonVisible(int AIndex, bool AVisible);
    void ClearAllPngSpeedButtons();
    // Extra pictures after the icon.
    int AddImage(int AImageIndex);
    void SetImageVisible(int AIndex, bool AVisible);
    void ClearAllImages();

    virtual void SetStyle(TNotificationBarStyle AStyle);
    TNotificationBarStyle GetStyle() const { return FStyle; }
    virtual void SetTitle(const QString &ATitle);
    QString Title() const;
    virtual void SetTitleColor(TColor AColor);
    TColor TitleColor() const;
    virtual void SetMessage(const QString &AMessage);
    QString Message() const;
    virtual void SetMessageColor(TColor AColor);
    TColor MessageColor() const;
    // Used at the next layout.
    void SetMessageAlignment(Qt::Alignment AAlignment) { FMessageAlignment = AAlignment; }
    // The link target; shown at the next layout.
    void SetURL(const QString &AURL);
    QString URL() const { return FURL; }
    void SetURLCaption(const QString &ACaption);
    virtual void SetShowCopyButton(bool AShow);
    bool ShowCopyButton() const { return FShowCopyButton; }
    virtual void SetShowDismissButton(bool AShow);
    bool ShowDismissButton() const;
    virtual void SetAutoHideEnabled(bool AEnabled);
    bool AutoHideEnabled() const;
    void SetAutoHideInterval(int AMilliseconds);
    int AutoHideInterval() const;
    void SetAutoHideAndFree(bool AValue) { FAutoHideAndFree = AValue; }
    virtual void SetWordWrap(bool AWordWrap);
    bool WordWrap() const;
    void SetOnDismiss(std::function<void()> AOnDismiss) { FOnDismiss = std::move(AOnDismiss); }
    void SetOnAutoHide(std::function<void()> AOnAutoHide) { FOnAutoHide = std::move(AOnAutoHide); }

    // Places the children and sets the bar's height.
    virtual void UpdateLayout();

    QPushButton *Button(int AIndex) const { return FButtons.value(AIndex); }
    QToolButton *PngSpeedButton(int AIndex) const { return FPngSpeedButtons.value(AIndex); }
    QToolButton *DismissButton() const { return FDismissButton; }
    QLabel *MessageLabel() const { return FMessageLabel; }
    QLabel *LinkLabel() const { return FURLLinkLabel; }
    QLabel *Icon() const { return FDefaultImage; }
    // The frame of the loading animation last shown (1 to 20), 0 before.
    int LoadingFrame() const { return FLoadingFrame; }
    // Runs one tick of the auto-hide timer.
    void AutoHideTick();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

private:
    void LoadingTick();
    void SizeButton(QPushButton *AButton, const QString &ACaption);
    void LoadPicture(QToolButton *AButton, int AImageIndex);
    void LoadPicture(QLabel *AImage, int AImageIndex);
    TBaseForm *ParentBaseForm() const;
    void OpenLink();

    QTimer *FAutoHideTimer;
    QLabel *FDefaultImage;
    QTimer *FDefaultImageTimer;
    int FLoadingCounter = 0;
    int FLoadingFrame = 0;
    QLabel *FDefaultTitleLabel;
    QLabel *FMessageLabel;
    Qt::Alignment FMessageAlignment = Qt::AlignLeft;
    QLabel *FURLLinkLabel;
    QToolButton *FDefaultCopyButton;
    QToolButton *FDismissButton;
    QList<QLabel *> FImages;
    QList<QPushButton *> FButtons;
    QList<QToolButton *> FPngSpeedButtons;
    bool FAutoHideAndFree = false;
    bool FShowCopyButton = false;
    TNotificationBarStyle FStyle = nbsWarning;
    QString FURL;
    QString FMessage;
    std::function<void()> FOnAutoHide;
    std::function<void()> FOnDismiss;
};

class TBufferNotificationBar : public TNotificationBar
{
    Q_OBJECT

public:
    explicit TBufferNotificationBar(QWidget *AParent = nullptr);

    bool BufferEnabled() const;
    void SetBufferEnabled(bool AValue);
    int BufferInterval() const;
    void SetBufferInterval(int AMilliseconds);
    bool CanEndBuffer() const { return FCanEndBuffer; }
    void SetCanEndBuffer(bool AValue);
    void SetOnBufferEnded(std::function<void()> AHandler) { FOnBufferEnded = std::move(AHandler); }

    // While buffering these only remember the value.
    void SetAlpha(quint8 AValue) override;
    void SetAutoHideEnabled(bool AEnabled) override;
    void SetMessage(const QString &AMessage) override;
    void SetMessageColor(TColor AColor) override;
    void SetShowCopyButton(bool AShow) override;
    void SetShowDismissButton(bool AShow) override;
    void SetStyle(TNotificationBarStyle AStyle) override;
    void SetTitle(const QString &ATitle) override;
    void SetTitleColor(TColor AColor) override;
    void SetWordWrap(bool AWordWrap) override;

    // Runs one tick of the buffer timer.
    void BufferTick();

private:
    void StorePendingState();
    void ApplyPendingState();
    void EndBuffer();
    bool Buffering() const;

    QTimer *FBufferTimer;
    bool FCanEndBuffer = true;
    std::function<void()> FOnBufferEnded;
    quint8 FPendingAlpha = 255;
    bool FPendingAutoHideEnabled = false;
    QString FPendingMessage;
    TColor FPendingMessageColor;
    bool FPendingShowCopyButton = false;
    bool FPendingShowDismissButton = false;
    TNotificationBarStyle FPendingStyle = nbsWarning;
    QString FPendingTitle;
    TColor FPendingTitleColor;
    bool FPendingWordWrap = false;
};

// A bar on AParent.
TNotificationBar *CreateNotificationBar(QWidget *AParent);
// A bar with a dismiss button that runs AOnDismiss.
TNotificationBar *CreateDismissibleNotificationBar(QWidget *AParent, std::function<void()> AOnDismiss);
// A dismissible bar with a "Reload" button that runs AOnClick.
TNotificationBar *CreateNotificationBarWithButton(QWidget *AParent, std::function<void()> AOnClick,
                                                  std::function<void()> AOnDismiss);
