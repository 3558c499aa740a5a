// The dashboard designer's chart list: the strip of the workspace's charts
// above the canvas, narrowed by kind, data source and chart type and sorted
// by the core library, and the placing of charts on the page shown.
//
// Data sources are told apart by their handles: two data sources may bear
// the same name, so the core library is asked for the charts of every data
// source and the list keeps the charts of the chosen one.
#include "ChartsDashboardDesignForm.h"
#include "Localization.h"

#include "CCZelmora.h"
#include "CMChartsChart.h"
#include "ChartsSnapshotPictures.h"
#include "DashboardContainers.h"
#include "DashboardChartTypes.h"
#include "DarkTheme.h"
#include "DashboardDesignSupport.h"
#include "ImageLoadFunctions.h"
#include "SettingsStore.h"
#include "VFView.h"
#include "ZelmoraCollectionFrame.h"
#include "ResourcePictures.h"
#include "ZelmoraOptions.h"
#include "libtarn.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>

using namespace libkorInterface;
using namespace dashboarddesign;

namespace {

// Colours of a filter that narrows the list, and of one that does not.
constexpr QRgb SelectedFilterColor = 0x1B83FB; // the TColor 0xFB831B, red first

// The filter bar and FillChartKindMenu both take their text from here, so the bar shows the same
// words as the ticked menu entry. A kind outside the two named cases reads as all charts.
QString chartKindCaption(TCMChartsDashboardChartKind kind)
{
    switch (kind) {
    case ChartsDashboardChartKindUsed:
        return Localization::rsUsedCharts;
    case ChartsDashboardChartKindUnused:
        return Localization::rsUnusedCharts;
    default:
        return Localization::rsAllCharts;
    }
}

QString sortTypeCaption(TCMChartsDashboardSortType sort)
{
    switch (sort) {
    case ChartsDashboardSortTypeByModifiedDate:
        return Localization::rsSortByModifiedDate;
    case ChartsDashboardSortTypeByChartType:
        return Localization::rsSortByChartType;
    default:
        return Localization::rsSortByName;
    }
}

// Indexed by the numeric value of TCMChartsDashboardSortType, so the order must follow that enum.
// A sort value of 1 is stored as "SortByName". These strings go into the user's settings, so
// respelling one changes what is saved.
const char *const SortTypeNames[] = {"SortByModifiedDate", "SortByName", "SortByChartType"};

void setSelectedLook(QLabel *label, bool selected)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     selected ? QColor(SelectedFilterColor)
                              : ColorToQColor(CurrentTheme() == themeDark ? DarkTextColor : TColor(clWindowText)));
    label->setPalette(palette);
    // Keeps the state on the label itself, so it can be read back without comparing colours.
    label->setProperty("selectedLook", selected);
}

// The menu becomes the parent of the new action. The click handlers rely on this, as they compare
// Item->parent() with their own menu before they trust the tag.
QAction *addItem(QMenu *menu, const QString &caption, const QVariant &tag, bool checked)
{
    QAction *item = menu->addAction(caption);
    item->setData(tag);
    item->setCheckable(true);
    item->setChecked(checked);
    return item;
}

// The handle travels as a quintptr, and handleOf must ask for that same type. A null handle is
// stored as 0 and comes back as nullptr, which stands for all data sources.
QVariant handleTag(void *handle) { return QVariant::fromValue(quintptr(handle)); }

// The side of a tile's picture.
constexpr int TilePictureSize = 150;

void *handleOf(const QAction *item) { return reinterpret_cast<void *>(item->data().value<quintptr>()); }

} // namespace

