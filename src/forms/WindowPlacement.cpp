#include "WindowPlacement.h"

#include "BaseForm.h"
#include "ImageLoadFunctions.h"
#include "SettingsStore.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <limits>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// Qt keeps a screen's top-left corner in device coordinates and divides only
// its extent by the screen's ratio; these map between the two.
QPoint toNative(const QPoint &logical, const QScreen *screen)
{
    if (!screen)
        return logical;
    const QPoint origin = screen->geometry().topLeft();
    const double ratio = screen->devicePixelRatio();
    return origin + QPoint(qRound((logical.x() - origin.x()) * ratio), qRound((logical.y() - origin.y()) * ratio));
}

QPoint fromNative(const QPoint &native, const QScreen *screen)
{
    if (!screen)
        return native;
    const QPoint origin = screen->geometry().topLeft();
    const double ratio = screen->devicePixelRatio();
    return origin + QPoint(qRound((native.x() - origin.x()) / ratio), qRound((native.y() - origin.y()) / ratio));
}

QRect nativeRect(const QRect &logical, const QScreen *screen)
{
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    return QRect(toNative(logical.topLeft(), screen),
                 QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
}

// The screen whose device rectangle holds the point, else the closest one.
QScreen *screenNearest(const QPoint &native)
{
    QScreen *nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect rect = nativeRect(screen->geometry(), screen);
        if (rect.contains(native))
            return screen;
        const qint64 dx = native.x() < rect.left() ? rect.left() - native.x()
                          : native.x() > rect.right() ? native.x() - rect.right() : 0;
        const qint64 dy = native.y() < rect.top() ? rect.top() - native.y()
                          : native.y() > rect.bottom() ? native.y() - rect.bottom() : 0;
        const qint64 distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}

// The scale factor of a window: its current pixels per inch over 96.
double formScale(const QWidget *form)
{
    if (auto *baseForm = qobject_cast<const TBaseForm *>(form))
        return baseForm->CurrentPPI() / 96.0;
    return form->devicePixelRatioF();
}

// The rectangle the window has when it is neither maximized nor minimized:
// its outer corner (where the window manager's frame begins, as move()
// takes it back) and its inner size (as resize() takes it back). Keeping
// the inner corner instead would move a decorated window down and right by
// its frame at every restore.
QRect normalRect(const QWidget *form)
{
    const QPoint frameOffset = form->geometry().topLeft() - form->frameGeometry().topLeft();
    const QRect normal = form->normalGeometry();
    if ((form->isMaximized() || form->isMinimized()) && normal.isValid())
        return normal.translated(-frameOffset);
    return QRect(form->frameGeometry().topLeft(), form->geometry().size());
}

qint64 roundHalfEven(double value)
{
    return std::llrint(value); // the default rounding mode rounds ties to even
}

} // namespace

int PixelToMilliPtForScale(int APixel, float AScale)
{
    return int(roundHalfEven(double(APixel) * 1000 / double(AScale)));
}

int MilliPtToPixelForScale(int AMilliPt, float AScale)
{
    return int(roundHalfEven(double(AMilliPt) / 1000 * double(AScale)));
}

int TBaseForm::PixelToMilliPt(int APixel) const
{
    return PixelToMilliPtForScale(APixel, float(CurrentPPI() / 96.0));
}

int TBaseForm::MilliPtToPixel(int AMilliPt) const
{
    return MilliPtToPixelForScale(AMilliPt, float(CurrentPPI() / 96.0));
}

int FramePixelToMilliPt(const QWidget *AFrame, int APixel)
{
    if (const TBaseForm *form = TImageLoadFunctions::GetParentBaseForm(AFrame))
        return form->PixelToMilliPt(APixel);
    return PixelToMilliPtForScale(APixel, AFrame ? float(AFrame->devicePixelRatioF()) : 1.0f);
}

int FrameMilliPtToPixel(const QWidget *AFrame, int AMilliPt)
{
    if (const TBaseForm *form = TImageLoadFunctions::GetParentBaseForm(AFrame))
        return form->MilliPtToPixel(AMilliPt);
    return MilliPtToPixelForScale(AMilliPt, AFrame ? float(AFrame->devicePixelRatioF()) : 1.0f);
}

