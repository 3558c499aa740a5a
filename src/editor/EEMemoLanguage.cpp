// TEEMemo: language and styles, find and replace, highlights, placeholders,
// debugging markers, files and streams.
#include "EEMemo.h"

#include "DataSet.h"
#include "EELibraryCall.h"
#include "CMSnippet.h"
#include "EEMemoCopyButton.h"
#include "EESnippetPlaceholders.h"
#include "Localization.h"
#include "ZelmoraThreadCenter.h"
#include "libolm.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

using namespace libkorInterface;

namespace {

// These three split a TColor for library calls that take the channels separately: 0x00336699 gives
// red 153, green 102 and blue 51.
std::int32_t red(TColor color) { return std::int32_t(color & 0xFF); }
std::int32_t green(TColor color) { return std::int32_t((color >> 8) & 0xFF); }
std::int32_t blue(TColor color) { return std::int32_t((color >> 16) & 0xFF); }

// Runs work on the main thread and waits for it.
void onMainThreadAndWait(const std::function<void()> &work)
{
    const QCoreApplication *application = QCoreApplication::instance();
    // On the main thread the work has to run directly: a blocking queued call to the caller's own
    // thread would deadlock. Without an application object there is no other thread to hand it to.
    if (!application || QThread::currentThread() == application->thread()) {
        work();
        return;
    }
    if (ThreadCenter) {
        ThreadCenter->Synchronize(work);
        return;
    }
    // Returns only after the work has run, which is what lets callers capture their locals by
    // reference. The main thread must be processing events and must not itself be waiting for the
    // caller.
    QMetaObject::invokeMethod(QCoreApplication::instance(), work, Qt::BlockingQueuedConnection);
}

} // namespace

// ---- Language and styles

TEECodeLanguage TEEMemo::GetLanguage()
{
    HandleNeeded();
    return static_cast<TEECodeLanguage>(ee(olm::eeGetLanguage, FEEHandle));
}

void TEEMemo::SetLanguage(TEECodeLanguage Language)
{
    HandleNeeded();
    ee(olm::eeSetLanguage, FEEHandle, std::int32_t(Language));
}

void TEEMemo::SetLanguageWithConnType(TCCConnType ConnType)
{
    // ccUnknown switches to CodeNone, whereas the last three types make no call and so keep the
    // language that is set. There is no default branch, so a new connection type also keeps it
    // until it gets a case here.
    switch (ConnType) {
    case ccUnknown: SetLanguage(CodeNone); break;
    case ccMYSQL: SetLanguage(CodeMYSQL); break;
    case ccPGSQL: SetLanguage(CodePGSQL); break;
    case ccORA: SetLanguage(CodeORA); break;
    case ccSQLITE: SetLanguage(CodeSQLITE); break;
    case ccMSSQL: SetLanguage(CodeMSSQL); break;
    case ccMARIADB: SetLanguage(CodeMARIADB); break;
    case ccMONGODB: SetLanguage(CodeMONGODB); break;
    case ccREDIS: SetLanguage(CodeREDIS); break;
    case ccSNOWFLAKE: SetLanguage(CodeSNOWFLAKE); break;
    case ccDAMENG: SetLanguage(CodeDAMENG); break;
    case ccODBC:
    case ccConceptual:
    case ccLogical: break;
    }
}

void TEEMemo::SetFontName(const QString &FontName)
{
    HandleNeeded();
    // The UTF-8 temporary lives until the end of this statement, so the pointer is valid during
    // the call and no longer. The same holds for the other converted strings passed this way
    // below.
    ee(olm::eeSetFontName, FEEHandle, FontName.toUtf8().constData());
}

void TEEMemo::SetFontSize(int FontSize)
{
    HandleNeeded();
    ee(olm::eeSetFontSize, FEEHandle, std::int32_t(FontSize));
}

void TEEMemo::SetStyleColor(TEESyntaxColorType ColorType, TColor Color)
{
    HandleNeeded();
    ee(olm::eeSetStyleColor, FEEHandle, std::int32_t(ColorType), red(Color), green(Color), blue(Color));
}

void TEEMemo::SetBackgroundColor(TColor Color)
{
    // The button's normal fill follows the editor's background, so that it blends into the corner.
    // The button may not exist, hence the test.
    if (FCopyToClipboardButton)
        FCopyToClipboardButton->SetNormalColor(Color);
    HandleNeeded();
    ee(olm::eeSetBackgroundColor, FEEHandle, red(Color), green(Color), blue(Color));
}

