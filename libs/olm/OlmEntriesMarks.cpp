// libolm's entries for range lists, files, colours, find and replace,
// highlights, placeholders and the debugging markers.
#include "OlmEntryDecls.h"
#include "OlmEditor.h"
#include "OlmFiles.h"

#include <cstring>

using olm::entries::editorOf;
using olm::entries::w;

using olm::Editor;
using olm::RangeList;
using Base = QsciScintillaBase;

namespace {

// The cast is unchecked: the handle must be a list made by olm_eeCreateRangeList,
// olm_eeFindAllRanges or olm_eeGetPlaceholders.
RangeList *rangesOf(void *handle) { return static_cast<RangeList *>(handle); }
// Packs a colour the way Scintilla expects it, red in the lowest byte: (255, 190, 0) becomes
// 0x00BEFF. The masks keep an oversized component from spilling into its neighbour.
long rgb(std::int32_t r, std::int32_t g, std::int32_t b)
{
    return long((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// A message into the program's 1,024-byte buffer, cut at a character
// boundary and zero-terminated.
void writeError(char *buffer, const QByteArray &message)
{
    if (!buffer)
        return;
    // One byte less than the buffer, leaving index 1023 for the terminating zero.
    constexpr qsizetype Room = 1023;
    qsizetype size = qMin(message.size(), Room);
    // message[size] is the first byte cut off. If it is a UTF-8 continuation byte (10xxxxxx), the
    // cut falls inside a character, so the size moves back to that character's lead byte. With a
    // three-byte character at 1022 to 1024, size goes from 1023 to 1022 and the whole character is
    // dropped. The test against message.size() keeps an uncut message from being read past its
    // end.
    while (size > 0 && size < message.size() && (static_cast<unsigned char>(message[size]) & 0xC0) == 0x80)
        --size;
    std::memcpy(buffer, message.constData(), static_cast<size_t>(size));
    buffer[size] = '\0';
}

// The regex case needs both flags: SCFIND_CXX11REGEX only selects the engine and has no effect
// without SCFIND_REGEXP.
int searchFlags(bool matchCase, bool wholeWord, bool regex)
{
    return (matchCase ? Base::SCFIND_MATCHCASE : 0) | (wholeWord ? Base::SCFIND_WHOLEWORD : 0) |
           (regex ? (Base::SCFIND_REGEXP | Base::SCFIND_CXX11REGEX) : 0);
}

// The first match of text between from and to (to < from searches
// backwards); start -1 when none.
QPair<std::int64_t, std::int64_t> search(Editor *e, const QByteArray &text, int flags, std::int64_t from,
                                         std::int64_t to)
{
    // Flags and target are state inside Scintilla, so they are set anew for each search. After a
    // hit the target covers the match, and the replace code relies on that: its replace message
    // must follow with no other search in between.
    e->send(Base::SCI_SETSEARCHFLAGS, w(flags));
    e->send(Base::SCI_SETTARGETRANGE, w(from), long(to));
    const long found = e->view()->SendScintilla(Base::SCI_SEARCHINTARGET, w(text.size()), text.constData());
    // Scintilla also answers with a negative number for an invalid regular expression, so a bad
    // pattern looks the same as no match.
    if (found < 0)
        return {-1, 0};
    // The length is measured from the target's end, since a regex match is rarely as long as its
    // pattern.
    return {found, e->send(Base::SCI_GETTARGETEND) - found};
}

// Gives start and end positions, not a start and a length. A negative findRangeEnd means that no
// range is stored, and then the whole document is used even if inRangeOnly is set.
QPair<std::int64_t, std::int64_t> searchRange(Editor *e, bool inRangeOnly)
{
    const std::int64_t length = e->length();
    if (!inRangeOnly || e->findRangeEnd < 0)
        return {0, length};
    // Clamped because the document may have become shorter since the range was stored.
    return {qBound<std::int64_t>(0, e->findRangeStart, length), qBound<std::int64_t>(0, e->findRangeEnd, length)};
}

QList<QPair<std::int64_t, std::int64_t>> findAll(Editor *e, const QByteArray &text, int flags, std::int64_t from,
                                                 std::int64_t to)
{
    QList<QPair<std::int64_t, std::int64_t>> found;
    if (text.isEmpty())
        return found;
    std::int64_t at = from;
    // Once at passes to, the search must stop: a target whose end lies before its start would
    // search backwards.
    while (at <= to) {
        const auto match = search(e, text, flags, at, to);
        if (match.first < 0)
            break;
        found.append(match);
        // Continues behind the match, so matches do not overlap: "aa" in "aaaa" gives starts 0 and
        // 2. An empty regex match still moves on by one, without which the loop would never end.
        at = match.first + qMax<std::int64_t>(1, match.second);
    }
    return found;
}

// The next match after the selection (or before it, backwards), wrapping
// when asked; selected when found.
bool findNext(Editor *e, const QByteArray &text, int flags, bool backwards, bool inRangeOnly, bool wrap,
              std::int64_t fromStart = -1)
{
    const auto [rangeStart, rangeEnd] = searchRange(e, inRangeOnly);
    const std::int64_t selectionStart = e->send(Base::SCI_GETSELECTIONSTART);
    const std::int64_t selectionEnd = e->send(Base::SCI_GETSELECTIONEND);
    QPair<std::int64_t, std::int64_t> match{-1, 0};
    if (!backwards) {
        // Forward searches start at the selection's end, so a match that is selected now is passed
        // over. A fromStart of 0 or more overrides this; olm_eeFindAndReplaceText uses it to let
        // the selected match count.
        const std::int64_t from = qBound(rangeStart, fromStart >= 0 ? fromStart : selectionEnd, rangeEnd);
        match = search(e, text, flags, from, rangeEnd);
        // Wrapping searches the whole range again, not just the part before the start, so a sole
        // match that is already selected is found once more.
        if (match.first < 0 && wrap)
            match = search(e, text, flags, rangeStart, rangeEnd);
    } else {
        // Backwards the search starts at the selection's start, again to leave out the current
        // match, and runs down to rangeStart.
        const std::int64_t from = qBound(rangeStart, selectionStart, rangeEnd);
        match = search(e, text, flags, from, rangeStart);
        if (match.first < 0 && wrap)
            match = search(e, text, flags, rangeEnd, rangeStart);
    }
    // Without a match the selection and the scroll position stay as they were.
    if (match.first < 0)
        return false;
    // The caret lands at the match's end, and the selection itself is what the next call continues
    // from; no separate search position is kept.
    e->send(Base::SCI_SETSEL, w(match.first), long(match.first + match.second));
    e->send(Base::SCI_SCROLLCARET);
    return true;
}

// The current indicator and its value are Scintilla state that the fill message uses implicitly,
// so both are set first. The value only has to be non-zero, which is what indicatorRuns tests for.
void fillRanges(Editor *e, int indicator, const QList<QPair<std::int64_t, std::int64_t>> &ranges)
{
    e->send(Base::SCI_SETINDICATORCURRENT, w(indicator));
    e->send(Base::SCI_SETINDICATORVALUE, 1);
    for (const auto &[start, length] : ranges)
        if (length > 0)
            e->send(Base::SCI_INDICATORFILLRANGE, w(start), long(length));
}

// Clears over the whole document. It changes the current indicator too, so a later fill has to
// choose its own again, as fillRanges does.
void clearIndicator(Editor *e, int indicator)
{
    e->send(Base::SCI_SETINDICATORCURRENT, w(indicator));
    e->send(Base::SCI_INDICATORCLEARRANGE, 0, long(e->length()));
}

// The runs of an indicator, in order.
QList<QPair<std::int64_t, std::int64_t>> indicatorRuns(Editor *e, int indicator)
{
    QList<QPair<std::int64_t, std::int64_t>> runs;
    const std::int64_t length = e->length();
    std::int64_t at = 0;
    while (at < length) {
        // Steps from boundary to boundary, through stretches with and without the indicator. In a
        // document of 10 bytes with the indicator on 3 to 5, the steps are 0, 3 and 6, and only
        // {3, 3} is recorded.
        const std::int64_t end = e->send(Base::SCI_INDICATOREND, w(indicator), long(at));
        const bool on = e->send(Base::SCI_INDICATORVALUEAT, w(indicator), long(at)) != 0;
        // If the reported end does not advance, the rest of the document counts as one stretch;
        // this guarantees that the loop ends.
        const std::int64_t next = end > at ? end : length;
        if (on)
            runs.append({at, next - at});
        at = next;
    }
    return runs;
}

void definePlaceholderIndicator(Editor *e)
{
    e->send(Base::SCI_INDICSETSTYLE, olm::PlaceholderIndicator, Base::INDIC_BOX);
    e->send(Base::SCI_INDICSETFORE, olm::PlaceholderIndicator, rgb(120, 120, 220));
}

} // namespace

extern "C" {

// ---- Range lists

void *olm_eeCreateRangeList() { return new RangeList; }

// Start and length are stored unchecked; whoever uses the list has to cope with odd values.
// fillRanges, for one, skips lengths of 0 or less.
void olm_eeAddRange(void *list, std::int64_t start, std::int64_t length)
{
    if (RangeList *ranges = rangesOf(list))
        ranges->ranges.append({start, length});
}

std::int64_t olm_eeGetRangeCount(void *list)
{
    const RangeList *ranges = rangesOf(list);
    return ranges ? ranges->ranges.size() : 0;
}

// On failure the result is 0 and the outputs are left untouched, so callers must check the result
// before reading them.
ZBool olm_eeGetRange(void *list, std::int64_t index, std::int64_t *start, std::int64_t *length)
{
    const RangeList *ranges = rangesOf(list);
    if (!ranges || index < 0 || index >= ranges->ranges.size())
        return 0;
    if (start)
        *start = ranges->ranges[index].first;
    if (length)
        *length = ranges->ranges[index].second;
    return 1;
}

// Also the way to release the lists returned by olm_eeFindAllRanges and olm_eeGetPlaceholders.
// Null is allowed.
void olm_eeFreeRangeList(void *list) { delete rangesOf(list); }

// ---- Files

void *olm_eeBeginLoadFile(void *editor, const char16_t *path, std::int32_t maxByte)
{
    if (!editorOf(editor) || !path)
        return nullptr;
    // The first of three steps: begin creates the loader, olm_eeLoadFile fills it, and
    // olm_eeEndLoadFile moves the text into the editor and deletes it. The caller must therefore
    // reach the last step even when loading fails.
    auto *loader = new olm::FileLoader;
    loader->path = QString::fromUtf16(path);
    loader->maxBytes = maxByte;
    return loader;
}

// Works on the loader alone; the editor is checked but its text does not change before
// olm_eeEndLoadFile.
ZBool olm_eeLoadFile(void *editor, void *loader, char *errorMessage)
{
    auto *file = static_cast<olm::FileLoader *>(loader);
    if (!editorOf(editor) || !file) {
        writeError(errorMessage, "The file could not be opened: the editor is gone.");
        return 0;
    }
    QByteArray error;
    if (!olm::LoadFileBytes(*file, error)) {
        writeError(errorMessage, error);
        return 0;
    }
    return 1;
}

void olm_eeEndLoadFile(void *editor, void *loader)
{
    auto *file = static_cast<olm::FileLoader *>(loader);
    Editor *e = editorOf(editor);
    // After a failed load the loaded flag keeps the current document in place, and only the loader
    // is deleted.
    if (e && file && file->loaded && e->view()) {
        // Encoding and byte order mark are remembered for olm_eeBeginSaveFile, which passes them
        // on to the saver.
        e->fileEncoding = file->encoding;
        e->fileBom = file->bom;
        e->eolMode = file->eolMode;
        e->send(Base::SCI_SETEOLMODE, w(file->eolMode));
        // Scintilla ignores clearing and appending while the document is read-only, so the flag is
        // lifted for the exchange and then set again from editable.
        e->send(Base::SCI_SETREADONLY, 0);
        e->send(Base::SCI_CLEARALL);
        // The size is passed explicitly, so text containing zero bytes is taken over in full.
        e->view()->SendScintilla(Base::SCI_APPENDTEXT, w(file->text.size()), file->text.constData());
        e->send(Base::SCI_SETREADONLY, e->editable ? 0 : 1);
        // Comes after the text is in, so that undo cannot bring back the previous document; the
        // save point then marks the new text as unmodified.
        e->send(Base::SCI_EMPTYUNDOBUFFER);
        e->send(Base::SCI_SETSAVEPOINT);
        e->send(Base::SCI_GOTOPOS, 0);
        e->applyLexer();
    }
    delete file;
}

void *olm_eeBeginSaveFile(void *editor, const char16_t *path)
{
    Editor *e = editorOf(editor);
    if (!e || !path)
        return nullptr;
    auto *saver = new olm::FileSaver;
    saver->path = QString::fromUtf16(path);
    // The text, encoding and byte order mark are captured now. Edits made after this call are not
    // part of what the saver holds.
    saver->text = e->text();
    saver->encoding = e->fileEncoding;
    saver->bom = e->fileBom;
    return saver;
}

ZBool olm_eeSaveFile(void *editor, void *saver, char *errorMessage)
{
    auto *file = static_cast<olm::FileSaver *>(saver);
    if (!editorOf(editor) || !file) {
        writeError(errorMessage, "The file could not be saved: the editor is gone.");
        return 0;
    }
    QByteArray error;
    if (!olm::SaveFileBytes(*file, error)) {
        writeError(errorMessage, error);
        return 0;
    }
    return 1;
}

void olm_eeEndSaveFile(void *editor, void *saver)
{
    if (Editor *e = editorOf(editor); e && saver)
        e->send(Base::SCI_SETSAVEPOINT);
    // The saver is deleted even if the editor has gone in the meantime, so the handle must not be
    // used again.
    delete static_cast<olm::FileSaver *>(saver);
}

// ---- Colours

void olm_eeSetCompareColor(void *info, const char *key, std::int32_t r, std::int32_t g, std::int32_t b)
{
    if (auto *colors = static_cast<olm::CompareColorInfo *>(info); colors && key)
        colors->colors.insert(QByteArray(key), QColor(r & 0xFF, g & 0xFF, b & 0xFF));
}

void olm_eeSetStyleColor(void *editor, std::int32_t colorType, std::int32_t r, std::int32_t g, std::int32_t b)
{
    Editor *e = editorOf(editor);
    // Valid types are 0 to 6, the slots of styleColors used here; others are ignored.
    if (!e || colorType < 0 || colorType > 6)
        return;
    e->styleColors[colorType] = QColor(r & 0xFF, g & 0xFF, b & 0xFF);
    e->applyColors();
}

void olm_eeSetBackgroundColor(void *editor, std::int32_t r, std::int32_t g, std::int32_t b)
{
    if (Editor *e = editorOf(editor)) {
        e->background = QColor(r & 0xFF, g & 0xFF, b & 0xFF);
        e->applyColors();
    }
}

void olm_eeSetFontName(void *editor, const char *fontName)
{
    if (Editor *e = editorOf(editor)) {
        e->fontName = QString::fromUtf8(fontName ? fontName : "");
        e->applyColors();
    }
}

void olm_eeSetFontSize(void *editor, std::int32_t fontSize)
{
    if (Editor *e = editorOf(editor)) {
        e->fontSize = fontSize;
        e->applyColors();
    }
}

// ---- Find and replace

void olm_eeSetFindAndReplaceRange_Selection(void *editor)
{
    if (Editor *e = editorOf(editor)) {
        // The range is stored as plain positions. Of the entries here, only
        // olm_eeFindAndReplaceText adjusts its end as the text changes length. An empty selection
        // stores an empty range, not the whole document.
        e->findRangeStart = e->send(Base::SCI_GETSELECTIONSTART);
        e->findRangeEnd = e->send(Base::SCI_GETSELECTIONEND);
    }
}

ZBool olm_eeFindText(void *editor, const char *searchText, ZBool matchCase, ZBool wholeWord, ZBool regex,
                     ZBool highlightAll, ZBool backwards, ZBool inRangeOnly, ZBool wrapIfNotFound)
{
    Editor *e = editorOf(editor);
    const QByteArray text(searchText ? searchText : "");
    if (!e || !e->view() || text.isEmpty())
        return 0;
    const int flags = searchFlags(matchCase, wholeWord, regex);
    // Highlighting covers every match in the range, whatever the direction or wrap setting. Old
    // highlights go first, and the new ones stay until the next such search or
    // olm_eeClearFindResultHighlight.
    if (highlightAll) {
        const auto [from, to] = searchRange(e, inRangeOnly);
        clearIndicator(e, olm::FindIndicator);
        e->send(Base::SCI_INDICSETSTYLE, olm::FindIndicator, Base::INDIC_ROUNDBOX);
        e->send(Base::SCI_INDICSETALPHA, olm::FindIndicator, 100);
        e->send(Base::SCI_INDICSETFORE, olm::FindIndicator, rgb(255, 190, 0));
        fillRanges(e, olm::FindIndicator, findAll(e, text, flags, from, to));
    }
    return findNext(e, text, flags, backwards, inRangeOnly, wrapIfNotFound) ? 1 : 0;
}

std::int32_t olm_eeFindAndReplaceText(void *editor, const char *searchText, const char *newText, ZBool matchCase,
                                      ZBool wholeWord, ZBool regex, ZBool replaceAll, ZBool inRangeOnly,
                                      ZBool wrapIfNotFound)
{
    Editor *e = editorOf(editor);
    const QByteArray text(searchText ? searchText : "");
    const QByteArray replacement(newText ? newText : "");
    if (!e || !e->view() || text.isEmpty() || !e->editable)
        return 0;
    const int flags = searchFlags(matchCase, wholeWord, regex);
    // The RE variant fills in groups such as \1 from the last regex search, so it is valid only
    // straight after search has matched.
    const unsigned int replaceMessage = regex ? Base::SCI_REPLACETARGETRE : Base::SCI_REPLACETARGET;
    if (replaceAll) {
        auto [from, to] = searchRange(e, inRangeOnly);
        std::int32_t count = 0;
        // Groups all the replacements into a single undo step; each way out of the loop must still
        // reach SCI_ENDUNDOACTION.
        e->send(Base::SCI_BEGINUNDOACTION);
        while (from <= to) {
            const auto match = search(e, text, flags, from, to);
            if (match.first < 0)
                break;
            const std::int64_t written =
                e->view()->SendScintilla(replaceMessage, w(replacement.size()), replacement.constData());
            ++count;
            // Each replacement shifts the end of the range. Replacing "a" by "bb" in "aa" starts
            // with from 0 and to 2; after the first hit they are 2 and 3, after the second 4 and
            // 4, and the count is 2.
            to += written - match.second;
            // Resumes behind the written text, so a replacement that contains the search text is
            // not replaced again. After an empty match one more position is skipped, or the same
            // spot would match forever.
            from = match.first + written + (match.second == 0 ? 1 : 0);
        }
        e->send(Base::SCI_ENDUNDOACTION);
        // Keeps the stored range on the same text, so that a following search in the range still
        // covers its end.
        if (inRangeOnly && e->findRangeEnd >= 0)
            e->findRangeEnd = to;
        return count;
    }
    // One: the match at or after the selection's start is replaced and the
    // next one selected.
    if (!findNext(e, text, flags, false, inRangeOnly, wrapIfNotFound, e->send(Base::SCI_GETSELECTIONSTART)))
        return 0;
    const std::int64_t start = e->send(Base::SCI_GETSELECTIONSTART);
    const std::int64_t end = e->send(Base::SCI_GETSELECTIONEND);
    // Searches again within the selection alone, which gives the match's length and sets the
    // target that the replace message works on.
    const auto match = search(e, text, flags, start, end);
    // If the text does not match again at the selection's start, nothing is replaced; the match
    // stays selected and the result is 0.
    if (match.first != start)
        return 0;
    const std::int64_t written =
        e->view()->SendScintilla(replaceMessage, w(replacement.size()), replacement.constData());
    // The stored end moves by the difference: a match of 3 bytes replaced by 5 moves it by 2.
    if (inRangeOnly && e->findRangeEnd >= 0)
        e->findRangeEnd += written - match.second;
    // Puts the caret behind the new text, so the search that follows does not begin inside it.
    // Whether that search finds anything does not affect the result, which counts the replacement
    // made.
    e->send(Base::SCI_SETSEL, w(start + written), long(start + written));
    findNext(e, text, flags, false, inRangeOnly, wrapIfNotFound);
    return 1;
}

void olm_eeClearFindResultHighlight(void *editor)
{
    if (Editor *e = editorOf(editor); e && e->view())
        clearIndicator(e, olm::FindIndicator);
}

void *olm_eeFindAllRanges(void *editor, const char *searchText, std::int64_t startPos, std::int64_t endPos,
                          ZBool matchCase, ZBool wholeWord, ZBool regex)
{
    // Callers get a list in every case, empty if the editor or the text is missing, and must free
    // it with olm_eeFreeRangeList.
    auto *list = new RangeList;
    Editor *e = editorOf(editor);
    if (!e || !e->view() || !searchText)
        return list;
    const std::int64_t length = e->length();
    const std::int64_t from = qBound<std::int64_t>(0, startPos, length);
    // A negative endPos means the document's end. An end before the start is raised to it: with
    // length 100, start 50 and end 20, both become 50, which keeps the search from running
    // backwards.
    const std::int64_t to = qBound<std::int64_t>(from, endPos < 0 ? length : endPos, length);
    list->ranges = findAll(e, QByteArray(searchText), searchFlags(matchCase, wholeWord, regex), from, to);
    return list;
}

// ---- Highlights

void olm_eeSetHighlightColor(void *editor, std::int32_t r, std::int32_t g, std::int32_t b, std::int64_t colorID)
{
    Editor *e = editorOf(editor);
    if (!e)
        return;
    // The colour is stored even without a view. The contains tests below recolour only an
    // indicator or marker already assigned to this colorID and do not assign a new one.
    e->highlightColors.insert(colorID, QColor(r & 0xFF, g & 0xFF, b & 0xFF));
    if (!e->view())
        return;
    if (e->highlightIndicators.contains(colorID))
        e->send(Base::SCI_INDICSETFORE, w(e->highlightIndicators.value(colorID)), rgb(r, g, b));
    if (e->highlightMarkers.contains(colorID))
        e->send(Base::SCI_MARKERSETBACK, w(e->highlightMarkers.value(colorID)), rgb(r, g, b));
}

void olm_eeAddHighlightingRanges(void *editor, void *rangeList, std::int64_t colorID)
{
    Editor *e = editorOf(editor);
    // Adds to what the colour already marks; olm_eeSetHighlightingRanges clears first. The range
    // list stays with the caller.
    if (e && e->view() && rangeList)
        fillRanges(e, e->indicatorOf(colorID), rangesOf(rangeList)->ranges);
}

void olm_eeSetHighlightingRanges(void *editor, void *rangeList, std::int64_t colorID)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view())
        return;
    // Clearing happens even when rangeList is null, so a null list removes the colour's ranges.
    clearIndicator(e, e->indicatorOf(colorID));
    if (rangeList)
        fillRanges(e, e->indicatorOf(colorID), rangesOf(rangeList)->ranges);
}

void olm_eeAddHighlightingLines(void *editor, std::int64_t startLine, std::int64_t endLine, std::int64_t colorID)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view())
        return;
    const int marker = e->markerOf(colorID);
    const std::int64_t last = qMin<std::int64_t>(endLine, e->send(Base::SCI_GETLINECOUNT) - 1);
    for (std::int64_t line = qMax<std::int64_t>(0, startLine); line <= last; ++line)
        e->send(Base::SCI_MARKERADD, w(line), marker);
}

