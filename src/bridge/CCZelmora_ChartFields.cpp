// Charts workspace form: the wells of a chart and their fields, ranges,
// typed values and time structures.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;
using namespace libkorInterface;

namespace {

// The enumeration values of the integer vector the entry writes in the
// place of `result`, in index order; always a list, possibly empty.
template <class Enum, class Entry, class... A> QList<Enum> enumList(Entry entry, A &&...args)
{
    QList<Enum> values;
    // The vector is passed last, after the forwarded arguments, so this helper fits only entries
    // whose output vector is their final parameter. The return value of call is dropped: an entry
    // that fails without writing looks the same as one with no values.
    call(entry, std::forward<A>(args)..., IntegerVectorOutParam(values));
    return values;
}

} // namespace

// Gives the number of metrics, the natural bound for a loop over metricIndex. None of the methods
// taking that index check it on this side.
qint32 TCCZelmora::chartsWorkspaceFormObtainMetricsSize(void *hCMFormService, void *hChartsChart)
{
    return call(kor::chartsWorkspaceFormObtainMetricsSize, FCCHandle, hCMFormService, hChartsChart);
}

// The marker result stands in the last argument, where the entry writes the name; text hands it
// back as the return value.
QString TCCZelmora::chartsWorkspaceFormObtainMetricName(void *hCMFormService, void *hChartsChart, qint32 metricIndex)
{
    return text(kor::chartsWorkspaceFormObtainMetricName, FCCHandle, hCMFormService, hChartsChart, metricIndex,
                result);
}

QString TCCZelmora::chartsWorkspaceFormObtainMetricTooltip(void *hCMFormService, void *hChartsChart,
                                                           qint32 metricIndex)
{
    return text(kor::chartsWorkspaceFormObtainMetricTooltip, FCCHandle, hCMFormService, hChartsChart, metricIndex,
                result);
}

// Counts the fields present in one metric, while chartsWorkspaceFormObtainMetricChartFieldsLimit
// asks for the limit. Compare the two before adding a field.
qint32 TCCZelmora::chartsWorkspaceFormObtainMetricChartFieldsSize(void *hCMFormService, void *hChartsChart,
                                                                  qint32 metricIndex)
{
    return call(kor::chartsWorkspaceFormObtainMetricChartFieldsSize, FCCHandle, hCMFormService, hChartsChart,
                metricIndex);
}

// The integer is returned raw, so any special value the core library may use for an unlimited
// metric reaches the caller unchanged.
qint32 TCCZelmora::chartsWorkspaceFormObtainMetricChartFieldsLimit(void *hCMFormService, void *hChartsChart,
                                                                   qint32 metricIndex)
{
    return call(kor::chartsWorkspaceFormObtainMetricChartFieldsLimit, FCCHandle, hCMFormService, hChartsChart,
                metricIndex);
}

// Turns a metric and field position into a field handle. It is returned unchecked, so test it for
// null before passing it to the calls that take a chartField.
void *TCCZelmora::chartsWorkspaceFormObtainMetricChartField(void *hCMFormService, void *hChartsChart,
                                                            qint32 metricIndex, qint32 fieldIndex)
{
    return call(kor::chartsWorkspaceFormObtainMetricChartField, FCCHandle, hCMFormService, hChartsChart, metricIndex,
                fieldIndex);
}

// Identifies the field by handle, not by position, so it needs no metric or field index.
QString TCCZelmora::chartsWorkspaceFormObtainMetricChartFieldFullDisplayName(void *hCMFormService,
                                                                             void *hChartsChart, void *chartField)
{
    return text(kor::chartsWorkspaceFormObtainMetricChartFieldFullDisplayName, FCCHandle, hCMFormService,
                hChartsChart, chartField, result);
}

// The source is a handle but the target is a position, given as metric first and field second.
// Inserting and replacing are separate entries with identical parameters, so picking the wrong one
// compiles without a warning.
bool TCCZelmora::chartsWorkspaceFormCopyAndInsertMetricChartField(void *hCMFormService, void *hChartsChart,
                                                                  void *sourceChartField, qint32 targetMetricIndex,
                                                                  qint32 targetFieldIndex)
{
    return callBool(kor::chartsWorkspaceFormCopyAndInsertMetricChartField, FCCHandle, hCMFormService, hChartsChart,
                    sourceChartField, targetMetricIndex, targetFieldIndex);
}

