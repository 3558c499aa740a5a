// Charts workspace form service: the wells of a chart and their fields,
// ranges, typed values and time structures.
#include "KorEntryDecls.h"
#include "callbacks/Callbacks.h"
#include "charts/ChartCriteria.h"
#include "charts/ChartOperations.h"
#include "charts/ChartRanges.h"
#include "charts/ChartValues.h"
#include "workspace/EntrySupport.h"

#include <cstdlib>

using namespace korlib::workspace::entry;
namespace chartops = korlib::charts::ops;
namespace ranges = korlib::charts::ranges;
using libkorInterface::STChartsTimeStructure;

namespace {

// Plain C functions for reading and editing the fields placed in a chart's wells. A well is
// addressed by chart and metric index, and a field mostly by adding a field index, though some
// entries take the field's handle. Nearly all of them resolve the workspace first, pass the
// request to the chart, range or criteria code, and turn the answer into a flag, number, handle,
// text or code vector. Value conversions look up the field's type by its display name before
// converting. Time structures are allocated here, filled or read by the two ISO converters, and
// released by the matching free entry.
void giveCodes(void **out, const std::vector<std::uint32_t> &codes)
{
    // Without a slot no vector is created, since nobody would receive the handle and be able to
    // release it.
    if (!out)
        return;
    *out = kor_integerVectorCreate();
    // The codes are unsigned while the vector stores signed 32-bit numbers; values up to
    // 2147483647 come through unchanged. The order of the codes is kept, and an empty list leaves
    // the new vector empty.
    for (std::uint32_t code : codes)
        kor_integerVectorAdd(*out, std::int32_t(code));
}

} // namespace

extern "C" std::int32_t kor_chartsWorkspaceFormObtainMetricsSize(void *context, void *formService, void *chart)
{
    const auto ws = workspace(context, formService);
    // Zero is also the answer for an unresolved workspace, so a loop over the wells simply does
    // not run in that case.
    return ws ? chartops::metricCount(*ws, chart) : 0;
}

extern "C" void kor_chartsWorkspaceFormObtainMetricName(void *context, void *formService, void *chart,
                                                        std::int32_t metricIndex, char **name)
{
    const auto ws = workspace(context, formService);
    // A null well covers both an unresolved workspace and a metric index for which the chart has
    // no well; the name is read only after that test.
    const korlib::charts::WellSpec *well = ws ? chartops::well(*ws, chart, metricIndex) : nullptr;
    // The stored name passes through uiText before it is given out, so the caller should show this
    // text and address the well by its index.
    giveText(name, well ? std::optional<std::string>(korlib::uiText(well->name)) : std::nullopt);
}

extern "C" void kor_chartsWorkspaceFormObtainMetricTooltip(void *context, void *formService, void *chart,
                                                           std::int32_t metricIndex, char **tooltip)
{
    const auto ws = workspace(context, formService);
    const korlib::charts::WellSpec *well = ws ? chartops::well(*ws, chart, metricIndex) : nullptr;
    // Same path as the metric name, but reading the well's hint; the two entries have to treat a
    // metric index alike so that name and tooltip describe the same well.
    giveText(tooltip, well ? std::optional<std::string>(korlib::uiText(well->hint)) : std::nullopt);
}

extern "C" std::int32_t kor_chartsWorkspaceFormObtainMetricChartFieldsSize(void *context, void *formService,
                                                                           void *chart, std::int32_t metricIndex)
{
    const auto ws = workspace(context, formService);
    return ws ? chartops::fieldCount(*ws, chart, metricIndex) : 0;
}

extern "C" std::int32_t kor_chartsWorkspaceFormObtainMetricChartFieldsLimit(void *context, void *formService,
                                                                            void *chart, std::int32_t metricIndex)
{
    const auto ws = workspace(context, formService);
    const korlib::charts::WellSpec *well = ws ? chartops::well(*ws, chart, metricIndex) : nullptr;
    // This is the limit from the well's description, not the number of fields now in it, which the
    // size entry above reports. Zero is returned as well when there is no such well.
    return well ? well->limit : 0;
}

