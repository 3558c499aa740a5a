/*
 * Shows the items of a layout kept by the wyse library as rows that can be selected, moved,
 * grouped, deleted and dragged. An edit goes to the library as a call on the layout, and
 * ReloadRows later builds the rows anew, so row and node pointers must not be carried across an
 * edit; the indexes to select again are left in FRowIndexesToMaintain instead. Mouse events on a
 * label climb to its row and on to the list, which runs the dragging itself. While a popup is
 * open, reloads wait until it has finished. The frame at the end holds one list and passes calls
 * on to it.
 */
#include "QBNestedList.h"

#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "QBPopupForm.h"
#include "QBPopupFrame.h"
#include "ThemeColors.h"
#include "libwyseDLL.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Windows virtual-key codes, the numbers HandleKeyDown works with. Qt's own key numbers cannot be
// passed on as they are: Qt::Key_Home is 0x01000010 and does not fit in a quint16.
constexpr quint16 VkHome = 0x24, VkUp = 0x26, VkDown = 0x28, VkEnd = 0x23, VkDelete = 0x2E, VkA = 0x41;

quint16 virtualKey(int key)
{
    switch (key) {
    case Qt::Key_Home:
        return VkHome;
    case Qt::Key_End:
        return VkEnd;
    case Qt::Key_Up:
        return VkUp;
    case Qt::Key_Down:
        return VkDown;
    case Qt::Key_Delete:
        return VkDelete;
    case Qt::Key_A:
        return VkA;
    default:
        // Zero stands for a key the list has no use for; keyPressEvent then leaves the event to
        // the base class.
        return 0;
    }
}

TShiftState shiftOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    return shift;
}

// The row a row control belongs to, however deep it sits in the row.
TQBNestedListRow *owningRow(QWidget *Control)
{
    // The search starts at the parent, so a control is never taken for its own row. It ends with
    // null when the control is null or sits in no row.
    for (QWidget *w = Control ? Control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *row = dynamic_cast<TQBNestedListRow *>(w))
            return row;
    return nullptr;
}

} // namespace

// ---- Data node ------------------------------------------------------------------------------------------------

void TQBNestedListDataNode::FetchProperties()
{
    // The zeroed record is what remains when there is no handle or the library is not usable: no
    // component, indent level 0 and no add buttons.
    TQBLayoutItemInfo info{};
    if (FLayoutItemHandle && LibwyseUsable())
        wyse::qb_getLayoutItemInfo(FLayoutItemHandle, &info);
    FComponentHandle = info.component;
    FIndentLevel = info.indentLevel;
    FShowAddButtons = info.showAddButtons != 0;
    FPartnerComponentHandle = nullptr;
    // An item may point to a partner item, as a closing bracket does to its opening one. The
    // partner's component is kept because FindRowIndex needs it to tell such rows apart.
    if (info.partnerItem) {
        TQBLayoutItemInfo partner{};
        wyse::qb_getLayoutItemInfo(info.partnerItem, &partner);
        FPartnerComponentHandle = partner.component;
    }
}

// ---- Row label ------------------------------------------------------------------------------------------------

TQBRowLabel::TQBRowLabel(QWidget *ARow, bool AClickable, bool AUnderlineOnHover)
    : TNestedListHighDPILabel(ARow), FUnderlineOnHover(AUnderlineOnHover)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    if (AClickable)
        setCursor(Qt::PointingHandCursor);
    hide();
}

void TQBRowLabel::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms the click that mouseReleaseEvent completes. The press is also handed
    // to the row, since the label lies over it and the row would not treat it as its own.
    FPressed = event->button() == Qt::LeftButton;
    if (auto *row = owningRow(this))
        row->RowChildMouseDown(event);
}

void TQBRowLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (auto *row = owningRow(this))
        row->RowChildMouseMove(event);
}

void TQBRowLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release that drops a dragged row is not a click on the label.
    if (auto *row = owningRow(this); row && row->RowChildMouseRelease(event)) {
        FPressed = false;
        return;
    }
    // A click needs the left press and the left release on this label, so pressing here and
    // letting go outside its rectangle does nothing.
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // The flag is reset before the handler runs, so that no member of the label is touched after
    // it.
    FPressed = false;
    if (click && OnClick)
        OnClick(this);
}

void TQBRowLabel::enterEvent(QEnterEvent *event)
{
    TNestedListHighDPILabel::enterEvent(event);
    if (FUnderlineOnHover) {
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
    }
}

void TQBRowLabel::leaveEvent(QEvent *event)
{
    TNestedListHighDPILabel::leaveEvent(event);
    if (FUnderlineOnHover) {
        QFont f = font();
        f.setUnderline(false);
        setFont(f);
    }
}

// ---- Row ------------------------------------------------------------------------------------------------------

TQBNestedListRow::TQBNestedListRow(QWidget *AOwner) : TNestedListRow(AOwner) {}

// Sizes are written for 96 dpi and scaled to the widget's own resolution: at 144 dpi, 18 becomes
// 27.
int TQBNestedListRow::Scale(int AValue) const { return qRound(AValue * logicalDpiX() / 96.0); }

void TQBNestedListRow::UpdateUIControls()
{
    UpdateTexts();
    UpdateButtons();
    UpdateLayout();
}

// The three parts are scaled and rounded one by one, which can differ from scaling their sum. At
// 120 dpi they give 23 + 3 + 3 = 29, while 22 scaled at once would give 28.
void TQBNestedListRow::UpdateLayout() { resize(width(), Scale(18) + Scale(2) + Scale(2)); }

void TQBNestedListRow::RowChildMouseDown(QMouseEvent *event) { NotifyNestedListRowMouseDown(event, false); }

