/*
 * Builds the search bar and turns what the user does in it into calls on a TSearchBar2Handler,
 * which does the searching and replacing. The constructor creates the find row, the hidden replace
 * row and the options menu, then connects them; texts and colours follow once these widgets exist.
 * Typing goes through cbFindChange(), Enter and Escape through eventFilter(), and the buttons
 * straight to the handler. The handler may be null, in which case those actions do nothing.
 * UpdateLayout() derives the widths from the bar's own width and runs again on each resize.
 */
#include "SearchBar2Frame.h"

#include "Localization.h"
#include "SearchBar2Handler.h"
#include "SearchComboBox.h"
#include "ZelmoraOptions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int RowHeight = 23;
constexpr int Gap = 8;

// Both rows have Gap below them, so the replace row passes 0 for the top: the find row's lower
// margin already separates the two.
QWidget *rowPanel(QWidget *parent, int top)
{
    auto *panel = new QWidget(parent);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(Gap, top, Gap, Gap);
    layout->setSpacing(0);
    return panel;
}

QToolButton *barButton(QWidget *parent, const QString &glyph, int width)
{
    auto *button = new QToolButton(parent);
    button->setText(glyph);
    button->setAutoRaise(true);
    // Without focus of its own, a click on such a button leaves the keyboard in the search box.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(width);
    return button;
}

QAction *checkItem(QMenu *menu)
{
    QAction *item = menu->addAction(QString());
    item->setCheckable(true);
    return item;
}

} // namespace

TSearchBar2Frame::TSearchBar2Frame(QWidget *parent) : QFrame(parent)
{
    // Needed for the Window colour set in ApplyTheme() to be painted; the separator line needs the
    // same.
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PanelSeparator = new QWidget(this);
    PanelSeparator->setFixedHeight(1);
    PanelSeparator->setAutoFillBackground(true);
    layout->addWidget(PanelSeparator);
    BuildFindRow(layout);
    BuildReplaceRow(layout);
    BuildOptionsMenu();
    ConnectButtons();

    // Has to follow the three build steps, since it sets texts on widgets from both rows and on
    // the menu items.
    SetLocalization();
    ApplyTheme();
    // The height is fixed for the find row alone, 39 plus 1 for the separator line, which makes
    // 40.
    setFixedHeight(FindRowHeight() + 1);
    // The bar takes the width its window gives it: what does not fit is cut
    // at the right edge and never widens the window (its rows' fixed widths
    // follow the bar's width, so they would only ever push it wider).
    setMinimumWidth(1);
}

// The find row: options, the search box, previous and next, Replace, the messages and Close.
void TSearchBar2Frame::BuildFindRow(QVBoxLayout *layout)
{
    PanelFind = rowPanel(this, Gap);
    auto *findRow = static_cast<QHBoxLayout *>(PanelFind->layout());
    btFindSetting = barButton(PanelFind, QStringLiteral("\u2699"), 40);
    cbFind = new TZelmoraComboBox(PanelFind);
    // The box can call cbFindChange() from here on, and that method uses the replace buttons and a
    // menu item which do not exist yet. Nothing may change the box's text before the build steps
    // are done.
    wireFindBox(cbFind);
    btFindPrev = barButton(PanelFind, QStringLiteral("\u25B2"), 32);
    btFindNext = barButton(PanelFind, QStringLiteral("\u25BC"), 32);
    ckReplace = new QCheckBox(PanelFind);
    PanelFindClient = new QWidget(PanelFind);
    auto *clientRow = new QHBoxLayout(PanelFindClient);
    clientRow->setContentsMargins(Gap, 0, Gap, 0);
    laWarning = new QLabel(PanelFindClient);
    laMessage = new QLabel(PanelFindClient);
    laMessage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long message or warning is cut where the row has no room for it.
    laWarning->setMinimumWidth(1);
    laMessage->setMinimumWidth(1);
    clientRow->addWidget(laWarning);
    clientRow->addStretch();
    clientRow->addWidget(laMessage);
    btClose = barButton(PanelFind, QStringLiteral("\u2715"), 23);
    findRow->addWidget(btFindSetting);
    findRow->addSpacing(Gap);
    findRow->addWidget(cbFind);
    findRow->addSpacing(Gap);
    findRow->addWidget(btFindPrev);
    findRow->addWidget(btFindNext);
    findRow->addSpacing(Gap);
    findRow->addWidget(ckReplace);
    // The stretch gives this panel all the spare width, which keeps Close at the right edge.
    findRow->addWidget(PanelFindClient, 1);
    findRow->addWidget(btClose);
    layout->addWidget(PanelFind);
}

