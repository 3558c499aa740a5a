// Dataset cells and raw data: shape, cell texts and bytes, cell and row
// states, and the cached edits of a result set.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "CodePage.h"
#include "libkor.h"

#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

using namespace ccmarshal;
using namespace libkorInterface;

// Reads and edits the cells of datasets held by the kor library, addressed by column first and
// then row. Grid text takes a quick path: the library writes into a buffer, which is grown and
// offered again when it was too small, and DecodeCellText turns a cell's bytes into a QString.
// Cell text uses the code page from obtainDisplayDataEncoding, and the QString form of
// updateCellInDataset encodes with the same one, while field names are UTF-8. The row status,
// changed and editable methods that test hDataset answer for a null one without a library call.
TCCConnType TCCZelmora::obtainDatasetConnType(void *hDataset)
{
    return TCCConnType(call(kor::obtainDatasetConnType, FCCHandle, hDataset));
}

qint32 TCCZelmora::obtainNumberOfColumns(void *hDataset) { return call(kor::obtainNumberOfColumns, FCCHandle, hDataset); }

qint32 TCCZelmora::obtainNumberOfRows(void *hDataset) { return call(kor::obtainNumberOfRows, FCCHandle, hDataset); }

qint32 TCCZelmora::obtainNumberOfRowsWithStatus(void *hDataset, TCCDatasetRowStatusFlag status)
{
    return call(kor::obtainNumberOfRowsWithStatus, FCCHandle, hDataset, std::uint32_t(status));
}

bool TCCZelmora::obtainFieldIsEditable(void *hDataset, qint32 index)
{
    return callBool(kor::obtainFieldIsEditable, FCCHandle, hDataset, index);
}

// Field names are decoded as UTF-8 whatever the display encoding of the dataset is; that encoding
// applies to cell texts only.
QString TCCZelmora::obtainFieldDisplayNameAtIndex(void *hDataset, qint32 index)
{
    return sizedText(CodePageUTF8, kor::obtainFieldDisplayNameAtIndex, FCCHandle, hDataset, index, result);
}

QString TCCZelmora::obtainFieldNameAtIndex(void *hDataset, qint32 index)
{
    return sizedText(CodePageUTF8, kor::obtainFieldNameAtIndex, FCCHandle, hDataset, index, result);
}

qint32 TCCZelmora::obtainNumberOfPendingRecordsWithStatus(void *hDataset, TCCDatasetRowStatusFlag status)
{
    return call(kor::obtainNumberOfPendingRecordsWithStatus, FCCHandle, hDataset, std::uint32_t(status));
}

// The bytes are not copied here: displayData points at whatever the library supplied, and size is
// their length. Use the two together and do not look for a closing zero.
void TCCZelmora::fetchAndObtainBFile(void *hDataset, void *hFormService, qint32 columnIndex, qint32 rowIndex,
                                     const char *&displayData, qint64 &size)
{
    // The library writes a std::int64_t, which need not be the same type as qint64, so a local
    // takes the value and is assigned afterwards.
    std::int64_t count = 0;
    // Cleared first so that the caller sees null if the call leaves the pointer alone.
    displayData = nullptr;
    call(kor::fetchAndObtainBFile, FCCHandle, hDataset, hFormService, columnIndex, rowIndex, &displayData, &count);
    size = count;
}

// Unlike its neighbours, this call does not pass FCCHandle; the object alone is enough for the
// library function.
QString TCCZelmora::obtainFormattedFieldTypeString(void *hCMBase)
{
    char *text = nullptr;
    call(kor::obtainFormattedFieldTypeString, hCMBase, &text);
    return adoptText(text);
}

TCMDatasetFieldType TCCZelmora::obtainFieldTypeAtIndex(void *hDataset, qint32 index)
{
    return TCMDatasetFieldType(call(kor::obtainFieldTypeAtIndex, FCCHandle, hDataset, index));
}

TCMDatasetValueType TCCZelmora::obtainValueTypeAtIndex(void *hDataset, qint32 columnIndex, qint32 rowIndex)
{
    return TCMDatasetValueType(call(kor::obtainValueTypeAtIndex, FCCHandle, hDataset, columnIndex, rowIndex));
}

