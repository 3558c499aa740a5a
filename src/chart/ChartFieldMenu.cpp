#include "ChartFieldMenu.h"

#include "ChartQuickFilters.h"
#include "KorInterface.h"
#include "Localization.h"

#include <QAction>
#include <QMenu>

using namespace libkorInterface;

namespace {

struct TAggregateRow {
    const char *ActionName;
    const char *Unit; // the caption, or the unit of an extract form
};

constexpr TAggregateRow AggregateRows[ChartAggregateCount] = {
    {"acAggregateNone", "None"},
    {"acAggregateNone2", "None"},
    {"acAggregateSum", "Sum"},
    {"acAggregateAverage", "Average"},
    {"acAggregateFirst", "First"},
    {"acAggregateLast", "Last"},
    {"acAggregateCount", "Count"},
    {"acAggregateCountDistinct", "Count (Distinct)"},
    {"acAggregateMin", "Min"},
    {"acAggregateMax", "Max"},
    {"acAggregateMedian", "Median"},
    {"acAggregateYear", "Year"},
    {"acAggregateQuarter", "Quarter"},
    {"acAggregateMonth", "Month"},
    {"acAggregateWeek", "Week"},
    {"acAggregateDay", "Day"},
    {"acAggregateHour", "Hour"},
    {"acAggregateMinute", "Minute"},
    {"acAggregateSecond", nullptr},
    {"acAggregateExtractYear", "Year"},
    {"acAggregateExtractQuarter", "Quarter"},
    {"acAggregateExtractMonth", "Month"},
    {"acAggregateExtractWeek", "Week"},
    {"acAggregateExtractDaysOfTheWeek", "Days of the Week"},
    {"acAggregateExtractDay", "Day"},
    {"acAggregateExtractHour", "Hour"},
    {"acAggregateExtractMinute", "Minute"},
    {"acAggregateExtractSecond", nullptr},
};

constexpr quint32 FirstExtract = ChartsAggregateTypeExtractYear;

QString unitOf(quint32 value)
{
    const char *unit = AggregateRows[value].Unit;
    return unit ? QString::fromLatin1(unit) : Localization::rsSecondUnit;
}

const char *const ValueOperationActions[] = {"acValueOperationNone", "acValueOperationSubtract",
                                             "acValueOperationCumulative"};

QString datasetLabel(qint32 datasetType)
{
    switch (datasetType) {
    case ChartsDataSourceDatasetTypeTable:
    case ChartsDataSourceDatasetTypeFile:
        return QStringLiteral("Table");
    case ChartsDataSourceDatasetTypeView:
        return QStringLiteral("View");
    case ChartsDataSourceDatasetTypeMView:
        return QStringLiteral("Materialized View");
    case ChartsDataSourceDatasetTypeQuery:
        return QStringLiteral("Query");
    case ChartsDataSourceDatasetTypeAggregationPipeline:
        return QStringLiteral("Aggregation Pipeline");
    default:
        return QString();
    }
}

} // namespace

const char *ChartAggregateActionName(quint32 value)
{
    return value < quint32(ChartAggregateCount) ? AggregateRows[value].ActionName : nullptr;
}

QString ChartAggregateCaption(quint32 value)
{
    if (value >= quint32(ChartAggregateCount))
        return QString();
    if (value >= FirstExtract)
        return unitOf(value) + QStringLiteral(" (") + QStringLiteral("Extract") + QStringLiteral(")");
    return unitOf(value);
}

QString ChartAggregateHintText(quint32 value)
{
    switch (value) {
    case ChartsAggregateTypeNone:
        return QStringLiteral("--");
    case ChartsAggregateTypeNone2:
        return QStringLiteral("None");
    case ChartsAggregateTypeCountDistinct:
        return QStringLiteral("Count Distinct");
    default:
        return ChartAggregateCaption(value);
    }
}

QString ChartValueOperationCaption(quint32 value)
{
    switch (value) {
    case ChartsValueOperationNone:
        return QStringLiteral("None");
    case ChartsValueOperationSubtract:
        return QStringLiteral("Subtract");
    case ChartsValueOperationCumulative:
        return QStringLiteral("Cumulative");
    default:
        return QString();
    }
}