// The replace row under the find row, hidden until asked for.
void TSearchBar2Frame::BuildReplaceRow(QVBoxLayout *layout)
{
    PanelReplace = rowPanel(this, 0);
    auto *replaceRow = static_cast<QHBoxLayout *>(PanelReplace->layout());
    edReplace = new QLineEdit(PanelReplace);
    edReplace->installEventFilter(this);
    btReplace = new QPushButton(PanelReplace);
    btReplaceAll = new QPushButton(PanelReplace);
    // Enter belongs to the boxes (and to the view the bar searches), not to
    // the window that holds the bar.
    for (QPushButton *button : {btReplace, btReplaceAll})
        button->setAutoDefault(false);
    // Matches the width of the options button and the gap after it, 48 in all, so that the replace
    // field starts right under the search box.
    replaceRow->addSpacing(40 + Gap);
    replaceRow->addWidget(edReplace);
    replaceRow->addSpacing(Gap);
    replaceRow->addWidget(btReplace);
    replaceRow->addWidget(btReplaceAll);
    replaceRow->addStretch();
    layout->addWidget(PanelReplace);
    PanelReplace->hide();
}

// Creates the menu with its items still without text; SetLocalization() names them. The check
// marks themselves hold the search options, and cbFindChange() reads the incremental one from
// there.
void TSearchBar2Frame::BuildOptionsMenu()
{
    PopupOptions = new QMenu(this);
    miFindData = checkItem(PopupOptions);
    miFindColumn = checkItem(PopupOptions);
    miBar1 = PopupOptions->addSeparator();
    miHighlightAll = checkItem(PopupOptions);
    miIncrementalSearch = checkItem(PopupOptions);
    miBar2 = PopupOptions->addSeparator();
    miMatchCase = checkItem(PopupOptions);
    miRegex = checkItem(PopupOptions);
    miWholeWord = checkItem(PopupOptions);

    // A triggered item has toggled its own check already; the find-mode
    // items leave their marks to the handler.
    connect(miFindData, &QAction::triggered, this, [this] {
        toggle(miFindData);
        if (MiFindDataOnClick)
            MiFindDataOnClick(miFindData);
    });
    connect(miFindColumn, &QAction::triggered, this, [this] {
        toggle(miFindColumn);
        if (MiFindColumnOnClick)
            MiFindColumnOnClick(miFindColumn);
    });
    connect(miHighlightAll, &QAction::triggered, this, [this] {
        if (FSearchBar2)
            FSearchBar2->ApplyHighlightAll();
        if (MiHighlightAllOnClick)
            MiHighlightAllOnClick(miHighlightAll);
    });
    // Switched on, the search as you type catches up with what is typed.
    connect(miIncrementalSearch, &QAction::triggered, this, [this](bool checked) {
        // The item is already checked when this runs, so cbFindChange() sees the new state and
        // searches at once. Switching it off starts nothing.
        if (checked && !cbFind->currentText().isEmpty())
            cbFindChange();
    });
    // Changing one of these alters what counts as a match, so the search is run again straight
    // away.
    for (QAction *item : {miMatchCase, miRegex, miWholeWord})
        connect(item, &QAction::triggered, this, [this] {
            if (FSearchBar2)
                FSearchBar2->SearchNext();
        });
}

void TSearchBar2Frame::ConnectButtons()
{
    connect(btFindSetting, &QToolButton::clicked, this, [this] { btFindSettingClick(); });
    connect(btFindNext, &QToolButton::clicked, this, [this] {
        if (FSearchBar2)
            FSearchBar2->SearchNext();
    });
    connect(btFindPrev, &QToolButton::clicked, this, [this] {
        if (FSearchBar2)
            FSearchBar2->SearchPrevious();
    });
    // Uses clicked and not toggled: setChecked() does not emit clicked, so code that only updates
    // the mark does not open or close the replace row again.
    connect(ckReplace, &QCheckBox::clicked, this, [this](bool checked) {
        if (!FSearchBar2)
            return;
        if (checked)
            FSearchBar2->ShowReplace();
        else
            FSearchBar2->CloseReplace();
    });
    connect(btReplace, &QPushButton::clicked, this, [this] {
        if (FSearchBar2)
            FSearchBar2->Replace(false);
    });
    connect(btReplaceAll, &QPushButton::clicked, this, [this] {
        if (FSearchBar2)
            FSearchBar2->Replace(true);
    });
    connect(btClose, &QToolButton::clicked, this, [this] { btCloseClick(); });
}

