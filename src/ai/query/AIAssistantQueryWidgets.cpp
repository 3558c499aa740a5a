#include "AIAssistantQueryWidgets.h"

#include "AIAssistantComboBox.h"
#include "AIAssistantQueryManager.h"
#include "BaseForm.h"
#include "CMOptions.h"
#include "CopyToClipboardButton.h"
#include "DarkTheme.h"
#include "EELibraryCall.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ThemeColors.h"
#include "ZelmoraControls.h"
#include "ZelmoraOptions.h"
#include "libolm.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

bool dark() { return CurrentTheme() == themeDark; }

// The sizes the manager had in each mode, in milli-points; 0 until first set.
struct RememberedSizes {
    int ExpandedWidth = 0, ExpandedHeight = 0, CollapsedWidth = 0, CollapsedHeight = 0;
} remembered;

constexpr int WarningImage = 507;
constexpr int ErrorImage = 167;
constexpr int FirstLoadingImage = 241;

} // namespace

int AIQueryScale(const QWidget *AControl, int AValue)
{
    return int(AValue * ControlScaleFactor(AControl) + 0.5);
}

void AIQueryPaintBackground(QWidget *AControl, TColor AColor)
{
    QPalette palette = AControl->palette();
    palette.setColor(QPalette::Window, ColorToQColor(AColor));
    AControl->setPalette(palette);
    AControl->setAutoFillBackground(true);
}

// ---- User info ---------------------------------------------------------------------

bool TAIAssistantQueryUserInfo::Assign(const TAIAssistantQueryUserInfo *ASource)
{
    if (!ASource)
        return false;
    ConfigUUID = ASource->ConfigUUID;
    UsingObjectHandle = ASource->UsingObjectHandle;
    return true;
}

std::unique_ptr<TAIAssistantQueryUserInfo> TAIAssistantQueryUserInfo::Clone() const
{
    return std::unique_ptr<TAIAssistantQueryUserInfo>(new TAIAssistantQueryUserInfo(*this));
}

// ---- Attach chip -------------------------------------------------------------------

TAIAssistantQueryAttachButton::TAIAssistantQueryAttachButton(QWidget *AOwner)
    : TRoundedPanel(AOwner), hiDescription(new TZelmoraHint(this))
{
    setCursor(Qt::PointingHandCursor);
}

void TAIAssistantQueryAttachButton::SetChecked(bool AValue)
{
    FChecked = AValue;
    if (FChecked) {
        SetFontColor(dark() ? TColor(0xF0F0F0) : clWindowText);
        BackgroundColor = dark() ? TColor(0x533D20) : TColor(0xFFF4E5);
        BorderColor = 0xFF9200;
    } else {
        SetFontColor(dark() ? TColor(0xF0F0F0) : clWindowText);
        BackgroundColor = dark() ? TColor(0x282828) : clWindow;
        BorderColor = dark() ? TColor(0x707070) : clActiveBorder;
    }
    update();
    if (OnChecked)
        OnChecked(this);
}

void TAIAssistantQueryAttachButton::SetWarning(const QString &AValue)
{
    FWarning = AValue;
    SetupControls();
}

void TAIAssistantQueryAttachButton::SetHint(const QString &AValue)
{
    FHint = AValue;
    UpdateDescription();
}

QString TAIAssistantQueryAttachButton::Description() const
{
    QString text = FHint;
    if (!FWarning.isEmpty())
        text += QStringLiteral("\n* ") + FWarning;
    return text;
}

void TAIAssistantQueryAttachButton::UpdateDescription()
{
    const QString description = Description();
    if (description == hiDescription->Description)
        return;
    hiDescription->Title.clear();
    hiDescription->Description = description;
    if (hiDescription->HintWindow()) {
        hiDescription->HideHint();
        ShowDescription();
    }
}

void TAIAssistantQueryAttachButton::ShowDescription()
{
    if (hiDescription->HintWindow() || hiDescription->Description.isEmpty())
        return;
    FHintPoint = mapToGlobal(rect().center());
    hiDescription->ShowHint(FHintPoint);
    WatchPointer(true);
}

