/*
 * Builds the popup menu for a chart's fields and the captions and hint text that go with it. The
 * constructor creates the named actions once, and Prepare then shows, marks and arranges them from
 * the facts about the selected field. ResetFieldEntries is the common ground: it runs at
 * construction, at the start of each Prepare and after the menu has closed, so the Prepare helpers
 * only have to switch things on. Aggregates and value operations are plain numbers that index the
 * tables and action lists directly, so those orders must match the core library's values.
 */
#include "ChartFieldMenu.h"

#include "ChartQuickFilters.h"
#include "KorInterface.h"
#include "Localization.h"

#include <QAction>
#include <QMenu>

using namespace libkorInterface;

namespace {

// The unit is held by pointer, so a caption takes the text that stands when it is asked for and
// not the one at program start. Menu actions copy their caption when they are made.
struct TAggregateRow {
    const char *ActionName;
    const QString *Unit; // the caption, or the unit of an extract form
};

// The row number is the aggregate value, so value 2 gives acAggregateSum. A row that is moved, or
// missing in the middle, shifts the names and captions of all that follow. A date unit and its
// extract form share one string and differ only by the suffix that ChartAggregateCaption adds.
const TAggregateRow AggregateRows[ChartAggregateCount] = {
    {"acAggregateNone", &Localization::rsNone},
    {"acAggregateNone2", &Localization::rsNone},
    {"acAggregateSum", &Localization::rsFMSum},
    {"acAggregateAverage", &Localization::rsFMAverage},
    {"acAggregateFirst", &Localization::rsFirst},
    {"acAggregateLast", &Localization::rsLast},
    {"acAggregateCount", &Localization::rsFMCount},
    {"acAggregateCountDistinct", &Localization::rsFMCountDistinct},
    {"acAggregateMin", &Localization::rsFMMin},
    {"acAggregateMax", &Localization::rsFMMax},
    {"acAggregateMedian", &Localization::rsFMMedian},
    {"acAggregateYear", &Localization::rsFMYear},
    {"acAggregateQuarter", &Localization::rsFMQuarter},
    {"acAggregateMonth", &Localization::rsFMMonth},
    {"acAggregateWeek", &Localization::rsFMWeek},
    {"acAggregateDay", &Localization::rsFMDay},
    {"acAggregateHour", &Localization::rsFMHour},
    {"acAggregateMinute", &Localization::rsFMMinute},
    {"acAggregateSecond", &Localization::rsSecondUnit},
    {"acAggregateExtractYear", &Localization::rsFMYear},
    {"acAggregateExtractQuarter", &Localization::rsFMQuarter},
    {"acAggregateExtractMonth", &Localization::rsFMMonth},
    {"acAggregateExtractWeek", &Localization::rsFMWeek},
    {"acAggregateExtractDaysOfTheWeek", &Localization::rsFMDaysOfTheWeek},
    {"acAggregateExtractDay", &Localization::rsFMDay},
    {"acAggregateExtractHour", &Localization::rsFMHour},
    {"acAggregateExtractMinute", &Localization::rsFMMinute},
    {"acAggregateExtractSecond", &Localization::rsSecondUnit},
};

// Every value from here to the end of the table is treated as an extract form, so a new aggregate
// of another sort has to go before it.
constexpr quint32 FirstExtract = ChartsAggregateTypeExtractYear;

// There is no range check: the value must be below ChartAggregateCount, which
// ChartAggregateCaption tests first.
QString unitOf(quint32 value)
{
    return *AggregateRows[value].Unit;
}

// Indexed by the operation's value, 0 to 2. The constructor's loop runs to the same count.
const char *const ValueOperationActions[] = {"acValueOperationNone", "acValueOperationSubtract",
                                             "acValueOperationCumulative"};

// Files are labelled as tables. An unknown type gives empty text, which ChartFieldHint takes as
// the sign that there is no dataset to name.
QString datasetLabel(qint32 datasetType)
{
    switch (datasetType) {
    case ChartsDataSourceDatasetTypeTable:
    case ChartsDataSourceDatasetTypeFile:
        return Localization::rsTable;
    case ChartsDataSourceDatasetTypeView:
        return Localization::rsView;
    case ChartsDataSourceDatasetTypeMView:
        return Localization::rsMaterializedView;
    case ChartsDataSourceDatasetTypeQuery:
        return Localization::rsQuery;
    case ChartsDataSourceDatasetTypeAggregationPipeline:
        return Localization::rsAggregationPipeline;
    default:
        return QString();
    }
}

} // namespace

