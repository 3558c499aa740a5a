/*
 * Shows one chat message as a widget: an optional header with the provider's picture, name and
 * time, a rounded frame, one child panel per message value, and buttons under the frame. The owner
 * gives it a handle through SetMessageHandle and a width, then calls SetupControls, which matches
 * the value panels to the message, lays them out by message type and sets the widget's own height.
 * Painting only draws the rectangles, colours and names that this layout left behind, so a changed
 * message, width, theme or zoom needs SetupControls again. With no handle the panel stands for an
 * awaited answer and animates dots.
 */
#include "AIAssistantChatMessagePanel.h"

#include "Localization.h"
#include "AIAssistantChatRoutines.h"
#include "AIAssistantControlPool.h"
#include "AIAssistantInstructionsDialog.h"
#include "CCZelmora.h"
#include "HintPopover.h"
#include "ImageLoadFunctions.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Texts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextEdit>

#include <cmath>

using namespace libkorInterface;

namespace {


// Brings every line end to CR LF. All ends become a lone LF first, because replacing LF directly
// would turn an existing CR LF into CR CR LF: "a\r\nb\rc" passes through "a\nb\nc" and ends as
// "a\r\nb\r\nc".
QString CrLf(QString AText)
{
    AText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    AText.replace(u'\r', u'\n');
    AText.replace(u'\n', QStringLiteral("\r\n"));
    return AText;
}

} // namespace

TAIAssistantChatMessagePanel::TAIAssistantChatMessagePanel(QWidget *AOwner) : QWidget(AOwner)
{
    setAutoFillBackground(true);
    setMouseTracking(true);
}

// Gives back the buttons and closes whatever access SetMessageHandle opened, the attachment before
// the message it was read from.
TAIAssistantChatMessagePanel::~TAIAssistantChatMessagePanel()
{
    ReleaseChatButton(btAttachment, this);
    ReleaseChatButton(btCopyRawMessage, this);
    // Must come before btFork is released: HideForkHint recognises its own hint by comparing the
    // hint's target with btFork.
    HideForkHint();
    ReleaseChatButton(btFork, this);
    if (FAttachmentAccess)
        FMessageAttachment.endAccess();
    if (FMessageAccess)
        FMessage.endAccess();
}

// Scales a design measure to this control's scale and rounds to the nearest pixel; at a factor of
// 1.5, 5 gives 7.5 and so 8.
int TAIAssistantChatMessagePanel::S(int AValue) const
{
    return int(std::lround(AValue * ControlScaleFactor(this)));
}

bool TAIAssistantChatMessagePanel::Dark() const { return ZelmoraOptions.ZelmoraTheme == themeDark; }

// Can be asked without a message: a null handle gives the unknown type instead of a call into the
// wrapper.
TCMAIAssistantChatMessageType TAIAssistantChatMessagePanel::MessageType()
{
    return FMessage.FCCHandle ? FMessage.MessageType() : AIAssistantChatMessageTypeUnknown;
}

// Moves the panel to another message, or to none with null. FMessageAccess and FAttachmentAccess
// record which accesses are open, so each begin is matched by exactly one end here or in the
// destructor. Nothing is laid out here; the value panels follow at the next SetupControls.
void TAIAssistantChatMessagePanel::SetMessageHandle(void *AHandle)
{
    // The same handle keeps its open access; a second begin without an end would unbalance the
    // pair.
    if (AHandle == FMessage.FCCHandle)
        return;
    // Both accesses end while the wrappers still hold the old handles; once FCCHandle is
    // overwritten, the end would go to the wrong object.
    if (FAttachmentAccess)
        FMessageAttachment.endAccess();
    FAttachmentAccess = false;
    if (FMessageAccess)
        FMessage.endAccess();
    FMessageAccess = false;
    FMessage.FCCHandle = AHandle;
    FMessageAttachment.FCCHandle = nullptr;
    if (!AHandle)
        return;
    // Access to the message opens before its attachment is read from it, the reverse of the
    // closing order above.
    FMessage.beginUnsafeAccess();
    FMessageAccess = true;
    FMessageAttachment.FCCHandle = FMessage.Attachment();
    if (FMessageAttachment.FCCHandle) {
        FMessageAttachment.beginUnsafeAccess();
        FAttachmentAccess = true;
    }
}