void TQBNestedListRow::RowChildMouseMove(QMouseEvent *event)
{
    // Moves without the left button held are of no interest, since they cannot belong to a drag.
    if (auto *list = dynamic_cast<TQBNestedList *>(NestedList()); list && (event->buttons() & Qt::LeftButton))
        list->DragMouseMove(event->globalPosition().toPoint());
}

bool TQBNestedListRow::RowChildMouseRelease(QMouseEvent *event)
{
    auto *list = dynamic_cast<TQBNestedList *>(NestedList());
    // True means that the release ended a drag, and callers must then not treat it as a click.
    return list && event->button() == Qt::LeftButton && list->DragMouseRelease(event->globalPosition().toPoint());
}

void TQBNestedListRow::mouseMoveEvent(QMouseEvent *event) { RowChildMouseMove(event); }

void TQBNestedListRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class sees the release only when it did not end a drag, so dropping a row is not
    // also handled as an ordinary release on it.
    if (!RowChildMouseRelease(event))
        TNestedListRow::mouseReleaseEvent(event);
}

void TQBNestedListRow::SetDragOverPosition(TDragOverPosition AValue)
{
    // This is called again for each mouse move during a drag; without the test each of them would
    // repaint the row.
    if (FDragOverPosition == AValue)
        return;
    FDragOverPosition = AValue;
    update();
}

void TQBNestedListRow::paintEvent(QPaintEvent *event)
{
    TNestedListRow::paintEvent(event);
    if (FDragOverPosition == dopNone)
        return;
    // The line shows where the dragged row would land.
    QPainter painter(this);
    painter.setPen(QColor(0xA9, 0xA9, 0xA9));
    // The lower line is drawn at height() - 1, the last pixel line inside the row.
    const int y = FDragOverPosition == dopUpper ? 0 : height() - 1;
    painter.drawLine(0, y, width(), y);
}

int TQBNestedListRow::ContentWidth() const
{
    int right = 0;
    // The result is the right edge of the label reaching furthest, or 0 without one. isHidden is
    // asked rather than isVisible, so labels already count while the row itself is not yet on
    // screen.
    for (QObject *child : children())
        if (auto *label = qobject_cast<QLabel *>(child);
            label && !label->isHidden() && label->objectName() != QLatin1String("DeleteImage"))
            right = std::max(right, label->x() + label->width());
    return right;
}

TQBRowLabel *TQBNestedListRow::CreateRowLabel(bool Clickable, bool UnderlineOnHover)
{
    return new TQBRowLabel(this, Clickable, UnderlineOnHover);
}

TQBRowLabel *TQBNestedListRow::CreateRowImage() { return new TQBRowLabel(this, true, false); }

void TQBNestedListRow::SetLabelFontColor(QWidget *Label, quint32 Color)
{
    if (!Label)
        return;
    // This one dark grey is swapped for a light one in the dark theme; other colours are used as
    // given. Its three bytes are equal, so the byte order does not matter for the comparison.
    if (Color == 0x424242 && NestedList() && NestedList()->DarkTheme())
        Color = 0xF0F0F0;
    // The colour is blue-green-red.
    QPalette p = Label->palette();
    // The lowest byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue.
    p.setColor(QPalette::WindowText, QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF));
    Label->setPalette(p);
}

int TQBNestedListRow::ObtainContentLeft() const
{
    const int indent = QBDataNode() ? QBDataNode()->IndentLevel() : 0;
    // A row without a data node counts as level 0. At 96 dpi, level 2 starts its content at 20 * 2
    // + 12 = 52.
    return Scale(20) * indent + Scale(12);
}

// X is the running left edge of the row's content: each placed label moves it on by its own width
// and a gap. A hidden label, or a widget that is no label, leaves X as it was, so no hole appears.
void TQBNestedListRow::PlaceLabel(QWidget *Label, int &X)
{
    auto *label = qobject_cast<QLabel *>(Label);
    if (!label || label->isHidden())
        return;
    QString caption = label->text();
    caption.replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    // One pass may leave pairs behind, hence the loop: four spaces become two, and then one.
    while (caption.contains(QStringLiteral("  ")))
        caption.replace(QStringLiteral("  "), QStringLiteral(" "));
    caption = caption.trimmed();
    // The cleaned caption replaces the label's text for good, so text() no longer returns the line
    // breaks and tabs it was given.
    label->setText(caption);
    // The width is measured on a limited number of leading characters, 2048 at 96 dpi, which
    // bounds the width of a very long caption. A caption 100 pixels wide there gets a label of
    // 102, and the next one starts 107 further on.
    const int w = QFontMetrics(label->font()).horizontalAdvance(caption.left(Scale(2048))) + Scale(2);
    label->setGeometry(X, 0, w, height());
    X += w + Scale(5);
}

void TQBNestedListRow::PlaceImage(QWidget *Image, int &X)
{
    if (!Image || Image->isHidden())
        return;
    // The image must take its final size first, because the centring and the step of X below both
    // use it.
    Image->adjustSize();
    Image->move(X, (height() - Image->height()) / 2);
    X += Image->width() + Scale(7);
}

// ---- Overlay and delete panels -------------------------------------------------------------------------------

TQBNestedListRowOverlayPanel::TQBNestedListRowOverlayPanel(TNestedListRow *ARow)
    : QWidget(ARow), FNestedListRow(ARow)
{
    hide();
}

void TQBNestedListRowOverlayPanel::paintEvent(QPaintEvent *)
{
    // A selected row's highlight, active or not, shows through the panel, so
    // the panel always matches the row; an unselected row gets its own colour.
    if (!FNestedListRow || FNestedListRow->Selected())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(FNestedListRow->BackgroundColor()));
}