qint32 TCCZelmora::obtainFieldLength(void *hDataset, qint32 index)
{
    return call(kor::obtainFieldLength, FCCHandle, hDataset, index);
}

// Asks for the encoding on every call. A loop over many cells should fetch it once with
// obtainDisplayDataEncoding and use an overload that takes codePage.
QString TCCZelmora::obtainDisplayData(void *hDataset, qint32 columnIndex, qint32 rowIndex)
{
    return obtainDisplayData(hDataset, columnIndex, rowIndex, obtainDisplayDataEncoding(hDataset));
}

// Builds a new string each time; the overload that fills a caller's QString can write over the
// same storage from cell to cell.
QString TCCZelmora::obtainDisplayData(void *hDataset, qint32 columnIndex, qint32 rowIndex, quint32 codePage)
{
    QString text;
    obtainDisplayData(hDataset, columnIndex, rowIndex, codePage, text);
    return text;
}

void TCCZelmora::obtainDisplayData(void *hDataset, qint32 columnIndex, qint32 rowIndex, quint32 codePage,
                                   QString &text)
{
    // Read for every cell a grid shows: most texts fit the stack buffer, and
    // one call brings them; a longer one is asked for again at its length.
    QVarLengthArray<char, 256> buffer(256);
    std::int64_t length = 0;
    // The library answers with the full length even when the buffer was too small. A 40-byte text
    // is done in one pass; for 1000 bytes the first pass returns 1000, the buffer grows to that
    // size, and the second pass fits.
    for (;;) {
        length = call(kor::obtainDisplayDataInto, FCCHandle, hDataset, columnIndex, rowIndex, buffer.data(),
                      std::int64_t(buffer.size()));
        // Equality counts as fitting because the length alone marks the end of the text; no room
        // is needed for a closing zero.
        if (length <= buffer.size())
            break;
        buffer.resize(qsizetype(length));
    }
    // A negative length becomes 0 here, which makes DecodeCellText clear the text, so the cell
    // shows as empty and not with the previous cell's content.
    DecodeCellText(buffer.constData(), qsizetype(std::max<std::int64_t>(length, 0)), codePage, text);
}