void TChartsDashboardDesignForm::ShowChartList(bool Visible)
{
    // Painting is held back until the panel, its height and its tiles have all changed, so no
    // half-finished state is drawn. There is no return in between, so updates are turned on again
    // on each path.
    plClientRight->setUpdatesEnabled(false);
    plChartList->setVisible(Visible);
    plChartList->setFixedHeight(ScaleValue(160));
    // A hidden list leaves no add-chart toggle down behind it; released
    // quietly, so that the tool mode of whoever hides the list stays.
    if (!Visible && FToggleAddChartButton)
        FToggleAddChartButton->setChecked(false);
    // The panel's visibility is set before this point because ChartListUpdateCollectionItem
    // returns false while plChartList is hidden. Tiles updated before that would get no picture.
    if (Visible)
        FChartListFrame->ActivateVisualCollectionItems();
    else
        FChartListFrame->DeactivateAllCollectionItems();
    plClientRight->setUpdatesEnabled(true);
}

// The core library narrows by kind and chart type and does the sorting; the data source is
// narrowed afterwards. Without a core or a workspace handle the result is an empty list.
QList<STChartListResult> TChartsDashboardDesignForm::ObtainDashboardChartList()
{
    if (!CoreFacade || !FWorkspaceDesignFormHandle)
        return {};
    // The braces zero the whole structure, so a field not set below reaches the core as zero and
    // not as garbage.
    STChartsDashboardChartListFilterInfo info{};
    info.chartKind = FChartListFilterChartKind;
    // The data source is filtered here by its handle, not by its name.
    info.isAllDataSource = 1;
    info.dataSourceName = nullptr;
    info.chartType = FChartListFilterChartType;
    info.sortType = FChartListSortType;
    QList<STChartListResult> list =
        CoreFacade->chartsWorkspaceFormObtainDashboardChartList(FWorkspaceDesignFormHandle, FDashboardHandle, info);
    // A null filter handle means all data sources and removes nothing. Otherwise the core is asked
    // once for each entry that has a chart, and entries without a chart are dropped. With five
    // entries, two from the chosen source and one without a chart, two remain. removeIf keeps
    // their order, so the core's sorting survives.
    if (FChartListFilterDataSourceHandle)
        list.removeIf([this](const STChartListResult &entry) {
            return !entry.cmChartPtr || CoreFacade->chartsWorkspaceFormObtainChartDataSource(
                                            FWorkspaceDesignFormHandle, entry.cmChartPtr) !=
                                            FChartListFilterDataSourceHandle;
        });
    return list;
}

// FDashboardChartList is what the frame's callbacks index into, so it must be replaced and its
// names filled in before the frame is refreshed. The filter and sort handlers pass false, which
// refreshes the item lists without rebuilding the frame.
void TChartsDashboardDesignForm::RefreshChartList(bool RebuildFrame)
{
    FDashboardChartList = ObtainDashboardChartList();
    // The name is stored in the entry because both the tile's label and the search read it from
    // there. An entry without a chart keeps the name that came with the list.
    for (STChartListResult &entry : FDashboardChartList)
        if (entry.cmChartPtr)
            entry.chartName = CoreFacade->chartsWorkspaceFormObtainChartName(FWorkspaceDesignFormHandle, entry.cmChartPtr);
    if (RebuildFrame)
        FChartListFrame->RefreshCollectionFrame();
    else
        FChartListFrame->RefreshCollectionItemLists(true);
    // The tiles of the new entries answer to the search typed before.
    if (beSearch && !beSearch->text().isEmpty())
        FChartListFrame->UpdateVisibleInCollectionItemLists(false);
}

// These four read the labels, so they give the text last written by UpdateChartListFilterBar.
// After a filter field changes they stay behind until that method has run.
QString TChartsDashboardDesignForm::ChartKindCaption() const { return laChartKind->text(); }
QString TChartsDashboardDesignForm::DataSourceCaption() const { return laDataSource->text(); }
QString TChartsDashboardDesignForm::ChartTypeCaption() const { return laChartType->text(); }
QString TChartsDashboardDesignForm::SortTypeCaption() const { return laSortType->text(); }

