// The dashboard designer's copy and paste. Copying is the charts library's:
// it hands the copied objects back through "ChartsObjectCopied", whose
// handler puts them on the clipboard. Pasting reads the clipboard here and
// gives the charts library the first kind of content it holds, in the order
// dashboard objects, picture files, a picture, text.
#include "ChartsDashboardDesignForm.h"

#include "DashboardDesignSupport.h"
#include "libtarn.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QUrl>

using namespace dashboarddesign;

namespace {

// The clipboard format of copied dashboard objects.
const QString DashboardObjectsFormat = QStringLiteral("zelmora_dashboard");

// The local files of a clipboard's file list; empty when it holds none.
QStringList localFiles(const QMimeData &data)
{
    QStringList files;
    if (!data.hasUrls())
        return files;
    for (const QUrl &url : data.urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

} // namespace

bool TChartsDashboardDesignForm::IsPastableImageFile(const QString &Path)
{
    const QFileInfo file(Path);
    if (!file.exists())
        return false;
    const QString extension = file.suffix().toLower();
    return extension == QLatin1String("png") || extension == QLatin1String("bmp") ||
           extension == QLatin1String("jpg") || extension == QLatin1String("jpeg");
}

bool TChartsDashboardDesignForm::ObjectListKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (!(Shift & Qt::ControlModifier) || (Key != Qt::Key_C && Key != Qt::Key_V))
        return true;
    if (Key == Qt::Key_C) {
        void *page = FDVDashboardHandle && tarn::dv_obtainPageDiagramAtIndex
                         ? tarn::dv_obtainPageDiagramAtIndex(FDVDashboardHandle, FCurrentPageIndex)
                         : nullptr;
        if (page && tarn::dv_dashboardPageDiagramCopySelectedObjects)
            tarn::dv_dashboardPageDiagramCopySelectedObjects(page);
    } else {
        PasteFromClipboard(false);
    }
    Key = 0;
    return false;
}

void TChartsDashboardDesignForm::PasteFromClipboard(bool Flag)
{
    void *diagram = CurrentPageDiagram();
    const QClipboard *clipboard = QApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (!diagram || !data)
        return;
    const ZBool flag = Flag ? 1 : 0;

    if (data->hasFormat(DashboardObjectsFormat)) {
        QByteArray block = data->data(DashboardObjectsFormat);
        // The block may be larger than the zero-terminated text it holds.
        if (const qsizetype end = block.indexOf('\0'); end >= 0)
            block.truncate(end);
        if (!block.isEmpty() && tarn::dv_pasteDashboardObjectsToDiagram)
            tarn::dv_pasteDashboardObjectsToDiagram(FDVDashboardHandle, diagram, block.constData(),
                                                    std::int32_t(block.size()), flag);
        return;
    }

    if (const QStringList files = localFiles(*data); !files.isEmpty()) {
        // The texts stay alive until the charts library has taken them.
        QList<QByteArray> kept;
        TCorePointerList paths;
        for (const QString &file : files)
            if (IsPastableImageFile(file)) {
                kept.append(file.toUtf8());
                paths.Append(const_cast<char *>(kept.last().constData()));
            }
        if (paths.Count() > 0 && tarn::dv_pasteImagesToDiagram)
            tarn::dv_pasteImagesToDiagram(FDVDashboardHandle, diagram, paths.Handle(), flag);
        return;
    }

    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        char *path = nullptr;
        if (image.isNull() || !tarn::dv_obtainPasteImagePath ||
            !tarn::dv_obtainPasteImagePath(FDVDashboardHandle, diagram, "bmp", &path) || !path) {
            if (path && tarn::dv_freeString)
                tarn::dv_freeString(path);
            return;
        }
        const QByteArray file(path);
        if (tarn::dv_freeString)
            tarn::dv_freeString(path);
        if (!image.save(QString::fromUtf8(file), "BMP"))
            return;
        TCorePointerList paths;
        paths.Append(const_cast<char *>(file.constData()));
        if (tarn::dv_pasteImagesToDiagram)
            tarn::dv_pasteImagesToDiagram(FDVDashboardHandle, diagram, paths.Handle(), flag);
        return;
    }

    if (data->hasText()) {
        const QByteArray text = data->text().toUtf8();
        if (!text.isEmpty() && tarn::dv_pasteTextToDiagram)
            tarn::dv_pasteTextToDiagram(FDVDashboardHandle, diagram, text.constData(), flag);
    }
}
