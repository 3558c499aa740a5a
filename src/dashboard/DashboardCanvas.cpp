// The dashboard designer's canvas: tool modes, the in-place text editor,
// the right-click menus the charts library describes, charts dropped from
// the chart list, the arrange commands, the page object list and the
// property panel around the canvas, and the notification bars.
#include "ErrorNotificationBar.h"
#include "ChartsSmoothScroll.h"
#include "ChartsNarrowSplitter.h"
#include "Localization.h"
#include "ChartsDashboardDesignForm.h"

#include "ShortCutOverlay.h"

#include "CCZelmora.h"
#include "DashboardDesignSupport.h"
#include "DropSourceZelmora.h"
#include "ImageLoadFunctions.h"
#include "NotificationBar.h"
#include "VFView.h"
#include "ChartsDashboardPresent.h"
#include "ChartsInfoStatus.h"
#include "SelectItemForm.h"
#include "ZDrawObjectListFrame.h"
#include "ZelmoraCollectionFrame.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libtarn.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QSplitter>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

using namespace libkorInterface;
using namespace dashboarddesign;

namespace {

constexpr qint32 ModeSelection = 0;
constexpr qint32 ModeAddLabel = 32;
constexpr qint32 ModeAddImage = 33;
// The shapes are tested as one closed range. A shape added to ShapePicker needs a mode from 34 to
// 50, or DiagramModeStart and DiagramModeEnd will not move the shape button for it.
constexpr qint32 ModeFirstShape = 34;
constexpr qint32 ModeLastShape = 50;
constexpr qint32 ModeAddTileLayer = 52;

// The shape picker, in its order, with each shape's picture of the 32-pixel
// list; a separator has no caption.
struct ShapeEntry {
    qint32 mode;
    // Held by address, so the table can be constexpr and the text is read each time the picker is
    // filled.
    const QString *caption;
    int image;
};
constexpr ShapeEntry ShapePicker[] = {
    {34, &Localization::rsNewLine, 93},        {35, &Localization::rsNewArrow, 84},
    {0, nullptr, -1},                          {36, &Localization::rsNewRectangle, 95},
    {37, &Localization::rsNewEllipse, 91},     {48, &Localization::rsTriangle, 99},
    {49, &Localization::rsRightTriangle, 97},  {50, &Localization::rsRightArrow, 96},
    {38, &Localization::rsNewDatabase, 88},    {39, &Localization::rsNewCloud, 85},
    {40, &Localization::rsNewTrigger, 100},    {41, &Localization::rsNewServer, 98},
    {42, &Localization::rsNewDesktop, 89},     {43, &Localization::rsNewLaptop, 92},
    {44, &Localization::rsNewMobile, 94},      {47, &Localization::rsNewUser, 101},
    {45, &Localization::rsNewMan, 103},        {46, &Localization::rsNewWoman, 102},
};

// Takes the three colour channels only; the result is opaque.
QColor windowColor(const TVFColor &color) { return QColor(int(color.R), int(color.G), int(color.B)); }

// The drag's chart tiles as chart handles.
QList<void *> draggedCharts(const TCustomDropTarget *target)
{
    QList<void *> charts;
    // The first item decides for the whole drag: if it is not a collection item the list stays
    // empty, and the canvas treats the drag as one without charts.
    if (!target || target->Items.isEmpty() || !qobject_cast<TZelmoraCollectionItem *>(target->Items.first().Object()))
        return charts;
    // Items that are not chart tiles, or whose chart has no handle yet, are skipped one by one;
    // the others keep their order in the drag.
    for (const TDragObject &dragged : target->Items)
        if (auto *item = qobject_cast<TZelmoraCollectionItem *>(dragged.Object()))
            if (auto *chart = dynamic_cast<TChartContainer *>(item->CustomDrawControl()); chart && chart->FChartHandle)
                charts.append(chart->FChartHandle);
    return charts;
}

} // namespace

// A replaceable function, so that the file dialog can be exchanged as a whole.
// PictureFilePromptRun takes an empty list as a cancelled choice.
std::function<QStringList(QWidget *, const QString &)> TChartsDashboardDesignForm::PictureFilePrompt =
    [](QWidget *parent, const QString &filter) { return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter); };

// ---------------------------------------------------------------- creation

namespace {

// The window's keys come before its controls': the canvas would otherwise
// spend Esc on its own selection and keep the tool. A key press is looked
// at once, where it starts (the focused control, or a control it is sent
// to), and only for controls of this window.
class TDesignerKeyPreview : public QObject {
public:
    TDesignerKeyPreview(TChartsDashboardDesignForm *Window, std::function<bool(QKeyEvent *)> Preview)
        : QObject(Window), FWindow(Window), FPreview(std::move(Preview))
    {
        // Installed on the application, the filter sees the events of every widget before the
        // widget does. The window is its parent, so it goes away together with the window it
        // points to.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        // isAncestorOf is false across window borders, so keys typed in a dialog or popup of this
        // form are left alone.
        if (!widget || (widget != FWindow && !FWindow->isAncestorOf(widget)))
            return false;
        QWidget *focused = QApplication::focusWidget();
        // On its way up from the focused control the key was seen already.
        if (widget != focused && widget->isAncestorOf(focused))
            return false;
        // True swallows the key here, before the control it was meant for has seen it; false lets
        // it go on as usual.
        return FPreview(static_cast<QKeyEvent *>(event));
    }

private:
    TChartsDashboardDesignForm *FWindow;
    std::function<bool(QKeyEvent *)> FPreview;
};

} // namespace