// Turns size bytes into text, replacing what text held. UTF-8 is first tried as plain ASCII,
// widened straight into the string; other code pages go directly to the decoder. A failed ASCII
// attempt may leave text partly written, which does no harm because the decoder's result replaces
// it whole.
void TCCZelmora::DecodeCellText(const char *bytes, qsizetype size, quint32 codePage, QString &text)
{
    // Leaves before bytes is read, so a null pointer is fine when the size is 0.
    if (size <= 0) {
        text.clear();
        return;
    }
    // Plain ASCII in UTF-8, the usual cell, widens into the string as it is;
    // the first byte past ASCII hands the whole text to the decoder.
    if (qint32(codePage) == CodePageUTF8) {
        // A column's texts are mostly of one length: a string nobody else
        // holds is written over as it stands.
        if (text.size() != size || !text.isDetached())
            text.resize(size);
        // The string now has exactly size units. ASCII needs one 16-bit unit per byte, so a text
        // that passes needs no trimming, and each unit must be written below because resize may
        // leave new ones unset.
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        qsizetype i = 0;
        // The spreading relies on the first character being the lowest byte of the loaded word. On
        // big-endian machines this block is left out and the byte loop further down does all the
        // work.
        if constexpr (std::endian::native == std::endian::little) {
            // Eight bytes at a time, each spread to its 16-bit unit.
            const auto spread = [](std::uint64_t four) {
                // Each step doubles the gap between bytes and masks off the copies left behind.
                // "ABCD" loads as 0x44434241, becomes 0x0000444300004241 here and
                // 0x0044004300420041 after the next line, which lies in memory as the units 0x41,
                // 0x42, 0x43, 0x44.
                four = (four | (four << 16)) & 0x0000FFFF0000FFFFULL;
                return (four | (four << 8)) & 0x00FF00FF00FF00FFULL;
            };
            // The bound keeps the load inside the text. For 13 ASCII bytes this loop takes 0 to 7,
            // the step for four takes 8 to 11, and the byte loop takes the last one.
            for (; i + 8 <= size; i += 8) {
                std::uint64_t word;
                // memcpy because bytes + i need not be aligned for a 64-bit read, and reading
                // through a cast pointer would break the aliasing rules.
                std::memcpy(&word, bytes + i, sizeof word);
                // Tests the top bit of all eight bytes at once. On a hit i stays at this word, so
                // the byte loop still reaches the byte in question and records it in seen.
                if (word & 0x8080808080808080ULL)
                    break;
                // The low half of the word holds the first four characters, so it goes to out + i
                // and the high half to out + i + 4.
                const std::uint64_t low = spread(word & 0xFFFFFFFFULL), high = spread(word >> 32);
                std::memcpy(out + i, &low, sizeof low);
                std::memcpy(out + i + 4, &high, sizeof high);
            }
            // Then four, the most of a short number's text.
            if (i + 4 <= size) {
                std::uint32_t word;
                std::memcpy(&word, bytes + i, sizeof word);
                if (!(word & 0x80808080U)) {
                    const std::uint64_t units = spread(word);
                    std::memcpy(out + i, &units, sizeof units);
                    i += 4;
                }
            }
        }
        // Collects the bits of the bytes handled singly, so one test after the loop replaces a
        // branch per byte. If the wider steps took the whole text, it stays 0 and the text counts
        // as ASCII.
        unsigned char seen = 0;
        for (; i < size; ++i) {
            seen |= uchar(bytes[i]);
            out[i] = char16_t(uchar(bytes[i]));
        }
        // An "é" in UTF-8 is 0xC3 0xA9, which lifts seen to 0x80 or above, so the text goes on to
        // the decoder.
        if (seen < 0x80)
            return;
    }
    // fromRawData does not copy; the array only refers to bytes, so the decoding has to finish
    // while the caller's buffer is unchanged.
    text = DecodeFromCodePage(QByteArray::fromRawData(bytes, size), qint32(codePage));
}

// Brings the texts of one row in a single call. ends and sizes get one entry for each entry of
// wanted. bytes is a buffer for reuse that is never shrunk here, so it can be longer than the
// row's data; go by ends and sizes, not by bytes.size().
bool TCCZelmora::obtainDisplayRow(void *hDataset, qint32 rowIndex, const std::vector<quint8> &wanted, QByteArray &bytes,
                                  std::vector<qint64> &ends, std::vector<qint64> &sizes)
{
    const auto count = std::int32_t(wanted.size());
    ends.resize(wanted.size());
    sizes.resize(wanted.size());
    if (bytes.size() < 1024)
        bytes.resize(1024);
    for (;;) {
        // The library fills ends and sizes through raw pointers, so both must already have the
        // length of wanted. The casts bridge qint64 and std::int64_t, which can be distinct types
        // of equal width.
        const std::int64_t length =
            call(kor::obtainDisplayRowInto, FCCHandle, hDataset, rowIndex, count, wanted.data(), bytes.data(),
                 std::int64_t(bytes.size()), reinterpret_cast<std::int64_t *>(ends.data()),
                 reinterpret_cast<std::int64_t *>(sizes.data()));
        // Negative means failure here, while obtainDisplayData treats it as empty. This test has
        // to come first, since a negative length would also pass the next one as fitting.
        if (length < 0)
            return false;
        if (length <= bytes.size())
            return true;
        // With 1024 bytes of room and an answer of 3000, the buffer grows to 3000 and the whole
        // row is asked for again, ends and sizes included.
        bytes.resize(qsizetype(length));
    }
}

// Returns the counter's address and not its value. To notice a change, the caller has to keep a
// copy of the number and compare it with a later read.
const quint64 *TCCZelmora::obtainResultEditCounter()
{
    return reinterpret_cast<const quint64 *>(call(kor::obtainResultEditCounter, FCCHandle));
}

