// Charts workspace form: charts, their data sources, types, field lists and
// colours.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "StringListTarget.h"
#include "libkor.h"

using namespace ccmarshal;
using namespace libkorInterface;

namespace {

// Packs a field kind into the pointer-sized object slot of a list entry. The pointer is only a
// number: the kind is translated first, widened to std::intptr_t so that it has the width of a
// pointer, and then reinterpreted. It must not be dereferenced or deleted; a reader gets the kind
// back by casting the pointer to std::intptr_t.
void *kindObject(qint32 chartsFieldType)
{
    return reinterpret_cast<void *>(
        static_cast<std::intptr_t>(TCCZelmora::ChartsFieldTypeToDatasetFieldType(chartsFieldType)));
}

// Names with their kinds from the two parallel vectors; a nil name is left
// out together with its code.
std::unique_ptr<StringObjectList> namedFields(const OwnedVector<StringVectorKind> &names,
                                              const OwnedVector<IntegerVectorKind> &codes)
{
    // The list is created before anything is read, so callers get an empty list and not a null
    // pointer when the core delivers no names.
    auto list = std::make_unique<StringObjectList>();
    const std::int32_t count = names.count();
    for (std::int32_t i = 0; i < count; ++i) {
        // Names and codes are matched by their position in the vectors, before nil names drop out.
        // With the names A, nil, B and the codes 4, 5, 6 the list holds A with the kind for 4 and
        // B with the kind for 6. If the codes vector is shorter, a missing code counts as 0 and
        // still goes through kindObject; surplus codes are ignored.
        if (const char *name = names.item(i))
            list->AddObject(fromUtf8(name), kindObject(i < codes.count() ? codes.item(i) : 0));
    }
    return list;
}

// As namedFields, with the sub-information texts into a second list of
// their own (nil ones left out independently).
template <class Entry>
std::unique_ptr<StringObjectList> sortFields(Entry entry, void *context, void *formService, void *chart,
                                             std::unique_ptr<QStringList> &fieldSubInfoList)
{
    OwnedVector<StringVectorKind> names;
    OwnedVector<IntegerVectorKind> codes;
    OwnedVector<StringVectorKind> subInfos;
    // The core functions passed in as entry fill names, codes and sub-informations in this order.
    // Names and sub-informations have the same vector type, so exchanging them would compile and
    // mix up the texts.
    entry(context, formService, chart, names.receive(), codes.receive(), subInfos.receive());
    auto list = namedFields(names, codes);
    // Whatever list the caller's pointer held before is destroyed here. Afterwards it points to a
    // new list, which may be empty.
    fieldSubInfoList = std::make_unique<QStringList>();
    for (std::int32_t i = 0; i < names.count(); ++i) {
        // The loop is bounded by the names, and a shorter sub-information vector is not read past
        // its end: three names with two sub-informations give at most two texts. Since nil names
        // and nil texts drop out separately, equal positions in the two lists are sure to belong
        // together only when nothing was nil.
        if (i < subInfos.count()) {
            if (const char *subInfo = subInfos.item(i))
                fieldSubInfoList->append(fromUtf8(subInfo));
        }
    }
    return list;
}

} // namespace

// Translates by an offset and not by a table, so it depends on both enumerations listing Int to
// GUID in the same order. Both ends are included: ChartsFieldTypeInt and ChartsFieldTypeGUID each
// give their own value plus one. A type inserted into this range of just one enumeration would
// shift the kinds behind it.
TCMDatasetFieldType TCCZelmora::ChartsFieldTypeToDatasetFieldType(qint32 chartsFieldType)
{
    // The field types Int to GUID have the same names one place further on.
    if (chartsFieldType >= qint32(ChartsFieldTypeInt) && chartsFieldType <= qint32(ChartsFieldTypeGUID))
        return TCMDatasetFieldType(chartsFieldType + 1);
    // A value outside the range is not treated as an error; it gets the default kind.
    return DatasetFieldTypeDefault;
}

// The handles are plain void pointers, so the compiler cannot notice a form service and a chart
// given in the wrong order.
bool TCCZelmora::chartsWorkspaceFormOpenChartDesign(void *hCMFormService, void *hChartsChart)
{
    return callBool(kor::chartsWorkspaceFormOpenChartDesign, FCCHandle, hCMFormService, hChartsChart);
}

qint32 TCCZelmora::chartsWorkspaceFormObtainNumberOfCharts(void *hCMFormService)
{
    return call(kor::chartsWorkspaceFormObtainNumberOfCharts, FCCHandle, hCMFormService);
}

