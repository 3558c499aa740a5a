/*
 * Shows a popup with one row for each of four join types and reports the one picked through a
 * callback. PrepareShow builds the frame and rows; after that, mouse events caught by the event
 * filter and keys handled by the form both end in HighlightRow and ChooseKind, which calls back
 * and closes. A row's state lives in its background colour: the row of the current type is
 * recognised by having the selected colour, so that colour must stay different from the other two.
 */
#include "JoinTypeList.h"

#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ThemeColors.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

using namespace libkorInterface;

namespace {

constexpr int ListWidth = 288;
constexpr int ListHeight = 277;
constexpr int LeftPartWidth = 80;
constexpr int Lift = 7;
const char *const KindProperty = "joinKind";

// Word-wrapped text cut with an ellipsis where it leaves its height.
class TWrappedDescription : public QWidget {
public:
    TWrappedDescription(const QString &text, QWidget *parent) : QWidget(parent), FText(text) {}
    QColor TextColor;

protected:
    // Lays the text out line by line and draws each line itself, so that the last line with room
    // can end in an ellipsis.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(TextColor);
        const QFontMetrics metrics(font());
        QTextLayout layout(FText, font());
        layout.beginLayout();
        int y = 0;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width());
            // True when this line fits but another below it would not. With 13-pixel lines in a
            // height of 41, y = 13 gives 39 and goes on, while y = 26 gives 52, so the third line
            // is the last.
            const bool lastFitting = y + 2 * metrics.height() > height();
            if (lastFitting && line.textStart() + line.textLength() < FText.size()) {
                // All the remaining text is passed on, not just this line: the line alone already
                // fits the width and would get no ellipsis.
                const QString rest = FText.mid(line.textStart());
                painter.drawText(QPoint(0, y + metrics.ascent()), metrics.elidedText(rest, Qt::ElideRight, width()));
                break;
            }
            painter.drawText(QPoint(0, y + metrics.ascent()), FText.mid(line.textStart(), line.textLength()));
            y += metrics.height();
            if (y + metrics.height() > height())
                break;
        }
        layout.endLayout();
    }

private:
    QString FText;
};

// The button face darkened, as the frame of the light list.
QColor ShadowColor()
{
    const QColor face = ColorToQColor(clBtnFace);
    int hue = 0;
    int saturation = 0;
    int lightness = 0;
    face.getHsl(&hue, &saturation, &lightness);
    // In whole numbers 25 * 255 / 240 is 26, so a lightness of 240 becomes 214. The lower bound
    // keeps a very dark face from going below 0.
    return QColor::fromHsl(hue, saturation, std::max(0, lightness - 25 * 255 / 240));
}

QWidget *Line(QWidget *parent, const QColor &colour, const QRect &geometry)
{
    auto *line = new QWidget(parent);
    // A plain child widget does not paint its palette's Window colour unless this is set.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    line->setGeometry(geometry);
    return line;
}

} // namespace

QString JoinTypeImageName(TCMChartsDataSourceJoinType joinType)
{
    switch (joinType) {
    case ChartsDataSourceJoinTypeInner: return QStringLiteral("EDIT_JOIN_INNER");
    case ChartsDataSourceJoinTypeLeft: return QStringLiteral("EDIT_JOIN_LEFT");
    case ChartsDataSourceJoinTypeRight: return QStringLiteral("EDIT_JOIN_RIGHT");
    case ChartsDataSourceJoinTypeFull: return QStringLiteral("EDIT_JOIN_FULL_OUTER");
    default: return {};
    }
}

QString JoinTypeCaption(TCMChartsDataSourceJoinType joinType)
{
    switch (joinType) {
    case ChartsDataSourceJoinTypeInner: return Localization::rsJoinInnerJoin;
    case ChartsDataSourceJoinTypeLeft: return Localization::rsJoinLeftJoin;
    case ChartsDataSourceJoinTypeRight: return Localization::rsJoinRightJoin;
    case ChartsDataSourceJoinTypeFull: return Localization::rsJoinFullOuterJoin;
    default: return {};
    }
}

