/*
 * Builds and lays out the chat of one session: the message list, the sample questions of an empty
 * chat and the input area with its attachments. PrepareShow must run once before the panel is
 * shown; it loads the history, makes the first layout and registers the observers. RefreshControls
 * is the central path and lays out input, output and samples in that order, each step using what
 * the one before left. FMessageHandleList says what the chat holds, and the message panels are
 * rebuilt or reused to match it. Requests run on a thread, and their results return as
 * notifications.
 */
#include "AIAssistantChatSessionPanel.h"

#include "AIAssistantChatAttachmentPanel.h"
#include "AIAssistantChatComparePanel.h"
#include "AIAssistantChatInputPanel.h"
#include "AIAssistantChatMessagePanel.h"
#include "AIAssistantChatMessageValuePanel.h"
#include "AIAssistantChatOptionPanel.h"
#include "AIAssistantChatOverlayButton.h"
#include "AIAssistantChatRoutines.h"
#include "AIAssistantChatScrollBox.h"
#include "AIAssistantComboBox.h"
#include "AIAssistantFrame.h"
#include "CCZelmora.h"
#include "DarkTheme.h"
#include "CMOptions.h"
#include "CMSchema.h"
#include "CONotificationCenter.h"
#include "ImageLoadFunctions.h"
#include "ScaledFont.h"
#include "Localization.h"
#include "TextHintMemo.h"
#include "ThemeColors.h"
#include "UIRoutines.h"
#include "ZelmoraThreadCenter.h"
#include "libpell.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace libkorInterface;