void olm_eeSetHighlightingLines(void *editor, std::int64_t startLine, std::int64_t endLine, std::int64_t colorID)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view())
        return;
    // Removes this colour's marker from the whole document, not just from the given lines, before
    // the new lines are added.
    e->send(Base::SCI_MARKERDELETEALL, w(e->markerOf(colorID)));
    olm_eeAddHighlightingLines(editor, startLine, endLine, colorID);
}

void olm_eeClearHighlight(void *editor, std::int64_t colorID)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view())
        return;
    // Looks the colour up instead of calling indicatorOf. The assignment and the colour are kept,
    // so the colorID can be used again without being set anew.
    if (e->highlightIndicators.contains(colorID))
        clearIndicator(e, e->highlightIndicators.value(colorID));
    if (e->highlightMarkers.contains(colorID))
        e->send(Base::SCI_MARKERDELETEALL, w(e->highlightMarkers.value(colorID)));
}

// ---- Placeholders

void olm_eeSetPlaceholder(void *editor, std::int64_t startPos, std::int64_t length)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view() || length <= 0)
        return;
    // Defined before each fill, so no separate setup call is needed before the first placeholder.
    definePlaceholderIndicator(e);
    fillRanges(e, olm::PlaceholderIndicator, {{startPos, length}});
}

