/*
 * Runs the chat pane: one chat at a time under a bar, replaced as FMode and the sessions demand by
 * a find bar, the list of all chats or an empty panel. FSessionList and FSessionPanelList run in
 * parallel, and a panel stays null until its chat is first selected. Changes to chats go to the
 * core through RunAsync with FPreparing set meanwhile; afterwards UpdateSessionList reads the
 * sessions again, matches them by handle and calls SelectSession. Core notifications join that
 * path through QueueAlive. Whatever changes the mode or the state calls UpdateControls, which
 * derives all visibility from them.
 */
#include "AIAssistantFrame.h"

#include "AIAssistantBarButton.h"
#include "AIAssistantChatListPanel.h"
#include "AIAssistantChatMessagePanel.h"
#include "AIAssistantChatRoutines.h"
#include "AIAssistantChatSessionPanel.h"
#include "AIAssistantComboBox.h"
#include "BaseForm.h"
#include "CCZelmora.h"
#include "DarkTheme.h"
#include "HintPopover.h"
#include "CMOptions.h"
#include "CONotificationCenter.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "SettingsStore.h"
#include "TextHintMemo.h"
#include "ThemeColors.h"
#include "UIRoutines.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

QWidget *Panel(QWidget *AParent)
{
    // A plain child widget does not fill its own background; with this set, the colours that
    // ApplyTheme gives the panels can be seen.
    auto *panel = new QWidget(AParent);
    panel->setAutoFillBackground(true);
    return panel;
}

} // namespace

