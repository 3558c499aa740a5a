/*
 * Turns the records of listed objects into what a list shows: cell and sort texts, tooltips, a
 * status line and an order, with no widget involved. A kind filter becomes a set of bits, and the
 * column catalogue holds for every column the bits under which it is wanted. Sorting runs from
 * EffectiveSort, which reads the catalogue, to CompareListObjects, which takes its keys from
 * ColumnSortText and falls back to the names. Cell text and sort text share commonText and part
 * ways for category, current value and the using column. Nothing is remembered between calls: the
 * object list and the catalogue belong to the caller.
 */
#include "WorkspaceObjectColumns.h"

#include "ChartsTimes.h"
#include "ZelmoraRoutines_Strings.h"
#include "Localization.h"

#include <QVariant>

#include <algorithm>
#include <cmath>

// The items are held by pointer, so the address returned here stays valid when later calls make
// the vector grow. The collection keeps the ownership; the caller just fills the item in.
TChartsLvMainColumnItem *TChartsLvMainColumnItems::Add()
{
    FItems.push_back(std::make_unique<TChartsLvMainColumnItem>());
    return FItems.back().get();
}

TChartsLvMainColumnItem *TChartsLvMainColumnItems::Find(TChartsListViewColumn value) const
{
    for (const auto &item : FItems)
        if (item->LvMainColumn == value)
            return item.get();
    return nullptr;
}

// Appends without looking for columns already present. A second call on the same collection would
// add a second set that Find does not reach, since it stops at the first match.
void AddWorkspaceColumnCatalogue(TChartsLvMainColumnItems &items)
{
    constexpr auto DS = ColumnTypeBit(lctDataSource);
    constexpr auto CH = ColumnTypeBit(lctChart);
    constexpr auto DB = ColumnTypeBit(lctDashboard);
    constexpr auto PA = ColumnTypeBit(lctParameter);
    constexpr auto UN = ColumnTypeBit(lctUnknown);
    constexpr auto MU = ColumnTypeBit(lctMutliType);
    // The table keeps the address of a caption, not its text. The table is built once, but the
    // text is read at each call, so a catalogue takes the captions in force when it is filled.
    struct Row {
        TChartsListViewColumn column;
        const QString *caption;
        qint32 width;
        TChartsListViewColumnTypeSet kinds;
    };
    // A column is shown when its kinds and those of the filter share a bit. Category has DS | MU,
    // which is 1 + 32 = 33. With charts alone the filter gives 2 and 33 & 2 is 0, so it is hidden;
    // with charts and dashboards the filter gives 2 + 4 + 32 = 38 and 38 & 33 is 32, so it is
    // shown.
    static const Row rows[] = {
        {lcName, &Localization::rsName, 320, TChartsListViewColumnTypeSet(DS | CH | DB | PA | UN)},
        {lcCategory, &Localization::rsWOCCategory, 160, TChartsListViewColumnTypeSet(DS | MU)},
        {lcChartType, &Localization::rsWOCChartType, 200, CH},
        {lcUsing, &Localization::rsUsing, 200, TChartsListViewColumnTypeSet(CH | DB)},
        {lcUsedBy, &Localization::rsUsedBy, 200, TChartsListViewColumnTypeSet(DS | CH)},
        {lcCreatedDate, &Localization::rsWOCCreatedDate, 160, TChartsListViewColumnTypeSet(DS | CH | DB)},
        {lcModifiedDate, &Localization::rsWOCModifiedDate, 160, TChartsListViewColumnTypeSet(DS | CH | DB)},
        {lcDataRefreshTime, &Localization::rsDataRefreshTime, 160, DS},
        {lcScope, &Localization::rsWOCScope, 300, PA},
        {lcDataType, &Localization::rsWOCDataType, 160, PA},
        {lcCurrentValue, &Localization::rsWOCCurrentValue, 160, PA},
        {lcAllowedValueType, &Localization::rsWOCAllowedValueType, 160, PA},
        {lcRemarks, &Localization::rsWOCRemarks, 160, TChartsListViewColumnTypeSet(DS | CH | DB | PA)},
    };
    for (const Row &row : rows) {
        TChartsLvMainColumnItem *item = items.Add();
        item->LvMainColumn = row.column;
        item->Caption = *row.caption;
        item->Width_100 = row.width;
        item->LvMainColumnTypes = row.kinds;
        item->Show = false;
    }
}