QString ChartFieldHint(const TChartFieldHintFacts &facts)
{
    const QString lineBreak = QStringLiteral("\r\n");
    QString hint = facts.FullName + lineBreak + lineBreak;
    const QString label = datasetLabel(facts.DatasetType);
    if (label.isEmpty())
        hint += QStringLiteral("Table") + QStringLiteral(": --");
    else
        hint += label + QStringLiteral(": ") + facts.TableName;
    hint += lineBreak + QStringLiteral("Field") + QStringLiteral(": ") + facts.FieldName;
    hint += lineBreak + QStringLiteral("Aggregate") + QStringLiteral(": ") + ChartAggregateHintText(facts.AggregateType);
    hint += lineBreak + QStringLiteral("Alias") + QStringLiteral(": ") +
            (facts.DisplayName.isEmpty() ? QStringLiteral("--") : facts.DisplayName);
    if (!facts.Valid)
        hint += lineBreak + lineBreak + facts.ErrorText;
    else if (!facts.NotInUseMessage.isEmpty())
        hint += lineBreak + lineBreak + facts.NotInUseMessage;
    return hint;
}

// ---- the menu ----------------------------------------------------------------

TChartFieldMenu::TChartFieldMenu(QWidget *parent) : QObject(parent)
{
    FPopupMenuField = new QMenu(parent);
    FPopupMenuField->setObjectName(QStringLiteral("PopupMenuField"));

    for (quint32 value = 0; value < quint32(ChartAggregateCount); ++value) {
        QAction *action = makeAction(AggregateRows[value].ActionName, ChartAggregateCaption(value));
        action->setCheckable(true);
        FAggregateActions << action;
    }
    for (quint32 value = 0; value < 3; ++value) {
        QAction *action = makeAction(ValueOperationActions[value], ChartValueOperationCaption(value));
        action->setCheckable(true);
        FValueOperationActions << action;
    }
    makeAction("acActAsGroup", QStringLiteral("Act as Group"))->setCheckable(true);

    miAggregate = makeSubmenu("miAggregate", QStringLiteral("Aggregate"));
    miRange = makeSubmenu("miRange", QStringLiteral("Range"));
    miRange->addAction(makeAction("acAddRange", QStringLiteral("Add Range")));
    miRange->addAction(makeAction("acEditRange", QStringLiteral("Edit Range")));
    miRange->addAction(makeAction("acRemoveRange", QStringLiteral("Remove Range")));
    miValueOperation = makeSubmenu("miValueOperation", QStringLiteral("Value Operation"));
    miSeparator = FPopupMenuField->addSeparator();

    miDisplayFilter = makeSubmenu("miDisplayFilter", QStringLiteral("Display Filter"));
    const QString more = QStringLiteral("...");
    miDisplayFilter->addAction(makeAction("acFilterEqual", QStringLiteral("Equals") + more));
    miDisplayFilter->addAction(makeAction("acFilterNotEqual", QStringLiteral("Does Not Equal") + more));
    miDisplayFilter->addAction(makeAction("acFilterLike", QStringLiteral("Contains") + more));
    miDisplayFilter->addAction(makeAction("acFilterUnlike", QStringLiteral("Does Not Contain") + more));
    miDisplayFilter->addAction(
        makeAction("acFilterGreaterOrEqual", QStringLiteral("Greater Than or Equal To") + more));
    miDisplayFilter->addAction(makeAction("acFilterLessOrEqual", QStringLiteral("Less Than or Equal To") + more));
    miDisplayFilter->addSeparator();
    miDisplayFilter->addAction(makeAction("acToggleDisplayFilter", QStringLiteral("Show Filter Pane")));
    miDisplayFilter->addSeparator();
    miDisplayFilter->addAction(makeAction("acFilterRemove", QString()));
    miDisplayFilter->addAction(makeAction("acFilterRemoveAll", QStringLiteral("Remove All")));

    miSort = makeSubmenu("miSort", QStringLiteral("Sort"));
    for (const TQuickSortEntry &entry : QuickSortEntries()) {
        QAction *action = makeAction(entry.ActionName, entry.Caption());
        FSortActions << action;
        miSort->addAction(action);
    }
    miSortSeparator = miSort->addSeparator();
    acToggleSort = makeAction("acToggleSort", QStringLiteral("Show Sort Pane"));
    miSort->addAction(acToggleSort);
    miSortSeparator2 = miSort->addSeparator();
    miSort->addAction(makeAction("acSortRemoveAll", QStringLiteral("Remove All Sorts")));

    miSeparator2 = FPopupMenuField->addSeparator();
    FPopupMenuField->addAction(makeAction("acRename", QStringLiteral("Set Alias")));
    FPopupMenuField->addAction(makeAction("acDelete", QStringLiteral("Delete")));
}

