/*
 * Draws a caption with inline markup as wrapped, aligned, coloured text with clickable links. Text
 * changes go through UpdateText, which parses the caption into FWords, creates one link area per
 * linked word and calls BuildLines; changes that affect only placement call BuildLines alone.
 * BuildLines fills FLines with raw pointers into FWords, so new words must be followed by a new
 * layout before anything reads the lines. Painting draws the placed rectangles, while the mouse
 * and tooltip handlers test the link areas copied from them. The flags FParsingText,
 * FBuildingLines and FUpdatingText keep these stages from running inside one another.
 */
#include "MDLabel.h"

#include "MarkupTokenizer.h"
#include "ThemeColors.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// Red goes in the lowest byte and blue in the third, the reverse of the usual RRGGBB order: red
// 255, green 128, blue 0 gives 0x0080FF. Alpha is dropped.
TColor ToTColor(const QColor &color)
{
    return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}

// A text of spaces and control characters only.
bool IsBlank(const QString &text)
{
    // An empty text counts as blank too, since all_of holds for an empty range.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c.unicode() < 32; });
}

// The height comes from the font alone, so an empty text measures zero wide but a full line high.
QRect Measure(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    return QRect(0, 0, metrics.horizontalAdvance(text), metrics.height());
}

} // namespace

// Sets only the horizontal place. The top stays 0 until StackLines knows the line's height and
// calls SetLineHeight.
void TWordInfo::SetWidth(int XPos, int width, int height) { FRect = QRect(XPos, 0, width, height); }

// Puts the entry on the bottom of its line: for a line at 20 that is 18 high, an entry 13 high
// gets its top at 25.
void TWordInfo::SetLineHeight(int LineTop, int LineHeight)
{
    const int height = FRect.height();
    FRect.moveTop(LineTop + LineHeight - height);
}

TMDLabel::TMDLabel(QWidget *AOwner) : QWidget(AOwner)
{
    FFontColor = ToTColor(palette().color(QPalette::WindowText));
    FColor = ToTColor(palette().color(QPalette::Window));
    FLinkFontNormal = font();
    FLinkFontHover = font();
    FLinkFontHover.setUnderline(true);
    // Without tracking, move events come only while a button is held, and links would not react to
    // the pointer.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    // Qt does not erase the widget before painting, so paintEvent or the OnPaintBackground handler
    // has to cover the whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 13);
    FMouseDownIndex = -1;
    // Set last, because ParseWords, BuildLines and resizeEvent do nothing until the members above
    // have their values.
    FInitialized = true;
}

TMDLabel::~TMDLabel() = default;

void TMDLabel::SetCaption(const QString &AValue)
{
    if (FCaption == AValue)
        return;
    FCaption = AValue;
    UpdateText();
    update();
}

void TMDLabel::SetLabelFont(const QFont &AFont)
{
    setFont(AFont);
    UpdateText();
    update();
}

// The colour is copied into each word while parsing, so a repaint alone would still show the old
// one.
void TMDLabel::SetFontColor(TColor AValue)
{
    FFontColor = AValue;
    UpdateText();
    update();
}

// The background is read at paint time and affects no word, so no new layout is needed.
void TMDLabel::SetColor(TColor AValue)
{
    FColor = AValue;
    update();
}

// Places the existing words again without parsing. It is enough for settings that only PlaceWords,
// AlignLines or the sizing steps read.
void TMDLabel::Relayout()
{
    BuildLines();
    update();
}

void TMDLabel::SetAutoSizeWidth(bool AValue)
{
    // std::exchange stores the new value and gives back the old one, so setting the same value
    // again costs no layout. The setters below work the same way.
    if (std::exchange(FAutoSizeWidth, AValue) != AValue)
        Relayout();
}

void TMDLabel::SetAutoSizeHeight(bool AValue)
{
    if (std::exchange(FAutoSizeHeight, AValue) != AValue)
        Relayout();
}

void TMDLabel::SetCompressSpaces(bool AValue)
{
    if (std::exchange(FCompressSpaces, AValue) != AValue)
        Relayout();
}

void TMDLabel::SetTextAlignment(Qt::Alignment AValue)
{
    if (std::exchange(FTextAlignment, AValue) != AValue)
        Relayout();
}

void TMDLabel::SetTabWidth(int AValue)
{
    if (std::exchange(FTabWidth, AValue) != AValue)
        Relayout();
}