// Same parameters as the inserting variant, but the target position names the field to be
// replaced, not a place to insert at.
bool TCCZelmora::chartsWorkspaceFormCopyAndReplaceMetricChartField(void *hCMFormService, void *hChartsChart,
                                                                   void *sourceChartField, qint32 targetMetricIndex,
                                                                   qint32 targetFieldIndex)
{
    return callBool(kor::chartsWorkspaceFormCopyAndReplaceMetricChartField, FCCHandle, hCMFormService, hChartsChart,
                    sourceChartField, targetMetricIndex, targetFieldIndex);
}

// Four integers of one type, told apart by order only: source metric, source field, target metric,
// target field. Moving field 2 of metric 0 to place 1 of metric 3 is 0, 2, 3, 1.
bool TCCZelmora::chartsWorkspaceFormMoveMetricChartField(void *hCMFormService, void *hChartsChart,
                                                         qint32 sourceMetricIndex, qint32 sourceFieldIndex,
                                                         qint32 targetMetricIndex, qint32 targetFieldIndex)
{
    return callBool(kor::chartsWorkspaceFormMoveMetricChartField, FCCHandle, hCMFormService, hChartsChart,
                    sourceMetricIndex, sourceFieldIndex, targetMetricIndex, targetFieldIndex);
}

// Takes the same four positions as the move, but exchanges two fields, so both positions should
// already hold one.
bool TCCZelmora::chartsWorkspaceFormSwapMetricChartField(void *hCMFormService, void *hChartsChart,
                                                         qint32 sourceMetricIndex, qint32 sourceFieldIndex,
                                                         qint32 targetMetricIndex, qint32 targetFieldIndex)
{
    return callBool(kor::chartsWorkspaceFormSwapMetricChartField, FCCHandle, hCMFormService, hChartsChart,
                    sourceMetricIndex, sourceFieldIndex, targetMetricIndex, targetFieldIndex);
}

// Works by position, so when several fields are to go, the indexes of those left may shift after
// each call. chartsWorkspaceFormDeleteMetricChartFields takes handles and avoids that.
bool TCCZelmora::chartsWorkspaceFormDeleteMetricChartField(void *hCMFormService, void *hChartsChart,
                                                           qint32 metricIndex, qint32 fieldIndex)
{
    return callBool(kor::chartsWorkspaceFormDeleteMetricChartField, FCCHandle, hCMFormService, hChartsChart,
                    metricIndex, fieldIndex);
}

bool TCCZelmora::chartsWorkspaceFormDeleteMetricChartFields(void *hCMFormService, void *hChartsChart,
                                                            const QList<void *> *objectList)
{
    // The pointer is dereferenced without a test, so objectList must point to a list; to delete
    // nothing, pass an empty list and not null.
    return callBool(kor::chartsWorkspaceFormDeleteMetricChartFields, FCCHandle, hCMFormService, hChartsChart,
                    HandleVectorIn(*objectList));
}

// Limited to the one metric named by metricIndex; fields of the chart's other metrics need a call
// each.
bool TCCZelmora::chartsWorkspaceFormClearMetricChartFields(void *hCMFormService, void *hChartsChart,
                                                           qint32 metricIndex)
{
    return callBool(kor::chartsWorkspaceFormClearMetricChartFields, FCCHandle, hCMFormService, hChartsChart,
                    metricIndex);
}

// The new name is passed on as typed. An empty or duplicate name is not filtered here, so the
// result is the only sign of a refusal.
bool TCCZelmora::chartsWorkspaceFormRenameMetricChartField(void *hCMFormService, void *hChartsChart,
                                                           qint32 metricIndex, qint32 fieldIndex,
                                                           const QString &newName)
{
    return callBool(kor::chartsWorkspaceFormRenameMetricChartField, FCCHandle, hCMFormService, hChartsChart,
                    metricIndex, fieldIndex, TextIn(newName));
}

// The choices depend on the field's position as well as the chart, so ask again after a field has
// been moved or replaced instead of reusing an older list.
QList<TCMChartsAggregateType> TCCZelmora::chartsWorkspaceFormObtainAvailableAggregateTypes(void *hCMFormService,
                                                                                          void *hChartsChart,
                                                                                          qint32 metricIndex,
                                                                                          qint32 fieldIndex)
{
    return enumList<TCMChartsAggregateType>(kor::chartsWorkspaceFormObtainAvailableAggregateTypes, FCCHandle,
                                            hCMFormService, hChartsChart, metricIndex, fieldIndex);
}