// A click can make the chip wider and wrap the row, so the chip leaves the
// pointer without the pointer moving, and the next press lands on another
// chip: no leave comes for this one then. While its balloon is up the chip
// therefore follows the pointer itself, over the whole application.
void TAIAssistantQueryAttachButton::WatchPointer(bool AOn)
{
    if (AOn == FWatching)
        return;
    FWatching = AOn;
    if (AOn)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void TAIAssistantQueryAttachButton::FollowPointer()
{
    if (!hiDescription->HintWindow()) {
        WatchPointer(false);
        return;
    }
    const QRect onScreen(mapToGlobal(QPoint(0, 0)), size());
    if (!isVisible() || !onScreen.contains(FPointer)) {
        hiDescription->HideHint();
        WatchPointer(false);
        return;
    }
    // Still under the pointer, but perhaps somewhere else: the balloon
    // points at the chip where it stands now.
    const QPoint centre = mapToGlobal(rect().center());
    if (FHintPoint != centre) {
        hiDescription->HideHint();
        FHintPoint = centre;
        hiDescription->ShowHint(centre);
    }
}

bool TAIAssistantQueryAttachButton::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Seen by the window first, whichever widget gets it after.
        if (AWatched->isWindowType()) {
            FPointer = static_cast<QMouseEvent *>(AEvent)->globalPosition().toPoint();
            FollowPointer();
        }
        break;
    case QEvent::Leave:
        // The pointer left the chip's window.
        if (QWindow *own = window()->windowHandle(); own && AWatched == own) {
            hiDescription->HideHint();
            WatchPointer(false);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The panel holding the chips moves when the rows change.
        if (auto *widget = qobject_cast<QWidget *>(AWatched); widget && widget->isAncestorOf(this))
            FollowPointer();
        break;
    default: break;
    }
    return false;
}

void TAIAssistantQueryAttachButton::moveEvent(QMoveEvent *AEvent)
{
    TRoundedPanel::moveEvent(AEvent);
    if (hiDescription->HintWindow())
        FollowPointer();
}

void TAIAssistantQueryAttachButton::resizeEvent(QResizeEvent *AEvent)
{
    TRoundedPanel::resizeEvent(AEvent);
    if (hiDescription->HintWindow())
        FollowPointer();
}

void TAIAssistantQueryAttachButton::DrawCaption(QPainter &APainter)
{
    int x = AIQueryScale(this, 8);
    if (!FWarning.isEmpty()) {
        QIcon icon;
        LoadImageFromImageList(il16x16, this, &icon, WarningImage, false);
        const int side = AIQueryScale(this, 16);
        icon.paint(&APainter, QRect(x, (height() - side) / 2, side, side));
        x += side + AIQueryScale(this, 4);
    }
    APainter.setPen(FChecked ? ColorToQColor(FontColor()) : QColor(0x80, 0x80, 0x80));
    const QRect area(x, 0, width() - x, height());
    APainter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      fontMetrics().elidedText(Caption(), Qt::ElideRight, area.width()));
}

void TAIAssistantQueryAttachButton::SetupControls()
{
    QSize size = fontMetrics().size(Qt::TextSingleLine, Caption());
    if (!FWarning.isEmpty())
        size.rwidth() += AIQueryScale(this, 16 + 4);
    setFixedSize(size.width() + AIQueryScale(this, 16), size.height() + AIQueryScale(this, 12));
    UpdateDescription();
}

void TAIAssistantQueryAttachButton::enterEvent(QEnterEvent *AEvent)
{
    TRoundedPanel::enterEvent(AEvent);
    FPointer = AEvent->globalPosition().toPoint();
    SetupControls();
    ShowDescription();
}

void TAIAssistantQueryAttachButton::leaveEvent(QEvent *AEvent)
{
    TRoundedPanel::leaveEvent(AEvent);
    hiDescription->HideHint();
    WatchPointer(false);
}

// The chip keeps its press: it is clicked, never a handle that drags the
// window it sits in, so letting go outside it changes nothing.
void TAIAssistantQueryAttachButton::mousePressEvent(QMouseEvent *AEvent)
{
    TRoundedPanel::mousePressEvent(AEvent);
    AEvent->accept();
    FPointer = AEvent->globalPosition().toPoint();
}

void TAIAssistantQueryAttachButton::mouseReleaseEvent(QMouseEvent *AEvent)
{
    TRoundedPanel::mouseReleaseEvent(AEvent);
    AEvent->accept();
    FPointer = AEvent->globalPosition().toPoint();
    if (rect().contains(AEvent->position().toPoint()))
        SetChecked(!FChecked);
}