void TMDLabel::SetMaxWidth(int AValue)
{
    // 0 means no limit, and negative values are brought to it.
    AValue = std::max(0, AValue);
    if (std::exchange(FMaxWidth, AValue) != AValue)
        Relayout();
}

void TMDLabel::SetLinkFontNormal(const QFont &AFont, TColor AColor)
{
    FLinkFontNormal = AFont;
    FLinkColorNormal = AColor;
    UpdateText();
    update();
}

void TMDLabel::SetLinkFontHover(const QFont &AFont, TColor AColor)
{
    FLinkFontHover = AFont;
    FLinkColorHover = AColor;
    UpdateText();
    update();
}

// Turns the caption into FWords, giving each text entry the style in force at its place. Colours
// and sizes are stacks, so an end tag returns to the enclosing value; bold, italic, underline and
// strikeout are plain switches, so the first end tag turns them off however often they were turned
// on.
void TMDLabel::ParseWords()
{
    if (!FInitialized)
        return;
    FParsingText = true;
    FWords.clear();
    if (!FCaption.isEmpty()) {
        std::vector<TColor> colours{FFontColor};
        std::vector<TColor> backgrounds{clNone};
        // pointSizeF is -1 for a font sized in pixels; WordFont then leaves the size alone.
        std::vector<double> sizes{font().pointSizeF()};
        bool bold = font().bold(), italic = font().italic(), underline = font().underline(),
             strike = font().strikeOut();
        int linkCounter = 0;
        bool inLink = false;
        int pos = 1;
        TToken token;
        auto add = [&](TWordInfo::TKind kind, const QString &text) {
            auto word = std::make_unique<TWordInfo>();
            word->Kind = kind;
            word->FText = word->FOriginalText = text;
            if (kind == TWordInfo::wkWord || kind == TWordInfo::wkSpace || kind == TWordInfo::wkDigitSpace) {
                word->Bold = bold;
                word->Italic = italic;
                word->Underline = underline;
                word->StrikeOut = strike;
                word->FFontColor = colours.back();
                word->FBackColor = backgrounds.back();
                word->FSize = sizes.back();
                // Links are numbered from 1 in caption order, and 0 marks text outside a link.
                word->FLinkID = inLink ? linkCounter : 0;
            }
            FWords.push_back(std::move(word));
            return FWords.back().get();
        };
        // The bottom entry is the label's own value and is never removed, so a surplus end tag
        // changes nothing and back() always has an entry to read.
        auto pop = [](auto &stack) {
            if (stack.size() > 1)
                stack.pop_back();
        };
        while (NextToken(FCaption, pos, token)) {
            switch (token.Kind) {
            case mdWord: add(TWordInfo::wkWord, token.Text); break;
            case mdSpace: add(TWordInfo::wkSpace, token.Text); break;
            case mdDigitSpace: add(TWordInfo::wkDigitSpace, QStringLiteral(" ")); break;
            case mdLineBreak: add(TWordInfo::wkBreak, QString()); break;
            case mdTab:
            case mdTabIndent: {
                TWordInfo *tab = add(TWordInfo::wkTab, QString());
                tab->FTabPos = token.Value;
                // Only the indenting kind also sets where wrapped lines start; PlaceWords reads
                // this flag.
                tab->FTabBreak = token.Kind == mdTabIndent;
                break;
            }
            case mdBoldOn: bold = true; break;
            case mdBoldOff: bold = false; break;
            case mdItalicOn: italic = true; break;
            case mdItalicOff: italic = false; break;
            case mdUnderlineOn: underline = true; break;
            case mdUnderlineOff: underline = false; break;
            case mdStrikeOn: strike = true; break;
            case mdStrikeOff: strike = false; break;
            case mdFontColor: colours.push_back(TColor(token.Value)); break;
            case mdBackColor: backgrounds.push_back(TColor(token.Value)); break;
            case mdFontSize: sizes.push_back(token.Value); break;
            case mdFontColorEnd: pop(colours); break;
            case mdBackColorEnd: pop(backgrounds); break;
            case mdFontSizeEnd: pop(sizes); break;
            case mdLinkStart:
                ++linkCounter;
                inLink = true;
                break;
            case mdLinkEnd: inLink = false; break;
            default: break;
            }
        }
    }
    FParsingText = false;
}

