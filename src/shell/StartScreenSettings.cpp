// The start screen's routines that keep its layout in the settings store.
#include "StartScreenSettings.h"
#include "StartScreenFrame.h"

#include "SettingsStore.h"
#include "WindowPlacement.h"
#include "WorkspaceViewSettings.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Controls.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <optional>
#include <tuple>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// The position is the column's tag, and the words are what the store holds, so changing one loses
// the settings saved under it. Position 0 stands for no column.
const char *const ProjectColumnKeys[] = {"None", "Name", "Owner", "Role"};

// Opens a sub-key of the start screen's key for writing, making it when
// missing.
bool openForWriting(SettingsKey &key, const QString &subKey)
{
    return key.open(SettingsRoot::CurrentUser, StartupSettingsKey(subKey), true);
}

std::optional<int> readInt(const SettingsKey &key, const QString &name)
{
    // The store holds unsigned values; going through qint32 brings a negative number back, so
    // 0xFFFFFFFF reads as -1. A missing value stays apart from a stored 0.
    if (const std::optional<quint32> value = key.readDWord(name))
        return int(qint32(*value));
    return std::nullopt;
}

// A width in pixels, replaced by its milli-point twin when that is stored.
std::optional<int> readWidth(const QWidget *frame, const SettingsKey &pixels, const QString &pixelName,
                             const SettingsKey &milliPoints, const QString &milliPointName)
{
    // The milli-point value wins because it does not depend on the scale: a width saved on one
    // screen is converted for the one the frame is on now. The pixel value counts only when that
    // one is missing.
    std::optional<int> width = readInt(pixels, pixelName);
    if (const std::optional<int> milli = readInt(milliPoints, milliPointName))
        width = FrameMilliPtToPixel(frame, *milli);
    return width;
}

// A pane's width under its name, and in milli-points under the name with
// "MilliPt" appended.
void savePaneWidth(const QWidget *frame, const QString &name, int width)
{
    SettingsKey key;
    if (!openForWriting(key, {}))
        return;
    // Both forms are written together, since readWidth prefers the second and would otherwise
    // return an outdated width.
    key.writeDWord(name, quint32(width));
    key.writeDWord(name + QStringLiteral("MilliPt"), quint32(FramePixelToMilliPt(frame, width)));
}

} // namespace

QString StartupSettingsKey(const QString &subKey)
{
    // An empty sub-key gives the start screen's own key; "Project" gives the key below it, ending
    // in \Startup\Project.
    QString key = QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\Startup");
    if (!subKey.isEmpty())
        key += QLatin1Char('\\') + subKey;
    return key;
}

QString ObtainProjectColumnKey(int tag)
{
    // The range check keeps the index inside the table; any tag outside 1 to 3 becomes "None".
    return QString::fromLatin1(tag >= 1 && tag <= 3 ? ProjectColumnKeys[tag] : ProjectColumnKeys[0]);
}

int ObtainProjectColumnTag(const QString &key)
{
    // The comparison is case-sensitive. "None", an empty text and an unknown word all give 0, so
    // this undoes ObtainProjectColumnKey only for tags 1 to 3.
    for (int tag = 1; tag <= 3; ++tag)
        if (key == QLatin1String(ProjectColumnKeys[tag]))
            return tag;
    return 0;
}

QString StartupSortOrderText(TSortOrder order)
{
    return order == sortOrderNone ? QStringLiteral("None") : SortOrderText(order);
}

// ---- The frame's routines -----------------------------------------------------------

QString TStartupScreenFrame::columnKey(QTreeView *view, int column) const
{
    // The project list has fixed names, while the two object lists depend on the host's callback.
    // An empty result means that the column cannot be named, and callers check for the callback
    // before they store under it.
    const TListColumns &columns = columnsOf(view);
    if (column < 0 || column >= columns.size())
        return {};
    if (view == lvCloudAllProjectsInfo)
        return ObtainProjectColumnKey(columns.at(column).tag);
    if ((view == lvObjectInfo || view == lvCloudObjectInfo) && FObtainSortColumnKeyCallback)
        return FObtainSortColumnKeyCallback(columns.at(column).tag);
    return {};
}

QString TStartupScreenFrame::columnWidthWord(QTreeView *view) const
{
    // The word is the sub-key under which the list's widths are kept; an empty one means that the
    // list's widths are not stored.
    if (view == lvCloudAllProjectsInfo)
        return QStringLiteral("Project");
    if (view == lvObjectInfo)
        return QStringLiteral("Recent");
    if (view == lvCloudObjectInfo)
        return QStringLiteral("Object");
    return {};
}

void TStartupScreenFrame::SaveViewStyle()
{
    SettingsKey key;
    if (openForWriting(key, {}))
        key.writeString(QStringLiteral("viewStyle"),
                        btListView->isChecked() ? QStringLiteral("list") : QStringLiteral("grid"));
}