void TEEMemo::AutoDetectAllLanguage()
{
    HandleNeeded();
    ee(olm::eeAutoDetectAllLanguage, FEEHandle);
}

void TEEMemo::AutoDetectNonDBLanguage()
{
    HandleNeeded();
    ee(olm::eeAutoDetectNonDBLanguage, FEEHandle);
}

void TEEMemo::SetStyleIDColor(const QByteArray &StyleID, quint32 Color, const QString &Tag)
{
    HandleNeeded();
    // The colour crosses whole as ARGB, with red above blue, unlike the TColor setters: 0xFFFF0000
    // is opaque red here, so a TColor must not be passed without conversion.
    ee(olm::eeSetStyleIDColor, FEEHandle, StyleID.constData(), std::uint32_t(Color), Tag.toUtf8().constData());
}

void TEEMemo::RegisterRangeBasedStyles(const QList<TEEStyle> &styles)
{
    // The list only carries the styles across: it is created, filled, registered and freed within
    // this method. Colours go through unchanged, so -1 still stands for none.
    void *list = ee(olm::eeCreateStyleList);
    for (const TEEStyle &style : styles)
        ee(olm::eeAddStyle, list, std::int32_t(style.id), style.foreColor, style.backColor, ZBool(style.isBold));
    ee(olm::eeRegisterRangeBasedStyles, FEEHandle, list);
    ee(olm::eeFreeStyleList, list);
}

void TEEMemo::SetStyleForRange(qint64 StartPos, qint64 Length, int StyleID)
{
    ee(olm::eeSetStyleForRange, FEEHandle, std::int64_t(StartPos), std::int64_t(Length), std::int32_t(StyleID));
}

void TEEMemo::ResetStyleForRange(qint64 StartPos, qint64 Length)
{
    ee(olm::eeResetStyleForRange, FEEHandle, std::int64_t(StartPos), std::int64_t(Length));
}

// ---- Comparison

void TEEMemo::CompareText(TEEMemo *AEEMemo)
{
    if (!AEEMemo)
        return;
    // Both editors need their library handles before either is passed on, because each call below
    // uses one or both of them.
    HandleNeeded();
    AEEMemo->HandleNeeded();
    // The roles are set on both sides before the comparison starts; this editor's handle then goes
    // first, as the source.
    ee(olm::eeSetCompareLead, FEEHandle, ZBool(1));
    ee(olm::eeSetCompareLead, AEEMemo->FEEHandle, ZBool(0));
    ee(olm::eeCompareText, FEEHandle, AEEMemo->FEEHandle, FCompareTextColorInfo_Single);
    // Both flags are set before any hook runs, so an override that asks TextComparatorIsActive
    // gets the new answer from either editor.
    FCompareActive = AEEMemo->FCompareActive = true;
    DoCompareLeadChanged(true);
    AEEMemo->DoCompareLeadChanged(false);
    // The layout hooks come after both lead hooks, when each side knows its role. True asks for
    // the scroll width to be reset; ending a comparison passes false.
    DoLayoutChanged(true);
    AEEMemo->DoLayoutChanged(true);
}

void TEEMemo::DisableCompareText(TEEMemo *AEEMemo)
{
    if (!AEEMemo)
        return;
    ee(olm::eeDisableCompareText, FEEHandle, AEEMemo->FEEHandle);
    // As at the start, the flags change before the hooks run. Both editors are told they do not
    // lead, since no lead remains once the comparison has ended.
    FCompareActive = AEEMemo->FCompareActive = false;
    DoCompareLeadChanged(false);
    AEEMemo->DoCompareLeadChanged(false);
    DoLayoutChanged(false);
    AEEMemo->DoLayoutChanged(false);
}

// ---- Find and replace

void TEEMemo::SetFindAndReplaceRange_Selection()
{
    HandleNeeded();
    ee(olm::eeSetFindAndReplaceRange_Selection, FEEHandle);
}

bool TEEMemo::FindText(const QString &SearchText, bool MatchCase, bool WholeWord, bool Regex, bool HighlightAll,
                       bool Backwards, bool InRangeOnly, bool WrapIfNotFound)
{
    HandleNeeded();
    // The flags cross as ZBool and the library answers with a number, of which any non-zero value
    // means true.
    return ee(olm::eeFindText, FEEHandle, SearchText.toUtf8().constData(), ZBool(MatchCase), ZBool(WholeWord),
              ZBool(Regex), ZBool(HighlightAll), ZBool(Backwards), ZBool(InRangeOnly), ZBool(WrapIfNotFound)) != 0;
}