namespace {


constexpr TColor DarkBackground = 0x282828;

QWidget *NewPlainPanel(QWidget *AParent)
{
    auto *panel = new QWidget(AParent);
    panel->setAutoFillBackground(true);
    return panel;
}

// Without a focus policy a click on the button leaves the keyboard focus in the memo.
QToolButton *NewButton(QWidget *AParent, const QString &AHint)
{
    auto *button = new QToolButton(AParent);
    button->setAutoRaise(true);
    button->setToolTip(AHint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Text of blanks alone counts as empty, both for enabling Send and for the guard in SendRequest.
bool HasText(const QString &AText) { return !AText.trimmed().isEmpty(); }

} // namespace

TAIAssistantChatSessionPanel::TAIAssistantChatSessionPanel(QWidget *AOwner) : QWidget(AOwner)
{
    // Closures handed to ThreadCenter look this ID up to learn whether the panel still exists.
    FPanelID = RegisterSessionPanelID();
    // The object stays for the panel's whole life. Having no configuration is told by a null
    // FCCHandle in it, so the code tests that and not the pointer.
    FConfig = new TCMAIAssistantConfig();
    setAutoFillBackground(true);

    plSample = NewPlainPanel(this);
    laSample = new TLabel(plSample);
    plOutput = NewPlainPanel(this);
    sbOutput = new TAIAssistantChatScrollBox(plOutput);
    FContent = new QWidget();
    FContent->setAutoFillBackground(false);
    sbOutput->setWidget(FContent);
    sbOutput->OnVScroll = [this](QObject *) { AfterScroll(); };
    sbOutput->viewport()->installEventFilter(this);
    btOutputScrollToAboveMessage = new TAIAssistantChatOverlayButton(plOutput);
    btOutputScrollToAboveMessage->setCursor(Qt::PointingHandCursor);
    btOutputScrollToAboveMessage->hide();
    btOutputScrollToAboveMessage->OnClick = [this](QObject *) { ScrollToAboveMessage(); };
    btOutputScrollToBottom = new TAIAssistantChatOverlayButton(plOutput);
    btOutputScrollToBottom->setCursor(Qt::PointingHandCursor);
    btOutputScrollToBottom->hide();
    btOutputScrollToBottom->OnClick = [this](QObject *) { ScrollToLastMessage(false, false); };

    plInput = new TAIAssistantChatInputPanel(this);
    plInputClient = NewPlainPanel(plInput);
    plInputClient->setCursor(Qt::IBeamCursor);
    plInputClient->installEventFilter(this);
    meInput = new TTextHintMemo(plInputClient);
    meInput->setFrameShape(QFrame::NoFrame);
    meInput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    meInput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    meInput->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    meInput->SetAutoUpdateScrollBars(true);
    meInput->SetTextHint(Localization::rsAIChatAskAIAssistant + QStringLiteral("..."));
    meInput->installEventFilter(this);
    // Each edit can change both the height the box wants and whether Send is enabled, so the input
    // area is laid out again.
    connect(meInput, &QPlainTextEdit::textChanged, this, [this] { RefreshInputControls(); });
    plInputBottom = NewPlainPanel(plInput);
    plInputBottom->setCursor(Qt::IBeamCursor);
    plInputBottom->installEventFilter(this);
    plAttachment = new TAIAssistantChatAttachmentPanel(plInputBottom);
    plAttachment->setCursor(Qt::IBeamCursor);
    plAttachment->OnChange = [this](QObject *) {
        RefreshControls();
        if (OnAttachmentchange)
            OnAttachmentchange(this);
    };
    cbAIAssistant = new TAIAssistantComboBox(plInputBottom);
    cbAIAssistant->DrawHover = true;
    cbAIAssistant->Flat = true;
    cbAIAssistant->NoItemString = Localization::rsAIChatNoAIAssistant;
    cbAIAssistant->NoItemSelectedString = Localization::rsAIChatChooseAIAssistant;
    // activated fires on a choice by the user and not on setCurrentIndex, so RefreshConfigList can
    // select an entry without running ConfigChange.
    connect(cbAIAssistant, qOverload<int>(&QComboBox::activated), this, [this] { ConfigChange(); });
    plInputBottomButtons = NewPlainPanel(plInputBottom);
    btAttachSchema = NewButton(plInputBottomButtons, Localization::rsAIChatAttach);
    btSendRequest = NewButton(plInputBottomButtons, Localization::rsAIChatSend);
    btCancelRequest = NewButton(plInputBottomButtons, Localization::rsAIChatStop);
    connect(btAttachSchema, &QToolButton::clicked, this, [this] { PopupAttachMenu(); });
    connect(btSendRequest, &QToolButton::clicked, this, [this] { SendRequestClick(true); });
    connect(btCancelRequest, &QToolButton::clicked, this, [this] { CancelRequest(); });

    pmAttach = new QMenu(this);
    miAttachSchemas = pmAttach->addAction(Localization::rsAIChatAttachSchemas + QStringLiteral("..."));
    connect(miAttachSchemas, &QAction::triggered, this, [this] { ShowAttachSchemaDialog(); });
    miAttachSeparator = pmAttach->addSeparator();
    miAttachForms = pmAttach->addAction(Localization::rsAIChatAttachTabs + QStringLiteral("..."));
    connect(miAttachForms, &QAction::triggered, this, [this] { ShowAttachFormsDialog(); });
    connect(pmAttach, &QMenu::aboutToShow, this, [this] { UpdateAttachMenu(); });

    // Starting a running timer restarts it, so a burst of resizes ends in one full layout, 40 ms
    // after the last of them.
    tiResize = new QTimer(this);
    tiResize->setSingleShot(true);
    tiResize->setInterval(40);
    connect(tiResize, &QTimer::timeout, this, [this] { RefreshControls(); });
}

TAIAssistantChatSessionPanel::~TAIAssistantChatSessionPanel()
{
    // Observers go first and the ID next, so no new notification arrives and work already handed
    // to ThreadCenter finds the ID gone. A request still being waited for is then cancelled
    // through the session's handle.
    FDestroying = true;
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    UnregisterSessionPanelID(FPanelID);
    if (FWaiting)
        CancelRequest();
    // The messages go while this panel is whole: they ask it for the fork
    // hint as they drop their buttons.
    FActiveMessagePanel = nullptr;
    qDeleteAll(FMessagePanelList);
    FMessagePanelList.clear();
    delete FConfig;
}

// Scales a design size to this control's scale and rounds to the nearest pixel: at a factor of
// 1.5, 23 gives 34.5 and so 35.
int TAIAssistantChatSessionPanel::S(int AValue) const { return int(std::lround(AValue * ControlScaleFactor(this))); }

QWidget *TAIAssistantChatSessionPanel::InputPanel() const { return plInput; }

void TAIAssistantChatSessionPanel::ApplyTheme()
{
    const bool dark = DarkThemeChosen();
    if (dark)
        ApplyDarkThemeToControl(this);
    else
        ApplyLightThemeToControl(this);
    const TColor color = dark ? DarkBackground : clWindow;
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget *widget : {static_cast<QWidget *>(this), plSample, plOutput, static_cast<QWidget *>(sbOutput),
                            sbOutput->viewport(), plInputClient, plInputBottom, plInputBottomButtons,
                            static_cast<QWidget *>(plAttachment), static_cast<QWidget *>(meInput)})
        SetControlColor(widget, color);
    sbOutput->SetLightBar(!dark);
    plInput->Color = color;
    plInput->BorderColor = dark ? 0x404040 : 0xD9D9D9;
    plInput->update();
    for (TAIAssistantChatOptionPanel *sample : std::as_const(FSamplePanelList))
        sample->SetupControls();
    if (FContent)
        SetControlColor(FContent, color);
    // The messages take their colours when laid out: a theme change while
    // the chat is shown lays them out again.
    if (FPrepareShowDone) {
        for (TAIAssistantChatMessagePanel *panel : std::as_const(FMessagePanelList))
            panel->SetupControls(true);
        // The setup above may change the panels' heights, so they have to be stacked again.
        RefreshControls();
    }
}

// ---------------------------------------------------------------- layout

void TAIAssistantChatSessionPanel::RefreshControls()
{
    // The order matters. The font comes first because the input area measures with it. The input
    // area sets the height of the output, which the messages are laid out in, and the samples
    // appear only if that pass left no message panel.
    if (const std::optional<QFont> font = ObtainScaledFont(this, &ZelmoraOptions.InterfaceFont))
        setFont(*font);
    RefreshInputControls();
    RefreshOutputControls();
    RefreshSampleControls();
    // Stored last, since the steps above compare it with the current zoom to see whether fonts and
    // messages need a new setup.
    FLastZoom = ZelmoraOptions.AIAssistantChatZoom;
}

void TAIAssistantChatSessionPanel::RefreshInputControls()
{
    plInput->setVisible(!IsQuerySession);
    if (IsQuerySession) {
        // A query's session takes no input: its answer fills the panel.
        plOutput->setGeometry(rect());
        plSample->setGeometry(rect());
        return;
    }
    // A configuration that is missing or hidden still lets the user type and choose another one,
    // but not attach or send.
    const bool usable = FConfig->FCCHandle && !FConfig->FIsHidden_Cache;
    cbAIAssistant->setEnabled(!FWaiting);
    btAttachSchema->setEnabled(usable && !FWaiting);
    btSendRequest->setEnabled(usable && !FWaiting && HasText(meInput->toPlainText()));
    // Send and Stop share one position, and FWaiting picks which of the two is visible.
    btSendRequest->setVisible(!FWaiting);
    btCancelRequest->setEnabled(FConfig->FCCHandle && FWaiting);
    btCancelRequest->setVisible(FWaiting);

    // Sizes, icons and positions of the buttons are fixed here until PrepareShow has finished;
    // later refreshes, which also run on each keystroke, skip this work.
    if (!FPrepareShowDone) {
        for (QToolButton *button : {btAttachSchema, btSendRequest, btCancelRequest})
            button->setFixedSize(S(23), S(22));
        TImageLoadFunctions::LoadImageFromImageList(il16x16, this, btAttachSchema, 524, true);
        TImageLoadFunctions::LoadImageFromImageList(il16x16, this, btCancelRequest, 737, true);
        TImageLoadFunctions::LoadImageFromResourceName(this, btSendRequest, QStringLiteral("SEND"), false, true);
        // A button whose image could not be loaded shows a character in its place, so that it is
        // never blank.
        if (btSendRequest->icon().isNull())
            btSendRequest->setText(QStringLiteral("\u27A4"));
        if (btCancelRequest->icon().isNull())
            btCancelRequest->setText(QStringLiteral("\u25A0"));
        if (btAttachSchema->icon().isNull())
            btAttachSchema->setText(QStringLiteral("+"));
        btAttachSchema->move(0, 0);
        // right() is the last pixel inside, hence the + 1. At scale 1 the attach button covers 0
        // to 22, the next one starts at 27, and the button panel becomes 50 wide.
        btSendRequest->move(btAttachSchema->geometry().right() + 1 + S(4), 0);
        btCancelRequest->move(btSendRequest->pos());
        plInputBottomButtons->resize(btSendRequest->geometry().right() + 1, btSendRequest->height());
        cbAIAssistant->setFixedHeight(S(24));
        plInput->BorderPadding = QMargins(S(12), S(12), S(14), S(12));
    }

    const QMargins outer(S(16), S(16), S(16), S(16));
    const QMargins client(S(8), S(12), S(8), S(12));
    const int boxWidth = width() - outer.left() - outer.right();

    // The attachment bubbles, then the combo box and the buttons below them.
    plAttachment->SessionHandle = Session ? Session->FCCHandle : nullptr;
    // Just the width counts here. The height is the old one until SetupControls has run with the
    // current suggestions, and it is read after that.
    plAttachment->setGeometry(0, 0, qMax(0, boxWidth), plAttachment->height());
    TakeFrameSuggestions();
    plAttachment->SetupControls();
    // isHidden tells whether the control itself was hidden. isVisible would also be false while
    // the whole panel is not shown, and a layout made then would lose the attachment row.
    const int attachBottom = plAttachment->isHidden() ? 0 : plAttachment->geometry().bottom() + 1;
    // At scale 1, without attachments, a combo box of 24 and buttons of 22 give 2 + 0 + 24 + 4 =
    // 30, and the row then starts at 30 - 24 - 4 = 2.
    const int bottomHeight = 2 + attachBottom + qMax(cbAIAssistant->height(), btSendRequest->height()) + S(4);
    plInputBottom->resize(qMax(0, boxWidth), bottomHeight);
    const int buttonsLeft = plInputBottom->width() - plInputBottomButtons->width() - S(8);
    const int rowTop = bottomHeight - cbAIAssistant->height() - S(4);
    plInputBottomButtons->move(buttonsLeft, rowTop);
    // The combo box is as wide as its text needs, but stops short of the buttons. In a very narrow
    // panel the minimum of S(40) wins.
    cbAIAssistant->setGeometry(S(6), rowTop, qMax(S(40), qMin(cbAIAssistant->ObtainFitWidth(),
                                                              buttonsLeft - S(6) - S(8))),
                               cbAIAssistant->height());
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1600, 1000);
    // The list may be wider than the combo box, up to the panel's width held between half and all
    // of the screen's. On a screen of 1600 with a panel of 500 the cap is 800: a list needing 600
    // gets 600, one needing 1000 gets 800.
    cbAIAssistant->view()->setMinimumWidth(
        qMin(cbAIAssistant->ObtainFitDropDownWidth(), qBound(work.width() / 2, width(), work.width())));