// Derives the whole bar from the filter and sort fields and changes none of them. The click
// handlers therefore set their field first, then call this, then refresh the list.
void TChartsDashboardDesignForm::UpdateChartListFilterBar()
{
    // Counts the charts of the workspace, not those left after filtering. A filter that matches
    // nothing thus leaves the bar visible, and the user can still choose another one.
    const qint32 charts =
        CoreFacade && FWorkspaceDesignFormHandle ? CoreFacade->chartsWorkspaceFormObtainNumberOfCharts(FWorkspaceDesignFormHandle) : 0;
    plChartListFilter->setVisible(charts > 0);
    // This return comes before updates are switched off, so it cannot leave the bar frozen.
    if (charts <= 0)
        return;
    plChartListFilter->setUpdatesEnabled(false);
    // An item's look says whether it narrows the list: the label's colour
    // and its arrow's picture.
    const auto look = [this](QLabel *label, QLabel *arrow, bool selected) {
        setSelectedLook(label, selected);
        LoadImageFromResourceName(this, arrow,
                                  selected ? QStringLiteral("CHARTS_DASHBOARD_CHART_LIST_ARROW_DOWN_SELECTED")
                                           : QStringLiteral("CHARTS_DASHBOARD_CHART_LIST_ARROW_DOWN"),
                                  false, true);
    };
    // Measures the text the label holds now, so it must be called after setText. A caption 60
    // pixels wide gives its panel 60 plus ScaleValue(40), the rest being room for the arrow and
    // the margins.
    const auto captionWidth = [](QLabel *label) { return label->fontMetrics().horizontalAdvance(label->text()); };
    laChartKind->setText(chartKindCaption(FChartListFilterChartKind));
    look(laChartKind, imgChartKindArrow, FChartListFilterChartKind != ChartsDashboardChartKindAll);
    plFilterChartKind->setFixedWidth(captionWidth(laChartKind) + ScaleValue(40));
    // The handle decides, not the name, because the name stays filled after the user goes back to
    // all data sources.
    if (FChartListFilterDataSourceHandle)
        laDataSource->setText(FChartListFilterDataSourceName);
    else
        laDataSource->setText(Localization::rsAllDataSources);
    look(laDataSource, imgDataSourceArrow, FChartListFilterDataSourceHandle != nullptr);
    plFilterDataSource->setFixedWidth(captionWidth(laDataSource) + ScaleValue(40));
    // -2 is the mark for all chart types, the same value FillChartTypeMenu puts on its first
    // entry. Values from 0 up are real types, and those alone give the selected look below.
    if (FChartListFilterChartType == -2)
        laChartType->setText(Localization::rsAllChartTypes);
    else
        laChartType->setText(ObtainChartTypeName(FChartListFilterChartType));
    look(laChartType, imgChartTypeArrow, FChartListFilterChartType >= 0);
    // A real chart type shows its picture before its name.
    const int typeImage = FChartListFilterChartType >= 0 ? ObtainChartTypeImageIndex(FChartListFilterChartType) : -1;
    if (typeImage >= 0)
        LoadImageFromImageList(il16x16, this, imgChartType, typeImage, true);
    plChartTypeImage->setVisible(FChartListFilterChartType >= 0);
    // isVisibleTo tells whether the picture would show once its parent does. isVisible would be
    // false while the form is still hidden, and the panel would come out too narrow. A 70 pixel
    // caption with a picture gets ScaleValue(22) + 70 + ScaleValue(40).
    plFilterChartType->setFixedWidth((plChartTypeImage->isVisibleTo(plFilterChartType) ? ScaleValue(22) : 0) +
                                     captionWidth(laChartType) + ScaleValue(40));
    laSortType->setText(sortTypeCaption(FChartListSortType));
    // Sorting does not narrow the list, so its arrow keeps the plain picture whatever the order
    // chosen.
    LoadImageFromResourceName(this, imgSortTypeArrow, QStringLiteral("CHARTS_DASHBOARD_CHART_LIST_ARROW_DOWN"), false,
                              true);
    plSortType->setFixedWidth(captionWidth(laSortType) + ScaleValue(20));
    plChartListFilter->setUpdatesEnabled(true);
    plChartListFilter->update();
}

