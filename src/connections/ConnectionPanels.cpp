/*
 * Builds the overlays that lie over the connection editor, with the small behaviour they need by
 * themselves. The base class keeps the veil the size of its parent and, through the same event
 * filter, turns Enter and Escape typed in a memo into button clicks. Each derived constructor
 * fills plMain with its own controls, sets FFrame for ApplyTheme and registers its memos with
 * ForwardKeys. In the link panel the chosen radio button, the visible memo and the copy caption
 * have to agree, and a timer borrows that caption for a while after a copy. Apply, OK and Cancel
 * are only created here.
 */
#include "ConnectionPanels.h"

#include "DarkTheme.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "Localization.h"
#include "ThemeColors.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int CopyFeedbackMilliseconds = 5000;

QFont Sized(QFont AFont, int APointSize)
{
    AFont.setPointSize(APointSize);
    return AFont;
}

QPushButton *Button(const QString &ACaption, QWidget *AParent, int AWidth)
{
    auto *button = new TButton(ACaption, AParent);
    button->setFixedSize(AWidth, 25);
    return button;
}

// The memo has no frame of its own: the one-pixel margin around it lets the background of the
// enclosing frame show as the border.
QPlainTextEdit *Memo(QWidget *AParent, const QString &AName)
{
    auto *memo = new TMemo(AParent);
    memo->setObjectName(AName);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFont(Sized(memo->font(), 11));
    return memo;
}

} // namespace

void MoveCaretToEnd(QPlainTextEdit *AMemo)
{
    QTextCursor cursor = AMemo->textCursor();
    cursor.movePosition(QTextCursor::End);
    AMemo->setTextCursor(cursor);
}

// ---- The veil ------------------------------------------------------------------------

TConnectionOverlayPanel::TConnectionOverlayPanel(QWidget *AParent) : TOverlayPanel(AParent)
{
    SetColor(clBtnShadow);
    SetAlpha(128);
    plMain = new QFrame(this);
    plMain->setObjectName(QStringLiteral("plMain"));
    plMain->setFixedSize(740, 460);
    // A plain child frame paints no background, so without this the veil would show through the
    // dialog.
    plMain->setAutoFillBackground(true);
    auto *grid = new QGridLayout(this);
    grid->addWidget(plMain, 0, 0, Qt::AlignCenter);
    laTitle = new TLabel(plMain);
    laTitle->setObjectName(QStringLiteral("laTitle"));
    laTitle->setFont(Sized(laTitle->font(), 11));
    laTitle->setAlignment(Qt::AlignHCenter);
    // A child is not told when its parent is resized, so the panel watches the parent's events.
    if (AParent) {
        AParent->installEventFilter(this);
        setGeometry(AParent->rect());
    }
    // Otherwise the panel would appear together with the editor the first time that is shown.
    hide();
}

// A resize is acted on and still passed on; a forwarded key is swallowed by returning true, so the
// memo does not handle it as well.
bool TConnectionOverlayPanel::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == parent() && AEvent->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        Invalidate();
    }
    if (AEvent->type() == QEvent::KeyPress) {
        for (const TForward &forward : FForwards) {
            if (AWatched != forward.memo)
                continue;
            const int key = static_cast<QKeyEvent *>(AEvent)->key();
            if (key == Qt::Key_Escape && forward.cancelButton) {
                forward.cancelButton->click();
                return true;
            }
            if (forward.enter && (key == Qt::Key_Return || key == Qt::Key_Enter) && forward.defaultButton) {
                // Enter is swallowed even when the button is disabled, so no line break gets into
                // the text. Modifiers are not looked at, so Shift+Enter counts as well.
                if (forward.defaultButton->isEnabled())
                    forward.defaultButton->click();
                return true;
            }
        }
    }
    return TOverlayPanel::eventFilter(AWatched, AEvent);
}

// ADefault may be null, as in the memo panel, where AEnter is false and Enter stays with the memo.
void TConnectionOverlayPanel::ForwardKeys(QPlainTextEdit *AMemo, bool AEnter, QPushButton *ADefault,
                                          QPushButton *ACancel)
{
    FForwards.append({AMemo, AEnter, ADefault, ACancel});
    AMemo->installEventFilter(this);
}

void TConnectionOverlayPanel::showEvent(QShowEvent *AEvent)
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    raise();
    Invalidate();
    TOverlayPanel::showEvent(AEvent);
}