TSearchBar2Frame::~TSearchBar2Frame() = default;

// The call to setChecked() does not emit triggered, so undoing the flip does not run the item's
// handler a second time.
void TSearchBar2Frame::toggle(QAction *item)
{
    // QAction flips a checkable item on its own; the find-mode items are
    // set by the handler, so the flip is undone here.
    item->setChecked(!item->isChecked());
}

// Gives a find box its settings and handlers. It runs for the first box and again for each box
// that SetSupportFindWithRecents() puts in its place, so anything a find box needs belongs here
// and not in BuildFindRow().
void TSearchBar2Frame::wireFindBox(TZelmoraComboBox *box)
{
    // Comes first because a combo box has a line edit only while it is editable, and the code
    // below hooks into that line edit.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->TimerEnabled = true;
    box->SetTimerInterval(200);
    box->TimerTextInItems = false;
    box->AllowCustomText = true;
    box->SearchListBoxEnabled = false;
    box->setMinimumWidth(120);
    // Keeps the size hint from growing with the longest entry in the list.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->OnChange = [this](QObject *) { cbFindChange(); };
    box->installEventFilter(this);
    if (box->lineEdit()) {
        // Key presses may be delivered to the box or to its line edit, so both are filtered, and
        // eventFilter() accepts either.
        box->lineEdit()->installEventFilter(this);
        box->lineEdit()->setPlaceholderText(Localization::rsSearchBarFind);
    }
    // The activated signal comes only from a choice by the user, not from code that sets the
    // index. A box with recent searches may refuse the pick through PickItem(), and then neither
    // callback runs; a plain box goes straight to the callbacks.
    connect(box, qOverload<int>(&QComboBox::activated), this, [this, box](int index) {
        if (auto *recents = qobject_cast<TSearchComboBox *>(box))
            if (!recents->PickItem(index))
                return;
        if (CbFindOnSelect)
            CbFindOnSelect(box);
        if (CbFindOnSelectItem)
            CbFindOnSelectItem(box);
    });
}

void TSearchBar2Frame::UpdateSearchBarHandler(TSearchBar2Handler *value)
{
    // Setting the same handler again does not activate it a second time. Null detaches the bar.
    if (value == FSearchBar2)
        return;
    FSearchBar2 = value;
    if (value)
        value->BecomeActiveSearchBarHandler();
}

// Close is left out on purpose of this list, so disabling the controls by this method alone still
// lets the user close the bar.
void TSearchBar2Frame::EnableDisableControls(bool enable)
{
    for (QWidget *control : std::initializer_list<QWidget *>{btFindSetting, cbFind, btFindPrev, btFindNext, ckReplace,
                                                             edReplace, btReplace, btReplaceAll})
        control->setEnabled(enable);
}

void TSearchBar2Frame::SetEnabled(bool value)
{
    setEnabled(value);
    // Passes on the resulting state rather than the value asked for: inside a disabled parent the
    // bar stays disabled even after setEnabled(true).
    EnableDisableControls(isEnabled());
}

void TSearchBar2Frame::ShowWarningOrMessage(bool showWarning, const QString &text)
{
    laWarning->setVisible(showWarning);
    laMessage->setVisible(!showWarning);
    laMessage->setText(text);
    UpdateLayout();
}

bool TSearchBar2Frame::Focused() const
{
    return cbFind->hasFocus() || (cbFind->lineEdit() && cbFind->lineEdit()->hasFocus()) || edReplace->hasFocus();
}

bool TSearchBar2Frame::ShowingReplace() const { return FSearchBar2 && FSearchBar2->ShowingReplace(); }