QString TCCZelmora::obtainStringData(void *hDataset, qint32 columnIndex, qint32 rowIndex)
{
    // The code page is asked for first because sizedText needs it to decode the bytes that come
    // back.
    const qint32 codePage = qint32(obtainDisplayDataEncoding(hDataset));
    return sizedText(codePage, kor::obtainStringData, FCCHandle, hDataset, columnIndex, rowIndex, result);
}

QString TCCZelmora::obtainMinifiedStringData(void *hDataset, qint32 columnIndex, qint32 rowIndex)
{
    const qint32 codePage = qint32(obtainDisplayDataEncoding(hDataset));
    return sizedText(codePage, kor::obtainMinifiedStringData, FCCHandle, hDataset, columnIndex, rowIndex, result);
}

quint32 TCCZelmora::obtainDisplayDataEncoding(void *hDataset)
{
    return call(kor::obtainDisplayDataEncoding, FCCHandle, hDataset);
}

bool TCCZelmora::obtainDataIsNull(void *hDataset, qint32 columnIndex, qint32 rowIndex)
{
    return callBool(kor::obtainDataIsNull, FCCHandle, hDataset, columnIndex, rowIndex);
}

bool TCCZelmora::obtainDataIsExist(void *hDataset, qint32 columnIndex, qint32 rowIndex)
{
    return callBool(kor::obtainDataIsExist, FCCHandle, hDataset, columnIndex, rowIndex);
}

bool TCCZelmora::obtainDataIsValid(void *hDataset, qint32 columnIndex, qint32 rowIndex)
{
    return callBool(kor::obtainDataIsValid, FCCHandle, hDataset, columnIndex, rowIndex);
}

// Hands out a pointer and a length without copying or decoding. displayData is not cleared here,
// so a caller that wants to test it for null should set it to null before the call.
void TCCZelmora::obtainRawData(void *hDataset, qint32 columnIndex, qint32 rowIndex, const char *&displayData,
                               qint64 &size)
{
    std::int64_t count = 0;
    call(kor::obtainRawData, FCCHandle, hDataset, columnIndex, rowIndex, &displayData, &count);
    size = count;
}

void TCCZelmora::obtainBFileDirectoryAndFileName(void *hDataset, qint32 columnIndex, qint32 rowIndex, QString &dir,
                                                 QString &name)
{
    // The first call passes null in place of both buffers and brings back only the two lengths;
    // the second fills arrays of that size. The nulls are cast to char * so that they have the
    // same type as the buffers in the second call.
    std::int64_t dirLength = 0, nameLength = 0;
    call(kor::obtainBFileDirectoryAndFileName, FCCHandle, hDataset, columnIndex, rowIndex, static_cast<char *>(nullptr),
         &dirLength, static_cast<char *>(nullptr), &nameLength);
    // A negative length is taken as 0, so the array is empty instead of getting a size it cannot
    // have.
    QByteArray dirBytes(qsizetype(qMax<std::int64_t>(dirLength, 0)), '\0');
    QByteArray nameBytes(qsizetype(qMax<std::int64_t>(nameLength, 0)), '\0');
    call(kor::obtainBFileDirectoryAndFileName, FCCHandle, hDataset, columnIndex, rowIndex, dirBytes.data(), &dirLength,
         nameBytes.data(), &nameLength);
    // The arrays are decoded at the size the first call gave; lengths written by the second call
    // are not looked at.
    dir = DecodeFromCodePage(dirBytes, CodePageUTF8);
    name = DecodeFromCodePage(nameBytes, CodePageUTF8);
}

// The names are taken as bytes, so encoding them is up to the caller;
// obtainBFileDirectoryAndFileName decodes its own as UTF-8.
void TCCZelmora::updateBFileDirectoryAndFileName(void *hDataset, qint32 columnIndex, qint32 rowIndex,
                                                 const QByteArray &directoryName, const QByteArray &fileName)
{
    call(kor::updateBFileDirectoryAndFileName, FCCHandle, hDataset, columnIndex, rowIndex, ByteTextIn(directoryName),
         ByteTextIn(fileName));
}