void TChartsDashboardDesignForm::CreateCanvasEditing()
{
    // The steps use plClientRight, plDiagram and FChartListFrame as they stand, so those must have
    // been created before this runs.
    CreateCanvasToolStrip();
    CreateTextEditor();
    new TDesignerKeyPreview(this, [this](QKeyEvent *event) { return PreviewKey(event); });

    // The canvas menu is the charts library's; it starts empty.
    FPopupMenuObject = new QMenu(this);
    CreateCanvasDropTarget();
}

// The tool strip above the canvas: the object list, the add tools,
// Present and the focus mode.
void TChartsDashboardDesignForm::CreateCanvasToolStrip()
{
    plHeaderView = new QWidget(plClientRight);
    plHeaderView->setObjectName(QStringLiteral("plHeaderView"));
    plHeaderView->setFixedHeight(ScaleValue(28));
    // A narrow canvas clips the strip's buttons: their full width must not
    // squeeze the object list below its own width.
    plHeaderView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    FInfoStatusPanel = TChartsInfoStatusPanel::CreateInHeader(plHeaderView);
    // Index 0 puts the strip above what the pane already holds. The cast is unchecked: the pane's
    // layout has to be a QVBoxLayout.
    static_cast<QVBoxLayout *>(plClientRight->layout())->insertWidget(0, plHeaderView);
    FToggleAddChartButton = FInfoStatusPanel->ToggleAddChartButton();
    FToggleAddLabelButton = FInfoStatusPanel->ToggleAddLabelButton();
    FToggleAddImageButton = FInfoStatusPanel->ToggleAddImageButton();
    FToggleAddShapeButton = FInfoStatusPanel->ToggleAddShapeButton();
    FToggleAddTileLayerButton = FInfoStatusPanel->ToggleAddTileLayerButton();

    FInfoStatusPanel->OnToggleObjectList = [this](QObject *) {
        plObjectList->setVisible(FInfoStatusPanel->ToggleObjectListButton()->isChecked());
    };
    // The chart list and the drawing tools exclude each other. Going to selection mode ends
    // whichever tool was active and releases its button.
    FInfoStatusPanel->OnToggleAddChart = [this](QObject *) {
        ShowChartList(FToggleAddChartButton->isChecked());
        SetDiagramMode(ModeSelection);
    };
    FInfoStatusPanel->OnToggleAddLabel = [this](QObject *) { ToggleAddLabel(FToggleAddLabelButton->isChecked()); };
    // The image tool is entered and left at once. The first call makes 33 the last mode and
    // presses the button; the second ends mode 33, and it is DiagramModeEnd that releases the
    // button and opens the file prompt. Without the second call no prompt would appear.
    FInfoStatusPanel->OnToggleAddImage = [this](QObject *) {
        ShowChartList(false);
        FToggleAddChartButton->setChecked(false);
        SetDiagramMode(ModeAddImage);
        SetDiagramMode(ModeSelection);
    };
    FInfoStatusPanel->OnToggleAddShape = [this](QObject *) { PickShapeToAdd(); };
    FInfoStatusPanel->OnToggleAddTileLayer = [this](QObject *) {
        ToggleAddTileLayer(FToggleAddTileLayerButton->isChecked());
    };
    FInfoStatusPanel->OnFocusMode = [this](QObject *sender) { FocusModeExecute(sender); };
    // The same argument as Shift+F5 gives; plain F5 passes true.
    FInfoStatusPanel->OnPresent = [this](QObject *) { acPresentExecute(false); };
    FInfoStatusPanel->OnRefresh = [this](QObject *) { RefreshData(); };
    FPopupMenuAutoRefresh = new QMenu(this);
    FPopupMenuAutoRefresh->setObjectName(QStringLiteral("PopupMenuAutoRefresh"));
    // The refresh button's drop-down chooses the automatic interval; its
    // hint tells when the data was last refreshed.
    FInfoStatusPanel->RefreshButton()->SetShowDownArrow(true);
    FInfoStatusPanel->RefreshButton()->SetPopupMenu(FPopupMenuAutoRefresh);
    // The form's eventFilter answers the button's tooltip event, so the hint is worked out at the
    // moment it is shown.
    FInfoStatusPanel->RefreshButton()->installEventFilter(this);
    FInfoStatusPanel->UpdateUIControlsLayout();
    FInfoStatusPanel->UpdatePendingApplyStatus(QString(), false, false);
    // The object list starts shown.
    FInfoStatusPanel->ToggleObjectListButton()->setChecked(true);
}

