#include "ZelmoraInplaceEdit.h"

#include "ZelmoraGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionButton>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScreen>

using namespace libkorInterface;

TInplaceEditHighlight::TInplaceEditHighlight(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TInplaceEditHighlight::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), HighlightColor);
    painter.fillRect(rect().adjusted(2, 2, -2, -2), InnerColor);
}

TZelmoraInplaceEdit::TZelmoraInplaceEdit(TZelmoraGrid *grid) : TInplaceEditList(grid), FGrid(grid)
{
    FHighlight = new TInplaceEditHighlight(grid->viewport());
    FHighlight->HighlightColor = grid->ToQColor(grid->HighlightColor);
    FHighlight->InnerColor = Color();
}

TZelmoraInplaceEdit::~TZelmoraInplaceEdit() { delete FHighlight.data(); }

QColor TZelmoraInplaceEdit::Color() const { return palette().color(QPalette::Base); }

void TZelmoraInplaceEdit::SetColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
    if (FHighlight) {
        FHighlight->InnerColor = color;
        FHighlight->update();
    }
}

void TZelmoraInplaceEdit::RefreshContents()
{
    TColumn *column = FGrid->Column(FGrid->Col() - FGrid->IndicatorOffset());
    TField *field = column ? column->Field : nullptr;
    setReadOnly(!column || (field && field->ReadOnly));
    const bool masked = dynamic_cast<TWideStringField *>(field) && (field->Tag & FieldTagMasked);
    setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    TAlignment alignment = column ? column->Alignment : taLeftJustify;
    // MongoDB numbers are right-justified whatever their column says.
    auto *dataset = dynamic_cast<TCCDataset *>(FGrid->DataSet());
    if (dataset && field && dataset->ConnType() == ccMONGODB) {
        switch (dataset->GetCellValueType(field->FieldNo, dataset->RecNo())) {
        case DatasetValueTypeDouble: case DatasetValueTypeInt32: case DatasetValueTypeInt64:
        case DatasetValueTypeDecimal128:
            alignment = taRightJustify;
            break;
        default:
            break;
        }
    }
    setAlignment(Qt::AlignVCenter | (alignment == taRightJustify ? Qt::AlignRight
                                     : alignment == taCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft));
    if (FHighlight)
        FHighlight->HighlightColor = FGrid->ToQColor(FGrid->HighlightColor);
    // The drop-down of the base gives way where the editor paints its own.
    if (auto *drop = findChild<QAction *>(QStringLiteral("acDropDown")))
        drop->setVisible(!PickList().isEmpty() && !ownsButton());
    setTextMargins(0, 0, ownsButton() ? ButtonWidth + 2 : 0, 0);
    update();
}

TEditStyle TZelmoraInplaceEdit::EditStyle() const
{
    if (!PickList().isEmpty())
        return esPickList;
    return Ellipsis ? esEllipsis : esSimple;
}

bool TZelmoraInplaceEdit::ownsButton() const
{
    const TEditStyle style = EditStyle();
    return style == esEllipsis || (style == esPickList && FGrid->DarkTheme());
}

QRect TZelmoraInplaceEdit::ButtonRect() const
{
    if (EditStyle() == esSimple)
        return {};
    const int width = std::min(ButtonWidth, this->width() / 2);
    return layoutDirection() == Qt::RightToLeft ? QRect(0, 0, width, height())
                                                : QRect(this->width() - width, 0, width, height());
}

void TZelmoraInplaceEdit::paintEvent(QPaintEvent *event)
{
    TInplaceEditList::paintEvent(event);
    if (!ownsButton())
        return;
    QPainter painter(this);
    PaintInplaceEditButton(painter, ButtonRect(), EditStyle(), FGrid->DarkTheme(), FButtonPressed, FMouseIn,
                           CustomEllipsisImage, FGrid->CurrentPPI(), this);
}

void TZelmoraInplaceEdit::buttonClick()
{
    if (EditStyle() == esPickList) {
        if (ListVisible())
            CloseUp(false);
        else
            DropDown();
    } else if (FGrid->OnEditButtonClick) {
        FGrid->OnEditButtonClick(FGrid);
    }
}

void TZelmoraInplaceEdit::mousePressEvent(QMouseEvent *event)
{
    const bool onButton = event->button() == Qt::LeftButton && ButtonRect().contains(event->position().toPoint());
    if (onButton)
        CloseUpSearch(false, false);
    if (onButton && ownsButton()) {
        FButtonPressed = true;
        update();
        event->accept();
        return;
    }
    TInplaceEditList::mousePressEvent(event);
}

void TZelmoraInplaceEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (FButtonPressed) {
        FButtonPressed = false;
        update();
        event->accept();
        if (ButtonRect().contains(event->position().toPoint()))
            buttonClick();
        return;
    }
    TInplaceEditList::mouseReleaseEvent(event);
}

void TZelmoraInplaceEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Without a double-click handler of the grid a double click on an
    // ellipsis editor is a click on its button; a pick list ignores it.
    if (EditStyle() != esSimple && !FGrid->OnDblClick) {
        if (EditStyle() == esEllipsis)
            buttonClick();
        event->accept();
        return;
    }
    TInplaceEditList::mouseDoubleClickEvent(event);
}

void TZelmoraInplaceEdit::enterEvent(QEnterEvent *event)
{
    FMouseIn = true;
    update();
    TInplaceEditList::enterEvent(event);
}

void TZelmoraInplaceEdit::leaveEvent(QEvent *event)
{
    FMouseIn = false;
    update();
    TInplaceEditList::leaveEvent(event);
}

