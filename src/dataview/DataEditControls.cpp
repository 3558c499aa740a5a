/*
 * Provides a line edit, memo, combo box and image label that load from a field and can draw their
 * own border in the dark theme. Reload takes the field's value without reporting it as a user
 * change, whereas typing or picking calls OnUserChange. Nothing is written back to the field here.
 * Enter and leave events keep the hover flag that, with focus and enabled state, picks the border
 * colour of the text controls at the next paint.
 */
#include "DataEditControls.h"

#include "DataSet.h"
#include "ThemeColors.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

void paintFrame(QWidget *control, TColor color)
{
    QPainter painter(control);
    painter.setPen(ColorToQColor(color));
    painter.setBrush(Qt::NoBrush);
    // An outline one pixel wide reaches one pixel beyond the rectangle's width and height, so
    // without the reduction the right and bottom edges would fall outside the control.
    painter.drawRect(control->rect().adjusted(0, 0, -1, -1));
}

QString fieldText(TField *field)
{
    // A missing field and a null value both show as empty text.
    return !field || field->IsNull() ? QString() : field->AsString();
}

} // namespace

TColor TDBBorderColors::frameColor(const QWidget *control) const
{
    // The order sets the priority: disabled wins over focus, and focus wins over hover.
    if (!control->isEnabled())
        return FColorBorderDisabled;
    if (control->hasFocus())
        return FColorBorderFocused;
    return FIsHover ? FColorBorderHot : FColorBorder;
}

// --- TDBEdit ---------------------------------------------------------------------

TDBEdit::TDBEdit(QWidget *parent) : QLineEdit(parent)
{
    // textEdited fires for typing but not for setText, so no loading flag is needed as in the memo
    // and the combo box.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (OnUserChange)
            OnUserChange();
    });
}

void TDBEdit::Reload(TField *field)
{
    // Keeps the load from reaching listeners of the other signals, such as textChanged.
    const QSignalBlocker block(this);
    setText(fieldText(field));
    // Shows a long value from its beginning.
    setCursorPosition(0);
}

void TDBEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    // Painted after the base, so the frame lies on top of the base's own border.
    if (FDarkTheme)
        paintFrame(this, frameColor(this));
}

void TDBEdit::enterEvent(QEnterEvent *event)
{
    FIsHover = true;
    update();
    QLineEdit::enterEvent(event);
}

void TDBEdit::leaveEvent(QEvent *event)
{
    FIsHover = false;
    update();
    QLineEdit::leaveEvent(event);
}

// --- TDBMemo ---------------------------------------------------------------------

TDBMemo::TDBMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires for setPlainText, and the flag tells a load from the user's
        // typing.
        if (!FLoading && OnUserChange)
            OnUserChange();
    });
}

void TDBMemo::Reload(TField *field)
{
    FLoading = true;
    setPlainText(fieldText(field));
    // Undo must not lead back to the text of a value loaded earlier.
    document()->clearUndoRedoStacks();
    document()->setModified(false);
    FLoading = false;
}

void TDBMemo::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    // A scroll area paints on its viewport, so the painter has to open there, while the colour
    // follows the memo's own state.
    if (FDarkTheme)
        paintFrame(viewport(), frameColor(this));
}

void TDBMemo::enterEvent(QEnterEvent *event)
{
    FIsHover = true;
    // The frame lies on the viewport, so that is the widget to repaint.
    viewport()->update();
    QPlainTextEdit::enterEvent(event);
}

void TDBMemo::leaveEvent(QEvent *event)
{
    FIsHover = false;
    viewport()->update();
    QPlainTextEdit::leaveEvent(event);
}

// --- TDBComboBox -----------------------------------------------------------------

TDBComboBox::TDBComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    connect(this, &QComboBox::currentTextChanged, this, [this] {
        // currentTextChanged also fires when Reload sets the text, hence the flag.
        if (!FLoading && OnUserChange)
            OnUserChange();
    });
}

void TDBComboBox::Reload(TField *field)
{
    FLoading = true;
    setCurrentText(fieldText(field));
    FLoading = false;
}

void TDBComboBox::showPopup()
{
    // Set before the base opens the list, so that the repaint already uses the dropped-down
    // border.
    FDroppedDown = true;
    update();
    QComboBox::showPopup();
}