// Besides the bool, the core gets the addresses of the caller's two handle variables to write to.
// Nothing here presets them, so a caller who reads them after a false result should initialise
// them first. The TextIn temporary lives until the end of the full expression, and so through the
// core call.
bool TCCZelmora::chartsWorkspaceFormAddChart(void *hCMFormService, const QString &name, void *hChartsDataSource,
                                             void *&hChartsChart, void *&hDiagram)
{
    return callBool(kor::chartsWorkspaceFormAddChart, FCCHandle, hCMFormService, TextIn(name), hChartsDataSource,
                    &hChartsChart, &hDiagram);
}

// Unlike chartsWorkspaceFormAddChart, this has no output for the handle of the new chart; the
// caller gets only the bool.
bool TCCZelmora::chartsWorkspaceFormDuplicateChart(void *hCMFormService, void *hChartsChart, bool openAfterDuplicated)
{
    return callBool(kor::chartsWorkspaceFormDuplicateChart, FCCHandle, hCMFormService, hChartsChart,
                    flag(openAfterDuplicated));
}

// The index is not compared with chartsWorkspaceFormObtainNumberOfCharts here, so keeping it in
// range is up to the caller.
void *TCCZelmora::chartsWorkspaceFormObtainChart(void *hCMFormService, qint32 index)
{
    return call(kor::chartsWorkspaceFormObtainChart, FCCHandle, hCMFormService, index);
}

// The name comes back through an output argument of the core function; result holds the place of
// that argument in the call.
QString TCCZelmora::chartsWorkspaceFormObtainChartName(void *hCMFormService, void *hChartsChart)
{
    return text(kor::chartsWorkspaceFormObtainChartName, FCCHandle, hCMFormService, hChartsChart, result);
}

QString TCCZelmora::chartsWorkspaceFormObtainNewChartName(void *hCMFormService)
{
    return text(kor::chartsWorkspaceFormObtainNewChartName, FCCHandle, hCMFormService, result);
}

bool TCCZelmora::chartsWorkspaceFormSetChartName(void *hCMFormService, void *hChartsChart, const QString &name)
{
    return callBool(kor::chartsWorkspaceFormSetChartName, FCCHandle, hCMFormService, hChartsChart, TextIn(name));
}

void *TCCZelmora::chartsWorkspaceFormObtainChartDataSource(void *hCMFormService, void *hChartsChart)
{
    return call(kor::chartsWorkspaceFormObtainChartDataSource, FCCHandle, hCMFormService, hChartsChart);
}

// No result is returned. A caller who needs to know which data source the chart has afterwards can
// ask chartsWorkspaceFormObtainChartDataSource.
void TCCZelmora::chartsWorkspaceFormSetChartDataSource(void *hCMFormService, void *hChartsChart,
                                                       void *hChartsDataSource)
{
    call(kor::chartsWorkspaceFormSetChartDataSource, FCCHandle, hCMFormService, hChartsChart, hChartsDataSource);
}

// The list is dereferenced without a test, so the pointer must not be null; an empty list still
// leads to a core call. The vector made from it is a temporary that ends with this statement.
void TCCZelmora::chartsWorkspaceFormSetChartsDataSource(void *hCMFormService, const QList<void *> *hChartsCharts,
                                                        void *hChartsDataSource)
{
    call(kor::chartsWorkspaceFormSetChartsDataSource, FCCHandle, hCMFormService, HandleVectorIn(*hChartsCharts),
         hChartsDataSource);
}

// Nil items are left out of fieldList, so it can be shorter than what the core delivered and its
// positions need not match the core's.
bool TCCZelmora::chartsWorkspaceFormFetchDataSourceFields(void *hCMFormService, void *hChartsDataSource,
                                                          TCMChartsFieldSortType fieldSortType,
                                                          QList<void *> &fieldList)
{
    return callBool(kor::chartsWorkspaceFormFetchDataSourceFields, FCCHandle, hCMFormService, hChartsDataSource,
                    quint32(fieldSortType), HandleVectorOutParam(fieldList, {.skipNilItems = true}));
}

void TCCZelmora::chartsWorkspaceFormRefreshDataSourcePropertyControl(void *hCMFormService, void *hChartsDataSource)
{
    call(kor::chartsWorkspaceFormRefreshDataSourcePropertyControl, FCCHandle, hCMFormService, hChartsDataSource);
}

