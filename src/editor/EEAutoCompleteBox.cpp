/*
 * Draws the completion popup and keeps its selection, while the entries stay with the editor
 * library and are read by row number when a row is painted or asked for. ShowList takes the
 * library's handles and count, places the popup and selects row 0; keys and clicks that change the
 * row then go through SetItemIndex, which scrolls, repaints and calls OnChange. HideList drops the
 * handles, so no entry is read until the next ShowList. A row can be current without being active:
 * FAutoCompleteSelected tells the two apart, and only an active row is reported to the library as
 * the choice.
 */
#include "EEAutoCompleteBox.h"

#include "ZelmoraOptions.h"
#include "libolm.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QVBoxLayout>

namespace {

// TColor keeps red in the lowest byte, so 0xE8864A means red 0x4A, green 0x86 and blue 0xE8, which
// is a blue.
QColor qcolor(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }
QString utf8(const char *text) { return QString::fromUtf8(text ? text : ""); }

} // namespace

// ---- Window

TEEAutoCompleteBoxPopup::TEEAutoCompleteBoxPopup(QWidget *AOwner)
    : QFrame(AOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // Together with the window flags this leaves the keyboard focus in the editor, so typing goes
    // on while the popup is open.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    SetDarkTheme(false);
}

void TEEAutoCompleteBoxPopup::SetDarkTheme(bool Value)
{
    FDarkTheme = Value;
    QPalette colors = palette();
    colors.setColor(QPalette::Window, FDarkTheme ? QColor(0x38, 0x38, 0x38) : QColor(0xFF, 0xFF, 0xFF));
    // With the Box shape and the default plain shadow the frame line is painted in WindowText, so
    // this is the border colour.
    colors.setColor(QPalette::WindowText, FDarkTheme ? QColor(0x58, 0x58, 0x58) : QColor(0xC8, 0xC8, 0xC8));
    setPalette(colors);
    setAutoFillBackground(true);
}

// ---- Comment panel

TEEAutoCompleteBoxComment::TEEAutoCompleteBoxComment(QWidget *AOwner) : QFrame(AOwner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    FCommentLabel = new QLabel(this);
    FCommentLabel->setWordWrap(true);
    FCommentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(FCommentLabel);
    setAutoFillBackground(true);
    SetDarkTheme(false);
}

QString TEEAutoCompleteBoxComment::Comment() const { return FCommentLabel->text(); }

void TEEAutoCompleteBoxComment::SetComment(const QString &Value) { FCommentLabel->setText(Value); }

void TEEAutoCompleteBoxComment::SetDarkTheme(bool Value)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Value ? QColor(0x2E, 0x2E, 0x2E) : QApplication::palette().color(QPalette::Button));
    colors.setColor(QPalette::WindowText, Value ? QColor(0xE0, 0xE0, 0xE0) : QColor(0x44, 0x44, 0x44));
    setPalette(colors);
    FCommentLabel->setPalette(colors);
}

// ---- List

TEEAutoCompleteBox::TEEAutoCompleteBox(QWidget *AOwner) : QAbstractScrollArea(AOwner)
{
    FFont = QApplication::font();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // The colour fields start at 0, so they have to be filled before the first paint.
    ApplyThemeColors();
}

// Sizes are written for 96 dpi: Scaled(18) gives 18 there and 27 at 144 dpi.
int TEEAutoCompleteBox::Scaled(int Value) const { return qRound(Value * logicalDpiY() / 96.0); }

int TEEAutoCompleteBox::ItemHeight() const { return Scaled(18); }

void TEEAutoCompleteBox::SetDarkTheme(bool Value)
{
    FDarkTheme = Value;
    ApplyThemeColors();
}

