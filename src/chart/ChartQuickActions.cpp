// The quick filter and quick sort routines of the wells: one field, one
// step, without the filter and sort panes.
#include "ChartFieldWells.h"

#include "ChartFieldProperties.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMObject.h"
#include "KorInterface.h"
#include "ZelmoraCollectionFrame.h"


using namespace libkorInterface;

// Called by the value popup that QuickFilterMetricChartField opens. It only records the value and
// its kind; the filter is sent after the popup has returned.
bool TChartFieldWells::QuickFilterValueEdited(const QString &value, TFilterPopupEditValueContent content)
{
    FShouldApplyQuickFilter = true;
    FQuickFilterValue = value;
    FQuickFilterValueContent = content;
    return true;
}

// Asks for a value under the selected field and sends it as a filter with the given operator.
// Without exactly one usable selection, or without the core library, it ends before any popup
// opens.
void TChartFieldWells::QuickFilterMetricChartField(qint32 criteria)
{
    int metricIndex = -1, fieldIndex = -1;
    TZelmoraCollectionItem *item = nullptr;
    if (!singleSelection(metricIndex, fieldIndex, &item))
        return;
    // The popup opens at the item's lower left corner, in screen coordinates.
    const QPoint popupAt = item->mapToGlobal(QPoint(0, item->height()));
    TCCZelmora *core = CoreFacade;
    if (!core)
        return;
    void *chartField = core->chartsWorkspaceFormObtainMetricChartField(FWorkspaceDesignFormHandle, FChartHandle,
                                                                       metricIndex, fieldIndex);
    void *dataSource = OnObtainDataSourceHandle ? OnObtainDataSourceHandle() : nullptr;
    const QString fieldName =
        core->chartsWorkspaceFormObtainChartFieldFullDisplayName(FWorkspaceDesignFormHandle, dataSource, chartField);
    const TChartFieldKind kind = ReadChartFieldKind(chartField);

    // Cleared before each popup, so that closing it without a value cannot send the value of an
    // earlier one again.
    FShouldApplyQuickFilter = false;
    // The filter panes' value popup, owned by the window; it frees itself
    // when it closes.
    auto *editor = new nestedlists::TFilterValuePopupEditForm(FForm);
    editor->ConnType = OnObtainConnType ? OnObtainConnType() : ccUnknown;
    editor->EditType = QuickFilterEditType(kind.FieldType, kind.AggregateType);
    // This uses the operator the user chose; the list form is settled only once the kind of value
    // is known.
    editor->AllowMultipleSelection = QuickFilterAllowsMultipleValues(criteria);
    editor->ValueEditEvent = [this](QWidget *, const QString &value, int, TFilterPopupEditValueContent content) {
        return QuickFilterValueEdited(value, content);
    };
    editor->ObtainSampleValueListEvent = OnObtainSampleValueList;
    editor->PrepareShow(fieldName, QString(), false, nullptr, fvtString);
    editor->PopupModal(popupAt.x(), popupAt.y());
    // Still false when the popup reported no value, in which case nothing is sent.
    if (!FShouldApplyQuickFilter)
        return;

    // For example, Equal (1) with a picked list goes out as InList (24), while with a single value
    // it stays 1.
    const qint32 sent = QuickFilterCriteriaToSend(criteria, FQuickFilterValueContent);
    const QString value = FQuickFilterValue;
    // The handles and the value are copied to locals so that the action captures no members, which
    // may change before it runs.
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    MetricActionInThread([formService, chart, metricIndex, fieldIndex, sent, value] {
        // The facade is read again inside the action, not captured, because it may be gone by
        // then; the action then does nothing and still returns true.
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormQuickFilterMetricChartField(formService, chart, metricIndex, fieldIndex, sent,
                                                                 value);
        return true;
    });
}

void TChartFieldWells::RemoveMetricChartFieldFilter()
{
    // runOnSingleField supplies the handles and the indexes of the one selected field as
    // arguments, so the action captures nothing.
    runOnSingleField([](void *formService, void *chart, int metric, int field) {
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormRemoveMetricChartFieldFilter(formService, chart, metric, field);
        return true;
    });
}

void TChartFieldWells::RemoveAllMetricChartFieldFilters()
{
    // This acts on the whole chart, so it needs no selection and goes straight to
    // MetricActionInThread with copied handles.
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    MetricActionInThread([formService, chart] {
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormRemoveAllMetricChartFieldFilters(formService, chart);
        return true;
    });
}

void TChartFieldWells::QuickSortMetricChartField(bool ascending, quint32 category)
{
    // Direction and category are captured by value, as the action may outlive this call. The
    // category is a plain number, as in TQuickSortEntry, and is cast to the library's type only at
    // the call.
    runOnSingleField([ascending, category](void *formService, void *chart, int metric, int field) {
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormQuickSortMetricChartField(formService, chart, metric, field, ascending,
                                                               TCMChartsSortCategory(category));
        return true;
    });
}

void TChartFieldWells::RemoveAllMetricChartFieldSorts()
{
    // Like removing all filters, this covers the whole chart and ignores the selection.
    void *const formService = FWorkspaceDesignFormHandle;
    void *const chart = FChartHandle;
    MetricActionInThread([formService, chart] {
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormRemoveAllMetricChartFieldSorts(formService, chart);
        return true;
    });
}