// Clearing the menu deletes the actions it owns, and the new ones take their tick from the current
// filter. Pointers to earlier actions must not be kept across this call.
void TChartsDashboardDesignForm::FillChartKindMenu()
{
    FPopupMenuChartKind->clear();
    for (TCMChartsDashboardChartKind kind :
         {ChartsDashboardChartKindAll, ChartsDashboardChartKindUsed, ChartsDashboardChartKindUnused})
        addItem(FPopupMenuChartKind, chartKindCaption(kind), int(kind), kind == FChartListFilterChartKind);
}

// The entry for all data sources comes first and is there even without a core. Two sources of the
// same name both appear, each tagged with its own handle, and the tick compares handles, so just
// the chosen one is marked.
void TChartsDashboardDesignForm::FillDataSourceMenu()
{
    FPopupMenuDataSource->clear();
    addItem(FPopupMenuDataSource, Localization::rsAllDataSources, handleTag(nullptr), !FChartListFilterDataSourceHandle);
    if (!CoreFacade || !FWorkspaceDesignFormHandle)
        return;
    const qint32 count = CoreFacade->chartsWorkspaceFormObtainNumberOfDataSources(FWorkspaceDesignFormHandle, false);
    for (qint32 i = 0; i < count; ++i) {
        void *dataSource = CoreFacade->chartsWorkspaceFormObtainDataSource(FWorkspaceDesignFormHandle, i, false);
        // A null at one index skips that index and does not end the loop, so later sources are
        // still listed.
        if (!dataSource)
            continue;
        addItem(FPopupMenuDataSource,
                CoreFacade->chartsWorkspaceFormObtainDataSourceName(FWorkspaceDesignFormHandle, dataSource),
                handleTag(dataSource), dataSource == FChartListFilterDataSourceHandle);
    }
}

void TChartsDashboardDesignForm::FillChartTypeMenu()
{
    FPopupMenuChartType->clear();
    // The tag has to be -2, because ChartTypeMenuItemClick copies it straight into
    // FChartListFilterChartType, where -2 switches the type filter off.
    addItem(FPopupMenuChartType, Localization::rsAllChartTypes, -2, FChartListFilterChartType == -2);
    if (!CoreFacade || !FWorkspaceDesignFormHandle)
        return;
    // Offers the types the core reports for this workspace and dashboard, not every type that
    // exists.
    for (qint32 type :
         CoreFacade->chartsWorkspaceFormObtainUsedChartType(FWorkspaceDesignFormHandle, FDashboardHandle)) {
        QAction *entry = addItem(FPopupMenuChartType, ObtainChartTypeName(type), type, type == FChartListFilterChartType);
        // Each type shows its picture before its name.
        if (const int image = ObtainChartTypeImageIndex(type); image >= 0) {
            QIcon icon;
            LoadImageFromImageList(il16x16, this, &icon, image, false);
            entry->setIcon(icon);
        }
    }
}

void TChartsDashboardDesignForm::FillSortTypeMenu()
{
    FPopupMenuSortType->clear();
    // The tags are the enum's numbers. SortTypeMenuItemClick accepts 0 to 2, so a further sort
    // order needs that limit, SortTypeNames and sortTypeCaption extended as well.
    for (TCMChartsDashboardSortType sort :
         {ChartsDashboardSortTypeByModifiedDate, ChartsDashboardSortTypeByName, ChartsDashboardSortTypeByChartType})
        addItem(FPopupMenuSortType, sortTypeCaption(sort), int(sort), sort == FChartListSortType);
}