void TEEAutoCompleteBox::ApplyThemeColors()
{
    FColorBG = FDarkTheme ? 0x383838 : 0xFFFFFF;
    FColorBG_Selected = 0xE8864A;
    FColorHighlight = FDarkTheme ? 0x585858 : 0xCCF6FB;
    FColorHighlight_Selected = 0xF0B070;
    FColorText = FDarkTheme ? 0xF8F8F8 : 0x444444;
    FColorText_Selected = 0xFBFBFB;
    FColorTextInfoL = FDarkTheme ? 0x989898 : 0xCCCCCC;
    FColorTextInfoL_Selected = 0xE8B890;
    FColorTextInfoR = FDarkTheme ? 0x686868 : 0x666666;
    FColorTextInfoR_Selected = 0xFBFBFB;
    QPalette colors = viewport()->palette();
    colors.setColor(QPalette::Base, qcolor(FColorBG));
    colors.setColor(QPalette::Window, qcolor(FColorBG));
    viewport()->setPalette(colors);
    viewport()->update();
}

void TEEAutoCompleteBox::SetItemIndex(int Value)
{
    FItemIndex = Value;
    EnsureVisible();
    viewport()->update();
    // Called last, when index and scroll position are final, and also when the index did not
    // change, since a new list can have another entry in the same row.
    if (OnChange)
        OnChange();
}

OlmAutoCompleteEntry TEEAutoCompleteBox::EntryAt(int Row) const
{
    // Zeroed, so a caller finds null strings and zero counts when there is no list or the row is
    // out of range.
    OlmAutoCompleteEntry entry{};
    if (olm::eeGetAutoCompleteEntry && FEntryListHandle && Row >= 0 && Row < FCount)
        olm::eeGetAutoCompleteEntry(FEntryListHandle, FEntryListExtraInfoHandle, Row, &entry);
    return entry;
}

OlmAutoCompleteEntry TEEAutoCompleteBox::GetSelectedEntry() const { return EntryAt(FItemIndex); }

void TEEAutoCompleteBox::ShowList(const OlmListRequest &Request)
{
    QWidget *window = this->window();
    // The popup is placed only when it opens; a list refreshed while it is visible stays where it
    // is.
    if (window && !window->isVisible()) {
        QWidget *host = window->parentWidget();
        const QPoint origin = host ? host->mapToGlobal(QPoint(0, 0)) : QPoint();
        const QRect desktop = (host && host->screen() ? host->screen() : QGuiApplication::primaryScreen())->availableGeometry();
        int left = origin.x() + Request.x - Scaled(6) - Scaled(20);
        int top = origin.y() + Request.y;
        if (left + window->width() > desktop.right())
            left = desktop.right() - window->width() + Scaled(6);
        // Without room below, the popup goes above the text line. With the host at y 100,
        // Request.y 900, a line height of 20, a popup height of 180 and a desktop bottom of 1079,
        // top 1000 would end at 1180, so it becomes 1000 - 20 - 180 = 800.
        if (top + window->height() > desktop.bottom())
            top = origin.y() + Request.y - Request.lineHeight - window->height();
        window->move(left, top);
    }
    if (window) {
        window->show();
        window->raise();
    }
    // Count and handles must be set before SetItemIndex, whose OnChange may read the selected
    // entry through them. The scroll range comes before it too, because the bar clamps any value
    // to its range.
    FCount = Request.count;
    FEntryListHandle = Request.entryList;
    FEntryListExtraInfoHandle = Request.extraInfo;
    // With the Enter style row 0 is active at once; otherwise it is only outlined until a key or
    // click activates it.
    FAutoCompleteSelected = ZelmoraOptions.CodeCompletionStyle == codeCompleteStyleEnter;
    UpdateScrollRange();
    SetItemIndex(0);
}

void TEEAutoCompleteBox::HideList()
{
    if (QWidget *window = this->window(); window && window != this)
        window->hide();
    FEntryListHandle = nullptr;
    FEntryListExtraInfoHandle = nullptr;
    FCount = 0;
}

void TEEAutoCompleteBox::SelectPrevious()
{
    // While the row is only outlined, the first key press activates it without moving; later ones
    // move and stop at the ends without wrapping.
    if (FAutoCompleteSelected) {
        if (FItemIndex <= 0)
            return;
        SetItemIndex(FItemIndex - 1);
    } else {
        FAutoCompleteSelected = true;
    }
    viewport()->update();
}