void TZelmoraInplaceEdit::placeHighlight()
{
    if (!FHighlight)
        return;
    if (!UseHighlight || !isVisible() || geometry().isEmpty()) {
        FHighlight->hide();
        return;
    }
    const int m = FGrid->ScaleValue(2);
    QRect ring = geometry().adjusted(-m, -m - TopPadding, m, m);
    FHighlight->setGeometry(ring);
    FHighlight->show();
    FHighlight->stackUnder(this);
    FHighlight->update();
}

void TZelmoraInplaceEdit::moveEvent(QMoveEvent *event)
{
    TInplaceEditList::moveEvent(event);
    placeHighlight();
}

void TZelmoraInplaceEdit::resizeEvent(QResizeEvent *event)
{
    TInplaceEditList::resizeEvent(event);
    placeHighlight();
}

void TZelmoraInplaceEdit::showEvent(QShowEvent *event)
{
    TInplaceEditList::showEvent(event);
    if (TopPadding > 0 && !property("zPadded").toBool()) {
        setProperty("zPadded", true);
        setGeometry(geometry().adjusted(0, TopPadding, 0, 0));
        setProperty("zPadded", false);
    }
    placeHighlight();
}

void TZelmoraInplaceEdit::hideEvent(QHideEvent *event)
{
    if (FHighlight)
        FHighlight->hide();
    CloseUpSearch(false, false);
    TInplaceEditList::hideEvent(event);
}

void TZelmoraInplaceEdit::DropDownSearch()
{
    if (!FSearchListbox || FSearchListbox->isVisible())
        return;
    int width = this->width();
    const QFontMetrics metrics(FSearchListbox->font());
    for (int i = 0; i < FSearchListbox->count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(FSearchListbox->item(i)->text()) + 30);
    const int rows = std::min(FSearchListbox->count(), 8);
    const int height =
        std::max(1, rows) * std::max(1, FSearchListbox->sizeHintForRow(0)) + 2 * FSearchListbox->frameWidth();
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    const QScreen *screen = QGuiApplication::screenAt(topLeft);
    const QRect available = screen ? screen->geometry() : QGuiApplication::primaryScreen()->geometry();
    int top = topLeft.y() + this->height();
    if (top + height > available.bottom() + 1)
        top = topLeft.y() - height;
    FSearchListbox->setGeometry(topLeft.x(), top, width, height);
    FSearchListbox->show();
    FSearchListVisible = true;
    update();
}

void TZelmoraInplaceEdit::CloseUpSearch(bool accept, bool isReturnKey)
{
    Q_UNUSED(isReturnKey);
    if (!FSearchListbox || !FSearchListbox->isVisible())
        return;
    const QListWidgetItem *chosen = FSearchListbox->currentItem();
    FSearchListbox->hide();
    FSearchListVisible = false;
    update();
    if (accept && chosen && chosen->isSelected() && !isReadOnly())
        takeValue(chosen->text());
}

void TZelmoraInplaceEdit::takeValue(const QString &value)
{
    setText(value);
    setModified(true);
    FGrid->UpdateEditorData();
    FGrid->viewport()->update();
}

bool TZelmoraInplaceEdit::pasteAllowed()
{
    return FGrid->ValidCharsAndAllowSetValueForCUMultiEditFields(QGuiApplication::clipboard()->text(), true);
}

void TZelmoraInplaceEdit::keyPressEvent(QKeyEvent *event)
{
    if (FSearchListVisible && FSearchListbox) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            CloseUpSearch(true, true);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int step = event->key() == Qt::Key_Up ? -1 : 1;
            const int row = std::clamp(FSearchListbox->currentRow() + step, 0, FSearchListbox->count() - 1);
            FSearchListbox->setCurrentRow(row);
            return;
        }
        default:
            break;
        }
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && (event->modifiers() & Qt::AltModifier))
        CloseUpSearch(false, false);
    // The zoom keys belong to the grid, also while a cell is being edited.
    const bool zoomKey = event->key() == Qt::Key_0 || event->key() == Qt::Key_Plus ||
                         event->key() == Qt::Key_Equal || event->key() == Qt::Key_Minus;
    if (zoomKey && FGrid->EnableZoom && (event->modifiers() & Qt::ControlModifier) &&
        !(event->modifiers() & Qt::AltModifier)) {
        QApplication::sendEvent(FGrid, event);
        return;
    }
    // Ctrl+Delete deletes the record, also from a cell being edited.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        QApplication::sendEvent(FGrid, event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (pasteAllowed())
            paste();
        else
            QApplication::beep();
        return;
    }
    if (event->matches(QKeySequence::Cut) && dynamic_cast<TCCDataset *>(FGrid->DataSet()))
        return; // nothing is cut out of a result-set cell
    const bool escape = event->key() == Qt::Key_Escape && !FSearchListVisible;
    QPointer<TZelmoraGrid> grid(FGrid);
    TInplaceEditList::keyPressEvent(event);
    if (escape && grid)
        grid->EditorEscaped();
}

void TZelmoraInplaceEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu's paste and cut follow the same rules as the keys.
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste") && !pasteAllowed())
            action->setEnabled(false);
        if (action->objectName() == QLatin1String("edit-cut") && dynamic_cast<TCCDataset *>(FGrid->DataSet()))
            action->setEnabled(false);
    }
    menu->exec(event->globalPos());
    delete menu;
}

void TZelmoraInplaceEdit::focusOutEvent(QFocusEvent *event)
{
    TInplaceEditList::focusOutEvent(event);
    CloseUpSearch(false, false);
    if (OnKillFocus)
        OnKillFocus(this);
}