// Without a dataset the row counts as unchanged, so a view with nothing loaded can ask without a
// check of its own.
TCCDatasetRowStatusFlag TCCZelmora::obtainRowStatus(void *hDataset, qint32 index)
{
    if (!hDataset)
        return drsUnchange;
    return TCCDatasetRowStatusFlag(call(kor::obtainRowStatus, FCCHandle, hDataset, index));
}

// The && stops at a null dataset, which gives false without a library call. The next four methods,
// down to obtainDatasetIsChanged, work the same way.
bool TCCZelmora::obtainColumnIsChanged(void *hDataset, qint32 columnIndex)
{
    return hDataset && callBool(kor::obtainColumnIsChanged, FCCHandle, hDataset, columnIndex);
}

bool TCCZelmora::obtainCellIsChanged(void *hDataset, qint32 columnIndex, qint32 rowIndex)
{
    return hDataset && callBool(kor::obtainCellIsChanged, FCCHandle, hDataset, columnIndex, rowIndex);
}

bool TCCZelmora::obtainCellIsEditable(void *hDataset, qint32 columnIndex, qint32 rowIndex)
{
    return hDataset && callBool(kor::obtainCellIsEditable, FCCHandle, hDataset, columnIndex, rowIndex);
}

bool TCCZelmora::obtainDatasetIsEditable(void *hDataset)
{
    return hDataset && callBool(kor::obtainDatasetIsEditable, FCCHandle, hDataset);
}

bool TCCZelmora::obtainDatasetIsChanged(void *hDataset)
{
    return hDataset && callBool(kor::obtainDatasetIsChanged, FCCHandle, hDataset);
}

void TCCZelmora::searchDataset(void *hDataset, void *searchDatasetInfo)
{
    call(kor::searchDataset, FCCHandle, hDataset, searchDatasetInfo);
}

void TCCZelmora::searchAndReplaceDataset(void *hDataset, void *searchDatasetInfo, bool isReplaceAll)
{
    call(kor::searchAndReplaceDataset, FCCHandle, hDataset, searchDatasetInfo, ZBool(isReplaceAll));
}

void TCCZelmora::expandDocumentField(void *hDataset, qint32 columnIndex)
{
    call(kor::expandDocumentField, FCCHandle, hDataset, columnIndex);
}

void TCCZelmora::collapseDocumentField(void *hDataset, qint32 columnIndex)
{
    call(kor::collapseDocumentField, FCCHandle, hDataset, columnIndex);
}

void TCCZelmora::collapseAllDocumentFields(void *hDataset) { call(kor::collapseAllDocumentFields, FCCHandle, hDataset); }

bool TCCZelmora::obtainDocumentFieldIsExpanded(void *hDataset, qint32 columnIndex)
{
    return callBool(kor::obtainDocumentFieldIsExpanded, FCCHandle, hDataset, columnIndex);
}

void *TCCZelmora::expandArrayCellAsArrayDataset(void *hCMBase, qint32 columnIndex, qint32 rowIndex, bool muteError)
{
    return call(kor::expandArrayCellAsArrayDataset, FCCHandle, hCMBase, columnIndex, rowIndex, ZBool(muteError));
}

void TCCZelmora::collapseArrayDatasetAt(void *hCMBase, void *hTargetDataset)
{
    call(kor::collapseArrayDatasetAt, FCCHandle, hCMBase, hTargetDataset);
}

QString TCCZelmora::obtainFullPathForArrayDataset(void *hCMBase, qint32 columnIndex, qint32 rowIndex)
{
    return sizedText(CodePageUTF8, kor::obtainFullPathForArrayDataset, FCCHandle, hCMBase, columnIndex, rowIndex,
                     result);
}

qint32 TCCZelmora::obtainStackedDatasetsCount(void *hCMBase)
{
    return call(kor::obtainStackedDatasetsCount, FCCHandle, hCMBase);
}

void *TCCZelmora::obtainStackedDatasetAtIndex(void *hCMBase, qint32 index)
{
    return call(kor::obtainStackedDatasetAtIndex, FCCHandle, hCMBase, index);
}

QString TCCZelmora::obtainStackedDatasetDescription(void *hCMBase)
{
    return text(kor::obtainStackedDatasetDescription, FCCHandle, hCMBase, result);
}