int TEEMemo::FindAndReplaceText(const QString &SearchText, const QString &NewText, bool MatchCase, bool WholeWord,
                                bool Regex, bool ReplaceAll, bool InRangeOnly, bool WrapIfNotFound)
{
    HandleNeeded();
    return ee(olm::eeFindAndReplaceText, FEEHandle, SearchText.toUtf8().constData(), NewText.toUtf8().constData(),
              ZBool(MatchCase), ZBool(WholeWord), ZBool(Regex), ZBool(ReplaceAll), ZBool(InRangeOnly),
              ZBool(WrapIfNotFound));
}

void TEEMemo::ClearFindResultHighlight()
{
    HandleNeeded();
    ee(olm::eeClearFindResultHighlight, FEEHandle);
}

namespace {

// The ranges of a library range list, which is freed.
QList<TEEPlaceholder> takeRanges(void *list)
{
    QList<TEEPlaceholder> ranges;
    // Takes over the list: the ranges are copied out and the handle is freed, so the caller must
    // not use it again.
    const std::int64_t count = ee(olm::eeGetRangeCount, list);
    for (std::int64_t index = 0; index < count; ++index) {
        std::int64_t start = 0, length = 0;
        // An index for which the library reports failure is skipped, so the result can be shorter
        // than count.
        if (ee(olm::eeGetRange, list, index, &start, &length))
            ranges.append({start, length});
    }
    ee(olm::eeFreeRangeList, list);
    return ranges;
}

// A range list holding one range, for the duration of a call.
template <class Work> void withOneRange(qint64 StartPos, qint64 Length, Work work)
{
    // The list belongs to this helper and is gone once work returns, so work must not keep the
    // handle.
    void *list = ee(olm::eeCreateRangeList);
    ee(olm::eeAddRange, list, std::int64_t(StartPos), std::int64_t(Length));
    work(list);
    ee(olm::eeFreeRangeList, list);
}

} // namespace

QList<TEEPlaceholder> TEEMemo::FindAllRanges(const QString &SearchText, qint64 StartPos, qint64 EndPos,
                                             bool MatchCase, bool WholeWord, bool Regex)
{
    HandleNeeded();
    // The library's result list goes straight into takeRanges, which frees it; nothing is left for
    // the caller to release.
    return takeRanges(ee(olm::eeFindAllRanges, FEEHandle, SearchText.toUtf8().constData(), std::int64_t(StartPos),
                         std::int64_t(EndPos), ZBool(MatchCase), ZBool(WholeWord), ZBool(Regex)));
}

// ---- Highlights

void TEEMemo::SetHighlightColor(int R, int G, int B, qint64 ColorID)
{
    ee(olm::eeSetHighlightColor, FEEHandle, std::int32_t(R), std::int32_t(G), std::int32_t(B),
       std::int64_t(ColorID));
}

void TEEMemo::AddHighlightingRange(qint64 StartPos, qint64 Length, qint64 ColorID)
{
    HandleNeeded();
    // The library call takes a list of ranges, so a single range is wrapped in a temporary one.
    withOneRange(StartPos, Length,
                 [&](void *list) { ee(olm::eeAddHighlightingRanges, FEEHandle, list, std::int64_t(ColorID)); });
}

void TEEMemo::SetHighlightingRange(qint64 StartPos, qint64 Length, qint64 ColorID)
{
    HandleNeeded();
    withOneRange(StartPos, Length,
                 [&](void *list) { ee(olm::eeSetHighlightingRanges, FEEHandle, list, std::int64_t(ColorID)); });
}

void TEEMemo::AddHighlightingLines(qint64 StartLine, qint64 EndLine, qint64 ColorID)
{
    HandleNeeded();
    ee(olm::eeAddHighlightingLines, FEEHandle, std::int64_t(StartLine), std::int64_t(EndLine),
       std::int64_t(ColorID));
}

void TEEMemo::SetHighlightingLines(qint64 StartLine, qint64 EndLine, qint64 ColorID)
{
    HandleNeeded();
    ee(olm::eeSetHighlightingLines, FEEHandle, std::int64_t(StartLine), std::int64_t(EndLine),
       std::int64_t(ColorID));
}