// Rebuilds the whole look for the current width. The order matters: the layouts measure with FFont
// and walk the value panels, so the font and the panels must be ready before a layout runs.
// AForceUpdate sets FNeedUpdate, which the layouts hand to the value panels and which is cleared
// at the end.
void TAIAssistantChatMessagePanel::SetupControls(bool AForceUpdate)
{
    // Both rectangles start empty because not each layout sets them; paintEvent skips an empty
    // one, so no header or frame of the previous message type lingers.
    FHeaderRect = FMessageFrameRect = QRect();
    FColor = Dark() ? RGBColor(40, 40, 40) : clWindow;
    SetControlColor(this, FColor);
    FFont = ZelmoraOptions.InterfaceFont;
    // A font sized in pixels reports a point size of -1, hence the fallback of 9. Zoom applies
    // after scaling and rounds to whole points: 9 points at zoom 125 is 11.25 and becomes 11.
    // Query sessions ignore the zoom.
    double points = (FFont.pointSizeF() > 0 ? FFont.pointSizeF() : 9) * ControlScaleFactor(this);
    if (!QuerySession && ZelmoraOptions.AIAssistantChatZoom != 100)
        points = std::nearbyint(points * ZelmoraOptions.AIAssistantChatZoom / 100.0);
    FFont.setPointSizeF(points);
    setFont(FFont);
    UpdateMessageValuePanels();
    UpdateWaitingTimer();
    FWaiting = !FMessage.FCCHandle;
    // While no message exists, the header shows the names the owner put in the Pending fields.
    if (FWaiting) {
        FConfigName = PendingConfigName;
        FConfigProvider = PendingConfigProvider;
        FConfigModel = PendingConfigModel;
    } else {
        FConfigName = FMessage.ConfigName();
        FConfigProvider = FMessage.ConfigProvider();
        FConfigModel = FMessage.ConfigModel();
    }
    if (AForceUpdate)
        FNeedUpdate = true;
    if (FWaiting) {
        LayoutPending();
    } else {
        // An unknown type gets no layout: its rectangles stay empty and the widget keeps its
        // present height.
        switch (MessageType()) {
        case AIAssistantChatMessageTypeError: LayoutError(); break;
        case AIAssistantChatMessageTypeRequest: LayoutBubble(true); break;
        case AIAssistantChatMessageTypeResponse: LayoutBubble(false); break;
        case AIAssistantChatMessageTypeSystemMessage: LayoutSystemMessage(); break;
        default: break;
        }
    }
    FNeedUpdate = false;
    update();
}