// ---- Expand / collapse ------------------------------------------------------------

TAIAssistantQueryExpandCollapseButton::TAIAssistantQueryExpandCollapseButton(QWidget *AOwner) : QToolButton(AOwner)
{
    setAutoRaise(true);
    setFixedSize(AIQueryScale(this, 20), AIQueryScale(this, 20));
    FThresholdSize = QSize(AIQueryScale(this, 960), AIQueryScale(this, 640));
    connect(this, &QToolButton::clicked, this, [this] { Toggle(); });
    SetupControls();
}

void TAIAssistantQueryExpandCollapseButton::ResetRememberedSizes() { remembered = RememberedSizes(); }

bool TAIAssistantQueryExpandCollapseButton::IsCollapsed() const
{
    if (!FTargetForm)
        return true;
    return (FThresholdSize.width() > 0 && FTargetForm->width() < FThresholdSize.width()) ||
           (FThresholdSize.height() > 0 && FTargetForm->height() < FThresholdSize.height());
}

void TAIAssistantQueryExpandCollapseButton::Toggle()
{
    if (IsCollapsed())
        Expand();
    else
        Collapse();
    SetupControls();
}

void TAIAssistantQueryExpandCollapseButton::SetupControls()
{
    const bool collapsed = IsCollapsed();
    LoadImageFromResourceName(this, this, collapsed ? QStringLiteral("TB_EXPAND") : QStringLiteral("TB_COLLAPSE"),
                              false, true);
    setToolTip(collapsed ? Localization::rsAIActionExpand : Localization::rsAIActionCollapse);
}