std::unique_ptr<StringObjectList> TCCZelmora::chartsWorkspaceFormObtainAllFieldsFromDataSource(
    void *hCMFormService, void *hChartsDataSource)
{
    OwnedVector<StringVectorKind> names;
    OwnedVector<IntegerVectorKind> codes;
    // The core fills both vectors through receive(), so they may be read only after this call.
    // namedFields then builds a separate list that belongs to the caller.
    kor::chartsWorkspaceFormObtainAllFieldsFromDataSource(FCCHandle, hCMFormService, hChartsDataSource,
                                                          names.receive(), codes.receive());
    return namedFields(names, codes);
}

// Takes a chart where chartsWorkspaceFormObtainAllFieldsFromDataSource takes a data source. Both
// are void pointers, so a mix-up would compile.
std::unique_ptr<StringObjectList> TCCZelmora::chartsWorkspaceFormObtainAllFieldsForChartFilters(void *hCMFormService,
                                                                                              void *hChartsChart)
{
    OwnedVector<StringVectorKind> names;
    OwnedVector<IntegerVectorKind> codes;
    kor::chartsWorkspaceFormObtainAllFieldsForChartFilters(FCCHandle, hCMFormService, hChartsChart, names.receive(),
                                                           codes.receive());
    return namedFields(names, codes);
}

std::unique_ptr<StringObjectList> TCCZelmora::chartsWorkspaceFormObtainAllFieldsForChartHavingFilters(
    void *hCMFormService, void *hChartsChart)
{
    OwnedVector<StringVectorKind> names;
    OwnedVector<IntegerVectorKind> codes;
    kor::chartsWorkspaceFormObtainAllFieldsForChartHavingFilters(FCCHandle, hCMFormService, hChartsChart,
                                                                 names.receive(), codes.receive());
    return namedFields(names, codes);
}

// The answer comes in two parts: names with kinds are returned, and the sub-information texts
// replace the list in fieldSubInfoList.
std::unique_ptr<StringObjectList> TCCZelmora::chartsWorkspaceFormObtainAllFieldsForChartSorts(
    void *hCMFormService, void *hChartsChart, std::unique_ptr<QStringList> &fieldSubInfoList)
{
    return sortFields(kor::chartsWorkspaceFormObtainAllFieldsForChartSorts, FCCHandle, hCMFormService, hChartsChart,
                      fieldSubInfoList);
}

std::unique_ptr<StringObjectList> TCCZelmora::chartsWorkspaceFormObtainAllAggregateFieldsForChartSorts(
    void *hCMFormService, void *hChartsChart, std::unique_ptr<QStringList> &fieldSubInfoList)
{
    return sortFields(kor::chartsWorkspaceFormObtainAllAggregateFieldsForChartSorts, FCCHandle, hCMFormService,
                      hChartsChart, fieldSubInfoList);
}

QString TCCZelmora::chartsWorkspaceFormObtainFilterHint(void *hCMFormService, void *hChartsObject, const QString &str,
                                                        bool obtainHintInValueList)
{
    return text(kor::chartsWorkspaceFormObtainFilterHint, FCCHandle, hCMFormService, hChartsObject, TextIn(str),
                flag(obtainHintInValueList), result);
}

// The core's quint8 is returned as it is and not turned into a bool as in
// chartsWorkspaceFormSetChartName, so callers should not count on just 0 and 1.
quint8 TCCZelmora::chartsWorkspaceFormUpdateChartType(void *hCMFormService, void *hChartsChart, qint32 chartType)
{
    return call(kor::chartsWorkspaceFormUpdateChartType, FCCHandle, hCMFormService, hChartsChart, chartType);
}

// The template arguments name the kind of vector the core fills and the list type to build from
// it. The caller owns the returned list.
std::unique_ptr<QList<qint32>> TCCZelmora::chartsWorkspaceFormObtainSupportChartTypes(void *hCMFormService,
                                                                                      void *hChartsChart)
{
    return listFromVector<IntegerVectorKind, QList<qint32>>(kor::chartsWorkspaceFormObtainSupportChartTypes, FCCHandle,
                                                            hCMFormService, hChartsChart, result);
}

void TCCZelmora::chartsWorkspaceFormRefreshChartPropertyControl(void *hCMFormService, void *hChartsChart)
{
    call(kor::chartsWorkspaceFormRefreshChartPropertyControl, FCCHandle, hCMFormService, hChartsChart);
}