extern "C" void *kor_chartsWorkspaceFormObtainMetricChartField(void *context, void *formService, void *chart,
                                                               std::int32_t metricIndex, std::int32_t fieldIndex)
{
    const auto ws = workspace(context, formService);
    // The handle found here is what the entries taking a chartField or sourceChartField work with,
    // so this is the step from a position to a handle. Positions can shift when fields are moved
    // or deleted, so look them up again after such an edit.
    return ws ? chartops::fieldAt(*ws, chart, metricIndex, fieldIndex) : nullptr;
}

extern "C" void kor_chartsWorkspaceFormObtainMetricChartFieldFullDisplayName(void *context, void *formService,
                                                                             void *chart, void *chartField, char **name)
{
    const auto ws = workspace(context, formService);
    // Once the workspace is resolved a text is given in every case, even if fieldDisplayName
    // returns an empty one; no text at all means there was no workspace.
    giveText(name, ws ? std::optional<std::string>(chartops::fieldDisplayName(*ws, chart, chartField)) : std::nullopt);
}

extern "C" ZBool kor_chartsWorkspaceFormCopyAndInsertMetricChartField(void *context, void *formService, void *chart,
                                                                      void *sourceChartField,
                                                                      std::int32_t targetMetricIndex,
                                                                      std::int32_t targetFieldIndex)
{
    const auto ws = workspace(context, formService);
    // The final false asks copyField to insert the copy at the target position; the replace entry
    // below makes the same call with true. The source is a field handle, while the target is a
    // well and a position in it.
    return flag(ws &&
                chartops::copyField(*ws, chart, sourceChartField, targetMetricIndex, targetFieldIndex, false));
}

extern "C" ZBool kor_chartsWorkspaceFormCopyAndReplaceMetricChartField(void *context, void *formService, void *chart,
                                                                       void *sourceChartField,
                                                                       std::int32_t targetMetricIndex,
                                                                       std::int32_t targetFieldIndex)
{
    const auto ws = workspace(context, formService);
    // The true argument is the only difference from the insert entry, so a change to how copies
    // are made belongs in copyField, where it reaches both.
    return flag(ws && chartops::copyField(*ws, chart, sourceChartField, targetMetricIndex, targetFieldIndex, true));
}

extern "C" ZBool kor_chartsWorkspaceFormMoveMetricChartField(void *context, void *formService, void *chart,
                                                             std::int32_t sourceMetricIndex,
                                                             std::int32_t sourceFieldIndex,
                                                             std::int32_t targetMetricIndex,
                                                             std::int32_t targetFieldIndex)
{
    const auto ws = workspace(context, formService);
    // Source and target are both positions here, unlike in the copy entries, which take the source
    // as a handle. The final false requests a move.
    return flag(ws && chartops::moveField(*ws, chart, sourceMetricIndex, sourceFieldIndex, targetMetricIndex,
                                          targetFieldIndex, false));
}

extern "C" ZBool kor_chartsWorkspaceFormSwapMetricChartField(void *context, void *formService, void *chart,
                                                             std::int32_t sourceMetricIndex,
                                                             std::int32_t sourceFieldIndex,
                                                             std::int32_t targetMetricIndex,
                                                             std::int32_t targetFieldIndex)
{
    const auto ws = workspace(context, formService);
    // With true, moveField exchanges the two fields instead of moving one. The argument order is
    // source well, source field, target well, target field; all four are plain integers, so the
    // compiler would not notice a mix-up.
    return flag(ws && chartops::moveField(*ws, chart, sourceMetricIndex, sourceFieldIndex, targetMetricIndex,
                                          targetFieldIndex, true));
}

extern "C" ZBool kor_chartsWorkspaceFormDeleteMetricChartField(void *context, void *formService, void *chart,
                                                               std::int32_t metricIndex, std::int32_t fieldIndex)
{
    const auto ws = workspace(context, formService);
    // Deletion works on handles, so the position is first turned into one. This lets a single
    // delete use the same deleteFields routine as the list delete below.
    void *field = ws ? chartops::fieldAt(*ws, chart, metricIndex, fieldIndex) : nullptr;
    // A null field means no workspace or no field at that position; it ends the call with false
    // before deleteFields runs. That test also covers ws, because a field can only have come from
    // a resolved workspace.
    return flag(field && chartops::deleteFields(*ws, chart, {field}));
}