QRect TAIAssistantQueryExpandCollapseButton::ObtainWorkArea() const
{
    QScreen *screen = FTargetForm ? FTargetForm->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

namespace {

// One side of a toggle along one axis: the current length is remembered for
// the mode being left; the length kept for the mode entered (first the
// given one) is taken about the same centre when it makes the window larger
// (growing) or smaller (shrinking).
void toggleAxis(TBaseForm *AForm, int &AStart, int &ALength, int &ALeaving, int &AEntering, int AFirst, bool AGrow)
{
    ALeaving = AForm->PixelToMilliPt(ALength);
    if (AEntering == 0)
        AEntering = AForm->PixelToMilliPt(AFirst);
    const int p = AForm->MilliPtToPixel(AEntering);
    if (p > 0 && (AGrow ? ALength < p : p < ALength)) {
        AStart -= (p - ALength) / 2;
        ALength = p;
    }
}

} // namespace

void TAIAssistantQueryExpandCollapseButton::Expand()
{
    if (!FTargetForm)
        return;
    const QRect area = ObtainWorkArea();
    const QRect bounds = FTargetForm->geometry();
    int left = bounds.left(), top = bounds.top(), width = bounds.width(), height = bounds.height();
    if (FThresholdSize.width() > 0)
        toggleAxis(FTargetForm, left, width, remembered.CollapsedWidth, remembered.ExpandedWidth,
                   qRound(area.width() * 0.8), true);
    if (FThresholdSize.height() > 0)
        toggleAxis(FTargetForm, top, height, remembered.CollapsedHeight, remembered.ExpandedHeight,
                   qRound(area.height() * 0.8), true);
    PlaceInWorkArea(QRect(left, top, width, height));
}

void TAIAssistantQueryExpandCollapseButton::Collapse()
{
    if (!FTargetForm)
        return;
    const QSize defaults = FTargetForm->GetDefaultSize();
    const QRect bounds = FTargetForm->geometry();
    int left = bounds.left(), top = bounds.top(), width = bounds.width(), height = bounds.height();
    if (FThresholdSize.width() > 0)
        toggleAxis(FTargetForm, left, width, remembered.ExpandedWidth, remembered.CollapsedWidth, defaults.width(),
                   false);
    if (FThresholdSize.height() > 0)
        toggleAxis(FTargetForm, top, height, remembered.ExpandedHeight, remembered.CollapsedHeight, defaults.height(),
                   false);
    PlaceInWorkArea(QRect(left, top, width, height));
}

void TAIAssistantQueryExpandCollapseButton::PlaceInWorkArea(QRect ARect)
{
    const QRect w = ObtainWorkArea().adjusted(8, 8, -8, -8);
    if (ARect.left() < w.left())
        ARect.moveLeft(w.left());
    if (ARect.bottom() > w.bottom())
        ARect.moveBottom(w.bottom());
    if (ARect.top() < w.top())
        ARect.moveTop(w.top());
    if (ARect.right() > w.right())
        ARect.moveRight(w.right());
    if (FTargetForm)
        FTargetForm->setGeometry(ARect);
}

// ---- Result editor ---------------------------------------------------------------

void TAIAssistantQueryEEMemo::InitEditor(QWidget *Parent)
{
    TEEPairMemo::InitEditor(Parent);
    struct Shade {
        const char *name;
        int r, g, b;
    };
    static const Shade shades[] = {
        {"srcChar", 147, 227, 212},    {"trgChar", 147, 227, 212},    {"srcRow", 214, 240, 234},
        {"trgRow", 214, 240, 234},     {"srcCharDark", 55, 120, 105}, {"trgCharDark", 55, 120, 105},
        {"srcRowDark", 60, 75, 70},    {"trgRowDark", 60, 75, 70},
    };
    for (const Shade &shade : shades)
        ee(olm::eeSetCompareColor, CompareTextColorInfo(), shade.name, shade.r, shade.g, shade.b);
}

bool TAIAssistantQueryEEMemo::eventFilter(QObject *Watched, QEvent *Event)
{
    const bool handled = TEEPairMemo::eventFilter(Watched, Event);
    if (Event->type() != QEvent::KeyPress)
        return handled;
    auto *key = static_cast<QKeyEvent *>(Event);
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    QWidget *editor = EditingWindow();
    QWidget *window = editor ? editor->window() : nullptr;
    if (!window)
        return handled;
    const bool tab = (key->key() == Qt::Key_Tab && mods == Qt::NoModifier) ||
                     (key->key() == Qt::Key_Backtab && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) ||
                     (key->key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
    if (tab) {
        const bool forward = key->key() == Qt::Key_Tab && mods == Qt::NoModifier;
        QPointer<QWidget> from(editor);
        QTimer::singleShot(0, editor, [from, forward] {
            if (!from)
                return;
            QWidget *next = forward ? from->nextInFocusChain() : from->previousInFocusChain();
            // The editor's own frame and parts are not the next control.
            const auto isEditorPart = [&from](QWidget *w) { return w->isAncestorOf(from) || from->isAncestorOf(w); };
            while (next && next != from &&
                   (isEditorPart(next) ||
                    !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus))))
                next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
            if (next && next != from)
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        });
    } else if (mods == Qt::NoModifier &&
               (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)) {
        QKeyEvent copy(QEvent::KeyPress, key->key(), Qt::NoModifier);
        QCoreApplication::sendEvent(window, &copy);
    }
    return handled;
}

// ---- Error page --------------------------------------------------------------------

TAIAssistantQueryErrorPanel::TAIAssistantQueryErrorPanel(QWidget *AOwner) : QFrame(AOwner)
{
    imgError = new QLabel(this);
    laError = new QLabel(this);
    laError->setObjectName(QStringLiteral("laError"));
    laError->setWordWrap(true);
    laError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btErrorCopy = AttachCopyButton(this, laError, this, dark() ? TColor(0x303030) : TColor(0xF9F9F9));
    btErrorCopy->setObjectName(QStringLiteral("btErrorCopy"));
    laErrorConfig = new QLabel(this);
    cbErrorConfig = new TAIAssistantComboBox(this);
    btErrorRetry = new QPushButton(this);
    btErrorRetry->setObjectName(QStringLiteral("btErrorRetry"));
    btErrorCancel = new QPushButton(this);
    btErrorCancel->setObjectName(QStringLiteral("btErrorCancel"));
}