void TChartsDashboardDesignForm::PopupFilterMenu(QMenu *Menu, QWidget *Anchor)
{
    // Opens the menu with its corner at the lower left of the anchor: an anchor 24 pixels high
    // gives the point (0, 24), turned into screen coordinates. popup does not wait for a choice,
    // so the caller runs on while the menu is open.
    Menu->popup(Anchor->mapToGlobal(QPoint(0, Anchor->height())));
}

void TChartsDashboardDesignForm::ChartKindMenuItemClick(QAction *Item)
{
    // Tags are plain numbers that mean different things in different menus, so an action from
    // another menu is turned away by its parent. Picking the current kind again returns early and
    // saves a query to the core.
    if (!Item || Item->parent() != FPopupMenuChartKind || Item->data().toInt() == int(FChartListFilterChartKind))
        return;
    FChartListFilterChartKind = TCMChartsDashboardChartKind(Item->data().toInt());
    UpdateChartListFilterBar();
    RefreshChartList(false);
}

void TChartsDashboardDesignForm::DataSourceMenuItemClick(QAction *Item)
{
    // Compares handles, so moving between two sources of the same name counts as a change and
    // refreshes the list.
    if (!Item || Item->parent() != FPopupMenuDataSource || handleOf(Item) == FChartListFilterDataSourceHandle)
        return;
    FChartListFilterDataSourceHandle = handleOf(Item);
    // "All Data Sources" keeps the name last chosen.
    if (FChartListFilterDataSourceHandle)
        FChartListFilterDataSourceName = Item->text();
    UpdateChartListFilterBar();
    RefreshChartList(false);
}

void TChartsDashboardDesignForm::ChartTypeMenuItemClick(QAction *Item)
{
    if (!Item || Item->parent() != FPopupMenuChartType || Item->data().toInt() == FChartListFilterChartType)
        return;
    // Taken over unchecked, as the tags come from FillChartTypeMenu: -2 or a type reported by the
    // core.
    FChartListFilterChartType = Item->data().toInt();
    UpdateChartListFilterBar();
    RefreshChartList(false);
}

void TChartsDashboardDesignForm::SortTypeMenuItemClick(QAction *Item)
{
    if (!Item || Item->parent() != FPopupMenuSortType || Item->data().toInt() == int(FChartListSortType))
        return;
    const int sort = Item->data().toInt();
    // The value is used as an index into SortTypeNames and cast to two enums, so anything outside
    // 0 to 2 stops here before a field is changed.
    if (sort < 0 || sort > 2)
        return;
    FChartListSortType = TCMChartsDashboardSortType(sort);
    UpdateChartListFilterBar();
    RefreshChartList(false);
    // The cast goes by number, so TDashboardChartListSortType must keep the same order as
    // TCMChartsDashboardSortType.
    ZelmoraOptions.DashboardChartListSortType = TDashboardChartListSortType(sort);
    zplatform::SettingsKey key;
    // If the settings key cannot be opened, the new order still holds in the form and in
    // ZelmoraOptions; it is just not written to the user's settings.
    if (key.open(zplatform::SettingsRoot::CurrentUser, QString::fromLatin1(ApplicationKey), true))
        key.writeString(QStringLiteral("DashboardChartListSortType"), QString::fromLatin1(SortTypeNames[sort]));
}

QString TChartsDashboardDesignForm::ChartListObtainNoItemMsg() const
{
    // Tells two kinds of empty list apart. With 12 charts in the workspace and none passing the
    // filters, the text says nothing matched; with no charts at all, or no core, it invites the
    // user to create one.
    if (CoreFacade && FWorkspaceDesignFormHandle &&
        CoreFacade->chartsWorkspaceFormObtainNumberOfCharts(FWorkspaceDesignFormHandle) != 0)
        return Localization::rsNoMatchesWereFound;
    return Localization::rsYouHavenTCreatedAnyChartsYet + QStringLiteral("\r\n") +
           FormatUIText(Localization::rsClickSInTheToolbarToGetStarted, {Localization::rsNewChartCaption});
}