// Makes the number of value panels equal the number of message values, reusing existing panels in
// order, so panel i shows value i. Only the surplus at the end is deleted; without a message the
// count is 0 and all of them go.
void TAIAssistantChatMessagePanel::UpdateMessageValuePanels()
{
    const int count = FMessage.FCCHandle ? int(FMessage.MessageValueCount()) : 0;
    while (FMessageValuePanelList.size() < count) {
        auto *panel = new TAIAssistantChatMessageValuePanel(this);
        // A message that arrives while the chat is on screen shows its new
        // values at once; Qt leaves children made after the parent showed
        // hidden.
        panel->show();
        // The owner is told before the active panel changes, so inside OnMessageEnter the
        // previously entered value is still the active one.
        panel->OnValueEnter = [this](QObject *sender) {
            auto *value = static_cast<TAIAssistantChatMessageValuePanel *>(sender);
            if (OnMessageEnter)
                OnMessageEnter(this);
            FActiveMessageValuePanel = value;
        };
        panel->OnRetry = [this](QObject *) {
            if (OnRetry)
                OnRetry(this);
        };
        panel->OnCopyRawMessage = [this](QObject *) { CopyRawMessage(); };
        // The owner's callback is looked up when the value panel asks, not copied now, so it may
        // be set or replaced after the panels were made.
        panel->ObtainCodeBlockActions = [this] {
            return ObtainCodeBlockActions ? ObtainCodeBlockActions() : QList<STAICodeBlockAction>();
        };
        FMessageValuePanelList << panel;
    }
    while (FMessageValuePanelList.size() > count) {
        TAIAssistantChatMessageValuePanel *panel = FMessageValuePanelList.takeLast();
        // ActiveValueControl and ObtainSelectedText follow this pointer, so it must not outlive
        // the panel deleted below.
        if (panel == FActiveMessageValuePanel)
            FActiveMessageValuePanel = nullptr;
        delete panel;
    }
    const TCMAIAssistantChatMessageType type = MessageType();
    const QString configUUID = FMessage.FCCHandle ? FMessage.ConfigUUID() : QString();
    for (int i = 0; i < count; ++i) {
        TAIAssistantChatMessageValuePanel *panel = FMessageValuePanelList.at(i);
        // Reused panels get these fields again too, since the message, its type or the session's
        // state may have changed since they were made.
        panel->MessageType = type;
        panel->QuerySession = QuerySession;
        panel->ConfigMissingOrHidden = ConfigMissingOrHidden;
        panel->MessageConfigUUID = configUUID;
        panel->SetMessageValueHandle(FMessage.GetMessageValue(i));
    }
}

// Keeps the dot animation running exactly while there is no message. A repeated call leaves a
// running timer alone, so frequent layouts do not restart the dots.
void TAIAssistantChatMessagePanel::UpdateWaitingTimer()
{
    if (FMessage.FCCHandle) {
        delete tiWaiting;
        tiWaiting = nullptr;
        return;
    }
    if (tiWaiting)
        return;
    tiWaiting = new QTimer(this);
    tiWaiting->setInterval(500);
    FWaitingTick = 1;
    connect(tiWaiting, &QTimer::timeout, this, [this] {
        // Cycles 1, 2, 3, 1: from 2, 2 % 3 + 1 is 3; from 3, 3 % 3 + 1 is 1.
        FWaitingTick = FWaitingTick % 3 + 1;
        update();
    });
    tiWaiting->start();
}

// Returns the y at which the message frame starts and, outside query sessions, also sets
// FHeaderRect, which is what makes paintEvent draw a header. At scale 1 with a font height of 15
// the header covers y 4 to 18 and the frame starts at 19 + 6 = 25. The + 1 is there because
// QRect::bottom() is the last row inside the rectangle.
int TAIAssistantChatMessagePanel::FrameTop()
{
    if (QuerySession)
        return S(4);
    FHeaderRect = QRect(S(16), S(4), qMax(0, width() - S(16)), QFontMetrics(FFont).height());
    return FHeaderRect.bottom() + 1 + S(6);
}

// Stacks the values from top to bottom at the full width less the margins. An error without values
// collapses to height 0.
void TAIAssistantChatMessagePanel::LayoutError()
{
    if (FMessageValuePanelList.isEmpty()) {
        resize(width(), 0);
        return;
    }
    const int top = FrameTop();
    FMessageFrameBackgroundColor = FMessageFrameBorderColor = FColor;
    int frameWidth = width() - S(32);
    int y = top + S(6);
    for (TAIAssistantChatMessageValuePanel *panel : std::as_const(FMessageValuePanelList)) {
        panel->setGeometry(S(16), y, frameWidth, panel->height() > 0 ? panel->height() : S(22));
        panel->SetupControls(false, FNeedUpdate);
        // A value that comes out wider than offered widens the frame, and the values after it are
        // offered that larger width.
        frameWidth = qMax(frameWidth, panel->width());
        y = panel->geometry().bottom() + 1 + S(6);
    }
    FMessageFrameRect = QRect(S(16), top, frameWidth, y - top);
    resize(width(), FMessageFrameRect.bottom() + 1 + S(24));
}