bool TObjectListFilter::Lists(TChartsObjectKind kind) const
{
    switch (kind) {
    case TChartsObjectKind::DataSource:
        return All || DataSource;
    case TChartsObjectKind::Chart:
        return All || Chart;
    case TChartsObjectKind::Dashboard:
        return All || Dashboard;
    case TChartsObjectKind::Parameter:
        return All || Parameter;
    // Unknown objects have no button of their own, so they are listed under All and under nothing
    // else.
    case TChartsObjectKind::Unknown:
        return All;
    }
    return false;
}

bool ApplyFilterButtonClick(TObjectListFilter &filter, TFilterButton button, bool allWasDown)
{
    // The default filter has All set and the four kinds cleared, so this releases the other
    // buttons. The result is false when All was down before, which lets the caller skip a refresh
    // that would show the same list.
    if (button == TFilterButton::All) {
        filter = TObjectListFilter();
        return !allWasDown;
    }
    // The caller has already stored the new state of the clicked kind in the filter. If data
    // sources were the one kind down and are clicked again, no kind is left and All comes back, so
    // the filter cannot end up listing nothing.
    filter.All = false;
    if (!filter.DataSource && !filter.Chart && !filter.Dashboard && !filter.Parameter)
        filter.All = true;
    return true;
}

TChartsListViewColumnTypeSet GetListViewColumnTypes(const TObjectListFilter &filter)
{
    // 0x3F has the six bits 0 to 5 set: the four kinds with a button, unknown objects and the
    // several-kinds type.
    if (filter.All)
        return TChartsListViewColumnTypeSet(0x3F);
    TChartsListViewColumnTypeSet set = 0;
    int down = 0;
    const std::pair<bool, TChartsListViewColumnType> buttons[] = {
        {filter.DataSource, lctDataSource}, {filter.Chart, lctChart},
        {filter.Dashboard, lctDashboard}, {filter.Parameter, lctParameter}};
    for (const auto &[isDown, type] : buttons)
        if (isDown) {
            set |= ColumnTypeBit(type);
            ++down;
        }
    // Data sources and parameters together give 1 + 8 + 32 = 41; parameters alone give 8, without
    // the several-kinds bit.
    if (down >= 2)
        set |= ColumnTypeBit(lctMutliType);
    return set;
}

int KindRank(TChartsObjectKind kind)
{
    switch (kind) {
    case TChartsObjectKind::DataSource:
        return 1;
    case TChartsObjectKind::Chart:
        return 2;
    case TChartsObjectKind::Dashboard:
        return 3;
    case TChartsObjectKind::Parameter:
        return 4;
    case TChartsObjectKind::Unknown:
        break;
    }
    // Rank 0 puts unknown objects ahead of the data sources in the ascending default order.
    return 0;
}

QString CategoryText(const TChartsListObject &object)
{
    switch (object.Kind) {
    case TChartsObjectKind::DataSource:
        return Localization::rsConnEdDataSource;
    case TChartsObjectKind::Chart:
        return Localization::rsChartsChart;
    case TChartsObjectKind::Dashboard:
        return Localization::rsChartsDashboard;
    case TChartsObjectKind::Parameter:
        return Localization::rsChartsParameter;
    case TChartsObjectKind::Unknown:
        break;
    }
    return object.ObjectTypeDisplayName;
}

