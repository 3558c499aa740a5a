// Charts workspace form service: charts, their data sources, types, field
// lists and colours.
#include "HandleVectors.h"
#include "KorEntryDecls.h"
#include "charts/ChartCriteria.h"
#include "charts/ChartDiagrams.h"
#include "charts/ChartOperations.h"
#include "charts/ChartPanel.h"
#include "store/Context.h"
#include "workspace/WorkspaceKinds.h"
#include "workspace/EntrySupport.h"

using namespace korlib::workspace::entry;
namespace chartops = korlib::charts::ops;

namespace {

// Plain C functions through which a caller manages the charts of a workspace by opaque handles. An
// entry that takes a form service first resolves it, with the context, to a workspace; without one
// it does no chart work and answers false, zero, null, no text or an empty list. Otherwise it
// passes the request to the chart code and converts the result to a flag, handle, text or vector.
// The field-list entries share one helper that writes parallel vectors. The entry that runs a menu
// action by context alone checks the context instead of a workspace.
void giveFieldLists(const std::vector<chartops::NamedField> &fields, void **names, void **types, void **subInfos)
{
    // The three vectors are filled from the same fields in the same order, so position i in each
    // describes one field: with two fields, names[1], types[1] and subInfos[1] all belong to the
    // second. A null slot just leaves that vector out.
    if (names) {
        std::vector<std::string> texts;
        for (const auto &field : fields)
            texts.push_back(field.name);
        *names = stringVector(texts);
    }
    // The vector is created before the loop, so an empty field list still gives the caller a
    // vector with no entries instead of leaving the slot unwritten.
    if (types) {
        *types = kor_integerVectorCreate();
        for (const auto &field : fields)
            kor_integerVectorAdd(*types, std::int32_t(field.fieldType));
    }
    // Only the two sort lists can ask for this vector; the filter lists and the plain data source
    // list pass null here.
    if (subInfos) {
        std::vector<std::string> texts;
        for (const auto &field : fields)
            texts.push_back(field.subInfo);
        *subInfos = stringVector(texts);
    }
}

} // namespace

extern "C" ZBool kor_chartsWorkspaceFormOpenChartDesign(void *context, void *formService, void *chart)
{
    const auto ws = workspace(context, formService);
    // The workspace has to be tested first: the && is what keeps a null one from being
    // dereferenced. Operands in the other flag entries keep this order for the same reason.
    return flag(ws && chartops::openChartDesign(*ws, chart));
}

extern "C" std::int32_t kor_chartsWorkspaceFormObtainNumberOfCharts(void *context, void *formService)
{
    const auto ws = workspace(context, formService);
    // Zero stands both for a workspace with no charts and for one that could not be resolved, so
    // the count alone does not tell the two apart.
    return ws ? std::int32_t(korlib::charts::chartsOf(*ws).size()) : 0;
}

extern "C" ZBool kor_chartsWorkspaceFormAddChart(void *context, void *formService, const char *name,
                                                 void *dataSource, void **chart, void **diagram)
{
    const auto ws = workspace(context, formService);
    // Null covers both an unresolved workspace and a chart that addChart did not make; the steps
    // below look only at this handle.
    void *made = ws ? chartops::addChart(*ws, text(name), dataSource) : nullptr;
    // Written on failure too, so the caller finds null there and not whatever the slot held before
    // the call.
    if (chart)
        *chart = made;
    // A chart handle exists only if the workspace did, which is why ws can be passed on without
    // another test. A caller that gives no diagram slot gets the chart alone, and the dashboard
    // step below is skipped as well.
    if (diagram)
        *diagram = made ? korlib::charts::chartDiagram(ws, made) : nullptr;
    // A new chart opens in its designer, which can present it at once.
    if (diagram && *diagram)
        korlib::charts::oneChartDashboard(ws, made);
    // Success depends on the chart, not the diagram: if chartDiagram gives null, the caller still
    // gets true together with a null diagram.
    return flag(made != nullptr);
}