TAIAssistantFrame::TAIAssistantFrame(QWidget *AOwner) : QWidget(AOwner), FAlive(std::make_shared<bool>(true))
{
    setObjectName(QStringLiteral("AIAssistantFrame"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order matters: BuildTopBar makes plChatList, which BuildClient then puts into the layout
    // below the bar.
    BuildTopBar(layout);
    BuildClient(layout);
    BuildMoreMenu();
    // Ctrl with the wheel over the chat zooms before any control in it sees
    // the wheel: a text would zoom itself, the scroll bar turn pages.
    qApp->installEventFilter(this);

    // Refreshes the elapsed time in the shown chat every 15 seconds; chats that are not shown are
    // left alone.
    tiElapsed = new QTimer(this);
    tiElapsed->setInterval(15000);
    connect(tiElapsed, &QTimer::timeout, this, [this] {
        if (FSessionPanel)
            FSessionPanel->RefreshElapsedTime();
    });
    tiElapsed->start();

    // The handler's name is made from the notification's by putting "On" before it, as in
    // OnCMOptionsChanged. The compiler does not check the match, so a handler and its entry here
    // have to be renamed together.
    if (NotificationCenter)
        for (const char *name : {"CMOptionsChanged", "CSAIAssistantCenterRequestStarted",
                                 "CSAIAssistantCenterRetryStarted", "CSAIAssistantCenterSaveLoadError",
                                 "CSAIAssistantCenterContinueQuerySessionInNewChat",
                                 "CSAIAssistantCenterChatSessionTitleChanged",
                                 "CSAIAssistantCenterRequestCompleted", "CSAIAssistantCenterRetryCompleted"}) {
            const QString notification = QString::fromLatin1(name);
            NotificationCenter->addObserver(this, this, QStringLiteral("On") + notification, notification, nullptr,
                                            nullptr);
        }
}

// The top bar: the chat bar, the find bar, the chat list's search bar and the expand button.
void TAIAssistantFrame::BuildTopBar(QVBoxLayout *layout)
{
    plTop = Panel(this);
    plTop->setFixedHeight(40);
    auto *topLayout = new QHBoxLayout(plTop);
    topLayout->setContentsMargins(6, 4, 6, 4);
    BuildChatBar();
    BuildFindBar();
    topLayout->addWidget(plChatBar, 1);
    topLayout->addWidget(plChatFindBar, 1);
    layout->addWidget(plTop);
    plChatList = new TAIAssistantChatListPanel(this, this);
    // The chat list panel makes its search bar, but the bar is shown up here in the top bar, in
    // the place of the chat bar. UpdateControls therefore shows and hides it separately from the
    // panel.
    plChatList->SearchBar()->setParent(plTop);
    topLayout->addWidget(plChatList->SearchBar(), 1);
    btExpandCollapse = new TAIAssistantBarButton(plTop, Localization::rsAIChatExpand, QString());
    btExpandCollapse->setFixedSize(25, 25);
    topLayout->addWidget(btExpandCollapse);
}

// The chat bar: Manage chats, the chat list box, New chat and More actions.
void TAIAssistantFrame::BuildChatBar()
{
    plChatBar = Panel(plTop);
    auto *barLayout = new QHBoxLayout(plChatBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    btChatBarManage = new TAIAssistantBarButton(plChatBar, Localization::rsAIChatManageChats, QStringLiteral("\u2261"));
    barLayout->addWidget(btChatBarManage);
    plChatBarSeparator = Panel(plChatBar);
    plChatBarSeparator->setFixedWidth(1);
    barLayout->addWidget(plChatBarSeparator);
    barLayout->addSpacing(S(8));
    // A search that was left with text in it is resumed instead of the plain list. UpdateControls
    // may turn the mode back to the chat when there is none to list, so the focus is set only if
    // the search box really came up.
    connect(btChatBarManage, &QToolButton::clicked, this, [this] {
        FMode = plChatList->SearchEdit()->text().isEmpty() ? afmChatList : afmChatSearch;
        UpdateControls();
        if (plChatList->SearchEdit()->isEnabled() && plChatList->SearchEdit()->isVisible())
            plChatList->SearchEdit()->setFocus();
    });
    cbChatList = new TAIAssistantComboBox(plChatBar);
    cbChatList->DrawChecked = true;
    cbChatList->DrawHover = true;
    cbChatList->Flat = true;
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // filling the box by program does not switch chats.
    connect(cbChatList, qOverload<int>(&QComboBox::activated), this, [this] { ChatListChange(); });
    btChatBarNew = new TAIAssistantBarButton(plChatBar, Localization::rsAIChatNewChat, QStringLiteral("+"));
    btChatBarMore = new TAIAssistantBarButton(plChatBar, Localization::rsAIChatMoreActions, QStringLiteral("\u22EF"));
    barLayout->addWidget(cbChatList);
    barLayout->addStretch(1);
    barLayout->addWidget(btChatBarNew);
    barLayout->addWidget(btChatBarMore);
    connect(btChatBarNew, &QToolButton::clicked, this, [this] { NewChat(); });
    connect(btChatBarMore, &QToolButton::clicked, this, [this] {
        // The entries are brought up to date just before the menu opens, because a chat can start
        // or stop waiting without a call to UpdateControls.
        UpdateMoreMenu();
        pmChatMore->popup(btChatBarMore->mapToGlobal(QPoint(0, btChatBarMore->height())));
    });
}

// The find bar, whose search waits for a pause in the typing.
void TAIAssistantFrame::BuildFindBar()
{
    plChatFindBar = Panel(plTop);
    auto *findLayout = new QHBoxLayout(plChatFindBar);
    findLayout->setContentsMargins(0, 0, 0, 0);
    edChatFindBar = new QLineEdit(plChatFindBar);
    edChatFindBar->setPlaceholderText(Localization::rsAIChatFind);
    edChatFindBar->setFrame(false);
    edChatFindBar->installEventFilter(this);
    btChatFindBarPrevious =
        new TAIAssistantBarButton(plChatFindBar, Localization::rsAIChatPrevious, QStringLiteral("\u25B2"));
    btChatFindBarNext = new TAIAssistantBarButton(plChatFindBar, Localization::rsAIChatNext, QStringLiteral("\u25BC"));
    btChatFindBarClose =
        new TAIAssistantBarButton(plChatFindBar, Localization::rsAIChatClose, QStringLiteral("\u2715"));
    findLayout->addWidget(edChatFindBar, 1);
    findLayout->addWidget(btChatFindBarPrevious);
    findLayout->addWidget(btChatFindBarNext);
    findLayout->addWidget(btChatFindBarClose);
    connect(btChatFindBarPrevious, &QToolButton::clicked, this, [this] { FindNext(false); });
    connect(btChatFindBarNext, &QToolButton::clicked, this, [this] { FindNext(true); });
    connect(btChatFindBarClose, &QToolButton::clicked, this, [this] { CloseFindBar(); });
    tiChatFind = new QTimer(this);
    tiChatFind->setSingleShot(true);
    tiChatFind->setInterval(300);
    // Each change starts the 300 ms anew: letters typed at 0, 200 and 400 ms lead to one search,
    // at 700 ms.
    connect(edChatFindBar, &QLineEdit::textChanged, tiChatFind, qOverload<>(&QTimer::start));
    connect(tiChatFind, &QTimer::timeout, this, [this] {
        FindNext(false);
        UpdateChatBar();
    });
}

// The client: the chat and the panel shown when there is none.
void TAIAssistantFrame::BuildClient(QVBoxLayout *layout)
{
    plClient = Panel(this);
    auto *clientLayout = new QVBoxLayout(plClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    plChat = Panel(plClient);
    auto *chatLayout = new QVBoxLayout(plChat);
    chatLayout->setContentsMargins(0, 0, 0, 0);
    // Picture, text and button are placed by UpdateEmptyPanel.
    plEmpty = Panel(plClient);
    imgEmpty = new QLabel(plEmpty);
    imgEmpty->setAlignment(Qt::AlignCenter);
    laEmpty = new QLabel(plEmpty);
    laEmpty->setAlignment(Qt::AlignCenter);
    laEmpty->setWordWrap(true);
    btEmpty = new QToolButton(plEmpty);
    connect(btEmpty, &QToolButton::clicked, this, [this] { ShowAIAssistantOptions(); });
    // The frame watches the panel's resize events, since the three widgets in it are placed by
    // hand and not by a layout.
    plEmpty->installEventFilter(this);
    clientLayout->addWidget(plChat);
    clientLayout->addWidget(plEmpty);
    layout->addWidget(plClient, 1);
    layout->addWidget(plChatList, 1);
}

void TAIAssistantFrame::BuildMoreMenu()
{
    pmChatMore = new QMenu(this);
    miViewInstructions = pmChatMore->addAction(Localization::rsAIChatViewInstructions + QStringLiteral("..."));
    connect(miViewInstructions, &QAction::triggered, this, [this] {
        // Session and panel are looked up when the entry is chosen, not when the menu is built, so
        // the action meets the chat shown at that time.
        if (FSession && FSessionPanel)
            FSessionPanel->ShowInstructionsDialog();
    });
    miFind = pmChatMore->addAction(Localization::rsAIChatFind);
    miFind->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    connect(miFind, &QAction::triggered, this, [this] { OpenFindBar(); });
    miZoom = pmChatMore->addMenu(Localization::rsAIChatZoom);
    // The same four values are the steps of ZoomStepUp and ZoomStepDown. A value added here has to
    // be added there, or the keys and the wheel would skip it.
    for (int zoom : {100, 110, 125, 150}) {
        QAction *item = miZoom->addAction(QStringLiteral("%1%").arg(zoom));
        item->setCheckable(true);
        item->setData(zoom);
        connect(item, &QAction::triggered, this, [this, zoom] { SetChatZoom(zoom); });
        FZoomItems << item;
    }
    pmChatMore->addSeparator();
    miRenameChat = pmChatMore->addAction(Localization::rsAIChatRenameChat + QStringLiteral("..."));
    connect(miRenameChat, &QAction::triggered, this, [this] { RenameSession(FSession); });
    miClearChat = pmChatMore->addAction(Localization::rsAIChatClearChat);
    connect(miClearChat, &QAction::triggered, this, [this] { ClearSession(FSession); });
    miDeleteChat = pmChatMore->addAction(Localization::rsAIChatDeleteChat);
    connect(miDeleteChat, &QAction::triggered, this, [this] { DeleteSession(FSession); });
    pmChatMore->addSeparator();
    miOptions = pmChatMore->addAction(Localization::rsAIChatOptions + QStringLiteral("..."));
    connect(miOptions, &QAction::triggered, this, [this] { ShowAIAssistantOptions(); });
}

// FAlive is cleared before anything else goes, so work that QueueAlive or RunAsync has still
// queued finds false and leaves the frame alone. The flag itself lives on in the shared pointers
// those calls hold.
TAIAssistantFrame::~TAIAssistantFrame()
{
    *FAlive = false;
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    // The panels go first: they read their sessions while they go.
    qDeleteAll(FSessionPanelList);
    FSessionPanelList.clear();
    qDeleteAll(FSessionList);
}

// Turns design pixels into pixels at the control's scale, rounded to the nearest: at 1.25, 8
// becomes 10 and 49 becomes 61.
int TAIAssistantFrame::S(int AValue) const { return int(std::lround(AValue * ControlScaleFactor(this))); }

bool TAIAssistantFrame::Enabled() const { return ZelmoraOptions.AIAssistantEnable; }

TBaseForm *TAIAssistantFrame::ActiveForm() const { return FActiveForm.data(); }

void TAIAssistantFrame::SetActiveForm(TBaseForm *AForm)
{
    // The same form again means that at most its attachments changed, which needs the smaller
    // refresh. A different form refreshes all the panel's controls.
    if (FActiveForm.data() == AForm) {
        if (FSessionPanel)
            FSessionPanel->RefreshAttachments();
        return;
    }
    FActiveForm = AForm;
    if (FSessionPanel)
        FSessionPanel->RefreshControls();
}

void TAIAssistantFrame::SetActiveHolder(TCMHolder *AHolder)
{
    if (FActiveHolder == AHolder) {
        if (FSessionPanel)
            FSessionPanel->RefreshAttachments();
        return;
    }
    FActiveHolder = AHolder;
    if (FSessionPanel)
        FSessionPanel->RefreshControls();
}

void TAIAssistantFrame::RemoveAttachedForm(TBaseForm *AForm)
{
    // Goes to the panels of hidden chats as well, since the form may be attached to any of them.
    // Chats that were never opened have a null entry.
    for (TAIAssistantChatSessionPanel *panel : std::as_const(FSessionPanelList))
        if (panel)
            panel->RemoveAttachedForm(AForm);
}

void TAIAssistantFrame::ApplyTheme()
{
    // The general theme comes first, as the colours set below are exceptions to it and would be
    // overwritten by a later call.
    const bool dark = DarkThemeChosen();
    if (dark)
        ApplyDarkThemeToControl(this);
    else
        ApplyLightThemeToControl(this);
    const TColor color = dark ? 0x282828 : clWindow;
    for (QWidget *widget : {static_cast<QWidget *>(this), plTop, plChatBar, plChatFindBar, plClient, plChat, plEmpty})
        SetControlColor(widget, color);
    SetControlColor(plChatBarSeparator, dark ? 0x404040 : clBtnFace);
    SetControlColor(edChatFindBar, color);
    SetControlFontColor(edChatFindBar, dark ? 0xF0F0F0 : clWindowText);
    SetControlFontColor(laEmpty, dark ? 0xB0B0B0 : 0x707070);
    for (QToolButton *button : {btChatBarNew, btChatBarMore, btChatFindBarPrevious, btChatFindBarNext,
                                btChatFindBarClose, btEmpty})
        SetControlFontColor(button, dark ? 0xF0F0F0 : clWindowText);
    const QPair<QToolButton *, QString> findPictures[] = {{btChatFindBarPrevious, QStringLiteral("BB2_FIND_PREVIOUS")},
                                                          {btChatFindBarNext, QStringLiteral("BB2_FIND_NEXT")},
                                                          {btChatFindBarClose, QStringLiteral("BB2_FIND_CANCEL")}};
    for (const auto &[button, picture] : findPictures) {
        // The icon is emptied before loading, so that a null icon afterwards means the picture was
        // not loaded. The button then keeps its text sign instead.
        button->setIcon(QIcon());
        TImageLoadFunctions::LoadImageFromResourceName(this, button, ObtainThemedResourceName(picture, dark), false,
                                                       true);
        if (!button->icon().isNull())
            button->setText(QString());
    }
    plChatList->ApplyTheme();
    // Panels made later do not need this pass, because CreateSessionPanel applies the theme to
    // them itself.
    for (TAIAssistantChatSessionPanel *panel : std::as_const(FSessionPanelList))
        if (panel)
            panel->ApplyTheme();
    // The hint takes its colours when made: it is made again in the new
    // theme, without counting as dismissed.
    delete FForkHint.data();
    UpdateControls();
}

void TAIAssistantFrame::PrepareShow()
{
    // The work below is done once; later calls return here.
    if (FPrepareShowDone)
        return;
    TImageLoadFunctions::LoadImageFromResourceName(this, btChatBarNew, QStringLiteral("AI_NEW"), false, true);
    TImageLoadFunctions::LoadImageFromResourceName(this, btChatBarMore, QStringLiteral("MORE"), false, true);
    for (QToolButton *button : {btChatBarNew, btChatBarMore})
        if (!button->icon().isNull())
            button->setText(QString());
    LoadManagePicture(!plChatList->SearchEdit()->text().isEmpty());
    cbChatList->setFixedHeight(S(24));
    plChatList->PrepareShow();
    // With FPreparing set and FPrepareShowDone still false, UpdateControls shows the empty panel
    // with its preparing text. repaint draws it at once, before UpdateSessionList keeps the thread
    // busy; a plain update would wait until the loading was over.
    FPreparing = true;
    UpdateControls();
    repaint();
    UpdateSessionList();
    FPreparing = false;
    UpdateControls();
    FPrepareShowDone = true;
}

void TAIAssistantFrame::LoadManagePicture(bool ASearchKept)
{
    // The button changes between an image list picture and a resource picture, so the earlier
    // binding is undone before the other one is loaded.
    TImageLoadFunctions::UnbindImageFromControl(this, btChatBarManage);
    btChatBarManage->setIcon(QIcon());
    if (ASearchKept)
        TImageLoadFunctions::LoadImageFromImageList(il16x16, this, btChatBarManage, 666, true);
    else
        TImageLoadFunctions::LoadImageFromResourceName(this, btChatBarManage, QStringLiteral("TB_MENU"), false,
                                                       true);
    if (!btChatBarManage->icon().isNull())
        btChatBarManage->setText(QString());
    // Remembers which picture is on the button, so that UpdateChatBar loads again only when a
    // search was started or dropped.
    FManageShowsSearch = ASearchKept;
}

// --------------------------------------------------------------- controls

void TAIAssistantFrame::UpdateControls()
{
    // Painting is held back until all parts have their new state; otherwise the bars and panels
    // would be seen changing one after another.
    setUpdatesEnabled(false);
    // FPreparing leads to the empty panel only during the first load. Later operations, such as a
    // rename, leave the chat in view and merely disable the chooser and New chat.
    const bool empty = !Enabled() || (FPreparing && !FPrepareShowDone) || !FSessionPanel;
    plEmpty->setVisible(empty);
    // Must come before listing is worked out: without a chat the list and search modes fall back
    // to the chat mode, and the list panel is hidden below.
    if (empty)
        FMode = afmChat;
    const bool listing = FMode == afmChatList || FMode == afmChatListManage || FMode == afmChatSearch;
    plChat->setVisible(!empty);
    plClient->setVisible(!listing);
    plChatList->setVisible(listing);
    plChatBar->setVisible(FMode == afmChat);
    plChatFindBar->setVisible(FMode == afmChatFind);
    plChatList->SearchBar()->setVisible(listing);
    UpdateChatBar();
    // The More menu's entries act on the chat shown: they say whether
    // they can even while the menu is closed (Ctrl+F, a look at the menu).
    UpdateMoreMenu();
    if (listing)
        plChatList->UpdateChatListBar();
    UpdateEmptyPanel();
    UpdateExpandCollapse();
    CreateForkHint();
    setUpdatesEnabled(true);
    update();
    if (FForkHint && !FForkHint->Closed() && FForkHint->HintInfo()->Target)
        FForkHint->Popup();
}

void TAIAssistantFrame::UpdateChatBar()
{
    // The chooser fits its text, leaving room for the two buttons at the right.
    const int room = qMax(S(60), width() - btChatBarNew->sizeHint().width() - btChatBarMore->sizeHint().width() -
                                     btChatBarManage->sizeHint().width() - S(49));
    cbChatList->setMaximumWidth(room);
    cbChatList->setMinimumWidth(qMin(cbChatList->ObtainFitWidth(), room));
    btChatBarManage->setEnabled(Enabled() && !FSessionList.isEmpty());
    // While a search is kept, the button goes back to it; its hint would only hide the search.
    const bool searchKept = !plChatList->SearchEdit()->text().isEmpty();
    btChatBarManage->setToolTip(searchKept ? QString() : Localization::rsAIChatManageChats);
    // Before the first PrepareShow has finished, that method loads the picture itself.
    if (FPrepareShowDone && searchKept != FManageShowsSearch)
        LoadManagePicture(searchKept);
    cbChatList->setEnabled(Enabled() && !FPreparing && cbChatList->count() > 0);
    cbChatList->update();
    btChatBarNew->setEnabled(Enabled() && !FPreparing && !VisibleAIAssistantConfigs.isEmpty());
    const bool dark = DarkThemeChosen();
    TColor findColor = dark ? 0x282828 : clWindow;
    // A search text without a match gives the find box a background of its own. FindNext therefore
    // stores FFindText and FFindTextFound before it calls this method.
    if (!FFindText.isEmpty() && !FFindTextFound)
        findColor = dark ? 0x5050C0 : 0xACACEE;
    SetControlColor(edChatFindBar, findColor);
    // A message opened from the search keeps the search's marks.
    if (FFindText.isEmpty() && plChatList->SearchEdit()->text().isEmpty() && FSessionPanel)
        FSessionPanel->FindText(QString(), true, true);
}

void TAIAssistantFrame::UpdateEmptyPanel()
{
    // isHidden tells whether the panel itself was hidden, unlike isVisible, which is also false
    // while the frame is not on screen. The panel is thus laid out before the frame first appears.
    if (plEmpty->isHidden())
        return;
    FMode = afmChat;
    const bool dark = DarkThemeChosen();
    QFont font = laEmpty->font();
    font.setPointSize(11);
    laEmpty->setFont(font);
    // Two cases: with a usable configuration the panel shows either the preparing text or the
    // welcome, without a button. Otherwise the picture, the text and the button lead to the
    // options.
    if (Enabled() && !VisibleAIAssistantConfigs.isEmpty()) {
        if (FPreparing) {
            imgEmpty->hide();
            laEmpty->setText(Localization::rsAIChatPreparing + QStringLiteral("..."));
        } else {
            imgEmpty->show();
            TImageLoadFunctions::LoadImageFromResourceName(
                this, imgEmpty, ObtainThemedResourceName(QStringLiteral("AI_NO_ITEM_2"), dark), false, false);
            laEmpty->setText(Localization::rsAIAssistantWelcome);
        }
        btEmpty->hide();
    } else {
        imgEmpty->show();
        TImageLoadFunctions::LoadImageFromResourceName(
            this, imgEmpty, ObtainThemedResourceName(QStringLiteral("AI_NO_ITEM"), dark), false, false);
        laEmpty->setText(QString(Localization::rsAIChatEnableHint).replace(QStringLiteral("%s"),
                                                                          Localization::rsAIChatOptions));
        btEmpty->setText(Localization::rsAIChatOptions + QStringLiteral("..."));
        btEmpty->show();
    }
    // The text spans four fifths of the panel, as tall as its lines; the
    // three stand 8 pixels apart, the group a little above the middle. The
    // picture keeps its place while hidden, so the text does not jump when
    // the preparing ends.
    const int panelWidth = plEmpty->width();
    const int labelWidth = qMax(1, int(std::floor(panelWidth * 0.8)));
    const QSize picture = imgEmpty->pixmap().isNull() ? QSize()
                                                       : imgEmpty->pixmap().deviceIndependentSize().toSize();
    imgEmpty->resize(picture);
    laEmpty->resize(labelWidth, laEmpty->heightForWidth(labelWidth));
    btEmpty->resize(btEmpty->sizeHint());
    // Example at scale 1 for a panel 600 high with a picture of 64, a text of 40 and a button of
    // 30: 0.4 * (600 - 64 - 40 - 30 - 16) = 180. The text then stands at 252 and the button at
    // 300. A hidden button is counted too.
    const int top = int(std::floor(
        0.4 * (plEmpty->height() - picture.height() - laEmpty->height() - btEmpty->height() - 2 * S(8))));
    imgEmpty->move((panelWidth - picture.width()) / 2, top);
    laEmpty->move((panelWidth - labelWidth) / 2, top + picture.height() + S(8));
    btEmpty->move((panelWidth - btEmpty->width()) / 2, laEmpty->y() + laEmpty->height() + S(8));
}

void TAIAssistantFrame::UpdateMoreMenu()
{
    // Viewing, finding and zooming stay possible while an answer is awaited; renaming, deleting
    // and clearing do not, and clearing also needs at least one message.
    const bool enabled = Enabled() && FSession;
    const bool waiting = FSessionPanel && FSessionPanel->Waiting();
    miViewInstructions->setEnabled(enabled);
    miFind->setEnabled(enabled);
    miZoom->setEnabled(enabled);
    // A zoom that is not one of the menu's values leaves all entries without a check mark.
    for (QAction *item : std::as_const(FZoomItems))
        item->setChecked(item->data().toInt() == ZelmoraOptions.AIAssistantChatZoom);
    miRenameChat->setEnabled(enabled && !waiting);
    miDeleteChat->setEnabled(enabled && !waiting);
    miClearChat->setEnabled(enabled && !waiting && FSessionPanel && !FSessionPanel->MessageHandles().isEmpty());
}

void TAIAssistantFrame::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    UpdateChatBar();
    // The empty panel is measured again on its own resize, which the
    // layout has already sent by now.
    UpdateExpandCollapse();
}

// The empty panel takes its size from the layout after the frame's own
// resize: its text is measured again at the panel's new width.
bool TAIAssistantFrame::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == plEmpty && AEvent->type() == QEvent::Resize)
        UpdateEmptyPanel();
    // This object is a filter of the application and of the find box itself, so a key can pass
    // here twice. What FindEditKey does before it returns false must bear repeating; true ends the
    // event at the first pass.
    if (AWatched == edChatFindBar && (AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::ShortcutOverride))
        return FindEditKey(static_cast<QKeyEvent *>(AEvent));
    if (AEvent->type() == QEvent::Wheel && ChatZoomWheel(AWatched, static_cast<QWheelEvent *>(AEvent)))
        return true;
    return QWidget::eventFilter(AWatched, AEvent);
}

// The find box hands its keys to the frame's shortcuts first; Enter then
// finds the next match and Escape closes the bar. A window's own Escape or
// Enter shortcut must not take them from the box.
bool TAIAssistantFrame::FindEditKey(QKeyEvent *AEvent)
{
    // Enter on the number pad carries the keypad modifier, which is masked out so that the key
    // counts as plain.
    const bool plain = (AEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = AEvent->key();
    const bool ours = plain && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter);
    // Accepting this event tells Qt to deliver the key as an ordinary key press instead of
    // starting a shortcut. The action itself follows with that key press, so nothing is done here
    // yet.
    if (AEvent->type() == QEvent::ShortcutOverride) {
        if (ours)
            AEvent->accept();
        return false;
    }
    if (FrameKeyDown(AEvent))
        return true;
    if (!ours)
        return false;
    if (key == Qt::Key_Escape)
        CloseFindBar();
    else
        FindNext(true);
    return true;
}

bool TAIAssistantFrame::Narrow() const { return width() < WideWidth(); }

// The border between narrow and wide grows with the scale: 600 pixels at 1.0, 900 at 1.5.
int TAIAssistantFrame::WideWidth() const { return S(600); }

void TAIAssistantFrame::UpdateExpandCollapse()
{
    const bool narrow = Narrow();
    const QString picture = narrow ? QStringLiteral("TB_EXPAND") : QStringLiteral("TB_COLLAPSE");
    // Called on every resize, so the name of the current picture is kept in a property and nothing
    // is loaded until the width crosses the border.
    if (btExpandCollapse->property("picture").toString() == picture)
        return;
    btExpandCollapse->setProperty("picture", picture);
    btExpandCollapse->setToolTip(narrow ? Localization::rsAIChatExpand : Localization::rsAIChatCollapse);
    btExpandCollapse->setIcon(QIcon());
    TImageLoadFunctions::LoadImageFromResourceName(this, btExpandCollapse, picture, false, true);
    btExpandCollapse->setText(btExpandCollapse->icon().isNull() ? (narrow ? QStringLiteral("\u00AB")
                                                                          : QStringLiteral("\u00BB"))
                                                                : QString());
}

void TAIAssistantFrame::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    // A hint that was hidden along with the frame comes back, provided the user has not closed it
    // and it has a target to point at.
    if (FForkHint && !FForkHint->Closed() && FForkHint->HintInfo() && FForkHint->HintInfo()->Target)
        FForkHint->Popup();
}