TChartFieldMenu::~TChartFieldMenu() = default;

QAction *TChartFieldMenu::makeAction(const char *name, const QString &caption)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QMenu *TChartFieldMenu::makeSubmenu(const char *name, const QString &caption)
{
    QMenu *menu = FPopupMenuField->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction *TChartFieldMenu::Action(const QString &name) const { return findChild<QAction *>(name); }

QAction *TChartFieldMenu::AggregateAction(quint32 value) const { return FAggregateActions.value(qsizetype(value)); }

QAction *TChartFieldMenu::ValueOperationAction(quint32 value) const
{
    return FValueOperationActions.value(qsizetype(value));
}

QMenu *TChartFieldMenu::Submenu(const QString &name) const { return FPopupMenuField->findChild<QMenu *>(name); }

void TChartFieldMenu::SetSortToggleEnabled(bool enabled) { acToggleSort->setEnabled(enabled); }

void TChartFieldMenu::Prepare(const TChartFieldMenuFacts &facts)
{
    QAction *acActAsGroup = Action(QStringLiteral("acActAsGroup"));
    QAction *acRename = Action(QStringLiteral("acRename"));
    QAction *acAddRange = Action(QStringLiteral("acAddRange"));
    QAction *acEditRange = Action(QStringLiteral("acEditRange"));
    QAction *acRemoveRange = Action(QStringLiteral("acRemoveRange"));

    // Everything that depends on the field starts hidden or off.
    for (QAction *action : std::as_const(FAggregateActions)) {
        action->setVisible(false);
        action->setChecked(false);
        action->setEnabled(false);
    }
    miAggregate->menuAction()->setEnabled(false);
    miAggregate->clear();
    acActAsGroup->setVisible(false);
    acActAsGroup->setEnabled(false);
    miDisplayFilter->menuAction()->setVisible(false);
    miSort->menuAction()->setVisible(false);
    miSeparator2->setVisible(false);
    acRename->setEnabled(false);
    miRange->menuAction()->setVisible(false);
    for (QAction *action : {acAddRange, acEditRange, acRemoveRange})
        action->setVisible(false);
    for (QAction *action : std::as_const(FValueOperationActions)) {
        action->setVisible(false);
        action->setChecked(false);
        action->setEnabled(false);
    }
    miValueOperation->menuAction()->setVisible(false);
    miValueOperation->clear();
    for (QAction *action : std::as_const(FSortActions))
        action->setVisible(false);

    if (facts.SelectedCount != 1)
        return;

    // Aggregate: the bucket and extract forms of a date follow the others
    // below a separator, each group in the core library's order.
    acActAsGroup->setVisible(facts.SupportsActAsGroup);
    if (!facts.AvailableAggregates.isEmpty()) {
        miAggregate->menuAction()->setEnabled(true);
        for (quint32 value = 0; value < quint32(ChartAggregateCount); ++value) {
            QAction *action = FAggregateActions[value];
            action->setVisible(facts.AvailableAggregates.contains(value));
            action->setEnabled(true);
        }
        if (QAction *current = AggregateAction(facts.AggregateType)) {
            current->setChecked(true);
            current->setEnabled(false);
        }
        if (acActAsGroup->isVisible()) {
            acActAsGroup->setChecked(facts.ActedAsGroup);
            acActAsGroup->setEnabled(!facts.ActedAsGroup);
            miAggregate->addAction(acActAsGroup);
            miAggregate->addSeparator();
        }
        QList<quint32> setAside;
        for (const quint32 value : facts.AvailableAggregates) {
            if (value < FirstExtract)
                miAggregate->addAction(FAggregateActions[value]);
            else if (value < quint32(ChartAggregateCount))
                setAside << value;
        }
        if (!setAside.isEmpty()) {
            miAggregate->addSeparator();
            for (const quint32 value : std::as_const(setAside))
                miAggregate->addAction(FAggregateActions[value]);
        }
    }

    // Display filter: containment for plain texts, comparisons otherwise.
    miDisplayFilter->menuAction()->setVisible(true);
    const bool textField = facts.FieldType == ChartsFieldTypeString || facts.FieldType == ChartsFieldTypeStringBlob;
    const bool plainValue = facts.AggregateType == ChartsAggregateTypeNone ||
                            facts.AggregateType == ChartsAggregateTypeFirst ||
                            facts.AggregateType == ChartsAggregateTypeLast;
    const bool likeAllowed = textField && plainValue;
    Action(QStringLiteral("acFilterLike"))->setVisible(likeAllowed);
    Action(QStringLiteral("acFilterUnlike"))->setVisible(likeAllowed);
    Action(QStringLiteral("acFilterGreaterOrEqual"))->setVisible(!likeAllowed);
    Action(QStringLiteral("acFilterLessOrEqual"))->setVisible(!likeAllowed);
    Action(QStringLiteral("acFilterRemove"))
        ->setText(QString(Localization::rsRemoveFiltersForS).replace(QStringLiteral("%s"), facts.FullName));

    // Sort: the pairs of the supported categories, in their order, first.
    miSort->menuAction()->setVisible(!facts.SortCategories.isEmpty());
    const QList<QAction *> tail = {miSortSeparator, acToggleSort, miSortSeparator2,
                                   Action(QStringLiteral("acSortRemoveAll"))};
    QList<QAction *> shown;
    for (const quint32 category : facts.SortCategories) {
        for (int i = 0; i < FSortActions.size(); ++i)
            if (QuickSortEntries()[i].Category == category && !shown.contains(FSortActions[i]))
                shown << FSortActions[i];
    }
    for (QAction *action : miSort->actions())
        miSort->removeAction(action);
    for (QAction *action : std::as_const(shown)) {
        action->setVisible(true);
        miSort->addAction(action);
    }
    for (QAction *action : std::as_const(FSortActions))
        if (!shown.contains(action))
            miSort->addAction(action);
    miSort->addActions(tail);

    acRename->setEnabled(true);
    miSeparator2->setVisible(true);

    miRange->menuAction()->setVisible(facts.SupportsRange);
    if (facts.SupportsRange) {
        const bool hasRange = facts.IsFieldRangeEnabled && facts.HasRangeInfo;
        acEditRange->setVisible(hasRange);
        acRemoveRange->setVisible(hasRange);
        acAddRange->setVisible(!hasRange);
    }

    if (!facts.ValueOperations.isEmpty()) {
        miValueOperation->menuAction()->setVisible(true);
        for (quint32 value = 0; value < quint32(FValueOperationActions.size()); ++value) {
            QAction *action = FValueOperationActions[value];
            action->setEnabled(true);
            action->setVisible(facts.ValueOperations.contains(value));
        }
        if (QAction *current = ValueOperationAction(facts.ValueOperation)) {
            current->setChecked(true);
            current->setEnabled(false);
        }
        for (const quint32 value : facts.ValueOperations) {
            if (QAction *action = ValueOperationAction(value))
                miValueOperation->addAction(action);
            else
                // Subtract-and-cumulative has no action: an empty entry.
                miValueOperation->addAction(QString())->setEnabled(false);
        }
    }
}

QStringList TChartFieldMenu::VisibleEntries(const QMenu *menu)
{
    QStringList entries;
    bool pendingSeparator = false;
    for (QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator()) {
            pendingSeparator = !entries.isEmpty();
            continue;
        }
        if (pendingSeparator)
            entries << QStringLiteral("-");
        pendingSeparator = false;
        QString text = action->text();
        if (action->menu())
            text += QStringLiteral(">");
        if (!action->isEnabled())
            text += QStringLiteral("(disabled)");
        if (action->isChecked())
            text += QStringLiteral("(checked)");
        entries << text;
    }
    return entries;
}