// The shape tool: its button does not stay down; a grid of shape pictures
// under it picks the shape.
void TChartsDashboardDesignForm::PickShapeToAdd()
{
    FToggleAddShapeButton->setChecked(false);
    ShowChartList(false);
    FToggleAddChartButton->setChecked(false);
    // Any tool in use ends before the picker opens, so closing the picker without a choice leaves
    // the canvas in selection mode.
    SetDiagramMode(ModeSelection);
    auto *picker = new TSelectItemForm(this);
    picker->setObjectName(QStringLiteral("ShapePicker"));
    picker->PrepareShow(ObtainImageList(il32x32, this));
    picker->SelectItemCallback = [this](qint32 tag) { SelectItemCallback(tag); };
    for (const ShapeEntry &entry : ShapePicker) {
        if (entry.caption)
            picker->AddItem(*entry.caption, entry.mode, entry.image);
        else
            picker->AddItemSeparator();
    }
    const QPoint below = FToggleAddShapeButton->mapToGlobal(QPoint(0, FToggleAddShapeButton->height() + 4));
    picker->Popup(below.x(), below.y());
    // Centres the picker under the button, starting from where Popup put it. With the picker at x
    // 500 and 300 wide and the button 40 wide, the new x is 500 + 20 - 150 = 370.
    picker->move(picker->x() + qRound(FToggleAddShapeButton->width() / 2.0) - qRound(picker->width() / 2.0),
                 picker->y());
}

// The in-place editor of text objects.
void TChartsDashboardDesignForm::CreateTextEditor()
{
    // A child of plDiagram and not of the view, so its geometry is in plDiagram's coordinates;
    // rectangles from the library are mapped from the view before use.
    FMemo = new QPlainTextEdit(plDiagram);
    FMemo->setObjectName(QStringLiteral("FMemo"));
    FMemo->hide();
    FMemo->setFrameShape(QFrame::NoFrame);
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // No scroll bars in either direction: the box itself grows with the text, see MemoTextChanged.
    FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMemo->installEventFilter(this);
    // FMemoChanging is set while ShowEditorCallback fills in the text, so only later edits make
    // the box measure itself again.
    connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (!FMemoChanging)
            MemoTextChanged();
    });
}

// Charts dragged from the chart list land on the canvas.
void TChartsDashboardDesignForm::CreateCanvasDropTarget()
{
    FDragDropTargetDiagram = new TCustomDropTarget(this);
    // CanvasDragEnter announces the charts to the diagram, so the dragged items have to be
    // readable as soon as the drag enters and not only at the drop.
    FDragDropTargetDiagram->GetDataOnEnter = true;
    // The first three handlers follow the drag over the canvas; the last two bracket it with
    // BeginExternalDrag and EndExternalDrag on the view. The view is looked up at each call, since
    // there may be none.
    FChartListFrame->AddDropTarget(
        FDragDropTargetDiagram, false, dtSet(dtCopy),
        [this](QObject *, TShiftState, QPoint, qint32 &) { CanvasDragEnter(draggedCharts(FDragDropTargetDiagram)); },
        [this](QObject *, TShiftState, QPoint point, qint32 &) { CanvasDragOver(point); },
        [this](QObject *) { CanvasDragLeave(); },
        [this] {
            if (FVFView)
                FVFView->BeginExternalDrag();
        },
        [this] {
            if (FVFView)
                FVFView->EndExternalDrag();
        });
    // The charts are read from the target again at the drop; nothing is kept from the time the
    // drag entered.
    FDragDropTargetDiagram->OnDrop = [this](QObject *, TShiftState, QPoint point, qint32 &) {
        CanvasDrop(draggedCharts(FDragDropTargetDiagram), point);
    };
}

void TChartsDashboardDesignForm::CreateObjectList()
{
    FZDrawObjectListFrame = new TZDrawObjectListFrame(plObjectList);
    plObjectList->layout()->addWidget(FZDrawObjectListFrame);
    // Handle 1 is the one between the splitter's first and second widget; QSplitter keeps handle 0
    // hidden.
    TChartsNarrowSplitter::ReplaceSplitter(FObjectListSplitter->handle(1), FZDrawObjectListFrame->VTree());
    new TChartsVTreeSmoothScroll(FZDrawObjectListFrame->VTree());
    // The stretch the pane held until now gives way to the list.
    if (auto *layout = qobject_cast<QVBoxLayout *>(plObjectList->layout()))
        for (int i = 0; i < layout->count(); ++i)
            if (layout->itemAt(i)->spacerItem()) {
                // takeAt gives the item to the caller, so it must be deleted here. The loop stops
                // after the first spacer, because the removal shifts the indexes behind it.
                delete layout->takeAt(i);
                break;
            }
    FZDrawObjectListFrame->RightClickMenuCallback = [this](QMenu *menu, void *object) {
        ObjectListRightClick(menu, object);
    };
    FZDrawObjectListFrame->NodeObjectImageIndexCallback = [this](void *object, qint8 type) {
        return NodeObjectImageIndex(object, type);
    };
    FZDrawObjectListFrame->ObjectListTreeKeydownCallback = [this](QObject *, int &key, Qt::KeyboardModifiers shift) {
        return ObjectListKeyDown(key, shift);
    };
    FZDrawObjectListFrame->ShowVerticalScrollbarCallback = [this](bool shown) {
        ObjectListShowVerticalScrollbar(shown);
    };
}

