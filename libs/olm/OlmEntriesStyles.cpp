// libolm's entries for picking the language from the text, colours of
// styles by id, the program's own styles over ranges, and the comparison
// of two editors' texts.
#include "OlmEntryDecls.h"
#include "OlmEditor.h"
#include "OlmLanguages.h"

#include <QRegularExpression>

#include <map>
#include <utility>
#include <vector>

using olm::entries::editorOf;
using olm::entries::w;

using olm::Editor;
using Base = QsciScintillaBase;

namespace {

long bgr(const QColor &color) { return long(color.red() | (color.green() << 8) | (color.blue() << 16)); }

// One style of the program's, as added to a style list.
struct RangeStyle {
    std::int32_t id;
    std::int32_t fore; // $00BBGGRR, -1 for none
    std::int32_t back;
    bool bold;
};

struct StyleList {
    std::vector<RangeStyle> styles;
};

// What the text most likely is. SQL counts only when database dialects may
// be picked.
TEECodeLanguage detectLanguage(const QByteArray &text, bool databases)
{
    const QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return CodeNone;
    const char first = trimmed.front();
    if (first == '{' || first == '[') {
        const char last = trimmed.back();
        if ((first == '{' && last == '}') || (first == '[' && last == ']'))
            return CodeJSON;
    }
    if (first == '<')
        return trimmed.left(200).toLower().contains("<html") || trimmed.toLower().startsWith("<!doctype html")
                   ? CodeHTML
                   : CodeXML;
    const QString head = QString::fromUtf8(trimmed.left(4000));
    if (databases) {
        static const QRegularExpression mongo(QStringLiteral(R"(\bdb\s*\.\s*\w+\s*\.\s*\w+\s*\()"));
        if (mongo.match(head).hasMatch())
            return CodeMONGODB;
        static const QRegularExpression sql(
            QStringLiteral(R"(^\s*(select|insert|update|delete|with|create|alter|drop)\b)"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
        if (sql.match(head).hasMatch())
            return CodeSQLITE;
    }
    static const QRegularExpression java(QStringLiteral(R"(\b(public|private)\s+(static\s+)?(class|void|final)\b)"));
    if (java.match(head).hasMatch())
        return CodeJAVA;
    static const QRegularExpression cpp(QStringLiteral(R"(^\s*#include\s*[<"])"), QRegularExpression::MultilineOption);
    if (cpp.match(head).hasMatch())
        return CodeCPP;
    static const QRegularExpression css(QStringLiteral(R"(^[\w.#:\-\s,>*\[\]="]+\{[^{}]*:[^{}]*;?[^{}]*\})"));
    if (css.match(head).hasMatch())
        return CodeCSS;
    return CodeNone;
}

void autoDetect(void *editor, bool databases)
{
    Editor *e = editorOf(editor);
    if (!e)
        return;
    e->language = detectLanguage(e->text(), databases);
    e->applyLexer();
}

// How many items two sequences share at their start and, of the rest, at
// their end.
template <class Sequence> std::pair<qsizetype, qsizetype> sharedEnds(const Sequence &a, const Sequence &b)
{
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    return {head, tail};
}

QList<QByteArray> linesOf(const QByteArray &text) { return text.split('\n'); }

// The screen lines of a range of document lines: more than one each where
// word wrap breaks a line.
qsizetype screenLines(Editor *e, qsizetype from, qsizetype to)
{
    qsizetype count = 0;
    for (qsizetype line = from; line < to; ++line)
        count += qMax<qsizetype>(1, e->send(Base::SCI_WRAPCOUNT, w(line)));
    return count;
}

// Blank annotation lines under the shorter side of each block, so that the
// blocks start on the same screen line in both editors. Measured in screen
// lines, so a comparison run again after a change of width follows the
// word wrap. A block that the shorter side lacks altogether is padded under
// that side's line before it (nothing can stand above the first line).
template <class Blocks> void pad(Editor *lead, Editor *other, const Blocks &blocks)
{
    std::map<qsizetype, qsizetype> leadPad, otherPad;
    for (const auto &block : blocks) {
        const qsizetype leftHeight = screenLines(lead, block.leftFrom, block.leftTo);
        const qsizetype rightHeight = screenLines(other, block.rightFrom, block.rightTo);
        if (leftHeight < rightHeight && block.leftTo > 0)
            leadPad[block.leftTo - 1] += rightHeight - leftHeight;
        else if (rightHeight < leftHeight && block.rightTo > 0)
            otherPad[block.rightTo - 1] += leftHeight - rightHeight;
    }
    for (auto [e, padding] : {std::pair{lead, &leadPad}, std::pair{other, &otherPad}}) {
        e->send(Base::SCI_ANNOTATIONSETVISIBLE, Base::ANNOTATION_STANDARD);
        for (const auto &[line, count] : *padding) {
            const QByteArray blank = QByteArray(" ") + QByteArray("\n ").repeated(int(count - 1));
            e->send(Base::SCI_ANNOTATIONSETTEXT, w(line), reinterpret_cast<long>(blank.constData()));
        }
    }
}

// Marks lines that only one side has, and the changed characters of lines
// that stand in each other's place, in both editors.
void compare(Editor *lead, Editor *other, const olm::CompareColorInfo *info)
{
    const QList<QByteArray> allLeft = linesOf(lead->text()), allRight = linesOf(other->text());
    // Lines alike at both ends need no table.
    const auto [head, tail] = sharedEnds(allLeft, allRight);
    const QList<QByteArray> left = allLeft.mid(head, allLeft.size() - head - tail);
    const QList<QByteArray> right = allRight.mid(head, allRight.size() - head - tail);
    const qsizetype n = left.size(), m = right.size();
    // The longest common subsequence of the rest, by a table from the end;
    // past a size that would take too much memory, the rest counts as
    // changed as a whole.
    constexpr qsizetype MaxCells = 4'000'000;
    const bool matchLines = (n + 1) * (m + 1) <= MaxCells;
    std::vector<std::vector<int>> common(matchLines ? std::size_t(n + 1) : 1,
                                         std::vector<int>(matchLines ? std::size_t(m + 1) : 1, 0));
    for (qsizetype i = matchLines ? n - 1 : -1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            common[std::size_t(i)][std::size_t(j)] = left[i] == right[j]
                                                         ? common[std::size_t(i + 1)][std::size_t(j + 1)] + 1
                                                         : qMax(common[std::size_t(i + 1)][std::size_t(j)],
                                                                common[std::size_t(i)][std::size_t(j + 1)]);
    const auto color = [&](Editor *e, const char *key) {
        const bool dark = e->background.isValid() && e->background.lightness() < 128;
        const QByteArray name = QByteArray(key) + (dark ? "Dark" : "");
        return info ? info->colors.value(name, info->colors.value(key)) : QColor();
    };
    for (Editor *e : {lead, other}) {
        const bool source = e == lead;
        const QColor row = color(e, source ? "srcRow" : "trgRow");
        const QColor character = color(e, source ? "srcChar" : "trgChar");
        e->send(Base::SCI_MARKERDEFINE, olm::CompareRowMarker, Base::SC_MARK_BACKGROUND);
        e->send(Base::SCI_MARKERSETBACK, olm::CompareRowMarker,
                bgr(row.isValid() ? row : (source ? QColor(255, 220, 220) : QColor(220, 255, 220))));
        e->send(Base::SCI_MARKERDELETEALL, olm::CompareRowMarker);
        e->send(Base::SCI_INDICSETSTYLE, olm::CompareCharIndicator, Base::INDIC_FULLBOX);
        e->send(Base::SCI_INDICSETUNDER, olm::CompareCharIndicator, 1);
        e->send(Base::SCI_INDICSETALPHA, olm::CompareCharIndicator, 255);
        e->send(Base::SCI_INDICSETFORE, olm::CompareCharIndicator,
                bgr(character.isValid() ? character : (source ? QColor(255, 170, 170) : QColor(170, 235, 170))));
        e->send(Base::SCI_SETINDICATORCURRENT, olm::CompareCharIndicator);
        e->send(Base::SCI_INDICATORCLEARRANGE, 0, long(e->length()));
        e->send(Base::SCI_ANNOTATIONCLEARALL);
    }
    const auto markChars = [](Editor *e, qsizetype line, const QByteArray &mine, const QByteArray &theirs) {
        const auto [prefix, suffix] = sharedEnds(mine, theirs);
        const std::int64_t start = e->send(Base::SCI_POSITIONFROMLINE, w(line)) + prefix;
        const std::int64_t length = mine.size() - prefix - suffix;
        e->send(Base::SCI_SETINDICATORCURRENT, olm::CompareCharIndicator);
        if (length > 0)
            e->send(Base::SCI_INDICATORFILLRANGE, w(start), long(length));
    };
    // The blocks that stand in each other's place, as line ranges of the
    // whole texts: each shared line alone, each run of differing lines as
    // one block.
    struct Block {
        qsizetype leftFrom, leftTo, rightFrom, rightTo;
    };
    std::vector<Block> blocks;
    for (qsizetype line = 0; line < head; ++line)
        blocks.push_back({line, line + 1, line, line + 1});
    qsizetype i = 0, j = 0;
    while (i < n || j < m) {
        if (matchLines && i < n && j < m && left[i] == right[j]) {
            blocks.push_back({head + i, head + i + 1, head + j, head + j + 1});
            ++i;
            ++j;
            continue;
        }
        // A run of lines that differ: removed on the left, added on the
        // right; lines that face each other show their changed characters.
        const qsizetype fromLeft = i, fromRight = j;
        while ((i < n || j < m) && !(matchLines && i < n && j < m && left[i] == right[j])) {
            if (!matchLines) {
                i = n;
                j = m;
            } else if (j >= m ||
                       (i < n && common[std::size_t(i + 1)][std::size_t(j)] >= common[std::size_t(i)][std::size_t(j + 1)])) {
                ++i;
            } else {
                ++j;
            }
        }
        for (qsizetype line = fromLeft; line < i; ++line)
            lead->send(Base::SCI_MARKERADD, w(head + line), olm::CompareRowMarker);
        for (qsizetype line = fromRight; line < j; ++line)
            other->send(Base::SCI_MARKERADD, w(head + line), olm::CompareRowMarker);
        for (qsizetype k = 0; k < qMin(i - fromLeft, j - fromRight); ++k) {
            markChars(lead, head + fromLeft + k, left[fromLeft + k], right[fromRight + k]);
            markChars(other, head + fromRight + k, right[fromRight + k], left[fromLeft + k]);
        }
        blocks.push_back({head + fromLeft, head + i, head + fromRight, head + j});
    }
    for (qsizetype k = 0; k < tail; ++k)
        blocks.push_back({allLeft.size() - tail + k, allLeft.size() - tail + k + 1, allRight.size() - tail + k,
                          allRight.size() - tail + k + 1});
    pad(lead, other, blocks);
}

void clearComparison(Editor *e)
{
    if (!e || !e->view())
        return;
    e->send(Base::SCI_MARKERDELETEALL, olm::CompareRowMarker);
    e->send(Base::SCI_SETINDICATORCURRENT, olm::CompareCharIndicator);
    e->send(Base::SCI_INDICATORCLEARRANGE, 0, long(e->length()));
    e->send(Base::SCI_ANNOTATIONCLEARALL);
}

} // namespace

extern "C" {

void olm_eeAutoDetectAllLanguage(void *editor) { autoDetect(editor, true); }

void olm_eeAutoDetectNonDBLanguage(void *editor) { autoDetect(editor, false); }

void olm_eeSetStyleIDColor(void *editor, const char *styleID, std::uint32_t argb, const char *)
{
    static const char *const names[] = {"default", "comment", "number", "string", "keyword", "function",
                                        "identifier"};
    Editor *e = editorOf(editor);
    if (!e || !styleID)
        return;
    const QByteArray id = QByteArray(styleID).toLower();
    for (int type = 0; type < 7; ++type)
        if (id == names[type]) {
            e->styleColors[type] = QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF));
            e->applyColors();
        }
}

void *olm_eeCreateStyleList() { return new StyleList; }

void olm_eeAddStyle(void *styleList, std::int32_t id, std::int32_t foreColor, std::int32_t backColor, ZBool isBold)
{
    if (auto *list = static_cast<StyleList *>(styleList))
        list->styles.push_back({id, foreColor, backColor, isBold != 0});
}

void olm_eeFreeStyleList(void *styleList) { delete static_cast<StyleList *>(styleList); }

void olm_eeRegisterRangeBasedStyles(void *editor, void *styleList)
{
    Editor *e = editorOf(editor);
    auto *list = static_cast<StyleList *>(styleList);
    if (!e || !list)
        return;
    // Each colour of a style is drawn by an indicator of its own, from a
    // small pool; styles past it are not shown.
    e->rangeStyleIndicators.clear();
    int next = olm::FirstRangeStyleIndicator;
    for (const RangeStyle &style : list->styles) {
        QList<int> indicators;
        for (const bool fore : {true, false}) {
            const std::int32_t color = fore ? style.fore : style.back;
            if (color < 0 || next > olm::LastRangeStyleIndicator)
                continue;
            e->send(Base::SCI_INDICSETSTYLE, w(next), fore ? Base::INDIC_TEXTFORE : Base::INDIC_FULLBOX);
            e->send(Base::SCI_INDICSETUNDER, w(next), 1);
            e->send(Base::SCI_INDICSETALPHA, w(next), 255);
            e->send(Base::SCI_INDICSETFORE, w(next), long(color & 0xFFFFFF));
            indicators.append(next++);
        }
        e->rangeStyleIndicators.insert(style.id, indicators);
    }
}

void olm_eeSetStyleForRange(void *editor, std::int64_t start, std::int64_t length, std::int32_t styleID)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view() || length <= 0)
        return;
    for (int indicator : e->rangeStyleIndicators.value(styleID)) {
        e->send(Base::SCI_SETINDICATORCURRENT, w(indicator));
        e->send(Base::SCI_INDICATORFILLRANGE, w(start), long(length));
    }
}