namespace {

// Tells the kinds whose dates and used-by text are shown. Parameters and unknown objects get
// blanks there, whatever their fields hold.
bool isDesignObject(const TChartsListObject &o)
{
    return o.Kind == TChartsObjectKind::DataSource || o.Kind == TChartsObjectKind::Chart ||
           o.Kind == TChartsObjectKind::Dashboard;
}

// The value a column shows or sorts by, apart from the category and the
// current value, where the two differ.
QString commonText(const TChartsListObject &o, TChartsListViewColumn column)
{
    const bool ds = o.Kind == TChartsObjectKind::DataSource;
    const bool chart = o.Kind == TChartsObjectKind::Chart;
    const bool param = o.Kind == TChartsObjectKind::Parameter;
    switch (column) {
    case lcName:
        return o.Name;
    case lcChartType:
        return chart ? o.ChartTypeDisplayName : QString();
    case lcUsing:
        return isDesignObject(o) && !ds ? o.UsingText : QString();
    case lcUsedBy:
        return isDesignObject(o) ? o.UsedByText : QString();
    case lcCreatedDate:
        return isDesignObject(o) ? o.CreateTime : QString();
    case lcModifiedDate:
        return isDesignObject(o) ? o.ModifyTime : QString();
    case lcDataRefreshTime:
        return ds ? o.DataRefreshTime : QString();
    case lcScope:
        return param ? o.SupportLevelsDisplayName : QString();
    case lcDataType:
        return param ? o.DataTypeStr : QString();
    case lcAllowedValueType:
        return param ? o.AllowedValueTypeStr : QString();
    case lcRemarks:
        // Parameters show their remarks in this column, although GridItemTooltip leaves them out
        // for that kind.
        return o.Kind == TChartsObjectKind::Unknown ? QString() : o.Remarks;
    // The category and the current value are answered by both callers before they come here, so
    // what remains for this branch is lcNone, which has no text.
    default:
        return QString();
    }
}

} // namespace

QString ColumnCellText(const TChartsListObject &o, TChartsListViewColumn column)
{
    // A data source also names its mode here, as in "Data Source (Live)". An unknown object gets
    // an empty cell, although ColumnSortText still orders it by its type name.
    if (column == lcCategory) {
        if (o.Kind == TChartsObjectKind::DataSource)
            return Localization::rsConnEdDataSource + QStringLiteral(" (") +
                   (o.IsArchiveMode ? Localization::rsChartsArchive : Localization::rsChartsLive) + QStringLiteral(")");
        return o.Kind == TChartsObjectKind::Unknown ? QString() : CategoryText(o);
    }
    if (column == lcCurrentValue)
        return o.Kind == TChartsObjectKind::Parameter ? o.DisplayCurrentValue : QString();
    return commonText(o, column);
}

QString ColumnSortText(const TChartsListObject &o, TChartsListViewColumn column)
{
    // The sort text leaves the archive or live mode out, so data sources of both modes tie on this
    // column and are then ordered by name.
    if (column == lcCategory)
        return CategoryText(o);
    // The cell shows DisplayCurrentValue, but the order follows CurrentValue, so rows need not
    // look sorted by the text on screen.
    if (column == lcCurrentValue)
        return o.Kind == TChartsObjectKind::Parameter ? o.CurrentValue : QString();
    // Using: the text shows for charts and dashboards, but data sources sort
    // by theirs too.
    if (column == lcUsing && o.Kind == TChartsObjectKind::DataSource)
        return o.UsingText;
    return commonText(o, column);
}

int CompareListObjects(const TChartsListObject &a, const TChartsListObject &b, TChartsListViewColumn column,
                       TSortOrder order)
{
    // The result is below, at or above zero as a comes before, with or after b. For lcName it
    // stays 0 here, and the name comparison that otherwise breaks ties does the whole work.
    int result = 0;
    if (column == lcNone) {
        const int ra = KindRank(a.Kind);
        const int rb = KindRank(b.Kind);
        result = ra < rb ? -1 : ra > rb ? 1 : 0;
    } else if (column != lcName) {
        result = CompareVariantValues(QVariant(ColumnSortText(a, column)), QVariant(ColumnSortText(b, column)));
    }
    if (result == 0)
        result = CompareVariantValues(QVariant(a.Name), QVariant(b.Name));
    // Only descending turns the sign; sortOrderNone counts as ascending. Two charts with the same
    // date and the names A and B give -1 ascending and 1 descending, so their order flips as well.
    return order == sortOrderDescending ? -result : result;
}

// Reads the catalogue once and hands back a plain pair. The sort itself then needs no access to
// the catalogue, which is what allows it to run on a worker thread.
std::pair<TChartsListViewColumn, TSortOrder> EffectiveSort(TChartsListViewColumn column, TSortOrder order,
                                                           const TChartsLvMainColumnItems &columns)
{
    const TChartsLvMainColumnItem *item = columns.Find(column);
    if (!item || !item->Show)
        return {lcNone, sortOrderNone};
    return {column, order};
}