// Gives the tile its container, name and chart object, but no picture. The container's
// FChartHandle is set later by ChartListUpdateCollectionItem, which also loads the picture.
void TChartsDashboardDesignForm::ChartListInitCollectionItem(TZelmoraCollectionItem *item, int, int index)
{
    if (index < 0 || index >= FDashboardChartList.size())
        return;
    const STChartListResult &entry = FDashboardChartList.at(index);
    auto *chart = new TChartContainer(item);
    item->setCMObject(entry.cmChartPtr);
    if (item->getLabel())
        item->getLabel()->setText(entry.chartName);
    item->setToolTip(entry.chartName);
    item->SetCustomDrawControl(chart);
}

// Returns true once the tile has been matched with its chart and its picture checked, even when
// the picture did not need to change. A hidden strip, an index outside the list, a missing
// container or an entry without a chart gives false.
bool TChartsDashboardDesignForm::ChartListUpdateCollectionItem(TZelmoraCollectionItem *item, int, int index)
{
    if (index < 0 || index >= FDashboardChartList.size() || plChartList->isHidden())
        return false;
    auto *chart = item ? dynamic_cast<TChartContainer *>(item->CustomDrawControl()) : nullptr;
    if (!chart)
        return false;
    chart->show();
    const STChartListResult &entry = FDashboardChartList.at(index);
    if (!entry.cmChartPtr)
        return false;
    chart->FChartHandle = entry.cmChartPtr;
    chart->SetUsed(entry.used);
    const QString path = CoreFacade ? CoreFacade->chartsWorkspaceFormObtainSnapshotPath(FWorkspaceDesignFormHandle,
                                                                                      chart->FChartHandle)
                                    : QString();
    const bool valid =
        CoreFacade && CoreFacade->chartsWorkspaceFormObtainIsValid(FWorkspaceDesignFormHandle, chart->FChartHandle);
    if (valid) {
        // There are three outcomes: no snapshot file brings the chart type's default picture, a
        // newer file is loaded, and a file that is not newer leaves the tile as it is.
        // FLastUpdatedTime is the time compared against.
        const TSnapshotFileState state = CheckSnapshotFileState(path, chart->FLastUpdatedTime);
        if (!state.exists)
            LoadChartListImage(chart, false, false, state.age, path);
        else if (state.isNewer)
            LoadChartListImage(chart, false, true, state.age, path);
    } else if (!chart->FIsErrorImage) {
        // Reached once when a chart turns invalid. The call sets FIsErrorImage, which keeps later
        // updates from setting the same error picture again.
        LoadChartListImage(chart, true, false, chart->FLastUpdatedTime, path);
    }
    return true;
}