void TStartupScreenFrame::SavePaneVisibility()
{
    SettingsKey key;
    if (!openForWriting(key, {}))
        return;
    key.writeDWord(QStringLiteral("showNavigationPane"), btShowViewTarget->isChecked() ? 1 : 0);
    key.writeDWord(QStringLiteral("showInformationPane"), btShowInfoPane->isChecked() ? 1 : 0);
}

void TStartupScreenFrame::SaveNavigationPaneWidth() { savePaneWidth(this, QStringLiteral("NavigationPaneWidth"), plLeft->width()); }

void TStartupScreenFrame::SaveInformationPaneWidth() { savePaneWidth(this, QStringLiteral("InformationPaneWidth"), plRight->width()); }

void TStartupScreenFrame::SaveSortSettings(const TListViewColumnSortInfo &info)
{
    // Only the project list and the cloud object list keep their sort; a sort of any other list
    // ends here without being saved.
    QTreeView *view = FCurrentObjectListView;
    if (view != lvCloudAllProjectsInfo && view != lvCloudObjectInfo)
        return;
    const bool valid = info.Index >= 0 && info.Index < columnsOf(view).size();
    // Without the host's names the object list's sort cannot be named.
    if (valid && view == lvCloudObjectInfo && !FObtainSortColumnKeyCallback)
        return;
    // An index outside the columns is stored as "None", which records that the user has removed
    // the sort.
    const QString column = valid ? columnKey(view, info.Index) : QStringLiteral("None");
    SettingsKey key;
    if (!openForWriting(key, view == lvCloudAllProjectsInfo ? QStringLiteral("Project") : QStringLiteral("Object")))
        return;
    key.writeString(QStringLiteral("SortColumn"), column);
    key.writeString(QStringLiteral("SortOrder"), StartupSortOrderText(info.Order));
}

void TStartupScreenFrame::SaveColumnWidth(QTreeView *view, int column)
{
    const QString word = columnWidthWord(view);
    if (word.isEmpty() || column < 0 || column >= columnsOf(view).size())
        return;
    // Without the callback the columns of the object lists have no names, and all widths would
    // land under the same empty one.
    if (view != lvCloudAllProjectsInfo && !FObtainSortColumnKeyCallback)
        return;
    const QString name = columnKey(view, column);
    const int width = view->columnWidth(column);
    // The two units use the same value name in separate sub-keys, unlike the pane widths, which
    // share a key and differ by suffix. The Name column of the project list is stored as "Name"
    // under Project\ColumnWidth and under Project\ColumnWidthMilliPt.
    SettingsKey pixels;
    if (openForWriting(pixels, word + QStringLiteral("\\ColumnWidth")))
        pixels.writeDWord(name, quint32(width));
    SettingsKey milliPoints;
    if (openForWriting(milliPoints, word + QStringLiteral("\\ColumnWidthMilliPt")))
        milliPoints.writeDWord(name, quint32(FramePixelToMilliPt(this, width)));
}

void TStartupScreenFrame::columnDragEnded(QTreeView *view)
{
    // The list's own widths follow the header, so that the next refresh
    // keeps what the user dragged.
    TListColumns &columns = columnsOf(view);
    // All columns are compared, because moving one divider can change more than one width. Just
    // the changed ones are written.
    for (int i = 0; i < columns.size(); ++i) {
        const int width = view->columnWidth(i);
        // A hidden column reports a width of 0, which must not replace the width it had before.
        if (width <= 0 || width == columns.at(i).width)
            continue;
        columns[i].width = width;
        SaveColumnWidth(view, i);
    }
}

void TStartupScreenFrame::paneResizeTimerTimer(QTimer *timer)
{
    // Stopping the timer first makes each run a single one, until the next resize starts it again.
    timer->stop();
    if (timer == FLeftPanelResizeTimer) {
        // A hidden pane has no width worth keeping, and an unchanged width is not written again.
        // After a save the new width becomes the one to compare with.
        if (plLeft->isVisible() && plLeft->width() != FLastLeftPanelWidth) {
            SaveNavigationPaneWidth();
            FLastLeftPanelWidth = plLeft->width();
        }
    } else if (plRight->isVisible() && plRight->width() != FLastRightPanelWidth) {
        SaveInformationPaneWidth();
        FLastRightPanelWidth = plRight->width();
    }
}