    TColor fontColor = DarkThemeChosen() ? 0xF0F0F0 : clWindowText;
    SetControlFontColor(meInput, fontColor);
    // Setting the font is skipped when the zoom is unchanged, as this method runs on each edit. A
    // base of 9 points at 125 percent gives 11.25, rounded to 11. A font sized in pixels reports
    // no positive point size, and 9 stands in for it.
    if (ZelmoraOptions.AIAssistantChatZoom != FLastZoom || !FPrepareShowDone) {
        QFont font = this->font();
        font.setPointSizeF(std::round((font.pointSizeF() > 0 ? font.pointSizeF() : 9) *
                                      ZelmoraOptions.AIAssistantChatZoom / 100.0));
        meInput->setFont(font);
    }
    // The box grows with its text, up to four fifths of the panel.
    // Wrapped lines count, and the document's own margins above and below.
    const int lines = qMax(1, qMax(meInput->LineCount(), CalcMemoContentRect(meInput, 1, 0).height() /
                                                             qMax(1, QFontMetrics(meInput->font()).height())));
    // Three lines with a spacing of 16 and a document margin of 4 need 48 + 8 + 2 = 58 pixels.
    const int contentHeight = lines * QFontMetrics(meInput->font()).lineSpacing() +
                              2 * int(meInput->document()->documentMargin()) + 2;
    // Continuing at scale 1, 58 + 24 for the client margins + 30 for the bottom row + 32 for the
    // outer margins is 144. In a panel 150 high the limit is 120, so the box gets 120 and the memo
    // has to scroll.
    const int wanted = contentHeight + client.top() + client.bottom() + bottomHeight + outer.top() + outer.bottom();
    const int inputHeight = qMin(wanted, int(std::lround(height() * 0.8)));
    plInput->setGeometry(0, height() - inputHeight, width(), inputHeight);
    const QRect box = plInput->rect().marginsRemoved(outer);
    // The bottom row keeps its full height at the lower edge and the memo takes what remains,
    // which may be nothing but never a negative height.
    plInputBottom->move(box.left(), box.bottom() + 1 - bottomHeight);
    plInputClient->setGeometry(box.left(), box.top(), box.width(), qMax(0, box.height() - bottomHeight));
    meInput->setGeometry(plInputClient->rect().marginsRemoved(client));
    plInput->BorderPadding = QMargins(S(12), S(12), S(14), S(12));
    plInput->update();

    const int outputHeight = height() - (plInput->isHidden() ? 0 : inputHeight);
    // Output and samples cover the same area above the input; RefreshSampleControls decides which
    // of them is seen.
    plOutput->setGeometry(0, 0, width(), outputHeight);
    plSample->setGeometry(0, 0, width(), outputHeight);
}

void TAIAssistantChatSessionPanel::RefreshOutputControls()
{
    PlaceOutputBox();
    RefreshMessagePanels();
    RefreshScrollButtons();
    // Recorded after the layout, because RefreshMessagePanels compares the old value with the
    // current width. resizeEvent and showEvent later use it to tell whether the messages still
    // fit.
    FOldScrollBoxClientWidth = sbOutput->viewport()->width();
}

void TAIAssistantChatSessionPanel::PlaceOutputBox()
{
    int barHeight = 0;
    // The bar is made the first time the configuration is found missing and is kept from then on;
    // later calls just show or hide it.
    if (!FConfig->FCCHandle && !FNotificationBar && !IsQuerySession) {
        FNotificationBar = new QLabel(plOutput);
        FNotificationBar->setWordWrap(true);
        FNotificationBar->setMargin(S(8));
        FNotificationBar->setAutoFillBackground(true);
        SetControlColor(FNotificationBar, DarkThemeChosen() ? 0x4A3A20 : 0xF7EBD9);
        SetControlFontColor(FNotificationBar, DarkThemeChosen() ? 0xF0F0F0 : clWindowText);
        FNotificationBar->setText(Localization::rsAIChatConfigDeleted);
    }
    if (FNotificationBar) {
        FNotificationBar->setVisible(!FConfig->FCCHandle);
        if (!FNotificationBar->isHidden()) {
            // The text wraps, so the height depends on the width. It has to be known before the
            // scroll box is placed, which gives up that many pixels at its lower end.
            barHeight = qMax(FNotificationBar->heightForWidth(plOutput->width()), S(32));
            FNotificationBar->setGeometry(0, plOutput->height() - barHeight, plOutput->width(), barHeight);
            FNotificationBar->raise();
        }
    }
    sbOutput->setGeometry(0, 0, plOutput->width(), plOutput->height() - barHeight);
}

// What the steps of laying out the message panels share: the view's measures, the
// width and height laid out so far, the panels shown, and the last ones by kind.
struct TAIAssistantChatSessionPanel::TMessageLayout {
    int ScrollBarWidth = 0;
    int ViewHeight = 0;
    // Tells whether the layout counts on a scroll bar. Width is the box's width less the bar when
    // this is true, so the two must change together.
    bool Scrolling = false;
    int Width = 0;
    int Height = 0;
    bool Resetup = false; // the view's width or the zoom changed: every panel sets itself up again
    QList<TAIAssistantChatMessagePanel *> Shown;
    // One pixel stands between two panels; none follows the last, so that
    // the view at the end of the chat is at the bottom of its range.
    int Gap() const { return Shown.isEmpty() ? 0 : 1; }
    // The panel shown last, which the next one gets as its predecessor. Hidden panels are not
    // recorded here, and placeholders do not count as a request or response below.
    TAIAssistantChatMessagePanel *Previous = nullptr;
    TAIAssistantChatMessagePanel *LastRequest = nullptr;
    TAIAssistantChatMessagePanel *LastResponse = nullptr;
};