void olm_eeRemovePlaceholder(void *editor, std::int64_t startPos, std::int64_t length)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view() || length <= 0)
        return;
    e->send(Base::SCI_SETINDICATORCURRENT, olm::PlaceholderIndicator);
    // Clears exactly the given positions: if they cover only part of a placeholder, the rest
    // remains as a shorter one.
    e->send(Base::SCI_INDICATORCLEARRANGE, w(startPos), long(length));
}

void *olm_eeGetPlaceholders(void *editor)
{
    auto *list = new RangeList;
    // Placeholders exist only as indicator runs in the text, with no list kept beside them. Two
    // that touch have the same value and therefore come back as one range.
    if (Editor *e = editorOf(editor); e && e->view())
        list->ranges = indicatorRuns(e, olm::PlaceholderIndicator);
    return list;
}

ZBool olm_eeGotoPlaceholder(void *editor)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view())
        return 0;
    const auto runs = indicatorRuns(e, olm::PlaceholderIndicator);
    if (runs.isEmpty())
        return 0;
    // The next placeholder starts at or after the caret, past one that is
    // selected now; after the last comes the first.
    const std::int64_t selectionStart = e->send(Base::SCI_GETSELECTIONSTART);
    const std::int64_t selectionEnd = e->send(Base::SCI_GETSELECTIONEND);
    const std::int64_t from = selectionEnd > selectionStart ? selectionEnd : selectionStart;
    // Starts with the first run, which stays the choice if none follows the caret. With
    // placeholders at 10 (length 4) and 30 (length 5), a caret at 0 leads to 10; with 10 to 14
    // selected, from is 14 and leads to 30; with 30 to 35 selected, none is left and it goes back
    // to 10.
    QPair<std::int64_t, std::int64_t> next = runs.front();
    for (const auto &run : runs)
        if (run.first >= from && !(run.first == selectionStart && run.first + run.second == selectionEnd &&
                                   selectionEnd > selectionStart)) {
            next = run;
            break;
        }
    // Selects the whole placeholder, so that typing replaces it.
    e->send(Base::SCI_SETSEL, w(next.first), long(next.first + next.second));
    e->send(Base::SCI_SCROLLCARET);
    return 1;
}