void TAIAssistantFrame::hideEvent(QHideEvent *AEvent)
{
    QWidget::hideEvent(AEvent);
    // The hint is a popup tied to the window and not to the frame's area, so it has to be hidden
    // explicitly.
    if (FForkHint)
        FForkHint->hide();
}

void TAIAssistantFrame::CreateForkHint()
{
    // Nothing is made while a hint exists or once the settings say that it was shown.
    // UpdateControls can therefore call this each time.
    if (FForkHint || THintPopover::AlreadyShow(ObtainAIAssistantRegistryKey(), QStringLiteral("AlreadyShowForkHint")))
        return;
    auto *info = new THintPopoverInfo;
    info->Caption = Localization::rsAIChatForkHint;
    info->ImageResourceName = QStringLiteral("TB_FORK");
    info->RegistryKey = ObtainAIAssistantRegistryKey();
    info->RegistryValueName = QStringLiteral("AlreadyShowForkHint");
    auto *hint = new THintPopover(this);
    hint->SetPopupParent(window());
    hint->SetHintInfo(info);
    hint->SetFreeOnClose(true);
    // The hint frees itself on closing; the frame drops its pointer here so that later calls do
    // not reach it.
    hint->OnClosing = [this](TPopover *) { FForkHint = nullptr; };
    // The popup is turned down while the list of chats or the empty panel covers the chat, since
    // the hint belongs to something in the chat.
    hint->OnPopup = [this](TPopover *, TPopoverInfo *, QRect &, TPopoverPosition &, TPopoverPopupAction &AAction) {
        if (plChat->isHidden() || plClient->isHidden())
            AAction = popaHide;
    };
    hint->PrepareShow();
    FForkHint = hint;
}

