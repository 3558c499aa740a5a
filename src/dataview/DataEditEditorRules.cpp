/*
 * Small decisions the editor panel asks for, each worked out from its arguments alone. No function
 * here keeps state or calls another, so they can be used in any order. Input that does not fit
 * gives a neutral result, such as CodeNone, PictureFormat::None, 0 or an empty string, instead of
 * an error.
 */
#include "DataEditEditorRules.h"

#include <QStringList>

#include <algorithm>

namespace dataeditrules {

int ClampEditorHeight(int height, int parentHeight, int minimumSize, int splitterHeight)
{
    // With a parent of 600, a minimum of 100 and a splitter of 5 the highest is 495, so 700
    // becomes 495 and 50 becomes 100. The minimum is applied last and wins in a small parent: 150
    // gives a highest of 45, yet the result is 100.
    const int highest = parentHeight - minimumSize - splitterHeight;
    height = std::min(height, highest);
    return std::max(height, minimumSize);
}

TEECodeLanguage ChooseLexer(bool autoLexer, TEECodeLanguage lexer, bool mongo, const QByteArray &text,
                            const std::function<TEECodeLanguage()> &detect)
{
    if (!autoLexer)
        return lexer;
    if (mongo) {
        const QByteArray head = text.left(1000).trimmed();
        if (head.startsWith('{') || head.startsWith('['))
            return CodeMONGODB;
    }
    TEECodeLanguage detected = detect ? detect() : CodeNone;
    if (mongo && detected == CodeJSON)
        detected = CodeMONGODB;
    return detected;
}

PictureFormat PictureFormatOf(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return PictureFormat::None;
    // The cast matters where char is signed: 0xFF would read as -1 and never equal the constants
    // below.
    const auto a = quint8(bytes[0]), b = quint8(bytes[1]);
    if (a == 0x42 && b == 0x4D)
        return PictureFormat::Bitmap;
    if (a == 0x47 && b == 0x49)
        return PictureFormat::Gif;
    if (a == 0xFF && b == 0xD8)
        return PictureFormat::Jpeg;
    if (a == 0x89 && b == 0x50)
        return PictureFormat::Png;
    return PictureFormat::None;
}

double FitRatio(const QSize &available, const QSize &picture)
{
    // Guards the divisions below. Otherwise 400x300 for an 800x300 picture gives min(0.5, 1.0),
    // that is 0.5.
    if (picture.width() <= 0 || picture.height() <= 0)
        return 0;
    return std::min(double(available.width()) / picture.width(), double(available.height()) / picture.height());
}

void ParseBFileLocator(const QString &text, QString &directory, QString &fileName)
{
    // Cleared first, so a caller that reuses its strings never keeps an earlier locator's parts.
    directory.clear();
    fileName.clear();
    if (!text.contains(QLatin1String("[BFILE]")))
        return;
    QString rest = text;
    const int open = rest.indexOf(QLatin1Char('('));
    if (open >= 0)
        rest = rest.mid(open + 1);
    const int comma = rest.indexOf(QLatin1String(", "));
    if (comma >= 0) {
        directory = rest.left(comma);
        rest = rest.mid(comma + 2);
    }
    const int close = rest.indexOf(QLatin1Char(')'));
    if (close >= 0)
        fileName = rest.left(close);
}

RecordEditorColor RecordViewEditorColor(bool changed, bool currentAndFocused, bool searchHit)
{
    if (changed)
        return RecordEditorColor::Changed;
    if (currentAndFocused)
        return RecordEditorColor::Focused;
    return searchHit ? RecordEditorColor::SearchHit : RecordEditorColor::Normal;
}

QString ExtractFractionalSeconds(const QString &text)
{
    // A single blank separates the pieces and empty pieces count, so a doubled blank shifts the
    // positions.
    const QStringList pieces = text.trimmed().split(QLatin1Char(' '));
    if (pieces.size() < 2)
        return {};
    const QStringList parts = pieces[1].trimmed().split(QLatin1Char('.'));
    return parts.size() >= 2 ? parts[1].trimmed() : QString();
}

QString ExtractTimeZone(const QString &text)
{
    const QStringList pieces = text.trimmed().split(QLatin1Char(' '));
    return pieces.size() >= 3 ? pieces[2].trimmed() : QString();
}

} // namespace dataeditrules