void TChartsDashboardDesignForm::ObjectListShowVerticalScrollbar(bool Shown)
{
    const int width = FZDrawObjectListFrame->VTree()->width();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Keeps the title as wide as the tree's visible rows: for a tree 240 wide and a scroll bar of
    // 16 it is 224 while the bar shows and 240 otherwise.
    laObjectListTitle->setFixedWidth(Shown ? width - scrollBar : width);
}

void *TChartsDashboardDesignForm::CurrentPageDiagram() const
{
    // Asked for anew at each call and not cached. The result is null without a facade or a
    // workspace form handle.
    return CoreFacade && FWorkspaceDesignFormHandle
               ? CoreFacade->chartsWorkspaceFormObtainDiagram(FWorkspaceDesignFormHandle, FDashboardHandle)
               : nullptr;
}

void TChartsDashboardDesignForm::UpdateObjectListPage()
{
    if (!FZDrawObjectListFrame || !FDVDashboardHandle || !tarn::dv_obtainPageDiagramAtIndex)
        return;
    // A negative index means no page. The list is then prepared with null, which takes it off the
    // diagram it showed before.
    void *page = FCurrentPageIndex >= 0 ? tarn::dv_obtainPageDiagramAtIndex(FDVDashboardHandle, FCurrentPageIndex)
                                        : nullptr;
    // Prepares the list only when the page really changed, so this can be called often without
    // disturbing the list of the same page.
    if (page != FZDrawObjectListFrame->FActiveDiagram)
        FZDrawObjectListFrame->PrepareShow(page, ObtainImageList(il16x16, this), nullptr);
}

// ---------------------------------------------------------------- tool modes

void TChartsDashboardDesignForm::SetDiagramMode(qint32 mode)
{
    // The library learns the new mode first, then the buttons follow. Going from 32 to 36 sends
    // 36, releases the label button, presses the shape button and leaves FLastMode at 36.
    // FLastMode must still hold the old mode when DiagramModeEnd is called, so it changes only in
    // DiagramModeStart.
    if (tarn::dv_dashboardPageDiagramSetDiagramMode)
        tarn::dv_dashboardPageDiagramSetDiagramMode(CurrentPageDiagram(), mode);
    DiagramModeEnd(FLastMode, nullptr);
    DiagramModeStart(mode);
}

// Presses the button of the new mode and releases none; that is the work of DiagramModeEnd, which
// has to run first for the old mode.
void TChartsDashboardDesignForm::DiagramModeStart(qint32 mode)
{
    FLastMode = mode;
    if (mode == ModeSelection) {
        // Drops a cursor set on the view for a tool, so the view shows the inherited one again.
        if (FVFView)
            FVFView->unsetCursor();
    } else if (mode == ModeAddLabel) {
        FToggleAddLabelButton->setChecked(true);
    } else if (mode == ModeAddImage) {
        FToggleAddImageButton->setChecked(true);
    } else if (mode >= ModeFirstShape && mode <= ModeLastShape) {
        FToggleAddShapeButton->setChecked(true);
    } else if (mode == ModeAddTileLayer) {
        FToggleAddTileLayerButton->setChecked(true);
    }
}

// Does not touch FLastMode and ignores the point. A second call for the same mode merely releases
// the button again, except for the image mode, where it opens the file prompt once more.
void TChartsDashboardDesignForm::DiagramModeEnd(qint32 mode, void *)
{
    if (mode == ModeAddLabel) {
        FToggleAddLabelButton->setChecked(false);
    } else if (mode == ModeAddImage) {
        FToggleAddImageButton->setChecked(false);
        PictureFilePromptRun();
    } else if (mode >= ModeFirstShape && mode <= ModeLastShape) {
        FToggleAddShapeButton->setChecked(false);
    } else if (mode == ModeAddTileLayer) {
        FToggleAddTileLayerButton->setChecked(false);
    }
}

// The tag is the mode PickShapeToAdd gave the picker's item, so choosing the rectangle arrives
// here as 36.
void TChartsDashboardDesignForm::SelectItemCallback(qint32 tag) { SetDiagramMode(tag); }

void TChartsDashboardDesignForm::ToggleAddLabel(bool down)
{
    // Takes the wanted state as an argument, so the button is set here too and need not have been
    // clicked. If the label mode is already on, SetDiagramMode releases the button and presses it
    // again, so it still ends up down.
    FToggleAddLabelButton->setChecked(down);
    SetDiagramMode(down ? ModeAddLabel : ModeSelection);
    ShowChartList(false);
    FToggleAddChartButton->setChecked(false);
}

void TChartsDashboardDesignForm::ToggleAddTileLayer(bool down)
{
    // Works as ToggleAddLabel does: the mode decides the final state of the button, and the chart
    // list closes so that two ways of adding are not open together.
    FToggleAddTileLayerButton->setChecked(down);
    SetDiagramMode(down ? ModeAddTileLayer : ModeSelection);
    ShowChartList(false);
    FToggleAddChartButton->setChecked(false);
}

