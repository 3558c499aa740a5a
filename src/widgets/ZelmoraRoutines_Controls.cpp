/*
 * Helpers around existing widgets: choosing a folder, testing visibility and position, setting a
 * header's arrow, guarding a password edit, finding tool buttons and translating modifier keys.
 * Most are single calls that look at the widget tree afresh. The password part lives on instead:
 * setup adds an action to the edit and hangs an event filter on it, which switches the echo mode
 * and is later looked up by object name to tell whether the text shows.
 */
#include "ZelmoraRoutines_Controls.h"

#include "DarkThemeInputControls.h"
#include "FolderPicker.h"
#include "ImageCollections.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

bool BrowseForFolderInto(const QString &AOKButtonLabel, const QString &ADefaultFolder, QString &AFolder,
                         QWidget *AOwner)
{
    // The folder already chosen wins over the default as the starting point.
    const QString start = AFolder.isEmpty() ? ADefaultFolder : AFolder;
    QString chosen;
    if (const TFolderPickerReplacement &replacement = FolderPickerReplacement()) {
        chosen = replacement(start, AOKButtonLabel);
    } else {
        QStringList folders;
        // Acceptance with an empty list leaves chosen empty and so counts as a cancel; of several
        // folders only the first is used.
        if (SelectFolderDialog(start, folders, 0, QString(), QString(), AOKButtonLabel, AOwner) && !folders.isEmpty())
            chosen = folders.constFirst();
    }
    if (chosen.isEmpty())
        return false;
    AFolder = chosen;
    return true;
}

TFolderPickerReplacement &FolderPickerReplacement()
{
    // Created empty at the first call and handed out by reference, so assigning to the result
    // installs a replacement and assigning an empty function brings the dialog back.
    static TFolderPickerReplacement replacement;
    return replacement;
}

bool IsControlShowing(const QWidget *AControl)
{
    if (!AControl)
        return false;
    // isHidden covers only a widget's own state, hence the walk through the parents. The walk also
    // crosses window borders: a dialog whose parent window is hidden counts as not showing.
    for (const QWidget *control = AControl; control; control = control->parentWidget())
        if (control->isHidden())
            return false;
    return true;
}

bool IsPointInControl(const QWidget *AControl, const QPoint &AScreenPoint)
{
    if (!AControl)
        return false;
    // Pure geometry: a control that is hidden or covered by another window can still answer true.
    return AControl->rect().contains(AControl->mapFromGlobal(AScreenPoint));
}

bool IsMouseOverControl(const QWidget *AControl) { return IsPointInControl(AControl, QCursor::pos()); }

void SetListViewSortArrow(QHeaderView *AHeader, int AColumn, TSortOrder AOrder)
{
    if (!AHeader)
        return;
    if (AOrder == sortOrderNone || AColumn < 0) {
        // Clearing one column must not wipe another's arrow: with the arrow on column 2, a call
        // for column 3 with sortOrderNone changes nothing. A negative column clears whichever
        // arrow there is.
        if (AColumn < 0 || AHeader->sortIndicatorSection() == AColumn) {
            AHeader->setSortIndicatorShown(false);
            AHeader->setSortIndicator(-1, Qt::AscendingOrder);
        }
        return;
    }
    AHeader->setSortIndicatorShown(true);
    AHeader->setSortIndicator(AColumn, AOrder == sortOrderDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

namespace {

// Keeps a password edit's text hidden unless its reveal button is down,
// and keeps the text off the clipboard.
class TPasswordRevealGuard : public QObject
{
public:
    // Owned by the edit and destroyed with it. The reveal action must already be on the edit,
    // because the search for its button runs only here.
    TPasswordRevealGuard(TButtonedEdit *AEdit, QAction *AReveal, TVirtualImageList *AImages)
        : QObject(AEdit), FEdit(AEdit), FReveal(AReveal), FImages(AImages)
    {
        setObjectName(GuardName());
        AEdit->installEventFilter(this);
        // The standard context menu offers copy and cut, which would bypass the key filter.
        AEdit->setContextMenuPolicy(Qt::NoContextMenu);
        for (QToolButton *button : AEdit->findChildren<QToolButton *>())
            if (button->defaultAction() == AReveal)
                button->installEventFilter(this);
        Show(false);
    }

    bool Revealed() const { return FRevealed; }
    // This name alone identifies the guard, and Of casts without a check, so no other direct child
    // of the edit may carry it.
    static QString GuardName() { return QStringLiteral("PasswordRevealGuard"); }
    static TPasswordRevealGuard *Of(const QObject *AEdit)
    {
        // Found by name: the guard has no meta-object of its own.
        return AEdit ? static_cast<TPasswordRevealGuard *>(
                           AEdit->findChild<QObject *>(GuardName(), Qt::FindDirectChildrenOnly))
                     : nullptr;
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AWatched == FEdit) {
            // Hides the text even if the button's release never arrives, for example when the
            // focus moves away while it is held.
            if (AEvent->type() == QEvent::FocusOut || AEvent->type() == QEvent::Hide)
                Show(false);
            // ShortcutOverride comes before KeyPress; accepting it keeps a window shortcut on the
            // same keys from taking them, and the key press that follows is swallowed here too.
            if (AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::ShortcutOverride) {
                auto *key = static_cast<QKeyEvent *>(AEvent);
                if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)) {
                    key->accept();
                    return true;
                }
            }
            return false;
        }
        // The reveal button: shown while it is held down.
        if (AEvent->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton)
            Show(true);
        else if (AEvent->type() == QEvent::MouseButtonRelease || AEvent->type() == QEvent::Leave)
            Show(false);
        // The event goes on to the button, which keeps its normal pressed look.
        return false;
    }

private:
    void Show(bool ARevealed)
    {
        FRevealed = ARevealed;
        FEdit->setEchoMode(ARevealed ? QLineEdit::Normal : QLineEdit::Password);
        // Without an image list the echo mode still switches; only the icon stays as it is.
        if (FImages)
            FReveal->setIcon(FImages->GetIcon(ARevealed ? RevealPasswordOnImageIndex : RevealPasswordOffImageIndex));
    }

    TButtonedEdit *FEdit;
    QAction *FReveal;
    // The window's image list may go before the edit does: a window closed
    // with the focus in the edit sends it its focus-out from ~QWidget.
    QPointer<TVirtualImageList> FImages;
    bool FRevealed = false;
};

} // namespace

