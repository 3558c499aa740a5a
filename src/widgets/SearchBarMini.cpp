/*
 * Builds a one-line find bar in code and turns what the user does in it into calls on the current
 * handler. The key filter, the buttons and the text signal lead to the handler's SearchNext,
 * SearchPrevious or CloseFind, and the base class sends both searches on to DoSearch; with no
 * handler set they do nothing. One flag keeps the pictures from being loaded twice for the same
 * parent, another keeps text changes from searching while Enter is held down. A handler attaches
 * itself to the frame in its constructor, so the frame must exist first.
 */
#include "SearchBarMini.h"

#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ShadowColor.h"
#include "ThemeColors.h"
#include "UIRoutines.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Of the 30 pixels the separator takes 1, and the client margins of 6 and 2 leave 21 for the find
// box.
constexpr int BarHeight = 30;
// Three buttons of 23 and side margins of 1 make 71, so the row fits into 73 with 2 pixels to
// spare.
constexpr int ButtonPanelWidth = 73;

QToolButton *MakeButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setFixedSize(23, 22);
    return button;
}


} // namespace

TSearchBarMiniFrame::TSearchBarMiniFrame(QWidget *AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("SearchBarMiniFrame"));
    setFixedHeight(BarHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PanelSeparator = new QFrame(this);
    PanelSeparator->setObjectName(QStringLiteral("PanelSeparator"));
    PanelSeparator->setFixedHeight(1);
    column->addWidget(PanelSeparator);
    PanelFindMini = new QWidget(this);
    PanelFindMini->setObjectName(QStringLiteral("PanelFindMini"));
    column->addWidget(PanelFindMini, 1);
    auto *row = new QHBoxLayout(PanelFindMini);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    PanelFindMiniClient = new QWidget(PanelFindMini);
    PanelFindMiniClient->setObjectName(QStringLiteral("PanelFindMiniClient"));
    row->addWidget(PanelFindMiniClient, 1);
    auto *client = new QVBoxLayout(PanelFindMiniClient);
    client->setContentsMargins(6, 6, 6, 2);
    edFindMini = new QLineEdit(PanelFindMiniClient);
    edFindMini->setObjectName(QStringLiteral("edFindMini"));
    client->addStretch();
    client->addWidget(edFindMini);
    PanelFindMiniRight = new QWidget(PanelFindMini);
    PanelFindMiniRight->setObjectName(QStringLiteral("PanelFindMiniRight"));
    PanelFindMiniRight->setFixedWidth(ButtonPanelWidth);
    row->addWidget(PanelFindMiniRight);
    auto *buttons = new QHBoxLayout(PanelFindMiniRight);
    buttons->setContentsMargins(1, 0, 1, 0);
    buttons->setSpacing(0);
    btFindPrevious = MakeButton(PanelFindMiniRight, "btFindPrevious");
    btFindNext = MakeButton(PanelFindMiniRight, "btFindNext");
    btClose = MakeButton(PanelFindMiniRight, "btClose");
    buttons->addWidget(btFindPrevious);
    buttons->addWidget(btFindNext);
    buttons->addWidget(btClose);

    // The handler is looked up when a signal arrives, so changing handlers needs no new
    // connections.
    connect(edFindMini, &QLineEdit::textChanged, this, [this] { edFindMiniChange(); });
    edFindMini->installEventFilter(this);
    connect(btFindPrevious, &QToolButton::clicked, this, [this] {
        if (FSearchBarMini)
            FSearchBarMini->SearchPrevious();
    });
    connect(btFindNext, &QToolButton::clicked, this, [this] {
        if (FSearchBarMini)
            FSearchBarMini->SearchNext();
    });
    connect(btClose, &QToolButton::clicked, this, [this] {
        if (FSearchBarMini)
            FSearchBarMini->CloseFind(false);
    });
    InitControls();
    SetLocalization();
}

TSearchBarMiniFrame::~TSearchBarMiniFrame()
{
    // The pictures were bound to the window, so they are unbound from it while the buttons still
    // exist; QWidget deletes the children after this body.
    if (FPicturesLoaded && window() != this) {
        for (QToolButton *button : {btFindPrevious, btFindNext, btClose})
            UnbindImageFromControl(window(), button);
    }
}

void TSearchBarMiniFrame::InitControls()
{
    edFindMini->setFrame(false);
    for (QWidget *panel : {PanelFindMini, PanelFindMiniClient, PanelFindMiniRight, static_cast<QWidget *>(this)})
        SetControlColor(panel, clWindow);
    SetControlColor(PanelSeparator, GetShadowColor(clMenuBar, 30));
    PanelSeparator->show();
}

void TSearchBarMiniFrame::SetLocalization()
{
    edFindMini->setPlaceholderText(Localization::rsFind);
    btFindPrevious->setToolTip(Localization::rsTourPrevious);
    btFindNext->setToolTip(Localization::rsNext);
    btClose->setToolTip(Localization::rsTabClose);
}

void TSearchBarMiniFrame::LoadPictures()
{
    // Without a parent, window() would be the bar itself, so loading waits until the bar has a
    // host.
    if (!parentWidget())
        return;
    const bool dark = CurrentTheme() == themeDark;
    const QPair<QToolButton *, const char *> pictures[] = {
        {btFindPrevious, "BB2_FIND_PREVIOUS"}, {btFindNext, "BB2_FIND_NEXT"}, {btClose, "BB2_FIND_CANCEL"}};
    for (const auto &[button, name] : pictures)
        LoadImageFromResourceName(window(), button, ObtainThemedResourceName(QLatin1String(name), dark), false, true);
    FPicturesLoaded = true;
}