// Lays out a question or an answer in two passes: the first finds the widest value, the second
// gives all values that width and stacks them. Questions hug the right margin and leave at least
// the left fifth of the panel free; answers start at the left margin. A message without values
// collapses to height 0.
void TAIAssistantChatMessagePanel::LayoutBubble(bool ARequest)
{
    if (FMessageValuePanelList.isEmpty()) {
        resize(width(), 0);
        return;
    }
    const bool dark = Dark();
    int top;
    if (ARequest) {
        // A question gets a larger gap when it follows an answer. It reads the previous panel's
        // message, so that panel should have its handle before this one is laid out.
        const bool underResponse = PreviousMessagePanel && PreviousMessagePanel->FMessage.FCCHandle &&
                                   PreviousMessagePanel->MessageType() == AIAssistantChatMessageTypeResponse;
        top = underResponse ? S(20) : S(4);
        FMessageFrameBackgroundColor = ConfigMissingOrHidden ? (dark ? RGBColor(113, 113, 113) : RGBColor(176, 176, 176))
                                                             : (dark ? RGBColor(76, 91, 114) : RGBColor(225, 235, 250));
    } else {
        top = QuerySession ? 2 * S(4) : FrameTop();
        FMessageFrameBackgroundColor = FColor;
    }
    FMessageFrameBorderColor = FMessageFrameBackgroundColor;
    // Pass 1: each value at the widest the frame allows, measured.
    const int minLeft = int(std::floor(width() * 0.2));
    const int frameLeft = ARequest ? minLeft : S(16);
    // The widest a value may be, with S(8) of padding on both sides taken off. For a question at
    // scale 1 and width 500, minLeft is 100 and inner is 500 - 16 - 100 - 16 = 368. The floor of
    // S(40) keeps it positive in a very narrow panel.
    const int inner = qMax(S(40), (ARequest ? width() - S(16) - frameLeft : width() - S(32)) - S(16));
    int widest = 0;
    for (TAIAssistantChatMessageValuePanel *panel : std::as_const(FMessageValuePanelList)) {
        panel->setGeometry(frameLeft + S(8), top + S(6), inner, qMax(1, panel->height()));
        // The width is read back after this call because the value panel may change its own size
        // in it. A pending forced update is passed on here, so the second pass need not repeat it.
        panel->SetupControls(true, FNeedUpdate);
        widest = qMax(widest, panel->width());
    }
    // Pass 2: the common width.
    const int content = S(8) + widest + S(8);
    // Continuing the example, a widest value of 200 gives a content of 216 and left = 500 - 16 -
    // 216 = 268. With the full 368, content is 384 and left is 100, just at minLeft.
    const int left = ARequest ? qMax(minLeft, width() - S(16) - content) : S(16);
    int y = top + S(6);
    for (TAIAssistantChatMessageValuePanel *panel : std::as_const(FMessageValuePanelList)) {
        panel->setGeometry(left + S(8), y, widest, panel->height());
        panel->SetupControls(false, false);
        y = panel->geometry().bottom() + 1 + S(6);
    }
    FMessageFrameRect = QRect(left, top, content, y - top);
    // The S(24) left below the frame is the strip in which UpdateButtons places the buttons; it
    // runs last because it positions them from FMessageFrameRect.
    resize(width(), FMessageFrameRect.bottom() + 1 + S(24));
    UpdateButtons();
}

