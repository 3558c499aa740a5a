// The editor's colours and marks: style colours over any lexer, highlight
// groups (indicators and line markers that move with the text), placeholders
// and the debugging markers.
#include "OlmEditor.h"

#include <Qsci/qscilexer.h>

#include <QCoreApplication>
#include <QPalette>

namespace olm {

namespace {

using Base = QsciScintillaBase;

// These values index styleColors, so changing their order would hand colours to the wrong kinds of
// text.
enum SyntaxColorType { ColorDefault, ColorComment, ColorNumber, ColorString, ColorKeyword, ColorFunction,
                       ColorIdentifier };

// Which syntax colour type a lexer style stands for, from the lexer's own
// name of the style; -1 for styles that keep their colour (operators,
// preprocessor lines and the like take the default colour).
int colorTypeOfStyle(const QString &description)
{
    // An unused style number has an empty description, and the -1 it gets here makes applyColors
    // pass over it.
    const QString d = description.toLower();
    if (d.isEmpty())
        return -1;
    if (d.contains(QLatin1String("comment")))
        return ColorComment;
    if (d.contains(QLatin1String("number")))
        return ColorNumber;
    // The order of the tests decides when a description holds several of the words: "Quoted
    // identifier" matches here through "quoted" and gets the string colour, before the identifier
    // test further down is reached.
    if (d.contains(QLatin1String("string")) || d.contains(QLatin1String("character")) ||
        d.contains(QLatin1String("quoted")) || d.contains(QLatin1String("literal")) ||
        d.contains(QLatin1String("value")))
        return ColorString;
    if (d.contains(QLatin1String("keyword")) || d.contains(QLatin1String("tag")) ||
        d.contains(QLatin1String("directive")))
        return ColorKeyword;
    if (d.contains(QLatin1String("function")))
        return ColorFunction;
    if (d.contains(QLatin1String("identifier")) || d.contains(QLatin1String("attribute")) ||
        d.contains(QLatin1String("property")))
        return ColorIdentifier;
    return ColorDefault;
}

} // namespace

// Colours and fonts go onto the lexer that is attached at this moment, or onto the window itself
// when there is none, so a newly attached lexer needs another call. Each setting that is unset (an
// invalid colour, an empty font name, a size of 0) leaves the present value alone.
void Editor::applyColors()
{
    View *window = view();
    if (!window)
        return;
    const QColor fallback = styleColors[ColorDefault];
    // A type without a colour of its own takes the default one. When that is unset too the result
    // is invalid, and the loop below then leaves the style's colour as the lexer has it.
    auto colorOf = [&](int type) { return styleColors[type].isValid() ? styleColors[type] : fallback; };
    if (QsciLexer *lexer = window->lexer()) {
        if (!fontName.isEmpty() || fontSize > 0) {
            QFont font = lexer->defaultFont();
            if (!fontName.isEmpty())
                font.setFamily(fontName);
            if (fontSize > 0)
                font.setPointSize(fontSize);
            // Style -1 stands for every style, so the one font replaces per-style differences such
            // as bold keywords.
            lexer->setFont(font, -1);
        }
        if (background.isValid())
            lexer->setPaper(background, -1);
        // QScintilla lexers number their styles from 0 to 127.
        for (int style = 0; style < 128; ++style) {
            const int type = colorTypeOfStyle(lexer->description(style));
            if (type < 0)
                continue;
            const QColor color = colorOf(type);
            if (color.isValid())
                lexer->setColor(color, style);
        }
        // The default colour and paper are kept apart from those of the numbered styles, so the
        // calls above do not reach them.
        if (fallback.isValid())
            lexer->setDefaultColor(fallback);
        if (background.isValid())
            lexer->setDefaultPaper(background);
    } else {
        if (!fontName.isEmpty() || fontSize > 0) {
            QFont font = window->font();
            if (!fontName.isEmpty())
                font.setFamily(fontName);
            if (fontSize > 0)
                font.setPointSize(fontSize);
            window->setFont(font);
        }
        if (fallback.isValid())
            window->setColor(fallback);
        if (background.isValid())
            window->setPaper(background);
    }
    if (background.isValid()) {
        // Margins, caret and selection follow the background's lightness so
        // that a dark editor stays readable.
        const bool dark = background.lightness() < 128;
        // Both calls scale the brightness. A background of (30, 30, 30) has lightness 30, counts
        // as dark and gets margins of about (39, 39, 39); white gets a light grey. Pure black
        // scales to itself, so its margins stay black.
        const QColor margins = dark ? background.lighter(130) : background.darker(106);
        window->setMarginsBackgroundColor(margins);
        window->setMarginsForegroundColor(dark ? QColor(150, 150, 150) : QColor(120, 120, 120));
        // The fold margin is drawn as a pattern of two colours; giving the same one twice makes it
        // a flat area.
        window->setFoldMarginColors(margins, margins);
        window->setCaretForegroundColor(dark ? QColor(240, 240, 240) : QColor(0, 0, 0));
        window->setCaretLineBackgroundColor(dark ? background.lighter(120) : background.darker(104));
        window->setSelectionBackgroundColor(dark ? QColor(38, 79, 120) : QColor(173, 214, 255));
        window->setSelectionForegroundColor(dark ? QColor(255, 255, 255) : QColor(0, 0, 0));
        window->resetSelectionForegroundColor();
        // Disabled, the editor paints its text in the palette's disabled
        // colours: they keep the background, only the text is dimmed, so
        // that a dark editor does not turn light while it waits.
        QPalette palette = window->palette();
        const QColor text = fallback.isValid() ? fallback : palette.color(QPalette::Active, QPalette::Text);
        const auto halfway = [&](double a, double b) { return (a + b) / 2; };
        // The dimmed colour is the mean of text and background per channel: text of 220 on a
        // background of 30 gives 125.
        const QColor dimmed = QColor::fromRgbF(float(halfway(text.redF(), background.redF())),
                                               float(halfway(text.greenF(), background.greenF())),
                                               float(halfway(text.blueF(), background.blueF())));
        palette.setColor(QPalette::Disabled, QPalette::Base, background);
        palette.setColor(QPalette::Disabled, QPalette::Window, background);
        palette.setColor(QPalette::Disabled, QPalette::Text, dimmed);
        // The palette was a copy, so nothing changes in the window until it is set back here.
        window->setPalette(palette);
        if (!window->isEnabled()) {
            // Repaint the styles of the disabled state in the new colours.
            QEvent change(QEvent::EnabledChange);
            // sendEvent delivers before it returns, which is why the event may live on the stack.
            QCoreApplication::sendEvent(window, &change);
        }
    }
}

// Gives a colour its indicator and sets that indicator up on first use. A colour already in the
// map returns early, without highlightColors being read again.
int Editor::indicatorOf(std::int64_t colorID)
{
    auto found = highlightIndicators.constFind(colorID);
    if (found != highlightIndicators.constEnd())
        return *found;
    const int count = LastHighlightIndicator - FirstHighlightIndicator + 1;
    // Numbers are handed out in turn and start over when the range is used up. With a range of 8,
    // the ninth colour gets the first indicator again and restyles it, so text already marked with
    // it changes colour as well. The size has to be read before the insert below, or the first
    // number would be skipped.
    const int indicator = FirstHighlightIndicator + int(highlightIndicators.size() % count);
    highlightIndicators.insert(colorID, indicator);
    send(Base::SCI_INDICSETSTYLE, indicator, Base::INDIC_ROUNDBOX);
    send(Base::SCI_INDICSETALPHA, indicator, 90);
    // Drawn under the text, so that the box does not cover the letters.
    send(Base::SCI_INDICSETUNDER, indicator, 1);
    const QColor color = highlightColors.value(colorID, QColor(255, 200, 0));
    // Scintilla wants red in the lowest byte: (255, 200, 0) becomes 0x00C8FF.
    send(Base::SCI_INDICSETFORE, indicator, long(color.red() | (color.green() << 8) | (color.blue() << 16)));
    return indicator;
}

// Works as indicatorOf does, but for whole lines and with a map and a number range of its own, so
// one colorID can have both an indicator and a marker.
int Editor::markerOf(std::int64_t colorID)
{
    auto found = highlightMarkers.constFind(colorID);
    if (found != highlightMarkers.constEnd())
        return *found;
    const int count = LastHighlightMarker - FirstHighlightMarker + 1;
    const int marker = FirstHighlightMarker + int(highlightMarkers.size() % count);
    highlightMarkers.insert(colorID, marker);
    // This marker type tints the background of the whole line instead of drawing a sign in the
    // margin.
    send(Base::SCI_MARKERDEFINE, marker, Base::SC_MARK_BACKGROUND);
    const QColor color = highlightColors.value(colorID, QColor(255, 240, 180));
    send(Base::SCI_MARKERSETBACK, marker, long(color.red() | (color.green() << 8) | (color.blue() << 16)));
    return marker;
}

} // namespace olm