bool TCCZelmora::obtainStackedDatasetIsRoot(void *hCMBase)
{
    return callBool(kor::obtainStackedDatasetIsRoot, FCCHandle, hCMBase);
}

// Column and row are translated separately, each from its own index, so mapping a cell to the root
// dataset takes this call and obtainRootRowFromStackedDataset.
qint32 TCCZelmora::obtainRootColumnFromStackedDataset(void *hCMBase, qint32 currentColumnIndex)
{
    return call(kor::obtainRootColumnFromStackedDataset, FCCHandle, hCMBase, currentColumnIndex);
}

qint32 TCCZelmora::obtainRootRowFromStackedDataset(void *hCMBase, qint32 currentRowIndex)
{
    return call(kor::obtainRootRowFromStackedDataset, FCCHandle, hCMBase, currentRowIndex);
}

qint32 TCCZelmora::obtainColumnAtDatasetFromStackedDataset(void *hCMBase, void *hAtCMBase)
{
    return call(kor::obtainColumnAtDatasetFromStackedDataset, FCCHandle, hCMBase, hAtCMBase);
}

qint32 TCCZelmora::obtainRowAtDatasetFromStackedDataset(void *hCMBase, void *hAtCMBase)
{
    return call(kor::obtainRowAtDatasetFromStackedDataset, FCCHandle, hCMBase, hAtCMBase);
}

void *TCCZelmora::restoreAsRootDataset(void *hCMBase) { return call(kor::restoreAsRootDataset, FCCHandle, hCMBase); }

// Passes neither a dataset nor FCCHandle: the category depends on the field type alone.
TCMFieldTypeCategory TCCZelmora::obtainFieldTypeCategory(TCMDatasetFieldType fieldType)
{
    return TCMFieldTypeCategory(call(kor::obtainFieldTypeCategory, std::uint32_t(fieldType)));
}

void TCCZelmora::addRowToDataset(void *hDataset, void *hCMHolder)
{
    call(kor::addRowToDataset, FCCHandle, hDataset, hCMHolder);
}

void TCCZelmora::addRowToDatasetWithObject(void *hDataset, void *hCMHolder, void *hCMBase)
{
    call(kor::addRowToDatasetWithObject, FCCHandle, hDataset, hCMHolder, hCMBase);
}

// The last library argument is always null here. It is cast because a bare nullptr would reach
// callBool with a type of its own and not as a void pointer.
bool TCCZelmora::insertDocumentToDataset(void *hDataset, void *hCMHolder, const char *data, qint64 dataLength)
{
    return callBool(kor::insertDocumentToDataset, FCCHandle, hDataset, hCMHolder, data, std::int64_t(dataLength),
                    static_cast<void *>(nullptr));
}

bool TCCZelmora::updateDocumentInDataset(void *hDataset, void *hCMHolder, qint32 rowIndex, const char *data,
                                         qint64 dataLength)
{
    return callBool(kor::updateDocumentInDataset, FCCHandle, hDataset, hCMHolder, rowIndex, data,
                    std::int64_t(dataLength), static_cast<void *>(nullptr));
}

void TCCZelmora::deleteRowInDataset(void *hDataset, void *hCMHolder, qint32 index)
{
    call(kor::deleteRowInDataset, FCCHandle, hDataset, hCMHolder, index);
}

void TCCZelmora::updateCellInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex,
                                     const char *data, qint64 dataLength)
{
    call(kor::updateCellInDataset, FCCHandle, hDataset, hCMHolder, columnIndex, rowIndex, data,
         std::int64_t(dataLength));
}

// Encodes with the code page that obtainDisplayData decodes with, so text read from a cell and
// written back keeps its encoding.
void TCCZelmora::updateCellInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex,
                                     const QString &data)
{
    const QByteArray bytes = EncodeToCodePage(data, qint32(obtainDisplayDataEncoding(hDataset)));
    // The length is that of the encoded bytes, not of the string: "é" is one QChar but two bytes
    // in UTF-8. bytes is a named local so that the pointer stays valid throughout the call.
    updateCellInDataset(hDataset, hCMHolder, columnIndex, rowIndex, zeroTerminated(bytes), bytes.size());
}