void TStartupScreenFrame::LoadStartupSettings()
{
    // These values hold for whatever the store lacks, so a first start shows both panes at the
    // widths the frame already has.
    QString viewStyle;
    bool showNavigation = true;
    bool showInformation = true;
    int leftWidth = FLastLeftPanelWidth;
    int rightWidth = FLastRightPanelWidth;
    QString projectSortColumn, projectSortOrder, objectSortColumn, objectSortOrder;

    SettingsKey startup;
    if (startup.openReadOnly(SettingsRoot::CurrentUser, StartupSettingsKey())) {
        viewStyle = startup.readString(QStringLiteral("viewStyle")).value_or(QString());
        if (const std::optional<quint32> value = startup.readDWord(QStringLiteral("showNavigationPane")))
            showNavigation = *value != 0;
        if (const std::optional<quint32> value = startup.readDWord(QStringLiteral("showInformationPane")))
            showInformation = *value != 0;
        leftWidth = readWidth(this, startup, QStringLiteral("NavigationPaneWidth"), startup,
                              QStringLiteral("NavigationPaneWidthMilliPt"))
                        .value_or(leftWidth);
        rightWidth = readWidth(this, startup, QStringLiteral("InformationPaneWidth"), startup,
                               QStringLiteral("InformationPaneWidthMilliPt"))
                         .value_or(rightWidth);
    }
    // Each sub-key fills its own pair of texts through the pointers. A missing key leaves both
    // empty, and ApplyStoredSort gets them that way.
    for (const auto &[subKey, column, order] :
         {std::tuple{QStringLiteral("Project"), &projectSortColumn, &projectSortOrder},
          std::tuple{QStringLiteral("Object"), &objectSortColumn, &objectSortOrder}}) {
        SettingsKey key;
        if (!key.openReadOnly(SettingsRoot::CurrentUser, StartupSettingsKey(subKey)))
            continue;
        *column = key.readString(QStringLiteral("SortColumn")).value_or(QString());
        *order = key.readString(QStringLiteral("SortOrder")).value_or(QString());
    }
    auto readColumnWidths = [this](QTreeView *view) {
        SettingsKey pixels, milliPoints;
        const QString word = columnWidthWord(view);
        pixels.openReadOnly(SettingsRoot::CurrentUser, StartupSettingsKey(word + QStringLiteral("\\ColumnWidth")));
        milliPoints.openReadOnly(SettingsRoot::CurrentUser,
                                 StartupSettingsKey(word + QStringLiteral("\\ColumnWidthMilliPt")));
        TListColumns &columns = columnsOf(view);
        for (int i = 0; i < columns.size(); ++i) {
            const QString name = columnKey(view, i);
            // Only a positive width is taken over; a stored 0 would make the column vanish, so it
            // keeps its default.
            if (const std::optional<int> width = readWidth(this, pixels, name, milliPoints, name); width && *width > 0)
                columns[i].width = *width;
        }
    };
    // Both object lists need the host's column names, without which columnKey returns an empty
    // name for every column. The project list's names are fixed, so its widths are read in any
    // case.
    if (FObtainSortColumnKeyCallback) {
        readColumnWidths(lvObjectInfo);
        readColumnWidths(lvCloudObjectInfo);
    }
    readColumnWidths(lvCloudAllProjectsInfo);

    // Grid is the default: a missing or unknown word selects it, just as SaveViewStyle writes
    // "grid" whenever the list button is off.
    if (viewStyle == QLatin1String("list"))
        btListView->setChecked(true);
    else
        btGridView->setChecked(true);
    btShowViewTarget->setChecked(showNavigation);
    plLeft->setVisible(showNavigation);
    btShowInfoPane->setChecked(showInformation);
    plRight->setVisible(showInformation);
    // A stored width below the pane's minimum is raised to it: 40 with a minimum of 150 becomes
    // 150. The fields are set before applyPaneWidths, and paneResizeTimerTimer later compares
    // against them to decide whether to save.
    FLastLeftPanelWidth = std::max(leftWidth, plLeft->minimumWidth());
    FLastRightPanelWidth = std::max(rightWidth, plRight->minimumWidth());
    applyPaneWidths();
    ApplyStoredSort(lvCloudAllProjectsInfo, projectSortColumn, projectSortOrder);
    ApplyStoredSort(lvCloudObjectInfo, objectSortColumn, objectSortOrder);
}

void TStartupScreenFrame::ApplyStoredSort(QTreeView *view, const QString &key, const QString &orderText)
{
    // A tag of -1 remains when the view is another list or the host gives no way to turn the
    // stored name into a tag.
    int tag = -1;
    if (view == lvCloudAllProjectsInfo)
        tag = ObtainProjectColumnTag(key);
    else if (view == lvCloudObjectInfo && FObtainSortColumnTagCallback)
        tag = FObtainSortColumnTagCallback(key);
    int index = -1;
    const TListColumns &columns = columnsOf(view);
    // The tag is turned into a position because the sort info counts columns by index. The first
    // column with the tag wins, and -1 means none has it.
    for (int i = 0; i < columns.size() && index < 0; ++i)
        if (columns.at(i).tag == tag)
            index = i;
    TSortOrder order = SortOrderFromText(orderText);
    // A column the list no longer has leaves it unsorted, with no arrow.
    if (order == sortOrderNone || index < 0) {
        order = sortOrderNone;
        index = -1;
    }
    // A list without an entry has no sort state to change, and none is made for it.
    auto found = FListViewColumnSortInfoDict.find(view);
    if (found == FListViewColumnSortInfoDict.end())
        return;
    found->Index = index;
    found->Order = order;
    // The function, the index and the order must agree: without a column the function is empty,
    // and the icon flag follows from it. This only records the sort; it does not reorder the rows.
    found->CompareFunc = index >= 0 ? ObtainListViewColumnCompareFunc(view, index, order) : TCMBaseCompareFunc();
    found->UpdateIcon = bool(found->CompareFunc);
}