// ------------------------------------------------------------------- zoom

int TAIAssistantFrame::ZoomStepUp(int AValue)
{
    // Goes to the next menu value above and stops at 150. Values between the steps join them: 90
    // gives 100, 117 gives 125.
    if (AValue < 100)
        return 100;
    if (AValue < 110)
        return 110;
    if (AValue < 125)
        return 125;
    return 150;
}

int TAIAssistantFrame::ZoomStepDown(int AValue)
{
    // The mirror of ZoomStepUp: 200 gives 150, 125 gives 110, and 117 also gives 110. Nothing
    // below 100 comes out.
    if (AValue > 150)
        return 150;
    if (AValue > 125)
        return 125;
    if (AValue > 110)
        return 110;
    return 100;
}

void TAIAssistantFrame::SetChatZoom(int AValue)
{
    // An unchanged value returns early, so turning the wheel at either end of the range writes no
    // settings and refreshes nothing.
    if (AValue == ZelmoraOptions.AIAssistantChatZoom)
        return;
    ZelmoraOptions.AIAssistantChatZoom = AValue;
    SettingsKey key;
    if (key.open(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey(), true))
        key.writeDWord(QStringLiteral("AIAssistantChatZoom"), quint32(AValue));
    if (FSessionPanel)
        FSessionPanel->RefreshControls();
}