bool TCCZelmora::chartsWorkspaceFormUpdateMetricChartFieldAggregateType(void *hCMFormService, void *hChartsChart,
                                                                        qint32 metricIndex, qint32 fieldIndex,
                                                                        TCMChartsAggregateType newAggregateType)
{
    // The enumeration is sent as an unsigned 32-bit code, the width the entry takes. The value is
    // not compared with the list from chartsWorkspaceFormObtainAvailableAggregateTypes.
    return callBool(kor::chartsWorkspaceFormUpdateMetricChartFieldAggregateType, FCCHandle, hCMFormService,
                    hChartsChart, metricIndex, fieldIndex, quint32(newAggregateType));
}

// Gives two answers: the result tells whether the field supports acting as a group, and
// actedAsGroup tells its present state. Read the second only when the first is true.
bool TCCZelmora::chartsWorkspaceFormCheckMetricChartFieldSupportActAsGroup(void *hCMFormService, void *hChartsChart,
                                                                           qint32 metricIndex, qint32 fieldIndex,
                                                                           bool &actedAsGroup)
{
    // BoolRef lets the entry write its own flag type into a C++ bool without a local variable at
    // this place.
    return callBool(kor::chartsWorkspaceFormCheckMetricChartFieldSupportActAsGroup, FCCHandle, hCMFormService,
                    hChartsChart, metricIndex, fieldIndex, BoolRef(actedAsGroup));
}

// Takes no wanted value, so the caller cannot ask for on or off. Read the state with
// chartsWorkspaceFormCheckMetricChartFieldSupportActAsGroup when it matters.
bool TCCZelmora::chartsWorkspaceFormUpdateMetricChartFieldActAsGroup(void *hCMFormService, void *hChartsChart,
                                                                     qint32 metricIndex, qint32 fieldIndex)
{
    return callBool(kor::chartsWorkspaceFormUpdateMetricChartFieldActAsGroup, FCCHandle, hCMFormService,
                    hChartsChart, metricIndex, fieldIndex);
}

// The result says whether the field is sorted and sortType says how.
bool TCCZelmora::chartsWorkspaceFormObtainMetricChartFieldSortType(void *hCMFormService, void *hChartsChart,
                                                                   void *hChartsChartField,
                                                                   TCMTableColumnSortType &sortType)
{
    // Seeded with the caller's value, so if the entry leaves code alone, sortType comes back
    // unchanged instead of turning into 0.
    quint32 code = quint32(sortType);
    const bool sorted = callBool(kor::chartsWorkspaceFormObtainMetricChartFieldSortType, FCCHandle, hCMFormService,
                                 hChartsChart, hChartsChartField, &code);
    // The cast back has no range check; a code without an enumerator reaches the caller as it is.
    sortType = TCMTableColumnSortType(code);
    return sorted;
}

// Takes the field's handle, while the calls that set or remove a filter take its metric and field
// indexes, so a caller using both needs both forms.
bool TCCZelmora::chartsWorkspaceFormObtainMetricChartFieldIsFiltered(void *hCMFormService, void *hChartsChart,
                                                                     void *hChartsChartField)
{
    return callBool(kor::chartsWorkspaceFormObtainMetricChartFieldIsFiltered, FCCHandle, hCMFormService, hChartsChart,
                    hChartsChartField);
}

// The criteria is a plain integer here, not an enumeration, so the compiler cannot stop a wrong
// code. The value always travels as text, whatever the type of the field.
void TCCZelmora::chartsWorkspaceFormQuickFilterMetricChartField(void *hCMFormService, void *hChartsChart,
                                                                qint32 metricIndex, qint32 fieldIndex, qint32 criteria,
                                                                const QString &value)
{
    call(kor::chartsWorkspaceFormQuickFilterMetricChartField, FCCHandle, hCMFormService, hChartsChart, metricIndex,
         fieldIndex, criteria, TextIn(value));
}

// Removes the filter of one field; chartsWorkspaceFormRemoveAllMetricChartFieldFilters takes no
// index and covers the whole chart. Neither returns a result, so use
// chartsWorkspaceFormObtainMetricChartFieldIsFiltered to check.
void TCCZelmora::chartsWorkspaceFormRemoveMetricChartFieldFilter(void *hCMFormService, void *hChartsChart,
                                                                 qint32 metricIndex, qint32 fieldIndex)
{
    call(kor::chartsWorkspaceFormRemoveMetricChartFieldFilter, FCCHandle, hCMFormService, hChartsChart, metricIndex,
         fieldIndex);
}