// The result is null for a value outside the table, so callers have to test it.
const char *ChartAggregateActionName(quint32 value)
{
    return value < quint32(ChartAggregateCount) ? AggregateRows[value].ActionName : nullptr;
}

// The row of acAggregateMonth gives the bare month unit, while acAggregateExtractMonth gives the
// same unit followed by the extract word in parentheses. A value outside the table gives empty
// text.
QString ChartAggregateCaption(quint32 value)
{
    if (value >= quint32(ChartAggregateCount))
        return QString();
    if (value >= FirstExtract)
        return unitOf(value) + QStringLiteral(" (") + Localization::rsFMExtract + QStringLiteral(")");
    return unitOf(value);
}

// The hint differs from the menu where the menu's caption would not do: no aggregate is written as
// two dashes, and a distinct count has a wording of its own.
QString ChartAggregateHintText(quint32 value)
{
    switch (value) {
    case ChartsAggregateTypeNone:
        return QStringLiteral("--");
    case ChartsAggregateTypeNone2:
        return Localization::rsNone;
    case ChartsAggregateTypeCountDistinct:
        return Localization::rsFMCountDistinct2;
    default:
        return ChartAggregateCaption(value);
    }
}

// A value with no caption here gives empty text, which is also how the menu shows such an
// operation.
QString ChartValueOperationCaption(quint32 value)
{
    switch (value) {
    case ChartsValueOperationNone:
        return Localization::rsNone;
    case ChartsValueOperationSubtract:
        return Localization::rsFMSubtract;
    case ChartsValueOperationCumulative:
        return Localization::rsFMCumulative;
    default:
        return QString();
    }
}

QString ChartFieldHint(const TChartFieldHintFacts &facts)
{
    const QString lineBreak = QStringLiteral("\r\n");
    // Two breaks in a row leave an empty line between the full name and the details.
    QString hint = facts.FullName + lineBreak + lineBreak;
    const QString label = datasetLabel(facts.DatasetType);
    // Without a known dataset type the table name is left out even when the facts carry one.
    if (label.isEmpty())
        hint += Localization::rsTable + QStringLiteral(": --");
    else
        hint += label + QStringLiteral(": ") + facts.TableName;
    hint += lineBreak + Localization::rsField + QStringLiteral(": ") + facts.FieldName;
    hint += lineBreak + Localization::rsAggregate + QStringLiteral(": ") + ChartAggregateHintText(facts.AggregateType);
    hint += lineBreak + Localization::rsAlias + QStringLiteral(": ") +
            (facts.DisplayName.isEmpty() ? QStringLiteral("--") : facts.DisplayName);
    // At most one closing note is added, and the error comes first: a field that is both invalid
    // and not in use shows only the error.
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

    // The position in FAggregateActions is the aggregate value, which the Prepare helpers rely on.
    // The actions are only created here; PrepareAggregates puts the ones that apply into the
    // submenu.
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
    makeAction("acActAsGroup", Localization::rsFMActAsGroup)->setCheckable(true);

    miAggregate = makeSubmenu("miAggregate", Localization::rsAggregate);
    miRange = makeSubmenu("miRange", Localization::rsFMRange);
    // The three range entries stay in their submenu for good and are only shown or hidden, unlike
    // the aggregates and value operations, whose submenus are refilled each time.
    miRange->addAction(makeAction("acAddRange", Localization::rsFMAddRange));
    miRange->addAction(makeAction("acEditRange", Localization::rsFMEditRange));
    miRange->addAction(makeAction("acRemoveRange", Localization::rsFMRemoveRange));
    miValueOperation = makeSubmenu("miValueOperation", Localization::rsFMValueOperation);
    miSeparator = FPopupMenuField->addSeparator();

    miDisplayFilter = makeSubmenu("miDisplayFilter", Localization::rsFMDisplayFilter);
    const QString more = QStringLiteral("...");
    miDisplayFilter->addAction(makeAction("acFilterEqual", Localization::rsFMEquals + more));
    miDisplayFilter->addAction(makeAction("acFilterNotEqual", Localization::rsFMDoesNotEqual + more));
    miDisplayFilter->addAction(makeAction("acFilterLike", Localization::rsFMContains + more));
    miDisplayFilter->addAction(makeAction("acFilterUnlike", Localization::rsFMDoesNotContain + more));
    miDisplayFilter->addAction(
        makeAction("acFilterGreaterOrEqual", Localization::rsFMGreaterThanOrEqualTo + more));
    miDisplayFilter->addAction(makeAction("acFilterLessOrEqual", Localization::rsFMLessThanOrEqualTo + more));
    miDisplayFilter->addSeparator();
    miDisplayFilter->addAction(makeAction("acToggleDisplayFilter", Localization::rsFMShowFilterPane));
    miDisplayFilter->addSeparator();
    // The caption stays empty until PrepareDisplayFilter writes the field's name into it.
    miDisplayFilter->addAction(makeAction("acFilterRemove", QString()));
    miDisplayFilter->addAction(makeAction("acFilterRemoveAll", Localization::rsFMRemoveAll));

    miSort = makeSubmenu("miSort", Localization::rsFMSort);
    // FSortActions takes the order of QuickSortEntries, and PrepareSortEntries later pairs the two
    // by index. Both have to keep the same order and length.
    for (const TQuickSortEntry &entry : QuickSortEntries()) {
        QAction *action = makeAction(entry.ActionName, entry.Caption());
        FSortActions << action;
        miSort->addAction(action);
    }
    // The separators are kept as members because PrepareSortEntries takes them out and puts them
    // back behind the sort entries.
    miSortSeparator = miSort->addSeparator();
    acToggleSort = makeAction("acToggleSort", Localization::rsFMShowSortPane);
    miSort->addAction(acToggleSort);
    miSortSeparator2 = miSort->addSeparator();
    miSort->addAction(makeAction("acSortRemoveAll", Localization::rsFMRemoveAllSorts));

    miSeparator2 = FPopupMenuField->addSeparator();
    FPopupMenuField->addAction(makeAction("acRename", Localization::rsSetAlias));
    FPopupMenuField->addAction(makeAction("acDelete", Localization::rsDelete));
    // The entries act on the pills the menu opens on: none until it is
    // prepared for them, and none once it has closed.
    ResetFieldEntries();
    // Both the connection and the queued call are bound to this object, so neither runs once it
    // has been destroyed.
    connect(FPopupMenuField, &QMenu::aboutToHide, this, [this] {
        // Queued: the chosen entry runs first, after the menu hides.
        QMetaObject::invokeMethod(this, [this] { ResetFieldEntries(); }, Qt::QueuedConnection);
    });
}