void TEEAutoCompleteBox::SelectNext()
{
    if (FAutoCompleteSelected) {
        if (FItemIndex + 1 < FCount)
            SetItemIndex(FItemIndex + 1);
    } else {
        FAutoCompleteSelected = true;
    }
    viewport()->update();
}

std::int32_t TEEAutoCompleteBox::GetSelectedEntryIndex() const
{
    // -1 tells the library that nothing is chosen, as long as the row is merely outlined.
    if (!FAutoCompleteSelected || !olm::eeGetAutoCompleteEntryIndex)
        return -1;
    return olm::eeGetAutoCompleteEntryIndex(FEntryListExtraInfoHandle, FItemIndex);
}

void TEEAutoCompleteBox::UpdateScrollRange()
{
    // The scroll bar counts rows, not pixels. A viewport of 180 pixels with rows of 18 shows 10,
    // so 25 entries give the range 0 to 15. At least one row is assumed, even if the viewport is
    // lower than that.
    const int visible = qMax(1, viewport()->height() / ItemHeight());
    verticalScrollBar()->setRange(0, qMax(0, FCount - visible));
    verticalScrollBar()->setPageStep(visible);
}

void TEEAutoCompleteBox::EnsureVisible()
{
    if (FItemIndex < 0)
        return;
    const int visible = qMax(1, viewport()->height() / ItemHeight());
    QScrollBar *bar = verticalScrollBar();
    // Scrolls no further than needed: with 10 rows visible from row 0, item 12 sets the bar to 3
    // and becomes the bottom row.
    if (FItemIndex < bar->value())
        bar->setValue(FItemIndex);
    else if (FItemIndex >= bar->value() + visible)
        bar->setValue(FItemIndex - visible + 1);
}

void TEEAutoCompleteBox::resizeEvent(QResizeEvent *Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    UpdateScrollRange();
    viewport()->update();
}

void TEEAutoCompleteBox::mousePressEvent(QMouseEvent *Event)
{
    // With row 3 on top and rows of 18 pixels, a click at y 40 hits 3 + 2 = 5. A click below the
    // last entry activates the current row without moving it.
    const int row = verticalScrollBar()->value() + int(Event->position().y()) / ItemHeight();
    FAutoCompleteSelected = true;
    if (row >= 0 && row < FCount)
        SetItemIndex(row);
    viewport()->update();
}

void TEEAutoCompleteBox::mouseDoubleClickEvent(QMouseEvent *Event)
{
    Q_UNUSED(Event);
    // Accepting comes before HideList, which clears the handle that GetSelectedEntryIndex passes
    // on if the choice is asked for meanwhile.
    if (olm::eeAcceptAutoComplete && FEEHandle)
        olm::eeAcceptAutoComplete(FEEHandle);
    HideList();
}

void TEEAutoCompleteBox::paintEvent(QPaintEvent *Event)
{
    Q_UNUSED(Event);
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), qcolor(FColorBG));
    if (!FEntryListHandle)
        return;
    const int height = ItemHeight();
    const int first = verticalScrollBar()->value();
    for (int row = first; row < FCount; ++row) {
        const QRect R(0, (row - first) * height, viewport()->width(), height);
        if (R.top() > viewport()->height())
            break;
        DrawItem(painter, row, R);
    }
}