void TCCZelmora::chartsWorkspaceFormRemoveAllMetricChartFieldFilters(void *hCMFormService, void *hChartsChart)
{
    call(kor::chartsWorkspaceFormRemoveAllMetricChartFieldFilters, FCCHandle, hCMFormService, hChartsChart);
}

// Gives the categories that are meant for chartsWorkspaceFormQuickSortMetricChartField on the same
// field; an empty list leaves nothing to offer.
QList<TCMChartsSortCategory> TCCZelmora::chartsWorkspaceFormObtainMetricChartFieldSupportedSortCategories(
    void *hCMFormService, void *hChartsChart, qint32 metricIndex, qint32 fieldIndex)
{
    return enumList<TCMChartsSortCategory>(kor::chartsWorkspaceFormObtainMetricChartFieldSupportedSortCategories,
                                           FCCHandle, hCMFormService, hChartsChart, metricIndex, fieldIndex);
}

void TCCZelmora::chartsWorkspaceFormQuickSortMetricChartField(void *hCMFormService, void *hChartsChart,
                                                              qint32 metricIndex, qint32 fieldIndex, bool sortAsc,
                                                              TCMChartsSortCategory sortCategory)
{
    // The direction goes as a flag and the category as an unsigned code. The category is not
    // checked here against the field's supported ones, and no result would report a mismatch.
    call(kor::chartsWorkspaceFormQuickSortMetricChartField, FCCHandle, hCMFormService, hChartsChart, metricIndex,
         fieldIndex, flag(sortAsc), quint32(sortCategory));
}

// Works on the whole chart; no call next to it removes the sort of a single field.
void TCCZelmora::chartsWorkspaceFormRemoveAllMetricChartFieldSorts(void *hCMFormService, void *hChartsChart)
{
    call(kor::chartsWorkspaceFormRemoveAllMetricChartFieldSorts, FCCHandle, hCMFormService, hChartsChart);
}

// Ask this before chartsWorkspaceFormEditMetricChartFieldRange, which does not repeat the check on
// this side.
bool TCCZelmora::chartsWorkspaceFormCheckMetricChartFieldSupportRange(void *hCMFormService, void *hChartsChart,
                                                                      qint32 metricIndex, qint32 fieldIndex)
{
    return callBool(kor::chartsWorkspaceFormCheckMetricChartFieldSupportRange, FCCHandle, hCMFormService,
                    hChartsChart, metricIndex, fieldIndex);
}

// Returns a handle for the edit, unchecked for null. The cancel and update calls do not take that
// handle; they find the edit again through the same chart, metric index and field index, so these
// must not change in between.
void *TCCZelmora::chartsWorkspaceFormEditMetricChartFieldRange(void *hCMFormService, void *hChartsChart,
                                                               qint32 metricIndex, qint32 fieldIndex)
{
    return call(kor::chartsWorkspaceFormEditMetricChartFieldRange, FCCHandle, hCMFormService, hChartsChart,
                metricIndex, fieldIndex);
}

// Counterpart of chartsWorkspaceFormUpdateMetricChartFieldRange: an edit should end in one of the
// two, with the indexes it was started with.
bool TCCZelmora::chartsWorkspaceFormCancelUpdateMetricChartFieldRange(void *hCMFormService, void *hChartsChart,
                                                                      qint32 metricIndex, qint32 fieldIndex)
{
    return callBool(kor::chartsWorkspaceFormCancelUpdateMetricChartFieldRange, FCCHandle, hCMFormService,
                    hChartsChart, metricIndex, fieldIndex);
}

// Carries no range values of its own; only the chart and the field's position are sent, so the new
// range must already be known to the core library.
bool TCCZelmora::chartsWorkspaceFormUpdateMetricChartFieldRange(void *hCMFormService, void *hChartsChart,
                                                                qint32 metricIndex, qint32 fieldIndex)
{
    return callBool(kor::chartsWorkspaceFormUpdateMetricChartFieldRange, FCCHandle, hCMFormService, hChartsChart,
                    metricIndex, fieldIndex);
}

// Removes the range itself, whereas the cancel call only abandons an edit of it.
bool TCCZelmora::chartsWorkspaceFormRemoveMetricChartFieldRangeInfo(void *hCMFormService, void *hChartsChart,
                                                                    qint32 metricIndex, qint32 fieldIndex)
{
    return callBool(kor::chartsWorkspaceFormRemoveMetricChartFieldRangeInfo, FCCHandle, hCMFormService, hChartsChart,
                    metricIndex, fieldIndex);
}