TQBNestedListRowDeletePanel::TQBNestedListRowDeletePanel(TNestedListRow *ARow) : TQBNestedListRowOverlayPanel(ARow)
{
    setObjectName(QStringLiteral("DeletePanel"));
    resize(0, 0);
    FDeleteImage = new TQBRowLabel(this, true, false);
    FDeleteImage->setObjectName(QStringLiteral("DeleteImage"));
    FDeleteImage->setToolTip(Localization::rsQBRemove);
    // A TQBRowLabel hides itself in its constructor, so the image is shown explicitly. It still
    // appears only together with the panel, which starts hidden too.
    FDeleteImage->show();
    // The panel watches the image's events to switch its picture, without the label having to know
    // about pictures.
    FDeleteImage->installEventFilter(this);
}

void TQBNestedListRowDeletePanel::SetOnDeleteClick(std::function<void(QObject *)> AEvent)
{
    // The event is wrapped so that the handler receives the panel as its sender and not the image
    // inside it. An empty function may be set; a click then does nothing.
    FDeleteImage->OnClick = [this, event = std::move(AEvent)](QObject *) {
        if (event)
            event(this);
    };
}

void TQBNestedListRowDeletePanel::ShowImage(int AIndex)
{
    // A newly loaded picture may change the size of the image, so the panel is laid out again
    // afterwards.
    TImageLoadFunctions::LoadImageFromImageList(il16x16, this, FDeleteImage, AIndex, false);
    Relayout();
}

// 711 is the picture at rest, the same one eventFilter loads when the pointer leaves the image.
void TQBNestedListRowDeletePanel::RefreshPanel() { ShowImage(711); }

bool TQBNestedListRowDeletePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FDeleteImage) {
        switch (event->type()) {
        case QEvent::Enter:
            ShowImage(715);
            break;
        case QEvent::Leave:
            ShowImage(711);
            break;
        case QEvent::MouseButtonPress:
            ShowImage(713);
            break;
        default:
            break;
        }
    }
    // The event is passed on even after a picture change, because the image label needs the press
    // itself to recognise a click.
    return TQBNestedListRowOverlayPanel::eventFilter(watched, event);
}

void TQBNestedListRowDeletePanel::resizeEvent(QResizeEvent *event)
{
    TQBNestedListRowOverlayPanel::resizeEvent(event);
    Relayout();
}

void TQBNestedListRowDeletePanel::Relayout()
{
    // The resize below can lead back here through resizeEvent; the flag ends that second call at
    // once.
    if (FInLayout)
        return;
    FInLayout = true;
    FDeleteImage->adjustSize();
    const QSize image = FDeleteImage->size();
    const int minMargin = qRound(4 * logicalDpiX() / 96.0);
    // The image is centred, with at least 4 scaled pixels on either side. At 96 dpi with a 16
    // pixel image, a panel 40 wide gets margins of 12 and stays 40, while one of width 0 gets
    // margins of 4 and grows to 24.
    const int h = std::max(qRound((width() - image.width()) / 2.0), minMargin);
    const int v = std::max(qRound((height() - image.height()) / 2.0), 0);
    resize(image.width() + 2 * h, image.height() + 2 * v);
    FDeleteImage->move(h, v);
    FInLayout = false;
}

// ---- List -----------------------------------------------------------------------------------------------------

TQBNestedList::TQBNestedList(QWidget *AOwner, void *QBEngineHandle)
    : TNestedList(AOwner), FQBEngineHandle(QBEngineHandle)
{
    // The layout belongs to this list and is freed in the destructor; the engine handle is merely
    // stored and is not freed here.
    if (LibwyseUsable())
        FQBComponentsListLayoutHandle = wyse::qb_createComponentsListLayout(QBEngineHandle);
    FDragScrollTimer = new QTimer(this);
    // While the pointer rests near an edge during a drag, this makes five scroll steps a second.
    FDragScrollTimer->setInterval(200);
    connect(FDragScrollTimer, &QTimer::timeout, this, [this] { DragScrollTimerTick(); });
}

TQBNestedList::~TQBNestedList()
{
    // An open popup goes first, so that it does not outlive the layout its list works on.
    if (FQBPopup)
        delete FQBPopup.data();
    if (LibwyseUsable()) {
        wyse::qb_freeInvalidReasonMap(FComponentInvalidReasonMap);
        wyse::qb_freeComponentsListLayout(FQBComponentsListLayoutHandle);
    }
}

TQBPopupForm *TQBNestedList::Popup() const { return static_cast<TQBPopupForm *>(FQBPopup.data()); }

TNestedListDataNode *TQBNestedList::CreateRootNode() { return new TNestedListDataNode; }

void TQBNestedList::DrawExtraRows()
{
    if (!DarkTheme())
        return;
    for (TNestedListRow *row : DisplayRows())
        row->SetBackgroundColor(BackgroundColor());
}

// No source is accepted here, and RowDragOver, RowDragDrop and both content panel methods ask this
// method. A derived list has to answer otherwise before a row can be dropped.
bool TQBNestedList::AcceptsDragSource(QObject *) const { return false; }

void TQBNestedList::RowMouseDown(TNestedListRow *Row, TMouseButton Button, TShiftState Shift)
{
    TNestedList::RowMouseDown(Row, Button, Shift);
    auto *row = dynamic_cast<TQBNestedListRow *>(Row);
    if (Button == mbLeft && FAllowMoveRow && row && row->AllowDrag()) {
        // The drag starts once the pointer has moved far enough.
        FDragSource = row;
        // The start is kept in screen coordinates, because DragMouseMove compares it with global
        // positions whichever row or label the moves arrive through.
        FDragStart = QCursor::pos();
        FDragging = false;
    }
}

bool TQBNestedList::RowDragOver(TQBNestedListRow *Target, QObject *Source, int Y, bool Leaving)
{
    if (!Target)
        return false;
    const bool accept = FAllowDrop && Target->AllowDrop() && AcceptsDragSource(Source);
    if (dynamic_cast<TQBNestedListRow *>(Source)) {
        // The half of the row under the pointer decides the side: in a row 22 high, Y = 11 marks
        // the upper edge and Y = 12 the lower one. Leaving or refusing removes the mark.
        if (accept && !Leaving)
            Target->SetDragOverPosition(Y > Target->height() / 2 ? dopLower : dopUpper);
        else
            Target->SetDragOverPosition(dopNone);
    }
    return accept;
}