void SortListObjects(std::vector<std::unique_ptr<TChartsListObject>> &objects,
                     std::pair<TChartsListViewColumn, TSortOrder> sort)
{
    // Entries must not be null, since the comparison dereferences them. The sort moves the
    // pointers and not the objects, so addresses of objects stay good. It is not stable: objects
    // equal in key and name may change places.
    std::sort(objects.begin(), objects.end(), [sort](const auto &a, const auto &b) {
        return CompareListObjects(*a, *b, sort.first, sort.second) < 0;
    });
}

void SortListObjects(std::vector<std::unique_ptr<TChartsListObject>> &objects, TChartsListViewColumn column,
                     TSortOrder order, const TChartsLvMainColumnItems &columns)
{
    SortListObjects(objects, EffectiveSort(column, order, columns));
}

void NextColumnSort(TChartsListViewColumn clicked, TChartsListViewColumn &column, TSortOrder &order)
{
    // The clicked column can already be the current one and yet have no order, for instance after
    // a stored state was set; it then starts ascending like a new column.
    if (clicked != column || order == sortOrderNone) {
        column = clicked;
        order = sortOrderAscending;
        return;
    }
    order = NextSortOrder(order);
    // Without a column CompareListObjects uses the kind rank, so the third click on a header leads
    // back to the default order.
    if (order == sortOrderNone)
        column = lcNone;
}