// Swaps the find box for one with or without recent searches, keeping its place in the row, its
// enabled state and its focus. Any pointer to the old box kept elsewhere goes stale, because that
// box is deleted.
void TSearchBar2Frame::SetSupportFindWithRecents(bool value)
{
    const bool isRecents = qobject_cast<TSearchComboBox *>(cbFind) != nullptr;
    if (value == isRecents)
        return;
    TZelmoraComboBox *box = nullptr;
    if (value) {
        auto *recents = new TSearchComboBox(PanelFind);
        recents->OnClearAllItems = [this](QObject *sender) {
            if (CbFindOnClearAllItems)
                CbFindOnClearAllItems(sender);
        };
        recents->HeaderCaption = Localization::rsSearchBarRecentSearches;
        recents->ClearActionCaption = Localization::rsSearchBarClearRecentSearches;
        box = recents;
    } else {
        box = new TZelmoraComboBox(PanelFind);
    }
    wireFindBox(box);
    box->setEnabled(cbFind->isEnabled());
    auto *findRow = static_cast<QHBoxLayout *>(PanelFind->layout());
    // The row hands back the old box's layout item; it is ours to free.
    delete findRow->replaceWidget(cbFind, box);
    TZelmoraComboBox *old = cbFind;
    // Read while cbFind is still the old box and before that box is hidden, since hiding it takes
    // the focus away.
    const bool hadFocus = Focused();
    cbFind = box;
    // The old box lives on until control returns to the event loop; without its callback it can no
    // longer start a search through cbFindChange().
    old->OnChange = nullptr;
    old->hide();
    old->deleteLater();
    // The new box has no fixed width or height yet, so the layout is worked out again.
    UpdateLayout();
    if (hadFocus)
        box->setFocus();
}

void TSearchBar2Frame::SetLocalization()
{
    btFindSetting->setToolTip(Localization::rsSearchBarSettings);
    btFindPrev->setToolTip(Localization::rsSearchBarPrevious);
    btFindNext->setToolTip(Localization::rsSearchBarNext);
    btClose->setToolTip(Localization::rsSearchBarClose);
    ckReplace->setText(Localization::rsSearchBarReplace);
    btReplace->setText(Localization::rsSearchBarReplace);
    btReplaceAll->setText(Localization::rsSearchBarReplaceAll);
    if (cbFind->lineEdit())
        cbFind->lineEdit()->setPlaceholderText(Localization::rsSearchBarFind);
    edReplace->setPlaceholderText(Localization::rsSearchBarReplace);
    miFindData->setText(Localization::rsSearchBarFindData);
    miFindColumn->setText(Localization::rsSearchBarFindField);
    miHighlightAll->setText(Localization::rsSearchBarHighlightAll);
    miIncrementalSearch->setText(Localization::rsSearchBarIncrementalSearch);
    miWholeWord->setText(Localization::rsSearchBarWholeWord);
    miMatchCase->setText(Localization::rsSearchBarMatchCase);
    miRegex->setText(Localization::rsSearchBarRegex);
    laWarning->clear();
}

int TSearchBar2Frame::FindRowHeight() const { return RowHeight + 2 * Gap; }
int TSearchBar2Frame::ReplaceRowHeight() const { return RowHeight + Gap; }

// Depends on the current width and button texts, so it has to run again after either changes.
void TSearchBar2Frame::UpdateLayout()
{
    const QFontMetrics metrics(font());
    // The 40 leaves room around the caption, whatever its length in the current language.
    btReplace->setFixedWidth(metrics.horizontalAdvance(btReplace->text()) + 40);
    btReplaceAll->setFixedWidth(metrics.horizontalAdvance(btReplaceAll->text()) + 40);
    const int findWidth = int(std::floor(width() * 0.4));
    // The box takes two fifths of the bar but at least 120: a bar 1000 wide gives 400, while one
    // 250 wide gives 100 and is raised to 120.
    cbFind->setFixedWidth(std::max(120, findWidth));
    edReplace->setFixedWidth(cbFind->width());
    PanelFind->setFixedHeight(FindRowHeight());
    PanelReplace->setFixedHeight(ReplaceRowHeight());
    for (QWidget *control : std::initializer_list<QWidget *>{btFindSetting, cbFind, btFindPrev, btFindNext, btClose,
                                                             edReplace, btReplace, btReplaceAll})
        control->setFixedHeight(RowHeight);
}

void TSearchBar2Frame::ApplyTheme()
{
    // In the light theme the colours come from the application's palette and not from the bar's
    // own, so switching back from dark does not pick up the dark colours set earlier.
    const bool dark = ZelmoraOptions.ZelmoraTheme == themeDark;
    QPalette framePalette = palette();
    framePalette.setColor(QPalette::Window, dark ? QColor(0x28, 0x28, 0x28) : QApplication::palette().window().color());
    setPalette(framePalette);
    QPalette separator = PanelSeparator->palette();
    separator.setColor(QPalette::Window, dark ? QColor(0x50, 0x50, 0x50) : QApplication::palette().mid().color());
    PanelSeparator->setPalette(separator);
}

