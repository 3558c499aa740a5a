/*
 * Edits a text with parameter placeholders next to a tree of the available parameters. FormCreate
 * builds the controls, then PrepareShow stores the service handle, starts observing the chart
 * object list and loads tree and completion on a worker thread. A later list notification queues a
 * reload on the same path. OK or Ctrl+Enter passes the text to EditStringEvent before closing,
 * while Cancel or Escape only closes. FormDestroy ends the observing and calls OnCloseEvent.
 */
#include "ChartsParameterEEMemoPopup.h"

#include "ChartsAutoCompleteKeywords.h"
#include "ChartsParameterEmptyPanel.h"
#include "ChartsParameterTree.h"
#include "CodePage.h"
#include "CONotificationCenter.h"
#include "DarkTheme.h"
#include "EEAutoCompleteMemo.h"
#include "EditorMemoRoutines.h"
#include "Localization.h"
#include "OlmAbi.h"
#include "ZelmoraThreadCenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QSplitter>
#include <QVBoxLayout>

using namespace Localization;

namespace {

// Makes a panel with a thin border without drawing one: the layout margin of 1 leaves the outer
// widget's background visible around the inner one, and ApplyTheme paints it. The caller places
// the outer widget and puts its content into the returned inner one.
QWidget *framePanel(QWidget *parent, QWidget *&outer)
{
    outer = new QWidget(parent);
    outer->setAutoFillBackground(true);
    auto *frame = new QVBoxLayout(outer);
    frame->setContentsMargins(1, 1, 1, 1);
    auto *inner = new QWidget(outer);
    frame->addWidget(inner);
    auto *innerRows = new QVBoxLayout(inner);
    innerRows->setContentsMargins(0, 0, 0, 0);
    return inner;
}

} // namespace

TChartsParameterEEMemoPopupForm::TChartsParameterEEMemoPopupForm(QWidget *AOwner) : TPopupForm(AOwner)
{
    FResizable = true;
}

