/*
 * Draws a button inside the right edge of a line edit and, for a pick list, drives a popup list
 * beside it. The edit style decides what a press does: a pick list opens or closes on the press,
 * while an ellipsis runs its handler on the release. DropDown asks the host for entries, fills the
 * popup and shows it; CloseUp hides it and, when accepting, copies the selected entry into the
 * text before calling OnCloseUp. The popup is created by the first drop-down that has entries, and
 * its clicks and keys come back here through a connection and an event filter.
 */
#include "ZelmoraInplaceEditList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

TZelmoraInplaceEditList::TZelmoraInplaceEditList(QWidget *AParent) : QLineEdit(AParent)
{
    setFrame(false);
    setMouseTracking(true);
}

// The list is a top-level popup created without a parent, so Qt's parent ownership does not free
// it. FList is still null if nothing was ever dropped down, and deleting null does nothing.
TZelmoraInplaceEditList::~TZelmoraInplaceEditList() { delete FList; }

void TZelmoraInplaceEditList::SetEditStyle(TEditStyle AValue)
{
    FEditStyle = AValue;
    UpdateMargins();
    update();
}

QRect TZelmoraInplaceEditList::ButtonRect() const
{
    if (FEditStyle == esSimple)
        return QRect();
    // Taking the smaller side keeps the button inside a very narrow editor: 100 by 18 gives an 18
    // by 18 button at x = 82, while 10 by 18 gives a button 10 wide at x = 0.
    const int side = std::min(height(), width());
    return QRect(width() - side, 0, side, height());
}

void TZelmoraInplaceEditList::UpdateMargins()
{
    // The text ends where the button starts.
    setTextMargins(0, 0, ButtonRect().width(), 0);
}

void TZelmoraInplaceEditList::resizeEvent(QResizeEvent *AEvent)
{
    QLineEdit::resizeEvent(AEvent);
    UpdateMargins();
}

void TZelmoraInplaceEditList::paintEvent(QPaintEvent *AEvent)
{
    QLineEdit::paintEvent(AEvent);
    const QRect button = ButtonRect();
    if (button.isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(button, palette().color(QPalette::Base));
    const int ppi = screen() ? int(screen()->logicalDotsPerInch()) : 96;
    PaintInplaceEditButton(painter, button, FEditStyle, DarkTheme, FPressed, FMouseInControl, QImage(), ppi, this);
}

void TZelmoraInplaceEditList::mousePressEvent(QMouseEvent *AEvent)
{
    // A press on the button is kept from QLineEdit, so it neither moves the caret nor starts a
    // text selection.
    if (AEvent->button() == Qt::LeftButton && ButtonRect().contains(AEvent->position().toPoint())) {
        FPressed = true;
        update();
        if (FEditStyle == esPickList) {
            if (ListVisible())
                CloseUp(false);
            else
                DropDown();
        }
        AEvent->accept();
        return;
    }
    QLineEdit::mousePressEvent(AEvent);
}

void TZelmoraInplaceEditList::mouseReleaseEvent(QMouseEvent *AEvent)
{
    // The release belongs to the button once the press did, wherever the mouse is now. The
    // ellipsis handler needs the release to be on the button too, so dragging off it cancels the
    // click.
    if (FPressed) {
        FPressed = false;
        update();
        if (FEditStyle == esEllipsis && ButtonRect().contains(AEvent->position().toPoint()) && OnEditButtonClick)
            OnEditButtonClick();
        AEvent->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(AEvent);
}

void TZelmoraInplaceEditList::enterEvent(QEnterEvent *AEvent)
{
    FMouseInControl = true;
    update();
    QLineEdit::enterEvent(AEvent);
}

void TZelmoraInplaceEditList::leaveEvent(QEvent *AEvent)
{
    FMouseInControl = false;
    update();
    QLineEdit::leaveEvent(AEvent);
}

void TZelmoraInplaceEditList::keyPressEvent(QKeyEvent *AEvent)
{
    // F4 with Alt is left out, because Alt+F4 commonly closes the window.
    const bool dropKey = (AEvent->key() == Qt::Key_Down && (AEvent->modifiers() & Qt::AltModifier)) ||
                         (AEvent->key() == Qt::Key_F4 && !(AEvent->modifiers() & Qt::AltModifier));
    if (FEditStyle == esPickList && dropKey) {
        ListVisible() ? CloseUp(false) : DropDown();
        AEvent->accept();
        return;
    }
    QLineEdit::keyPressEvent(AEvent);
}

bool TZelmoraInplaceEditList::ListVisible() const { return FList && FList->isVisible(); }

void TZelmoraInplaceEditList::DropDown()
{
    const QStringList items = OnGetPickListItems ? OnGetPickListItems() : QStringList();
    if (items.isEmpty())
        return;
    if (!FList) {
        FList = new QListWidget;
        FList->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        FList->setFocusPolicy(Qt::NoFocus);
        FList->installEventFilter(this);
        connect(FList, &QListWidget::itemClicked, this, [this] { CloseUp(true); });
    }
    FList->clear();
    FList->addItems(items);
    const QList<QListWidgetItem *> current = FList->findItems(text(), Qt::MatchExactly);
    // Falling back to the first entry gives Enter something to take when the text matches none of
    // the entries.
    FList->setCurrentItem(current.isEmpty() ? FList->item(0) : current.first());
    // With DropDownRows at 8, 3 entries give 3 rows and 20 entries give 8, the rest being reached
    // by scrolling.
    const int rows = std::max(1, std::min(DropDownRows, int(items.size())));
    const int rowHeight = std::max(1, FList->sizeHintForRow(0));
    FList->resize(width(), rows * rowHeight + 2 * FList->frameWidth());
    QPoint at = mapToGlobal(QPoint(0, height()));
    // Above the cell when the screen ends below it.
    if (const QScreen *shown = screen(); shown && at.y() + FList->height() > shown->availableGeometry().bottom())
        at.setY(mapToGlobal(QPoint(0, 0)).y() - FList->height());
    FList->move(at);
    FList->show();
}

void TZelmoraInplaceEditList::CloseUp(bool AAccept)
{
    // A call on a closed list ends here, so OnCloseUp cannot run twice for one choice.
    if (!ListVisible())
        return;
    FList->hide();
    if (AAccept && FList->currentItem()) {
        setText(FList->currentItem()->text());
        if (OnCloseUp)
            OnCloseUp();
    }
}

bool TZelmoraInplaceEditList::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The list is a popup: its keys are the editor's.
    if (AWatched == FList && AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // Keys handled here return true and do not reach the list. Others, such as Up and Down
        // without Alt, go on to it and move its selection.
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: CloseUp(true); return true;
        case Qt::Key_Escape: CloseUp(false); return true;
        case Qt::Key_F4: CloseUp(false); return true;
        case Qt::Key_Up:
            if (key->modifiers() & Qt::AltModifier) {
                CloseUp(false);
                return true;
            }
            break;
        default: break;
        }
    }
    return QLineEdit::eventFilter(AWatched, AEvent);
}