extern "C" ZBool kor_chartsWorkspaceFormDuplicateChart(void *context, void *formService, void *chart,
                                                       ZBool openAfterDuplicated)
{
    const auto ws = workspace(context, formService);
    // Any non-zero ZBool counts as true, so the flag is compared with zero before it is passed on
    // as a bool.
    return flag(ws && chartops::duplicateChart(*ws, chart, openAfterDuplicated != 0));
}

extern "C" void *kor_chartsWorkspaceFormObtainChart(void *context, void *formService, std::int32_t index)
{
    const auto ws = workspace(context, formService);
    // A negative index must be turned away before the cast below, because std::size_t(-1) is the
    // largest index there is, not an invalid one. Indexes past the last chart go on to chartAt.
    if (!ws || index < 0)
        return nullptr;
    return korlib::charts::chartAt(*ws, std::size_t(index));
}

extern "C" void kor_chartsWorkspaceFormObtainChartName(void *context, void *formService, void *chart, char **name)
{
    const auto ws = workspace(context, formService);
    // The name is read only once chartOf has found the handle among this workspace's charts; for
    // any other handle the caller gets no text.
    giveText(name, ws && korlib::charts::chartOf(*ws, chart) ? std::optional<std::string>(ws->nameOf(chart))
                                                             : std::nullopt);
}

extern "C" void kor_chartsWorkspaceFormObtainNewChartName(void *context, void *formService, char **name)
{
    const auto ws = workspace(context, formService);
    giveText(name, ws ? std::optional<std::string>(chartops::newChartName(*ws)) : std::nullopt);
}

extern "C" ZBool kor_chartsWorkspaceFormSetChartName(void *context, void *formService, void *chart, const char *name)
{
    const auto ws = workspace(context, formService);
    return flag(ws && chartops::setChartName(*ws, chart, text(name)));
}

extern "C" void *kor_chartsWorkspaceFormObtainChartDataSource(void *context, void *formService, void *chart)
{
    const auto ws = workspace(context, formService);
    return ws ? chartops::chartDataSource(*ws, chart) : nullptr;
}

extern "C" void kor_chartsWorkspaceFormSetChartDataSource(void *context, void *formService, void *chart,
                                                          void *dataSource)
{
    // There is no return value, so a caller cannot see from this call that the workspace was not
    // resolved and nothing was changed.
    if (const auto ws = workspace(context, formService))
        chartops::setChartDataSource(*ws, chart, dataSource);
}

extern "C" void kor_chartsWorkspaceFormSetChartsDataSource(void *context, void *formService, void *charts,
                                                           void *dataSource)
{
    if (const auto ws = workspace(context, formService)) {
        // Charts are handled one by one in list order, and no outcome is checked between them, so
        // there is no rollback: charts already switched stay switched. An empty list changes
        // nothing.
        for (void *chart : handles(charts))
            chartops::setChartDataSource(*ws, chart, dataSource);
    }
}

extern "C" ZBool kor_chartsWorkspaceFormFetchDataSourceFields(void *context, void *formService, void *dataSource,
                                                              std::uint32_t sortType, void **fields)
{
    const auto ws = workspace(context, formService);
    // The data source must be known to this workspace, not merely non-null, before its fields are
    // asked for.
    const bool ok = ws && ws->dataSource(dataSource);
    // On failure the slot receives an empty vector, so only the returned flag tells an unknown
    // data source from one without chartable fields. With a null slot the fields are not collected
    // and the call only checks the data source.
    if (fields)
        *fields = handleVector(ok ? korlib::charts::chartableDataSourceFields(*ws, dataSource, sortType)
                                  : std::vector<void *>());
    return flag(ok);
}

extern "C" void kor_chartsWorkspaceFormObtainAllFieldsFromDataSource(void *context, void *formService,
                                                                     void *dataSource, void **names, void **types)
{
    const auto ws = workspace(context, formService);
    giveFieldLists(ws ? chartops::dataSourceFieldList(*ws, dataSource) : std::vector<chartops::NamedField>(), names,
                   types, nullptr);
}