void olm_eeResetStyleForRange(void *editor, std::int64_t start, std::int64_t length)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view() || length <= 0)
        return;
    for (int indicator = olm::FirstRangeStyleIndicator; indicator <= olm::LastRangeStyleIndicator; ++indicator) {
        e->send(Base::SCI_SETINDICATORCURRENT, w(indicator));
        e->send(Base::SCI_INDICATORCLEARRANGE, w(start), long(length));
    }
}

void olm_eeSetCompareLead(void *editor, ZBool lead)
{
    if (Editor *e = editorOf(editor))
        e->compareLead = lead != 0;
}

void olm_eeCompareText(void *editor, void *otherEditor, void *compareColorInfo)
{
    Editor *e = editorOf(editor), *other = editorOf(otherEditor);
    if (!e || !other || e == other || !e->view() || !other->view())
        return;
    // The lead's colours mark both sides; the text on the lead's side is
    // the source.
    Editor *lead = other->compareLead && !e->compareLead ? other : e;
    compare(lead, lead == e ? other : e, static_cast<const olm::CompareColorInfo *>(compareColorInfo));
}

void olm_eeDisableCompareText(void *editor, void *otherEditor)
{
    clearComparison(editorOf(editor));
    clearComparison(editorOf(otherEditor));
}

} // extern "C"