void TAIAssistantChatSessionPanel::RefreshMessagePanels()
{
    QScrollBar *bar = sbOutput->verticalScrollBar();
    // The scroll position and content height from before the layout; both are needed at the end to
    // put the view back.
    const int p0 = bar->value();
    const int r0 = FContent->height();
    TMessageLayout layout;
    layout.ScrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sbOutput);
    layout.ViewHeight = sbOutput->height();
    // A first guess from the old content height. PlaceMessagePanels corrects it when the messages
    // overflow, and the check after the compare panel catches the remaining cases, such as a chat
    // that became shorter.
    layout.Scrolling = FContent->height() > layout.ViewHeight;
    layout.Width = sbOutput->width() - (layout.Scrolling ? layout.ScrollBarWidth : 0);
    sbOutput->setUpdatesEnabled(false);

    QList<TAIAssistantChatMessagePanel *> old = TakeMessagePanels();
    const bool widthChanged = sbOutput->viewport()->width() != FOldScrollBoxClientWidth;
    const bool zoomChanged = ZelmoraOptions.AIAssistantChatZoom != FLastZoom;
    layout.Resetup = widthChanged || zoomChanged;
    // Panels beyond the reused ones no longer match the message list and are deleted. This must
    // wait until the placing is done, since it reads them to find matches.
    const int cursor = PlaceMessagePanels(old, layout);
    qDeleteAll(old.mid(cursor));
    for (TAIAssistantChatMessagePanel *left : old.mid(cursor))
        if (FActiveMessagePanel == left)
            FActiveMessagePanel = nullptr;

    // Comes before the scroll bar check because its height also counts towards whether the bar is
    // needed.
    RefreshComparePanel(layout);
    if ((layout.Height > layout.ViewHeight) != layout.Scrolling) {
        // The bar changes state after all: lay out once more at the final width.
        layout.Width = sbOutput->width() - (layout.Height > layout.ViewHeight ? layout.ScrollBarWidth : 0);
        RelayOutShownPanels(layout);
        // RelayOutShownPanels started the height from zero with the messages alone, so the compare
        // panel has to be placed and added again.
        if (FCompareAIPanel && !FCompareAIPanel->isHidden()) {
            FCompareAIPanel->move(0, layout.Height + layout.Gap());
            if (FCompareAIPanel->width() != layout.Width)
                LayOutComparePanel(layout.Width);
            layout.Height += layout.Gap() + FCompareAIPanel->height();
        }
    }
    FContent->resize(layout.Width, layout.Height);
    if (!FMessagePanelList.isEmpty()) {
        // Keep the distance from the bottom, so older messages added above
        // do not move what the user sees.
        QCoreApplication::sendPostedEvents(sbOutput, QEvent::LayoutRequest);
        // setValue clamps to the current range, so the range for the new content has to be set
        // first.
        bar->setRange(0, qMax(0, layout.Height - sbOutput->viewport()->height()));
        // With the view at 200 in a content of 1000 and older messages bringing it to 1500, the
        // new value is 200 + 1500 - 1000 = 700. The distance to the bottom is 800 both times.
        bar->setValue(p0 + layout.Height - r0);
        // This can fetch older messages and so start RefreshControls again from within;
        // FetchChatHistory's own flags keep that from going round in circles.
        AfterScroll();
    }
    sbOutput->setUpdatesEnabled(true);
    sbOutput->viewport()->update();
}

// The panels of the messages deleted since the last refresh go; the others come
// back, in their order, for reuse.
QList<TAIAssistantChatMessagePanel *> TAIAssistantChatSessionPanel::TakeMessagePanels()
{
    QList<TAIAssistantChatMessagePanel *> old = FMessagePanelList;
    for (void *handle : std::as_const(FMessageHandleToDeleteList)) {
        // Searched from the end, and each handle takes out one panel at most. For the null handle
        // this finds the latest placeholder.
        for (qsizetype i = old.size() - 1; i >= 0; --i) {
            if (old.at(i)->MessageHandle() == handle) {
                TAIAssistantChatMessagePanel *panel = old.takeAt(i);
                // The active panel must be forgotten before the deletion, or the pointer would
                // dangle.
                if (FActiveMessagePanel == panel)
                    FActiveMessagePanel = nullptr;
                delete panel;
                break;
            }
        }
    }
    FMessageHandleToDeleteList.clear();
    // The list is left empty for PlaceMessagePanels to fill. Until then the caller holds the sole
    // list of the panels returned here and has to reuse or delete them.
    FMessagePanelList.clear();
    return old;
}

// One panel per message, reusing the old panels while they stand in the same
// order, stacked down the content; gives how many of the old panels were reused.
int TAIAssistantChatSessionPanel::PlaceMessagePanels(const QList<TAIAssistantChatMessagePanel *> &AOld,
                                                      TMessageLayout &ALayout)
{
    int cursor = 0;
    for (void *handle : std::as_const(FMessageHandleList)) {
        TAIAssistantChatMessagePanel *panel = nullptr;
        bool setup = ALayout.Resetup;
        bool made = false;
        // Old panels are matched in order only. With A, B, C in place and X added in front, X is
        // made and the other three are reused. If the list became A, C without B being marked as
        // deleted, A is reused, C is made anew and the old B and C are left for the caller to
        // delete.
        if (cursor < AOld.size() && AOld.at(cursor)->MessageHandle() == handle) {
            panel = AOld.at(cursor++);
        } else {
            panel = MakeMessagePanel(handle, ALayout.Width);
            setup = true;
            made = true;
        }
        // Both values are set before LayOutMessagePanel, so that a setup made there already finds
        // them.
        panel->ConfigMissingOrHidden = !FConfig->FCCHandle || FConfig->FIsHidden_Cache;
        panel->PreviousMessagePanel = ALayout.Previous;
        // Hidden panels are listed too. The list then has the same order as the handles, which the
        // matching on the next refresh relies on.
        FMessagePanelList << panel;
        // The kind as the message's own object says: the messages of a query
        // session are not among the chats the core library lists.
        const TCMAIAssistantChatMessageType type = panel->MessageType();
        // A query session shows answers and not the request or system message behind them. Such a
        // panel takes no height and does not become the predecessor of the next one.
        if (handle && (type == AIAssistantChatMessageTypeRequest || type == AIAssistantChatMessageTypeSystemMessage) &&
            IsQuerySession) {
            panel->hide();
            continue;
        }
        panel->show();
        LayOutMessagePanel(panel, setup, ALayout.Width);
        // A reused panel is left alone; just a new one needs the current search text marked.
        if (made && !FFindText.isEmpty())
            HighlightFindText(panel, FFindText);
        ALayout.Height += ALayout.Gap();
        panel->move(0, ALayout.Height);
        ALayout.Height += panel->height();
        // Added before the overflow check, so that the narrowing below includes this panel as
        // well.
        ALayout.Shown << panel;
        if (!ALayout.Scrolling && ALayout.Height > ALayout.ViewHeight) {
            // The scroll bar is about to appear: narrow what is laid out.
            ALayout.Scrolling = true;
            ALayout.Width = sbOutput->width() - ALayout.ScrollBarWidth;
            // This also recomputes the height from zero, and the loop goes on from the narrower
            // panels' total. It happens at most once per pass, as Scrolling then stays true.
            RelayOutShownPanels(ALayout);
        }
        if (handle && type == AIAssistantChatMessageTypeRequest)
            ALayout.LastRequest = panel;
        if (handle && type == AIAssistantChatMessageTypeResponse)
            ALayout.LastResponse = panel;
        ALayout.Previous = panel;
    }
    return cursor;
}