// Minimum and maximum are passed as text, with the field and aggregate types telling the entry how
// to read them.
QStringList TCCZelmora::chartsWorkspaceFormObtainDefaultCustomRangeStopValues(void *hCMFormService,
                                                                              TCMChartsFieldType fieldType,
                                                                              TCMChartsAggregateType aggregateType,
                                                                              const QString &minValueStr,
                                                                              const QString &maxValueStr)
{
    // Uses an owned vector and a loop, not a direct list parameter, so that items can be tested
    // for null one by one.
    OwnedVector<StringVectorKind> values;
    call(kor::chartsWorkspaceFormObtainDefaultCustomRangeStopValues, FCCHandle, hCMFormService, quint32(fieldType),
         quint32(aggregateType), TextIn(minValueStr), TextIn(maxValueStr), values.receive());
    QStringList stops;
    for (std::int32_t i = 0; i < values.count(); ++i) {
        // Null items are skipped, so the list can be shorter than the vector and positions may
        // shift: "10", null, "30" gives two stops, with "30" at index 1. Each text is converted
        // while values still exists.
        if (const char *stop = values.item(i))
            stops.append(fromUtf8(stop));
    }
    return stops;
}

// The return value is the success flag, so the text comes back through formattedValue. Use it only
// after true.
bool TCCZelmora::chartsWorkspaceFormObtainFormattedRangeValueFromISODateTime(void *hCMFormService,
                                                                             TCMChartsFieldType fieldType,
                                                                             TCMChartsAggregateType aggregateType,
                                                                             const QString &isoDateTime,
                                                                             QString &formattedValue)
{
    return callBool(kor::chartsWorkspaceFormObtainFormattedRangeValueFromISODateTime, FCCHandle, hCMFormService,
                    quint32(fieldType), quint32(aggregateType), TextIn(isoDateTime), TextOut(formattedValue));
}

// The range is given as a handle and not by metric and field index, so the field and aggregate
// types have to be passed beside it and should describe the same field.
QString TCCZelmora::chartsWorkspaceFormPreviewMetricChartFieldCustomRanges(void *hCMFormService, void *hChartsChart,
                                                                           TCMChartsFieldType fieldType,
                                                                           TCMChartsAggregateType aggregateType,
                                                                           void *hChartFieldRangeInfo)
{
    return text(kor::chartsWorkspaceFormPreviewMetricChartFieldCustomRanges, FCCHandle, hCMFormService, hChartsChart,
                quint32(fieldType), quint32(aggregateType), hChartFieldRangeInfo, result);
}

// The size comes back as text, not a number, so a caller that wants to calculate with it has to
// parse it and allow for an empty text.
QString TCCZelmora::chartsWorkspaceFormCalculateBinSizeOfChartField(void *hCMFormService, void *hChartsChart,
                                                                    qint32 metricIndex, qint32 fieldIndex)
{
    return text(kor::chartsWorkspaceFormCalculateBinSizeOfChartField, FCCHandle, hCMFormService, hChartsChart,
                metricIndex, fieldIndex, result);
}

// Returns only success or failure; the count itself is not handed to the caller here.
bool TCCZelmora::chartsWorkspaceFormFetchChartFieldDistinctCount(void *hCMFormService, void *hChartsChart,
                                                                 qint32 metricIndex, qint32 fieldIndex)
{
    return callBool(kor::chartsWorkspaceFormFetchChartFieldDistinctCount, FCCHandle, hCMFormService, hChartsChart,
                    metricIndex, fieldIndex);
}

// Expects a data source where most neighbouring calls expect a chart. Both are untyped pointers,
// so passing a chart by mistake would compile.
bool TCCZelmora::chartsWorkspaceFormChartUpdateRangeFieldMinMaxValues(void *hCMFormService, void *hChartsDataSource,
                                                                      void *hChartsChartField)
{
    return callBool(kor::chartsWorkspaceFormChartUpdateRangeFieldMinMaxValues, FCCHandle, hCMFormService,
                    hChartsDataSource, hChartsChartField);
}

// Like the aggregate types, the list belongs to one field position and may be empty.
QList<TCMChartsValueOperation> TCCZelmora::chartsWorkspaceFormObtainAvailableValueOperations(void *hCMFormService,
                                                                                            void *hChartsChart,
                                                                                            qint32 metricIndex,
                                                                                            qint32 fieldIndex)
{
    return enumList<TCMChartsValueOperation>(kor::chartsWorkspaceFormObtainAvailableValueOperations, FCCHandle,
                                             hCMFormService, hChartsChart, metricIndex, fieldIndex);
}