TChartFieldMenu::~TChartFieldMenu() = default;

QAction *TChartFieldMenu::makeAction(const char *name, const QString &caption)
{
    // The action belongs to this object and not to a menu. That lets Action find it by name, and
    // it lets the action survive when a submenu is cleared.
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

// An unknown name gives null. The methods here use the result without a test, so a name they ask
// for must be one the constructor has created.
QAction *TChartFieldMenu::Action(const QString &name) const { return findChild<QAction *>(name); }

// QList::value gives null for a value past the end, so a number without an action can be looked up
// safely as long as the result is tested. The same goes for ValueOperationAction.
QAction *TChartFieldMenu::AggregateAction(quint32 value) const { return FAggregateActions.value(qsizetype(value)); }

QAction *TChartFieldMenu::ValueOperationAction(quint32 value) const
{
    return FValueOperationActions.value(qsizetype(value));
}

QMenu *TChartFieldMenu::Submenu(const QString &name) const { return FPopupMenuField->findChild<QMenu *>(name); }

// Neither Prepare nor ResetFieldEntries touches this state, so it holds from one opening of the
// menu to the next until it is set again.
void TChartFieldMenu::SetSortToggleEnabled(bool enabled) { acToggleSort->setEnabled(enabled); }

// Has to run before each opening, because the closing menu switches its entries off. With nothing
// selected all stays off, with three fields only deleting is possible, and with exactly one the
// entries for that field are worked out.
void TChartFieldMenu::Prepare(const TChartFieldMenuFacts &facts)
{
    ResetFieldEntries();
    Action(QStringLiteral("acDelete"))->setEnabled(facts.SelectedCount > 0);
    if (facts.SelectedCount != 1)
        return;
    PrepareAggregates(facts);
    PrepareDisplayFilter(facts);
    PrepareSortEntries(facts);
    Action(QStringLiteral("acRename"))->setEnabled(true);
    miSeparator2->setVisible(true);
    PrepareRangeEntries(facts);
    PrepareValueOperations(facts);
}

// Everything that depends on the field starts hidden or off.
void TChartFieldMenu::ResetFieldEntries()
{
    QAction *acActAsGroup = Action(QStringLiteral("acActAsGroup"));
    QAction *acRename = Action(QStringLiteral("acRename"));
    QAction *acAddRange = Action(QStringLiteral("acAddRange"));
    QAction *acEditRange = Action(QStringLiteral("acEditRange"));
    QAction *acRemoveRange = Action(QStringLiteral("acRemoveRange"));
    // Old marks have to go, since no action group here makes the aggregates exclusive: the mark of
    // the last field would stand beside that of the next.
    for (QAction *action : std::as_const(FAggregateActions)) {
        action->setVisible(false);
        action->setChecked(false);
        action->setEnabled(false);
    }
    // Aggregate is greyed out and not hidden, so its place in the menu stays when a field offers
    // none. The other submenus disappear instead.
    miAggregate->menuAction()->setEnabled(false);
    // QMenu::clear deletes the actions that the submenu owns, here the separators from the last
    // time. The aggregate actions belong to this object and are only taken out.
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
    // The entries stay inside the sort submenu but hidden; PrepareSortEntries makes visible those
    // that fit the field.
    for (QAction *action : std::as_const(FSortActions))
        action->setVisible(false);
    Action(QStringLiteral("acDelete"))->setEnabled(false);
}

// Aggregate: the bucket and extract forms of a date follow the others
// below a separator, each group in the core library's order.
void TChartFieldMenu::PrepareAggregates(const TChartFieldMenuFacts &facts)
{
    QAction *acActAsGroup = Action(QStringLiteral("acActAsGroup"));
    // Set before the isVisible test below, which reads this answer back.
    acActAsGroup->setVisible(facts.SupportsActAsGroup);
    if (!facts.AvailableAggregates.isEmpty()) {
        miAggregate->menuAction()->setEnabled(true);
        for (quint32 value = 0; value < quint32(ChartAggregateCount); ++value) {
            QAction *action = FAggregateActions[value];
            // Entries that are not available are hidden as well as left out of the submenu, so the
            // visible flag alone tells what the field supports.
            action->setVisible(facts.AvailableAggregates.contains(value));
            action->setEnabled(true);
        }
        // The aggregate in use is marked and disabled, so it cannot be chosen a second time. A
        // value outside the table gives null and marks nothing.
        if (QAction *current = AggregateAction(facts.AggregateType)) {
            current->setChecked(true);
            current->setEnabled(false);
        }
        if (acActAsGroup->isVisible()) {
            acActAsGroup->setChecked(facts.ActedAsGroup);
            // The same rule as for the aggregates: once the field acts as a group, the entry shows
            // the mark and cannot be chosen again.
            acActAsGroup->setEnabled(!facts.ActedAsGroup);
            miAggregate->addAction(acActAsGroup);
            miAggregate->addSeparator();
        }
        // Only extract forms are set aside; the date units before FirstExtract stay in the first
        // group. An offer of extract year, sum, month becomes sum, month, separator, extract year.
        // Values past the table have no action and are skipped.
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
}

// Display filter: containment for plain texts, comparisons otherwise.
void TChartFieldMenu::PrepareDisplayFilter(const TChartFieldMenuFacts &facts)
{
    miDisplayFilter->menuAction()->setVisible(true);
    const bool textField = facts.FieldType == ChartsFieldTypeString || facts.FieldType == ChartsFieldTypeStringBlob;
    // First and last return one of the field's own texts, so containment still makes sense. A
    // string field with a count is compared as greater or less instead. Equal and not equal are
    // offered in both cases.
    const bool plainValue = facts.AggregateType == ChartsAggregateTypeNone ||
                            facts.AggregateType == ChartsAggregateTypeFirst ||
                            facts.AggregateType == ChartsAggregateTypeLast;
    const bool likeAllowed = textField && plainValue;
    Action(QStringLiteral("acFilterLike"))->setVisible(likeAllowed);
    Action(QStringLiteral("acFilterUnlike"))->setVisible(likeAllowed);
    Action(QStringLiteral("acFilterGreaterOrEqual"))->setVisible(!likeAllowed);
    Action(QStringLiteral("acFilterLessOrEqual"))->setVisible(!likeAllowed);
    // QString::replace changes its text in place, so it works on a copy and the shared localized
    // string keeps its placeholder for the next field.
    Action(QStringLiteral("acFilterRemove"))
        ->setText(QString(Localization::rsRemoveFiltersForS).replace(QStringLiteral("%s"), facts.FullName));
}

// Sort: the pairs of the supported categories, in their order, first.
void TChartFieldMenu::PrepareSortEntries(const TChartFieldMenuFacts &facts)
{
    miSort->menuAction()->setVisible(!facts.SortCategories.isEmpty());
    const QList<QAction *> tail = {miSortSeparator, acToggleSort, miSortSeparator2,
                                   Action(QStringLiteral("acSortRemoveAll"))};
    QList<QAction *> shown;
    // Categories set the outer order and the quick sort table the order within each. The contains
    // test keeps an entry single when a category is listed twice.
    for (const quint32 category : facts.SortCategories) {
        for (int i = 0; i < FSortActions.size(); ++i)
            if (QuickSortEntries()[i].Category == category && !shown.contains(FSortActions[i]))
                shown << FSortActions[i];
    }
    // removeAction takes an action out without deleting it. Clearing the submenu would delete the
    // two separators, which it owns and which the tail still needs.
    for (QAction *action : miSort->actions())
        miSort->removeAction(action);
    for (QAction *action : std::as_const(shown)) {
        action->setVisible(true);
        miSort->addAction(action);
    }
    // The entries that do not fit go back in as well, still hidden from the reset.
    for (QAction *action : std::as_const(FSortActions))
        if (!shown.contains(action))
            miSort->addAction(action);
    miSort->addActions(tail);
}

void TChartFieldMenu::PrepareRangeEntries(const TChartFieldMenuFacts &facts)
{
    QAction *acAddRange = Action(QStringLiteral("acAddRange"));
    QAction *acEditRange = Action(QStringLiteral("acEditRange"));
    QAction *acRemoveRange = Action(QStringLiteral("acRemoveRange"));
    miRange->menuAction()->setVisible(facts.SupportsRange);
    if (facts.SupportsRange) {
        // Both facts are needed for a range to count. A field with range details whose range is
        // switched off is offered Add, and one with both gets Edit and Remove; the two sets are
        // not shown together.
        const bool hasRange = facts.IsFieldRangeEnabled && facts.HasRangeInfo;
        acEditRange->setVisible(hasRange);
        acRemoveRange->setVisible(hasRange);
        acAddRange->setVisible(!hasRange);
    }
}

void TChartFieldMenu::PrepareValueOperations(const TChartFieldMenuFacts &facts)
{
    if (!facts.ValueOperations.isEmpty()) {
        miValueOperation->menuAction()->setVisible(true);
        // Enabling all of them first lets the operation in use be the only one that is switched
        // off below.
        for (quint32 value = 0; value < quint32(FValueOperationActions.size()); ++value) {
            QAction *action = FValueOperationActions[value];
            action->setEnabled(true);
            action->setVisible(facts.ValueOperations.contains(value));
        }
        // An operation without an action, such as value 3, gives null here and leaves every entry
        // without a mark.
        if (QAction *current = ValueOperationAction(facts.ValueOperation)) {
            current->setChecked(true);
            current->setEnabled(false);
        }
        // The entries follow the order of the facts, not that of the table. The empty entry made
        // for a missing action belongs to the submenu, so the next reset deletes it through
        // clear().
        for (const quint32 value : facts.ValueOperations) {
            if (QAction *action = ValueOperationAction(value))
                miValueOperation->addAction(action);
            else
                // Subtract-and-cumulative has no action: an empty entry.
                miValueOperation->addAction(QString())->setEnabled(false);
        }
    }
}

// Gives the menu as text, the way it would appear on screen. A submenu ends in ">", and the
// aggregate in use reads as its caption followed by "(disabled)(checked)", in that order.
QStringList TChartFieldMenu::VisibleEntries(const QMenu *menu)
{
    QStringList entries;
    bool pendingSeparator = false;
    for (QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator()) {
            // A separator is only noted here and written once a visible entry follows, so leading,
            // trailing and doubled ones vanish. Separator, A, separator, separator, B, separator
            // gives A, -, B.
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