TAIAssistantChatMessagePanel *TAIAssistantChatSessionPanel::MakeMessagePanel(void *AHandle, int AWidth)
{
    auto *panel = new TAIAssistantChatMessagePanel(FContent);
    panel->QuerySession = IsQuerySession;
    // The values RequestStarted stored for the current request. The placeholder has a null handle,
    // so its configuration cannot be read from a message.
    panel->PendingConfigName = FRequestConfigName;
    panel->PendingConfigProvider = FRequestConfigProvider;
    panel->PendingConfigModel = FRequestConfigModel;
    // The cast yields null for a sender of another kind, and MessagePanelRetry returns on null.
    panel->OnRetry = [this](QObject *sender) {
        MessagePanelRetry(qobject_cast<TAIAssistantChatMessagePanel *>(sender));
    };
    panel->ObtainCodeBlockActions = [this] {
        return OnGetCodeBlockActions ? OnGetCodeBlockActions(this) : QList<STAICodeBlockAction>();
    };
    panel->OnMessageEnter = [this](QObject *sender) {
        auto *entered = qobject_cast<TAIAssistantChatMessagePanel *>(sender);
        if (entered && entered != FActiveMessagePanel)
            FActiveMessagePanel = entered;
    };
    // In a query session the fork callbacks stay unset.
    if (!IsQuerySession) {
        panel->OnFork = [this](TAIAssistantChatMessagePanel *forked) { MessagePanelFork(forked); };
        panel->ObtainForkHint = [this]() -> THintPopover * {
            return ParentFrame ? ParentFrame->ForkHint() : nullptr;
        };
        panel->ForkHintContainer = sbOutput;
    }
    // The callbacks and the width are in place before the handle is given. The height of 1 is just
    // a start; because the width already fits, the caller has to ask for the setup explicitly.
    panel->resize(AWidth, 1);
    panel->SetMessageHandle(AHandle);
    return panel;
}

// A panel takes the content's width; it sets itself up again when its width
// changed, when asked, or when the session's state changed.
void TAIAssistantChatSessionPanel::LayOutMessagePanel(TAIAssistantChatMessagePanel *APanel, bool ASetup, int AWidth)
{
    if (APanel->width() != AWidth) {
        APanel->resize(AWidth, qMax(1, APanel->height()));
        ASetup = true;
    }
    // FSessionStateChanged is true just while RefreshSessionState runs.
    if (ASetup || FSessionStateChanged)
        APanel->SetupControls(false);
}

// The shown panels stacked again from the top at the layout's width.
void TAIAssistantChatSessionPanel::RelayOutShownPanels(TMessageLayout &ALayout)
{
    ALayout.Height = 0;
    for (TAIAssistantChatMessagePanel *laid : std::as_const(ALayout.Shown)) {
        LayOutMessagePanel(laid, false, ALayout.Width);
        // The same gap of one pixel as in Gap(), which cannot be used here because Shown is
        // already filled and would give a gap above the first panel.
        ALayout.Height += laid == ALayout.Shown.first() ? 0 : 1;
        laid->move(0, ALayout.Height);
        ALayout.Height += laid->height();
    }
}

// After a request answered (or failed), the panel that offers the same request
// to the other configurations stands under the messages.
void TAIAssistantChatSessionPanel::RefreshComparePanel(TMessageLayout &ALayout)
{
    TAIAssistantChatMessagePanel *previous = ALayout.Previous;
    TAIAssistantChatMessagePanel *lastRequest = ALayout.LastRequest;
    TAIAssistantChatMessagePanel *lastResponse = ALayout.LastResponse;
    const TCMAIAssistantChatMessageType lastType = previous ? previous->MessageType() : AIAssistantChatMessageTypeUnknown;
    // The last request must have been answered after it was sent, nothing may be pending, and the
    // last message shown must be an answer or an error. A request followed by an error alone does
    // not qualify, unless a response also stands after it.
    const bool compare = ZelmoraOptions.AIAssistantEnableCompareAI && !FWaiting && lastRequest && lastResponse &&
                         FMessagePanelList.indexOf(lastRequest) < FMessagePanelList.indexOf(lastResponse) &&
                         (lastType == AIAssistantChatMessageTypeError || lastType == AIAssistantChatMessageTypeResponse) &&
                         !IsQuerySession;
    if (compare) {
        if (!FCompareAIPanel)
            FCompareAIPanel = new TAIAssistantChatComparePanel(FContent);
        FCompareAIPanel->ExistingConfigUUIDList.clear();
        // Collects the configurations that have already dealt with the last request. For request,
        // answer, request, answer, error the indexes are 0 to 4, the last request is 2 and the
        // last response 3, so just message 3 is read.
        for (qsizetype i = FMessagePanelList.indexOf(lastRequest) + 1; i <= FMessagePanelList.indexOf(lastResponse); ++i) {
            void *handle = FMessagePanelList.at(i)->MessageHandle();
            if (!handle)
                continue;
            TCMAIAssistantChatMessage message;
            message.FCCHandle = handle;
            message.beginUnsafeAccess();
            FCompareAIPanel->ExistingConfigUUIDList << message.ConfigUUID();
            message.endAccess();
        }
        FCompareAIPanel->RequestText = CoreFacade->aiAssistantMessageObtainText(lastRequest->MessageHandle());
        FCompareAIPanel->SessionHandle = Session ? Session->FCCHandle : nullptr;
        FCompareAIPanel->move(0, ALayout.Height + ALayout.Gap());
        LayOutComparePanel(ALayout.Width);
        // A panel that is still hidden after its setup adds no height.
        if (!FCompareAIPanel->isHidden()) {
            FCompareAIPanel->show();
            ALayout.Height += ALayout.Gap() + FCompareAIPanel->height();
        }
    } else if (FCompareAIPanel) {
        // Reached, for example, as soon as a new request makes FWaiting true.
        delete FCompareAIPanel;
        FCompareAIPanel = nullptr;
    }
}

// The compare panel set up at a width. It tells of its new height only when
// it changes by itself (the user expanded it, the options changed): while
// the chat lays it out, that news would start the chat's layout again from
// within, and that layout once more, without end.
void TAIAssistantChatSessionPanel::LayOutComparePanel(int AWidth)
{
    FCompareAIPanel->OnHeightChange = nullptr;
    FCompareAIPanel->resize(AWidth, qMax(1, FCompareAIPanel->height()));
    FCompareAIPanel->SetupControls();
    FCompareAIPanel->OnHeightChange = [this](QObject *) {
        // Read before the refresh, which updates the button. A view that stood at the end stays
        // there when the compare panel grows.
        const bool followed = btOutputScrollToBottom->isHidden();
        RefreshControls();
        if (followed)
            ScrollToLastMessage(false, false);
    };
}

void TAIAssistantChatSessionPanel::RefreshScrollButtons()
{
    QScrollBar *bar = sbOutput->verticalScrollBar();
    // Without a range the whole chat fits, which counts as both top and bottom and hides both
    // buttons.
    const bool barShown = bar->maximum() > 0;
    const bool atTop = !barShown || bar->value() == 0;
    const bool atBottom = !barShown || sbOutput->IsVertScrollBarAtBottom();
    const QSize size = btOutputScrollToBottom->size();
    btOutputScrollToBottom->ImageResourceName = ObtainThemedResourceName(QStringLiteral("SCROLL_BOTTOM"), DarkThemeChosen());
    btOutputScrollToAboveMessage->ImageResourceName = ObtainThemedResourceName(QStringLiteral("TB_JUMP"), DarkThemeChosen());
    const int viewWidth = sbOutput->viewport()->width();
    // Measured from the viewport's width and not the box's, so the button does not cover the
    // scroll bar.
    btOutputScrollToBottom->move(viewWidth - size.width() - S(12), sbOutput->height() - size.height() - S(8));
    btOutputScrollToBottom->setVisible(!atBottom);
    btOutputScrollToAboveMessage->move(btOutputScrollToBottom->x() - size.width() - S(12),
                                       btOutputScrollToBottom->y());
    btOutputScrollToAboveMessage->setVisible(!atTop && !atBottom);
    // The buttons are siblings of the scroll box and have to be raised to lie above it.
    for (TAIAssistantChatOverlayButton *button : {btOutputScrollToBottom, btOutputScrollToAboveMessage})
        if (!button->isHidden())
            button->raise();
}