extern "C" ZBool kor_chartsWorkspaceFormDeleteMetricChartFields(void *context, void *formService, void *chart,
                                                                void *fields)
{
    const auto ws = workspace(context, formService);
    // The caller's vector handle is unpacked into a list of field handles, so fields from
    // different wells can be passed in one call without any metric index.
    return flag(ws && chartops::deleteFields(*ws, chart, handles(fields)));
}

extern "C" ZBool kor_chartsWorkspaceFormClearMetricChartFields(void *context, void *formService, void *chart,
                                                               std::int32_t metricIndex)
{
    const auto ws = workspace(context, formService);
    // Takes just the well, so the caller need not collect the field handles first as it must for
    // the list delete above.
    return flag(ws && chartops::clearFields(*ws, chart, metricIndex));
}

extern "C" ZBool kor_chartsWorkspaceFormRenameMetricChartField(void *context, void *formService, void *chart,
                                                               std::int32_t metricIndex, std::int32_t fieldIndex,
                                                               const char *newName)
{
    const auto ws = workspace(context, formService);
    return flag(ws && chartops::renameField(*ws, chart, metricIndex, fieldIndex, text(newName)));
}

extern "C" void kor_chartsWorkspaceFormObtainAvailableAggregateTypes(void *context, void *formService, void *chart,
                                                                     std::int32_t metricIndex,
                                                                     std::int32_t fieldIndex, void **types)
{
    const auto ws = workspace(context, formService);
    // An unresolved workspace gives an empty vector, not null, so the caller can read the result
    // without a null test but cannot tell why it is empty.
    giveCodes(types, ws ? chartops::aggregateTypes(*ws, chart, metricIndex, fieldIndex) : std::vector<std::uint32_t>());
}

extern "C" ZBool kor_chartsWorkspaceFormUpdateMetricChartFieldAggregateType(void *context, void *formService,
                                                                            void *chart, std::int32_t metricIndex,
                                                                            std::int32_t fieldIndex,
                                                                            std::uint32_t aggregateType)
{
    const auto ws = workspace(context, formService);
    // The aggregate type is passed on unchecked by this entry; the list from the entry above is
    // where a caller finds the types on offer for this field.
    return flag(ws && chartops::updateAggregateType(*ws, chart, metricIndex, fieldIndex, aggregateType));
}

extern "C" ZBool kor_chartsWorkspaceFormCheckMetricChartFieldSupportActAsGroup(void *context, void *formService,
                                                                               void *chart, std::int32_t metricIndex,
                                                                               std::int32_t fieldIndex,
                                                                               ZBool *actedAsGroup)
{
    const auto ws = workspace(context, formService);
    // Starts as false so that the out value is defined even when the workspace is null and
    // supportsActAsGroup, which receives this variable by reference, never runs.
    bool acting = false;
    const bool supported = ws && chartops::supportsActAsGroup(*ws, chart, metricIndex, fieldIndex, acting);
    // Must come after the support call, which is what fills the variable.
    if (actedAsGroup)
        *actedAsGroup = flag(acting);
    // Two separate answers leave this entry: the return value says whether the field can act as a
    // group, the out value whether it does so now. A caller that passes a null slot gets the first
    // answer only.
    return flag(supported);
}

extern "C" ZBool kor_chartsWorkspaceFormUpdateMetricChartFieldActAsGroup(void *context, void *formService,
                                                                         void *chart, std::int32_t metricIndex,
                                                                         std::int32_t fieldIndex)
{
    const auto ws = workspace(context, formService);
    // This is a toggle with no argument for the wanted state, so repeating the call is not
    // harmless. A caller that needs a particular state should read the current one through the
    // check entry above first.
    return flag(ws && chartops::toggleActAsGroup(*ws, chart, metricIndex, fieldIndex));
}