void TMDLabel::UpdateText()
{
    // BuildLines can call the size handlers, and one of them may set a property that leads back
    // here.
    if (FUpdatingText)
        return;
    FUpdatingText = true;
    FLinkRCs.clear();
    ParseWords();
    // One area per linked entry, spaces included, in word order. They must exist before
    // BuildLines, whose last step fills in their rectangles.
    for (const auto &word : FWords)
        if (word->FLinkID > 0 && word->Kind != TWordInfo::wkBreak && word->Kind != TWordInfo::wkTab) {
            auto link = std::make_unique<TLinkRect>();
            link->FLinkID = word->FLinkID;
            FLinkRCs.push_back(std::move(link));
        }
    BuildLines();
    FUpdatingText = false;
}

// A linked word takes its font and colour from the link settings, ignoring colour and size tags,
// and markup can only add styles to it. Any other word starts from the label's font and has its
// styles set outright, so markup can also switch off a bold label font.
QFont TMDLabel::WordFont(const TWordInfo &word, QColor &color) const
{
    QFont result;
    if (word.FLinkID > 0) {
        const bool hovered = IsLinkHovered(word.FLinkID);
        result = hovered ? FLinkFontHover : FLinkFontNormal;
        color = ColorToQColor(hovered ? FLinkColorHover : FLinkColorNormal);
        result.setBold(result.bold() || word.Bold);
        result.setItalic(result.italic() || word.Italic);
        result.setUnderline(result.underline() || word.Underline);
        result.setStrikeOut(result.strikeOut() || word.StrikeOut);
    } else {
        result = font();
        color = ColorToQColor(word.FFontColor);
        result.setBold(word.Bold);
        result.setItalic(word.Italic);
        result.setUnderline(word.Underline);
        result.setStrikeOut(word.StrikeOut);
        if (word.FSize > 0)
            result.setPointSizeF(word.FSize);
    }
    return result;
}

// Where the words being laid out stand: the line they go on, the next
// word's left edge and the indent a tab asked for.
struct TMDLabel::LinePlacement {
    TLineInfo *line = nullptr;
    int x = 0;
    int indentX = 0;
    int width = 0;
};

// Runs the layout in a fixed order: words are placed, lines stacked, the label resized, then lines
// aligned and link areas filled. Alignment needs the final width, and the link areas need the
// final rectangles.
void TMDLabel::BuildLines()
{
    if (!FInitialized || FBuildingLines)
        return;
    FBuildingLines = true;
    FRebuildLines = false;
    PlaceWords();
    int widest = 0;
    const int totalHeight = StackLines(widest);
    if (FAutoSizeWidth && widest != this->width()) {
        // With a widest line of 300 and a limit of 200 the label becomes 200. The second
        // comparison stops a label already at its limit from being resized and reported again on
        // each layout.
        const int newWidth = FMaxWidth != 0 ? std::min(widest, FMaxWidth) : widest;
        if (newWidth != this->width()) {
            resize(newWidth, height());
            if (OnWidthChanged)
                OnWidthChanged(this);
        }
    }
    AdjustHeight(totalHeight);
    AlignLines();
    AssignLinkRects();
    FBuildingLines = false;
}