void TAIAssistantFrame::ZoomIn()
{
    // The menu entry carries the rule for when zooming is allowed; it is refreshed first, as its
    // state may be older than the chat's.
    UpdateMoreMenu();
    if (miZoom->isEnabled())
        SetChatZoom(ZoomStepUp(ZelmoraOptions.AIAssistantChatZoom));
}

void TAIAssistantFrame::ZoomOut()
{
    UpdateMoreMenu();
    if (miZoom->isEnabled())
        SetChatZoom(ZoomStepDown(ZelmoraOptions.AIAssistantChatZoom));
}

// ------------------------------------------------------------ keys, wheel

bool TAIAssistantFrame::FrameKeyDown(QKeyEvent *AEvent)
{
    // Handles the keys that act on the whole frame and returns true for those it used up. Both
    // keyPressEvent and the find box come here, so a shortcut works the same in either place.
    const Qt::KeyboardModifiers mods = AEvent->modifiers() & ~Qt::KeypadModifier;
    const int key = AEvent->key();
    if (key == Qt::Key_F && mods == Qt::ControlModifier && FSessionPanel) {
        // Read before the find box takes the focus, which drops the selection.
        TAIAssistantChatMessagePanel *active = FSessionPanel->ActiveMessagePanel();
        const QString selected = active ? active->ObtainSelectedText() : QString();
        OpenFindBar();
        // A selection of one line becomes the search text. It is set after OpenFindBar and so
        // replaces the text which that method may have taken over from the search in all chats. A
        // selection with a line break is left out, as the box holds a single line.
        if (!selected.isEmpty() && !selected.contains(u'\r') && !selected.contains(u'\n')) {
            // Set before the text changes, so that the search started by the timer does not count
            // as the first one in FindNext.
            FFindText = selected;
            if (edChatFindBar->text().compare(selected, Qt::CaseInsensitive) != 0) {
                edChatFindBar->setText(selected);
            } else {
                // The same text apart from letter case finds the same
                // matches: no new find is started.
                const QSignalBlocker blocker(edChatFindBar);
                edChatFindBar->setText(selected);
            }
            edChatFindBar->selectAll();
        }
        return true;
    }
    // F3 searches forward and Shift+F3 backward. Both are used up even when the find bar is
    // closed, so they go no further.
    if (key == Qt::Key_F3 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        if (FMode == afmChatFind)
            FindNext(mods == Qt::NoModifier);
        return true;
    }
    // Ctrl with the equals key counts as plus, because many keyboards have both signs on one key
    // and plus would need Shift as well.
    if (mods == Qt::ControlModifier && (key == Qt::Key_Plus || key == Qt::Key_Equal)) {
        ZoomIn();
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Minus) {
        ZoomOut();
        return true;
    }
    return false;
}

void TAIAssistantFrame::keyPressEvent(QKeyEvent *AEvent)
{
    if (!FrameKeyDown(AEvent))
        QWidget::keyPressEvent(AEvent);
}

bool TAIAssistantFrame::ChatZoomWheel(QObject *AReceiver, QWheelEvent *AEvent)
{
    // A touch pad's gesture opens and closes with marks that turn nothing;
    // every other step counts, one that is not down zooming in.
    const bool mark = AEvent->phase() == Qt::ScrollBegin || AEvent->phase() == Qt::ScrollEnd;
    // The mode test relies on the order of the enum: modes that come after afmChatFind do not
    // zoom. A new mode has to be placed with that in mind.
    if (!(AEvent->modifiers() & Qt::ControlModifier) || mark || FMode > afmChatFind || !FSessionPanel ||
        !FSessionPanel->isVisible())
        return false;
    auto *receiver = qobject_cast<QWidget *>(AReceiver);
    // Only the session panel and the widgets inside it zoom. As the filter sees the wheel events
    // of the whole application, this test also keeps other windows out.
    if (!receiver || (receiver != FSessionPanel && !FSessionPanel->isAncestorOf(receiver)))
        return false;
    if (AEvent->angleDelta().y() < 0)
        ZoomOut();
    else
        ZoomIn();
    AEvent->accept();
    return true;
}

void TAIAssistantFrame::wheelEvent(QWheelEvent *AEvent)
{
    // What reaches the frame itself was left by the control under the
    // pointer; it zooms only when that lies in the chat, and a Ctrl turn over
    // the bars or the frame's edges does nothing at all.
    if ((AEvent->modifiers() & Qt::ControlModifier) && FMode <= afmChatFind && FSessionPanel) {
        QWidget *under = childAt(AEvent->position().toPoint());
        if (!ChatZoomWheel(under ? under : this, AEvent))
            AEvent->accept();
        return;
    }
    QWidget::wheelEvent(AEvent);
}

// ------------------------------------------------------------------- find

void TAIAssistantFrame::OpenFindBar()
{
    // Without a chat there is nothing to search and the mode stays as it is.
    if (!FSessionPanel)
        return;
    FMode = afmChatFind;
    // What the user last searched all chats for is the likeliest text to
    // look for inside one.
    const QString searched = plChatList->SearchEdit()->text();
    if (!searched.isEmpty())
        edChatFindBar->setText(searched);
    // The bar has to be visible before it can take the focus, hence the update before setFocus.
    UpdateControls();
    edChatFindBar->setFocus();
    edChatFindBar->selectAll();
}

void TAIAssistantFrame::FindNext(bool AForward)
{
    // A search by key or button replaces one that is still waiting for the pause in typing;
    // without this the timer would search a second time.
    tiChatFind->stop();
    // The last argument is true only for a backward search while no search text is kept, as for
    // the first one after typing. FFindText is therefore updated after this call and not before
    // it.
    if (FSessionPanel)
        FFindTextFound = FSessionPanel->FindText(edChatFindBar->text(), AForward, !AForward && FFindText.isEmpty());
    FFindText = edChatFindBar->text();
    UpdateChatBar();
}

void TAIAssistantFrame::CloseFindBar()
{
    tiChatFind->stop();
    // An empty text takes the marks out of the chat. The mode goes back afterwards, and the focus
    // returns to the input once the chat is visible.
    if (FSessionPanel)
        FSessionPanel->FindText(QString(), true, true);
    FFindText.clear();
    FMode = afmChat;
    UpdateControls();
    if (FSessionPanel && FSessionPanel->isVisible())
        FSessionPanel->InputMemo()->setFocus();
}

// ----------------------------------------------------------- session list

void TAIAssistantFrame::QueueAlive(std::function<void()> AWork)
{
    // The work holds a copy of the flag's shared pointer and not just the frame's pointer. If the
    // frame is gone by the time it runs, the flag is still readable and says so.
    std::shared_ptr<bool> alive = FAlive;
    ThreadCenter->Queue([alive, AWork] {
        if (*alive)
            AWork();
    });
}