void TSearchBarMiniFrame::UpdateLayout()
{
    if (parentWidget() && !FPicturesLoaded)
        LoadPictures();
}

void TSearchBarMiniFrame::UpdateSearchBarHandler(TSearchBarMiniHandler *AHandler)
{
    // Setting the same handler again must not announce it a second time. Null is allowed and
    // leaves the bar idle.
    if (AHandler == FSearchBarMini)
        return;
    FSearchBarMini = AHandler;
    if (FSearchBarMini)
        FSearchBarMini->BecomeActiveSearchBarHandler();
}

void TSearchBarMiniFrame::EnableDisableControls(bool AEnable)
{
    // Only the find box changes; the three buttons keep their state.
    edFindMini->setEnabled(AEnable);
}

void TSearchBarMiniFrame::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    if (AEvent->type() == QEvent::EnabledChange)
        EnableDisableControls(isEnabled());
    else if (AEvent->type() == QEvent::ParentChange) {
        // The new parent may sit in another window, so the pictures have to be loaded for that
        // one.
        FPicturesLoaded = false;
        UpdateLayout();
    }
}

bool TSearchBarMiniFrame::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == edFindMini) {
        if (AEvent->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(AEvent);
            edFindMiniKeyDown(key);
            // An accepted key stops here and never reaches the line edit; the others go on to it
            // as normal typing.
            if (key->isAccepted())
                return true;
        } else if (AEvent->type() == QEvent::KeyRelease) {
            const int code = static_cast<QKeyEvent *>(AEvent)->key();
            if (code == Qt::Key_Return || code == Qt::Key_Enter)
                FEnterDown = false;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TSearchBarMiniFrame::edFindMiniChange()
{
    // If the text changes while Enter is down, the flag keeps that change from starting a second
    // search.
    if (!isEnabled() || FEnterDown || !FSearchBarMini)
        return;
    // Searching as the user types keeps the focus in the box.
    FSearchBarMini->SetSetFocusToMainControl(false);
    FSearchBarMini->SearchNext();
}

void TSearchBarMiniFrame::edFindMiniKeyDown(QKeyEvent *AEvent)
{
    // Key events start out accepted, so without this the filter would swallow each key, ordinary
    // letters included.
    AEvent->ignore();
    if (!FSearchBarMini)
        return;
    switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Set before the search, so that it already holds for text changes made during it.
        FEnterDown = true;
        if (AEvent->modifiers() & Qt::ShiftModifier)
            FSearchBarMini->SearchPrevious();
        else
            FSearchBarMini->SearchNext();
        AEvent->accept();
        break;
    case Qt::Key_Escape:
        FSearchBarMini->CloseFind(false);
        AEvent->accept();
        break;
    default:
        break;
    }
}

TSearchBarMiniHandler::TSearchBarMiniHandler(TSearchBarMiniFrame *AFrame) : FSearchBarMiniFrame(AFrame)
{
    // Set directly and not through UpdateSearchBarHandler: that would call
    // BecomeActiveSearchBarHandler, and a virtual call from a base constructor does not reach the
    // descendant.
    FSearchBarMiniFrame->FSearchBarMini = this;
    FSearchBarMiniFrame->setFont(ZelmoraOptions.InterfaceFont);
    FSearchBarMiniFrame->UpdateLayout();
}

TSearchBarMiniHandler::~TSearchBarMiniHandler() = default;

bool TSearchBarMiniHandler::Focused() const { return FSearchBarMiniFrame->edFindMini->hasFocus(); }

bool TSearchBarMiniHandler::Showing() const { return FSearchBarMiniFrame->isVisible(); }

void TSearchBarMiniHandler::DoSearch(bool) {}

void TSearchBarMiniHandler::InitSearchState() {}

void TSearchBarMiniHandler::UpdateSearchState(bool) {}

// Both directions meet in DoSearch, so a descendant can do its searching by overriding that one
// alone.
void TSearchBarMiniHandler::SearchNext() { DoSearch(true); }

void TSearchBarMiniHandler::SearchPrevious() { DoSearch(false); }

void TSearchBarMiniHandler::BecomeActiveSearchBarHandler() {}

void TSearchBarMiniHandler::ShowFind()
{
    if (FSearchBarMiniFrame->isHidden()) {
        FSearchBarMiniFrame->UpdateLayout();
        FSearchBarMiniFrame->show();
    }
    QLineEdit *box = FSearchBarMiniFrame->edFindMini;
    // isVisibleTo asks whether the box would show once its window does, so the focus can be set
    // before the window is up.
    if (box->isEnabled() && box->isVisibleTo(box->window()))
        box->setFocus();
    box->selectAll();
    UpdateSearchState(true);
}

// The base only hides the bar and ignores the argument; the text stays for the next ShowFind,
// which selects it.
void TSearchBarMiniHandler::CloseFind(bool) { FSearchBarMiniFrame->hide(); }

void TSearchBarMiniHandler::ReflectFindResult() {}

void TSearchBarMiniHandler::DisableControls() { FSearchBarMiniFrame->EnableDisableControls(false); }

void TSearchBarMiniHandler::EnableControls() { FSearchBarMiniFrame->EnableDisableControls(true); }