QString JoinTypeDescription(TCMChartsDataSourceJoinType joinType)
{
    switch (joinType) {
    case ChartsDataSourceJoinTypeInner: return Localization::rsJoinInnerJoinDescription;
    case ChartsDataSourceJoinTypeLeft: return Localization::rsJoinLeftJoinDescription;
    case ChartsDataSourceJoinTypeRight: return Localization::rsJoinRightJoinDescription;
    case ChartsDataSourceJoinTypeFull: return Localization::rsJoinFullOuterJoinDescription;
    default: return {};
    }
}

TJoinTypeList::TJoinTypeList(QWidget *AOwner) : TPopupForm(AOwner)
{
    setObjectName(QStringLiteral("JoinTypeList"));
    const bool dark = IsDarkThemeActive();
    FHighLightColor = dark ? QColor(88, 88, 88) : QColor(222, 243, 255);
    FNormalColor = dark ? QColor(48, 48, 48) : QColor(255, 255, 255);
    FSelectedColor = dark ? QColor(128, 192, 240) : QColor(179, 228, 255);
}

TJoinTypeList::~TJoinTypeList() = default;

// Call once for each form: every call adds a new frame and appends four more rows to the lists.
void TJoinTypeList::PrepareShow(TCMChartsDataSourceJoinType currentKind)
{
    setContentsMargins(0, 0, 0, 0);
    setFixedSize(ListWidth, ListHeight);
    const bool dark = IsDarkThemeActive();
    const QColor frame = dark ? QColor(80, 80, 80) : ShadowColor();
    // The frame: one line on each side.
    Line(this, frame, QRect(0, 0, ListWidth, 1));
    Line(this, frame, QRect(0, ListHeight - 1, ListWidth, 1));
    Line(this, frame, QRect(0, 0, 1, ListHeight));
    Line(this, frame, QRect(ListWidth - 1, 0, 1, ListHeight));
    const TCMChartsDataSourceJoinType kinds[] = {ChartsDataSourceJoinTypeInner, ChartsDataSourceJoinTypeLeft,
                                                 ChartsDataSourceJoinTypeRight, ChartsDataSourceJoinTypeFull};
    for (int i = 0; i < 4; ++i)
        BuildRow(i, kinds[i], kinds[i] == currentKind, frame);
    // Takes the kinds as numbered from 1 in row order, so a kind of value 2 starts the keyboard on
    // row 1. A value of 0 gives -1, which means no row.
    FHighlighted = int(currentKind) - 1;
    setFocusPolicy(Qt::StrongFocus);
}

void TJoinTypeList::BuildRow(int index, TCMChartsDataSourceJoinType kind, bool selected, const QColor &frame)
{
    // The 5 pixels are the top and bottom frame lines and the three separators: (277 - 5) / 4 =
    // 68, with nothing left over.
    const int h = (ListHeight - 5) / 4;
    const int width = ListWidth - 2;
    const bool bottomLine = index < 3;
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("plJoinType%1").arg(int(kind)));
    panel->setProperty(KindProperty, int(kind));
    // Rows start at 1, 70, 139 and 208. The first three are 69 high to hold their separator; the
    // last is 68 and ends at 276, just above the bottom frame line.
    panel->setGeometry(1, 1 + index * (h + 1), width, h + (bottomLine ? 1 : 0));
    panel->setAutoFillBackground(true);
    SetRowColor(panel, selected ? FSelectedColor : FNormalColor);
    panel->setCursor(Qt::PointingHandCursor);
    panel->installEventFilter(this);
    if (bottomLine)
        Line(panel, frame, QRect(0, h, width, 1));
    FPanels.append(panel);

    const bool dark = IsDarkThemeActive();
    QFont small = font();
    small.setPointSize(8);
    QFont bold = small;
    bold.setBold(true);

    // The description decides whether picture and title sit higher.
    const QString description = JoinTypeDescription(kind);
    const int textLeft = LeftPartWidth;
    const int textWidth = width - textLeft - 12;
    const QFontMetrics metrics(small);
    // Measures the wrapped height in a rectangle tall enough not to limit it; the width is the one
    // the text is later drawn in, 286 - 80 - 12 = 194.
    const int needed =
        metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, description).height();
    // More than two lines of text moves picture and title up by 7, which gives those pixels to the
    // description.
    const bool lifted = needed > 2 * metrics.boundingRect(QStringLiteral("Wg")).height();
    const int lift = lifted ? Lift : 0;

    auto *image = new QLabel(panel);
    image->setObjectName(QStringLiteral("imgJoinType%1").arg(int(kind)));
    image->setGeometry(15, 5 - lift, 42, 42);
    LoadImageFromResourceName(this, image, JoinTypeImageName(kind), false, true);

    auto *title = new QLabel(JoinTypeCaption(kind), panel);
    title->setObjectName(QStringLiteral("laJoinTypeTitle%1").arg(int(kind)));
    title->setFont(bold);
    title->setGeometry(textLeft, 10 - lift, textWidth, 13);
    if (dark) {
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, QColor(240, 240, 240));
        title->setPalette(palette);
    }

    auto *text = new TWrappedDescription(description, panel);
    text->setObjectName(QStringLiteral("laJoinTypeDescription%1").arg(int(kind)));
    text->setFont(small);
    text->TextColor = dark ? QColor(208, 208, 208) : QColor(88, 88, 88);
    // The painted text may be cut, so the tooltip carries it whole.
    text->setToolTip(description);
    // Title top, title height and a gap of 2: 25 normally, leaving 41 pixels of text; 18 when
    // lifted, leaving 48.
    const int textTop = 10 - lift + 13 + 2;
    text->setGeometry(textLeft, textTop, textWidth, h - textTop - 2);

    FImages.append(image);
    FTitles.append(title);
    FLifted.append(lifted);
}

