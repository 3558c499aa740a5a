/*
 * Edits one cell of a tree list in place, with a memo for the text and an optional "..." button
 * that opens a date and time popup. The host calls PrepareShow first, which loads the text and
 * keeps a copy for Escape. Typing then flows from the memo through memoChange to OnEditorChange,
 * and keys go through memoKeyDown to OnEditorKeyDown before the memo acts on them. The panel and
 * the expand button supply the painted cell background and the clickable triangle.
 */
#include "TreeViewEditor.h"

#include "ExEditor.h"
#include "ThemeColors.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTimeEdit>
#include <QToolButton>

#include <cmath>

// Named apart from the editor frames' own scaled(), which the same unity batch may hold.
namespace {
// The scale is first rounded to a whole percentage, then the product is cut to an integer. At 120
// dpi it is 125 percent, so 25 becomes 31.
int scaledByDpi(const QWidget *w, int value) { return value * int(std::lround(w->logicalDpiY() * 100.0 / 96)) / 100; }
} // namespace

// ---- Cell panel --------------------------------------------------------------

TTreeViewPanel::TTreeViewPanel(QWidget *parent) : QWidget(parent) { setAutoFillBackground(true); }

void TTreeViewPanel::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    if (MarkColor.isValid())
        painter.fillRect(rect(), MarkColor);
    if (!Selected || !ApplySelectionColor)
        return;
    // Painted after the mark colour, so the selection lies on top of it.
    const QRect r = rect().adjusted(-2, 0, 2, 0);
    if (DarkTheme)
        painter.fillRect(r, ColorToQColor(Active ? 0x523B17 : 0x444444));
    else
        painter.fillRect(r, palette().color(Active ? QPalette::Active : QPalette::Inactive, QPalette::Highlight)
                                .lighter(170));
}

// ---- Expand button -------------------------------------------------------------

TExpandCollapsePanelButton::TExpandCollapsePanelButton(QWidget *parent) : TTreeViewPanel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TExpandCollapsePanelButton::paintEvent(QPaintEvent *event)
{
    TTreeViewPanel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes are drawn on a grid of 14 units, scaled by the width and centred. A button of 36
    // by 36 gives f = 2 and an origin of (4, 4), so the grid covers 28 pixels.
    const double f = width() / 18.0;
    const QPointF o((width() - 14 * f) / 2, (height() - 14 * f) / 2);
    QPainterPath path;
    if (Expanded) {
        // A solid triangle pointing down and right.
        path.moveTo(o + QPointF(6, 10) * f);
        path.lineTo(o + QPointF(11, 10) * f);
        path.lineTo(o + QPointF(11, 5) * f);
        path.closeSubpath();
        painter.fillPath(path, DarkTheme ? ColorToQColor(0xAAAAAA) : QColor(Hovered ? 0x1C97EA : 0x404040));
    } else {
        // The outline of a triangle pointing right.
        path.moveTo(o + QPointF(7, 4) * f);
        path.lineTo(o + QPointF(11, 8) * f);
        path.lineTo(o + QPointF(7, 12) * f);
        path.closeSubpath();
    }
    // The pen outlines both shapes; for the collapsed one it is all that is drawn. Hovering
    // changes the colour only in the light theme.
    painter.setPen(DarkTheme ? ColorToQColor(0xB0B0B0) : QColor(Hovered ? 0x1C97EA : 0x808080));
    painter.drawPath(path);
}

void TExpandCollapsePanelButton::enterEvent(QEnterEvent *event)
{
    TTreeViewPanel::enterEvent(event);
    Hovered = true;
    update();
}

void TExpandCollapsePanelButton::leaveEvent(QEvent *event)
{
    TTreeViewPanel::leaveEvent(event);
    Hovered = false;
    update();
}

// Accepting the press keeps it from passing on to the parent and makes this button receive the
// matching release.
void TExpandCollapsePanelButton::mousePressEvent(QMouseEvent *event) { event->accept(); }

void TExpandCollapsePanelButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A click counts only when the left button is released inside, so dragging off the button
    // cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}

// ---- Memo --------------------------------------------------------------------------

TTreeViewMemo::TTreeViewMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    // With this off, Tab reaches keyPressEvent instead of moving the focus.
    setTabChangesFocus(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    document()->setDocumentMargin(1);
}

// Lines do not wrap in this memo, so a text block is the same as a visible line.
bool TTreeViewMemo::CaretOnFirstLine() const { return textCursor().blockNumber() == 0; }

bool TTreeViewMemo::CaretOnLastLine() const
{
    return textCursor().blockNumber() == document()->blockCount() - 1;
}

bool TTreeViewMemo::WholeTextSelected() const
{
    const QTextCursor c = textCursor();
    // An empty memo has no selection and so answers false.
    return c.hasSelection() && c.selectionStart() == 0 && c.selectionEnd() == toPlainText().size();
}

void TTreeViewMemo::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // Backtab and Return are folded into Tab and Enter, so the handler has one code to test for
    // each. Shift+Tab can still be told apart by the modifiers.
    if (key == Qt::Key_Backtab)
        key = Qt::Key_Tab;
    if (key == Qt::Key_Return)
        key = Qt::Key_Enter;
    if (OnKeyDown)
        OnKeyDown(key, event->modifiers());
    // A Tab never becomes a character: the list walks cells with it.
    if (key == 0 || key == Qt::Key_Tab)
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void TTreeViewMemo::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick();
}

// ---- Editor -------------------------------------------------------------------------

TTreeViewEditor::TTreeViewEditor(QWidget *parent) : TTreeViewPanel(parent)
{
    // The editor is painted as a selected, active cell, and so is the button panel below.
    Selected = true;
    Active = true;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FMemo = new TTreeViewMemo(this);
    layout->addWidget(FMemo, 1);
    FExternalEditButtonPanel = new TTreeViewPanel(this);
    FExternalEditButtonPanel->Selected = FExternalEditButtonPanel->Active = true;
    FExternalEditButton = new QToolButton(FExternalEditButtonPanel);
    FExternalEditButton->setText(QStringLiteral("..."));
    // Clicking the button must not take the focus away from the memo.
    FExternalEditButton->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(FExternalEditButtonPanel);
    FExternalEditButtonPanel->hide();
    connect(FMemo, &QPlainTextEdit::textChanged, this, [this] { memoChange(); });
    FMemo->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { memoKeyDown(key, shift); };
    FMemo->OnDblClick = [this] {
        // A double click opens the popup only for cells that offer external editing.
        if (ExternalEditVisible())
            ExternalEditButtonClick();
    };
    connect(FExternalEditButton, &QToolButton::clicked, this, [this] { ExternalEditButtonClick(); });
}

// isHidden reflects the explicit show or hide of the panel, so the answer holds even while the
// editor itself is not shown.
bool TTreeViewEditor::ExternalEditVisible() const { return !FExternalEditButtonPanel->isHidden(); }

void TTreeViewEditor::setTextQuietly(const QString &text)
{
    // textChanged is emitted during setPlainText, so the flag has to be up around the call for
    // memoChange to ignore it. Text set this way does not count as an edit.
    FQuiet = true;
    FMemo->setPlainText(text);
    FQuiet = false;
}

void TTreeViewEditor::PrepareShow(const QString &text, const QFont &font, bool supportExternalEdit)
{
    FMemo->setFont(font);
    setTextQuietly(text);
    // This is the text that Escape brings back.
    FRecoveryText = text;
    Modified = false;
    FExternalEditButtonPanel->setVisible(supportExternalEdit);
    if (supportExternalEdit) {
        FExternalEditButtonPanel->setFixedWidth(scaledByDpi(this, 25));
        FExternalEditButton->setGeometry(scaledByDpi(this, 5), scaledByDpi(this, 2), scaledByDpi(this, 18), scaledByDpi(this, 18));
    }
}