void TChartsDashboardDesignForm::PictureFilePromptRun()
{
    // The pattern becomes a bare star so that files without a dot in their name are offered too.
    // The caption is copied first, as replace changes the string it is called on.
    const QString filter = Localization::rsPictureFilesFilter +
                           QString(Localization::rsAllFiles).replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
    TCorePointerList paths;
    // Owns the UTF-8 bytes that paths only points to, so it must live until the library call below
    // has returned. Growing the list moves the byte arrays but not their heap data, so pointers
    // taken earlier stay valid.
    QList<QByteArray> kept;
    const QStringList files = PictureFilePrompt ? PictureFilePrompt(this, filter) : QStringList();
    // A cancelled prompt ends here, and the library is not called.
    if (files.isEmpty())
        return;
    for (const QString &file : files) {
        kept.append(file.toUtf8());
        paths.Append(const_cast<char *>(kept.last().constData()));
    }
    if (tarn::dv_createImageIntoDiagram)
        tarn::dv_createImageIntoDiagram(FDVDashboardHandle, CurrentPageDiagram(), paths.Handle());
}

// ---------------------------------------------------------------- editor

void TChartsDashboardDesignForm::ShowEditorCallback(const TDVEditObjectPropertyInfo &info)
{
    // Remembers the page the edit began on, so the text goes back to that diagram even if another
    // page is current when the edit ends.
    FMemoDiagram = CurrentPageDiagram();
    QFont font = FMemo->font();
    font.setFamily(QString::fromUtf8(info.fontName ? info.fontName : ""));
    const double zoomPercent = FVFView ? FVFView->GetZoomRatio() * 100.0 : 100.0;
    // The editor's font follows the canvas zoom and the window's scaling. A size of 12 at zoom
    // 1.5, with ScaleValue(1000) giving 1250, is 12 * 150 * 1.25 / 100 = 22.5, floored to 22. At
    // least 1 is kept, because QFont rejects a pixel size of 0.
    font.setPixelSize(qMax(1, int(std::floor(info.fontSize * zoomPercent * (ScaleValue(1000) / 1000.0) / 100.0))));
    font.setBold(info.fontIsBold != 0);
    font.setItalic(info.fontIsItalic != 0);
    FMemo->setFont(font);
    QPalette palette = FMemo->palette();
    palette.setColor(QPalette::Text, windowColor(info.fontColor));
    palette.setColor(QPalette::Base, windowColor(info.backgroundColor));
    FMemo->setPalette(palette);
    // 1 is centred and 2 is right; any other value falls back to left.
    const Qt::Alignment align = info.textAlign == 1   ? Qt::AlignHCenter
                                : info.textAlign == 2 ? Qt::AlignRight
                                                      : Qt::AlignLeft;
    // Set as the document's default option, the alignment also holds for lines typed later.
    QTextOption option = FMemo->document()->defaultTextOption();
    option.setAlignment(align);
    FMemo->document()->setDefaultTextOption(option);
    // Without the default margin the text starts at the edge of the box, and the line count times
    // the line height is the full text height the code below relies on.
    FMemo->document()->setDocumentMargin(0);
    FMemoLineHeight = QFontMetrics(font).height();

    FMemoChanging = true;
    FMemo->setPlainText(QString::fromUtf8(info.text ? info.text : ""));
    FMemoChanging = false;
    int height = info.rect.size.height;
    const int lines = qMax(1, FMemo->document()->lineCount());
    // The box grows to whole lines but does not shrink below the library's height. Three lines of
    // 18 need 54: a height of 40 becomes (54 + 17) / 18 = 3 lines, so 54, while a height of 60
    // stays.
    if (FMemoLineHeight > 0 && FMemoLineHeight * lines > height)
        height = ((FMemoLineHeight * lines + FMemoLineHeight - 1) / FMemoLineHeight) * FMemoLineHeight;
    QPoint origin(info.rect.origin.x, info.rect.origin.y);
    // The library's rectangle is in view coordinates. mapTo needs plDiagram to be an ancestor of
    // the view.
    if (FVFView)
        origin = FVFView->mapTo(plDiagram, origin);
    FMemo->setGeometry(origin.x(), origin.y(), info.rect.size.width, height);
    FMemo->raise();
    FMemo->show();
    if (info.shouldSelectFullText)
        FMemo->selectAll();
    // The focus is more than a convenience: losing it is one of the events that finish the edit,
    // see eventFilter.
    FMemo->setFocus();
}