void TEEAutoCompleteBox::DrawItem(QPainter &Painter, int Index, QRect R)
{
    // Only the family of the set font counts; the size follows the row height. A row of 18 gives
    // 0.9 * 18 * 0.72 = 11.66, so 12 pixels.
    QFont font(FFont.family());
    font.setPixelSize(qMax(1, qRound(0.9 * R.height() * 0.72)));
    Painter.setFont(font);
    const QFontMetrics metrics(font);
    const OlmAutoCompleteEntry entry = EntryAt(Index);
    const QByteArray display(entry.displayString ? entry.displayString : "");
    const QString main = QString::fromUtf8(display);
    const QString sub = utf8(entry.subInfo);
    const QString infoLeft = !entry.isMerged && !sub.isEmpty() ? QStringLiteral("  ") + sub : QString();
    QString infoRight = utf8(entry.parentInfo);
    if (entry.isMerged && !infoRight.isEmpty())
        infoRight = QStringLiteral("[") + infoRight + QStringLiteral(", ...]");
    const int W1 = metrics.horizontalAdvance(main);
    const int W2 = metrics.horizontalAdvance(infoLeft);
    const int W3 = metrics.horizontalAdvance(infoRight);

    Painter.fillRect(R, qcolor(FColorBG));
    // The margin above the icon, (18 - 16) / 2 = 1 at 96 dpi, is also the horizontal unit: the
    // icon starts at 2 * m and the selection background at 16 + 4 * m = 20.
    const int m = qMax(0, qRound((R.height() - Scaled(16)) / 2.0));
    int image = -1;
    if (FGetImageIndex)
        FGetImageIndex(entry.wordType, image);
    if (image >= 0 && image < FImageList.size())
        FImageList[image].paint(&Painter, QRect(R.left() + 2 * m, R.top() + m, Scaled(16), Scaled(16)));
    R.setLeft(R.left() + Scaled(16) + 4 * m);
    const bool selected = Index == FItemIndex;
    const bool active = selected && FAutoCompleteSelected;
    if (selected) {
        if (FAutoCompleteSelected) {
            Painter.fillRect(R, qcolor(FColorBG_Selected));
        } else {
            Painter.setPen(qcolor(FColorBG_Selected));
            Painter.setBrush(Qt::NoBrush);
            // A one pixel outline reaches one pixel beyond the rectangle at the right and bottom,
            // hence the -1.
            Painter.drawRect(R.adjusted(0, 0, -1, -1));
        }
    }
    R.setLeft(R.left() + m);
    Painter.setClipRect(R);
    // The parts of the name that match what was typed.
    if (entry.highlightRangesCount > 0 && olm::eeGetHighlightRange) {
        int x = R.left();
        std::int64_t p = 0;
        // Ranges are byte offsets into the UTF-8 name and have to ascend, as x only moves right.
        // For "user_name" with (0,2) and (5,1), "us" is marked, x skips the width of "er_", and
        // "n" is marked.
        for (std::int64_t k = 0; k < entry.highlightRangesCount; ++k) {
            std::int64_t start = 0, length = 0;
            olm::eeGetHighlightRange(entry.highlightRanges, k, &start, &length);
            if (start > p) {
                x += metrics.horizontalAdvance(QString::fromUtf8(display.mid(p, start - p)));
                p = start;
            }
            const int w = metrics.horizontalAdvance(QString::fromUtf8(display.mid(p, length)));
            if (x > R.right())
                break;
            Painter.fillRect(QRect(QPoint(x, R.top() + 1), QPoint(qMin(x + w, R.right()), R.bottom() - 1)),
                             qcolor(active ? FColorHighlight_Selected : FColorHighlight));
            x = qMin(x + w, R.right());
            p += length;
        }
    }
    // drawText takes the baseline: a row of 18 with a font height of 14 and an ascent of 11 gives
    // 2 + 11 = 13 below the top.
    const int T = R.top() + (R.height() - metrics.height()) / 2 + metrics.ascent();
    Painter.setPen(qcolor(active ? FColorText_Selected : FColorText));
    Painter.drawText(R.left(), T, main);
    Painter.setPen(qcolor(active ? FColorTextInfoL_Selected : FColorTextInfoL));
    Painter.drawText(R.left() + W1, T, infoLeft);
    Painter.setPen(qcolor(active ? FColorTextInfoR_Selected : FColorTextInfoR));
    const int ellipsis = metrics.horizontalAdvance(QStringLiteral("..."));
    // The parent is drawn whole or not at all. In 300 pixels, widths of 120, 60 and 100 fit; with
    // 140 instead of 100 the sum is 320, so "..." takes its place if that fits.
    if (W1 + W2 + W3 < R.width())
        Painter.drawText(R.right() - W3 - Scaled(2), T, infoRight);
    else if (W1 + W2 + ellipsis < R.width())
        Painter.drawText(R.right() - ellipsis - Scaled(2), T, QStringLiteral("..."));
    // The next row uses the same painter, and its background fill would be cut off by this row's
    // clip.
    Painter.setClipping(false);
}
