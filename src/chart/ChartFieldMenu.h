// The field menu of a pill in the chart designer's wells: aggregate, range,
// value operation, display filter, sort, alias and delete, and the texts a
// pill's hint is made of.
//
// The menu holds its actions by the names the window's handlers use
// (acAggregateSum, acFilterEqual, ...). Before it opens, Prepare lays it out
// from what the core library says of the one selected field; with no field
// or several fields only Aggregate (disabled, empty), Set Alias (disabled)
// and Delete remain.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;

// The TCMChartsAggregateType values, 0 to 27, each with its action.
inline constexpr int ChartAggregateCount = 28;
const char *ChartAggregateActionName(quint32 value);
// The caption of an aggregate's action; values 19 to 27 take the extract
// form "Unit (Extract)".
QString ChartAggregateCaption(quint32 value);
// The aggregate as a pill's hint names it: "--" for none.
QString ChartAggregateHintText(quint32 value);
// The caption of a value operation's action (0 to 2); empty for others.
QString ChartValueOperationCaption(quint32 value);

// What a pill's hint is made of.
struct TChartFieldHintFacts {
    QString FullName;
    QString TableName;
    qint32 DatasetType = 0;
    QString FieldName;
    quint32 AggregateType = 0;
    QString DisplayName;
    bool Valid = true;
    QString ErrorText;
    QString NotInUseMessage;
};
QString ChartFieldHint(const TChartFieldHintFacts &facts);

// What the menu shows for the one selected field.
struct TChartFieldMenuFacts {
    int SelectedCount = 0;
    QString FullName;
    quint32 AggregateType = 0;
    quint32 FieldType = 0;
    quint32 ValueOperation = 0;
    bool HasRangeInfo = false;
    bool IsFieldRangeEnabled = false;
    QList<quint32> AvailableAggregates;
    bool SupportsActAsGroup = false;
    bool ActedAsGroup = false;
    QList<quint32> SortCategories;
    bool SupportsRange = false;
    QList<quint32> ValueOperations;
};

class TChartFieldMenu : public QObject
{
    Q_OBJECT
public:
    explicit TChartFieldMenu(QWidget *parent);
    ~TChartFieldMenu() override;

    QMenu *PopupMenuField() const { return FPopupMenuField; }
    // The action of a name (acSortAsc, acAggregateNone, ...); nil for none.
    QAction *Action(const QString &name) const;
    QAction *AggregateAction(quint32 value) const;
    QAction *ValueOperationAction(quint32 value) const;
    QMenu *Submenu(const QString &name) const;

    void Prepare(const TChartFieldMenuFacts &facts);
    // The sort pane's toggle is off for treemaps.
    void SetSortToggleEnabled(bool enabled);

    // The entries as the user would see them: visible actions in order,
    // submenus as "Caption>", separators as "-" (a run of separators and a
    // leading or trailing one are shown once or not at all, as a menu shows
    // them); disabled entries end in "(disabled)", checked ones in "(checked)".
    static QStringList VisibleEntries(const QMenu *menu);

private:
    void ResetFieldEntries();
    void PrepareAggregates(const TChartFieldMenuFacts &facts);
    void PrepareDisplayFilter(const TChartFieldMenuFacts &facts);
    void PrepareSortEntries(const TChartFieldMenuFacts &facts);
    void PrepareRangeEntries(const TChartFieldMenuFacts &facts);
    void PrepareValueOperations(const TChartFieldMenuFacts &facts);
    QAction *makeAction(const char *name, const QString &caption);
    QMenu *makeSubmenu(const char *name, const QString &caption);

    QMenu *FPopupMenuField = nullptr;
    QMenu *miAggregate = nullptr;
    QMenu *miRange = nullptr;
    QMenu *miValueOperation = nullptr;
    QMenu *miDisplayFilter = nullptr;
    QMenu *miSort = nullptr;
    QAction *miSeparator = nullptr;
    QAction *miSeparator2 = nullptr;
    QAction *miSortSeparator = nullptr;
    QAction *miSortSeparator2 = nullptr;
    QList<QAction *> FAggregateActions;
    QList<QAction *> FValueOperationActions;
    QList<QAction *> FSortActions;
    QAction *acToggleSort = nullptr;
};