// ---- Debugging markers

void olm_eeSetDebuggingExecutingLine(void *editor, std::int64_t line)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view())
        return;
    // Removes the marker everywhere first, so at most one line is shown as executing.
    e->send(Base::SCI_MARKERDELETEALL, olm::ExecutingLineMarker);
    e->send(Base::SCI_MARKERADD, w(line), olm::ExecutingLineMarker);
}

void olm_eeUnsetDebuggingExecutingLine(void *editor)
{
    if (Editor *e = editorOf(editor); e && e->view())
        e->send(Base::SCI_MARKERDELETEALL, olm::ExecutingLineMarker);
}

std::int32_t olm_eeGetDebuggingBreakPoint(void *editor, std::int64_t line)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view())
        return 0;
    // Scintilla returns the line's markers as a bit mask, one bit per marker number. Kinds are
    // reported from 1 so that 0 can mean no break point: the bit for FirstBreakPointMarker + 1
    // gives 2. If several were set, the lowest kind would win.
    const long markers = e->send(Base::SCI_MARKERGET, w(line));
    for (int kind = 0; kind < olm::BreakPointKinds; ++kind)
        if (markers & (1L << (olm::FirstBreakPointMarker + kind)))
            return kind + 1;
    return 0;
}

void olm_eeRemoveDebuggingBreakPoint(void *editor, std::int64_t line)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view())
        return;
    // The kind on the line is not looked up; each one is deleted in turn, and deleting a marker
    // that is not there does nothing.
    for (int kind = 0; kind < olm::BreakPointKinds; ++kind)
        e->send(Base::SCI_MARKERDELETE, w(line), olm::FirstBreakPointMarker + kind);
}

void olm_eeSetDebuggingBreakPoint(void *editor, std::int64_t line, std::int32_t type)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view())
        return;
    // Removing first keeps each line to one kind of break point. A type outside 1 to
    // BreakPointKinds therefore just clears the line, and type 1 maps to FirstBreakPointMarker
    // itself.
    olm_eeRemoveDebuggingBreakPoint(editor, line);
    if (type >= 1 && type <= olm::BreakPointKinds)
        e->send(Base::SCI_MARKERADD, w(line), olm::FirstBreakPointMarker + type - 1);
}

void olm_eeRemoveAllDebuggingBreakPoints(void *editor)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view())
        return;
    // Goes through the break point markers one by one, so the executing line and the highlight
    // markers are not addressed here.
    for (int kind = 0; kind < olm::BreakPointKinds; ++kind)
        e->send(Base::SCI_MARKERDELETEALL, olm::FirstBreakPointMarker + kind);
}

} // extern "C"