void TAIAssistantFrame::RunAsync(std::function<void()> AWork, std::function<void()> ADone)
{
    std::shared_ptr<bool> alive = FAlive;
    // AWork runs on the worker and must not touch the frame or its widgets; callers give it
    // handles and values by copy. ADone may use the frame, as it goes through Queue and runs only
    // while the frame exists. Results travel between the two in a shared pointer.
    ThreadCenter->StartThread([alive, AWork, ADone] {
        AWork();
        ThreadCenter->Queue([alive, ADone] {
            if (*alive)
                ADone();
        });
    });
}

void TAIAssistantFrame::UpdateSessionList()
{
    // The old lists are emptied step by step: what matches a core handle moves to the new lists,
    // and what is left at the end belongs to sessions that are gone.
    QList<TCMAIAssistantChatSession *> oldSessions = FSessionList;
    QList<TAIAssistantChatSessionPanel *> oldPanels = FSessionPanelList;
    FSessionList.clear();
    FSessionPanelList.clear();
    QList<void *> handles;
    CoreFacade->aiAssistantObtainSessions(handles);
    for (void *handle : std::as_const(handles)) {
        TCMAIAssistantChatSession *session = nullptr;
        TAIAssistantChatSessionPanel *panel = nullptr;
        for (qsizetype i = 0; i < oldSessions.size(); ++i) {
            if (oldSessions.at(i)->FCCHandle == handle) {
                // Both lists give up the same index, so they stay in step for the next search.
                session = oldSessions.takeAt(i);
                panel = oldPanels.takeAt(i);
                break;
            }
        }
        // A handle not seen before gets a new session object. Its panel stays null here, and
        // SelectSession makes it when the chat is first opened.
        if (!session) {
            session = new TCMAIAssistantChatSession();
            session->FCCHandle = handle;
        }
        session->beginReadAccess();
        session->fetchProperties();
        session->endAccess();
        FSessionList << session;
        FSessionPanelList << panel;
        // The session's configuration was changed elsewhere since the panel read it, so the panel
        // is told to read its state again.
        if (panel && panel->Config()->FCCHandle != session->Config_Cache)
            panel->RefreshSessionState();
    }

    TCMAIAssistantChatSession *show = nullptr;
    if (FSessionList.isEmpty()) {
        edChatFindBar->clear();
        FFindText.clear();
        ClearChatSearch();
        FMode = afmChat;
        FSession = nullptr;
        FSessionPanel = nullptr;
    } else if (!Enabled()) {
        show = nullptr;
    } else if (FSession && FSessionList.contains(FSession)) {
        show = FSession;
    } else if (FSession) {
        // The chat shown has vanished. Its panel is still in oldPanels and is freed below, so the
        // pointer is dropped before SelectSession could use it; the first chat takes its place.
        FSession = nullptr;
        FSessionPanel = nullptr;
        show = FSessionList.first();
    } else {
        // Nothing was selected yet, as at the first load: the chat remembered in the settings is
        // taken if it still exists, otherwise the first one.
        LoadLastSession();
        show = FSession ? FSession : FSessionList.first();
    }
    if (FSessionPanel && !FSessionPanelList.contains(FSessionPanel))
        FSessionPanel = nullptr;
    SelectSession(show);
    FillChatListComboBox();
    // The views drop their rows of vanished sessions before those are freed.
    plChatList->UpdateVtChatList();
    plChatList->UpdateVtChatSearch();

    // The preview table is keyed by session pointer, so the entries have to go before the sessions
    // are freed.
    for (TCMAIAssistantChatSession *gone : std::as_const(oldSessions))
        FSessionPreviewDict.remove(gone);
    // Panels are freed before the sessions they refer to, in the same order as in the destructor.
    qDeleteAll(oldPanels);
    qDeleteAll(oldSessions);
    FetchPreviews();
}

void TAIAssistantFrame::FetchPreviews()
{
    if (FSessionList.isEmpty())
        return;
    QList<QPair<TCMAIAssistantChatSession *, void *>> pairs;
    // Pairs each session with its handle up front, so that the worker uses the pointer merely as a
    // key and does not read the session, which may be freed in the meantime.
    for (TCMAIAssistantChatSession *session : std::as_const(FSessionList))
        pairs << qMakePair(session, session->FCCHandle);
    auto previews = std::make_shared<QHash<TCMAIAssistantChatSession *, QString>>();
    TCCZelmora *facade = CoreFacade;
    RunAsync(
        [facade, pairs, previews] {
            for (const auto &pair : pairs)
                previews->insert(pair.first, facade->aiAssistantObtainLatestRawMessage(pair.second));
        },
        [this, previews] {
            // A session may have left the list while the worker was reading; a key that is no
            // longer listed is dropped.
            for (auto it = previews->cbegin(); it != previews->cend(); ++it)
                if (FSessionList.contains(it.key()))
                    FSessionPreviewDict.insert(it.key(), it.value());
            plChatList->ChatList()->viewport()->update();
        });
}

void TAIAssistantFrame::ClearChatSearch() { plChatList->ClearChatSearch(); }

TCMAIAssistantChatSession *TAIAssistantFrame::SessionByHandle(void *AHandle) const
{
    if (!AHandle)
        return nullptr;
    for (TCMAIAssistantChatSession *session : FSessionList)
        if (session->FCCHandle == AHandle)
            return session;
    return nullptr;
}

void TAIAssistantFrame::OpenChatList()
{
    if (!Enabled() || FSessionList.isEmpty())
        return;
    FMode = afmChatList;
    UpdateControls();
    plChatList->ChatList()->setFocus();
}

void TAIAssistantFrame::SelectSession(TCMAIAssistantChatSession *ASession)
{
    plClient->setUpdatesEnabled(false);
    if (FSessionPanel) {
        // In find mode the marks stay in the chat that is being left; in the other modes they are
        // taken out before the panel is hidden.
        if (FMode != afmChatFind)
            FSessionPanel->FindText(QString(), true, true);
        FSessionPanel->hide();
    }
    FSessionPanel = nullptr;
    FSession = ASession;
    const qsizetype index = ASession ? FSessionList.indexOf(ASession) : -1;
    // A null session or one that is not in the list ends with no panel, and UpdateControls then
    // shows the empty panel.
    if (index >= 0) {
        if (!FSessionPanelList.at(index))
            FSessionPanelList[index] = CreateSessionPanel(ASession);
        FSessionPanel = FSessionPanelList.at(index);
        FSessionPanel->show();
    }
    plClient->setUpdatesEnabled(true);
    FillChatListComboBox();
    UpdateControls();
    // Runs with every selection, so the settings name the chat shown last even if the program ends
    // without notice.
    SaveLastSession();
    if (FSessionPanel && FSessionPanel->isVisible() && FSessionPanel->InputMemo()->isEnabled())
        FSessionPanel->InputMemo()->setFocus();
}

TAIAssistantChatSessionPanel *TAIAssistantFrame::CreateSessionPanel(TCMAIAssistantChatSession *ASession)
{
    auto *panel = new TAIAssistantChatSessionPanel(plChat);
    // The panels of all opened chats share this layout; at most the selected one is shown.
    plChat->layout()->addWidget(panel);
    panel->ParentFrame = this;
    panel->Session = ASession;
    panel->OnAttachmentchange = [this](QObject *) {
        ClearChatSearch();
        UpdateControls();
    };
    // The panel gets its likely size before PrepareShow, so that its contents are not first
    // prepared at the size of a new widget.
    panel->resize(plClient->size());
    panel->ApplyTheme();
    panel->PrepareShow();
    return panel;
}