bool SaveFormPlacement(const QString &Key, QWidget *AForm)
{
    if (!AForm)
        return false;
    try {
        SettingsKey key;
        if (!key.open(SettingsRoot::CurrentUser, Key, true))
            return true;
        const bool maximized = AForm->isMaximized();
        const QRect normal = normalRect(AForm);
        QScreen *monitor = AForm->screen();
        const double scale = formScale(AForm);
        QPoint corner = toNative(normal.topLeft(), monitor);
        const int width = qRound(normal.width() * scale);
        const int height = qRound(normal.height() * scale);
        if (monitor) {
            const QRect work = nativeRect(monitor->availableGeometry(), monitor);
            corner.setX(qBound(work.left(), corner.x(), work.left() + work.width()));
            corner.setY(qBound(work.top(), corner.y(), work.top() + work.height()));
        }
        // Written behind: a window saves its place as it moves, and it must
        // not wait for a disk that is busy.
        QList<std::pair<QString, quint32>> values{{QStringLiteral("Maximize"), maximized ? 1 : 0},
                                                  {QStringLiteral("Left"), quint32(corner.x())},
                                                  {QStringLiteral("Top"), quint32(corner.y())},
                                                  {QStringLiteral("Width"), quint32(width)},
                                                  {QStringLiteral("Height"), quint32(height)}};
        if (auto *baseForm = qobject_cast<TBaseForm *>(AForm))
            values += QList<std::pair<QString, quint32>>{{QStringLiteral("LeftMilliPt"), quint32(baseForm->PixelToMilliPt(corner.x()))},
                       {QStringLiteral("TopMilliPt"), quint32(baseForm->PixelToMilliPt(corner.y()))},
                       {QStringLiteral("WidthMilliPt"), quint32(baseForm->PixelToMilliPt(width))},
                       {QStringLiteral("HeightMilliPt"), quint32(baseForm->PixelToMilliPt(height))}};
        const bool written = key.writeDWordsBehind(values);
        key.close();
        return written;
    } catch (...) {
        return false;
    }
}

bool LoadFormPlacement(const QString &Key, TBaseForm *AForm, bool ARestoreSize)
{
    // A designer inside a model workspace is placed by that workspace.
    if (auto *modelable = dynamic_cast<IModelWorkspacePlacedForm *>(AForm))
        if (modelable->UnderModelWorkspaceDesignForm())
            return true;
    bool maximized = false;
    return ReadFormPlacement(Key, AForm, ARestoreSize, maximized);
}

bool ReadFormPlacement(const QString &Key, QWidget *AForm, bool ARestoreSize, bool &AMaximized)
{
    if (!AForm)
        return false;
    try {
        SettingsKey key;
        if (!key.openReadOnly(SettingsRoot::CurrentUser, Key))
            return false;

        const QRect normal = normalRect(AForm);
        const double currentScale = formScale(AForm);
        QPoint corner = toNative(normal.topLeft(), AForm->screen());
        int left = corner.x();
        int top = corner.y();
        int width = qRound(normal.width() * currentScale);
        int height = qRound(normal.height() * currentScale);
        bool maximized = AForm->isMaximized();

        const auto read = [&key](const char *name, int &value) {
            if (const auto stored = key.readDWord(QString::fromLatin1(name)))
                value = qint32(*stored);
        };
        read("Left", left);
        read("Top", top);
        read("Width", width);
        read("Height", height);
        if (const auto stored = key.readDWord(QStringLiteral("Maximize")))
            maximized = *stored != 0;

        QScreen *monitor = screenNearest(QPoint(left, top));
        double monitorScale = 1.0;
        if (monitor) {
            monitorScale = monitor->devicePixelRatio();
            const auto readMilli = [&key, monitorScale](const char *name, int &value) {
                if (const auto stored = key.readDWord(QString::fromLatin1(name)))
                    value = MilliPtToPixelForScale(qint32(*stored), float(monitorScale));
            };
            readMilli("LeftMilliPt", left);
            readMilli("TopMilliPt", top);
            readMilli("WidthMilliPt", width);
            readMilli("HeightMilliPt", height);
        }
        key.close();

        AForm->setWindowState(AForm->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        AMaximized = maximized;
        if (!ARestoreSize) {
            width = qRound(AForm->width() * monitorScale);
            height = qRound(AForm->height() * monitorScale);
        }

        if (monitor) {
            // The margins scale with the window, as its own sizes do.
            const double scale = formScale(AForm);
            const auto S = [AForm, scale](int value) {
                if (auto *baseForm = qobject_cast<const TBaseForm *>(AForm))
                    return baseForm->ScaleValue(value);
                return int(roundHalfEven(value * scale));
            };
            const QRect work = nativeRect(monitor->availableGeometry(), monitor);
            const int workRight = work.left() + work.width();
            const int workBottom = work.top() + work.height();
            if (width > work.width() - S(16))
                width = work.width() - S(16);
            if (height > work.height() - S(16))
                height = work.height() - S(16);
            if (left + width + S(8) > workRight)
                left = workRight - width - S(8);
            if (left < work.left() + S(8))
                left = work.left() + S(8);
            if (top + height + S(8) > workBottom)
                top = workBottom - height - S(8);
            if (top < work.top() + S(8))
                top = work.top() + S(8);
        }

        // A window maximized later restores to this rectangle: Qt keeps the
        // geometry set here as the normal one.
        // Without ARestoreSize the size changes only where the work area
        // made it smaller. The corner is the frame's, so it goes through
        // move(), which places the frame, not the inside.
        const QPoint logicalCorner = fromNative(QPoint(left, top), monitor);
        QSize size(qMax(1, qRound(width / monitorScale)), qMax(1, qRound(height / monitorScale)));
        if (!ARestoreSize)
            size = size.boundedTo(AForm->size());
        AForm->resize(size);
        AForm->move(logicalCorner);
        return true;
    } catch (...) {
        return false;
    }
}