void TDBComboBox::hidePopup()
{
    FDroppedDown = false;
    update();
    QComboBox::hidePopup();
}

void TDBComboBox::paintEvent(QPaintEvent *event)
{
    if (!FDarkTheme || isEditable()) {
        // Edit-style painting: the base control with the family's frame.
        QComboBox::paintEvent(event);
        if (FDarkTheme)
            paintFrame(this, frameColor(this));
        return;
    }
    // The drop-down list style paints its whole face itself.
    QPainter painter(this);
    // Unlike frameColor, an open list takes the focus colour here; plain focus is shown by the
    // inner rectangle further down.
    const TColor frame = !isEnabled() ? FColorBorderDisabled
                         : FDroppedDown ? FColorBorderFocused
                         : FIsHover     ? FColorBorderHot
                                        : FColorBorder;
    painter.fillRect(rect(), ColorToQColor(FIsHover ? FColorButtonHot : FColorButton));
    painter.setPen(ColorToQColor(frame));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The arrow keeps 16 pixels at the right. At 120 by 24 its top edge runs from x 104 to 112 at
    // y 10, with the tip at 108, 14.
    const int arrowLeft = width() - 16;
    const int middle = height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorToQColor(isEnabled() ? 0xF0F0F0 : FColorTextDisabled));
    painter.drawPolygon(QPolygon({QPoint(arrowLeft, middle - 2), QPoint(arrowLeft + 8, middle - 2),
                                  QPoint(arrowLeft + 4, middle + 2)}));
    painter.setPen(isEnabled() ? palette().color(QPalette::Text) : ColorToQColor(FColorTextDisabled));
    // The point given is the text's baseline, so the ascent is added to the top margin.
    painter.drawText(QPoint(1 + 5, 1 + 3 + fontMetrics().ascent()), currentText());
    if (hasFocus()) {
        painter.setPen(ColorToQColor(FColorBorder));
        painter.setBrush(Qt::NoBrush);
        // At a width of 120 the outline runs from x 2 to 100 and stays clear of the arrow at 104.
        painter.drawRect(QRect(2, 2, arrowLeft - 6, height() - 5));
    }
}

void TDBComboBox::enterEvent(QEnterEvent *event)
{
    FIsHover = true;
    update();
    QComboBox::enterEvent(event);
}

void TDBComboBox::leaveEvent(QEvent *event)
{
    FIsHover = false;
    update();
    QComboBox::leaveEvent(event);
}

// --- TDBImage --------------------------------------------------------------------

TDBImage::TDBImage(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setContentsMargins(4, 4, 4, 4);
    setFrameShape(QFrame::Box);
    // A label takes no focus by default; this lets a click or Tab give it the focus that
    // paintEvent shows in the frame.
    setFocusPolicy(Qt::StrongFocus);
}

void TDBImage::Reload(TField *field)
{
    QByteArray bytes;
    // Emptied first, so that a null field, a failed read or bytes that are no known picture leave
    // the label blank.
    FPicture = QPixmap();
    if (field && !field->IsNull() && field->GetData(bytes))
        FPicture.loadFromData(bytes);
    placePicture();
}

void TDBImage::placePicture()
{
    if (FPicture.isNull()) {
        clear();
        return;
    }
    const QSize room = contentsRect().size();
    // Scaled from the full-size FPicture each time, so shrinking and enlarging the control does
    // not wear the picture down.
    setPixmap(FPicture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TDBImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // The room for the picture has changed, so it is fitted again.
    placePicture();
}

void TDBImage::paintEvent(QPaintEvent *event)
{
    if (!FDarkTheme || frameShape() == QFrame::NoFrame) {
        QLabel::paintEvent(event);
        return;
    }
    // The dark frame replaces the platform's border: frame colour all round,
    // the control colour one pixel inside.
    const TColor frame = hasFocus() ? FColorBorderFocused : isEnabled() ? FColorBorder : FColorBorderDisabled;
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(frame));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), palette().color(QPalette::Window));
    // This is the copy already fitted by placePicture, so it is only centred: 60 pixels in a room
    // of 100 start 20 from its left.
    const QPixmap shown = pixmap();
    if (!shown.isNull()) {
        const QRect room = contentsRect();
        painter.drawPixmap(room.left() + (room.width() - shown.width()) / 2,
                           room.top() + (room.height() - shown.height()) / 2, shown);
    }
}
