#include "ZelmoraRoutines_Images.h"

#include "DarkTheme.h"
#include "ResourcePictures.h"
#include "UIRoutines.h"
#include "libvask.h"

#include <QApplication>
#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool LoadGraphicFromStream(QLabel *AImage, QIODevice *AStream)
{
    if (!AImage || !AStream)
        return false;
    AStream->seek(0);
    const QByteArray head = AStream->peek(2);
    const char *kind = nullptr;
    if (head.startsWith("BM"))
        kind = "BMP";
    else if (head.startsWith("GI"))
        kind = "GIF";
    else if (head.startsWith("\xFF\xD8"))
        kind = "JPEG";
    else if (head.startsWith("\x89P"))
        kind = "PNG";
    if (!kind)
        return false;
    const QByteArray bytes = AStream->readAll();
    AStream->seek(0);
    if (qstrcmp(kind, "GIF") == 0) {
        auto *buffer = new QBuffer;
        buffer->setData(bytes);
        auto *movie = new QMovie(buffer, QByteArray("GIF"), AImage);
        buffer->setParent(movie);
        if (!movie->isValid()) {
            delete movie;
            AImage->clear();
            return false;
        }
        AImage->setMovie(movie);
        movie->start();
        return true;
    }
    QImage picture;
    if (!picture.loadFromData(bytes, kind)) {
        AImage->clear();
        return false;
    }
    AImage->setPixmap(QPixmap::fromImage(picture));
    return true;
}