void TQBNestedList::RowDragDrop(TQBNestedListRow *Target, QObject *Source, int Y)
{
    auto *source = dynamic_cast<TQBNestedListRow *>(Source);
    if (!Target || !FAllowDrop || !Target->AllowDrop() || !AcceptsDragSource(Source) || !source || source == Target)
        return;
    // The position is a gap between rows, not a row: the upper half of row 3 means 3 and its lower
    // half 4, which may lie just behind the last row.
    const int position = Target->RowIndex() + (Y > Target->height() / 2 ? 1 : 0);
    if (position != source->RowIndex())
        MaintainMovedRow([&] { return MoveRow(source->RowIndex(), position); });
}

void TQBNestedList::RowEndDrag()
{
    FDragScrollTimer->stop();
    // This must come before FDragSource is cleared. RowDragOver takes the mark off the row only
    // when its source is a row, so with a null source the line would stay.
    SetDragOverRow(nullptr);
    FDragSource = nullptr;
    FDragging = false;
}

bool TQBNestedList::ContentPanelDragOver(QObject *Source, const QPoint &ListPoint)
{
    CheckAutoScroll(ListPoint);
    return FAllowDrop && AcceptsDragSource(Source);
}

void TQBNestedList::ContentPanelDragDrop(QObject *Source, int Y)
{
    auto *source = dynamic_cast<TQBNestedListRow *>(Source);
    // Y is measured in the content panel. Below 10 the row goes to the top, above 10 behind the
    // last row, and exactly 10 moves nothing.
    if (!source || !FAllowDrop || !AcceptsDragSource(Source) || Y == 10)
        return;
    const int position = Y < 10 ? 0 : int(DisplayRows().size());
    MaintainMovedRow([&] { return MoveRow(source->RowIndex(), position); });
}

void TQBNestedList::SetDragOverRow(TQBNestedListRow *Row)
{
    if (FDragOverRow == Row)
        return;
    // The old row is told that the drag leaves it, which removes its line. The new row gets its
    // line from the RowDragOver call that follows in DragMouseMove.
    if (FDragOverRow)
        RowDragOver(FDragOverRow, FDragSource, 0, true);
    FDragOverRow = Row;
}