extern "C" void kor_chartsWorkspaceFormObtainMetricChartFieldSupportedSortCategories(void *context,
                                                                                     void *formService, void *chart,
                                                                                     std::int32_t metricIndex,
                                                                                     std::int32_t fieldIndex,
                                                                                     void **categories)
{
    const auto ws = workspace(context, formService);
    // The codes offered here are of the kind that the quick sort entry further down takes as its
    // sortCategory argument.
    giveCodes(categories,
              ws ? chartops::sortCategories(*ws, chart, metricIndex, fieldIndex) : std::vector<std::uint32_t>());
}

extern "C" ZBool kor_chartsWorkspaceFormCheckMetricChartFieldSupportRange(void *context, void *formService,
                                                                          void *chart, std::int32_t metricIndex,
                                                                          std::int32_t fieldIndex)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ranges::supportsRange(*ws, chart, metricIndex, fieldIndex));
}

extern "C" void *kor_chartsWorkspaceFormEditMetricChartFieldRange(void *context, void *formService, void *chart,
                                                                  std::int32_t metricIndex, std::int32_t fieldIndex)
{
    const auto ws = workspace(context, formService);
    // Gives the handle of the range being edited, or null without a workspace. The update and
    // cancel entries below do not take that handle; they find the edit by the same chart, metric
    // index and field index, so the position must still be the same when they are called.
    return ws ? ranges::editRange(*ws, chart, metricIndex, fieldIndex) : nullptr;
}

extern "C" ZBool kor_chartsWorkspaceFormCancelUpdateMetricChartFieldRange(void *context, void *formService,
                                                                          void *chart, std::int32_t metricIndex,
                                                                          std::int32_t fieldIndex)
{
    const auto ws = workspace(context, formService);
    // Ends an edit through cancelRange, the counterpart of updateRange in the next entry; both
    // report their outcome as a flag, so a caller can tell when there was nothing to act on.
    return flag(ws && ranges::cancelRange(*ws, chart, metricIndex, fieldIndex));
}

extern "C" ZBool kor_chartsWorkspaceFormUpdateMetricChartFieldRange(void *context, void *formService, void *chart,
                                                                    std::int32_t metricIndex, std::int32_t fieldIndex)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ranges::updateRange(*ws, chart, metricIndex, fieldIndex));
}

extern "C" ZBool kor_chartsWorkspaceFormRemoveMetricChartFieldRangeInfo(void *context, void *formService,
                                                                        void *chart, std::int32_t metricIndex,
                                                                        std::int32_t fieldIndex)
{
    const auto ws = workspace(context, formService);
    // Acts on the range of the field at this position and leaves the field itself to the delete
    // entries, which are the ones that take it out of the well.
    return flag(ws && ranges::removeRange(*ws, chart, metricIndex, fieldIndex));
}

extern "C" void kor_chartsWorkspaceFormObtainDefaultCustomRangeStopValues(void *context, void *formService,
                                                                          std::uint32_t fieldType,
                                                                          std::uint32_t aggregateType,
                                                                          const char *minValue, const char *maxValue,
                                                                          void **values)
{
    // The slot is tested before anything else because the stops have no other way out. The
    // workspace then serves only as a gate: the stops are worked out from the field type,
    // aggregate type and the two texts, with no chart involved.
    if (!values)
        return;
    *values = stringVector(workspace(context, formService)
                               ? korlib::charts::defaultStops(fieldType, aggregateType, text(minValue), text(maxValue))
                               : std::vector<std::string>());
}

extern "C" ZBool kor_chartsWorkspaceFormObtainFormattedRangeValueFromISODateTime(void *context, void *formService,
                                                                                 std::uint32_t fieldType,
                                                                                 std::uint32_t aggregateType,
                                                                                 const char *isoDateTime,
                                                                                 char **formatted)
{
    // No value can mean an unresolved workspace or a text that displayValue could not format for
    // these types; the caller sees both as the same failure.
    const std::optional<std::string> shown =
        workspace(context, formService) ? korlib::charts::displayValue(fieldType, aggregateType, text(isoDateTime))
                                        : std::nullopt;
    // Text and return flag come from the same optional, so they agree: the flag is true exactly
    // when there is a formatted value, even if that value is an empty string.
    giveText(formatted, shown);
    return flag(shown.has_value());
}

