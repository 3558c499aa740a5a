// The aggregation pipeline designer's entries: each finds the pipeline of
// the form service and hands the call to it (pipeline/AggregationPipelineForm.h).
// The pipeline reads the database its service works under, through a
// connection of each preview run's own.
#include "savedfiles/SavedFiles.h"
#include "KorEntryDecls.h"

#include "forms/FormMessages.h"
#include "forms/FormService.h"
#include "forms/FormTypes.h"
#include "notify/NotificationHub.h"
#include "pipeline/AggregationPipelineForm.h"
#include "pipeline/PipelineObjects.h"
#include "store/KorText.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"
#include "tree/Sessions.h"

#include <map>
#include <memory>
#include <mutex>

using korlib::pipeline::AggregationPipelineForm;
using namespace libkorInterface;

namespace {

// Properties of a pipeline file, as the pipeline designer reads them.
constexpr std::int32_t PipelineCollection = korlib::savedfiles::PipelineFileProp::Collection;
constexpr std::int32_t PipelineMQL = korlib::savedfiles::PipelineFileProp::Script;
constexpr std::int32_t PipelineDatabase = korlib::savedfiles::PipelineFileProp::Database;
// The designer form's property that holds the options panel's root.
constexpr std::int32_t OptionScrollBoxProperty = korlib::pipeline::DesignFormProp::OptionScrollBox;

std::string bytesText(const char *bytes) { return bytes ? std::string(bytes) : std::string(); }

std::string storedText(const void *handle, std::int32_t property)
{
    auto &store = korlib::ObjectStore::instance();
    std::shared_lock locker(store.lock());
    korlib::KorObject *object = store.findLocked(handle);
    const korlib::StoredValue *value = object ? object->properties().find(property) : nullptr;
    const auto *stored = value ? std::get_if<korlib::StoredText>(value) : nullptr;
    return stored && !stored->encrypted ? stored->bytes : std::string();
}

// Where the service's pipeline reads: the database its holder is (or is
// in), through a connection of the holder's connection object.
korlib::pipeline::Source sourceOf(const std::shared_ptr<korlib::forms::FormService> &service)
{
    korlib::pipeline::Source source;
    // A service deleted while a worker of its window was still on its way
    // here is found no more: its pipeline has no source then.
    if (!service)
        return source;
    void *holder = service->usingHolder();
    if (!holder)
        return source;
    void *server = korlib::dbtree::serverOf(holder);
    source.database = holder == server ? korlib::dbtree::initialDatabaseOf(server) : storedText(holder, 0);
    source.open = [holder](korlib::drivers::Status &status) {
        std::unique_ptr<korlib::drivers::DriverConnection> connection = korlib::dbtree::openOwnConnection(holder, status);
        return connection;
    };
    if (void *designed = service->contextObject())
        source.collection = storedText(designed, PipelineCollection);
    return source;
}

// A pipeline belongs to the service it was made for, not to its address:
// a later service may take the memory of one that has gone.
struct Entry {
    const void *context = nullptr;
    std::uint64_t serial = 0;
    std::shared_ptr<AggregationPipelineForm> pipeline;