void TAIAssistantFrame::LoadLastSession()
{
    SettingsKey key;
    // Without the key, the value or a chat with that UUID, FSession stays null, and
    // UpdateSessionList falls back to the first chat.
    if (!key.openReadOnly(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey()))
        return;
    const std::optional<QString> uuid = key.readString(QStringLiteral("LastSession"));
    if (!uuid)
        return;
    for (TCMAIAssistantChatSession *session : std::as_const(FSessionList)) {
        if (session->UUID_Cache == *uuid) {
            SelectSession(session);
            return;
        }
    }
}

void TAIAssistantFrame::SaveLastSession()
{
    SettingsKey key;
    if (!key.open(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey(), true))
        return;
    // Removed first, so that no earlier chat stays remembered when none is selected.
    key.deleteValue(QStringLiteral("LastSession"));
    if (FSession)
        key.writeString(QStringLiteral("LastSession"), FSession->UUID_Cache);
}

void TAIAssistantFrame::FillChatListComboBox()
{
    const QSignalBlocker blocker(cbChatList);
    cbChatList->clear();
    int selected = -1;
    for (TCMAIAssistantChatSession *session : std::as_const(FSessionList)) {
        // The first five chats are offered, and the current one is added as a sixth if it is not
        // among them. With 8 chats and the seventh current, the box has five rows, the current
        // chat at index 5 and the More entry at index 6.
        if (cbChatList->count() >= 5)
            break;
        if (session == FSession)
            selected = cbChatList->count();
        cbChatList->AddSessionItem(session);
    }
    if (FSession && selected < 0) {
        selected = cbChatList->count();
        cbChatList->AddSessionItem(FSession);
    }
    // The rest are reached through the list of all chats.
    if (cbChatList->count() < FSessionList.size())
        cbChatList->AddTextItem(Localization::rsAIChatMore + QStringLiteral("..."));
    cbChatList->setCurrentIndex(selected);
    UpdateChatBar();
}

void TAIAssistantFrame::ChatListChange()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TCMAIAssistantChatSession *session = cbChatList->SessionAt(cbChatList->currentIndex());
    // Picking the current chat again changes nothing. The session is read from the box beforehand,
    // because SelectSession fills the box anew.
    if (session && session != FSession) {
        ClearChatSearch();
        FMode = afmChat;
        SelectSession(session);
    } else if (!session) {
        // An item without a session is the More entry. The box is filled again so that it names
        // the current chat and not that entry.
        OpenChatList();
        FillChatListComboBox();
    }
    QApplication::restoreOverrideCursor();
}

void TAIAssistantFrame::ShowSessionByHandle(void *AHandle)
{
    if (TCMAIAssistantChatSession *session = SessionByHandle(AHandle)) {
        FMode = afmChat;
        ClearChatSearch();
        SelectSession(session);
    }
}

void TAIAssistantFrame::JumpToSession(void *ASessionHandle) { ShowSessionByHandle(ASessionHandle); }

// ------------------------------------------------------------- operations

QString TAIAssistantFrame::NextChatName(const QStringList &ANames)
{
    // Takes the lowest free number, ignoring case: if the names for 1 and 3 are in use, the result
    // is the one for 2.
    for (int n = 1;; ++n) {
        const QString name = QString(Localization::rsAIChatNameFormat).replace(QStringLiteral("%s"), QString::number(n));
        if (!ANames.contains(name, Qt::CaseInsensitive))
            return name;
    }
}

void TAIAssistantFrame::NewChat()
{
    if (VisibleAIAssistantConfigs.isEmpty())
        return;
    QStringList names;
    for (TCMAIAssistantChatSession *session : std::as_const(FSessionList))
        names << session->Name_Cache;
    // The new chat uses the configuration of the chat shown, as long as that one is still among
    // the visible ones; otherwise it uses the first visible one.
    TCMAIAssistantConfig *config = VisibleAIAssistantConfigs.first();
    if (FSessionPanel && FSessionPanel->Config()->FCCHandle) {
        for (TCMAIAssistantConfig *visible : std::as_const(VisibleAIAssistantConfigs))
            if (visible && visible->FCCHandle == FSessionPanel->Config()->FCCHandle)
                config = visible;
    }
    AddSession(NextChatName(names), config);
}

void TAIAssistantFrame::AddSession(const QString &AName, TCMAIAssistantConfig *AConfig)
{
    if (!AConfig || !AConfig->FCCHandle)
        return;
    // Disables New chat and the chooser until SessionMade, so the user cannot start a second chat
    // from the bar meanwhile.
    FPreparing = true;
    UpdateControls();
    void *config = AConfig->FCCHandle;
    auto made = std::make_shared<void *>(nullptr);
    TCCZelmora *facade = CoreFacade;
    RunAsync([facade, AName, config, made] { *made = facade->aiAssistantAddSession(AName, config); },
             [this, made] { SessionMade(*made); });
}

void TAIAssistantFrame::SessionMade(void *AHandle)
{
    // The common end of AddSession and ForkSession. A null handle means that no chat was made: the
    // controls come back and the list stays as it is.
    FPreparing = false;
    UpdateControls();
    if (AHandle) {
        // The list is read first, since ShowSessionByHandle finds only chats that are already in
        // it.
        UpdateSessionList();
        ShowSessionByHandle(AHandle);
    }
}

void TAIAssistantFrame::AddDefaultSession()
{
    if (FSessionList.isEmpty() && Enabled() && !VisibleAIAssistantConfigs.isEmpty())
        AddSession(NextChatName({}), VisibleAIAssistantConfigs.first());
}

void TAIAssistantFrame::RenameSession(TCMAIAssistantChatSession *ASession)
{
    if (!ASession)
        return;
    QString value = ASession->Name_Cache;
    // Cancelling the dialog or leaving the name as it was sends nothing to the core.
    if (InputTextDialog(Localization::rsAIChatRename, Localization::rsAIChatName + QStringLiteral(":"),
                        Localization::rsAIChatRename, QChar(), value) == 1 &&
        value != ASession->Name_Cache)
        EditSession(ASession, value, nullptr);
}

void TAIAssistantFrame::EditSession(TCMAIAssistantChatSession *ASession, const QString &AName,
                                    TCMAIAssistantConfig *AConfig)
{
    if (!ASession || !ASession->FCCHandle)
        return;
    void *session = ASession->FCCHandle;
    // Without a new configuration the session keeps its own.
    void *config = AConfig ? AConfig->FCCHandle : ASession->Config_Cache;
    FPreparing = true;
    UpdateControls();
    TCCZelmora *facade = CoreFacade;
    RunAsync([facade, session, AName, config] { facade->aiAssistantUpdateSession(session, AName, config); },
             [this] {
                 // Released before UpdateControls and UpdateSessionList, as both would otherwise
                 // leave the chooser disabled.
                 FPreparing = false;
                 ClearChatSearch();
                 UpdateControls();
                 UpdateSessionList();
             });
}