void TChartsDashboardDesignForm::MemoTextChanged()
{
    // Text set while the editor is not on screen needs no new box.
    if (!FMemo->isVisible())
        return;
    const QByteArray text = FMemo->toPlainText().toUtf8();
    QRect box = FMemo->geometry();
    TVFControlRect rect{};
    // The full rectangle is preferred, since it can move the box as well as resize it. If that
    // entry is absent or returns false, only the size is asked for and the position stays.
    if (tarn::dv_dashboardPageDiagramEditObtainControlRect &&
        tarn::dv_dashboardPageDiagramEditObtainControlRect(FMemoDiagram, text.constData(), &rect)) {
        QPoint origin(rect.origin.x, rect.origin.y);
        if (FVFView)
            origin = FVFView->mapTo(plDiagram, origin);
        box = QRect(origin, QSize(rect.size.width, rect.size.height));
    } else if (tarn::dv_dashboardPageDiagramEditObtainControlSize) {
        // The present size goes in as the starting value, so whatever the call leaves unchanged
        // keeps its old measure.
        std::int32_t width = box.width(), height = box.height();
        tarn::dv_dashboardPageDiagramEditObtainControlSize(FMemoDiagram, text.constData(), &width, &height);
        box.setSize(QSize(width, height));
    }
    const int lines = qMax(1, FMemo->document()->lineCount());
    // The same whole-line minimum as when the editor opens: four lines of 18 in a box 60 high make
    // it 72.
    if (FMemoLineHeight > 0 && FMemoLineHeight * lines > box.height())
        box.setHeight(((FMemoLineHeight * lines + FMemoLineHeight - 1) / FMemoLineHeight) * FMemoLineHeight);
    FMemo->setGeometry(box);
}

void TChartsDashboardDesignForm::FinishEdit(bool keep)
{
    // isHidden asks whether the editor itself was hidden, not whether it can be seen, so an edit
    // is also finished while the window around it is not showing. A second call finds the editor
    // hidden and does nothing.
    if (!FMemo || FMemo->isHidden())
        return;
    // Diagram and text are taken into locals because the member is cleared before the library is
    // called.
    void *diagram = FMemoDiagram;
    const QByteArray text = FMemo->toPlainText().toUtf8();
    // Hidden first: the focus leaving the editor must not finish it twice.
    FMemo->hide();
    FMemoDiagram = nullptr;
    // The library hears of exactly one outcome, the new text or the cancellation, and only where
    // it has the entry for it.
    if (keep) {
        if (tarn::dv_dashboardPageDiagramEndEditUpdateText)
            tarn::dv_dashboardPageDiagramEndEditUpdateText(diagram, text.constData());
    } else if (tarn::dv_dashboardPageDiagramCancelEdit) {
        tarn::dv_dashboardPageDiagramCancelEdit(diagram);
    }
    FocusCanvasView();
}

// An edit ended through here keeps its text. If FinishEdit has already run, the editor is hidden
// and nothing more happens.
void TChartsDashboardDesignForm::EndShowEditor() { FinishEdit(true); }

bool TChartsDashboardDesignForm::eventFilter(QObject *watched, QEvent *event)
{
    // Esc in the search box does the same as the box's right button and goes no further. The
    // application-wide key preview has seen the key by then, so a tool in use has ended as well.
    if (watched == beSearch && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        beSearchRightButtonClick();
        return true;
    }
    // The panel is tested because this filter can run before the tool strip exists.
    if (event->type() == QEvent::ToolTip && FInfoStatusPanel && watched == FInfoStatusPanel->RefreshButton()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), RefreshButtonHint(),
                           FInfoStatusPanel->RefreshButton());
        return true;
    }
    // A filter runs before the view's own resize handling, hence the queued call. The event is not
    // consumed, so the view still gets it.
    if (watched == FVFView && event->type() == QEvent::Resize)
        // After the view has taken its new size.
        QMetaObject::invokeMethod(this, &TChartsDashboardDesignForm::RefitPageToCanvas, Qt::QueuedConnection);
    if (watched == FMemo) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape) {
                FinishEdit(false);
                return true;
            }
            // Ctrl+Enter keeps the text and closes the editor; Enter without Ctrl falls through
            // and becomes a line break.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & Qt::ControlModifier)) {
                FinishEdit(true);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && FMemo->isVisible()) {
            // Losing the focus keeps the text, whatever took the focus away. The event still goes
            // on, so the editor can complete its own handling.
            FinishEdit(true);
        }
    }
    return TDockableBaseForm::eventFilter(watched, event);
}

// Esc passes on to the focused control after returning the canvas to
// selection mode; Ctrl+R and F5 end here.
bool TChartsDashboardDesignForm::PreviewKey(QKeyEvent *event)
{
    // The presentation has the keys while it is open.
    if (TChartsDashboardPresentForm::PresentationWindow())
        return false;
    // The keypad flag is dropped, because the modifiers are compared for equality below and it
    // would make those tests fail.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_R && modifiers == Qt::ControlModifier) {
        // While the refresh panel is not visible, Ctrl+R is not taken and goes on to the focused
        // control.
        if (FInfoStatusPanel && FInfoStatusPanel->RefreshPanel()->isVisible()) {
            RefreshData();
            return true;
        }
    }
    if (event->key() == Qt::Key_F5) {
        // F5 passes true and Shift+F5 passes false. With other modifiers nothing is started, yet
        // the key is still consumed.
        if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)
            acPresentExecute(modifiers == Qt::NoModifier);
        return true;
    }
    // The editor takes its own Esc: it discards the edit.
    if (event->key() == Qt::Key_Escape && (!FMemo || FMemo->isHidden()))
        SetDiagramMode(ModeSelection);
    return false;
}