void ResizePngImage(QImage &APicture, int ANewWidth, int ANewHeight)
{
    const QImage::Format format = APicture.format();
    if (APicture.isNull() || format == QImage::Format_Grayscale8 || format == QImage::Format_Grayscale16 ||
        format == QImage::Format_Indexed8 || format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
        format == QImage::Format_Alpha8)
        throw std::runtime_error("Only COLOR_RGBALPHA and COLOR_RGB formats are supported");
    if (ANewWidth <= 0 || ANewHeight <= 0)
        throw std::runtime_error("The new size of a picture must be positive");
    const bool alpha = APicture.hasAlphaChannel();
    const QImage source = APicture.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QImage target(ANewWidth, ANewHeight, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int oldWidth = source.width();
    const int oldHeight = source.height();
    const float fy = float(ANewHeight) / float(oldHeight - 1);
    const float fx = float(ANewWidth) / float(oldWidth - 1);
    const int ry = fy > 1 ? 1 : qMax(1, int(std::nearbyint(1 / fy)));
    const int rx = fx > 1 ? 1 : qMax(1, int(std::nearbyint(1 / fx)));
    const float weight = 1.0f / float(rx * ry);
    for (int y = 0; y < ANewHeight; ++y) {
        // The steps can reach past the last row or column (and a single row
        // or column divides by zero): every source index stays inside.
        const int sy = std::isfinite(fy) ? qBound(0, int(float(y) / fy), oldHeight - 1) : 0;
        auto *line = reinterpret_cast<QRgb *>(target.scanLine(y));
        for (int x = 0; x < ANewWidth; ++x) {
            const int sx = std::isfinite(fx) ? qBound(0, int(float(x) / fx), oldWidth - 1) : 0;
            float red = 0, green = 0, blue = 0, opacity = 0;
            for (int dy = 0; dy < ry; ++dy) {
                const auto *sourceLine = reinterpret_cast<const QRgb *>(source.constScanLine(qMin(sy + dy, oldHeight - 1)));
                for (int dx = 0; dx < rx; ++dx) {
                    const QRgb pixel = sourceLine[qMin(sx + dx, oldWidth - 1)];
                    red += qRed(pixel) * weight;
                    green += qGreen(pixel) * weight;
                    blue += qBlue(pixel) * weight;
                    opacity += qAlpha(pixel) * weight;
                }
            }
            const auto channel = [](float value) { return qBound(0, int(std::nearbyint(value)), 255); };
            line[x] = qRgba(channel(red), channel(green), channel(blue), alpha ? channel(opacity) : 255);
        }
    }
    APicture = target;
}

bool IsFileLocked(const QString &AFileName)
{
    const QString path = ObtainExtendedFilePath(AFileName);
    if (!QFileInfo::exists(path))
        return false;
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (handle < 0)
        return true;
    // No sharing: another holder of a lock on the file makes it locked.
    const bool locked = ::flock(handle, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        ::flock(handle, LOCK_UN);
    ::close(handle);
    return locked;
}

bool LoadImageFileScaled(const QString &AFileName, QLabel *AImage, QLabel *AFallback, double AMaximumSize)
{
    if (!AImage)
        return false;
    const QString path = ObtainExtendedFilePath(AFileName);
    const bool exists = !AFileName.isEmpty() && QFileInfo::exists(path);
    if (exists && IsFileLocked(AFileName))
        return false;
    if (exists) {
        QFile file(path);
        QImage picture;
        if (file.open(QIODevice::ReadOnly) && picture.loadFromData(file.readAll()) && picture.width() > 0 &&
            picture.height() > 0) {
            if (picture.height() > AMaximumSize || picture.width() > AMaximumSize) {
                const double factor =
                    picture.height() > AMaximumSize ? AMaximumSize / picture.height() : AMaximumSize / picture.width();
                picture = picture.scaled(qRound(picture.width() * factor), qRound(picture.height() * factor),
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
            AImage->setAlignment(Qt::AlignCenter);
            AImage->setPixmap(QPixmap::fromImage(picture));
            return true;
        }
    }
    if (!AFallback)
        return false;
    AImage->setAlignment(Qt::AlignCenter);
    AImage->setPixmap(AFallback->pixmap());
    return true;
}

int CheckBoxImageSize(int APixelsPerInch)
{
    if (CurrentTheme() == themeDark)
        return 16 * APixelsPerInch / 96;
    return QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth) * APixelsPerInch / 96;
}

void DrawCheckBoxImage(QPainter &ACanvas, const QRect &ARect, bool AChecked, bool AEnabled, bool AHot,
                       int APixelsPerInch)
{
    const int size = CheckBoxImageSize(APixelsPerInch);
    const QRect box(ARect.left() + (ARect.width() - size) / 2, ARect.top() + (ARect.height() - size) / 2, size, size);
    if (CurrentTheme() == themeDark) {
        const QString name = AEnabled ? (AChecked ? QStringLiteral("CHECKBOX_ON") : QStringLiteral("CHECKBOX_OFF"))
                                      : (AChecked ? QStringLiteral("CHECKBOX_DISABLED_ON")
                                                  : QStringLiteral("CHECKBOX_DISABLED_OFF"));
        QImage picture;
        picture.loadFromData(ModuleResource(TResourceModule::Program, ObtainScaledResourceName(name, APixelsPerInch)),
                             "PNG");
        if (picture.isNull())
            return;
        ACanvas.save();
        ACanvas.setRenderHint(QPainter::SmoothPixmapTransform);
        ACanvas.drawImage(box, picture.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        ACanvas.restore();
        return;
    }
    QStyleOptionButton option;
    option.rect = box;
    option.state = AChecked ? QStyle::State_On : QStyle::State_Off;
    if (AEnabled) {
        option.state |= QStyle::State_Enabled;
        if (AHot)
            option.state |= QStyle::State_MouseOver;
    }
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &ACanvas);
}

namespace {

struct TCursorEntry {
    int Index;
    const char *Resource;
    Qt::CursorShape Standard; // shown when the program holds no such picture
};

constexpr TCursorEntry CursorEntries[] = {
    {1, "CURSOR_ZOOMIN", Qt::CrossCursor},
    {2, "CURSOR_ZOOMOUT", Qt::CrossCursor},
    {3, "CURSOR_HAND", Qt::OpenHandCursor},
    {4, "CURSOR_HANDCLOSE", Qt::ClosedHandCursor},
    {5, "CURSOR_ADD", Qt::CrossCursor},
    {6, "CURSOR_DELETE", Qt::ForbiddenCursor},
    {7, "HANDDRAG1", Qt::OpenHandCursor},
    {8, "HANDDRAG2", Qt::ClosedHandCursor},
    {9, "CURSOR_TABLE", Qt::CrossCursor},
    {10, "CURSOR_VIEW", Qt::CrossCursor},
    {35, "CURSOR_FUNCTION", Qt::CrossCursor},
    {36, "CURSOR_PROCEDURE", Qt::CrossCursor},
    {41, "CURSOR_VIEW", Qt::CrossCursor},
    {42, "CURSOR_SEQUENCE", Qt::CrossCursor},
    {28, "CURSOR_FOREIGN_KEY", Qt::CrossCursor},
    {12, "CURSOR_NOTE", Qt::CrossCursor},
    {46, "CURSOR_ROTATE_TOPLEFT", Qt::SizeFDiagCursor},
    {47, "CURSOR_ROTATE_TOPCENTER", Qt::SizeVerCursor},
    {48, "CURSOR_ROTATE_TOPRIGHT", Qt::SizeBDiagCursor},
    {49, "CURSOR_ROTATE_CENTERLEFT", Qt::SizeHorCursor},
    {50, "CURSOR_ROTATE_CENTERRIGHT", Qt::SizeHorCursor},
    {51, "CURSOR_ROTATE_BOTTOMLEFT", Qt::SizeBDiagCursor},
    {52, "CURSOR_ROTATE_BOTTOMCENTER", Qt::SizeVerCursor},
    {53, "CURSOR_ROTATE_BOTTOMRIGHT", Qt::SizeFDiagCursor},
    {11, "CURSOR_LABEL", Qt::IBeamCursor},
    {13, "CURSOR_IMAGE", Qt::CrossCursor},
    {14, "CURSOR_SHAPELINE", Qt::CrossCursor},
    {15, "CURSOR_SHAPEARROW", Qt::CrossCursor},
    {16, "CURSOR_ADDSHAPERECTANGLE", Qt::CrossCursor},
    {17, "CURSOR_ADDSHAPEELLIPSE", Qt::CrossCursor},
    {43, "CURSOR_ADDSHAPETRIANGLE", Qt::CrossCursor},
    {44, "CURSOR_ADDSHAPERIGHTTRIANGLE", Qt::CrossCursor},
    {45, "CURSOR_ADDSHAPERIGHTARROW", Qt::CrossCursor},
    {18, "CURSOR_ADDSHAPEUSER", Qt::CrossCursor},
    {19, "CURSOR_ADDSHAPEDATABASE", Qt::CrossCursor},
    {20, "CURSOR_ADDSHAPECLOUD", Qt::CrossCursor},
    {21, "CURSOR_ADDSHAPETRIGGER", Qt::CrossCursor},
    {22, "CURSOR_ADDSHAPESERVER", Qt::CrossCursor},
    {23, "CURSOR_ADDSHAPEDESKTOP", Qt::CrossCursor},
    {32, "CURSOR_ADDSHAPELAPTOP", Qt::CrossCursor},
    {24, "CURSOR_ADDSHAPEMOBILE", Qt::CrossCursor},
    {33, "CURSOR_ADDSHAPEMAN", Qt::CrossCursor},
    {34, "CURSOR_ADDSHAPEWOMAN", Qt::CrossCursor},
    {25, "CURSOR_LAYER", Qt::CrossCursor},
};

QHash<int, QCursor> &CursorTable()
{
    static QHash<int, QCursor> table;
    return table;
}

bool CursorsRegistered = false;
int CursorLoadCount = 0;

} // namespace

void RegisterCustomCursors()
{
    if (CursorsRegistered)
        return;
    CursorsRegistered = true;
    ++CursorLoadCount;
    QHash<int, QCursor> &table = CursorTable();
    for (const TCursorEntry &entry : CursorEntries) {
        QImage picture;
        if (picture.loadFromData(ModuleResource(TResourceModule::Program, QLatin1String(entry.Resource)), "PNG"))
            table.insert(entry.Index, QCursor(QPixmap::fromImage(picture)));
        else
            table.insert(entry.Index, QCursor(entry.Standard));
    }
}

QCursor CustomCursor(int AIndex) { return CursorTable().value(AIndex, QCursor(Qt::ArrowCursor)); }

int CustomCursorLoadCount() { return CursorLoadCount; }

int MeasureTextWidth(const QFont &AFont, const QString &AText)
{
    return QFontMetrics(AFont).horizontalAdvance(AText);
}

int MeasureTextHeight(const QFont &AFont, const QString &AText)
{
    return QFontMetrics(AFont).boundingRect(QRect(0, 0, 0, 0), Qt::TextSingleLine, AText).height();
}

QRect CalcTextRect(const QRect &ARect, const QFont &AFont, const QString &AText, bool AEditControl, bool AWordBreak,
                   TTextEllipsis AEllipsis)
{
    QString text = AText;
    text.remove(QLatin1Char('\r'));
    const QFontMetrics metrics(AFont);
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (AWordBreak)
        flags |= Qt::TextWordWrap;
    if (AEditControl && AWordBreak)
        flags |= Qt::TextWrapAnywhere;
    if (AEllipsis != teNone && !AWordBreak && ARect.width() > 0) {
        const Qt::TextElideMode mode = AEllipsis == tePath ? Qt::ElideMiddle : Qt::ElideRight;
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString &line : lines)
            line = metrics.elidedText(line, mode, ARect.width());
        text = lines.join(QLatin1Char('\n'));
    }
    const int width = AWordBreak && ARect.width() > 0 ? ARect.width() : 1 << 20;
    const QRect needed = metrics.boundingRect(QRect(ARect.left(), ARect.top(), width, 1 << 20), flags, text);
    return QRect(ARect.left(), ARect.top(), needed.width(), needed.height());
}