void TQBNestedList::DragMouseMove(const QPoint &GlobalPos)
{
    if (!FDragSource)
        return;
    // Until the pointer has gone the system's drag distance, the press may still be a click. Once
    // FDragging is set the distance is not asked again, so moving back to the start does not
    // cancel the drag.
    if (!FDragging) {
        if ((GlobalPos - FDragStart).manhattanLength() < QApplication::startDragDistance())
            return;
        FDragging = true;
    }
    // Two coordinate systems are in use: rows are looked up in the content panel, which scrolls,
    // while automatic scrolling is judged against the list's own edges.
    const QPoint panelPoint = ContentPanel()->mapFromGlobal(GlobalPos);
    auto *target = dynamic_cast<TQBNestedListRow *>(FindRowAtPoint(panelPoint));
    SetDragOverRow(target);
    bool accept;
    if (target) {
        accept = RowDragOver(target, FDragSource, target->mapFromGlobal(GlobalPos).y(), false);
        // Over empty space ContentPanelDragOver makes this check itself, so it is needed here just
        // for the case of a row.
        CheckAutoScroll(mapFromGlobal(GlobalPos));
    } else {
        accept = ContentPanelDragOver(FDragSource, mapFromGlobal(GlobalPos));
    }
    // The cursor tells whether a drop would be taken here; DragMouseRelease takes it off again.
    FDragSource->setCursor(accept ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

bool TQBNestedList::DragMouseRelease(const QPoint &GlobalPos)
{
    if (!FDragSource)
        return false;
    // Both values are read before RowEndDrag clears FDragging and FDragSource.
    const bool dragged = FDragging;
    const int sourceIndex = FDragSource->RowIndex();
    FDragSource->unsetCursor();
    RowEndDrag();
    if (!dragged)
        return false;
    const QPoint panelPoint = ContentPanel()->mapFromGlobal(GlobalPos);
    // A release outside cancels the move but still returns true, since a drag did end. The list is
    // tested as well as the panel, because parts of the panel can be scrolled out of view.
    if (!ContentPanel()->rect().contains(panelPoint) || !rect().contains(mapFromGlobal(GlobalPos)))
        return true;
    // The drop runs once the pointer's event is over, by row positions: the
    // rows may be rebuilt in between.
    auto *target = dynamic_cast<TQBNestedListRow *>(FindRowAtPoint(panelPoint));
    // -1 stands for a drop on the empty space of the panel; y is then measured in the panel
    // instead of in a row.
    const int targetIndex = target ? target->RowIndex() : -1;
    const int y = target ? target->mapFromGlobal(GlobalPos).y() : panelPoint.y();
    // The list is the timer's context object, so the drop does not run if the list is destroyed
    // before then.
    QTimer::singleShot(0, this, [this, sourceIndex, targetIndex, y] {
        const auto rowAt = [this](int Index) {
            return Index >= 0 && Index < DisplayRows().size() ? dynamic_cast<TQBNestedListRow *>(DisplayRows()[Index])
                                                             : nullptr;
        };
        TQBNestedListRow *source = rowAt(sourceIndex);
        if (!source)
            return;
        // A target that existed at the release but has no row any more is neither of the two
        // cases, and nothing is moved.
        if (targetIndex < 0)
            ContentPanelDragDrop(source, y);
        else if (TQBNestedListRow *row = rowAt(targetIndex))
            RowDragDrop(row, source, y);
    });
    return true;
}

void TQBNestedList::ScrollDirections(const QPoint &ListPoint, int &Vertical, int &Horizontal) const
{
    // Both results are -1, 0 or 1. A direction is given when the pointer is less than 6 pixels
    // from that edge or beyond it, the scroll bar is visible and it has not reached its end.
    Vertical = 0;
    Horizontal = 0;
    const QScrollBar *v = verticalScrollBar();
    if (v->isVisible()) {
        if (ListPoint.y() < 6 && v->value() != v->minimum())
            Vertical = -1;
        else if (ListPoint.y() > height() - 6 && v->value() != v->maximum())
            Vertical = 1;
    }
    const QScrollBar *h = horizontalScrollBar();
    if (h->isVisible()) {
        if (ListPoint.x() < 6 && h->value() != h->minimum())
            Horizontal = -1;
        else if (ListPoint.x() > width() - 6 && h->value() != h->maximum())
            Horizontal = 1;
    }
}

void TQBNestedList::CheckAutoScroll(const QPoint &ListPoint)
{
    int vertical, horizontal;
    ScrollDirections(ListPoint, vertical, horizontal);
    // Starting a running timer begins its interval anew, so each move within the edge zone puts
    // the next step off by the full 200 milliseconds.
    if (vertical || horizontal)
        FDragScrollTimer->start();
    else
        FDragScrollTimer->stop();
}

void TQBNestedList::DragScrollTimerTick()
{
    // The direction is worked out from the current pointer at each tick, so scrolling goes on
    // without mouse moves and the ticks do nothing once the end is reached.
    int vertical, horizontal;
    ScrollDirections(mapFromGlobal(QCursor::pos()), vertical, horizontal);
    if (vertical)
        verticalScrollBar()->triggerAction(vertical < 0 ? QAbstractSlider::SliderSingleStepSub
                                                        : QAbstractSlider::SliderSingleStepAdd);
    if (horizontal)
        horizontalScrollBar()->triggerAction(horizontal < 0 ? QAbstractSlider::SliderSingleStepSub
                                                            : QAbstractSlider::SliderSingleStepAdd);
}

void TQBNestedList::ScrollByWheel(int Delta)
{
    if (Delta == 0)
        return;
    // Only the sign of Delta counts, not its size: with the system set to 3 lines, a Delta of 120
    // makes three single steps up and -120 three down.
    const int lines = QApplication::wheelScrollLines();
    for (int i = 0; i < lines; ++i)
        verticalScrollBar()->triggerAction(Delta > 0 ? QAbstractSlider::SliderSingleStepSub
                                                     : QAbstractSlider::SliderSingleStepAdd);
}

void TQBNestedList::wheelEvent(QWheelEvent *event)
{
    ScrollByWheel(event->angleDelta().y());
    event->accept();
}

void TQBNestedList::SetState(TQBNestedListState NewState)
{
    // OnStateChange therefore reports real changes, however often RefreshState comes to the same
    // result.
    if (FState == NewState)
        return;
    FState = NewState;
    if (OnStateChange)
        OnStateChange(NewState);
}

void TQBNestedList::ReloadForModification(void *Sender, bool Invalidate)
{
    // The list passes itself to the library as the sender of its own edits. Its layout is already
    // up to date after those; a change from elsewhere needs the layout bound again.
    if (Sender != this)
        BindLayout();
    if (IsShowingPopup()) {
        // The rows stay as they are under an open popup. However many changes arrive meanwhile,
        // the flag leads to one reload when the popup finishes.
        FReloadPending = true;
        return;
    }
    if (Invalidate)
        RefreshInvalidReasonMap();
    ReloadRows();
    RefreshState();
}

void TQBNestedList::AppendRow(TQBNestedListRow *Row, TNestedListDataNode *DataNode)
{
    // The list is set before the data node, because row methods such as SetLabelFontColor ask it
    // for the theme.
    Row->SetNestedList(this);
    Row->SetBackgroundColor(BackgroundColor());
    Row->SetDataNode(DataNode);
    FDisplayRows.append(Row);
}

QList<int> TQBNestedList::SortedSelection() const
{
    // Callers rely on the ascending order: first() is the topmost selected row and last() the
    // lowest.
    QList<int> selection = SelectedRowIndexes();
    std::sort(selection.begin(), selection.end());
    return selection;
}

void TQBNestedList::DeleteRowAtIndex(int Index)
{
    if (Index < 0 || Index >= DisplayRows().size())
        return;
    // The cast is unchecked, so a list using this method must give its rows nodes of type
    // TQBNestedListDataNode.
    auto *node = static_cast<TQBNestedListDataNode *>(DisplayRows()[Index]->DataNode());
    wyse::qb_removeLayoutItem(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this,
                              node->LayoutItemHandle());
}

void TQBNestedList::DeleteRowsAtIndexes(const QList<int> &Indexes)
{
    if (Indexes.isEmpty())
        return;
    // The items are gathered before any is removed, so the indexes cannot shift in between. The
    // vector is freed here after the call; indexes out of range are left out.
    void *items = wyse::qb_createComponentVector();
    for (int index : Indexes)
        if (index >= 0 && index < DisplayRows().size())
            wyse::qb_appendComponentVector(
                items, static_cast<TQBNestedListDataNode *>(DisplayRows()[index]->DataNode())->LayoutItemHandle());
    wyse::qb_removeLayoutItems(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this, items);
    wyse::qb_freeComponentVector(items);
}

int TQBNestedList::FindRowIndex(void *Component, void *PartnerComponent) const
{
    // The search goes through the layout and not the displayed rows, so it finds the new place
    // even before the rows are rebuilt.
    const qint32 count = wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle);
    for (qint32 i = 0; i < count; ++i) {
        TQBLayoutItemInfo info{};
        wyse::qb_getLayoutItemInfo(wyse::qb_getLayoutItem(FQBComponentsListLayoutHandle, i), &info);
        void *partner = nullptr;
        if (info.partnerItem) {
            TQBLayoutItemInfo partnerInfo{};
            wyse::qb_getLayoutItemInfo(info.partnerItem, &partnerInfo);
            partner = partnerInfo.component;
        }
        // Both must match: a closing bracket has no component of its own, so comparing components
        // alone would confuse it with other brackets.
        if (info.component == Component && partner == PartnerComponent)
            return i;
    }
    return -1;
}

int TQBNestedList::MoveRow(int FromIndex, int ToIndex)
{
    const qint32 count = wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle);
    // ToIndex may equal the count, meaning the place behind the last item: with 5 items, 0 to 5
    // are accepted. MoveRowBy checks FromIndex against the displayed rows.
    if (FromIndex == ToIndex || FromIndex > count || ToIndex < 0 || ToIndex > count)
        return -1;
    return MoveRowBy(FromIndex, [this, ToIndex](void *item) {
        wyse::qb_moveLayoutItem(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this, item,
                                ToIndex);
    });
}