// Shows the first value alone, as a centred pill with neither header nor buttons.
void TAIAssistantChatMessagePanel::LayoutSystemMessage()
{
    if (FMessageValuePanelList.isEmpty()) {
        resize(width(), 0);
        return;
    }
    FMessageFrameBackgroundColor = FMessageFrameBorderColor = Dark() ? RGBColor(69, 69, 69) : RGBColor(229, 229, 229);
    TAIAssistantChatMessageValuePanel *panel = FMessageValuePanelList.first();
    const int top = S(4);
    panel->setGeometry(S(16) + S(8), top + S(4), qMax(S(40), width() - S(32) - S(16)), qMax(1, panel->height()));
    panel->SetupControls(true, FNeedUpdate);
    // Centring has to wait until SetupControls has settled the panel's width.
    panel->move((width() - panel->width()) / 2, top + S(4));
    FMessageFrameRect = QRect(panel->x() - S(8), top, panel->width() + 2 * S(8), panel->height() + 2 * S(4));
    resize(width(), FMessageFrameRect.bottom() + 1 + S(24));
}

// Sizes the frame for the waiting dots. The sample text only supplies a width; paintEvent draws
// the dots themselves.
void TAIAssistantChatMessagePanel::LayoutPending()
{
    const int top = FrameTop();
    FMessageFrameBackgroundColor = FMessageFrameBorderColor = FColor;
    const QFontMetrics metrics(FFont);
    const QRect text = metrics.boundingRect(QStringLiteral("Wp."));
    FMessageFrameRect = QRect(S(16), top, S(8) + text.width() + S(8), S(6) + metrics.height() + S(6));
    resize(width(), FMessageFrameRect.bottom() + 1 + S(24));
}

// Lets the owner dictate the hover state. From the first call on, FHovered is 0 or 1 and the real
// mouse position no longer counts; a negative value means that underMouse() decides.
void TAIAssistantChatMessagePanel::SetHovered(bool AValue)
{
    FHovered = AValue ? 1 : 0;
    UpdateButtons();
    update();
}

// Creates, releases and places the buttons under the frame according to message type and hover. It
// runs after each bubble layout and each hover change, so every step must bear repetition: a
// button that already exists is kept and merely moved.
void TAIAssistantChatMessagePanel::UpdateButtons()
{
    const TCMAIAssistantChatMessageType type = MessageType();
    const bool request = type == AIAssistantChatMessageTypeRequest;
    // Unlike the others, the attachment button does not depend on hovering: once made it stays
    // until the panel is destroyed.
    if (request && FMessageAttachment.FCCHandle && FMessageAttachment.Value() && !btAttachment) {
        btAttachment = AcquireChatButton(this, ObtainAttachmentHint(), QString(), QStringLiteral("\U0001F4CE"));
        LoadImageFromImageList(il16x16, this, btAttachment, 525, false);
        // The image list may yield no picture; the button then shows "@" so that it is not blank.
        btAttachment->setText(btAttachment->icon().isNull() ? QStringLiteral("@") : QString());
        connect(btAttachment, &QToolButton::clicked, this, [this] { ShowAttachments(); });
    }
    const bool hovered = FHovered >= 0 ? FHovered == 1 : underMouse();
    if (hovered && !FWaiting && FMessage.FCCHandle) {
        if (request || type == AIAssistantChatMessageTypeResponse) {
            if (!btCopyRawMessage) {
                btCopyRawMessage = AcquireChatButton(this, Localization::rsAIChatCopyRawMessage,
                                                      QStringLiteral("BTN_COPY_TO_CLIPBOARD"), QStringLiteral("\u29c9"));
                connect(btCopyRawMessage, &QToolButton::clicked, this, [this] { CopyRawMessage(); });
            }
        } else {
            ReleaseChatButton(btCopyRawMessage, this);
        }
        // Forking is offered on answers outside query sessions, and only if the owner has set
        // OnFork.
        if (type == AIAssistantChatMessageTypeResponse && !QuerySession && OnFork) {
            if (!btFork) {
                btFork = AcquireChatButton(this, Localization::rsAIChatForkConversation, QStringLiteral("TB_FORK"),
                                            QStringLiteral("\u2442"));
                connect(btFork, &QToolButton::clicked, this, [this] {
                    if (OnFork)
                        OnFork(this);
                });
            }
        } else {
            // The hint is detached first, since it points at the button about to be released.
            HideForkHint();
            ReleaseChatButton(btFork, this);
        }
    } else {
        HideForkHint();
        ReleaseChatButton(btCopyRawMessage, this);
        ReleaseChatButton(btFork, this);
    }
    const int y = FMessageFrameRect.bottom() + 1 + S(2);
    if (request) {
        // Questions fill the row from the frame's right edge leftwards, answers from its left edge
        // rightwards in the reverse order. Either way the attachment button is nearest the right
        // end, and missing buttons leave no gap.
        int x = FMessageFrameRect.right() + 1;
        for (TThemedSpeedButton *button : {btAttachment.data(), btCopyRawMessage.data(), btFork.data()}) {
            if (!button)
                continue;
            button->move(x - button->width(), y);
            button->show();
            x = button->x() - S(4);
        }
    } else {
        int x = FMessageFrameRect.left();
        for (TThemedSpeedButton *button : {btFork.data(), btCopyRawMessage.data(), btAttachment.data()}) {
            if (!button)
                continue;
            button->move(x, y);
            button->show();
            x = button->geometry().right() + 1 + S(4);
        }
    }
    if (btFork)
        ShowForkHint();
}

