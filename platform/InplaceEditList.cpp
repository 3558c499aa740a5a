/*
 * Offers a fixed set of strings for an in-place grid editor through one popup list widget that
 * lives as long as the editor. SetPickList stores the strings and shows or hides the button,
 * DropDown copies them into the list widget at each opening, and CloseUp hides it and, on
 * acceptance, passes the choice through the edit's text to the grid. Keys come in by two ways:
 * keyPressEvent for those the editor gets, eventFilter for those sent to the open list.
 */
#include "InplaceEditList.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>

namespace {

// A small downward triangle in the editor's text colour.
QIcon dropDownIcon(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({QPointF(4, 6), QPointF(12, 6), QPointF(8, 11)}));
    return QIcon(pixmap);
}

} // namespace

TInplaceEditList::TInplaceEditList(TCustomDBGrid *grid) : TInplaceEdit(grid)
{
    FDropButton = addAction(dropDownIcon(palette().color(QPalette::Text)), QLineEdit::TrailingPosition);
    FDropButton->setObjectName(QStringLiteral("acDropDown"));
    connect(FDropButton, &QAction::triggered, this, [this] {
        if (ListVisible())
            CloseUp(false);
        else
            DropDown();
    });
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("PickListBox"));
    // As a popup the list is a window of its own, not clipped to the editor's small rectangle. Qt
    // hides it on a click outside, without CloseUp, so the text stays as it was.
    FList->setWindowFlags(Qt::Popup);
    FList->setFocusPolicy(Qt::NoFocus);
    FList->setFocusProxy(this);
    FList->setMouseTracking(true);
    FList->installEventFilter(this);
    connect(FList, &QListWidget::itemClicked, this, [this] { CloseUp(true); });
    UpdateButton();
}

TInplaceEditList::~TInplaceEditList() = default;

void TInplaceEditList::SetPickList(const QStringList &items)
{
    // An open list still shows the old entries; closing it first keeps one of them from being
    // accepted after the change.
    if (ListVisible())
        CloseUp(false);
    FPickList = items;
    UpdateButton();
}

void TInplaceEditList::UpdateButton() { FDropButton->setVisible(!FPickList.isEmpty()); }

bool TInplaceEditList::ListVisible() const { return FList->isVisible(); }

void TInplaceEditList::DropDown()
{
    if (FPickList.isEmpty() || ListVisible())
        return;
    FList->clear();
    FList->addItems(FPickList);
    // The match is exact and case-sensitive. Text that is not an entry gives -1 and selects row 0,
    // so Enter then takes the first entry.
    const int current = int(FPickList.indexOf(text()));
    FList->setCurrentRow(current >= 0 ? current : 0);
    // Three entries of 20 pixels with a frame of 1 give 3 * 20 + 2 * 1 = 62 pixels; from eight
    // entries on the height stays the same and the list scrolls.
    const int rows = std::min<int>(int(FPickList.size()), 8);
    const int rowHeight = std::max(1, FList->sizeHintForRow(0));
    const int width = std::max(this->width(), FList->sizeHintForColumn(0) + 24);
    FList->resize(width, rows * rowHeight + 2 * FList->frameWidth());
    FList->move(mapToGlobal(QPoint(0, height())));
    FList->show();
    FList->scrollToItem(FList->currentItem());
}

void TInplaceEditList::CloseUp(bool accept)
{
    if (!ListVisible())
        return;
    const QListWidgetItem *chosen = FList->currentItem();
    FList->hide();
    if (!accept || !chosen)
        return;
    setText(chosen->text());
    // setText clears a line edit's modified flag, so it is set again before the grid is told to
    // take the text.
    setModified(true);
    Grid()->UpdateEditorData();
    selectAll();
}

void TInplaceEditList::keyPressEvent(QKeyEvent *event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (!FPickList.isEmpty() && (altDown || event->key() == Qt::Key_F4)) {
        DropDown();
        return;
    }
    TInplaceEdit::keyPressEvent(event);
}

void TInplaceEditList::hideEvent(QHideEvent *event)
{
    // The popup is a separate window and is hidden along with its editor, directly and not by
    // CloseUp, so no entry is accepted.
    FList->hide();
    TInplaceEdit::hideEvent(event);
}

bool TInplaceEditList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FList && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            CloseUp(true);
            return true;
        case Qt::Key_Escape:
        case Qt::Key_F4:
            CloseUp(false);
            return true;
        default:
            break;
        }
    }
    return TInplaceEdit::eventFilter(watched, event);
}