void SetupPasswordRevealEdit(TButtonedEdit *AEdit, TVirtualImageList *AImages)
{
    // A second call for the same edit does nothing, so it gets no second button, and the image
    // list of the first call stays in use.
    if (!AEdit || TPasswordRevealGuard::Of(AEdit))
        return;
    AEdit->setProperty("FForPassword", true);
    AEdit->setProperty("FRevealPasswordOffImageIndex", RevealPasswordOffImageIndex);
    AEdit->setProperty("FRevealPasswordOnImageIndex", RevealPasswordOnImageIndex);
    // Added before the guard is made, since the line edit creates the tool button for the action
    // here and the guard looks for that button.
    QAction *reveal = AEdit->addAction(QIcon(), QLineEdit::TrailingPosition);
    reveal->setObjectName(QStringLiteral("acRevealPassword"));
    new TPasswordRevealGuard(AEdit, reveal, AImages);
}

bool IsPasswordRevealed(const TButtonedEdit *AEdit)
{
    const TPasswordRevealGuard *guard = TPasswordRevealGuard::Of(AEdit);
    return guard && guard->Revealed();
}

QWidget *FindActionControl(QWidget *AActionBar, QAction *AAction)
{
    if (!AActionBar || !AAction)
        return nullptr;
    // A tool bar knows its widget for an action, including one that is not a tool button; the
    // search below serves panels and buttons nested deeper.
    if (auto *bar = qobject_cast<QToolBar *>(AActionBar))
        if (QWidget *control = bar->widgetForAction(AAction))
            return control;
    QWidget *found = nullptr;
    for (QToolButton *button : AActionBar->findChildren<QToolButton *>())
        if (button->defaultAction() == AAction)
            found = button;
    return found;
}

QWidget *FindToolScrollButton(QWidget *AContainer)
{
    if (!AContainer)
        return nullptr;
    QWidget *found = nullptr;
    for (QObject *child : AContainer->children()) {
        auto *button = qobject_cast<QToolButton *>(child);
        if (!button)
            continue;
        const QString name = button->objectName();
        // Qt's extension button class is private, so it is recognised by class name or object
        // name. Visibility is not tested, so a hidden button is returned as well.
        if (button->inherits("QToolBarExtension") || name == QLatin1String("qt_toolbar_ext_button") ||
            name == QLatin1String("ScrollLeftButton") || name == QLatin1String("ScrollRightButton"))
            found = button;
    }
    return found;
}

TShiftState ShiftStateOfModifiers(Qt::KeyboardModifiers AModifiers)
{
    // The bits add up: Shift and Ctrl together give ssShift | ssCtrl. Other modifiers are ignored.
    TShiftState state = 0;
    if (AModifiers & Qt::ShiftModifier)
        state |= ssShift;
    if (AModifiers & Qt::AltModifier)
        state |= ssAlt;
    if (AModifiers & Qt::ControlModifier)
        state |= ssCtrl;
    return state;
}

// Asks the system for the present state, not the one recorded with the last event handled.
TShiftState KeyboardShiftState() { return ShiftStateOfModifiers(QGuiApplication::queryKeyboardModifiers()); }