void TAIAssistantChatSessionPanel::AfterScroll()
{
    // Runs before the buttons are refreshed, because it can change the content's height and with
    // it the scroll range.
    RefreshMessagesNeedShow();
    RefreshScrollButtons();
    const QScrollBar *bar = sbOutput->verticalScrollBar();
    // Older messages are fetched once the view is within 400 pixels of the top, before the user
    // reaches it. A chat that does not scroll fetches nothing here; PrepareShow makes the first
    // fetch itself.
    if (bar->maximum() > 0 && bar->value() < 400)
        FetchChatHistory();
}

void TAIAssistantChatSessionPanel::RefreshMessagesNeedShow()
{
    QRect view;
    if (isVisible()) {
        // The viewport extended by 400 pixels above and below, in global coordinates, so values
        // get their controls shortly before they scroll into view. While the chat is not visible
        // the rectangle stays empty.
        const QRect client = sbOutput->viewport()->rect().adjusted(0, -400, 0, 400);
        view = QRect(sbOutput->viewport()->mapToGlobal(client.topLeft()), client.size());
    }
    // Resizing the content below can move the scroll bar and lead back here through AfterScroll;
    // the nested call stops at this point.
    if (FRefreshingNeedShow)
        return;
    FRefreshingNeedShow = true;
    bool heightChanged = false;
    for (TAIAssistantChatMessagePanel *panel : std::as_const(FMessagePanelList)) {
        QList<bool> before;
        for (const TAIAssistantChatMessageValuePanel *value : panel->ValuePanels())
            before << value->NeedShow();
        panel->UpdateNeedShow(view);
        QList<bool> after;
        for (const TAIAssistantChatMessageValuePanel *value : panel->ValuePanels())
            after << value->NeedShow();
        // The flags are compared value by value, so a panel where nothing changed is spared a new
        // setup.
        if (after == before || panel->isHidden())
            continue;
        // A value that just got its control lays out again around it.
        const int height = panel->height();
        panel->SetupControls(false);
        heightChanged = heightChanged || panel->height() != height;
    }
    if (heightChanged) {
        // Stacked as the layout does: one pixel between two panels.
        int y = -1;
        for (TAIAssistantChatMessagePanel *panel : std::as_const(FMessagePanelList)) {
            if (panel->isHidden())
                continue;
            // y holds the last pixel row's successor less the gap. Starting from -1, panels of 50
            // and 30 stand at 0 and 51 and end with y = 81, which is 50 + 1 + 30. With nothing
            // shown, the -1 is raised to 0.
            panel->move(0, y + 1);
            y += 1 + panel->height();
        }
        if (FCompareAIPanel && !FCompareAIPanel->isHidden()) {
            FCompareAIPanel->move(0, y + 1);
            y += 1 + FCompareAIPanel->height();
        }
        y = qMax(y, 0);
        FContent->resize(FContent->width(), y);
    }
    FRefreshingNeedShow = false;
}

void TAIAssistantChatSessionPanel::RefreshSampleControls()
{
    // FChatHistoryFetched is part of the test so that samples do not appear before it is known
    // whether older messages exist.
    const bool shown = FConfig->FCCHandle && FChatHistoryFetched && FMessagePanelList.isEmpty() && !IsQuerySession;
    plSample->setVisible(shown);
    // The notification bar lives inside plOutput, which therefore stays visible once the bar has
    // been made, even with samples on top.
    plOutput->setVisible(!shown || FNotificationBar);
    if (!shown)
        return;
    plSample->raise();
    plSample->setUpdatesEnabled(false);
    // The questions are read once and their panels kept for later refreshes. As long as there are
    // none, each refresh that shows the samples asks again.
    if (FSamplePanelList.isEmpty()) {
        QStringList questions;
        CoreFacade->aiAssistantObtainSampleQuestions(questions);
        for (const QString &question : std::as_const(questions)) {
            if (question.isEmpty())
                continue;
            auto *sample = new TAIAssistantChatOptionPanel(plSample);
            sample->setCursor(Qt::PointingHandCursor);
            sample->OptionType = otSample;
            sample->Text = question;
            sample->WordWrap = true;
            // Goes straight to SendRequest and so records no button or key event. If its guards
            // refuse, the question stays in the memo.
            sample->OnClick = [this, sample](QObject *) {
                meInput->setPlainText(sample->Text);
                SendRequest();
            };
            sample->show();
            FSamplePanelList << sample;
        }
    }
    const int clientWidth = plSample->width();
    // Samples are stacked from the bottom up, so the first question stands lowest. At scale 1 and
    // a height of 400, y starts at 396 and a sample 40 high is placed at 348; the title ends up
    // above the topmost one.
    int y = plSample->height() - S(4);
    for (TAIAssistantChatOptionPanel *sample : std::as_const(FSamplePanelList)) {
        const int left = int(std::floor(clientWidth * 0.2));
        // The sample first gets the greatest width allowed, in a panel of 500 that is 500 - 100 -
        // 16 = 384. SetupControls may change its size, so the right edge is aligned after it.
        sample->setGeometry(left, sample->y(), qMax(S(40), clientWidth - left - S(16)), qMax(1, sample->height()));
        sample->SetupControls();
        sample->move(clientWidth - sample->width() - S(16), y - sample->height() - S(8));
        y = sample->y();
    }
    SetControlFontColor(laSample, DarkThemeChosen() ? 0xF0F0F0 : clWindowText);
    QFont font = this->font();
    font.setPointSizeF(std::round((font.pointSizeF() > 0 ? font.pointSizeF() : 9) *
                                  ZelmoraOptions.AIAssistantChatZoom / 100.0));
    laSample->setFont(font);
    laSample->setText(Localization::rsAIChatSampleTitle);
    laSample->adjustSize();
    laSample->move(clientWidth - laSample->width() - S(16), y - laSample->height() - S(8));
    plSample->setUpdatesEnabled(true);
    plSample->update();
}

void TAIAssistantChatSessionPanel::ScrollToLastMessage(bool AInView, bool ARevealPrevious)
{
    if (FMessagePanelList.isEmpty())
        return;
    QScrollBar *bar = sbOutput->verticalScrollBar();
    // The plain form goes to the very end of the content, while the other brings the last message
    // into view and may stop above a compare panel.
    if (!AInView) {
        sbOutput->ScrollToBottom();
    } else {
        TAIAssistantChatMessagePanel *last = FMessagePanelList.last();
        // Its whole rectangle, to the last pixel: a view left one pixel short
        // of the end would count as scrolled up. A message taller than the
        // view shows its top.
        sbOutput->ScrollToClientRect(QRect(last->mapTo(sbOutput->viewport(), QPoint(0, 0)), last->size()));
        if (ARevealPrevious && FMessagePanelList.size() >= 2) {
            TAIAssistantChatMessagePanel *before = FMessagePanelList.at(FMessagePanelList.size() - 2);
            // Negative when fewer than 40 pixels of the message before are in view. If that one
            // ends at 500 and the view starts at 501, the result is -41 and the view moves up to
            // 461, which shows its last 40 rows.
            const int beforeBottom = before->geometry().bottom() - 40 - bar->value();
            if (beforeBottom < 0 && last->height() > 40)
                bar->setValue(bar->value() - 40);
        }
    }
    AfterScroll();
}

