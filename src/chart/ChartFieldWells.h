// The field wells of the chart designer: one collection frame whose views
// are the wells of the chart's current type and whose pills are the chart
// fields in them, with the field menu, the field actions and the quick
// filters and sorts of a field.
//
// The wells never change a field themselves. Each action is one facade call
// with the window's form service and chart, made on a thread of the thread
// centre while the window is busy; the queued step only ends the busy state
// (and only while the window lives). The pills are rebuilt when the core
// library posts "ChartsChartMetricChanged" for the chart; a selection set
// before a move or swap survives that rebuild.
#pragma once

#include "ChartQuickFilters.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QWidget;
class TBaseForm;
class TCCZelmora;
class TChartFieldMenu;
class TCustomDropTarget;
class TChartsZelmoraCollectionFrameSmoothScroll;
class TZelmoraCollectionFrame;
class TZelmoraCollectionItem;
class TZelmoraCollectionPlaceholder;

class TChartFieldWells : public QObject
{
    Q_OBJECT
public:
    // form: the designer window (its form identifier guards queued steps);
    // host: the panel the wells fill; fieldsTree: a drop of a pill there
    // deletes it, as on the rest of the window.
    TChartFieldWells(TBaseForm *form, QWidget *host, QWidget *fieldsTree);
    ~TChartFieldWells() override;

    // The window's two handles; subscribes to the chart's metric changes.
    void SetHandles(void *workspaceDesignFormHandle, void *chartHandle);

    // The window's busy state and data-source choice, the range dialog
    // (metric, field, pill caption, add or edit) and the two pane toggles.
    std::function<void()> OnDisableControls;
    std::function<void()> OnEnableControls;
    // After the wells show a change of the chart's metrics: what else of
    // the window follows the chart's fields.
    std::function<void()> OnMetricsRefreshed;
    std::function<void *()> OnObtainDataSourceHandle;
    std::function<void(int metricIndex, int fieldIndex, const QString &caption, bool isAddRange)> OnEditRange;
    std::function<void()> OnToggleDisplayFilter;
    std::function<void()> OnToggleSort;
    // The values a quick filter's editor offers for a field (called on a
    // worker thread) and the connection type its value chooser follows.
    TFilterObtainSampleValueListEvent OnObtainSampleValueList;
    std::function<libkorInterface::TCCConnType()> OnObtainConnType;

    TZelmoraCollectionFrame *MetricFrame() const { return FMetricFrame; }
    TChartFieldMenu *FieldMenu() const { return FFieldMenu; }
    QMenu *PopupMenuField() const;

    // Lays the frame over the host for the current chart type.
    void RefreshMetricFrameLayout();
    // Reloads the pills of every well.
    void RefreshMetricFrameItems();
    // An action's thread has not come back yet.
    bool IsBusy() const { return FRunning > 0; }

    // ---- Drops and moves (the frame's events)
    void CopyAndInsertMetricChartField(void *itemPointer, int targetCollectionIndex, int targetItemIndex);
    // Several fields dropped at once land one after the other in drop
    // order, from targetItemIndex on (at the end when it is -1), in one
    // worker run so that their order holds. Those a well with a limit has
    // no room for are not sent; a warning names them.
    void CopyAndInsertMetricChartFields(const QList<void *> &itemPointers, int targetCollectionIndex,
                                        int targetItemIndex);
    void CopyAndReplaceMetricChartField(void *itemPointer, int targetCollectionIndex, int targetItemIndex);
    void MoveMetricChartField(int sourceCollectionIndex, int sourceItemIndex, int targetCollectionIndex,
                              int targetItemIndex);
    void SwapMetricChartField(int sourceCollectionIndex, int sourceItemIndex, int targetCollectionIndex,
                              int targetItemIndex);

    // ---- Field actions
    void MetricActionInThread(std::function<bool()> Action);
    void acUpdateAggregate(QObject *Sender, quint32 aggregateType);
    void acUpdateValueOperation(QObject *Sender, quint32 valueOperation);
    void acActAsGroupExecute(QObject *Sender);
    void acAddRangeExecute(QObject *Sender);
    void acEditRangeExecute(QObject *Sender);
    void acRemoveRangeExecute(QObject *Sender);
    void acRenameExecute(QObject *Sender);
    void acDeleteExecute(QObject *Sender);
    void PopupMenuFieldPopup(QObject *Sender);

    // ---- Quick filters and sorts
    void QuickFilterMetricChartField(qint32 criteria);
    bool QuickFilterValueEdited(const QString &value, TFilterPopupEditValueContent content);
    void RemoveMetricChartFieldFilter();
    void RemoveAllMetricChartFieldFilters();
    void QuickSortMetricChartField(bool ascending, quint32 category);
    void RemoveAllMetricChartFieldSorts();

    // The set-alias prompt (caption, prompt, in and out the text; answers
    // the modal result, 1 for OK). Tests replace it.
    using TInputText = std::function<int(const QString &caption, const QString &prompt, QString &value)>;
    static void SetInputTextHook(TInputText hook);

    // The handlers of the chart's metric changes (the pills reload) and
    // type changes (the wells of the new type are laid out).
    Q_INVOKABLE void OnChartsChartMetricChanged(QObject *observer, const QString &notificationName, void *subject,
                                                void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsChartTypeChanged(QObject *observer, const QString &notificationName, void *subject,
                                              void *ccUserInfo, void *uiUserInfo);

private:
    void setupFrame(QWidget *host, QWidget *fieldsTree);
    void bindFrameEvents();
    void styleFrame();
    void addDropTargets(QWidget *fieldsTree);
    void connectMenu();
    void initItem(TZelmoraCollectionItem *item, int viewIndex, int itemIndex);
    void freeItem(TZelmoraCollectionItem *item);
    // The one selected pill's indices; false unless exactly one is selected.
    bool singleSelection(int &metricIndex, int &fieldIndex, TZelmoraCollectionItem **item = nullptr) const;
    void runOnSingleField(const std::function<bool(void *formService, void *chart, int metric, int field)> &call);
    // Copy a source field into the metric wells by the core call given
    // (insert or replace).
    using TCopyFieldCall = bool (TCCZelmora::*)(void *formService, void *chart, void *sourceField, qint32 metric,
                                                qint32 field);
    // The fields one after the other from targetItemIndex on, in one worker run.
    void CopyMetricChartFields(TCopyFieldCall call, const QList<void *> &itemPointers, int targetCollectionIndex,
                               int targetItemIndex);
    // Warns, after the drop, that these fields found no room in the well.
    void tellFieldsLeftOut(int metricIndex, int room, const QList<void *> &fields);
    void editRange(bool isAddRange);
    int scaled(int value) const;

    TBaseForm *FForm = nullptr;
    TZelmoraCollectionFrame *FMetricFrame = nullptr;
    std::unique_ptr<TChartsZelmoraCollectionFrameSmoothScroll> FMetricScroll;
    TChartFieldMenu *FFieldMenu = nullptr;
    TCustomDropTarget *FDragDropTargetVTField = nullptr;
    TCustomDropTarget *FDragDropTargetForm = nullptr;
    QPointer<QWidget> FHost;
    void *FWorkspaceDesignFormHandle = nullptr;
    void *FChartHandle = nullptr;
    int FRunning = 0;

    bool FShouldApplyQuickFilter = false;
    QString FQuickFilterValue;
    TFilterPopupEditValueContent FQuickFilterValueContent = nestedlists::fvcCustomized;
};