void TSearchBar2Frame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    UpdateLayout();
}

// Overrides the virtual method that show() and hide() go through too, so those calls also reach
// OnVisibleChanged.
void TSearchBar2Frame::setVisible(bool visible)
{
    // The bar's own state counts, not its parents': a host panel follows it.
    const bool wasHidden = isHidden();
    QFrame::setVisible(visible);
    if (visible)
        UpdateLayout();
    // Told only on a real change: showing a bar that is already shown runs the layout but does not
    // call back.
    if (wasHidden != isHidden() && OnVisibleChanged)
        OnVisibleChanged(this);
}

void TSearchBar2Frame::cbFindChange()
{
    // FEnterDown is set while eventFilter() commits the text on Enter, and the search then follows
    // from there.
    if (!isEnabled() || FEnterDown)
        return;
    const bool any = !cbFind->currentText().isEmpty();
    // With an empty box there is nothing to find or replace, so the four buttons are switched off
    // until text is typed.
    for (QWidget *control : std::initializer_list<QWidget *>{btFindPrev, btFindNext, btReplace, btReplaceAll})
        control->setEnabled(any);
    if (!any)
        laWarning->clear();
    // A pause in typing ends after the bar may have been closed: the search
    // it would start must not show the bar again.
    if (miIncrementalSearch->isChecked() && FSearchBar2 && !isHidden()) {
        // Set before the search starts. Searches begun by Enter or by a button leave this flag as
        // it stands.
        FSearchBar2->SetFocusToMainControl = false;
        FSearchBar2->SearchNext();
    }
}

void TSearchBar2Frame::btFindSettingClick()
{
    // Estimates the menu's height from the font. With a font height of 15 an item counts 26 and a
    // separator 8, so seven items and two separators make 198.
    int expected = 0;
    const int itemHeight = int(std::round(fontMetrics().height() * 1.6 * 1.1));
    for (QAction *item : PopupOptions->actions())
        if (item->isVisible())
            expected += item->isSeparator() ? itemHeight / 3 : itemHeight;
    QPoint at = btFindSetting->mapToGlobal(QPoint(0, btFindSetting->height()));
    const QScreen *screen = btFindSetting->screen() ? btFindSetting->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    // If the last usable pixel row is 1079 and the estimate 198, the menu opens upwards once the
    // button's lower edge is at 881 or below. The estimate only picks the direction; the upward
    // position uses the menu's own size hint.
    if (at.y() >= area.bottom() - expected) {
        // Not enough room below: the menu opens upwards from the button's top.
        const QPoint top = btFindSetting->mapToGlobal(QPoint(0, 0));
        at = QPoint(top.x(), top.y() - PopupOptions->sizeHint().height());
    }
    PopupOptions->popup(at);
}

void TSearchBar2Frame::btCloseClick()
{
    if (!FSearchBar2)
        return;
    // A custom close handler replaces the normal closing altogether, so it has to close the bar
    // itself if that is wanted.
    if (FSearchBar2->OnCustomCloseFind)
        FSearchBar2->OnCustomCloseFind();
    else
        FSearchBar2->CloseFind(false);
}

bool TSearchBar2Frame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Qt reports the main Enter key and the one on the number pad as different keys.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == edReplace) {
        if (enter && FSearchBar2) {
            FSearchBar2->Replace(false);
            return true;
        }
        if (key->key() == Qt::Key_Escape && FSearchBar2) {
            FSearchBar2->CloseFind(false);
            return true;
        }
        // Any other key goes on to the replace field as ordinary typing.
        return false;
    }
    if (watched == cbFind || watched == cbFind->lineEdit()) {
        if (enter && FSearchBar2) {
            // The box commits its text on Enter; that change must not run
            // a second search.
            FEnterDown = true;
            // Must come before SearchNext(), so that the search sees the text as committed.
            cbFind->PostPendingChanges();
            FEnterDown = false;
            FSearchBar2->SearchNext();
            return true;
        }
        // While the drop-down list is open, Escape is left to the box instead of closing the whole
        // bar.
        if (key->key() == Qt::Key_Escape && FSearchBar2 && !cbFind->view()->isVisible()) {
            FSearchBar2->CloseFind(false);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