void TAIAssistantQueryErrorPanel::SetupControls()
{
    const int m = AIQueryScale(this, 16);
    const int g = AIQueryScale(this, 8);
    const int side = AIQueryScale(this, 16);
    LoadImageFromImageList(il16x16, this, imgError, ErrorImage, false);
    imgError->setGeometry(m, m, side, side);
    const int textLeft = imgError->geometry().right() + 1 + g;
    const int textWidth = qMax(1, width() - textLeft - m);
    laError->setGeometry(textLeft, m, textWidth, laError->heightForWidth(textWidth));
    laErrorConfig->setText(Localization::rsAIActionAssistant);
    laErrorConfig->adjustSize();
    laErrorConfig->move(m, laError->geometry().bottom() + 1 + 2 * g);
    cbErrorConfig->NoItemString = Localization::rsAIActionNoAssistant;
    cbErrorConfig->NoItemSelectedString = Localization::rsAIActionChooseAssistant;
    {
        const QSignalBlocker quiet(cbErrorConfig);
        cbErrorConfig->LoadConfigList(VisibleAIAssistantConfigs);
    }
    cbErrorConfig->setGeometry(m, laErrorConfig->geometry().bottom() + 1 + g, qMax(1, width() - 2 * m),
                               AIQueryScale(this, 24));
    const int buttonWidth = AIQueryScale(this, 75);
    const int buttonTop = cbErrorConfig->geometry().bottom() + 1 + 3 * g;
    btErrorCancel->setText(Localization::rsAIActionCancel);
    btErrorCancel->setGeometry(width() - m - buttonWidth, buttonTop, buttonWidth, btErrorCancel->sizeHint().height());
    btErrorRetry->setText(Localization::rsAIActionRetry);
    btErrorRetry->setGeometry(btErrorCancel->x() - g - buttonWidth, buttonTop, buttonWidth,
                              btErrorRetry->sizeHint().height());
    setFixedHeight(btErrorCancel->geometry().bottom() + 1 + m);
    if (dark())
        ApplyDarkThemeToControl(this);
    const TColor colour = dark() ? TColor(0x303030) : TColor(0xF9F9F9);
    AIQueryPaintBackground(this, colour);
    btErrorCopy->SetNormalColor(colour);
    btErrorCopy->UpdatePosition();
}

bool TAIAssistantQueryErrorPanel::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    FollowPointerForCopyButton(AWatched, AEvent->type());
    return QFrame::eventFilter(AWatched, AEvent);
}

// ---- Loading page ------------------------------------------------------------------

TAIAssistantQueryLoadingPanel::TAIAssistantQueryLoadingPanel(QWidget *AOwner) : QFrame(AOwner)
{
    imgLoading = new QLabel(this);
    laLoading = new QLabel(this);
    btLoadingStop = new QPushButton(this);
    btLoadingStop->setObjectName(QStringLiteral("btLoadingStop"));
    tiLoading = new QTimer(this);
    tiLoading->setInterval(40);
    connect(tiLoading, &QTimer::timeout, this, [this] { tiLoadingTimer(); });
}

void TAIAssistantQueryLoadingPanel::tiLoadingTimer()
{
    ++FrameCounter;
    LoadImageFromImageList(il16x16, this, imgLoading, FirstLoadingImage + FrameCounter % 20, false);
}

void TAIAssistantQueryLoadingPanel::SetupControls()
{
    const int m = AIQueryScale(this, 16);
    const int g = AIQueryScale(this, 8);
    const int side = AIQueryScale(this, 16);
    btLoadingStop->setText(Localization::rsAIActionStop);
    const int buttonHeight = btLoadingStop->sizeHint().height();
    setFixedHeight(2 * m + buttonHeight);
    imgLoading->setGeometry(m, (height() - side) / 2, side, side);
    laLoading->setText(Localization::rsAIActionAsking + QStringLiteral("..."));
    QPalette palette = laLoading->palette();
    palette.setColor(QPalette::WindowText, ColorToQColor(dark() ? TColor(0xFFC27E) : TColor(0xF9791C)));
    laLoading->setPalette(palette);
    laLoading->adjustSize();
    laLoading->move(imgLoading->geometry().right() + 1 + g, (height() - laLoading->height()) / 2);
    const int buttonWidth = AIQueryScale(this, 75);
    btLoadingStop->setGeometry(width() - m - buttonWidth, (height() - buttonHeight) / 2, buttonWidth, buttonHeight);
    if (dark())
        ApplyDarkThemeToControl(this);
    AIQueryPaintBackground(this, dark() ? TColor(0x303030) : TColor(0xF9F9F9));
}