void TAIAssistantChatSessionPanel::ScrollToAboveMessage()
{
    const int top = sbOutput->verticalScrollBar()->value();
    for (TAIAssistantChatMessagePanel *panel : std::as_const(FMessagePanelList)) {
        // Looks for the message that the top of the view cuts through and goes to its start. With
        // a message from 300 to 899 and the view at 500, the view moves to 300.
        if (!panel->isHidden() && panel->y() < top && panel->geometry().bottom() >= top) {
            sbOutput->verticalScrollBar()->setValue(panel->y());
            AfterScroll();
            return;
        }
    }
}

void TAIAssistantChatSessionPanel::ScrollToTop()
{
    sbOutput->verticalScrollBar()->setValue(0);
    AfterScroll();
}

int TAIAssistantChatSessionPanel::ObtainChatHistoryHeight()
{
    // A resize may still be waiting for its timer; the layout is made now, so that the heights
    // belong to the current width. The sum leaves out the gaps and the compare panel.
    if (tiResize->isActive()) {
        tiResize->stop();
        RefreshControls();
    }
    int height = 0;
    for (TAIAssistantChatMessagePanel *panel : std::as_const(FMessagePanelList))
        if (!panel->isHidden())
            height += panel->height();
    return height;
}

void TAIAssistantChatSessionPanel::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    // Resizes that come while the chat is hidden are made up for in showEvent.
    if (!isVisible() || !FPrepareShowDone)
        return;
    RefreshInputControls();
    // The box takes the new size first: its width decides whether the
    // messages are laid out again, and a box at the bottom stays there.
    PlaceOutputBox();
    // At the same width the messages keep their heights, and updating buttons and needed values is
    // enough. A new width means laying out all of them, which is left to the timer.
    if (sbOutput->viewport()->width() == FOldScrollBoxClientWidth) {
        RefreshScrollButtons();
        RefreshMessagesNeedShow();
    } else {
        tiResize->start();
    }
    if (!plSample->isHidden())
        RefreshSampleControls();
}

void TAIAssistantChatSessionPanel::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    if (!FPrepareShowDone || FDestroying)
        return;
    // A resize while hidden reached neither the input area nor the box.
    RefreshInputControls();
    PlaceOutputBox();
    // The zoom is tested as well, since it may have changed while the chat was hidden and
    // FLastZoom moves on only in RefreshControls.
    if (sbOutput->viewport()->width() == FOldScrollBoxClientWidth && ZelmoraOptions.AIAssistantChatZoom == FLastZoom) {
        // The input area decides the height left for the samples.
        if (!plSample->isHidden())
            RefreshSampleControls();
        RefreshScrollButtons();
        RefreshMessagesNeedShow();
    } else {
        RefreshControls();
    }
}