extern "C" void kor_chartsWorkspaceFormPreviewMetricChartFieldCustomRanges(void *context, void *formService,
                                                                           void *chart, std::uint32_t fieldType,
                                                                           std::uint32_t aggregateType,
                                                                           void *rangeInfo, char **preview)
{
    const auto ws = workspace(context, formService);
    // The chart must belong to the workspace but is not otherwise used: the preview is built from
    // the types and range info passed in, so it can show settings that have not been applied to a
    // field.
    giveText(preview, ws && korlib::charts::chartOf(*ws, chart)
                          ? std::optional<std::string>(ranges::preview(fieldType, aggregateType, rangeInfo))
                          : std::nullopt);
}

extern "C" void kor_chartsWorkspaceFormCalculateBinSizeOfChartField(void *context, void *formService, void *chart,
                                                                    std::int32_t metricIndex,
                                                                    std::int32_t fieldIndex, char **binSize)
{
    const auto ws = workspace(context, formService);
    // The bin size is handed over as text, not as a number, so a caller that wants to calculate
    // with it has to parse it.
    giveText(binSize, ws ? std::optional<std::string>(ranges::binSize(*ws, chart, metricIndex, fieldIndex))
                         : std::nullopt);
}

extern "C" ZBool kor_chartsWorkspaceFormFetchChartFieldDistinctCount(void *context, void *formService, void *chart,
                                                                     std::int32_t metricIndex,
                                                                     std::int32_t fieldIndex)
{
    const auto ws = workspace(context, formService);
    // The flag reports on the fetch alone; the distinct count itself is not returned, so it must
    // not be read out of this result.
    return flag(ws && ranges::fetchDistinctCount(*ws, chart, metricIndex, fieldIndex));
}

extern "C" ZBool kor_chartsWorkspaceFormChartUpdateRangeFieldMinMaxValues(void *context, void *formService,
                                                                          void *dataSource, void *chartField)
{
    const auto ws = workspace(context, formService);
    // Unlike the entries around it, this one takes a data source and a field handle and no chart,
    // so it does not depend on the field's position in a well.
    return flag(ws && ranges::updateMinMax(*ws, dataSource, chartField));
}

extern "C" void kor_chartsWorkspaceFormObtainAvailableValueOperations(void *context, void *formService, void *chart,
                                                                      std::int32_t metricIndex,
                                                                      std::int32_t fieldIndex, void **operations)
{
    const auto ws = workspace(context, formService);
    // Follows the same pattern as the aggregate types: one vector of codes for the field at this
    // position, empty when the workspace is unresolved.
    giveCodes(operations,
              ws ? chartops::valueOperations(*ws, chart, metricIndex, fieldIndex) : std::vector<std::uint32_t>());
}

extern "C" ZBool kor_chartsWorkspaceFormUpdateMetricChartFieldValueOperation(void *context, void *formService,
                                                                             void *chart, std::int32_t metricIndex,
                                                                             std::int32_t fieldIndex,
                                                                             std::uint32_t valueOperation)
{
    const auto ws = workspace(context, formService);
    // Expects one of the codes from the entry above for the same field; as with aggregate types,
    // this entry does no checking of its own and reports what updateValueOperation returns.
    return flag(ws && chartops::updateValueOperation(*ws, chart, metricIndex, fieldIndex, valueOperation));
}

extern "C" void kor_chartsWorkspaceFormConvertToRawData(void *context, void *formService, void *chart,
                                                        const char *fieldFullDisplayName, const char *displayData,
                                                        char **rawData)
{
    const auto ws = workspace(context, formService);
    // The field is identified by its full display name, because the text forms of a value can only
    // be converted once the field's type is known. A name that matches no field leaves the type
    // empty and the conversion is skipped.
    const auto type = ws ? ranges::fieldTypeNamed(*ws, chart, text(fieldFullDisplayName)) : std::nullopt;
    // toRaw can itself come back without a value, so the caller gets no text for an unknown field
    // and also for display text that does not convert.
    giveText(rawData, type ? ranges::toRaw(*type, text(displayData)) : std::nullopt);
}