    bool live(const void *address) const { return korlib::forms::services::serialOf(context, address) == serial; }
};

struct Registry {
    std::mutex lock;
    std::map<const void *, Entry> forms; // by service
};

Registry &registry()
{
    static Registry *instance = new Registry;
    return *instance;
}

// The pipeline of a form service of the designer's type, made on first use
// and gone with the service; nullptr for anything else.
std::shared_ptr<AggregationPipelineForm> pipelineOf(void *context, void *formService)
{
    const std::shared_ptr<korlib::forms::FormService> service = korlib::forms::services::find(context, formService);
    std::vector<std::shared_ptr<AggregationPipelineForm>> gone; // released after the lock
    std::lock_guard guard(registry().lock);
    auto &forms = registry().forms;
    for (auto it = forms.begin(); it != forms.end();) {
        if (!it->second.live(it->first)) {
            gone.push_back(std::move(it->second.pipeline));
            it = forms.erase(it);
        } else {
            ++it;
        }
    }
    if (!service || service->formType() != FormTypeAggregationPipelineForm_MONGODB)
        return nullptr;
    if (const auto found = forms.find(formService); found != forms.end())
        return found->second.pipeline;
    auto made = std::make_shared<AggregationPipelineForm>([context, formService](const char *name, void *info) {
        korlib::NotificationHub::post(context, name, formService, info);
    });
    made->setSource(sourceOf(service));
    // The designer's options panel shows the root that its form names.
    if (korlib::KorObject *form = service->formObject()) {
        void *root = made->optionsPanelRoot(context);
        std::unique_lock locker(korlib::ObjectStore::instance().lock());
        if (korlib::StoredValue *value = form->properties().change(OptionScrollBoxProperty))
            *value = korlib::HandleRef{root};
    }
    forms[formService] = Entry{context, service->serial(), made};
    return made;
}

// The designer's form object names the root of its options panel and the
// pipeline's object, and keeps whether its window keeps jump information and
// may be auto-saved, beside what every form object holds.
[[maybe_unused]] const bool formKindDefined = [] {
    using namespace korlib::pipeline;
    std::vector<korlib::PropertyDefinition> properties = korlib::forms::formObjectProperties();
    properties.push_back({DesignFormProp::OptionScrollBox, korlib::PropertyKind::Handle});
    properties.push_back({DesignFormProp::Pipeline, korlib::PropertyKind::Handle});
    properties.push_back({DesignFormProp::SupportJump, korlib::PropertyKind::Bool});
    properties.push_back({DesignFormProp::SupportAutoSave, korlib::PropertyKind::Bool});
    korlib::kinds::define(AggregationPipelineDesignForm_MONGODB, korlib::ObjectKind{std::move(properties), {}});
    return true;
}();

// A new designer service's form object names its pipeline's object at once.
[[maybe_unused]] const bool pipelineNamedAtStart = [] {
    std::optional<korlib::forms::FormTypeDefinition> definition =
        korlib::forms::definitionOf(FormTypeAggregationPipelineForm_MONGODB);
    if (!definition)
        return false;
    definition->made = [](const void *context, korlib::forms::FormService &service) {
        void *pipeline = korlib::pipeline::pipelineObjectOfService(context, &service);
        korlib::KorObject *form = service.formObject();
        if (!form || !pipeline)
            return;
        const auto locker = korlib::writing();
        form->properties().assign(korlib::pipeline::DesignFormProp::Pipeline, korlib::HandleRef{pipeline});
    };
    korlib::forms::defineFormType(FormTypeAggregationPipelineForm_MONGODB, std::move(*definition));
    return true;
}();

template <class Fn> void withPipeline(void *context, void *formService, Fn &&fn)
{
    if (const auto pipeline = pipelineOf(context, formService))
        fn(*pipeline);
}

void loadFile(void *context, void *formService, const char *fullPath)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) {
        std::string error;
        if (!p.loadFromFile(bytesText(fullPath), error))
            korlib::forms::showError(error);
    });
}

} // namespace

std::shared_ptr<AggregationPipelineForm> korlib::pipeline::pipelineOfService(void *context, void *formService,
                                                                            void **holder)
{
    std::shared_ptr<AggregationPipelineForm> pipeline = pipelineOf(context, formService);
    if (holder) {
        const auto service = korlib::forms::services::find(context, formService);
        *holder = pipeline && service ? service->usingHolder() : nullptr;
    }
    return pipeline;
}

void korlib::pipeline::closePipelineOfService(const void *formService)
{
    std::shared_ptr<AggregationPipelineForm> pipeline;
    {
        std::lock_guard guard(registry().lock);
        const auto found = registry().forms.find(formService);
        if (found != registry().forms.end())
            pipeline = found->second.pipeline;
    }
    if (pipeline)
        pipeline->close();
}