void TAIAssistantFrame::ClearSession(TCMAIAssistantChatSession *ASession)
{
    if (!ASession || !ASession->FCCHandle)
        return;
    if (ConfirmWarning(Localization::rsAIChatConfirm, Localization::rsAIChatClear,
                       QString(Localization::rsAIChatClearConfirm).replace(QStringLiteral("%s"), ASession->Name_Cache),
                       true) != 1)
        return;
    const qsizetype index = FSessionList.indexOf(ASession);
    // A guarded pointer, because the panel may be freed while the core is at work, for instance
    // when the chat disappears from the list.
    QPointer<TAIAssistantChatSessionPanel> panel = index >= 0 ? FSessionPanelList.at(index) : nullptr;
    if (panel)
        panel->hide();
    FPreparing = true;
    UpdateControls();
    void *handle = ASession->FCCHandle;
    auto success = std::make_shared<bool>(false);
    TCCZelmora *facade = CoreFacade;
    RunAsync([facade, handle, success] { *success = facade->aiAssistantClearSession(handle); },
             [this, panel, ASession, success] {
                 // The position is looked up again, as the lists may have been rebuilt since the
                 // call; the index from before could belong to another chat.
                 const qsizetype at = panel ? FSessionPanelList.indexOf(panel.data()) : -1;
                 if (at >= 0) {
                     if (*success) {
                         ClearChatSearch();
                         // A cleared chat starts over with a panel of its own.
                         const bool shown = FSessionPanel == panel.data();
                         delete panel.data();
                         TAIAssistantChatSessionPanel *fresh = CreateSessionPanel(FSessionList.at(at));
                         FSessionPanelList[at] = fresh;
                         // Whether the panel was the one shown is noted before it is deleted. The
                         // new panel takes over that role, or is hidden explicitly, since the
                         // layout would otherwise show it beside the current one.
                         if (shown)
                             FSessionPanel = fresh;
                         else
                             fresh->hide();
                     } else {
                         panel->show();
                     }
                 }
                 Q_UNUSED(ASession)
                 FPreparing = false;
                 UpdateControls();
                 UpdateSessionList();
             });
}

void TAIAssistantFrame::DeleteSession(TCMAIAssistantChatSession *ASession)
{
    if (!ASession || !ASession->FCCHandle)
        return;
    if (ConfirmDelete(QString(Localization::rsAIChatDeleteConfirm).replace(QStringLiteral("%s"), ASession->Name_Cache)) ==
        1)
        DeleteSessions({ASession});
}

void TAIAssistantFrame::DeleteSessions(const QList<TCMAIAssistantChatSession *> &ASessions)
{
    // The handles are collected before the worker starts, so it needs no session objects. Entries
    // that are null or have no handle are skipped, and if none remains nothing is started.
    QList<void *> handles;
    for (TCMAIAssistantChatSession *session : ASessions) {
        if (!session || !session->FCCHandle)
            continue;
        handles << session->FCCHandle;
        const qsizetype index = FSessionList.indexOf(session);
        if (index >= 0 && FSessionPanelList.at(index))
            FSessionPanelList.at(index)->hide();
    }
    if (handles.isEmpty())
        return;
    FPreparing = true;
    UpdateControls();
    TCCZelmora *facade = CoreFacade;
    RunAsync(
        [facade, handles] {
            for (void *handle : handles)
                facade->aiAssistantDeleteSession(handle);
        },
        [this] {
            FPreparing = false;
            if (FMode == afmChat)
                ClearChatSearch();
            // Deleting finishes the managing of the list, which goes back to its normal mode. A
            // kept search is dropped only when the deletion came from the chat itself.
            if (FMode == afmChatListManage)
                FMode = afmChatList;
            UpdateControls();
            UpdateSessionList();
        });
}

void TAIAssistantFrame::ForkSession(TCMAIAssistantChatSession *ASession, void *AMessageHandle)
{
    if (!ASession || !ASession->FCCHandle || !AMessageHandle)
        return;
    // Forking once is learning it: the hint is not shown again.
    if (FForkHint) {
        // Taken into a local pointer, because closing clears FForkHint through OnClosing and frees
        // the hint. The mark is therefore set before close.
        THintPopover *hint = FForkHint;
        FForkHint = nullptr;
        hint->SetAlreadyShow(true);
        hint->close();
    } else {
        SettingsKey key;
        if (key.open(SettingsRoot::CurrentUser, ObtainAIAssistantRegistryKey(), true))
            key.writeDWord(QStringLiteral("AlreadyShowForkHint"), 1);
    }
    FPreparing = true;
    UpdateControls();
    void *session = ASession->FCCHandle;
    auto made = std::make_shared<void *>(nullptr);
    TCCZelmora *facade = CoreFacade;
    RunAsync([facade, session, AMessageHandle, made] { *made = facade->aiAssistantFork(session, AMessageHandle); },
             [this, made] { SessionMade(*made); });
}

void TAIAssistantFrame::ShowAIAssistantOptions()
{
    // The number of configurations before and after tells whether the user has just added the
    // first ones. In that case, with no chats yet, a first chat is made at once; a cancelled
    // dialog counts as no change.
    const qsizetype before = VisibleAIAssistantConfigs.size();
    const bool accepted = ShowOptionsDialog && ShowOptionsDialog();
    const qsizetype after = accepted ? VisibleAIAssistantConfigs.size() : before;
    if (FSessionList.isEmpty() && Enabled() && before == 0 && after > 0)
        AddDefaultSession();
    UpdateControls();
}

// ---------------------------------------------------------- notifications

void TAIAssistantFrame::OnCMOptionsChanged(QObject *, const QString &, void *, void *, void *)
{
    // The work is queued rather than done inside the notification, and it is skipped if the frame
    // goes before its turn comes.
    QueueAlive([this] {
        UpdateSessionList();
        if (!Enabled())
            FMode = afmChat;
        UpdateControls();
    });
}

void TAIAssistantFrame::OnCSAIAssistantCenterRequestStarted(QObject *, const QString &, void *ASubject, void *, void *)
{
    QueueAlive([this, ASubject] {
        for (TCMAIAssistantChatSession *session : std::as_const(FSessionList))
            if (session->FCCHandle == ASubject) {
                ClearChatSearch();
                UpdateSessionList();
                // Leaving the loop here is necessary: UpdateSessionList has just rebuilt the list
                // that the loop runs over. A handle that matches no session is ignored.
                return;
            }
    });
}

void TAIAssistantFrame::OnCSAIAssistantCenterRetryStarted(QObject *AObserver, const QString &AName, void *ASubject,
                                                          void *AInfo, void *AUIInfo)
{
    OnCSAIAssistantCenterRequestStarted(AObserver, AName, ASubject, AInfo, AUIInfo);
}

// The list's time and preview were read while the answer was still coming;
// once it is complete they are read again. The chat itself is left as it
// is: the user may be reading or selecting in it.
void TAIAssistantFrame::OnCSAIAssistantCenterRequestCompleted(QObject *, const QString &, void *ASubject, void *,
                                                              void *)
{
    QueueAlive([this, ASubject] {
        TCMAIAssistantChatSession *session = SessionByHandle(ASubject);
        // The chat may have been deleted between the notification and this call; then there is
        // nothing to refresh.
        if (!session)
            return;
        session->beginReadAccess();
        session->fetchProperties();
        session->endAccess();
        plChatList->ChatList()->viewport()->update();
        FetchPreviews();
    });
}

void TAIAssistantFrame::OnCSAIAssistantCenterRetryCompleted(QObject *AObserver, const QString &AName, void *ASubject,
                                                            void *AInfo, void *AUIInfo)
{
    OnCSAIAssistantCenterRequestCompleted(AObserver, AName, ASubject, AInfo, AUIInfo);
}

void TAIAssistantFrame::OnCSAIAssistantCenterSaveLoadError(QObject *, const QString &, void *, void *AInfo, void *)
{
    // The text is copied into a QString right away, so the queued call does not depend on the
    // sender's buffer. It does not use the frame either and thus needs no FAlive test.
    const QString text = AInfo ? QString::fromUtf8(static_cast<const char *>(AInfo)) : QString();
    ThreadCenter->Queue([text] { ShowErrorMessage(text); });
}

void TAIAssistantFrame::OnCSAIAssistantCenterContinueQuerySessionInNewChat(QObject *, const QString &, void *,
                                                                           void *AInfo, void *)
{
    if (!AInfo)
        return;
    QueueAlive([this, AInfo] {
        // The chat to show may be newer than the list, so the list is read before the handle is
        // looked up.
        UpdateSessionList();
        ShowSessionByHandle(AInfo);
    });
}

void TAIAssistantFrame::OnCSAIAssistantCenterChatSessionTitleChanged(QObject *, const QString &, void *, void *,
                                                                     void *)
{
    QueueAlive([this] { UpdateSessionList(); });
}