void TChartsDashboardDesignForm::keyPressEvent(QKeyEvent *event)
{
    if (IsShortCutOverlayKey(event)) {
        event->accept();
        ShowShortCutOverlay();
        return;
    }
    // A key sent to the window itself, or one its control left: Esc stops
    // at the window as before.
    if (PreviewKey(event) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TDockableBaseForm::keyPressEvent(event);
}

// ---------------------------------------------------------------- menus

void TChartsDashboardDesignForm::BuildRightClickMenu(QMenu *Menu, void *Context,
                                                     const std::function<void(QAction *)> &Handler)
{
    BuildTarnRightClickMenu(Menu, Context, Handler);
}

void TChartsDashboardDesignForm::RightClickMenuItemClick(QAction *Item)
{
    // Each menu action carries the library's item as an integer in its data. An action without
    // such data yields 0, hence null, and is ignored.
    void *itemPtr = Item ? reinterpret_cast<void *>(Item->data().value<quintptr>()) : nullptr;
    if (!itemPtr || !tarn::dv_obtainRightClickMenuItemActionType)
        return;
    // The type tells who does the work: 0 is run by the library itself, while 2 to 7 concern the
    // object list and are carried out by this window. Other types do nothing.
    switch (tarn::dv_obtainRightClickMenuItemActionType(itemPtr)) {
    case 0:
        if (tarn::dv_runRightClickMenuItemAction)
            tarn::dv_runRightClickMenuItemAction(itemPtr);
        break;
    case 2:
        FZDrawObjectListFrame->RenameItemClick();
        break;
    case 3:
        // Sorting goes through the form's actions and not straight to the list, so the menu and
        // the actions share one path.
        FacObjectListSortByName->trigger();
        break;
    case 4:
        FacObjectListSortByType->trigger();
        break;
    case 5:
        FacObjectListSortByZOrder->trigger();
        break;
    case 6:
        FZDrawObjectListFrame->ObjectListFullExpand();
        break;
    case 7:
        FZDrawObjectListFrame->ObjectListFullCollapse();
        break;
    default:
        break;
    }
}

void TChartsDashboardDesignForm::CanvasRightClick(const TVFDiagramRightClickParam &Param)
{
    // A menu of an earlier context must never show: its items are stale.
    FPopupMenuObject->clear();
    // Only a context of type 0 gets a menu. For others the menu stays empty and does not open.
    if (Param.clientContextType != 0 || !Param.clientContext)
        return;
    BuildRightClickMenu(FPopupMenuObject, Param.clientContext, [this](QAction *a) { RightClickMenuItemClick(a); });
    // The point arrives in view coordinates, while popup expects global ones.
    QPoint at(Param.popupPoint.x, Param.popupPoint.y);
    if (FVFView)
        at = FVFView->mapToGlobal(at);
    // popup returns at once, so the menu has to outlive this method; it is a member for that
    // reason and is refilled at each right click.
    if (!FPopupMenuObject->isEmpty())
        FPopupMenuObject->popup(at);
}

void TChartsDashboardDesignForm::ObjectListRightClick(QMenu *Menu, void *ObjectHandle)
{
    // The page is looked up by index, as in UpdateObjectListPage, so the context is asked of the
    // same diagram the list was prepared with.
    void *page = FDVDashboardHandle && tarn::dv_obtainPageDiagramAtIndex
                     ? tarn::dv_obtainPageDiagramAtIndex(FDVDashboardHandle, FCurrentPageIndex)
                     : nullptr;
    void *context = tarn::dv_dashboardPageDiagramObtainDesignMenuContext
                        ? tarn::dv_dashboardPageDiagramObtainDesignMenuContext(page, ObjectHandle)
                        : nullptr;
    // No context means no entries; the menu is cleared so that those of an earlier object do not
    // remain. This method only fills the menu and leaves showing it to the caller.
    if (!context) {
        Menu->clear();
        return;
    }
    BuildRightClickMenu(Menu, context, [this](QAction *a) { RightClickMenuItemClick(a); });
}

// ---------------------------------------------------------------- charts dropped

void TChartsDashboardDesignForm::CanvasDragEnter(const QList<void *> &Charts)
{
    // A drag without charts is not announced, so the diagram is left as it was.
    if (Charts.isEmpty())
        return;
    // The list lives only until this method returns; it carries the handles and not the charts
    // themselves.
    TCorePointerList list;
    for (void *chart : Charts)
        list.Append(chart);
    if (tarn::dv_dashboardPageDiagramSetDraggingChartsChartPtrs)
        tarn::dv_dashboardPageDiagramSetDraggingChartsChartPtrs(CurrentPageDiagram(), list.Handle());
}

void TChartsDashboardDesignForm::CanvasDragOver(QPoint Point)
{
    // False means the drag is still under way; CanvasDrop passes true with the final point.
    if (FVFView)
        FVFView->UpdateExternalDrag(Point, false);
}

void TChartsDashboardDesignForm::CanvasDragLeave()
{
    // A point outside the view tells it that the drag is no longer over it.
    if (FVFView)
        FVFView->UpdateExternalDrag(QPoint(-1, -1), false);
    // An empty list takes back the charts that CanvasDragEnter announced.
    TCorePointerList empty;
    if (tarn::dv_dashboardPageDiagramSetDraggingChartsChartPtrs)
        tarn::dv_dashboardPageDiagramSetDraggingChartsChartPtrs(CurrentPageDiagram(), empty.Handle());
}

void TChartsDashboardDesignForm::CanvasDrop(const QList<void *> &Charts, QPoint Point)
{
    // Override cursors are stacked, so this one needs exactly one restore. Both cases, with and
    // without charts, must reach the end of the method.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!Charts.isEmpty()) {
        TCorePointerList list;
        for (void *chart : Charts)
            list.Append(chart);
        // The empty braces leave the leading part of the point at its default; only x and y are
        // filled in.
        const TVFControlPoint at{{}, Point.x(), Point.y()};
        if (tarn::dv_dropChartIntoDashboard)
            tarn::dv_dropChartIntoDashboard(FDVDashboardHandle, CurrentPageDiagram(), &at, FDashboardHandle,
                                            list.Handle());
        // The view's drag ends after the charts are in the diagram, and the change is reported
        // last, so a listener finds the drop completed.
        if (FVFView)
            FVFView->UpdateExternalDrag(Point, true);
        if (FOnControlChange)
            FOnControlChange(this);
        FocusCanvasView();
    }
    QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- arrange

void TChartsDashboardDesignForm::acDeleteObjectsExecute()
{
    // No objects are passed: the library acts on its own selection in the given page. The front
    // and back commands work the same way, and each does nothing where the library lacks the
    // entry.
    if (tarn::dv_removeSelectedDashboardObjectsFromDiagram)
        tarn::dv_removeSelectedDashboardObjectsFromDiagram(FDVDashboardHandle, CurrentPageDiagram());
}

void TChartsDashboardDesignForm::acBringToFrontExecute()
{
    if (tarn::dv_bringSelectedDashboardObjectsToFront)
        tarn::dv_bringSelectedDashboardObjectsToFront(FDVDashboardHandle, CurrentPageDiagram());
}

void TChartsDashboardDesignForm::acBringToBackExecute()
{
    if (tarn::dv_bringSelectedDashboardObjectsToBack)
        tarn::dv_bringSelectedDashboardObjectsToBack(FDVDashboardHandle, CurrentPageDiagram());
}

// One method serves all alignments: the caller passes the library function to run, which gets the
// dashboard and the current page. A null function is skipped.
void TChartsDashboardDesignForm::acAlignExecute(void (*align)(void *, void *))
{
    if (align)
        align(FDVDashboardHandle, CurrentPageDiagram());
}

QAction *TChartsDashboardDesignForm::ArrangeAction(const char *name) const
{
    // The first entry with that name wins. An unknown name gives null, so callers have to be ready
    // for it.
    for (const auto &[key, action] : FArrangeActions)
        if (key == name)
            return action;
    return nullptr;
}

// ---------------------------------------------------------------- icons

int TChartsDashboardDesignForm::ChartTypeImageIndex(qint32 ChartType)
{
    // The position in the table is the chart type, so the order must not change. The 24 entries
    // cover types 0 to 23: type 4 gives 52, while 24 or -1 gives -1, meaning no picture.
    static constexpr int icons[] = {496, 55, 58, 49, 52, 78, 79, 82, 43, 46, 113, 101,
                                    88,  65, 95, 72, 104, 110, 107, 75, 69, 98, 91, 62};
    return ChartType >= 0 && ChartType < qint32(std::size(icons)) ? icons[ChartType] : -1;
}

int TChartsDashboardDesignForm::NodeObjectImageIndex(void *ObjectHandle, qint8 ObjectType) const
{
    switch (ObjectType) {
    case 0:
        return 496;
    // Charts take the picture of their chart type. If the library cannot tell the type, -1 goes
    // through ChartTypeImageIndex and comes back as -1.
    case 23:
        return ChartTypeImageIndex(tarn::dv_obtainChartType ? tarn::dv_obtainChartType(ObjectHandle) : -1);
    case 24:
        return 438;
    case 25:
        return 444;
    case 26:
        return 443;
    default:
        return -1;
    }
}

// ---------------------------------------------------------------- bars

void TChartsDashboardDesignForm::UpdateNotificationBarError(const QString &AMessage, const QString &AUrl,
                                                            const QString &AUrlCaption,
                                                            const TNotificationBarActionList *AActionList)
{
    // The list is copied into a member, so the caller's may be temporary; null stands for no
    // actions. The copy comes first because the rebuild below is given the member.
    FNotificationBarErrorActionList = AActionList ? *AActionList : TNotificationBarActionList();
    // The previous bar goes in and the one to use from now on comes back, so the result must
    // replace the member.
    FNotificationBarError =
        RebuildErrorNotificationBar(plNotificationBarError, FNotificationBarError, AMessage, AUrl, AUrlCaption,
                                    FNotificationBarErrorActionList, FWorkspaceDesignFormHandle, FormID(),
                                    [this] { CloseNotificationBarError(); });
}

// Only the panel is hidden. The bar and its action list stay as they are until the next message
// rebuilds them.
void TChartsDashboardDesignForm::CloseNotificationBarError() { plNotificationBarError->hide(); }