int TQBNestedList::MoveRowUp(int Index)
{
    if (Index >= wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle))
        return -1;
    return MoveRowBy(Index, [this](void *item) {
        wyse::qb_moveLayoutItemUp(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this, item);
    });
}

int TQBNestedList::MoveRowDown(int Index)
{
    if (Index >= wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle))
        return -1;
    return MoveRowBy(Index, [this](void *item) {
        wyse::qb_moveLayoutItemDown(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this, item);
    });
}

// All three moves end here. The result is the row's new index, looked up after the move rather
// than calculated, or -1 when nothing was moved or the row is not found.
int TQBNestedList::MoveRowBy(int Index, const std::function<void(void *LayoutItem)> &Move)
{
    if (!FAllowMoveRow || Index < 0 || Index >= DisplayRows().size())
        return -1;
    // The rows are rebuilt during the move: what identifies the row is read first.
    auto *node = static_cast<TQBNestedListDataNode *>(DisplayRows()[Index]->DataNode());
    void *component = node->ComponentHandle();
    void *partner = node->PartnerComponentHandle();
    Move(node->LayoutItemHandle());
    // The node may be gone by now, so this uses the two handles saved above.
    return FindRowIndex(component, partner);
}

void TQBNestedList::DeleteSelectedRows()
{
    const QList<int> selection = SortedSelection();
    if (selection.isEmpty())
        return;
    // The index is set before the deletion, which can already rebuild the rows. Deleting rows 2
    // and 3 of six selects index 2 afterwards, the former row 4; if no row is left at that index,
    // nothing is selected.
    MaintainRowIndex(selection.first());
    DeleteRowsAtIndexes(selection);
}

void TQBNestedList::MoveUpCurrentRow()
{
    const QList<int> selection = SortedSelection();
    if (!FAllowMoveRow || selection.isEmpty())
        return;
    // Of several selected rows, the topmost alone is moved, and it is the one selected afterwards.
    MaintainMovedRow([&] { return MoveRowUp(selection.first()); });
}

void TQBNestedList::MoveDownCurrentRow()
{
    const QList<int> selection = SortedSelection();
    if (!FAllowMoveRow || selection.isEmpty())
        return;
    // Here too the topmost selected row is the one that moves, not the lowest.
    MaintainMovedRow([&] { return MoveRowDown(selection.first()); });
}

void TQBNestedList::PrepareShow()
{
    // The theme comes first so that the rows are built in its colours.
    ApplyTheme();
    SelectRows({});
    // Indexes left from an earlier showing would otherwise be selected in the new rows by
    // ReloadRows.
    FRowIndexesToMaintain.clear();
    BindLayout();
    ReloadRows();
    RefreshState();
}

void TQBNestedList::ForceRefreshState()
{
    // The current selection is handed over as indexes, since the rows themselves are replaced by
    // the reload.
    MaintainRowIndexes(SelectedRowIndexes());
    ReloadRows();
    RefreshState();
}

void TQBNestedList::MaintainMovedRow(const std::function<int()> &Move)
{
    // The engine reports a move at once, so the rows may already be rebuilt
    // when the move returns: then the moved row is selected here.
    const int reloads = FReloadCount;
    const int index = Move();
    if (FReloadCount == reloads)
        MaintainRowIndex(index);
    else if (index >= 0 && index < DisplayRows().size())
        SelectRow(DisplayRows()[index]);
}

void TQBNestedList::ReloadRows()
{
    ++FReloadCount;
    BuildDataNodes();
    // The selection is emptied before the rows are drawn anew, so that it does not refer to rows
    // of the previous build.
    SelectRows({});
    DrawFromDataNode(nullptr);
    QList<TNestedListRow *> keep;
    // The indexes refer to the new rows. Those beyond the new end are skipped, so a list that
    // became shorter simply selects less.
    for (int index : FRowIndexesToMaintain)
        if (index >= 0 && index < DisplayRows().size())
            keep << DisplayRows()[index];
    if (keep.size() == 1)
        SelectRow(keep.first());
    else if (!keep.isEmpty())
        SelectRows(keep);
    // The indexes hold for one reload; the next one starts without a selection unless they are set
    // again.
    FRowIndexesToMaintain.clear();
    NestedListResize(this);
}

void TQBNestedList::ReloadAfterPopup()
{
    ReloadRows();
    RefreshState();
}

void TQBNestedList::UpdateRowsUI()
{
    for (TNestedListRow *row : DisplayRows())
        row->UpdateUIControls();
}

void *TQBNestedList::InsertComponentAfter(void *Component, int Index)
{
    if (!Component)
        return nullptr;
    return wyse::qb_insertComponentAfter(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this,
                                         Component, Index);
}