// The words in lines, left to right, wrapped or cut where they do not fit.
void TMDLabel::PlaceWords()
{
    FLines.clear();
    // There is at least one line, even for an empty caption, so the label keeps the height of one
    // text line.
    FLines.push_back(std::make_unique<TLineInfo>());
    LinePlacement place;
    place.line = FLines.back().get();
    place.width = this->width();
    const QString tabs(FTabWidth, QLatin1Char(' '));

    for (const auto &entry : FWords) {
        TWordInfo &word = *entry;
        // An earlier layout may have shortened this word; the full text is tried again, as the
        // room may have changed.
        if (word.FTruncated) {
            word.FText = word.FOriginalText;
            word.FTruncated = false;
        }
        if (word.Kind == TWordInfo::wkBreak) {
            place.line->FLineWidth = place.x;
            FLines.push_back(std::make_unique<TLineInfo>());
            place.line = FLines.back().get();
            place.x = 0;
            // An indent lasts until the next explicit line break, so wrapped lines in between all
            // start at it.
            place.indentX = 0;
            continue;
        }
        if (word.Kind == TWordInfo::wkTab) {
            // Without a position the tab goes to the next multiple of 50 pixels: from 70 to 100,
            // and from 50 also to 100. A position the line has already passed moves nothing,
            // though it can still set the indent.
            const int target = word.FTabPos == 0 ? (place.x / 50 + 1) * 50 : word.FTabPos;
            if (word.FTabBreak)
                place.indentX = word.FTabPos;
            if (place.x < target && (target <= place.width || FAutoSizeWidth)) {
                word.FRect = QRect(place.x, 0, target - place.x, 0);
                place.line->FWords.push_back(&word);
                place.x = target;
            }
            continue;
        }
        QString s = word.FText;
        if (word.Kind == TWordInfo::wkSpace || word.Kind == TWordInfo::wkDigitSpace) {
            // When compressing, each space entry counts as one space, and as nothing at the start
            // of a line. Otherwise a tab character becomes FTabWidth spaces and other control
            // characters are left out.
            if (FCompressSpaces)
                s = place.line->FWords.empty() ? QString() : QStringLiteral(" ");
            else if (word.Kind == TWordInfo::wkSpace) {
                s.clear();
                for (const QChar c : word.FText)
                    s += c == u' ' ? QStringLiteral(" ") : c == u'\t' ? tabs : QString();
            }
        }
        if (s.isEmpty())
            continue;
        QColor colour;
        const QFont wordFont = WordFont(word, colour);
        // A digit space is measured as a zero, so that it takes the width of a digit and columns
        // of numbers line up.
        const QRect measured =
            Measure(wordFont, word.Kind == TWordInfo::wkDigitSpace ? QStringLiteral("0") : s);
        word.SetWidth(place.x, measured.width(), measured.height());
        const int right = word.FRect.left() + measured.width();
        // A label that sizes its own width may go past its present one up to the limit: at width
        // 100 and limit 150, a word ending at 140 still fits and one ending at 160 does not.
        const bool fits = right <= place.width || (FAutoSizeWidth && (FMaxWidth == 0 || right <= FMaxWidth));
        if (fits) {
            place.line->FWords.push_back(&word);
            place.x = right;
            continue;
        }
        if (FWordWrap) {
            WrapWord(place, word, s, wordFont, measured);
            continue;
        }
        CutWithEllipsis(place, word, s, wordFont, measured);
        // Leaves the whole layout, so nothing after the cut word is placed, not even text behind a
        // later line break.
        break;
    }
    place.line->FLineWidth = place.x;
}

// A word that does not fit goes to a line of its own, without the spaces
// that ended the line before; past the widest the label may grow it is cut.
void TMDLabel::WrapWord(LinePlacement &place, TWordInfo &word, const QString &s, const QFont &wordFont,
                        const QRect &measured)
{
    // A reference to the caller's pointer: assigning a new line here also moves the placement on
    // to it.
    TLineInfo *&line = place.line;
    while (!line->FWords.empty() && line->FWords.back()->Kind != TWordInfo::wkWord &&
           line->FWords.back()->Kind != TWordInfo::wkBreak)
        line->FWords.pop_back();
    const bool hadEntries = !line->FWords.empty();
    // QRect::right() is the last pixel inside, hence the + 1: an entry at 10 that is 30 wide has
    // right() 39 and ends the line at 40.
    if (hadEntries)
        line->FLineWidth = line->FWords.back()->FRect.right() + 1;
    else
        line->FLineWidth = 0;
    place.x = line->FLineWidth;
    // A space that does not fit is dropped rather than carried over to the next line.
    if (IsBlank(s))
        return;
    // A line with nothing left on it is used again, so a word too wide for the label gets no empty
    // line above it.
    if (hadEntries) {
        FLines.push_back(std::make_unique<TLineInfo>());
        line = FLines.back().get();
    }
    place.x = place.indentX;
    word.SetWidth(place.x, measured.width(), measured.height());
    line->FWords.push_back(&word);
    place.x = word.FRect.left() + measured.width();
    if (FAutoSizeWidth && FMaxWidth > 0 && place.x > FMaxWidth) {
        TWordInfo &last = *line->FWords.back();
        QString text = last.FText;
        QRect size = measured;
        // Characters go one at a time until the word ends within the limit or is empty. FTruncated
        // lets the next layout restore the full text.
        while (!text.isEmpty() && last.FRect.left() + size.width() > FMaxWidth) {
            text.chop(1);
            size = Measure(wordFont, text);
        }
        last.FText = text;
        last.FTruncated = true;
        last.SetWidth(last.FRect.left(), size.width(), size.height());
        place.x = last.FRect.left() + size.width();
    }
}