// The new operation is sent as an unsigned code and not compared with the available ones here;
// false is the caller's only sign that it was not applied.
bool TCCZelmora::chartsWorkspaceFormUpdateMetricChartFieldValueOperation(void *hCMFormService, void *hChartsChart,
                                                                         qint32 metricIndex, qint32 fieldIndex,
                                                                         TCMChartsValueOperation newValueOperation)
{
    return callBool(kor::chartsWorkspaceFormUpdateMetricChartFieldValueOperation, FCCHandle, hCMFormService,
                    hChartsChart, metricIndex, fieldIndex, quint32(newValueOperation));
}

// The field is found by its full display name, not by handle or index, so the name must be the one
// chartsWorkspaceFormObtainMetricChartFieldFullDisplayName gives. Name and data are both strings:
// the name comes first.
QString TCCZelmora::chartsWorkspaceFormConvertToRawData(void *hCMFormService, void *hChartsChart,
                                                        const QString &fieldFullDisplayName,
                                                        const QString &displayData)
{
    return guardedText(kor::chartsWorkspaceFormConvertToRawData, FCCHandle, hCMFormService, hChartsChart,
                       TextIn(fieldFullDisplayName), TextIn(displayData), result);
}

// The opposite direction of chartsWorkspaceFormConvertToRawData with the same parameter types, so
// exchanging the two calls compiles. Both return only text, so an empty answer does not say
// whether the conversion failed.
QString TCCZelmora::chartsWorkspaceFormConvertToDisplayData(void *hCMFormService, void *hChartsChart,
                                                            const QString &fieldFullDisplayName,
                                                            const QString &rawData)
{
    return guardedText(kor::chartsWorkspaceFormConvertToDisplayData, FCCHandle, hCMFormService, hChartsChart,
                       TextIn(fieldFullDisplayName), TextIn(rawData), result);
}

// Meant to be asked before chartsWorkspaceFormConvertToRawData, which has no success flag. Pass
// isList as true when displayData holds several values, since the entry is told so only by this
// flag.
bool TCCZelmora::chartsWorkspaceFormIsValidDisplayData(void *hCMFormService, void *hChartsChart,
                                                       const QString &fieldFullDisplayName,
                                                       const QString &displayData, bool isList)
{
    return callBool(kor::chartsWorkspaceFormIsValidDisplayData, FCCHandle, hCMFormService, hChartsChart,
                    TextIn(fieldFullDisplayName), TextIn(displayData), flag(isList));
}

// Needs neither a form nor a chart. The caller holds the structure and has to give it back through
// chartsWorkspaceFormFreeSTChartsTimeStructure, as nothing in these methods releases it.
void *TCCZelmora::chartsWorkspaceFormObtainNewSTChartsTimeStructure()
{
    return call(kor::chartsWorkspaceFormObtainNewSTChartsTimeStructure, FCCHandle);
}

// Writes into a structure the caller already has, so obtain one first. If this returns false, do
// not rely on its content, but still free it.
bool TCCZelmora::chartsWorkspaceFormConvertISODateTimeToSTChartsTimeStructure(void *hCMFormService,
                                                                              TCMChartsFieldType fieldType,
                                                                              const QString &isoDateTime,
                                                                              void *timeStructure)
{
    return callBool(kor::chartsWorkspaceFormConvertISODateTimeToSTChartsTimeStructure, FCCHandle, hCMFormService,
                    quint32(fieldType), TextIn(isoDateTime), timeStructure);
}

// Reads the structure back into text. It also takes an aggregate type, which the opposite
// conversion does not, so a round trip need not return the same text.
QString TCCZelmora::chartsWorkspaceFormConvertISODateTimeFromSTChartsTimeStructure(void *hCMFormService,
                                                                                   TCMChartsFieldType fieldType,
                                                                                   TCMChartsAggregateType aggregateType,
                                                                                   void *timeStructure)
{
    return text(kor::chartsWorkspaceFormConvertISODateTimeFromSTChartsTimeStructure, FCCHandle, hCMFormService,
                quint32(fieldType), quint32(aggregateType), timeStructure, result);
}

// Call this once for each structure obtained, after its last conversion; the pointer is passed by
// value, so the caller's copy is not reset to null.
void TCCZelmora::chartsWorkspaceFormFreeSTChartsTimeStructure(void *timeStructure)
{
    call(kor::chartsWorkspaceFormFreeSTChartsTimeStructure, FCCHandle, timeStructure);
}