void *TQBNestedList::InsertComponentBefore(void *Component, int Index)
{
    if (!Component)
        return nullptr;
    return wyse::qb_insertComponentBefore(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this,
                                          Component, Index);
}

void TQBNestedList::ModifyRowComponent(void *LayoutItem, void *Component, qint32 ReleaseReplaced)
{
    if (!LayoutItem || !Component)
        return;
    wyse::qb_modifyLayoutItem(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this, LayoutItem,
                              Component, ReleaseReplaced);
}

void TQBNestedList::HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet)
{
    // The news is for the frame in the open popup. Without a popup, or with a frame that is no
    // TQBPopupFrame, nothing happens; the rows are not touched here.
    if (auto *frame = FQBPopup ? qobject_cast<TQBPopupFrame *>(Popup()->PopupFrame()) : nullptr)
        frame->HandleTopLevelQueryComponentElementModified(Sender, ElementEnumSet);
}

void TQBNestedList::HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle)
{
    if (auto *frame = FQBPopup ? qobject_cast<TQBPopupFrame *>(Popup()->PopupFrame()) : nullptr)
        frame->HandleIdentifierCandidateChildrenUpdateEnded(IdentifierHandle);
}

void TQBNestedList::HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    switch (Key) {
    case VkEnd:
    case VkHome:
    case VkUp:
    case VkDown:
        TNestedList::HandleKeyDown(Sender, Key, Shift);
        break;
    case VkDelete:
        DeleteSelectedRows();
        break;
    case VkA:
        // Ctrl must be the only one of the three modifiers: Ctrl+A selects all rows, Ctrl+Shift+A
        // does not.
        if ((Shift & (ssShift | ssAlt | ssCtrl)) == ssCtrl)
            SelectRows(DisplayRows());
        break;
    default:
        break;
    }
}

void TQBNestedList::keyPressEvent(QKeyEvent *event)
{
    quint16 key = virtualKey(event->key());
    if (!key) {
        TNestedList::keyPressEvent(event);
        return;
    }
    HandleKeyDown(this, key, shiftOf(event->modifiers()));
    // Each key with a virtual code counts as handled, even when HandleKeyDown found nothing to do,
    // as for A without Ctrl.
    event->accept();
}

void TQBNestedList::contextMenuEvent(QContextMenuEvent *event)
{
    // This call comes before the test, so that it can still set up the menu for the current
    // selection.
    RightClickMenuPopup();
    if (!FRightClickMenu)
        return;
    FRightClickMenu->exec(event->globalPos());
    event->accept();
}

QPoint TQBNestedList::PopupPointBelow(const QWidget *Control)
{
    // The point is in screen coordinates, at the control's lower edge and 4 pixels in from its
    // left side.
    return Control ? Control->mapToGlobal(QPoint(4, Control->height())) : QPoint();
}

void TQBNestedList::ShowPopup(QWidget *Frame, TNotifyEvent OnOK, const QPoint &ScreenPoint)
{
    // One popup at a time: the list takes over Frame in either case and deletes it when a popup is
    // already open, so the caller must not use Frame after this call.
    if (FQBPopup) {
        delete Frame;
        return;
    }
    auto *popup = TBaseForm::Create<TQBPopupForm>(this);
    FQBPopup = popup;
    popup->SetPopupFrame(Frame);
    popup->SetShowBottomPanel(false);
    popup->OnOKClick = std::move(OnOK);
    popup->OnFinish = [this](QObject *) {
        // The pointer is cleared before the reload that was put off, so the list no longer counts
        // this popup as its own while the rows are rebuilt.
        FQBPopup = nullptr;
        if (FReloadPending) {
            FReloadPending = false;
            ReloadAfterPopup();
        }
    };
    // The dark theme is applied after the frame has been put into the popup and before the popup
    // appears.
    if (AppDarkMode())
        ApplyDarkThemeToForm(popup);
    popup->PrepareShow();
    popup->Popup(ScreenPoint.x(), ScreenPoint.y());
}

bool TQBNestedList::ClosesBracket(const TQBLayoutItemInfo &Info, qint32 BracketKind)
{
    // A closing bracket is an item without a component whose partner, the opening bracket, has
    // one. The kind is therefore read from the partner.
    if (Info.component || !Info.partnerItem)
        return false;
    TQBLayoutItemInfo partner{};
    wyse::qb_getLayoutItemInfo(Info.partnerItem, &partner);
    return partner.component && wyse::qb_getComponentType(partner.component) == BracketKind;
}

// ---- Grouping -----------------------------------------------------------------------------------------------

void *TQBNestedList::RowComponent(const TNestedListRow *Row)
{
    // The checked cast makes a row with another kind of node, or with none, give null instead of a
    // wrong handle.
    auto *node = Row ? dynamic_cast<TQBNestedListDataNode *>(Row->DataNode()) : nullptr;
    return node ? node->ComponentHandle() : nullptr;
}

void *TQBNestedList::RowLayoutItem(const TNestedListRow *Row)
{
    auto *node = Row ? dynamic_cast<TQBNestedListDataNode *>(Row->DataNode()) : nullptr;
    return node ? node->LayoutItemHandle() : nullptr;
}

void *TQBNestedList::LayoutItemsOf(const QList<int> &Indexes) const
{
    // The items go into the vector from top to bottom, whatever order the indexes came in. The
    // caller owns the vector and must free it, as WithLayoutItems does.
    QList<int> sorted = Indexes;
    std::sort(sorted.begin(), sorted.end());
    void *items = wyse::qb_createComponentVector();
    for (int index : sorted)
        if (index >= 0 && index < DisplayRows().size())
            wyse::qb_appendComponentVector(items, RowLayoutItem(DisplayRows()[index]));
    return items;
}