void TCCZelmora::updateCellInDatasetWithValueType(void *hDataset, void *hCMHolder, qint32 columnIndex,
                                                  qint32 rowIndex, const char *data, qint64 dataLength,
                                                  TCMDatasetValueType valueType)
{
    call(kor::updateCellInDatasetWithValueType, FCCHandle, hDataset, hCMHolder, columnIndex, rowIndex, data,
         std::int64_t(dataLength), std::uint32_t(valueType));
}

void TCCZelmora::cancelCellInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex)
{
    call(kor::cancelCellInDataset, FCCHandle, hDataset, hCMHolder, columnIndex, rowIndex);
}

void TCCZelmora::cancelAllInDataset(void *hDataset, void *hCMHolder)
{
    call(kor::cancelAllInDataset, FCCHandle, hDataset, hCMHolder);
}

void *TCCZelmora::obtainDatasetForDisplay(void *hDataset) { return call(kor::obtainDatasetForDisplay, FCCHandle, hDataset); }

void TCCZelmora::fetchBlob(void *hDataset, void *hFormService, qint32 columnIndex, qint32 rowIndex)
{
    call(kor::fetchBlob, FCCHandle, hDataset, hFormService, columnIndex, rowIndex);
}

QString TCCZelmora::obtainInsertStatementAtIndex(void *hDataset, void *hFormService, qint32 rowIndex)
{
    return text(kor::obtainInsertStatementAtIndex, FCCHandle, hDataset, hFormService, rowIndex, result);
}

QString TCCZelmora::obtainUpdateStatementAtIndex(void *hDataset, void *hFormService, qint32 rowIndex)
{
    return text(kor::obtainUpdateStatementAtIndex, FCCHandle, hDataset, hFormService, rowIndex, result);
}

QString TCCZelmora::obtainInsertStatementInBatch(void *hDataset, void *hFormService, const QList<qint32> &rows,
                                                 qint64 batchSize)
{
    return text(kor::obtainInsertStatementInBatch, FCCHandle, hDataset, hFormService, IntegerVectorIn(rows),
                std::int64_t(batchSize), result);
}

// Columns come before records, and both are lists of qint32, so a swap would compile and copy the
// wrong cells.
QString TCCZelmora::obtainCopyAsData(void *hDataset, TCMDatasetCopyAsFormat format, const QList<qint32> &columns,
                                     const QList<qint32> &records, bool includeFieldName, bool includeData)
{
    return text(kor::obtainCopyAsData, FCCHandle, hDataset, std::uint32_t(format), IntegerVectorIn(columns),
                IntegerVectorIn(records), ZBool(includeFieldName), ZBool(includeData), result);
}

void TCCZelmora::deleteCellInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex)
{
    call(kor::deleteCellInDataset, FCCHandle, hDataset, hCMHolder, columnIndex, rowIndex);
}

void TCCZelmora::setCellGUIDInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex)
{
    call(kor::setCellGUIDInDataset, FCCHandle, hDataset, hCMHolder, columnIndex, rowIndex);
}

// Calls a different library function from the shorter overload, which passes no format at all. The
// two trailing flags are both bool, hyphen first and upper case second.
void TCCZelmora::setCellGUIDInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex,
                                      bool withHyphen, bool isUpperCase)
{
    call(kor::setCellGUIDInDatasetWithFormat, FCCHandle, hDataset, hCMHolder, columnIndex, rowIndex,
         ZBool(withHyphen), ZBool(isUpperCase));
}

// Sends only the type and no data; updateCellInDatasetWithValueType sets both in one call.
void TCCZelmora::setCellTypeInDataset(void *hDataset, void *hCMHolder, qint32 columnIndex, qint32 rowIndex,
                                      TCMDatasetValueType valueType)
{
    call(kor::setCellTypeInDataset, FCCHandle, hDataset, hCMHolder, columnIndex, rowIndex,
         std::uint32_t(valueType));
}
