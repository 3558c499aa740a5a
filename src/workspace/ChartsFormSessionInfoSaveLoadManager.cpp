/*
 * Remembers dialog layouts by running every save and load as a step on the entry of the dialog's
 * class. The public methods that take a form pass a lambda to withFormInfo, which finds or makes
 * the entry, points FCurrentInfo at it for the length of the step and clears the pointer
 * afterwards. Saves convert pixels to milli-points, and loads convert them back with the scale of
 * the form they are given.
 */
#include "ChartsFormSessionInfoSaveLoadManager.h"

#include "BaseForm.h"
#include "DBGrid.h"

#include <QSplitter>
#include <QWidget>

namespace {

// Gives control the size along orientation. A pane of a splitter of that
// orientation is sized by the splitter, its neighbour taking or giving the
// difference; any other control is resized.
void ResizeControl(QWidget *control, int size, Qt::Orientation orientation)
{
    auto *splitter = qobject_cast<QSplitter *>(control->parentWidget());
    // indexOf gives -1 for a widget that is no pane, and a lone pane has no neighbour to trade
    // with; both cases fall through to a plain resize.
    const int at = splitter && splitter->orientation() == orientation ? splitter->indexOf(control) : -1;
    if (at >= 0 && splitter->count() > 1) {
        QList<int> sizes = splitter->sizes();
        const int neighbour = at + 1 < sizes.size() ? at + 1 : at - 1;
        // With panes of 200 and 600 pixels and a wanted 300 for the first, the neighbour gets 600
        // + 200 - 300 = 500 and the total stays 800. The last pane trades with the one before it.
        // A size larger than the two together leaves the neighbour 0, and setSizes then fits the
        // list to the splitter.
        sizes[neighbour] = qMax(0, sizes[neighbour] + sizes[at] - size);
        sizes[at] = size;
        splitter->setSizes(sizes);
    } else if (orientation == Qt::Horizontal) {
        control->resize(size, control->height());
    } else {
        control->resize(control->width(), size);
    }
}

} // namespace

TChartsFormSessionInfoSaveLoadManager::TChartsFormSessionInfoSaveLoadManager() = default;
TChartsFormSessionInfoSaveLoadManager::~TChartsFormSessionInfoSaveLoadManager() = default;

void TChartsFormSessionInfoSaveLoadManager::SelectFormInfo(const QString &className)
{
    std::shared_ptr<TChartsFormSessionInfoSaveLoad> &info = FFormInfos[className];
    // Loading makes an entry too, so FormInfo can return an empty one for a dialog that was never
    // saved. The entry lives behind a shared pointer, so its address does not change when the hash
    // grows.
    if (!info)
        info = std::make_shared<TChartsFormSessionInfoSaveLoad>();
    FCurrentInfo = info.get();
}

template <class Step> void TChartsFormSessionInfoSaveLoadManager::withFormInfo(TBaseForm *form, Step step)
{
    if (!form)
        return;
    // The class name comes from the meta-object, so two open dialogs of one class share an entry
    // and the later save wins.
    SelectFormInfo(QString::fromLatin1(form->metaObject()->className()));
    try {
        step(*FCurrentInfo);
    } catch (...) {
        ClearCurrentInfo();
        throw;
    }
    ClearCurrentInfo();
}

const TChartsFormSessionInfoSaveLoad *TChartsFormSessionInfoSaveLoadManager::FormInfo(const QString &className) const
{
    const auto found = FFormInfos.constFind(className);
    return found == FFormInfos.cend() ? nullptr : found->get();
}

void TChartsFormSessionInfoSaveLoadManager::SaveRect(TBaseForm *form)
{
    withFormInfo(form, [form](TChartsFormSessionInfoSaveLoad &info) {
        const QRect frame = form->frameGeometry();
        const int left = form->PixelToMilliPt(frame.left());
        const int top = form->PixelToMilliPt(frame.top());
        // Right and bottom are built from the converted size, since QRect::right() is left + width
        // - 1 and would lose a pixel; LoadRect gets the size back as Right - Left.
        info.FRect = {left, top, left + form->PixelToMilliPt(frame.width()),
                      top + form->PixelToMilliPt(frame.height())};
    });
}

void TChartsFormSessionInfoSaveLoadManager::LoadRect(TBaseForm *form)
{
    withFormInfo(form, [form](TChartsFormSessionInfoSaveLoad &info) {
        const TChartsFormSessionInfoSaveLoad::TRect &r = info.FRect;
        if (r.IsEmpty())
            return;
        switch (form->Position) {
        case TBaseForm::poScreenCenter:
        case TBaseForm::poDesktopCenter:
        case TBaseForm::poMainFormCenter:
        case TBaseForm::poOwnerFormCenter:
            break;
        default:
            form->move(form->MilliPtToPixel(r.Left), form->MilliPtToPixel(r.Top));
        }
        // The frame's size, less what the window manager adds around it.
        const QSize frameExtra = form->frameGeometry().size() - form->geometry().size();
        // resize() takes the size without the frame while the stored one includes it: a stored
        // width of 816 pixels with 16 pixels of frame resizes to 800.
        form->resize(form->MilliPtToPixel(r.Right - r.Left) - frameExtra.width(),
                     form->MilliPtToPixel(r.Bottom - r.Top) - frameExtra.height());
    });
}

void TChartsFormSessionInfoSaveLoadManager::SaveGridColumnWidth(TBaseForm *form, const QString &key,
                                                                const TColumn &column)
{
    withFormInfo(form, [&](TChartsFormSessionInfoSaveLoad &info) {
        info.FGridColumnWidths.insert(key, form->PixelToMilliPt(column.Width));
    });
}

void TChartsFormSessionInfoSaveLoadManager::LoadGridColumnWidth(TBaseForm *form, const QString &key, TColumn &column)
{
    withFormInfo(form, [&](TChartsFormSessionInfoSaveLoad &info) {
        if (const auto found = info.FGridColumnWidths.constFind(key); found != info.FGridColumnWidths.cend())
            column.Width = form->MilliPtToPixel(*found);
    });
}

void TChartsFormSessionInfoSaveLoadManager::SaveControlWidth(TBaseForm *form, const QString &key,
                                                             const QWidget *control)
{
    withFormInfo(form, [&](TChartsFormSessionInfoSaveLoad &info) {
        if (control)
            info.FControlWidths.insert(key, form->PixelToMilliPt(control->width()));
    });
}

void TChartsFormSessionInfoSaveLoadManager::LoadControlWidth(TBaseForm *form, const QString &key, QWidget *control)
{
    withFormInfo(form, [&](TChartsFormSessionInfoSaveLoad &info) {
        if (const auto found = info.FControlWidths.constFind(key); control && found != info.FControlWidths.cend())
            ResizeControl(control, form->MilliPtToPixel(*found), Qt::Horizontal);
    });
}

void TChartsFormSessionInfoSaveLoadManager::SaveControlHeight(TBaseForm *form, const QString &key,
                                                              const QWidget *control)
{
    withFormInfo(form, [&](TChartsFormSessionInfoSaveLoad &info) {
        if (control)
            info.FControlHeights.insert(key, form->PixelToMilliPt(control->height()));
    });
}

void TChartsFormSessionInfoSaveLoadManager::LoadControlHeight(TBaseForm *form, const QString &key, QWidget *control)
{
    withFormInfo(form, [&](TChartsFormSessionInfoSaveLoad &info) {
        if (const auto found = info.FControlHeights.constFind(key); control && found != info.FControlHeights.cend())
            ResizeControl(control, form->MilliPtToPixel(*found), Qt::Vertical);
    });
}
