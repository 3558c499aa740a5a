// The small pieces that the AI query manager, its request forms and result
// panels share: the request context (TAIAssistantQueryUserInfo), the chip
// that switches one input of a query on or off, the button that toggles the
// size of the manager, and the error and loading pages of a result panel.
// Sizes are 96-DPI values scaled to the control's window.
//
// Main thread only.
#pragma once

#include "EEPairMemo.h"
#include "RoundedPanel.h"
#include "ZAbi.h"

#include <QFrame>
#include <QPointer>
#include <QSize>
#include <QToolButton>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class TAIAssistantComboBox;
class TAIAssistantQueryManagerForm;
class TCopyToClipboardButton;
class TZelmoraHint;

// The context in which a query runs: the configuration to run with and the
// object the query works on. Flavours derive their own with more fields;
// copies always go through Clone.
class TAIAssistantQueryUserInfo
{
public:
    TAIAssistantQueryUserInfo() = default;
    virtual ~TAIAssistantQueryUserInfo() = default;
    QString ConfigUUID;
    void *UsingObjectHandle = nullptr;
    // False for a source that is no user info (nothing copied).
    virtual bool Assign(const TAIAssistantQueryUserInfo *ASource);
    virtual std::unique_ptr<TAIAssistantQueryUserInfo> Clone() const;

protected:
    TAIAssistantQueryUserInfo(const TAIAssistantQueryUserInfo &) = default;
};

// A rounded toggle chip for one input or attachment of a query; its hint
// text describes it in a balloon while the pointer is over it, and a warning
// adds an icon and a line to that description.
class TAIAssistantQueryAttachButton : public TRoundedPanel
{
    Q_OBJECT
public:
    explicit TAIAssistantQueryAttachButton(QWidget *AOwner = nullptr);
    bool Checked() const { return FChecked; }
    // Recolours and fires OnChecked, also when the value stays the same.
    void SetChecked(bool AValue);
    std::function<void(QObject *Sender)> OnChecked;
    QString Warning() const { return FWarning; }
    void SetWarning(const QString &AValue);
    QString Hint() const { return FHint; }
    void SetHint(const QString &AValue);
    void SetupControls() override;
    // The hint, and "* " with the warning on a line of its own.
    QString Description() const;
    // The description balloon; owned.
    TZelmoraHint *hiDescription;
    // Shows the balloon at the chip's centre unless it is up or has nothing to say.
    void ShowDescription();
    // Gives the balloon the current description; one on screen is shown anew.
    void UpdateDescription();

protected:
    void DrawCaption(QPainter &APainter) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void moveEvent(QMoveEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // The balloon stays only while the pointer is over the chip where the
    // chip is now; a chip that moved keeps it at its new place.
    void FollowPointer();
    void WatchPointer(bool AOn);
    bool FWatching = false;
    QPoint FHintPoint; // where the balloon was last shown
    QPoint FPointer;   // where the pointer was last seen, on the screen
    bool FChecked = false;
    QString FWarning;
    QString FHint;
};

// Toggles the manager between its default size and a large one; the sizes
// the manager had in either mode are remembered for the whole run.
class TAIAssistantQueryExpandCollapseButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TAIAssistantQueryExpandCollapseButton(QWidget *AOwner = nullptr);
    TAIAssistantQueryManagerForm *TargetForm() const { return FTargetForm; }
    void SetTargetForm(TAIAssistantQueryManagerForm *AValue) { FTargetForm = AValue; }
    QSize ThresholdSize() const { return FThresholdSize; }
    bool IsCollapsed() const;
    void Expand();
    void Collapse();
    void SetupControls();
    // Moves ARect inside the work area less 8 pixels on each side and gives
    // it to the target.
    void PlaceInWorkArea(QRect ARect);
    QRect ObtainWorkArea() const;
    // The remembered sizes (milli-points), for tests.
    static void ResetRememberedSizes();

private:
    void Toggle();
    TAIAssistantQueryManagerForm *FTargetForm = nullptr; // the owner's popover, which outlives the button
    QSize FThresholdSize;
};

// The side-by-side result editor: changes show in one green family on both
// sides, and Tab, Shift+Tab, Enter and Escape also reach the window after
// the editor has had them, so the keyboard leaves it as from any control.
class TAIAssistantQueryEEMemo : public TEEPairMemo
{
public:
    using TEEPairMemo::TEEPairMemo;
    void InitEditor(QWidget *Parent) override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};

// The error page of a result panel: the error text (with a copy button that
// shows while the pointer is over it), the configuration to retry with,
// Retry and Cancel. The owning panel wires the buttons.
class TAIAssistantQueryErrorPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TAIAssistantQueryErrorPanel(QWidget *AOwner = nullptr);
    QLabel *imgError;
    QLabel *laError;
    TCopyToClipboardButton *btErrorCopy;
    QLabel *laErrorConfig;
    TAIAssistantComboBox *cbErrorConfig;
    QPushButton *btErrorRetry;
    QPushButton *btErrorCancel;
    // Lays the page out for its width and reloads the configurations.
    virtual void SetupControls();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
};

// The loading page: an animation, "Asking AI..." and Stop.
class TAIAssistantQueryLoadingPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TAIAssistantQueryLoadingPanel(QWidget *AOwner = nullptr);
    QLabel *imgLoading;
    QLabel *laLoading;
    QPushButton *btLoadingStop;
    QTimer *tiLoading;
    int FrameCounter = 0;
    void tiLoadingTimer();
    virtual void SetupControls();
};

// Scales a 96-DPI length to the window that holds AControl.
int AIQueryScale(const QWidget *AControl, int AValue);
// Fills AControl's background with the colour.
void AIQueryPaintBackground(QWidget *AControl, TColor AColor);
