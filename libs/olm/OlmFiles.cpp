/*
 * Turns the bytes of a file into the UTF-8 text the editor holds, and that text back into bytes.
 * Loading opens the file, checks its size, decodes it and works out its line ends, then fills the
 * loader. The encoding and mark flag found there are what saving needs to write the text back in
 * the same form. Both directions report failure as false with a message, and neither touches an
 * editor.
 */
#include "OlmFiles.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace olm {

namespace {

QByteArray utf16ToUtf8(const QByteArray &bytes, bool bigEndian)
{
    // Two bytes give one UTF-16 unit, so an odd last byte is dropped: 5 bytes give 2 units.
    QString text;
    text.resize(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        // Through unsigned char, since a plain char of 0x80 or more may be negative and would
        // spoil the other half when joined. The big-endian pair 20 AC becomes 0x20AC.
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        text[i / 2] = QChar(bigEndian ? char16_t((a << 8) | b) : char16_t((b << 8) | a));
    }
    return text.toUtf8();
}

QByteArray utf8ToUtf16(const QByteArray &utf8, bool bigEndian)
{
    // A text that begins with the mark's character keeps it: the mark the
    // file was read with is written apart from the text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(utf8);
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    // A character beyond 16 bits is already a surrogate pair in the QString, so its two units go
    // out in order with no special case.
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

void setError(QByteArray &error, const QString &text) { error = text.toUtf8(); }

} // namespace

QByteArray DecodeFileBytes(const QByteArray &bytes, FileEncoding &encoding, bool &bom)
{
    // Reset first, so a value left by the caller does not survive when no mark is found.
    bom = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = FileEncoding::Utf8;
        bom = true;
        return bytes.mid(3);
    }
    if (bytes.startsWith("\xFF\xFE")) {
        encoding = FileEncoding::Utf16LE;
        bom = true;
        return utf16ToUtf8(bytes.mid(2), false);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        encoding = FileEncoding::Utf16BE;
        bom = true;
        return utf16ToUtf8(bytes.mid(2), true);
    }
    if (isValidUtf8(bytes)) {
        encoding = FileEncoding::Utf8;
        return bytes;
    }
    encoding = FileEncoding::Latin1;
    return QString::fromLatin1(bytes).toUtf8();
}

QByteArray EncodeFileText(const QByteArray &utf8, FileEncoding encoding, bool bom)
{
    // The UTF encodings get their mark back when bom is set; the Latin-1 case ignores bom.
    switch (encoding) {
    case FileEncoding::Utf16LE: return (bom ? QByteArray("\xFF\xFE", 2) : QByteArray()) + utf8ToUtf16(utf8, false);
    case FileEncoding::Utf16BE: return (bom ? QByteArray("\xFE\xFF", 2) : QByteArray()) + utf8ToUtf16(utf8, true);
    case FileEncoding::Latin1: return QString::fromUtf8(utf8).toLatin1();
    case FileEncoding::Utf8: break;
    }
    return (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + utf8;
}

int DetectEolMode(const QByteArray &text)
{
    const qsizetype at = text.indexOf('\n');
    const qsizetype cr = text.indexOf('\r');
    // The earlier of the two characters decides. In "a\r\nb" the CR at 1 precedes the LF at 2 and
    // touches it, so Windows; in "a\nb\r\n" the LF at 1 comes first, so Unix.
    if (cr >= 0 && (at < 0 || cr < at))
        return cr + 1 < text.size() && text[cr + 1] == '\n' ? QsciScintilla::EolWindows : QsciScintilla::EolMac;
    return QsciScintilla::EolUnix;
}

bool LoadFileBytes(FileLoader &loader, QByteArray &error)
{
    QFile file(loader.path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Cannot open the file \"%1\": %2").arg(loader.path, file.errorString()));
        return false;
    }
    // Checked before reading, so an oversized file is not pulled into memory. A negative limit
    // means no limit, and a file of exactly maxBytes passes.
    if (loader.maxBytes >= 0 && file.size() > loader.maxBytes) {
        setError(error, QStringLiteral("The file \"%1\" is larger than %2 bytes.").arg(loader.path).arg(loader.maxBytes));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("Cannot read the file \"%1\": %2").arg(loader.path, file.errorString()));
        return false;
    }
    // The last failure exit is behind us: a failed load leaves the loader as it was.
    loader.text = DecodeFileBytes(bytes, loader.encoding, loader.bom);
    loader.eolMode = DetectEolMode(loader.text);
    loader.loaded = true;
    return true;
}

bool SaveFileBytes(const FileSaver &saver, QByteArray &error)
{
    // Through a temporary file: a failed save leaves the old file whole.
    QSaveFile file(saver.path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("Cannot write the file \"%1\": %2").arg(saver.path, file.errorString()));
        return false;
    }
    const QByteArray bytes = EncodeFileText(saver.text, saver.encoding, saver.bom);
    // A short write skips commit, and the QSaveFile then discards its temporary file when it is
    // destroyed.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, QStringLiteral("Cannot write the file \"%1\": %2").arg(saver.path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace olm