extern "C" void kor_chartsWorkspaceFormConvertToDisplayData(void *context, void *formService, void *chart,
                                                            const char *fieldFullDisplayName, const char *rawData,
                                                            char **displayData)
{
    const auto ws = workspace(context, formService);
    const auto type = ws ? ranges::fieldTypeNamed(*ws, chart, text(fieldFullDisplayName)) : std::nullopt;
    // The opposite direction always produces a text once the type is known, hence the explicit
    // wrapping in an optional; only an unresolved workspace or an unknown field name leaves the
    // caller without one.
    giveText(displayData, type ? std::optional<std::string>(ranges::toDisplay(*type, text(rawData))) : std::nullopt);
}

extern "C" ZBool kor_chartsWorkspaceFormIsValidDisplayData(void *context, void *formService, void *chart,
                                                           const char *fieldFullDisplayName, const char *displayData,
                                                           ZBool isList)
{
    const auto ws = workspace(context, formService);
    const auto type = ws ? ranges::fieldTypeNamed(*ws, chart, text(fieldFullDisplayName)) : std::nullopt;
    // An unknown field name counts as invalid input, the same as text that fails the check, so
    // false does not say which it was. The isList flag tells the check to treat the text as a list
    // of values.
    return flag(type && ranges::isValidDisplay(*type, text(displayData), isList != 0));
}

// Gives a zero-filled structure that the caller owns and has to release through the free entry
// below. The context is only compared with null, not looked up, and calloc can still return null
// when memory runs out.
extern "C" void *kor_chartsWorkspaceFormObtainNewSTChartsTimeStructure(void *context)
{
    if (!context)
        return nullptr;
    // Must stay paired with std::free below; switching one side to new or delete would break the
    // pair.
    return std::calloc(1, sizeof(STChartsTimeStructure));
}

// The unnamed integer parameter is accepted but not used, so the result depends on the ISO text
// alone.
extern "C" ZBool kor_chartsWorkspaceFormConvertISODateTimeToSTChartsTimeStructure(void *context, void *formService,
                                                                                  std::uint32_t,
                                                                                  const char *isoDateTime,
                                                                                  void *timeStructure)
{
    // Both tests come before parsing, so a null structure or an unresolved workspace costs nothing
    // and returns 0.
    if (!timeStructure || !workspace(context, formService))
        return 0;
    // Parsing goes into a local value first. If the text is not accepted, the caller's structure
    // keeps its old contents instead of being half overwritten.
    const std::optional<korlib::charts::DateTime> value = korlib::charts::parseIso(text(isoDateTime));
    if (!value)
        return 0;
    // The pointer arrives untyped, so the cast relies on the caller passing memory of at least the
    // size of STChartsTimeStructure, as the allocating entry provides.
    korlib::charts::fillTimeStructure(*value, *static_cast<STChartsTimeStructure *>(timeStructure));
    return 1;
}

extern "C" void kor_chartsWorkspaceFormConvertISODateTimeFromSTChartsTimeStructure(void *context, void *formService,
                                                                                   std::uint32_t fieldType,
                                                                                   std::uint32_t aggregateType,
                                                                                   void *timeStructure,
                                                                                   char **isoDateTime)
{
    // The structure is dereferenced below, so it is tested here along with the workspace; if
    // either is null the caller gets no text.
    const bool ok = timeStructure && workspace(context, formService);
    // The two types act at different stages: the aggregate type steers how the structure is read
    // into a date and time, and the field type then steers how that value is written as text.
    // Swapping them would still compile, as both are unsigned integers.
    giveText(isoDateTime,
             ok ? std::optional<std::string>(korlib::charts::isoText(
                      korlib::charts::fromTimeStructure(*static_cast<STChartsTimeStructure *>(timeStructure),
                                                        aggregateType),
                      fieldType))
                : std::nullopt);
}