extern "C" void kor_chartsWorkspaceFormObtainAllFieldsForChartFilters(void *context, void *formService, void *chart,
                                                                      void **names, void **types)
{
    const auto ws = workspace(context, formService);
    // The caller names a chart, so its data source is looked up first and then listed. The extra
    // true argument sets this list apart from the plain one above, which leaves that argument at
    // its default.
    giveFieldLists(ws ? chartops::dataSourceFieldList(*ws, chartops::chartDataSource(*ws, chart), true)
                      : std::vector<chartops::NamedField>(),
                   names, types, nullptr);
}

extern "C" void kor_chartsWorkspaceFormObtainAllFieldsForChartHavingFilters(void *context, void *formService,
                                                                            void *chart, void **names, void **types)
{
    const auto ws = workspace(context, formService);
    // Having filters draw on the same aggregated field list as the aggregate sorts below, so a
    // change in aggregatedFieldList shows in both; this entry merely has no slot for the sub
    // infos.
    giveFieldLists(ws ? chartops::aggregatedFieldList(*ws, chart) : std::vector<chartops::NamedField>(), names, types,
                   nullptr);
}

extern "C" void kor_chartsWorkspaceFormObtainAllFieldsForChartSorts(void *context, void *formService, void *chart,
                                                                    void **names, void **types, void **subInfos)
{
    const auto ws = workspace(context, formService);
    giveFieldLists(ws ? chartops::chartKeyFieldList(*ws, chart) : std::vector<chartops::NamedField>(), names, types,
                   subInfos);
}

extern "C" void kor_chartsWorkspaceFormObtainAllAggregateFieldsForChartSorts(void *context, void *formService,
                                                                             void *chart, void **names, void **types,
                                                                             void **subInfos)
{
    const auto ws = workspace(context, formService);
    giveFieldLists(ws ? chartops::aggregatedFieldList(*ws, chart) : std::vector<chartops::NamedField>(), names, types,
                   subInfos);
}

extern "C" ZBool kor_chartsWorkspaceFormUpdateChartType(void *context, void *formService, void *chart,
                                                        std::int32_t chartType)
{
    const auto ws = workspace(context, formService);
    return flag(ws && chartops::updateChartType(*ws, chart, chartType));
}

extern "C" void kor_chartsWorkspaceFormObtainSupportChartTypes(void *context, void *formService, void *chart,
                                                               void **types)
{
    const auto ws = workspace(context, formService);
    // The result is optional: no value at all is a different answer from a list with no types in
    // it.
    const auto offered = ws ? chartops::supportedChartTypes(*ws, chart) : std::nullopt;
    // Without a value the slot is set to null, whereas an empty list would still yield a vector.
    // Callers therefore have to expect null here, unlike with the field-list entries.
    if (types)
        *types = offered ? integerVector(*offered) : nullptr;
}

extern "C" void kor_chartsWorkspaceFormRefreshChartPropertyControl(void *context, void *formService, void *chart)
{
    if (const auto ws = workspace(context, formService))
        korlib::charts::refreshPropertyPanel(*ws, chart);
}

extern "C" std::uint32_t kor_chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateCount(void *context,
                                                                                              void *formService,
                                                                                              void *chart)
{
    const auto ws = workspace(context, formService);
    // The number is a constant shared by all charts; the chart handle only decides whether it or
    // zero is returned.
    return ws && korlib::charts::chartOf(*ws, chart) ? korlib::charts::ColorTemplateCount : 0;
}

extern "C" std::uint32_t kor_chartsWorkspaceFormObtainChartsPropertiesColorSeriesTemplateEnum(void *context,
                                                                                             void *formService,
                                                                                             void *chart,
                                                                                             std::uint32_t index)
{
    const auto ws = workspace(context, formService);
    // Turns a position in the template list into the template's enum value, which is the form the
    // apply entry below expects; the position itself is not interchangeable with it.
    return ws ? chartops::chartColorTemplate(*ws, chart, index) : 0;
}