// No wrapping: the word is cut with an ellipsis and the layout ends.
void TMDLabel::CutWithEllipsis(LinePlacement &place, TWordInfo &word, const QString &s, const QFont &wordFont,
                               const QRect &measured)
{
    QString base = s;
    QString text = s;
    QRect size = measured;
    // The text must end up narrower than the room left: with 40 pixels free it may take 39. If not
    // even one character fits, the bare dots remain, however wide they are.
    while (!base.isEmpty() && size.width() >= place.width - place.x) {
        base.chop(1);
        text = base + QStringLiteral("...");
        size = Measure(wordFont, text);
    }
    word.FText = text;
    word.FTruncated = true;
    word.SetWidth(place.x, size.width(), size.height());
    place.line->FWords.push_back(&word);
    // The line counts as full, so alignment does not move it.
    place.x = place.width;
}

// Heights, lines stacked from the top, entries on the line's bottom; gives
// the total height and the widest line.
int TMDLabel::StackLines(int &widest)
{
    // The label's own font sets the least height, so a line without words, as between two breaks,
    // still takes room.
    const int lineHeightMin = Measure(font(), QStringLiteral(" ")).height();
    int top = 0;
    widest = 0;
    for (const auto &each : FLines) {
        int height = lineHeightMin;
        for (const TWordInfo *word : each->FWords)
            height = std::max(height, word->FRect.height());
        each->FLineHeight = height;
        for (TWordInfo *word : each->FWords)
            word->SetLineHeight(top, height);
        top += height;
        widest = std::max(widest, each->FLineWidth);
    }
    return top;
}

// Each line moved to the label's alignment.
void TMDLabel::AlignLines()
{
    const int shiftWidth = this->width();
    for (const auto &each : FLines) {
        int offset = 0;
        // A 120-pixel line in a 200-pixel label moves by 80 to the right, or by 40 when centred.
        // The offset is negative for a line wider than the label.
        if (FTextAlignment & Qt::AlignRight)
            offset = shiftWidth - each->FLineWidth;
        else if (FTextAlignment & Qt::AlignHCenter)
            offset = (shiftWidth - each->FLineWidth) / 2;
        if (offset != 0)
            for (TWordInfo *word : each->FWords)
                word->FRect.translate(offset, 0);
    }
}

void TMDLabel::AdjustHeight(int TotalHeight)
{
    // OnHeightChanged is thus called only when the height differs.
    if (TotalHeight == height())
        return;
    resize(width(), TotalHeight);
    if (FAutoSizeHeight)
        FTextHeight = TotalHeight;
    if (OnHeightChanged)
        OnHeightChanged(this);
}

// Copies the rectangles of the placed words to the link areas. Entries dropped at a wrap are not
// in the lines, so an area may receive a later word of the same link: if the space between two
// linked words was dropped, the second word takes the space's area. Only the link number has to
// match.
void TMDLabel::AssignLinkRects()
{
    std::size_t next = 0;
    for (const auto &line : FLines)
        for (const TWordInfo *word : line->FWords)
            if (word->FLinkID > 0 && word->Kind != TWordInfo::wkTab && !word->FText.isEmpty()) {
                // Link areas go in word order; the first free one takes it.
                while (next < FLinkRCs.size() && FLinkRCs[next]->FLinkID != word->FLinkID)
                    ++next;
                if (next < FLinkRCs.size())
                    FLinkRCs[next++]->FRect = word->FRect;
            }
}

// Joins the texts as they stand after layout, so a shortened word gives its shortened text.
QString TMDLabel::GetLinkText(int LinkID) const
{
    QString text;
    for (const auto &word : FWords)
        if (word->FLinkID == LinkID && word->Kind != TWordInfo::wkTab && word->Kind != TWordInfo::wkBreak)
            text += word->FText;
    return text;
}

// One area under the mouse is enough, so all words of a link change together, even across lines.
bool TMDLabel::IsLinkHovered(int LinkID) const
{
    return std::any_of(FLinkRCs.begin(), FLinkRCs.end(),
                       [LinkID](const auto &link) { return link->FLinkID == LinkID && link->FMouseOver; });
}