// A call with false returns at once and restores nothing, so it does not undo an earlier call with
// true.
void TConnectionOverlayPanel::ApplyTheme(bool ADark)
{
    if (!ADark)
        return;
    SetColor(0x606060);
    QPalette main = plMain->palette();
    main.setColor(QPalette::Window, ColorToQColor(0x282828));
    main.setColor(QPalette::WindowText, ColorToQColor(DarkTextColor));
    plMain->setPalette(main);
    // FFrame is null until a derived constructor sets it. Its fill shows as the memo's border, so
    // it is lighter than the dialog: 0x70 against 0x28 in each colour.
    if (FFrame) {
        QPalette frame = FFrame->palette();
        frame.setColor(QPalette::Window, ColorToQColor(0x707070));
        FFrame->setPalette(frame);
    }
}

// ---- The link panel ----------------------------------------------------------------

TConnectionURIPanel::TConnectionURIPanel(QWidget *AParent) : TConnectionOverlayPanel(AParent)
{
    setObjectName(QStringLiteral("FURIPanel"));
    laTitle->setText(Localization::rsConnEdURI);
    laURITitle = new TLabel(QStringLiteral("URI:"), plMain);
    laURITitle->setFont(Sized(laURITitle->font(), 11));
    rbZelmoraURI = new TRadioButton(Localization::rsConnEdZelmoraURI, plMain);
    rbZelmoraURI->setObjectName(QStringLiteral("rbZelmoraURI"));
    rbDatabaseURI = new TRadioButton(QString(), plMain);
    rbDatabaseURI->setObjectName(QStringLiteral("rbDatabaseURI"));
    for (QRadioButton *radio : {rbZelmoraURI, rbDatabaseURI}) {
        radio->setFixedSize(160, 20);
        radio->setFont(Sized(radio->font(), 11));
        radio->hide();
    }
    // setChecked does not emit clicked, so no handler runs for it; the matching state is set by
    // hand, with meDatabaseURI hidden and the caption for the program's own link.
    rbZelmoraURI->setChecked(true);
    FFrame = new QFrame(plMain);
    FFrame->setObjectName(QStringLiteral("plURIMemo"));
    FFrame->setAutoFillBackground(true);
    auto *frameLayout = new QVBoxLayout(FFrame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    meZelmoraURI = Memo(FFrame, QStringLiteral("meZelmoraURI"));
    meZelmoraURI->setPlaceholderText(QStringLiteral("zelmora://..."));
    meDatabaseURI = Memo(FFrame, QStringLiteral("meDatabaseURI"));
    meDatabaseURI->hide();
    frameLayout->addWidget(meZelmoraURI);
    frameLayout->addWidget(meDatabaseURI);
    btCopyToClipboard = Button(Localization::rsConnEdCopyZelmoraURI, plMain, 200);
    btCopyToClipboard->setObjectName(QStringLiteral("btCopyToClipboard"));
    btApply = Button(Localization::rsConnEdApply, plMain, 75);
    btApply->setObjectName(QStringLiteral("btApply"));
    btApply->setDefault(true);
    btCancel = Button(Localization::rsCancel, plMain, 75);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    tiCopy = new QTimer(this);
    tiCopy->setSingleShot(true);
    tiCopy->setInterval(CopyFeedbackMilliseconds);

    auto *column = new QVBoxLayout(plMain);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(laTitle);
    column->addSpacing(16);
    column->addWidget(laURITitle);
    auto *radios = new QHBoxLayout;
    radios->setSpacing(8);
    radios->addWidget(rbZelmoraURI);
    radios->addWidget(rbDatabaseURI);
    radios->addStretch();
    column->addLayout(radios);
    column->addWidget(FFrame, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btCopyToClipboard);
    buttons->addStretch();
    buttons->addWidget(btApply);
    buttons->addWidget(btCancel);
    column->addLayout(buttons);

    ForwardKeys(meZelmoraURI, true, btApply, btCancel);
    ForwardKeys(meDatabaseURI, true, btApply, btCancel);
    // Only clicks swap the memos. Code that checks a radio button itself has to call the matching
    // handler too.
    connect(rbZelmoraURI, &QRadioButton::clicked, this, [this] { rbZelmoraURIClick(); });
    connect(rbDatabaseURI, &QRadioButton::clicked, this, [this] { rbDatabaseURIClick(); });
    // Apply follows the text of each memo whenever it changes.
    connect(meZelmoraURI, &QPlainTextEdit::textChanged, this,
            [this] { btApply->setEnabled(!meZelmoraURI->toPlainText().isEmpty()); });
    connect(meDatabaseURI, &QPlainTextEdit::textChanged, this,
            [this] { btApply->setEnabled(!meDatabaseURI->toPlainText().isEmpty()); });
    connect(btCopyToClipboard, &QPushButton::clicked, this, [this] { btCopyToClipboardClick(); });
    connect(tiCopy, &QTimer::timeout, this, [this] { tiCopyTimer(); });
}

QString TConnectionURIPanel::CopyCaption() const
{
    return rbZelmoraURI->isChecked() ? Localization::rsConnEdCopyZelmoraURI : Localization::rsConnEdCopyURI;
}

// While the timer runs the button says the text was copied; leaving it alone lets that message
// last its full time.
void TConnectionURIPanel::SetupControls()
{
    if (!tiCopy->isActive())
        btCopyToClipboard->setText(CopyCaption());
}

QPlainTextEdit *TConnectionURIPanel::VisibleMemo() const
{
    // isVisibleTo asks whether the memo would show if the panel did, so the answer holds even
    // while the panel is hidden.
    return meZelmoraURI->isVisibleTo(const_cast<TConnectionURIPanel *>(this)) ? meZelmoraURI : meDatabaseURI;
}

// The memo is shown before it gets the focus, since a hidden widget cannot take it at once. The
// new caption replaces a copy message that may still be showing.
void TConnectionURIPanel::rbZelmoraURIClick()
{
    meZelmoraURI->show();
    MoveCaretToEnd(meZelmoraURI);
    meDatabaseURI->hide();
    meZelmoraURI->setFocus();
    btCopyToClipboard->setText(Localization::rsConnEdCopyZelmoraURI);
}

void TConnectionURIPanel::rbDatabaseURIClick()
{
    meZelmoraURI->hide();
    meDatabaseURI->show();
    MoveCaretToEnd(meDatabaseURI);
    meDatabaseURI->setFocus();
    btCopyToClipboard->setText(Localization::rsConnEdCopyURI);
}

void TConnectionURIPanel::btCopyToClipboardClick()
{
    QApplication::clipboard()->setText(VisibleMemo()->toPlainText());
    // Each click restarts the feedback.
    tiCopy->stop();
    // A click at 0 s and another at 3 s bring the old caption back at 8 s, not at 5 s.
    tiCopy->start();
    btCopyToClipboard->setText(Localization::rsCopied);
}

void TConnectionURIPanel::tiCopyTimer()
{
    tiCopy->stop();
    // The caption is worked out now, because the radio choice may have changed while the timer
    // ran.
    btCopyToClipboard->setText(CopyCaption());
}

// ---- The memo panel ----------------------------------------------------------------

TConnectionMemoPanel::TConnectionMemoPanel(QWidget *AParent) : TConnectionOverlayPanel(AParent)
{
    laMemoTitle = new TLabel(plMain);
    laMemoTitle->setObjectName(QStringLiteral("laMemoTitle"));
    laMemoTitle->setFont(Sized(laMemoTitle->font(), 11));
    FFrame = new QFrame(plMain);
    FFrame->setObjectName(QStringLiteral("plMemo"));
    FFrame->setAutoFillBackground(true);
    auto *frameLayout = new QVBoxLayout(FFrame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    meMemo = Memo(FFrame, QStringLiteral("meMemo"));
    frameLayout->addWidget(meMemo);
    btOK = Button(Localization::rsOK, plMain, 75);
    btOK->setObjectName(QStringLiteral("btOK"));
    // In a dialog an auto-default button can be pressed by Enter from another field, which must
    // not happen with a text of several lines.
    btOK->setAutoDefault(false);
    btCancel = Button(Localization::rsCancel, plMain, 75);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto *column = new QVBoxLayout(plMain);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(laTitle);
    column->addSpacing(16);
    column->addWidget(laMemoTitle);
    column->addWidget(FFrame, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    column->addLayout(buttons);
    // Enter makes a new line; Escape cancels.
    ForwardKeys(meMemo, false, nullptr, btCancel);
}

// Nothing is left to place or caption here: the layout made in the constructor does it all.
void TConnectionMemoPanel::SetupControls() {}