void TJoinTypeList::SetRowColor(QWidget *panel, const QColor &colour)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
}

QColor TJoinTypeList::RowColor(const QWidget *panel) { return panel->palette().color(QPalette::Window); }

// Moves the highlight and resets the other rows. The selected row keeps its colour, but
// FHighlighted can still point at it, so Enter chooses it as well.
void TJoinTypeList::HighlightRow(int index)
{
    FHighlighted = index;
    for (int i = 0; i < FPanels.size(); ++i) {
        QWidget *panel = FPanels.at(i);
        if (RowColor(panel) != FSelectedColor)
            SetRowColor(panel, i == index ? FHighLightColor : FNormalColor);
    }
}

// Mouse and keyboard choices both end here. The callback runs before the popup closes, and also
// when the current type is picked again.
void TJoinTypeList::ChooseKind(TCMChartsDataSourceJoinType kind)
{
    if (FChangeJoinTypeCallback)
        FChangeJoinTypeCallback(kind);
    close();
}

bool TJoinTypeList::eventFilter(QObject *watched, QEvent *event)
{
    auto *panel = qobject_cast<QWidget *>(watched);
    const int index = panel ? int(FPanels.indexOf(panel)) : -1;
    if (index >= 0) {
        switch (event->type()) {
        case QEvent::Enter:
            HighlightRow(index);
            break;
        case QEvent::Leave:
            // Only the colour is reset; FHighlighted stays, so the arrow keys go on from the row
            // the mouse last entered.
            if (RowColor(panel) != FSelectedColor)
                SetRowColor(panel, FNormalColor);
            break;
        case QEvent::MouseButtonRelease:
            // Qt sends the release to the widget that was pressed, wherever the pointer is by
            // then, so dragging off the row before letting go cancels the choice.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
                panel->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
                ChooseKind(TCMChartsDataSourceJoinType(panel->property(KindProperty).toInt()));
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
            // A press on a row is the row's, not a drag of the window.
            return true;
        default:
            break;
        }
    }
    return TPopupForm::eventFilter(watched, event);
}

void TJoinTypeList::keyPressEvent(QKeyEvent *AEvent)
{
    const int count = int(FPanels.size());
    switch (AEvent->key()) {
    case Qt::Key_Up:
        // Wraps around: from row 0, or from no row, Up goes to the last row; Down goes from the
        // last row, or from none, to row 0.
        HighlightRow(FHighlighted <= 0 ? count - 1 : FHighlighted - 1);
        return;
    case Qt::Key_Down:
        HighlightRow(FHighlighted < 0 || FHighlighted >= count - 1 ? 0 : FHighlighted + 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (FHighlighted >= 0 && FHighlighted < count)
            ChooseKind(TCMChartsDataSourceJoinType(FPanels.at(FHighlighted)->property(KindProperty).toInt()));
        return;
    case Qt::Key_Escape:
        // Closes without the callback, so no type is reported.
        close();
        return;
    default:
        TPopupForm::keyPressEvent(AEvent);
    }
}