extern "C" void *kor_aggregationPipelineFormAddStage(void *context, void *formService, const char *stageOp,
                                                     const char *stageMQL, ZBool stageEnabled)
{
    void *stage = nullptr;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) {
        stage = p.stageHandle(p.addStage(bytesText(stageOp), bytesText(stageMQL), stageEnabled != 0));
    });
    return stage;
}

extern "C" void kor_aggregationPipelineFormDeleteStage(void *context, void *formService, std::int32_t stageIndex)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { p.deleteStage(stageIndex); });
}

namespace {

// The database the service works under now, and the collection the
// pipeline names (or, before it names one, the saved pipeline's).
void takeSource(void *context, void *formService, AggregationPipelineForm &p)
{
    korlib::pipeline::Source source = sourceOf(korlib::forms::services::find(context, formService));
    if (const std::string collection = p.collection(); !collection.empty())
        source.collection = collection;
    p.setSource(std::move(source));
}

} // namespace

extern "C" void kor_aggregationPipelineFormPreview(void *context, void *formService, ZBool refreshSource,
                                                   std::int32_t upToStage)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) {
        takeSource(context, formService, p);
        p.preview(refreshSource != 0, upToStage);
    });
}

extern "C" ZBool kor_aggregationPipelineFormExplain(void *context, void *formService, char **explained, char **error)
{
    std::string reply, why = "The pipeline window has no pipeline.";
    bool ok = false;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) {
        why.clear();
        takeSource(context, formService, p);
        ok = p.explain(reply, why);
    });
    if (explained)
        *explained = korlib::handOutText(reply);
    if (error)
        *error = korlib::handOutText(why);
    return ok ? 1 : 0;
}

extern "C" void kor_aggregationPipelineFormPreviewStop(void *context, void *formService)
{
    withPipeline(context, formService, [](AggregationPipelineForm &p) { p.stop(); });
}

extern "C" void *kor_aggregationPipelineFormGetStagePreviewDataset(void *context, void *formService,
                                                                   std::int32_t stageIndex)
{
    void *dataset = nullptr;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { dataset = p.stagePreviewDataset(stageIndex); });
    return dataset;
}

extern "C" void *kor_aggregationPipelineFormGetOutputPreviewDataset(void *context, void *formService)
{
    void *dataset = nullptr;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { dataset = p.outputPreviewDataset(); });
    return dataset;
}

extern "C" void kor_aggregationPipelineFormUpdateStageOp(void *context, void *formService, std::int32_t stageIndex,
                                                         const char *stageOp)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { p.updateStageOp(stageIndex, bytesText(stageOp)); });
}

extern "C" void kor_aggregationPipelineFormUpdateStageMQLFromControl(void *context, void *formService,
                                                                     std::int32_t stageIndex)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { p.updateStageMQLFromControl(stageIndex); });
}

extern "C" void kor_aggregationPipelineFormUpdateStageControlFromMQL(void *context, void *formService,
                                                                     std::int32_t stageIndex)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { p.updateStageControlFromMQL(stageIndex); });
}

extern "C" void kor_aggregationPipelineFormResetStagesPreviewStatusStartingFromIndex(void *context, void *formService,
                                                                                     std::int32_t stageIndex)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { p.resetPreviewStatusFrom(stageIndex); });
}

extern "C" void kor_aggregationPipelineFormObtainMQL(void *context, void *formService, char **mql)
{
    std::string script;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { script = p.obtainMQL(); });
    if (mql)
        *mql = korlib::handOutText(script);
}

extern "C" std::int32_t kor_aggregationPipelineFormAssignAggregateBuilderInfo(void *context, void *formService,
                                                                              const char *script)
{
    auto status = korlib::pipeline::AssignStatus::Unknown;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { status = p.assignScript(bytesText(script)); });
    return std::int32_t(status);
}

extern "C" void kor_aggregationPipelineFormImportScript(void *context, void *formService, const char *script,
                                                        KorAskIntFn callback)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) {
        std::string error;
        if (!p.importScript(bytesText(script), callback, error))
            korlib::forms::showError(error);
    });
}

extern "C" void *kor_aggregationPipelineFormGetZAPContext(void *context, void *formService)
{
    void *handle = nullptr;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { handle = p.diagramContextHandle(); });
    return handle;
}