// Points the popover supplied by the owner at this panel's fork button and opens it. Does nothing
// without a button, a supplier or hint data.
void TAIAssistantChatMessagePanel::ShowForkHint()
{
    THintPopover *hint = btFork && ObtainForkHint ? ObtainForkHint() : nullptr;
    THintPopoverInfo *info = hint ? hint->HintInfo() : nullptr;
    if (!info)
        return;
    info->Target = btFork.data();
    info->TargetContainer = ForkHintContainer;
    info->Position = popoLeft;
    hint->PrepareShow();
    hint->Popup();
}

// Hides the popover only if it is aimed at this panel's own fork button. The owner may have aimed
// the same popover at another message, and that one must stay open.
void TAIAssistantChatMessagePanel::HideForkHint()
{
    THintPopover *hint = ObtainForkHint ? ObtainForkHint() : nullptr;
    THintPopoverInfo *info = hint ? hint->HintInfo() : nullptr;
    if (!info || !btFork || info->Target != btFork.data())
        return;
    info->Target = nullptr;
    hint->hide();
}

// A value with selected text wins over the one last entered by the mouse, so moving across another
// value does not take the focus of an action away from the selection. Null if there is neither.
QWidget *TAIAssistantChatMessagePanel::ActiveValueControl() const
{
    for (TAIAssistantChatMessageValuePanel *value : FMessageValuePanelList)
        if (auto *edit = qobject_cast<QTextEdit *>(value->ValueControl()); edit && edit->textCursor().hasSelection())
            return edit;
    return FActiveMessageValuePanel ? FActiveMessageValuePanel->ValueControl() : nullptr;
}

QString TAIAssistantChatMessagePanel::ObtainSelectedText() const
{
    return FActiveMessageValuePanel ? FActiveMessageValuePanel->ObtainSelectedText() : QString();
}

QWidget *TAIAssistantChatMessagePanel::CopyRawMessageButton() const { return btCopyRawMessage; }
QWidget *TAIAssistantChatMessagePanel::ForkButton() const { return btFork; }
QWidget *TAIAssistantChatMessagePanel::AttachmentButton() const { return btAttachment; }