void TTreeViewEditor::memoChange()
{
    if (FQuiet)
        return;
    Modified = true;
    if (OnEditorChange)
        OnEditorChange(this);
}

void TTreeViewEditor::memoKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape) {
        // The text is restored quietly, which keeps Modified from being set again, so
        // OnEditorChange has to be called by hand. The key handler below still sees the Escape, by
        // then with the old text in place.
        setTextQuietly(FRecoveryText);
        Modified = false;
        if (OnEditorChange)
            OnEditorChange(this);
    }
    if (OnEditorKeyDown)
        OnEditorKeyDown(this, key, shift);
}

QString TTreeViewEditor::HighlightedText() const
{
    const QTextCursor c = FMemo->textCursor();
    if (FMemo->toPlainText().isEmpty() || !c.hasSelection())
        return {};
    // Qt separates the lines of a selection with the paragraph separator character, which is
    // turned into an ordinary line feed here.
    return c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QString TTreeViewEditor::DateTimeText(const QDate &date, const QTime &time, const QString &fraction)
{
    bool ok = false;
    const int digits = fraction.toInt(&ok);
    // The digits are read as a number and padded with zeros on the left: "45" becomes "045". Empty
    // or non-numeric text gives "000".
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss")) +
           QLatin1Char('.') + QStringLiteral("%1").arg(ok ? digits : 0, 3, 10, QLatin1Char('0'));
}

void TTreeViewEditor::ExternalEditButtonClick()
{
    // Made with its creation step run now, so that the value set below is
    // not put back to today when it shows.
    auto *form = TBaseForm::Create<TExEditorForm>(this);
    form->SetExEditorType(eeDateTime);
    const QString text = FMemo->toPlainText().trimmed();
    // "yyyy-mm-dd hh:nn:ss[.fff]": the fraction travels as its digits.
    const QString main = text.section(QLatin1Char('.'), 0, 0);
    QString fraction = text.contains(QLatin1Char('.')) ? text.section(QLatin1Char('.'), 1) : QString();
    const QDateTime value = QDateTime::fromString(main, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Only the part before the first dot is parsed, and it needs both date and time. Anything
    // else, including an empty cell, opens the popup at the current moment with no fraction.
    if (value.isValid()) {
        form->SetDateTimeValue(value);
        // A fraction is padded on the right, so that ".5" travels as "500" and not as 5
        // thousandths, which is how DateTimeText would write a bare "5".
        while (!fraction.isEmpty() && fraction.size() < 3)
            fraction += QLatin1Char('0');
        form->FractionalSeconds = fraction;
        form->FSPrecision = 3;
    } else {
        form->SetDateTimeValue(QDateTime::currentDateTime());
        form->FractionalSeconds.clear();
        form->FSPrecision = 0;
    }
    // Assigned after the value is set, so setting it cannot write back into the memo through this
    // callback. The text is not set quietly: a pick in the popup marks the cell as modified just
    // as typing does. Both callbacks use this editor, which therefore has to outlive their use.
    form->UpdateProcedure = [this](TExEditorForm *sender) {
        if (!sender)
            return;
        FMemo->setPlainText(DateTimeText(sender->FMonthCalendar->selectedDate(), sender->FDateTimePicker->time(),
                                         sender->FractionalSeconds));
    };
    // However the popup closes, the typing goes on in the memo.
    form->OnExEditorCloseProcedure = [this](TExEditorForm *) { FMemo->setFocus(Qt::PopupFocusReason); };
    // The popup opens at the lower left corner of the button, in screen coordinates.
    const QPoint at = FExternalEditButton->mapToGlobal(QPoint(0, FExternalEditButton->height()));
    form->Popup(at.x(), at.y());
}