extern "C" void kor_chartsWorkspaceFormFreeSTChartsTimeStructure(void *, void *timeStructure)
{
    // A null pointer is fine, as std::free ignores it. The context is not needed, so a structure
    // can be released even after its workspace has gone; afterwards the caller must drop the
    // pointer.
    std::free(timeStructure);
}

// ---- Quick filters and sorts

extern "C" ZBool kor_chartsWorkspaceFormObtainMetricChartFieldSortType(void *context, void *formService, void *chart,
                                                                      void *chartField, std::uint32_t *sortType)
{
    const auto ws = workspace(context, formService);
    // Preset to the default so that the out value is defined when there is no workspace or
    // fieldSortType leaves it alone.
    std::uint32_t found = libkorInterface::cstDefault;
    const bool sorted = ws && korlib::charts::criteria::fieldSortType(*ws, chart, chartField, found);
    // Written whether or not the field is sorted, and only after the lookup above has had its
    // chance to change the value. The returned flag is what tells a real sort from the preset
    // default.
    if (sortType)
        *sortType = found;
    return flag(sorted);
}

extern "C" ZBool kor_chartsWorkspaceFormObtainMetricChartFieldIsFiltered(void *context, void *formService, void *chart,
                                                                        void *chartField)
{
    const auto ws = workspace(context, formService);
    // Takes the field's handle, while the entries below that set or remove a filter take its
    // position; a caller going from one to the other needs the field lookup by position.
    return flag(ws && korlib::charts::criteria::isFieldFiltered(*ws, chart, chartField));
}

extern "C" void kor_chartsWorkspaceFormQuickFilterMetricChartField(void *context, void *formService, void *chart,
                                                                   std::int32_t metricIndex, std::int32_t fieldIndex,
                                                                   std::int32_t criteria, const char *value)
{
    // The comparison value is converted from a C string before it is passed on, and the criteria
    // code goes through as given. Nothing is returned, so the filtered check above is the way to
    // see the effect.
    if (const auto ws = workspace(context, formService))
        korlib::charts::criteria::quickFilter(*ws, chart, metricIndex, fieldIndex, criteria, text(value));
}

extern "C" void kor_chartsWorkspaceFormRemoveMetricChartFieldFilter(void *context, void *formService, void *chart,
                                                                    std::int32_t metricIndex, std::int32_t fieldIndex)
{
    // Limited to the filter of the field at this position; the entry below takes only the chart
    // and covers all field filters at once.
    if (const auto ws = workspace(context, formService))
        korlib::charts::criteria::removeFieldFilter(*ws, chart, metricIndex, fieldIndex);
}

extern "C" void kor_chartsWorkspaceFormRemoveAllMetricChartFieldFilters(void *context, void *formService, void *chart)
{
    if (const auto ws = workspace(context, formService))
        korlib::charts::criteria::removeAllFieldFilters(*ws, chart);
}

extern "C" void kor_chartsWorkspaceFormQuickSortMetricChartField(void *context, void *formService, void *chart,
                                                                 std::int32_t metricIndex, std::int32_t fieldIndex,
                                                                 ZBool sortAsc, std::uint32_t sortCategory)
{
    // The direction is reduced to a bool, so any non-zero sortAsc requests ascending order, while
    // the category is passed on as a code. The result can be read back through the sort type
    // entry, which needs the field's handle.
    if (const auto ws = workspace(context, formService))
        korlib::charts::criteria::quickSort(*ws, chart, metricIndex, fieldIndex, sortAsc != 0, sortCategory);
}

extern "C" void kor_chartsWorkspaceFormRemoveAllMetricChartFieldSorts(void *context, void *formService, void *chart)
{
    // There is no counterpart here that removes the sort of a single field; the call covers the
    // whole chart, and does nothing when the workspace cannot be resolved.
    if (const auto ws = workspace(context, formService))
        korlib::charts::criteria::removeAllSorts(*ws, chart);
}