// Picks one of three pictures: the error sign, the snapshot, or the default for the chart type. A
// snapshot that cannot be read falls through to the default. Each branch must set FIsErrorImage,
// FLastUpdatedTime and FDefaultImageName together, since the next update decides by them.
void TChartsDashboardDesignForm::LoadChartListImage(TChartContainer *Chart, bool IsError, bool UseSnapshot, qint64 Age,
                                                    const QString &Path)
{
    QImage picture;
    if (IsError) {
        // Loaded at first need and then shared by the tiles that show an error.
        if (FChartErrorImage.isNull())
            FChartErrorImage = LoadScaledResourcePicture(QStringLiteral("ERROR_64"), devicePixelRatioF());
        // Without its own picture the error shows the program's warning sign.
        if (FChartErrorImage.isNull())
            FChartErrorImage = LoadScaledResourcePicture(QStringLiteral("WARNING_24"), 2.0);
        picture = FChartErrorImage;
        Chart->FIsErrorImage = true;
        Chart->FLastUpdatedTime = -1;
        // Forgetting the default picture's name matters when the chart becomes valid again: a name
        // left here could match below, and the early return would leave the error sign on the
        // tile.
        Chart->FDefaultImageName.clear();
    } else if (UseSnapshot &&
               !(picture = LoadSnapshotPicture(Path, TilePictureSize, TilePictureSize)).isNull()) {
        Chart->FIsErrorImage = false;
        // Remembers the time of the snapshot now shown, so the next check is made against it and
        // an unchanged file need not be read again.
        Chart->FLastUpdatedTime = Age;
        Chart->FDefaultImageName.clear();
    } else {
        const QString name = ObtainEmptyChartImageName(ObtainChartType(Chart->FChartHandle));
        // Default pictures are cached by name, so tiles of one chart type share a single load. A
        // picture that failed to load is cached as null and is not tried again.
        if (!name.isEmpty() && !FChartDefaultImageDict.contains(name))
            FChartDefaultImageDict.insert(name, LoadScaledResourcePicture(name, 2.0));
        // A chart without a snapshot file comes here on each update. When its default picture is
        // already in place, nothing is set again.
        if (Chart->FDefaultImageName == name && !Chart->SnapshotImage().isNull())
            return;
        picture = FChartDefaultImageDict.value(name);
        Chart->FIsErrorImage = false;
        Chart->FLastUpdatedTime = -1;
        Chart->FDefaultImageName = name;
    }
    // True for the error and default pictures, false for a snapshot, whose branch has just cleared
    // FDefaultImageName. This must therefore be worked out after the branches have run.
    const bool fixed = IsError || !Chart->FDefaultImageName.isEmpty();
    Chart->SetSnapshotImage(picture, fixed);
    Chart->FReloadImageWhenDpiChanged = fixed;
}

QList<void *> TChartsDashboardDesignForm::SelectedCharts() const
{
    QList<void *> charts;
    // Selected items whose control is not a TChartContainer are left out. The item's own object
    // stands in for a tile that has not been updated yet, because ChartListInitCollectionItem sets
    // that object but not FChartHandle.
    for (TZelmoraCollectionItem *item : FChartListFrame->ObtainSelectedCollectionItemList())
        if (auto *chart = dynamic_cast<TChartContainer *>(item->CustomDrawControl()))
            charts.append(chart->FChartHandle ? chart->FChartHandle : item->getCMObject());
    return charts;
}

void TChartsDashboardDesignForm::acAddChartToDashboardExecute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // The inner block ends the life of the pointer list before FOnControlChange runs; the list
        // has to last until the library call returns.
        TCorePointerList list;
        for (void *chart : SelectedCharts())
            list.Append(chart);
        // The library entry is tested before the call, and nothing is placed when it is null. The
        // change event and the move of focus below happen even then, or with no chart selected.
        if (list.Count() > 0 && CoreFacade && tarn::dv_addChartIntoDashboard) {
            void *diagram = CoreFacade->chartsWorkspaceFormObtainDiagram(FWorkspaceDesignFormHandle, FDashboardHandle);
            tarn::dv_addChartIntoDashboard(FDVDashboardHandle, diagram, FDashboardHandle, list.Handle());
        }
    }
    if (FOnControlChange)
        FOnControlChange(this);
    FocusCanvasView();
    // Override cursors are stacked, so each one set needs one restore. An early return added above
    // would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
}

void TChartsDashboardDesignForm::acEditChartExecute()
{
    if (!FOnDesignChartEvent)
        return;
    // SelectedCharts returns its own list, so a handler that changes the selection does not
    // disturb this loop. The event is raised once for each chart, and null handles are skipped.
    for (void *chart : SelectedCharts())
        if (chart)
            FOnDesignChartEvent(chart);
}

// ---------------------------------------------------------------- search