// Lists the attachment map as text: each key with a colon, and its list entries indented on the
// lines below, as in "key:", "    first", "    second". A key without a list shows alone; no
// attachment, no core or no map gives an empty string.
QString TAIAssistantChatMessagePanel::ObtainAttachmentHint()
{
    if (!FMessageAttachment.FCCHandle || !CoreFacade)
        return QString();
    void *map = CoreFacade->variantAsMap(FMessageAttachment.ValueMeta());
    if (!map)
        return QString();
    QString hint;
    const qint64 size = CoreFacade->variantMapSize(map);
    for (qint64 i = 0; i < size; ++i) {
        const QString key = CoreFacade->variantMapKey(map, qint32(i));
        if (i > 0)
            hint += QStringLiteral("\r\n");
        hint += key + u':';
        void *list = CoreFacade->variantMapGetList(map, key);
        const qint64 count = list ? CoreFacade->variantListSize(list) : 0;
        for (qint64 j = 0; j < count; ++j)
            hint += QStringLiteral("\r\n    ") + CoreFacade->variantAsString(CoreFacade->variantListGet(list, qint32(j)));
    }
    return hint;
}

// Announces this message as the entered one, then puts its raw text on the clipboard with CR LF
// line ends. While waiting for an answer the clipboard is left as it was.
void TAIAssistantChatMessagePanel::CopyRawMessage()
{
    if (OnMessageEnter)
        OnMessageEnter(this);
    if (FMessage.FCCHandle)
        QApplication::clipboard()->setText(CrLf(FMessage.RawMessage()));
}

// The dialog borrows a pointer to this panel's attachment wrapper; it is modal and lives on the
// stack, so it is gone before this method returns.
void TAIAssistantChatMessagePanel::ShowAttachments()
{
    TAIAssistantInstructionsDialog dialog(this);
    dialog.SetMessageAttachment(&FMessageAttachment);
    dialog.PrepareShow();
    dialog.exec();
}

// Tells each value whether any part of it lies in the visible area, given in global screen
// coordinates. An empty rectangle marks all values as not shown.
void TAIAssistantChatMessagePanel::UpdateNeedShow(const QRect &AScreenRect)
{
    for (TAIAssistantChatMessageValuePanel *panel : std::as_const(FMessageValuePanelList)) {
        if (AScreenRect.isEmpty()) {
            panel->SetNeedShow(false);
            continue;
        }
        const QRect screen(panel->mapToGlobal(QPoint(0, 0)), panel->size());
        panel->SetNeedShow(screen.intersects(AScreenRect));
    }
}

// Anywhere on a question, an answer or an error, beside its frame or on
// its header, a right click offers the raw message; the values' own text
// controls show their fuller menu first.
void TAIAssistantChatMessagePanel::contextMenuEvent(QContextMenuEvent *AEvent)
{
    const TCMAIAssistantChatMessageType type = MessageType();
    if (type != AIAssistantChatMessageTypeError && type != AIAssistantChatMessageTypeRequest &&
        type != AIAssistantChatMessageTypeResponse) {
        // An ignored event travels on to the parent widget, which can then offer its own menu.
        AEvent->ignore();
        return;
    }
    QMenu menu(this);
    connect(menu.addAction(Localization::rsAIChatCopyRawMessage), &QAction::triggered, this,
            [this] { CopyRawMessage(); });
    // exec blocks until the menu closes, so the menu on the stack outlives the copy action it
    // triggers.
    menu.exec(AEvent->globalPos());
}

void TAIAssistantChatMessagePanel::enterEvent(QEnterEvent *AEvent)
{
    QWidget::enterEvent(AEvent);
    // Hovering changes more than the buttons: the header also shows the model name, hence the
    // repaint.
    UpdateButtons();
    update();
}

void TAIAssistantChatMessagePanel::leaveEvent(QEvent *AEvent)
{
    QWidget::leaveEvent(AEvent);
    UpdateButtons();
    update();
}