extern "C" void *kor_aggregationPipelineFormGetZAPDiagram(void *context, void *formService)
{
    void *handle = nullptr;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { handle = p.diagramHandle(); });
    return handle;
}

extern "C" void kor_aggregationPipelineFormSetDiagramDarkMode(void *context, void *formService, ZBool isDarkMode)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { p.setDiagramDarkMode(isDarkMode != 0); });
}

extern "C" void kor_aggregationPipelineFormSetDiagramHasPreviewControl(void *context, void *formService,
                                                                       ZBool hasPreviewControl)
{
    withPipeline(context, formService,
                 [&](AggregationPipelineForm &p) { p.setDiagramHasPreviewControl(hasPreviewControl != 0); });
}

extern "C" void kor_aggregationPipelineFormStartDiagramPreviewStatusAnimationTimer(void *context, void *formService)
{
    withPipeline(context, formService, [](AggregationPipelineForm &p) { p.setDiagramAnimating(true); });
}

extern "C" void kor_aggregationPipelineFormStopDiagramPreviewStatusAnimationTimer(void *context, void *formService)
{
    withPipeline(context, formService, [](AggregationPipelineForm &p) { p.setDiagramAnimating(false); });
}

extern "C" void kor_aggregationPipelineFormLoadFromExternalPath(void *context, void *formService, const char *fullPath)
{
    loadFile(context, formService, fullPath);
}

extern "C" void kor_aggregationPipelineFormReplaceCMAggregationPipeline(void *context, void *formService,
                                                                        void *pipelineObject)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) {
        const std::string script = storedText(pipelineObject, PipelineMQL);
        if (p.assignScript(script.empty() ? std::string("[]") : script) != korlib::pipeline::AssignStatus::Success) {
            korlib::forms::showError("The saved pipeline's script is not an aggregation pipeline.");
            return;
        }
        if (const std::string database = storedText(pipelineObject, PipelineDatabase); !database.empty())
            p.setDatabase(database);
        if (const std::string collection = storedText(pipelineObject, PipelineCollection); !collection.empty())
            p.setCollection(collection);
    });
}

extern "C" void kor_aggregationPipelineFormSetDiagramFontNameAndSize(void *context, void *formService,
                                                                     const char *fontName, std::int32_t fontSize)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { p.setDiagramFont(bytesText(fontName), fontSize); });
}

extern "C" void kor_aggregationPipelineFormSelectDiagramStageAtIndex(void *context, void *formService,
                                                                     std::int32_t stageIndex)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { p.selectStage(stageIndex); });
}

extern "C" void kor_aggregationPipelineFormReloadFromExternalPath(void *context, void *formService,
                                                                  const char *fullPath)
{
    loadFile(context, formService, fullPath);
}

extern "C" void kor_aggregationPipelineFormObtainMQLFromExternalPath(void *context, void *formService,
                                                                     const char *fullPath, char **mql)
{
    std::string script;
    if (pipelineOf(context, formService)) {
        std::string error;
        script = AggregationPipelineForm::scriptOfFile(bytesText(fullPath), error).value_or(std::string());
    }
    if (mql)
        *mql = korlib::handOutText(script);
}

extern "C" void kor_aggregationPipelineFormSetFormatScriptCallback(void *context, void *formService, void *uiForm,
                                                                   std::int64_t formID, KorFormatScriptToBufferFn callback)
{
    withPipeline(context, formService,
                 [&](AggregationPipelineForm &p) { p.setFormatScriptCallback(uiForm, formID, callback); });
}

// ---- The designer window: stages as the diagram and the stage editor show
// them, the source and its sample options, the diagram's own events.

namespace {

void give(char **out, const std::string &value)
{
    if (out)
        *out = korlib::handOutText(value);
}

} // namespace

extern "C" void kor_aggregationPipelineFormMoveStage(void *context, void *formService, std::int32_t fromIndex,
                                                     std::int32_t toIndex)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { p.moveStage(fromIndex, toIndex); });
}