void TChartsParameterEEMemoPopupForm::FormCreate()
{
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    auto *plResizable = new QSplitter(Qt::Horizontal, this);
    plResizable->setChildrenCollapsible(false);
    plResizable->setOpaqueResize(true);
    auto *middle = new QWidget(this);
    auto *middleRows = new QVBoxLayout(middle);
    middleRows->setContentsMargins(ScaleValue(16), 0, ScaleValue(16), ScaleValue(16));
    middleRows->addWidget(plResizable);
    rows->addWidget(middle, 1);

    // The editor on the left.
    auto *plMemo = new QWidget(plResizable);
    auto *memoRows = new QVBoxLayout(plMemo);
    memoRows->setContentsMargins(0, 0, 0, 0);
    memoRows->setSpacing(0);
    laMemo = new QLabel(plMemo);
    laMemo->setObjectName(QStringLiteral("laMemo"));
    laMemo->setFixedHeight(ScaleValue(25));
    memoRows->addWidget(laMemo);
    QWidget *plMemoInner = framePanel(plMemo, plMemoOuter);
    memoRows->addWidget(plMemoOuter, 1);
    FEEMemo = new TEEAutoCompleteMemo(bsNone);
    FEEMemo->InitEditor(plMemoInner);
    plMemoInner->layout()->addWidget(FEEMemo);
    SetupAutoCompleteMemo(FEEMemo, libkorInterface::ccUnknown, nullptr, QString(), QString());
    FEEMemo->SetDebuggingEnabled(false);
    FEEMemo->SetShowLineNumber(false);
    FEEMemo->SetUseFolding(false);
    // The expression language the formula editors use: placeholders and
    // words, no statements.
    FEEMemo->SetLanguage(CodeCONCAT);

    // The parameters on the right.
    auto *plParameter = new QWidget(plResizable);
    auto *parameterRows = new QVBoxLayout(plParameter);
    parameterRows->setContentsMargins(0, 0, 0, 0);
    parameterRows->setSpacing(0);
    laParameter = new QLabel(rsParameterMemoParameters, plParameter);
    laParameter->setFixedHeight(ScaleValue(25));
    parameterRows->addWidget(laParameter);
    plParameterInner = framePanel(plParameter, plParameterOuter);
    parameterRows->addWidget(plParameterOuter, 1);
    vtParameters = new TChartsParameterTreeFrame(plParameterInner);
    vtParameters->setObjectName(QStringLiteral("vtParameters"));
    // The tree works with this editor, so the editor has to be created first.
    vtParameters->SetEditor(FEEMemo);
    plParameterInner->layout()->addWidget(vtParameters);
    // Only the editor side has a stretch factor, so width gained by enlarging the popup goes to
    // it.
    plResizable->setStretchFactor(0, 1);
    plResizable->setSizes({ScaleValue(320), ScaleValue(280)});

    PanelBottom = new QWidget(this);
    PanelBottom->setFixedHeight(ScaleValue(41));
    auto *buttons = new QHBoxLayout(PanelBottom);
    buttons->setContentsMargins(ScaleValue(16), ScaleValue(8), ScaleValue(16), ScaleValue(8));
    buttons->addStretch(1);
    btOK = new QPushButton(rsOK, PanelBottom);
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel = new QPushButton(rsCancel, PanelBottom);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // Neither button is the default: Enter in a one-line text confirms
    // nothing (Ctrl+Enter does).
    for (QPushButton *button : {btOK, btCancel}) {
        button->setAutoDefault(false);
        button->setFixedSize(ScaleValue(75), ScaleValue(25));
        buttons->addWidget(button);
    }
    rows->addWidget(PanelBottom);
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });

    // The popup sees its keys before the control that has the focus: the
    // code editor binds Escape itself, so a shortcut would never fire there.
    qApp->installEventFilter(this);

    resize(ScaleValue(600), ScaleValue(400));
    // Both callbacks are reset here, so a caller has to assign them after FormCreate has run.
    EditStringEvent = nullptr;
    OnCloseEvent = nullptr;
}

// Ctrl+Enter confirms even where Enter may not end a line; Escape closes
// without handing anything back. Keys typed into another window (the
// editor's completion list among them) are left to it.
bool TChartsParameterEEMemoPopupForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the application and sees the events of all its objects. Key presses also
    // reach objects that aren't widgets, such as QWindow, so the type check must come before the
    // cast.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries the keypad modifier; with it masked out, Ctrl and that
        // key also equal ControlModifier alone.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
            btCancelClick();
            // Returning true keeps the key from the editor, which would otherwise act on it as
            // well.
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::ControlModifier) {
            btOKClick();
            return true;
        }
    }
    return TPopupForm::eventFilter(watched, event);
}

void TChartsParameterEEMemoPopupForm::SetAllowMultiLine(bool value)
{
    // A text limited to one line is wrapped, so its whole length can be read without scrolling
    // sideways. Needs the editor, and so FormCreate, first.
    FAllowMultiLine = value;
    FEEMemo->SetWordWrap(!value);
    FEEMemo->SetSingleLineMode(!value);
}

void TChartsParameterEEMemoPopupForm::PrepareShow(void *formServiceHandle)
{
    // Stored first, because LoadParameters does nothing without the handle. Observing starts
    // before the loading, so a list that arrives meanwhile still leads to a refresh.
    FCSWorkspaceDesignFormHandle = formServiceHandle;
    ObserveWorkspaceCharts(this, "OnChartsObjectListFetched", "ChartsObjectListFetched", formServiceHandle);
    LoadParameters(false);
}