void TChartsDashboardDesignForm::CreateChartListSearch(QHBoxLayout *Filter)
{
    // The button and the edit field take turns in the filter row. The button shows first,
    // btSearchClick swaps in the field, and beSearchRightButtonClick swaps back.
    btSearch = new QToolButton(plChartListFilter);
    btSearch->setObjectName(QStringLiteral("btSearch"));
    btSearch->setAutoRaise(true);
    btSearch->setToolTip(Localization::rsStartSearch);
    btSearch->setIcon(QIcon(LoadScaledResourcePixmap(QStringLiteral("BTN_SEARCH"), 1.0)));
    beSearch = new QLineEdit(plChartListFilter);
    beSearch->setObjectName(QStringLiteral("beSearch"));
    beSearch->setPlaceholderText(Localization::rsStartSearch);
    beSearch->setFixedWidth(ScaleValue(240));
    beSearch->hide();
    beSearch->installEventFilter(this);
    FSearchRightButton = beSearch->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                             QLineEdit::TrailingPosition);
    FSearchRightButton->setToolTip(Localization::rsSearchBoxClose);
    Filter->addWidget(btSearch);
    Filter->addWidget(beSearch);
    tiSearch = new QTimer(this);
    tiSearch->setSingleShot(true);
    // Typing is gathered before the tiles are filtered, as each change of text restarts the 300
    // ms. Keys at 0, 100 and 250 ms lead to one pass at about 550 ms.
    tiSearch->setInterval(300);
    connect(btSearch, &QToolButton::clicked, this, [this] { btSearchClick(); });
    connect(FSearchRightButton, &QAction::triggered, this, [this] { beSearchRightButtonClick(); });
    connect(tiSearch, &QTimer::timeout, this, [this] { tiSearchTimer(); });
    connect(beSearch, &QLineEdit::textChanged, this, [this](const QString &text) {
        tiSearch->start();
        FSearchRightButton->setToolTip(text.isEmpty() ? Localization::rsSearchBoxClose : Localization::rsSearchBoxClear);
    });
    // The frame asks this for the visibility of an item. An index outside the list is answered
    // with visible before the list is touched, so the name is read for valid indexes alone.
    FChartListFrame->OnSetCollectionItemVisible = [this](TZelmoraCollectionItem *, int, int index, bool &visible) {
        visible = index < 0 || index >= FDashboardChartList.size() ||
                  ChartListSearchMatches(FDashboardChartList[index].chartName);
    };
}

// Matches any part of the name without regard to case, so "sal" finds "Total Sales". An empty
// text, or a search field not yet created, lets all names through.
bool TChartsDashboardDesignForm::ChartListSearchMatches(const QString &ChartName) const
{
    const QString text = beSearch ? beSearch->text() : QString();
    return text.isEmpty() || ChartName.contains(text, Qt::CaseInsensitive);
}

void TChartsDashboardDesignForm::btSearchClick()
{
    btSearch->hide();
    beSearch->show();
    // A disabled widget cannot take the keyboard focus, so it is not asked to.
    if (beSearch->isEnabled())
        beSearch->setFocus();
}

// Works in two steps: with text in the field the first click empties it and leaves it open, and
// the next click closes it. The field is therefore empty whenever this method hides it, and no
// hidden search keeps tiles out of sight.
void TChartsDashboardDesignForm::beSearchRightButtonClick()
{
    if (!beSearch->text().isEmpty()) {
        // Blocks textChanged while clearing, which would otherwise start the 300 ms wait. The
        // filter is run at once instead, and the tooltip that signal would have updated is set at
        // the end of the method.
        const QSignalBlocker quiet(beSearch);
        beSearch->clear();
        tiSearch->stop();
        tiSearchTimer();
    } else {
        beSearch->hide();
        btSearch->show();
    }
    FSearchRightButton->setToolTip(Localization::rsSearchBoxClose);
}

// Called by the timer and directly after clearing the field. It changes just which tiles are
// visible; the chart list is not fetched from the core again.
void TChartsDashboardDesignForm::tiSearchTimer()
{
    tiSearch->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FChartListFrame->UpdateVisibleInCollectionItemLists(false);
    QApplication::restoreOverrideCursor();
}