void TMDLabel::paintEvent(QPaintEvent *)
{
    if (FParsingText || FBuildingLines)
        return;
    // A resize during the last layout left this flag set; the lines are built again for the size
    // the label has now.
    if (FRebuildLines)
        BuildLines();
    QPainter painter(this);
    if (OnPaintBackground)
        OnPaintBackground(this, painter, width(), height());
    else
        painter.fillRect(rect(), ColorToQColor(FColor));
    for (const auto &line : FLines)
        for (const TWordInfo *word : line->FWords) {
            if (word->FText.isEmpty() || word->Kind == TWordInfo::wkTab)
                continue;
            if (word->FBackColor != clNone)
                painter.fillRect(word->FRect, ColorToQColor(word->FBackColor));
            QColor colour;
            painter.setFont(WordFont(*word, colour));
            painter.setPen(colour);
            painter.drawText(word->FRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, word->FText);
        }
}

void TMDLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!FInitialized)
        return;
    // BuildLines caused this resize itself. Laying out again here would clear the lines it is
    // working on, so the work is left to the next paint.
    if (FBuildingLines) {
        FRebuildLines = true;
        return;
    }
    // Wrapping and alignment depend on the width alone, so a change of height needs no layout.
    if (event->size().width() != event->oldSize().width()) {
        BuildLines();
        update();
        if (OnWidthChanged)
            OnWidthChanged(this);
    }
}

// Updates which areas are under the mouse. The right edge takes in one pixel more, so neighbouring
// words of a link leave no gap, while the top row is left out: an area from 20 that is 13 high
// reacts from 21 to 32.
void TMDLabel::SetHover(const QPoint &point, bool inside)
{
    bool changed = false;
    bool overLink = false;
    for (const auto &link : FLinkRCs) {
        const QRect &r = link->FRect;
        const bool over = inside && point.x() >= r.left() && point.x() <= r.right() + 1 && point.y() > r.top() &&
                          point.y() < r.bottom() + 1;
        overLink = overLink || over;
        if (over != link->FMouseOver) {
            link->FMouseOver = over;
            changed = true;
            if (!over)
                QToolTip::hideText();
        }
    }
    setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (changed) {
        // The hover font may have other widths than the normal one, so the words are placed again
        // and not just redrawn.
        BuildLines();
        update();
    }
}

void TMDLabel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // While a button is held, Qt keeps sending moves from outside the widget, so the position has
    // to be checked.
    SetHover(p, p.x() >= 0 && p.x() <= width() && p.y() >= 0 && p.y() <= height());
    QWidget::mouseMoveEvent(event);
}

void TMDLabel::leaveEvent(QEvent *event)
{
    SetHover(QPoint(), false);
    QWidget::leaveEvent(event);
}

void TMDLabel::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && p.y() >= 0 && p.y() <= height()) {
        FMouseDownIndex = -1;
        for (std::size_t i = 0; i < FLinkRCs.size(); ++i) {
            const QRect &r = FLinkRCs[i]->FRect;
            // The search does not stop at a match, so where two areas touch the later one is
            // taken.
            if (p.x() >= r.left() && p.x() <= r.right() + 1 && p.y() >= r.top() && p.y() <= r.bottom() + 1)
                FMouseDownIndex = int(i);
        }
    }
    QWidget::mousePressEvent(event);
}

void TMDLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // The caption may have changed since the press and left fewer areas, so the index is checked
    // again.
    if (event->button() == Qt::LeftButton && p.y() >= 0 && p.y() <= height() && FMouseDownIndex >= 0 &&
        FMouseDownIndex < int(FLinkRCs.size())) {
        const QRect &r = FLinkRCs[std::size_t(FMouseDownIndex)]->FRect;
        const int linkID = FLinkRCs[std::size_t(FMouseDownIndex)]->FLinkID;
        // A click needs press and release on the same area; releasing on another word of the same
        // link does nothing.
        if (p.x() >= r.left() && p.x() <= r.right() + 1 && p.y() >= r.top() && p.y() <= r.bottom() + 1 &&
            OnLinkClicked)
            OnLinkClicked(this, linkID, GetLinkText(linkID));
    }
    FMouseDownIndex = -1;
    QWidget::mouseReleaseEvent(event);
}

bool TMDLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QString hint;
        for (const auto &link : FLinkRCs) {
            const QRect &r = link->FRect;
            const QPoint p = help->pos();
            if (p.x() >= r.left() && p.x() <= r.right() + 1 && p.y() > r.top() && p.y() < r.bottom() + 1) {
                if (OnGetHint)
                    OnGetHint(this, link->FLinkID, hint);
                // Only the first area under the mouse is asked for a hint.
                break;
            }
        }
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        // The event ends here, so a tooltip set on the widget itself does not appear.
        return true;
    }
    return QWidget::event(event);
}