bool TAIAssistantChatSessionPanel::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The result decides whether the memo sees the key at all: true means it was handled here and
    // goes no further.
    if (AWatched == meInput && AEvent->type() == QEvent::KeyPress)
        return InputKeyDown(static_cast<QKeyEvent *>(AEvent));
    // The areas around the memo look like part of it, so a click there puts the cursor into it.
    // Returning false lets the panel handle the press as well.
    if ((AWatched == plInputClient || AWatched == plInputBottom) && AEvent->type() == QEvent::MouseButtonPress) {
        if (meInput->isEnabled() && meInput->isVisible())
            meInput->setFocus();
        return false;
    }
    // A click among the messages moves the focus to the frame if it accepts any, and the event
    // then goes on as usual.
    if (AWatched == sbOutput->viewport() && AEvent->type() == QEvent::MouseButtonPress && ParentFrame) {
        if (ParentFrame->focusPolicy() != Qt::NoFocus)
            ParentFrame->setFocus();
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// ------------------------------------------------------- first show, state

void TAIAssistantChatSessionPanel::PrepareShow()
{
    // Must not run twice, as LoadChatHistory appends and would list the messages again.
    if (FPrepareShowDone)
        return;
    RefreshSessionState();
    RefreshConfigList();
    RefreshControls();
    LoadChatHistory();
    FetchChatHistory();
    if (IsQuerySession)
        ScrollToTop();
    else
        ScrollToLastMessage(false, false);
    // Set after the first layouts, which still needed the one-time button setup in
    // RefreshInputControls. From here on resize and show events do their work too.
    FPrepareShowDone = true;
    if (!NotificationCenter)
        return;
    // The options notification is registered without a subject, the session's with the session's
    // handle.
    void *subject = Session ? Session->FCCHandle : nullptr;
    NotificationCenter->addObserver(this, this, QStringLiteral("OnCMOptionsChanged"),
                                    QStringLiteral("CMOptionsChanged"), nullptr, nullptr);
    for (const char *name : {"CSAIAssistantCenterMessageDeleted", "CSAIAssistantCenterMessageUpdated",
                             "CSAIAssistantCenterRequestStarted", "CSAIAssistantCenterRequestCompleted",
                             "CSAIAssistantCenterRetryStarted", "CSAIAssistantCenterRetryCompleted",
                             "CSAIAssistantCenterSessionDisabled", "CSAIAssistantCenterSessionForked"}) {
        const QString notification = QString::fromLatin1(name);
        // The method name is made from the notification's: CSAIAssistantCenterRetryStarted calls
        // OnCSAIAssistantCenterRetryStarted. Renaming a handler or an entry of the list therefore
        // breaks the link without a compile error.
        NotificationCenter->addObserver(this, this, QStringLiteral("On") + notification, notification, subject,
                                        nullptr);
    }
}

void TAIAssistantChatSessionPanel::RefreshSessionState()
{
    // The panel's own object is pointed at the session's configuration. Its properties have to be
    // fetched before the two refreshes below, which read the cached UUID and hidden flag.
    FConfig->FCCHandle = Session ? Session->Config_Cache : nullptr;
    if (FConfig->FCCHandle) {
        FConfig->fetchProperties();
    }
    // While this is set, RefreshControls sets up each shown message again, even if neither width
    // nor zoom changed.
    FSessionStateChanged = true;
    RefreshConfigList();
    RefreshControls();
    FSessionStateChanged = false;
}

void TAIAssistantChatSessionPanel::RefreshConfigList()
{
    cbAIAssistant->LoadConfigList(VisibleAIAssistantConfigs);
    const int index = FConfig->FCCHandle ? cbAIAssistant->IndexOfConfig(FConfig->FUUID_Cache) : -1;
    // An index of -1 leaves nothing selected, as is the case when the session has no
    // configuration.
    cbAIAssistant->setCurrentIndex(index);
    cbAIAssistant->update();
}

void TAIAssistantChatSessionPanel::ConfigChange()
{
    TCMAIAssistantConfig *config = cbAIAssistant->ConfigAt(cbAIAssistant->currentIndex());
    // The session is edited through its frame, so without one the choice has no effect. Picking
    // the configuration already in use changes nothing either, since its handle equals the
    // session's.
    if (!config || !Session || !ParentFrame)
        return;
    // The combo box holds copies; the session keeps the options' own object.
    for (TCMAIAssistantConfig *visible : std::as_const(VisibleAIAssistantConfigs))
        if (visible && visible->FUUID_Cache == config->FUUID_Cache && visible->FCCHandle != Session->Config_Cache)
            ParentFrame->EditSession(Session, Session->Name_Cache, visible);
}

void TAIAssistantChatSessionPanel::RefreshAttachments()
{
    const int before = plAttachment->height();
    plAttachment->RefreshFormBubbles(true);
    TakeFrameSuggestions();
    plAttachment->SetupControls();
    // The input area is laid out again only if the bubbles need a different height.
    if (plAttachment->height() != before)
        RefreshInputControls();
}

void TAIAssistantChatSessionPanel::TakeFrameSuggestions()
{
    // A session without a frame (a query designer's) keeps what its owner set.
    if (!ParentFrame)
        return;
    plAttachment->ActiveForm = ParentFrame->ActiveForm();
    // The cast gives null when the active holder is no schema, and then no schema is suggested.
    plAttachment->ActiveSchema = dynamic_cast<TCMSchema *>(ParentFrame->ActiveHolder());
}

void TAIAssistantChatSessionPanel::RefreshElapsedTime()
{
    for (TAIAssistantChatMessagePanel *panel : std::as_const(FMessagePanelList))
        panel->RefreshElapsedTime();
}

void TAIAssistantChatSessionPanel::RemoveAttachedForm(TBaseForm *AForm) { plAttachment->DetachForm(AForm); }

// ---------------------------------------------------------------- history

void TAIAssistantChatSessionPanel::LoadChatHistory()
{
    if (Session && Session->FCCHandle) {
        // The count and the handles are read within one read access, so they belong to the same
        // state of the history.
        Session->beginReadAccess();
        const quint32 count = Session->ChatHistoryCount();
        for (quint32 i = 0; i < count; ++i)
            FMessageHandleList << Session->GetChatHistory(qint32(i));
        Session->endAccess();
        // A session that already has messages counts as fetched, and FetchChatHistory then returns
        // at once.
        if (count > 0)
            FChatHistoryFetched = true;
    }
    RefreshControls();
}

void TAIAssistantChatSessionPanel::FetchChatHistory()
{
    // The fetching flag is needed because RefreshControls below ends in AfterScroll, which calls
    // this method again when the view is near the top.
    if (IsQuerySession || FChatHistoryFetched || FChatHistoryFetching || !Session)
        return;
    FChatHistoryFetching = true;
    QList<void *> older;
    CoreFacade->aiAssistantFetchChatHistoryCached(Session->FCCHandle, older);
    // Only messages not shown yet count: a store that hands back what the
    // chat already holds has nothing older left.
    older.removeIf([this](void *handle) { return FMessageHandleList.contains(handle); });
    // Fetching ends with the first batch that brings nothing new; until then each scroll near the
    // top can ask for another. Set before RefreshControls, so that the samples of an empty chat
    // can appear in that same refresh.
    FChatHistoryFetched = older.isEmpty();
    // Older messages go in front. The panels already there are reused, and RefreshMessagePanels
    // keeps the view where it was.
    FMessageHandleList = older + FMessageHandleList;
    RefreshControls();
    FChatHistoryFetching = false;
}

// --------------------------------------------------------------- requests

void TAIAssistantChatSessionPanel::SendRequestClick(bool AFromButton)
{
    StatSendEvent(this, AFromButton ? "Trigger:SendAIMessage:Button" : "Trigger:SendAIMessage:Keydown");
    SendRequest();
}

void TAIAssistantChatSessionPanel::SendRequest()
{
    // The button is disabled in these cases, but the keyboard and the samples get here without it.
    if (FWaiting || !HasText(meInput->toPlainText()) || !Session || !Session->FCCHandle)
        return;
    if (!FConfig->FCCHandle || FConfig->FIsHidden_Cache)
        return;
    const QString request = meInput->toPlainText().trimmed();
    // Everything the request needs is read from the controls here and copied into the closure, so
    // the thread touches no widget and does not depend on the panel's life.
    const QList<void *> forms = plAttachment->ObtainAttachedFormServiceHandles(false);
    const QList<void *> objects = plAttachment->ObtainAttachedObjectHandles();
    void *session = Session->FCCHandle;
    const bool fieldTypes = plAttachment->IncludeFieldTypes;
    const bool foreignKeys = plAttachment->IncludeForeignKeys;
    const bool primaryKeys = plAttachment->IncludePrimaryKeys;
    TCCZelmora *facade = CoreFacade;
    ThreadCenter->StartThread([facade, session, request, forms, objects, fieldTypes, primaryKeys, foreignKeys] {
        // Forms and objects are set before the request is sent, all in one thread and in this
        // order, so the request finds its attachments in place.
        facade->aiAssistantSetAttachForms(session, forms);
        facade->aiAssistantSetAttachObjects(session, objects, fieldTypes, primaryKeys, foreignKeys);
        facade->aiAssistantSendRequest(session, request, nullptr);
    });
    // FWaiting is not set here; it changes when the notification of the started request arrives.
    meInput->clear();
    RefreshInputControls();
    FInputHistoryCache.clear();
    FInputHistoryCursor = -1;
}

void TAIAssistantChatSessionPanel::CancelRequest()
{
    // ThreadCenter is checked as well because the destructor may call this. The closure does not
    // hold the panel, which may be gone before it runs.
    if (!Session || !Session->FCCHandle || !ThreadCenter)
        return;
    void *session = Session->FCCHandle;
    TCCZelmora *facade = CoreFacade;
    ThreadCenter->StartThread([facade, session] { facade->aiAssistantCancelRequest(session); });
}

void TAIAssistantChatSessionPanel::Retry(void *AErrorHandle, void *AConfigHandle)
{
    // The configuration handle may be null, and MessagePanelRetry passes null for ordinary
    // messages. The message handle is required, which rules out placeholders.
    if (FWaiting || !AErrorHandle || !Session)
        return;
    void *session = Session->FCCHandle;
    TCCZelmora *facade = CoreFacade;
    ThreadCenter->StartThread(
        [facade, session, AErrorHandle, AConfigHandle] { facade->aiAssistantRetry(session, AErrorHandle, AConfigHandle); });
}

void TAIAssistantChatSessionPanel::MessagePanelRetry(TAIAssistantChatMessagePanel *APanel)
{
    if (!APanel || !APanel->MessageHandle())
        return;
    TCMAIAssistantChatMessage message;
    message.FCCHandle = APanel->MessageHandle();
    message.beginUnsafeAccess();
    // Both values are copied out before the access ends, as the search below takes place outside
    // it.
    const bool adhoc = message.IsAdhoc();
    const QString uuid = message.ConfigUUID();
    message.endAccess();
    if (!adhoc) {
        Retry(APanel->MessageHandle(), nullptr);
        return;
    }
    // An ad hoc message is retried with the configuration it names, found by UUID among the
    // visible ones. If that one is no longer visible, nothing is sent.
    for (TCMAIAssistantConfig *config : std::as_const(VisibleAIAssistantConfigs)) {
        if (config && config->FUUID_Cache == uuid) {
            Retry(APanel->MessageHandle(), config->FCCHandle);
            return;
        }
    }
}

void TAIAssistantChatSessionPanel::MessagePanelFork(TAIAssistantChatMessagePanel *APanel)
{
    // The placeholder of a pending answer has no handle and cannot be forked.
    if (ParentFrame && Session && APanel && APanel->MessageHandle())
        ParentFrame->ForkSession(Session, APanel->MessageHandle());
}