// Fills the tree and then the completion list from a worker thread. With refresh set, a parameter
// that has appeared since also removes the empty panel.
void TChartsParameterEEMemoPopupForm::LoadParameters(bool refresh)
{
    if (!ThreadCenter || !FCSWorkspaceDesignFormHandle)
        return;
    // The worker gets copies of the members and the form ID, all read here, so the lambda doesn't
    // have to reach through the popup, which may be closed while it runs.
    void *service = FCSWorkspaceDesignFormHandle;
    const quint32 formID = FormID();
    TChartsParameterEEMemoPopupForm *popup = this;
    TChartsParameterTreeFrame *list = vtParameters;
    TEEAutoCompleteMemo *editor = FEEMemo;
    ThreadCenter->StartThread([=] {
        // Both steps wait for their main-thread parts and skip them once the
        // popup is gone.
        SetupTreeForParameterInThread(service, list, formID, false, true, [popup, refresh, formID](bool empty) {
            // The pointer alone can't show whether the popup still exists; the ID is checked
            // before it is used.
            if (IsFormAlive(formID))
                popup->ShowEmptyPanel(empty, refresh);
        });
        SetupAutoCompleteForParameterInThread(service, editor, formID, false, true, true);
    });
}

void TChartsParameterEEMemoPopupForm::ShowEmptyPanel(bool empty, bool refresh)
{
    // The first loading only ever brings the empty panel in; a refresh also
    // takes it away again once a parameter exists.
    if (!refresh && !empty)
        return;
    // Reached with empty true on any loading, or with empty false on a refresh, when the tree
    // takes its place back.
    ToggleParameterEmptyPanel(FParameterEmptyPanel, this, plParameterInner, FCSWorkspaceDesignFormHandle,
                              vtParameters, empty);
}

void TChartsParameterEEMemoPopupForm::OnChartsObjectListFetched(QObject *, const QString &, void *, void *, void *)
{
    // The reload is queued and may run after the popup has closed, so the ID travels with the
    // pointer and is checked at that time. Without a ThreadCenter the notification has no effect.
    const quint32 formID = FormID();
    TChartsParameterEEMemoPopupForm *popup = this;
    if (ThreadCenter)
        ThreadCenter->Queue([popup, formID] {
            if (IsFormAlive(formID))
                popup->LoadParameters(true);
        });
}

void TChartsParameterEEMemoPopupForm::FormShow()
{
    if (FEEMemo->isEnabled())
        FEEMemo->setFocus();
}

void TChartsParameterEEMemoPopupForm::btOKClick()
{
    if (EditStringEvent) {
        // The length counts UTF-8 bytes, not characters. The buffer has one byte more for the
        // terminating zero, which truncate removes before decoding: "é" takes 2 bytes, is copied
        // into 3, cut back to 2 and decoded to one character.
        const qint64 length = FEEMemo->GetTextLength();
        QByteArray bytes(length + 1, '\0');
        FEEMemo->GetTextCopy(bytes.data());
        bytes.truncate(length);
        // Called while the popup is still open, and so ahead of OnCloseEvent. With no handler set,
        // OK just closes.
        EditStringEvent(nullptr, DecodeFromCodePage(bytes, CodePageUTF8));
    }
    close();
}

void TChartsParameterEEMemoPopupForm::btCancelClick() { close(); }

void TChartsParameterEEMemoPopupForm::FormDestroy()
{
    // The observer goes first, so that no notification reaches the form while it is being taken
    // down.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    // Reports only that the popup has gone, whether it was confirmed or cancelled; a confirmed
    // text has arrived through EditStringEvent by then.
    if (OnCloseEvent)
        OnCloseEvent(nullptr);
}

void TChartsParameterEEMemoPopupForm::ApplyTheme()
{
    TPopupForm::ApplyTheme();
    const bool dark = AppDarkMode();
    const QColor frame = dark ? QColor(0x70, 0x70, 0x70) : palette().color(QPalette::Mid);
    // The two outer widgets show only as the thin line around editor and tree, so this colour is
    // the border's colour.
    PaintWindowBackground(plMemoOuter, frame);
    PaintWindowBackground(plParameterOuter, frame);
    if (dark)
        PaintWindowBackground(PanelBottom, QColor(0x40, 0x40, 0x40));
}