extern "C" std::int32_t kor_aggregationPipelineFormGetStagesCount(void *context, void *formService)
{
    std::int32_t count = 0;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { count = p.stageCount(); });
    return count;
}

extern "C" ZBool kor_aggregationPipelineFormObtainStageInfo(void *context, void *formService, std::int32_t stageIndex,
                                                            char **stageOp, char **stageMQL, char **parseErrorMessage,
                                                            ZBool *enabled, std::int32_t *status)
{
    std::optional<korlib::pipeline::StageInfo> info;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { info = p.stage(stageIndex); });
    const korlib::pipeline::StageInfo shown = info.value_or(korlib::pipeline::StageInfo{});
    give(stageOp, shown.op);
    give(stageMQL, shown.mql);
    give(parseErrorMessage, shown.parseError);
    if (enabled)
        *enabled = info && shown.enabled ? 1 : 0;
    if (status)
        *status = std::int32_t(shown.status);
    return info ? 1 : 0;
}

extern "C" ZBool kor_aggregationPipelineFormObtainStageBuilder(void *context, void *formService,
                                                               std::int32_t stageIndex, std::uint32_t *kind,
                                                               void **list, char **builderMessage)
{
    std::optional<korlib::pipeline::StageBuilder> builder;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { builder = p.stageBuilder(stageIndex); });
    const korlib::pipeline::StageBuilder shown = builder.value_or(korlib::pipeline::StageBuilder{});
    if (kind)
        *kind = shown.kind;
    if (list)
        *list = shown.list;
    give(builderMessage, shown.message);
    return builder ? 1 : 0;
}

extern "C" void kor_aggregationPipelineFormSetStageMQL(void *context, void *formService, std::int32_t stageIndex,
                                                       const char *stageMQL)
{
    withPipeline(context, formService,
                 [&](AggregationPipelineForm &p) { p.updateStageControlFromMQL(stageIndex, bytesText(stageMQL)); });
}

extern "C" void kor_aggregationPipelineFormObtainSource(void *context, void *formService, char **collection,
                                                        std::int32_t *sampleMode, std::int32_t *sampleSize)
{
    std::string name;
    std::int32_t mode = 0;
    std::int32_t size = 0;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) {
        name = p.collection();
        mode = std::int32_t(p.sampleMode());
        size = p.sampleSize();
    });
    give(collection, name);
    if (sampleMode)
        *sampleMode = mode;
    if (sampleSize)
        *sampleSize = size;
}

extern "C" void kor_aggregationPipelineFormSetCollection(void *context, void *formService, const char *collection)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { p.setCollection(bytesText(collection)); });
}

extern "C" void kor_aggregationPipelineFormSetSample(void *context, void *formService, std::int32_t sampleMode,
                                                     std::int32_t sampleSize)
{
    if (sampleMode < 0 || sampleMode > 2)
        return;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) {
        p.setSample(korlib::pipeline::SampleMode(sampleMode), sampleSize);
    });
}

extern "C" std::int32_t kor_aggregationPipelineFormGetNodePreviewStatus(void *context, void *formService,
                                                                        std::int32_t nodeIndex)
{
    auto status = korlib::pipeline::PreviewStatus::Unknown;
    withPipeline(context, formService, [&](AggregationPipelineForm &p) {
        if (nodeIndex == -1)
            status = p.sourceStatus();
        else if (nodeIndex == -2)
            status = p.outputStatus();
        else if (const auto info = p.stage(nodeIndex))
            status = info->status;
    });
    return std::int32_t(status);
}

extern "C" void kor_aggregationPipelineFormStagePreviewClicked(void *context, void *formService,
                                                               std::int32_t stageIndex)
{
    withPipeline(context, formService, [&](AggregationPipelineForm &p) { p.stagePreviewClicked(stageIndex); });
}

extern "C" void kor_aggregationPipelineFormDeleteKeyPressed(void *context, void *formService)
{
    withPipeline(context, formService, [](AggregationPipelineForm &p) { p.deleteKeyPressed(); });
}