void TEEMemo::SetHighlightingWordsInRange(const QString &SearchText, qint64 StartPos, qint64 EndPos,
                                          qint64 ColorID)
{
    HandleNeeded();
    // The search is fixed to match case and whole words, without regular expressions: "id" marks
    // neither "ID" nor "idx", and a dot is just a dot. The list found is handed directly to the
    // highlighting call, without a copy into a QList, and therefore has to be freed here.
    void *list = ee(olm::eeFindAllRanges, FEEHandle, SearchText.toUtf8().constData(), std::int64_t(StartPos),
                    std::int64_t(EndPos), ZBool(1), ZBool(1), ZBool(0));
    ee(olm::eeSetHighlightingRanges, FEEHandle, list, std::int64_t(ColorID));
    ee(olm::eeFreeRangeList, list);
}

void TEEMemo::ClearHighlight(qint64 ColorID)
{
    HandleNeeded();
    ee(olm::eeClearHighlight, FEEHandle, std::int64_t(ColorID));
}

// ---- Placeholders

void TEEMemo::SetPlaceholder(qint64 StartPos, qint64 Length)
{
    HandleNeeded();
    ee(olm::eeSetPlaceholder, FEEHandle, std::int64_t(StartPos), std::int64_t(Length));
}

void TEEMemo::RemovePlaceholder(qint64 StartPos, qint64 Length)
{
    HandleNeeded();
    ee(olm::eeRemovePlaceholder, FEEHandle, std::int64_t(StartPos), std::int64_t(Length));
}

void TEEMemo::GetPlaceholders(QList<TEEPlaceholder> &Placeholders)
{
    Placeholders.clear();
    HandleNeeded();
    // The assignment replaces the caller's list, so ranges from an earlier call do not pile up.
    Placeholders = takeRanges(ee(olm::eeGetPlaceholders, FEEHandle));
}

bool TEEMemo::GotoPlaceholder()
{
    HandleNeeded();
    return ee(olm::eeGotoPlaceholder, FEEHandle) != 0;
}

void TEEMemo::InsertSnippet(const QByteArray &Code, const QList<TEEPlaceholder> &Placeholders, qint64 Position,
                            bool InsertText)
{
    HandleNeeded();
    // The parameter InsertText hides the method of the same name, hence this->. The text goes in
    // before the placeholders because their ranges lie inside it.
    if (InsertText)
        this->InsertText(Position, Code);
    // Placeholder starts are relative to the snippet: with Position 100, a start of 7 marks byte
    // 107.
    for (const TEEPlaceholder &placeholder : Placeholders)
        SetPlaceholder(Position + placeholder.StartPos, placeholder.Length);
    // Without placeholders this method does not move the caret itself.
    if (Placeholders.isEmpty())
        return;
    // GotoPlaceholder takes no position, so the caret has to be put at the snippet's start first;
    // otherwise the jump would begin from wherever the caret was.
    SetCurrentPosition(Position);
    GotoPlaceholder();
}

void TEEMemo::InsertSnippet(TCMSnippet *Snippet, qint64 Position, bool InsertText)
{
    // A wrapper without its core handle is treated like no snippet at all: neither text nor
    // placeholders are added.
    if (!Snippet || !Snippet->FCCHandle)
        return;
    // The code is converted to UTF-8 here, so the placeholder ranges have to be byte offsets into
    // that form, not character counts. They differ as soon as a non-ASCII character precedes a
    // placeholder: after one "é" the next character is at byte 2, not 1.
    InsertSnippet(Snippet->FText_Cache.toUtf8(), SnippetPlaceholders(Snippet), Position, InsertText);
}

// ---- Debugging markers

void TEEMemo::SetDebuggingExecutingLine(qint64 Line)
{
    HandleNeeded();
    ee(olm::eeSetDebuggingExecutingLine, FEEHandle, std::int64_t(Line));
}

void TEEMemo::UnsetDebuggingExecutingLine()
{
    HandleNeeded();
    ee(olm::eeUnsetDebuggingExecutingLine, FEEHandle);
}

TEEBreakPointType TEEMemo::GetDebuggingBreakPoint(qint64 Line)
{
    HandleNeeded();
    // The library's number is cast without a check, so the values of TEEBreakPointType must stay
    // equal to the library's own.
    return static_cast<TEEBreakPointType>(ee(olm::eeGetDebuggingBreakPoint, FEEHandle, std::int64_t(Line)));
}