extern "C" void kor_chartsWorkspaceFormApplyChartsPropertiesColorSeriesTemplate(void *context, void *formService,
                                                                               void *chart, std::uint32_t templateEnum)
{
    if (const auto ws = workspace(context, formService))
        chartops::applyColorTemplate(*ws, chart, templateEnum);
}

extern "C" void kor_chartsWorkspaceFormResetChartsPropertiesColorSeriesValues(void *context, void *formService,
                                                                             void *chart)
{
    if (const auto ws = workspace(context, formService))
        chartops::resetColors(*ws, chart);
}

extern "C" std::uint32_t kor_chartsWorkspaceFormObtainColorSeriesTemplateCount(void *context, void *formService)
{
    return workspace(context, formService) ? korlib::charts::ColorTemplateCount : 0;
}

// The position is added to the first palette's enum value, so index 0 gives
// ChartsColorSeriesTemplatePalette1 and index 2 the value two above it. This holds only while the
// palette enum values stay consecutive for ColorTemplateCount entries. An index at or beyond that
// count yields an empty vector.
extern "C" void kor_chartsWorkspaceFormObtainColorSeriesValues(void *context, void *formService, std::uint32_t index,
                                                               void **colors)
{
    const auto ws = workspace(context, formService);
    if (!colors)
        return;
    *colors = integerVector(ws && index < korlib::charts::ColorTemplateCount
                                ? korlib::charts::templateColors(libkorInterface::ChartsColorSeriesTemplatePalette1 +
                                                                 index)
                                : std::vector<std::int32_t>());
}

extern "C" void kor_chartsWorkspaceFormObtainFilterHint(void *context, void *formService, void *object, const char *text,
                                                       ZBool hintInValueList, char **hint)
{
    const auto ws = workspace(context, formService);
    // The parameter named text hides the helper function of the same name, so the helper has to be
    // called by its full name here.
    giveText(hint, ws ? std::optional<std::string>(korlib::charts::criteria::filterHint(*ws, object, korlib::workspace::entry::text(text),
                                                                                         hintInValueList != 0))
                      : std::nullopt);
}

extern "C" void kor_chartsWorkspaceFormChartSaveFilters(void *context, void *formService, void *chart)
{
    // Filters, having filters and sorts go through the same save routine; the ChartProp value
    // alone picks which of the three is written, so it must match the entry's purpose.
    if (const auto ws = workspace(context, formService))
        korlib::charts::criteria::save(*ws, chart, korlib::workspace::ChartProp::Filters);
}

extern "C" void kor_chartsWorkspaceFormChartSaveHavingFilters(void *context, void *formService, void *chart)
{
    if (const auto ws = workspace(context, formService))
        korlib::charts::criteria::save(*ws, chart, korlib::workspace::ChartProp::HavingFilters);
}

extern "C" void kor_chartsWorkspaceFormChartSaveSorts(void *context, void *formService, void *chart)
{
    if (const auto ws = workspace(context, formService))
        korlib::charts::criteria::save(*ws, chart, korlib::workspace::ChartProp::Sorts);
}

// The chart diagram's right-click menu: runs an action of the
// menu the chart's diagram last asked for.
#include "charts/ChartMenu.h"

extern "C" void kor_chartsWorkspaceFormRunRightClickAction(void *context, void *formService, void *action)
{
    if (const auto ws = workspace(context, formService))
        korlib::charts::runChartRightClickAction(*ws, action);
}

// A caller without the workspace's form service: the action finds the
// workspace whose menu holds it.
extern "C" void kor_chartsRunRightClickAction(void *context, void *action)
{
    // With no form service to resolve, the context must at least be a known one, and a null action
    // is dropped because the action is all that runRightClickAction receives.
    if (korlib::Context::find(context) && action)
        korlib::charts::runRightClickAction(action);
}