// Draws the header, the frame and the waiting dots from the state SetupControls left; the values
// paint themselves as child widgets on top.
void TAIAssistantChatMessagePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(FColor));
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Dark();
    const bool hovered = FHovered >= 0 ? FHovered == 1 : underMouse();
    if (!FHeaderRect.isEmpty()) {
        int x = FHeaderRect.left();
        const int zoom = ZelmoraOptions.AIAssistantChatZoom;
        // The picture grows with the chat zoom like the text beside it: 16 pixels at zoom 125 give
        // 20.
        const int side = zoom == 100 ? S(16) : int(std::nearbyint(S(16) * zoom / 100.0));
        QImage icon;
        LoadImageFromResourceName(this, &icon, ObtainAIProviderIconName(FConfigProvider), zoom != 100, false);
        if (!icon.isNull()) {
            const QImage shown = icon.width() == side ? icon : icon.scaled(side, side, Qt::KeepAspectRatio,
                                                                          Qt::SmoothTransformation);
            painter.drawImage(x, FHeaderRect.top() + (FHeaderRect.height() - shown.height()) / 2, shown);
            x += shown.width() + S(6);
        } else {
            // No picture for the provider: a neutral disc keeps the header's
            // rhythm.
            painter.setPen(Qt::NoPen);
            painter.setBrush(dark ? QColor(110, 110, 110) : QColor(190, 190, 190));
            painter.drawEllipse(QRect(x, FHeaderRect.top() + (FHeaderRect.height() - side) / 2, side, side));
            x += side + S(6);
        }
        painter.setFont(FFont);
        painter.setPen(dark ? QColor(240, 240, 240) : ColorToQColor(clWindowText));
        const QRect nameRect(x, FHeaderRect.top(), QFontMetrics(FFont).horizontalAdvance(FConfigName),
                             FHeaderRect.height());
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FConfigName);
        QString time;
        const qint64 stamp = FMessage.FCCHandle ? FMessage.UnixTimestamp() : 0;
        // Turns seconds since the Unix epoch into a day count in which the epoch is day 25569: a
        // stamp of 86400 gives 25570. A stamp of 0 or less shows no time.
        if (stamp > 0)
            time = FormatRelativeTime(UTCToLocalTime(stamp / 86400.0 + 25569.0));
        if (!time.isEmpty())
            time += QStringLiteral("  ");
        if (hovered)
            time += FConfigModel;
        painter.setPen(dark ? QColor(124, 124, 124) : QColor(162, 162, 162));
        painter.drawText(QRect(nameRect.right() + 1 + S(8), FHeaderRect.top(), width(), FHeaderRect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, time);
    }
    if (FMessageFrameRect.isEmpty())
        return;
    const bool system = !FWaiting && FMessage.FCCHandle && MessageType() == AIAssistantChatMessageTypeSystemMessage;
    // d is the corner diameter, so system messages get a radius of S(12) and other frames S(5).
    const qreal d = system ? S(24) : S(10);
    QPainterPath frame;
    // Moving the edges in by half a pixel centres the 1-pixel outline on whole pixels; otherwise
    // antialiasing would smear it over two.
    frame.addRoundedRect(QRectF(FMessageFrameRect).adjusted(0.5, 0.5, -0.5, -0.5), d / 2, d / 2);
    painter.fillPath(frame, ColorToQColor(FMessageFrameBackgroundColor));
    painter.setPen(QPen(ColorToQColor(FMessageFrameBorderColor), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(frame);
    if (FWaiting) {
        painter.setFont(FFont);
        painter.setPen(dark ? QColor(240, 240, 240) : ColorToQColor(clWindowText));
        // Padded with spaces to three characters, so tick 1 gives one dot and two spaces.
        const QString dots = QString(FWaitingTick, u'.').leftJustified(3, u' ');
        painter.drawText(FMessageFrameRect.adjusted(S(8), 0, -S(8), 0), Qt::AlignCenter | Qt::TextSingleLine, dots);
    }
}