void TEEMemo::SetDebuggingBreakPoint(qint64 Line, TEEBreakPointType BreakPointType)
{
    HandleNeeded();
    ee(olm::eeSetDebuggingBreakPoint, FEEHandle, std::int64_t(Line), std::int32_t(BreakPointType));
}

void TEEMemo::RemoveDebuggingBreakPoint(qint64 Line)
{
    HandleNeeded();
    ee(olm::eeRemoveDebuggingBreakPoint, FEEHandle, std::int64_t(Line));
}

void TEEMemo::RemoveAllDebuggingBreakPoints()
{
    HandleNeeded();
    ee(olm::eeRemoveAllDebuggingBreakPoints, FEEHandle);
}

// ---- Files and streams

bool TEEMemo::LoadFile(const QString &Path, QByteArray &errorMessage, int MaxByte)
{
    void *loader = nullptr;
    // The UTF-16 copy is a local, so the pointer passed inside the lambda stays valid throughout
    // the begin call.
    const std::u16string path = Path.toStdU16String();
    // Only the begin and end steps go to the main thread, where the window may have to be created.
    // The load between them runs on the calling thread, so a worker does not hold up the main
    // thread while the file is read.
    onMainThreadAndWait([&] {
        HandleNeeded();
        loader = ee(olm::eeBeginLoadFile, FEEHandle, path.c_str(), std::int32_t(MaxByte));
    });
    // The library writes its message into this buffer. The zero fill makes an unwritten message
    // come out empty.
    errorMessage = QByteArray(1024, '\0');
    const bool loaded = loader && ee(olm::eeLoadFile, FEEHandle, loader, errorMessage.data()) != 0;
    // If no loader was made, eeLoadFile was never called and there is no library message, so a
    // localized one takes its place. Otherwise the buffer is cut at its first zero byte: a 20-byte
    // message leaves 20 bytes, not 1024.
    if (!loader)
        errorMessage = Localization::rsEditorCannotLoadFiles.toUtf8();
    else
        errorMessage.truncate(qsizetype(qstrnlen(errorMessage.constData(), 1024)));
    // The end step runs after a failed load too; only a successful one reports a layout change,
    // since the text is then new.
    onMainThreadAndWait([&] {
        ee(olm::eeEndLoadFile, FEEHandle, loader);
        if (loaded)
            DoLayoutChanged(true);
    });
    return loaded;
}

bool TEEMemo::SaveFile(const QString &Path, QByteArray &errorMessage)
{
    void *saver = nullptr;
    const std::u16string path = Path.toStdU16String();
    // Follows the same three steps as LoadFile, with the writing on the calling thread. No layout
    // hook follows, because saving leaves the text as it was.
    onMainThreadAndWait([&] {
        HandleNeeded();
        saver = ee(olm::eeBeginSaveFile, FEEHandle, path.c_str());
    });
    errorMessage = QByteArray(1024, '\0');
    const bool saved = saver && ee(olm::eeSaveFile, FEEHandle, saver, errorMessage.data()) != 0;
    // As in LoadFile, a missing saver means that the library had no chance to give a message.
    if (!saver)
        errorMessage = Localization::rsEditorCannotSaveFiles.toUtf8();
    else
        errorMessage.truncate(qsizetype(qstrnlen(errorMessage.constData(), 1024)));
    onMainThreadAndWait([&] { ee(olm::eeEndSaveFile, FEEHandle, saver); });
    return saved;
}

void TEEMemo::LoadFromStream(TStream *Stream)
{
    HandleNeeded();
    // A null stream returns before Clear, so the present text survives.
    if (!Stream)
        return;
    Clear();
    // Each chunk is appended by its length: a zero byte inside it is text
    // like any other.
    QByteArray buffer(StreamChunkSize, '\0');
    for (;;) {
        // A read may return fewer bytes than asked for. With full reads, a stream of 1,200,000
        // bytes arrives as 500,000, 500,000 and 200,000, and the next read ends the loop.
        const qint64 read = Stream->Read(buffer.data(), StreamChunkSize);
        // Zero is the end of the stream. A negative result stops the loop as well, and the chunks
        // inserted so far stay in the editor.
        if (read <= 0)
            break;
        // The length is asked anew for each chunk, so each goes to the current end. Only the bytes
        // just read are copied, because after a short read the reused buffer still holds the tail
        // of the previous chunk.
        InsertText(GetTextLength(), QByteArray(buffer.constData(), read));
    }
}