quint32 TCCZelmora::chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateCount(void *hCMFormService,
                                                                                      void *hChartsChart)
{
    return call(kor::chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateCount, FCCHandle, hCMFormService,
                hChartsChart);
}

// The core's number is cast to the enumeration without a check, so a value without an enumerator
// would pass through. A switch over the result needs a default branch.
TCMChartsColorSeriesTemplate TCCZelmora::chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateEnum(
    void *hCMFormService, void *hChartsChart, quint32 index)
{
    return TCMChartsColorSeriesTemplate(call(kor::chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateEnum,
                                             FCCHandle, hCMFormService, hChartsChart, index));
}

void TCCZelmora::chartsWorkspaceFormApplyChartsPropertiesColorSeriesTemplate(void *hCMFormService, void *hChartsChart,
                                                                             TCMChartsColorSeriesTemplate tmplateEnum)
{
    call(kor::chartsWorkspaceFormApplyChartsPropertiesColorSeriesTemplate, FCCHandle, hCMFormService, hChartsChart,
         quint32(tmplateEnum));
}

void TCCZelmora::chartsWorkspaceFormResetChartsPropertiesColorSeriesValues(void *hCMFormService, void *hChartsChart)
{
    call(kor::chartsWorkspaceFormResetChartsPropertiesColorSeriesValues, FCCHandle, hCMFormService, hChartsChart);
}

quint32 TCCZelmora::chartsWorkspaceFormObtainColorSeriesTemplateCount(void *hCMFormService)
{
    return call(kor::chartsWorkspaceFormObtainColorSeriesTemplateCount, FCCHandle, hCMFormService);
}

namespace {

// The core library's 0x00RRGGBB colours become the framework's 0x00BBGGRR:
// lowest and third bytes exchanged, highest byte cleared.
QList<quint32> FrameworkColors(OwnedVector<IntegerVectorKind> &values)
{
    QList<quint32> colors;
    for (std::int32_t i = 0; i < values.count(); ++i) {
        // As an unsigned value, an item with its top bit set is shifted right with zeros coming
        // in.
        const auto v = quint32(values.item(i));
        // The three parts lie in separate bytes, so the sum cannot carry and equals a bitwise or.
        // For 0x00112233 they are 0x11, 0x2200 and 0x330000, together 0x00332211. 65280 is 0xFF00,
        // the mask of the middle byte, which stays in place.
        colors.append(((v >> 16) & 255) + (v & 65280) + ((v & 255) << 16));
    }
    return colors;
}

} // namespace

// The index goes to the core without a range check. If no values arrive, the returned list is
// empty.
QList<quint32> TCCZelmora::chartsWorkspaceFormObtainColorSeriesValues(void *hCMFormService, quint32 index)
{
    OwnedVector<IntegerVectorKind> values;
    kor::chartsWorkspaceFormObtainColorSeriesValues(FCCHandle, hCMFormService, index, values.receive());
    return FrameworkColors(values);
}

quint32 TCCZelmora::obtainColorSeriesTemplateCount() { return call(kor::obtainColorSeriesTemplateCount, FCCHandle); }

// Needs no form service, only FCCHandle, and shares the byte exchange with
// chartsWorkspaceFormObtainColorSeriesValues.
QList<quint32> TCCZelmora::obtainColorSeriesValues(quint32 index, bool includeOpacity)
{
    OwnedVector<IntegerVectorKind> values;
    kor::obtainColorSeriesValues(FCCHandle, index, includeOpacity ? 1 : 0, values.receive());
    return FrameworkColors(values);
}

// Filters, having filters and sorts go to three separate core functions, and none of the three
// save methods calls another.
void TCCZelmora::chartsWorkspaceFormChartSaveFilters(void *hCMFormService, void *hChartsChart)
{
    call(kor::chartsWorkspaceFormChartSaveFilters, FCCHandle, hCMFormService, hChartsChart);
}

void TCCZelmora::chartsWorkspaceFormChartSaveHavingFilters(void *hCMFormService, void *hChartsChart)
{
    call(kor::chartsWorkspaceFormChartSaveHavingFilters, FCCHandle, hCMFormService, hChartsChart);
}

void TCCZelmora::chartsWorkspaceFormChartSaveSorts(void *hCMFormService, void *hChartsChart)
{
    call(kor::chartsWorkspaceFormChartSaveSorts, FCCHandle, hCMFormService, hChartsChart);
}
