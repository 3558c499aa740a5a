#pragma once

// Conversion between the application's UTF-16 strings and the zero-terminated
// byte strings that the in-house libraries and the file readers use.
//
// A QByteArray is always followed by a zero byte that its size does not count,
// so constData() of any result here can be handed to a library as a
// zero-terminated text. Sizes are counts, never positions of a zero: U+0000
// and zero bytes inside a text survive every conversion that can represent them.
//
// All functions are re-entrant and keep no state; none reports an error.

#include <QtGlobal>

class QByteArray;
class QIODevice;
class QString;

// Code pages use the platform numbering. These three are converted here; every
// other value goes through the system's multi-byte converter (iconv), 0 meaning
// the charset of the current locale.
inline constexpr qint32 CodePageAnsi = 0;
inline constexpr qint32 CodePageUTF8 = 65001;
inline constexpr qint32 CodePageUTF16LE = 1200; // no byte-order mark
inline constexpr qint32 CodePageUTF16BE = 1201; // no byte-order mark

// Byte-order mark kinds reported by DetectStreamBOM.
inline constexpr quint8 StreamBOMNone = 0;
inline constexpr quint8 StreamBOMUTF16LE = 1; // FF FE
inline constexpr quint8 StreamBOMUTF16BE = 2; // FE FF
inline constexpr quint8 StreamBOMUTF8 = 3;    // EF BB BF

// Encodes all units of text. UTF-8 replaces an unpaired surrogate by U+FFFD and
// writes no byte-order mark; other code pages replace a character they lack by
// their default character. A code page the system does not know gives an empty
// byte string.
QByteArray EncodeToCodePage(const QString &text, qint32 codePage);
QByteArray EncodeToCodePageCore(const QString &text, qint32 codePage);

// Decodes all bytes (not only up to a zero byte). Invalid input becomes U+FFFD;
// a leading UTF-8 byte-order mark is kept as U+FEFF; with UTF-16 an odd last
// byte is dropped. A code page the system does not know gives an empty string.
QString DecodeFromCodePage(const QByteArray &bytes, qint32 codePage);
QString DecodeFromCodePageCore(const QByteArray &bytes, qint32 codePage);

// Re-encodes bytes from one code page into another. Equal code pages return the
// bytes unchanged, without checking them.
QByteArray ConvertCodePage(const QByteArray &bytes, qint32 sourceCodePage, qint32 targetCodePage);

// Reports the byte-order mark at the stream's position (one of the StreamBOM
// constants) without consuming it: the position is the same afterwards, and the
// caller skips 2 bytes for the UTF-16 kinds or 3 for UTF-8.
quint8 DetectStreamBOM(QIODevice &stream);

// Exchanges the two bytes of every unit from units onwards, up to but not
// including the first zero unit.
void SwapUTF16ByteOrder(char16_t *units);