namespace {

QString upperAsciiLetters(const QString &text)
{
    QString result = text;
    // Subtracting 32 turns b (98) into B (66). Letters outside a to z are left alone, so a search
    // for "é" does not find "É". The loop works on a copy, and the caller's text stays as it was.
    for (QChar &c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return result;
}

} // namespace

bool NameMatchesSearch(const QString &name, const QString &searchText)
{
    return upperAsciiLetters(name).contains(upperAsciiLetters(searchText), Qt::CaseSensitive);
}

QString DataRefreshTimeText(bool isUpdating, const QString &refreshErrorMsg, qint64 lastUpdateSeconds)
{
    // The tests are in order of precedence: a running update hides an earlier error, and an error
    // hides the time of the last refresh.
    if (isUpdating)
        return Localization::rsChartsUpdating + QStringLiteral("...");
    if (!refreshErrorMsg.isEmpty())
        return Localization::rsError;
    return FormatLastUpdateTime(lastUpdateSeconds);
}

QString GridItemTooltip(const TChartsListObject &o, const QString &caption)
{
    const QString lf = QStringLiteral("\n");
    QString text;
    // Adds one labelled line and drops it, label included, when the value is empty. The flag says
    // whether a line break follows.
    auto line = [&](const QString &label, const QString &value, bool feed) {
        if (value.isEmpty())
            return;
        text += label + QStringLiteral(": ") + value;
        if (feed)
            text += lf;
    };
    if (!caption.isEmpty())
        text += caption + lf;
    line(Localization::rsChartsCategory, CategoryText(o), true);
    if (o.Kind == TChartsObjectKind::Unknown)
        return text;
    if (o.Kind == TChartsObjectKind::Chart)
        line(Localization::rsChartsChartType, o.ChartTypeDisplayName, true);
    if (o.Kind == TChartsObjectKind::Parameter)
        line(Localization::rsChartsScope, o.SupportLevelsDisplayName, true);
    if (isDesignObject(o)) {
        line(Localization::rsStartCreatedDate, o.CreateTime, true);
        // No break follows the modified date, because the refresh time and the remarks below put
        // one in front of themselves. With neither present the tooltip ends without an empty line.
        line(Localization::rsStartModifiedDate, o.ModifyTime, false);
    }
    if (o.Kind == TChartsObjectKind::DataSource && !o.DataRefreshTime.isEmpty())
        text += lf + Localization::rsDataRefreshTime + QStringLiteral(": ") + o.DataRefreshTime;
    if (isDesignObject(o) && !o.Remarks.isEmpty()) {
        QString remarks = o.Remarks;
        // Brings mixed line ends to one form. The pairs go first: replacing single returns before
        // them would turn one "\r\n" into two breaks. "a\rb\r\nc" becomes "a\nb\nc" and then
        // "a\r\nb\r\nc".
        remarks.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        remarks.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        remarks.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        text += lf + Localization::rsConnEdRemarks + QStringLiteral(": ");
        // Remarks of several lines start on a line of their own, with four blanks before each
        // line; a single line stays beside its label.
        if (remarks.contains(QStringLiteral("\r\n")))
            text += lf + QStringLiteral("    ") + remarks.replace(QStringLiteral("\r\n"), QStringLiteral("\r\n    "));
        else
            text += remarks;
    }
    return text;
}

QString ObjectListStatusText(const std::vector<std::unique_ptr<TChartsListObject>> &objects,
                             const TObjectListFilter &filter, int selectedCount)
{
    // A selection replaces the counts by kind altogether, and the objects are then not counted.
    if (selectedCount > 0)
        return QString(selectedCount == 1 ? Localization::rsWOCNItemSelected : Localization::rsWOCNItemsSelected)
            .replace(QStringLiteral("%s"), QString::number(selectedCount));
    int counts[5] = {0, 0, 0, 0, 0}; // data sources, charts, dashboards, parameters, unknown
    for (const auto &o : objects) {
        switch (o->Kind) {
        case TChartsObjectKind::DataSource:
            ++counts[0];
            break;
        case TChartsObjectKind::Chart:
            ++counts[1];
            break;
        case TChartsObjectKind::Dashboard:
            ++counts[2];
            break;
        case TChartsObjectKind::Parameter:
            ++counts[3];
            break;
        case TChartsObjectKind::Unknown:
            ++counts[4];
            break;
        }
    }
    const QString *const singular[] = {&Localization::rsWOCNDataSource, &Localization::rsWOCNChart, &Localization::rsWOCNDashboard, &Localization::rsWOCNParameter, &Localization::rsWOCNUnknownItem};
    const QString *const plural[] = {&Localization::rsWOCNDataSources, &Localization::rsWOCNCharts, &Localization::rsWOCNDashboards, &Localization::rsWOCNParameters, &Localization::rsWOCNUnknownItems};
    // The template is copied before the replacement, since replace changes the string it is called
    // on and the localized text is shared. A count of 0 takes the plural form.
    auto part = [&](int i) {
        return QString(counts[i] == 1 ? *singular[i] : *plural[i]).replace(QStringLiteral("%s"), QString::number(counts[i]));
    };
    QStringList parts;
    // Under All a kind without objects is left out. With single buttons down their kinds are named
    // even at zero, so a filter on charts in a workspace without charts still reports the count 0.
    if (filter.All) {
        for (int i = 0; i < 5; ++i)
            if (counts[i] > 0)
                parts << part(i);
    } else {
        const bool down[] = {filter.DataSource, filter.Chart, filter.Dashboard, filter.Parameter};
        for (int i = 0; i < 4; ++i)
            if (down[i])
                parts << part(i);
    }
    return parts.join(QStringLiteral(", "));
}

qint32 ColumnWidthAt100(qint32 width, double scaleFactor)
{
    // A scale that rounds to 0 % or less leaves the width as it is and avoids a division by zero.
    // At scale 1.5 a width of 241 gives (24100 + 75) / 150 = 161. The product is formed in 64
    // bits, so a large width cannot overflow it.
    const qint64 percent = qint64(std::lround(scaleFactor * 100));
    if (percent <= 0)
        return width;
    // MulDiv rounds to the nearest integer.
    const qint64 numerator = qint64(width) * 100;
    return qint32((numerator + percent / 2) / percent);
}

QList<const TChartsListObject *> DashboardsOf(const std::vector<std::unique_ptr<TChartsListObject>> &objects,
                                              bool ANeedSort)
{
    // The list borrows the objects. It must be used up before the owner clears or refetches them,
    // as the pointers do not keep them alive.
    QList<const TChartsListObject *> list;
    for (const auto &object : objects)
        if (object->Kind == TChartsObjectKind::Dashboard)
            list << object.get();
    // Names compare character by character here, unlike the natural order of the object list:
    // "Board 10" comes before "Board 9". Dashboards equal in state and name keep their list order,
    // because the sort is stable.
    if (ANeedSort)
        std::stable_sort(list.begin(), list.end(), [](const TChartsListObject *a, const TChartsListObject *b) {
            if (a->CompatibleState != b->CompatibleState)
                return a->CompatibleState < b->CompatibleState;
            return a->Name.compare(b->Name, Qt::CaseSensitive) < 0;
        });
    return list;
}