bool TQBNestedList::WithLayoutItems(const QList<int> &Indexes, const std::function<bool(void *)> &Use) const
{
    if (Indexes.isEmpty())
        return false;
    void *items = LayoutItemsOf(Indexes);
    // The vector is valid during this call alone, so Use must not keep it. Without indexes Use is
    // not called and the result is false.
    const bool result = Use(items);
    wyse::qb_freeComponentVector(items);
    return result;
}

bool TQBNestedList::CanGroupRows(const QList<int> &Indexes) const
{
    return WithLayoutItems(Indexes, [this](void *items) {
        return wyse::qb_canGroupLayoutItems(FQBComponentsListLayoutHandle, items) != 0;
    });
}

bool TQBNestedList::CanUngroupRows(const QList<int> &Indexes) const
{
    return WithLayoutItems(Indexes, [this](void *items) {
        return wyse::qb_canUngroupLayoutItems(FQBComponentsListLayoutHandle, items) != 0;
    });
}

void TQBNestedList::GroupRows(const QList<int> &Indexes)
{
    if (!CanGroupRows(Indexes))
        return;
    // Indexes cannot be empty here, because CanGroupRows returns false for an empty list;
    // min_element therefore has an element to point to.
    const int first = *std::min_element(Indexes.begin(), Indexes.end());
    WithLayoutItems(Indexes, [this, first](void *items) {
        wyse::qb_groupLayoutItems(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this, first,
                                  items);
        return true;
    });
}

void TQBNestedList::UngroupRows(const QList<int> &Indexes)
{
    if (!CanUngroupRows(Indexes))
        return;
    WithLayoutItems(Indexes, [this](void *items) {
        wyse::qb_ungroupLayoutItems(FQBComponentsListLayoutHandle, FQBEngineHandle, ObtainClauseKind(), this, items);
        return true;
    });
}

void TQBNestedList::GroupAction()
{
    const QList<int> selection = SortedSelection();
    if (selection.isEmpty())
        return;
    const qint32 before = wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle);
    // The rows are rebuilt during the edit: the rows to keep are set first
    // and cleared again when the count did not grow by the two brackets.
    QList<int> keep = selection;
    // With rows 2, 3 and 4 selected, the opening bracket takes place 2 and pushes them to 3, 4 and
    // 5. Adding 5 at the end and dropping 2 gives exactly these indexes.
    keep.append(selection.last() + 1);
    keep.removeFirst();
    MaintainRowIndexes(keep);
    GroupRows(selection);
    if (wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle) != before + 2)
        MaintainRowIndexes({});
}

void TQBNestedList::UngroupAction()
{
    const QList<int> selection = SortedSelection();
    if (selection.isEmpty())
        return;
    const qint32 before = wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle);
    QList<int> keep = selection;
    // With rows 2 to 6 selected, 2 and 6 being the brackets, the inner rows 3 to 5 move up to 2, 3
    // and 4. Dropping the last two indexes leaves these.
    keep.removeLast();
    // A single selected row leaves the list empty after the first removal, and removing from an
    // empty list is not allowed.
    if (!keep.isEmpty())
        keep.removeLast();
    MaintainRowIndexes(keep);
    UngroupRows(selection);
    // The count must have fallen by the two brackets; otherwise the indexes are withdrawn, so that
    // they do not change the selection at some later reload.
    if (wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle) != before - 2)
        MaintainRowIndexes({});
}

// ---- Frame ----------------------------------------------------------------------------------------------------

TQBNestedListFrame::TQBNestedListFrame(QWidget *AOwner, void *QBEngineHandle) : TQBBaseFrame(AOwner, QBEngineHandle)
{
    auto *layout = new QVBoxLayout(this);
    // Without margins the list fills the whole frame once SetList has added it.
    layout->setContentsMargins(0, 0, 0, 0);
}

void TQBNestedListFrame::SetList(TQBNestedList *AList)
{
    FQBNestedList = AList;
    // The frame becomes the list's Qt parent and so deletes it along with itself. Until a list is
    // set, the methods below that pass calls on do nothing.
    AList->setParent(this);
    AList->SetParentFrame(this);
    layout()->addWidget(AList);
}

void TQBNestedListFrame::PrepareShow()
{
    if (FQBNestedList)
        FQBNestedList->PrepareShow();
    if (AppDarkMode())
        SetControlColor(this, DarkEditColor);
}

void TQBNestedListFrame::wheelEvent(QWheelEvent *event)
{
    // A wheel turn that reaches the frame scrolls the list just as one over the list does.
    if (FQBNestedList)
        FQBNestedList->ScrollByWheel(event->angleDelta().y());
}

void TQBNestedListFrame::ForceRefreshState()
{
    if (FQBNestedList)
        FQBNestedList->ForceRefreshState();
}

void TQBNestedListFrame::MoveUpCurrentRow()
{
    if (FQBNestedList)
        FQBNestedList->MoveUpCurrentRow();
}

void TQBNestedListFrame::MoveDownCurrentRow()
{
    if (FQBNestedList)
        FQBNestedList->MoveDownCurrentRow();
}

void TQBNestedListFrame::HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    // Key is passed by reference, so a change made to it by the list reaches the caller.
    if (FQBNestedList)
        FQBNestedList->HandleKeyDown(Sender, Key, Shift);
}

void TQBNestedListFrame::HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle)
{
    if (FQBNestedList)
        FQBNestedList->HandleIdentifierCandidateChildrenUpdateEnded(IdentifierHandle);
}

void TQBNestedListFrame::HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet)
{
    if (FQBNestedList)
        FQBNestedList->HandleTopLevelQueryComponentElementModified(Sender, ElementEnumSet);
}

void TQBNestedListFrame::HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer)
{
    if (FQBNestedList)
        FQBNestedList->HandleTopLevelQueryComponentLayerChanged(PoppedLayer);
}
