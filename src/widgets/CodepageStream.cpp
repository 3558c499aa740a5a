/*
 * Presents a source stream as a read-only stream of its text converted to another code page. The
 * constructor detects a byte order mark and starts a list of mappings, each pairing a source
 * position with the converted position it corresponds to. Read serves bytes from the buffer, which
 * holds the text between the left and right mapping; outside that range it picks the nearest
 * mapping at or before the position and has FillBuffer convert a new block from there. Seek only
 * moves the position back, and the next Read finds the matching block.
 */
#include "CodepageStream.h"

#include "CodePage.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Reads up to count bytes of the source; fewer only at its end.
QByteArray ReadSource(TStream *source, qint64 count)
{
    QByteArray bytes;
    if (count <= 0)
        return bytes;
    bytes.resize(count);
    qint64 done = 0;
    // One Read may deliver less than asked, so it is repeated until the count is reached or
    // nothing more comes.
    while (done < count) {
        const qint64 read = source->Read(bytes.data() + done, count - done);
        if (read <= 0)
            break;
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

// The byte length of the first unit that is a line break (CR or LF),
// counted to the end of that unit; 0 when there is none.
qint64 LineBreakEnd(const QByteArray &chunk, int unitSize, bool bigEndian)
{
    // Whole units are compared, so a 0x0A byte that is half of another UTF-16 character is no line
    // break. The little-endian bytes 41 00 0A 00 give 4. In a CR LF pair the CR ends the search
    // and the LF is left for the next block.
    for (qint64 at = 0; at + unitSize <= chunk.size(); at += unitSize) {
        unsigned unit;
        if (unitSize == 1)
            unit = uchar(chunk.at(at));
        else if (bigEndian)
            unit = (unsigned(uchar(chunk.at(at))) << 8) | uchar(chunk.at(at + 1));
        else
            unit = (unsigned(uchar(chunk.at(at + 1))) << 8) | uchar(chunk.at(at));
        if (unit == '\r' || unit == '\n')
            return at + unitSize;
    }
    return 0;
}

} // namespace

TCPStream::TCPStream(TStream *InputStream, quint16 SourceCodepage, quint16 TargetCodepage)
    : FInputStream(InputStream), FSourceCodepage(SourceCodepage), FTargetCodepage(TargetCodepage)
{
    if (!FInputStream)
        throw std::runtime_error("TCPStream needs a source stream");
    // The mark is measured without moving the source.
    const qint64 start = FInputStream->Position();
    const QByteArray head = ReadSource(FInputStream, 3);
    FInputStream->Seek(start, soBeginning);
    qint64 markLength = 0;
    // A source shorter than three bytes gives a shorter head, hence the size test before each
    // comparison.
    if (head.size() >= 2 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xFE) {
        FStreamEncoding = seUnicode;
        markLength = 2;
    } else if (head.size() >= 2 && uchar(head[0]) == 0xFE && uchar(head[1]) == 0xFF) {
        FStreamEncoding = seUnicodeBigEndian;
        markLength = 2;
    } else if (head.size() >= 3 && uchar(head[0]) == 0xEF && uchar(head[1]) == 0xBB && uchar(head[2]) == 0xBF) {
        FStreamEncoding = seUTF8;
        markLength = 3;
    }
    // These two source code pages override the encoding found from the mark; the length of a mark
    // that was found is still skipped.
    if (FSourceCodepage == 65535)
        FStreamEncoding = seUnicode;
    else if (FSourceCodepage == 65534)
        FStreamEncoding = seUnicodeBigEndian;
    auto first = std::make_unique<TPositionMapping>();
    first->SourcePos = start + markLength;
    first->TargetPos = 0;
    // Left and right are the same mapping, an empty range, so the first Read has to fill the
    // buffer. The list owns the mappings through pointers, so these raw pointers stay valid when
    // it grows or is sorted.
    FCurLeftMap = FCurRightMap = first.get();
    FMappingList.push_back(std::move(first));
}

int TCPStream::UnitSize() const
{
    return FStreamEncoding == seUnicode || FStreamEncoding == seUnicodeBigEndian ? 2 : 1;
}

// Converts one block starting at FCurLeftMap, which the caller must have set, and makes
// FCurRightMap its end. The source is positioned anew each time, so reading past the block's end
// does no harm.
void TCPStream::FillBuffer(qint64 AtLeastUnits)
{
    const int unitSize = UnitSize();
    const bool bigEndian = FStreamEncoding == seUnicodeBigEndian;
    FInputStream->Seek(FCurLeftMap->SourcePos, soBeginning);
    const qint64 firstBytes = std::max(AtLeastUnits, BlockUnits) * unitSize;
    QByteArray block = ReadSource(FInputStream, firstBytes);
    // A shorter block means that the source has ended and there is no line left to complete.
    if (block.size() == firstBytes) {
        // Go on to the end of the line, so that no block ends inside a
        // character.
        for (;;) {
            const QByteArray chunk = ReadSource(FInputStream, BlockUnits * unitSize);
            if (chunk.isEmpty())
                break;
            const qint64 end = LineBreakEnd(chunk, unitSize, bigEndian);
            if (end > 0) {
                // Bytes after the line break are dropped here; the next block reads them again
                // from its recorded source position.
                block.append(chunk.left(end));
                break;
            }
            block.append(chunk);
            if (chunk.size() < BlockUnits * unitSize)
                break;
        }
    }
    // A UTF-16 source with an odd last byte: that byte is no character.
    block.truncate(block.size() - block.size() % unitSize);

    switch (FStreamEncoding) {
    case seUnicode: FBuffer = ConvertCodePage(block, CodePageUTF16LE, FTargetCodepage); break;
    case seUnicodeBigEndian: FBuffer = ConvertCodePage(block, CodePageUTF16BE, FTargetCodepage); break;
    case seUTF8: FBuffer = ConvertCodePage(block, CodePageUTF8, FTargetCodepage); break;
    case seAnsi: FBuffer = ConvertCodePage(block, FSourceCodepage, FTargetCodepage); break;
    }

    // The two positions advance by different amounts: 100 ASCII characters in UTF-16 after a
    // two-byte mark lead from source 2, target 0 to source 202, target 100 when the target uses
    // one byte each.
    const qint64 source = FCurLeftMap->SourcePos + block.size();
    const qint64 target = FCurLeftMap->TargetPos + FBuffer.size();
    // Converting a stretch again after a seek back ends at a known mapping, which is reused
    // instead of added twice.
    for (const auto &mapping : FMappingList)
        if (mapping->TargetPos == target && mapping->SourcePos == source) {
            FCurRightMap = mapping.get();
            return;
        }
    auto right = std::make_unique<TPositionMapping>();
    right->SourcePos = source;
    right->TargetPos = target;
    FCurRightMap = right.get();
    FMappingList.push_back(std::move(right));
    // Read takes the last mapping that is not past its position, which is the nearest one only
    // while the list is sorted by target.
    std::stable_sort(FMappingList.begin(), FMappingList.end(),
                     [](const auto &a, const auto &b) { return a->TargetPos < b->TargetPos; });
}

qint64 TCPStream::Read(void *Buffer, qint64 Count)
{
    if (Count <= 0 || !Buffer)
        return 0;
    // A request that lies wholly between the two mappings is served from the buffer without
    // touching the source.
    if (FPos < FCurLeftMap->TargetPos || FPos + Count > FCurRightMap->TargetPos) {
        for (const auto &mapping : FMappingList)
            if (mapping->TargetPos <= FPos)
                FCurLeftMap = mapping.get();
        // With mappings at 0, 100 and 250, a read of 50 at 120 starts from 100 and asks for 20 +
        // 50 = 70 units.
        FillBuffer(FPos - FCurLeftMap->TargetPos + Count);
    }
    const qint64 offset = FPos - FCurLeftMap->TargetPos;
    const qint64 available = std::max<qint64>(0, FBuffer.size() - offset);
    // The buffer is filled at most once per call, so fewer bytes than asked can come back when the
    // block converts to less; 0 means that nothing is left at this position.
    const qint64 count = std::min(Count, available);
    if (count <= 0)
        return 0;
    std::copy_n(FBuffer.constData() + offset, count, static_cast<char *>(Buffer));
    FPos += count;
    return count;
}

qint64 TCPStream::Write(const void *, qint64) { throw std::runtime_error("TCPStream is readonly"); }

// Positions are in converted bytes. The current position itself is allowed, so soCurrent with 0
// just reports it, and a result below 0 becomes 0.
qint64 TCPStream::Seek(qint64 Offset, TSeekOrigin Origin)
{
    switch (Origin) {
    case soBeginning:
        if (Offset > FPos)
            throw std::runtime_error("TCPStream does not support Seek forward");
        FPos = Offset;
        break;
    case soCurrent:
        if (Offset > 0)
            throw std::runtime_error("TCPStream does not support Seek forward");
        FPos += Offset;
        break;
    case soEnd: throw std::runtime_error("TCPStream does not support Seek with Origin soEnd");
    }
    if (FPos < 0)
        FPos = 0;
    return FPos;
}

// Ends in the soEnd exception, as the converted length is not known before the whole source has
// been converted.
qint64 TCPStream::Size() { return Seek(0, soEnd); }
